/*
 * Tests the text observation readers for MT3DMS, Transix and Velda output files, and the text
 * helpers the Velda readers use. Cell-based formats fill TCellObservations with cells and time
 * records. Velda formats fill TVeldaObservations with node names, variables and node blocks of
 * records. The result objects are reused across calls, so the later checks also show what a failed
 * or cancelled read leaves behind. Most inputs are fixtures; short temporary files cover empty,
 * cut and cancelled reads.
 */
#include <gtest/gtest.h>
#include "FixturePaths.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include "TestSupport.h"
#include "arrays/CellObservations.h"
#include "arrays/VeldaObservations.h"
#include "common/Errors.h"

using namespace quillon;
using quillon::testing::TempText;

namespace {

// Resolves a name under the arrays fixture folder.
std::string Fixture(const char* name)
{
    return quillon::test::FixturePath(std::string("arrays/") + name);
}

}  // namespace

// observations.mto: two location lines (one with two groups), values running
// over a line break, words after the last value, a D exponent.
TEST(Mt3dObservations, LocationsAndRecords)
{
    TCellObservations obs;
    ReadMt3dObservationFile(Fixture("observations.mto"), obs);
    ASSERT_EQ(obs.Cells.size(), 3u);
    // Cells are (layer, row, column); the second cell comes from the second group on the first
    // location line.
    EXPECT_EQ(obs.Cells[0].Layer, 1);
    EXPECT_EQ(obs.Cells[0].Row, 2);
    EXPECT_EQ(obs.Cells[0].Column, 3);
    EXPECT_EQ(obs.Cells[1].Column, 7);
    EXPECT_EQ(obs.Cells[2].Layer, 2);
    EXPECT_EQ(obs.Cells[2].Column, 16);
    ASSERT_EQ(obs.Records.size(), 3u);
    EXPECT_EQ(obs.Records[0].Time, 10);
    EXPECT_EQ(obs.Records[0].Values, (std::vector<double>{1.5, 2.5, 3.5}));
    EXPECT_EQ(obs.Records[1].Values, (std::vector<double>{1.6, 2.6, 3.6}));
    EXPECT_EQ(obs.Records[2].Values, (std::vector<double>{0.17, 2.7, 3.7}));
    // Records were found, so the result is not marked empty.
    EXPECT_FALSE(obs.Empty);

    // A heading alone marks the result empty.
    std::string empty = TempText("quillon_empty.mto", " STEP   TOTAL TIME\n");
    ReadMt3dObservationFile(empty, obs);
    EXPECT_TRUE(obs.Empty);

    // A record cut short keeps the records before it.
    std::string cut = TempText("quillon_cut.mto", " T\n" + std::string(19, ' ') +
                                                      "   1   1   1     1   1   2\n"
                                                      "     1  1.0  5 6\n     2  2.0  7\n");
    // The two location groups name two cells, but the second record gives one value, so the read
    // fails, naming the file.
    try {
        ReadMt3dObservationFile(cut, obs);
        FAIL();
    } catch (const EInOutError& e) {
        EXPECT_NE(std::string(e.what()).find("quillon_cut.mto"), std::string::npos);
    }
    // The complete first record stays in the result.
    EXPECT_EQ(obs.Records.size(), 1u);

    // Cancelling before the records.
    Feedback cancel{nullptr, [] { return true; }};
    // Cancel answers true at once, so the read stops before all records are in.
    ReadMt3dObservationFile(Fixture("observations.mto"), obs, &cancel);
    EXPECT_TRUE(obs.Cancelled);
    EXPECT_LT(obs.Records.size(), 3u);
    std::filesystem::remove(empty);
    std::filesystem::remove(cut);
}

TEST(TransixObservations, CellsFromTheThirdLineAndHeadConcentrationPairs)
{
    TCellObservations obs;
    ReadTransixObservationFile(Fixture("observations.oba"), obs);
    ASSERT_EQ(obs.Cells.size(), 2u);
    EXPECT_EQ(obs.Cells[1].Layer, 2);
    EXPECT_EQ(obs.Cells[1].Row, 10);
    EXPECT_EQ(obs.Cells[1].Column, 4);
    ASSERT_EQ(obs.Records.size(), 2u);
    // Values alternate per cell: the first cell's pair, then the second cell's.
    EXPECT_EQ(obs.Records[0].Values, (std::vector<double>{10.5, 0.1, 11.5, 0.2}));
    EXPECT_EQ(obs.Records[1].Time, 2.0);
    EXPECT_EQ(obs.Records[1].Values, (std::vector<double>{10.6, 0.15, 11.6, 0.25}));
}

