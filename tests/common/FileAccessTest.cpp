/*
 * These tests check that the file helpers and the run-file readers work with paths holding
 * non-ASCII letters, passed as UTF-8 std::string. Each test makes its own Utf8Folder, whose name
 * also holds a non-ASCII letter plus a random number, and which is deleted with its contents when
 * the test ends. Utf8 turns filesystem paths back into UTF-8 narrow strings for the functions
 * under test. Whole-file writing and replacing, line reading, positioned reads, errors for missing
 * files, and the sibling lookups of the calibration and farm readers are covered.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>

#include "FixturePaths.h"
#include "TestSupport.h"
#include "arrays/ArrayStream.h"
#include "arrays/TextLines.h"
#include "calibration/reading/PredictionReaders.h"
#include "calibration/reading/SamplingReaders.h"
#include "calibration/reading/SensitivityReaders.h"
#include "calibration/reading/SiblingFiles.h"
#include "common/AtomicFile.h"
#include "common/Errors.h"
#include "common/FileAccess.h"
#include "farm/reading/FarmReaders.h"

using namespace quillon;

namespace {

std::string Utf8(const std::filesystem::path& p)
{
    // u8string yields char8_t bytes; copying them into std::string keeps the UTF-8 encoding
    // whatever the platform's narrow code page.
    const std::u8string s = p.u8string();
    return std::string(s.begin(), s.end());
}

// A fresh folder whose own name is not plain ASCII either.
class Utf8Folder {
public:
    Utf8Folder()
    {
        std::random_device rd;
        // The random number keeps folders from different tests and runs apart; the cast only
        // retypes the ASCII digits as char8_t.
        m_path = quillon::testing::RunFolder() /
                 std::filesystem::path(u8"Grundwasser_ü_" +
                                       std::u8string(reinterpret_cast<const char8_t*>(std::to_string(rd()).c_str())));
        std::filesystem::create_directories(m_path);
    }
    ~Utf8Folder()
    {
        std::error_code ec;
        // The error_code overload keeps the destructor from throwing if removal fails.
        std::filesystem::remove_all(m_path, ec);
    }
    // The name is taken as char8_t, so the path is built from UTF-8 rather than the narrow code
    // page.
    std::string File(const char8_t* name) const { return Utf8(m_path / std::filesystem::path(name)); }

private:
    std::filesystem::path m_path;
};

}  // namespace

TEST(FileAccess, NamesWithNonAsciiLettersWriteReadAndReplace)
{
    Utf8Folder folder;
    const std::string name = folder.File(u8"Höhe_水位_Ελλάδα.lst");
    // Mixed line endings let the line reader be checked on both "\r\n" and "\n".
    WriteWholeFile(name, "first line\r\nsecond\n");
    EXPECT_TRUE(FileExistsNamed(name));
    EXPECT_EQ(ReadWholeFileText(name), "first line\r\nsecond\n");

    {
        // ReadLine returns each line without its ending, whether that was "\r\n" or "\n", and
        // returns false once the lines run out.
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
    // Byte i holds i*7 truncated to char, so any slice read back can be compared with `bytes`.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 7);
    WriteWholeFile(name, bytes);

    {
        TInputFile file(name);
        EXPECT_EQ(file.Size(), 100000);
        char buffer[10];
        // A read that reaches past the end returns only the bytes left, here 100000-99995=5.
        // Starting past the end returns 0 rather than throwing.
        ASSERT_EQ(file.ReadAt(99995, buffer, sizeof buffer), 5u);  // short only at the end
        EXPECT_EQ(std::string(buffer, 5), bytes.substr(99995));
        EXPECT_EQ(file.ReadAt(200000, buffer, sizeof buffer), 0u);

        TArrayStream stream(name);
        // The array stream reads from the position it was sought to, here bytes 4 to 7.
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
        // The error carries an error code and a message that includes the full path that could not
        // be opened.
        EXPECT_EQ(e.ErrorCode, 2);
        EXPECT_NE(std::string(e.what()).find(missing), std::string::npos);
    }
    // A folder is not a file to read.
    EXPECT_THROW(TInputFile(Utf8(std::filesystem::path(name).parent_path())), EInOutError);
}

// The readers that look for the other files of a run (the sibling files of
// a calibration run, the chains of a sampling run, the counts of "._dm",
// the parameter groups, a farm budget file's parent) find them in a folder
// whose name is not plain ASCII: on Windows a narrow path would be read in
// the ANSI code page and miss them.
TEST(FileAccess, SiblingLookupsInAFolderWithNonAsciiName)
{
    Utf8Folder top;
    const std::filesystem::path folder =
        std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(top.File(u8"Grundwasser-Ä").c_str())));
    std::filesystem::create_directories(folder);
    auto in = [&](const char* name) { return Utf8(folder / std::filesystem::path(name)); };
    // Each fixture is copied under a new name inside the non-ASCII folder, so the readers must
    // find it there.
    auto copy = [&](const std::string& fixture, const char* name) {
        WriteWholeFile(in(name), ReadWholeFileText(test::FixturePath(fixture)));
    };
    copy("calibration/sens1._sd", "run1._sd");
    copy("calibration/sens1._dm", "run1._dm");
    copy("calibration/samp1._mcmc_par1", "run1._mcmc_par1");
    copy("calibration/samp1._mcmc_par2", "run1._mcmc_par2");
    copy("calibration/pred1.#OPR-PPR", "run1.#OPR-PPR");
    copy("farm/FB_DETAILS.OUT", "FB_DETAILS.OUT");
    copy("farm/FB_DETAILS_LGR_CHILD.OUT", "FB_DETAILS_LGR_CHILD.OUT");

    // The run's root name has no extension; the lookups below add suffixes to it.
    const std::string root = in("run1");
    EXPECT_EQ(FindSibling(root, "._dm"), in("run1._dm"));
    std::vector<std::string> siblings;
    // Sibling files come back in groups; they are flattened here, and the list must include the
    // ._sd file the search started from.
    for (const TSiblingGroup& group : FindSiblingFiles(in("run1._sd")))
        for (const TSiblingFile& file : group.Files) siblings.push_back(file.Path);
    EXPECT_NE(std::find(siblings.begin(), siblings.end(), in("run1._sd")), siblings.end());
    // The chain files are expected in the order of their numbers.
    EXPECT_EQ(FindChainFiles(root, "._mcmc_par"),
              (std::vector<std::string>{in("run1._mcmc_par1"), in("run1._mcmc_par2")}));
    const auto counts = ReadDmCounts(in("run1._dm"));
    ASSERT_TRUE(counts.has_value());
    EXPECT_EQ(counts->Observations, 10);
    EXPECT_FALSE(ReadParameterGroups(in("run1.#OPR-PPR")).empty());
    TFarmBudgetFile farm;
    // The child budget file takes its layout from the parent FB_DETAILS.OUT, which is why both
    // files were copied.
    ReadFarmBudgetFile(in("FB_DETAILS_LGR_CHILD.OUT"), farm);
    EXPECT_EQ(farm.Layout, FarmLayoutSource::ParentFile);
    EXPECT_EQ(farm.LayoutFile, "FB_DETAILS.OUT");
}
