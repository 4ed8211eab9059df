/*
 * Searches large buffers fast. FindText finds the first occurrence of one text, filtering
 * candidate positions with AVX2 by the text's first and last byte and leaving the rest of the
 * buffer to memmem or std::string_view::find. TMultiSearch finds the earliest position where any
 * of several texts begins. SIMD compares mark the positions holding one of the texts' distinct
 * first bytes, MatchAt confirms each candidate in turn, and a byte-by-byte loop covers the tail.
 * The AVX2 paths run only when the processor reports AVX2, which each function tests once.
 */
#include "budgets/reading/MultiSearch.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace quillon {

namespace {

#if defined(__x86_64__) && defined(__GNUC__)
// 64 positions at a time with AVX2 where the processor has it.
__attribute__((target("avx2"))) std::size_t ScanAvx2(
    const char* text, std::size_t size, std::size_t i, const char* firsts, std::size_t n, const TMultiSearch& search,
    bool (*match)(const TMultiSearch&, const char*, std::size_t, std::size_t, int&), int& which, std::size_t& stop)
{
    // Find calls this only when the distinct first bytes number at most eight.
    __m256i first[8];
    for (std::size_t k = 0; k < n; ++k) first[k] = _mm256_set1_epi8(firsts[k]);
    for (; i + 64 <= size; i += 64) {
        __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + i));
        __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + i + 32));
        __m256i ha = _mm256_cmpeq_epi8(a, first[0]);
        __m256i hb = _mm256_cmpeq_epi8(b, first[0]);
        for (std::size_t k = 1; k < n; ++k) {
            ha = _mm256_or_si256(ha, _mm256_cmpeq_epi8(a, first[k]));
            hb = _mm256_or_si256(hb, _mm256_cmpeq_epi8(b, first[k]));
        }
        // Bit j stands for position i + j: the low 32 bits come from the first half and the high
        // 32 from the second. The lowest set bit is tried first, so the earliest match wins.
        std::uint64_t mask =
            std::uint32_t(_mm256_movemask_epi8(ha)) | std::uint64_t(std::uint32_t(_mm256_movemask_epi8(hb))) << 32;
        while (mask) {
            std::size_t pos = i + unsigned(std::countr_zero(mask));
            if (match(search, text, size, pos, which)) return pos;
            mask &= mask - 1;
        }
    }
    // stop is where fewer than 64 bytes remain, for the caller's narrower loops.
    stop = i;
    return TMultiSearch::npos;
}

__attribute__((target("avx2"))) const char* FindTextAvx2(const char* text, std::size_t size, std::string_view needle,
                                                         std::size_t& stop)
{
    const std::size_t k = needle.size();
    const __m256i first = _mm256_set1_epi8(needle.front());
    const __m256i last = _mm256_set1_epi8(needle.back());
    std::size_t i = 0;
    // Lane j compares the needle's first byte at i + j and its last byte at i + j + k - 1, and the
    // bound keeps the second load inside the text; only the k - 2 middle bytes are compared
    // afterwards. With k = 5 and size 100, i takes 0, 32 and 64, positions up to 95 are tested,
    // and stop is 96.
    for (; i + k - 1 + 32 <= size; i += 32) {
        __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + i));
        __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + i + k - 1));
        unsigned mask =
            unsigned(_mm256_movemask_epi8(_mm256_and_si256(_mm256_cmpeq_epi8(a, first), _mm256_cmpeq_epi8(b, last))));
        while (mask) {
            std::size_t pos = i + unsigned(std::countr_zero(mask));
            if (std::memcmp(text + pos + 1, needle.data() + 1, k - 2) == 0) return text + pos;
            mask &= mask - 1;
        }
    }
    stop = i;
    return nullptr;
}
#endif

}  // namespace

const char* FindText(const char* text, std::size_t size, std::string_view needle)
{
    // An empty needle matches at the text's start; a one-byte needle goes to memchr, so the AVX2
    // path always has k of at least 2.
    if (needle.empty()) return text;
    if (needle.size() > size) return nullptr;
    if (needle.size() == 1) return static_cast<const char*>(std::memchr(text, needle[0], size));
    std::size_t from = 0;
#if defined(__x86_64__) && defined(__GNUC__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) {
        if (const char* hit = FindTextAvx2(text, size, needle, from)) return hit;
    }
