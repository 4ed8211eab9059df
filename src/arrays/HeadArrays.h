#pragma once
// Binary head-type array files (heads, drawdowns, subsidence and the other
// layer arrays of the flow model) and the transport model's concentration
// files: one record per array, a header then rows x columns reals.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "arrays/ArrayStream.h"
#include "arrays/ArrayTypes.h"

namespace quillon {

// The text of EPrecisionReadError.
inline constexpr std::string_view kPrecisionReadMessage =
    "Unable to read file. Check that the file is an unstructured, non-formatted file. In AQUILEX-2005, this is "
    "determined in OPENSPEC.inc";

// True for one of the known 16-character array labels, blanks included.
bool IsArrayLabel(std::string_view label);

// Stream at 0: true unless the 16 bytes at byte 42 form a known array label
// (a formatted file holds its label there). The stream is left after them.
bool IsBinaryArrayFile(TArrayStream& stream);
// Whether the file's first 4 KiB are text: no NUL byte nor other control
// character than tab, line ends, form feed and the old end-of-file mark.
// Binary array files begin with integers holding zero bytes. The stream is
// left at 0.
bool LooksLikeText(TArrayStream& stream);

// Stream at 0: true for 8-byte reals, false for 4-byte reals, decided by
// where the first record's label lies. Raises EPrecisionReadError when the
// label is known at both places or at neither. Rewinds to 0.
bool ArrayFileIsDoublePrecision(TArrayStream& stream);

// How a binary head-type or concentration file lays out its records.
struct TArrayFileLayout {
    int RealSize = 4;  // 4 or 8
    // The transport model's concentration layout: transport step, time step,
    // stress period and a 4-byte time before the label.
    bool Concentration = false;
    // Written as Fortran sequential unformatted records: every header and
    // every block of values is framed by its byte length before and after.
    bool Markers = false;
};

// Stream at 0: the layout of a head-type file (`concentration` false) or of a
// concentration file. The label table decides where it can (as
// ArrayFileIsDoublePrecision); when the first label is unknown, or known at
// both places, the precision whose record headers run consistently through
// the file (printable labels, sizes that fit) is taken. Raises
// EPrecisionReadError when neither or both fit. Rewinds to 0.
TArrayFileLayout DetectArrayFileLayout(TArrayStream& stream, bool concentration = false);

// True for the unstructured head label, whose header holds a node range
// (first node, last node) in place of columns and rows.
bool IsNodeRangeLabel(std::string_view label);

struct TArrayRecordHeader {
    int TransportStep = 0;  // concentration layout only
    int TimeStep = 0;
    int StressPeriod = 0;
    double PeriodTime = 0;
    double TotalTime = 0;
    std::string Label;
    int ColCount = 0;
    int RowCount = 0;
    // Negative: the record stands for all layers, its rows indexed by layer.
    int Layer = 0;
    int RealSize = 4;            // 4 or 8
    std::int64_t DataStart = 0;  // position of the first value
    // Unstructured records (IsNodeRangeLabel): the values stand for the nodes
    // FirstNode .. FirstNode + NodeCount - 1 and are held as one row.
    // ColCount and RowCount keep the header's first and last node.
    int FirstNode = 0;  // 0: a rows x columns record
    std::int64_t ValueCount() const;
    int ArrayRows() const { return FirstNode > 0 ? 1 : RowCount; }
    int ArrayCols() const { return FirstNode > 0 ? RowCount - FirstNode + 1 : ColCount; }
    bool Markers = false;
};

// Reads a record header and checks its dimensions against the bytes that
// remain; the stream is left at the first value.
void ReadArrayHeader(TArrayStream& stream, bool doublePrecision, TArrayRecordHeader& header);
void ReadArrayHeader(TArrayStream& stream, const TArrayFileLayout& layout, TArrayRecordHeader& header);
// Reads the values of the record whose header was just read ([ArrayRows][ArrayCols]).
void ReadArrayValues(TArrayStream& stream, const TArrayRecordHeader& header, TAquilexDoubleArray& values);
// Passes over the values with one seek.
void SkipArrayValues(TArrayStream& stream, const TArrayRecordHeader& header);

// One whole record (header and values); values are widened to 8-byte reals.
void ReadSinglePrecisionArray(TArrayStream& stream, TArrayRecordHeader& header, TAquilexDoubleArray& values);
void ReadDoublePrecisionArray(TArrayStream& stream, TArrayRecordHeader& header, TAquilexDoubleArray& values);

// A cell of a record's array, 0-based.
struct TArrayCell {
    int Row = 0;
    int Col = 0;
};
// After ReadArrayHeader: reads only the values at `cells` (by seeks) into
// `picked` (same order) and leaves the stream at the next record. A cell
// outside the record's array raises ERangeError.
void PickArrayValues(TArrayStream& stream, const TArrayRecordHeader& header, const std::vector<TArrayCell>& cells,
                     std::vector<double>& picked);

// Concentration records (always 4-byte reals).
struct TConcentrationHeader {
    int TransportStep = 0;
    int TimeStep = 0;
    int StressPeriod = 0;
    double TransportTime = 0;
    std::string Label;
    int ColCount = 0;
    int RowCount = 0;
    int Layer = 0;  // negative: all layers, rows indexed by layer
};
// With readValues the values fill `values` [RowCount][ColCount]; without, they
// are passed over and `values` is left as it was.
void ReadConcentrationArray(TArrayStream& stream, bool readValues, TConcentrationHeader& header,
                            TAquilexDoubleArray& values);

}  // namespace quillon
