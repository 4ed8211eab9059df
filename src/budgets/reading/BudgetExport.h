#pragma once
// The tab-delimited text of all budgets, zone by zone, as the "Water
// Budgets" window saves it. Values are written as the file printed them.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "budgets/reading/Budget.h"

namespace quillon {

// Captions of the four check boxes, which head their columns.
struct TBudgetColumnCaptions {
    std::string Decay = "Source-Term Decay";
    std::string StoredMass = "Stored Mass";
    std::string InOut = "IN - OUT";
    std::string Discrepancy = "Percent Discrepancy";
};

// Distinct titles of the budgets in list order (compared without regard to case).
std::vector<std::string> BudgetZones(const TBudgetList& budgets);

// The item names of one side (In, Out or Net items) of a zone's budgets,
// each once (compared without regard to case), in list order.
std::vector<std::string> ZoneItemNames(const TBudgetList& budgets, const std::string& zone,
                                       TBudgetItemList TBudget::*side);
// In (or Out) item names of a zone's budgets.
std::vector<std::string> ZoneItemNames(const TBudgetList& budgets, const std::string& zone, bool inItems);

// The export written to `sink` in pieces of whole lines, about a megabyte
// each: a gigabyte listing's table need not stand in memory whole.
void WriteBudgetExport(const TBudgetList& budgets, const std::vector<std::string>& zones,
                       const TBudgetColumnCaptions& captions, const std::function<void(std::string_view)>& sink);

// The whole export, CR LF line ends.
std::string BudgetExportText(const TBudgetList& budgets, const std::vector<std::string>& zones,
                             const TBudgetColumnCaptions& captions);

// The proposed name of the export: the listing's folder and its name up to
// the first "." + ".txt".
std::string ProposedExportName(const std::string& listing);

}  // namespace quillon
