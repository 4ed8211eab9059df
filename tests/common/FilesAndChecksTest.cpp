/*
 * These tests cover TAtomicFile and WriteWholeFile, which replace a target only at commit. An
 * abandoned or failed write leaves the earlier file and no temporary, and CommitTogether commits
 * several outputs all or none. Each test works in a folder of its own, either a ScratchFolder or a
 * random temporary folder, and counts the folder's entries to show that no temporary files are
 * left. One test checks that QUILLON_CHECK throws EAssertionFailed with the source file and line
 * in its message.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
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

    // The text is written byte for byte, so "\r\n" stays two bytes and the file is 6 bytes long.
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
        // Written but never committed, so destroying f must discard the text.
        f.Write("partial");
    }
    // Six bytes is the earlier "a\r\nb\r\n", so the partial text never reached the target.
    EXPECT_EQ(fs::file_size(target), 6u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);

    // A target whose parent folder does not exist cannot be written and raises EInOutError.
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
    // Sorting makes the comparisons independent of the order the directory lists its entries.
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
    // A non-empty folder takes the target's name, so replacing it at commit cannot succeed.
    fs::create_directory(dir / "out.txt");
    std::ofstream(dir / "out.txt" / "kept", std::ios::binary) << "kept";
    const std::string target = (dir / "out.txt").string();
    {
        TAtomicFile f(target);
        f.Write("new text");
        // MessageOf runs the commit and returns the message of the EInOutError it throws.
        const std::string message = quillon::testing::MessageOf<EInOutError>([&] { f.Commit(); });
        // rfind with position 0 equals 0 only when the message starts with this text.
        EXPECT_EQ(message.rfind("Cannot write file \"" + target + "\".", 0), 0u) << message;
        // Checked while f is still alive and again after its destruction: neither the failed
        // commit nor the destructor may leave a temporary.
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
    // The superuser ignores folder permissions, so the write would not fail.
    if (::geteuid() == 0) GTEST_SKIP() << "the superuser writes into read-only folders";
    const quillon::testing::ScratchFolder scratch;
    const fs::path& dir = scratch.Folder();
    const std::string target = (dir / "out.txt").string();
    WriteWholeFile(target, "earlier");
    // With only read and execute, the folder can be listed but no file can be created in it.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_THROW(WriteWholeFile(target, "later"), EInOutError);
    // Permissions are restored before the checks, so the scratch folder can be removed afterwards.
    fs::permissions(dir, fs::perms::owner_all);
    EXPECT_EQ(Slurp(target), "earlier");
    EXPECT_EQ(Names(dir), std::vector<std::string>{"out.txt"});
#endif
}

TEST(QuillonCheck, RaisesAssertionNamingUnitAndLine)
{
    try {
        // The condition is false on purpose, so the check must throw.
        QUILLON_CHECK(1 + 1 == 3);
        FAIL() << "no exception";
    } catch (const EAssertionFailed& e) {
        std::string text = e.what();
        EXPECT_NE(text.find("Assertion failure"), std::string::npos);
        EXPECT_NE(text.find("FilesAndChecksTest.cpp"), std::string::npos);
        EXPECT_NE(text.find("line"), std::string::npos);
    }
}

namespace {

std::string Content(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

}  // namespace

TEST(AtomicFile, OutputsOfOneCommandAreCommittedTogether)
{
    // The random suffix keeps this folder apart from other runs in the shared temporary directory.
    const fs::path dir = fs::temp_directory_path() / ("quillon_commit_" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    const std::string names[3] = {"a.f1", "a.f2", "a.f3"};
    // The output at `failing` cannot be written: a folder has its name.
    for (int failing = 0; failing < 3; ++failing) {
        // Each pass blocks a different one of the three outputs.
        SCOPED_TRACE(failing);
        for (const std::string& name : names) fs::remove_all(dir / name);
        std::ofstream(dir / names[0], std::ios::binary) << "old 1";
        // Before each pass, names[0] and names[2] hold old text and names[1] does not exist.
        std::ofstream(dir / names[2], std::ios::binary) << "old 3";  // names[1] is new
        fs::remove_all(dir / names[failing]);
        // The blocking folder holds an entry, so it cannot be replaced by a file.
        fs::create_directories(dir / names[failing] / "inside");
        {
            TAtomicFile f1((dir / names[0]).string()), f2((dir / names[1]).string()), f3((dir / names[2]).string());
            for (TAtomicFile* f : {&f1, &f2, &f3}) f->Write("new");
            // One blocked output makes the whole commit throw, and none of the three may change.
            EXPECT_THROW(CommitTogether({&f1, &f2, &f3}), EInOutError);
        }
        // Every output as it was before, and nothing else left in the folder.
        EXPECT_TRUE(fs::is_directory(dir / names[failing]));
        // The blocked name is skipped here; it is still the folder checked above.
        if (failing != 0) EXPECT_EQ(Content(dir / names[0]), "old 1");
        if (failing != 1) EXPECT_FALSE(fs::exists(dir / names[1]));
        if (failing != 2) EXPECT_EQ(Content(dir / names[2]), "old 3");
        // Traced: when failing is 1, the folder a.f2 and the two old files make 3 entries.
        // Otherwise a.f2 does not exist, so there are 2, for example a.f1 as a folder plus a.f3.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 3 - (failing == 1 ? 0 : 1));
    }
    // Nothing in the way: every output is new, and no old content is left over.
    for (const std::string& name : names) fs::remove_all(dir / name);
    std::ofstream(dir / names[0], std::ios::binary) << "old 1";
    {
        TAtomicFile f1((dir / names[0]).string()), f2((dir / names[1]).string());
        f1.Write("new 1");
        f2.Write("new 2");
        // With nothing in the way, both outputs are written, one replacing old text and one
        // created.
        CommitTogether({&f1, &f2});
    }
    EXPECT_EQ(Content(dir / names[0]), "new 1");
    EXPECT_EQ(Content(dir / names[1]), "new 2");
    // Exactly the two outputs remain, with no temporaries left beside them.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
    fs::remove_all(dir);
}
