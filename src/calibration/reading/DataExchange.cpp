/*
 * Shared helpers for reading the calibration's text output files. They detect a file's format
 * variant from its first two lines, split lines into fields (quoted or blank-separated), pick
 * columns by accepted header names, and read numbers and plot symbols. Errors are EInOutError with
 * code 106, naming the file and line through TReadPlace; IoErrorWords turns code 106 into "Invalid
 * input". DetectFileFormatVariant opens a file only to read those two lines.
 */
#include "calibration/reading/DataExchange.h"

#include <cmath>

#include "arrays/TextLines.h"
#include "calibration/reading/FileKinds.h"
#include "common/Errors.h"
#include "common/NumberText.h"
#include "common/TextUtil.h"

namespace quillon {

namespace {

bool IsSeparator(char c)
{
    // Any byte up to and including space separates fields, so tabs and control characters do too.
    // The unsigned cast keeps bytes above 127 from counting as separators.
    return static_cast<unsigned char>(c) <= ' ';
}

bool Contains(std::string_view text, std::string_view what)
{
    return text.find(what) != std::string_view::npos;
}

std::string Shown(std::string_view text)
{
    // Long text is cut to 40 characters plus "..." so that it cannot swamp an error message.
    std::string s(text.substr(0, 40));
    if (text.size() > 40) s += "...";
    return s;
}

}  // namespace

// Most variants depend only on whether the first line contains a double quote. "._pa" checks the
// second line instead. "._os" has three variants: 0 with no quote, 1 when the quoted line has
// "PLOT SYMBOL", and 2 otherwise. fkB always gives 0, and kinds not listed give 1.
int DetectFormatVariant(int kind, std::string_view first, std::string_view second)
{
    switch (kind) {
        case fkRd:
            return Contains(first, "RANDOM NUMBER") ? 1 : 0;
        case fkRg:
            return Contains(first, "ORDERED CORRELATED NUMBER") ? 1 : 0;
        case fkRc:
            return Contains(first, "PRIOR NAME") ? 1 : 0;
        case fkB:
            return 0;
        case fkPa:
            return Contains(second, "\"") ? 1 : 0;
        case fkOs:
            if (!Contains(first, "\"")) return 0;
            return Contains(first, "PLOT SYMBOL") ? 1 : 2;
        case fkWw:
        case fkWs:
        case fkSc:
        case fkSd:
        case fkS1:
        case fkNm:
        case fkRb:
        case fkPc:
        case fkSs:
            return Contains(first, "\"") ? 1 : 0;
        default:
            return 1;
    }
}

int DetectFileFormatVariant(int kind, const std::string& fileName)
{
    TTextLineReader reader(fileName);
    std::string_view line;
    std::string first, second;
    // A file with fewer than two lines leaves the missing lines empty, so checks on them report no
    // quote.
    if (reader.ReadLine(line)) first = line;
    if (reader.ReadLine(line)) second = line;
    return DetectFormatVariant(kind, first, second);
}

// Fields are split at separator bytes; a quoted field may contain separators, and a doubled quote
// inside it stands for one quote. Example: "a ""b"" c"x followed by 2 gives the fields a "b" cx
// and 2. An unterminated quote takes the rest of the line.
std::vector<std::string> SplitQuoted(std::string_view line)
{
    std::vector<std::string> fields;
    size_t i = 0;
    const size_t n = line.size();
    while (i < n) {
        while (i < n && IsSeparator(line[i])) ++i;
        if (i >= n) break;
        std::string field;
        if (line[i] == '"') {
            ++i;
            while (i < n) {
                if (line[i] == '"') {
                    if (i + 1 < n && line[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += line[i++];
            }
            // Text glued to the closing quote belongs to the same field.
            while (i < n && !IsSeparator(line[i])) field += line[i++];
        } else {
            while (i < n && !IsSeparator(line[i])) field += line[i++];
        }
        fields.push_back(std::move(field));
    }
    return fields;
}

// Splits only at space characters, so a tab does not separate fields here as it does in
// SplitQuoted. Trimming after each cut skips runs of blanks, so they give no empty fields.
std::vector<std::string> SplitPlain(std::string_view line)
{
    std::vector<std::string> fields;
    std::string_view rest = Trim(line);
    while (!rest.empty()) {
        const size_t blank = rest.find(' ');
        if (blank == std::string_view::npos) {
            fields.emplace_back(rest);
            break;
        }
        fields.emplace_back(Trim(rest.substr(0, blank)));
        rest = Trim(rest.substr(blank + 1));
    }
    return fields;
}

// Pairs quotes in order and takes the text between each pair. An unmatched last quote is ignored,
// and two adjacent quotes give an empty name; keepQuotes keeps the quote marks in each name.
std::vector<std::string> QuotedNames(std::string_view line, bool keepQuotes)
{
    std::vector<std::string> names;
    size_t pos = 0;
    while (true) {
        const size_t open = line.find('"', pos);
        if (open == std::string_view::npos) break;
        const size_t close = line.find('"', open + 1);
        if (close == std::string_view::npos) break;
        names.emplace_back(keepQuotes ? line.substr(open, close - open + 1) : line.substr(open + 1, close - open - 1));
        pos = close + 1;
    }
    return names;
}

// Accepted names are tried in order of preference: the first accepted name present wins, even if a
// later one sits in an earlier column. Matching is exact and case-sensitive, and the result is -1
// when nothing matches.
int FindColumn(const std::vector<std::string>& names, const std::vector<std::string_view>& accepted)
{
    for (std::string_view a : accepted)
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == a) return int(i);
    return -1;
}

// Uses a relative tolerance of 1e-8 against the ignore value, and an exact match when that value
// is zero. Example: ignore -999 matches -999.000001 (relative difference about 1e-9) but not
// -999.01 (about 1e-5).
bool IsValueToIgnore(double x, std::optional<double> ignore)
{
    if (!ignore) return false;
    const double v = *ignore;
    if (v == 0) return x == 0;
    return std::fabs((x - v) / v) <= 1e-8;
}

std::string CutName(std::string_view name, size_t length)
{
    return std::string(name.substr(0, length));
}

// Gives empty text for any code not listed. Code 2 (missing file) and code 106 (invalid input) are
// the codes thrown in this document.
std::string IoErrorWords(int code)
{
    switch (code) {
        case 2:
            return "File not found";
        case 3:
            return "Invalid file name";
        case 4:
            return "Too many open files";
        case 5:
            return "Access denied";
        case 100:
            return "End of file";
        case 101:
            return "Disk Full";
        case 102:
            return "File not assigned";
        case 103:
            return "File not Open";
        case 104:
            return "File not open for input";
        case 105:
            return "File not open for output";
        case 106:
            return "Invalid input";
        default:
            return {};
    }
}

std::string TReadPlace::Where() const
{
    // Only the part after the last slash or backslash is shown, followed by the line number.
    const size_t slash = FileName.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? FileName : FileName.substr(slash + 1);
    return "\"" + name + "\", line " + std::to_string(Line);
}

void RaiseInvalidInput(const TReadPlace& place, const std::string& expected, std::string_view found)
{
    throw EInOutError(
        "Invalid input in " + place.Where() + ": expected " + expected + ", found \"" + Shown(found) + "\".", 106);
}

// Returns a reference into fields, which is valid only while that vector lives. The field number
// in the message counts from 1.
const std::string& FieldAt(const std::vector<std::string>& fields, size_t index, const TReadPlace& place,
                           const std::string& what)
{
    if (index >= fields.size())
        throw EInOutError("Invalid input in " + place.Where() + ": the line has " + std::to_string(fields.size()) +
                              " fields; expected " + what + " in field " + std::to_string(index + 1) + ".",
                          106);
    return fields[index];
}

double ReadReal(std::string_view text, const TReadPlace& place, const std::string& what)
{
    double value;
    // RaiseInvalidInput always throws, so an unset value is never returned; the same holds in
    // ReadPlotSymbol.
    if (!TryModelStrToFloat(text, value)) RaiseInvalidInput(place, "a number (" + what + ")", text);
    return value;
}

int ReadPlotSymbol(std::string_view text, const TReadPlace& place)
{
    int value;
    if (!TryStrToInt(text, value)) RaiseInvalidInput(place, "a whole number (plot symbol)", text);
    return value;
}

}  // namespace quillon
