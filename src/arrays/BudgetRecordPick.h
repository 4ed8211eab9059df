#pragma once
// Picking chosen cells from cell-by-cell budget records without building the
// record's array: a full array is read by one small seek per cell, a list
// record by one pass over its list. A 10-million-cell grid costs 20 reads,
// not 80 MB, per record.

#include <vector>

#include "arrays/ArrayStream.h"
#include "arrays/BudgetRecords.h"

namespace quillon {

// A cell of a record's array, 0-based.
struct TBudgetCell {
    int Layer = 0;
    int Row = 0;
    int Col = 0;
};

// What a pick leaves: per chosen cell, in the order asked, the value the
// full reader would have stored at that cell of its array (0 where the record
// holds nothing), and whether the cell lies within that array at all.
struct TBudgetPick {
    std::vector<double> Values;
    std::vector<char> Inside;
};

// Reads the next record like ReadSinglePrecisionBudget (realSize 4) or
// ReadDoublePrecisionBudget (realSize 8) with ReadValues false, so
// `record.Values` is left alone, and then picks `cells` from its data. The
// stream is left at the next record. Returns EndOfFile as the readers do;
// at the end of the file `pick` is left alone.
// Errors: those of the readers, and for the picked cells the same range and
// internal-check errors the full read raises (a method-3 layer number out of
// range, a method-6 cell number outside the grid, which every entry is
// checked for).
int PickBudgetValues(TArrayStream& stream, int realSize, TBudgetRecord& record, int GridColCount, int GridRowCount,
                     int GridLayerCount, const std::vector<TBudgetCell>& cells, TBudgetPick& pick);

}  // namespace quillon
