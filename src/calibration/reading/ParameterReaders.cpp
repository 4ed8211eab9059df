/*
 * Parses three kinds of parameter-value text files into caller-owned vectors, appending as each
 * line is read. "._b" lines are matched against two fixed-column layouts, and a line fitting
 * neither is dropped. "._pa" rows of iteration and value are grouped under the latest "PARAMETER:"
 * line. "._pc" rows are split by SplitNamedRow into a name and a fixed count of fields, then
 * converted field by field. Conversion failures in "._pa" and "._pc" raise through ReadWhole,
 * FieldAt and ReadReal with the file and line held in a TReadPlace.
 */
#include "calibration/reading/ParameterReaders.h"

#include "arrays/TextLines.h"
#include "calibration/reading/DataExchange.h"
#include "common/NumberText.h"
#include "common/TextUtil.h"

namespace quillon {

namespace {

std::string Columns(std::string_view line, size_t first, size_t last)
{
    // 1-based, inclusive.
    if (first > line.size()) return {};
    return TrimCopy(line.substr(first - 1, last - first + 1));
}

std::string Unquoted(std::string_view text)
{
    text = Trim(text);
    // One pair of quotes is removed, and only when both ends are quotes, so "\"A" keeps its quote;
    // the result is trimmed again because the quotes may enclose blanks.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    return std::string(Trim(text));
}

bool ReadInt(const std::string& text, int& value)
{
    // The empty check keeps a blank column from ever counting as a number.
    return !text.empty() && TryStrToInt(text, value);
}

bool ReadRealText(const std::string& text, double& value)
{
    return !text.empty() && TryModelStrToFloat(text, value);
}

int ReadWhole(std::string_view text, const TReadPlace& place, const std::string& what)
{
    int value;
    // Raises naming `what` and the untrimmed text; the return is reached only after a successful
    // conversion.
    if (!TryStrToInt(Trim(text), value)) RaiseInvalidInput(place, what, text);
    return value;
}

// A row of fixed-width name and blank-separated fields. A quoted name, or a
// name that runs past its field (the fields after it then come out one too
// many), is taken as the first field instead.
void SplitNamedRow(std::string_view line, size_t width, size_t fieldCount, std::string& name,
                   std::vector<std::string>& fields)
{
    const std::string_view trimmed = Trim(line);
    // A line that opens with a quote skips the fixed-width try and goes straight to the
    // quote-aware split of the whole line.
    if (!trimmed.empty() && trimmed.front() != '"') {
        name = Unquoted(line.substr(0, std::min(width, line.size())));
        fields = SplitQuoted(line.size() > width ? line.substr(width) : std::string_view());
        if (fields.size() == fieldCount) return;
    }
    // The fallback splits the whole line quote-aware. Its first field becomes the name when there
    // is exactly one field more than expected, or always for a quoted line: with 6 expected and 7
    // found, field 0 is the name and fields 1 to 6 are the values.
    std::vector<std::string> all = SplitQuoted(line);
    // When neither holds, name and fields keep what the fixed-width try produced, and the caller's
    // field checks report the row.
    if (all.size() == fieldCount + 1 || (!trimmed.empty() && trimmed.front() == '"')) {
        name = all.empty() ? std::string() : TrimCopy(all[0]);
        fields.assign(all.size() > 1 ? all.begin() + 1 : all.end(), all.end());
    }
}

}  // namespace

bool ReadBLine(std::string_view line, TBValue& value)
{
    // Title and header lines holding these phrases are refused before any column is read.
    if (line.find("PARAMETER-VALUE SET") != std::string_view::npos ||
        line.find("FINAL PARAMETER ESTIMATES") != std::string_view::npos)
        return false;
    int first, second;
    double v;
    // The usual layout: name 1-10, integers 13-15 and 18-20, the value 23-35.
    std::string name = Columns(line, 1, 10);
    // The second integer is converted only to confirm the layout and is not stored; Shown is true
    // when the first integer is above zero, so 0 or -1 give false.
    if (!name.empty() && ReadInt(Columns(line, 13, 15), first) && ReadInt(Columns(line, 18, 20), second) &&
        ReadRealText(Columns(line, 23, 35), v)) {
        value = {name, first > 0, v};
        return true;
    }
    // A wider layout: name 1-15, integers ending at 20 and 23, values from 24
    // (13 characters each) and a text column at the end.
    name = Columns(line, 1, 15);
    if (!name.empty() && ReadInt(Columns(line, 16, 20), first) && ReadInt(Columns(line, 21, 23), second) &&
        ReadRealText(Columns(line, 24, 36), v)) {
        value = {name, first > 0, v};
        return true;
    }
    return false;
}

void ReadBFile(const std::string& fileName, std::vector<TBValue>& values)
{
    TTextLineReader reader(fileName);
    std::string_view line;
    // One TBValue is reused for every line; push_back stores a copy of its current contents.
    TBValue value;
    // Every line counts, the last one too: files end with a data line.
    while (reader.ReadLine(line))
        if (ReadBLine(line, value)) values.push_back(value);
}

void ReadPaFile(const std::string& fileName, std::vector<TPaParameter>& parameters)
{
    TTextLineReader reader(fileName);
    std::string_view line;
    while (reader.ReadLine(line)) {
        const TReadPlace place{fileName, reader.LineNumber()};
        if (line.find("PARAMETER:") != std::string_view::npos) {
            TPaParameter p;
            // The name is everything from character 12 on, unquoted and trimmed; a shorter line
            // gives an empty name.
            p.Name = line.size() > 11 ? Unquoted(line.substr(11)) : std::string();
            parameters.push_back(std::move(p));
            // The header after each name line is consumed here so it is not parsed as a data row;
            // if the file ends there, the loop simply stops.
            reader.ReadLine(line);  // the column titles
            continue;
        }
        if (Trim(line).empty()) continue;
        // Data before the first "PARAMETER:" line has no parameter to belong to, so it raises.
        if (parameters.empty()) RaiseInvalidInput(place, "a line with \"PARAMETER:\"", Trim(line));
        // Characters 2 to 6 (substr(1, 5)) hold the iteration; a one-character line gives an empty
        // view, which fails to convert and raises.
        const int iteration = ReadWhole(line.size() > 1 ? line.substr(1, 5) : std::string_view(), place,
                                        "an iteration number in characters 2 to 6");
        // Only the first blank-separated field from character 13 on is the value; any further
        // fields are ignored.
        const std::vector<std::string> rest = SplitQuoted(line.size() > 12 ? line.substr(12) : std::string_view());
        const double value =
            ReadReal(FieldAt(rest, 0, place, "a parameter value from character 13 on"), place, "a parameter value");
        // Iterations and Values grow together, so index i of each belongs to the same row.
        parameters.back().Iterations.push_back(iteration);
        parameters.back().Values.push_back(value);
    }
}

void ReadPcFile(const std::string& fileName, int variant, std::vector<TPcRecord>& records)
{
    TTextLineReader reader(fileName);
    std::string_view line;
    if (variant == 1) reader.ReadLine(line);
    // Width is the name field of SplitNamedRow's fixed-width try, and count is the number of
    // fields expected after the name: 13 characters and 13 fields for variant 1, 16 and 6
    // otherwise.
    const size_t width = variant == 1 ? 13 : 16;
    const size_t count = variant == 1 ? 13 : 6;
    while (reader.ReadLine(line)) {
        if (Trim(line).empty()) continue;
        const TReadPlace place{fileName, reader.LineNumber()};
        TPcRecord r;
        std::vector<std::string> f;
        SplitNamedRow(line, width, count, r.Name, f);
        auto real = [&](size_t i, const char* what) { return ReadReal(FieldAt(f, i, place, what), place, what); };
        // Whole-number fields are converted only to check them; their values are not kept.
        auto whole = [&](size_t i, const char* what) { ReadWhole(FieldAt(f, i, place, what), place, what); };
        if (variant == 1) {
            r.Estimate = real(0, "the estimate");
            r.LowerConfidence = real(1, "the lower confidence limit");
            r.UpperConfidence = real(2, "the upper confidence limit");
            whole(3, "a whole number in field 4");
            // Fields 5, 6 and 8 are checked as numbers but not stored.
            real(4, "a number in field 5");
            real(5, "a number in field 6");
            r.CvRegression = real(6, "the coefficient of variation for regression");
            real(7, "a number in field 8");
            r.CvNative = real(8, "the coefficient of variation for native parameters");
            r.LowerReasonable = real(9, "the lower reasonable limit");
            r.UpperReasonable = real(10, "the upper reasonable limit");
            whole(11, "a whole number in field 12");
            whole(12, "a whole number in field 13");
        } else {
            whole(0, "a whole number after the name");
            r.Estimate = real(1, "the estimate");
            r.LowerReasonable = real(2, "the lower reasonable limit");
            r.UpperReasonable = real(3, "the upper reasonable limit");
            r.LowerConfidence = real(4, "the lower confidence limit");
            r.UpperConfidence = real(5, "the upper confidence limit");
        }
        // The name is checked after the fields, so a row with both a bad field and no name reports
        // the field.
        if (r.Name.empty()) RaiseInvalidInput(place, "a parameter name", Trim(line));
        records.push_back(std::move(r));
    }
}

}  // namespace quillon
