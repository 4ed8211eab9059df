#pragma once
// Readers of the farm window. Each raises EFarmFileError for a layout it
// cannot read and EConvertError for a value that is not a number; both
// name the file and the line, and the farms read until then stay.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "farm/reading/FarmData.h"

namespace quillon {

// The kind of a farm budget header word: a word with "Discrepancy" is a
// discrepancy column, else one with "-in-out" In - Out, else "-in" In, else
// "-out" Out; -1 for any other word.
int FarmBudgetColumnKind(std::string_view word);
// Values the farm process writes for "none": -999 (demand-supply files),
// -2147483647 and 1e30 or more.
bool IsFarmFlagValue(double value, bool minus999IsFlag);

// The kind a file's first line shows, `chosen` when it does not tell: a
// header with OFE, DEF-FLAG or -INI/-FIN columns is a demand-supply file; a
// header with a farm ID whose other columns are all budget columns (besides
// time, date, period, step and the like), a farm budget file; any other
// header a per-ID table. A first line of numbers (no header) is of the kind
// of the file beside it with a header of as many columns, else a farm budget.
FarmFileKind DetectFarmFileKind(const std::string& fileName, FarmFileKind chosen);

// A farm budget file. A file whose first line is already data (refined child
// grids) takes its column kinds from a farm budget file with a header in the
// same folder that has as many columns, else from the column count of the
// known layouts; `file.Layout` says which.
void ReadFarmBudgetFile(const std::string& fileName, TFarmBudgetFile& file);
// A farm demand-supply file; one without a header (refined child grids) takes
// the header of a demand-supply file beside it with as many columns.
void ReadFarmDemandSupplyFile(const std::string& fileName, TFarmDemandSupplyFile& file);
// A per-ID table (farm wells, deliveries, water-use and land-use summaries,
// stream budget and stream-flow tables): columns picked by their whole names
// (PickFarmTableColumns); every other numeric column becomes one series per
// ID, or one series when no column is an ID. Without a numeric time the start
// dates are the time (days since 1970-01-01); with neither the table is
// refused. Header words are matched to the data's fields (two-word names such
// as "FARM ID" are joined).
void ReadFarmTable(const std::string& fileName, TFarmBudgetFile& file);

// Header words joined to `fields` names: a word followed by "ID", "NO.",
// "NO" or "NUMBER" takes it along, then leading words are paired until the
// counts agree; missing names become "Column n".
std::vector<std::string> MatchHeaderToFields(const std::vector<std::string>& words, std::size_t fields);

// The points of an aggregate of the farms at `farmIndexes` for one column:
// at each time of the first farm, the sum over the farms that have that time
// (the mean for discrepancy columns); a time that some farm lacks is left out.
std::vector<std::pair<double, double>> FarmAggregatePoints(const TFarmBudgetFile& file,
                                                           const std::vector<int>& farmIndexes, FarmColumnKind kind,
                                                           int column);

}  // namespace quillon
