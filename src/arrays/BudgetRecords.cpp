/*
 * Reads one record of a cell-by-cell budget file in 4- or 8-byte reals and, when asked, expands
 * its data into a 3-D array. ReadBudgetRecord reads the first header. A non-negative layer count
 * means a full array follows directly; otherwise a second header's storage method picks the
 * layout: full array, layer-indicator array, single layer, or lists of cell numbers with values.
 * Declared sizes are compared with the file by CheckArraySize and RequireValues before any
 * allocation or bulk read, so a damaged header ends in a damage report. Trial mode, used while
 * guessing precision, adds plausibility checks and skips the values except method-6 cell numbers.
 * The two public readers fix the width and pass grid sizes and auxiliary arrays through.
 */
#include "arrays/BudgetRecords.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/Errors.h"
#include "common/TextUtil.h"

namespace quillon {

namespace {

// An internal check whose message also names the file and the record.
[[noreturn]] void CheckFailed(const TArrayStream& stream, const std::string& what)
{
    throw EAssertionFailed("Assertion failure: " + what + " in " + stream.Where() + ".");
}

struct Geometry {
    std::int64_t layers = 0;
    std::int64_t rows = 0;
    std::int64_t cols = 0;
    std::int64_t layerSize() const { return SizeProduct(rows, cols); }
    std::int64_t cells() const { return SizeProduct(layers, rows, cols); }
};

// Splits a 1-based cell number; false when it lies outside the geometry.
inline bool SplitCell(std::int64_t n, const Geometry& g, int& layer, int& row, int& col)
{
    std::int64_t ls = g.layerSize();
    // The guard on ls also keeps the divisions below from dividing by zero. In a grid of 2 layers
    // of 3 rows by 4 columns, n = 17 gives k = 16, layer 1, row 1, column 0.
    if (n < 1 || ls <= 0 || n > SizeProduct(g.layers, ls)) return false;
    std::int64_t k = n - 1;
    std::int64_t l = k / ls;
    std::int64_t r = (k - l * ls) / g.cols;
    layer = static_cast<int>(l);
    row = static_cast<int>(r);
    col = static_cast<int>(k - l * ls - r * g.cols);
    return true;
}

// Reads the entries of a list record in slices of whole entries.
template <class F>
void ForEachEntry(TArrayStream& stream, std::int64_t count, std::size_t entrySize, F&& f)
{
    constexpr std::size_t kSlice = 1 << 20;
    std::size_t perSlice = std::max<std::size_t>(1, kSlice / entrySize);
    // The buffer holds one slice, or the whole list when that is smaller, and is reused for every
    // slice.
    std::vector<char> buffer(std::min<std::int64_t>(count, perSlice) * entrySize);
    while (count > 0) {
        std::size_t n = static_cast<std::size_t>(std::min<std::int64_t>(count, perSlice));
        stream.Read(buffer.data(), n * entrySize);
        for (std::size_t i = 0; i < n; ++i) f(buffer.data() + i * entrySize);
        count -= static_cast<std::int64_t>(n);
    }
}

inline double RealAt(const char* p, int width)
{
    if (width == 8) {
        double d;
        std::memcpy(&d, p, 8);
        return d;
    }
    float f;
    std::memcpy(&f, p, 4);
    return f;
}

inline std::int32_t IntAt(const char* p)
{
    std::int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

bool IsCompactionLabel(std::string_view label)
{
    std::string_view t = Trim(label);
    return t == "CSUB-ELASTIC" || t == "CSUB-INELASTIC";
}

// Sizes the values array (zeroed) after checking the size.
void SizeValues(TArrayStream& stream, T3DTAquilexArray& values, std::int64_t layers, std::int64_t rows,
                std::int64_t cols, std::int64_t bytesOfData)
{
    // The int casts come only after the size has passed the check.
    detail::CheckArraySize(stream, layers, rows, cols, bytesOfData);
    values.SetSize(static_cast<int>(layers), static_cast<int>(rows), static_cast<int>(cols));
}

// A data block the whole file could not hold says the header is damaged;
// one that only runs past the end says the file was cut.
void RequireValues(TArrayStream& stream, std::int64_t count, std::int64_t bytes)
{
    if (bytes > stream.Size())
        stream.Damaged("it declares " + std::to_string(count) + " values, more than the whole file holds");
    stream.Require(bytes);
}

}  // namespace

namespace detail {

// Refuses array sizes that only a damaged header would ask for (the data of
// list records does not pay for the array it fills).
void CheckArraySize(TArrayStream& stream, std::int64_t layers, std::int64_t rows, std::int64_t cols,
                    std::int64_t bytesOfData)
{
    if (layers < 0 || rows < 0 || cols < 0)
        stream.Damaged("its array would have " + std::to_string(layers) + " layers, " + std::to_string(rows) +
                       " rows and " + std::to_string(cols) + " columns");
    std::int64_t cells = SizeProduct(layers, rows, cols);
    // Every cell of a real grid costs at least one 4-byte value somewhere in
    // the file (a full term, or the list entries of all its terms).
    if (cells > kMaxListRecordCells && cells > bytesOfData / 4 && cells > stream.Size() / 4)
        stream.Damaged("it declares " + std::to_string(layers) + " layers of " + std::to_string(rows) + " rows and " +
                       std::to_string(cols) + " columns, more than a model grid can hold");
}

int ReadBudgetRecord(TArrayStream& stream, int w, bool readValues, TBudgetRecord& record, int gridCols, int gridRows,
                     int gridLayers, bool trial, TAuxArrays* aux)
{
    // Returns 1 at the end of the file with the record unchanged.
    if (stream.AtEnd()) return 1;
    stream.BeginRecord();
    // The fixed first header: two step counters, a 16-byte label and three sizes, 36 bytes in all.
    stream.Require(4 + 4 + 16 + 12);
    record.TimeStep = stream.ReadInt32();
    record.StressPeriod = stream.ReadInt32();
    record.Label = stream.ReadLabel();
    record.ColCount = stream.ReadInt32();
    record.RowCount = stream.ReadInt32();
    record.LayerCount = stream.ReadInt32();
    // Reset so that a full-array record reports method 0 and times of -1 rather than the previous
    // record's values.
    record.Method = 0;
    record.PeriodTime = -1.0;
    record.TotalTime = -1.0;

    // In a trial, counters or sizes below 1 reveal a wrong guess of precision. The layer count is
    // not tested, because a negative one marks a compact record.
    if (trial && (record.TimeStep < 1 || record.StressPeriod < 1 || record.ColCount < 1 || record.RowCount < 1))
        stream.Damaged("its time step, stress period or size is below 1");
    if (record.ColCount < 0) stream.Damaged("it declares " + std::to_string(record.ColCount) + " columns");
    if (record.RowCount < 0) stream.Damaged("it declares " + std::to_string(record.RowCount) + " rows");
    if (record.LayerCount == INT32_MIN) stream.Damaged("it declares " + std::to_string(record.LayerCount) + " layers");
    // An empty grid is no record the models write: a damaged header, or a
    // file read in the wrong precision.
    if (!trial && (record.ColCount == 0 || record.RowCount == 0 || record.LayerCount == 0))
        stream.Damaged("it declares " + std::to_string(record.LayerCount) + " layers of " +
                       std::to_string(record.RowCount) + " rows and " + std::to_string(record.ColCount) + " columns");

    // The magnitude of the layer count is the real number of layers, whether the record is compact
    // or not.
    Geometry g{std::abs(static_cast<std::int64_t>(record.LayerCount)), record.RowCount, record.ColCount};
    // The grid-size rule of compaction records belongs to the full reader;
    // a trial has no grid to apply it with.
    const bool compaction = w == 8 && !trial && IsCompactionLabel(record.Label);
    // A trial only needs the values where they can be wrong (the cell
    // numbers of method 6).
    if (trial) readValues = false;

    // A full array: no second header, no times.
    if (record.LayerCount >= 0) {
        // One real per cell: 3 layers of 10 by 20 cells at 4 bytes is 2,400 bytes.
        std::int64_t bytes = SizeProduct(g.cells(), w);
        RequireValues(stream, g.cells(), bytes);
        if (!readValues) {
            stream.Skip(bytes);
            return 0;
        }
        // Compaction arrays take the model grid, which may differ from the header's geometry.
        if (compaction)
            SizeValues(stream, record.Values, gridLayers, gridRows, gridCols, bytes);
        else
            SizeValues(stream, record.Values, g.layers, g.rows, g.cols, bytes);
        // When the model grid holds fewer cells than the header declares, this raises before
        // data() is overrun.
        if (g.cells() > record.Values.CellCount())
            throw ERangeError("Range check error: " + stream.Where() + " holds more values than its grid");
        if (w == 8) {
            // 8-byte reals go straight into the double array; 4-byte reals are widened one by one.
            stream.Read(record.Values.data(), static_cast<std::size_t>(bytes));
        } else {
            double* out = record.Values.data();
            ForEachEntry(stream, g.cells(), 4, [&](const char* p) { *out++ = RealAt(p, 4); });
        }
        return 0;
    }

    // A compact record: the second header, then the data by storage method.
    stream.Require(4 + 3 * w);
    // The second header: storage method, step length, time within the period and total time, the
    // last three as reals of width w.
    record.Method = stream.ReadInt32();
    stream.ReadReal(w);  // the step length is not used
    record.PeriodTime = stream.ReadReal(w);
    record.TotalTime = stream.ReadReal(w);
    const int method = record.Method;
    // Method-6 values are read in a trial only to test their cell numbers; no array is sized.
    if (trial && method == 6) readValues = true;
    // Method 6 is accepted only in 8-byte files.
    const int maxMethod = w == 8 ? 6 : 5;
    if (method < 0 || method > maxMethod)
        CheckFailed(stream,
                    "storage method " + std::to_string(method) + " is not one of 0 to " + std::to_string(maxMethod));
    // Methods 3 to 5, and method 6 in a 4-byte reading, cannot be the first record. A trial that
    // meets them rejects that precision.
    if (trial && method >= 3 && method <= 6 && !(method == 6 && w == 8))
        stream.Damaged("storage method " + std::to_string(method) + " cannot start a budget file");

    std::int64_t valueCount = 1;
    if (method == 5) {
        stream.Require(4);
        valueCount = stream.ReadInt32();
        // The 16-byte value names are bounded by the file size before they are skipped, so a wild
        // count fails as damage.
        if (valueCount < 1 || SizeProduct(valueCount - 1, 16) > stream.Size())
            stream.Damaged("it declares " + std::to_string(valueCount) + " values per entry");
        stream.Skip(SizeProduct(valueCount - 1, 16));  // the names of the values are not used
    }
    std::int64_t listCount = 0;
    if (method == 2 || method == 5) {
        stream.Require(4);
        listCount = stream.ReadInt32();
        // Only trials test the list count here; full reads rely on RequireValues below.
        if (trial && method == 2 && (listCount < 0 || SizeProduct(listCount, valueCount * w + 4) > stream.Size()))
            stream.Damaged("its list count " + std::to_string(listCount) + " does not fit the file");
    }

    // Sizes the array only when values are read; it is fed the data's byte count for the size
    // check.
    auto arrayData = [&](std::int64_t bytes) {
        if (!readValues) return;
        if (compaction)
            SizeValues(stream, record.Values, gridLayers, gridRows, gridCols, bytes);
        else
            SizeValues(stream, record.Values, g.layers, g.rows, g.cols, bytes);
    };

    switch (method) {
        case 0:
        case 1: {
            std::int64_t bytes = SizeProduct(g.cells(), w);
            RequireValues(stream, g.cells(), bytes);
            if (!readValues) {
                stream.Skip(bytes);
                break;
            }
            arrayData(bytes);
            if (g.cells() > record.Values.CellCount())
                throw ERangeError("Range check error: " + stream.Where() + " holds more values than its grid");
            double* out = record.Values.data();
            if (w == 8)
                stream.Read(out, static_cast<std::size_t>(bytes));
            else
                ForEachEntry(stream, g.cells(), 4, [&](const char* p) { *out++ = RealAt(p, 4); });
            break;
        }
        case 2:
        case 5: {
            // An empty list still gives a zeroed array when values are read.
            if (listCount <= 0) {
                arrayData(0);
                break;
            }
            // A 4-byte cell number plus valueCount reals; with 8-byte reals and 2 values an entry
            // is 20 bytes. Only the first value reaches the array.
            std::int64_t entrySize = valueCount * w + 4;
            RequireValues(stream, SizeProduct(listCount, valueCount), SizeProduct(listCount, entrySize));
            if (!readValues) {
                stream.Skip(SizeProduct(listCount, entrySize));
                break;
            }
            arrayData(SizeProduct(listCount, entrySize));
            // The sized array's geometry, which is the model grid for a compaction record, is used
            // to place each cell number.
            Geometry vg{record.Values.LayerCount(), record.Values.RowCount(), record.Values.ColCount()};
            double* values = record.Values.data();
            ForEachEntry(stream, listCount, static_cast<std::size_t>(entrySize), [&](const char* p) {
                int l, r, c;
                // Entries outside the array are passed over silently.
                if (SplitCell(IntAt(p), vg, l, r, c))
                    values[(static_cast<std::size_t>(l) * vg.rows + r) * vg.cols + c] += RealAt(p + 4, w);
            });
            break;
        }
        case 3: {
            // Method 3 holds one layer's worth of 4-byte layer indicators, then as many values,
            // each going to its indicated layer.
            std::int64_t n = g.layerSize();
            std::int64_t bytes = SizeProduct(n, 4 + w);
            RequireValues(stream, n, bytes);
            if (!readValues) {
                stream.Skip(bytes);
                break;
            }
            arrayData(bytes);
            std::vector<std::int32_t> layers(static_cast<std::size_t>(n));
            stream.Read(layers.data(), static_cast<std::size_t>(n) * 4);
            T3DTAquilexArray& v = record.Values;
            std::int64_t k = 0;
            ForEachEntry(stream, n, static_cast<std::size_t>(w), [&](const char* p) {
                std::int64_t indicator = layers[static_cast<std::size_t>(k)];
                // Indicators below 1 become layer -1, which Contains rejects, so a very negative
                // indicator never reaches the int cast.
                int layer = static_cast<int>(std::max<std::int64_t>(indicator - 1, -1));
                // k walks one layer in row-major order: with 20 columns, k = 45 is row 2, column
                // 5.
                int row = static_cast<int>(k / g.cols), col = static_cast<int>(k % g.cols);
                ++k;
                if (!v.Contains(layer, row, col))
                    throw ERangeError("Range check error: layer " + std::to_string(indicator) + " in " +
                                      stream.Where() + " lies outside layers 1 to " + std::to_string(v.LayerCount()));
                v(layer, row, col) = RealAt(p, w);
            });
            break;
        }
        case 4: {
            std::int64_t n = g.layerSize();
            std::int64_t bytes = SizeProduct(n, w);
            RequireValues(stream, n, bytes);
            if (!readValues) {
                stream.Skip(bytes);
                break;
            }
            arrayData(bytes);
            T3DTAquilexArray& v = record.Values;
            std::int64_t k = 0;
            ForEachEntry(stream, n, static_cast<std::size_t>(w), [&](const char* p) {
                int row = static_cast<int>(k / g.cols), col = static_cast<int>(k % g.cols);
                ++k;
                // The single layer is written to layer 0; an array without layers fails on the
                // first value.
                if (!v.Contains(0, row, col))
                    throw ERangeError("Range check error: " + stream.Where() + " has no layer 1 to hold its values");
                v(0, row, col) = RealAt(p, w);
            });
            break;
        }
        case 6: {
            stream.Require(4 * 16 + 4);
            stream.Skip(4 * 16);  // model and package names, not used
            std::int64_t dataCount = stream.ReadInt32();
            // Up to 20 values per entry are accepted; 0 means entries that carry only a cell
            // number.
            if (dataCount < 0 || dataCount > 20)
                CheckFailed(stream,
                            "the number of values per entry, " + std::to_string(dataCount) + ", lies outside 0 to 20");
            std::vector<std::string> auxNames;
            // Auxiliary names are read only when their arrays will be filled; otherwise they are
            // skipped.
            if (readValues && aux) {
                for (std::int64_t i = 1; i < dataCount; ++i) auxNames.push_back(TrimCopy(stream.ReadLabel()));
            } else {
                stream.Skip(std::max<std::int64_t>(0, dataCount - 1) * 16);
            }
            stream.Require(4);
            listCount = stream.ReadInt32();
            // The header's geometry is replaced by the model grid. That grid must hold at least
            // one layer of the header's cells, and the record then reports the grid's sizes.
            if (compaction) {
                // Compaction lists number their cells on the model grid.
                if (gridRows < 1 || gridCols < 1 || gridLayers < 1 ||
                    SizeProduct(gridCols, gridRows, gridLayers) < g.layerSize())
                    CheckFailed(stream, "the grid of " + std::to_string(gridLayers) + " layers, " +
                                            std::to_string(gridRows) + " rows and " + std::to_string(gridCols) +
                                            " columns cannot hold this compaction record");
                record.RowCount = gridRows;
                record.ColCount = gridCols;
                record.LayerCount = gridLayers;
                g = Geometry{gridLayers, gridRows, gridCols};
            }
            // An 8-byte cell field plus dataCount 8-byte reals; dataCount 3 gives 32 bytes. The
            // first real is the budget value and the rest follow the auxiliary names in order.
            std::int64_t entrySize = dataCount * 8 + 8;
            if (listCount <= 0) {
                arrayData(0);
                // Cleared so that the previous record's auxiliary arrays do not remain beside an
                // empty record.
                if (aux) aux->clear();
                break;
            }
            RequireValues(stream, SizeProduct(listCount, dataCount), SizeProduct(listCount, entrySize));
            if (!readValues) {
                stream.Skip(SizeProduct(listCount, entrySize));
                break;
            }
            arrayData(SizeProduct(listCount, entrySize));
            T3DTAquilexArray& v = record.Values;
            Geometry vg{v.LayerCount(), v.RowCount(), v.ColCount()};
            if (aux) {
                aux->clear();
                for (auto& name : auxNames) {
                    aux->push_back(TAuxArray{name, {}});
                    // Each auxiliary array takes the shape of the values, so the flat index below
                    // fits both.
                    aux->back().Values.SetSize(v.LayerCount(), v.RowCount(), v.ColCount());
                }
            }
            double* values = v.data();
            ForEachEntry(stream, listCount, static_cast<std::size_t>(entrySize), [&](const char* p) {
                std::int32_t id = IntAt(p);
                int l, r, c;
                // Every entry must split inside g, the model grid for compaction, and land within
                // the sized array; otherwise it is an internal-check failure.
                if (!SplitCell(id, g, l, r, c) || !v.Contains(l, r, c))
                    CheckFailed(stream, "cell number " + std::to_string(id) + " lies outside the grid of " +
                                            std::to_string(g.cells()) + " cells");
                // Such entries are still checked above, but add nothing.
                if (dataCount < 1) return;  // entries without values
                std::size_t at = (static_cast<std::size_t>(l) * vg.rows + r) * vg.cols + c;
                values[at] += RealAt(p + 8, 8);
                if (aux)
                    for (std::size_t a = 0; a < aux->size(); ++a)
                        (*aux)[a].Values.data()[at] += RealAt(p + 16 + 8 * a, 8);
            });
            break;
        }
    }
    return 0;
}

}  // namespace detail

int ReadSinglePrecisionBudget(TArrayStream& stream, bool ReadValues, TBudgetRecord& record)
{
    // Single precision passes no grid and no auxiliary arrays; compaction handling needs 8-byte
    // reals, so the grid is never used.
    return detail::ReadBudgetRecord(stream, 4, ReadValues, record, 0, 0, 0, false, nullptr);
}

int ReadDoublePrecisionBudget(TArrayStream& stream, bool ReadValues, TBudgetRecord& record, int GridColCount,
                              int GridRowCount, int GridLayerCount, TAuxArrays* aux)
{
    // Grid sizes matter only for compaction records, and aux is filled only for method-6 records
    // read with values.
    return detail::ReadBudgetRecord(stream, 8, ReadValues, record, GridColCount, GridRowCount, GridLayerCount, false,
                                    aux);
}

}  // namespace quillon
