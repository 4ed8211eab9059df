#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "common/AtomicFile.h"
#include "common/Errors.h"

using namespace quillon;
namespace fs = std::filesystem;

TEST(AtomicFile, WritesWholeOrNothing)
{
    fs::path dir = fs::temp_directory_path() / "quillon_atomic_test";
    fs::remove_all(dir);
    fs::create_directories(dir);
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
    fs::remove_all(dir);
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

namespace {

std::string Content(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

}  // namespace

TEST(AtomicFile, OutputsOfOneCommandAreCommittedTogether)
{
    const fs::path dir = fs::temp_directory_path() / ("quillon_commit_" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    const std::string names[3] = {"a.f1", "a.f2", "a.f3"};
    // The output at `failing` cannot be written: a folder has its name.
    for (int failing = 0; failing < 3; ++failing) {
        SCOPED_TRACE(failing);
        for (const std::string& name : names) fs::remove_all(dir / name);
        std::ofstream(dir / names[0], std::ios::binary) << "old 1";
        std::ofstream(dir / names[2], std::ios::binary) << "old 3";  // names[1] is new
        fs::remove_all(dir / names[failing]);
        fs::create_directories(dir / names[failing] / "inside");
        {
            TAtomicFile f1((dir / names[0]).string()), f2((dir / names[1]).string()), f3((dir / names[2]).string());
            for (TAtomicFile* f : {&f1, &f2, &f3}) f->Write("new");
            EXPECT_THROW(CommitTogether({&f1, &f2, &f3}), EInOutError);
        }
        // Every output as it was before, and nothing else left in the folder.
        EXPECT_TRUE(fs::is_directory(dir / names[failing]));
        if (failing != 0) EXPECT_EQ(Content(dir / names[0]), "old 1");
        if (failing != 1) EXPECT_FALSE(fs::exists(dir / names[1]));
        if (failing != 2) EXPECT_EQ(Content(dir / names[2]), "old 3");
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 3 - (failing == 1 ? 0 : 1));
    }
    // Nothing in the way: every output is new, and no old content is left over.
    for (const std::string& name : names) fs::remove_all(dir / name);
    std::ofstream(dir / names[0], std::ios::binary) << "old 1";
    {
        TAtomicFile f1((dir / names[0]).string()), f2((dir / names[1]).string());
        f1.Write("new 1");
        f2.Write("new 2");
        CommitTogether({&f1, &f2});
    }
    EXPECT_EQ(Content(dir / names[0]), "new 1");
    EXPECT_EQ(Content(dir / names[1]), "new 2");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
    fs::remove_all(dir);
}
