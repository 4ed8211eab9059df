/*
 * Extracts the values of a few chosen cells from one budget record without building the record's
 * array. PickBudgetValues first lets the normal single- or double-precision reader check the
 * headers and skip the data, which fixes where the record starts and ends. It then goes back for
 * only the bytes it needs: one seek per chosen cell for full arrays and methods 0, 1, 3 and 4, or
 * one buffered pass over the list for methods 2, 5 and 6. CellIndex maps flat array indices to the
 * positions of the chosen cells, so each list entry finds its cells by binary search. The stream
 * is always left at the record's end.
 */
#include "arrays/BudgetRecordPick.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/Errors.h"
#include "common/TextUtil.h"

namespace quillon {

namespace {

struct Dims {
    std::int64_t layers = 0, rows = 0, cols = 0;
    std::int64_t layerSize() const { return SizeProduct(rows, cols); }
    std::int64_t cells() const { return SizeProduct(layers, rows, cols); }
    bool contains(const TBudgetCell& c) const
    {
        return c.Layer >= 0 && c.Layer < layers && c.Row >= 0 && c.Row < rows && c.Col >= 0 && c.Col < cols;
    }
    // Layer-major flat index. In a grid of 3 rows by 4 columns per layer, cell (1, 0, 2) maps to
    // (1*3+0)*4+2 = 14.
    std::int64_t flat(const TBudgetCell& c) const { return (c.Layer * rows + c.Row) * cols + c.Col; }
};

bool IsCompactionLabel(std::string_view label)
{
    std::string_view t = Trim(label);
    return t == "CSUB-ELASTIC" || t == "CSUB-INELASTIC";
}

// The 0-based flat index of a 1-based cell number; -1 when outside.
std::int64_t FlatCell(std::int64_t n, const Dims& d)
{
    // In a 2x3x4 grid, cell number 1 maps to flat 0 and 24 maps to 23, while 0 and 25 give -1.
    return n >= 1 && n <= d.cells() ? n - 1 : -1;
}

double RealAt(const char* p, int width)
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

std::int32_t IntAt(const char* p)
{
    std::int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

std::int32_t IntAtPosition(TArrayStream& stream, std::int64_t position)
{
    stream.Seek(position);
    return stream.ReadInt32();
}

double RealAtPosition(TArrayStream& stream, std::int64_t position, int width)
{
    stream.Seek(position);
    char bytes[8];
    stream.ReadSparse(bytes, static_cast<std::size_t>(width));
    return RealAt(bytes, width);
}

// The chosen cells by flat index, for lookups while a list passes by.
class CellIndex {
public:
    // Only cells flagged Inside are indexed, so cells outside the array keep the value 0. Sorting
    // by flat index puts repeated cells side by side and orders the entries by their position in
    // the file.
    CellIndex(const std::vector<TBudgetCell>& cells, const TBudgetPick& pick, const Dims& array)
    {
        for (std::size_t i = 0; i < cells.size(); ++i)
            if (pick.Inside[i]) m_entries.emplace_back(array.flat(cells[i]), i);
        std::sort(m_entries.begin(), m_entries.end());
    }
    bool empty() const { return m_entries.empty(); }
    template <class F>
    void forEach(std::int64_t flat, F&& f) const
    {
        // Pairs compare by flat index first, so searching for (flat, 0) finds the first entry with
        // that index. Every chosen cell sharing it, including a cell asked for twice, gets the
        // callback.
        auto it = std::lower_bound(m_entries.begin(), m_entries.end(), std::make_pair(flat, std::size_t(0)));
        for (; it != m_entries.end() && it->first == flat; ++it) f(it->second);
    }
    const std::vector<std::pair<std::int64_t, std::size_t>>& entries() const { return m_entries; }

private:
    std::vector<std::pair<std::int64_t, std::size_t>> m_entries;
};

// Passes over `count` list entries in slices of whole entries.
template <class F>
void ForEachEntry(TArrayStream& stream, std::int64_t count, std::size_t entrySize, F&& f)
{
    constexpr std::size_t kSlice = 1 << 20;
    // Each slice holds about 1 MiB of whole entries, but at least one entry even when an entry is
    // larger than the slice.
    const std::size_t perSlice = std::max<std::size_t>(1, kSlice / entrySize);
    std::vector<char> buffer(static_cast<std::size_t>(std::min<std::int64_t>(count, perSlice)) * entrySize);
    while (count > 0) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::int64_t>(count, perSlice));
        stream.Read(buffer.data(), n * entrySize);
        for (std::size_t i = 0; i < n; ++i) f(buffer.data() + i * entrySize);
        count -= static_cast<std::int64_t>(n);
    }
}

}  // namespace

