/*
 * Exercises the farm output readers against fixture files and against files written into scratch
 * folders. ReadFarmBudgetFile, ReadFarmDemandSupplyFile and ReadFarmTable fill file objects. Their
 * Names are grouped by column kind, and their Farms hold one Items entry per time. A header-less
 * file takes its layout from a sibling in the same folder, from a layout known for its column
 * count, or from numbered columns, and Layout records which. DetectFarmFileKind picks the reader
 * from the file itself. The column-kind, header-matching, flag-value, aggregate and ISO-date
 * helpers are also checked directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "FixturePaths.h"
#include "TestSupport.h"
#include "common/Errors.h"
#include "common/TextUtil.h"
#include "farm/reading/FarmReaders.h"
#include "farm/reading/FarmTableColumns.h"

using namespace quillon;

namespace {

// Builds the path of a fixture inside the farm fixture folder.
std::string Fixture(const std::string& name)
{
    return quillon::test::FixturePath("farm/" + name);
}

// A file `name` with `text` in a folder of its own (its siblings are looked for).
std::string WriteAlone(const std::string& folder, const std::string& name, const std::string& text)
{
    // Each caller passes its own subfolder, so a sibling lookup sees only this file. The temporary
    // stream is flushed and closed at the end of its statement, before the path is returned.
    const auto dir = quillon::testing::TestFolder() / folder;
    std::filesystem::create_directories(dir);
    std::ofstream((dir / name).string(), std::ios::binary) << text;
    return (dir / name).string();
}

std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file in binary so CR LF endings survive. The extra parentheses keep the
    // declaration from parsing as a function.
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

}  // namespace

TEST(FarmBudgetFile, ColumnKindsFromHeaderWords)
{
    // Kinds index the Names groups: 0 In, 1 Out, 2 In minus Out, 3 Discrepancy, and -1 for words
    // that are not value columns. Matching ignores case, as "Q-IN-OUT" shows.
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
    // The file carries its own header, so Layout is Header. Names then hold 9 In and 13 Out
    // columns and one column each of the last two kinds.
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
    // Values is indexed by kind, then by column within the kind: [0][4] is the fifth In column,
    // and [1][12] is the thirteenth and last Out column.
    EXPECT_DOUBLE_EQ(item.Values[0][4], 200 + 4 + 2);
    EXPECT_DOUBLE_EQ(item.Values[1][12], 20 + 12 + 2);
    EXPECT_DOUBLE_EQ(item.Values[3][0], 0.022);
}

TEST(FarmBudgetFile, FarmsMatchedByNumberNotPosition)
{
    TFarmBudgetFile f;
    ReadFarmBudgetFile(Fixture("FB_COMPACT.OUT"), f);
    ASSERT_EQ(f.Farms.size(), 2u);
    // Farms are ordered by first appearance in the file, and each row is attached to its farm by
    // the number in the row.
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
    // The child file has no header. FB_DETAILS.OUT beside it supplies the names, and LayoutFile
    // records that sibling's name.
    EXPECT_EQ(f.Layout, FarmLayoutSource::ParentFile);
    EXPECT_EQ(f.LayoutFile, "FB_DETAILS.OUT");
    ASSERT_EQ(f.Farms.size(), 2u);
    // Because there is no header, the first line must be taken as a data row.
    EXPECT_EQ(f.Farms[0].Items.size(), 2u);  // the first line is data, not lost
    EXPECT_DOUBLE_EQ(f.Farms[0].Items[0].Time, 0.5);
    EXPECT_EQ(f.Names[1].size(), 13u);

    // Alone: the known layout of that many columns.
    const std::string alone = WriteAlone("child", "FB_DETAILS.OUT", Slurp(Fixture("FB_DETAILS_LGR_CHILD.OUT")));
    // A copy under the sibling's own name, alone in a folder, has no sibling to borrow from. Its
    // width then selects a known layout.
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
    // This file has date and active columns: HasDates is set and each item keeps its date as text.
    EXPECT_TRUE(f.HasDates);
    EXPECT_EQ(f.Names[0].size(), 3u);
    EXPECT_EQ(f.Names[1].size(), 2u);
    ASSERT_EQ(f.Farms.size(), 2u);
    EXPECT_EQ(f.Farms[1].Items[1].Date, "2001-02-01");
    EXPECT_DOUBLE_EQ(f.Farms[1].Items[1].Values[3][0], 0.2);
}

TEST(FarmBudgetFile, DamagedRowsNameFileAndLine)
{
    // Each case appends one bad line, the sixth, to the valid FB_COMPACT.OUT text: a row short of
    // columns, a non-number value, or a non-number farm. The message must name the file and either
    // the line or the offending word in quotes.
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
        // Each case writes into its own folder, so no sibling can supply a layout.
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
        // The rows read before the bad line remain in the file object after the exception.
        EXPECT_EQ(f.Farms.size(), 2u);  // what was read stays
        EXPECT_EQ(f.Farms[1].Items.size(), 2u);
    }
}

TEST(FarmDemandSupply, ColumnsEfficiencyFlagAndMissingValues)
{
    TFarmDemandSupplyFile f;
    ReadFarmDemandSupplyFile(Fixture("FDS.OUT"), f);
    // The -INI and -FIN columns go to separate name lists, while efficiency and the deficiency
    // flag are fields of their own.
    EXPECT_EQ(f.InitialNames, (std::vector<std::string>{"TFDR-INI", "NR-SWD-INI", "R-SWD-INI", "QREQ-INI"}));
    EXPECT_EQ(f.FinalNames.size(), 4u);
    ASSERT_EQ(f.Farms.size(), 2u);
    const TFarmSupplyDeficiencyItem& item = f.Farms[1].Items[1];
    EXPECT_TRUE(std::isnan(item.OnFarmEfficiency));  // -999: no efficiency
    EXPECT_DOUBLE_EQ(item.DeficiencyFlag, 1);
    // InitialValues follows InitialNames order, so [3] is QREQ-INI.
    EXPECT_DOUBLE_EQ(item.InitialValues[3], 204.0);
    EXPECT_DOUBLE_EQ(item.FinalValues[0], 205.0);
    EXPECT_DOUBLE_EQ(f.Farms[0].Items[2].OnFarmEfficiency, 0.72);
}

TEST(FarmDemandSupply, FlagValuesAreMissing)
{
    // With the second argument true, -999, -2147483647, ±1e30 and 3e38 all count as missing. With
    // false, -999 is an ordinary value.
    for (double v : {-999.0, -2147483647.0, 1e30, -1e30, 3e38}) EXPECT_TRUE(IsFarmFlagValue(v, true)) << v;
    EXPECT_FALSE(IsFarmFlagValue(-999.0, false));
    EXPECT_FALSE(IsFarmFlagValue(0.75, true));
}

TEST(FarmDemandSupply, HeaderWithoutRequiredColumnsIsRefused)
{
    const std::string path =
        WriteAlone("noflag", "FDS.OUT", "PER STP TIME FID OFE TFDR-INI TFDR-FIN\r\n1 1 1.0 1 0.5 1.0 2.0\r\n");
    TFarmDemandSupplyFile f;
    // The header lacks DEF-FLAG. The error caught must name that column and frmFarmUnit, and the
    // refused file leaves no farms or names behind.
    const std::string message = quillon::testing::MessageOf<EFarmFileError>([&] { ReadFarmDemandSupplyFile(path, f); });
    EXPECT_NE(message.find("frmFarmUnit"), std::string::npos);
    EXPECT_NE(message.find("DEF-FLAG"), std::string::npos);
    EXPECT_TRUE(f.Farms.empty());
    EXPECT_TRUE(f.InitialNames.empty());
}

TEST(FarmTable, HeaderWordsMatchedToFields)
{
    // Header words are joined until their count matches the field count: FARM-WELL and ID become
    // FARM-WELL-ID. Surplus words join the first fields with '-', and missing ones get "Column n"
    // names, numbered from 1.
    EXPECT_EQ(MatchHeaderToFields({"PER", "STP", "TIME", "FARM-WELL", "ID", "FARM", "ID", "Q"}, 6),
              (std::vector<std::string>{"PER", "STP", "TIME", "FARM-WELL-ID", "FARM-ID", "Q"}));
    EXPECT_EQ(MatchHeaderToFields({"A", "B", "C"}, 2), (std::vector<std::string>{"A-B", "C"}));
    EXPECT_EQ(MatchHeaderToFields({"A"}, 2), (std::vector<std::string>{"A", "Column 2"}));
}

TEST(FarmTable, FarmWellsAndSubregions)
{
    TFarmBudgetFile wells;
    ReadFarmTable(Fixture("FWELLS.OUT"), wells);
    // Each well is an entry in Farms, numbered by its ID. IdName records the key column, and
    // Values[0] holds the remaining table columns.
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
    // In this table the time comes from the last column, and dates are present as well.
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
    // The second argument is the kind chosen by the user. A recognisable file overrides it, while
    // a header-less budget child opened as a budget stays a budget.
    for (const Case& c : cases) EXPECT_EQ(DetectFarmFileKind(Fixture(c.file), c.chosen), c.expected) << c.file;
}

TEST(FarmAggregates, SumAndMeanByTime)
{
    TFarmBudgetFile f;
    ReadFarmBudgetFile(Fixture("FB_DETAILS.OUT"), f);
    // Farms 0 and 2 are positions in Farms, not farm numbers. For each time, In values are summed,
    // Discrepancy values are averaged, and an empty farm list gives no points.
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
    // Dropping farm 10's last item leaves a time only farm 20 has. That time is skipped, leaving
    // one point: 200 + 100 at the first time.
    compact.Farms[1].Items.pop_back();
    const auto partial = FarmAggregatePoints(compact, {0, 1}, FarmColumnKind::In, 0);
    ASSERT_EQ(partial.size(), 1u);
    EXPECT_DOUBLE_EQ(partial[0].second, 200.0 + 100.0);
}

TEST(FarmTableColumns, PickedByWholeNames)
{
    // kNoColumn marks a missing time or date column. Keys lists the ID columns whose values name a
    // series, and is empty when there are none.
    constexpr std::size_t no = kNoColumn;
    struct Case {
        const char* what;
        const char* header;
        std::size_t time, date;
        std::vector<std::size_t> keys;
    } cases[] = {
        {"farm wells", "PER STP DAYS FWELL FID LAY ROW COL GRID RATE", 2, no, {3}},
        {"farm wells, two-word IDs", "PER STP TIME FARM-WELL-ID FARM-ID LAY ROW COL Q-des Q-act", 2, no, {3}},
        {"deliveries from streams", "PER STP TIME FID SEG RCH ISRD Q-SRD", 2, no, {3, 4, 5}},
        {"water use", "DATE_START PER STP WBS DEMAND DELIVERY", no, 0, {3}},
        {"land use", "PER STP DYEAR DATE_START FID CROP AREA", 2, 3, {4, 5}},
        {"stream budget", "PER STP DELT SIMTIME PRECIP ET RUNOFF FLOW_IN FLOW_OUT", 3, no, {}},
        {"stream flow", "PER STP TOTIM SEG RCH FLOW_IN FLOW_OUT WIDTH_STREAM DEPTH_STREAM", 2, no, {3, 4}},
        {"demand-supply", "PER STP TIME FID OFE TFDR-INI TFDR-FIN DEF-FLAG", 2, no, {3}},
        {"detailed budget", "PER STP TIME FID Q-p-in Q-tot-in Q-tot-out Q-in-out Q-Discrepancy[%]", 2, no, {3}},
        {"detailed budget with dates", "PER STP TIME FID Q-tot-in Q-Discrepancy[%] DATE_START ACTIVE", 2, 6, {3}},
        {"time with a unit", "KPER KSTP SIMTIME(DAYS) WELLID Q[L3/T]", 2, no, {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> names;
        for (std::string_view w : quillon::SplitWords(c.header)) names.emplace_back(w);
        const TFarmTableColumns picked = PickFarmTableColumns(names);
        EXPECT_EQ(picked.Time, c.time);
        EXPECT_EQ(picked.Date, c.date);
        EXPECT_EQ(picked.Keys, c.keys);
    }
    // Names are matched whole, so GRID, RIDGE and IDEAL are not IDs even though they contain ID.
    // DELT and the time-step names are not times, whereas SIMTIME(DAYS) is a time despite its
    // unit.
    for (const char* notId : {"GRID", "WIDTH_STREAM", "IDEAL", "RIDGE", "Q-in-tot"})
        EXPECT_FALSE(IsIdColumnName(notId)) << notId;
    for (const char* notTime : {"DELT", "TIMESTEP", "TIME_STEP_LENGTH", "RUNTIME"})
        EXPECT_FALSE(IsTimeColumnName(notTime)) << notTime;
    double days = 0;
    // Days count from 1970-01-01: forty years with ten leap days give 14600 + 10 = 14610. Adding
    // January's 31 days and half a day gives 14641.5. Month 13 and a plain number are refused.
    ASSERT_TRUE(IsoDateToDays("2010-01-01T00:00:00", days));
    EXPECT_DOUBLE_EQ(days, 14610.0);
    ASSERT_TRUE(IsoDateToDays("2010-02-01T12:00:00", days));
    EXPECT_DOUBLE_EQ(days, 14641.5);
    EXPECT_FALSE(IsoDateToDays("2010-13-01", days));
    EXPECT_FALSE(IsoDateToDays("31.0", days));
}

TEST(FarmTable, ModelTablesGiveOneSeriesPerIdAgainstTime)
{
    struct Point {
        // row indexes Farms, item indexes that entry's Items, and column indexes Values[0].
        std::size_t row, item, column;
        double time, value;
    };
    struct Case {
        const char* file;
        const char* idName;
        std::vector<std::string> labels;
        std::vector<std::string> columns;
        Point point;
    } cases[] = {
        // The well names the series; its farm, layer, row, column and node are not charted.
        {"FARM_WELLS_BYWELL.txt", "FWELL", {"FWELL 101", "FWELL 102", "FWELL 201"}, {"RATE"}, {2, 1, 0, 59.0, -75.0}},
        // The delivery flag is a column, never the time.
        {"FARM_DELIVERIES_SFR.txt",
         "FID SEG RCH",
         {"FID 1 SEG 3 RCH 2", "FID 2 SEG 4 RCH 1"},
         {"ISRD", "Q-SRD"},
         {1, 1, 1, 59.0, 250.0}},
        // Timed by their start dates only: days of the dates.
        {"WATER_USE_SUMMARY.txt", "WBS", {"WBS 1", "WBS 2"}, {"DEMAND", "DELIVERY"}, {1, 1, 1, 14641.0, 1900.0}},
        // No ID: one series per budget column, not one per time step.
        {"SFR_BUDGET.txt", "", {""}, {"DELT", "PRECIP", "ET", "RUNOFF", "FLOW_IN", "FLOW_OUT"}, {0, 2, 4, 93.0, 420.0}},
        {"SFR_FLOW.txt",
         "SEG RCH",
         {"SEG 1 RCH 1", "SEG 1 RCH 2", "SEG 2 RCH 1"},
         {"FLOW_IN", "FLOW_OUT", "WIDTH_STREAM", "DEPTH_STREAM"},
         {1, 1, 2, 2.0, 2.3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Every table is detected as a table even when a budget was chosen.
        EXPECT_EQ(DetectFarmFileKind(Fixture(c.file), FarmFileKind::Budget), FarmFileKind::Table);
        TFarmBudgetFile t;
        ReadFarmTable(Fixture(c.file), t);
        EXPECT_EQ(t.IdName, c.idName);
        std::vector<std::string> labels;
        for (const TDetailedFarmBudget& f : t.Farms) labels.push_back(f.Label);
        EXPECT_EQ(labels, c.labels);
        EXPECT_EQ(t.Names[0], c.columns);
        ASSERT_LT(c.point.row, t.Farms.size());
        ASSERT_LT(c.point.item, t.Farms[c.point.row].Items.size());
        const TDetailedFarmBudgetItem& item = t.Farms[c.point.row].Items[c.point.item];
        EXPECT_DOUBLE_EQ(item.Time, c.point.time);
        ASSERT_LT(c.point.column, item.Values[0].size());
        EXPECT_DOUBLE_EQ(item.Values[0][c.point.column], c.point.value);
    }
    TFarmBudgetFile dated;
    ReadFarmTable(Fixture("WATER_USE_SUMMARY.txt"), dated);
    EXPECT_TRUE(dated.HasDates);
    // The date text is kept as read, including its time part.
    EXPECT_EQ(dated.Farms[0].Items[1].Date, "2010-02-01T00:00:00");

    // Without a time or a date column the table is refused, not charted against a value.
    const std::string untimed = WriteAlone("untimed", "WELLS.txt", "PER STP FWELL RATE\r\n1 1 101 -5.0E+01\r\n");
    TFarmBudgetFile t;
    const std::string message = quillon::testing::MessageOf<EFarmFileError>([&] { ReadFarmTable(untimed, t); });
    EXPECT_NE(message.find("no time column"), std::string::npos) << message;
}

TEST(FarmBudgetFile, RatesAndVolumesChildWithoutSibling)
{
    const std::string alone =
        WriteAlone("qvchild", "FB_DETAILS_QV_CHILD.OUT", Slurp(Fixture("FB_DETAILS_QV_CHILD.OUT")));
    // The width identifies it as a budget even with the demand-supply kind chosen.
    EXPECT_EQ(DetectFarmFileKind(alone, FarmFileKind::DemandSupply), FarmFileKind::Budget);
    TFarmBudgetFile f;
    ReadFarmBudgetFile(alone, f);
    EXPECT_EQ(f.Layout, FarmLayoutSource::ColumnCount);
    // Nine In and thirteen Out terms, In - Out and discrepancy, as rates and as volumes.
    EXPECT_EQ(f.Names[0].size(), 18u);
    EXPECT_EQ(f.Names[1].size(), 26u);
    EXPECT_EQ(f.Names[2], (std::vector<std::string>{"Q-in-out", "V-in-out"}));
    EXPECT_EQ(f.Names[3], (std::vector<std::string>{"Q-Discrepancy[%]", "V-Discrepancy[%]"}));
    // Rate names come first and volume names follow, so V-p-in sits at index 9, after the nine Q
    // In names.
    EXPECT_EQ(f.Names[0][9], "V-p-in");
    ASSERT_EQ(f.Farms.size(), 2u);
    const TDetailedFarmBudgetItem& item = f.Farms[1].Items[1];  // farm 2 at time 1.0
    EXPECT_DOUBLE_EQ(item.Time, 1.0);
    EXPECT_DOUBLE_EQ(item.Values[0][0], 202.0);   // Q-p-in
    EXPECT_DOUBLE_EQ(item.Values[0][9], 2020.0);  // V-p-in
    EXPECT_DOUBLE_EQ(item.Values[1][12], 223.0);  // Q-tot-out
    EXPECT_DOUBLE_EQ(item.Values[3][1], 0.022);   // V-Discrepancy[%]
}

TEST(FarmDemandSupply, ChildWithoutHeaderTakesTheHeaderBeside)
{
    // Under either filter: the demand-supply file beside it has as many columns.
    EXPECT_EQ(DetectFarmFileKind(Fixture("FDS_LGR_CHILD.OUT"), FarmFileKind::Budget), FarmFileKind::DemandSupply);
    EXPECT_EQ(DetectFarmFileKind(Fixture("FDS_LGR_CHILD.OUT"), FarmFileKind::DemandSupply), FarmFileKind::DemandSupply);
    TFarmDemandSupplyFile f;
    ReadFarmDemandSupplyFile(Fixture("FDS_LGR_CHILD.OUT"), f);
    EXPECT_EQ(f.Layout, FarmLayoutSource::ParentFile);
    EXPECT_EQ(f.LayoutFile, "FDS.OUT");
    ASSERT_EQ(f.Farms.size(), 2u);
    EXPECT_EQ(f.Farms[0].Items.size(), 2u);  // the first line is data
    EXPECT_DOUBLE_EQ(f.Farms[0].Items[1].OnFarmEfficiency, 0.66);
    EXPECT_TRUE(std::isnan(f.Farms[1].Items[0].OnFarmEfficiency));  // -999
    EXPECT_DOUBLE_EQ(f.Farms[1].Items[0].FinalValues[3], 67.0);

    // Alone, it names the filter that reads files without a header.
    const std::string alone = WriteAlone("fdschild", "FDS_LGR_CHILD.OUT", Slurp(Fixture("FDS_LGR_CHILD.OUT")));
    // Alone, there is no header to borrow, so the read fails with a message pointing to the farm
    // budget filter.
    const std::string message =
        quillon::testing::MessageOf<EFarmFileError>([&] { ReadFarmDemandSupplyFile(alone, f); });
    EXPECT_NE(message.find("farm budget filter"), std::string::npos) << message;
}
