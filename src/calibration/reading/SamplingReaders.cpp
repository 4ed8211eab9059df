#include "calibration/reading/SamplingReaders.h"

#include <algorithm>
#include <cmath>

#include "arrays/TextLines.h"
#include "calibration/reading/DataExchange.h"
#include "common/Errors.h"
#include "common/Feedback.h"
#include "common/FileAccess.h"
#include "common/NumberText.h"
#include "common/TextUtil.h"

namespace quillon {

namespace {

bool Contains(std::string_view text, std::string_view what)
{
    return text.find(what) != std::string_view::npos;
}

bool IsSeparator(char c)
{
    // Any byte up to the space code is a separator, so tabs and carriage returns split fields; the
    // unsigned cast keeps bytes of 0x80 and up, negative as signed char, from counting.
    return static_cast<unsigned char>(c) <= ' ';
}

// The fields of a data row. Rows of numbers hold no quotes, so they are cut
// at blanks without copying; a row with quotes is split quote-aware.
void SplitRow(std::string_view line, std::vector<std::string_view>& fields, std::vector<std::string>& quoted)
{
    fields.clear();
    // With a quote in the line, the views point into `quoted`, so the caller must keep that vector
    // alive and unchanged while `fields` is used; both are therefore passed in.
    if (line.find('"') != std::string_view::npos) {
        quoted = SplitQuoted(line);
        for (const std::string& f : quoted) fields.emplace_back(f);
        return;
    }
    // Otherwise the views point into `line` itself and nothing is copied.
    size_t i = 0;
    const size_t n = line.size();
    while (i < n) {
        while (i < n && IsSeparator(line[i])) ++i;
        if (i >= n) break;
        const size_t start = i;
        while (i < n && !IsSeparator(line[i])) ++i;
        fields.push_back(line.substr(start, i - start));
    }
}

std::string_view FieldOf(const std::vector<std::string_view>& fields, size_t index, const TReadPlace& place,
                         const std::string& what)
{
    // Uses code 106 like the other readers but states the field count and the 1-based field
    // number, e.g. index 3 on a 3-field line reads "has 3 fields; expected ... in field 4".
    if (index >= fields.size())
        throw EInOutError("Invalid input in " + place.Where() + ": the line has " + std::to_string(fields.size()) +
                              " fields; expected " + what + " in field " + std::to_string(index + 1) + ".",
                          106);
    return fields[index];
}

// Line 1 must hold the kind's title.
void CheckTitle(TTextLineReader& reader, const std::string& fileName, const char* title)
{
    std::string_view line;
    const bool read = reader.ReadLine(line);
    if (!read || !Contains(line, title))
        RaiseInvalidInput({fileName, 1}, std::string("the title \"") + title + "\"", read ? line : std::string_view());
}

// Line 2: quoted column names; the names are the fields from `first` on.
std::vector<std::string> ReadHeaderNames(TTextLineReader& reader, const std::string& fileName, size_t first,
                                         const std::string& what)
{
    std::string_view line;
    const bool read = reader.ReadLine(line);
    std::vector<std::string> fields = read ? SplitQuoted(line) : std::vector<std::string>();
    // At least one name must follow the skipped fields, e.g. with first 2 the header needs 3
    // fields; this keeps `names` non-empty for ReadValues.
    if (fields.size() <= first)
        RaiseInvalidInput({fileName, 2}, "a header with " + what + " from field " + std::to_string(first + 1),
                          read ? line : std::string_view());
    return {fields.begin() + std::ptrdiff_t(first), fields.end()};
}

// Reads the values of fields [first, first + count) of a row into `values`.
void ReadValues(const std::vector<std::string_view>& fields, size_t first, const std::vector<std::string>& names,
                const TReadPlace& place, std::vector<double>& values)
{
    // The values are resized to the name count and overwritten on each row.
    values.resize(names.size());
    // The messages are made only when needed: this runs for every sample.
    if (fields.size() < first + names.size()) {
        // Finds the first absent value and lets FieldOf raise for it, as first + missing always
        // reaches fields.size(). With first 1, 3 names and 3 fields, missing is 2 and FieldOf
        // fails on index 3, naming the third name; with fewer fields than `first`, missing is 0.
        const size_t missing = fields.size() - std::min(fields.size(), first);
        FieldOf(fields, first + missing, place, "a value of \"" + names[missing] + "\"");
    }
    // Only fields first .. first + names - 1 are read; extra fields at the end are ignored.
    for (size_t j = 0; j < names.size(); ++j) {
        const std::string_view text = fields[first + j];
        if (!TryModelStrToFloat(text, values[j])) [[unlikely]]
            RaiseInvalidInput(place, "a number (" + names[j] + ")", text);
    }
}

// Rows of a chain guessed from its first row, so that the sample lists
// are not copied over and over as they grow (chains are long, rows alike).
size_t RowsToExpect(const TTextLineReader& reader, std::string_view firstRow)
{
    // Divides what the reader reports as remaining by the first row's length plus one for its line
    // end, then adds one for the row just read: 1,000,000 remaining and a 99-character row give
    // 10,001. The clamp keeps the reservation between 1 and 50 million rows.
    const std::int64_t rows = reader.Remaining() / std::int64_t(firstRow.size() + 1) + 1;
    return size_t(std::clamp<std::int64_t>(rows, 1, 50'000'000));
}

std::string NameOf(const std::string& path)
{
    // Cuts after the last slash or backslash, so either separator works; a path with neither is
    // returned whole.
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::vector<std::string> FindChainFiles(const std::string& root, const std::string& extension)
{
    struct Chain {
        std::string digits;
        std::string name;
        std::string path;
    };
    std::vector<Chain> chains;
    // Wanted names start with the last component of `root` followed by `extension`, compared
    // without regard to case, and continue with digits only; e.g. root "run/model" with ".x"
    // matches "model.x3".
    const std::string prefix = Utf8FromPath(PathFromUtf8(root).filename()) + extension;
    for (const TFolderEntry& file : RegularFilesBeside(root)) {
        const std::string& name = file.name;
        // The name must be longer than the prefix, so the bare prefix without digits is skipped.
        if (name.size() <= prefix.size() || !StartsWithNoCase(name, prefix)) continue;
        const std::string digits = name.substr(prefix.size());
        if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
        chains.push_back({digits, name, file.path});
    }
    // By chain number: fewer significant digits first, then digit by digit.
    auto number = [](const std::string& d) {
        // Leading zeros are dropped for comparing, so "007" and "7" rank as the same number and
        // are then ordered by file name; all zeros give an empty string, which ranks first.
        const size_t nonZero = d.find_first_not_of('0');
        return nonZero == std::string::npos ? std::string() : d.substr(nonZero);
    };
    std::sort(chains.begin(), chains.end(), [&](const Chain& a, const Chain& b) {
        const std::string na = number(a.digits), nb = number(b.digits);
        // A shorter digit string is a smaller number, so "9" sorts before "10", the reverse of
        // plain text order.
        if (na.size() != nb.size()) return na.size() < nb.size();
        if (na != nb) return na < nb;
        return a.name < b.name;
    });
    std::vector<std::string> paths;
    for (Chain& c : chains) paths.push_back(std::move(c.path));
    return paths;
}

void ReadMcmcGrrFile(const std::string& fileName, TMcmcGrrData& data)
{
    TTextLineReader reader(fileName);
    CheckTitle(reader, fileName, McmcGrrTitle);
    data.Names = ReadHeaderNames(reader, fileName, 1, "parameter names");
    // R holds one vector per parameter, each growing by one value per row in step with Iterations.
    data.R.assign(data.Names.size(), {});
    std::string_view line;
    std::vector<std::string_view> fields;
    std::vector<std::string> quoted;
    std::vector<double> values;
    TReadPlace place{fileName, 0};  // one copy of the name, not one per row
    while (reader.ReadLine(line)) {
        if (Trim(line).empty()) continue;
        place.Line = reader.LineNumber();
        SplitRow(line, fields, quoted);
        // The iteration is read as a real number, not an integer.
        const double iteration = ReadReal(FieldOf(fields, 0, place, "the iteration"), place, "iteration");
        ReadValues(fields, 1, data.Names, place, values);
        data.Iterations.push_back(iteration);
        for (size_t j = 0; j < values.size(); ++j) data.R[j].push_back(values[j]);
    }
}

void ReadMcmcParChain(const std::string& fileName, TMcmcParChain& chain, const Feedback* feedback)
{
    chain.FileName = NameOf(fileName);
    TTextLineReader reader(fileName);
    FeedbackThrottle throttle(feedback);
    CheckTitle(reader, fileName, McmcParTitle);
    // Header names start at field 2, and rows hold the iteration in field 0 and values from field
    // 2; field 1 is not read.
    chain.Names = ReadHeaderNames(reader, fileName, 2, "parameter names");
    chain.Samples.assign(chain.Names.size(), {});
    // LineCount starts at 2 for the title and header, so a chain without rows still counts them.
    chain.LineCount = 2;
    std::string_view line;
    std::vector<std::string_view> fields;
    std::vector<std::string> quoted;
    std::vector<double> values;
    TReadPlace place{fileName, 0};  // one copy of the name, not one per row
    while (reader.ReadLine(line)) {
        // Progress goes to the throttle on every line, blank ones included.
        throttle.step(reader.Position(), reader.Size());
        if (Trim(line).empty()) continue;
        place.Line = reader.LineNumber();
        SplitRow(line, fields, quoted);
        const double iteration = ReadReal(FieldOf(fields, 0, place, "the iteration"), place, "iteration");
        ReadValues(fields, 2, chain.Names, place, values);
        // The reservation is made once, on the first data row, because the estimate needs that
        // row's length.
        if (chain.Iterations.empty()) {
            const size_t rows = RowsToExpect(reader, line);
            chain.Iterations.reserve(rows);
            chain.RowLines.reserve(rows);
            for (std::vector<double>& s : chain.Samples) s.reserve(rows);
        }
        chain.Iterations.push_back(iteration);
        // RowLines keeps the 0-based index of each row's line, one less than the reader's 1-based
        // number.
        chain.RowLines.push_back(reader.LineNumber() - 1);
        for (size_t j = 0; j < values.size(); ++j) chain.Samples[j].push_back(values[j]);
        // After the loop, LineCount is the number of the last data row's line; trailing blank
        // lines are not counted.
        chain.LineCount = reader.LineNumber();
    }
    throttle.finish(reader.Size());
}

void ReadMcmcPredChain(const std::string& fileName, TMcmcPredChain& chain, const Feedback* feedback)
{
    chain.FileName = NameOf(fileName);
    TTextLineReader reader(fileName);
    FeedbackThrottle throttle(feedback);
    CheckTitle(reader, fileName, McmcPredTitle);
    // Values start at field 1; field 0 is not read.
    chain.Names = ReadHeaderNames(reader, fileName, 1, "prediction names");
    chain.Values.assign(chain.Names.size(), {});
    std::string_view line;
    std::vector<std::string_view> fields;
    std::vector<std::string> quoted;
    std::vector<double> values;
    TReadPlace place{fileName, 0};  // one copy of the name, not one per row
    while (reader.ReadLine(line)) {
        throttle.step(reader.Position(), reader.Size());
        if (Trim(line).empty()) continue;
        place.Line = reader.LineNumber();
        SplitRow(line, fields, quoted);
        ReadValues(fields, 1, chain.Names, place, values);
        // Values[0] is empty only before the first row is stored, so each column is reserved once;
        // the Values.empty() test guards the index.
        if (chain.Values.empty() || chain.Values[0].empty())
            for (std::vector<double>& v : chain.Values) v.reserve(RowsToExpect(reader, line));
        for (size_t j = 0; j < values.size(); ++j) chain.Values[j].push_back(values[j]);
    }
    throttle.finish(reader.Size());
}

int FirstKeptLine(int lineCount, double fraction)
{
    const double rows = std::nearbyint(fraction * double(lineCount - 2));
    return std::max(2, lineCount - int(rows));
}

namespace {

// The labels keep their quotes and trailing blanks because they are searched for as written.
constexpr std::string_view SvdValuesLabel = "\"SINGULARVALUE FOR EACH VECTOR  \"";
constexpr std::string_view SvdRatiosLabel = "\"RATIO TO LARGEST SINGULARVALUE \"";
constexpr std::string_view SvdVectorsLabel = "\"PARAMETER FOR EACH VECTOR ELEMENT \"";

// The title of the second case: "WITHOUT PRIOR:", or as the regression
// program writes it, quoted and without a colon:
// "WITHOUT PRIOR IN THE [wt^0.5][X]{b} MATRIX". The first case's title line
// ("... MATRIX WITHOUT PRIOR INFORMATION") does not begin with it.
bool IsSvdSecondCase(std::string_view line)
{
    std::string_view t = Trim(line);
    // One leading quote is removed so quoted and unquoted titles are tested alike.
    if (!t.empty() && t.front() == '"') t = Trim(t.substr(1));
    return StartsWithNoCase(t, "WITHOUT PRIOR");
}

std::string_view After(std::string_view line, std::string_view label)
{
    // Callers pass only lines already known to contain the label, checked by Contains or by
    // `next`.
    return line.substr(line.find(label) + label.size());
}

void ReadRatios(std::string_view line, const TReadPlace& place, TSvdBlock& block)
{
    // Ratios are the blank-separated words after the label, each converted or raised.
    for (std::string_view word : SplitWords(After(line, SvdRatiosLabel)))
        block.Ratios.push_back(ReadReal(word, place, "ratio to the largest singular value"));
}

void ReadVectorRow(std::string_view line, const TReadPlace& place, TSvdBlock& block)
{
    const std::vector<std::string> fields = SplitQuoted(line);
    TSvdBlock::Row row;
    row.Name = FieldAt(fields, 0, place, "a parameter name");
    // A name with no value raises here; the values then start at field 1.
    FieldAt(fields, 1, place, "a value of the first vector");
    for (size_t i = 1; i < fields.size(); ++i) row.Values.push_back(ReadReal(fields[i], place, "vector element"));
    block.Rows.push_back(std::move(row));
}

}  // namespace

void ReadSvdFile(const std::string& fileName, TSvdData& data, bool vectors)
{
    TTextLineReader reader(fileName);
    std::string_view line;
    // Lines 3, 4 and 5 hold the labels, also when the file ends before them.
    auto next = [&](std::string_view label, const char* what, int lineNumber) {
        // Reading must succeed and land on exactly that line; when the file ends first, the error
        // names the expected line with empty text.
        const bool read = reader.ReadLine(line) && reader.LineNumber() == lineNumber;
        if (!read || !Contains(line, label))
            RaiseInvalidInput({fileName, lineNumber}, what, read ? line : std::string_view());
    };
    reader.ReadLine(line);
    reader.ReadLine(line);
    data.Blocks.emplace_back();
    next(SvdValuesLabel, "the label \"SINGULARVALUE FOR EACH VECTOR\"", 3);
    next(SvdRatiosLabel, "the label \"RATIO TO LARGEST SINGULARVALUE\"", 4);
    ReadRatios(line, {fileName, reader.LineNumber()}, data.Blocks.back());
    if (vectors) {
        next(SvdVectorsLabel, "the label \"PARAMETER FOR EACH VECTOR ELEMENT\"", 5);
        data.Blocks.back().VectorLabels = SplitQuoted(After(line, SvdVectorsLabel));
    }
    // Then the second case, when there is one: its "WITHOUT PRIOR" title,
    // title lines, and the same labelled lines again.
    if (!vectors) {
        // Without vectors, the rest of the file is scanned only for the second case's title and
        // the first ratios line after it; everything else is ignored.
        while (reader.ReadLine(line)) {
            if (IsSvdSecondCase(line)) {
                if (data.Blocks.size() > 1)
                    RaiseInvalidInput({fileName, reader.LineNumber()}, "one \"WITHOUT PRIOR\" case only", line);
                data.Blocks.emplace_back();
            } else if (data.Blocks.size() > 1 && data.Blocks.back().Ratios.empty() && Contains(line, SvdRatiosLabel)) {
                ReadRatios(line, {fileName, reader.LineNumber()}, data.Blocks.back());
            }
        }
        return;
    }
    // Rows holds the first case's vector rows and Title skips the second case's title lines.
    // Labels follows a singular-value or ratio label and waits for the vector label, and
    // SecondRows holds the second case's vector rows.
    enum { Rows, Title, Labels, SecondRows } state = Rows;
    while (reader.ReadLine(line)) {
        if (Trim(line).empty()) continue;
        const TReadPlace place{fileName, reader.LineNumber()};
        if (IsSvdSecondCase(line)) {
            if (data.Blocks.size() > 1) RaiseInvalidInput(place, "one \"WITHOUT PRIOR\" case only", line);
            data.Blocks.emplace_back();
            state = Title;
            continue;
        }
        TSvdBlock& block = data.Blocks.back();
        const bool values = Contains(line, SvdValuesLabel), ratios = Contains(line, SvdRatiosLabel);
        const bool header = Contains(line, SvdVectorsLabel);
        if (values || ratios || header) {
            // Labels are allowed only in Title or Labels state, that is, in the second case before
            // its rows.
            if (state == Rows || state == SecondRows) RaiseInvalidInput(place, "a row of vector elements", line);
            if (ratios) ReadRatios(line, place, block);
            if (header) block.VectorLabels = SplitQuoted(After(line, SvdVectorsLabel));
            // The vector label ends the labels and starts the rows; the other two labels leave the
            // reader waiting for it.
            state = header ? SecondRows : Labels;
            continue;
        }
        // Title lines of the second case, before its labels.
        if (state == Title) continue;
        // In Labels state, a line that is not a label means the vector label is missing.
        if (state == Labels) RaiseInvalidInput(place, "the label \"PARAMETER FOR EACH VECTOR ELEMENT\"", line);
        ReadVectorRow(line, place, block);
    }
    // A file ending after the second title or its first labels, without the vector label, raises
    // at the line after the last one read.
    if (state == Title || state == Labels)
        RaiseInvalidInput({fileName, reader.LineNumber() + 1},
                          "the label \"PARAMETER FOR EACH VECTOR ELEMENT\" of the \"WITHOUT PRIOR\" case",
                          std::string_view());
}

}  // namespace quillon
