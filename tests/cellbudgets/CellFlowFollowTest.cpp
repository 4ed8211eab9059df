// Following a cell-by-cell budget or zeta file while a model writes it: the
// records appended in pieces cut anywhere (inside headers, lists and values)
// are read as they become whole, and at the end the data sets and points
// equal those of a scan and read of the whole file. In the window the chart
// grows the same way; a file written anew starts over, a file gone stops.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QSpinBox>
#include <QStatusBar>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "NoPrecisionQuestion.h"
#include "TestSupport.h"
#include "TestWindows.h"
#include "arrays/ArrayFileWriter.h"
#include "cellbudgets/CellFlowWindow.h"
#include "cellbudgets/core/CellFlowReading.h"
#include "common/Errors.h"
#include "ui/AppWindows.h"
#include "ui/FileFollower.h"
#include "ui/FollowFileCommand.h"
#include "ui/ModalWatch.h"
#include "widgets/CheckListBox.h"
#include "widgets/LumoDataGrid4.h"

using namespace quillon;
using namespace quillon::testing;

namespace {

// 3 columns x 2 rows x 2 layers; value = 100 * layer + 10 * row + column + add.
std::vector<double> Grid(double add)
{
    std::vector<double> v;
    for (int l = 1; l <= 2; ++l)
        for (int r = 1; r <= 2; ++r)
            for (int c = 1; c <= 3; ++c) v.push_back(100 * l + 10 * r + c + add);
    return v;
}

// Compact records with times, 4-byte reals: right face and lower face
// (each with its derived opposite), storage as a list of two cells.
std::string CompactRun(int steps)
{
    ArrayFileWriter f(4);
    for (int step = 1; step <= steps; ++step) {
        BudgetHeader h{step, 1, "FLOW RIGHT FACE ", 3, 2, 2, 1.0, 2.5 * step, 2.5 * step};
        f.Method01(h, 1, Grid(step));
        h.label = "         STORAGE";
        f.Method2(h, {{6, -0.5 * step}, {11, 0.25 * step}});
        h.label = "FLOW LOWER FACE ";
        f.Method01(h, 1, Grid(-10.0 * step));
    }
    return f.bytes;
}

// Full arrays without times, 8-byte reals: a flow-ja-face record that does
// not count, and a term the model first writes in the second step.
std::string FullArrayRun()
{
    ArrayFileWriter f(8);
    for (int step = 1; step <= 3; ++step) {
        f.FullBudget({step, 1, "   CONSTANT HEAD", 3, 2, 2}, Grid(0.125 * step));
        f.FullBudget({step, 1, "    FLOW-JA-FACE", 3, 2, 2}, Grid(9000));
        f.FullBudget({step, 1, "FLOW FRONT FACE ", 3, 2, 2}, Grid(-step));
        if (step >= 2) f.FullBudget({step, 1, "        RECHARGE", 3, 2, 2}, Grid(1000.0 * step));
    }
    return f.bytes;
}

// The surfaces of a zeta file: one record per surface and step.
std::string ZetaRun()
{
    ArrayFileWriter f(4);
    for (int step = 1; step <= 4; ++step)
        for (const char* surface : {"      ZETASRF  1", "      ZETASRF  2"})
            f.Method01({step, 1, surface, 3, 2, 2, 1.0, 7.0 * step, 7.0 * step}, 1, Grid(0.5 * step));
    return f.bytes;
}

void ExpectEqualReads(const TCellFlowScan& scan, const TCellFlowRead& read, const TCellFlowScan& wholeScan,
                      const TCellFlowRead& wholeRead)
{
    ASSERT_EQ(scan.DataSets.size(), wholeScan.DataSets.size());
    for (std::size_t d = 0; d < scan.DataSets.size(); ++d) {
        EXPECT_EQ(scan.DataSets[d].Name, wholeScan.DataSets[d].Name) << d;
        EXPECT_EQ(scan.DataSets[d].Records.values(), wholeScan.DataSets[d].Records.values()) << d;
    }
    EXPECT_EQ(scan.ColCount, wholeScan.ColCount);
    EXPECT_EQ(scan.RowCount, wholeScan.RowCount);
    EXPECT_EQ(scan.LayerCount, wholeScan.LayerCount);
    EXPECT_EQ(read.BottomAxisTitle, wholeRead.BottomAxisTitle);
    ASSERT_EQ(read.Points.size(), wholeRead.Points.size());
    for (std::size_t d = 0; d < read.Points.size(); ++d) {
        ASSERT_EQ(read.Points[d].size(), wholeRead.Points[d].size()) << d;
        for (std::size_t c = 0; c < read.Points[d].size(); ++c) {
            EXPECT_EQ(read.Points[d][c].X, wholeRead.Points[d][c].X) << d << "," << c;
            EXPECT_EQ(read.Points[d][c].Y, wholeRead.Points[d][c].Y) << d << "," << c;
        }
    }
}

const std::vector<TCellFlowCell> kCells = {{1, 1, 1}, {3, 2, 1}, {2, 2, 2}};

TEST(CellFlowFollower, PiecesCutAnywhereEqualAWholeRead)
{
    struct Case {
        const char* name;
        std::string bytes;
        bool doublePrecision;
        std::size_t piece;
        std::vector<std::string> names;  // of the whole file, in order
    };
    const std::vector<Case> cases = {
        {"compact records with times",
         CompactRun(3),
         false,
         7,
         {"Flow Right Face", "Flow Left Face", "Storage", "Flow Lower Face", "Flow Upper Face"}},
        {"full arrays without times, a term from step 2",
         FullArrayRun(),
         true,
         13,
         {"Constant Head", "Flow Front Face", "Flow Back Face", "Recharge"}},
        {"zeta surfaces", ZetaRun(), false, 29, {"Zetasrf  1", "Zetasrf  2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        const std::string path = folder.Write("run.cbc", "");
        TCellFlowFollower follower(path, c.doublePrecision, kCells);
        TCellFlowScan scan;
        TCellFlowRead read;
        std::size_t records = 0;
        for (std::size_t at = 0; at < c.bytes.size(); at += c.piece) {
            AppendToFile(path, c.bytes.substr(at, c.piece));
            records += follower.ReadAppended(scan, read);
            // Only whole records are taken.
            EXPECT_LE(follower.Place().Offset, static_cast<std::int64_t>(std::min(at + c.piece, c.bytes.size())));
        }
        EXPECT_EQ(follower.Place().Offset, static_cast<std::int64_t>(c.bytes.size()));
        EXPECT_EQ(scan.DoublePrecision, c.doublePrecision);

        TCellFlowScan wholeScan;
        ScanCellFlows(path, TCellBudgetFormat::New, NoQuestion(), {}, wholeScan);
        ASSERT_TRUE(wholeScan.Ok);
        std::vector<std::string> names;
        for (const auto& d : wholeScan.DataSets) names.push_back(d.Name);
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(records, static_cast<std::size_t>(wholeScan.Place.Records));
        TCellFlowRead wholeRead;
        ReadCellFlows(path, TCellBudgetFormat::New, wholeScan.DataSets, kCells, 3, 2, 2, NoQuestion(), {}, wholeRead);
        ExpectEqualReads(scan, read, wholeScan, wholeRead);
    }
}

// A read of the file as it was goes on where it stopped: the follower starts
// from the place it left, with its data sets and points.
TEST(CellFlowFollower, GoesOnFromAWholeRead)
{
    ScratchFolder folder;
    const std::string one = CompactRun(1), all = CompactRun(4);
    ASSERT_EQ(all.compare(0, one.size(), one), 0);
    const std::string path = folder.Write("run.cbc", one);
    TCellFlowScan scan;
    ScanCellFlows(path, TCellBudgetFormat::New, NoQuestion(), {}, scan);
    TCellFlowRead read;
    ReadCellFlows(path, TCellBudgetFormat::New, scan.DataSets, kCells, 3, 2, 2, NoQuestion(), {}, read);
    EXPECT_EQ(read.Place.Offset, static_cast<std::int64_t>(one.size()));
    EXPECT_EQ(read.Place.Records, 3);
    EXPECT_EQ(read.Place.LastTime, 2.5);
    ASSERT_EQ(read.Points[0][1].Y, std::vector<double>{124});

    TCellFlowFollower follower(path, scan.DoublePrecision, kCells, read.Place);
    for (std::size_t at = one.size(); at < all.size(); at += 23) {
        AppendToFile(path, all.substr(at, 23));
        follower.ReadAppended(scan, read);
    }
    // Cell (3,2,1) on the right face, step s: 100 + 20 + 3 + s.
    EXPECT_EQ(read.Points[0][1].X, (std::vector<double>{2.5, 5, 7.5, 10}));
    EXPECT_EQ(read.Points[0][1].Y, (std::vector<double>{124, 125, 126, 127}));
    TCellFlowScan wholeScan;
    ScanCellFlows(path, TCellBudgetFormat::New, NoQuestion(), {}, wholeScan);
    TCellFlowRead wholeRead;
    ReadCellFlows(path, TCellBudgetFormat::New, wholeScan.DataSets, kCells, 3, 2, 2, NoQuestion(), {}, wholeRead);
    ExpectEqualReads(scan, read, wholeScan, wholeRead);
}

// A cell outside a whole record's array is the read's range error, not a
// record to wait for.
TEST(CellFlowFollower, ACellOutsideAWholeRecordIsAnError)
{
    ScratchFolder folder;
    const std::string path = folder.Write("run.cbc", CompactRun(1));
    TCellFlowFollower follower(path, false, {{4, 1, 1}});
    TCellFlowScan scan;
    TCellFlowRead read;
    EXPECT_THROW(follower.ReadAppended(scan, read), ERangeError);
}

struct SeriesSeen {
    QString title;
    std::vector<double> x, y;
    bool operator==(const SeriesSeen&) const = default;
};

std::vector<SeriesSeen> SeriesOf(const ChartModel& chart)
{
    std::vector<SeriesSeen> seen;
    for (int i = 0; i < chart.seriesCount(); ++i)
        seen.push_back({chart.series(i).title, chart.series(i).xValues(), chart.series(i).yValues()});
    return seen;
}

class CellFlowFollowWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        w = frmCellFlows;
        w->FollowFile().follower().setPollInterval(20);
    }
    QString Status() const { return w->FollowFile().statusText(); }
    ProgramWindows program;
    ScriptedPrompts& prompts = program.prompts;
    TfrmCellFlows* w = nullptr;
    ScratchFolder folder;
};

TEST_F(CellFlowFollowWindowTest, ChartGrowsIsReadAnewAndStops)
{
    const std::string run = FullArrayRun();
    // The first step as the model wrote it when the file was opened.
    const std::size_t firstStep = 3 * (4 + 4 + 16 + 12 + 12 * 8);
    const std::string path = folder.Write("run.cbc", run.substr(0, firstStep));
    prompts.queueFile(QString::fromStdString(path));
    w->btnOpenFileClick();
    ASSERT_FALSE(prompts.errorShown());
    ASSERT_EQ(w->clbDataSets->Count(), 3);
    w->clbDataSets->SetChecked(0, true);
    w->seCells->setValue(2);
    for (int col = 0; col < 3; ++col) w->dgCells->SetCells(col, 2, QStringLiteral("2"));
    w->btnUpdatePlotClick();
    ASSERT_EQ(w->chartFlow.seriesCount(), 6);

    // A cell edited but not plotted: following goes on with the chart shown.
    w->dgCells->SetCells(0, 2, QStringLiteral("3"));
    w->FollowFile().action()->setChecked(true);
    ASSERT_TRUE(w->FollowFile().following());
    EXPECT_TRUE(Status().endsWith(QStringLiteral(", 2 records"))) << Status().toStdString();

    // The writer: pieces of 11 bytes, cutting headers and values.
    std::size_t at = firstStep;
    QTimer writer;
    QObject::connect(&writer, &QTimer::timeout, [&] {
        AppendToFile(path, run.substr(at, 11));
        at += 11;
        if (at >= run.size()) writer.stop();
    });
    writer.start(3);
    EXPECT_TRUE(WaitUntil([&] { return !writer.isActive() && w->chartFlow.series(0).count() == 3; }));
    EXPECT_TRUE(Status().endsWith(QStringLiteral(", 8 records"))) << Status().toStdString();
    // The term first written in step 2 was added to the list, unchecked.
    ASSERT_EQ(w->clbDataSets->Count(), 4);
    EXPECT_EQ(w->clbDataSets->Items(3), QStringLiteral("Recharge"));
    EXPECT_TRUE(w->clbDataSets->Checked(0));
    EXPECT_FALSE(w->clbDataSets->Checked(3));
    ASSERT_EQ(w->chartFlow.seriesCount(), 8);
    // Constant head at (2,2,2), steps 1 to 3: 100 * 2 + 10 * 2 + 2 + step / 8;
    // recharge at (1,1,1) from step 2.
    EXPECT_EQ(w->chartFlow.series(1).title, QStringLiteral("Constant Head (2,2,2)"));
    EXPECT_EQ(w->chartFlow.series(1).yValues(), (std::vector<double>{222.125, 222.25, 222.375}));
    EXPECT_EQ(w->chartFlow.series(1).xValues(), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(w->chartFlow.series(6).yValues(), (std::vector<double>{2111, 3111}));
    const std::vector<SeriesSeen> followed = SeriesOf(w->chartFlow);
    w->dgCells->SetCells(0, 2, QStringLiteral("2"));

    // A fresh read of the whole file shows the same.
    w->FollowFile().action()->setChecked(false);
    w->OpenFile(QString::fromStdString(path));
    EXPECT_EQ(SeriesOf(w->chartFlow), followed);

    // The model was started again: a shorter file, read from its start.
    w->clbDataSets->SetChecked(0, true);
    w->FollowFile().action()->setChecked(true);
    ArrayFileWriter again(8);
    again.FullBudget({1, 1, "   CONSTANT HEAD", 3, 2, 2}, Grid(-222));
    RewriteFile(path, again.bytes);
    EXPECT_TRUE(WaitUntil(
        [&] { return w->chartFlow.seriesCount() == 2 && w->chartFlow.series(1).yValues() == std::vector<double>{0}; }));
    EXPECT_EQ(w->clbDataSets->Count(), 1);
    EXPECT_TRUE(w->clbDataSets->Checked(0));  // checked before, checked again
    EXPECT_TRUE(w->statusBar()->currentMessage().contains(QStringLiteral("written anew")));
    EXPECT_TRUE(Status().endsWith(QStringLiteral(", 1 records"))) << Status().toStdString();

    // Gone: following stops with a warning; what was read stays.
    std::filesystem::remove(path);
    EXPECT_TRUE(WaitUntil([&] { return !w->FollowFile().following(); }));
    EXPECT_FALSE(w->FollowFile().action()->isChecked());
    ASSERT_FALSE(prompts.shown().empty());
    EXPECT_EQ(prompts.shown().back().kind, MessageKind::Warning);
    EXPECT_EQ(w->chartFlow.series(1).count(), 1);
}

// The older flow models' files are not followed: the command says so.
TEST_F(CellFlowFollowWindowTest, OlderFormatIsNotFollowed)
{
    const std::string path = folder.Write("run.cbc", CompactRun(1));
    prompts.queueFile(QString::fromStdString(path));
    w->btnOpenFileClick();
    ASSERT_FALSE(prompts.errorShown());
    w->comboModelChoice->setCurrentIndex(0);
    w->FollowFile().action()->setChecked(true);
    EXPECT_FALSE(w->FollowFile().following());
    ASSERT_FALSE(prompts.shown().empty());
    EXPECT_EQ(prompts.shown().back().kind, MessageKind::Information);
    EXPECT_TRUE(prompts.shown().back().text.contains(QStringLiteral("AQUILEX-2000")));
}

}  // namespace
