/*
 * Finds line ends in a byte range, where an LF, a CR LF pair or a lone CR each end one line, and
 * answers offsets from them: the starts of the lines that follow, a count, the position after k
 * lines, and walks back to a line's start or forward to its end. The forward scans take 64 bytes
 * per step as LF and CR bit masks, and finish the remaining bytes one at a time. The masks come
 * from AVX2 when the processor reports it at run time, else from SSE2 or a plain byte loop.
 */
#include "budgets/reading/LineScan.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
// Set only on x86-64 GCC-compatible builds; the AVX2 code then compiles through target attributes
// and is picked at run time by HasAvx2, so the build itself need not assume AVX2.
#define QUILLON_LINESCAN_AVX2 1
#endif

namespace quillon {

namespace {

// Bit masks of the LF and CR bytes in 64 bytes starting at p.
inline void Masks64(const char* p, std::uint64_t& lf, std::uint64_t& cr)
{
#if defined(__SSE2__)
    // Each of the four 16-byte loads gives a 16-bit movemask, shifted to bits 16*i, so bit j of lf
    // or cr stands for byte p[j].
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

#if QUILLON_LINESCAN_AVX2
// The same masks as Masks64, from two 32-byte loads: the low 32 bits of each mask come from
// p[0..31] and the high 32 from p[32..63].
__attribute__((target("avx2"), always_inline)) inline void Masks64Avx2(const char* p, std::uint64_t& lf,
                                                                       std::uint64_t& cr)
{
    const __m256i nl = _mm256_set1_epi8('\n');
    const __m256i r = _mm256_set1_epi8('\r');
    __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
    lf = std::uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(a, nl))) |
         std::uint64_t(std::uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(b, nl)))) << 32;
    cr = std::uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(a, r))) |
         std::uint64_t(std::uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(b, r)))) << 32;
}

