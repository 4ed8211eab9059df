#pragma once
// Text helpers every budget reader uses to find marker lines and cut names
// and numbers out of them.

#include <string>
#include <string_view>

#include "budgets/reading/Budget.h"
#include "budgets/reading/LineReader.h"

namespace quillon {

// The first line at or after fromLine containing marker, or -1.
inline int FindLine(TLineReader& reader, std::string_view marker, int fromLine)
{
    return reader.FindLine(marker, fromLine);
}

// The text after the first startMarker and before the first following
// endMarker, trimmed. Empty markers mean the start or end of the line. An
// endMarker that does not follow gives "", and so does a startMarker that
// does not occur.
std::string TextBetween(std::string_view line, std::string_view startMarker, std::string_view endMarker);
// The text of line after its first marker ("" when absent), untrimmed.
std::string_view TextAfter(std::string_view line, std::string_view marker);
// The first count characters of text; text keeps the rest.
std::string SplitOffHead(std::string& text, std::size_t count);
// text without its leading "." characters.
std::string StripLeadingDots(std::string_view text);
// Characters first..last (1-based, inclusive) of line, trimmed; "" past the end.
std::string Columns(std::string_view line, std::size_t first, std::size_t last);

// Lines of a two-column budget (cumulative left, rate right). Term lines
// without "=" are skipped. stripCarriageControl removes a leading "0" from
// the name; cutRateAtBlank keeps the rate only up to its first blank.
// Returns whether the line was a term; package receives the text printed
// after the rate (the package name of newer flow models), "" when none.
// `before`, the same list of the budget before, lends its name at the same
// place when that is the name printed (the usual case, and cheaper than
// looking the name up).
bool ReadTwoColumnTerm(std::string_view line, TBudgetItemList& cumulative, TBudgetItemList& rates,
                       bool stripCarriageControl = true, bool cutRateAtBlank = true, std::string* package = nullptr,
                       const TBudgetItemList* before = nullptr);
// A two-column total line such as "IN - OUT = a   IN - OUT = b".
void ReadTwoColumnTotal(std::string_view line, std::string_view marker, std::string& cumulative, std::string& rate);

// Raises the conversion error of `message` with the file and line (0-based
// index) appended, so the user can find the offending text.
[[noreturn]] void RaiseConvertErrorAt(const std::string& message, const TLineReader& reader, int line);

// Two budgets printed side by side in one block.
struct TBudgetPair {
    TBudget* First;
    TBudget* Second;
};
TBudgetPair AddBudgetPair(TBudgetList& budgets, const std::string& firstTitle, const std::string& secondTitle);
TBudget* AddBudget(TBudgetList& budgets, const std::string& title);

// The time of a budget from the listing's time summary: the word of the
// "TOTAL TIME" line (or "TOTAL SIMULATION TIME" when allowed) that stands in
// the column of the model's time unit. Returns the line used, or -1; time is
// left unchanged when the unit is none of the five or no line is found.
int ReadListingTime(TLineReader& reader, int fromLine, const std::string& timeUnit, bool trySimulationTime,
                    std::string& time);

}  // namespace quillon
