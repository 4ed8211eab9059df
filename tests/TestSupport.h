#pragma once
// Small helpers shared by the test suites (standard C++ and GoogleTest only,
// so that the core tests built for Windows have them too).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/NumberText.h"

namespace quillon::testing {

// Runs `f` and returns the message of the exception of type E it raises.
template <class E, class F>
std::string MessageOf(F&& f)
{
    try {
        f();
    } catch (const E& e) {
        return e.what();
    }
    ADD_FAILURE() << "no exception of the expected type";
    return {};
}

// The program's decimal separator for the guard's life; the one before comes
// back however the test ends.
class SeparatorGuard {
public:
    explicit SeparatorGuard(char separator) : m_old(DecimalSeparator()) { SetDecimalSeparator(separator); }
    ~SeparatorGuard() { SetDecimalSeparator(m_old); }
    SeparatorGuard(const SeparatorGuard&) = delete;
    SeparatorGuard& operator=(const SeparatorGuard&) = delete;

private:
    char m_old;
};

// Files the tests write go to a folder of this run of the test program alone:
// made under the system's temporary folder with a name no other run has, and
// removed with everything in it when the program ends. Nothing of another run,
// and no file of the user's, is ever overwritten or removed.
const std::filesystem::path& RunFolder();
// A folder of the running test's own inside RunFolder(): the same for every
// call within one test, another for each test.
std::filesystem::path TestFolder();
// `name` in TestFolder().
std::string TempPath(const std::string& name);
// Writes `bytes` to TempPath(name) and returns that path.
std::string TempText(const std::string& name, const std::string& bytes);

// A fresh, empty folder inside RunFolder(), removed with what it holds when
// the object goes (without throwing).
// Adds `bytes` at the end of the file, as a model writing its output does.
void AppendToFile(const std::string& path, const std::string& bytes);
// Writes the file anew with `bytes` (a run started again).
void RewriteFile(const std::string& path, const std::string& bytes);

class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& Folder() const { return m_path; }
    std::string Path(const std::string& name) const { return (m_path / name).string(); }
    // Writes `bytes` to Path(name) and returns that path.
    std::string Write(const std::string& name, const std::string& bytes) const;

private:
    std::filesystem::path m_path;
};

}  // namespace quillon::testing
