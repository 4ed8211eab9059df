#include "budgets/reading/Budget.h"

#include <new>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "common/Errors.h"
#include "common/NumberText.h"

namespace quillon {

double BudgetTextToFloat(std::string_view text)
{
    std::string t(text);
    // One pass over the (short) text: the first other decimal mark and the
    // first "D" are replaced.
    const char sep = DecimalSeparator();
    const char other = sep == '.' ? ',' : sep == ',' ? '.' : '\0';
    bool markDone = other == '\0', exponentDone = false;
    for (char& c : t) {
        if (!markDone && c == other) {
            c = sep;
            markDone = true;
        } else if (!exponentDone && c == 'D') {
            c = 'E';
            exponentDone = true;
        }
    }
    double value = 0;
    if (!TextToFloat(t, value)) throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
    return value;
}

namespace {

double ValueOrZero(const std::string& text)
{
    if (text.empty()) return 0;
    try {
        return BudgetTextToFloat(text);
    } catch (const EConvertError&) {
        return 0;
    }
}

int IntOrZero(const std::string& text)
{
    int value = 0;
    return TryStrToInt(text, value) ? value : 0;
}

TBudgetItem* FindItem(const TBudgetItemList& items, std::string_view name)
{
    for (const auto& item : items)
        if (item.Name == name) return const_cast<TBudgetItem*>(&item);
    return nullptr;
}

}  // namespace

double TBudgetItem::NumericValue()
{
    for (char& c : Value)
        if (c == 'D') {
            c = 'E';
            break;
        }
    return ValueOrZero(Value);
}

void TBudgetDeleter::operator()(TBudget* budget) const
{
    if (!memory) {
        delete budget;
        return;
    }
    budget->~TBudget();
    memory->deallocate(budget, sizeof(TBudget), alignof(TBudget));
}

TBudgetPtr MakeBudget(std::pmr::memory_resource* memory)
{
    void* place = memory->allocate(sizeof(TBudget), alignof(TBudget));
    try {
        return TBudgetPtr(new (place) TBudget(memory), TBudgetDeleter(memory));
    } catch (...) {
        memory->deallocate(place, sizeof(TBudget), alignof(TBudget));
        throw;
    }
}

void TBudget::ClearItems()
{
    InItems.clear();
    OutItems.clear();
    NetItems.clear();
}

double TBudget::InMinusOutValue() const
{
    return ValueOrZero(InMinusOut);
}
double TBudget::PercentDiscrepancyValue() const
{
    return ValueOrZero(PercentDiscrepancy);
}
double TBudget::StoredMassValue() const
{
    return ValueOrZero(StoredMass);
}
double TBudget::DecayValue() const
{
    return ValueOrZero(Decay);
}
int TBudget::StressPeriodNumber() const
{
    return IntOrZero(StressPeriod);
}
int TBudget::TimeStepNumber() const
{
    return IntOrZero(TimeStep);
}
TBudgetItem* TBudget::FindInItem(std::string_view name) const
{
    return FindItem(InItems, name);
}
TBudgetItem* TBudget::FindOutItem(std::string_view name) const
{
    return FindItem(OutItems, name);
}
TBudgetItem* TBudget::FindNetItem(std::string_view name) const
{
    return FindItem(NetItems, name);
}

void TBudget::AddIn(std::string name, std::string value)
{
    InItems.emplace_back(std::move(name), std::move(value));
}
void TBudget::AddOut(std::string name, std::string value)
{
    OutItems.emplace_back(std::move(name), std::move(value));
}
void TBudget::AddNet(std::string name, std::string value)
{
    NetItems.emplace_back(std::move(name), std::move(value));
}

void DistinguishRepeatedNames(TBudgetItemList& items, const std::vector<std::string>& alternatives, std::size_t from)
{
    if (items.size() < 2) return;
    // Most lists have no repeat at all: find that out cheaply first.
    bool repeats = false;
    if (items.size() <= 32) {
        for (std::size_t i = 1; i < items.size() && !repeats; ++i)
            for (std::size_t j = 0; j < i && !repeats; ++j) repeats = items[i].Name == items[j].Name;
    } else {
        std::unordered_set<std::string_view> seen;
        seen.reserve(items.size());
        for (const auto& item : items)
            if (!seen.insert(item.Name).second) {
                repeats = true;
                break;
            }
    }
    if (!repeats) return;
    std::unordered_set<std::string> used;
    std::unordered_map<std::string, int> occurrences;
    for (std::size_t i = 0; i < items.size(); ++i) {
        std::string& name = items[i].Name;
        const int n = ++occurrences[name];
        if (n == 1 || i < from) {
            used.insert(name);
            continue;
        }
        const std::string* alternative =
            i - from < alternatives.size() && !alternatives[i - from].empty() ? &alternatives[i - from] : nullptr;
        std::string distinct;
        if (alternative && !used.count(*alternative)) {
            distinct = *alternative;
        } else {
            for (int k = n;; ++k) {
                distinct = name + " #" + std::to_string(k);
                if (!used.count(distinct)) break;
            }
        }
        used.insert(distinct);
        name = std::move(distinct);
    }
}

void DistinguishRepeatedNames(TBudgetList& budgets, std::size_t firstBudget)
{
    for (std::size_t i = firstBudget; i < budgets.size(); ++i) {
        DistinguishRepeatedNames(budgets[i]->InItems);
        DistinguishRepeatedNames(budgets[i]->OutItems);
        DistinguishRepeatedNames(budgets[i]->NetItems);
    }
}

std::string TBudget::TimeStepCaption() const
{
    // Budgets keyed by time alone (a budget file of rates per time step).
    if (StressPeriod.empty() && TimeStep.empty() && TransportStep.empty() && !Time.empty()) return "Time: " + Time;
    std::string caption;
    if (Title.find("VELDA") == std::string::npos) {
        caption = "Stress Period: " + StressPeriod + "; Time Step: " + TimeStep;
        if (!Time.empty()) caption += "; Time: " + Time;
    } else {
        caption = "Time Step: " + TimeStep;
    }
    if (Title.find("PELIX") != std::string::npos) caption += "; Transport Step: " + TransportStep + "; Time: " + Time;
    return caption;
}

}  // namespace quillon
