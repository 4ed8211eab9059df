/*
 * Reads a run's importance tables, PPR parameter groups, linear and nonlinear interval files and
 * plain name lists into caller structures. Each reader scans its file once with a TTextLineReader,
 * splits lines quote-aware with SplitQuoted and converts numbers with ReadReal, which raises with
 * the TReadPlace of the line. The name-list and group readers return empty results when Exists
 * finds no file. ReadLinpSection relies on section titles appearing in the order of LinpTitles.
 * ReadNonLinearIntervals pairs the upper and lower rows of an interval by its position number.
 */
#include "calibration/reading/PredictionReaders.h"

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

bool Exists(const std::string& fileName)
{
    // An empty name is refused before the file system is asked.
    return !fileName.empty() && IsRegularFileNamed(fileName);
}

// Indexed by section number: 0 to 2 are the confidence-interval kinds and 3 to 5 the same kinds
// for prediction intervals, matching LinpSection. The quotes are part of each title because lines
// are compared whole.
const char* const LinpTitles[LinpSectionCount] = {
    "\"INDIVIDUAL 95% CONFIDENCE INTERVALS\"",
    "\"SIMULTANEOUS 95% CONFIDENCE INTERVALS\"",
    "\"UNDEFINED NUMBER OF SIMULTANEOUS 95% CONFIDENCE INTERVALS\"",
    "\"INDIVIDUAL 95% PREDICTION INTERVALS\"",
    "\"SIMULTANEOUS 95% PREDICTION INTERVALS\"",
    "\"UNDEFINED NUMBER OF SIMULTANEOUS 95% PREDICTION INTERVALS\"",
};

int SectionOfTitle(std::string_view line)
{
    // Gives the index of a title line, compared exactly after trimming, or -1 for any other line.
    const std::string_view t = Trim(line);
    for (int s = 0; s < LinpSectionCount; ++s)
        if (t == LinpTitles[s]) return s;
    return -1;
}

std::vector<std::string> NamesFromField(const std::string& fileName, size_t field, size_t minFields)
{
    std::vector<std::string> names;
    if (!Exists(fileName)) return names;
    TTextLineReader reader(fileName);
    std::string_view line;
    // Skips the first line, then keeps fields[field] of every line with at least minFields fields.
    // minFields must exceed field for the index to be in range, which both callers keep (2 with 3,
    // 0 with 4); shorter lines, blank ones included, pass without error.
    reader.ReadLine(line);
    while (reader.ReadLine(line)) {
        const std::vector<std::string> fields = SplitQuoted(line);
        if (fields.size() >= minFields) names.push_back(fields[field]);
    }
    return names;
}

}  // namespace

void ReadImportanceFile(const std::string& fileName, TImportanceData& data)
{
    TTextLineReader reader(fileName);
    std::string_view line;
    // An empty file leaves `data` as it was.
    if (!reader.ReadLine(line)) return;
    const std::vector<std::string> header = SplitQuoted(line);
    if (header.size() < 2)
        RaiseInvalidInput({fileName, reader.LineNumber()},
                          "a header naming the row column and at least one value column", line);
    data.RowColumn = header[0];
    data.Columns.assign(header.begin() + 1, header.end());
    while (reader.ReadLine(line)) {
        // The table ends at the first blank line; anything after it is never read.
        if (IsBlank(line)) break;
        const TReadPlace place{fileName, reader.LineNumber()};
        const std::vector<std::string> fields = SplitQuoted(line);
        // Every row needs exactly as many fields as the header, e.g. a header "NAME A B" needs a
        // name and 2 values.
        if (fields.size() != header.size())
            RaiseInvalidInput(place,
                              std::to_string(header.size()) + " fields (a name and " +
                                  std::to_string(header.size() - 1) + " values, as the header names)",
                              line);
        TImportanceRow row;
        row.Name = CutName(fields[0], ParameterNameLength);
        row.Values.reserve(fields.size() - 1);
        // A value that does not convert is reported with the header name of its column.
        for (size_t i = 1; i < fields.size(); ++i) row.Values.push_back(ReadReal(fields[i], place, header[i]));
        data.Rows.push_back(std::move(row));
    }
}

std::vector<TParameterGroup> ReadParameterGroups(const std::string& fileName)
{
    std::vector<TParameterGroup> groups;
    if (!Exists(fileName)) return groups;
    TTextLineReader reader(fileName);
    std::string_view line;
    // Scans for the title; if it never appears, the reader is at the end, the next ReadLine fails
    // and the empty list is returned.
    while (reader.ReadLine(line))
        if (Trim(line) == "PARAMETER GROUPS FOR PPR STATISTIC:") break;
    if (!reader.ReadLine(line)) return groups;  // the line after the title is skipped
    while (reader.ReadLine(line)) {
        if (IsBlank(line)) break;
        const std::vector<std::string> fields = SplitQuoted(line);
        // Rows with fewer than 3 fields are skipped, not reported.
        if (fields.size() < 3) continue;
        TParameterGroup group;
        // Field 0 is not used; field 1 names the group.
        group.Name = fields[1];
        const size_t after = fields.size() - 2;
        // Only the first half of the fields after the group name are taken: 7 fields give after =
        // 5, so fields 2 and 3 become the parameters.
        for (size_t i = 0; i < after / 2; ++i) group.Parameters.push_back(fields[2 + i]);
        groups.push_back(std::move(group));
    }
    return groups;
}

