// "Follow File" in the hydrograph window: while a writer appends a head file
// or an observation CSV in pieces cut anywhere, the chart and the table
// grow; at the end they equal a read of the whole file. A file written anew
// is read from its start, a file gone stops the following.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "FixturePaths.h"
#include "TestSupport.h"
#include "TestWindows.h"
#include "app/Windows.h"
#include "arrays/ArrayFileWriter.h"
#include "chart/ChartModel.h"
#include "hydrographs/HydrographWindow.h"
#include "hydrographs/reading/HydrographExtract.h"
#include "ui/AppWindows.h"
#include "ui/FileFollower.h"
#include "ui/FollowFileCommand.h"
#include "ui/Guarded.h"
#include "ui/ModalWatch.h"
#include "ui/Prompts.h"
#include "widgets/LumoDataGrid4.h"
#include "widgets/RadioGroup.h"
#include "widgets/VezezDataEntry.h"

using namespace quillon;
using namespace quillon::testing;

namespace {

// Pulls the record count out of the follower's status text; StatusRecords turns a text that does
// not match, such as the empty text after following stops, into -1.
const QRegularExpression kFollowing(
    QStringLiteral("^Following \u2014 last update \\d\\d:\\d\\d:\\d\\d, (\\d+) records$"));

// Each test drives the program's extract window; `prompts` is bound to `program.prompts`, which is
// valid only because `program` is declared first and so is constructed first.
class HydrographFollowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetDecimalSeparator('.');
        w = frmExtract;
        // A short poll interval lets the follower see each appended piece while the tests wait.
        w->FollowFile().follower().setPollInterval(20);
    }
    // The file name is queued before the click so the open-file prompt raised by btnReadClick is
    // answered from the queue; `kind` picks the program choice first, since it decides how the
    // file is read.
    void Read(int kind, const std::string& file)
    {
        w->rgProgramChoice->SetItemIndex(kind);
        prompts.queueFile(QString::fromStdString(file));
        guarded(w, [this] { w->btnReadClick(); });
    }
    // Every chart series must equal the whole read point for point, and both the saved table and
    // the text box (its lines joined by newlines) must equal the whole read's table.
    void ExpectChartEquals(const THydroData& whole)
    {
        ASSERT_EQ(w->ChartHydExtractor.seriesCount(), static_cast<int>(whole.Series.size()));
        for (std::size_t i = 0; i < whole.Series.size(); ++i) {
            EXPECT_EQ(w->ChartHydExtractor.series(static_cast<int>(i)).xValues(), whole.Series[i].X) << i;
            EXPECT_EQ(w->ChartHydExtractor.series(static_cast<int>(i)).yValues(), whole.Series[i].Y) << i;
        }
        QStringList table;
        for (const std::string& line : whole.Table) table << QString::fromStdString(line);
        EXPECT_EQ(w->SavedTable(), table);
        EXPECT_EQ(w->RichEdit1->toPlainText(), table.join('\n'));
    }
    int StatusRecords() const
    {
        const auto m = kFollowing.match(w->FollowFile().statusText());
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }
    ProgramWindows program;  // every window, answered by `prompts`
    ScriptedPrompts& prompts = program.prompts;
    TfrmExtract* w = nullptr;
    ScratchFolder folder;
};

// Each time gives two 2-by-2 records: layer 1 holds base + k*t and layer 2 holds -k*t for k =
// 1..4. For t = 7 and base 500, layer 1 is {507, 514, 521, 528} and layer 2 is {-7, -14, -21,
// -28}.
std::string HeadRecords(const std::vector<double>& times, double base)
{
    ArrayFileWriter f(4);
    for (double t : times) {
        f.Head({.totalTime = t, .cols = 2, .rows = 2, .layer = 1},
               {base + t, base + 2 * t, base + 3 * t, base + 4 * t});
        f.Head({.totalTime = t, .cols = 2, .rows = 2, .layer = 2}, {-t, -2 * t, -3 * t, -4 * t});
    }
    return f.bytes;
}

