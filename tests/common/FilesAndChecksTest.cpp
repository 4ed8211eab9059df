#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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
