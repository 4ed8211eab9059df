#include "budgets/reading/BudgetExport.h"

#include <unordered_map>
#include <unordered_set>

#include "common/TextUtil.h"

namespace quillon {

namespace {

// Each name once, compared without regard to case, in order of appearance.
class TDistinctNames {
public:
    // `name` must outlive this object (it is a budget's own text).
    bool Add(const std::string& name)
    {
        // Most names repeat exactly in every budget: no upper-case copy for those.
        if (!m_exact.insert(name).second) return false;
        if (!m_seen.insert(UpperCase(name)).second) return false;
        m_names.push_back(name);
        return true;
    }
    // A term's name: names are kept once, so an exact repeat is found by
    // its address.
    bool Add(TTermName name)
    {
        if (!m_terms.insert(&name.str()).second) return false;
        return Add(name.str());
    }
    std::vector<std::string>& Names() { return m_names; }

private:
    std::unordered_set<const std::string*> m_terms;
    std::unordered_set<std::string_view> m_exact;
    std::unordered_set<std::string> m_seen;
    std::vector<std::string> m_names;
};

// Columns by name: the names of budget terms are kept once, so looking one
// up is looking up an address.
using TColumns = std::unordered_map<const std::string*, std::size_t>;

// The printed value of every column of one side of a budget: the first item
// of each column's name (exactly), "0" where the budget lacks it.
void AppendValues(std::string& out, const TBudgetItemList& items, const TColumns& columns, std::size_t columnCount,
                  TItemColumns& layout, std::vector<const TPrintedValue*>& row)
{
    row.assign(columnCount, nullptr);
    const std::vector<int>& where = layout.Of(items, [&](const std::string* name) {
        auto it = columns.find(name);
        return it == columns.end() ? -1 : int(it->second);
    });
    for (std::size_t i = 0; i < items.size(); ++i)
        if (where[i] >= 0 && !row[std::size_t(where[i])]) row[std::size_t(where[i])] = &items[i].Value;
    // Written in place: a gigabyte listing's table holds millions of values.
    std::size_t room = 0;
    for (const TPrintedValue* value : row) room += 1 + (value ? value->MaxSize() : 1);
    const std::size_t at = out.size();
    out.resize(at + room);
    char* p = out.data() + at;
    for (const TPrintedValue* value : row) {
        *p++ = '\t';
        if (value)
            p = value->WriteTo(p);
        else
            *p++ = '0';
    }
    out.resize(std::size_t(p - out.data()));
}

TColumns ColumnsOf(const std::vector<std::string>& names)
{
    TColumns columns;
    columns.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) columns.emplace(&TTermName(names[i]).str(), i);
    return columns;
}

}  // namespace

std::vector<std::string> BudgetZones(const TBudgetList& budgets)
{
    TDistinctNames zones;
    for (const auto& b : budgets) zones.Add(b->Title);
    return std::move(zones.Names());
}

std::vector<std::string> ZoneItemNames(const TBudgetList& budgets, const std::string& zone,
                                       TBudgetItemList TBudget::*side)
{
    TDistinctNames names;
    TItemColumns before;  // a list named as the one before adds no name
    for (const auto& b : budgets) {
        if (b->Title != zone) continue;
        const TBudgetItemList& items = (*b).*side;
        if (before.Seen(items)) continue;
        for (const auto& item : items) names.Add(item.Name);
    }
    return std::move(names.Names());
}

std::vector<std::string> ZoneItemNames(const TBudgetList& budgets, const std::string& zone, bool inItems)
{
    return ZoneItemNames(budgets, zone, inItems ? &TBudget::InItems : &TBudget::OutItems);
}

void WriteBudgetExport(const TBudgetList& budgets, const std::vector<std::string>& zones,
                       const TBudgetColumnCaptions& captions, const std::function<void(std::string_view)>& sink)
{
    constexpr std::size_t kPiece = 1 << 20;
    std::string out;
    out.reserve(kPiece + 64 * 1024);
    // The Time column is there when the first budget has a time; every row
    // then fills it (empty where a budget has none) so the columns stay in line.
    const bool timeColumn = !budgets.empty() && !budgets.front()->Time.empty();
    for (const std::string& zone : zones) {
        const std::vector<std::string> inNames = ZoneItemNames(budgets, zone, true);
        const std::vector<std::string> outNames = ZoneItemNames(budgets, zone, false);
        const auto inColumns = ColumnsOf(inNames);
        const auto outColumns = ColumnsOf(outNames);
        std::vector<const TPrintedValue*> row;
        TItemColumns inLayout, outLayout;
        const bool velda = zone.find("VELDA") != std::string::npos;
        const bool pelix = zone.find("PELIX") != std::string::npos;
        out += kLineEnd;
        out += zone;
        out += kLineEnd;
        bool headerWritten = false;
        for (const auto& b : budgets) {
            if (b->Title != zone) continue;
            if (!headerWritten) {
                headerWritten = true;
                out += velda ? "Time Step" : "Stress Period\tTime Step";
                if (!velda && timeColumn) out += "\tTime";
                if (pelix) out += "\tTransport Step\tTime";
                for (const std::string& n : inNames) out += "\tIn: " + n;
                for (const std::string& n : outNames) out += "\tOut: " + n;
                if (pelix) out += "\t" + captions.Decay + "\t" + captions.StoredMass;
                out += "\t" + captions.InOut + "\t" + captions.Discrepancy;
                out += kLineEnd;
            }
            if (velda) {
                out += b->TimeStep;
            } else {
                out += b->StressPeriod + "\t" + b->TimeStep;
                if (timeColumn) out += "\t" + b->Time;
            }
            if (pelix) out += "\t" + b->TransportStep.str() + "\t" + b->Time;
            AppendValues(out, b->InItems, inColumns, inNames.size(), inLayout, row);
            AppendValues(out, b->OutItems, outColumns, outNames.size(), outLayout, row);
            if (pelix) out += "\t" + b->Decay.str() + "\t" + b->StoredMass.str();
            out += "\t" + b->InMinusOut + "\t" + b->PercentDiscrepancy;
            out += kLineEnd;
            if (out.size() >= kPiece) {
                sink(out);
                out.clear();
            }
        }
    }
    if (!out.empty()) sink(out);
}

std::string BudgetExportText(const TBudgetList& budgets, const std::vector<std::string>& zones,
                             const TBudgetColumnCaptions& captions)
{
    std::string text;
    WriteBudgetExport(budgets, zones, captions, [&](std::string_view piece) { text += piece; });
    return text;
}

std::string ProposedExportName(const std::string& listing)
{
    const size_t slash = listing.find_last_of("/\\");
    const std::string dir = slash == std::string::npos ? std::string() : listing.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? listing : listing.substr(slash + 1);
    if (const size_t dot = name.find('.'); dot != std::string::npos) name.resize(dot);
    return dir + name + ".txt";
}

}  // namespace quillon
