/*
 * Implements the compact storage behind budgets. Term names are interned once per program, so they
 * compare by address. Printed numbers are packed four bits a character into one 64-bit word, or
 * kept in a separate aligned block. Budgets can be placed, with their item lists, in a given
 * memory resource. Numbers stay text until asked for, and DistinguishRepeatedNames reuses earlier
 * answers through small per-thread caches of recent lists.
 */
#include "budgets/reading/Budget.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <deque>
#include <mutex>
#include <new>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "common/Errors.h"
#include "common/NumberText.h"
#include "common/ThreadScratch.h"

namespace quillon {

// Example with ',' as the locale's mark: "1.5D+03" becomes "1,5E+03". With a mark other than '.'
// or ',', only the 'D' is replaced. The error message shows the text as printed.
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

double ValueOrZero(std::string_view text)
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
    // Compares text, not addresses, so the name searched for need not be interned. The const_cast
    // gives callers a changeable item from a const list.
    for (const auto& item : items)
        if (item.Name == name) return const_cast<TBudgetItem*>(&item);
    return nullptr;
}

// Names are looked up in a table of this thread first; only a name new to
// the thread takes the lock of the program's table.
const std::string* InternedName(std::string_view text)
{
    struct TKnownNames {
        std::unordered_map<std::string_view, const std::string*> names;
    };
    auto& known = ThreadScratch<TKnownNames>().names;
    if (auto it = known.find(text); it != known.end()) return it->second;
    static std::mutex lock;
    // Never destroyed: names outlive every budget, whatever the order of exit.
    static auto* names = new std::deque<std::string>;
    // The deque never moves its strings as it grows, so the index's keys and the returned pointers
    // stay valid.
    static auto* index = new std::unordered_map<std::string_view, const std::string*>;
    const std::string* name;
    {
        std::lock_guard<std::mutex> hold(lock);
        auto it = index->find(text);
        if (it == index->end()) {
            names->emplace_back(text);
            it = index->emplace(names->back(), &names->back()).first;
        }
        name = it->second;
    }
    // The thread's key views the kept string, not the caller's text, which may not outlive the
    // call.
    known.emplace(*name, name);
    return name;
}

// Four-bit codes of packed text; 0 ends it.
constexpr char kPackedCharacters[] = " 0123456789.-+ED";

constexpr std::array<std::uint8_t, 256> PackCodes()
{
    std::array<std::uint8_t, 256> codes{};
    // Codes start at 1, and the space at index 0 only fills the end code's place. A space, like
    // any character not listed, maps to 0 and cannot be packed.
    for (int i = 1; i < 16; ++i) codes[static_cast<unsigned char>(kPackedCharacters[i])] = static_cast<std::uint8_t>(i);
    return codes;
}
constexpr std::array<std::uint8_t, 256> kPackCodes = PackCodes();

}  // namespace

TTermName::TTermName()
{
    static const std::string* const empty = InternedName({});
    m_text = empty;
}

TTermName::TTermName(std::string_view text) : m_text(InternedName(text)) {}

TPrintedValue::TPrintedValue(std::string_view text)
{
    if (text.empty()) return;
    // Text of at most 16 packable characters goes into the word, the first character in the lowest
    // four bits; "1.5" gives 0x6B2. A nonzero first code marks the word as packed.
    if (text.size() <= 16) {
        std::uint64_t bits = 0;
        std::size_t i = 0;
        for (; i < text.size(); ++i) {
            const std::uint64_t code = kPackCodes[static_cast<unsigned char>(text[i])];
            if (code == 0) break;
            bits |= code << (4 * i);
        }
        if (i == text.size()) {
            m_bits = bits;
            return;
        }
    }
    // Anything else is copied to a 16-byte aligned block. Its address has the low four bits zero,
    // so it cannot be mistaken for packed text.
    m_bits = reinterpret_cast<std::uintptr_t>(new Apart{std::string(text)});
}

TPrintedValue::TPrintedValue(const TPrintedValue& other) : m_bits(other.m_bits)
{
    if (!other.empty() && !other.Packed()) m_bits = reinterpret_cast<std::uintptr_t>(new Apart(*other.ApartText()));
}

TPrintedValue& TPrintedValue::operator=(const TPrintedValue& other)
{
    if (this != &other) *this = TPrintedValue(other);
    return *this;
}

