#pragma once
// Memory for the many small objects of one big file (a listing of a gigabyte
// holds about a million budget terms): handed out from a few large blocks on
// large pages where the system offers them, so that filling them costs a
// handful of page faults instead of tens of thousands, and the system's
// clearing of the next block is done on another processor. Nothing is given back
// before Release() or destruction; whatever lives in the arena must be gone
// by then.

#include <cstddef>
#include <future>
#include <memory_resource>
#include <vector>

#include "common/FileAccess.h"

namespace quillon {

class TBulkArena final : public std::pmr::memory_resource {
public:
    TBulkArena() = default;
    TBulkArena(const TBulkArena&) = delete;
    TBulkArena& operator=(const TBulkArena&) = delete;
    ~TBulkArena() override = default;

    // Frees every block.
    void Release();
    // Frees the block made ready for more (when filling is done).
    void DropSpare() { m_nextBlock = {}; }
    // Bytes taken from the system.
    std::size_t Reserved() const { return m_reserved; }

    static constexpr std::size_t kBlockSize = 4 << 20;

private:
    void* do_allocate(std::size_t bytes, std::size_t alignment) override;
    void do_deallocate(void*, std::size_t, std::size_t) override {}
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

    TReadBuffer NewBlock();

    std::vector<TReadBuffer> m_blocks;
    // An arena that filled a block is probably filling many: the next one is
    // made ready (its pages touched) on a thread of its own meanwhile.
    std::future<TReadBuffer> m_nextBlock;
    char* m_next = nullptr;
    std::size_t m_left = 0;
    std::size_t m_reserved = 0;
};

}  // namespace quillon
