#pragma once
// The cell-flow window's reading: the scan that lists the budget terms of a
// cell-by-cell budget or zeta file (the data sets), and the read of chosen
// cells' values over time. New-format files are read with the budget-record
// readers, picking only the chosen cells; files of the older flow-model
// generations through the old-format reader.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "arrays/BudgetPrecision.h"
#include "common/NumberLists.h"

namespace quillon {

enum class TCellBudgetFormat {
    Old96,  // "AQUILEX (DE96 or ZI2D Version 1.1 or earlier)"
    New     // "AQUILEX-2000 (Version 1.2 or later)"
};

// A term of the file. Records k (counted from 0 in file order, "Flow-ja-face"
// records not counted) holding it are listed as k; records holding the
// opposite face, of which this term is the negation at the neighbouring
// cell, as -(k + 1).
struct TCellFlowDataSet {
    std::string Name;
    TIntegerList Records;
};

// Every character after the first whose preceding character is not a blank
// becomes lower case ("FLOW RIGHT FACE " -> "Flow Right Face ").
std::string TitleCaseLabel(std::string_view label);
// The opposite face of "Flow Right Face", "Flow Front Face" and "Flow Lower
// Face" (any case); "" for any other term.
std::string OppositeFace(std::string_view name);
// The neighbour of a derived face's cell: column - 1 for "Flow Left Face",
// row - 1 for "Flow Back Face", layer - 1 for "Flow Upper Face".
void NeighbourCell(std::string_view name, int& col, int& row, int& layer);

// An error for the window to show (an empty or unreadable file), with a
// beep or not.
struct TCellFlowMessage {
    std::string Text;
    bool Beep = false;
};

// Where a read of a new-format file stands: after its last whole record.
struct TCellFlowPlace {
    std::int64_t Offset = 0;
    int Records = 0;         // the records counted so far ("Flow-ja-face" not counted)
    double LastTime = -1.0;  // the time a record without times takes
    // The dimensions the next record's read starts from (a compaction list
    // numbers its cells on the grid of the record before).
    int ColCount = 0;
    int RowCount = 0;
    int LayerCount = 0;
};

struct TCellFlowScan {
    bool Ok = false;
    std::vector<TCellFlowDataSet> DataSets;
    int ColCount = 0;
    int RowCount = 0;
    int LayerCount = 0;            // may be negative
    TCellFlowMessage Message;      // empty when none
    bool DoublePrecision = false;  // new format: 8-byte reals
    TCellFlowPlace Place;          // new format: after the last record scanned
};

// Progress as bytes read of the file's size.
using TCellFlowProgress = std::function<void(std::int64_t position, std::int64_t size)>;

// Lists the data sets. Errors of the file (empty, unreadable) come back in the
// result; errors of the readers are raised, and `scan` keeps what was found.
void ScanCellFlows(const std::string& path, TCellBudgetFormat format, const TBudgetPrecisionPrompt& precision,
                   const TCellFlowProgress& progress, TCellFlowScan& scan);

// A cell row of the window's grid, 1-based.
struct TCellFlowCell {
    int Col = 1;
    int Row = 1;
    int Layer = 1;
};

struct TCellFlowPoints {
    std::vector<double> X;
    std::vector<double> Y;
};

struct TCellFlowRead {
    // [data set][cell row]
    std::vector<std::vector<TCellFlowPoints>> Points;
    std::string BottomAxisTitle;  // "Time" or "Stored Time Step"; empty before any point
    TCellFlowMessage Message;
    TCellFlowPlace Place;  // new format: after the last record read
};

// Reads the values of every cell row for every data set over the file's
// records. Points gathered before an error stay in `read`. A cell outside a
// record's array is a range error.
void ReadCellFlows(const std::string& path, TCellBudgetFormat format, const std::vector<TCellFlowDataSet>& dataSets,
                   const std::vector<TCellFlowCell>& cells, int gridCols, int gridRows, int gridLayers,
                   const TBudgetPrecisionPrompt& precision, const TCellFlowProgress& progress, TCellFlowRead& read);

// Reading a new-format file while the model writes it: each step opens the
// file, reads the whole records written since the step before (a record still
// being written waits for the next step), adds their terms to the scan's data
// sets and their values at the cells to the read, and closes the file. Once
// the file is complete, the scan's data sets and the read's points equal
// those of ScanCellFlows and ReadCellFlows of the whole file.
class TCellFlowFollower {
public:
    // From `place` on (the start, or where a whole read stopped, with the
    // scan and read it left).
    TCellFlowFollower(std::string path, bool doublePrecision, std::vector<TCellFlowCell> cells,
                      TCellFlowPlace place = {});
    // Returns the records added. Errors as the whole read raises them for
    // whole records (a cell outside a record's array...).
    std::size_t ReadAppended(TCellFlowScan& scan, TCellFlowRead& read);
    const TCellFlowPlace& Place() const { return m_place; }

private:
    std::string m_path;
    bool m_double;
    std::vector<TCellFlowCell> m_cells;
    TCellFlowPlace m_place;
};

}  // namespace quillon
