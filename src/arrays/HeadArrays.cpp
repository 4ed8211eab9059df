#include "arrays/HeadArrays.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "common/Errors.h"

namespace quillon {

namespace {

constexpr std::array<std::string_view, 27> kArrayLabels = {
    "            HEAD", "        DRAWDOWN", "      SUBSIDENCE", "      COMPACTION", "   CRITICAL HEAD",
    "     HEAD IN HGU", "NDSYS COMPACTION", "  Z DISPLACEMENT", " D CRITICAL HEAD", "LAYER COMPACTION",
    " DSYS COMPACTION", "ND CRITICAL HEAD", "SYSTM COMPACTION", "PRECONSOL STRESS", "CHANGE IN PCSTRS",
    "EFFECTIVE STRESS", "CHANGE IN EFF-ST", "      VOID RATIO", "       THICKNESS", "CENTER ELEVATION",
    "HEAD            ", "CSUB-COMPACTION ", " CSUB-INELASTIC ", "   CSUB-ELASTIC ", "  CSUB-INTERBED ",
    "    CSUB-COARSE ", " CSUB-ZDISPLACE "};

// The 16 bytes at `offset`, or "" when the file is too short to hold them.
std::string LabelAt(TArrayStream& stream, std::int64_t offset)
{
    if (stream.Size() < offset + 16) return {};
    stream.Seek(offset);
    return stream.ReadLabel();
}

// Rows x columns of the record must be possible and fit in what remains.
void CheckDimensions(TArrayStream& stream, int rows, int cols, int realSize)
{
    if (cols < 0) stream.Damaged("it declares " + std::to_string(cols) + " columns");
    if (rows < 0) stream.Damaged("it declares " + std::to_string(rows) + " rows");
    stream.Require(SizeProduct(rows, cols, realSize));
}

// Reads `count` reals of `width` bytes into `out` as doubles.
void ReadReals(TArrayStream& stream, int width, double* out, std::size_t count)
{
    if (width == 8) {
        stream.Read(out, count * sizeof(double));
        return;
    }
    // Widen in slices so a large record needs no second full-size buffer.
    constexpr std::size_t kSlice = 64 * 1024;
    std::vector<float> scratch(std::min(count, kSlice));
    while (count > 0) {
        std::size_t n = std::min(count, kSlice);
        stream.Read(scratch.data(), n * sizeof(float));
        std::copy(scratch.begin(), scratch.begin() + static_cast<std::ptrdiff_t>(n), out);
        out += n;
        count -= n;
    }
}

}  // namespace

bool IsArrayLabel(std::string_view label)
{
    return std::find(kArrayLabels.begin(), kArrayLabels.end(), label) != kArrayLabels.end();
}

bool IsBinaryArrayFile(TArrayStream& stream)
{
    // A file too short to hold a label there cannot be a formatted array file.
    if (stream.Size() < 58) return true;
    stream.Seek(42);
    return !IsArrayLabel(stream.ReadLabel());
}

bool ArrayFileIsDoublePrecision(TArrayStream& stream)
{
    QUILLON_CHECK(stream.Position() == 0);
    bool single = IsArrayLabel(LabelAt(stream, 16));
    bool dbl = IsArrayLabel(LabelAt(stream, 24));
    stream.Seek(0);
    if (single == dbl) throw EPrecisionReadError(std::string(kPrecisionReadMessage));
    return dbl;
}

void ReadArrayHeader(TArrayStream& stream, bool doublePrecision, TArrayRecordHeader& header)
{
    stream.BeginRecord();
    int w = doublePrecision ? 8 : 4;
    stream.Require(4 + 4 + 2 * w + 16 + 12);
    header.RealSize = w;
    header.TimeStep = stream.ReadInt32();
    header.StressPeriod = stream.ReadInt32();
    header.PeriodTime = stream.ReadReal(w);
    header.TotalTime = stream.ReadReal(w);
    header.Label = stream.ReadLabel();
    header.ColCount = stream.ReadInt32();
    header.RowCount = stream.ReadInt32();
    header.Layer = stream.ReadInt32();
    CheckDimensions(stream, header.RowCount, header.ColCount, w);
    header.DataStart = stream.Position();
}

void ReadArrayValues(TArrayStream& stream, const TArrayRecordHeader& header, TAquilexDoubleArray& values)
{
    values.SetSize(header.RowCount, header.ColCount);
    ReadReals(stream, header.RealSize, values.data(), static_cast<std::size_t>(header.RowCount) * header.ColCount);
}

void SkipArrayValues(TArrayStream& stream, const TArrayRecordHeader& header)
{
    stream.Seek(header.DataStart + static_cast<std::int64_t>(header.RowCount) * header.ColCount * header.RealSize);
}

void ReadSinglePrecisionArray(TArrayStream& stream, TArrayRecordHeader& header, TAquilexDoubleArray& values)
{
    ReadArrayHeader(stream, false, header);
    ReadArrayValues(stream, header, values);
}

void ReadDoublePrecisionArray(TArrayStream& stream, TArrayRecordHeader& header, TAquilexDoubleArray& values)
{
    ReadArrayHeader(stream, true, header);
    ReadArrayValues(stream, header, values);
}

void PickArrayValues(TArrayStream& stream, const TArrayRecordHeader& header, const std::vector<TArrayCell>& cells,
                     std::vector<double>& picked)
{
    picked.assign(cells.size(), 0.0);
    // Visit the cells in file order so the seeks only go forward.
    std::vector<std::size_t> order(cells.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    auto offset = [&](const TArrayCell& c) { return static_cast<std::int64_t>(c.Row) * header.ColCount + c.Col; };
    for (const TArrayCell& c : cells)
        if (c.Row < 0 || c.Row >= header.RowCount || c.Col < 0 || c.Col >= header.ColCount)
            throw ERangeError("Range check error: cell (row " + std::to_string(c.Row + 1) + ", column " +
                              std::to_string(c.Col + 1) + ") lies outside " + stream.Where());
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return offset(cells[a]) < offset(cells[b]); });
    for (std::size_t i : order) {
        stream.Seek(header.DataStart + offset(cells[i]) * header.RealSize);
        if (header.RealSize == 8) {
            stream.ReadSparse(&picked[i], 8);
        } else {
            float f;
            stream.ReadSparse(&f, 4);
            picked[i] = f;
        }
    }
    SkipArrayValues(stream, header);
}

void ReadConcentrationArray(TArrayStream& stream, bool readValues, TConcentrationHeader& header,
                            TAquilexDoubleArray& values)
{
    stream.BeginRecord();
    stream.Require(4 * 4 + 16 + 12);
    header.TransportStep = stream.ReadInt32();
    header.TimeStep = stream.ReadInt32();
    header.StressPeriod = stream.ReadInt32();
    header.TransportTime = stream.ReadSingle();
    header.Label = stream.ReadLabel();
    header.ColCount = stream.ReadInt32();
    header.RowCount = stream.ReadInt32();
    header.Layer = stream.ReadInt32();
    CheckDimensions(stream, header.RowCount, header.ColCount, 4);
    std::size_t count = static_cast<std::size_t>(header.RowCount) * header.ColCount;
    if (readValues) {
        values.SetSize(header.RowCount, header.ColCount);
        ReadReals(stream, 4, values.data(), count);
    } else {
        stream.Skip(static_cast<std::int64_t>(count) * 4);
    }
}

}  // namespace quillon
