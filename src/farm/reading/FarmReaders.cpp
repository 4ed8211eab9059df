#include "farm/reading/FarmReaders.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "arrays/TextLines.h"
#include "common/Errors.h"
#include "common/FileAccess.h"
#include "common/NumberText.h"
#include "common/TextUtil.h"

namespace quillon {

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

bool IsFarmFlagValue(double value, bool minus999IsFlag)
{
    if (!std::isfinite(value)) return true;
    if (std::fabs(value) >= 1e30) return true;
    if (value == -2147483647.0) return true;
    return minus999IsFlag && value == -999.0;
}

namespace {

using Words = std::vector<std::string>;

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
        if (TryModelStrToFloat(text, v) && v == std::floor(v) && std::fabs(v) < 2e9) return int(v);
        throw EConvertError("'" + text + "' is not a valid integer value (" + Where(line) + ").");
    }

private:
    std::string m_name;
};

bool IsDateWord(const std::string& word)
{
    return UpperCase(word).find("DATE") != std::string::npos;
}
bool IsActiveWord(const std::string& word)
{
    return UpperCase(word).find("ACTIVE") != std::string::npos;
}

// Column layout of a farm budget header.
struct BudgetLayout {
    std::vector<std::size_t> Positions[kFarmColumnKinds];
    std::size_t FarmColumn = 3;
    std::size_t DateColumn = std::string::npos;
};

BudgetLayout LayoutFromHeader(const Words& header, TFarmBudgetFile& file, const RowReader& rows, int line)
{
    BudgetLayout layout;
    for (std::size_t i = 0; i < header.size() && i < 4; ++i)
        if (UpperCase(header[i]) == "FID") layout.FarmColumn = i;
    for (std::size_t i = 4; i < header.size(); ++i) {
        const int kind = FarmBudgetColumnKind(header[i]);
        if (kind < 0) {
            if (IsDateWord(header[i])) {
                layout.DateColumn = i;
                file.HasDates = true;
                continue;
            }
            if (IsActiveWord(header[i])) continue;
            rows.Fail(line, "\"" + header[i] + "\" is not a farm budget column");
        }
        layout.Positions[kind].push_back(i);
        file.Names[kind].push_back(header[i]);
    }
    return layout;
}

// Headers of the farm budget layouts the farm process writes, for files
// printed without one.
const char* const kKnownBudgetHeaders[] = {
    "PER STP TIME FID Q-in-tot Q-out-tot Q-in-out Q-Discrepancy[%]",
    "PER STP TIME FID Q-p-in Q-nrd-in Q-srd-in Q-rd-in Q-wells-in Q-egw-in Q-tgw-in Q-ext-in Q-tot-in Q-ei-out "
    "Q-ep-out Q-egw-out Q-ti-out Q-tp-out Q-tgw-out Q-run-out Q-dp-out Q-nrd-out Q-srd-out Q-rd-out Q-wells-out "
    "Q-tot-out Q-in-out Q-Discrepancy[%]",
    "PER STP TIME FID Q-p-in Q-nrd-in Q-srd-in Q-rd-in Q-wells-in Q-egw-in Q-tgw-in Q-ext-in Q-tot-in Q-ei-out "
    "Q-ep-out Q-egw-out Q-ti-out Q-tp-out Q-tgw-out Q-run-out Q-dp-out Q-nrd-out Q-srd-out Q-rd-out Q-wells-out "
    "Q-tot-out Q-in-out Q-Discrepancy[%] DATE_START ACTIVE",
};

// A header with `count` words from a farm budget file of the same folder.
bool ParentHeader(const std::string& fileName, std::size_t count, Words& header, std::string& parent)
{
    std::vector<TFolderEntry> candidates;
    for (TFolderEntry& file : RegularFilesBeside(fileName)) {
        const std::string upper = UpperCase(file.name);
        if ((upper.find("FB_DETAILS") != std::string::npos || upper.find("FB_COMPACT") != std::string::npos) &&
            !SameFileNamed(file.path, fileName))
            candidates.push_back(std::move(file));
    }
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

}  // namespace

