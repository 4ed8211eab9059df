/*
 * Reads a gage table into a TGageFile: it finds the header line, turns the text after its time
 * word into column names, then parses each later line into a time record or, in profile gages, a
 * depth row attached to the latest time. CutGageValue splits values even where a number runs into
 * the next after its exponent, and GageColumnNames joins known multi-word names so that splitting
 * on blanks gives one name per column. Once all lines are read, a profile's depth column is found
 * if the header named none, and full lines that carry a depth become the first depth row of their
 * time.
 */
#include <algorithm>
#include <cmath>

#include "arrays/TextLines.h"
#include "common/Errors.h"
#include "common/NumberText.h"
#include "common/TextUtil.h"
#include "lakes/reading/LakeListing.h"

namespace quillon {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// Replaces every `from` (any letter case) by `to`.
void ReplaceAllNoCase(std::string& text, std::string_view from, std::string_view to)
{
    // The key is made upper case once, but the text again on each pass, since each replacement
    // shifts positions; the search resumes after the inserted `to`, so text just written is never
    // matched again.
    const std::string key = UpperCase(from);
    std::size_t at = 0;
    for (;;) {
        const std::string upper = UpperCase(text);
        at = upper.find(key, at);
        if (at == std::string::npos) return;
        text.replace(at, from.size(), to);
        at += to.size();
    }
}

// Multi-word column names and their joined forms, applied in this order.
const std::pair<std::string_view, std::string_view> kJoins[] = {
    {"M-P Flow", "M-P-Flow"},
    {"Max. Rate", "Max.-Rate"},
    {"Rate Diverted", "Rate-Diverted"},
    {"Upstream Flow Concentration", "Upstream-Flow-Concentration"},
    {"Upstream Flow", "Upstream-Flow"},
    {"GW Head", "GW-Head"},
    {"Stream Loss", "Stream-Loss"},
    {"GW Rech", "GW-Rech"},
    {"Chnge UZ Stor.", "Chnge-UZ-Stor."},
    {"Vol. UZ Stor.", "Vol.-UZ-Stor."},
    {"Width Ave. Water Content", "Width-Ave.-Water-Content"},
    {"Cell 1 Water Content", "Cell-1-Water-Content"},
    {"Concentration of ", "Concentration-of-"},
    {"Concentration-of- ", "Concentration-of-"},
    {"Concentration-of- ", "Concentration-of-"},
    {" Solutes", "-Solutes"},
    {"Runoff  Concentration", "Runoff-Concentration"},
    {"Runoff Concentration", "Runoff-Concentration"},
};

// Where the time word starts in a header text (a word "Time", else "TIME",
// else any letter case); npos when there is none.
std::size_t FindTimeWord(std::string_view text)
{
    auto atWordStart = [&](std::size_t at) {
        return at == 0 || !std::isalnum(static_cast<unsigned char>(text[at - 1]));
    };
    // Exact "Time" is tried first, then "TIME", and only then any letter case; a match inside a
    // longer word such as "Runtime" is skipped because it must follow a non-alphanumeric
    // character.
    for (std::string_view word : {std::string_view("Time"), std::string_view("TIME")}) {
        for (std::size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1))
            if (atWordStart(at)) return at;
    }
    const std::string upper = UpperCase(text);
    for (std::size_t at = upper.find("TIME"); at != std::string::npos; at = upper.find("TIME", at + 1))
        if (atWordStart(at)) return at;
    return std::string_view::npos;
}

bool LooksNumeric(std::string_view line)
{
    const auto words = SplitWords(line);
    // A blank line counts as numeric, so the fallback header search never picks it.
    if (words.empty()) return true;
    double v = 0;
    return TryModelStrToFloat(words.front(), v);
}

struct DataLine {
    std::vector<double> values;
    std::size_t firstStart = 0;  // column of the first value
    std::size_t timeEnd = 0;     // column after the time value (full lines)
};

}  // namespace

// For "1.5E+0312.0" the first cut is "1.5E+03" and pos stops at "12.0": at most three characters
// follow the exponent letter, fewer if a blank comes first.
std::string_view CutGageValue(std::string_view text, std::size_t& pos)
{
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    const std::size_t start = pos;
    while (pos < text.size() && !IsBlank(text[pos])) {
        const char c = text[pos];
        // An exponent letter after a digit: the value ends three characters on.
        if ((c == 'E' || c == 'e') && pos > start &&
            (std::isdigit(static_cast<unsigned char>(text[pos - 1])) || text[pos - 1] == '.')) {
            std::size_t end = pos + 1;
            for (int k = 0; k < 3 && end < text.size() && !IsBlank(text[end]); ++k) ++end;
            pos = end;
            return text.substr(start, pos - start);
        }
        ++pos;
    }
    return text.substr(start, pos - start);
}

