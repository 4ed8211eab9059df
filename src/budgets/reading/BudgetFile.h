#pragma once
// What the budget readers work on: the line reader of the chosen file, the
// budgets read from it, and the filtered copy of a flow-model listing. The
// "Water Budgets" window owns one of these; every new read starts with Clear.

#include <functional>
#include <optional>
#include <string>

#include "budgets/reading/Budget.h"
#include "budgets/reading/LineReader.h"
#include "budgets/reading/ListingFilter.h"
#include "common/BulkArena.h"

namespace quillon {

struct TBudgetFile {
    TBudgetFile() { Budgets.Memory = &Arena; }
    TBudgetFile(const TBudgetFile&) = delete;
    TBudgetFile& operator=(const TBudgetFile&) = delete;

    TLineReader LineReader;
    TBulkArena Arena;  // before the budgets, which live in it
    TBudgetList Budgets;
    TFilteredListingCopy FilteredCopy;
    // The model's time unit where the listing states it or the user gave it
    // ("DAYS" ...); empty when unknown.
    std::string TimeUnit;

    // Frees every budget and empties the line reader (the copy stays until
    // the next flow-model read or destruction).
    void Clear()
    {
        Budgets.clear();
        TimeUnit.clear();
        Arena.Release();
        LineReader.Clear();
    }
};

// Asked when a flow-model listing does not print its time unit: returns the
// unit ("SECONDS", "MINUTES", "HOURS", "DAYS" or "YEARS"), or "" for none.
using TTimeUnitQuery = std::function<std::string()>;

// Asked when older SECTAB budgets could get cumulative volumes: returns the
// path of the flow model's discretization file, or nothing to skip them.
using TDiscretizationFileQuery = std::function<std::optional<std::string>()>;

}  // namespace quillon