void ReadFarmBudgetFile(const std::string& fileName, TFarmBudgetFile& file)
{
    file.Clear();
    TTextLineReader r(fileName);
    RowReader rows(fileName);
    std::string_view line;
    if (!r.ReadLine(line)) return;
    Words first = SplitToStrings(line);
    bool firstIsData = !first.empty() && IsNumber(first[0]);
    Words header;
    if (!firstIsData) {
        header = first;
    } else {
        std::string parent;
        if (ParentHeader(fileName, first.size(), header, parent)) {
            file.Layout = FarmLayoutSource::ParentFile;
            file.LayoutFile = parent;
        } else {
            for (const char* known : kKnownBudgetHeaders) {
                Words words = SplitToStrings(known);
                if (words.size() == first.size()) {
                    header = std::move(words);
                    file.Layout = FarmLayoutSource::ColumnCount;
                    break;
                }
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
    if (header.size() > 2) file.TimeUnit = header[2];
    const BudgetLayout layout = LayoutFromHeader(header, file, rows, firstIsData ? 0 : 1);

    auto readRow = [&](const Words& w, int lineNo) {
        const int number = rows.Integer(w, layout.FarmColumn, lineNo);
        TDetailedFarmBudgetItem item;
        item.Time = rows.Number(w, 2, lineNo);
        for (int k = 0; k < kFarmColumnKinds; ++k)
            for (std::size_t pos : layout.Positions[k]) item.Values[k].push_back(rows.Number(w, pos, lineNo));
        if (layout.DateColumn != std::string::npos && layout.DateColumn < w.size()) item.Date = w[layout.DateColumn];
        int index = file.FarmIndex(number);
        if (index < 0) {
            file.Farms.push_back(TDetailedFarmBudget{number, {}});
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

FarmFileKind DetectFarmFileKind(const std::string& fileName, FarmFileKind chosen)
{
    TTextLineReader r(fileName);
    std::string_view line;
    Words words;
    while (words.empty() && r.ReadLine(line)) words = SplitToStrings(line);
    if (words.empty()) return chosen;
    if (IsNumber(words[0])) return chosen == FarmFileKind::DemandSupply ? chosen : FarmFileKind::Budget;
    bool demandSupply = false;
    bool budget = words.size() > 4;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (w == "OFE" || w == "DEF-FLAG" || w.find("-INI") != std::string::npos || w.find("-FIN") != std::string::npos)
            demandSupply = true;
        if (i >= 4 && FarmBudgetColumnKind(w) < 0 && !IsDateWord(w) && !IsActiveWord(w)) budget = false;
    }
    if (demandSupply) return FarmFileKind::DemandSupply;
    if (budget) return FarmFileKind::Budget;
    return FarmFileKind::Table;
}

void ReadFarmDemandSupplyFile(const std::string& fileName, TFarmDemandSupplyFile& file)
{
    file.Clear();
    TTextLineReader r(fileName);
    RowReader rows(fileName);
    std::string_view line;
    if (!r.ReadLine(line)) rows.Fail(1, "the file is empty");
    const Words header = SplitToStrings(line);
    if (header.size() > 2) file.TimeUnit = header[2];
    std::size_t fid = std::string::npos, ofe = std::string::npos, flag = std::string::npos;
    std::vector<std::size_t> initial, final;
    for (std::size_t i = 3; i < header.size(); ++i) {
        const std::string& w = header[i];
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
        } else if (!IsDateWord(w) && !IsActiveWord(w)) {
            rows.Fail(1, "\"" + w + "\" is not a demand-supply column");
        }
    }
    if (fid == std::string::npos || ofe == std::string::npos || flag == std::string::npos || initial.empty() ||
        final.empty()) {
        file.InitialNames.clear();
        file.FinalNames.clear();
        rows.Fail(1,
                  "the header must name the columns FID, OFE and DEF-FLAG and at least one initial (-INI) and "
                  "one final (-FIN) column");
    }
    while (r.ReadLine(line)) {
        const Words w = SplitToStrings(line);
        if (w.empty()) continue;
        const int lineNo = r.LineNumber();
        const int number = rows.Integer(w, fid, lineNo);
        TFarmSupplyDeficiencyItem item;
        item.Time = rows.Number(w, 2, lineNo);
        item.OnFarmEfficiency = rows.Number(w, ofe, lineNo, true);
        const double flagValue = rows.Number(w, flag, lineNo, true);
        item.DeficiencyFlag = std::isnan(flagValue) ? kFarmMissing : double(rows.Integer(w, flag, lineNo));
        for (std::size_t pos : initial) item.InitialValues.push_back(rows.Number(w, pos, lineNo, true));
        for (std::size_t pos : final) item.FinalValues.push_back(rows.Number(w, pos, lineNo, true));
        int index = file.FarmIndex(number);
        if (index < 0) {
            file.Farms.push_back(TFarmSupplyDeficiency{number, {}});
            index = int(file.Farms.size()) - 1;
        }
        file.Farms[std::size_t(index)].Items.push_back(std::move(item));
    }
}

std::vector<std::string> MatchHeaderToFields(const std::vector<std::string>& words, std::size_t fields)
{
    std::vector<std::string> names = words;
    auto isSuffix = [](const std::string& w) {
        const std::string upper = UpperCase(w);
        return upper == "ID" || upper == "NO." || upper == "NO" || upper == "NUMBER" || upper == "#";
    };
    for (std::size_t i = 1; names.size() > fields && i < names.size();) {
        if (isSuffix(names[i])) {
            names[i - 1] += "-" + names[i];
            names.erase(names.begin() + std::ptrdiff_t(i));
        } else {
            ++i;
        }
    }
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
    if (first.empty()) return;
    const Words names = MatchHeaderToFields(headerWords, first.size());

    // The ID: the first column after period and step whose name holds "ID"
    // (else the third); the time: a column named like a time (else the last).
    std::size_t idColumn = std::string::npos, timeColumn = std::string::npos;
    for (std::size_t i = 2; i < names.size() && idColumn == std::string::npos; ++i)
        if (UpperCase(names[i]).find("ID") != std::string::npos) idColumn = i;
    if (idColumn == std::string::npos) idColumn = std::min<std::size_t>(2, names.size() - 1);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string upper = UpperCase(names[i]);
        if (i != idColumn && upper.find("TIME") != std::string::npos && upper.find("DELT") == std::string::npos)
            timeColumn = i;
    }
    if (timeColumn == std::string::npos) timeColumn = names.size() - 1;
    if (timeColumn == idColumn) rows.Fail(headerLine, "the table has no time column");
    file.IdName = names[idColumn];
    file.TimeUnit = names[timeColumn];
    std::vector<std::size_t> positions;
    static const char* const kSkip[] = {"PER", "STP", "KPER", "KSTP", "LAY", "LAYER", "ROW", "COL", "COLUMN"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i == idColumn || i == timeColumn) continue;
        const std::string upper = UpperCase(names[i]);
        if (std::find(std::begin(kSkip), std::end(kSkip), upper) != std::end(kSkip)) continue;
        if (upper.size() >= 2 && upper.compare(upper.size() - 2, 2, "ID") == 0) continue;  // other IDs
        if (IsDateWord(names[i])) {
            file.HasDates = true;
            continue;
        }
        if (!IsNumber(first[i])) continue;  // text columns are not charted
        positions.push_back(i);
        file.Names[int(FarmColumnKind::In)].push_back(names[i]);
    }
    auto readRow = [&](const Words& w, int lineNo) {
        const int number = rows.Integer(w, idColumn, lineNo);
        TDetailedFarmBudgetItem item;
        item.Time = rows.Number(w, timeColumn, lineNo);
        for (std::size_t pos : positions) item.Values[0].push_back(rows.Number(w, pos, lineNo));
        int index = file.FarmIndex(number);
        if (index < 0) {
            file.Farms.push_back(TDetailedFarmBudget{number, {}});
            index = int(file.Farms.size()) - 1;
        }
        file.Farms[std::size_t(index)].Items.push_back(std::move(item));
    };
    readRow(first, firstLine);
    while (r.ReadLine(line)) {
        const Words w = SplitToStrings(line);
        if (w.empty()) continue;
        readRow(w, r.LineNumber());
    }
}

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
        if (kind == FarmColumnKind::Discrepancy) sum /= double(farmIndexes.size());
        points.emplace_back(item.Time, sum);
    }
    return points;
}

}  // namespace quillon
