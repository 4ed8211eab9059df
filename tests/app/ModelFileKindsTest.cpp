/*
 * Checks how DetectModelFileKind sorts files, always through its returned TModelFileKind. For each
 * real file shaped like a known kind, Readings holds exactly one entry with the expected window
 * and source, and LooksLike stays empty. A listing with both budgets and lake tables gives two
 * readings, water budgets before lakes, under the noun "listing". A budget marker placed past the
 * first kKindHeadBytes is still found near the end. Files that no window reads get an empty
 * Readings and a LooksLike phrase, and a path that does not exist throws EInOutError instead of
 * returning a kind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FixturePaths.h"
#include "TestSupport.h"
#include "app/reading/ModelFileKinds.h"
#include "common/Errors.h"

using namespace quillon;

namespace {

// Example files live in the examples folder, two levels above the fixtures folder.
std::string Example(const std::string& relative)
{
    return quillon::test::FixturesDir() + "/../../examples/" + relative;
}

std::string Fixture(const std::string& relative)
{
    return quillon::test::FixturePath(relative);
}

// One expected result: the window the file opens in and the data source number compared with
// Readings[0].Source. The number is -1 for the calibration and Piper files, which the comment
// below says are told by their names.
struct KindCase {
    std::string file;
    ModelWindow window;
    int source;
};

}  // namespace

// One real-shaped file of every kind the windows read, and the window and
// data source it opens in.
TEST(ModelFileKinds, EveryKindOpensInItsWindowAndSource)
{
    const KindCase cases[] = {
        // Listings, by their budget markers.
        {Fixture("budgets/sectab6.sxl"), ModelWindow::WaterBudgets, 0},
        {Example("zone_budget.2.csv"), ModelWindow::WaterBudgets, 0},
        {Example("flow_model.lst"), ModelWindow::WaterBudgets, 1},
        {Fixture("budgets/flow6.lst"), ModelWindow::WaterBudgets, 2},
        {Fixture("budgets/flow6.bud.csv"), ModelWindow::WaterBudgets, 2},
        {Fixture("budgets/pelix.out"), ModelWindow::WaterBudgets, 3},
        {Fixture("budgets/velda_old.lst"), ModelWindow::WaterBudgets, 4},
        {Fixture("budgets/velda.lst"), ModelWindow::WaterBudgets, 5},
        {Example("transport.mls"), ModelWindow::WaterBudgets, 6},
        {Fixture("budgets/O.bal.korva"), ModelWindow::WaterBudgets, 7},
        {Fixture("budgets/mareva.lst"), ModelWindow::WaterBudgets, 8},
        {Fixture("budgets/briska.lst"), ModelWindow::WaterBudgets, 9},
        // Arrays and observation outputs.
        {Example("hydrographs/heads.bhd"), ModelWindow::Hydrographs, 0},
        {Example("hydrographs/drawdown.bdn"), ModelWindow::Hydrographs, 0},
        {Example("hydrographs/heads.fhd"), ModelWindow::Hydrographs, 0},
        {Example("hydrographs/observations.mto"), ModelWindow::Hydrographs, 1},
        {Example("hydrographs/concentration.ucn"), ModelWindow::Hydrographs, 2},
        {Example("hydrographs/observations.oba"), ModelWindow::Hydrographs, 3},
        {Example("hydrographs/listing.d6"), ModelWindow::Hydrographs, 4},
        {Example("hydrographs/velda2d.obs"), ModelWindow::Hydrographs, 5},
        {Example("hydrographs/velda21.obs"), ModelWindow::Hydrographs, 6},
        {Example("hydrographs/wells.kel_out"), ModelWindow::Hydrographs, 7},
        {Example("hydrographs/obs_heads.csv"), ModelWindow::Hydrographs, 8},
        {Example("hydrographs/obs_heads.bin"), ModelWindow::Hydrographs, 8},
        {Example("hydrographs/stream_obs.txt"), ModelWindow::Hydrographs, 9},
        {Fixture("hydrographs/transport_mass.mas"), ModelWindow::Hydrographs, 9},
        // Cell budgets and zeta surfaces, newer and older layouts.
        {Example("cellbudgets/model.cbc"), ModelWindow::CellFlows, 1},
        {Example("cellbudgets/model.zta"), ModelWindow::CellFlows, 1},
        {Example("cellbudgets/old.bud"), ModelWindow::CellFlows, 0},
        // Gage and unsaturated-zone files.
        {Example("lakes/stream_reach.ggo"), ModelWindow::Lakes, 2},
        {Example("lakes/uzf_cell.uzf1"), ModelWindow::Lakes, 2},
        {Fixture("lakes/lake1.lakg"), ModelWindow::Lakes, 2},
        // Lake tables without budgets.
        {Example("lakes/lake_model.lst"), ModelWindow::Lakes, 0},
        // Farm tables.
        {Example("farm/FB_DETAILS.OUT"), ModelWindow::Farm, 1},
        {Fixture("farm/FB_COMPACT.OUT"), ModelWindow::Farm, 1},
        {Fixture("farm/FB_DETAILS_LGR_CHILD.OUT"), ModelWindow::Farm, 1},
        {Example("farm/FDS.OUT"), ModelWindow::Farm, 2},
        {Example("farm/FARM_WELLS.txt"), ModelWindow::Farm, 3},
        {Fixture("farm/SFR_FLOW.txt"), ModelWindow::Farm, 3},
        {Fixture("farm/WATER_USE_SUMMARY.txt"), ModelWindow::Farm, 3},
        // By their names.
        {Example("calibration/run1._os"), ModelWindow::Calibration, -1},
        {Example("calibration/run1._mcmc_par1"), ModelWindow::Calibration, -1},
        {Example("piper/water_types.pgr"), ModelWindow::Piper, -1},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.file);
        const TModelFileKind kind = DetectModelFileKind(c.file);
        // Exactly one reading is required. On failure the message shows the second reading's What
        // when there are more than one, or the LooksLike phrase when there are none, so the log
        // says what was detected instead.
        ASSERT_EQ(kind.Readings.size(), 1u) << (kind.Readings.size() > 1 ? kind.Readings[1].What : kind.LooksLike);
        EXPECT_EQ(kind.Readings[0].Window, c.window);
        EXPECT_EQ(kind.Readings[0].Source, c.source) << kind.Readings[0].SourceName;
        // LooksLike is filled only for files that no window reads, so every readable case must
        // leave it empty.
        EXPECT_TRUE(kind.LooksLike.empty());
    }
}

// A flow listing with budgets and lake tables is read by two windows; a
// listing whose budget is only printed past the part looked at at the start
// is still told by its end.
TEST(ModelFileKinds, ListingsReadByTwoWindowsNameBoth)
{
    // The fixture holds both volumetric budgets and lake budgets. Order matters: the water-budget
    // reading comes first and the lake reading second, each with its own source and What phrase.
    const TModelFileKind lakes = DetectModelFileKind(Fixture("app/lakes_and_budgets.lst"));
    ASSERT_EQ(lakes.Readings.size(), 2u);
    EXPECT_EQ(lakes.Readings[0].Window, ModelWindow::WaterBudgets);
    EXPECT_EQ(lakes.Readings[0].Source, 1);
    EXPECT_EQ(lakes.Readings[0].What, "volumetric budgets");
    EXPECT_EQ(lakes.Readings[1].Window, ModelWindow::Lakes);
    EXPECT_EQ(lakes.Readings[1].Source, 0);
    EXPECT_EQ(lakes.Readings[1].What, "lake budgets");
    // Noun names the file in the question asked when two windows fit, "This listing holds … open
    // it in Water Budgets or in Lakes?".
    EXPECT_EQ(lakes.Noun, "listing");

    quillon::testing::ScratchFolder folder;
    // The filler lines have no budget marker. The loop stops only once the text is at least
    // kKindHeadBytes + kKindTailBytes long, so the budget line appended after it lies wholly
    // outside the head that is read first. Detection passes only if the file's end is examined as
    // well.
    std::string text = " AQUILEX-2005 listing\n";
    while (text.size() < kKindHeadBytes + kKindTailBytes) text += " INPUT ECHO OF LAYER 1 ARRAY   1.0 1.0 1.0 1.0\n";
    text += "  VOLUMETRIC BUDGET FOR ENTIRE MODEL AT END OF TIME STEP  1 IN STRESS PERIOD  1\n";
    const TModelFileKind late = DetectModelFileKind(folder.Write("late.lst", text));
    ASSERT_EQ(late.Readings.size(), 1u);
    EXPECT_EQ(late.Readings[0].Window, ModelWindow::WaterBudgets);
    // Source 1 is the same source the flow listing example gets in the first test, so a late
    // marker gives the same reading as an early one.
    EXPECT_EQ(late.Readings[0].Source, 1);
}

// Files no window reads say what they look like; a missing file is an error.
TEST(ModelFileKinds, ForeignFilesSayWhatTheyLookLike)
{
    quillon::testing::ScratchFolder folder;
    const struct {
        std::string name, bytes, looks;
    } cases[] = {
        {"notes.txt", "\nDear modeller,\nthe run is done.\n", "text beginning \"Dear modeller,\""},
        {"chart.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "a PNG image"},
        {"report.pdf", "%PDF-1.7\n%\xe2\xe3\xcf\xd3\n", "a PDF document"},
        {"empty.lst", "", "an empty file"},
        // Two letters that mark a binary kind do not make text binary.
        {"wells.txt", "MZ 12 wells\n", "text beginning \"MZ 12 wells\""},
        {"noise.dat", std::string("\x01\x02\x03\x04\0\0\x07\x08", 8), "binary data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TModelFileKind kind = DetectModelFileKind(folder.Write(c.name, c.bytes));
        EXPECT_TRUE(kind.Readings.empty());
        EXPECT_EQ(kind.LooksLike, c.looks);
    }
    // A missing path is an error and not a kind: the call throws and returns no LooksLike phrase.
    EXPECT_THROW(DetectModelFileKind(folder.Path("missing.lst")), EInOutError);
}
