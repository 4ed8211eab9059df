#pragma once
// One printed budget of one kind, zone or component at one time. Numbers are
// kept as the text the file printed and converted only when charted.

#include <memory>
#include <memory_resource>
#include <string>
#include <string_view>
#include <vector>

namespace quillon {

// Printed number text to a real: the locale's other decimal mark is taken as
// the decimal mark, "D" as the exponent letter. Raises EConvertError.
double BudgetTextToFloat(std::string_view text);

class TBudgetItem {
public:
    TBudgetItem() = default;
    TBudgetItem(std::string name, std::string value) : Name(std::move(name)), Value(std::move(value)) {}
    // The value as a real; its first "D" becomes "E" (kept so); 0 when the
    // text is not a number.
    double NumericValue();

    std::string Name;
    std::string Value;
};

// Items by value, in the memory their budget was made with: a listing of a
// gigabyte holds about a million of them.
using TBudgetItemList = std::pmr::vector<TBudgetItem>;

class TBudget {
public:
    TBudget() = default;
    explicit TBudget(std::pmr::memory_resource* itemMemory)
        : InItems(itemMemory), OutItems(itemMemory), NetItems(itemMemory)
    {
    }

    void ClearItems();
    double InMinusOutValue() const;
    double PercentDiscrepancyValue() const;
    double StoredMassValue() const;
    double DecayValue() const;
    int StressPeriodNumber() const;
    int TimeStepNumber() const;
    TBudgetItem* FindInItem(std::string_view name) const;
    TBudgetItem* FindOutItem(std::string_view name) const;
    TBudgetItem* FindNetItem(std::string_view name) const;
    std::string TimeStepCaption() const;

    void AddIn(std::string name, std::string value);
    void AddOut(std::string name, std::string value);
    void AddNet(std::string name, std::string value);

    std::string Title;
    std::string StressPeriod;
    std::string TimeStep;
    std::string TransportStep;
    std::string Time;
    TBudgetItemList InItems;
    TBudgetItemList OutItems;
    TBudgetItemList NetItems;
    std::string InMinusOut = "0";
    std::string PercentDiscrepancy = "0";
    std::string StoredMass;
    std::string Decay;
};

// Owns a budget made by MakeBudget (in the memory given there) or by new.
struct TBudgetDeleter {
    TBudgetDeleter() = default;
    TBudgetDeleter(std::default_delete<TBudget>) noexcept {}
    explicit TBudgetDeleter(std::pmr::memory_resource* from) noexcept : memory(from) {}
    void operator()(TBudget* budget) const;

    std::pmr::memory_resource* memory = nullptr;  // nullptr: made by new
};
using TBudgetPtr = std::unique_ptr<TBudget, TBudgetDeleter>;

// A budget that lives, with its items, in `memory`.
TBudgetPtr MakeBudget(std::pmr::memory_resource* memory);

// All budgets of a file, in the order the readers made them, and the memory
// that budgets made for the list live in (the budget file's arena; by
// default the heap).
class TBudgetList : public std::vector<TBudgetPtr> {
public:
    std::pmr::memory_resource* Memory = std::pmr::get_default_resource();
};

// Models print some terms more than once under one name (one line per
// package, the immobile domain under the mobile names). Every printed term is
// kept: the first occurrence of a name keeps it, a later one takes its
// alternative (alternatives[i - from] for items[i], when given, not empty and
// not yet used) or the name followed by " #2", " #3", ... Only items[from..]
// are renamed; earlier items count as already named.
void DistinguishRepeatedNames(TBudgetItemList& items, const std::vector<std::string>& alternatives = {},
                              std::size_t from = 0);
// The same for the three item lists of budgets[firstBudget..].
void DistinguishRepeatedNames(TBudgetList& budgets, std::size_t firstBudget = 0);

}  // namespace quillon
