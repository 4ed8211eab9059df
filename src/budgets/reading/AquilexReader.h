#pragma once
// Budgets of the AQUILEX flow model's listing: the whole-model budget, the
// stream-flow tables and the budgets the packages print.

#include <string>
#include <string_view>

#include "budgets/reading/BudgetFile.h"
#include "common/Feedback.h"

namespace quillon {

inline constexpr std::string_view kAquilexMarker = "VOLUMETRIC BUDGET FOR ENTIRE MODEL";
inline constexpr std::string_view kAquilex6Marker = "VOLUME BUDGET FOR ENTIRE MODEL";
inline constexpr std::string_view kMarevaMarker = "MASS BUDGET FOR ENTIRE MODEL";

// Writes the filtered copy of listing to the cache folder, indexes the copy with
// file.LineReader and appends the budgets to file.Budgets. askTimeUnit is
// called once when the listing does not state its time unit (may be empty:
// then no times are recorded).
void ReadAquilexListing(TBudgetFile& file, const std::string& listing, std::string_view marker,
                        const TTimeUnitQuery& askTimeUnit, const Feedback* feedback = nullptr);

// The steps after filtering, on an already indexed copy. Returns the model's
// time unit ("" when none).
std::string ReadAquilexBudgets(TBudgetFile& file, std::string_view marker, const TTimeUnitQuery& askTimeUnit);

}  // namespace quillon
