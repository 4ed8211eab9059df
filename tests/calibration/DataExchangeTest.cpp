/*
 * Unit tests for the shared helpers that read calibration output files. They cover detecting a
 * file's layout variant from its first lines, splitting lines into fields, deciding which values
 * to ignore, and building error messages that name the file and line. They also cover finding
 * plot-symbol groups and the regression's standard error in a run's sibling files. Most checks
 * call the helpers on literal lines. The rest read fixtures through CalibrationFixture or write
 * short files into a ScratchFolder, so their expectations depend on those file contents.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CalibrationTestUtil.h"
#include "TestSupport.h"
#include "calibration/reading/DataExchange.h"
#include "calibration/reading/FileKinds.h"
#include "calibration/reading/SiblingFiles.h"
#include "calibration/reading/SiblingInfo.h"
#include "common/Errors.h"

using namespace quillon;
using quillon::test::CalibrationFixture;
using quillon::test::ScratchFolder;

TEST(CalibrationDataExchange, FormatVariantsFromTheFirstLines)
{
    // Each case pairs a file kind and its first one or two lines with the variant
    // DetectFormatVariant must return; the second line is non-empty only for the fkPa rows.
    struct Case {
        int kind;
        const char* first;
        const char* second;
        int variant;
    } cases[] = {
        {fkOs, "\"SIMULATED EQUIVALENT\" \"OBSERVED\" \"PLOT SYMBOL\" \"NAME\"", "", 1},
        {fkOs, "\"SIMULATED EQUIVALENT\" \"OBSERVED\" \"NAME\"", "", 2},
        {fkOs, "   12.5  12.0  1  HOBS_A1  0.0", "", 0},
        {fkWs, "\"SIMULATED EQUIVALENT\" \"WEIGHTED RESIDUAL\"", "", 1},
        {fkWs, " 12.5 0.5 1 A", "", 0},
        {fkRd, "\"ORDERED INDEPENDENT RANDOM NUMBER\" \"PROBABILITY PLOTTING POSITION\"", "", 1},
        {fkRd, "\"ORDERED INDEPENDENT DEVIATE\" \"STANDARD NORMAL STATISTIC\"", "", 0},
        {fkRg, "\"ORDERED CORRELATED NUMBER\" \"X\"", "", 1},
        {fkRc, "\"OBSERVATION or PRIOR NAME\"", "", 1},
        {fkRc, "\"OBSERVATION NAME\"", "", 0},
        {fkB, "\"PARAMETER\"", "", 0},
        {fkPa, "ITERATION", "\"K1\"", 1},
        {fkPa, "\"ITERATION\"", "0 1.0", 0},
        {fkXyztwr, "no quotes at all", "", 1},
        {fkSs, " ITERATION   SSWR-(OBSERVATIONS ONLY)", "", 0},
        {fkSs, "\"ITERATION\" \"SSWR-(TOTAL)\"", "", 1},
    };
    // Several cases share a kind, so streaming c.first names the failing line in the gtest
    // message.
    for (const Case& c : cases) EXPECT_EQ(DetectFormatVariant(c.kind, c.first, c.second), c.variant) << c.first;
    // The file overload reads the fixture's first lines itself: plain3 is expected to give 2, like
    // the header without a plot-symbol column, and old2 to give 0, like the headerless numeric
    // line.
    EXPECT_EQ(DetectFileFormatVariant(fkOs, CalibrationFixture("plain3._os")), 2);
    EXPECT_EQ(DetectFileFormatVariant(fkOs, CalibrationFixture("old2._os")), 0);
}

TEST(CalibrationDataExchange, ThreeWaysOfSplitting)
{
    using V = std::vector<std::string>;
    // Spaces and tabs both separate fields, the trailing carriage return is dropped, and a quoted
    // name with inner spaces stays one field without its quotes.
    EXPECT_EQ(SplitQuoted("  1.5\t-2.0E-3  7 \"hd well 1\"\r"), (V{"1.5", "-2.0E-3", "7", "hd well 1"}));
    // Inside quotes a doubled quote yields one literal quote character.
    EXPECT_EQ(SplitQuoted("\"say \"\"hi\"\"\" x"), (V{"say \"hi\"", "x"}));
    // An empty quoted pair still yields a field, whereas a line of blanks yields none.
    EXPECT_EQ(SplitQuoted("\"\" 3"), (V{"", "3"}));
    EXPECT_EQ(SplitQuoted("   "), V{});
    // A quote left open runs to the end of the line instead of failing.
    EXPECT_EQ(SplitQuoted("\"unclosed name"), V{"unclosed name"});
    EXPECT_EQ(SplitPlain("   -1.2    0.5  1  a "), (V{"-1.2", "0.5", "1", "a"}));
    // Only quoted fields are returned; the flag chooses whether their quote marks stay, and with
    // false the unclosed trailing quote is dropped.
    EXPECT_EQ(QuotedNames("\"A B\" x \"C\"", true), (V{"\"A B\"", "\"C\""}));
    EXPECT_EQ(QuotedNames("\"A B\" x \"C\" \"open", false), (V{"A B", "C"}));
    const V names = QuotedNames("\"X\" \"PLOT-SYMBOL\" \"PLOT SYMBOL\"", true);
    // Candidates are tried in the order given, so the first candidate wins at index 2 although the
    // second one sits earlier at index 1.
    EXPECT_EQ(FindColumn(names, {"\"PLOT SYMBOL\"", "\"PLOT-SYMBOL\""}), 2);
    // Matching is case-sensitive, and a miss gives -1.
    EXPECT_EQ(FindColumn(names, {"\"plot symbol\""}), -1);
}

TEST(CalibrationDataExchange, ValuesToIgnore)
{
    // Each case gives a value, the optional ignore value and whether IsValueToIgnore should skip
    // it: -999.0000001 still matches -999 but -999.1 does not, 1e-30 does not match 0, and with no
    // ignore value nothing is skipped.
    const struct {
        double x;
        std::optional<double> v;
        bool skipped;
    } cases[] = {
        {0, 0.0, true},          {1e-30, 0.0, false},         {-999.0000001, -999.0, true},
        {-999.1, -999.0, false}, {-999, std::nullopt, false}, {1e300, 1e300, true},
    };
    for (const auto& c : cases) EXPECT_EQ(IsValueToIgnore(c.x, c.v), c.skipped) << c.x;
}

TEST(CalibrationDataExchange, ErrorWordsAndMessagesNameFileAndLine)
{
    // Only the listed codes have words; an unlisted code such as 7 gives an empty string.
    EXPECT_EQ(IoErrorWords(2), "File not found");
    EXPECT_EQ(IoErrorWords(106), "Invalid input");
    EXPECT_EQ(IoErrorWords(101), "Disk Full");
    EXPECT_EQ(IoErrorWords(7), "");
    // The place carries the full path and line number, but the expected message quotes only the
    // file name.
    const TReadPlace place{"/data/run1._os", 12};
    const std::string message = quillon::testing::MessageOf<EInOutError>([&] { ReadReal("six", place, "Y value"); });
    EXPECT_EQ(message, "Invalid input in \"run1._os\", line 12: expected a number (Y value), found \"six\".");
    const std::string shortLine = quillon::testing::MessageOf<EInOutError>([&] {
        // The index is zero-based while the message counts fields from one, so index 3 on a
        // two-field line reports field 4.
        FieldAt(std::vector<std::string>{"1", "2"}, 3, place, "an observation name");
    });
    EXPECT_NE(shortLine.find("the line has 2 fields; expected an observation name in field 4"), std::string::npos);
    // Numbers with a trailing dot, no leading zero or a zero-padded exponent are all accepted; the
    // exponent form is compared within floating tolerance.
    EXPECT_EQ(ReadReal("9303771.", place, ""), 9303771.0);
    EXPECT_EQ(ReadReal("-.976300", place, ""), -0.9763);
    EXPECT_DOUBLE_EQ(ReadReal("4.6188027E-004", place, ""), 4.6188027e-4);
    // A plot symbol must be a whole number, so a decimal is rejected.
    EXPECT_THROW(ReadPlotSymbol("1.5", place), EInOutError);
    // This expectation pins ObservationNameLength at 14 characters.
    EXPECT_EQ(CutName("abcdefghijklmnopqrst", ObservationNameLength), "abcdefghijklmn");
}

TEST(CalibrationSiblingInfo, GroupNamesKeptWhenOnlyLetterCaseDiffers)
{
    // Three symbol-to-group entries come back from the fixture, and symbols 1 and 3 name heads and
    // lake stage.
    const auto groups = ReadPlotSymbolGroups(CalibrationFixture("fit1._gm"));
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups.at(1), "heads");
    EXPECT_EQ(groups.at(3), "lake stage");
    ScratchFolder dir;
    // Two different group names on the same symbol 2 make the whole map empty, and so does a
    // missing file.
    const std::string clash = dir.Write("c._gm", "\"GROUP\" \"N\" \"PLOT SYMBOL\"\n\"heads\" 1 2\n\"flows\" 2 2\n");
    EXPECT_TRUE(ReadPlotSymbolGroups(clash).empty());
    EXPECT_TRUE(ReadPlotSymbolGroups(dir.Path("missing._gm")).empty());
    // With true the map is keyed by group name, and both heads and Heads find an entry with plot
    // symbol 1.
    const auto byName = ReadGroupsByKey(CalibrationFixture("fit1._gm"), true);
    EXPECT_EQ(byName.at("heads").PlotSymbol, "1");
    EXPECT_EQ(byName.at("Heads").PlotSymbol, "1");
    const auto bySymbol = ReadGroupsByKey(CalibrationFixture("fit1._gm"), false);
    EXPECT_EQ(bySymbol.at("1").GroupName, "heads");  // the first name seen
}

TEST(CalibrationSiblingInfo, StandardErrorFromSsThenDmCountingFromTheLabel)
{
    // The value is the text after the label's colon, with surrounding blanks trimmed.
    EXPECT_EQ(StandardErrorInSsLine(" STANDARD ERROR OF THE REGRESSION: 2.53  "), "2.53");
    // The data-manager form needs the label in quotes; the same text unquoted yields no value.
    EXPECT_EQ(StandardErrorInDmLine(" \"STANDARD ERROR OF THE REGRESSION: \"   0.5"), "0.5");
    EXPECT_FALSE(StandardErrorInDmLine("STANDARD ERROR OF THE REGRESSION: 0.5"));
    // "._ss" first; "fit1" has none there (new layout), so "._dm" answers.
    EXPECT_EQ(FindStandardError(RunRoot(CalibrationFixture("fit1._os"))), "0.5");
    // old2 answers from its ._ss file, while plain3 has the value in neither file.
    EXPECT_EQ(FindStandardError(RunRoot(CalibrationFixture("old2._os"))), "2.53");
    EXPECT_FALSE(FindStandardError(RunRoot(CalibrationFixture("plain3._os"))));
    // A "._init._dm" copy is not the run's data-manager file.
    ScratchFolder dir;
    dir.Write("x._init._dm", " \"STANDARD ERROR OF THE REGRESSION: \" 9.9\n");
    EXPECT_FALSE(FindStandardError(dir.Path("x")));
}

TEST(CalibrationSiblingInfo, ManualLookupByVariant)
{
    ScratchFolder dir;
    // Variant 0 reads a listing line where an equals sign follows the label, after skipping
    // unrelated lines.
    const std::string list = dir.Write("m.lst", "junk\n  STANDARD ERROR OF THE REGRESSION =   1.75\n");
    EXPECT_EQ(ReadStandardErrorFromFile(list, 0), "1.75");
    // Variant 1 reads the quoted-label form from the ._dm fixture.
    EXPECT_EQ(ReadStandardErrorFromFile(CalibrationFixture("fit1._dm"), 1), "0.5");
    const std::string none = dir.Write("n.lst", "nothing here\n");
    // A file without the label gives no value rather than throwing.
    EXPECT_FALSE(ReadStandardErrorFromFile(none, 0));
}