// listing.d6: two node blocks, variables in capitals.
TEST(VeldaObservations, ListingWithTwoBlocks)
{
    TVeldaObservations obs;
    ReadVeldaListingFile(Fixture("listing.d6"), obs);
    ASSERT_TRUE(obs.Found);
    EXPECT_EQ(obs.Nodes, (std::vector<std::string>{"12", "15", "20"}));
    // Names keep the case they have in the file.
    EXPECT_EQ(obs.Variables, (std::vector<std::string>{"PRESSURE", "CONCENTRATION", "Equivalent Head"}));
    EXPECT_EQ(obs.PressureIndex, 0);
    EXPECT_EQ(obs.EquivalentHeadIndex, 2);
    ASSERT_EQ(obs.Blocks.size(), 2u);
    EXPECT_EQ(obs.Blocks[1].FirstNode, 2);
    EXPECT_EQ(obs.Blocks[1].NodeCount, 1);
    ASSERT_EQ(obs.Blocks[0].Records.size(), 2u);
    const TVeldaRecord& r = obs.Blocks[0].Records[1];
    EXPECT_EQ(r.TimeStep, "2");
    EXPECT_EQ(r.Time, 200);
    // Six values are three variables for each of two nodes.
    ASSERT_EQ(r.Values.size(), 6u);
    EXPECT_EQ(r.Values[0], 1.1e4);
    EXPECT_EQ(r.Values[1], 0.55);
    // Checked with isnan, since NaN never compares equal.
    EXPECT_TRUE(std::isnan(r.Values[2]));
    EXPECT_EQ(r.Values[3], 2.1e4);
    ASSERT_EQ(obs.Blocks[1].Records.size(), 2u);  // ends at the "1" line
    EXPECT_EQ(obs.Blocks[1].Records[1].Values[1], 0.75);

    std::string none = TempText("quillon_none.d6", "no observations here\n");
    // No observation data: Found turns false on the reused object.
    ReadVeldaListingFile(none, obs);
    EXPECT_FALSE(obs.Found);
    std::filesystem::remove(none);
}

TEST(VeldaObservations, TwoDThreeDFile)
{
    TVeldaObservations obs;
    ReadVeldaObservationFile(Fixture("velda2d.obs"), obs);
    ASSERT_TRUE(obs.Found);
    EXPECT_EQ(obs.Nodes, (std::vector<std::string>{"5", "9"}));
    EXPECT_EQ(obs.Elevations, (std::vector<std::string>{"2.0", "4.5"}));  // 2D: the y value
    EXPECT_EQ(obs.Variables, (std::vector<std::string>{"Pressure", "Concentration", "Equivalent Head"}));
    ASSERT_EQ(obs.Blocks.size(), 1u);
    const auto& records = obs.Blocks[0].Records;
    ASSERT_EQ(records.size(), 2u);    // the blank line is skipped; nothing after the end marker
    EXPECT_EQ(records[1].Time, 200);  // "2.0d+02"
    EXPECT_EQ(records[1].Values[3], 210);
    EXPECT_EQ(records[1].Values[4], 0.21);
}

TEST(VeldaObservations, Version21File)
{
    TVeldaObservations obs;
    ReadVelda21ObservationFile(Fixture("velda21.obs"), obs);
    ASSERT_TRUE(obs.Found);
    EXPECT_EQ(obs.Nodes, (std::vector<std::string>{"OBS_A", "OBS_B"}));
    ASSERT_EQ(obs.Coordinates.size(), 2u);
    EXPECT_TRUE(obs.Coordinates[0].Is3D);
    // Version 2.1 gives each name a coordinate; here both are 3D.
    EXPECT_EQ(obs.Coordinates[1].Z, 6.5);
    EXPECT_EQ(obs.Elevations, (std::vector<std::string>{"3.0", "6.5"}));  // 3D: the z value
    EXPECT_EQ(obs.Variables, (std::vector<std::string>{"Pressure", "Saturation", "Equivalent Head"}));
    const auto& records = obs.Blocks[0].Records;
    ASSERT_EQ(records.size(), 2u);  // two lines per record; the half record at the end is left
    EXPECT_EQ(records[0].Values[0], 100);
    EXPECT_EQ(records[0].Values[3], 200);
    EXPECT_EQ(records[0].Values[4], 0.9);
    EXPECT_EQ(records[1].Values[4], 0.85);
}

TEST(VeldaObservations, TextHelpers)
{
    std::string s = "   NODE  12   NODE 15 ", token;
    // Takes the token between the two markers and leaves the rest from the next marker on.
    SplitOffToken(s, "NODE", token, "NODE");
    EXPECT_EQ(token, "12");
    EXPECT_EQ(s, "NODE 15");
    SplitOffToken(s, "NODE", token, "NODE");
    EXPECT_EQ(token, "15");
    EXPECT_EQ(s, "");
    s = "1  2.5 x";
    // An empty start marker takes the token from the front, split at a blank.
    SplitOffToken(s, "", token, " ");
    EXPECT_EQ(token, "1");
    EXPECT_EQ(s, "2.5 x");

    std::vector<std::string> lines = {"a", "b marker", "c", "marker d"};
    // The search starts at the given index inclusive and returns -1 when no line from there
    // matches, including a start past the last line.
    EXPECT_EQ(FindLineContaining("marker", 0, lines), 1);
    EXPECT_EQ(FindLineContaining("marker", 2, lines), 3);
    EXPECT_EQ(FindLineContaining("marker", 4, lines), -1);
    EXPECT_EQ(FindLineContaining("zzz", 0, lines), -1);

    // Each parenthesised group is one point; a D exponent is accepted and two values make a 2D
    // point.
    TVeldaCoordArray c = ParseVeldaCoordinates("(1.0, 2D+00) (3,4)");
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].Y, 2);
    EXPECT_FALSE(c[1].Is3D);
    // Mixing 2D and 3D points or giving one value fails the assertion, while a non-number fails
    // conversion.
    EXPECT_THROW(ParseVeldaCoordinates("(1,2) (1,2,3)"), EAssertionFailed);
    EXPECT_THROW(ParseVeldaCoordinates("(1)"), EAssertionFailed);
    EXPECT_THROW(ParseVeldaCoordinates("(1, x)"), EConvertError);
}
