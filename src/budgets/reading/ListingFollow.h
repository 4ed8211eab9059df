#pragma once
// Reading a flow-model listing while the model writes it, budget by budget:
// the listing is cut after its last time-summary line ("TOTAL TIME" or
// "TOTAL SIMULATION TIME"), where no budget block is open, and only the
// part written since the cut before is read (as a listing of its own).

#include <cstdint>
#include <string>
#include <string_view>

#include "budgets/reading/BudgetFile.h"

namespace quillon {

// The end of the last whole line at or after `from` that holds a
// time-summary text: every budget before it is whole. `from` when the bytes
// written since hold none. Reads the listing from `from` only.
std::int64_t WholeBudgetsEnd(const std::string& listing, std::int64_t from);

// Where a read of the whole listing as it is now took whole budgets only:
// the end of its last time-summary line, when nothing after that line begins
// a budget block (`marker`, a package's marker or the stream-flow table);
// -1 when something does (or the bytes after it are too many to look at).
// Reads the listing's end only, back to its last time summary.
std::int64_t WholeReadEnd(const std::string& listing, std::string_view marker);

// Writes bytes [from, to) of `listing` to `piece`, whole or not at all.
void CopyListingPart(const std::string& listing, std::int64_t from, std::int64_t to, const std::string& piece);

// Reads the budgets whole in the listing after `from` into `part`: the bytes
// from `from` to WholeBudgetsEnd are written to `partName` and read there as
// a listing of their own (`marker` as ReadAquilexListing; `timeUnit` is the
// unit told at the listing's start). Returns where the next read starts:
// `from` when no whole budget was added. The cost follows what was added,
// not the listing's size.
std::int64_t ReadAppendedBudgets(TBudgetFile& part, const std::string& listing, std::int64_t from,
                                 const std::string& partName, std::string_view marker, const std::string& timeUnit);

}  // namespace quillon
