#include "budgets/reading/BudgetExport.h"

#include "common/TextUtil.h"

namespace quillon {

namespace {

bool ContainsNoCase(const std::vector<std::string>& names, const std::string& name)
{
    for (const std::string& n : names)
        if (EqualsNoCase(n, name)) return true;
    return false;
}

}  // namespace

std::vector<std::string> BudgetZones(const TBudgetList& budgets)
{
    std::vector<std::string> zones;
    for (const auto& b : budgets)
        if (!ContainsNoCase(zones, b->Title)) zones.push_back(b->Title);
    return zones;
}

std::vector<std::string> ZoneItemNames(const TBudgetList& budgets, const std::string& zone, bool inItems)
{
    std::vector<std::string> names;
    for (const auto& b : budgets) {
        if (b->Title != zone) continue;
        for (const auto& item : inItems ? b->InItems : b->OutItems)
            if (!ContainsNoCase(names, item->Name)) names.push_back(item->Name);
    }
    return names;
}

std::string BudgetExportText(const TBudgetList& budgets, const std::vector<std::string>& zones,
                             const TBudgetColumnCaptions& captions)
{
    std::string out;
    // The Time column is there when the first budget has a time; every row
    // then fills it (empty where a budget has none) so the columns stay in line.
    const bool timeColumn = !budgets.empty() && !budgets.front()->Time.empty();
    for (const std::string& zone : zones) {
        const std::vector<std::string> inNames = ZoneItemNames(budgets, zone, true);
        const std::vector<std::string> outNames = ZoneItemNames(budgets, zone, false);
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
            if (pelix) out += "\t" + b->TransportStep + "\t" + b->Time;
            for (const std::string& n : inNames) {
                const TBudgetItem* item = b->FindInItem(n);
                out += "\t" + (item ? item->Value : std::string("0"));
            }
            for (const std::string& n : outNames) {
                const TBudgetItem* item = b->FindOutItem(n);
                out += "\t" + (item ? item->Value : std::string("0"));
            }
            if (pelix) out += "\t" + b->Decay + "\t" + b->StoredMass;
            out += "\t" + b->InMinusOut + "\t" + b->PercentDiscrepancy;
            out += kLineEnd;
        }
    }
    return out;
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
