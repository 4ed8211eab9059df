/*
 * Reads a table of measured values and measures how they fit a simulated series.
 * ReadMeasuredValues takes the first line that is neither blank nor a "#" comment as the header.
 * It picks the delimiter from that header, finds the columns by name ignoring case, and then
 * splits every later line the same way into a TMeasurement. A line that does not read throws
 * EMeasuredValuesError, which names the file and the line. FitStatistics interpolates the
 * simulated series at each measurement's time and sums the residuals into a mean, a mean absolute
 * and a root mean square error.
 */
#include "hydrographs/reading/MeasuredValues.h"

#include <algorithm>
#include <cmath>

#include "common/Errors.h"
#include "common/FileAccess.h"
#include "common/NumberText.h"
#include "common/TextUtil.h"

namespace quillon {

namespace {

// Marks a column the header does not name. The header checks below ensure that no column used to
// compute `needed` is still kNone.
constexpr std::size_t kNone = std::string::npos;

// With a space delimiter, fields are the whitespace-separated words, so no field can be empty.
// With a comma or a tab, each delimiter ends a field, so "a,,b" gives three fields with an empty
// middle one.
std::vector<std::string> Cells(std::string_view line, char delimiter)
{
    std::vector<std::string> cells;
    if (delimiter == ' ') {
        for (std::string_view w : SplitWords(line)) cells.emplace_back(w);
        return cells;
    }
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = line.find(delimiter, from);
        // When no delimiter is left, the length passed to substr is npos, which takes the rest of
        // the line. For example, "1, 2" gives "1" and then " 2", which is trimmed to "2".
        std::string_view cell = Trim(line.substr(from, at == std::string_view::npos ? at : at - from));
        // The size check keeps a lone '"' from counting as both the opening and the closing quote.
        if (cell.size() >= 2 && cell.front() == '"' && cell.back() == '"') cell = cell.substr(1, cell.size() - 2);
        cells.emplace_back(cell);
        if (at == std::string_view::npos) break;
        from = at + 1;
    }
    return cells;
}

// Returns the leftmost header column that matches any of the names. For a header "HEAD,VALUE", the
// value names give column 0, because column order wins over the order of the names.
std::size_t ColumnOf(const std::vector<std::string>& header, std::initializer_list<const char*> names)
{
    for (std::size_t i = 0; i < header.size(); ++i)
        for (const char* name : names)
            if (EqualsNoCase(header[i], name)) return i;
    return kNone;
}

// NaN, infinities and any magnitude of 1e30 or more, of either sign, count as missing values.
bool IsGap(double v)
{
    return !std::isfinite(v) || std::fabs(v) >= 1e30;
}

}  // namespace

