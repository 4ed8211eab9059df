#pragma once
// Fast scanning of text for line ends. CR, LF and CR LF each end one line.
// Shared by the line reader and the listing filter so that both split text
// the same way.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quillon {

inline bool IsLineEndByte(char c)
{
    return c == '\n' || c == '\r';
}

// Appends to `starts` the offset (relative to `text`) of the start of every
// line that begins after a line end inside [text, text + size). A CR that is
// the last byte counts as a line end on its own.
void AppendLineStarts(const char* text, std::size_t size, std::vector<std::uint32_t>& starts);

// Number of line ends in [text, text + size); a CR LF pair counts once. A CR
// that is the last byte counts as a line end (the caller never splits a pair).
std::int64_t CountLineEnds(const char* text, std::size_t size);

// The offset just after the k-th line end at or after `from` (k >= 1), or
// `size` when the text has fewer. `from` must not split a CR LF pair.
std::size_t SkipLines(const char* text, std::size_t size, std::size_t from, std::int64_t k);

// The start of the line holding byte `offset`, not before `from`.
std::size_t LineStartAt(const char* text, std::size_t from, std::size_t offset);

// The start of the line before the one starting at `lineStart` (> 0).
std::size_t PreviousLineStart(const char* text, std::size_t lineStart);

// The end of the line starting at `from`: the offset of its line-end byte,
// or `size`.
std::size_t LineEndOffset(const char* text, std::size_t size, std::size_t from);

}  // namespace quillon
