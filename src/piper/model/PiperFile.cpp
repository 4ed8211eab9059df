/*
 * Saves a TPiperDocument as line-based text and reads it back. WritePiperFile puts each value on
 * its own CRLF-ended line in a fixed order: header, settings, the table cells row by row, the
 * symbol colours, four fonts and the legend. ParsePiperFile reads the same order through Reader.
 * It starts from a copy of the caller's current document, so items that older format versions (0
 * to 2) lack keep their present values. Counts and ranges are checked as they are read, and any
 * problem throws EInOutError naming the file line. ReadPiperFile reads the whole file into memory
 * before parsing, and SavePiperFile hands the finished text to WriteWholeFile.
 */
#include "piper/model/PiperFile.h"

#include <cstdio>
#include <memory>

#include "common/AtomicFile.h"
#include "common/Errors.h"
#include "common/NumberText.h"

namespace quillon {

namespace {

// Version 3 is written; reading accepts versions 0 to 3.
constexpr int kVersion = 3;

// A whole-line item cannot hold a line break.
std::string OneLine(const std::string& text)
{
    // Line breaks become spaces so the items after a text stay on their own lines. A title "A\nB"
    // is saved as "A B".
    std::string s = text;
    for (char& ch : s)
        if (ch == '\r' || ch == '\n') ch = ' ';
    return s;
}

class Writer {
public:
    // Every item, number or text, is written on its own line.
    void Int(long long v) { Line(std::to_string(v)); }
    void Flag(bool v) { Line(v ? "1" : "0"); }
    // Lines end in CRLF; Reader accepts both CRLF and LF.
    void Line(const std::string& text)
    {
        out += OneLine(text);
        out += "\r\n";
    }
    void Font(const TPiperFont& f)
    {
        Int(f.Charset);
        Int(f.Color);
        Int(f.Height);
        Line(f.Name);
        Int(f.Pitch);
        Int(f.Size);
        Flag(f.Bold);
        Flag(f.Italic);
        Flag(f.Underline);
        Flag(f.StrikeOut);
    }
    std::string out;
};

// Integers are whitespace-separated tokens that may share a line; whole-line
// items take the rest of the current line, or the next line.
class Reader {
public:
    // Stores views into text, so the text must outlive the Reader. A final line break does not add
    // an empty line, and one trailing "\r" per line is dropped.
    Reader(std::string_view text, const std::string& fileName) : m_fileName(fileName)
    {
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            std::string_view line = text.substr(start, end - start);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            m_lines.push_back(line);
            start = end + 1;
        }
    }

    [[noreturn]] void Fail(const std::string& what, size_t line) const
    {
        // Line numbers in the message are 1-based; the error carries code 106.
        throw EInOutError("Error reading \"" + m_fileName + "\" at line " + std::to_string(line + 1) + ": " + what,
                          106);
    }

    // Skips blanks and empty lines, then takes the token up to the next blank. The token must
    // convert as an int.
    long long RawInt()
    {
        while (m_line < m_lines.size()) {
            const std::string_view line = m_lines[m_line];
            while (m_col < line.size() && IsBlank(line[m_col])) ++m_col;
            if (m_col < line.size()) break;
            ++m_line;
            m_col = 0;
        }
        if (m_line >= m_lines.size()) Fail("the file ends too early.", m_lines.size());
        const std::string_view line = m_lines[m_line];
        size_t end = m_col;
        while (end < line.size() && !IsBlank(line[end])) ++end;
        const std::string token(line.substr(m_col, end - m_col));
        int value = 0;
        if (!TryStrToInt(token, value)) Fail("\"" + token + "\" is not an integer.", m_line);
        m_lastLine = m_line;
        m_col = end;
        // A line holding nothing more is finished.
        size_t rest = m_col;
        while (rest < line.size() && IsBlank(line[rest])) ++rest;
        // After the last token on a line the reader moves to the next line. A Line() call that
        // follows therefore reads a whole new line rather than an empty remainder.
        if (rest == line.size()) {
            ++m_line;
            m_col = 0;
        }
        return value;
    }

