#pragma once
// The comma-separated budget files of the newest flow model (and of its
// transport and heat models and of each advanced package's budget): a header
// "time," then "NAME_IN," for every term, the same names with "_OUT", then
// "TOTAL_IN,TOTAL_OUT,PERCENT_DIFFERENCE"; one row of rates per time step.
// A model budget labels its terms with their packages ("RCH(RCH-ZONE_2)_IN").

#include <string>
#include <string_view>

#include "budgets/reading/BudgetFile.h"

namespace quillon {

// The title of the budgets of a model's budget file, the title the listing
// gives its rates.
inline constexpr std::string_view kBudgetCsvModelTitle = "RATES";

// Whether a first line is the header of such a file.
bool IsAquilexBudgetCsv(std::string_view firstLine);
// The same for the first line of a file; false when it cannot be read.
bool IsAquilexBudgetCsvFile(const std::string& fileName);

// The model's time unit as stated by the listing beside the budget file (a
// file of the same folder whose name up to its first "." is the budget
// file's, ending ".lst", ".list" or ".out"); "" when there is none or it
// states no unit.
std::string TimeUnitOfListingBeside(const std::string& budgetFile);

// Reads the file already indexed by file.LineReader and appends one budget
// per row: a model budget's rows are titled "RATES", a package budget's
// (terms without package labels) by the file's name. The time unit comes
// from the listing beside the file, else from askTimeUnit (may be empty).
// A damaged row stops the read with EConvertError naming the file, the line
// and the column; the rows before it stay read. A file whose first line is
// not such a header gives no budgets and asks nothing.
void ReadAquilexBudgetCsv(TBudgetFile& file, const TTimeUnitQuery& askTimeUnit);

}  // namespace quillon