TPrintedValue& TPrintedValue::operator=(TPrintedValue&& other) noexcept
{
    if (this != &other) {
        // Frees this value's own block before taking the other's word. The other is left empty, so
        // its destructor frees nothing.
        this->~TPrintedValue();
        m_bits = other.m_bits;
        other.m_bits = 0;
    }
    return *this;
}

TPrintedValue::~TPrintedValue()
{
    if (!empty() && !Packed()) delete ApartText();
}

void TPrintedValue::AppendTo(std::string& out) const
{
    const std::size_t at = out.size();
    out.resize(at + MaxSize());
    // Grows by the most WriteTo can write, then cuts back to where it stopped. Packed text always
    // writes 16 characters.
    out.resize(std::size_t(WriteTo(out.data() + at) - out.data()));
}

char* TPrintedValue::WriteTo(char* out) const
{
    if (empty()) return out;
    if (!Packed()) {
        const std::string& text = ApartText()->text;
        std::memcpy(out, text.data(), text.size());
        return out + text.size();
    }
    // Two characters a byte; the text ends at the first zero code.
    static constexpr auto pairs = [] {
        std::array<std::array<char, 2>, 256> table{};
        for (int b = 0; b < 256; ++b) table[std::size_t(b)] = {kPackedCharacters[b & 0xF], kPackedCharacters[b >> 4]};
        return table;
    }();
    std::uint64_t bits = m_bits;
    // All 16 characters are written, with end codes as spaces; the length found below cuts them
    // off.
    for (int i = 0; i < 8; ++i, bits >>= 8) std::memcpy(out + 2 * i, pairs[bits & 0xFF].data(), 2);
    // The length: the first zero code (none: 16 characters); the lowest
    // bit this sets is exact.
    const std::uint64_t zeros = (m_bits - 0x1111111111111111ULL) & ~m_bits & 0x8888888888888888ULL;
    // Example: for 0x6B2 ("1.5") the first zero code is the fourth, so bit 15 is the lowest set
    // and 15 / 4 = 3 characters.
    return out + (zeros ? std::size_t(std::countr_zero(zeros)) / 4 : 16);
}

std::string TPrintedValue::str() const
{
    std::string text;
    AppendTo(text);
    return text;
}

void TPrintedValue::DToE()
{
    if (empty()) return;
    // No code 15 ("D") among the packed ones: nothing to do.
    if (Packed() && !(m_bits & (m_bits >> 1) & (m_bits >> 2) & (m_bits >> 3) & 0x1111111111111111ULL)) return;
    if (!Packed()) {
        std::string& text = const_cast<Apart*>(ApartText())->text;
        if (auto d = text.find('D'); d != std::string::npos) text[d] = 'E';
        return;
    }
    for (int shift = 0; shift < 64; shift += 4) {
        const std::uint64_t code = (m_bits >> shift) & 0xF;
        if (code == 0) return;
        if (code == 15) {
            // 15 ^ 14 is 1, so the XOR turns code 15 ('D') into 14 ('E') and leaves the other
            // codes alone.
            m_bits ^= std::uint64_t(15 ^ 14) << shift;
            return;
        }
    }
}

bool TPrintedValue::PlainNumber(double& value) const
{
    // The codes of kPackedCharacters: 1-10 the digits, then ".", "-", "+", "E", "D".
    enum : unsigned { kEnd = 0, kPoint = 11, kMinus = 12, kPlus = 13, kE = 14, kD = 15 };
    if (empty() || !Packed()) return false;
    // Only these separators let "." stand for the decimal point.
    const char separator = DecimalSeparator();
    // With ',' BudgetTextToFloat turns '.' into the mark, and with '.' it keeps it. With any other
    // mark this path declines, so both paths agree.
    if (separator != '.' && separator != ',') return false;
    std::uint64_t bits = m_bits;
    auto next = [&bits] {
        const unsigned code = unsigned(bits & 0xF);
        bits >>= 4;
        return code;
    };
    auto digit = [](unsigned code) { return code >= 1 && code <= 10; };
    unsigned code = next();
    bool negative = false;
    if (code == kMinus || code == kPlus) {
        negative = code == kMinus;
        code = next();
    }
    std::uint64_t mantissa = 0;
    int digits = 0, fractionDigits = 0, significant = 0;
    auto take = [&] {
        // Leading zeros are not counted as significant: "0.05" gives mantissa 5, one significant
        // digit and two fraction digits.
        if (mantissa || code != 1) ++significant;
        // At most 16 characters fit in the word, so the mantissa stays below 10^16 and cannot
        // overflow.
        mantissa = mantissa * 10 + (code - 1);
        ++digits;
        code = next();
    };
    while (digit(code)) take();
    if (code == kPoint) {
        code = next();
        while (digit(code)) {
            take();
            ++fractionDigits;
        }
    }
    // A sign, point or exponent with no digits before it, such as "-", "." or "E5", is not a plain
    // number.
    if (digits == 0) return false;
    int exponent = 0;
    if (code == kE || code == kD) {
        code = next();
        bool negativeExponent = false;
        if (code == kMinus || code == kPlus) {
            negativeExponent = code == kMinus;
            code = next();
        }
        if (!digit(code)) return false;
        for (; digit(code); code = next()) {
            exponent = exponent * 10 + int(code - 1);
            if (exponent > 999) return false;
        }
        if (negativeExponent) exponent = -exponent;
    }
    if (code != kEnd) return false;
    // Example: "-1.25E+02" gives mantissa 125, three significant digits, scale 2 - 2 = 0 and a
    // negative sign, passed to ExactDecimal, whose answer is returned.
    return ExactDecimal(mantissa, significant, exponent - fractionDigits, negative, value);
}

