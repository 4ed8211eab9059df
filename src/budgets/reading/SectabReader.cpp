/*
 * Reads the zone-budget program's listings. Comma-separated outputs go to ReadSectabCsv, a "SECTAB
 * Version 6" listing gives a cumulative and a rates budget per zone heading, and any other listing
 * gives one budget per zone and step, titled by the zone. For those other listings, when a title
 * repeats and a discretization file is chosen, its stress periods give each step's length and end
 * time. Every budget gets its elapsed time, and a cumulative budget per title is built by
 * multiplying each term by its step length and adding the cumulative budget before it.
 */
#include "budgets/reading/SectabReader.h"

#include <cmath>
#include <map>

#include "budgets/reading/BudgetText.h"
#include "budgets/reading/SectabCsvReader.h"
#include "common/NumberText.h"
#include "common/TextUtil.h"
#include "platform/core/Discretization.h"

namespace quillon {

double TStressPeriodTable::StepLength(int p, int s) const
{
    // p and s are 1-based and unchecked, so p must lie within Periods.
    const Period& period = Periods[std::size_t(p - 1)];
    double length = period.Length;
    double m = period.Multiplier;
    int n = period.StepCount;
    // Equal steps when the multiplier is 1: length 10 over 4 steps gives 2.5.
    if (m == 1) return length / n;
    // Step lengths grow geometrically and sum to the period length: length 7, multiplier 2 and 3
    // steps give 1, 2 and 4.
    return length * (m - 1) / (std::pow(m, n) - 1) * std::pow(m, s - 1);
}

namespace {

void ReadVersion6(TLineReader& r, TBudgetList& budgets)
{
    int line = r.FindLine("VOLUME BUDGET FOR", 0);
    while (line >= 0) {
        std::string text(r.GetLine(line));
        // The zone lies between "VOLUME BUDGET FOR" and "AT", and the rest of the line is cut
        // after it so that "TIME STEP" is searched only past the zone.
        std::string zone = TextBetween(text, "VOLUME BUDGET FOR", "AT");
        std::string_view rest = TextAfter(text, "VOLUME BUDGET FOR");
        if (auto p = rest.find(zone); !zone.empty() && p != std::string_view::npos) rest = rest.substr(p + zone.size());
        std::string step = TextBetween(rest, "TIME STEP", ",");
        std::string_view afterStep = TextAfter(rest, "TIME STEP");
        // Cutting past the step value makes "STRESS PERIOD" be found after it; the period runs to
        // the end of the line.
        if (auto p = afterStep.find(step); !step.empty() && p != std::string_view::npos)
            afterStep = afterStep.substr(p + step.size());
        std::string period = TextBetween(afterStep, "STRESS PERIOD", "");
        // Each term line holds two columns, which go to the cumulative budget (First) and the
        // rates budget (Second).
        TBudgetPair pair = AddBudgetPair(budgets, "CUMULATIVE " + zone, "RATES " + zone);
        for (TBudget* b : {pair.First, pair.Second}) {
            b->TimeStep = step;
            b->StressPeriod = period;
        }
        int out = r.FindLine("OUT:", line + 2);
        // Any missing section ends all reading, keeping the budgets already added.
        if (out < 0) return;
        // The in-term lines run from below the heading through the "OUT:" line itself.
        for (int i = line + 1; i <= out; ++i)
            ReadTwoColumnTerm(r.GetLine(i), pair.First->InItems, pair.Second->InItems, false);
        int inOut = r.FindLine("IN - OUT", out + 2);
        if (inOut < 0) return;
        for (int i = out + 1; i < inOut; ++i)
            ReadTwoColumnTerm(r.GetLine(i), pair.First->OutItems, pair.Second->OutItems);
        ReadTwoColumnTotal(std::string(r.GetLine(inOut)), "IN - OUT", pair.First->InMinusOut, pair.Second->InMinusOut);
        // The search starts on the line before "IN - OUT", so a discrepancy printed just above it
        // is still found.
        int pd = r.FindLine("PERCENT DISCREPANCY", inOut - 1);
        if (pd < 0) return;
        ReadTwoColumnTotal(std::string(r.GetLine(pd)), "PERCENT DISCREPANCY", pair.First->PercentDiscrepancy,
                           pair.Second->PercentDiscrepancy);
        line = r.FindLine("VOLUME BUDGET FOR", pd + 1);
    }
}

void AddEqualsTerm(std::string_view line, TBudgetItemList& items)
{
    auto eq = line.find('=');
    if (eq == std::string_view::npos) return;
    // Only the first "=" splits, and both sides are trimmed.
    items.emplace_back(std::string(Trim(line.substr(0, eq))), std::string(Trim(line.substr(eq + 1))));
}

void ReadOlderVersion(TLineReader& r, TBudgetList& budgets)
{
    int line = r.FindLine("Flow Budget for ", 0);
    while (line >= 0) {
        std::string text(r.GetLine(line));
        // The zone text between "Flow Budget for " and "at" becomes the budget's whole title.
        std::string zone = TextBetween(text, "Flow Budget for ", "at");
        std::string_view rest = TextAfter(text, "Flow Budget for ");
        if (auto p = rest.find(zone); !zone.empty() && p != std::string_view::npos) rest = rest.substr(p + zone.size());
        std::string step = TextBetween(rest, "Time Step", "of");
        std::string_view afterStep = TextAfter(rest, "Time Step");
        if (auto p = afterStep.find(step); !step.empty() && p != std::string_view::npos)
            afterStep = afterStep.substr(p + step.size());
        TBudget* b = AddBudget(budgets, zone);
        b->TimeStep = step;
        b->StressPeriod = TextBetween(afterStep, "Stress Period", "");
        int out = r.FindLine("OUT:", line + 2);
        if (out < 0) return;
        // Lines without "=" add nothing, so headings pass unless they hold one.
        for (int i = line + 1; i <= out; ++i) AddEqualsTerm(r.GetLine(i), b->InItems);
        int inOut = r.FindLine("IN - OUT", out + 2);
        if (inOut < 0) return;
        for (int i = out + 1; i < inOut; ++i) AddEqualsTerm(r.GetLine(i), b->OutItems);
        b->InMinusOut = TextBetween(r.GetLine(inOut), "=", "");
        int pd = r.FindLine("Percent Discrepancy", inOut - 1);
        if (pd < 0) return;
        b->PercentDiscrepancy = TextBetween(r.GetLine(pd), "=", "");
        line = r.FindLine("Flow Budget for ", pd + 1);
    }
}

// The value of the last item whose name contains "Total" (with case), or 0 when none does.
double LastTotal(TBudgetItemList& items)
{
    double total = 0;
    for (auto& item : items)
        if (item.Name.str().find("Total") != std::string::npos) total = item.NumericValue();
    return total;
}

}  // namespace

std::string AddSectabCumulativeVolumes(TBudgetList& budgets, const TDiscretizationFileQuery& selectDiscretization,
                                       TStressPeriodTable& table)
{
    // The table is cleared first, so every early return leaves it empty.
    table.Periods.clear();
    // Budgets grouped by title, groups in order of first appearance.
    std::vector<std::vector<TBudget*>> groups;
    std::map<std::string, std::size_t> groupOf;
    bool repeated = false;
    for (const auto& b : budgets) {
        // The map gives each title its group index, and the vector keeps groups in order of first
        // appearance.
        auto [it, added] = groupOf.emplace(b->Title, groups.size());
        if (added)
            groups.emplace_back();
        else
            repeated = true;
        groups[it->second].push_back(b.get());
    }
    // An empty string means no message: without a repeated title or without a query, nothing is
    // added.
    if (!repeated || !selectDiscretization) return {};
    std::optional<std::string> disFile = selectDiscretization();
    if (!disFile) return {};

    TStressPeriodReader tabulon;
    int periodCount = 0;
    // When reading fails, Periods stays empty, so every budget then fails the range check below.
    if (tabulon.ReadStressPeriods(*disFile, periodCount)) {
        table.Periods.resize(std::size_t(periodCount));
        double elapsed = 0;
        for (int p = 1; p <= periodCount; ++p) {
            auto& period = table.Periods[std::size_t(p - 1)];
            tabulon.GetStressPeriod(p, period.Length, period.StepCount, period.Multiplier);
            period.Found.assign(std::size_t(period.StepCount), false);
            period.Elapsed.resize(std::size_t(period.StepCount));
            for (int s = 1; s <= period.StepCount; ++s) {
                // Elapsed time runs on across periods: periods of 10 in 2 steps and 6 in 3 steps,
                // both with multiplier 1, give 5, 10, 12, 14 and 16.
                elapsed += table.StepLength(p, s);
                period.Elapsed[std::size_t(s - 1)] = elapsed;
            }
        }
    }
    tabulon.DeAllocateStressPeriods();

    for (const auto& group : groups) {
        for (TBudget* b : group) {
            int p = b->StressPeriodNumber();
            int s = b->TimeStepNumber();
            // Any budget outside the table stops everything with this message, after the times of
            // earlier budgets were already set.
            if (p < 1 || p > int(table.Periods.size()) || s < 1 || s > table.Periods[std::size_t(p - 1)].StepCount)
                return kInvalidStepMessage;
            auto& period = table.Periods[std::size_t(p - 1)];
            period.Found[std::size_t(s - 1)] = true;
            b->Time = FloatToStrG15(period.Elapsed[std::size_t(s - 1)]);
        }
    }
    // Found is shared by all groups; once a step is missing, a later found step means a hole,
    // while missing steps at the end are allowed.
    bool gap = false;
    for (const auto& period : table.Periods) {
        for (bool found : period.Found) {
            if (!found)
                gap = true;
            else if (gap)
                return kIncompleteBudgetMessage;
        }
    }

    for (const auto& group : groups) {
        TBudget* previous = nullptr;
        for (TBudget* b : group) {
            // The new budgets are appended to the same list, but groups was filled before, so only
            // the original budgets are walked.
            budgets.push_back(MakeBudget(budgets.Memory));
            TBudget* c = budgets.back().get();
            c->Title = b->Title + ": Cumulative";
            c->StressPeriod = b->StressPeriod;
            c->TimeStep = b->TimeStep;
            c->Time = b->Time;
            double dt = table.StepLength(b->StressPeriodNumber(), b->TimeStepNumber());
            auto accumulate = [&](TBudgetItemList& from, TBudgetItemList& to, bool in) {
                for (auto& item : from) {
                    // Each rate times the step length is added to the same-named item of the
                    // previous cumulative budget: rate 3, length 2 and 10 before give 16.
                    double value = item.NumericValue() * dt;
                    if (previous) {
                        TBudgetItem* before =
                            in ? previous->FindInItem(item.Name.str()) : previous->FindOutItem(item.Name.str());
                        if (before) value += before->NumericValue();
                    }
                    to.emplace_back(item.Name, FloatToStrG15(value));
                }
            };
            accumulate(b->InItems, c->InItems, true);
            accumulate(b->OutItems, c->OutItems, false);
            double inMinusOut = b->InMinusOutValue() * dt + (previous ? previous->InMinusOutValue() : 0);
            c->InMinusOut = FloatToStrG15(inMinusOut);
            // The discrepancy is relative to the mean of the absolute totals: 100 in, 98 out and a
            // difference of 2 give about 2.02; a zero mean leaves it empty.
            double m = (std::fabs(LastTotal(c->InItems)) + std::fabs(LastTotal(c->OutItems))) / 2;
            c->PercentDiscrepancy = m == 0 ? std::string() : FloatToStrG15(100 * inMinusOut / m);
            previous = c;
        }
    }
    return {};
}

std::string ReadSectabListing(TBudgetFile& file, const TDiscretizationFileQuery& selectDiscretization,
                              TStressPeriodTable* table)
{
    TLineReader& r = file.LineReader;
    // The comma-separated outputs, recognised by their first line.
    if (r.LineCount() > 0 && IsSectabCsv(r.GetLine(0))) {
        ReadSectabCsv(file);
        return {};
    }
    // Version 6 listings need an exact trimmed first line and get no cumulative volumes.
    if (r.LineCount() > 0 && Trim(r.GetLine(0)) == "SECTAB Version 6") {
        ReadVersion6(r, file.Budgets);
        DistinguishRepeatedNames(file.Budgets);
        return {};
    }
    ReadOlderVersion(r, file.Budgets);
    DistinguishRepeatedNames(file.Budgets);
    TStressPeriodTable local;
    // Without a caller's table the periods go to a local one and are dropped.
    return AddSectabCumulativeVolumes(file.Budgets, selectDiscretization, table ? *table : local);
}

}  // namespace quillon
