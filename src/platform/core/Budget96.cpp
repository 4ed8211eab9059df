/*
 * Reads a budget file as a sequence of terms, each a header record and a value record framed by
 * length markers, through a TArrayStream held by the object. OpenBudgetFile96 reads the first term
 * only to learn the grid and check the framing, then rewinds. Each ReadArray96 checks one term's
 * markers and sizes, skips its values and remembers where they begin, and GetValue96 seeks back
 * into that block for single cells. Failures go through Refuse, which sets the error text and
 * clears m_current, so GetValue96 refuses until a later term reads cleanly.
 */
#include "platform/core/Budget96.h"

#include <cstdlib>

#include "arrays/ArrayStream.h"
#include "common/Errors.h"

namespace quillon {

namespace {
// The header record's body: two int32 counters, a 16-byte label and three int32 grid sizes, 36
// bytes.
constexpr std::int32_t kHeaderBytes = 4 + 4 + 16 + 4 + 4 + 4;
}

TBudgetFile96::TBudgetFile96() = default;
TBudgetFile96::~TBudgetFile96() = default;

std::int64_t TBudgetFile96::Position() const
{
    return m_stream ? m_stream->Position() : 0;
}
std::int64_t TBudgetFile96::Size() const
{
    return m_stream ? m_stream->Size() : 0;
}

// Returns the code so that callers can set IERR and record the reason in one step.
int TBudgetFile96::Refuse(int ierr, const std::string& why)
{
    m_error = why;
    m_current = false;
    return ierr;
}

void TBudgetFile96::OpenBudgetFile96(int& IERR, int& ColCount, int& RowCount, int& LayerCount,
                                     const std::string& fileName)
{
    // Closing first means a failed open leaves no file open, not even one from an earlier call.
    CloseBudgetFile96();
    m_error.clear();
    try {
        m_stream = std::make_unique<TArrayStream>(fileName);
    } catch (const std::exception& e) {
        IERR = Refuse(kCannotOpen, e.what());
        return;
    }
    if (m_stream->Size() == 0) {
        m_stream.reset();
        IERR = Refuse(kEmpty, "\"" + fileName + "\" is empty.");
        return;
    }
    // The grid is the first record's; reading it also shows whether the file
    // is framed as this reader expects.
    float time;
    int step, period;
    std::string label;
    ReadArray96(time, step, period, IERR, label);
    if (IERR != kOk) {
        // IERR and the error text are already set by ReadArray96; dropping the stream keeps the
        // rule that only IERR 0 leaves a file open.
        m_stream.reset();
        return;
    }
    ColCount = m_cols;
    RowCount = m_rows;
    LayerCount = m_layers;
    // The probe advanced the stream and m_record, so both are reset and the first ReadArray96
    // returns the first term again.
    m_stream->Seek(0);
    m_record = 0;
    m_current = false;
}

void TBudgetFile96::ReadArray96(float& Time, int& TimeStep, int& StressPeriod, int& IERR, std::string& Label)
{
    m_error.clear();
    if (!m_stream) {
        IERR = Refuse(kCannotOpen, "No old-format budget file is open.");
        return;
    }
    TArrayStream& s = *m_stream;
    if (s.Size() == 0) {
        IERR = kEmpty;
        return;
    }
    // The end of the file is not an error, so m_error stays empty here.
    if (s.AtEnd()) {
        m_current = false;
        IERR = kEndOfFile;
        return;
    }
    const std::int64_t start = s.Position();
    auto notFramed = [&](const std::string& what) {
        return Refuse(kDamaged, "\"" + s.FileName() + "\" is not an old-format budget file (unformatted records " +
                                    "framed by length markers): " + what + " at byte " + std::to_string(start) + ".");
    };
    try {
        s.Require(4);
        // Beyond the marker, the file must still hold the 36-byte body and its closing marker.
        if (s.ReadInt32() != kHeaderBytes || s.Remaining() < kHeaderBytes + 4) {
            IERR = notFramed("record " + std::to_string(m_record + 1) + " does not begin with the marker of a header");
            return;
        }
        const int step = s.ReadInt32();
        const int period = s.ReadInt32();
        std::string label = s.ReadLabel();
        const int cols = s.ReadInt32(), rows = s.ReadInt32(), layers = s.ReadInt32();
        if (s.ReadInt32() != kHeaderBytes) {
            IERR = notFramed("the header of record " + std::to_string(m_record + 1) + " is not closed by its marker");
            return;
        }
        // A negative layer count is counted by its magnitude. Negative columns or rows are refused
        // on the next line and are clamped here only so that the product is formed from
        // non-negative factors.
        const std::int64_t cells = SizeProduct(std::max(cols, 0), std::max(rows, 0), std::abs(std::int64_t(layers)));
        if (cols < 0 || rows < 0 || s.Remaining() < 4) {
            IERR = notFramed("record " + std::to_string(m_record + 1) + " has no values");
            return;
        }
        // Read unsigned, so a marker above 2^31 - 1 becomes a large length rather than a negative
        // one.
        const std::int64_t length = static_cast<std::uint32_t>(s.ReadInt32());
        // Sizes are compared by division: the grid's byte count may not fit
        // in 64 bits (a damaged header), and a grid whose bytes are not the
        // record's is refused.
        const int valueSize = length % 4 == 0 && length / 4 == cells                ? 4
                              : length % 8 == 0 && length / 8 == cells && cells > 0 ? 8
                                                                                    : 0;
        // For example, a 10 x 5 x 2 grid has 100 cells: a marker of 400 means 4-byte values, 800
        // means 8-byte values, and anything else is refused. An empty grid accepts only length 0,
        // as 4-byte values.
        if (valueSize == 0 || s.Remaining() < length + 4) {
            IERR = notFramed("the values of record " + std::to_string(m_record + 2) + " (" + std::to_string(cells) +
                             " cells) are not framed by their markers");
            return;
        }
        const std::int64_t valuesStart = s.Position();
        // Only the start of the values is kept; GetValue96 reads them later on demand.
        s.Skip(length);
        if (s.ReadInt32() != static_cast<std::int32_t>(length)) {
            IERR =
                notFramed("the values of record " + std::to_string(m_record + 2) + " are not closed by their marker");
            return;
        }
        // State changes only after every check has passed, so a failed read leaves the old grid in
        // place but not current.
        m_record += 2;
        m_cols = cols;
        m_rows = rows;
        m_layers = layers;
        m_valuesStart = valuesStart;
        m_valueSize = valueSize;
        m_current = true;
        Time = -1.0f;
        TimeStep = step;
        StressPeriod = period;
        Label = label;
        IERR = kOk;
    } catch (const std::exception& e) {
        // Stream errors such as a record cut short become kDamaged, with the stream's message as
        // the reason.
        IERR = Refuse(kDamaged, e.what());
    }
}

void TBudgetFile96::GetValue96(int Layer, int Row, int Col, float& Value)
{
    // Layers are bounded by the magnitude of the count, since the stored count may be negative.
    if (!m_current || Layer < 1 || Row < 1 || Col < 1 || Layer > std::abs(m_layers) || Row > m_rows || Col > m_cols)
        throw ERangeError("Range check error: cell (layer " + std::to_string(Layer) + ", row " + std::to_string(Row) +
                          ", column " + std::to_string(Col) + ") lies outside the current array of " +
                          (m_stream ? "\"" + m_stream->FileName() + "\"" : std::string("no open file")));
    TArrayStream& s = *m_stream;
    // The position is restored afterwards, so reading a cell does not move where the next
    // ReadArray96 begins.
    const std::int64_t back = s.Position();
    // Layer, then row, then column: with 3 rows and 4 columns, the cell at layer 2, row 3, column
    // 1 has index (1*3+2)*4+0 = 20, which lies at byte offset 80 for 4-byte values.
    const std::int64_t index = (static_cast<std::int64_t>(Layer - 1) * m_rows + (Row - 1)) * m_cols + (Col - 1);
    s.Seek(m_valuesStart + index * m_valueSize);
    if (m_valueSize == 8) {
        double d;
        s.ReadSparse(&d, 8);
        // Eight-byte values are narrowed to float.
        Value = static_cast<float>(d);
    } else {
        s.ReadSparse(&Value, 4);
    }
    s.Seek(back);
}

void TBudgetFile96::CloseBudgetFile96()
{
    m_stream.reset();
    m_current = false;
    m_record = 0;
}

}  // namespace quillon
