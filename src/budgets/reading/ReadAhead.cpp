/*
 * Reads a file in blocks on a background thread that fills two slots in turn while Next hands them
 * to the caller in the same order. One mutex guards the slots' full flags and sizes, the stop flag
 * and the stored error, and one condition variable wakes each side when the other changes them. A
 * slot holding zero bytes marks the end or a read error, and neither side goes past it.
 */
#include "budgets/reading/ReadAhead.h"

#include <algorithm>

namespace quillon {

TReadAhead::TReadAhead(const std::string& fileName, std::size_t blockSize, std::size_t gap)
    : m_file(fileName), m_size(m_file.Size()), m_gap(gap)
{
    // A small file needs one block of its own size (and one byte to see its end).
    m_block = std::size_t(std::min<std::int64_t>(std::int64_t(blockSize), m_size + 1));
    for (Slot& slot : m_slots) {
        std::size_t capacity = m_gap + m_block;
        // Each buffer holds the gap before the block, and reads land at offset m_gap.
        slot.buffer = AllocateReadBuffer(capacity);
    }
    m_thread = std::thread([this] { Run(); });
}

TReadAhead::~TReadAhead()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void TReadAhead::Run()
{
    // k alternates 0, 1, 0, ..., the same order in which Next takes the slots.
    for (int k = 0;; k ^= 1) {
        Slot& slot = m_slots[k];
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [&] { return m_stop || !slot.full; });
            if (m_stop) return;
        }
        std::size_t n = 0;
        std::exception_ptr error;
        try {
            // The read runs without the lock, so Next can hand out the other slot meanwhile.
            n = m_file.Read(slot.buffer.get() + m_gap, m_block);
        } catch (...) {
            // The error is kept and delivered with a zero-size slot instead of leaving the thread
            // through an exception.
            error = std::current_exception();
        }
        {
            std::lock_guard lock(m_mutex);
            slot.size = n;
            slot.full = true;
            if (error) m_error = error;
        }
        m_changed.notify_all();
        if (n == 0) return;  // the end, or an error
    }
}

std::span<char> TReadAhead::Next()
{
    std::unique_lock lock(m_mutex);
    if (m_current >= 0) {
        Slot& done = m_slots[m_current];
        // After the end has been handed out once, every later call returns empty again, or
        // rethrows, without waiting.
        if (done.size == 0) {  // past the end already
            if (m_error) std::rethrow_exception(m_error);
            return {};
        }
        // The held slot is released before waiting on the other, so the thread can refill it.
        done.full = false;
        m_changed.notify_all();
    }
    m_current = m_current < 0 ? 0 : m_current ^ 1;
    Slot& slot = m_slots[m_current];
    m_changed.wait(lock, [&] { return slot.full; });
    // The error is raised only with the zero-size slot, after every block read before it.
    if (slot.size == 0 && m_error) std::rethrow_exception(m_error);
    return {slot.buffer.get() + m_gap, slot.size};
}

}  // namespace quillon