TEST_F(HydrographFollowTest, HeadFileGrowsIsWrittenAnewAndGoes)
{
    const std::string file = HeadRecords({1, 2, 3, 4, 5}, 100);
    // One record is a 44-byte header plus four 4-byte values, so 2 * recordBytes holds both layers
    // of time 1 only. That is why the first read shows one point and two records.
    const std::size_t recordBytes = 44 + 16;
    const std::string path = folder.Write("run.bhd", file.substr(0, 2 * recordBytes));
    w->cbPlot->setChecked(true);
    // Sets two cells; the change handler is called so the grid has rows for them before they are
    // filled.
    w->adeCellCount->SetText(QStringLiteral("2"));
    w->adeCellCountChange();
    // Row 1 becomes (2,2,2) and row 2 becomes (1,2,1), the same cells and order as the whole read
    // further down.
    for (int c = 0; c < 3; ++c) w->dgDataPoints->SetCells(c, 1, QStringLiteral("2"));
    w->dgDataPoints->SetCells(0, 2, QStringLiteral("1"));
    w->dgDataPoints->SetCells(1, 2, QStringLiteral("2"));
    w->dgDataPoints->SetCells(2, 2, QStringLiteral("1"));
    Read(0, path);
    ASSERT_FALSE(prompts.errorShown());
    ASSERT_EQ(w->ChartHydExtractor.series(0).count(), 1);

    // The user zoomed the time axis: it stays; the value axis follows.
    w->ChartHydExtractor.bottomAxis().setMinMax(0, 1.5);
    // Checking the action is what starts following; the status then counts the two records already
    // read.
    w->FollowFile().action()->setChecked(true);
    ASSERT_TRUE(w->FollowFile().following());
    EXPECT_EQ(StatusRecords(), 2);

    // The writer: pieces of 11 bytes, cutting headers and values.
    std::size_t at = 2 * recordBytes;
    QTimer writer;
    // Pieces of 11 bytes never line up with the 60-byte records, so the cuts fall inside headers
    // and values.
    QObject::connect(&writer, &QTimer::timeout, [&] {
        AppendToFile(path, file.substr(at, 11));
        at += 11;
        if (at >= file.size()) writer.stop();
    });
    writer.start(5);
    // Five points means all five times were read; the writer must also have stopped, so that no
    // piece is still to come.
    EXPECT_TRUE(WaitUntil([&] { return !writer.isActive() && w->ChartHydExtractor.series(0).count() == 5; }));
    THydroData whole;
    StartCellSeries(whole, {"(2,2,2)", "(1,2,1)"});
    ExtractBinaryHeads(path, {{2, 2, 2}, {1, 2, 1}}, whole, nullptr);
    FinishPointTable(whole);
    ExpectChartEquals(whole);
    // Five times of two layer records each.
    EXPECT_EQ(StatusRecords(), 10);
    EXPECT_FALSE(w->ChartHydExtractor.bottomAxis().automatic);
    EXPECT_EQ(w->ChartHydExtractor.bottomAxis().minimum, 0);
    EXPECT_EQ(w->ChartHydExtractor.bottomAxis().maximum, 1.5);
    EXPECT_TRUE(w->ChartHydExtractor.leftAxis().automatic);

    // The model was started again: a shorter file, read from its start.
    RewriteFile(path, HeadRecords({7}, 500));
    EXPECT_TRUE(WaitUntil([&] { return w->ChartHydExtractor.series(1).yValues() == std::vector<double>{521}; }));
    EXPECT_EQ(w->ChartHydExtractor.series(0).yValues(), (std::vector<double>{-28}));
    EXPECT_EQ(w->SavedTable().last(), QStringLiteral("7\t-28\t521"));
    EXPECT_TRUE(w->statusBar()->currentMessage().contains(QStringLiteral("written anew")));
    EXPECT_EQ(StatusRecords(), 2);

    // Gone: following stops with a message; what was read stays.
    std::filesystem::remove(path);
    EXPECT_TRUE(WaitUntil([&] { return !w->FollowFile().following(); }));
    EXPECT_FALSE(w->FollowFile().action()->isChecked());
    EXPECT_TRUE(w->FollowFile().statusText().isEmpty());
    ASSERT_FALSE(prompts.shown().empty());
    EXPECT_EQ(prompts.shown().back().kind, MessageKind::Warning);
    EXPECT_TRUE(prompts.shown().back().text.contains(QStringLiteral("following it has stopped")));
    // Only the point for time 7 from the rewritten file remains.
    EXPECT_EQ(w->ChartHydExtractor.series(0).count(), 1);
}

