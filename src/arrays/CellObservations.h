#pragma once
// Text observation files that name model cells: the MT3DMS observation file
// (".obs", ".mto") and the TRANSIX/PELIX observation file (".oba"). The
// readers return the cells and the time records; the hydrograph window
// copies them into its grid, series and table.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Feedback.h"

namespace quillon {

// The window's warning for an MT3DMS file with nothing after its title.
inline constexpr std::string_view kFileIsEmpty = "The file is empty.";

struct TObservationCell {
    int Layer = 0;
    int Row = 0;
    int Column = 0;
};

struct TObservationRecord {
    double Time = 0;
    // MT3DMS: one value per cell. TRANSIX/PELIX: head and concentration per
    // cell, interleaved (head of cell 1, concentration of cell 1, ...).
    std::vector<double> Values;
};

struct TCellObservations {
    bool Empty = false;  // MT3DMS: nothing after the title line
    std::vector<TObservationCell> Cells;
    std::vector<TObservationRecord> Records;
    bool Cancelled = false;  // the feedback's cancel test stopped the read
};

// Where a caller takes the results as they are read: `header` once the cells
// are known, `record` for each time record (which is then not kept in
// `Records`).
struct TCellObservationSink {
    std::function<void(const TCellObservations& header)> header;
    std::function<void(const TObservationRecord& record)> record;
};

// A file that names no observation place raises EInOutError ("no
// observation places found in ..."), as does an MT3DMS file that ends after
// its title (kFileIsEmpty is for the window to say).
// Both fill `result` as they go, so after an error (EConvertError for a value
// that is not a number, EInOutError for a file that ends inside a record,
// naming the file and line) it holds every whole record read before it.
// The feedback's cancel test is asked before each record and stops the read.
void ReadMt3dObservationFile(const std::string& fileName, TCellObservations& result, const Feedback* feedback = nullptr,
                             const TCellObservationSink& sink = {});
void ReadTransixObservationFile(const std::string& fileName, TCellObservations& result,
                                const Feedback* feedback = nullptr, const TCellObservationSink& sink = {});

}  // namespace quillon
