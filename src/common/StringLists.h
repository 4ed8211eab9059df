#pragma once
// A string list that owns the object attached to each string, and a holder of
// a fixed list of strings that windows copy into their list controls.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/Errors.h"

namespace quillon {

template <class T>
class TObjectStringList {
public:
    int Add(std::string text, std::unique_ptr<T> object = nullptr)
    {
        m_items.emplace_back(std::move(text), std::move(object));
        return Count() - 1;
    }
    void Clear() { m_items.clear(); }
    int Count() const { return static_cast<int>(m_items.size()); }
    const std::string& Strings(int index) const { return at(index).first; }
    T* Objects(int index) const { return at(index).second.get(); }
    int IndexOf(const std::string& text) const
    {
        for (int i = 0; i < Count(); ++i)
            if (m_items[i].first == text) return i;
        return -1;
    }
    void Delete(int index)
    {
        at(index);
        m_items.erase(m_items.begin() + index);
    }

private:
    const std::pair<std::string, std::unique_ptr<T>>& at(int index) const
    {
        if (index < 0 || index >= Count())
            throw EListError("List index out of bounds (" + std::to_string(index) + ")");
        return m_items[index];
    }
    std::vector<std::pair<std::string, std::unique_ptr<T>>> m_items;
};

// A fixed list of item texts; assigning copies them.
struct TStrSet {
    std::vector<std::string> Strings;
};

// Describes an enumeration for EnumValueName: its type name and the
// identifiers of its values 0..n-1 as declared.
struct TEnumInfo {
    std::string TypeName;
    std::vector<std::string> Identifiers;
};

// The identifier of a value, or "TypeName(value)" when it is out of range.
std::string EnumValueName(int value, const TEnumInfo& type);

}  // namespace quillon
