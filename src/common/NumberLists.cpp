/*
 * Keeps three growable lists of numbers on std::vector: integers and reals that may be kept in
 * ascending order, and 64-bit integers that are only appended. While the sorted flag is set, Add
 * inserts at the ordered position through one shared bisection routine, and IndexOf and
 * IndexOfClosest search by bisection; otherwise they scan linearly. Each indexed read, write or
 * delete checks bounds and throws EListError naming the bad index.
 */
#include "common/NumberLists.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/Errors.h"

namespace quillon {

namespace {

[[noreturn]] void RaiseIndex(int index)
{
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

// Sorted insertion shared by the integer and real lists.
template <class T>
int InsertSorted(std::vector<T>& values, bool sorted, T value)
{
    // An unsorted or empty list just appends, so the returned index is the new last one.
    if (!sorted || values.empty()) {
        values.push_back(value);
        return static_cast<int>(values.size()) - 1;
    }
    // Values below the first or above the last entry are placed at an end without searching.
    if (value < values.front()) {
        values.insert(values.begin(), value);
        return 0;
    }
    if (value > values.back()) {
        values.push_back(value);
        return static_cast<int>(values.size()) - 1;
    }
    // Bisection keeps values[lo] <= value <= values[hi] until the two are adjacent, then inserts
    // before hi. With {1,3,5,7} and 4: mid 1 (3 < 4) sets lo 1, mid 2 (5 is not < 4) sets hi 2, so
    // 4 goes in at index 2, giving {1,3,4,5,7}.
    int lo = 0, hi = static_cast<int>(values.size()) - 1;
    while (hi - lo > 1) {
        int mid = (lo + hi) / 2;
        if (values[mid] < value) lo = mid;
        else hi = mid;
    }
    values.insert(values.begin() + hi, value);
    return hi;
}

}  // namespace

int TIntegerList::Add(int value) { return InsertSorted(m_values, m_sorted, value); }

void TIntegerList::Delete(int index)
{
    if (index < 0 || index >= Count()) RaiseIndex(index);
    m_values.erase(m_values.begin() + index);
}

int TIntegerList::IntegerValues(int index) const
{
    if (index < 0 || index >= Count()) RaiseIndex(index);
    return m_values[index];
}

void TIntegerList::SetIntegerValue(int index, int value)
{
    if (index < 0 || index >= Count()) RaiseIndex(index);
    m_values[index] = value;
}

void TIntegerList::Sort()
{
    std::sort(m_values.begin(), m_values.end());
    // From here on Add inserts in order and IndexOf bisects, until SetSorted(false) clears the
    // flag.
    m_sorted = true;
}

void TIntegerList::SetSorted(bool sorted)
{
    if (sorted) Sort();
    else m_sorted = false;
}

int TIntegerList::IndexOf(int value) const
{
    // Unsorted lists are scanned for the first match; -1 when the value is absent.
    if (!m_sorted) {
        auto it = std::find(m_values.begin(), m_values.end(), value);
        return it == m_values.end() ? -1 : static_cast<int>(it - m_values.begin());
    }
    // Values outside the first..last range cannot be present; this test also keeps an empty list
    // from being indexed.
    if (m_values.empty() || value < m_values.front() || value > m_values.back()) return -1;
    int lo = 0, hi = Count() - 1;
    while (hi - lo > 1) {
        int mid = (lo + hi) / 2;
        if (m_values[mid] < value) lo = mid;
        else hi = mid;
    }
    // lo moves only onto entries smaller than the value, so it can match only at index 0;
    // otherwise hi is the first entry not below the value, which makes a duplicated value report
    // its first index.
    if (m_values[lo] == value) return lo;
    if (m_values[hi] == value) return hi;
    return -1;
}

int TInt64List::Add(std::int64_t value)
{
    // Plain append with no order kept; the index is always the new last one.
    m_values.push_back(value);
    return Count() - 1;
}

std::int64_t TInt64List::Int64Values(int index) const
{
    if (index < 0 || index >= Count()) RaiseIndex(index);
    return m_values[index];
}

int TRealList::Add(double value) { return InsertSorted(m_values, m_sorted, value); }

double TRealList::RealValues(int index) const
{
    if (index < 0 || index >= Count()) RaiseIndex(index);
    return m_values[index];
}

void TRealList::SetRealValue(int index, double value)
{
    if (index < 0 || index >= Count()) RaiseIndex(index);
    m_values[index] = value;
}

void TRealList::SetCapacity(int capacity)
{
    // Zero or negative capacities are ignored; reserving never changes Count.
    if (capacity > 0) m_values.reserve(static_cast<size_t>(capacity));
}

void TRealList::Sort()
{
    std::sort(m_values.begin(), m_values.end());
    m_sorted = true;
}

int TRealList::IndexOfClosest(double value) const
{
    // An empty list has no closest entry and answers -1.
    if (m_values.empty()) return -1;
    if (!m_sorted) {
        // Linear scan for unsorted lists; the strict < keeps the earliest of equally close
        // entries.
        int best = 0;
        double bestDistance = std::fabs(m_values[0] - value);
        for (int i = 1; i < Count(); ++i) {
            double d = std::fabs(m_values[i] - value);
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        return best;
    }
    // Values beyond either end take the nearest end without searching.
    if (m_values.front() > value) return 0;
    if (value > m_values.back()) return Count() - 1;
    // Bisection leaves adjacent lo and hi with values[lo] < value <= values[hi], except when value
    // equals the first entry, where lo stays 0 and matches. A tie in distance goes to hi: with
    // {1,2,4} and 3, mid 1 (3 > 2) sets lo 1, both distances are 1, so index 2 is returned.
    int lo = 0, hi = Count() - 1;
    while (hi - lo > 1) {
        int mid = (lo + hi) / 2;
        if (value <= m_values[mid]) hi = mid;
        else lo = mid;
    }
    if (m_values[lo] == value) return lo;
    if (std::fabs(m_values[lo] - value) < std::fabs(m_values[hi] - value)) return lo;
    return hi;
}

}  // namespace quillon
