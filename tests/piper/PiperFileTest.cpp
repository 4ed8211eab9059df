/*
 * Tests the text format of Piper diagram files: a filled-in document is written with
 * WritePiperFile, read back with ParsePiperFile and written again, and the two texts must match.
 * Other tests parse integers that share a line, and read an older version-0 fixture over a current
 * document that supplies the values the file lacks. Damaged texts must raise EInOutError with the
 * file name and, mostly, the line. SavePiperFile and ReadPiperFile are checked through a scratch
 * folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "FixturePaths.h"
#include "TestSupport.h"
#include "common/Errors.h"
#include "piper/model/PiperFile.h"

using namespace quillon;

namespace {

// Sets fields away from their defaults, so a round trip that drops or mixes up a field changes the
// rewritten text; the second row holds an unreadable "x" and blank cells, which must also survive
// as text.
TPiperDocument Sample()
{
    TPiperDocument doc;
    doc.WindowWidth = 812;
    doc.WindowHeight = 640;
    doc.DataType = pdtMgPerL;
    doc.Orientation = 1;
    doc.LabelTextHeight = 17;
    TPiperSettings& s = doc.Settings;
    s.Title = "Valley aquifer, 2024";
    s.TitleFont.Bold = true;
    s.LabelFont = {0, 255, -15, "Liberation Sans", 1, 11, false, true, true, false};
    s.Margin = 25;
    s.InteriorMargin = 60;
    s.LineThickness = 2;
    s.SymbolSize = 5;
    s.ProportionalSymbols = true;
    s.MinSymbolSize = 3;
    s.MaxSymbolSize = 9;
    s.GridLines = true;
    s.GridLineCount = 9;
    s.ShowNumbers = true;
    s.ColorMethod = pcmSetIndividually;
    s.LegendLeft = 33;
    s.LegendTop = 44;
    s.SymbolColors[3] = 123456;
    // The legend has an empty text and one with trailing spaces; whole-line items must keep both
    // as written.
    s.Legend = {{"Wells", {255, psSquare}}, {"", {0, psX}}, {"Springs  ", {16711680, psOpenStar}}};
    doc.Rows = {{"40.08", "12.155", "23", "3.9", "", "61.018", "35.45", "48.03", "300", "Square", "255"},
                {"", "x", "", "", "", "", "", "", "", "", ""}};
    return doc;
}

TEST(PiperFileTest, RoundTripKeepsEveryField)
{
    const TPiperDocument doc = Sample();
    const std::string text = WritePiperFile(doc);
    // The first four lines are format version 3, width 812, height 640 and the row count 2, each
    // ending in CRLF.
    EXPECT_EQ(text.substr(0, 16), "3\r\n812\r\n640\r\n2\r\n");
    // The first '\n' sits at index 2, right after "3\r", so lines end in CRLF and not in a bare
    // LF.
    EXPECT_EQ(text.find('\n', 0), 2u);
    // The third argument supplies values the file does not carry, as VersionZeroKeepsWhatItLacks
    // shows; here it is an empty document.
    const TPiperDocument back = ParsePiperFile(text, "a.pgr", TPiperDocument{});
    // Writing the parsed document again must give the same text, so any field the reader skips or
    // misreads shows up as a difference.
    EXPECT_EQ(WritePiperFile(back), text);
    EXPECT_EQ(back.Settings.Title, doc.Settings.Title);
    EXPECT_EQ(back.Settings.LabelFont, doc.Settings.LabelFont);
    EXPECT_EQ(back.Settings.TitleFont, doc.Settings.TitleFont);
    EXPECT_EQ(back.Rows, doc.Rows);
    ASSERT_EQ(back.Settings.Legend.size(), 3u);
    EXPECT_EQ(back.Settings.Legend[2].Text, "Springs  ");
    EXPECT_EQ(back.Settings.Legend[2].Object.Symbol, psOpenStar);
    EXPECT_EQ(back.Settings.SymbolColors[3], 123456);
    EXPECT_EQ(back.Orientation, 1);
    EXPECT_EQ(back.LabelTextHeight, 17);

    // Saving writes the file whole; a missing folder leaves nothing behind.
    const quillon::testing::ScratchFolder scratch;
    const auto& dir = scratch.Folder();
    const std::string path = (dir / "a.pgr").string();
    SavePiperFile(path, doc);
    // Reading the saved file back from disk must give the same text that WritePiperFile produced
    // in memory.
    EXPECT_EQ(WritePiperFile(ReadPiperFile(path, TPiperDocument{})), text);
    EXPECT_THROW(SavePiperFile((dir / "missing" / "b.pgr").string(), doc), EInOutError);
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

TEST(PiperFileTest, IntegersMayShareALine)
{
    // Numbers are whitespace-separated; whole-line items are whole lines.
    std::string text = WritePiperFile(Sample());
    const std::string head = "3\r\n812\r\n640\r\n2\r\n";
    // The four-line head becomes two lines with two numbers each, so integer reads must skip any
    // whitespace, while the title, read as a whole line, must still come out intact.
    text.replace(0, head.size(), "3 812\r\n640 2\r\n");
    const TPiperDocument back = ParsePiperFile(text, "a.pgr", TPiperDocument{});
    EXPECT_EQ(back.WindowWidth, 812);
    EXPECT_EQ(back.Rows.size(), 2u);
    EXPECT_EQ(back.Settings.Title, "Valley aquifer, 2024");
}

TEST(PiperFileTest, VersionZeroKeepsWhatItLacks)
{
    TPiperDocument current;
    current.Settings.InteriorMargin = 55;
    current.Settings.GridLineCount = 4;
    current.Settings.Legend = {{"kept", {0, psStar}}};
    // `current` holds values that the fixture does not set (interior margin, grid count, legend),
    // and the read must keep them; the cells the fixture lacks, K and CO3, are expected as "0".
    const TPiperDocument doc = ReadPiperFile(quillon::test::FixturePath("piper/version0.pgr"), current);
    ASSERT_EQ(doc.Rows.size(), 2u);
    EXPECT_EQ(doc.Rows[0][pcCa], "0.6");
    EXPECT_EQ(doc.Rows[0][pcK], "0");
    EXPECT_EQ(doc.Rows[0][pcCO3], "0");
    EXPECT_EQ(doc.Rows[0][pcHCO3], "0.7");
    EXPECT_EQ(doc.Rows[1][pcSymbol], "Open Square");
    EXPECT_EQ(doc.Rows[1][pcColor], "32896");
    EXPECT_EQ(doc.Settings.Title, "Old wells");
    EXPECT_EQ(doc.Settings.Margin, 30);
    EXPECT_EQ(doc.Settings.InteriorMargin, 55);
    EXPECT_EQ(doc.Settings.GridLineCount, 4);
    ASSERT_EQ(doc.Settings.Legend.size(), 1u);
    EXPECT_EQ(doc.Settings.Legend[0].Text, "kept");
    EXPECT_EQ(doc.Settings.LabelFont.Name, "Arial");
    EXPECT_TRUE(doc.Settings.TitleFont.Bold);
    // The rows taken from the old format must also evaluate as valid under the file's data type.
    EXPECT_TRUE(EvaluatePiperRow(doc.Rows[0], doc.DataType).Valid);
}

TEST(PiperFileTest, DamagedFilesNameTheFileAndLine)
{
    const std::string good = WritePiperFile(Sample());
    auto replaceLine = [&](int line, const std::string& with) {
        size_t start = 0;
        for (int i = 1; i < line; ++i) start = good.find("\r\n", start) + 2;
        const size_t end = good.find("\r\n", start);
        std::string t = good;
        t.replace(start, end - start, with);
        return t;
    };
    const struct {
        const char* name;
        std::string text;
        const char* message;
    } cases[] = {
        {"foreign", "<html>\r\n", "Error reading \"bad.pgr\" at line 1: \"<html>\" is not an integer."},
        {"version", "7\r\n", "Error reading \"bad.pgr\" at line 1: The format version 7 is outside 0 to 3."},
        {"text for a number", replaceLine(9, "wide"), "line 9: \"wide\" is not an integer."},
        {"data type", replaceLine(5, "4"), "line 5: The data type 4 is outside 0 to 3."},
        {"too many rows", replaceLine(4, "999999"), "line 4: the file holds fewer than 999999 data rows."},
        {"cut short", good.substr(0, good.size() / 2), "the file ends too early."},
        {"legend symbol", replaceLine(99, "12"), "line 99: The legend symbol 12 is outside 0 to 11."},
        {"empty", "", "line 1: the file ends too early."},
    };
    for (const auto& c : cases) {
        const std::string message =
            quillon::testing::MessageOf<EInOutError>([&] { ParsePiperFile(c.text, "bad.pgr", TPiperDocument{}); });
        // Messages are matched as substrings; the first two cases show the full form, "Error
        // reading \"bad.pgr\" at line N: ...", and the rest check only its tail.
        EXPECT_NE(message.find(c.message), std::string::npos) << c.name << ": " << message;
        EXPECT_NE(message.find("bad.pgr"), std::string::npos) << c.name;
    }
    // After an error the next read starts clean.
    EXPECT_EQ(ParsePiperFile(good, "a.pgr", TPiperDocument{}).Rows.size(), 2u);
}

}  // namespace
