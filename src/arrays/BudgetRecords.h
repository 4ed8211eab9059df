#pragma once
// Cell-by-cell budget records (and zeta records, which share the layout):
// full arrays, or compact records whose storage method (0 to 6) says how the
// values follow. One reader per precision; with ReadValues false only the
// headers are read and the data is passed over by one seek.

#include <string>

#include "arrays/ArrayStream.h"
#include "arrays/ArrayTypes.h"

namespace quillon {

// What a budget reader leaves for its caller. Callers keep one record between
// calls: ColCount, RowCount and LayerCount are overwritten from each header
// (and, for compaction records of the 8-byte reader, with the grid size).
struct TBudgetRecord {
    int TimeStep = 0;
    int StressPeriod = 0;
    std::string Label;  // 16 characters, as stored
    int ColCount = 0;
    int RowCount = 0;
    int LayerCount = 0;        // negative: a compact record of -LayerCount layers
    int Method = 0;            // storage method of a compact record; 0 for a full array
    double PeriodTime = -1.0;  // -1.0 when the record carries no times
    double TotalTime = -1.0;
    // Sized [|LayerCount|][RowCount][ColCount] and zeroed when values are read;
    // untouched otherwise.
    T3DTAquilexArray Values;
};

// Both return EndOfFile: 1 when the stream was already at the end of the file
// (then nothing else is read or changed), otherwise 0.
// Errors: EInOutError for a record cut short by the end of the file,
// ERangeError for impossible dimensions or a cell outside the array,
// EAssertionFailed ("Assertion failure ...") for an unknown storage method,
// a list-record cell outside the grid and the other internal checks.
// `aux`, when given, receives the auxiliary values of method 6 records;
// the windows pass nothing, so auxiliary data is dropped.
int ReadSinglePrecisionBudget(TArrayStream& stream, bool ReadValues, TBudgetRecord& record);
int ReadDoublePrecisionBudget(TArrayStream& stream, bool ReadValues, TBudgetRecord& record, int GridColCount,
                              int GridRowCount, int GridLayerCount, TAuxArrays* aux = nullptr);

// A list record fills an array far larger than its own data. Such an array
// may exceed the whole file only up to this many cells (64 MiB of values):
// enough for the grids of real models that save a few list terms alone, not
// for the gigabytes a damaged header could claim.
inline constexpr long long kMaxListRecordCells = 1LL << 23;

namespace detail {
// The shared reader. `trial` adds the plausibility tests of precision
// detection (those rejections raise like any other error).
int ReadBudgetRecord(TArrayStream& stream, int width, bool readValues, TBudgetRecord& record, int gridCols,
                     int gridRows, int gridLayers, bool trial, TAuxArrays* aux);
// Raises the reader's range error for an array no record of `bytesOfData`
// bytes in this file could fill (negative sizes, or more cells than a model
// grid can hold).
void CheckArraySize(TArrayStream& stream, std::int64_t layers, std::int64_t rows, std::int64_t cols,
                    std::int64_t bytesOfData);
}  // namespace detail

}  // namespace quillon