double TBudgetItem::NumericValue()
{
    // The 'D' is changed in place, so the item keeps the 'E' form. The packed decode is tried
    // first, and the text conversion only when it declines.
    Value.DToE();
    double value = 0;
    if (Value.PlainNumber(value)) return value;
    std::string text;
    Value.AppendTo(text);
    return ValueOrZero(text);
}

void TBudgetDeleter::operator()(TBudget* budget) const
{
    // A null resource means the budget came from new. Otherwise the budget is destroyed in place
    // and its bytes go back to the resource MakeBudget took them from.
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
        // The budget's item lists use the same resource. If construction throws, the raw bytes go
        // back before the exception continues.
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
    return ValueOrZero(StoredMass.str());
}
double TBudget::DecayValue() const
{
    return ValueOrZero(Decay.str());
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

void TBudget::AddIn(std::string_view name, std::string_view value)
{
    InItems.emplace_back(name, value);
}
void TBudget::AddOut(std::string_view name, std::string_view value)
{
    OutItems.emplace_back(name, value);
}
void TBudget::AddNet(std::string_view name, std::string_view value)
{
    NetItems.emplace_back(name, value);
}

namespace {

// Counts of names by address (names are kept once), in an open-addressing
// table of this thread reused from list to list: most lists are checked
// for a repeated name and have none.
class TNameCounts {
public:
    explicit TNameCounts(std::size_t names)
    {
        // The table is a power of two, at least twice the given count and never under 16, so
        // probing reaches a free slot while no more names are added; 20 names give 64 slots.
        std::size_t size = 16;
        while (size < 2 * names) size *= 2;
        m_mask = size - 1;
        // Every instance on a thread shares these two vectors, so one must be done with before
        // another is made.
        Keys().assign(size, nullptr);
        Counts().assign(size, 0);
    }
    // The name's count with this one.
    int Add(const std::string* name)
    {
        std::vector<const std::string*>& keys = Keys();
        // Addresses are shifted past their alignment bits, scrambled by a multiply and masked.
        // Collisions step to the next slot.
        std::size_t slot =
            std::size_t((reinterpret_cast<std::uintptr_t>(name) >> 4) * 0x9E3779B97F4A7C15ULL >> 32) & m_mask;
        while (keys[slot] && keys[slot] != name) slot = (slot + 1) & m_mask;
        keys[slot] = name;
        return ++Counts()[slot];
    }

private:
    struct TScratch {
        std::vector<const std::string*> keys;
        std::vector<int> counts;
    };
    static std::vector<const std::string*>& Keys() { return ThreadScratch<TScratch>().keys; }
    static std::vector<int>& Counts() { return ThreadScratch<TScratch>().counts; }
    std::size_t m_mask;
};

bool HasRepeatedName(const TBudgetItemList& items)
{
    if (items.size() <= 12) {
        for (std::size_t i = 1; i < items.size(); ++i)
            for (std::size_t j = 0; j < i; ++j)
                if (items[i].Name == items[j].Name) return true;
        return false;
    }
    TNameCounts counts(items.size());
    for (const auto& item : items)
        if (counts.Add(&item.Name.str()) > 1) return true;
    return false;
}

// Names by address, searched in order (lists of terms are short) or, past a
// few hundred, through a hash set.
class TNameSet {
public:
    bool Contains(TTermName name) const
    {
        if (!m_hashed.empty()) return m_hashed.count(&name.str()) != 0;
        return std::find(m_names.begin(), m_names.end(), &name.str()) != m_names.end();
    }
    void Add(TTermName name)
    {
        // At the 257th name, all names move to the hash set, which is then the only one searched.
        if (m_hashed.empty() && m_names.size() < 256) {
            m_names.push_back(&name.str());
            return;
        }
        if (m_hashed.empty()) m_hashed.insert(m_names.begin(), m_names.end());
        m_hashed.insert(&name.str());
    }

private:
    std::vector<const std::string*> m_names;
    std::unordered_set<const std::string*> m_hashed;
};

// The last lists named on this thread, before and after: the budgets of a
// listing print the same names time after time (in and out, cumulative and
// rates), so most lists are renamed, or found to need nothing, by comparing
// addresses with one of them.
struct TRenaming {
    std::vector<const std::string*> before, after;
    std::vector<std::string> alternatives;
    std::size_t from = 0;
    bool repeats = false;  // false: after is before, whatever the alternatives
};

struct TRecentRenamings {
    std::array<TRenaming, 4> entries;
    std::size_t next = 0;

    TRenaming& Add(const TBudgetItemList& items, const std::vector<std::string>& alternatives, std::size_t from,
                   bool repeats)
    {
        TRenaming& r = entries[next];
        // The four entries are reused in turn, the oldest overwritten. Their after starts equal to
        // before and changes only where a name is renamed.
        next = (next + 1) % entries.size();
        r.before.clear();
        for (const auto& item : items) r.before.push_back(&item.Name.str());
        r.after = r.before;
        r.alternatives = alternatives;
        r.from = from;
        r.repeats = repeats;
        return r;
    }
};

}  // namespace

void DistinguishRepeatedNames(TBudgetItemList& items, const std::vector<std::string>& alternatives, std::size_t from)
{
    if (items.size() < 2) return;
    TRecentRenamings& recent = ThreadScratch<TRecentRenamings>();
    for (const TRenaming& r : recent.entries)
        if (HasNames(items, r.after)) return;  // named so already: no repeat
    for (const TRenaming& r : recent.entries)
        if ((!r.repeats || (from == r.from && alternatives == r.alternatives)) && HasNames(items, r.before)) {
            for (std::size_t i = 0; i < items.size(); ++i) items[i].Name = TTermName::FromKept(r.after[i]);
            return;
        }
    const bool repeats = HasRepeatedName(items);
    // The entry is recorded before renaming, and its after list is filled in as items are renamed.
    TRenaming& renaming = recent.Add(items, alternatives, from, repeats);
    if (!repeats) return;
    TNameSet used;
    TNameCounts occurrences(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const TTermName name = items[i].Name;
        const int n = occurrences.Add(&name.str());
        // The first occurrence of a name, and any item before from, keeps its name and reserves
        // it.
        if (n == 1 || i < from) {
            used.Add(name);
            continue;
        }
        const std::string* alternative =
            i - from < alternatives.size() && !alternatives[i - from].empty() ? &alternatives[i - from] : nullptr;
        TTermName distinct;
        if (alternative && !used.Contains(TTermName(*alternative))) {
            distinct = TTermName(*alternative);
        } else {
            // Numbering starts at the occurrence count and rises past taken names: A, B, A, A
            // become A, B, A #2, A #3.
            for (int k = n;; ++k) {
                distinct = TTermName(name.str() + " #" + std::to_string(k));
                if (!used.Contains(distinct)) break;
            }
        }
        used.Add(distinct);
        items[i].Name = distinct;
        renaming.after[i] = &distinct.str();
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
    // Words in the title choose the caption. One word leaves only the time step; another adds the
    // transport step and the time.
    if (Title.find("VELDA") == std::string::npos) {
        caption = "Stress Period: " + StressPeriod + "; Time Step: " + TimeStep;
        if (!Time.empty()) caption += "; Time: " + Time;
    } else {
        caption = "Time Step: " + TimeStep;
    }
    if (Title.find("PELIX") != std::string::npos)
        caption += "; Transport Step: " + TransportStep.str() + "; Time: " + Time;
    return caption;
}

}  // namespace quillon