TMeasuredValues ReadMeasuredValues(const std::string& fileName)
{
    const std::string text = ReadWholeFileText(fileName);
    const std::string file = Utf8FromPath(PathFromUtf8(fileName).filename());
    TMeasuredValues out;
    std::vector<std::string> header;
    char delimiter = ' ';
    std::size_t name = kNone, layer = kNone, row = kNone, column = kNone, time = kNone, date = kNone, value = kNone;
    int lineNumber = 0;
    // Each call throws, so it ends the read. lineNumber counts blank and comment lines too, so the
    // number matches the file.
    auto fail = [&](const std::string& what) {
        throw EMeasuredValuesError("\"" + file + "\", line " + std::to_string(lineNumber) + ": " + what);
    };
    for (std::size_t from = 0; from < text.size();) {
        std::size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        std::string_view line = Trim(std::string_view(text).substr(from, end - from));
        from = end + 1;
        ++lineNumber;
        if (line.empty() || line.front() == '#') continue;
        // The header is taken once; every later line is a data row.
        if (header.empty()) {
            // Only the header decides the delimiter, and a comma wins over a tab. A header with
            // neither is split on whitespace.
            delimiter = line.find(',') != std::string_view::npos    ? ','
                        : line.find('\t') != std::string_view::npos ? '\t'
                                                                    : ' ';
            header = Cells(line, delimiter);
            name = ColumnOf(header, {"NAME", "WELL", "OBSNAME", "OBS_NAME", "SITE", "ID"});
            layer = ColumnOf(header, {"LAYER", "LAY"});
            row = ColumnOf(header, {"ROW"});
            column = ColumnOf(header, {"COLUMN", "COL"});
            time = ColumnOf(header, {"TIME", "TOTIM", "SIMTIME"});
            date = ColumnOf(header, {"DATE", "DATETIME"});
            value = ColumnOf(header, {"VALUE", "HEAD", "OBSERVED", "MEASURED", "CONCENTRATION", "OBS"});
            // A table is by cell only when all three of LAYER, ROW and COLUMN are present. It is
            // by date only when there is a DATE column and no TIME column, so a time column wins
            // when both exist.
            out.ByCell = layer != kNone && row != kNone && column != kNone;
            out.ByDate = time == kNone && date != kNone;
            if (!out.ByCell && name == kNone)
                fail("the header names neither a well (NAME) nor a cell (LAYER, ROW and COLUMN)");
            if (time == kNone && date == kNone) fail("the header names no TIME or DATE column");
            if (value == kNone) fail("the header names no VALUE column");
            continue;
        }
        const std::vector<std::string> cells = Cells(line, delimiter);
        // `needed` is the highest column index in use plus one. For example, LAYER 0, ROW 1,
        // COLUMN 2, TIME 3 and VALUE 4 need 5 fields.
        const std::size_t needed =
            std::max({out.ByCell ? std::max({layer, row, column}) : name, out.ByDate ? date : time, value}) + 1;
        if (cells.size() < needed)
            fail("the row has " + std::to_string(cells.size()) + " columns; the header has " +
                 std::to_string(header.size()));
        TMeasurement m;
        if (out.ByCell) {
            if (!TryStrToInt(cells[layer], m.Layer) || !TryStrToInt(cells[row], m.Row) ||
                !TryStrToInt(cells[column], m.Column))
                fail("the cell is not three whole numbers");
        }
        // The name is kept even in tables by cell, when a name column exists and the row reaches
        // it.
        if (name != kNone && name < cells.size()) m.Name = cells[name];
        // Dates stay as written; only times are read as numbers.
        if (out.ByDate)
            m.Date = cells[date];
        else if (!TryModelStrToFloat(cells[time], m.Time))
            fail("\"" + cells[time] + "\" is not a time");
        if (!TryModelStrToFloat(cells[value], m.Value)) fail("\"" + cells[value] + "\" is not a value");
        out.Rows.push_back(std::move(m));
    }
    // A file holding only blank or comment lines never had a header.
    if (header.empty()) throw EMeasuredValuesError("\"" + file + "\" holds no table of measured values");
    return out;
}

// Uses the first n simulated pairs, n being the shorter of the two vectors. lower_bound needs
// simulatedTimes in ascending order.
TFitStatistics FitStatistics(const std::vector<double>& simulatedTimes, const std::vector<double>& simulated,
                             const std::vector<double>& times, const std::vector<double>& measured)
{
    TFitStatistics fit;
    double sum = 0, sumAbs = 0, sumSquares = 0;
    const std::size_t n = std::min(simulatedTimes.size(), simulated.size());
    for (std::size_t i = 0; i < times.size() && i < measured.size(); ++i) {
        const double t = times[i];
        // Because t lies within the first and last simulated times, lower_bound gives k < n. k can
        // be 0 only when t equals the first time, which takes the exact branch, so k - 1 is valid
        // in the other branch.
        if (IsGap(measured[i]) || n == 0 || t < simulatedTimes[0] || t > simulatedTimes[n - 1]) continue;
        const auto at = std::lower_bound(simulatedTimes.begin(), simulatedTimes.begin() + std::ptrdiff_t(n), t);
        const std::size_t k = std::size_t(at - simulatedTimes.begin());
        double sim = 0;
        if (simulatedTimes[k] == t) {
            sim = simulated[k];
        } else {
            const double t0 = simulatedTimes[k - 1], t1 = simulatedTimes[k];
            if (IsGap(simulated[k - 1]) || IsGap(simulated[k])) continue;
            // Linear interpolation: with times 0 and 10, values 5 and 7, and t = 4, sim = 5 + 2 ×
            // 0.4 = 5.8.
            sim = simulated[k - 1] + (simulated[k] - simulated[k - 1]) * (t - t0) / (t1 - t0);
        }
        if (IsGap(sim)) continue;
        const double residual = measured[i] - sim;
        ++fit.Count;
        sum += residual;
        sumAbs += std::fabs(residual);
        sumSquares += residual * residual;
    }
    // With no measurement counted, all three errors stay 0.
    if (fit.Count > 0) {
        fit.MeanError = sum / fit.Count;
        fit.MeanAbsoluteError = sumAbs / fit.Count;
        fit.RootMeanSquareError = std::sqrt(sumSquares / fit.Count);
    }
    return fit;
}

}  // namespace quillon
