#pragma once
// One printed budget of one kind, zone or component at one time. Numbers are
// kept as the text the file printed and converted only when charted.

#include <cstdint>
#include <memory>
#include <memory_resource>
#include <string>
#include <string_view>
#include <vector>

namespace quillon {

// Printed number text to a real: the locale's other decimal mark is taken as
// the decimal mark, "D" as the exponent letter. Raises EConvertError.
double BudgetTextToFloat(std::string_view text);

// A term's name, kept once for the whole program however many budgets print
// it: a listing of a gigabyte prints a few dozen names millions of times.
// Equal names are the same object, so comparing two is comparing pointers.
// Names stay for the program's life (a file holds a few hundred at most).
class TTermName {
public:
    TTermName();  // ""
    explicit TTermName(std::string_view text);
    // The name whose text is `kept` (the str() of a name).
    static TTermName FromKept(const std::string* kept)
    {
        TTermName name;
        name.m_text = kept;
        return name;
    }

    const std::string& str() const { return *m_text; }
    operator const std::string&() const { return *m_text; }
    bool empty() const { return m_text->empty(); }

    friend bool operator==(TTermName a, TTermName b) { return a.m_text == b.m_text; }
    friend bool operator==(TTermName a, std::string_view b) { return *a.m_text == b; }

private:
    const std::string* m_text;
};

// A printed number in eight bytes: text of up to 16 characters of digits,
// ".", "-", "+", "E" and "D" is packed four bits a character; any other text
// (rare: a computed value of 15 digits, an asterisk overflow) is kept apart.
class TPrintedValue {
public:
    TPrintedValue() = default;  // ""
    explicit TPrintedValue(std::string_view text);
    TPrintedValue(const TPrintedValue& other);
    TPrintedValue(TPrintedValue&& other) noexcept : m_bits(other.m_bits) { other.m_bits = 0; }
    TPrintedValue& operator=(const TPrintedValue& other);
    TPrintedValue& operator=(TPrintedValue&& other) noexcept;
    TPrintedValue& operator=(std::string_view text) { return *this = TPrintedValue(text); }
    ~TPrintedValue();

    std::string str() const;
    // Appends the text to out (no allocation for packed text).
    void AppendTo(std::string& out) const;
    // Room WriteTo needs (at least the text's length), and the writing:
    // returns the end of the text written at `out`.
    std::size_t MaxSize() const { return empty() ? 0 : Packed() ? 16 : ApartText()->text.size(); }
    char* WriteTo(char* out) const;
    bool empty() const { return m_bits == 0; }
    // The first "D" of the text becomes "E".
    void DToE();
    // The value of packed text that is a plain number (a sign, digits with
    // at most one point, an exponent after "E" or "D"; at most 15 significant
    // digits and a scale within 10^22) read straight from the codes: the
    // double the text converts to. False for anything else (convert the text).
    bool PlainNumber(double& value) const;

    friend bool operator==(const TPrintedValue& a, std::string_view b) { return a.str() == b; }

private:
    bool Packed() const { return (m_bits & 0xF) != 0; }
    // Unpacked text lives in a block of its own, aligned so that its address
    // leaves the low four bits zero.
    struct alignas(16) Apart {
        std::string text;
    };
    const Apart* ApartText() const { return reinterpret_cast<const Apart*>(static_cast<std::uintptr_t>(m_bits)); }

    // 0: ""; low four bits not zero: packed characters, the first in the
    // lowest four bits, a zero code ending text shorter than 16; else the
    // address of an Apart.
    std::uint64_t m_bits = 0;
};

// One term of a budget: sixteen bytes, however long its name.
class TBudgetItem {
public:
    TBudgetItem() = default;
    TBudgetItem(std::string_view name, std::string_view value) : Name(name), Value(value) {}
    TBudgetItem(TTermName name, std::string_view value) : Name(name), Value(value) {}
    // The value as a real; its first "D" becomes "E" (kept so); 0 when the
    // text is not a number.
    double NumericValue();

    TTermName Name;
    TPrintedValue Value;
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

    void AddIn(std::string_view name, std::string_view value);
    void AddOut(std::string_view name, std::string_view value);
    void AddNet(std::string_view name, std::string_view value);

    std::string Title;
    std::string StressPeriod;
    std::string TimeStep;
    TPrintedValue TransportStep;
    std::string Time;
    TBudgetItemList InItems;
    TBudgetItemList OutItems;
    TBudgetItemList NetItems;
    std::string InMinusOut = "0";
    std::string PercentDiscrepancy = "0";
    // Kept as printed numbers: a listing of a gigabyte holds tens of
    // thousands of budgets.
    TPrintedValue StoredMass;
    TPrintedValue Decay;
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

// Whether the items have these names, in this order (names compared by
// address: they are kept once).
inline bool HasNames(const TBudgetItemList& items, const std::vector<const std::string*>& names)
{
    if (items.size() != names.size()) return false;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (&items[i].Name.str() != names[i]) return false;
    return true;
}

// Where each item of a list stands among some columns, for list after list:
// most budgets print the same names in the same order, so a list named as
// the one before takes its answer instead of looking up every name.
class TItemColumns {
public:
    // columnOf(const std::string* name) gives a name's column, or -1.
    template <class ColumnOf>
    const std::vector<int>& Of(const TBudgetItemList& items, ColumnOf columnOf)
    {
        if (!SameNames(items)) {
            m_names.clear();
            m_columns.clear();
            for (const auto& item : items) {
                m_names.push_back(&item.Name.str());
                m_columns.push_back(columnOf(&item.Name.str()));
            }
        }
        return m_columns;
    }
    // Whether the list has the names of the list before, in order; the list
    // is the one before for the next call.
    bool Seen(const TBudgetItemList& items)
    {
        if (SameNames(items)) return true;
        Of(items, [](const std::string*) { return -1; });
        return false;
    }
    // Whether the list has the names of the list before, in order.
    bool SameNames(const TBudgetItemList& items) const { return HasNames(items, m_names); }

private:
    std::vector<const std::string*> m_names;
    std::vector<int> m_columns;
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
