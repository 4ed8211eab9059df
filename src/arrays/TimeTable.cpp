#include "arrays/TimeTable.h"

#include <cmath>
#include <optional>

#include "arrays/TextLines.h"
#include "common/Errors.h"
#include "common/NumberText.h"
#include "common/TextUtil.h"

namespace quillon {

namespace {

// Fields split at blanks and commas, quotes dropped.
std::vector<std::string> Fields(std::string_view line)
{
    std::vector<std::string> out;
    for (std::string_view f : SplitWords(line, true)) {
        std::string t(f);
        std::erase(t, '"');
        if (!t.empty()) out.push_back(std::move(t));
    }
    return out;
}

bool AllNumbers(const std::vector<std::string>& fields)
{
    double v;
    for (const auto& f : fields)
        if (!TryModelStrToFloat(f, v)) return false;
    return !fields.empty();
}

bool IsTimeName(const std::string& name)
{
    return EqualsNoCase(name, "TIME") || EqualsNoCase(name, "TOTIM") || EqualsNoCase(name, "TOTAL TIME");
}

bool IsPlaceName(const std::string& name)
{
    const std::string n = UpperCase(name);
    for (const char* word : {"NODE", "WELL", "REACH", "SEGMENT", "SEG", "GAGE", "CELL"})
        if (n.find(word) != std::string::npos) return true;
    return false;
}

// The blank-separated spans [start, end) of a line, quotes counting as blanks.
std::vector<std::pair<std::size_t, std::size_t>> Spans(std::string_view line, std::size_t gap)
{
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    auto blank = [&](std::size_t i) { return line[i] == ' ' || line[i] == '\t' || line[i] == '"'; };
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && blank(i)) ++i;
        if (i >= line.size()) break;
        const std::size_t start = i;
        std::size_t end = i;
        // A span goes on across fewer than `gap` blanks.
        while (i < line.size()) {
            if (!blank(i)) {
                end = ++i;
                continue;
            }
            std::size_t j = i;
            while (j < line.size() && blank(j)) ++j;
            if (j - i >= gap || j >= line.size() || line[i] == '\t') {
                i = j;
                break;
            }
            i = j;
        }
        spans.emplace_back(start, end);
    }
    return spans;
}

// Column names of a header whose names hold blanks ("TOTAL IN  TOTAL OUT"):
// the parts of the header between runs of two or more blanks when there are
// as many as data columns; else each word goes to the data column it stands
// over (the header aligned over fixed-width columns) and the words of a
// column, one blank apart, make its name; columns under no word get made-up
// names. Nothing when the header is not so aligned (words two or more blanks
// apart over one column) or holds commas.
std::optional<std::vector<std::string>> NamesOverColumns(std::string_view header, std::string_view data,
                                                         std::size_t columns)
{
    if (header.find(',') != std::string_view::npos || data.find(',') != std::string_view::npos) return std::nullopt;
    using Span = std::pair<std::size_t, std::size_t>;
    auto text = [&](const Span& span) {
        std::string t(header.substr(span.first, span.second - span.first));
        std::erase(t, '"');
        return t;
    };
    const auto phrases = Spans(header, 2);
    if (phrases.size() == columns) {
        std::vector<std::string> names;
        for (const Span& span : phrases) names.push_back(text(span));
        return names;
    }
    const auto fields = Spans(data, 1);
    if (fields.size() != columns || columns == 0) return std::nullopt;
    std::vector<std::vector<Span>> words(columns);
    for (const Span& word : Spans(header, 1)) {
        const double centre = (double(word.first) + double(word.second)) / 2;
        std::size_t column = 0;
        while (column + 1 < columns && centre >= (double(fields[column].second) + double(fields[column + 1].first)) / 2)
            ++column;
        if (!words[column].empty() && word.first - words[column].back().second >= 2) return std::nullopt;
        words[column].push_back(word);
    }
    std::vector<std::string> names;
    for (std::size_t i = 0; i < columns; ++i)
        names.push_back(words[i].empty() ? "Column " + std::to_string(i + 1)
                                         : text({words[i].front().first, words[i].back().second}));
    return names;
}

// A units line: every field in brackets, or dashes.
bool IsUnitsLine(const std::vector<std::string>& fields)
{
    for (const auto& f : fields) {
        const char c = f.front();
        if (c != '(' && c != '[' && c != '-') return false;
    }
    return !fields.empty();
}

}  // namespace

void ReadTimeTable(const std::string& fileName, const std::function<void(const TTimeTableHeader&)>& header,
                   const std::function<void(const std::vector<double>&)>& row, const Feedback* feedback)
{
    TTextLineReader lines(fileName);
    FeedbackThrottle throttle(feedback);
    std::vector<std::vector<std::string>> headerLines;
    std::vector<std::string> headerTexts;
    std::string_view line;
    TTimeTableHeader h;
    bool started = false;
    std::vector<double> values;
    while (lines.ReadLine(line)) {
        throttle.step(lines.Position(), lines.Size());
        if (Trim(line).empty()) continue;
        std::vector<std::string> fields = Fields(line);
        if (!started) {
            if (!AllNumbers(fields)) {
                if (headerLines.size() < 50) {
                    headerLines.push_back(std::move(fields));
                    headerTexts.emplace_back(line);
                }
                continue;
            }
            if (headerLines.empty())
                throw EInOutError("\"" + fileName + "\" has no line of column names above its numbers.", 100);
            // The names: the last header line naming a time column, else the
            // last header line that is not a units line.
            std::size_t pick = headerLines.size() - 1;
            bool timeNamed = false;
            for (std::size_t i = headerLines.size(); i-- > 0 && !timeNamed;)
                for (const auto& n : headerLines[i])
                    if (IsTimeName(n)) {
                        pick = i;
                        timeNamed = true;
                        break;
                    }
            if (!timeNamed && pick > 0 && IsUnitsLine(headerLines[pick])) --pick;
            std::vector<std::string> names = headerLines[pick];
            // More words than columns: names of several words, split by the
            // header's spacing or by where they stand over the columns.
            if (names.size() > fields.size())
                if (auto spaced = NamesOverColumns(headerTexts[pick], line, fields.size())) names = *spaced;
            // Leading words over the data columns ("DATA:") are dropped; missing names made up.
            while (names.size() > fields.size()) names.erase(names.begin());
            for (std::size_t i = names.size(); i < fields.size(); ++i)
                names.push_back("Column " + std::to_string(i + 1));
            h.Names = names;
            for (std::size_t i = 0; i < names.size(); ++i)
                if (IsTimeName(names[i])) {
                    h.TimeColumn = static_cast<int>(i);
                    break;
                }
            for (std::size_t i = 0; i < names.size(); ++i) {
                double v;
                if (static_cast<int>(i) != h.TimeColumn && IsPlaceName(names[i]) && TryModelStrToFloat(fields[i], v) &&
                    v == std::floor(v)) {
                    h.IdColumn = static_cast<int>(i);
                    break;
                }
            }
            header(h);
            started = true;
        }
        double time;
        if (static_cast<std::size_t>(h.TimeColumn) >= fields.size() || !TryModelStrToFloat(fields[h.TimeColumn], time))
            break;
        values.assign(h.Names.size(), std::nan(""));
        for (std::size_t i = 0; i < fields.size() && i < values.size(); ++i)
            if (!TryModelStrToFloat(fields[i], values[i]))
                throw EConvertError("'" + fields[i] + "' is not a valid floating point value in " + lines.Where());
        row(values);
    }
    if (!started)
        throw EInOutError("\"" + fileName + "\" holds no table: no line of numbers under a line of names.", 100);
}

}  // namespace quillon
