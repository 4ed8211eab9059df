/*
 * Reads two text observation formats into TCellObservations: first the observation cells from the
 * head of the file, then time records whose numbers may run over several lines. TNumberCursor
 * pulls blank-separated numbers from the shared TTextLineReader and reads further lines when a
 * record continues. CheckPlaces runs once the cells are known and before any record. It rejects a
 * file without cells and hands the cells to the sink. Each whole record then goes to the sink or
 * into Records through Keep, and the cancel test before each record can end the read with
 * Cancelled set.
 */
#include "arrays/CellObservations.h"

#include "arrays/TextLines.h"
#include "common/Errors.h"
#include "common/NumberText.h"
#include "common/TextUtil.h"

namespace quillon {

namespace {

inline bool IsSeparator(char c)
{
    // A carriage return parts tokens like a blank, so one at the end of a line never sticks to the
    // last number.
    return c == ' ' || c == '\t' || c == '\r';
}

// Blank-separated numbers that may run on over line breaks.
class TNumberCursor {
public:
    // m_rest and m_line start empty, so the first NextToken reads a line by itself.
    explicit TNumberCursor(TTextLineReader& lines) : m_lines(lines) {}

    // Starts a new line (the rest of the current one is dropped); false at
    // the end of the file.
    bool NextLine()
    {
        if (!m_lines.ReadLine(m_rest)) return false;
        // m_line keeps the whole line for the callers' blank tests, while m_rest is used up token
        // by token.
        m_line = m_rest;
        return true;
    }
    std::string_view Line() const { return m_line; }
    // Clamped, so a line shorter than count just empties m_rest; this passes over the 6-character
    // step field.
    void DropLeading(std::size_t count) { m_rest.remove_prefix(std::min(count, m_rest.size())); }

