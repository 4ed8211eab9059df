/*
 * Derives per-step budgets from cumulative ones by subtracting, value by value, the previous
 * budget of the same component. The cumulative budgets are taken as interleaved by component: with
 * componentCount 2, indices 0, 2, 4 form component 1 and 1, 3, 5 form component 2. The new budgets
 * are appended after all the cumulative ones.
 */
#include <algorithm>

#include "budgets/reading/ModelBudgetReaders.h"
#include "common/NumberText.h"

namespace quillon {

namespace {

std::string Difference(const std::string& current, const std::string* previous)
{
    // The first budget of a group has no predecessor and keeps its cumulative value.
    if (!previous) return current;
    TBudgetItem c("", current), p("", *previous);
    // Both texts are parsed through TBudgetItem::NumericValue. Example: "150" after "100" gives
    // "50".
    return FloatToStrG15(c.NumericValue() - p.NumericValue());
}

void DifferenceItems(const TBudgetItemList& current, const TBudgetItemList* previous, TBudgetItemList& to)
{
    for (std::size_t j = 0; j < current.size(); ++j) {
        // Items are matched by position, as the listing prints them in a fixed order.
        const bool hasBefore = previous && j < previous->size();
        const std::string before = hasBefore ? (*previous)[j].Value.str() : std::string();
        to.emplace_back(current[j].Name, Difference(current[j].Value.str(), hasBefore ? &before : nullptr));
    }
}

}  // namespace

void MakeIncrementalBudgets(TBudgetList& budgets, const std::string& titleStem, int componentCount)
{
    // A componentCount of 0 or 1 makes a single group.
    int groups = std::max(componentCount, 1);
    // The count is fixed before the loop, so the budgets appended inside it are never visited as
    // cumulative ones.
    std::size_t cumulativeCount = budgets.size();
    for (int k = 0; k < groups; ++k) {
        TBudget* previous = nullptr;
        for (std::size_t i = std::size_t(k); i < cumulativeCount; i += std::size_t(groups)) {
            TBudget* c = budgets[i].get();
            auto d = MakeBudget(budgets.Memory);
            d->Title = componentCount < 2 ? titleStem : titleStem + "; Component " + std::to_string(k + 1);
            d->StressPeriod = c->StressPeriod;
            d->TimeStep = c->TimeStep;
            d->TransportStep = c->TransportStep;
            d->Time = c->Time;
            DifferenceItems(c->InItems, previous ? &previous->InItems : nullptr, d->InItems);
            DifferenceItems(c->OutItems, previous ? &previous->OutItems : nullptr, d->OutItems);
            d->InMinusOut = Difference(c->InMinusOut, previous ? &previous->InMinusOut : nullptr);
            d->PercentDiscrepancy =
                Difference(c->PercentDiscrepancy, previous ? &previous->PercentDiscrepancy : nullptr);
            budgets.push_back(std::move(d));
            previous = c;
        }
    }
}

}  // namespace quillon
