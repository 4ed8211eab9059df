#pragma once
// The filtered copy of a listing handed over while it is being made: the
// filter (on a thread of its own) appends the kept lines, writes them to the
// copy on disk a chunk at a time and hands each chunk over, and the budget
// reader works on them chunk by chunk as they come, instead of waiting for
// the whole copy and reading it back. Chunks are whole lines of about 4 MiB;
// only the few around the reader's place are kept in memory (the filter
// waits when it runs ahead), the rest is read back from the copy on disk,
// which is whole once the feed has ended.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace quillon {

// Whole lines of the copy.
struct TFeedChunk {
    std::vector<char> bytes;
};

class TListingFeed {
public:
    static constexpr std::size_t kChunkTarget = 4 << 20;
    // The line reader's largest chunk: a line that would not fit alone is
    // refused, as the line reader refuses it in a file.
    static constexpr std::size_t kMaxChunk = 33554431;
    // `source` names the listing in the error about such a line.
    explicit TListingFeed(std::string source = {}, std::size_t chunkTarget = kChunkTarget)
        : m_source(std::move(source)), m_chunkTarget(chunkTarget)
    {
    }

    // The filter's side. Add takes text that ends at a line end (or the end
    // of the copy); EInOutError for a line longer than kMaxChunk. Close ends
    // the feed once the copy is whole on disk; Fail ends it with the error
    // that stopped the filter.
    void Add(const char* text, std::size_t size);
    // Where every chunk goes (the copy on disk) before the reader gets it.
    void SetWriter(std::function<void(const char*, std::size_t)> writer) { m_writer = std::move(writer); }
    // Hands over (and writes) what was added since the last chunk.
    void Flush();
    void Close();
    void Fail(std::exception_ptr error);
    // Whether the reader gave up (the filter then stops).
    bool Stopped() const { return m_stopped.load(std::memory_order_relaxed); }
    void SetProgress(std::int64_t done, std::int64_t total)
    {
        m_done.store(done, std::memory_order_relaxed);
        m_total.store(total, std::memory_order_relaxed);
    }

    // The reader's side. The start and line count of chunk k, waiting for
    // it; false when the copy ended before it. Rethrows the filter's error.
    // `wait` is called about every 50 ms while there is nothing yet (progress,
    // cancel: an exception from it leaves the feed as it was).
    template <class Wait>
    bool Get(int k, std::int64_t& start, std::int64_t& lines, Wait wait)
    {
        std::unique_lock lock(m_mutex);
        m_wanted = std::max(m_wanted, k);
        m_changed.notify_all();
        while (k >= m_published && !m_ended) {
            if (m_changed.wait_for(lock, std::chrono::milliseconds(50)) == std::cv_status::timeout) {
                lock.unlock();
                wait();
                lock.lock();
            }
        }
        if (m_error) std::rethrow_exception(m_error);
        if (k >= m_published) return false;
        start = m_index[std::size_t(k)].first;
        lines = m_index[std::size_t(k)].second;
        return true;
    }
    // The bytes of chunk k (already got) while the feed still holds them;
    // null otherwise (read it from the copy). Chunks more than one before k
    // are let go.
    std::shared_ptr<const TFeedChunk> Held(int k);
    // The reader gives up: the filter stops at its next block.
    void Stop();
    // The reader reads no further: the filter goes on to the end of the copy
    // without waiting for it (and keeps no more chunks).
    void Drain();
    // Bytes of the listing filtered so far, and its size.
    std::int64_t Done() const { return m_done.load(std::memory_order_relaxed); }
    std::int64_t Total() const { return m_total.load(std::memory_order_relaxed); }
    // Bytes of the copy (final once ended).
    std::int64_t CopySize() const;

private:
    void Publish(std::unique_lock<std::mutex>& lock);
    std::shared_ptr<TFeedChunk> FreshChunk();

    // Chunks held: at most one before the reader's and kAhead after it (and
    // one filling, one spare).
    static constexpr int kAhead = 1;

    const std::string m_source;
    const std::size_t m_chunkTarget;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::shared_ptr<TFeedChunk> m_filling;  // the filter's own until published
    std::function<void(const char*, std::size_t)> m_writer;
    std::deque<std::shared_ptr<TFeedChunk>> m_held;  // published, by index from m_heldFrom
    int m_heldFrom = 0;
    std::vector<std::shared_ptr<TFeedChunk>> m_spare;
    std::vector<std::pair<std::int64_t, std::int64_t>> m_index;  // start and lines of each published chunk
    int m_published = 0;
    int m_readerAt = 0;  // the chunk the reader works in
    int m_wanted = 0;    // the highest chunk the reader waits for
    std::int64_t m_copySize = 0;
    bool m_ended = false;
    std::exception_ptr m_error;
    std::atomic<bool> m_stopped{false};
    std::atomic<std::int64_t> m_done{0};
    std::atomic<std::int64_t> m_total{0};
};

}  // namespace quillon
