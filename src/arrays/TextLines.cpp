/*
 * Serves a text file, or a string held in memory, as a series of lines without copying them.
 * Refill moves the unread tail to the front of the buffer and reads more. ReadLine searches the
 * buffer for LF and hands out a view into it. AtEnd refills only to learn whether any bytes
 * remain. A returned view lasts until the next ReadLine or AtEnd, as either may move or reallocate
 * the buffer.
 */
#include "arrays/TextLines.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "common/Errors.h"
#include "common/FileAccess.h"

namespace quillon {

namespace {
constexpr std::size_t kChunk = 1 << 20;
}

TTextLineReader::TTextLineReader(const std::string& fileName) : m_name(fileName)
{
    m_file = std::make_unique<TInputFile>(fileName);
    m_size = m_file->Size();
    // A small file needs no more than itself (plus one byte to see its end).
    m_buffer.resize(std::size_t(std::min<std::int64_t>(kChunk, m_size + 1)));
}

TTextLineReader::TTextLineReader(std::string name, std::string text) : m_name(std::move(name))
{
    m_buffer.assign(text.begin(), text.end());
    m_end = m_buffer.size();
    m_size = static_cast<std::int64_t>(m_end);
    // Nothing is left to read, so m_file stays null and m_eof keeps Refill from touching it.
    m_eof = true;
}

TTextLineReader::~TTextLineReader() = default;

std::string TTextLineReader::Where() const
{
    return "line " + std::to_string(m_lineNumber) + " of \"" + m_name + "\"";
}

bool TTextLineReader::Refill()
{
    if (m_eof) return false;
    // Keep the unfinished line at the front; grow when one line fills the buffer.
    if (m_begin > 0) {
        std::memmove(m_buffer.data(), m_buffer.data() + m_begin, m_end - m_begin);
        m_end -= m_begin;
        m_begin = 0;
    }
    if (m_end == m_buffer.size()) m_buffer.resize(m_buffer.size() * 2);
    const std::size_t got = m_file->ReadAt(m_readPos, m_buffer.data() + m_end, m_buffer.size() - m_end);
    m_readPos += std::int64_t(got);
    if (got == 0) {
        m_eof = true;
        return false;
    }
    m_end += got;
    return true;
}

bool TTextLineReader::AtEnd()
{
    while (m_begin == m_end)
        if (!Refill()) return true;
    return false;
}

bool TTextLineReader::ReadLine(std::string_view& line)
{
    std::size_t scanFrom = m_begin;
    for (;;) {
        const char* start = m_buffer.data() + m_begin;
        // scanFrom skips bytes already searched on earlier rounds, so a long line is not searched
        // again after each Refill.
        const void* nl = m_end > scanFrom ? std::memchr(m_buffer.data() + scanFrom, '\n', m_end - scanFrom) : nullptr;
        if (nl) {
            std::size_t len = static_cast<const char*>(nl) - start;
            m_begin += len + 1;
            // m_consumed counts the LF (and any CR) too, so Position reaches Size at the end.
            m_consumed += static_cast<std::int64_t>(len + 1);
            if (len > 0 && start[len - 1] == '\r') --len;
            line = std::string_view(start, len);
            ++m_lineNumber;
            return true;
        }
        std::size_t scanned = m_end - m_begin;
        if (!Refill()) {
            if (m_begin == m_end) return false;
            // The last line has no line end.
            std::size_t len = m_end - m_begin;
            const char* s = m_buffer.data() + m_begin;
            m_consumed += static_cast<std::int64_t>(len);
            m_begin = m_end;
            if (len > 0 && s[len - 1] == '\r') --len;
            line = std::string_view(s, len);
            ++m_lineNumber;
            return true;
        }
        // Refill may have moved the unread bytes to offset 0, so the search resumes `scanned`
        // bytes past the new m_begin. For the same reason, start is recomputed on each round.
        scanFrom = m_begin + scanned;
    }
}

std::vector<std::string> LoadTextLines(const std::string& fileName)
{
    TTextLineReader reader(fileName);
    std::vector<std::string> lines;
    std::string_view line;
    while (reader.ReadLine(line)) lines.emplace_back(line);
    return lines;
}

}  // namespace quillon
