/*
 * Gives the tests a private scratch tree. RunFolder() makes a randomly named folder under the
 * system temporary folder on first use, and removes it when the program exits. TestFolder() makes
 * a subfolder named after the running GoogleTest suite and test, and TempPath and TempText build
 * on that subfolder. ScratchFolder objects take numbered subfolders of the same run folder and
 * delete their own on destruction. The write helpers open files in binary mode, so bytes land
 * exactly as given, with no newline translation.
 */
#include "TestSupport.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <random>

namespace quillon::testing {

namespace fs = std::filesystem;

namespace {

// Owns one folder that did not exist before. create_directory returns false for a taken name, so
// the loop draws new random bits until it gets a fresh name. The destructor removes the folder
// with error_code overloads so that static destruction cannot throw.
class OwnFolder {
public:
    OwnFolder()
    {
        std::random_device random;
        const fs::path base = fs::temp_directory_path();
        // create_directory is false when the name is taken: another name then.
        for (;;) {
            char name[32];
            std::snprintf(name, sizeof name, "quillon-tests-%08x%08x", random(), random());
            if (fs::create_directory(base / name)) {
                m_path = base / name;
                break;
            }
        }
    }
    ~OwnFolder()
    {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

// Keeps letters, digits, '.', '-' and '_' and maps every other byte to '_', so "Suite/0" plus
// "Name" gives "Suite_0.Name". The cast to unsigned char keeps isalnum defined for bytes above
// 127.
std::string Sanitized(std::string name)
{
    for (char& c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_')) c = '_';
    return name;
}

}  // namespace

const fs::path& RunFolder()
{
    // A function-local static: built on the first call, and destroyed at program exit, which
    // removes the whole run tree.
    static const OwnFolder folder;
    return folder.path();
}

fs::path TestFolder()
{
    std::string name = "outside-tests";
    // current_test_info() is null when no test is running, so such calls share "outside-tests".
    if (const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info())
        name = Sanitized(std::string(test->test_suite_name()) + "." + test->name());
    const fs::path folder = RunFolder() / name;
    // Does nothing when the folder exists, so repeated calls within one test return the same
    // folder.
    fs::create_directories(folder);
    return folder;
}

std::string TempPath(const std::string& name)
{
    return (TestFolder() / name).string();
}

std::string TempText(const std::string& name, const std::string& bytes)
{
    const std::string path = TempPath(name);
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

ScratchFolder::ScratchFolder()
{
    // One counter for every ScratchFolder of the run. A taken number is skipped: scratch-1
    // existing gives scratch-2.
    static unsigned counter = 0;
    do m_path = RunFolder() / ("scratch-" + std::to_string(++counter));
    while (!fs::create_directory(m_path));
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
}

std::string ScratchFolder::Write(const std::string& name, const std::string& bytes) const
{
    const std::string path = Path(name);
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

void AppendToFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void RewriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace quillon::testing
