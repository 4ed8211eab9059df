#pragma once
// The comma-separated outputs of the zone-budget program, in its three
// layouts: blocks per time step with a column per zone, a row per zone and
// time with "Total IN" between the in and out terms, and the newest layout
// with "-IN"/"-OUT" suffixed term columns. Each zone at each time becomes a
// budget "RATES Zone n" (these outputs hold rates only).

#include <string_view>

#include "budgets/reading/BudgetFile.h"

namespace quillon {

enum class TSectabCsvLayout { None, Blocks, Rows, Newest };

// Which layout a file has, judged by its first line.
TSectabCsvLayout SectabCsvLayout(std::string_view firstLine);
inline bool IsSectabCsv(std::string_view firstLine)
{
    return SectabCsvLayout(firstLine) != TSectabCsvLayout::None;
}

// Reads the file already indexed by file.LineReader and appends its budgets.
void ReadSectabCsv(TBudgetFile& file);

}  // namespace quillon
