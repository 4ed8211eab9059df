#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "common/BulkArena.h"

using namespace quillon;

namespace {

struct Piece {
    unsigned char* at;
    std::size_t size;
    unsigned char mark;
};

// Fills the arena with pieces of awkward sizes and alignments, each marked
// with its own byte; returns them.
std::vector<Piece> Fill(TBulkArena& arena, std::size_t total)
{
    static const std::size_t alignments[] = {1, 2, 4, 8, 16, 64};
    std::vector<Piece> pieces;
    std::size_t given = 0;
    for (std::size_t k = 0; given < total; ++k) {
        const std::size_t size = 1 + k * 37 % 200;
        const std::size_t alignment = alignments[k % std::size(alignments)];
        auto* p = static_cast<unsigned char*>(arena.allocate(size, alignment));
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % alignment, 0u);
        const auto mark = static_cast<unsigned char>(k % 251);
        std::memset(p, mark, size);
        pieces.push_back({p, size, mark});
        given += size;
    }
    return pieces;
}

bool Intact(const std::vector<Piece>& pieces)
{
    for (const Piece& piece : pieces)
        for (std::size_t i = 0; i < piece.size; ++i)
            if (piece.at[i] != piece.mark) return false;
    return true;
}

}  // namespace

TEST(BulkArena, PiecesOverManyBlocksNeverOverlap)
{
    TBulkArena arena;
    // Several blocks: the later ones come from the block made ready meanwhile.
    std::vector<Piece> pieces = Fill(arena, 3 * TBulkArena::kBlockSize + 12345);
    // A piece of half a block or more has a block of its own; small ones go on
    // in the block before.
    auto* big = static_cast<unsigned char*>(arena.allocate(TBulkArena::kBlockSize, 64));
    std::memset(big, 0xEE, TBulkArena::kBlockSize);
    std::vector<Piece> more = Fill(arena, 100000);
    EXPECT_TRUE(Intact(pieces));
    EXPECT_TRUE(Intact(more));
    EXPECT_GE(arena.Reserved(), 5 * TBulkArena::kBlockSize);

    arena.Release();
    EXPECT_EQ(arena.Reserved(), 0u);
    EXPECT_TRUE(Intact(Fill(arena, TBulkArena::kBlockSize + 1)));
}

TEST(BulkArena, HoldsContainersOfItsOwner)
{
    TBulkArena arena;
    std::pmr::vector<std::pmr::vector<int>> lists(&arena);
    for (int i = 0; i < 20000; ++i) {
        lists.emplace_back();
        for (int j = 0; j <= i % 50; ++j) lists.back().push_back(i + j);
    }
    long long sum = 0;
    for (const auto& list : lists) sum += list.back() - list.front();
    long long expected = 0;
    for (int i = 0; i < 20000; ++i) expected += i % 50;
    EXPECT_EQ(sum, expected);
    EXPECT_GT(arena.Reserved(), 0u);
}
