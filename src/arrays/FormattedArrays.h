#pragma once
// Formatted (text) head, drawdown and HUF head files: per record a header
// line, then rows x columns values flowing over as many lines as needed.

#include <memory>
#include <string>
#include <string_view>

#include "arrays/ArrayTypes.h"
#include "arrays/TextLines.h"
#include "common/Feedback.h"

namespace quillon {

// Shown (with a beep) when a header holds neither "HEAD" nor "DRAWDOWN".
inline constexpr std::string_view kUnableToReadFile = "Unable to read file";

struct TFormattedArrayHeader {
    double TotalTime = 0;
    int ColCount = 0;
    int RowCount = 0;
    int Layer = 0;     // negative: all layers, rows indexed by layer
    std::string Line;  // the header line as read
};

enum class TFormattedRecord {
    Read,              // a record was read
    EndOfFile,         // the end of the file, or an empty line where a header was due
    NotHeadOrDrawdown  // a header without "HEAD" or "DRAWDOWN": stop reading (kUnableToReadFile)
};

class TFormattedArrayReader {
public:
    explicit TFormattedArrayReader(const std::string& fileName) : m_lines(fileName) {}
    TFormattedArrayReader(std::string name, std::string text) : m_lines(std::move(name), std::move(text)) {}

    // Reads the next record into `header` and `values` ([RowCount][ColCount]).
    // The header takes TotalTime from token 4 and ColCount, RowCount, Layer
    // from tokens 6, 7, 8; when the label holds blanks ("HEAD IN HGU") the
    // three integers are found just before the closing format token instead.
    // Errors name the file and line: EConvertError for a field that is not a
    // number, EInOutError for a file that ends inside a record,
    // EAssertionFailed for an empty line among the values. `feedback`'s cancel
    // test is asked while values are read (ECancelled).
    TFormattedRecord ReadRecord(TFormattedArrayHeader& header, TAquilexDoubleArray& values,
                                const Feedback* feedback = nullptr);
    // Bytes taken so far: the end of the last record read.
    std::int64_t Position() const { return m_lines.Position(); }

private:
    TTextLineReader m_lines;
    // One throttle for the whole read, so that many small records do not
    // each report progress.
    std::unique_ptr<FeedbackThrottle> m_throttle;
    const Feedback* m_feedback = nullptr;
};

}  // namespace quillon