int PickBudgetValues(TArrayStream& stream, int w, TBudgetRecord& record, int gridCols, int gridRows, int gridLayers,
                     const std::vector<TBudgetCell>& cells, TBudgetPick& pick)
{
    // Taken before the reader moves the stream; every data offset below is computed from this
    // start.
    const std::int64_t start = stream.Position();
    // The reader checks the headers and finds the record's end.
    const int eof = w == 8 ? ReadDoublePrecisionBudget(stream, false, record, gridCols, gridRows, gridLayers)
                           : ReadSinglePrecisionBudget(stream, false, record);
    // At the end of the file, pick has not been touched yet.
    if (eof) return eof;
    const std::int64_t end = stream.Position();

    // The array the full read would fill, and the geometry of the data.
    const bool compaction = w == 8 && IsCompactionLabel(record.Label);
    // A negative stored layer count marks a compact record; its magnitude is the number of layers.
    const Dims header{std::abs(static_cast<std::int64_t>(record.LayerCount)), record.RowCount, record.ColCount};
    // Compaction records fill the model grid, not the header's geometry, as the full reader does.
    const Dims array = compaction ? Dims{gridLayers, gridRows, gridCols} : header;
    // The array the full read would refuse to make is refused here too.
    detail::CheckArraySize(stream, array.layers, array.rows, array.cols, end - start);
    pick.Values.assign(cells.size(), 0.0);
    pick.Inside.assign(cells.size(), 0);
    for (std::size_t i = 0; i < cells.size(); ++i) pick.Inside[i] = array.contains(cells[i]) ? 1 : 0;
    const CellIndex index(cells, pick, array);

    // The first header is 4 + 4 bytes of time step and stress period, a 16-byte label, and three
    // 4-byte sizes: 36 bytes. Its last 4 bytes are the stored layer count.
    constexpr std::int64_t kFirstHeader = 4 + 4 + 16 + 12;
    auto readDirect = [&](std::int64_t dataStart, std::int64_t dataCells) {
        // Full-array data beyond the array's cells would make the full read raise, so the same
        // error is raised here before any seek.
        if (dataCells > array.cells())
            throw ERangeError("Range check error: " + stream.Where() + " holds more values than its grid");
        // In file order, so the seeks only go forward.
        for (const auto& [flat, i] : index.entries())
            if (flat < dataCells) pick.Values[i] = RealAtPosition(stream, dataStart + flat * w, w);
    };

    // Compact records are told by the stored layer count (compaction lists
    // leave the grid's positive count in the record).
    if (IntAtPosition(stream, start + kFirstHeader - 4) >= 0) {
        // A full array follows the first header directly, with header.cells() values.
        if (!index.empty()) readDirect(start + kFirstHeader, header.cells());
        stream.Seek(end);
        return 0;
    }

    // The second header is a 4-byte method and three reals. With 8-byte reals, data starts at
    // start + 36 + 4 + 24 = start + 64.
    const std::int64_t data = start + kFirstHeader + 4 + 3 * w;  // after the second header
    switch (record.Method) {
        case 0:
        case 1:
            if (!index.empty()) readDirect(data, header.cells());
            break;
        case 2:
        case 5: {
            std::int64_t valueCount = 1;
            std::int64_t at = data;
            if (record.Method == 5) {
                valueCount = IntAtPosition(stream, at);
                // Method 5 stores the value count, then valueCount-1 16-byte names. With
                // valueCount 3, the list count sits 4 + 32 bytes on.
                at += 4 + (valueCount - 1) * 16;
            }
            const std::int64_t listCount = IntAtPosition(stream, at);
            if (listCount <= 0 || index.empty()) break;
            // Each entry is a 4-byte cell number and valueCount reals, of which only the first is
            // used. With 4-byte reals and valueCount 3, an entry is 16 bytes.
            const std::size_t entrySize = static_cast<std::size_t>(valueCount * w + 4);
            stream.Seek(at + 4);
            ForEachEntry(stream, listCount, entrySize, [&](const char* p) {
                // Entries outside the array are passed over, as the full read does.
                const std::int64_t flat = FlatCell(IntAt(p), array);
                // Added rather than stored, because a list may name a cell more than once and the
                // full read sums those entries.
                if (flat >= 0) index.forEach(flat, [&](std::size_t i) { pick.Values[i] += RealAt(p + 4, w); });
            });
            break;
        }
        case 3: {
            // Method 3 holds one 4-byte layer indicator per row and column of a layer, then one
            // value each. The value for position k sits after all n indicators.
            const std::int64_t n = header.layerSize();
            for (const auto& [flat, i] : index.entries()) {
                const TBudgetCell& c = cells[i];
                if (c.Row >= header.rows || c.Col >= header.cols) continue;
                const std::int64_t k = c.Row * header.cols + c.Col;
                // Only the indicators of chosen cells are read. An out-of-range one raises the
                // full read's error even when it names another layer.
                const std::int64_t indicator = IntAtPosition(stream, data + k * 4);
                if (indicator < 1 || indicator > array.layers)
                    throw ERangeError("Range check error: layer " + std::to_string(indicator) + " in " +
                                      stream.Where() + " lies outside layers 1 to " + std::to_string(array.layers));
                // The value belongs to the indicated layer only; a chosen cell in any other layer
                // stays 0.
                if (indicator - 1 == c.Layer) pick.Values[i] = RealAtPosition(stream, data + n * 4 + k * w, w);
            }
            break;
        }
        case 4: {
            // Method 4 holds a single layer that the full read writes into layer 1. That read
            // fails when the array has no layer, so the same failure comes first here.
            if (header.layerSize() > 0 && array.layers < 1)
                throw ERangeError("Range check error: " + stream.Where() + " has no layer 1 to hold its values");
            for (const auto& [flat, i] : index.entries()) {
                const TBudgetCell& c = cells[i];
                if (c.Layer != 0 || c.Row >= header.rows || c.Col >= header.cols) continue;
                pick.Values[i] = RealAtPosition(stream, data + (c.Row * header.cols + c.Col) * w, w);
            }
            break;
        }
        case 6: {
            // Method 6 stores four 16-byte names, then the values per entry, then dataCount-1
            // 16-byte auxiliary names, then the list count.
            const std::int64_t dataCount = IntAtPosition(stream, data + 4 * 16);
            const std::int64_t at = data + 4 * 16 + 4 + std::max<std::int64_t>(0, dataCount - 1) * 16;
            const std::int64_t listCount = IntAtPosition(stream, at);
            if (listCount <= 0) break;
            // Each entry is an 8-byte cell field, whose first 4 bytes are read as the cell number,
            // followed by dataCount 8-byte reals. The budget value is the first of those reals.
            const std::size_t entrySize = static_cast<std::size_t>(dataCount * 8 + 8);
            stream.Seek(at + 4);
            // Every entry is checked, as the full read checks them.
            ForEachEntry(stream, listCount, entrySize, [&](const char* p) {
                const std::int32_t id = IntAt(p);
                // The number is split by the header's geometry. With 3 rows and 4 columns per
                // layer, number 17 gives flat 16, layer 1, row 1, column 0.
                const std::int64_t flat = FlatCell(id, header);
                const std::int64_t l = flat / std::max<std::int64_t>(1, header.layerSize());
                const std::int64_t r = (flat - l * header.layerSize()) / std::max<std::int64_t>(1, header.cols);
                const std::int64_t c = flat - l * header.layerSize() - r * header.cols;
                if (flat < 0 || !array.contains({int(l), int(r), int(c)}))
                    throw EAssertionFailed("Assertion failure: cell number " + std::to_string(id) +
                                           " lies outside the grid of " + std::to_string(header.cells()) +
                                           " cells in " + stream.Where() + ".");
                // The cell check above runs even for entries without values, matching the full
                // read.
                if (dataCount < 1) return;
                // The full read places the entry by the record's geometry.
                const std::int64_t at = (l * array.rows + r) * array.cols + c;
                index.forEach(at, [&](std::size_t i) { pick.Values[i] += RealAt(p + 8, 8); });
            });
            break;
        }
        default:
            break;
    }
    stream.Seek(end);
    return 0;
}

}  // namespace quillon