    // The next token, reading further lines as needed; false at the end of the file.
    bool NextToken(std::string_view& token)
    {
        for (;;) {
            std::size_t i = 0;
            while (i < m_rest.size() && IsSeparator(m_rest[i])) ++i;
            if (i < m_rest.size()) {
                std::size_t j = i;
                while (j < m_rest.size() && !IsSeparator(m_rest[j])) ++j;
                token = m_rest.substr(i, j - i);
                m_rest.remove_prefix(j);
                return true;
            }
            // Only a line with no token left gets here. Reading on lets a record's numbers
            // continue on the next line and passes over blank lines.
            if (!NextLine()) return false;
        }
    }
    double NextNumber(bool& atEnd)
    {
        std::string_view token;
        atEnd = !NextToken(token);
        // At the end of the file the result is 0, and only atEnd tells it apart from a real 0.
        if (atEnd) return 0;
        double v;
        if (!TryModelStrToFloat(token, v))
            throw EConvertError("'" + std::string(token) + "' is not a valid floating point value in " +
                                m_lines.Where());
        return v;
    }

private:
    TTextLineReader& m_lines;
    std::string_view m_rest;
    std::string_view m_line;
};

int CellIndex(std::string_view text, const TTextLineReader& lines)
{
    int v;
    if (!TryStrToInt(Trim(text), v))
        throw EConvertError("'" + std::string(Trim(text)) + "' is not a valid integer value in " + lines.Where());
    return v;
}

bool AllBlank(std::string_view s)
{
    for (char c : s)
        if (c != ' ' && c != '\t') return false;
    return true;
}

void CheckPlaces(const TCellObservations& result, const std::string& fileName, const TCellObservationSink& sink)
{
    if (result.Cells.empty()) throw EInOutError("no observation places found in \"" + fileName + "\".", 100);
    if (sink.header) sink.header(result);
}

void Keep(TCellObservations& result, TObservationRecord& record, const TCellObservationSink& sink)
{
    // With a record callback the record is handed over and not kept, so Records stays empty;
    // otherwise it is moved in.
    if (sink.record)
        sink.record(record);
    else
        result.Records.push_back(std::move(record));
}

[[noreturn]] void EndsInsideRecord(const TTextLineReader& lines)
{
    throw EInOutError("Unexpected end of file in " + lines.Where() + ": the last record is incomplete.", 100);
}

// True when the read should stop.
bool Cancelled(FeedbackThrottle& throttle, const TTextLineReader& lines)
{
    try {
        // step may raise ECancelled from the feedback's cancel test; it becomes true, so the
        // readers set Cancelled and return with the records read so far.
        throttle.step(lines.Position(), lines.Size());
    } catch (const ECancelled&) {
        return true;
    }
    return false;
}

}  // namespace

void ReadMt3dObservationFile(const std::string& fileName, TCellObservations& result, const Feedback* feedback,
                             const TCellObservationSink& sink)
{
    result = TCellObservations{};
    TTextLineReader lines(fileName);
    std::string_view line;
    lines.ReadLine(line);  // the title
    // Nothing after the title: the result is flagged Empty and returned before CheckPlaces, so
    // nothing is raised and the sink hears nothing.
    if (lines.AtEnd()) {
        result.Empty = true;
        return;
    }
    TNumberCursor cursor(lines);
    // Location lines: the first 20 characters blank, then groups of 14
    // characters (layer, row, column in 4 each) from character 20 on.
    bool haveDataLine = false;
    while (cursor.NextLine()) {
        line = cursor.Line();
        // A line whose first 20 characters are not all blank ends the location lines. It is the
        // first data line and stays current in the cursor for the record loop.
        if (!(line.size() <= 20 ? AllBlank(line) : AllBlank(line.substr(0, 20)))) {
            haveDataLine = true;
            break;
        }
        // Groups start at index 19, 33, 47, ... and stop once the rest of the line is blank; in
        // the first group, layer, row and column are the 4 characters at 19, 23 and 27.
        for (std::size_t p = 19; p < line.size() && !AllBlank(line.substr(p)); p += 14) {
            std::string_view group = line.substr(p, 14);
            // A field past the end of a short group is an empty view, and a short last field keeps
            // what characters there are.
            auto field = [&](std::size_t at) { return at < group.size() ? group.substr(at, 4) : std::string_view(); };
            result.Cells.push_back(
                {CellIndex(field(0), lines), CellIndex(field(4), lines), CellIndex(field(8), lines)});
        }
    }
    CheckPlaces(result, fileName, sink);
    FeedbackThrottle throttle(feedback);
    // The first pass reuses the data line that ended the location lines instead of reading a new
    // one.
    while (haveDataLine || cursor.NextLine()) {
        // Each record starts on a new line with a 6-character step field.
        if (Cancelled(throttle, lines)) {
            result.Cancelled = true;
            return;
        }
        haveDataLine = false;
        if (AllBlank(cursor.Line())) continue;
        // The time and the values follow, possibly on later lines; whatever is left on the last
        // value's line is dropped when the next pass calls NextLine.
        cursor.DropLeading(6);
        bool atEnd;
        TObservationRecord record;
        record.Time = cursor.NextNumber(atEnd);
        // A step field with nothing after it up to the end of the file ends the read quietly;
        // values missing after a time raise instead.
        if (atEnd) return;
        record.Values.reserve(result.Cells.size());
        for (std::size_t i = 0; i < result.Cells.size(); ++i) {
            record.Values.push_back(cursor.NextNumber(atEnd));
            if (atEnd) EndsInsideRecord(lines);
        }
        Keep(result, record, sink);
    }
}

void ReadTransixObservationFile(const std::string& fileName, TCellObservations& result, const Feedback* feedback,
                                const TCellObservationSink& sink)
{
    result = TCellObservations{};
    TTextLineReader lines(fileName);
    std::string_view line;
    // With fewer than three lines the read returns with no cells and no error; a third line
    // without markers is rejected by CheckPlaces.
    for (int i = 0; i < 3; ++i)
        if (!lines.ReadLine(line)) return;
    // Line 3: "H & C AT layer, row, column" once per cell.
    constexpr std::string_view kMarker = "H & C AT";
    std::string_view rest = line;
    // After the marker, " 1, 2, 3 H & C AT ..." gives layer " 1" and row " 2" (CellIndex trims
    // them) and column "3", which ends at the next blank; the search then goes on after it.
    for (std::size_t at = rest.find(kMarker); at != std::string_view::npos; at = rest.find(kMarker)) {
        rest.remove_prefix(at + kMarker.size());
        std::size_t c1 = rest.find(',');
        std::size_t c2 = c1 == std::string_view::npos ? c1 : rest.find(',', c1 + 1);
        if (c2 == std::string_view::npos)
            throw EConvertError("'" + std::string(Trim(rest)) + "' is not a cell (layer, row, column) in " +
                                lines.Where());
        std::string_view layer = rest.substr(0, c1);
        std::string_view row = rest.substr(c1 + 1, c2 - c1 - 1);
        rest.remove_prefix(c2 + 1);
        std::size_t b = 0;
        while (b < rest.size() && IsSeparator(rest[b])) ++b;
        std::size_t e = rest.find(' ', b);
        if (e == std::string_view::npos) e = rest.size();
        std::string_view column = rest.substr(b, e - b);
        rest.remove_prefix(e);
        result.Cells.push_back({CellIndex(layer, lines), CellIndex(row, lines), CellIndex(column, lines)});
    }
    CheckPlaces(result, fileName, sink);
    TNumberCursor cursor(lines);
    FeedbackThrottle throttle(feedback);
    while (cursor.NextLine()) {
        if (Cancelled(throttle, lines)) {
            result.Cancelled = true;
            return;
        }
        if (AllBlank(cursor.Line())) continue;
        bool atEnd;
        TObservationRecord record;
        record.Time = cursor.NextNumber(atEnd);
        if (atEnd) return;
        record.Values.reserve(2 * result.Cells.size());
        // Two values per cell, head then concentration; a record may run over lines, and an end of
        // file inside it raises.
        for (std::size_t i = 0; i < 2 * result.Cells.size(); ++i) {
            record.Values.push_back(cursor.NextNumber(atEnd));
            if (atEnd) EndsInsideRecord(lines);
        }
        Keep(result, record, sink);
    }
}

}  // namespace quillon
