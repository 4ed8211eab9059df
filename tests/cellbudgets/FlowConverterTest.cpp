/*
 * Tests the conversion core directly: fixed-width number formatting, output file naming, the
 * progress divisor, the term scan, and ConvertBudgetFiles on budget files of 4-byte and 8-byte
 * reals. The fixture's Request scans the given files and checks every term found. It numbers their
 * extensions .f1, .f2 and onward in scan order. Outputs go to a scratch folder, and expected text
 * comes from fixture files or is worked out by hand in the comments. Failure cases check that a
 * damaged input, or an output that cannot be written, leaves earlier outputs as they were and
 * leaves no .tmp files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "FixturePaths.h"
#include "NoPrecisionQuestion.h"
#include "TestSupport.h"
#include "arrays/TwoTermFile.h"
#include "cellbudgets/core/ConvertFormats.h"
#include "cellbudgets/core/FlowConverter.h"
#include "common/Errors.h"
#include "common/NumberText.h"

using namespace quillon;
using namespace quillon::testing;
namespace fs = std::filesystem;

namespace {

// Reads the whole file as bytes; an absent file reads as an empty string.
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class FlowConverterTest : public ::testing::Test {
protected:
    std::string Write(const ArrayFileWriter& f, const std::string& name) { return scratch.Write(name, f.bytes); }
    // Every scanned term is checked, with the extension ".f" plus its 1-based position.
    TConvertRequest Request(const std::vector<std::string>& files)
    {
        TConvertRequest r;
        const TTermScan scan = ScanBudgetTerms(files, NoQuestion());
        r.Files = scan.Files;
        for (std::size_t i = 0; i < scan.Terms.size(); ++i)
            r.Terms.push_back({scan.Terms[i], true, ".f" + std::to_string(i + 1)});
        return r;
    }
    // A decimal point for the whole test, so formatted numbers match the fixtures.
    const SeparatorGuard point{'.'};
    ScratchFolder scratch;
    // Bound to the scratch folder; it is declared after scratch, so scratch is built before the
    // reference is taken.
    const fs::path& dir = scratch.Folder();
};

}  // namespace

TEST(ConvertFormats, NumbersTakeTheirFixedWidths)
{
    const SeparatorGuard point('.');
    // Right-aligned in `width` characters, longer texts kept whole.
    auto padded = [](std::string text, std::size_t width) {
        // A text as long as the width or longer is returned unchanged.
        return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
    };
    struct Case {
        double value;
        const char* array;    // " %13.7e" / " %13.6e" by sign
        const char* sci7;     // "%13.7e"
        const char* general;  // "%14g"
    } cases[] = {
        {123.4567, " 1.2345670E+002", "1.2345670E+002", "123.4567"},
        {-123.4567, " -1.234567E+002", "-1.2345670E+002", "-123.4567"},
        {0.0, " 0.0000000E+000", "0.0000000E+000", "0"},
        {-1.0, " -1.000000E+000", "-1.0000000E+000", "-1"},
        {1e-300, " 1.0000000E-300", "1.0000000E-300", "1E-300"},
        {2.5e20, " 2.5000000E+020", "2.5000000E+020", "2.5E20"},
        {9.99999999e9, " 1.0000000E+010", "1.0000000E+010", "9999999990"},
        {0.000015, " 1.5000000E-005", "1.5000000E-005", "0.000015"},
        {0.0000015, " 1.5000000E-006", "1.5000000E-006", "1.5E-6"},
        {1.0 / 3.0, " 3.3333333E-001", "3.3333333E-001", "0.333333333333333"},
    };
    // AppendArrayValue always gives 15 characters here: a negative value drops one mantissa digit,
    // as in -1.234567E+002 against 1.2345670E+002. AppendSci keeps seven digits, so its negative
    // text runs to 15 characters, past its width of 13. Exponents take three digits.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        std::string a, s, g;
        AppendArrayValue(a, c.value);
        AppendSci(s, c.value, 7, 13);
        // The general form drops trailing zeros and uses an exponent only for some values.
        // 9.99999999e9 prints as 9999999990 while the scientific forms round it to 1.0000000E+010,
        // and 1.5e-6 takes an exponent where 1.5e-5 does not.
        AppendGeneral(g, c.value, 14);
        EXPECT_EQ(a, c.array);
        EXPECT_EQ(a.size(), 15u);
        EXPECT_EQ(s, padded(c.sci7, 13));
        EXPECT_EQ(g, padded(c.general, 14));
    }
    std::string n;
    AppendInt(n, 7, 5);
    AppendInt(n, -123456, 5);
    // Width 5: 7 is padded with four spaces, while -123456 is longer and is written whole.
    EXPECT_EQ(n, "    7-123456");
    std::string odd;
    AppendSci(odd, std::numeric_limits<double>::quiet_NaN(), 7, 13);
    AppendSci(odd, -std::numeric_limits<double>::infinity(), 7, 13);
    // NaN and -infinity are written as NAN and -INF, right-aligned in 13 characters.
    EXPECT_EQ(odd, "          NAN         -INF");
    // A comma separator changes the decimal mark in both the array and the general forms.
    const SeparatorGuard commaSeparator(',');
    std::string comma;
    AppendArrayValue(comma, -0.5);
    AppendGeneral(comma, 2.5, 4);
    EXPECT_EQ(comma, " -5,000000E-001 2,5");
}

TEST(ConvertFormats, OutputNamesFollowTheExtensionRules)
{
    struct Case {
        const char* input;
        const char* extension;
        int row;
        const char* output;
    } cases[] = {
        {"/m/run.cbc", ".f1", 0, "/m/run.f1"}, {"/m/run.cbc", "txt", 0, "/m/run.txt"},
        {"/m/run.cbc", "", 2, "/m/run.F3"},    {"/m/run.cbc", "   ", 1, "/m/run.F2"},
        {"/m.d/run", ".f1", 0, "/m.d/run.f1"}, {"/m/run.a.bud", ".x", 0, "/m/run.a.x"},
    };
    // The extension replaces only the file name's last suffix, and a dot in a folder name is left
    // alone. A missing dot is added. A blank extension becomes .F plus row + 1, so row 2 gives
    // .F3.
    for (const Case& c : cases) EXPECT_EQ(ConvertOutputName(c.input, c.extension, c.row), c.output) << c.extension;
    // Sizes up to INT32_MAX keep divisor 1. Above that, each expected divisor brings the quotient
    // within int range: 2^31 / 1024 = 2^21 and 2^42 / 2^20 = 2^22.
    EXPECT_EQ(ProgressDivisor(1000), 1);
    EXPECT_EQ(ProgressDivisor(std::int64_t(INT32_MAX)), 1);
    EXPECT_EQ(ProgressDivisor(std::int64_t(INT32_MAX) + 1), 1024);
    EXPECT_EQ(ProgressDivisor(std::int64_t(1) << 42), 1024 * 1024);
}

TEST_F(FlowConverterTest, ScanListsEachFilesFirstTimeStep)
{
    ArrayFileWriter other(4);
    // A 3 x 4 x 5 grid of 60 values; the next record repeats the term in lower case.
    other.FullBudget({1, 1, "         STORAGE", 3, 4, 5}, std::vector<double>(60, 1.0));
    other.FullBudget({1, 1, "         storage", 3, 4, 5}, std::vector<double>(60, 1.0));
    const std::string a = Write(TwoTermFile(), "a.cbc");
    const std::string b = Write(other, "b.cbc");
    // Never written; the scan skips it, and only two files are listed.
    const std::string missing = (dir / "missing.cbc").string();

    // b comes before a, so STORAGE is the first term.
    TTermScan scan = ScanBudgetTerms({b, a, missing}, NoQuestion());
    // Every file's terms, each once, in order of first appearance.
    EXPECT_EQ(scan.Terms, (std::vector<std::string>{"STORAGE", "FLOW RIGHT FACE", "CONSTANT HEAD"}));
    ASSERT_EQ(scan.Files.size(), 2u);
    // Terms differing only in case are one term.
    EXPECT_EQ(scan.Files[0].File, b);
    EXPECT_EQ(scan.Files[0].Terms, (std::vector<std::string>{"STORAGE"}));
    // b's size comes from its first header: 5 layers.
    EXPECT_EQ(scan.Files[0].LayerCount, 5);
    // The header that stopped the scan (the repeated term) leaves the size.
    EXPECT_EQ(scan.Files[1].Terms, (std::vector<std::string>{"FLOW RIGHT FACE", "CONSTANT HEAD"}));
    EXPECT_EQ(scan.Files[1].ColCount, kTwoTermCols);
    EXPECT_EQ(scan.Files[1].RowCount, kTwoTermRows);
    EXPECT_EQ(scan.Files[1].LayerCount, kTwoTermLayers);
    // Scanning only a missing file finds no terms.
    EXPECT_TRUE(ScanBudgetTerms({missing}, NoQuestion()).Terms.empty());
}

TEST_F(FlowConverterTest, EachFileGetsItsOwnTermsConverted)
{
    // "-convert A B": A holds a term B lacks, B one A lacks.
    ArrayFileWriter b(4);
    b.FullBudget({1, 1, "         STORAGE", 12, 2, 2}, std::vector<double>(48, 2.5));
    b.FullBudget({1, 1, "FLOW RIGHT FACE ", 12, 2, 2}, std::vector<double>(48, 1.0));
    const std::string inputA = Write(TwoTermFile(), "a.cbc"), inputB = Write(b, "b.cbc");
    const TConvertRequest r = Request({inputA, inputB});
    ASSERT_EQ(r.Terms.size(), 3u);  // FLOW RIGHT FACE .f1, CONSTANT HEAD .f2, STORAGE .f3
    // Outputs are listed file by file, and within a file in term order. b's FLOW RIGHT FACE shares
    // .f1, and its STORAGE, third overall, takes .f3, even though b stores STORAGE first.
    const auto written = ConvertBudgetFiles(r, NoQuestion());
    EXPECT_EQ(written, (std::vector<std::string>{(dir / "a.f1").string(), (dir / "a.f2").string(),
                                                 (dir / "b.f1").string(), (dir / "b.f3").string()}));
    EXPECT_EQ(ReadAll(dir / "a.f1"), ReadAll(test::FixturePath("cellbudgets/allcells_frf.expected")));
    EXPECT_EQ(ReadAll(dir / "a.f2"), ReadAll(test::FixturePath("cellbudgets/allcells_ch.expected")));
    EXPECT_FALSE(fs::exists(dir / "a.f3"));  // no empty output for a term the file lacks
    EXPECT_FALSE(fs::exists(dir / "b.f2"));
    EXPECT_NE(ReadAll(dir / "b.f3").find("STORAGE"), std::string::npos);
    EXPECT_NE(ReadAll(dir / "b.f1").find("FLOW RIGHT FACE"), std::string::npos);
}

TEST_F(FlowConverterTest, AnOutputThatCannotBeCommittedLeavesEveryOutputOfItsInputAsItWas)
{
    const std::string input = Write(TwoTermFile(), "model.cbc");
    // An existing output that must survive the failed run.
    std::ofstream(dir / "model.f1", std::ios::binary) << "earlier output";
    fs::create_directories(dir / "model.f2" / "inside");  // a folder where the second output goes
    // A folder where model.f2 should go makes that output fail, and the error names it.
    const std::string message = MessageOf<EInOutError>([&] { ConvertBudgetFiles(Request({input}), NoQuestion()); });
    EXPECT_NE(message.find("model.f2"), std::string::npos) << message;
    EXPECT_EQ(ReadAll(dir / "model.f1"), "earlier output");
    EXPECT_TRUE(fs::is_directory(dir / "model.f2"));
    // Only three entries remain: model.cbc, model.f1 with its old text, and the model.f2 folder,
    // so no new or temporary file stays behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 3);
}

TEST_F(FlowConverterTest, AllCellsWritesFormattedArraysPerTerm)
{
    const std::string input = Write(TwoTermFile(), "model.cbc");
    TConvertRequest r = Request({input});
    ASSERT_EQ(r.Terms.size(), 2u);
    r.Terms[1].Extension = "txt";
    std::vector<std::pair<std::int64_t, std::int64_t>> steps;
    // The callback gets a position and a total as the conversion advances.
    const auto written =
        ConvertBudgetFiles(r, NoQuestion(), [&](std::int64_t p, std::int64_t m) { steps.emplace_back(p, m); });
    EXPECT_EQ(written.size(), 2u);
    EXPECT_EQ(ReadAll(dir / "model.f1"), ReadAll(test::FixturePath("cellbudgets/allcells_frf.expected")));
    EXPECT_EQ(ReadAll(dir / "model.txt"), ReadAll(test::FixturePath("cellbudgets/allcells_ch.expected")));
    // Spot checks worked out by hand from TwoTermFile(), apart from the expected
    // files (which are the converter's own output, see the fixtures' README).
    const std::string frf = ReadAll(dir / "model.f1"), ch = ReadAll(dir / "model.txt");
    // The first layer's header; its first values 1 * 0.5 * 0.001 (as a 4-byte
    // real) and -1.5 * 0.01.
    EXPECT_EQ(
        frf.rfind("     1    1             -1             -1 FLOW RIGHT FACE     12     2     1 (10(1X1PE13.5))\r\n"
                  " 5.0000002E-004 -1.500000E-002 ",
                  0),
        0u);
    // Cell 5 listed twice adds up (4 + 0.5); cell 24 ends layer 1; cells 0 and
    // 49 lie outside the grid and are left out; cell 26 in step 2 is layer 2,
    // row 1, column 2.
    EXPECT_EQ(
        ch.rfind("     1    1            2.5          10.25    CONSTANT HEAD    12     2     1 (10(1X1PE13.5))\r\n"
                 " 0.0000000E+000 0.0000000E+000 0.0000000E+000 0.0000000E+000 4.5000000E+000 ",
                 0),
        0u);
    EXPECT_NE(ch.find(" 0.0000000E+000 -1.250000E+000\r\n     1    1            2.5          10.25    CONSTANT HEAD"),
              std::string::npos);
    EXPECT_EQ(ch.find("9.9000000E+001"), std::string::npos);
    EXPECT_NE(ch.find("CONSTANT HEAD    12     2     2 (10(1X1PE13.5))\r\n 0.0000000E+000 1.2345670E+006 "),
              std::string::npos);
    ASSERT_FALSE(steps.empty());
    // Progress ends at its maximum, which is the input file's size in bytes.
    EXPECT_EQ(steps.back().first, steps.back().second);
    EXPECT_EQ(steps.back().second, static_cast<std::int64_t>(fs::file_size(input)));

    // An unchecked term gets no output; a blank extension is ".F" + the row.
    fs::remove(dir / "model.f1");
    fs::remove(dir / "model.txt");
    r.Terms[0].Checked = false;
    r.Terms[1].Extension = "";
    ConvertBudgetFiles(r, NoQuestion());
    EXPECT_FALSE(fs::exists(dir / "model.f1"));
    // Row index 1 with a blank extension gives .F2.
    EXPECT_EQ(ReadAll(dir / "model.F2"), ReadAll(test::FixturePath("cellbudgets/allcells_ch.expected")));
}

TEST_F(FlowConverterTest, SelectedCellsWritesOneTablePerTerm)
{
    const std::string input = Write(TwoTermFile(), "model.cbc");
    TConvertRequest r = Request({input});
    r.AllCells = false;
    // Cells are given as (layer, row, column). Cells outside the grid keep their column in the
    // table, which reads Invalid location instead of leaving them out.
    r.Cells = {{1, 1, 1}, {2, 2, 12}, {3, 1, 1}, {1, 3, 1}, {1, 1, 5}};
    ConvertBudgetFiles(r, NoQuestion());
    EXPECT_EQ(ReadAll(dir / "model.f1"), ReadAll(test::FixturePath("cellbudgets/selected_frf.expected")));
    EXPECT_EQ(ReadAll(dir / "model.f2"), ReadAll(test::FixturePath("cellbudgets/selected_ch.expected")));
    // By hand: cell 48 (layer 2, row 2, column 12) holds 2E-7 in step 1, cell 5
    // the sum 4.5; layer 3 and row 3 are outside the grid.
    EXPECT_NE(ReadAll(dir / "model.f2")
                  .find("            1 \t        1 \t1.0250000E+001 \t0.0000000E+000 \t2.0000000E-007 \tInvalid "
                        "location\tInvalid location\t4.5000000E+000 \r\n"),
              std::string::npos);
}

TEST_F(FlowConverterTest, DoublePrecisionListRecordsAndUncheckedTerms)
{
    // An 8-byte file with a method-6 list on a 2 x 3 x 2 grid after a full
    // storage array; unchecked terms are not converted.
    ArrayFileWriter f(8);
    // STO-SS holds 1 to 12 on a 3 x 2 x 2 grid, so cell n holds n.
    f.FullBudget({1, 1, "          STO-SS", 3, 2, 2}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    f.FullBudget({1, 1, "          STO-SY", 3, 2, 2}, std::vector<double>(12, 0.0));
    // The WEL list gives cell 12 twice, which sum to -0.75 in the last place of layer 2, and gives
    // cell 2 the value 0.001. Its header carries the times 0.5 and 7.5.
    f.Method6({1, 1, "             WEL", 3, 2, 2, 1.0, 0.5, 7.5}, {},
              {{12, 12, -0.25, {}}, {12, 12, -0.5, {}}, {2, 2, 1e-3, {}}});
    const std::string input = Write(f, "model.cbc");
    TConvertRequest r;
    // A request built by hand, with the file's terms and grid written out rather than scanned.
    r.Files = {{input, {"STO-SS", "STO-SY", "WEL"}, 3, 2, 2}};
    // sto-ss matches STO-SS regardless of case, and the table's title uses the request's spelling.
    r.Terms = {{"sto-ss", true, ".ss"}, {"WEL", false, ".wel"}, {"STO-SY", false, ""}};
    r.AllCells = false;
    // (2, 2, 3) is cell 6 + 3 + 3 = 12, holding 12; (1, 1, 2) is cell 2, holding 2.
    r.Cells = {{2, 2, 3}, {1, 1, 2}};
    ConvertBudgetFiles(r, NoQuestion());
    // The full-array headers carry no times, and the table shows -1 as the total time.
    EXPECT_EQ(ReadAll(dir / "model.ss"),
              "sto-ss\t(Layer, Row, Column)\r\nStress Period \tTime Step \tTotal Time \t( 2, 2, 3)\t( 1, 1, 2)\r\n"
              "            1 \t        1 \t-1.0000000E+000 \t1.2000000E+001 \t2.0000000E+000 \r\n");
    // WEL is unchecked, so it gets no output.
    EXPECT_FALSE(fs::exists(dir / "model.wel"));

    r.Terms[1].Checked = true;
    r.AllCells = true;
    ConvertBudgetFiles(r, NoQuestion());
    // All cells: one block per layer, each with two rows of three values.
    EXPECT_EQ(ReadAll(dir / "model.wel"),
              "     1    1            0.5            7.5              WEL     3     2     1 (10(1X1PE13.5))\r\n"
              " 0.0000000E+000 1.0000000E-003 0.0000000E+000\r\n"
              " 0.0000000E+000 0.0000000E+000 0.0000000E+000\r\n"
              "     1    1            0.5            7.5              WEL     3     2     2 (10(1X1PE13.5))\r\n"
              " 0.0000000E+000 0.0000000E+000 0.0000000E+000\r\n"
              " 0.0000000E+000 0.0000000E+000 -7.500000E-001\r\n");
}

TEST_F(FlowConverterTest, DamagedFileKeepsOnlyCompleteOutputs)
{
    const std::string good = Write(TwoTermFile(), "good.cbc");
    ArrayFileWriter cut = TwoTermFile();
    // 10 bytes are cut; the error is expected to name record 4 of bad.cbc.
    cut.CutLast(10);
    const std::string bad = Write(cut, "bad.cbc");
    // An earlier output for the damaged file, which must survive.
    std::ofstream(dir / "bad.f1") << "earlier output";
    TConvertRequest r = Request({good, bad});
    const std::string message = MessageOf<EInOutError>([&] { ConvertBudgetFiles(r, NoQuestion()); });
    EXPECT_NE(message.find("record 4 of \"" + bad + "\""), std::string::npos) << message;
    EXPECT_TRUE(fs::exists(dir / "good.f1"));
    EXPECT_TRUE(fs::exists(dir / "good.f2"));
    // The damaged file's outputs are neither half written nor replaced.
    EXPECT_EQ(ReadAll(dir / "bad.f1"), "earlier output");
    EXPECT_FALSE(fs::exists(dir / "bad.f2"));
    // No temporary file is left in the folder.
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();

    // A damaged header that claims a huge array is refused, not allocated.
    ArrayFileWriter huge(4);
    // The header claims 100000 x 100000 x 1000 = 10^13 cells, yet only one value follows.
    huge.FullBudget({1, 1, "FLOW RIGHT FACE ", 100000, 100000, 1000}, {1.0});
    r.Files = {{Write(huge, "huge.cbc"), {"FLOW RIGHT FACE"}, 0, 0, 0}};
    // A precision prompt that answers single, used here in place of NoQuestion.
    const TBudgetPrecisionPrompt single{[] { return TBudgetPrecisionChoice::Single; }, [](const std::string&) {}};
    EXPECT_THROW(ConvertBudgetFiles(r, single), std::runtime_error);
    EXPECT_FALSE(fs::exists(dir / "huge.f1"));
}

TEST_F(FlowConverterTest, RefusesOutputsThatWouldLoseData)
{
    const std::string input = Write(TwoTermFile(), "model.cbc");
    TConvertRequest r = Request({input});
    // .F1 and .f1 differ only in case, and the converter refuses the pair.
    r.Terms[1].Extension = ".F1";
    r.Terms[0].Extension = ".f1";
    std::string message = MessageOf<EInOutError>([&] { ConvertBudgetFiles(r, NoQuestion()); });
    EXPECT_NE(message.find("would both be written"), std::string::npos) << message;
    // cbc would name the input file itself.
    r.Terms[1].Extension = "cbc";
    message = MessageOf<EInOutError>([&] { ConvertBudgetFiles(r, NoQuestion()); });
    EXPECT_NE(message.find("the file being converted"), std::string::npos) << message;
    // Neither refusal wrote anything: the input keeps its size and there is no model.f1.
    EXPECT_EQ(fs::file_size(input), TwoTermFile().bytes.size());
    EXPECT_FALSE(fs::exists(dir / "model.f1"));
}
