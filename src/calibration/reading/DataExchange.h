#pragma once
// What every data-exchange reader shares: the format variant of a file, the
// three ways of splitting a line, columns found by name, the values to
// ignore, reading numbers, names and plot symbols with messages that name
// the file and line, and the words chosen by the input/output error code.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillon {

// 0: old layout (values only); 1: a header of quoted column names;
// 2: "._os" whose quoted header has no "PLOT SYMBOL" column.
int DetectFormatVariant(int kind, std::string_view firstLine, std::string_view secondLine = {});
// Reads the first two lines of a file for DetectFormatVariant; an empty file is variant 0.
int DetectFileFormatVariant(int kind, const std::string& fileName);

// Quote-aware: blanks and control characters separate (runs count as one);
// a field starting with a double quote runs to the closing quote, whose
// quotes are removed (a doubled quote inside stands for one).
std::vector<std::string> SplitQuoted(std::string_view line);
// Plain: trim, cut at the first blank, trim the rest, and so on.
std::vector<std::string> SplitPlain(std::string_view line);
// Every text between a double quote and the next one, in order; with
// `keepQuotes` the quotes stay part of the name.
std::vector<std::string> QuotedNames(std::string_view line, bool keepQuotes);
// Position of the first accepted name found among `names` (tried in the
// order given, compared exactly); -1 when none is there.
int FindColumn(const std::vector<std::string>& names, const std::vector<std::string_view>& accepted);

// Values to ignore: with v != 0, |(x - v) / v| <= 1e-8; with v = 0, x = 0.
bool IsValueToIgnore(double x, std::optional<double> ignore);

// Observation names are kept to 14 characters, parameter names in bar charts to 12.
constexpr size_t ObservationNameLength = 14;
constexpr size_t ParameterNameLength = 12;
std::string CutName(std::string_view name, size_t length);

// Words for an input/output error code (2 "File not found" ... 106 "Invalid
// input"); empty for codes without words of their own.
std::string IoErrorWords(int code);

// Where a reader is: the file's name and the line, for messages.
struct TReadPlace {
    std::string FileName;
    int Line = 0;
    std::string Where() const;  // "\"run1._os\", line 12"
};

// Raises EInOutError 106: "Invalid input in "run1._os", line 12: expected
// <what>, found "<text>"."
[[noreturn]] void RaiseInvalidInput(const TReadPlace& place, const std::string& expected, std::string_view found);
// A field of a split line, or EInOutError 106 naming what was expected.
const std::string& FieldAt(const std::vector<std::string>& fields, size_t index, const TReadPlace& place,
                           const std::string& what);
double ReadReal(std::string_view text, const TReadPlace& place, const std::string& what);
int ReadPlotSymbol(std::string_view text, const TReadPlace& place);

}  // namespace quillon
