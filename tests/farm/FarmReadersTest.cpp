#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "FixturePaths.h"
#include "TestSupport.h"
#include "common/Errors.h"
#include "farm/reading/FarmReaders.h"

using namespace quillon;

namespace {

std::string Fixture(const std::string& name)
{
    return quillon::test::FixturePath("farm/" + name);
}

// A file `name` with `text` in a folder of its own (its siblings are looked for).
std::string WriteAlone(const std::string& folder, const std::string& name, const std::string& text)
{
    const auto dir = quillon::testing::TestFolder() / folder;
    std::filesystem::create_directories(dir);
    std::ofstream((dir / name).string(), std::ios::binary) << text;
    return (dir / name).string();
}

std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

}  // namespace

TEST(FarmBudgetFile, ColumnKindsFromHeaderWords)
{
    struct Case {
        const char* word;
        int kind;
    } cases[] = {{"Q-p-in", 0},   {"Q-tot-out", 1}, {"Q-in-out", 2}, {"Q-Discrepancy[%]", 3},
                 {"Q-IN-OUT", 2}, {"PER", -1},      {"AREA", -1}};
    for (const Case& c : cases) EXPECT_EQ(FarmBudgetColumnKind(c.word), c.kind) << c.word;
}

TEST(FarmBudgetFile, DetailsWithThreeFarms)
{
    TFarmBudgetFile f;
    ReadFarmBudgetFile(Fixture("FB_DETAILS.OUT"), f);
    EXPECT_EQ(f.Layout, FarmLayoutSource::Header);
    EXPECT_EQ(f.TimeUnit, "TIME");
    EXPECT_EQ(f.Names[0].size(), 9u);
    EXPECT_EQ(f.Names[1].size(), 13u);
    EXPECT_EQ(f.Names[2], std::vector<std::string>{"Q-in-out"});
    EXPECT_EQ(f.Names[3], std::vector<std::string>{"Q-Discrepancy[%]"});
    ASSERT_EQ(f.Farms.size(), 3u);
    EXPECT_EQ(f.Farms[2].FarmNumber, 3);
    ASSERT_EQ(f.Farms[1].Items.size(), 3u);
    const TDetailedFarmBudgetItem& item = f.Farms[1].Items[2];  // farm 2, third time
    EXPECT_DOUBLE_EQ(item.Time, 3.0);
    EXPECT_DOUBLE_EQ(item.Values[0][4], 200 + 4 + 2);
    EXPECT_DOUBLE_EQ(item.Values[1][12], 20 + 12 + 2);
    EXPECT_DOUBLE_EQ(item.Values[3][0], 0.022);
}

TEST(FarmBudgetFile, FarmsMatchedByNumberNotPosition)
{
    TFarmBudgetFile f;
    ReadFarmBudgetFile(Fixture("FB_COMPACT.OUT"), f);
    ASSERT_EQ(f.Farms.size(), 2u);
    EXPECT_EQ(f.Farms[0].FarmNumber, 20);  // order of first appearance
    EXPECT_EQ(f.Farms[1].FarmNumber, 10);
    ASSERT_EQ(f.Farms[1].Items.size(), 2u);
    EXPECT_DOUBLE_EQ(f.Farms[1].Items[1].Values[0][0], 101.0);  // farm 10 at time 2
    EXPECT_DOUBLE_EQ(f.Farms[0].Items[1].Values[0][0], 201.0);
}

TEST(FarmBudgetFile, ChildGridWithoutHeader)
{
    // Beside a farm budget file with a header: its layout.
    TFarmBudgetFile f;
    ReadFarmBudgetFile(Fixture("FB_DETAILS_LGR_CHILD.OUT"), f);
    EXPECT_EQ(f.Layout, FarmLayoutSource::ParentFile);
    EXPECT_EQ(f.LayoutFile, "FB_DETAILS.OUT");
    ASSERT_EQ(f.Farms.size(), 2u);
    EXPECT_EQ(f.Farms[0].Items.size(), 2u);  // the first line is data, not lost
    EXPECT_DOUBLE_EQ(f.Farms[0].Items[0].Time, 0.5);
    EXPECT_EQ(f.Names[1].size(), 13u);

    // Alone: the known layout of that many columns.
    const std::string alone = WriteAlone("child", "FB_DETAILS.OUT", Slurp(Fixture("FB_DETAILS_LGR_CHILD.OUT")));
    ReadFarmBudgetFile(alone, f);
    EXPECT_EQ(f.Layout, FarmLayoutSource::ColumnCount);
    EXPECT_EQ(f.Names[0].size(), 9u);
    EXPECT_DOUBLE_EQ(f.Farms[1].Items[1].Values[2][0], 1845.0 - 351.0);  // farm 2, second time, In - Out
    // An unknown width: numbered columns rather than nothing.
    const std::string odd = WriteAlone("odd", "FB_DETAILS.OUT", "1 1 1.0 1 5.0 6.0\r\n1 1 1.0 2 7.0 8.0\r\n");
    ReadFarmBudgetFile(odd, f);
    EXPECT_EQ(f.Layout, FarmLayoutSource::Generic);
    EXPECT_EQ(f.Names[0], (std::vector<std::string>{"Column-5-in", "Column-6-in"}));
    EXPECT_DOUBLE_EQ(f.Farms[1].Items[0].Values[0][1], 8.0);
}

