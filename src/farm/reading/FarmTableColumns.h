#pragma once
// The roles of the columns of a per-ID farm or stream table, picked by whole
// names (never by a part of a name: "GRID" is no ID, "WIDTH_STREAM" no ID,
// "DELT" no time).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quillon {

inline constexpr std::size_t kNoColumn = static_cast<std::size_t>(-1);

struct TFarmTableColumns {
    std::size_t Time = kNoColumn;  // a numeric time (TIME, TOTIM, SIMTIME, DAYS, DYEAR ...)
    std::size_t Date = kNoColumn;  // a calendar date (DATE_START, DATE ...)
    // The columns whose values name a series, in file order (a farm-well
    // table: the well; a stream-flow table: segment and reach).
    std::vector<std::size_t> Keys;
    // Every ID-like column (keys included): never charted.
    std::vector<std::size_t> Ids;
};

// A column name as compared: capitals, "_" and "." as "-", a trailing unit in
// brackets or parentheses dropped ("Q-Discrepancy[%]" stays whole).
std::string FarmColumnKey(std::string_view name);
// Whole names of time and ID columns.
bool IsTimeColumnName(std::string_view name);
bool IsDateColumnName(std::string_view name);
bool IsIdColumnName(std::string_view name);
// Columns that place a row (period, step, layer, row, column, node, the step
// length) or flag it (ACTIVE): neither time nor series.
bool IsPlacementColumnName(std::string_view name);

TFarmTableColumns PickFarmTableColumns(const std::vector<std::string>& names);

// Days since 1970-01-01 of an ISO date ("2010-01-01", "2010-01-01T12:00:00");
// false for other text.
bool IsoDateToDays(std::string_view text, double& days);

}  // namespace quillon
