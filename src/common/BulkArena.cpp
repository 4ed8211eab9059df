#include "common/BulkArena.h"

#include <cstdint>
#include <new>

namespace quillon {

namespace {

TReadBuffer TouchedBlock()
{
    std::size_t capacity = TBulkArena::kBlockSize;
    TReadBuffer block = AllocateReadBuffer(capacity);
    volatile char* p = block.get();
    for (std::size_t i = 0; i < TBulkArena::kBlockSize; i += 4096) p[i] = 0;
    return block;
}

}  // namespace

TReadBuffer TBulkArena::NewBlock()
{
    TReadBuffer block;
    if (m_nextBlock.valid()) {
        block = m_nextBlock.get();
    } else {
        std::size_t capacity = kBlockSize;
        block = AllocateReadBuffer(capacity);
        if (m_blocks.empty()) return block;  // the first: most files need no other
    }
    m_nextBlock = std::async(std::launch::async, TouchedBlock);
    return block;
}

void TBulkArena::Release()
{
    m_nextBlock = {};  // waits for a block in the making
    m_blocks.clear();
    m_next = nullptr;
    m_left = 0;
    m_reserved = 0;
}

void* TBulkArena::do_allocate(std::size_t bytes, std::size_t alignment)
{
    if (bytes == 0) bytes = 1;
    auto fits = [&] {
        const std::size_t pad = (alignment - reinterpret_cast<std::uintptr_t>(m_next) % alignment) % alignment;
        return m_next && pad <= m_left && bytes <= m_left - pad ? pad : SIZE_MAX;
    };
    std::size_t pad = fits();
    if (pad == SIZE_MAX) {
        if (bytes > SIZE_MAX / 2 - alignment) throw std::bad_alloc();
        std::size_t capacity = bytes + alignment;
        // A request of half a block or more gets a block of its own; the
        // current block stays in use for the small ones.
        if (capacity >= kBlockSize / 2) {
            m_blocks.push_back(AllocateReadBuffer(capacity));
            m_reserved += capacity;
            char* p = m_blocks.back().get();
            return p + (alignment - reinterpret_cast<std::uintptr_t>(p) % alignment) % alignment;
        }
        m_blocks.push_back(NewBlock());
        m_reserved += kBlockSize;
        m_next = m_blocks.back().get();
        m_left = kBlockSize;
        pad = fits();
    }
    char* p = m_next + pad;
    m_next = p + bytes;
    m_left -= pad + bytes;
    return p;
}

}  // namespace quillon
