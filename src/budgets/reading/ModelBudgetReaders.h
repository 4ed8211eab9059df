#pragma once
// Readers of the transport and other-model budgets. Each works on the file
// already indexed by file.LineReader (MAREVA-2000 indexes its own filtered
// copy) and appends to file.Budgets.

#include <string>

#include "budgets/reading/BudgetFile.h"
#include "common/Feedback.h"

namespace quillon {

// Appends, for the budgets now in the list dealt out in turn to
// componentCount groups, the differences of each budget from the previous one
// of its group (the first of a group is copied).
void MakeIncrementalBudgets(TBudgetList& budgets, const std::string& titleStem, int componentCount);

void ReadPelixListing(TBudgetFile& file);
void ReadVeldaOldListing(TBudgetFile& file);
void ReadVeldaListing(TBudgetFile& file);
// Raises EConvertError (with the text) for a component number that is not an integer.
void ReadMt3dListing(TBudgetFile& file);
void ReadKorvaBalance(TBudgetFile& file);
// Runs the AQUILEX reader with the mass-budget marker first. Raises
// EAssertionFailed for a term line of other than two or four words.
void ReadMarevaListing(TBudgetFile& file, const std::string& listing, const TTimeUnitQuery& askTimeUnit,
                       const Feedback* feedback = nullptr);
// Raises EConvertError (with the text) for a date that cannot be read.
void ReadBriskaListing(TBudgetFile& file);

// Day number of a date counted from 30 December 1899 (day 0). Raises
// EConvertError for an impossible date.
int DayNumber(int year, int month, int day);

}  // namespace quillon
