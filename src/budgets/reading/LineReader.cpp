#include "budgets/reading/LineReader.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "budgets/reading/BlockFeedback.h"
#include "budgets/reading/LineScan.h"
#include "budgets/reading/MultiSearch.h"
#include "budgets/reading/ReadFile.h"
#include "common/Errors.h"

namespace quillon {

static_assert(TListingFeed::kMaxChunk == TLineReader::kMaxChunkSize);

namespace {

// Small enough to stay in the processor cache between reading and counting.
constexpr std::size_t kCountBlock = 256 << 10;

// The end of the chunk that starts at `start`: just after the first line end
// at or after start + 16 MiB, or the end of the file. A CR LF pair is kept
// whole, so the next chunk never starts with the LF of this chunk's last line.
// The search stops past start + kMaxChunkSize: a line that does not end
// there is longer than 16 MiB, and the caller refuses the file.
std::int64_t FindChunkEnd(TReadFile& file, std::int64_t start, std::vector<char>& buffer)
{
    std::int64_t size = file.Size();
    std::int64_t step = std::min(size - start, TLineReader::kChunkSize);
    std::int64_t pos = start + step;
    if (pos >= size) return size;
    file.Seek(pos);
    bool afterCr = false;
    for (;;) {
        std::size_t n = file.Read(buffer.data(), buffer.size());
        if (n == 0) return pos;  // end of file (or the file shrank)
        if (afterCr) return buffer[0] == '\n' ? pos + 1 : pos;
        for (std::size_t i = 0; i < n; ++i) {
            char c = buffer[i];
            if (c == '\n') return pos + std::int64_t(i) + 1;
            if (c == '\r') {
                if (i + 1 < n) return pos + std::int64_t(i) + (buffer[i + 1] == '\n' ? 2 : 1);
                afterCr = true;
                break;
            }
        }
        pos += std::int64_t(n);
        if (pos - start > TLineReader::kMaxChunkSize) return pos;
    }
}

}  // namespace

void TLineReader::Clear()
{
    ClearIndex();
    SetFeedback(nullptr);
}

void TLineReader::ReleaseChunk()
{
    m_buffer.reset();
    m_text = nullptr;
    m_fedChunk.reset();
    if (!m_feedOpen) m_feed.reset();  // with the chunks it still holds
    m_capacity = 0;
    m_chunkSize = 0;
    m_cursorLine = 0;
    m_cursorOffset = 0;
    m_found[0] = m_found[1] = Place();
    m_chunkFirstLine = -1;
    m_chunkIndex = -1;
}

void TLineReader::ClearIndex()
{
    m_chunkStarts.Clear();
    m_chunkLineCounts.Clear();
    m_chunkFirstLines.clear();
    m_buffer.reset();
    m_text = nullptr;
    m_fedChunk.reset();
    m_feed.reset();
    m_feedOpen = false;
    m_capacity = 0;
    m_chunkSize = 0;
    m_cursorLine = 0;
    m_cursorOffset = 0;
    m_found[0] = m_found[1] = Place();
    m_fileName.clear();
    m_fileSize = 0;
    m_lineCount = 0;
    m_chunkFirstLine = -1;
    m_chunkIndex = -1;
}

void TLineReader::RaiseInternal(const std::string& what) const
{
    throw EAssertionFailed("Assertion failure (" + what + ") in ReaderUnit, file \"" + m_fileName + "\"");
}

void TLineReader::OpenFile(const std::string& fileName, const Feedback* feedback)
{
    if (!m_fileName.empty() && fileName == m_fileName) return;
    ClearIndex();
    TReadFile file(fileName);
    m_fileName = fileName;
    try {
        m_fileSize = file.Size();
        BlockFeedback progress(feedback);
        std::vector<char> buffer(std::size_t(std::min<std::int64_t>(kCountBlock, m_fileSize + 1)));
        std::int64_t start = 0;
        std::int64_t total = 0;
        do {
            std::int64_t end = FindChunkEnd(file, start, buffer);
            // The line that crosses start + 16 MiB runs on past start + 32 MiB.
            if (end - start > kMaxChunkSize)
                throw EInOutError(
                    "\"" + fileName + "\" holds a line of more than 16 MiB: it is not a text file this program reads.",
                    100);
            // Count the lines of [start, end). A block that ends on a CR keeps
            // it for the next block, where its LF may be.
            file.Seek(start);
            std::int64_t pos = start;
            std::int64_t count = 0;
            std::size_t carry = 0;
            char last = '\n';
            while (pos + std::int64_t(carry) < end) {
                std::size_t want = std::size_t(
                    std::min<std::int64_t>(end - pos - std::int64_t(carry), std::int64_t(buffer.size() - carry)));
                file.ReadExact(buffer.data() + carry, want);
                std::size_t have = carry + want;
                bool atEnd = pos + std::int64_t(have) == end;
                std::size_t take = (!atEnd && buffer[have - 1] == '\r') ? have - 1 : have;
                count += CountLineEnds(buffer.data(), take);
                if (take) last = buffer[take - 1];
                carry = have - take;
                if (carry) buffer[0] = '\r';
                pos += std::int64_t(take);
                progress.Step(pos, m_fileSize);
            }
            if (end > start && !IsLineEndByte(last)) ++count;
            if (total + count > INT_MAX) throw EInOutError("File \"" + fileName + "\" has too many lines", 100);
            m_chunkStarts.Add(start);
            m_chunkLineCounts.Add(count);
            m_chunkFirstLines.push_back(int(total));
            total += count;
            start = end;
        } while (start < m_fileSize);
        if (m_chunkStarts.Count() != m_chunkLineCounts.Count()) RaiseInternal("chunk lists of unequal length");
        m_lineCount = int(total);
        progress.Finish(m_fileSize);
    } catch (...) {
        ClearIndex();
        throw;
    }
}

void TLineReader::OpenFeed(const std::string& fileName, std::shared_ptr<TListingFeed> feed)
{
    ClearIndex();
    m_fileName = fileName;
    m_feed = std::move(feed);
    m_feedOpen = true;
}

int TLineReader::LineCount()
{
    WaitLines(INT_MAX);
    return m_lineCount;
}

bool TLineReader::PullChunk()
{
    if (!m_feedOpen) return false;
    auto progress = [this] { m_progress.Step(m_feed->Done(), m_feed->Total()); };
    progress();
    std::int64_t start = 0, lines = 0;
    const bool more = m_feed->Get(int(m_chunkStarts.Count()), start, lines, progress);
    if (!more) {
        m_feedOpen = false;
        m_fileSize = m_feed->CopySize();
        if (m_chunkStarts.Count() == 0) {  // an empty copy: one chunk of no lines, as an empty file
            m_chunkStarts.Add(0);
            m_chunkLineCounts.Add(0);
            m_chunkFirstLines.push_back(0);
        }
        return false;
    }
    if (m_lineCount + lines > INT_MAX) throw EInOutError("File \"" + m_fileName + "\" has too many lines", 100);
    m_chunkStarts.Add(start);
    m_chunkLineCounts.Add(lines);
    m_chunkFirstLines.push_back(m_lineCount);
    m_lineCount += int(lines);
    return true;
}

void TLineReader::WaitLines(int count)
{
    while (m_lineCount < count && PullChunk()) {
    }
}

void TLineReader::LoadChunk(int chunk)
{
    if (m_feed) {
        if (std::shared_ptr<const TFeedChunk> held = m_feed->Held(chunk)) {
            m_progress.Step(m_feed->Done(), m_feed->Total());
            m_fedChunk = std::move(held);
            m_text = m_fedChunk->bytes.data();
            m_chunkSize = m_fedChunk->bytes.size();
            m_cursorLine = 0;
            m_cursorOffset = 0;
            m_found[0] = m_found[1] = Place();
            m_chunkIndex = chunk;
            m_chunkFirstLine = m_chunkFirstLines[chunk];
            return;
        }
        // Let go by the feed: the copy is whole on disk once the feed has ended.
        WaitLines(INT_MAX);
    }
    std::int64_t start = m_chunkStarts.Int64Values(chunk);
    std::int64_t end = chunk + 1 < m_chunkStarts.Count() ? m_chunkStarts.Int64Values(chunk + 1) : m_fileSize;
    // Refused when the file was indexed; a chunk this big is a fault here.
    if (end - start > kMaxChunkSize)
        RaiseInternal("a chunk of more than 32 MiB at line " + std::to_string(m_chunkFirstLines[chunk] + 1));
    m_progress.Step(start, m_fileSize);
    m_chunkIndex = -1;
    m_chunkFirstLine = -1;
    std::size_t size = std::size_t(end - start);
    if (size > m_capacity) {
        m_buffer.reset();  // free the old one first: two big buffers at once are not needed
        // Room for any usual chunk, so that the buffer is allocated once per file;
        // a small file needs no more than itself.
        m_capacity = std::max<std::size_t>(size, std::size_t(std::min(m_fileSize, kChunkSize + 4096)));
        m_buffer = AllocateReadBuffer(m_capacity);
    }
    m_chunkSize = 0;
    TReadFile file(m_fileName);
    file.Seek(start);
    m_fedChunk.reset();
    m_text = m_buffer.get();
    file.ReadExact(m_buffer.get(), size);
    m_chunkSize = size;
    m_cursorLine = 0;
    m_cursorOffset = 0;
    m_found[0] = m_found[1] = Place();
    m_chunkIndex = chunk;
    m_chunkFirstLine = m_chunkFirstLines[chunk];
}

std::size_t TLineReader::LineOffset(int line)
{
    const char* text = m_text;
    std::size_t size = m_chunkSize;
    if (line < m_cursorLine) {
        const Place* from = nullptr;
        for (const Place& place : m_found)
            if (place.line >= 0 && place.line <= line && (!from || place.line > from->line)) from = &place;
        if (from) {
            m_cursorLine = from->line;
            m_cursorOffset = from->offset;
        } else if (m_cursorLine - line <= 256) {
            while (m_cursorLine > line) {
                m_cursorOffset = PreviousLineStart(text, m_cursorOffset);
                --m_cursorLine;
            }
            return m_cursorOffset;
        } else {
            m_cursorLine = 0;
            m_cursorOffset = 0;
        }
    }
    if (line > m_cursorLine) {
        std::size_t offset = SkipLines(text, size, m_cursorOffset, line - m_cursorLine);
        // Every line of the chunk but the last ends inside it; running out
        // means the file changed since it was indexed.
        if (offset >= size) throw EInOutError("File \"" + m_fileName + "\" changed while it was being read", 100);
        m_cursorLine = line;
        m_cursorOffset = offset;
    }
    return m_cursorOffset;
}

void TLineReader::LoadChunkOf(int index)
{
    if (index >= m_lineCount) WaitLines(index + 1);
    if (index < 0 || index >= m_lineCount) RaiseInternal("line index " + std::to_string(index) + " out of range");
    if (m_chunkIndex >= 0 && index >= m_chunkFirstLine &&
        index < m_chunkFirstLine + m_chunkLineCounts.Int64Values(m_chunkIndex))
        return;
    auto it = std::upper_bound(m_chunkFirstLines.begin(), m_chunkFirstLines.end(), index);
    int chunk = int(it - m_chunkFirstLines.begin()) - 1;
    // Chunks of 0 lines (only an empty file has one) are never the answer.
    while (m_chunkLineCounts.Int64Values(chunk) == 0) ++chunk;
    LoadChunk(chunk);
}

std::string_view TLineReader::GetLine(int index)
{
    LoadChunkOf(index);
    std::size_t b = LineOffset(index - m_chunkFirstLine);
    std::size_t e = LineEndOffset(m_text, m_chunkSize, b);
    return std::string_view(m_text + b, e - b);
}

bool TLineReader::GetLines(int from, int to, std::vector<std::string_view>& lines)
{
    lines.clear();
    if (from >= to) return true;
    LoadChunkOf(from);
    if (to > m_chunkFirstLine + m_chunkLineCounts.Int64Values(m_chunkIndex)) return false;
    const char* text = m_text;
    std::size_t start = LineOffset(from - m_chunkFirstLine);
    for (int line = from;; ++line) {
        const std::size_t end = LineEndOffset(text, m_chunkSize, start);
        lines.emplace_back(text + start, end - start);
        if (line + 1 == to) {
            m_cursorLine = line - m_chunkFirstLine;
            m_cursorOffset = start;
            return true;
        }
        // Past the line end; CR LF ends one line.
        start = end + (end + 1 < m_chunkSize && text[end] == '\r' && text[end + 1] == '\n' ? 2 : 1);
    }
}

int TLineReader::FindLine(std::string_view marker, int fromLine)
{
    if (fromLine < 0) fromLine = 0;
    WaitLines(fromLine + 1);
    if (fromLine >= m_lineCount) return -1;
    if (marker.empty()) return fromLine;
    // A marker holding a line end can never lie within one line.
    if (marker.find_first_of("\r\n") != std::string_view::npos) return -1;
    int line = fromLine;
    for (;;) {
        WaitLines(line + 1);
        if (line >= m_lineCount) return -1;
        LoadChunkOf(line);
        const char* base = m_text;
        std::size_t from = LineOffset(line - m_chunkFirstLine);
        const char* hit = FindText(base + from, m_chunkSize - from, marker);
        if (hit) {
            // The hit's line: the line ends passed on the way, and its start.
            std::size_t offset = std::size_t(hit - base);
            int found = m_cursorLine + int(CountLineEnds(base + from, offset - from));
            std::size_t start = LineStartAt(base, from, offset);
            m_cursorLine = found;
            m_cursorOffset = start;
            m_found[0] = m_found[1];
            m_found[1] = {found, start};
            return m_chunkFirstLine + found;
        }
        line = m_chunkFirstLine + int(m_chunkLineCounts.Int64Values(m_chunkIndex));
    }
}

}  // namespace quillon
