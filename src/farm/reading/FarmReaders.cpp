/*
 * Reads the farm process's text output into the structures of FarmData.h: farm budget files and
 * per-ID tables into TFarmBudgetFile, and demand-supply files into TFarmDemandSupplyFile.
 * DetectFarmFileKind picks a reader from a file's first words. When a file has no header, one is
 * borrowed from a same-width file beside it, else taken from the known budget layouts, else made
 * generic. Each reader resolves column positions from the header once, then sends every nonblank
 * row through RowReader, which turns flag and overflowed fields into kFarmMissing and throws
 * errors naming the line and file. Rows are grouped per farm or key in order of first appearance,
 * and FarmAggregatePoints combines chosen farms at shared times.
 */
#include "farm/reading/FarmReaders.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "arrays/TextLines.h"
#include "common/Errors.h"
#include "common/FileAccess.h"
#include "common/NumberText.h"
#include "common/TextUtil.h"
#include "farm/reading/FarmTableColumns.h"

namespace quillon {

// Linear scan that returns the position of the first farm with this number, or -1. The readers
// call it once per row to find the farm a row belongs to.
int TFarmBudgetFile::FarmIndex(int number) const
{
    for (std::size_t i = 0; i < Farms.size(); ++i)
        if (Farms[i].FarmNumber == number) return int(i);
    return -1;
}

int TFarmDemandSupplyFile::FarmIndex(int number) const
{
    for (std::size_t i = 0; i < Farms.size(); ++i)
        if (Farms[i].FarmNumber == number) return int(i);
    return -1;
}

// Order matters: Discrepancy is tested first, and "-in-out" before "-in", because "q-in-out" also
// contains "-in". For example, "Q-in-out" gives InMinusOut, "Q-in-tot" gives In, "V-out-tot" gives
// Out and "PER" gives -1.
int FarmBudgetColumnKind(std::string_view word)
{
    const std::string w(word);
    if (w.find("Discrepancy") != std::string::npos || UpperCase(w).find("DISCREPANCY") != std::string::npos)
        return int(FarmColumnKind::Discrepancy);
    const std::string lower = LowerCase(w);
    if (lower.find("-in-out") != std::string::npos) return int(FarmColumnKind::InMinusOut);
    if (lower.find("-in") != std::string::npos) return int(FarmColumnKind::In);
    if (lower.find("-out") != std::string::npos) return int(FarmColumnKind::Out);
    return -1;
}

// Infinities, NaN, magnitudes of at least 1e30 and -2147483647 always count as flags. -999 counts
// only when the caller asks, which the demand-supply reader does for its value columns. A true
// result makes RowReader::Number store kFarmMissing.
bool IsFarmFlagValue(double value, bool minus999IsFlag)
{
    if (!std::isfinite(value)) return true;
    if (std::fabs(value) >= 1e30) return true;
    if (value == -2147483647.0) return true;
    return minus999IsFlag && value == -999.0;
}

namespace {

using Words = std::vector<std::string>;

// Copies each word into its own string, so the words do not depend on the line buffer the reader
// hands out.
Words SplitToStrings(std::string_view line)
{
    Words words;
    for (std::string_view w : SplitWords(line)) words.emplace_back(w);
    return words;
}

bool IsNumber(std::string_view text)
{
    double v = 0;
    return TryModelStrToFloat(text, v);
}

// Field access for one file's rows. Every failure message carries the line number and the file
// name passed at construction.
class RowReader {
public:
    explicit RowReader(const std::string& fileName) : m_name(fileName) {}
    std::string Where(int line) const { return "line " + std::to_string(line) + " of \"" + m_name + "\""; }
    [[noreturn]] void Fail(int line, const std::string& what) const
    {
        throw EFarmFileError("Error in frmFarmUnit: " + what + " (" + Where(line) + ").");
    }
    const std::string& Word(const Words& w, std::size_t i, int line) const
    {
        // A row shorter than the header fails here. For example, a line of 5 words asked for index
        // 6 reports "the line has 5 values; column 7 is missing".
        if (i >= w.size())
            Fail(line, "the line has " + std::to_string(w.size()) + " values; column " + std::to_string(i + 1) +
                           " is missing");
        return w[i];
    }
    double Number(const Words& w, std::size_t i, int line, bool minus999 = false) const
    {
        const std::string& text = Word(w, i, line);
        double v = 0;
        if (!TryModelStrToFloat(text, v)) {
            // A field of nothing but asterisks, such as "*****", is read as missing rather than as
            // an error.
            if (text.find_first_not_of('*') == std::string::npos) return kFarmMissing;  // overflowed field
            throw EConvertError("'" + text + "' is not a valid floating point value (" + Where(line) + ").");
        }
        return IsFarmFlagValue(v, minus999) ? kFarmMissing : v;
    }
    int Integer(const Words& w, std::size_t i, int line) const
    {
        const std::string& text = Word(w, i, line);
        int n = 0;
        if (TryStrToInt(text, n)) return n;
        double v = 0;
        // Also accepts integral float text such as "3.0". The 2e9 bound keeps the cast to int in
        // range.
        if (TryModelStrToFloat(text, v) && v == std::floor(v) && std::fabs(v) < 2e9) return int(v);
        throw EConvertError("'" + text + "' is not a valid integer value (" + Where(line) + ").");
    }

private:
    std::string m_name;
};

bool IsDateWord(const std::string& word)
{
    return IsDateColumnName(word);
}

// A word of a farm budget header that is no budget column: time, date, IDs,
// period, step and the like.
bool IsBudgetFrameWord(const std::string& word)
{
    return IsTimeColumnName(word) || IsDateWord(word) || IsIdColumnName(word) || IsPlacementColumnName(word) ||
           FarmColumnKey(word) == "DELT";
}

// Column layout of a farm budget header.
struct BudgetLayout {
    std::vector<std::size_t> Positions[kFarmColumnKinds];
    // Defaults match the frame "PER STP TIME FID": time at index 2 and farm at index 3.
    std::size_t FarmColumn = 3;
    std::size_t TimeColumn = 2;
    std::size_t DateColumn = kNoColumn;
};

// Maps each header word to a role. The farm ID, time and date columns are excluded, and every
// other word must be a budget column kind or a frame word. Positions[k][j] and file.Names[k][j]
// describe the same column, so value j of kind k is always named by name j.
BudgetLayout LayoutFromHeader(const Words& header, TFarmBudgetFile& file, const RowReader& rows, int line)
{
    BudgetLayout layout;
    const TFarmTableColumns roles = PickFarmTableColumns(header);
    // The first ID column keyed FID, FARM-ID or FARM becomes the farm column. Without one, index 3
    // stays.
    for (std::size_t i : roles.Ids)
        if (FarmColumnKey(header[i]) == "FID" || FarmColumnKey(header[i]) == "FARM-ID" ||
            FarmColumnKey(header[i]) == "FARM") {
            layout.FarmColumn = i;
            break;
        }
    if (roles.Time != kNoColumn) layout.TimeColumn = roles.Time;
    layout.DateColumn = roles.Date;
    // With a date column but no time column, readRow times each row by DateDays instead.
    if (roles.Time == kNoColumn && roles.Date != kNoColumn) layout.TimeColumn = kNoColumn;  // time from the dates
    file.HasDates = roles.Date != kNoColumn;
    if (layout.TimeColumn < header.size()) file.TimeUnit = header[layout.TimeColumn];
    for (std::size_t i = 0; i < header.size(); ++i) {
        if (i == layout.FarmColumn || i == layout.TimeColumn || i == layout.DateColumn) continue;
        const int kind = FarmBudgetColumnKind(header[i]);
        if (kind < 0) {
            // Words that are not budget columns are tolerated among the first four positions (the
            // frame) or when they are frame words. Anywhere else they end the read.
            if (IsBudgetFrameWord(header[i]) || i < 4) continue;
            rows.Fail(line, "\"" + header[i] + "\" is not a farm budget column");
        }
        layout.Positions[kind].push_back(i);
        file.Names[kind].push_back(header[i]);
    }
    return layout;
}

// The budget columns of the detailed farm budget, as rates ("Q-") or volumes ("V-").
std::string DetailedColumns(const char* prefix)
{
    // 24 terms, so each prefix yields 24 words, from "Q-p-in" through "Q-Discrepancy[%]".
    static const char* const kTerms[] = {"p-in",    "nrd-in", "srd-in",    "rd-in",   "wells-in", "egw-in",
                                         "tgw-in",  "ext-in", "tot-in",    "ei-out",  "ep-out",   "egw-out",
                                         "ti-out",  "tp-out", "tgw-out",   "run-out", "dp-out",   "nrd-out",
                                         "srd-out", "rd-out", "wells-out", "tot-out", "in-out",   "Discrepancy[%]"};
    std::string text;
    for (const char* t : kTerms) text += std::string(" ") + prefix + "-" + t;
    return text;
}

// Headers of the farm budget layouts the farm process writes, for files
// printed without one (refined child grids): compact and detailed, with
// rates only or rates and volumes, with and without start dates.
std::vector<Words> KnownBudgetHeaders()
{
    // Builds eight headers, and their widths are all distinct: compact Q has 8 words (10 with
    // dates), compact Q+V has 12 (14), detailed Q has 28 (30) and detailed Q+V has 52 (54). A
    // first-line word count therefore matches at most one of them.
    const std::string frame = "PER STP TIME FID";
    const std::string compactQ = " Q-in-tot Q-out-tot Q-in-out Q-Discrepancy[%]";
    const std::string compactV = " V-in-tot V-out-tot V-in-out V-Discrepancy[%]";
    const std::string dates = " DATE_START ACTIVE";
    const std::string detailQ = DetailedColumns("Q"), detailV = DetailedColumns("V");
    std::vector<Words> headers;
    for (const std::string& body : {compactQ, compactQ + compactV, detailQ, detailQ + detailV})
        for (const std::string& tail : {std::string(), dates}) headers.push_back(SplitToStrings(frame + body + tail));
    return headers;
}

// A header with `count` words from a file of the same folder whose name holds
// one of `patterns`, read by `fits`.
bool ParentHeader(const std::string& fileName, std::size_t count, std::initializer_list<const char*> patterns,
                  Words& header, std::string& parent)
{
    // Candidates are regular files in the same folder whose upper-cased name holds a pattern,
    // excluding the file being read.
    std::vector<TFolderEntry> candidates;
    for (TFolderEntry& file : RegularFilesBeside(fileName)) {
        const std::string upper = UpperCase(file.name);
        bool named = false;
        for (const char* p : patterns) named = named || upper.find(p) != std::string::npos;
        if (named && !SameFileNamed(file.path, fileName)) candidates.push_back(std::move(file));
    }
    // Sorting by path makes the choice repeatable. The first candidate whose first line has
    // exactly `count` words and a non-numeric first word wins.
    std::sort(candidates.begin(), candidates.end(),
              [](const TFolderEntry& a, const TFolderEntry& b) { return a.path < b.path; });
    for (const TFolderEntry& file : candidates) {
        try {
            TTextLineReader r(file.path);
            std::string_view first;
            if (!r.ReadLine(first)) continue;
            Words words = SplitToStrings(first);
            if (words.size() == count && !words.empty() && !IsNumber(words[0])) {
                header = std::move(words);
                parent = file.name;
                return true;
            }
        } catch (const std::exception&) {
        }
    }
    return false;
}

bool BudgetParentHeader(const std::string& fileName, std::size_t count, Words& header, std::string& parent)
{
    return ParentHeader(fileName, count, {"FB_DETAILS", "FB_COMPACT"}, header, parent);
}
bool SupplyParentHeader(const std::string& fileName, std::size_t count, Words& header, std::string& parent)
{
    return ParentHeader(fileName, count, {"FDS"}, header, parent);
}

bool IsDemandSupplyWord(const std::string& w)
{
    // OFE and DEF-FLAG must match exactly and in upper case. -INI and -FIN match anywhere in the
    // word.
    return w == "OFE" || w == "DEF-FLAG" || w.find("-INI") != std::string::npos || w.find("-FIN") != std::string::npos;
}

// The first words of a file (those of its first line that has any).
Words FirstWords(const std::string& fileName)
{
    TTextLineReader r(fileName);
    std::string_view line;
    Words words;
    while (words.empty() && r.ReadLine(line)) words = SplitToStrings(line);
    return words;
}

// Days of a date field, for tables and budgets timed by their start dates.
double DateDays(const RowReader& rows, const Words& w, std::size_t column, int line)
{
    const std::string& text = rows.Word(w, column, line);
    double days = 0;
    // Dates that IsoDateToDays rejects raise EConvertError with the row's position.
    if (!IsoDateToDays(text, days))
        throw EConvertError("'" + text + "' is not a valid date (" + rows.Where(line) + ").");
    return days;
}

}  // namespace

// The header comes from, in order: the file's own first line, a same-width FB_DETAILS or
// FB_COMPACT file beside it, a known layout of the same width, then a generic layout. Layout and
// LayoutFile record which one was used. An empty file leaves an empty result without an error.
void ReadFarmBudgetFile(const std::string& fileName, TFarmBudgetFile& file)
{
    file.Clear();
    TTextLineReader r(fileName);
    RowReader rows(fileName);
    std::string_view line;
    if (!r.ReadLine(line)) return;
    Words first = SplitToStrings(line);
    // The first line counts as data when its first word parses as a number.
    bool firstIsData = !first.empty() && IsNumber(first[0]);
    Words header;
    if (!firstIsData) {
        header = first;
    } else {
        std::string parent;
        if (BudgetParentHeader(fileName, first.size(), header, parent)) {
            file.Layout = FarmLayoutSource::ParentFile;
            file.LayoutFile = parent;
        } else {
            for (Words& known : KnownBudgetHeaders())
                if (known.size() == first.size()) {
                    header = std::move(known);
                    file.Layout = FarmLayoutSource::ColumnCount;
                    break;
                }
            if (header.empty()) {
                // Unknown width: every column after the farm number is shown as is.
                header = SplitToStrings("PER STP TIME FID");
                for (std::size_t i = 4; i < first.size(); ++i)
                    header.push_back("Column-" + std::to_string(i + 1) + "-in");
                file.Layout = FarmLayoutSource::Generic;
            }
        }
    }
    const BudgetLayout layout = LayoutFromHeader(header, file, rows, firstIsData ? 0 : 1);

    auto readRow = [&](const Words& w, int lineNo) {
        const int number = rows.Integer(w, layout.FarmColumn, lineNo);
        TDetailedFarmBudgetItem item;
        item.Time = layout.TimeColumn != kNoColumn ? rows.Number(w, layout.TimeColumn, lineNo)
                                                   : DateDays(rows, w, layout.DateColumn, lineNo);
        for (int k = 0; k < kFarmColumnKinds; ++k)
            for (std::size_t pos : layout.Positions[k]) item.Values[k].push_back(rows.Number(w, pos, lineNo));
        // Date is kept as text only when the row actually reaches the date column.
        if (layout.DateColumn != kNoColumn && layout.DateColumn < w.size()) item.Date = w[layout.DateColumn];
        // Items keep file order within each farm, and farms are listed in order of first
        // appearance.
        int index = file.FarmIndex(number);
        if (index < 0) {
            file.Farms.push_back(TDetailedFarmBudget{number, {}, {}});
            index = int(file.Farms.size()) - 1;
        }
        file.Farms[std::size_t(index)].Items.push_back(std::move(item));
    };
    if (firstIsData) readRow(first, 1);
    while (r.ReadLine(line)) {
        const Words w = SplitToStrings(line);
        if (w.empty()) continue;
        readRow(w, r.LineNumber());
    }
}

// Returns `chosen` only for files without words, and for headerless files the user opened as
// demand-supply. Otherwise the first words decide.
FarmFileKind DetectFarmFileKind(const std::string& fileName, FarmFileKind chosen)
{
    const Words words = FirstWords(fileName);
    if (words.empty()) return chosen;
    if (IsNumber(words[0])) {
        // No header: the kind of the file beside it that has a header of as
        // many columns, else a farm budget of a known width; the demand-supply
        // reader needs a header from beside it.
        Words header;
        std::string parent;
        if (BudgetParentHeader(fileName, words.size(), header, parent)) return FarmFileKind::Budget;
        if (SupplyParentHeader(fileName, words.size(), header, parent)) return FarmFileKind::DemandSupply;
        for (const Words& known : KnownBudgetHeaders())
            if (known.size() == words.size()) return FarmFileKind::Budget;
        // A headerless file with no matching neighbour or known width is read as a budget, which
        // then gets a generic layout. It is read as demand-supply only if chosen so, and that
        // reader then fails without a header.
        return chosen == FarmFileKind::DemandSupply ? chosen : FarmFileKind::Budget;
    }
    bool demandSupply = false;
    bool budgetColumns = false, otherColumns = false, farmId = false;
    for (const std::string& w : words) {
        if (IsDemandSupplyWord(w)) demandSupply = true;
        const std::string key = FarmColumnKey(w);
        farmId = farmId || key == "FID" || key == "FARM-ID" || key == "FARM";
        if (FarmBudgetColumnKind(w) >= 0)
            budgetColumns = true;
        else if (!IsBudgetFrameWord(w))
            otherColumns = true;
    }
    if (demandSupply) return FarmFileKind::DemandSupply;
    // A farm budget: per farm, every other column an In, Out, In - Out or discrepancy column.
    if (budgetColumns && !otherColumns && farmId && words.size() > 4) return FarmFileKind::Budget;
    return FarmFileKind::Table;
}

// Unlike the budget reader, an empty file or a missing header is an error here. The header must
// name FID, OFE, DEF-FLAG and at least one -INI and one -FIN column.
void ReadFarmDemandSupplyFile(const std::string& fileName, TFarmDemandSupplyFile& file)
{
    file.Clear();
    TTextLineReader r(fileName);
    RowReader rows(fileName);
    std::string_view line;
    if (!r.ReadLine(line)) rows.Fail(1, "the file is empty");
    Words header = SplitToStrings(line);
    Words first;
    if (!header.empty() && IsNumber(header[0])) {
        // A refined child grid's file: the header of a demand-supply file beside it.
        first = std::move(header);
        header.clear();
        std::string parent;
        if (!SupplyParentHeader(fileName, first.size(), header, parent))
            rows.Fail(1, "the file has no header and no demand-supply file with a header of " +
                             std::to_string(first.size()) +
                             " columns is beside it; a farm budget file without a header is read with the farm "
                             "budget filter");
        file.Layout = FarmLayoutSource::ParentFile;
        file.LayoutFile = parent;
    }
    const TFarmTableColumns roles = PickFarmTableColumns(header);
    // Without a recognised time column, index 2 is used, as in the PER STP TIME frame.
    const std::size_t timeColumn = roles.Time != kNoColumn ? roles.Time : 2;
    if (timeColumn < header.size()) file.TimeUnit = header[timeColumn];
    std::size_t fid = kNoColumn, ofe = kNoColumn, flag = kNoColumn;
    std::vector<std::size_t> initial, final;
    for (std::size_t i = 0; i < header.size(); ++i) {
        const std::string& w = header[i];
        // The time column is skipped before name matching, so its word is never taken as a value
        // column.
        if (i == timeColumn) continue;
        if (w == "FID")
            fid = i;
        else if (w == "OFE")
            ofe = i;
        else if (w == "DEF-FLAG")
            flag = i;
        else if (w.find("-INI") != std::string::npos) {
            initial.push_back(i);
            file.InitialNames.push_back(w);
        } else if (w.find("-FIN") != std::string::npos) {
            final.push_back(i);
            file.FinalNames.push_back(w);
        } else if (i >= 3 && !IsBudgetFrameWord(w)) {
            rows.Fail(1, "\"" + w + "\" is not a demand-supply column");
        }
    }
    if (fid == kNoColumn || ofe == kNoColumn || flag == kNoColumn || initial.empty() || final.empty()) {
        // The names are cleared so the failed read leaves the file as empty as Clear made it.
        file.InitialNames.clear();
        file.FinalNames.clear();
        rows.Fail(1,
                  "the header must name the columns FID, OFE and DEF-FLAG and at least one initial (-INI) and "
                  "one final (-FIN) column");
    }
    auto readRow = [&](const Words& w, int lineNo) {
        const int number = rows.Integer(w, fid, lineNo);
        TFarmSupplyDeficiencyItem item;
        item.Time = rows.Number(w, timeColumn, lineNo);
        // Demand-supply values treat -999 as missing, unlike budget values.
        item.OnFarmEfficiency = rows.Number(w, ofe, lineNo, true);
        const double flagValue = rows.Number(w, flag, lineNo, true);
        // The flag is read twice. A flag value gives missing, and anything else must also parse as
        // an integer, so a field like "0.5" throws EConvertError.
        item.DeficiencyFlag = std::isnan(flagValue) ? kFarmMissing : double(rows.Integer(w, flag, lineNo));
        for (std::size_t pos : initial) item.InitialValues.push_back(rows.Number(w, pos, lineNo, true));
        for (std::size_t pos : final) item.FinalValues.push_back(rows.Number(w, pos, lineNo, true));
        int index = file.FarmIndex(number);
        if (index < 0) {
            file.Farms.push_back(TFarmSupplyDeficiency{number, {}});
            index = int(file.Farms.size()) - 1;
        }
        file.Farms[std::size_t(index)].Items.push_back(std::move(item));
    };
    if (!first.empty()) readRow(first, 1);
    while (r.ReadLine(line)) {
        const Words w = SplitToStrings(line);
        if (w.empty()) continue;
        readRow(w, r.LineNumber());
    }
}

// Fits header words to the data width in three steps. Words like ID, NO or # are first joined to
// the word before them. Leading words are then merged. Finally the list is padded with "Column n".
// For example, "Farm ID TIME Q" for 3 fields gives "Farm-ID TIME Q", and "TIME Q" for 4 fields
// gives "TIME Q Column 3 Column 4".
std::vector<std::string> MatchHeaderToFields(const std::vector<std::string>& words, std::size_t fields)
{
    std::vector<std::string> names = words;
    auto isSuffix = [](const std::string& w) {
        const std::string upper = UpperCase(w);
        return upper == "ID" || upper == "NO." || upper == "NO" || upper == "NUMBER" || upper == "#";
    };
    // Stops as soon as the counts match. After an erase, i is not advanced, because the next word
    // has moved into position i.
    for (std::size_t i = 1; names.size() > fields && i < names.size();) {
        if (isSuffix(names[i])) {
            names[i - 1] += "-" + names[i];
            names.erase(names.begin() + std::ptrdiff_t(i));
        } else {
            ++i;
        }
    }
    // Still too many words: the first words are merged. For example, "A B C D E" for 3 fields
    // gives "A-B-C D E".
    while (names.size() > fields && names.size() >= 2) {
        names[0] += "-" + names[1];
        names.erase(names.begin() + 1);
    }
    while (names.size() < fields) names.push_back("Column " + std::to_string(names.size() + 1));
    return names;
}

void ReadFarmTable(const std::string& fileName, TFarmBudgetFile& file)
{
    file.Clear();
    file.Table = true;
    TTextLineReader r(fileName);
    RowReader rows(fileName);
    std::string_view line;
    Words headerWords;
    while (r.ReadLine(line)) {
        headerWords = SplitToStrings(line);
        if (!headerWords.empty()) break;
    }
    // The first nonblank line must be a header, so it fails when that line starts with a number or
    // the file has no words.
    if (headerWords.empty() || IsNumber(headerWords[0]))
        rows.Fail(std::max(1, r.LineNumber()), "a table header was expected");
    const int headerLine = r.LineNumber();
    Words first;
    int firstLine = 0;
    while (r.ReadLine(line)) {
        first = SplitToStrings(line);
        if (!first.empty()) {
            firstLine = r.LineNumber();
            break;
        }
    }
    // A file with only a header yields an empty table without an error.
    if (first.empty()) return;
    const Words names = MatchHeaderToFields(headerWords, first.size());

    // Columns by their whole names: the time (else the start date), the
    // columns that name a series; with none of those, one series per column.
    const TFarmTableColumns roles = PickFarmTableColumns(names);
    if (roles.Time == kNoColumn && roles.Date == kNoColumn)
        rows.Fail(headerLine,
                  "the table has no time column (a column named TIME, TOTIM, SIMTIME, DAYS, DYEAR or DATE_START)");
    file.HasDates = roles.Date != kNoColumn;
    // Date-only tables are timed in days from DateDays, and the unit text says so.
    file.TimeUnit = roles.Time != kNoColumn ? names[roles.Time] : std::string("days since 1970-01-01");
    file.IdName.clear();
    for (std::size_t k : roles.Keys) file.IdName += (file.IdName.empty() ? "" : " ") + names[k];
    std::vector<std::size_t> positions;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i == roles.Time || i == roles.Date) continue;
        if (std::find(roles.Ids.begin(), roles.Ids.end(), i) != roles.Ids.end()) continue;
        if (IsPlacementColumnName(names[i]) || IsDateWord(names[i]) || IsTimeColumnName(names[i])) continue;
        // Whether a column is charted is decided once, from the first data row. A column whose
        // first value is text is left out for every row.
        if (!IsNumber(first[i])) continue;  // text columns are not charted
        positions.push_back(i);
        file.Names[int(FarmColumnKind::In)].push_back(names[i]);
    }
    // Maps each row's key tuple to its series index. With no key columns every row has the empty
    // key, so the file becomes one series with FarmNumber 0 and an empty Label.
    std::map<std::vector<long long>, int> index;
    auto readRow = [&](const Words& w, int lineNo) {
        std::vector<long long> key;
        for (std::size_t k : roles.Keys) key.push_back(rows.Integer(w, k, lineNo));
        TDetailedFarmBudgetItem item;
        item.Time =
            roles.Time != kNoColumn ? rows.Number(w, roles.Time, lineNo) : DateDays(rows, w, roles.Date, lineNo);
        if (roles.Date != kNoColumn && roles.Date < w.size()) item.Date = w[roles.Date];
        // Every table column is stored as an In value, matching file.Names[In].
        for (std::size_t pos : positions) item.Values[0].push_back(rows.Number(w, pos, lineNo));
        auto [it, fresh] = index.try_emplace(key, int(file.Farms.size()));
        if (fresh) {
            TDetailedFarmBudget farm;
            farm.FarmNumber = key.empty() ? 0 : int(key.front());
            for (std::size_t k = 0; k < key.size(); ++k)
                farm.Label += (k ? " " : "") + names[roles.Keys[k]] + " " + std::to_string(key[k]);
            file.Farms.push_back(std::move(farm));
        }
        file.Farms[std::size_t(it->second)].Items.push_back(std::move(item));
    };
    readRow(first, firstLine);
    while (r.ReadLine(line)) {
        const Words w = SplitToStrings(line);
        if (w.empty()) continue;
        readRow(w, r.LineNumber());
    }
}