#endif
#if defined(__GLIBC__)
    // The rest is searched from stop, the first position the vector loop did not test.
    return static_cast<const char*>(memmem(text + from, size - from, needle.data(), needle.size()));
#else
    const std::string_view rest(text + from, size - from);
    const std::size_t at = rest.find(needle);
    return at == std::string_view::npos ? nullptr : text + from + at;
#endif
}

TMultiSearch::TMultiSearch(const std::vector<std::string_view>& texts)
{
    for (auto t : texts) {
        // Empty texts are dropped, so which is an index among the texts kept, not among those
        // given.
        if (t.empty()) continue;
        m_texts.emplace_back(t);
        m_maxLength = std::max(m_maxLength, t.size());
    }
}

bool TMultiSearch::MatchAt(const char* text, std::size_t size, std::size_t pos, int& which) const
{
    // Texts are tried in the order given, and the first that matches wholly within size wins, so
    // of two texts starting alike at pos the earlier one is reported.
    for (std::size_t k = 0; k < m_texts.size(); ++k) {
        const std::string& t = m_texts[k];
        if (pos + t.size() <= size && text[pos] == t[0] && std::memcmp(text + pos, t.data(), t.size()) == 0) {
            which = int(k);
            return true;
        }
    }
    return false;
}

std::size_t TMultiSearch::Find(const char* text, std::size_t size, std::size_t from, int& which) const
{
    if (m_texts.empty()) return npos;
    std::size_t i = from;
#if defined(__SSE2__)
    // Only the first bytes are tested: the texts start with letters or
    // symbols that printed numbers do not hold, so candidates are rare.
    constexpr std::size_t kMaxFirst = 8;
    __m128i first[kMaxFirst];
    std::size_t n = 0;
    bool fits = true;
    // Each distinct first byte is collected once; a ninth distinct one disables the vector scans,
    // and the byte-by-byte loop then searches everything from from.
    for (const auto& t : m_texts) {
        bool seen = false;
        for (const auto& u : m_texts) {
            if (&u == &t) break;
            if (u.front() == t.front()) seen = true;
        }
        if (seen) continue;
        if (n == kMaxFirst) {
            fits = false;
            break;
        }
        first[n++] = _mm_set1_epi8(t.front());
    }
    if (fits) {
#if defined(__x86_64__) && defined(__GNUC__)
        static const bool avx2 = __builtin_cpu_supports("avx2");
        if (avx2) {
            // The same distinct bytes as first, as chars for ScanAvx2.
            char firsts[kMaxFirst];
            std::size_t m = 0;
            for (const auto& t : m_texts)
                if (std::find(firsts, firsts + m, t.front()) == firsts + m) firsts[m++] = t.front();
            auto match = [](const TMultiSearch& s, const char* t, std::size_t z, std::size_t p, int& w) {
                return s.MatchAt(t, z, p, w);
            };
            std::size_t stop = i;
            std::size_t hit = ScanAvx2(text, size, i, firsts, m, *this, match, which, stop);
            if (hit != npos) return hit;
            // AVX2 found nothing, so the 16-byte loop continues at stop.
            i = stop;
        }
#endif
        for (; i + 16 <= size; i += 16) {
            __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
            __m128i any = _mm_cmpeq_epi8(block, first[0]);
            for (std::size_t k = 1; k < n; ++k) any = _mm_or_si128(any, _mm_cmpeq_epi8(block, first[k]));
            unsigned mask = unsigned(_mm_movemask_epi8(any));
            while (mask) {
                std::size_t pos = i + unsigned(std::countr_zero(mask));
                if (MatchAt(text, size, pos, which)) return pos;
                mask &= mask - 1;
            }
        }
    }
#endif
    // Covers the last positions, fewer than 16, or every position when SSE2 is absent or the first
    // bytes are too many.
    for (; i < size; ++i)
        if (MatchAt(text, size, i, which)) return i;
    return npos;
}

}  // namespace quillon
