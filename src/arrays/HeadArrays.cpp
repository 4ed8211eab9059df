/*
 * Reads binary head, drawdown and concentration array files record by record, and works out their
 * layout: 4- or 8-byte reals, with or without Fortran record-length markers. DetectArrayFileLayout
 * compares label positions and trial walks over up to 1000 headers, and always leaves the stream
 * at offset 0. A read then calls ReadArrayHeader, which checks dimensions and sizes and notes
 * DataStart. Then comes ReadArrayValues, PickArrayValues or SkipArrayValues; the last two reach
 * the record's end by a seek from DataStart. The formatted-versus-binary and text tests look only
 * at one fixed offset or the first 4096 bytes.
 */
#include "arrays/HeadArrays.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "common/Errors.h"
#include "common/TextUtil.h"

namespace quillon {

namespace {

// Labels are compared whole, padding included, so the same word padded on the other side is a
// separate entry.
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
    // An empty label neither matches kArrayLabels nor counts as printable, so a short file fails
    // both label tests.
    if (stream.Size() < offset + 16) return {};
    stream.Seek(offset);
    return stream.ReadLabel();
}

// A value count the whole file could not hold says the header is damaged;
// one that only runs past the end says the file was cut.
// `trailer`: bytes that must follow the values (a record-length marker).
void CheckValueCount(TArrayStream& stream, std::int64_t count, int realSize, std::int64_t trailer = 0)
{
    // Example: 1000 single values with a trailing marker need 4004 bytes. More than the whole file
    // means the header is damaged; otherwise Require checks what is left.
    const std::int64_t bytes = SizeProduct(count, realSize) + trailer;
    if (bytes > stream.Size())
        stream.Damaged("it declares " + std::to_string(count) + " values, more than the whole file holds");
    stream.Require(bytes);
}

bool PrintableLabel(std::string_view label)
{
    // Every byte must be printable ASCII and at least one must not be a blank, so an all-blank
    // label fails.
    bool text = false;
    for (char c : label) {
        if (c < 0x20 || c > 0x7e) return false;
        text = text || c != ' ';
    }
    return text;
}

constexpr std::int64_t HeaderBytes(const TArrayFileLayout& layout)
{
    // Concentration: three integers and a single time (16), label (16) and three integers (12)
    // make 44 bytes; otherwise it is 44 with 4-byte reals and 52 with 8-byte ones.
    return layout.Concentration ? 4 * 4 + 16 + 12 : 4 + 4 + 2 * layout.RealSize + 16 + 12;
}

// The header fields alone, no size checks.
void ParseHeader(TArrayStream& stream, const TArrayFileLayout& layout, TArrayRecordHeader& header)
{
    const int w = layout.RealSize;
    const std::int64_t headerBytes = HeaderBytes(layout);
    if (layout.Markers) {
        stream.Require(4);
        const std::int32_t marker = stream.ReadInt32();
        if (marker != headerBytes)
            stream.Damaged("its record-length marker reads " + std::to_string(marker) + " where " +
                           std::to_string(headerBytes) + " was expected");
    }
    stream.Require(headerBytes);
    header.RealSize = w;
    header.Markers = layout.Markers;
    if (layout.Concentration) {
        header.TransportStep = stream.ReadInt32();
        header.TimeStep = stream.ReadInt32();
        header.StressPeriod = stream.ReadInt32();
        // Concentration headers carry no period time, so it reads 0.
        header.PeriodTime = 0;
        header.TotalTime = stream.ReadSingle();
    } else {
        header.TransportStep = 0;
        header.TimeStep = stream.ReadInt32();
        header.StressPeriod = stream.ReadInt32();
        header.PeriodTime = stream.ReadReal(w);
        header.TotalTime = stream.ReadReal(w);
    }
    header.Label = stream.ReadLabel();
    header.ColCount = stream.ReadInt32();
    header.RowCount = stream.ReadInt32();
    header.Layer = stream.ReadInt32();
    // For a node-range label the column field holds the first node and the row field the last, as
    // CheckDimensions expects.
    header.FirstNode = IsNodeRangeLabel(header.Label) ? header.ColCount : 0;
    if (layout.Markers) {
        // 8 bytes: the header's closing marker, passed here, and the values' opening marker, which
        // callers read and compare.
        stream.Require(8);
        stream.Skip(4);  // the header's closing marker
    }
}

// Dimensions that no record can have.
void CheckDimensions(TArrayStream& stream, const TArrayRecordHeader& h)
{
    if (h.FirstNode != 0) {
        // The first node must be at least 1 and the last no smaller than it. The layer is never
        // checked.
        if (h.ColCount < 1 || h.RowCount < h.ColCount)
            stream.Damaged("it declares the nodes " + std::to_string(h.ColCount) + " to " + std::to_string(h.RowCount));
        return;
    }
    if (h.ColCount < 1) stream.Damaged("it declares " + std::to_string(h.ColCount) + " columns");
    if (h.RowCount < 1) stream.Damaged("it declares " + std::to_string(h.RowCount) + " rows");
}

// The order matters: DetectArrayFileLayout ranks walks with <, so Fits beats Cut, which beats
// Fails.
enum class TWalk { Fails, Cut, Fits };

// Runs through up to `maxRecords` record headers of the file in `layout`.
TWalk WalkHeaders(TArrayStream& stream, const TArrayFileLayout& layout, int maxRecords)
{
    stream.Seek(0);
    int records = 0;
    try {
        while (!stream.AtEnd() && records < maxRecords) {
            TArrayRecordHeader h;
            // Too little left for a header means a cut file if earlier records fitted; otherwise
            // the layout fails.
            if (stream.Remaining() < HeaderBytes(layout) + (layout.Markers ? 8 : 0))
                return records > 0 ? TWalk::Cut : TWalk::Fails;
            ParseHeader(stream, layout, h);
            if (!PrintableLabel(h.Label)) return TWalk::Fails;
            CheckDimensions(stream, h);
            // Damaged raises; the catch below turns any raise into Fails.
            if (layout.Markers && stream.ReadInt32() != SizeProduct(h.ValueCount(), h.RealSize)) return TWalk::Fails;
            const std::int64_t bytes = SizeProduct(h.ValueCount(), h.RealSize) + (layout.Markers ? 4 : 0);
            // A record larger than the whole file means the layout is wrong; one larger only than
            // what is left means the file was cut.
            if (bytes > stream.Size()) return TWalk::Fails;
            if (bytes > stream.Remaining()) return TWalk::Cut;
            stream.Skip(bytes);
            ++records;
        }
    } catch (const std::exception&) {
        return TWalk::Fails;
    }
    // Reaching maxRecords counts as Fits without looking further.
    return records > 0 ? TWalk::Fits : TWalk::Fails;
}

// Fortran sequential files begin with the byte length of the first header.
bool HasRecordMarkers(TArrayStream& stream, const TArrayFileLayout& layout)
{
    const std::int64_t n = HeaderBytes(layout);
    if (stream.Size() < n + 8) return false;
    stream.Seek(0);
    if (stream.ReadInt32() != n) return false;
    // The header's closing marker must repeat its length, 4 + n bytes in.
    stream.Seek(4 + n);
    return stream.ReadInt32() == n;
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

bool LooksLikeText(TArrayStream& stream)
{
    const std::size_t count = static_cast<std::size_t>(std::min<std::int64_t>(stream.Size(), 4096));
    std::string head(count, '\0');
    stream.Seek(0);
    stream.Read(head.data(), count);
    stream.Seek(0);
    for (const char c : head) {
        const auto b = static_cast<unsigned char>(c);
        // Control bytes other than tab, line feed, carriage return, form feed, vertical tab and
        // 0x1a reject the file; bytes from 0x80 up pass.
        if (b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != '\f' && b != '\v' && b != 0x1a) return false;
    }
    // An empty file is not text.
    return count > 0;
}

bool ArrayFileIsDoublePrecision(TArrayStream& stream)
{
    QUILLON_CHECK(stream.Position() == 0);
    // Without markers the label follows two integers and two reals: at 4+4+2*4 = 16 in single and
    // 4+4+2*8 = 24 in double precision; exactly one of the two must match.
    bool single = IsArrayLabel(LabelAt(stream, 16));
    bool dbl = IsArrayLabel(LabelAt(stream, 24));
    stream.Seek(0);
    if (single == dbl) throw EPrecisionReadError(std::string(kPrecisionReadMessage));
    return dbl;
}

bool IsNodeRangeLabel(std::string_view label)
{
    return Trim(label) == "HEADU";
}

std::int64_t TArrayRecordHeader::ValueCount() const
{
    return SizeProduct(ArrayRows(), ArrayCols());
}

TArrayFileLayout DetectArrayFileLayout(TArrayStream& stream, bool concentration)
{
    QUILLON_CHECK(stream.Position() == 0);
    // Rewinds on every return and on the exception at the end.
    struct Rewind {
        TArrayStream& s;
        ~Rewind() { s.Seek(0); }
    } rewind{stream};
    constexpr int kRecordsWalked = 1000;
    // Double precision is never taken with a concentration header.
    const TArrayFileLayout candidates[2] = {{4, concentration, false}, {8, false, false}};

    // Fortran record markers frame the first header with its length.
    for (TArrayFileLayout layout : candidates) {
        layout.Markers = true;
        // A marked walk that ends Cut is accepted too, so a truncated marked file still reads up
        // to its cut.
        if (HasRecordMarkers(stream, layout) && WalkHeaders(stream, layout, kRecordsWalked) != TWalk::Fails)
            return layout;
    }
    if (!concentration) {
        const bool single = IsArrayLabel(LabelAt(stream, 16));
        const bool dbl = IsArrayLabel(LabelAt(stream, 24));
        // For head files, a known label at exactly one of the two offsets settles it.
        if (single != dbl) return candidates[dbl ? 1 : 0];
    }
    const TWalk walk4 = WalkHeaders(stream, candidates[0], kRecordsWalked);
    const TWalk walk8 = WalkHeaders(stream, candidates[1], kRecordsWalked);
    // The walk that gets strictly further wins; equal results fall through to the tests below.
    if (walk4 != TWalk::Fails && walk4 > walk8) return candidates[0];
    if (walk8 != TWalk::Fails && walk8 > walk4) return candidates[1];
    // A damaged first record fails both walks: a label that is text at only
    // one of the two places still tells the precision, and the read then
    // names the damaged record.
    if (walk4 == TWalk::Fails && walk8 == TWalk::Fails) {
        const bool text4 = PrintableLabel(LabelAt(stream, 16));
        const bool text8 = PrintableLabel(LabelAt(stream, 24));
        if (text4 != text8) return candidates[text8 ? 1 : 0];
    }
    // A marked file cut inside its first header: its first marker tells the
    // layout, and the read names the record cut short.
    for (TArrayFileLayout layout : candidates) {
        layout.Markers = true;
        const std::int64_t n = HeaderBytes(layout);
        // Only a file too short for a whole marked header and its closing marker is tested here.
        if (stream.Size() >= 4 && stream.Size() < n + 8) {
            stream.Seek(0);
            if (stream.ReadInt32() == n) return layout;
        }
    }
    throw EPrecisionReadError(std::string(kPrecisionReadMessage));
}

void ReadArrayHeader(TArrayStream& stream, const TArrayFileLayout& layout, TArrayRecordHeader& header)
{
    stream.BeginRecord();
    ParseHeader(stream, layout, header);
    CheckDimensions(stream, header);
    if (layout.Markers) {
        stream.Require(4);
        const std::int32_t marker = stream.ReadInt32();
        // The values' opening marker must equal their byte count: 10 x 20 single values give 800.
        if (marker != SizeProduct(header.ValueCount(), header.RealSize))
            stream.Damaged("its values' record-length marker reads " + std::to_string(marker) + " for " +
                           std::to_string(header.ValueCount()) + " values");
    }
    CheckValueCount(stream, header.ValueCount(), header.RealSize, layout.Markers ? 4 : 0);
    // DataStart lies past that marker, so picks and skips count from the first value.
    header.DataStart = stream.Position();
}

void ReadArrayHeader(TArrayStream& stream, bool doublePrecision, TArrayRecordHeader& header)
{
    // Neither markers nor a concentration header.
    ReadArrayHeader(stream, TArrayFileLayout{doublePrecision ? 8 : 4, false, false}, header);
}

void ReadArrayValues(TArrayStream& stream, const TArrayRecordHeader& header, TAquilexDoubleArray& values)
{
    values.SetSize(header.ArrayRows(), header.ArrayCols());
    ReadReals(stream, header.RealSize, values.data(), static_cast<std::size_t>(header.ValueCount()));
    // Passes the values' closing marker, leaving the stream at the next record.
    if (header.Markers) stream.Skip(4);
}

void SkipArrayValues(TArrayStream& stream, const TArrayRecordHeader& header)
{
    // An absolute seek, so it lands at the next record however much of the values was read.
    stream.Seek(header.DataStart + header.ValueCount() * header.RealSize + (header.Markers ? 4 : 0));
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
    // Cells are 0-based and all are checked before any read, so a bad cell raises before the
    // stream moves.
    picked.assign(cells.size(), 0.0);
    // Visit the cells in file order so the seeks only go forward.
    std::vector<std::size_t> order(cells.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    const int rows = header.ArrayRows(), cols = header.ArrayCols();
    // Row-major: with 10 columns, row 2, column 3 is value 23, at DataStart + 92 in single
    // precision.
    auto offset = [&](const TArrayCell& c) { return static_cast<std::int64_t>(c.Row) * cols + c.Col; };
    for (const TArrayCell& c : cells)
        if (c.Row < 0 || c.Row >= rows || c.Col < 0 || c.Col >= cols)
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
    // Leaves the stream after the record, as a full read would.
    SkipArrayValues(stream, header);
}

void ReadConcentrationArray(TArrayStream& stream, bool readValues, TConcentrationHeader& header,
                            TAquilexDoubleArray& values)
{
    stream.BeginRecord();
    // A fixed 44-byte header without markers; the values are always 4-byte reals.
    stream.Require(4 * 4 + 16 + 12);
    header.TransportStep = stream.ReadInt32();
    header.TimeStep = stream.ReadInt32();
    header.StressPeriod = stream.ReadInt32();
    header.TransportTime = stream.ReadSingle();
    header.Label = stream.ReadLabel();
    header.ColCount = stream.ReadInt32();
    header.RowCount = stream.ReadInt32();
    header.Layer = stream.ReadInt32();
    if (header.ColCount < 1) stream.Damaged("it declares " + std::to_string(header.ColCount) + " columns");
    if (header.RowCount < 1) stream.Damaged("it declares " + std::to_string(header.RowCount) + " rows");
    CheckValueCount(stream, SizeProduct(header.RowCount, header.ColCount), 4);
    std::size_t count = static_cast<std::size_t>(header.RowCount) * header.ColCount;
    if (readValues) {
        values.SetSize(header.RowCount, header.ColCount);
        ReadReals(stream, 4, values.data(), count);
    } else {
        // Without values only the position moves, and values keeps its old contents.
        stream.Skip(static_cast<std::int64_t>(count) * 4);
    }
}

}  // namespace quillon
