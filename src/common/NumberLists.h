#pragma once
// Value lists: integers that can stay sorted and be searched by bisection,
// 64-bit integers, and reals with sorted insertion and nearest-value search.

#include <cstdint>
#include <vector>

namespace quillon {

class TIntegerList {
public:
    // Appends, or inserts in order when Sorted; returns the value's index.
    int Add(int value);
    void Delete(int index);
    void Clear() { m_values.clear(); }
    int Count() const { return static_cast<int>(m_values.size()); }
    int IntegerValues(int index) const;
    void SetIntegerValue(int index, int value);
    void Sort();
    bool Sorted() const { return m_sorted; }
    // True sorts; false only clears the flag.
    void SetSorted(bool sorted);
    int IndexOf(int value) const;
    const std::vector<int>& values() const { return m_values; }

private:
    std::vector<int> m_values;
    bool m_sorted = false;
};

class TInt64List {
public:
    int Add(std::int64_t value);
    void Clear() { m_values.clear(); }
    int Count() const { return static_cast<int>(m_values.size()); }
    std::int64_t Int64Values(int index) const;
    const std::vector<std::int64_t>& values() const { return m_values; }

private:
    std::vector<std::int64_t> m_values;
};

class TRealList {
public:
    int Add(double value);
    void Clear() { m_values.clear(); }  // the Sorted flag stays as set
    int Count() const { return static_cast<int>(m_values.size()); }
    double RealValues(int index) const;
    void SetRealValue(int index, double value);
    double First() const { return RealValues(0); }
    double Last() const { return RealValues(Count() - 1); }
    void SetCapacity(int capacity);
    void Sort();
    bool Sorted() const { return m_sorted; }
    int IndexOfClosest(double value) const;
    const std::vector<double>& values() const { return m_values; }

private:
    std::vector<double> m_values;
    bool m_sorted = false;
};

}  // namespace quillon
