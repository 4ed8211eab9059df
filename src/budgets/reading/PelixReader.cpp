/*
 * Reads solute budgets from a transport listing, one per "SOLUTE BUDGET" heading, by searching
 * forward for each header, term list and total in turn. The budgets just read are then moved to a
 * separate list that shares the file's memory and passed to MakeIncrementalBudgets with the title
 * "PELIX Incremental". Everything that list then holds is appended back to the file's budgets.
 */
#include "budgets/reading/BudgetText.h"
#include "budgets/reading/ModelBudgetReaders.h"
#include "common/TextUtil.h"

namespace quillon {

namespace {

// A term line "name = value"; lines without "=" are not terms.
void AddTerm(std::string_view line, TBudgetItemList& items)
{
    auto eq = line.find('=');
    if (eq == std::string_view::npos) return;
    items.emplace_back(std::string(Trim(line.substr(0, eq))), std::string(Trim(line.substr(eq + 1))));
}

}  // namespace

void ReadPelixListing(TBudgetFile& file)
{
    TLineReader& r = file.LineReader;
    // Budgets already in the list before this file stay out of the renaming and the move below.
    std::size_t firstNew = file.Budgets.size();
    int b = r.FindLine("SOLUTE BUDGET", 0);
    while (b >= 0) {
        // The budget is added before its body is read, so a listing cut off later still keeps it
        // with the fields found so far.
        TBudget* budget = AddBudget(file.Budgets, "PELIX Cumulative");
        // Header lines, each searched from the one before; one that is not
        // printed leaves its field empty.
        int at = b;
        auto header = [&](std::string_view marker, std::string_view end, auto& field) {
            int line = r.FindLine(marker, at);
            if (line < 0) return;
            // With an empty end the value is everything after the first "="; otherwise it is the
            // text between the marker and the end, such as the count between "STRESS PERIOD" and
            // "OUT OF".
            field = end.empty() ? TextBetween(r.GetLine(line), "=", "") : TextBetween(r.GetLine(line), marker, end);
            // Each later header is searched only from the last one found, so the order of the
            // calls below matters.
            at = line;
        };
        header("STRESS PERIOD", "OUT OF", budget->StressPeriod);
        header("FLOW TIME STEP", "OUT OF", budget->TimeStep);
        header("TRANSPORT TIME INCREMENT", "OUT OF", budget->TransportStep);
        header("ELAPSED TIME", "", budget->Time);
        header("CHANGE IN MASS STORED", "", budget->StoredMass);

        int mass = r.FindLine("CUMULATIVE SOLUTE MASS", at);
        // In terms start two lines below "IN", and "OUT:" is searched from three lines below it,
        // so at least one term line is passed over.
        int in = mass < 0 ? -1 : r.FindLine("IN", mass + 1);
        int out = in < 0 ? -1 : r.FindLine("OUT:", in + 3);
        // A missing section ends all reading, leaving this budget only partly filled.
        if (out < 0) break;
        for (int i = in + 2; i < out; ++i) AddTerm(r.GetLine(i), budget->InItems);
        int decay = r.FindLine("SOURCE-TERM DECAY", out + 2);
        if (decay < 0) break;
        for (int i = out + 1; i < decay; ++i) AddTerm(r.GetLine(i), budget->OutItems);
        budget->Decay = TextBetween(r.GetLine(decay), "=", "");
        int last = decay;
        // The residual and the discrepancy are optional; last follows the latest line used, so the
        // next heading is searched after it.
        int residual = r.FindLine("RESIDUAL", decay);
        if (residual >= 0) {
            budget->InMinusOut = TextBetween(r.GetLine(residual), "=", "");
            last = residual;
            int pd = r.FindLine("PERCENT DISCREPANCY", residual);
            if (pd >= 0) {
                std::string_view text = r.GetLine(pd);
                std::string value =
                    TextBetween(text, "=", text.find("RELATIVE") != std::string_view::npos ? "RELATIVE" : "");
                budget->PercentDiscrepancy = value;
                last = pd;
            }
        }
        b = r.FindLine("SOLUTE BUDGET", last + 1);
    }
    // Passing firstNew limits the call to the range that starts at this file's first budget.
    DistinguishRepeatedNames(file.Budgets, firstNew);
    // Differences of the cumulative budgets just read.
    TBudgetList cumulative;
    cumulative.Memory = file.Budgets.Memory;
    for (std::size_t i = firstNew; i < file.Budgets.size(); ++i) cumulative.push_back(std::move(file.Budgets[i]));
    // The moved-from entries are dropped before the results are appended.
    file.Budgets.resize(firstNew);
    MakeIncrementalBudgets(cumulative, "PELIX Incremental", 1);
    for (auto& budget : cumulative) file.Budgets.push_back(std::move(budget));
}

}  // namespace quillon