// A writer thread, as a model beside the program, writes the observation
// utility's CSV in pieces that end inside numbers and lines.
TEST_F(HydrographFollowTest, ObservationCsvWrittenByAnotherThread)
{
    // There are CRLF line ends and 40 data lines; std::to_string writes six decimals, so most
    // pieces end inside a number.
    std::string csv = "time,well_a,well_b\r\n";
    for (int i = 1; i <= 40; ++i)
        csv += std::to_string(i * 0.5) + "," + std::to_string(100 - i * 0.25) + "," + std::to_string(i * i) + "\r\n";
    // The offset just past the second newline, so the first read sees the header and one data
    // line.
    const std::size_t firstLines = csv.find('\n', csv.find('\n') + 1) + 1;
    const std::string path = folder.Write("obs.csv", csv.substr(0, firstLines));
    w->cbPlot->setChecked(true);
    Read(8, path);
    ASSERT_FALSE(prompts.errorShown());
    w->FollowFile().action()->setChecked(true);
    ASSERT_TRUE(w->FollowFile().following());

    std::atomic<bool> done{false};
    // This thread writes without the event loop, so the follower sees pieces at arbitrary moments;
    // `done` is atomic because the waiting thread reads it.
    std::thread model([&] {
        for (std::size_t at = firstLines; at < csv.size(); at += 9) {
            AppendToFile(path, csv.substr(at, 9));
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        done = true;
    });
    const bool grown = WaitUntil([&] { return done && w->ChartHydExtractor.series(0).count() == 40; });
    // The join comes before any check can return early: destroying a joinable std::thread calls
    // std::terminate.
    model.join();
    EXPECT_TRUE(grown);
    THydroData whole;
    ExtractQx6(path, whole, nullptr, {});
    ExpectChartEquals(whole);
    // One record for each data line.
    EXPECT_EQ(StatusRecords(), 40);
    EXPECT_FALSE(prompts.errorShown());
}

std::string FixtureText(const std::string& name)
{
    // Read in binary mode so that line ends and bytes reach the writer unchanged.
    std::ifstream in(quillon::test::FixturePath("arrays/") + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The kinds read whole are read whole again as the file grows by whole lines
// (a KELVO file: by whole records); the rows of the grids and their Plot
// choices stay while the file names the same places.
TEST_F(HydrographFollowTest, KindsReadWholeAreReadAgainAsTheyGrow)
{
    // The header is three ints and two 20-character names; each row is a time and two values.
    // Opening at 4+4+4+40+3*8 bytes shows the header and the first row only.
    ArrayFileWriter kelvo(8);
    kelvo.Int(-2).Int(4).Int(0).Raw("HD_A                ", 20).Raw("HD_B                ", 20);
    for (int t = 1; t <= 6; ++t) kelvo.Real(t).Real(10 + t).Real(20 - t);
    // Each time has rows for places 3 and 7, so the series follow the place column.
    std::string table = " TIME  SFR-NODE  CONC\n (T)  (-)  (M/L3)\n";
    for (int t = 1; t <= 8; ++t)
        table += " " + std::to_string(t) + ".0 3 0." + std::to_string(t) + "\n " + std::to_string(t) + ".0 7 0.0" +
                 std::to_string(t) + "\n";
    struct Case {
        const char* name;
        int kind;
        std::string bytes;
        std::size_t opened;  // the bytes written when the file was read
        std::size_t piece;
    };
    const std::string mt3d = FixtureText("observations.mto"), transix = FixtureText("observations.oba"),
                      velda = FixtureText("velda2d.obs");
    // Returns the offset just past the next newline, so each file is opened ending on a whole
    // line.
    const auto lineAfter = [](const std::string& text, std::size_t from) { return text.find('\n', from) + 1; };
    const std::vector<Case> cases = {
        {"MT3D observations", 1, mt3d, lineAfter(mt3d, mt3d.size() / 2), 5},
        {"TRANSIX observations", 3, transix, lineAfter(transix, transix.size() / 2), 7},
        {"VELDA observations", 5, velda, lineAfter(velda, velda.size() / 2), 6},
        {"KELVO output", 7, kelvo.bytes, 4 + 4 + 4 + 40 + 3 * 8, 5},
        {"time table", 9, table, lineAfter(table, table.size() / 3), 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch;
        const std::string path = scratch.Write("run.out", c.bytes.substr(0, c.opened));
        w->cbPlot->setChecked(false);
        Read(c.kind, path);
        ASSERT_FALSE(prompts.errorShown());
        const std::size_t timesBefore = w->Data().Series.empty() ? 0 : w->Data().Series.front().X.size();
        // The Plot choice is in column 3 of the points grid for kinds 1 and 3, and in column 1 of
        // the nodes grid for the others; it is set to "Yes" so the test can check that rereads
        // keep it.
        TLumoDataGrid4* rows = c.kind == 1 || c.kind == 3 ? w->dgDataPoints : w->dgDataNodes;
        const int plotColumn = rows == w->dgDataPoints ? 3 : 1;
        rows->SetCells(plotColumn, 1, QStringLiteral("Yes"));
        const std::vector<bool> visible = w->SeriesVisibility(false);
        w->FollowFile().action()->setChecked(true);
        ASSERT_TRUE(w->FollowFile().following());

        std::size_t at = c.opened;
        QTimer writer;
        QObject::connect(&writer, &QTimer::timeout, [&] {
            AppendToFile(path, c.bytes.substr(at, c.piece));
            at += c.piece;
            if (at >= c.bytes.size()) writer.stop();
        });
        writer.start(3);
        EXPECT_TRUE(WaitUntil([&] { return !writer.isActive(); }));
        // The last piece read.
        w->FollowFile().follower().check();
        const THydroData followed = w->Data();
        const QStringList followedTable = w->SavedTable();
        ASSERT_FALSE(followed.Series.empty());
        EXPECT_GT(followed.Series.front().X.size(), timesBefore);
        EXPECT_EQ(rows->Cells(plotColumn, 1), QStringLiteral("Yes"));
        EXPECT_EQ(w->SeriesVisibility(false), visible);
        EXPECT_EQ(w->ChartHydExtractor.series(0).xValues(), followed.Series.front().X);

        // A fresh read of the whole file.
        w->FollowFile().action()->setChecked(false);
        Read(c.kind, path);
        ASSERT_EQ(w->Data().Series.size(), followed.Series.size());
        for (std::size_t i = 0; i < followed.Series.size(); ++i) {
            EXPECT_EQ(w->Data().Series[i].X, followed.Series[i].X) << i;
            EXPECT_EQ(w->Data().Series[i].Y, followed.Series[i].Y) << i;
        }
        EXPECT_EQ(w->SavedTable(), followedTable);
        EXPECT_FALSE(prompts.errorShown());
    }
}

}  // namespace
