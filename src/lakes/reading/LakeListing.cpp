/*
 * Parses a flow-model listing for its lake stage/volume tables and per-time lake budgets, and a
 * transport-model listing for its lake solute budgets, appending both to the caller's structures.
 * Both readers find marker text through ListingParser, which wraps the line reader with 0-based
 * line indexes and raises ELakeFileError or EConvertError naming the 1-based line and the file.
 * ReadAquilexLakes reads every stage/volume table first and only then the time records after them.
 * Each record chains a dry-cells line, the simulation time and three lake tables, whose later rows
 * must repeat the first table's lake numbers in order.
 */
#include "lakes/reading/LakeListing.h"

#include <algorithm>
#include <cctype>

#include "budgets/reading/LineReader.h"
#include "common/Errors.h"
#include "common/NumberText.h"
#include "common/TextUtil.h"

namespace quillon {

namespace {

// Markers are matched as case-sensitive substrings anywhere in a line.
constexpr std::string_view kStageVolume = "STAGE/VOLUME RELATION FOR LAKE";
constexpr std::string_view kConnected = "NUMBER OF CONNECTED LAKES IS";
constexpr std::string_view kTotalTime = "TOTAL SIMULATION TIME";
constexpr std::string_view kCellsDry = "LAKE CELLS ARE DRY";
constexpr std::string_view kBottomDry = "SECTIONS OF THE LAKE BOTTOM HAVE BECOME DRY";
constexpr std::string_view kStepLength = "TIME STEP LENGTH";

bool Contains(std::string_view text, std::string_view what)
{
    return text.find(what) != std::string_view::npos;
}

// The text after `marker` (empty when absent).
std::string_view After(std::string_view text, std::string_view marker)
{
    // Only the first occurrence of the marker counts.
    const auto at = text.find(marker);
    return at == std::string_view::npos ? std::string_view() : text.substr(at + marker.size());
}

std::string_view FirstWord(std::string_view text)
{
    const auto words = SplitWords(text);
    return words.empty() ? std::string_view() : words.front();
}

// The first word after `marker`, past an "=" or ":" that may stand before it.
std::string_view ValueAfter(std::string_view text, std::string_view marker)
{
    // Example: for "TIME STEP LENGTH = 3.0E+01" the text after the marker is " = 3.0E+01", which
    // trims to "3.0E+01" once the "=" is skipped.
    std::string_view rest = Trim(After(text, marker));
    while (!rest.empty() && (rest.front() == '=' || rest.front() == ':')) rest = Trim(rest.substr(1));
    return FirstWord(rest);
}

// "N/A (SS)" in any letter case becomes "0".
std::string ReplaceSteadyState(std::string_view line)
{
    // Match positions come from an upper-cased copy and are applied to the original text, which
    // relies on UpperCase keeping the length. Each 8-character match becomes the single word "0",
    // so "2 N/A (SS) 5.0" splits into three words, not four, keeping the column counts the table
    // readers check.
    std::string text(line);
    const std::string upper = UpperCase(text);
    std::string out;
    std::size_t from = 0;
    for (;;) {
        const auto at = upper.find("N/A (SS)", from);
        if (at == std::string::npos) break;
        out.append(text, from, at - from);
        out += '0';
        from = at + 8;
    }
    out.append(text, from, std::string::npos);
    return out;
}

class ListingParser {
public:
    // The line count is fixed at construction; indexes are 0-based throughout, and Where turns
    // them into 1-based line numbers for messages.
    explicit ListingParser(TLineReader& r) : m_r(r), m_count(r.LineCount()) {}

    int Count() const { return m_count; }
    std::string Line(int i) { return std::string(m_r.GetLine(i)); }
    // Lines past the end count as empty, so loops that stop at an empty line also stop at the end.
    bool Empty(int i) { return i >= m_count || Trim(m_r.GetLine(i)).empty(); }
    // Returns the line count when no empty line follows.
    int NextEmpty(int from)
    {
        int i = std::max(from, 0);
        while (i < m_count && !Empty(i)) ++i;
        return i;
    }
    // The first line at or after `from` holding `a` or `b` (-1 if none); one pass.
    int FindEither(int from, std::string_view a, std::string_view b)
    {
        for (int i = std::max(from, 0); i < m_count; ++i) {
            std::string_view line = m_r.GetLine(i);
            if (Contains(line, a) || Contains(line, b)) return i;
        }
        return -1;
    }
    // Negative starts are clamped to 0, as in the other searches.
    int Find(int from, std::string_view a) { return m_r.FindLine(a, std::max(from, 0)); }

