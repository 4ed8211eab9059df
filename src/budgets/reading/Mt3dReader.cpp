/*
 * Reads MT3D listings into cumulative mass budgets, one per component block, then appends
 * incremental budgets derived from them. For each component marker it parses the component number
 * and takes the elapsed time. It then finds the heading with the transport step, time step and
 * stress period, and reads the term rows from the IN line through the TOTAL row, marking the terms
 * after an immobile-domain line. The net and discrepancy lines are optional, and the next marker
 * is searched past the last line read. The largest component number seen gives the group count for
 * MakeIncrementalBudgets.
 */
#include <algorithm>
#include <cctype>

#include "budgets/reading/BudgetText.h"
#include "budgets/reading/ModelBudgetReaders.h"
#include "common/Errors.h"
#include "common/NumberText.h"
#include "common/TextUtil.h"

namespace quillon {

namespace {

bool IsDigitOrDot(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) || c == '.';
}

// "1.0000E+02 DAYS" -> "1.0000E+02": trailing characters other than digits
// and "." go one at a time, blanks trimmed after each.
std::string StripTrailingNonNumber(std::string_view text)
{
    text = Trim(text);
    while (!text.empty() && !IsDigitOrDot(text.back())) text = Trim(text.substr(0, text.size() - 1));
    return std::string(text);
}

// "-1.5E+01" -> "1.5E+01": leading characters other than digits and "." go.
std::string StripLeadingNonNumber(std::string_view text)
{
    while (!text.empty() && !IsDigitOrDot(text.front())) text.remove_prefix(1);
    return std::string(text);
}

}  // namespace

void ReadMt3dListing(TBudgetFile& file)
{
    TLineReader& r = file.LineReader;
    constexpr std::string_view kMarker = ">>>FOR COMPONENT NO.";
    std::string_view heading = "CUMMULATIVE MASS BUDGETS";
    bool switched = false;
    int components = 0;
    int line = r.FindLine(kMarker, 0);
    while (line >= 0) {
        std::string componentText = TextBetween(r.GetLine(line), kMarker, "<");
        int component = 0;
        try {
            // A component number that is not an integer is raised again by RaiseConvertErrorAt,
            // with this line's place in the file.
            component = StrToInt(componentText);
        } catch (const EConvertError& e) {
            RaiseConvertErrorAt(e.what(), r, line);
        }
        // The largest component number, not the count of blocks, sets how many groups the budgets
        // are dealt into.
        components = std::max(components, component);
        int at = line;
        std::string time;
        int timeLine = r.FindLine("TOTAL ELAPSED TIME SINCE", line);
        if (timeLine >= 0) {
            // The time is the text after '=' with trailing units removed; it stays empty when no
            // time line follows.
            time = StripTrailingNonNumber(TextAfter(r.GetLine(timeLine), "="));
            at = timeLine;
        }
        int budgetLine = r.FindLine(heading, at);
        if (budgetLine < 0 && !switched) {
            // Later versions spell it right; from here on, so does the search.
            switched = true;
            heading = "CUMULATIVE MASS BUDGETS";
            budgetLine = r.FindLine(heading, at);
        }
        // Neither spelling was found: reading stops, and no budget is added for this block.
        if (budgetLine < 0) break;
        std::string text(r.GetLine(budgetLine));
        TBudget* budget = AddBudget(file.Budgets, "MT3D Cumulative; Component " + componentText);
        budget->TransportStep = TextBetween(text, "TRANSPORT STEP", ",");
        budget->TimeStep = TextBetween(text, "TIME STEP", ",");
        budget->StressPeriod = TextBetween(text, "STRESS PERIOD", "");
        budget->Time = time;

        int in = r.FindLine("IN", budgetLine);
        // The TOTAL row is searched from three lines below IN; every row from the second line
        // below IN through TOTAL is treated as a term.
        int total = in < 0 ? -1 : r.FindLine("TOTAL", in + 3);
        if (total < 0) break;
        // Terms after the "....immobile domain...." line repeat the mobile
        // names: they become "IMMOBILE " + name.
        const std::size_t firstItem = budget->InItems.size();
        std::vector<std::string> alternatives;
        bool immobile = false;
        for (int i = in + 2; i <= total; ++i) {
            std::string term(r.GetLine(i));
            auto colon = term.find(':');
            if (colon == std::string::npos) {
                if (LowerCase(term).find("immobile domain") != std::string::npos) immobile = true;
                continue;
            }
            std::string name(Trim(std::string_view(term).substr(0, colon)));
            std::string rest = term.substr(colon + 1);
            // The out value is then read from what is left in rest.
            std::string inValue(Trim(SplitOffHead(rest, 16)));
            if (name.find("TOTAL") != std::string::npos) {
                // The total row prints units after both values.
                rest = rest.size() > 7 ? rest.substr(3, rest.size() - 7) : std::string();
            }
            alternatives.push_back(immobile ? "IMMOBILE " + name : std::string());
            budget->AddIn(name, inValue);
            // A leading sign goes with the other non-number characters, so out values are stored
            // without it.
            budget->AddOut(name, StripLeadingNonNumber(Trim(rest)));
        }
        DistinguishRepeatedNames(budget->InItems, alternatives, firstItem);
        DistinguishRepeatedNames(budget->OutItems, alternatives, firstItem);
        int last = total;
        // last tracks the farthest line read (total, then net, then discrepancy), so the next
        // marker search starts after it.
        int net = r.FindLine("NET (IN - OUT)", total);
        if (net >= 0) {
            budget->InMinusOut = TextBetween(r.GetLine(net), ":", "");
            last = net;
            int discrepancy = r.FindLine("DISCREPANCY", net);
            if (discrepancy >= 0) {
                budget->PercentDiscrepancy = TextBetween(r.GetLine(discrepancy), ":", "");
                last = discrepancy;
            }
        }
        line = r.FindLine(kMarker, last + 1);
    }
    DistinguishRepeatedNames(file.Budgets);
    MakeIncrementalBudgets(file.Budgets, "MT3D Incremental", components);
}

}  // namespace quillon
