/*
 * Reads text head and drawdown records one per call. Each record is a header line, parsed by token
 * position with a fallback for labels that hold blanks, then rows x columns numbers taken across
 * as many lines as they need. The line reader and the progress throttle live in
 * TFormattedArrayReader, so successive calls continue in the file and report through one throttle.
 */
#include "arrays/FormattedArrays.h"

#include <vector>

#include "common/Errors.h"
#include "common/NumberText.h"
#include "common/TextUtil.h"

namespace quillon {

namespace {

inline bool IsSeparator(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IntegersAt(const std::vector<std::string_view>& tokens, std::size_t first, int& a, int& b, int& c)
{
    // first + 2 < size keeps all three indexes in range before any is converted.
    return first + 2 < tokens.size() && TryStrToInt(tokens[first], a) && TryStrToInt(tokens[first + 1], b) &&
           TryStrToInt(tokens[first + 2], c);
}

}  // namespace

TFormattedRecord TFormattedArrayReader::ReadRecord(TFormattedArrayHeader& header, TAquilexDoubleArray& values,
                                                   const Feedback* feedback)
{
    std::string_view line;
    // An empty line where a header is due ends the read just as the end of the file does.
    if (!m_lines.ReadLine(line) || Trim(line).empty()) return TFormattedRecord::EndOfFile;
    if (line.find("HEAD") == std::string_view::npos && line.find("DRAWDOWN") == std::string_view::npos)
        return TFormattedRecord::NotHeadOrDrawdown;

    // The tokens are views into header.Line, so it is filled first and must stay unchanged while
    // they are used.
    header.Line.assign(line);
    std::vector<std::string_view> tokens = SplitWords(header.Line);
    auto convertError = [&](std::string_view token, const char* kind) {
        throw EConvertError("'" + std::string(token) + "' is not a valid " + kind + " value in " + m_lines.Where());
    };
    if (tokens.size() < 4) convertError("", "floating point");
    double time;
    try {
        time = InternationalStrToFloat(tokens[3]);
    } catch (const EConvertError&) {
        convertError(tokens[3], "floating point");
    }
    int cols, rows, layer;
    if (!IntegersAt(tokens, 5, cols, rows, layer)) {
        // A label with inner blanks shifts the tokens; the integers then stand
        // just before the format, which closes the line.
        std::size_t n = tokens.size();
        // Example: "1 1 1.0 1.0 HEAD IN HGU 10 20 3 (10E12.4)" has 11 tokens; the last opens with
        // '(', so tokens 7 to 9 give 10 columns, 20 rows and layer 3. Otherwise the last three
        // tokens are tried.
        bool found = n > 8 && ((tokens.back().front() == '(' && IntegersAt(tokens, n - 4, cols, rows, layer)) ||
                               IntegersAt(tokens, n - 3, cols, rows, layer));
        if (!found) {
            // Reached only when tokens 5 to 7 were not all integers, so this loop always raises,
            // naming the first bad or missing token.
            for (std::size_t i = 5; i < 8; ++i) {
                int dummy;
                if (i >= tokens.size() || !TryStrToInt(tokens[i], dummy))
                    convertError(i < tokens.size() ? tokens[i] : std::string_view(), "integer");
            }
        }
    }
    if (cols < 0 || rows < 0)
        throw ERangeError("The header in " + m_lines.Where() + " is damaged: it declares " + std::to_string(cols) +
                          " columns and " + std::to_string(rows) + " rows.");
    // Every value takes at least one character and a separator.
    std::int64_t count = static_cast<std::int64_t>(rows) * cols;
    // Example: 3 bytes left ("1 2") allow 3/2 + 1 = 2 values; the +1 is for a last value with no
    // separator after it. Zero rows or columns give count 0, and no values are read.
    if (count > m_lines.Remaining() / 2 + 1)
        throw EInOutError("Unexpected end of file after " + m_lines.Where() + ": the header declares " +
                              std::to_string(count) + " values.",
                          100);
    // The numeric header fields change only after every check has passed; Line was already set
    // above.
    header.TotalTime = time;
    header.ColCount = cols;
    header.RowCount = rows;
    header.Layer = layer;

    values.SetSize(rows, cols);
    double* out = values.data();
    // A new throttle is made only when there is none or a different feedback is passed; otherwise
    // progress carries over from earlier records.
    if (!m_throttle || m_feedback != feedback) {
        m_throttle = std::make_unique<FeedbackThrottle>(feedback);
        m_feedback = feedback;
    }
    FeedbackThrottle& throttle = *m_throttle;
    std::string_view rest;
    std::int64_t done = 0;
    while (done < count) {
        // Next token; a new line whenever the current one is used up.
        std::size_t i = 0;
        while (i < rest.size() && IsSeparator(rest[i])) ++i;
        // rest starts empty, so the values always begin on the line after the header.
        if (i == rest.size()) {
            if (!m_lines.ReadLine(rest))
                throw EInOutError("Unexpected end of file in " + m_lines.Where() + ": " + std::to_string(count - done) +
                                      " of the record's values are missing.",
                                  100);
            throttle.step(m_lines.Position(), m_lines.Size());
            if (Trim(rest).empty())
                throw EAssertionFailed("Assertion failure: " + m_lines.Where() + " holds no values.");
            continue;
        }
        std::size_t j = i;
        while (j < rest.size() && !IsSeparator(rest[j])) ++j;
        std::string_view token = rest.substr(i, j - i);
        rest.remove_prefix(j);
        if (!TryModelStrToFloat(token, out[done]))
            throw EConvertError("'" + std::string(token) + "' is not a valid floating point value in " +
                                m_lines.Where());
        ++done;
    }
    // Tokens left on the last value line are dropped: rest is local, so the next call reads a
    // fresh line as its header.
    return TFormattedRecord::Read;
}

}  // namespace quillon