TEST(FarmBudgetFile, NewerFileWithDateAndActiveColumns)
{
    TFarmBudgetFile f;
    ReadFarmBudgetFile(Fixture("model_fb_details.txt"), f);
    EXPECT_TRUE(f.HasDates);
    EXPECT_EQ(f.Names[0].size(), 3u);
    EXPECT_EQ(f.Names[1].size(), 2u);
    ASSERT_EQ(f.Farms.size(), 2u);
    EXPECT_EQ(f.Farms[1].Items[1].Date, "2001-02-01");
    EXPECT_DOUBLE_EQ(f.Farms[1].Items[1].Values[3][0], 0.2);
}

TEST(FarmBudgetFile, DamagedRowsNameFileAndLine)
{
    const std::string text = Slurp(Fixture("FB_COMPACT.OUT"));
    struct Case {
        const char* name;
        std::string append;
        const char* message;
    } cases[] = {
        {"short.out", "   1   3   3.0000E+00    10   1.0E+02\r\n", "line 6"},
        {"text.out", "   1   3   3.0000E+00    10   1.0E+02 abc 1.0 1.0\r\n", "'abc'"},
        {"farm.out", "   1   3   3.0000E+00    1x   1.0E+02 1.0 1.0 1.0\r\n", "'1x'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = WriteAlone(c.name, c.name, text + c.append);
        TFarmBudgetFile f;
        std::string message;
        try {
            ReadFarmBudgetFile(path, f);
        } catch (const std::exception& e) {
            message = e.what();
        }
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        EXPECT_NE(message.find(c.name), std::string::npos) << message;
        EXPECT_EQ(f.Farms.size(), 2u);  // what was read stays
        EXPECT_EQ(f.Farms[1].Items.size(), 2u);
    }
}

TEST(FarmDemandSupply, ColumnsEfficiencyFlagAndMissingValues)
{
    TFarmDemandSupplyFile f;
    ReadFarmDemandSupplyFile(Fixture("FDS.OUT"), f);
    EXPECT_EQ(f.InitialNames, (std::vector<std::string>{"TFDR-INI", "NR-SWD-INI", "R-SWD-INI", "QREQ-INI"}));
    EXPECT_EQ(f.FinalNames.size(), 4u);
    ASSERT_EQ(f.Farms.size(), 2u);
    const TFarmSupplyDeficiencyItem& item = f.Farms[1].Items[1];
    EXPECT_TRUE(std::isnan(item.OnFarmEfficiency));  // -999: no efficiency
    EXPECT_DOUBLE_EQ(item.DeficiencyFlag, 1);
    EXPECT_DOUBLE_EQ(item.InitialValues[3], 204.0);
    EXPECT_DOUBLE_EQ(item.FinalValues[0], 205.0);
    EXPECT_DOUBLE_EQ(f.Farms[0].Items[2].OnFarmEfficiency, 0.72);
}

TEST(FarmDemandSupply, FlagValuesAreMissing)
{
    for (double v : {-999.0, -2147483647.0, 1e30, -1e30, 3e38}) EXPECT_TRUE(IsFarmFlagValue(v, true)) << v;
    EXPECT_FALSE(IsFarmFlagValue(-999.0, false));
    EXPECT_FALSE(IsFarmFlagValue(0.75, true));
}

TEST(FarmDemandSupply, HeaderWithoutRequiredColumnsIsRefused)
{
    const std::string path =
        WriteAlone("noflag", "FDS.OUT", "PER STP TIME FID OFE TFDR-INI TFDR-FIN\r\n1 1 1.0 1 0.5 1.0 2.0\r\n");
    TFarmDemandSupplyFile f;
    const std::string message = quillon::testing::MessageOf<EFarmFileError>([&] { ReadFarmDemandSupplyFile(path, f); });
    EXPECT_NE(message.find("frmFarmUnit"), std::string::npos);
    EXPECT_NE(message.find("DEF-FLAG"), std::string::npos);
    EXPECT_TRUE(f.Farms.empty());
    EXPECT_TRUE(f.InitialNames.empty());
}

TEST(FarmTable, HeaderWordsMatchedToFields)
{
    EXPECT_EQ(MatchHeaderToFields({"PER", "STP", "TIME", "FARM-WELL", "ID", "FARM", "ID", "Q"}, 6),
              (std::vector<std::string>{"PER", "STP", "TIME", "FARM-WELL-ID", "FARM-ID", "Q"}));
    EXPECT_EQ(MatchHeaderToFields({"A", "B", "C"}, 2), (std::vector<std::string>{"A-B", "C"}));
    EXPECT_EQ(MatchHeaderToFields({"A"}, 2), (std::vector<std::string>{"A", "Column 2"}));
}

TEST(FarmTable, FarmWellsAndSubregions)
{
    TFarmBudgetFile wells;
    ReadFarmTable(Fixture("FWELLS.OUT"), wells);
    EXPECT_EQ(wells.IdName, "FARM-WELL-ID");
    EXPECT_EQ(wells.Names[0], (std::vector<std::string>{"Q-des", "Q-act"}));
    ASSERT_EQ(wells.Farms.size(), 3u);
    EXPECT_EQ(wells.Farms[2].FarmNumber, 201);
    EXPECT_DOUBLE_EQ(wells.Farms[2].Items[1].Time, 2.0);
    EXPECT_DOUBLE_EQ(wells.Farms[2].Items[1].Values[0][1], -201 * 0.9 - 1);

    TFarmBudgetFile wbs;
    ReadFarmTable(Fixture("WBS_WATER_USE.txt"), wbs);
    EXPECT_EQ(wbs.IdName, "WBS");
    EXPECT_EQ(wbs.Names[0], (std::vector<std::string>{"DELT", "DEMAND", "DELIVERY"}));
    EXPECT_TRUE(wbs.HasDates);
    ASSERT_EQ(wbs.Farms.size(), 2u);
    EXPECT_DOUBLE_EQ(wbs.Farms[1].Items[1].Time, 59.0);  // the last column
    EXPECT_DOUBLE_EQ(wbs.Farms[1].Items[1].Values[0][1], 2001.0);
}

TEST(FarmFileKinds, DetectedFromTheFirstLine)
{
    struct Case {
        const char* file;
        FarmFileKind chosen, expected;
    } cases[] = {
        {"FB_DETAILS.OUT", FarmFileKind::DemandSupply, FarmFileKind::Budget},
        {"FDS.OUT", FarmFileKind::Budget, FarmFileKind::DemandSupply},
        {"FB_DETAILS_LGR_CHILD.OUT", FarmFileKind::Budget, FarmFileKind::Budget},
        {"model_fb_details.txt", FarmFileKind::Budget, FarmFileKind::Budget},
        {"FWELLS.OUT", FarmFileKind::Budget, FarmFileKind::Table},
        {"WBS_WATER_USE.txt", FarmFileKind::Table, FarmFileKind::Table},
    };
    for (const Case& c : cases) EXPECT_EQ(DetectFarmFileKind(Fixture(c.file), c.chosen), c.expected) << c.file;
}

TEST(FarmAggregates, SumAndMeanByTime)
{
    TFarmBudgetFile f;
    ReadFarmBudgetFile(Fixture("FB_DETAILS.OUT"), f);
    const auto in = FarmAggregatePoints(f, {0, 2}, FarmColumnKind::In, 1);
    ASSERT_EQ(in.size(), 3u);
    EXPECT_DOUBLE_EQ(in[1].first, 2.0);
    EXPECT_DOUBLE_EQ(in[1].second, (100 + 1 + 1) + (300 + 1 + 1));
    const auto mean = FarmAggregatePoints(f, {0, 2}, FarmColumnKind::Discrepancy, 0);
    EXPECT_DOUBLE_EQ(mean[2].second, (0.012 + 0.032) / 2);
    EXPECT_TRUE(FarmAggregatePoints(f, {}, FarmColumnKind::In, 0).empty());

    // Farms of other rows: times one of them lacks are left out.
    TFarmBudgetFile compact;
    ReadFarmBudgetFile(Fixture("FB_COMPACT.OUT"), compact);
    compact.Farms[1].Items.pop_back();
    const auto partial = FarmAggregatePoints(compact, {0, 1}, FarmColumnKind::In, 0);
    ASSERT_EQ(partial.size(), 1u);
    EXPECT_DOUBLE_EQ(partial[0].second, 200.0 + 100.0);
}