    std::string Where(int line) const { return "line " + std::to_string(line + 1) + " of \"" + m_r.FileName() + "\""; }
    [[noreturn]] void Fail(int line, const std::string& what) const
    {
        throw ELakeFileError("The lake data cannot be read on " + Where(line) + ": " + what + ".");
    }
    // Conversion failures throw EConvertError with the trimmed text and the place, not
    // ELakeFileError.
    double Number(std::string_view text, int line) const
    {
        double value = 0;
        if (!TryModelStrToFloat(text, value))
            throw EConvertError("'" + std::string(Trim(text)) + "' is not a valid floating point value (" +
                                Where(line) + ").");
        return value;
    }
    int Integer(std::string_view text, int line) const
    {
        int value = 0;
        if (!TryStrToInt(text, value))
            throw EConvertError("'" + std::string(Trim(text)) + "' is not a valid integer value (" + Where(line) +
                                ").");
        return value;
    }
    // The words of a table row, with "N/A (SS)" read as 0.
    std::vector<std::string> Row(int i)
    {
        const std::string text = ReplaceSteadyState(m_r.GetLine(i));
        std::vector<std::string> words;
        for (std::string_view w : SplitWords(text)) words.emplace_back(w);
        return words;
    }

private:
    TLineReader& m_r;
    int m_count;
};

// The lake number printed after the stage/volume marker; `fallback` when none.
int StageVolumeLakeNumber(std::string_view line, int fallback)
{
    // Example: "STAGE/VOLUME RELATION FOR LAKE 2" gives 2; a missing or non-integer word gives the
    // fallback.
    int n = 0;
    return TryStrToInt(FirstWord(After(line, kStageVolume)), n) ? n : fallback;
}

// Reads the stage/volume tables; returns the line from which time records are searched.
int ReadStageVolume(ListingParser& p, TLakeListing& listing, int marker)
{
    // Rows start four lines below the marker, past its header lines; a first table without a
    // readable number is lake 1.
    int row = marker + 4;
    int number = StageVolumeLakeNumber(p.Line(marker), 1);
    for (;;) {
        TStageVolumeTable& table = listing.StageVolume.emplace_back();
        table.LakeNumber = number;
        int i = row;
        // A table ends at its first blank line or at the end of the file; each row needs two or
        // three numbers.
        for (; i < p.Count() && !p.Empty(i); ++i) {
            const auto words = p.Row(i);
            if (words.size() != 2 && words.size() != 3)
                p.Fail(i, "a stage/volume row must have two or three values, not " + std::to_string(words.size()));
            TStageVolume sv;
            sv.Stage = p.Number(words[0], i);
            sv.Volume = p.Number(words[1], i);
            if (words.size() == 3) sv.Area = p.Number(words[2], i);
            table.Rows.push_back(sv);
        }
        // The next lake's table follows a few lines below (its header first).
        int next = -1;
        // Only the five lines after the blank line are checked, and the first non-blank line that
        // is not a marker ends the search. A later table without a readable number gets the
        // previous number plus one.
        for (int k = i + 1; k <= i + 5 && k < p.Count(); ++k) {
            const std::string line = p.Line(k);
            if (Contains(line, kStageVolume)) {
                next = k;
                break;
            }
            if (!Trim(line).empty()) break;
        }
        // The blank line (or end) after the last table is returned, so time records are sought
        // only past every stage/volume table.
        if (next < 0) return i;
        number = StageVolumeLakeNumber(p.Line(next), number + 1);
        row = next + 4;
    }
}

// The step line on the lines from `first` to `last`: the first number after
// "TIME STEP LENGTH", and the period and step printed before it
// ("PERIOD 2 TIME STEP 1 TIME STEP LENGTH 3.04375E+01").
void ReadStepLine(ListingParser& p, int first, int last, TLakesTime& rec)
{
    // Only the first line holding the marker with a readable number counts; when none does, the
    // record keeps NaN and zeros.
    for (int i = std::max(first, 0); i <= last && i < p.Count(); ++i) {
        const std::string line = p.Line(i);
        if (!Contains(line, kStepLength)) continue;
        double v = 0;
        if (!TryModelStrToFloat(ValueAfter(line, kStepLength), v)) continue;
        rec.TimeStepLength = v;
        // Example: for the line in the comment above, the text before the marker is "PERIOD 2 TIME
        // STEP 1 ", giving stress period 2 and time step 1.
        const std::string_view before = std::string_view(line).substr(0, line.find(kStepLength));
        int n = 0;
        if (TryStrToInt(ValueAfter(before, "PERIOD"), n)) rec.StressPeriod = n;
        if (TryStrToInt(ValueAfter(before, "TIME STEP"), n)) rec.TimeStep = n;
        return;
    }
}

// A lake row: a lake number and at least four more values.
bool IsLakeRow(ListingParser& p, int i)
{
    if (i < 0 || i >= p.Count()) return false;
    const auto words = p.Row(i);
    int n = 0;
    // TableStart uses this to recognise lake rows: at least five words, the first an integer.
    return words.size() >= 5 && TryStrToInt(words[0], n);
}

// Where a table's rows start: at `expected` as the model prints them, but
// listings whose header has a line more or less are read all the same (the
// start moves back over rows printed earlier, or on past header lines).
int TableStart(ListingParser& p, int expected, int lowest)
{
    // Moving back stops before `lowest`, so rows never start on or above the line the previous
    // table or time ended at. Example: when the header is a line shorter, line expected - 1
    // already holds a row and the start moves there.
    int s = expected;
    while (s - 1 > lowest && IsLakeRow(p, s - 1)) --s;
    if (s != expected) return s;
    // Otherwise the first lake row within four lines wins; a dashes line past `expected` stops the
    // search and leaves `expected`.
    for (int k = expected; k < expected + 4 && k < p.Count(); ++k) {
        if (IsLakeRow(p, k)) return k;
        if (p.Line(k).find("---") != std::string::npos && k > expected) break;
    }
    return expected;
}

// One time record starting the search at `from`; returns the line to search
// the next one from, or -1 when no further record exists.
int ReadTimeRecord(ListingParser& p, TLakeListing& listing, int from)
{
    // A record starts at its connected-lakes line or, when that is not printed, at its time line.
    const int a = p.FindEither(from, kConnected, kTotalTime);
    if (a < 0) return -1;
    TLakesTime rec;
    int start = a;
    const std::string first = p.Line(a);
    if (Contains(first, kConnected)) {
        // Example: "NUMBER OF CONNECTED LAKES IS 3 TOTAL AREA = 1.5E+06" gives 3 connected lakes
        // and area 1.5E+06; the 12 skipped characters are "TOTAL AREA =". Without the area text
        // the integer is read from the whole rest of the line.
        std::string_view between = After(first, kConnected);
        const auto areaAt = between.find("TOTAL AREA =");
        rec.ConnectedLakes = p.Integer(between.substr(0, areaAt), a);
        if (areaAt != std::string_view::npos) rec.TotalLakeArea = p.Number(FirstWord(between.substr(areaAt + 12)), a);
    } else {
        // With only the time line found, the dry-cells search starts four lines above it, or
        // further up to the start of that line's non-blank block, but never before `from`.
        start = a - 4;
        while (start > from && !p.Empty(start)) --start;
        start = std::max(start, from);
    }
    const int d = p.FindEither(start, kCellsDry, kBottomDry);
    // A record without a dry-cells line ends all reading, later records included.
    if (d < 0) return -1;
    int t = 0;
    const std::string dry = p.Line(d);
    // The count is the word just before "LAKE CELLS ARE DRY", and the time line is expected three
    // lines below.
    if (Contains(dry, kCellsDry)) {
        const auto words = SplitWords(std::string_view(dry).substr(0, dry.find(kCellsDry)));
        int n = 0;
        rec.DryLakeCells = !words.empty() && TryStrToInt(words.back(), n) ? n : kUnprintedInt;
        t = d + 3;
    } else {
        // In the bottom-dry form the count sits on the next line between "LIE ABOVE THE FOLLOWING"
        // and "AQUIFER CELLS", and the time line is two lines past the blank line that ends that
        // list.
        const std::string next = d + 1 < p.Count() ? p.Line(d + 1) : std::string();
        std::string_view between = After(next, "LIE ABOVE THE FOLLOWING");
        const auto end = between.find("AQUIFER CELLS");
        int n = 0;
        rec.DryLakeCells = TryStrToInt(between.substr(0, end), n) ? n : kUnprintedInt;
        t = p.NextEmpty(d + 1) + 2;
    }
    // Both forms fix `t` by offset; the line there must hold the time marker or the file is
    // rejected.
    if (t >= p.Count()) p.Fail(std::min(t, p.Count() - 1), "the lake budget breaks off before its time");
    const std::string timeLine = p.Line(t);
    if (!Contains(timeLine, kTotalTime)) p.Fail(t, "\"TOTAL SIMULATION TIME\" was expected");
    const std::string_view timeText = ValueAfter(timeLine, kTotalTime);
    rec.Time = p.Number(timeText, t);
    // The step line is sought from three lines above the time line, but not above the dry line,
    // down to the time line itself.
    ReadStepLine(p, std::max(d + 1, t - 3), t, rec);

    // First table: stage, volumes and the first fluxes.
    int i = TableStart(p, t + 7, t);
    for (; i < p.Count() && !p.Empty(i); ++i) {
        const auto w = p.Row(i);
        TLakeData lake;
        // The seven-value form carries volume and volume change; the five-value form leaves
        // VolumeChange unprinted and Volume to the third table's seven-value form.
        if (w.size() == 7) {
            lake.LakeNumber = p.Integer(w[0], i);
            lake.Stage = p.Number(w[1], i);
            lake.Volume = p.Number(w[2], i);
            lake.VolumeChange = p.Number(w[3], i);
            lake.Precipitation = p.Number(w[4], i);
            lake.Evaporation = p.Number(w[5], i);
            lake.Runoff = p.Number(w[6], i);
        } else if (w.size() == 5) {
            lake.LakeNumber = p.Integer(w[0], i);
            lake.Stage = p.Number(w[1], i);
            lake.Precipitation = p.Number(w[2], i);
            lake.Evaporation = p.Number(w[3], i);
            lake.Runoff = p.Number(w[4], i);
        } else {
            p.Fail(i, "a lake row of the first table must have five or seven values, not " + std::to_string(w.size()));
        }
        rec.Lakes.push_back(lake);
    }
    // Second table: ground-water and surface-water flows.
    std::size_t k = 0;
    // Rows are expected three lines past the blank line that closed the previous table. Fewer rows
    // than lakes are accepted and leave the rest unprinted; a sixth value sets WaterUse, which
    // otherwise stays 0.
    for (i = TableStart(p, i + 3, i); i < p.Count() && !p.Empty(i); ++i, ++k) {
        const auto w = p.Row(i);
        if (w.size() != 5 && w.size() != 6)
            p.Fail(i, "a lake row of the second table must have five or six values, not " + std::to_string(w.size()));
        if (k >= rec.Lakes.size() || p.Integer(w[0], i) != rec.Lakes[k].LakeNumber)
            p.Fail(i, "the lake numbers of the tables of one time differ");
        TLakeData& lake = rec.Lakes[k];
        lake.GroundWaterInflow = p.Number(w[1], i);
        lake.GroundWaterOutflow = p.Number(w[2], i);
        lake.SurfaceWaterInflow = p.Number(w[3], i);
        lake.SurfaceWaterOutflow = p.Number(w[4], i);
        if (w.size() == 6) lake.WaterUse = p.Number(w[5], i);
    }
    // Third table, up to the dashes that close the record.
    k = 0;
    // The third table has no blank-line end: blank lines are skipped, and the first line with
    // dashes ends both the table and the record.
    for (i = TableStart(p, i + 3, i); i < p.Count(); ++i) {
        const std::string line = p.Line(i);
        if (Contains(line, "---")) break;
        if (Trim(line).empty()) continue;
        const auto w = p.Row(i);
        if (w.size() != 6 && w.size() != 7)
            p.Fail(i, "a lake row of the third table must have six or seven values, not " + std::to_string(w.size()));
        if (k >= rec.Lakes.size() || p.Integer(w[0], i) != rec.Lakes[k].LakeNumber)
            p.Fail(i, "the lake numbers of the tables of one time differ");
        TLakeData& lake = rec.Lakes[k++];
        // The six-value form prints percent discrepancy; the seven-value form prints water use and
        // volume instead and leaves PercentDiscrepancy unprinted.
        if (w.size() == 6) {
            lake.ConnectedLakeInflow = p.Number(w[1], i);
            lake.SurfaceArea = p.Number(w[2], i);
            lake.StageChange = p.Number(w[3], i);
            lake.CumulativeStageChange = p.Number(w[4], i);
            lake.PercentDiscrepancy = p.Number(w[5], i);
        } else {
            lake.WaterUse = p.Number(w[1], i);
            lake.ConnectedLakeInflow = p.Number(w[2], i);
            lake.Volume = p.Number(w[3], i);
            lake.SurfaceArea = p.Number(w[4], i);
            lake.StageChange = p.Number(w[5], i);
            lake.CumulativeStageChange = p.Number(w[6], i);
        }
    }
    listing.Times.push_back(std::move(rec));
    // Returning at least a + 1 keeps the next search past this record's first line.
    return std::max(i, a + 1);
}

}  // namespace

void ReadAquilexLakes(TLineReader& lines, TLakeListing& listing)
{
    ListingParser p(lines);
    // A listing without a stage/volume table yields nothing, its lake budgets included; the
    // listing is appended to, not cleared.
    const int marker = p.Find(0, kStageVolume);
    if (marker < 0) return;
    // Records are then read one after another until none is found or the search reaches the end.
    int from = ReadStageVolume(p, listing, marker);
    while (from >= 0 && from < p.Count()) from = ReadTimeRecord(p, listing, from);
}

namespace {

// Field [start, start + width) of a fixed-width line, trimmed.
std::string_view Field(std::string_view line, std::size_t start, std::size_t width)
{
    // A start past the end gives an empty field, and substr clips a width that runs past the end.
    if (start >= line.size()) return {};
    return Trim(line.substr(start, width));
}

// Widths of the nine solute fields, read left to right from column 19.
constexpr std::size_t kSoluteWidths[kPelixSoluteFields] = {11, 10, 10, 10, 10, 10, 10, 11, 10};

// One lake row: lake number, volume and the nine solute values.
void ReadPelixRow(ListingParser& p, int i, int& number, double& volume, TPelixLakeSoluteData& solute)
{
    const std::string line = p.Line(i);
    // Fixed-width fields as printed ...
    bool fixedOk = true;
    std::string_view fields[2 + kPelixSoluteFields];
    // Fixed layout: lake number in columns 0–3, volume in 4–13 and solute fields from 19 on;
    // columns 14–18 are not read.
    fields[0] = Field(line, 0, 4);
    fields[1] = Field(line, 4, 10);
    std::size_t at = 19;
    for (int f = 0; f < kPelixSoluteFields; ++f) {
        fields[2 + f] = Field(line, at, kSoluteWidths[f]);
        at += kSoluteWidths[f];
    }
    double values[2 + kPelixSoluteFields];
    int n = 0;
    fixedOk = TryStrToInt(fields[0], n);
    // Every field must convert; a single failure switches the whole row to the word split.
    for (int f = 1; fixedOk && f < 2 + kPelixSoluteFields; ++f) fixedOk = TryModelStrToFloat(fields[f], values[f]);
    if (!fixedOk) {
        // ... or, when the columns have drifted, the values split at blanks
        // (number, volume, an optional word, nine values).
        auto words = SplitWords(line);
        // With twelve words the third one, the optional word after the volume, is dropped by
        // position; exactly eleven words must then remain.
        if (words.size() == 3 + kPelixSoluteFields) words.erase(words.begin() + 2);
        if (words.size() != 2 + kPelixSoluteFields)
            p.Fail(i, "a lake solute row must hold a lake number, a volume and nine values");
        n = p.Integer(words[0], i);
        for (int f = 1; f < 2 + kPelixSoluteFields; ++f) values[f] = p.Number(words[f], i);
    }
    number = n;
    volume = values[1];
    for (int f = 0; f < kPelixSoluteFields; ++f) solute.Values[f] = values[2 + f];
}

}  // namespace

void ReadPelixLakes(TLineReader& lines, std::vector<TPelixLakeTime>& times)
{
    ListingParser p(lines);
    int from = 0;
    while (from < p.Count()) {
        // Rows of a budget start four lines below its marker and run to the first blank line.
        const int m = p.Find(from, "SOLUTE BUDGETS FOR LAKES");
        if (m < 0) return;
        TPelixLakeTime rec;
        int i = m + 4;
        for (; i < p.Count() && !p.Empty(i); ++i) {
            int number = 0;
            double volume = 0;
            TPelixLakeSoluteData solute;
            ReadPelixRow(p, i, number, volume, solute);
            // A lake already listed in this budget gains another solute.
            auto lake = std::find_if(rec.Lakes.begin(), rec.Lakes.end(),
                                     [number](const TPelixLakeData& l) { return l.LakeNumber == number; });
            // A row repeating a lake number adds another solute in row order, and the lake keeps
            // the volume of its last row.
            if (lake == rec.Lakes.end()) {
                lake = rec.Lakes.insert(rec.Lakes.end(), TPelixLakeData());
                lake->LakeNumber = number;
            }
            lake->LakeVolume = volume;
            lake->Solutes.push_back(solute);
        }
        // The time is the first "ELAPSED TIME =" after the rows; if none follows, this budget is
        // dropped and reading stops.
        const int e = p.Find(i, "ELAPSED TIME =");
        if (e < 0) return;
        const std::string line = p.Line(e);
        const std::string_view text = FirstWord(After(line, "ELAPSED TIME ="));
        double time = 0;
        // Number is tried only when TextToFloat fails, and a second failure throws with the line.
        if (!TextToFloat(text, time)) time = p.Number(text, e);
        rec.Time = time;
        times.push_back(std::move(rec));
        // The next budget is sought after the time line.
        from = e + 1;
    }
}

}  // namespace quillon
