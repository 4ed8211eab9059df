#pragma once
// Reads a file front to back in blocks on a thread of its own, one block ahead
// of its user: copying the next block from the system's cache overlaps the
// work on this one (on a gigabyte listing the copy is half of a pass).

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <span>
#include <string>
#include <thread>

#include "budgets/reading/ReadFile.h"

namespace quillon {

class TReadAhead {
public:
    // Opens the file (raising its EInOutError here) and starts reading.
    // Blocks are at most blockSize bytes, each with `gap` writable bytes
    // before it for the user's own use (the unfinished line of the block before).
    TReadAhead(const std::string& fileName, std::size_t blockSize, std::size_t gap);
    ~TReadAhead();
    TReadAhead(const TReadAhead&) = delete;
    TReadAhead& operator=(const TReadAhead&) = delete;

    std::int64_t Size() const { return m_size; }
    // The next block, valid (with its gap) until the next call; empty at the
    // end of the file. Raises the error that stopped the reading, after the
    // blocks read before it.
    std::span<char> Next();

private:
    struct Slot {
        TReadBuffer buffer;
        std::size_t size = 0;
        bool full = false;
    };
    void Run();

    TReadFile m_file;
    std::int64_t m_size = 0;
    std::size_t m_block = 0;
    std::size_t m_gap = 0;
    Slot m_slots[2];
    int m_current = -1;  // the slot the user holds
    bool m_stop = false;
    std::exception_ptr m_error;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::thread m_thread;  // last: starts when everything else is ready
};

}  // namespace quillon
