/*
 * Tests for the readers of lake listings, Pelix lake output, gage files and observation columns,
 * and for the tab-separated export text built from what they read. Most tests read a fixture found
 * through Fixture, and Aquilex listings go through ReadListing, which feeds a TLineReader to
 * ReadAquilexLakes. Damage tests load the fixture in binary mode so its CRLF endings survive,
 * replace one exact substring, and write the result with TempText. They then check both the error
 * text and the records kept before the failure. Export tests compare whole strings, so any change
 * in separators, line endings or number formatting shows up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "FixturePaths.h"
#include "TestSupport.h"
#include "budgets/reading/LineReader.h"
#include "common/Errors.h"
#include "lakes/reading/LakeExport.h"
#include "lakes/reading/LakeListing.h"

using namespace quillon;
using quillon::testing::TempText;

namespace {

// Resolves a bare fixture name under the lakes fixture folder, so each test names only the file.
std::string Fixture(const std::string& name)
{
    return quillon::test::FixturePath("lakes/" + name);
}

// Opens the path in a line reader and returns whatever ReadAquilexLakes filled in. An exception
// from the reader propagates to the calling test.
TLakeListing ReadListing(const std::string& path)
{
    TLineReader lines;
    lines.OpenFile(path);
    TLakeListing listing;
    ReadAquilexLakes(lines, listing);
    return listing;
}

}  // namespace

// The fixture has two stage/volume tables. Lake 1 has three rows with area, and lake 2 has two
// rows with only stage and volume, whose Area reads back as -1.
TEST(LakeListing, StageVolumeTablesOfTwoAndThreeColumns)
{
    const TLakeListing l = ReadListing(Fixture("lakes.lst"));
    ASSERT_EQ(l.StageVolume.size(), 2u);
    EXPECT_EQ(l.StageVolume[0].LakeNumber, 1);
    ASSERT_EQ(l.StageVolume[0].Rows.size(), 3u);
    EXPECT_DOUBLE_EQ(l.StageVolume[0].Rows[2].Stage, 102.0);
    EXPECT_DOUBLE_EQ(l.StageVolume[0].Rows[2].Volume, 1.2e5);
    EXPECT_DOUBLE_EQ(l.StageVolume[0].Rows[2].Area, 8.0e4);
    EXPECT_EQ(l.StageVolume[1].LakeNumber, 2);
    ASSERT_EQ(l.StageVolume[1].Rows.size(), 2u);
    EXPECT_DOUBLE_EQ(l.StageVolume[1].Rows[1].Volume, 2.5e3);
    EXPECT_DOUBLE_EQ(l.StageVolume[1].Rows[1].Area, -1.0);  // two-column row
}

// One fixture holds three time records, each printing its per-lake tables in a different layout.
// Every field is checked against the record and table that supplies it.
TEST(LakeListing, TimeRecordsInEveryTableForm)
{
    const TLakeListing l = ReadListing(Fixture("lakes.lst"));
    ASSERT_EQ(l.Times.size(), 3u);
    const TLakesTime& t1 = l.Times[0];
    EXPECT_DOUBLE_EQ(t1.Time, 1.0);
    EXPECT_EQ(t1.ConnectedLakes, 2);
    EXPECT_DOUBLE_EQ(t1.TotalLakeArea, 1.4e5);
    EXPECT_EQ(t1.DryLakeCells, 0);
    EXPECT_DOUBLE_EQ(t1.TimeStepLength, 1.0);
    ASSERT_EQ(t1.Lakes.size(), 2u);
    // Seven-value first table; "N/A (SS)" in any letter case reads as 0.
    EXPECT_DOUBLE_EQ(t1.Lakes[0].Volume, 5.0e4);
    EXPECT_DOUBLE_EQ(t1.Lakes[0].VolumeChange, 0.0);
    EXPECT_DOUBLE_EQ(t1.Lakes[1].VolumeChange, 0.0);
    EXPECT_DOUBLE_EQ(t1.Lakes[0].Runoff, 50.0);
    // Six-value second and third tables.
    EXPECT_DOUBLE_EQ(t1.Lakes[1].WaterUse, 1.0);
    EXPECT_DOUBLE_EQ(t1.Lakes[0].SurfaceWaterOutflow, 200.0);
    EXPECT_DOUBLE_EQ(t1.Lakes[1].SurfaceArea, 8.0e3);
    EXPECT_DOUBLE_EQ(t1.Lakes[1].PercentDiscrepancy, 2.0e-3);

    // Five-value first and second tables, seven-value third table; no
    // connected-lakes line before the record.
    const TLakesTime& t2 = l.Times[1];
    EXPECT_DOUBLE_EQ(t2.Time, 2.5);
    // Not printed for this record: unprinted (a gap in the chart), not 0.
    EXPECT_EQ(t2.ConnectedLakes, kUnprintedInt);
    // Compared exactly rather than with EXPECT_DOUBLE_EQ because the unprinted marker is a fixed
    // value, not a computed one.
    EXPECT_EQ(t2.TotalLakeArea, kUnprinted);
    EXPECT_EQ(t2.DryLakeCells, 1);
    EXPECT_DOUBLE_EQ(t2.TimeStepLength, 1.5);
    EXPECT_DOUBLE_EQ(t2.Lakes[0].Precipitation, 300.0);
    EXPECT_EQ(t2.Lakes[0].VolumeChange, kUnprinted);
    EXPECT_EQ(t2.Lakes[0].PercentDiscrepancy, kUnprinted);
    EXPECT_DOUBLE_EQ(t2.Lakes[0].WaterUse, 15.0);
    EXPECT_DOUBLE_EQ(t2.Lakes[0].Volume, 5.2e4);  // from the third table
    EXPECT_DOUBLE_EQ(t2.Lakes[1].CumulativeStageChange, 0.12);

    // Dry bottom sections; "D" exponents; no step length printed.
    const TLakesTime& t3 = l.Times[2];
    EXPECT_DOUBLE_EQ(t3.Time, 4.0);
    EXPECT_EQ(t3.DryLakeCells, 2);
    // An absent step length reads as NaN, not as the unprinted marker used for the other fields.
    EXPECT_TRUE(std::isnan(t3.TimeStepLength));
    EXPECT_DOUBLE_EQ(t3.Lakes[0].Volume, 5.3e4);
    EXPECT_DOUBLE_EQ(t3.Lakes[0].VolumeChange, 1.0e3);
}

// LakeStepLength uses the printed length when the record has one: 1.0 for record 0 and 1.5 for
// record 1. Record 2 printed none, so its value equals the gap to the previous time.
TEST(LakeListing, RatesUseThePrintedStepLength)
{
    const TLakeListing l = ReadListing(Fixture("lakes.lst"));
    EXPECT_DOUBLE_EQ(LakeStepLength(l.Times, 0), 1.0);
    EXPECT_DOUBLE_EQ(LakeStepLength(l.Times, 1), 1.5);
    EXPECT_DOUBLE_EQ(LakeStepLength(l.Times, 2), 1.5);  // 4.0 - 2.5
}

TEST(LakeListing, NoStageVolumeMarkerReadsNothing)
{
    // Binary mode keeps the CRLF endings the replacement strings in other tests rely on.
    std::ifstream in(Fixture("lakes.lst"), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    std::size_t at;
    // Every occurrence is replaced. 21 is the length of the marker, and the replacement has the
    // same length, so nothing else in the text shifts.
    while ((at = text.find("STAGE/VOLUME RELATION")) != std::string::npos)
        text.replace(at, 21, "STAGE-VOLUME RELATION");
    const TLakeListing l = ReadListing(TempText("nostage.lst", text));
    // Without the marker the reader finds neither stage/volume tables nor time records, so that
    // marker gates the whole read.
    EXPECT_TRUE(l.StageVolume.empty());
    EXPECT_TRUE(l.Times.empty());
}

// Each case damages one row and expects an exception naming the problem, the temp file's name and
// a line number. Records read before the damaged one stay in the listing. Damage in record 3 keeps
// 2 records, and damage in record 2 keeps 1. The stage/volume tables are read first, so both are
// always kept.
TEST(LakeListing, DamagedRowsNameFileAndLineAndKeepWhatWasRead)
{
    std::ifstream in(Fixture("lakes.lst"), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    struct Case {
        const char* name;
        std::string from, to;
        const char* message;
        std::size_t timesKept;
    } cases[] = {
        // Third record's first-table row loses a value: 6 values.
        {"short.lst", "     1   101.5000      5.30000D+04   1.00000D+03   3.00000E+02",
         "     1   101.5000      5.30000D+04   3.00000E+02", "five or seven values", 2},
        // Second record's second table names another lake.
        {"lakeno.lst", "     2   4.50000E+01   1.50000E+01   6.00000E+01   3.00000E+01\r\n\r\n  LAKE    WATER",
         "     3   4.50000E+01   1.50000E+01   6.00000E+01   3.00000E+01\r\n\r\n  LAKE    WATER", "lake numbers", 1},
        // Text where a number belongs.
        {"text.lst", "     2    51.1000   3.00000E+01", "     2    51.1000   3.0000OE+01", "3.0000OE+01", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string damaged = text;
        const auto at = damaged.find(c.from);
        // Guards against the fixture drifting; without this, a missing substring would test the
        // undamaged file.
        ASSERT_NE(at, std::string::npos);
        damaged.replace(at, c.from.size(), c.to);
        const std::string path = TempText(c.name, damaged);
        TLineReader lines;
        lines.OpenFile(path);
        TLakeListing l;
        // Stays empty when nothing is thrown, so the find checks below fail instead of passing
        // silently.
        std::string message;
        try {
            ReadAquilexLakes(lines, l);
        } catch (const std::exception& e) {
            message = e.what();
        }
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        EXPECT_NE(message.find(c.name), std::string::npos) << message;
        EXPECT_NE(message.find("line "), std::string::npos) << message;
        EXPECT_EQ(l.Times.size(), c.timesKept);
        EXPECT_EQ(l.StageVolume.size(), 2u);
    }
}

// Pelix output is read by fixed field widths, and each lake carries its own list of solutes.
TEST(PelixLakes, FixedWidthFieldsWithSolutesPerLake)
{
    TLineReader lines;
    lines.OpenFile(Fixture("pelix.out"));
    std::vector<TPelixLakeTime> times;
    ReadPelixLakes(lines, times);
    ASSERT_EQ(times.size(), 2u);
    EXPECT_DOUBLE_EQ(times[1].Time, 20.0);
    ASSERT_EQ(times[0].Lakes.size(), 2u);
    const TPelixLakeData& lake2 = times[1].Lakes[1];
    EXPECT_EQ(lake2.LakeNumber, 2);
    EXPECT_DOUBLE_EQ(lake2.LakeVolume, 1.0e5);
    ASSERT_EQ(lake2.Solutes.size(), 2u);
    // Negative values glued to the field before them are cut by width.
    for (int f = 0; f < kPelixSoluteFields; ++f) EXPECT_DOUBLE_EQ(lake2.Solutes[1].Values[f], -20.0 * (f + 1));
    EXPECT_DOUBLE_EQ(times[0].Lakes[0].Solutes[0].Values[7], 8.0);
}

// CutGageValue returns the next value from pos and advances pos, and an empty view ends the loop.
// A sign after a complete exponent starts a new value, as in "1.5E+02-3.0E+00". The minus right
// after E in "1.0E-5" stays in the exponent. A blank line yields no values.
TEST(GageFile, CutsValuesAfterTheExponent)
{
    struct Case {
        const char* text;
        std::vector<std::string> values;
    } cases[] = {
        {"   1.0000E+00 1.1250E+01-2.5000E+02", {"1.0000E+00", "1.1250E+01", "-2.5000E+02"}},
        {"1.5E+02-3.0E+00", {"1.5E+02", "-3.0E+00"}},
        {"  12.5   7 -3", {"12.5", "7", "-3"}},
        {"1.0E-5 2.0", {"1.0E-5", "2.0"}},
        {"   ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> got;
        std::size_t pos = 0;
        for (std::string_view v = CutGageValue(c.text, pos); !v.empty(); v = CutGageValue(c.text, pos))
            got.emplace_back(v);
        EXPECT_EQ(got, c.values);
    }
}

// Words of one name are joined with hyphens. The second header shows that the split is not by
// blank count alone: "Concentration of  Chloride" becomes one name, while "Chloride  Runoff"
// splits.
TEST(GageFile, HeaderJoinsMultiWordNames)
{
    EXPECT_EQ(GageColumnNames("  Stage  Flow  Upstream Flow Concentration  Upstream Flow  GW Head"),
              (std::vector<std::string>{"Stage", "Flow", "Upstream-Flow-Concentration", "Upstream-Flow", "GW-Head"}));
    EXPECT_EQ(
        GageColumnNames("Concentration of  Chloride  Runoff  Concentration Width Ave. Water Content"),
        (std::vector<std::string>{"Concentration-of-Chloride", "Runoff-Concentration", "Width-Ave.-Water-Content"}));
}

// A stream gage with no layer column and no depth profile. Its five names after Time give five
// "name vs. Time" graphs.
TEST(GageFile, StreamGageColumnsGluedValuesAndShortLines)
{
    TGageFile g;
    ReadGageFile(Fixture("stream.ggo"), g);
    // The gage's identity, for the chart title.
    EXPECT_EQ(g.Identity, "GAGE No. 1: K,I,J Coord. = 1, 5, 2; STREAM SEGMENT NO. 1, REACH NO. 3");
    EXPECT_FALSE(g.HasLayer);
    EXPECT_FALSE(g.Profile);
    EXPECT_EQ(g.Names,
              (std::vector<std::string>{"Stage", "Flow", "Conc.", "Upstream-Flow-Concentration", "Rate-Diverted"}));
    ASSERT_EQ(g.Times.size(), 5u);
    EXPECT_DOUBLE_EQ(g.Times[3].Time, 4.0);
    EXPECT_DOUBLE_EQ(g.Times[3].Values[1], -250.0);
    EXPECT_DOUBLE_EQ(g.Times[3].Values[2], -1.0e-3);
    // A line with fewer values than names: the rest are missing, not zero.
    EXPECT_DOUBLE_EQ(g.Times[4].Values[0], 11.5);
    // The short last line fills only its first value, and the rest read as NaN so the chart shows
    // a gap.
    EXPECT_TRUE(std::isnan(g.Times[4].Values[1]));
    const auto graphs = GageGraphTypes(g);
    ASSERT_EQ(graphs.size(), 5u);
    EXPECT_EQ(graphs[3].entry, "Upstream-Flow-Concentration vs. Time");
}

// The lake gage's layer column is dropped, so Values[0] is already the stage.
TEST(GageFile, LayerColumnIsSkipped)
{
    TGageFile g;
    ReadGageFile(Fixture("lake1.lakg"), g);
    EXPECT_EQ(g.Identity, "GAGE No. 2: Lake 1");
    EXPECT_TRUE(g.HasLayer);
    ASSERT_EQ(g.Times.size(), 3u);
    EXPECT_DOUBLE_EQ(g.Times[2].Time, 3.0);
    EXPECT_DOUBLE_EQ(g.Times[2].Values[0], 103.0);  // Stage(H)
}

// In a profile gage only lines that carry a time start a record, and each record's depth rows
// follow. GageValueAtDepth interpolates between neighbouring depths: at 1.5 it takes 0.25 at depth
// 1 and 0.22 at depth 2, giving 0.235. A depth past the deepest row gives NaN.
TEST(GageFile, ProfileGageFullLinePlusDepthRows)
{
    TGageFile g;
    ReadGageFile(Fixture("uzf_profile.uzf1"), g);
    EXPECT_TRUE(g.Profile);
    EXPECT_EQ(g.DepthColumn, 2);
    ASSERT_EQ(g.Times.size(), 2u);  // depths and water contents are never times
    EXPECT_DOUBLE_EQ(g.Times[1].Time, 20.0);
    ASSERT_EQ(g.Times[1].Depths.size(), 3u);  // the time's own line is the first depth
    EXPECT_DOUBLE_EQ(g.Times[1].Depths[0][2], 0.5);
    EXPECT_DOUBLE_EQ(g.Times[1].Depths[2][3], 0.22);
    EXPECT_EQ(GageDepths(g), (std::vector<double>{0.5, 1.0, 2.0}));
    EXPECT_DOUBLE_EQ(GageValueAtDepth(g, g.Times[1], 3, 1.5), 0.235);  // between 1 and 2
    EXPECT_TRUE(std::isnan(GageValueAtDepth(g, g.Times[1], 3, 3.0)));
    const auto graphs = GageGraphTypes(g);
    ASSERT_EQ(graphs.size(), 6u);
    EXPECT_EQ(graphs[4].entry, "WATER-CONTENT at Depth vs. Time");
    EXPECT_EQ(graphs[5].kind, TGageGraph::Profile);
}

// Here the time stands alone on its line and every depth row follows it. The names therefore hold
// no Time column, and only depth and profile graphs are offered.
TEST(GageFile, TimeAloneThenDepthRows)
{
    TGageFile g;
    ReadGageFile(Fixture("sfr_uz.gs1"), g);
    EXPECT_TRUE(g.Profile);
    EXPECT_EQ(g.Names, (std::vector<std::string>{"Depth", "Width-Ave.-Water-Content", "Cell-1-Water-Content"}));
    ASSERT_EQ(g.Times.size(), 2u);
    EXPECT_DOUBLE_EQ(g.Times[1].Time, 15.0);
    ASSERT_EQ(g.Times[1].Depths.size(), 2u);
    EXPECT_DOUBLE_EQ(g.Times[1].Depths[1][0], 0.75);
    EXPECT_DOUBLE_EQ(g.Times[1].Depths[1][2], 0.305);
    // Only depth and profile graphs: the time lines carry no values.
    const auto graphs = GageGraphTypes(g);
    ASSERT_EQ(graphs.size(), 4u);
    EXPECT_EQ(graphs[0].entry, "Width-Ave.-Water-Content at Depth vs. Time");
}

TEST(GageFile, HeaderWithoutDataLineAndWithoutTime)
{
    TGageFile g;
    ReadGageFile(Fixture("segment_et.got"), g);
    EXPECT_EQ(g.Names, (std::vector<std::string>{"KPER", "KSTP", "SEGMENT", "ETww", "ETa", "NULL"}));
    ASSERT_EQ(g.Times.size(), 2u);
    EXPECT_DOUBLE_EQ(g.Times[1].Time, 2.0);
    EXPECT_DOUBLE_EQ(g.Times[1].Values[3], 0.2);

    const std::string bad = TempText("notime.ggo", "\"DATA:  Stage  Flow\"\r\n 1.0 2.0\r\n");
    const std::string message = quillon::testing::MessageOf<ELakeFileError>([&] { ReadGageFile(bad, g); });
    EXPECT_NE(message.find("The gage header has no time column (line 1 of"), std::string::npos) << message;
    EXPECT_EQ(message.find("frmLakePlotUnit"), std::string::npos);
    EXPECT_NE(message.find("notime.ggo"), std::string::npos);
}

TEST(GageFile, TextWhereANumberBelongsNamesTheLine)
{
    const std::string bad = TempText("text.ggo", "\"DATA:  Time  Stage\"\r\n 1.0 2.0\r\n 2.0 abc\r\n 3.0 4.0\r\n");
    TGageFile g;
    const std::string message = quillon::testing::MessageOf<EConvertError>([&] { ReadGageFile(bad, g); });
    EXPECT_NE(message.find("line 3"), std::string::npos) << message;
    EXPECT_EQ(g.Times.size(), 1u);
}

// The second argument selects the graph group. Group 1 writes one stage/area block per lake,
// separated by a blank line, with area -1 written as read. Group 4 puts a blank line after its
// header. Precipitation in group 7 is written undivided. Volume change in group 20 writes the
// unprinted marker, -2147483647, where the record printed none.
TEST(LakeExport, LayoutsOfEveryGraphGroup)
{
    const TLakeListing l = ReadListing(Fixture("lakes.lst"));
    EXPECT_EQ(LakeExportText(l, 1),
              "Lake 1\r\nStage\tArea\r\n100\t0\r\n101\t60000\r\n102\t80000\r\n\r\nLake "
              "2\r\nStage\tArea\r\n50\t-1\r\n51\t-1\r\n");
    EXPECT_EQ(LakeExportText(l, 4), "Time\tDry Lake Cells\r\n\r\n1\t0\r\n2.5\t1\r\n4\t2\r\n");
    // Rates are written as read; unprinted values as the listing's mark.
    EXPECT_EQ(LakeExportText(l, 7),
              "Precipitation\r\nTime\tLake 1\tLake 2\r\n1\t200\t20\r\n2.5\t300\t30\r\n4\t300\t30\r\n");
    EXPECT_EQ(LakeExportText(l, 20),
              "VolumeChange\r\nTime\tLake 1\tLake 2\r\n1\t0\t0\r\n2.5\t-2147483647\t-2147483647\r\n4\t1000\t100\r\n");
}

// Pelix group 0 writes lake volumes, and group 9 writes one column per lake and solute. The
// profile gage export repeats the time on each depth row and leaves the non-depth columns empty.
TEST(LakeExport, PelixAndGageLayouts)
{
    TLineReader lines;
    lines.OpenFile(Fixture("pelix.out"));
    std::vector<TPelixLakeTime> times;
    ReadPelixLakes(lines, times);
    EXPECT_EQ(PelixExportText(times, 0),
              "Lake Volume\r\nTime\tLake 1\tLake 2\r\n10\t100000\t50000\r\n20\t200000\t100000\r\n");
    EXPECT_EQ(
        PelixExportText(times, 9).substr(0, 70),
        std::string("Time\tLake 1; Solute 1\tLake 1; Solute 2\tLake 2; Solute 1\tLake 2; Solute 2\r\n").substr(0, 70));
    EXPECT_NE(PelixExportText(times, 9).find("\r\n20\t18\t180\t-18\t-180\r\n"), std::string::npos);

    TGageFile g;
    ReadGageFile(Fixture("uzf_profile.uzf1"), g);
    const std::string text = GageExportText(g);
    EXPECT_EQ(text.substr(0, text.find("\r\n")), "Time\tGW-HEAD\tUZ-THICKNESS\tDEPTH\tWATER-CONTENT");
    EXPECT_NE(text.find("\r\n10\t91\t10\t0.5\t0.31\r\n10\t\t\t1\t0.25\r\n10\t\t\t2\t0.21\r\n20\t"), std::string::npos)
        << text;
}

// One units line is added above record 1's first table, and another is removed above a second
// table. The reader must still find the rows: stage, ground-water inflow and surface area must
// match the unmodified read for every record and lake.
TEST(LakeListing, TablesWithAHeaderLineMoreOrLess)
{
    std::ifstream in(Fixture("lakes.lst"), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // Record 1: a units line more above the first table; record 2: no units
    // line above the second table.
    const std::string firstHeader =
        "  LAKE      STAGE         VOLUME     VOL. CHANGE     PRECIP     EVAPORATION      RUNOFF\r\n";
    text.insert(text.find(firstHeader) + firstHeader.size(), "                (L)            (L3)           (L3)\r\n");
    const std::string units = "           INFLOW         OUTFLOW          INFLOW         OUTFLOW\r\n";
    text.erase(text.find(units), units.size());
    const TLakeListing l = ReadListing(TempText("offsets.lst", text));
    const TLakeListing expected = ReadListing(Fixture("lakes.lst"));
    ASSERT_EQ(l.Times.size(), 3u);
    for (std::size_t t = 0; t < 3; ++t)
        for (std::size_t k = 0; k < 2; ++k) {
            // Labels the trace as record·10 + lake, so record 2, lake 1 shows as 21.
            SCOPED_TRACE(t * 10 + k);
            EXPECT_EQ(l.Times[t].Lakes[k].Stage, expected.Times[t].Lakes[k].Stage);
            EXPECT_EQ(l.Times[t].Lakes[k].GroundWaterInflow, expected.Times[t].Lakes[k].GroundWaterInflow);
            EXPECT_EQ(l.Times[t].Lakes[k].SurfaceArea, expected.Times[t].Lakes[k].SurfaceArea);
        }
}
