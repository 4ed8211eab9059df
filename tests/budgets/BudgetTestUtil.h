#pragma once
// Shared by the budget reader tests: scratch folders, fixture copies and a
// compact way to assert on a budget.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "FixturePaths.h"
#include "TestSupport.h"
#include "budgets/reading/Budget.h"
#include "common/FileAccess.h"

namespace quillon {
// Names and values print as their text when an expectation fails.
inline void PrintTo(const TTermName& name, std::ostream* os)
{
    *os << '"' << name.str() << '"';
}
inline void PrintTo(const TPrintedValue& value, std::ostream* os)
{
    *os << '"' << value.str() << '"';
}
}  // namespace quillon

namespace budgettest {

namespace fs = std::filesystem;

// A fresh folder of the test run's own, removed afterwards (the name only
// tells a reader of a kept folder what it was for).
class ScratchDir {
public:
    explicit ScratchDir(const std::string& = {}) {}
    std::string File(const std::string& name) const { return m_folder.Path(name); }
    const fs::path& Path() const { return m_folder.Folder(); }

private:
    quillon::testing::ScratchFolder m_folder;
};

// The program's cache folder is `folder` while the object lives.
class CacheFolderAt {
public:
    explicit CacheFolderAt(const fs::path& folder) : m_before(quillon::CacheFolder())
    {
        quillon::SetCacheFolder(quillon::Utf8FromPath(folder));
    }
    ~CacheFolderAt() { quillon::SetCacheFolder(m_before); }
    CacheFolderAt(const CacheFolderAt&) = delete;
    CacheFolderAt& operator=(const CacheFolderAt&) = delete;

private:
    std::string m_before;
};

inline std::string Fixture(const std::string& name)
{
    return quillon::test::FixturePath("budgets/" + name);
}

inline void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

inline std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

using Items = std::vector<std::pair<std::string, std::string>>;

inline Items ItemsOf(const quillon::TBudgetItemList& list)
{
    Items items;
    for (const auto& item : list) items.emplace_back(item.Name.str(), item.Value.str());
    return items;
}

inline std::vector<std::string> Titles(const quillon::TBudgetList& budgets)
{
    std::vector<std::string> titles;
    for (const auto& b : budgets) titles.push_back(b->Title);
    return titles;
}

// "title|period|step|time" of every budget, for checking order at a glance.
inline std::vector<std::string> Keys(const quillon::TBudgetList& budgets)
{
    std::vector<std::string> keys;
    for (const auto& b : budgets) keys.push_back(b->Title + "|" + b->StressPeriod + "|" + b->TimeStep + "|" + b->Time);
    return keys;
}

}  // namespace budgettest
