#pragma once
// Finds the first place where any of a few texts occurs, in one pass over
// the bytes: 16 positions at a time are tested for the texts' first bytes,
// and only positions where one matches are compared in full.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quillon {

// The first occurrence of needle in text[0, size), or nullptr; like memmem,
// but testing 32 positions at a time for the needle's first and last byte.
const char* FindText(const char* text, std::size_t size, std::string_view needle);

class TMultiSearch {
public:
    // The set of texts (each at least 1 byte) is copied.
    explicit TMultiSearch(const std::vector<std::string_view>& texts);

    static constexpr std::size_t npos = std::size_t(-1);
    // The smallest offset >= from at which one of the texts starts within
    // text[0, size) (the whole text inside), or npos; which = its index.
    std::size_t Find(const char* text, std::size_t size, std::size_t from, int& which) const;

    // Whether one of the texts starts at pos; which = its index.
    bool MatchAt(const char* text, std::size_t size, std::size_t pos, int& which) const;

private:
    std::vector<std::string> m_texts;
    std::size_t m_maxLength = 0;
};

}  // namespace quillon
