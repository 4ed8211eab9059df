/*
 * Cuts names, numbers and times out of listing lines for the budget readers, and appends new
 * budgets to a budget list. Each function works on one line, or on one TLineReader search, and
 * keeps no state between calls. ReadTwoColumnTerm appends one entry to both the cumulative list
 * and the rate list, so the two stay the same length, place by place.
 */
#include "budgets/reading/BudgetText.h"

#include "common/Errors.h"
#include "common/TextUtil.h"

namespace quillon {

std::string TextBetween(std::string_view line, std::string_view startMarker, std::string_view endMarker)
{
    // Starting from the whole line means an empty startMarker stands for the line's start. The
    // endMarker is searched only in the text after the start marker. Example: "A = 5 (m)" with "="
    // and "(" gives "5".
    std::string_view result = line;
    if (!startMarker.empty()) {
        auto p = line.find(startMarker);
        if (p == std::string_view::npos) return {};
        result = line.substr(p + startMarker.size());
    }
    if (!endMarker.empty()) {
        auto p = result.find(endMarker);
        if (p == std::string_view::npos) return {};
        result = result.substr(0, p);
    }
    return std::string(Trim(result));
}

std::string_view TextAfter(std::string_view line, std::string_view marker)
{
    auto p = line.find(marker);
    if (p == std::string_view::npos) return {};
    return line.substr(p + marker.size());
}

std::string SplitOffHead(std::string& text, std::size_t count)
{
    std::string head = text.substr(0, count);
    // A count past the size takes the whole text into head and leaves text empty; substr and erase
    // both stop at the end, so nothing throws.
    text.erase(0, std::min(count, text.size()));
    return head;
}

std::string StripLeadingDots(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == '.') ++i;
    return std::string(text.substr(i));
}

std::string Columns(std::string_view line, std::size_t first, std::size_t last)
{
    // Columns are 1-based. Example: first 3, last 5 of "ab cde" takes " cd" and trims it to "cd".
    // A last past the end is cut at the line's end by substr.
    if (first < 1 || first > line.size() || last < first) return {};
    return std::string(Trim(line.substr(first - 1, last - first + 1)));
}

bool ReadTwoColumnTerm(std::string_view line, TBudgetItemList& cumulative, TBudgetItemList& rates,
                       bool stripCarriageControl, bool cutRateAtBlank, std::string* package,
                       const TBudgetItemList* before)
{
    if (package) package->clear();
    auto eq = line.find('=');
    if (eq == std::string_view::npos) return false;
    std::string_view name = Trim(line.substr(0, eq));
    // The leading "0" is removed before the name is used to find the second column, so the repeat
    // of the name can still be matched.
    if (stripCarriageControl && !name.empty() && name[0] == '0') name = Trim(name.substr(1));
    std::string_view rest = line.substr(eq + 1);
    std::string_view cum, rate;
    // The rate column repeats the term name, and its next occurrence after "=" splits the line.
    // Example: "WELLS = 100.0  WELLS = 2.5 pkg" gives cumulative "100.0", rate "2.5" and package
    // "pkg". When the name does not recur, or is empty, both values stay empty but the term is
    // still added.
    auto second = name.empty() ? std::string_view::npos : rest.find(name);
    if (second != std::string_view::npos) {
        cum = Trim(rest.substr(0, second));
        auto eq2 = rest.find('=', second + name.size());
        if (eq2 != std::string_view::npos) {
            rate = Trim(rest.substr(eq2 + 1));
            if (cutRateAtBlank) {
                if (auto blank = rate.find(' '); blank != std::string_view::npos) {
                    if (package) *package = std::string(Trim(rate.substr(blank)));
                    rate = rate.substr(0, blank);
                }
            }
        }
    }
    // When the budget before has the same name at this place, that name object is reused.
    // Otherwise a new TTermName is built from the printed text.
    const std::size_t place = cumulative.size();
    const TTermName term = before && place < before->size() && (*before)[place].Name.str() == name
                               ? (*before)[place].Name
                               : TTermName(name);
    cumulative.emplace_back(term, cum);
    rates.emplace_back(term, rate);
    return true;
}

void ReadTwoColumnTotal(std::string_view line, std::string_view marker, std::string& cumulative, std::string& rate)
{
    auto eq = line.find('=');
    if (eq == std::string_view::npos) return;
    // Without a second marker, the whole text after "=" is the cumulative value and rate is left
    // unchanged.
    auto second = line.find(marker, eq + 1);
    if (second == std::string_view::npos) {
        cumulative = std::string(Trim(line.substr(eq + 1)));
        return;
    }
    cumulative = std::string(Trim(line.substr(eq + 1, second - eq - 1)));
    auto eq2 = line.find('=', second + marker.size());
    if (eq2 != std::string_view::npos) rate = std::string(Trim(line.substr(eq2 + 1)));
}

void RaiseConvertErrorAt(const std::string& message, const TLineReader& reader, int line)
{
    // line is a 0-based index; the message shows it 1-based.
    throw EConvertError(message + " in file \"" + reader.FileName() + "\", line " + std::to_string(line + 1));
}

TBudgetPair AddBudgetPair(TBudgetList& budgets, const std::string& firstTitle, const std::string& secondTitle)
{
    // first is appended before second, so it precedes second in the list.
    TBudget* first = AddBudget(budgets, firstTitle);
    TBudget* second = AddBudget(budgets, secondTitle);
    return {first, second};
}

TBudget* AddBudget(TBudgetList& budgets, const std::string& title)
{
    // The budget is made with the list's Memory and stays owned by the list; the returned pointer
    // only refers to it.
    budgets.push_back(MakeBudget(budgets.Memory));
    budgets.back()->Title = title;
    return budgets.back().get();
}

int ReadListingTime(TLineReader& reader, int fromLine, const std::string& timeUnit, bool trySimulationTime,
                    std::string& time)
{
    static const char* const kUnits[] = {"SECONDS", "MINUTES", "HOURS", "DAYS", "YEARS"};
    std::string_view marker = "TOTAL TIME";
    int line = reader.FindLine(marker, fromLine);
    // The simulation-time marker is tried only when no "TOTAL TIME" line follows fromLine.
    if (line < 0 && trySimulationTime) {
        marker = "TOTAL SIMULATION TIME";
        line = reader.FindLine(marker, fromLine);
    }
    if (line < 0) return -1;
    // The column is the unit's index in kUnits. Example: "HOURS" gives column 2, so the third word
    // after the marker. A unit not in the table returns the line with time unchanged.
    int column = -1;
    for (int i = 0; i < 5; ++i)
        if (timeUnit == kUnits[i]) column = i;
    if (column < 0) return line;
    auto words = SplitWords(TextAfter(reader.GetLine(line), marker));
    if (column < int(words.size())) time = std::string(words[column]);
    return line;
}

}  // namespace quillon
