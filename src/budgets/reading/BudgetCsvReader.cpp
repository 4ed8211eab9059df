#include "budgets/reading/BudgetCsvReader.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "budgets/reading/BudgetText.h"
#include "budgets/reading/ReadFile.h"
#include "budgets/reading/SourceSniff.h"
#include "common/Errors.h"
#include "common/FileAccess.h"
#include "common/NumberText.h"
#include "common/RunTime.h"
#include "common/TextUtil.h"

namespace quillon {

namespace {

constexpr std::string_view kTimeColumn = "time";
constexpr std::string_view kTotalInColumn = "TOTAL_IN";
constexpr std::string_view kTotalOutColumn = "TOTAL_OUT";
constexpr std::string_view kPercentColumn = "PERCENT_DIFFERENCE";
constexpr std::string_view kInSuffix = "_IN";
constexpr std::string_view kOutSuffix = "_OUT";

// The fields of a line, each trimmed; a trailing empty field (the line ends
// with a comma) is dropped.
std::vector<std::string_view> Fields(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = line.find(',', start);
        fields.push_back(Trim(line.substr(start, comma == std::string_view::npos ? comma : comma - start)));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    if (fields.size() > 1 && fields.back().empty()) fields.pop_back();
    return fields;
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix)
{
    return text.size() > suffix.size() && EqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

struct CsvTerm {
    std::string name;         // as the listing names the term
    std::string alternative;  // the name with its package, for a repeated name ("RCH (RCH-ZONE_2)")
};

struct CsvHeader {
    std::vector<std::string> columns;  // as printed, for messages
    std::vector<CsvTerm> in, out;
    bool labelled = false;  // terms carry package labels: a model's budget
};

// "RCH(RCH-ZONE_2)" -> name "RCH", alternative "RCH (RCH-ZONE_2)";
// "RAINFALL" -> name "RAINFALL".
CsvTerm SplitLabel(std::string_view text, bool& labelled)
{
    CsvTerm term;
    const std::size_t open = text.rfind('(');
    if (text.size() > 2 && text.back() == ')' && open != std::string_view::npos && open > 0) {
        term.name = std::string(Trim(text.substr(0, open)));
        const std::string_view label = Trim(text.substr(open + 1, text.size() - open - 2));
        if (!term.name.empty() && !label.empty()) {
            term.alternative = term.name + " (" + std::string(label) + ")";
            labelled = true;
            return term;
        }
    }
    term.name = std::string(text);
    return term;
}

bool ParseHeader(std::string_view line, CsvHeader& header)
{
    const std::vector<std::string_view> fields = Fields(line);
    const std::size_t n = fields.size();
    if (n < 4 || !EqualsNoCase(fields[0], kTimeColumn) || !EqualsNoCase(fields[n - 3], kTotalInColumn) ||
        !EqualsNoCase(fields[n - 2], kTotalOutColumn) || !EqualsNoCase(fields[n - 1], kPercentColumn))
        return false;
    // Every term In, then every term Out.
    bool outSide = false;
    for (std::size_t i = 1; i + 3 < n; ++i) {
        const std::string_view f = fields[i];
        if (EndsWithNoCase(f, kOutSuffix)) {
            outSide = true;
            header.out.push_back(SplitLabel(Trim(f.substr(0, f.size() - kOutSuffix.size())), header.labelled));
        } else if (EndsWithNoCase(f, kInSuffix) && !outSide) {
            header.in.push_back(SplitLabel(Trim(f.substr(0, f.size() - kInSuffix.size())), header.labelled));
        } else {
            return false;
        }
    }
    for (const CsvTerm& t : header.in)
        if (t.name.empty()) return false;
    for (const CsvTerm& t : header.out)
        if (t.name.empty()) return false;
    header.columns.assign(fields.begin(), fields.end());
    return true;
}

// The names the listing gives the terms of one side: a name printed again
// takes its package ("RCH (RCH-ZONE_2)"), then the total.
std::vector<std::string> SideNames(const std::vector<CsvTerm>& terms, const char* total)
{
    TBudgetItemList items;
    std::vector<std::string> alternatives;
    for (const CsvTerm& t : terms) {
        items.emplace_back(t.name, std::string());
        alternatives.push_back(t.alternative);
    }
    DistinguishRepeatedNames(items, alternatives);
    std::vector<std::string> names;
    for (const TBudgetItem& item : items) names.push_back(item.Name);
    names.emplace_back(total);
    return names;
}

std::string Quoted(std::string_view text)
{
    return "\"" + std::string(text) + "\"";
}

class CsvRowReader {
public:
    CsvRowReader(const TLineReader& reader, const CsvHeader& header) : m_reader(reader), m_header(header) {}

    // The value text of every field of line (0-based), checked; raises
    // EConvertError naming the file, the line and the column of the fault.
    void Read(std::string_view text, int line, std::vector<std::string>& values, std::vector<double>& numbers)
    {
        const std::vector<std::string_view> fields = Fields(text);
        const std::size_t expected = m_header.columns.size();
        if (fields.size() < expected)
            Fail(line, fields.size(),
                 "no value for " + Quoted(m_header.columns[fields.size()]) + " (the row has " +
                     std::to_string(fields.size()) + " of the " + std::to_string(expected) +
                     " values the header names)");
        if (fields.size() > expected)
            Fail(line, expected, "a value beyond the " + std::to_string(expected) + " columns the header names");
        values.resize(expected);
        numbers.resize(expected);
        for (std::size_t i = 0; i < expected; ++i) {
            if (ReadNumber(fields[i], values[i], numbers[i])) continue;
            if (fields[i].empty()) Fail(line, i, "no value for " + Quoted(m_header.columns[i]));
            Fail(line, i, Quoted(fields[i]) + " for " + Quoted(m_header.columns[i]) + " is not a number");
        }
    }

private:
    // Number text in the Fortran general form, kept as printed unless the
    // charts could not read it back (an exponent printed without its letter).
    static bool ReadNumber(std::string_view field, std::string& value, double& number)
    {
        if (EqualsNoCase(field, "NaN")) {
            value = std::string(field);
            number = std::nan("");
            return true;
        }
        if (!TryModelStrToFloat(field, number)) return false;
        value = std::string(field);
        try {
            BudgetTextToFloat(value);
        } catch (const EConvertError&) {
            value = FloatToStrShortest(number);
        }
        return true;
    }

    [[noreturn]] void Fail(int line, std::size_t column, const std::string& what) const
    {
        throw EConvertError("The budget file " + Quoted(m_reader.FileName()) + ", line " + std::to_string(line + 1) +
                            ", column " + std::to_string(column + 1) + ": " + what + ".");
    }

    const TLineReader& m_reader;
    const CsvHeader& m_header;
};

// Total in less total out, without the noise of the subtraction below the
// 13th digit of the larger total ("0.01", not "0.00999999999999979").
std::string Difference(double in, double out)
{
    double d = in - out;
    const double scale = std::max(std::fabs(in), std::fabs(out));
    if (std::isfinite(d) && scale > 0 && std::isfinite(scale)) {
        const double unit = std::pow(10.0, std::floor(std::log10(scale)) - 12);
        if (unit > 0 && std::isfinite(d / unit)) d = std::round(d / unit) * unit;
    }
    return FloatToStrG15(d);
}

std::string FileNameOnly(const std::string& path)
{
    return Utf8FromPath(PathFromUtf8(path).filename());
}

std::string UpToFirstDot(std::string_view name)
{
    return std::string(name.substr(0, name.find('.')));
}

// The unit stated in the first part of a listing, where the model states it
// with its set-up; "" when absent or unreadable.
std::string StatedTimeUnit(const std::string& listing)
{
    std::string head;
    try {
        head = ReadFileHead(listing, kSniffBytes);
    } catch (const EInOutError&) {
        return {};
    }
    return TimeUnitInText(head);
}

}  // namespace

bool IsAquilexBudgetCsv(std::string_view firstLine)
{
    CsvHeader header;
    return ParseHeader(firstLine, header);
}

bool IsAquilexBudgetCsvFile(const std::string& fileName)
{
    // Only the header line is read, not the head of a listing of gigabytes.
    try {
        return IsAquilexBudgetCsv(ReadFirstLine(fileName, kSniffBytes));
    } catch (const EInOutError&) {
        return false;
    }
}

std::string TimeUnitOfListingBeside(const std::string& budgetFile)
{
    const std::string base = UpToFirstDot(FileNameOnly(budgetFile));
    if (base.empty()) return {};
    std::vector<TFolderEntry> listings;
    for (TFolderEntry& entry : RegularFilesBeside(budgetFile)) {
        const std::size_t dot = entry.name.rfind('.');
        if (dot == std::string::npos || !EqualsNoCase(UpToFirstDot(entry.name), base)) continue;
        const std::string_view extension = std::string_view(entry.name).substr(dot);
        if (!EqualsNoCase(extension, ".lst") && !EqualsNoCase(extension, ".list") && !EqualsNoCase(extension, ".out"))
            continue;
        if (SameFileNamed(entry.path, budgetFile)) continue;
        listings.push_back(std::move(entry));
    }
    std::sort(listings.begin(), listings.end(),
              [](const TFolderEntry& a, const TFolderEntry& b) { return a.name < b.name; });
    for (const TFolderEntry& listing : listings) {
        std::string unit = StatedTimeUnit(listing.path);
        if (!unit.empty()) return unit;
    }
    return {};
}

void ReadAquilexBudgetCsv(TBudgetFile& file, const TTimeUnitQuery& askTimeUnit)
{
    TLineReader& r = file.LineReader;
    const int count = r.LineCount();
    CsvHeader header;
    if (count == 0 || !ParseHeader(r.GetLine(0), header)) return;

    file.TimeUnit = TimeUnitOfListingBeside(r.FileName());
    if (file.TimeUnit.empty() && askTimeUnit) file.TimeUnit = askTimeUnit();

    const std::string title = header.labelled ? std::string(kBudgetCsvModelTitle) : FileNameOnly(r.FileName());
    const std::vector<std::string> inNames = SideNames(header.in, "TOTAL IN");
    const std::vector<std::string> outNames = SideNames(header.out, "TOTAL OUT");
    // Columns: time, the In terms, the Out terms, total in, total out, percent.
    const std::size_t firstOut = 1 + header.in.size();
    const std::size_t totalIn = firstOut + header.out.size();

    CsvRowReader rows(r, header);
    std::vector<std::string> values;
    std::vector<double> numbers;
    for (int line = 1; line < count; ++line) {
        const std::string_view text = r.GetLine(line);
        if (Trim(text).empty()) continue;
        rows.Read(text, line, values, numbers);
        TBudget* b = AddBudget(file.Budgets, title);
        // The time in its shortest form: it names the row in lists and titles
        // ("Time: 3.5", not "Time: 3.500000000000000").
        b->Time = std::isfinite(numbers[0]) ? FloatToStrShortest(numbers[0]) : values[0];
        b->StressPeriod.clear();
        b->TimeStep.clear();
        b->InItems.reserve(inNames.size());
        b->OutItems.reserve(outNames.size());
        for (std::size_t i = 0; i < header.in.size(); ++i) b->AddIn(inNames[i], values[1 + i]);
        b->AddIn(inNames.back(), values[totalIn]);
        for (std::size_t i = 0; i < header.out.size(); ++i) b->AddOut(outNames[i], values[firstOut + i]);
        b->AddOut(outNames.back(), values[totalIn + 1]);
        b->InMinusOut = Difference(numbers[totalIn], numbers[totalIn + 1]);
        b->PercentDiscrepancy = values[totalIn + 2];
    }
}

}  // namespace quillon
