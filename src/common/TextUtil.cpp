/*
 * Byte-level text helpers. Case changes and comparisons touch only ASCII letters. Trim and
 * SplitWords return views into the caller's text, so that text must outlive the views.
 */
#include "common/TextUtil.h"

#include <algorithm>

namespace quillon {

std::string_view Trim(std::string_view s)
{
    // Bytes up to and including the space are stripped from both ends. Bytes from 0x80 up are
    // kept, because the unsigned cast makes them large, so non-ASCII text at either end is never
    // cut.
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
    return s.substr(b, e - b);
}

std::string TrimCopy(std::string_view s) { return std::string(Trim(s)); }

std::string UpperCase(std::string_view s)
{
    std::string r(s);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return r;
}

std::string LowerCase(std::string_view s)
{
    std::string r(s);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return r;
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    // Strings of different lengths differ at once. Otherwise letters are upper-cased pair by pair,
    // so "Farm" equals "FARM", but accented letters must match exactly.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = char(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = char(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

std::vector<std::string_view> SplitWords(std::string_view s, bool commaSeparates)
{
    std::vector<std::string_view> out;
    // With commas separating, "a,,b c" gives "a", "b" and "c"; without them it gives "a,,b" and
    // "c".
    auto isSep = [&](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || (commaSeparates && c == ','); };
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && isSep(s[i])) ++i;
        size_t start = i;
        while (i < s.size() && !isSep(s[i])) ++i;
        if (i > start) out.push_back(s.substr(start, i - start));
    }
    return out;
}

std::string ExtractFileExt(std::string_view path)
{
    size_t slash = path.find_last_of("/\\");
    size_t dot = path.find_last_of('.');
    // A dot before the last slash or backslash belongs to a folder name: "run.v1/out" has no
    // extension, while "a.tar.gz" gives ".gz".
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
    return std::string(path.substr(dot));
}

std::string ChangeFileExt(std::string_view path, std::string_view ext)
{
    size_t slash = path.find_last_of("/\\");
    size_t dot = path.find_last_of('.');
    // Only an extension after the last separator is cut, and `ext` is then appended as given, so
    // it must carry its own dot: ("a.b.c", ".x") gives "a.b.x".
    std::string base(path);
    if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) base.resize(dot);
    return base + std::string(ext);
}

}  // namespace quillon