bool HasAvx2()
{
    // The function-local static is set on the first call and reused by every later scan.
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

// Calls f(offset) for the offset just after every line end in [text, text+size).
template <class M, class F>
inline void ForEachLineEnd(const char* text, std::size_t size, M masks, F&& f)
{
    std::size_t i = 0;
    // Blocks of 64 bytes: a line end is an LF, or a CR not followed by LF.
    // The CR of the block's last byte is decided with the next byte.
    for (; i + 65 <= size; i += 64) {
        std::uint64_t lf, cr;
        masks(text + i, lf, cr);
        if ((lf | cr) == 0) continue;
        // Shifting lf right by one puts at bit j whether byte j+1 is an LF; bit 63 needs byte
        // i+64, which is why the loop runs only while i + 65 <= size. Example: a CR at bit 63 with
        // an LF at i+64 ends no line here; that LF is counted in the next block or the tail.
        std::uint64_t nextIsLf = (lf >> 1) | (std::uint64_t(text[i + 64] == '\n') << 63);
        std::uint64_t ends = lf | (cr & ~nextIsLf);
        while (ends) {
            // Each pass reports the lowest set bit and ends &= ends - 1 clears it, so offsets come
            // out in increasing order.
            int bit = std::countr_zero(ends);
            f(i + bit + 1);
            ends &= ends - 1;
        }
    }
    // The tail applies the same rule a byte at a time; a CR as the very last byte counts as an
    // end.
    for (; i < size; ++i) {
        char c = text[i];
        if (c == '\n' || (c == '\r' && (i + 1 == size || text[i + 1] != '\n'))) f(i + 1);
    }
}

template <class M>
std::int64_t CountLineEndsWith(const char* text, std::size_t size, M masks)
{
    std::int64_t count = 0;
    std::size_t i = 0;
    for (; i + 65 <= size; i += 64) {
        std::uint64_t lf, cr;
        masks(text + i, lf, cr);
        // With no CR in the block every LF is a line end, so the popcount of lf is the count.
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

#if QUILLON_LINESCAN_AVX2
// The same loops with 32-byte compares; written out because the target
// attribute does not reach into lambdas.
__attribute__((target("avx2"))) void AppendLineStartsAvx2(const char* text, std::size_t size,
                                                          std::vector<std::uint32_t>& starts)
{
    std::size_t i = 0;
    for (; i + 65 <= size; i += 64) {
        std::uint64_t lf, cr;
        Masks64Avx2(text + i, lf, cr);
        if ((lf | cr) == 0) continue;
        std::uint64_t nextIsLf = (lf >> 1) | (std::uint64_t(text[i + 64] == '\n') << 63);
        std::uint64_t ends = lf | (cr & ~nextIsLf);
        while (ends) {
            starts.push_back(std::uint32_t(i + unsigned(std::countr_zero(ends)) + 1));
            ends &= ends - 1;
        }
    }
    for (; i < size; ++i) {
        char c = text[i];
        if (c == '\n' || (c == '\r' && (i + 1 == size || text[i + 1] != '\n'))) starts.push_back(std::uint32_t(i + 1));
    }
}

__attribute__((target("avx2"))) std::int64_t CountLineEndsAvx2(const char* text, std::size_t size)
{
    std::int64_t count = 0;
    std::size_t i = 0;
    for (; i + 65 <= size; i += 64) {
        std::uint64_t lf, cr;
        Masks64Avx2(text + i, lf, cr);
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
#endif

}  // namespace

void AppendLineStarts(const char* text, std::size_t size, std::vector<std::uint32_t>& starts)
{
#if QUILLON_LINESCAN_AVX2
    if (HasAvx2()) return AppendLineStartsAvx2(text, size, starts);
#endif
    ForEachLineEnd(text, size, Masks64, [&](std::size_t offset) { starts.push_back(std::uint32_t(offset)); });
}

std::int64_t CountLineEnds(const char* text, std::size_t size)
{
#if QUILLON_LINESCAN_AVX2
    if (HasAvx2()) return CountLineEndsAvx2(text, size);
#endif
    return CountLineEndsWith(text, size, Masks64);
}

std::size_t SkipLines(const char* text, std::size_t size, std::size_t from, std::int64_t k)
{
    std::size_t i = from;
    for (; i + 65 <= size; i += 64) {
        std::uint64_t lf, cr;
        Masks64(text + i, lf, cr);
        if ((lf | cr) == 0) continue;
        std::uint64_t nextIsLf = (lf >> 1) | (std::uint64_t(text[i + 64] == '\n') << 63);
        std::uint64_t ends = lf | (cr & ~nextIsLf);
        // A block with fewer than k ends is consumed whole by subtracting its count. Example: ends
        // at bits 3 and 10 with k = 2: n is not below k, one pass of the loop clears bit 3, and
        // the result is i + 11.
        int n = std::popcount(ends);
        if (n < k) {
            k -= n;
            continue;
        }
        while (--k > 0) ends &= ends - 1;
        return i + unsigned(std::countr_zero(ends)) + 1;
    }
    for (; i < size; ++i) {
        char c = text[i];
        if (c == '\n' || (c == '\r' && (i + 1 == size || text[i + 1] != '\n'))) {
            if (--k == 0) return i + 1;
        }
    }
    return size;
}

namespace {

// Whether any of the eight bytes of word is a CR or an LF.
inline bool HasLineEndByte(std::uint64_t word)
{
    constexpr std::uint64_t ones = 0x0101010101010101ULL, highs = 0x8080808080808080ULL;
    const std::uint64_t lf = word ^ (ones * '\n'), cr = word ^ (ones * '\r');
    // XOR with the repeated byte turns each matching byte into zero, and (x - ones) & ~x & highs
    // is nonzero exactly when x has a zero byte, so the result is true when any byte is an LF or a
    // CR.
    return (((lf - ones) & ~lf) | ((cr - ones) & ~cr)) & highs;
}

inline std::uint64_t Load8(const char* p)
{
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    return word;
}

}  // namespace

std::size_t LineStartAt(const char* text, std::size_t from, std::size_t offset)
{
    // Requires from <= offset. Example: offset 20, no line end in bytes 12..19, one at byte 9: the
    // word step moves t to 12, then the byte step stops at 10.
    std::size_t t = offset;
    // Eight bytes at a time while none of them ends a line.
    while (t >= from + 8 && !HasLineEndByte(Load8(text + t - 8))) t -= 8;
    while (t > from && !IsLineEndByte(text[t - 1])) --t;
    return t;
}

std::size_t PreviousLineStart(const char* text, std::size_t lineStart)
{
    std::size_t t = lineStart - 1;  // the last byte of the previous line's end
    // If that byte is the LF of a CR LF pair, step back to the CR, so the pair is not read as an
    // empty line.
    if (text[t] == '\n' && t > 0 && text[t - 1] == '\r') --t;
    return LineStartAt(text, 0, t);
}

std::size_t LineEndOffset(const char* text, std::size_t size, std::size_t from)
{
    const char* start = text + from;
    const std::size_t n = size - from;
    // The CR search covers only the bytes before the first LF, so the result is whichever comes
    // first. Example: a, b, CR, LF, c, d from 0: the LF is at 3, the CR at 2, and the result is 2.
    const void* lf = std::memchr(start, '\n', n);
    const std::size_t limit = lf ? std::size_t(static_cast<const char*>(lf) - start) : n;
    const void* cr = std::memchr(start, '\r', limit);
    return from + (cr ? std::size_t(static_cast<const char*>(cr) - start) : limit);
}

}  // namespace quillon
