/*
 * Parses and writes the cell-locations text. ParseCellLocations moves one cursor through the text:
 * it reads the count first, then for each row three integers and the first word of what remains on
 * that line. CellCountRefusal builds the message for a count above kMaxHydrographCells.
 * CellLocationsText joins fields that are already formatted into CR LF lines.
 */
#include "hydrographs/reading/CellLocations.h"

#include "common/Errors.h"
#include "common/NumberText.h"
#include "common/TextUtil.h"

namespace quillon {

namespace {

// A forward-only cursor over the text. Next and RestOfLine share m_pos, so RestOfLine called after
// a row's integers returns what follows the last integer on that same line.
class TIntReader {
public:
    explicit TIntReader(std::string_view text) : m_text(text) {}
    // The next integer across blanks and line ends; nullopt at the end.
    std::optional<int> Next()
    {
        while (m_pos < m_text.size() && static_cast<unsigned char>(m_text[m_pos]) <= ' ') ++m_pos;
        if (m_pos >= m_text.size()) return std::nullopt;
        std::size_t end = m_pos;
        while (end < m_text.size() && static_cast<unsigned char>(m_text[end]) > ' ') ++end;
        const std::string_view token = m_text.substr(m_pos, end - m_pos);
        m_pos = end;
        int value;
        if (!TryStrToInt(token, value))
            throw EConvertError("'" + std::string(token) + "' is not a valid integer value");
        return value;
    }
    // The rest of the current line; moves to the next line.
    std::string_view RestOfLine()
    {
        std::size_t end = m_text.find('\n', m_pos);
        if (end == std::string_view::npos) end = m_text.size();
        std::string_view rest = m_text.substr(m_pos, end - m_pos);
        // Steps past the '\n' so the next read starts on the following line. At the end of the
        // text m_pos stays at the size, so AtEnd then holds.
        m_pos = end < m_text.size() ? end + 1 : end;
        return rest;
    }
    bool AtEnd() const { return m_pos >= m_text.size(); }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
};

}  // namespace

TCellLocations ParseCellLocations(std::string_view text)
{
    TCellLocations result;
    TIntReader reader(text);
    // An empty or all-blank text leaves Count empty and returns no rows.
    result.Count = reader.Next();
    if (!result.Count) return result;
    // A negative count passes this check, and the loop below then runs zero times.
    if (*result.Count > kMaxHydrographCells) throw ERangeError(CellCountRefusal(*result.Count));
    // Drops whatever follows the count on its line.
    reader.RestOfLine();
    // Stops at Count rows or at the end of the text, whichever comes first, so a short file gives
    // fewer Rows than *Count.
    for (int r = 0; r < *result.Count && !reader.AtEnd(); ++r) {
        TCellLocationRow row;
        // Next reads across line ends, so a row's three integers may span lines. Once the text
        // runs out, the remaining ones stay nullopt.
        row.Column = reader.Next();
        row.Row = reader.Next();
        row.Layer = reader.Next();
        // For the line "3 4 1  YES please", the rest is "YES please", cut at the blank to "YES",
        // and stored as "Yes".
        std::string_view rest = Trim(reader.RestOfLine());
        if (std::size_t blank = rest.find(' '); blank != std::string_view::npos) rest = rest.substr(0, blank);
        if (EqualsNoCase(rest, "yes"))
            row.Plot = "Yes";
        else if (EqualsNoCase(rest, "no"))
            row.Plot = "No";
        else
            row.Plot = std::string(rest);
        result.Rows.push_back(std::move(row));
    }
    return result;
}

std::string CellCountRefusal(long long count)
{
    return "The number of cells " + std::to_string(count) + " is more than the " + std::to_string(kMaxHydrographCells) +
           " cells the hydrograph window takes.";
}

std::string CellLocationsText(const std::string& count, const std::vector<std::vector<std::string>>& rows)
{
    // The count is written as given and is not checked.
    std::string text = count + "\r\n";
    for (const auto& row : rows) {
        // Fields are joined by single blanks with no trailing blank, and an empty row gives a bare
        // CR LF.
        for (std::size_t i = 0; i < row.size(); ++i) text += (i ? " " : "") + row[i];
        text += "\r\n";
    }
    return text;
}

}  // namespace quillon