std::vector<std::string> GageColumnNames(std::string_view afterTime)
{
    std::string text(afterTime);
    // Order matters: "Upstream Flow Concentration" must be joined before "Upstream Flow", or it
    // would become "Upstream-Flow Concentration" and split into two names.
    for (const auto& [from, to] : kJoins) ReplaceAllNoCase(text, from, to);
    std::vector<std::string> names;
    for (std::string_view w : SplitWords(text)) names.emplace_back(w);
    return names;
}

void ReadGageFile(const std::string& fileName, TGageFile& gage)
{
    // Cleared first, so records from an earlier read never mix with this one.
    gage.Clear();
    TTextLineReader reader(fileName);
    auto where = [&](int line) { return "line " + std::to_string(line) + " of \"" + fileName + "\""; };

    // The header: the line holding "DATA", else the first line that is not
    // numbers (within the first lines of the file).
    constexpr int kHeaderSearch = 200;
    std::vector<std::string> early;
    std::string header;
    int headerLine = 0;
    std::string_view line;
    // Lines read while searching are kept in `early`, so the data lines among them can be replayed
    // after the header is found.
    while (int(early.size()) < kHeaderSearch && reader.ReadLine(line)) {
        early.emplace_back(line);
        if (line.find("DATA") != std::string_view::npos) {
            // Only the text after "DATA" holds column names; headerLine is the 1-based line of the
            // header.
            header = std::string(line.substr(line.find("DATA") + 4));
            headerLine = int(early.size());
            break;
        }
    }
    if (headerLine == 0) {
        for (std::size_t i = 0; i < early.size(); ++i)
            if (!LooksNumeric(early[i])) {
                header = early[i];
                headerLine = int(i + 1);
                break;
            }
        if (headerLine == 0)
            throw ELakeFileError("No gage header was found in \"" + fileName + "\": it is not a gage file.");
    }
    header.erase(std::remove(header.begin(), header.end(), '"'), header.end());
    // The first line is taken as the gage's identity only when the header comes later and that
    // line is not numbers.
    if (headerLine > 1 && !LooksNumeric(early[0])) {
        // Quotes dropped and runs of blanks made one.
        for (char c : early[0]) {
            if (c == '"') continue;
            // Leading blanks and blanks after a space are dropped, so any run of blanks becomes
            // one space.
            if (IsBlank(c) && (gage.Identity.empty() || gage.Identity.back() == ' ')) continue;
            gage.Identity += IsBlank(c) ? ' ' : c;
        }
        while (!gage.Identity.empty() && gage.Identity.back() == ' ') gage.Identity.pop_back();
    }
    const std::size_t timeAt = FindTimeWord(header);
    if (timeAt == std::string::npos)
        throw ELakeFileError("The gage header has no time column (" + where(headerLine) + ").");
    // A "LAYER" word before the time word means each data line starts with a layer value ahead of
    // the time.
    gage.HasLayer = UpperCase(std::string_view(header).substr(0, timeAt)).find("LAYER") != std::string::npos;
    std::size_t namesAt = timeAt;
    while (namesAt < header.size() && !IsBlank(header[namesAt])) ++namesAt;
    gage.Names = GageColumnNames(std::string_view(header).substr(namesAt));
    const int nNames = int(gage.Names.size());
    for (int c = 0; c < nNames; ++c)
        if (UpperCase(gage.Names[c]).find("DEPTH") != std::string::npos) {
            gage.DepthColumn = c;
            break;
        }

    // Data lines: the lines after the header, or those held back while searching it.
    std::size_t replay = std::size_t(headerLine);
    int lineNo = headerLine;
    std::string held;
    // Replays held lines after the header first, counting line numbers from the header, then reads
    // on from the file; setting replay past the end marks the replay as finished.
    auto next = [&](std::string_view& out) {
        if (replay < early.size()) {
            held = early[replay++];
            out = held;
            ++lineNo;
            return true;
        }
        replay = early.size() + 1;
        if (!reader.ReadLine(out)) return false;
        lineNo = reader.LineNumber();
        return true;
    };
    // Records where the first value starts and where the time value ends, the positions used to
    // tell indented depth rows from full lines; all-star or NaN texts become missing values
    // instead of errors.
    auto parse = [&](std::string_view text, DataLine& d) {
        d.values.clear();
        std::size_t pos = 0;
        int index = 0;
        for (;;) {
            const std::size_t before = pos;
            std::string_view v = CutGageValue(text, pos);
            if (v.empty()) break;
            const std::size_t start = pos - v.size();
            if (index == 0) d.firstStart = start;
            if (index == (gage.HasLayer ? 1 : 0)) d.timeEnd = pos;
            double value = 0;
            if (!TryModelStrToFloat(v, value)) {
                const std::string upper = UpperCase(v);
                if (v.find_first_not_of('*') == std::string_view::npos || upper == "NAN" || upper == "-NAN")
                    value = kMissing;  // overflowed or undefined: shown as a gap
                else
                    throw EConvertError("'" + std::string(v) + "' is not a valid floating point value (" +
                                        where(lineNo) + ").");
            }
            d.values.push_back(value);
            ++index;
            // Stops if a cut made no progress, so the loop cannot run forever.
            if (pos == before) break;
        }
    };

    const int lead = gage.HasLayer ? 2 : 1;  // layer and time
    DataLine first, d;
    bool haveFirst = false;
    bool timeAlone = false;
    while (next(line)) {
        if (Trim(line).empty()) continue;
        parse(line, d);
        if (!haveFirst) {
            first = d;
            haveFirst = true;
            // A first data line holding only the layer and time means time lines stand alone and
            // the depth rows follow them.
            timeAlone = int(d.values.size()) == lead && nNames > 0;
        }
        const int count = int(d.values.size());
        bool depthRow = false;
        if (!gage.Times.empty()) {
            // Without lone times, a line shorter than the first line is a depth row when it starts
            // at or after the end of the first line's time, or when it fits in the columns from
            // the depth column on with at least two values.
            if (timeAlone)
                depthRow = count > lead;
            else if (count < int(first.values.size()))
                depthRow = d.firstStart >= first.timeEnd ||
                           (gage.DepthColumn >= 0 && count <= nNames - gage.DepthColumn && count >= 2);
        }
        if (depthRow) {
            // Right-aligned to the header names; earlier columns missing.
            std::vector<double> row(std::size_t(nNames), kMissing);
            // With 5 names and 3 values, offset is 2, so the values fill columns 2, 3 and 4.
            const int offset = std::max(0, nNames - count);
            for (int c = 0; c < count && offset + c < nNames; ++c)
                row[std::size_t(offset + c)] = d.values[std::size_t(c)];
            gage.Times.back().Depths.push_back(std::move(row));
            gage.Profile = true;
            continue;
        }
        // A line that is not a depth row must carry the layer (if any) and the time.
        if (count < lead) throw ELakeFileError("A gage line without a time (" + where(lineNo) + ").");
        TGageLakeTime rec;
        rec.Time = d.values[std::size_t(lead - 1)];
        if (!std::isfinite(rec.Time))
            throw EConvertError("The time of a gage line is not a number (" + where(lineNo) + ").");
        // Values the line does not print stay missing.
        rec.Values.assign(std::size_t(nNames), kMissing);
        // Values beyond the named columns are appended, so Values can be longer than Names.
        for (int c = lead; c < count; ++c) {
            if (c - lead < nNames)
                rec.Values[std::size_t(c - lead)] = d.values[std::size_t(c)];
            else
                rec.Values.push_back(d.values[std::size_t(c)]);
        }
        gage.Times.push_back(std::move(rec));
    }
    if (gage.Profile) {
        // Profile rows are as wide as the header's name list.
        gage.ProfileWidth = nNames;
        if (gage.DepthColumn < 0) {
            // The depth is the first column the rows fill.
            int firstFilled = nNames;
            // The depth column becomes the smallest first-filled column over all depth rows; if no
            // row has a filled cell, no depth column is set.
            for (const auto& t : gage.Times)
                for (const auto& row : t.Depths)
                    for (int c = 0; c < nNames; ++c)
                        if (!std::isnan(row[std::size_t(c)])) {
                            firstFilled = std::min(firstFilled, c);
                            break;
                        }
            gage.DepthColumn = firstFilled < nNames ? firstFilled : -1;
        }
        // A full line that spans the depth column is the first depth of its time.
        if (!timeAlone && gage.DepthColumn >= 0)
            for (auto& t : gage.Times) {
                std::vector<double> row(std::size_t(nNames), kMissing);
                for (int c = gage.DepthColumn; c < nNames; ++c) row[std::size_t(c)] = t.Values[std::size_t(c)];
                if (!std::isnan(row[std::size_t(gage.DepthColumn)])) t.Depths.insert(t.Depths.begin(), std::move(row));
            }
    }
}

}  // namespace quillon
