#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#if !defined(_WIN32)
#include <unistd.h>
#endif

#include "TestSupport.h"
#include "common/AtomicFile.h"
#include "common/Errors.h"

using namespace quillon;
namespace fs = std::filesystem;

TEST(AtomicFile, WritesWholeOrNothing)
{
    const quillon::testing::ScratchFolder scratch;
    const fs::path& dir = scratch.Folder();
    std::string target = (dir / "out.txt").string();

    WriteWholeFile(target, "a\r\nb\r\n");
    {
        // Closed before the folder goes: Windows keeps open files.
        std::ifstream in(target, std::ios::binary);
        std::string content((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(content, "a\r\nb\r\n");
    }

    {
        // Abandoned before commit: the old file stays, no temporary is left.
        TAtomicFile f(target);
        f.Write("partial");
    }
    EXPECT_EQ(fs::file_size(target), 6u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);

    EXPECT_THROW(WriteWholeFile((dir / "missing" / "x.txt").string(), "x"), EInOutError);
}

namespace {

std::string Slurp(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

std::vector<std::string> Names(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// The rename at the end fails (a folder has the target's name): an error that
// names the file, the folder as it was, and no temporary left beside it.
TEST(AtomicFile, ARenameThatFailsLeavesWhatWasThereAndNoTemporary)
{
    const quillon::testing::ScratchFolder scratch;
    const fs::path& dir = scratch.Folder();
    fs::create_directory(dir / "out.txt");
    std::ofstream(dir / "out.txt" / "kept", std::ios::binary) << "kept";
    const std::string target = (dir / "out.txt").string();
    {
        TAtomicFile f(target);
        f.Write("new text");
        const std::string message = quillon::testing::MessageOf<EInOutError>([&] { f.Commit(); });
        EXPECT_EQ(message.rfind("Cannot write file \"" + target + "\".", 0), 0u) << message;
        EXPECT_EQ(Names(dir), std::vector<std::string>{"out.txt"});
    }
    EXPECT_EQ(Names(dir), std::vector<std::string>{"out.txt"});
    EXPECT_EQ(Slurp(dir / "out.txt" / "kept"), "kept");
}

TEST(AtomicFile, AFolderThatTakesNoFilesKeepsTheEarlierOne)
{
#if defined(_WIN32)
    GTEST_SKIP() << "a folder's permissions do not stop new files on Windows";
#else
    if (::geteuid() == 0) GTEST_SKIP() << "the superuser writes into read-only folders";
    const quillon::testing::ScratchFolder scratch;
    const fs::path& dir = scratch.Folder();
    const std::string target = (dir / "out.txt").string();
    WriteWholeFile(target, "earlier");
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_THROW(WriteWholeFile(target, "later"), EInOutError);
    fs::permissions(dir, fs::perms::owner_all);
    EXPECT_EQ(Slurp(target), "earlier");
    EXPECT_EQ(Names(dir), std::vector<std::string>{"out.txt"});
#endif
}

TEST(QuillonCheck, RaisesAssertionNamingUnitAndLine)
{
    try {
        QUILLON_CHECK(1 + 1 == 3);
        FAIL() << "no exception";
    } catch (const EAssertionFailed& e) {
        std::string text = e.what();
        EXPECT_NE(text.find("Assertion failure"), std::string::npos);
        EXPECT_NE(text.find("FilesAndChecksTest.cpp"), std::string::npos);
        EXPECT_NE(text.find("line"), std::string::npos);
    }
}