// Combines one column of one kind over the farms at `farmIndexes`. A missing value in any farm
// makes that point NaN, and the result is empty when no farms are given.
std::vector<std::pair<double, double>> FarmAggregatePoints(const TFarmBudgetFile& file,
                                                           const std::vector<int>& farmIndexes, FarmColumnKind kind,
                                                           int column)
{
    std::vector<std::pair<double, double>> points;
    if (farmIndexes.empty()) return points;
    const int k = int(kind);
    // Each farm's values by time (the first row of a repeated time counts).
    std::vector<std::map<double, double>> byTime;
    for (int f : farmIndexes) {
        std::map<double, double>& m = byTime.emplace_back();
        for (const TDetailedFarmBudgetItem& item : file.Farms.at(std::size_t(f)).Items)
            if (std::size_t(column) < item.Values[k].size()) m.emplace(item.Time, item.Values[k][std::size_t(column)]);
    }
    // Times follow the first chosen farm's rows. A time that any other chosen farm lacks gives no
    // point.
    for (const TDetailedFarmBudgetItem& item : file.Farms.at(std::size_t(farmIndexes.front())).Items) {
        double sum = 0;
        bool all = true;
        for (const auto& m : byTime) {
            const auto it = m.find(item.Time);
            if (it == m.end()) {
                all = false;
                break;
            }
            sum += it->second;
        }
        if (!all) continue;
        // Discrepancy percentages are averaged and the other kinds summed. For example, 2 and 4
        // percent give 3, while In values of 10 and 5 give 15.
        if (kind == FarmColumnKind::Discrepancy) sum /= double(farmIndexes.size());
        points.emplace_back(item.Time, sum);
    }
    return points;
}

}  // namespace quillon