    // Out-of-range values are reported at the line the number was on, not where the reader has
    // since moved.
    int Int(long long low, long long high, const char* what)
    {
        const long long v = RawInt();
        if (v < low || v > high)
            Fail(std::string(what) + " " + std::to_string(v) + " is outside " + std::to_string(low) + " to " +
                     std::to_string(high) + ".",
                 m_lastLine);
        return static_cast<int>(v);
    }
    int Int() { return static_cast<int>(RawInt()); }
    bool Flag() { return RawInt() != 0; }

    std::string Line()
    {
        if (m_line >= m_lines.size()) Fail("the file ends too early.", m_lines.size());
        // Takes the rest of the current line from m_col; after a finished line this is the whole
        // next line.
        std::string text(m_lines[m_line].substr(m_col));
        ++m_line;
        m_col = 0;
        return text;
    }

    TPiperFont Font()
    {
        TPiperFont f;
        f.Charset = Int();
        f.Color = Int();
        // Height and size are range-checked; charset, colour and pitch are accepted as read.
        f.Height = Int(-10000, 10000, "The font height");
        f.Name = Line();
        f.Pitch = Int();
        f.Size = Int(-10000, 10000, "The font size");
        f.Bold = Flag();
        f.Italic = Flag();
        f.Underline = Flag();
        f.StrikeOut = Flag();
        return f;
    }

    // Lines left (an upper bound for counts read from the file).
    size_t LinesLeft() const { return m_line < m_lines.size() ? m_lines.size() - m_line : 0; }
    size_t LastLine() const { return m_lastLine; }

private:
    static bool IsBlank(char ch) { return ch == ' ' || ch == '\t' || ch == '\f' || ch == '\v'; }
    std::string m_fileName;
    std::vector<std::string_view> m_lines;
    size_t m_line = 0, m_col = 0, m_lastLine = 0;
};

}  // namespace

std::string WritePiperFile(const TPiperDocument& doc)
{
    const TPiperSettings& s = doc.Settings;
    Writer w;
    w.Int(kVersion);
    w.Int(doc.WindowWidth);
    w.Int(doc.WindowHeight);
    // The row count comes before the data type. Reading checks it against the lines that remain.
    w.Int(static_cast<long long>(doc.Rows.size()));
    w.Int(doc.DataType);
    w.Int(s.ColorMethod);
    w.Flag(s.GridLines);
    w.Int(s.GridLineCount);
    w.Int(s.Margin);
    w.Int(s.InteriorMargin);
    w.Int(s.LineThickness);
    w.Line(s.Title);
    w.Int(s.SymbolSize);
    w.Flag(s.ShowNumbers);
    w.Flag(s.ProportionalSymbols);
    w.Int(doc.LabelTextHeight);
    w.Int(s.LegendLeft);
    w.Int(s.LegendTop);
    w.Int(s.MinSymbolSize);
    w.Int(s.MaxSymbolSize);
    w.Int(doc.Orientation);
    // Each cell gets its own line, pcColumnCount lines per row.
    for (const TPiperRowCells& row : doc.Rows)
        for (const std::string& cell : row) w.Line(cell);
    // As many colours as the array holds; reading fills the same array.
    for (int color : s.SymbolColors) w.Int(color);
    w.Font(s.LabelFont);
    w.Font(doc.LabelPrintFont);
    w.Font(s.TitleFont);
    w.Font(doc.TitlePrintFont);
    w.Int(static_cast<long long>(s.Legend.size()));
    for (const TLegendItem& item : s.Legend) {
        w.Line(item.Text);
        w.Int(item.Object.Color);
        w.Int(item.Object.Symbol);
    }
    return w.out;
}

void SavePiperFile(const std::string& path, const TPiperDocument& doc)
{
    WriteWholeFile(path, WritePiperFile(doc));
}

