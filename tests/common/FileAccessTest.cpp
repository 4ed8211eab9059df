#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "TestSupport.h"
#include "arrays/ArrayStream.h"
#include "arrays/TextLines.h"
#include "common/AtomicFile.h"
#include "common/Errors.h"
#include "common/FileAccess.h"

using namespace quillon;

namespace {

std::string Utf8(const std::filesystem::path& p)
{
    const std::u8string s = p.u8string();
    return std::string(s.begin(), s.end());
}

// A fresh folder whose own name is not plain ASCII either.
class Utf8Folder {
public:
    Utf8Folder()
    {
        std::random_device rd;
        m_path = quillon::testing::RunFolder() /
                 std::filesystem::path(u8"Grundwasser_ü_" +
                                       std::u8string(reinterpret_cast<const char8_t*>(std::to_string(rd()).c_str())));
        std::filesystem::create_directories(m_path);
    }
    ~Utf8Folder()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    std::string File(const char8_t* name) const { return Utf8(m_path / std::filesystem::path(name)); }

private:
    std::filesystem::path m_path;
};

}  // namespace

TEST(FileAccess, NamesWithNonAsciiLettersWriteReadAndReplace)
{
    Utf8Folder folder;
    const std::string name = folder.File(u8"Höhe_水位_Ελλάδα.lst");
    WriteWholeFile(name, "first line\r\nsecond\n");
    EXPECT_TRUE(FileExistsNamed(name));
    EXPECT_EQ(ReadWholeFileText(name), "first line\r\nsecond\n");

    {
        TTextLineReader lines(name);
        std::string_view line;
        ASSERT_TRUE(lines.ReadLine(line));
        EXPECT_EQ(line, "first line");
        ASSERT_TRUE(lines.ReadLine(line));
        EXPECT_EQ(line, "second");
        EXPECT_FALSE(lines.ReadLine(line));
    }

    // Writing again replaces the file whole.
    WriteWholeFile(name, "new");
    EXPECT_EQ(ReadWholeFileText(name), "new");
    EXPECT_TRUE(RemoveFileNamed(name));
    EXPECT_FALSE(FileExistsNamed(name));
}

TEST(FileAccess, PositionedReadsAndErrors)
{
    Utf8Folder folder;
    const std::string name = folder.File(u8"heads_é.bin");
    std::string bytes(100000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 7);
    WriteWholeFile(name, bytes);

    {
        TInputFile file(name);
        EXPECT_EQ(file.Size(), 100000);
        char buffer[10];
        ASSERT_EQ(file.ReadAt(99995, buffer, sizeof buffer), 5u);  // short only at the end
        EXPECT_EQ(std::string(buffer, 5), bytes.substr(99995));
        EXPECT_EQ(file.ReadAt(200000, buffer, sizeof buffer), 0u);

        TArrayStream stream(name);
        stream.Seek(4);
        char four[4];
        stream.Read(four, 4);
        EXPECT_EQ(std::string(four, 4), bytes.substr(4, 4));
    }

    const std::string missing = folder.File(u8"fehlt_ß.bin");
    try {
        TInputFile none(missing);
        FAIL() << "a missing file opened";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.ErrorCode, 2);
        EXPECT_NE(std::string(e.what()).find(missing), std::string::npos);
    }
    // A folder is not a file to read.
    EXPECT_THROW(TInputFile(Utf8(std::filesystem::path(name).parent_path())), EInOutError);
}
