/*
 * Checks the cell-by-cell budget reader on files built in memory by ArrayFileWriter or Writer96,
 * saved to fixed names and removed at the end of each test. ScanCellFlows runs first and lists the
 * data sets with their record numbers and the grid size. ReadCellFlows then takes those data sets
 * and a list of cells, and returns X and Y points for each data set and cell, plus the axis title.
 * Each face also yields a derived opposite face, whose values are the neighbour's flow negated.
 * Both the current and the older format are covered, including empty, mismatched and cut files.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "NoPrecisionQuestion.h"
#include "arrays/ArrayFileWriter.h"
#include "cellbudgets/core/CellFlowReading.h"
#include "common/Errors.h"
#include "platform/Budget96Writer.h"

using namespace quillon;
using namespace quillon::testing;
namespace fs = std::filesystem;

namespace {

// Looks the data set up by name. A missing one is reported as a test failure, and the empty list
// returned lets the test go on.
std::vector<int> Records(const TCellFlowScan& scan, const std::string& name)
{
    for (const auto& d : scan.DataSets)
        if (d.Name == name) return d.Records.values();
    ADD_FAILURE() << "no data set " << name;
    return {};
}

// 3 columns x 2 rows x 2 layers; value = 100 * layer + 10 * row + column
// (1-based), plus `add`.
std::vector<double> Grid(double add)
{
    // Column runs fastest, then row, then layer. Cell (3,2,2) lands at index 11, with 200 + 20 + 3
    // = 223 before add.
    std::vector<double> v;
    for (int l = 1; l <= 2; ++l)
        for (int r = 1; r <= 2; ++r)
            for (int c = 1; c <= 3; ++c) v.push_back(100 * l + 10 * r + c + add);
    return v;
}

// Two time steps of full arrays (no times): right face, front face and a
// flow-ja-face record between them that must not count.
std::string FullArrayFile()
{
    ArrayFileWriter f(4);
    for (int step = 1; step <= 2; ++step) {
        f.FullBudget({step, 1, "FLOW RIGHT FACE ", 3, 2, 2}, Grid(step * 0.5));
        f.FullBudget({step, 1, "    FLOW-JA-FACE", 3, 2, 2}, Grid(9000));
        f.FullBudget({step, 1, "flow front face ", 3, 2, 2}, Grid(-step));
    }
    return f.Save("quillon_cellflow_full.cbc");
}

}  // namespace

TEST(CellFlowReading, TitleCaseAndFaces)
{
    struct Case {
        const char* label;
        const char* titled;
    } cases[] = {
        {"FLOW RIGHT FACE ", "Flow Right Face "}, {"    FLOW-JA-FACE", "    Flow-ja-face"},
        {"      ZETASRF  1", "      Zetasrf  1"}, {"   CONSTANT HEAD", "   Constant Head"},
        {"flow front face", "flow front face"},
    };
    // Each word gets a capital and the rest lower case, with spaces kept. A hyphen does not start
    // a new word, and a label already in lower case comes back unchanged.
    for (const Case& c : cases) EXPECT_EQ(TitleCaseLabel(c.label), c.titled);
    EXPECT_EQ(OppositeFace("FLOW LOWER FACE"), "Flow Upper Face");
    // A term that is not a face has no opposite and gives an empty name.
    EXPECT_EQ(OppositeFace("Constant Head"), "");
    int col = 3, row = 2, layer = 2;
    // For the back face the row goes from 2 to 1; for the upper face the layer goes from 2 to 1,
    // and the column stays 3.
    NeighbourCell("Flow Back Face", col, row, layer);
    EXPECT_EQ(row, 1);
    NeighbourCell("flow upper face", col, row, layer);
    EXPECT_EQ(layer, 1);
    EXPECT_EQ(col, 3);
}

TEST(CellFlowReading, ScanListsDataSetsWithTheirOppositeFaces)
{
    const std::string path = FullArrayFile();
    TCellFlowScan scan;
    std::vector<std::int64_t> progress;
    ScanCellFlows(
        path, TCellBudgetFormat::New, NoQuestion(),
        [&](std::int64_t p, std::int64_t size) { progress.push_back(p * 2 >= size ? 1 : 0); }, scan);
    ASSERT_TRUE(scan.Ok);
    std::vector<std::string> names;
    for (const auto& d : scan.DataSets) names.push_back(d.Name);
    // Each face is followed by its derived opposite, with the trailing space dropped. A label in
    // lower case keeps its case, while its opposite comes out title-cased.
    EXPECT_EQ(names,
              (std::vector<std::string>{"Flow Right Face", "Flow Left Face", "flow front face", "Flow Back Face"}));
    // Flow-ja-face records are not counted: the front face is record 1.
    EXPECT_EQ(Records(scan, "Flow Right Face"), (std::vector<int>{0, 2}));
    // A derived face points at the record it comes from as -(record + 1), so records 0 and 2 give
    // -1 and -3.
    EXPECT_EQ(Records(scan, "Flow Left Face"), (std::vector<int>{-1, -3}));
    EXPECT_EQ(Records(scan, "flow front face"), (std::vector<int>{1, 3}));
    EXPECT_EQ(Records(scan, "Flow Back Face"), (std::vector<int>{-2, -4}));
    EXPECT_EQ(scan.ColCount, 3);
    EXPECT_EQ(scan.RowCount, 2);
    EXPECT_EQ(scan.LayerCount, 2);
    EXPECT_FALSE(progress.empty());
    fs::remove(path);
}

TEST(CellFlowReading, OppositeFacesAreNegatedNeighboursAndStepsNumberThePoints)
{
    const std::string path = FullArrayFile();
    TCellFlowScan scan;
    ScanCellFlows(path, TCellBudgetFormat::New, NoQuestion(), {}, scan);
    const std::vector<TCellFlowCell> cells = {{1, 1, 1}, {3, 2, 2}};
    TCellFlowRead read;
    ReadCellFlows(path, TCellBudgetFormat::New, scan.DataSets, cells, 3, 2, 2, NoQuestion(), {}, read);
    // With no times in the records, the X values are the step numbers 1 and 2.
    EXPECT_EQ(read.BottomAxisTitle, "Stored Time Step");
    ASSERT_EQ(read.Points.size(), 4u);
    const auto& right = read.Points[0];
    const auto& left = read.Points[1];
    const auto& front = read.Points[2];
    const auto& back = read.Points[3];
    EXPECT_EQ(right[1].X, (std::vector<double>{1, 2}));
    // Cell (3,2,2) holds 223 plus 0.5 per step: 223.5, then 224.
    EXPECT_EQ(right[1].Y, (std::vector<double>{223.5, 224}));
    // Column 1 has no left neighbour; column 3's left face is minus the
    // right face of column 2.
    EXPECT_EQ(left[0].Y, (std::vector<double>{0, 0}));
    // Column 2's right face is 222 + 0.5 * step, negated.
    EXPECT_EQ(left[1].Y, (std::vector<double>{-222.5, -223}));
    EXPECT_EQ(front[0].Y, (std::vector<double>{110, 109}));
    // The back neighbour of (3,2,2) is (3,1,2), whose front face is 213 - step. Cell (1,1,1) in
    // row 1 has no back neighbour, so its value is 0.
    EXPECT_EQ(back[1].Y, (std::vector<double>{-(213 - 1), -(213 - 2)}));
    EXPECT_EQ(back[0].Y, (std::vector<double>{0, 0}));
    EXPECT_TRUE(read.Message.Text.empty());

    // A cell outside the records is an error, after what was read before.
    TCellFlowRead outside;
    // Column 4 lies past the 3 columns of the records, so the read throws ERangeError.
    EXPECT_THROW(
        ReadCellFlows(path, TCellBudgetFormat::New, scan.DataSets, {{4, 1, 1}}, 3, 2, 2, NoQuestion(), {}, outside),
        ERangeError);
    fs::remove(path);
}

TEST(CellFlowReading, TimesAndZetaSurfaces)
{
    // A zeta file: the first record has a time, a full array after it
    // reuses it; two surfaces are two data sets.
    ArrayFileWriter f(4);
    BudgetHeader z1{1, 1, "      ZETASRF  1", 2, 1, 1, 1.0, 5.0, 15.5};
    BudgetHeader z2{1, 1, "      ZETASRF  2", 2, 1, 1, 1.0, 5.0, 15.5};
    f.Method01(z1, 1, {-10.0, -11.0});
    // This full array has no time of its own and takes the 15.5 read before it, as the X values
    // show.
    f.FullBudget(z2, {-20.0, -21.0});
    z1.step = 2;
    z1.totalTime = 30.25;
    f.Method01(z1, 1, {-12.0, -13.0});
    f.FullBudget(z2, {-22.0, -23.0});
    const std::string path = f.Save("quillon_cellflow.zta");
    const TBudgetPrecisionPrompt single{[] { return TBudgetPrecisionChoice::Single; }, [](const std::string&) {}};
    TCellFlowScan scan;
    ScanCellFlows(path, TCellBudgetFormat::New, single, {}, scan);
    ASSERT_EQ(scan.DataSets.size(), 2u);
    EXPECT_EQ(scan.DataSets[0].Name, "Zetasrf  1");
    EXPECT_EQ(scan.DataSets[1].Name, "Zetasrf  2");
    TCellFlowRead read;
    ReadCellFlows(path, TCellBudgetFormat::New, scan.DataSets, {{2, 1, 1}}, 2, 1, 1, single, {}, read);
    EXPECT_EQ(read.BottomAxisTitle, "Time");
    EXPECT_EQ(read.Points[0][0].X, (std::vector<double>{15.5, 30.25}));
    EXPECT_EQ(read.Points[1][0].X, (std::vector<double>{15.5, 30.25}));
    // Cell (2,1,1) is the second value of each surface record.
    EXPECT_EQ(read.Points[1][0].Y, (std::vector<double>{-21, -23}));
    fs::remove(path);

    TCellFlowScan empty;
    // A writer with no records saves an empty file, so the scan fails with a message and a beep.
    const std::string none = ArrayFileWriter(4).Save("quillon_cellflow_empty.cbc");
    ScanCellFlows(none, TCellBudgetFormat::New, NoQuestion(), {}, empty);
    EXPECT_FALSE(empty.Ok);
    EXPECT_EQ(empty.Message.Text, "\"" + none + "\" is empty: it holds no budget.");
    EXPECT_TRUE(empty.Message.Beep);
    fs::remove(none);
}

TEST(CellFlowReading, OldFormatFilesThroughTheOldReader)
{
    Writer96 w;
    std::vector<float> a = {1, 2, 3, 4}, b = {-5, -6, -7, -8};
    // Two steps of two terms on a 2 x 2 x 1 grid, written in the old format.
    w.Term(1, 1, "FLOW RIGHT FACE ", 2, 2, 1, a).Term(1, 1, "   CONSTANT HEAD", 2, 2, 1, b);
    w.Term(2, 1, "FLOW RIGHT FACE ", 2, 2, 1, b).Term(2, 1, "   CONSTANT HEAD", 2, 2, 1, a);
    const std::string path = w.Save("quillon_cellflow_old.bud");
    TCellFlowScan scan;
    bool progressed = false;
    ScanCellFlows(
        path, TCellBudgetFormat::Old96, NoQuestion(), [&](std::int64_t, std::int64_t) { progressed = true; }, scan);
    ASSERT_TRUE(scan.Ok) << scan.Message.Text;
    EXPECT_FALSE(progressed);
    // The data sets are the right face, its derived left face and constant head. Constant head is
    // the second and fourth term, so its records are 1 and 3.
    ASSERT_EQ(scan.DataSets.size(), 3u);
    EXPECT_EQ(scan.DataSets[2].Name, "Constant Head");
    EXPECT_EQ(scan.DataSets[2].Records.values(), (std::vector<int>{1, 3}));
    TCellFlowRead read;
    ReadCellFlows(path, TCellBudgetFormat::Old96, scan.DataSets, {{2, 2, 1}}, 2, 2, 1, NoQuestion(), {}, read);
    EXPECT_EQ(read.BottomAxisTitle, "Stored Time Step");
    // Cell (2,2,1) is the fourth value: a gives 4 and b gives -8.
    EXPECT_EQ(read.Points[0][0].Y, (std::vector<double>{4, -8}));
    // The left face is minus column 1's right face, the third value: -3, then 7 from -7.
    EXPECT_EQ(read.Points[1][0].Y, (std::vector<double>{-3, 7}));
    EXPECT_EQ(read.Points[2][0].Y, (std::vector<double>{-8, 4}));

    // A new-format file read as old is refused with the reason.
    const std::string fresh = FullArrayFile();
    ScanCellFlows(fresh, TCellBudgetFormat::Old96, NoQuestion(), {}, scan);
    EXPECT_FALSE(scan.Ok);
    EXPECT_EQ(scan.Message.Text.rfind("\"" + fresh + "\" cannot be read as a budget file of the chosen model.", 0), 0u);
    EXPECT_NE(scan.Message.Text.find("not an old-format budget file"), std::string::npos);
    EXPECT_TRUE(scan.Message.Beep);

    // Cut inside its last term: what came before is kept, with a message.
    w.bytes.resize(w.bytes.size() - 3);
    const std::string cut = w.Save("quillon_cellflow_cut.bud");
    ScanCellFlows(cut, TCellBudgetFormat::Old96, NoQuestion(), {}, scan);
    EXPECT_FALSE(scan.Ok);
    EXPECT_EQ(scan.Message.Text.rfind("\"" + cut + "\" cannot be read", 0), 0u);
    EXPECT_FALSE(scan.Message.Beep);
    ReadCellFlows(cut, TCellBudgetFormat::Old96, scan.DataSets, {{1, 1, 1}}, 2, 2, 1, NoQuestion(), {}, read);
    // Both right face terms come before the cut, so cell (1,1,1) reads 1 from step 1 and -5 from
    // step 2.
    EXPECT_EQ(read.Points[0][0].Y, (std::vector<double>{1, -5}));
    EXPECT_EQ(read.Message.Text.rfind("\"" + cut + "\" cannot be read", 0), 0u);
    for (const auto& p : {path, fresh, cut}) fs::remove(p);
}
