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

// Where a budget of this title stands in a read of the listing: the reader
// takes the whole-model budgets of every step first, then the stream-flow
// tables, each package's budgets, the SWI zones' (zone by zone) and the
// budgets beneath streams; within one of these, step by step. Budgets of a
// part of the listing read later go in by this rank, so that the list is
// the one a read of the whole listing gives.
int AquilexBudgetRank(std::string_view title);

}  // namespace quillon
