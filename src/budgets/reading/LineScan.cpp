#include "budgets/reading/LineScan.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quillon {

namespace {

// Bit masks of the LF and CR bytes in 64 bytes starting at p.
inline void Masks64(const char* p, std::uint64_t& lf, std::uint64_t& cr)
{
#if defined(__SSE2__)
    const __m128i nl = _mm_set1_epi8('\n');
    const __m128i r = _mm_set1_epi8('\r');
    lf = 0;
    cr = 0;
    for (int i = 0; i < 4; ++i) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        lf |= std::uint64_t(std::uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(v, nl)))) << (16 * i);
        cr |= std::uint64_t(std::uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(v, r)))) << (16 * i);
    }
#else
    lf = 0;
    cr = 0;
    for (int i = 0; i < 64; ++i) {
        if (p[i] == '\n') lf |= std::uint64_t(1) << i;
        if (p[i] == '\r') cr |= std::uint64_t(1) << i;
    }
#endif
}

// Calls f(offset) for the offset just after every line end in [text, text+size).
template <class F>
inline void ForEachLineEnd(const char* text, std::size_t size, F&& f)
{
    std::size_t i = 0;
    // Blocks of 64 bytes: a line end is an LF, or a CR not followed by LF.
    // The CR of the block's last byte is decided with the next byte.
    for (; i + 65 <= size; i += 64) {
        std::uint64_t lf, cr;
        Masks64(text + i, lf, cr);
        if ((lf | cr) == 0) continue;
        std::uint64_t nextIsLf = (lf >> 1) | (std::uint64_t(text[i + 64] == '\n') << 63);
        std::uint64_t ends = lf | (cr & ~nextIsLf);
        while (ends) {
            int bit = std::countr_zero(ends);
            f(i + bit + 1);
            ends &= ends - 1;
        }
    }
    for (; i < size; ++i) {
        char c = text[i];
        if (c == '\n' || (c == '\r' && (i + 1 == size || text[i + 1] != '\n'))) f(i + 1);
    }
}

}  // namespace

void AppendLineStarts(const char* text, std::size_t size, std::vector<std::uint32_t>& starts)
{
    ForEachLineEnd(text, size, [&](std::size_t offset) { starts.push_back(std::uint32_t(offset)); });
}

std::int64_t CountLineEnds(const char* text, std::size_t size)
{
    std::int64_t count = 0;
    std::size_t i = 0;
    for (; i + 65 <= size; i += 64) {
        std::uint64_t lf, cr;
        Masks64(text + i, lf, cr);
        if (cr == 0) {
            count += std::popcount(lf);
            continue;
        }
        std::uint64_t nextIsLf = (lf >> 1) | (std::uint64_t(text[i + 64] == '\n') << 63);
        count += std::popcount(lf | (cr & ~nextIsLf));
    }
    for (; i < size; ++i) {
        char c = text[i];
        if (c == '\n' || (c == '\r' && (i + 1 == size || text[i + 1] != '\n'))) ++count;
    }
    return count;
}

std::int64_t CountLines(const char* text, std::size_t size)
{
    if (size == 0) return 0;
    std::int64_t count = CountLineEnds(text, size);
    if (!IsLineEndByte(text[size - 1])) ++count;
    return count;
}

}  // namespace quillon
