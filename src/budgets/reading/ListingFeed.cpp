#include "budgets/reading/ListingFeed.h"

#include <climits>

#include "budgets/reading/LineScan.h"
#include "common/Errors.h"

namespace quillon {

namespace {

// Where to end a chunk that has `room` bytes left, in text[0, size) that ends
// at a line end: just after the last line end before `room`, else just
// after the first one from there (0 when the text starts with no whole line
// before `room` and the chunk should be published first). A CR LF pair is
// never split.
std::size_t CutPoint(const char* text, std::size_t size, std::size_t room, bool chunkEmpty)
{
    for (std::size_t i = room; i > 0; --i) {
        const char c = text[i - 1];
        if (c == '\n') return i;
        if (c == '\r') return i < size && text[i] == '\n' ? i + 1 : i;
    }
    if (!chunkEmpty) return 0;
    const std::size_t end = LineEndOffset(text, size, room);
    if (end >= size) return size;
    return end + (text[end] == '\r' && end + 1 < size && text[end + 1] == '\n' ? 2 : 1);
}

}  // namespace

std::shared_ptr<TFeedChunk> TListingFeed::FreshChunk()
{
    {
        std::lock_guard lock(m_mutex);
        while (!m_spare.empty()) {
            std::shared_ptr<TFeedChunk> chunk = std::move(m_spare.back());
            m_spare.pop_back();
            if (chunk.use_count() == 1) {  // the reader let it go too
                chunk->bytes.clear();
                return chunk;
            }
        }
    }
    auto chunk = std::make_shared<TFeedChunk>();
    chunk->bytes.reserve(m_chunkTarget + 4096);
    return chunk;
}

void TListingFeed::Add(const char* text, std::size_t size)
{
    while (size > 0) {
        if (!m_filling) m_filling = FreshChunk();
        std::vector<char>& bytes = m_filling->bytes;
        const std::size_t room = m_chunkTarget > bytes.size() ? m_chunkTarget - bytes.size() : 0;
        if (size <= room) {
            bytes.insert(bytes.end(), text, text + size);
            return;
        }
        const std::size_t cut = CutPoint(text, size, room, bytes.empty());
        if (cut > kMaxChunk)
            throw EInOutError(
                "\"" + m_source + "\" holds a line of more than 16 MiB: it is not a text file this program reads.",
                100);
        bytes.insert(bytes.end(), text, text + cut);
        std::unique_lock lock(m_mutex);
        Publish(lock);
        if (m_stopped) return;
        text += cut;
        size -= cut;
    }
}

void TListingFeed::Publish(std::unique_lock<std::mutex>& lock)
{
    std::shared_ptr<TFeedChunk> chunk = std::move(m_filling);
    if (!chunk || chunk->bytes.empty()) return;
    lock.unlock();
    const std::vector<char>& bytes = chunk->bytes;
    const std::int64_t lines = CountLineEnds(bytes.data(), bytes.size()) + (IsLineEndByte(bytes.back()) ? 0 : 1);
    if (m_writer) m_writer(bytes.data(), bytes.size());
    lock.lock();
    // Running ahead of the reader: wait, unless it waits for this chunk.
    m_changed.wait(lock, [&] { return m_stopped || m_published <= m_readerAt + kAhead || m_wanted >= m_published; });
    if (m_stopped) return;
    m_index.emplace_back(m_copySize, lines);
    m_copySize += std::int64_t(bytes.size());
    while (m_heldFrom + int(m_held.size()) < m_published) m_held.push_back(nullptr);
    // A chunk past the reader's reach is not kept: it reads it from the copy.
    m_held.push_back(m_published <= m_readerAt + kAhead ? std::move(chunk) : nullptr);
    ++m_published;
    m_changed.notify_all();
}

void TListingFeed::Flush()
{
    std::unique_lock lock(m_mutex);
    Publish(lock);
}

void TListingFeed::Close()
{
    std::unique_lock lock(m_mutex);
    Publish(lock);
    m_ended = true;
    m_changed.notify_all();
}

void TListingFeed::Fail(std::exception_ptr error)
{
    std::lock_guard lock(m_mutex);
    m_error = error;
    m_ended = true;
    m_changed.notify_all();
}

std::shared_ptr<const TFeedChunk> TListingFeed::Held(int k)
{
    std::lock_guard lock(m_mutex);
    if (k > m_readerAt) {
        m_readerAt = k;
        while (m_heldFrom < m_readerAt - 1 && !m_held.empty()) {
            if (m_held.front() && m_spare.empty()) m_spare.push_back(std::move(m_held.front()));
            m_held.pop_front();
            ++m_heldFrom;
        }
        m_changed.notify_all();
    }
    if (k < m_heldFrom || k >= m_heldFrom + int(m_held.size())) return nullptr;
    return m_held[std::size_t(k - m_heldFrom)];
}

void TListingFeed::Drain()
{
    std::lock_guard lock(m_mutex);
    m_wanted = INT_MAX;
    m_changed.notify_all();
}

void TListingFeed::Stop()
{
    std::lock_guard lock(m_mutex);
    m_stopped = true;
    m_changed.notify_all();
}

std::int64_t TListingFeed::CopySize() const
{
    std::lock_guard lock(m_mutex);
    return m_copySize;
}

}  // namespace quillon
