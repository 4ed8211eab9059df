/*
 * Turns each bar-chart sensitivity file into records appended to the caller's containers, reading
 * line by line through TTextLineReader. Each data line gets a TReadPlace of file name and line
 * number, handed to FieldAt, ReadReal and ReadPlotSymbol so a bad field can be reported where it
 * stands. The "._sc" and "._pcc" rows are split into quoted fields. The "._so" rows are split into
 * plain fields located by their header titles, and the "._rc" rows are cut at fixed character
 * positions that depend on the variant. ReadDmCounts instead scans a whole data-manager file for
 * two labelled counts.
 */
#include "calibration/reading/SensitivityReaders.h"

#include "arrays/TextLines.h"
#include "calibration/reading/DataExchange.h"
#include "common/Errors.h"
#include "common/FileAccess.h"
#include "common/NumberText.h"
#include "common/TextUtil.h"

namespace quillon {

namespace {

bool IsBlank(std::string_view line)
{
    return Trim(line).empty();
}

// Trims, strips one pair of surrounding double quotes only when both ends carry one, then trims
// again so padding inside the quotes goes too: ` " K_1 " ` gives "K_1". A lone `"` is left as it
// is.
std::string Unquoted(std::string_view text)
{
    text = Trim(text);
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    return std::string(Trim(text));
}

// When the line ends before `first`, this gives an empty string, so a short line yields empty
// fields. A `last` past the end is clamped by substr; characters 18 to 44 are substr(17, 27).
std::string Columns(std::string_view line, size_t first, size_t last)
{
    // 1-based, inclusive, as the layouts count characters.
    if (first > line.size()) return {};
    return TrimCopy(line.substr(first - 1, last - first + 1));
}

}  // namespace

// With variant 1 the first line is dropped before the loop, and a quoted "WITH PRIOR:" marker
// switches the target from Block1 to Block2. With any other variant every non-blank line is read
// as a data row of Block1. Names are upper-cased and cut to ParameterNameLength.
void ReadScFile(const std::string& fileName, int variant, TScData& data)
{
    TTextLineReader reader(fileName);
    std::string_view line;
    if (variant == 1) reader.ReadLine(line);
    std::vector<TBarValue>* block = &data.Block1;
    bool headerNext = false;
    while (reader.ReadLine(line)) {
        if (IsBlank(line)) continue;
        const TReadPlace place{fileName, reader.LineNumber()};
        if (variant == 1 && Trim(line) == "\"WITH PRIOR:\"") {
            block = &data.Block2;
            headerNext = true;
            continue;
        }
        const std::vector<std::string> fields = SplitQuoted(line);
        // The second block repeats the header of quoted column names.
        if (headerNext) {
            headerNext = false;
            double probe;
            // Only the first line after the marker is probed. If it has fewer than two fields, or
            // its second field is not a number, it is taken as the repeated header and skipped.
            // Otherwise it falls through and is read as the first data row.
            if (fields.size() < 2 || !TryModelStrToFloat(fields[1], probe)) continue;
        }
        TBarValue v;
        v.Name = CutName(UpperCase(Unquoted(FieldAt(fields, 0, place, "a parameter name"))), ParameterNameLength);
        v.Value = ReadReal(FieldAt(fields, 1, place, "a number"), place, "composite scaled sensitivity");
        block->push_back(std::move(v));
    }
}

// The header must hold all three quoted titles, or EMissingColumn is thrown before any row is
// read. Rows are read up to the first blank line, and anything after it is ignored.
void ReadSoFile(const std::string& fileName, std::vector<TSoRecord>& records)
{
    TTextLineReader reader(fileName);
    std::string_view line;
    reader.ReadLine(line);
    const std::vector<std::string> names = QuotedNames(line, true);
    const int nameCol = FindColumn(names, {"\"OBSERVATION or PRIOR NAME\""});
    const int symbolCol = FindColumn(names, {"\"PLOT SYMBOL\""});
    const int valueCol = FindColumn(names, {"\"LEVERAGE\""});
    const std::pair<int, const char*> required[] = {
        {nameCol, "\"OBSERVATION or PRIOR NAME\""}, {symbolCol, "\"PLOT SYMBOL\""}, {valueCol, "\"LEVERAGE\""}};
    for (auto [col, name] : required)
        if (col < 0)
            throw EMissingColumn(std::string("Quitting: ") + name + " was not found in the first line of the file.");
    while (reader.ReadLine(line)) {
        if (IsBlank(line)) break;
        const TReadPlace place{fileName, reader.LineNumber()};
        const std::vector<std::string> fields = SplitPlain(line);
        TSoRecord r;
        r.Name = Unquoted(FieldAt(fields, size_t(nameCol), place, "an observation name"));
        r.PlotSymbol = FieldAt(fields, size_t(symbolCol), place, "a plot symbol");
        // The return value is dropped: the symbol is only checked here, and it is kept as written
        // text.
        ReadPlotSymbol(r.PlotSymbol, place);
        r.Value = ReadReal(FieldAt(fields, size_t(valueCol), place, "a number"), place, "leverage");
        records.push_back(std::move(r));
    }
}

// The first line is skipped as a header, and blank lines anywhere are passed over. Cook's D is in
// characters 1 to 15, the name runs from 18 to 44 (variant 1) or 29 (otherwise), and the plot
// symbol is in 47 to 59 or 32 to 40.
void ReadRcFile(const std::string& fileName, int variant, std::vector<TRcRecord>& records)
{
    TTextLineReader reader(fileName);
    std::string_view line;
    reader.ReadLine(line);
    const size_t nameEnd = variant == 1 ? 44 : 29;
    const size_t symbolFirst = variant == 1 ? 47 : 32, symbolLast = variant == 1 ? 59 : 40;
    while (reader.ReadLine(line)) {
        if (IsBlank(line)) continue;
        const TReadPlace place{fileName, reader.LineNumber()};
        TRcRecord r;
        r.Value = ReadReal(Columns(line, 1, 15), place, "Cook's D in characters 1 to 15");
        r.Name = CutName(Unquoted(Columns(line, 18, nameEnd)), ParameterNameLength);
        const std::string symbol = Columns(line, symbolFirst, symbolLast);
        r.PlotSymbol = symbol.empty() ? 1 : ReadPlotSymbol(symbol, place);
        records.push_back(std::move(r));
    }
}

void ReadPccFile(const std::string& fileName, std::vector<TPccRecord>& records, bool& none)
{
    none = false;
    TTextLineReader reader(fileName);
    std::string_view line;
    reader.ReadLine(line);
    while (reader.ReadLine(line)) {
        if (IsBlank(line)) break;
        const TReadPlace place{fileName, reader.LineNumber()};
        const std::vector<std::string> fields = SplitQuoted(line);
        TPccRecord r;
        r.Parameter1 = FieldAt(fields, 0, place, "a parameter name");
        r.Parameter2 = FieldAt(fields, 1, place, "a parameter name");
        r.Correlation = ReadReal(FieldAt(fields, 2, place, "a number"), place, "correlation");
        // The NONE/NONE row has already passed the field and number checks above, so its
        // correlation must still parse. It then sets `none` without adding a record; the names
        // compare ignoring case.
        if (EqualsNoCase(r.Parameter1, "NONE") && EqualsNoCase(r.Parameter2, "NONE")) {
            none = true;
            continue;
        }
        records.push_back(std::move(r));
    }
}

std::optional<TDmCounts> ReadDmCounts(const std::string& dmFile)
{
    if (dmFile.empty() || !IsRegularFileNamed(dmFile)) return std::nullopt;
    TTextLineReader reader(dmFile);
    std::string_view line;
    std::optional<int> observations, prior;
    // Only the first line whose count parses is used. A label followed by text that is not a whole
    // number >= 0 leaves the count unset, so a later line may still supply it. For `"NUMBER PRIOR:
    // " 3` the text after the label splits to "3", which sets prior to 3.
    auto countAfter = [&](std::string_view label, std::optional<int>& count) {
        const size_t at = line.find(label);
        if (at == std::string_view::npos || count) return;
        const std::vector<std::string> rest = SplitQuoted(line.substr(at + label.size()));
        int value;
        if (!rest.empty() && TryStrToInt(rest[0], value) && value >= 0) count = value;
    };
    while (reader.ReadLine(line)) {
        countAfter("\"NUMBER OBSERVATIONS INCLUDED: \"", observations);
        countAfter("\"NUMBER PRIOR: \"", prior);
    }
    if (!observations || !prior) return std::nullopt;
    return TDmCounts{*observations, *prior};
}

}  // namespace quillon