const char* LinpSectionTitle(int section)
{
    // An index outside 0..5 yields an empty title.
    return section >= 0 && section < LinpSectionCount ? LinpTitles[section] : "";
}

int LinpSection(int intervalKind, bool predictionIntervals)
{
    // A kind outside 0..2 counts as 0. For example, kind 1 with prediction intervals gives 1 + 3 =
    // 4, the simultaneous prediction section.
    return (intervalKind < 0 || intervalKind > 2 ? 0 : intervalKind) + (predictionIntervals ? 3 : 0);
}

void ReadLinpSection(const std::string& fileName, int section, std::vector<TLinpRow>& rows)
{
    TTextLineReader reader(fileName);
    std::string_view line;
    int current = -1;
    while (reader.ReadLine(line)) {
        const int title = SectionOfTitle(line);
        if (title >= 0) {
            // Titles come in index order, so a later title means the wanted section is over and
            // the rest of the file is left unread.
            if (title > section) return;
            current = title;
            // The column header after each title is consumed here so it is not taken for a row.
            reader.ReadLine(line);  // the column header
            continue;
        }
        // Rows outside the wanted section and blank lines are skipped; current stays -1 until the
        // first title is seen.
        if (current != section || IsBlank(line)) continue;
        const TReadPlace place{fileName, reader.LineNumber()};
        const std::vector<std::string> fields = SplitQuoted(line);
        if (fields.size() != 6)
            RaiseInvalidInput(place,
                              "6 fields (prediction name, predicted value, lower limit, upper limit, "
                              "standard deviation, plot symbol)",
                              line);
        TLinpRow row;
        row.Name = fields[0];
        row.Predicted = ReadReal(fields[1], place, "predicted value");
        row.Lower = ReadReal(fields[2], place, "lower limit");
        row.Upper = ReadReal(fields[3], place, "upper limit");
        row.StandardDeviation = ReadReal(fields[4], place, "standard deviation");
        row.PlotSymbol = ReadPlotSymbol(fields[5], place);
        rows.push_back(std::move(row));
    }
}

void ReadNonLinearIntervals(const std::string& fileName, TNonLinearData& data, int firstLine)
{
    TTextLineReader reader(fileName);
    std::string_view line;
    while (reader.LineNumber() < firstLine - 1)
        if (!reader.ReadLine(line)) return;
    while (reader.ReadLine(line)) {
        if (IsBlank(line)) continue;
        const TReadPlace place{fileName, reader.LineNumber()};
        const std::vector<std::string> fields = SplitQuoted(line);
        const std::string& name = FieldAt(fields, 0, place, "a name");
        int k = 0;
        // Field 1 is the signed position: 3 is the upper row of interval 3 and -3 its lower row;
        // zero or a non-integer raises.
        if (!TryStrToInt(FieldAt(fields, 1, place, "the interval's position"), k) || k == 0)
            RaiseInvalidInput(place, "a non-zero whole number (the interval's position, negative for a lower limit)",
                              fields[1]);
        const bool converged = UpperCase(FieldAt(fields, 2, place, "YES or NO (converged)")) == "YES";
        const double value = ReadReal(FieldAt(fields, 3, place, "the value"), place, "value");
        const double limit = ReadReal(FieldAt(fields, 4, place, "the limit"), place, "limit");
        // Fields 5 and 6 are not read; field 7 is the deviation, and field 8 is optional.
        const double deviation =
            ReadReal(FieldAt(fields, 7, place, "the deviation from the goal"), place, "deviation from the goal");
        const bool simultaneous = fields.size() > 8 && UpperCase(fields[8]) == "SIMULTANEOUS";
        const size_t position = size_t(k < 0 ? -k : k);
        // A position beyond the current records adds one record at the end, with both limits set
        // to the value until rows fill them in.
        if (position > data.Records.size()) {
            TNonLinConfInt r;
            r.Name = name;
            r.Value = value;
            r.Lower = r.Upper = value;
            data.Records.push_back(std::move(r));
        }
        // After an append, the row goes to the new last record whatever its position, e.g.
        // position 5 with 2 records read fills record 3.
        TNonLinConfInt& r = position > data.Records.size() ? data.Records.back() : data.Records[position - 1];
        // A row for an existing record must repeat its name and its value, and the value is
        // compared exactly as a double.
        if (r.Name != name)
            RaiseInvalidInput(place, "the name \"" + r.Name + "\" of interval " + std::to_string(position), name);
        if (r.Value != value)
            RaiseInvalidInput(place, "the value " + FloatToStrG15(r.Value) + " of \"" + r.Name + "\"", fields[3]);
        // Converged stays true only while every row of the record says YES, whereas Simultaneous
        // takes the latest row's flag.
        r.Converged = r.Converged && converged;
        r.Simultaneous = simultaneous;
        if (k > 0) {
            r.Upper = limit;
            r.DeviationUpper = deviation;
        } else {
            r.Lower = limit;
            r.DeviationLower = deviation;
        }
        data.LastSimultaneous = simultaneous;
        data.AnyRow = true;
    }
}

std::vector<std::string> ReadPredictionNames(const std::string& fileName)
{
    return NamesFromField(fileName, 2, 3);
}

std::vector<std::string> ReadParameterNames(const std::string& fileName)
{
    return NamesFromField(fileName, 0, 4);
}

}  // namespace quillon
