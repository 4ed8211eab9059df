#pragma once
// Small text helpers shared by readers and exports.

#include <string>
#include <string_view>
#include <vector>

namespace quillon {

// Removes leading and trailing blanks and control characters.
std::string_view Trim(std::string_view s);
std::string TrimCopy(std::string_view s);
std::string UpperCase(std::string_view s);
std::string LowerCase(std::string_view s);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
bool EqualsNoCase(std::string_view a, std::string_view b);
// Splits at runs of blanks, tabs and (optionally) commas; no empty tokens.
std::vector<std::string_view> SplitWords(std::string_view s, bool commaSeparates = false);
// The extension of a file name including the dot, as written ("" if none).
std::string ExtractFileExt(std::string_view path);
std::string ChangeFileExt(std::string_view path, std::string_view ext);
// Text lines joined with CR LF, as every text export writes them.
inline constexpr std::string_view kLineEnd = "\r\n";

}  // namespace quillon
