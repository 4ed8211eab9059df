/*
 * Reads the comma-separated zone-budget outputs: SectabCsvLayout picks the layout from the first
 * line, and ReadSectabCsv dispatches on it. The block layout is walked line by line, with one
 * budget per zone caption for each "Time Step" block. The two row layouts first turn the header
 * into a RowColumns map, and ReadRows then makes one budget per data line from it. Fields splits
 * and trims every line, SingleBlanks and ZoneNumber normalise names, and zone-to-zone columns
 * become terms named "Zone a to b".
 */
#include "budgets/reading/SectabCsvReader.h"

#include <string>
#include <vector>

#include "budgets/reading/BudgetText.h"
#include "common/TextUtil.h"

namespace quillon {

namespace {

// The fields of a line, each trimmed; a trailing empty field (the line ends
// with a comma) is dropped.
std::vector<std::string> Fields(std::string_view line)
{
    // An empty line gives one empty field; "a,b," gives "a" and "b", but "a,," keeps one empty
    // field, and "," gives a single empty field.
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        std::size_t comma = line.find(',', start);
        std::string_view field =
            line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        fields.emplace_back(Trim(field));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    if (fields.size() > 1 && fields.back().empty()) fields.pop_back();
    return fields;
}

// Runs of blanks inside a name become one blank ("Zone   2 to   1" -> "Zone 2 to 1").
std::string SingleBlanks(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    // Trimming first keeps no blanks at either end; only spaces are merged, so tabs stay.
    for (char c : Trim(text)) {
        if (c == ' ' && !out.empty() && out.back() == ' ') continue;
        out += c;
    }
    return out;
}

// The number in a zone caption or field: "ZONE   1" -> "1", " 3" -> "3".
std::string ZoneNumber(std::string_view text)
{
    std::string_view t = Trim(text);
    // The prefix is matched without regard to case; a text without it is only trimmed.
    if (StartsWithNoCase(t, "ZONE")) t = Trim(t.substr(4));
    return std::string(t);
}

// "FROM ZONE 2" -> "2" when text names a zone-to-zone column of that kind.
bool ZoneColumn(std::string_view text, std::string_view kind, std::string& zone)
{
    std::string name = SingleBlanks(text);
    // Blanks are merged first, so "FROM   ZONE  2" matches; the prefix ends in a blank, and an
    // empty zone after it is rejected.
    std::string prefix = std::string(kind) + " ZONE ";
    if (!StartsWithNoCase(name, prefix)) return false;
    zone = Trim(std::string_view(name).substr(prefix.size()));
    return !zone.empty();
}

TBudget* AddZoneBudget(TBudgetList& budgets, const std::string& zone)
{
    return AddBudget(budgets, "RATES Zone " + zone);
}

std::string FieldAt(const std::vector<std::string>& fields, std::size_t i)
{
    // A row shorter than the header gives empty values instead of failing.
    return i < fields.size() ? fields[i] : std::string();
}

// Blocks: "Time Step, N,Stress Period, M,Sim. Time, T,<title>," then zone
// captions, ", IN, IN", term rows to "Total IN", ", OUT, OUT", term rows to
// "Total OUT", then "IN - OUT" and "Percent Error".
void ReadBlocks(TLineReader& r, TBudgetList& budgets)
{
    int line = 0;
    const int count = r.LineCount();
    while (line < count) {
        std::vector<std::string> head = Fields(r.GetLine(line));
        // Lines before the first "Time Step" line, and any between blocks, are skipped.
        if (head.empty() || !EqualsNoCase(head[0], "Time Step")) {
            ++line;
            continue;
        }
        std::string step = FieldAt(head, 1), period, time;
        // Labels are read as label-value pairs, so a label in the last field is ignored.
        for (std::size_t i = 2; i + 1 < head.size(); ++i) {
            if (EqualsNoCase(head[i], "Stress Period")) period = head[i + 1];
            if (EqualsNoCase(head[i], "Sim. Time")) time = head[i + 1];
        }
        ++line;
        // A block header on the last line adds no budgets.
        if (line >= count) break;
        std::vector<std::string> captions = Fields(r.GetLine(line));
        std::vector<TBudget*> zones;
        // Field 0 of the caption line is skipped; ", ZONE 1, ZONE 2" adds "RATES Zone 1" and
        // "RATES Zone 2", which share step, period and time.
        for (std::size_t i = 1; i < captions.size(); ++i) {
            TBudget* b = AddZoneBudget(budgets, ZoneNumber(captions[i]));
            b->StressPeriod = period;
            b->TimeStep = step;
            b->Time = time;
            zones.push_back(b);
        }
        ++line;
        // Rows up to the next block: a row with an empty first field switches
        // to its side ("IN" or "OUT"); the rest are terms or totals.
        bool in = true;
        for (; line < count; ++line) {
            std::vector<std::string> row = Fields(r.GetLine(line));
            // Blank lines and lines holding a lone empty field are passed over.
            if (row.empty() || (row.size() == 1 && row[0].empty())) continue;
            if (EqualsNoCase(row[0], "Time Step")) break;
            if (row[0].empty()) {
                in = row.size() < 2 || !StartsWithNoCase(row[1], "OUT");
                continue;
            }
            const std::string name = SingleBlanks(row[0]);
            for (std::size_t z = 0; z < zones.size(); ++z) {
                std::string value = FieldAt(row, z + 1);
                TBudget* b = zones[z];
                // Only the difference and the percentage are taken apart, so "Total IN" and "Total
                // OUT" rows are added as terms of their side.
                if (EqualsNoCase(name, "IN - OUT") || EqualsNoCase(name, "IN-OUT"))
                    b->InMinusOut = value;
                else if (EqualsNoCase(name, "Percent Error") || EqualsNoCase(name, "Percent Discrepancy"))
                    b->PercentDiscrepancy = value;
                else if (in)
                    b->AddIn(name, value);
                else
                    b->AddOut(name, value);
            }
        }
    }
}

// One row per zone and time under a header naming the columns.
struct RowColumns {
    // A value of -1 means that column is absent from the header.
    int time = -1, period = -1, step = -1, zone = -1, inMinusOut = -1, percent = -1;
    struct Term {
        int column;
        std::string name;
        bool in;
        bool total;
        std::string fromZone, toZone;  // zone-to-zone columns
    };
    std::vector<Term> terms;
};

RowColumns RowLayoutColumns(const std::vector<std::string>& header)
{
    RowColumns c;
    // Plain columns before "Total IN" are in terms and those after it are out terms.
    bool afterTotalIn = false;
    for (std::size_t i = 0; i < header.size(); ++i) {
        const std::string& h = header[i];
        const int col = int(i);
        std::string other;
        // Exact names are tried before zone-to-zone columns and totals, and any header left over
        // becomes a term.
        if (EqualsNoCase(h, "TOTIM"))
            c.time = col;
        else if (EqualsNoCase(h, "PERIOD"))
            c.period = col;
        else if (EqualsNoCase(h, "STEP"))
            c.step = col;
        else if (EqualsNoCase(h, "ZONE"))
            c.zone = col;
        else if (EqualsNoCase(h, "IN-OUT") || EqualsNoCase(h, "IN - OUT"))
            c.inMinusOut = col;
        else if (EqualsNoCase(h, "Percent Error"))
            c.percent = col;
        else if (ZoneColumn(h, "FROM", other))
            c.terms.push_back({col, {}, true, false, other, {}});
        else if (ZoneColumn(h, "TO", other))
            c.terms.push_back({col, {}, false, false, {}, other});
        else if (EqualsNoCase(h, "Total IN")) {
            c.terms.push_back({col, SingleBlanks(h), true, true, {}, {}});
            afterTotalIn = true;
        } else if (EqualsNoCase(h, "Total Out"))
            c.terms.push_back({col, SingleBlanks(h), false, true, {}, {}});
        else
            c.terms.push_back({col, SingleBlanks(h), !afterTotalIn, false, {}, {}});
    }
    return c;
}

RowColumns NewestLayoutColumns(const std::vector<std::string>& header)
{
    RowColumns c;
    for (std::size_t i = 0; i < header.size(); ++i) {
        const std::string& h = header[i];
        const int col = int(i);
        std::string other;
        // The suffix must be shorter than the header, so a bare "-IN" is no term; "WELLS-IN" gives
        // the term "WELLS".
        auto endsWith = [&](std::string_view suffix) {
            return h.size() > suffix.size() &&
                   EqualsNoCase(std::string_view(h).substr(h.size() - suffix.size()), suffix);
        };
        if (EqualsNoCase(h, "totim"))
            c.time = col;
        else if (EqualsNoCase(h, "kper"))
            c.period = col;
        else if (EqualsNoCase(h, "kstp"))
            c.step = col;
        else if (EqualsNoCase(h, "zone"))
            c.zone = col;
        else if (ZoneColumn(h, "FROM", other))
            c.terms.push_back({col, {}, true, false, other, {}});
        else if (ZoneColumn(h, "TO", other))
            c.terms.push_back({col, {}, false, false, {}, other});
        else if (endsWith("-IN"))
            c.terms.push_back({col, SingleBlanks(h.substr(0, h.size() - 3)), true, false, {}, {}});
        else if (endsWith("-OUT"))
            c.terms.push_back({col, SingleBlanks(h.substr(0, h.size() - 4)), false, false, {}, {}});
    }
    return c;
}

void ReadRows(TLineReader& r, TBudgetList& budgets, const RowColumns& c, bool newest)
{
    const int count = r.LineCount();
    for (int line = 1; line < count; ++line) {
        std::string_view text = r.GetLine(line);
        if (Trim(text).empty()) continue;
        std::vector<std::string> row = Fields(text);
        // Without a zone column every row becomes "RATES Zone " with an empty number.
        const std::string zone = ZoneNumber(c.zone >= 0 ? FieldAt(row, std::size_t(c.zone)) : std::string());
        TBudget* b = AddZoneBudget(budgets, zone);
        if (c.period >= 0) b->StressPeriod = FieldAt(row, std::size_t(c.period));
        if (c.step >= 0) b->TimeStep = FieldAt(row, std::size_t(c.step));
        if (c.time >= 0) b->Time = FieldAt(row, std::size_t(c.time));
        if (newest) {
            // This layout prints neither totals nor the difference.
            b->InMinusOut.clear();
            b->PercentDiscrepancy.clear();
        }
        // In the newest layout both fields stay empty, because NewestLayoutColumns never sets
        // inMinusOut or percent.
        if (c.inMinusOut >= 0) b->InMinusOut = FieldAt(row, std::size_t(c.inMinusOut));
        if (c.percent >= 0) b->PercentDiscrepancy = FieldAt(row, std::size_t(c.percent));
        // Zone-to-zone flows go before the totals, as the listing prints them.
        std::vector<std::pair<std::string, std::string>> inFlows, outFlows;
        for (const auto& t : c.terms) {
            std::string value = FieldAt(row, std::size_t(t.column));
            if (!t.fromZone.empty())
                inFlows.emplace_back("Zone " + t.fromZone + " to " + zone, value);
            else if (!t.toZone.empty())
                outFlows.emplace_back("Zone " + zone + " to " + t.toZone, value);
        }
        bool inFlowsAdded = false, outFlowsAdded = false;
        for (const auto& t : c.terms) {
            if (!t.fromZone.empty() || !t.toZone.empty()) continue;
            std::string value = FieldAt(row, std::size_t(t.column));
            // The flows go just before the first in total; for zone 1 the header
            // "TOTIM,PERIOD,STEP,ZONE,WELLS,FROM ZONE 2,Total IN" gives the in items WELLS, "Zone
            // 2 to 1" and "Total IN".
            if (t.total && t.in && !inFlowsAdded) {
                for (auto& [n, v] : inFlows) b->AddIn(n, v);
                inFlowsAdded = true;
            }
            if (t.total && !t.in && !outFlowsAdded) {
                for (auto& [n, v] : outFlows) b->AddOut(n, v);
                outFlowsAdded = true;
            }
            if (t.in)
                b->AddIn(t.name, value);
            else
                b->AddOut(t.name, value);
        }
        // With no total column, as in the newest layout, the flows follow the other terms.
        if (!inFlowsAdded)
            for (auto& [n, v] : inFlows) b->AddIn(n, v);
        if (!outFlowsAdded)
            for (auto& [n, v] : outFlows) b->AddOut(n, v);
    }
}

}  // namespace

TSectabCsvLayout SectabCsvLayout(std::string_view firstLine)
{
    std::vector<std::string> fields = Fields(firstLine);
    // A line with fewer than two fields is none of the layouts.
    if (fields.size() < 2) return TSectabCsvLayout::None;
    // "Stress Period" is matched on the raw line and with case, while the first field is compared
    // without case.
    if (EqualsNoCase(fields[0], "Time Step") && firstLine.find("Stress Period") != std::string_view::npos)
        return TSectabCsvLayout::Blocks;
    // Since case is ignored, the two row layouts differ only in whether the second field is
    // "PERIOD" or "kstp".
    if (fields.size() >= 4 && EqualsNoCase(fields[0], "TOTIM") && EqualsNoCase(fields[1], "PERIOD"))
        return TSectabCsvLayout::Rows;
    if (fields.size() >= 4 && EqualsNoCase(fields[0], "totim") && EqualsNoCase(fields[1], "kstp"))
        return TSectabCsvLayout::Newest;
    return TSectabCsvLayout::None;
}

void ReadSectabCsv(TBudgetFile& file)
{
    TLineReader& r = file.LineReader;
    if (r.LineCount() == 0) return;
    switch (SectabCsvLayout(r.GetLine(0))) {
        case TSectabCsvLayout::Blocks:
            ReadBlocks(r, file.Budgets);
            break;
        case TSectabCsvLayout::Rows:
            ReadRows(r, file.Budgets, RowLayoutColumns(Fields(r.GetLine(0))), false);
            break;
        case TSectabCsvLayout::Newest:
            ReadRows(r, file.Budgets, NewestLayoutColumns(Fields(r.GetLine(0))), true);
            break;
        case TSectabCsvLayout::None:
            break;
    }
    // Each zone at each time gets the same title pattern, so titles repeat once per time before
    // this call over the whole list.
    DistinguishRepeatedNames(file.Budgets);
}

}  // namespace quillon
