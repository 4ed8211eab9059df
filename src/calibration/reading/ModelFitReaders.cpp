/*
 * Reads the model-fit text files line by line through TTextLineReader, splitting each line with
 * the shared helpers. A bad field becomes error 106, and TReadPlace names the file and line in the
 * message. ReadFitLines serves the scatter and normal-probability files, whose columns sit at
 * fixed positions. The deviate and sums-of-squares readers instead find or create their columns
 * from header lines met while reading, so a header must come before the values it describes. The
 * residual-analysis and space-time readers drop one header line and read eight fixed columns.
 */
#include "calibration/reading/ModelFitReaders.h"

#include <cctype>

#include "arrays/TextLines.h"
#include "calibration/reading/DataExchange.h"
#include "common/Errors.h"
#include "common/TextUtil.h"

namespace quillon {

namespace {

bool IsBlank(std::string_view line)
{
    return Trim(line).empty();
}

bool Contains(std::string_view text, std::string_view what)
{
    return text.find(what) != std::string_view::npos;
}

// Removes one pair of enclosing double quotes only when both ends have one; a lone quote character
// or an unbalanced quote is kept.
std::string Unquoted(std::string_view text)
{
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    return std::string(text);
}

// Reads (X, Y, symbol, name) lines; `symbolColumn` -1: symbol 1 for all.
// Stops at a line without a name when `nameEnds`, else skips blank lines.
void ReadFitLines(const std::string& fileName, bool header, int symbolColumn, int nameColumn, bool nameEnds,
                  std::vector<TFitPoint>& points)
{
    // The header line, when there is one, is read and dropped without looking at its content.
    TTextLineReader reader(fileName);
    std::string_view line;
    if (header) reader.ReadLine(line);
    while (reader.ReadLine(line)) {
        const std::vector<std::string> fields = SplitQuoted(line);
        if (fields.empty()) {
            if (nameEnds) break;
            continue;
        }
        const TReadPlace place{fileName, reader.LineNumber()};
        // A line whose name is empty ends the data; a line that is merely short is damaged.
        if (nameEnds && size_t(nameColumn) < fields.size() && Trim(fields[size_t(nameColumn)]).empty()) break;
        TFitPoint p;
        p.X = ReadReal(FieldAt(fields, 0, place, "a number"), place, "X value");
        p.Y = ReadReal(FieldAt(fields, 1, place, "a number"), place, "Y value");
        // With no symbol column the point keeps PlotSymbol's default of 1, as variant-2 "._os"
        // files need.
        if (symbolColumn >= 0)
            p.PlotSymbol = ReadPlotSymbol(FieldAt(fields, size_t(symbolColumn), place, "a plot symbol"), place);
        p.Name =
            CutName(Trim(FieldAt(fields, size_t(nameColumn), place, "an observation name")), ObservationNameLength);
        points.push_back(std::move(p));
    }
}

}  // namespace

// Variant 2 has X, Y, name (name in column 2); variants 0 and 1 have X, Y, symbol, name. Only
// variants 1 and 2 have a header line, and every variant stops at the first blank or nameless
// line.
void ReadScatterFile(const std::string& fileName, int variant, std::vector<TFitPoint>& points)
{
    if (variant == 2)
        ReadFitLines(fileName, true, -1, 2, true, points);
    else
        ReadFitLines(fileName, variant == 1, 2, 3, true, points);
}

// Same columns as the scatter files with symbols. Here blank lines are skipped, and a line with an
// empty name is read as a point with an empty name instead of ending the data.
void ReadNormalProbabilityFile(const std::string& fileName, int variant, std::vector<TFitPoint>& points)
{
    ReadFitLines(fileName, variant != 0, 2, 3, false, points);
}

// Sets starts with one empty set so values can be added before any blank line. A later header line
// replaces the titles and column positions for the lines after it but does not start a new set.
void ReadDeviateFile(const std::string& fileName, TDeviateData& data)
{
    TTextLineReader reader(fileName);
    std::string_view line;
    int xCol = -1, yCol = -1, symbolCol = -1, nameCol = -1;
    bool header = false;
    data.Sets.emplace_back();
    while (reader.ReadLine(line)) {
        const TReadPlace place{fileName, reader.LineNumber()};
        if (Contains(line, "ORDERED")) {
            // Names keep their quotes, which is why the names sought below are written with quotes
            // and why the titles are unquoted first.
            const std::vector<std::string> names = QuotedNames(line, true);
            if (names.size() < 2)
                throw EInOutError(
                    "Invalid input in " + place.Where() + ": expected a header of at least two quoted column names.",
                    106);
            data.XTitle = UpperCase(Unquoted(names[0]));
            data.YTitle = UpperCase(Unquoted(names[1]));
            symbolCol = FindColumn(names, {"\"PLOT SYMBOL\"", "\"PLOT-SYMBOL\""});
            nameCol = FindColumn(names, {"\"OBSERVATION or PRIOR NAME\"", "\"OBSERVATION\""});
            xCol = FindColumn(names, {"\"ORDERED CORRELATED DEVIATE\"", "\"ORDERED CORRELATED NUMBER\"",
                                      "\"ORDERED INDEPENDENT DEVIATE\"", "\"ORDERED INDEPENDENT RANDOM NUMBER\""});
            yCol = FindColumn(names, {"\"STANDARD NORMAL STATISTIC\"", "\"PROBABILITY PLOTTING POSITION\""});
            if (xCol < 0 || yCol < 0)
                throw EInOutError("Invalid input in " + place.Where() + ": the header names no " +
                                      (xCol < 0 ? "ordered deviate or number" : "plotting position") + " column.",
                                  106);
            header = true;
            continue;
        }
        if (IsBlank(line)) {
            // A blank line ends a set; trailing and repeated blank lines start nothing.
            if (!data.Sets.back().empty()) data.Sets.emplace_back();
            continue;
        }
        if (!header)
            throw EInOutError("Invalid input in " + place.Where() +
                                  ": expected a header line naming the ordered deviates before the values.",
                              106);
        // Values are split at blanks without regard to quotes, so the header's column positions
        // count blank-separated tokens and a name must be one token; Unquoted then removes its
        // quotes.
        const std::vector<std::string> fields = SplitPlain(line);
        TFitPoint p;
        p.X = ReadReal(FieldAt(fields, size_t(xCol), place, "a number"), place, "ordered deviate");
        p.Y = ReadReal(FieldAt(fields, size_t(yCol), place, "a number"), place, "plotting position");
        if (symbolCol >= 0)
            p.PlotSymbol = ReadPlotSymbol(FieldAt(fields, size_t(symbolCol), place, "a plot symbol"), place);
        if (nameCol >= 0)
            p.Name = CutName(Unquoted(FieldAt(fields, size_t(nameCol), place, "a name")), ObservationNameLength);
        data.Sets.back().push_back(std::move(p));
    }
    // Drops the set opened by a final blank line, but keeps a single empty set when the file had
    // no values, so Sets is never empty afterwards.
    if (data.Sets.size() > 1 && data.Sets.back().empty()) data.Sets.pop_back();
}

// Example: "SSWR-OBSERVATIONS ONLY" becomes "Sswr-Observations Only". The flag is taken from the
// character just written, so only blanks and hyphens open a new word.
std::string TitleCase(const std::string& text)
{
    std::string out = LowerCase(text);
    bool up = true;
    for (char& c : out) {
        if (up) c = char(std::toupper(static_cast<unsigned char>(c)));
        up = c == ' ' || c == '-';
    }
    return out;
}

// Tests each line in this order: blanks are skipped; a standard-error line is taken wherever it
// occurs, a later one replacing an earlier; "DONE" ends variant-1 files; a line containing
// "ITERATION" is a header; anything else is a row of values. Variant 0 adds one series per header
// and puts each row's field 1 into the last series.
void ReadSsFile(const std::string& fileName, int variant, TSsData& data)
{
    TTextLineReader reader(fileName);
    std::string_view line;
    constexpr std::string_view kSswr = "SSWR-(";
    constexpr std::string_view kStdErr = "STANDARD ERROR OF THE REGRESSION:";
    size_t firstSeries = 0;  // the series of the last header
    while (reader.ReadLine(line)) {
        const TReadPlace place{fileName, reader.LineNumber()};
        if (IsBlank(line)) continue;
        if (const size_t at = line.find(kStdErr); at != std::string_view::npos) {
            data.StandardError = TrimCopy(line.substr(at + kStdErr.size()));
            continue;
        }
        if (variant == 1 && Contains(line, "DONE")) break;
        if (Contains(line, "ITERATION")) {
            if (variant == 0) {
                const std::string_view trimmed = Trim(line);
                const size_t at = trimmed.find(kSswr);
                if (at == std::string_view::npos)
                    throw EInOutError("Invalid input in " + place.Where() + ": expected \"SSWR-(\" in the header.",
                                      106);
                // Example: a header ending in "SSWR-(OBSERVATIONS AND PRIOR)" gives the title
                // "Observations And Prior"; only one closing parenthesis at the very end is
                // removed.
                std::string_view title = trimmed.substr(at + kSswr.size());
                if (title.ends_with(')')) title.remove_suffix(1);
                data.Series.push_back({TitleCase(std::string(Trim(title))), false, {}});
                firstSeries = data.Series.size() - 1;
            } else {
                const std::vector<std::string> names = QuotedNames(line, false);
                firstSeries = data.Series.size();
                // The first name heads the iteration column; each further one a value column.
                for (size_t i = 1; i < names.size(); ++i) {
                    std::string title = names[i];
                    // Keeps the text between "SSWR-(" and the next ")", or up to the end when
                    // there is none. Names without "SSWR-(", such as "# OBSERVATIONS INCLUDED",
                    // keep their full text.
                    if (const size_t at = title.find(kSswr); at != std::string::npos) {
                        const size_t close = title.find(')', at);
                        title = title.substr(at + kSswr.size(), close == std::string::npos ? std::string::npos
                                                                                           : close - at - kSswr.size());
                    }
                    const bool right = UpperCase(TrimCopy(names[i])) == "# OBSERVATIONS INCLUDED";
                    data.Series.push_back({TitleCase(title), right, {}});
                }
            }
            continue;
        }
        if (data.Series.empty())
            throw EInOutError("Invalid input in " + place.Where() + ": expected a header line before the values.", 106);
        const std::vector<std::string> fields = SplitQuoted(line);
        if (variant == 0) {
            data.Series.back().Values.push_back(
                ReadReal(FieldAt(fields, 1, place, "a number"), place, "sum of squared weighted residuals"));
        } else {
            // Field 0 is the iteration number and is not read. Series firstSeries + k takes field
            // k + 1, so with two series from the latest header the row "3 12.5 40" gives 12.5 and
            // 40. Series from earlier headers get no more values.
            for (size_t s = firstSeries; s < data.Series.size(); ++s) {
                const size_t col = s - firstSeries + 1;
                data.Series[s].Values.push_back(
                    ReadReal(FieldAt(fields, col, place, "a number"), place, data.Series[s].Title));
            }
        }
    }
}

void ReadRdadvFile(const std::string& fileName, std::vector<TRdadvRecord>& records)
{
    TTextLineReader reader(fileName);
    std::string_view line;
    // The first line is dropped as a header. Each later non-blank line holds six numbers, then the
    // name in field 6 and the plot symbol in field 7, the reverse of the "._xyztwr" order. The
    // name is cut to 14 characters without trimming.
    reader.ReadLine(line);
    while (reader.ReadLine(line)) {
        if (IsBlank(line)) continue;
        const TReadPlace place{fileName, reader.LineNumber()};
        const std::vector<std::string> fields = SplitQuoted(line);
        TRdadvRecord r;
        for (size_t i = 0; i < 6; ++i)
            r.C[i] = ReadReal(FieldAt(fields, i, place, "a number"), place, "value " + std::to_string(i + 1));
        r.Name = CutName(FieldAt(fields, 6, place, "an observation name"), ObservationNameLength);
        r.PlotSymbol = ReadPlotSymbol(FieldAt(fields, 7, place, "a plot symbol"), place);
        records.push_back(std::move(r));
    }
}

const std::vector<std::string>& XyztwrQuantityNames()
{
    // Built once on first use; the entries also name the quantity in error messages for the six
    // value columns of "._xyztwr".
    static const std::vector<std::string> names = {"X", "Y", "Z", "Time", "Weighted Residuals", "Residuals"};
    return names;
}

void ReadXyztwrFile(const std::string& fileName, std::vector<TXyztwrRecord>& records)
{
    TTextLineReader reader(fileName);
    std::string_view line;
    reader.ReadLine(line);
    while (reader.ReadLine(line)) {
        if (IsBlank(line)) continue;
        const TReadPlace place{fileName, reader.LineNumber()};
        const std::vector<std::string> fields = SplitQuoted(line);
        TXyztwrRecord r;
        for (size_t i = 0; i < 6; ++i)
            r.Values[i] = ReadReal(FieldAt(fields, i, place, "a number"), place, XyztwrQuantityNames()[i]);
        // Unlike "._rdadv", the plot symbol comes before the name here.
        r.PlotSymbol = ReadPlotSymbol(FieldAt(fields, 6, place, "a plot symbol"), place);
        r.Name = CutName(FieldAt(fields, 7, place, "an observation name"), ObservationNameLength);
        records.push_back(std::move(r));
    }
}

}  // namespace quillon
