#pragma once
// The cell-locations file ("hge") of the hydrograph window: the number of
// cells, then one line per cell: column, row, layer and the Plot text.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillon {

// The most cells the hydrograph window takes, typed or read: a grid row and
// a series each, far more than a chart can show apart and still a few
// hundred megabytes of grid at most.
constexpr int kMaxHydrographCells = 100000;

struct TCellLocationRow {
    // An integer whose reading reached the end of the file is not stored.
    std::optional<int> Column, Row, Layer;
    std::string Plot;  // "Yes", "No", another word as written, or "" when none
};

struct TCellLocations {
    std::optional<int> Count;
    std::vector<TCellLocationRow> Rows;
};

// Reads the text as the program reads it: the first integer is the count;
// then per row three integers (across blanks and line ends) and the rest of
// that line, trimmed and cut at its first blank ("yes"/"no" in any case
// become "Yes"/"No"). Rows stop at the end of the text. A text that is not
// an integer where one is due raises EConvertError; a count above
// kMaxHydrographCells raises ERangeError.
TCellLocations ParseCellLocations(std::string_view text);

// The message for a number of cells the window does not take.
std::string CellCountRefusal(long long count);

// The file's text (CR LF line ends): `count` as shown, then the rows.
std::string CellLocationsText(const std::string& count, const std::vector<std::vector<std::string>>& rows);

}  // namespace quillon