TPiperDocument ParsePiperFile(std::string_view text, const std::string& fileName, const TPiperDocument& current)
{
    Reader r(text, fileName);
    TPiperDocument doc = current;
    TPiperSettings& s = doc.Settings;
    const int version = r.Int(0, kVersion, "The format version");
    const int big = 1000000;
    doc.WindowWidth = r.Int(0, big, "The window width");
    doc.WindowHeight = r.Int(0, big, "The window height");
    // The line of the count is remembered so a later shortage message points at it.
    const int n = r.Int(0, 2147483646, "The number of data points");
    const size_t countLine = r.LastLine();
    doc.DataType = r.Int(0, 3, "The data type");
    s.ColorMethod = r.Int(0, 2, "The colour method");
    s.GridLines = r.Flag();
    // Grid line count exists from version 2. The interior margin and the block below exist from
    // version 1, and the legend from version 3.
    if (version > 1) s.GridLineCount = r.Int(0, 1000, "The grid line count");
    s.Margin = r.Int(-big, big, "The margin");
    if (version != 0) s.InteriorMargin = r.Int(-big, big, "The interior margin");
    s.LineThickness = r.Int(0, 1000, "The line thickness");
    s.Title = r.Line();
    s.SymbolSize = r.Int(0, 10000, "The symbol size");
    if (version != 0) {
        s.ShowNumbers = r.Flag();
        s.ProportionalSymbols = r.Flag();
        doc.LabelTextHeight = r.Int();
        s.LegendLeft = r.Int(-big, big, "The legend left");
        s.LegendTop = r.Int(-big, big, "The legend top");
        s.MinSymbolSize = r.Int(0, 10000, "The minimum symbol size");
        s.MaxSymbolSize = r.Int(0, 10000, "The maximum symbol size");
        doc.Orientation = r.Int(0, 1, "The orientation");
    }
    const int cellsPerRow = version == 0 ? 9 : pcColumnCount;
    // Each cell needs at least one line, so a count that cannot fit is refused before allocating.
    // A version 0 file with n = 100 needs 900 lines.
    if (static_cast<size_t>(n) * cellsPerRow > r.LinesLeft())
        r.Fail("the file holds fewer than " + std::to_string(n) + " data rows.", countLine);
    doc.Rows.assign(static_cast<size_t>(n), TPiperRowCells{});
    for (TPiperRowCells& row : doc.Rows) {
        if (version == 0) {
            // No K and no CO3 in the oldest files.
            static const int columns[9] = {pcCa, pcMg, pcNa, pcHCO3, pcCl, pcSO4, pcTDS, pcSymbol, pcColor};
            for (int c : columns) row[c] = r.Line();
            // K and CO3 default to "0".
            row[pcK] = "0";
            row[pcCO3] = "0";
        } else {
            for (std::string& cell : row) cell = r.Line();
        }
    }
    for (int& color : s.SymbolColors) color = r.Int();
    s.LabelFont = r.Font();
    doc.LabelPrintFont = r.Font();
    s.TitleFont = r.Font();
    doc.TitlePrintFont = r.Font();
    if (version > 2) {
        const int m = r.Int(0, 2147483646, "The number of legend items");
        // The legend count is checked against the lines left, three per item as written, before
        // any allocation.
        if (static_cast<size_t>(m) * 3 > r.LinesLeft())
            r.Fail("the file holds fewer than " + std::to_string(m) + " legend items.", r.LastLine());
        std::vector<TLegendItem> legend(static_cast<size_t>(m));
        for (TLegendItem& item : legend) {
            item.Text = r.Line();
            item.Object.Color = r.Int();
            item.Object.Symbol = r.Int(0, kPiperSymbolCount - 1, "The legend symbol");
        }
        // The legend is replaced only after every item has been read.
        s.Legend = std::move(legend);
    }
    return doc;
}

TPiperDocument ReadPiperFile(const std::string& path, const TPiperDocument& current)
{
    // unique_ptr closes the file on every exit.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    // Open failure carries code 2; a read error carries code 100.
    if (!file) throw EInOutError("Cannot open file \"" + path + "\".", 2);
    std::string text;
    char buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) text.append(buffer, got);
    // Distinguishes a read error from an ordinary end of file.
    if (std::ferror(file.get())) throw EInOutError("Error reading \"" + path + "\".", 100);
    return ParsePiperFile(text, path, current);
}

}  // namespace quillon
