#include "arrays/TimeTable.h"

#include <cmath>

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
                if (headerLines.size() < 50) headerLines.push_back(std::move(fields));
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
