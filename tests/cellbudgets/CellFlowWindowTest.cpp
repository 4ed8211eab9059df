/*
 * Drives the cell flow window through its click handlers, the batch runner and scripted prompts,
 * using a small budget file that SetUp writes to a temporary folder before each test. The prompts
 * are installed before CreateWindows, and TearDown destroys the windows, clears the program-ending
 * state and removes the prompts, so each test starts from a fresh window. Opening a file scans its
 * data sets and grid size. An update builds one chart series per data set and cell row. The
 * data-set list and the grid's plot boxes then decide which of those series are active.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextStream>
#include <fstream>
#include <sstream>

#include "app/Batch.h"
#include "app/Windows.h"
#include "arrays/ArrayFileWriter.h"
#include "cellbudgets/CellFlowWindow.h"
#include "chart/ChartStyles.h"
#include "ui/AppWindows.h"
#include "ui/Prompts.h"
#include "widgets/CheckListBox.h"
#include "widgets/LumoDataGrid4.h"

using namespace quillon;
using namespace quillon::testing;

namespace {

// 3 x 2 x 1 cells, times on every record: right face and storage, two steps.
ArrayFileWriter FlowFile()
{
    // Reals of 4 bytes. Each of the two steps writes a right-face array and then a storage list.
    ArrayFileWriter f(4);
    for (int step = 1; step <= 2; ++step) {
        // The times 10 * step become the chart's x values 10 and 20. The right-face value of cell
        // n is n * step, counted column first, so cell (2,2,1), the fifth, holds 5 at time 10.
        BudgetHeader h{step, 1, "FLOW RIGHT FACE ", 3, 2, 1, 1.0, 10.0 * step, 10.0 * step};
        f.Method01(h, 1, {1.0 * step, 2.0 * step, 3.0 * step, 4.0 * step, 5.0 * step, 6.0 * step});
        // Only the label changes; the grid size and times carry over, and the right-aligned label
        // shows as Storage in the series titles.
        h.label = "         STORAGE";
        // A list record for cell 6 alone, which on this 3 x 2 x 1 grid is (3,2,1); the test
        // expects -0.5 and -1 there.
        f.Method2(h, {{6, -0.5 * step}});
    }
    return f;
}

class CellFlowWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before CreateWindows, so the window is built with the scripted prompts in place:
        // file choices come from queueFile and each message shown is recorded.
        SetAppPrompts(&prompts);
        CreateWindows();
        w = frmCellFlows;
        file = dir.filePath("flows.cbc");
        const ArrayFileWriter f = FlowFile();
        // The temporary stream lives only until the end of the statement, so the file is closed
        // and complete before any test opens it.
        std::ofstream(file.toStdString(), std::ios::binary)
            .write(f.bytes.data(), static_cast<std::streamsize>(f.bytes.size()));
    }
    void TearDown() override
    {
        DestroyWindows();
        ResetProgramEnding();
        SetAppPrompts(nullptr);
    }
    // Series titles in chart order, used to check which data set and cell each series belongs to.
    QStringList Titles() const
    {
        QStringList t;
        for (int i = 0; i < w->chartFlow.seriesCount(); ++i) t << w->chartFlow.series(i).title;
        return t;
    }
    // Each series' active flag in chart order, the state the visibility tests compare.
    std::vector<bool> Shown() const
    {
        std::vector<bool> s;
        for (int i = 0; i < w->chartFlow.seriesCount(); ++i) s.push_back(w->chartFlow.series(i).active);
        return s;
    }
    QTemporaryDir dir;
    QString file;
    ScriptedPrompts prompts;
    TfrmCellFlows* w = nullptr;
};

}  // namespace

TEST_F(CellFlowWindowTest, OpenFileScansAndPlotsEveryDataSetAndCell)
{
    // Before any file is open the counts are zero and Update Plot is disabled.
    EXPECT_EQ(w->lblCounts->text(), "Columns: 0, Rows: 0, Layers: 0");
    EXPECT_FALSE(w->btnUpdatePlot->isEnabled());
    prompts.queueFile(file);
    w->btnOpenFileClick();
    // No message shown: the file opened without error.
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(w->lblCounts->text(), "Columns: 3, Rows: 2, Layers: 1");
    EXPECT_TRUE(w->btnUpdatePlot->isEnabled());
    EXPECT_EQ(w->chartFlow.titleLines, QStringList{"Flow Rates: flows.cbc"});
    EXPECT_EQ(w->pbFileProgress->value(), w->pbFileProgress->maximum());
    // Three data sets, though the file stores only two terms: Flow Left Face is listed at index 1
    // and its values are worked out by the window.
    ASSERT_EQ(w->clbDataSets->Count(), 3);
    EXPECT_EQ(w->clbDataSets->Items(1), "Flow Left Face");
    // The grid's column and row entries are bounded by the file's 3 columns and 2 rows.
    EXPECT_EQ(w->dgCells->Columns(0).Max, 3);
    EXPECT_EQ(w->dgCells->Columns(1).Max, 2);

    // Two cell rows: the second copies the first, then is edited (capped at
    // the file's row count).
    w->seCells->setValue(2);
    // Three grid rows: a header row plus the two cell rows.
    EXPECT_EQ(w->dgCells->RowCount(), 3);
    EXPECT_EQ(w->dgCells->Cells(0, 2), "1");
    EXPECT_TRUE(w->dgCells->Checked(3, 2));
    // Row 2 becomes column 3, row 9; 9 lies beyond the file's 2 rows and ends as 2.
    w->dgCells->SetEditText(0, 2, "3");
    w->dgCells->SetEditText(1, 2, "9");
    EXPECT_EQ(w->dgCells->Cells(1, 2), "2");
    w->clbDataSets->SetChecked(0, true);
    w->clbDataSets->SetChecked(1, true);
    // Storage is left unchecked, yet its series are built too.
    w->btnUpdatePlotClick();
    EXPECT_EQ(Titles(), (QStringList{"Flow Right Face (1,1,1)", "Flow Right Face (3,2,1)", "Flow Left Face (1,1,1)",
                                     "Flow Left Face (3,2,1)", "Storage (1,1,1)", "Storage (3,2,1)"}));
    // Series are ordered by data set, then by cell row, and only the checked data sets' series are
    // active.
    EXPECT_EQ(Shown(), (std::vector<bool>{true, true, true, true, false, false}));
    EXPECT_EQ(w->chartFlow.bottomAxis().title, "Time");
    // Left face of (3,2,1): the expected values are the negated right-face values 5 and 10 of its
    // neighbour (2,2,1).
    const ChartSeries& left = w->chartFlow.series(3);
    EXPECT_EQ(left.xValues(), (std::vector<double>{10, 20}));
    EXPECT_EQ(left.yValues(), (std::vector<double>{-5, -10}));
    // Storage (3,2,1) takes the list record's -0.5 * step.
    EXPECT_EQ(w->chartFlow.series(5).yValues(), (std::vector<double>{-0.5, -1}));
    // Colours from the table, markers in turn, 4 by 4.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(w->chartFlow.series(i).color, SeriesColor(i));
    EXPECT_EQ(w->chartFlow.series(0).markerStyle, MarkerStyle::Rectangle);
    EXPECT_EQ(w->chartFlow.series(1).markerStyle, MarkerStyle::Circle);
    EXPECT_TRUE(w->chartFlow.series(0).markerVisible);
    EXPECT_EQ(w->chartFlow.series(0).markerHorizSize, 4);
}

TEST_F(CellFlowWindowTest, VisibilityFollowsDataSetsAndPlotBoxes)
{
    // OpenFile opens the named file directly, with no file prompt.
    w->OpenFile(file);
    w->seCells->setValue(2);
    // Row 2, first copied from row 1, becomes cell (2,1,1).
    w->dgCells->SetEditText(0, 2, "2");
    w->btnUpdatePlotClick();
    ASSERT_EQ(w->chartFlow.seriesCount(), 6);
    // No data set is checked, so all six series exist but none is active.
    EXPECT_EQ(Shown(), std::vector<bool>(6, false));
    w->clbDataSets->SetChecked(2, true);
    // Data-set checks take effect through ApplyVisibility; Storage is index 2, the last two
    // series.
    w->ApplyVisibility();
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, false, true, true}));
    // Grid column 3 is the row's plot box: clearing it for row 1 hides Storage (1,1,1) at once,
    // with no call to ApplyVisibility.
    w->dgCells->SetChecked(3, 1, false);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, false, false, true}));
    w->btnPlotAllClick();
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, false, true, true}));
    // A row edited since the update keeps its series as they are.
    w->dgCells->SetEditText(0, 2, "3");
    w->btnPlotNoneClick();
    // Plot None hides only row 1's series; row 2, edited after the update, keeps series 5 active.
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, false, false, true}));
    w->clbDataSets->SetChecked(2, false);
    w->ApplyVisibility();
    // Even with Storage unchecked, the edited row's series stays as it was.
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, false, false, true}));
}

TEST_F(CellFlowWindowTest, BatchLineOpensPlotsExportsAndDraws)
{
    const QString out = dir.filePath("flows.txt"), png = dir.filePath("flows.png");
    QString errors;
    QTextStream err(&errors);
    // The set lines check Flow Left Face, make two cell rows with row 2 at (3,2,1) and plotted,
    // and press Update Plot; the run then saves the text export and the image.
    const int code = RunBatch(ParseBatchArguments({"--window", "cellflows", "--open", file, "--set",
                                                   "clbDataSets=Flow Left Face:true", "--set", "dgCells=2:3,2,1,true",
                                                   "--set", "btnUpdatePlot=true", "--save", out, "--image", png}),
                              err);
    err.flush();
    // Exit code 0 for a run without warnings; on failure the error stream is printed.
    EXPECT_EQ(code, 0) << errors.toStdString();
    EXPECT_EQ(w->seCells->value(), 2);
    std::ifstream in(out.toStdString(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Each series is a block of CRLF lines: a Time header with the series title, one line per
    // time, then a blank line.
    EXPECT_EQ(text.str(),
              "Time\tFlow Left Face (1,1,1) (Col, Row, Lay)\r\n10\t0\r\n20\t0\r\n\r\n"
              "Time\tFlow Left Face (3,2,1) (Col, Row, Lay)\r\n10\t-5\r\n20\t-10\r\n\r\n");
    EXPECT_TRUE(QFileInfo(png).size() > 0);

    // An empty file: the message with a beep, and the file shown before
    // stays, with its grid, counts and title (the batch run put the desktop
    // prompts back).
    SetAppPrompts(&prompts);
    const QStringList title = w->chartFlow.titleLines;
    const QString empty = dir.filePath("empty.cbc");
    // A file of zero bytes.
    std::ofstream(empty.toStdString()).close();
    w->OpenFile(empty);
    // Exactly one message, an error, and one beep.
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].kind, MessageKind::Error);
    EXPECT_EQ(prompts.shown()[0].text, "\"" + empty + "\" is empty: it holds no budget.");
    EXPECT_EQ(prompts.beeps(), 1);
    EXPECT_TRUE(w->dgCells->isEnabled());
    EXPECT_EQ(w->lblCounts->text(), "Columns: 3, Rows: 2, Layers: 1");
    EXPECT_EQ(w->chartFlow.titleLines, title);
    EXPECT_EQ(w->chartFlow.titleLines.value(0), "Flow Rates: flows.cbc");
}

TEST_F(CellFlowWindowTest, ARefusedCellIsNotReadAndTheExportSaysSo)
{
    // The file's grid: 3 columns, 2 rows, 1 layer.
    struct Case {
        const char* cell;  // column,row,layer as given to the batch line
        // The reason that both the warning and the export are expected to give.
        const char* why;
    } cases[] = {
        {"1,99,1", "row 99 is outside the grid of 2 rows"},
        {"4,1,1", "column 4 is outside the grid of 3 columns"},
        {"1,1,2", "layer 2 is outside the grid of 1 layer"},
        {"0,1,1", "column 0 is outside the grid of 3 columns"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        const QString out = dir.filePath("flows.txt");
        // Removed first, so a file left by the previous case cannot pass for this case's output.
        QFile::remove(out);
        QString errors;
        QTextStream err(&errors);
        const int code = RunBatch(
            ParseBatchArguments({"--window", "cellflows", "--open", file, "--set", "clbDataSets=Flow Right Face:true",
                                 "--set", QStringLiteral("dgCells=2:%1,true").arg(c.cell), "--set",
                                 "btnUpdatePlot=true", "--save", out}),
            err);
        err.flush();
        // Exit code 1 for a run with a refused cell, though the export is still written.
        EXPECT_EQ(code, 1);
        const QString cell = QStringLiteral("(%1)").arg(c.cell);
        // The warning names the cell as written on the batch line, in parentheses.
        EXPECT_TRUE(errors.contains(QStringLiteral("Warning: Cell %1 is not read: %2.").arg(cell, c.why)))
            << errors.toStdString();
        std::ifstream in(out.toStdString(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // The cell asked for, never another: the accepted cell is read, the
        // refused one says why it has no values.
        EXPECT_EQ(text.str(),
                  "Time\tFlow Right Face (1,1,1) (Col, Row, Lay)\r\n10\t1\r\n20\t2\r\n\r\n"
                  "Time\tFlow Right Face " +
                      cell.toStdString() + " (Col, Row, Lay)\r\nNot read: " + c.why + "\r\n\r\n");
    }
}

// A damaged file (cut inside its last record) after a good one, then the
// good one again: the failed read leaves nothing of either behind, and the
// next read and its chart are as if it had never happened.
TEST_F(CellFlowWindowTest, ADamagedFileLeavesNothingBehindForTheNextRead)
{
    auto open = [&](const QString& name) {
        prompts.queueFile(name);
        w->Batch().open();  // the Open command, as the button and the batch line run it
    };
    // The good file is opened first, so the damaged read starts from a loaded window.
    open(file);
    ASSERT_TRUE(prompts.shown().empty());
    ArrayFileWriter cut = FlowFile();
    // Six bytes off the end cut the last record, step 2's storage list, short.
    cut.bytes.resize(cut.bytes.size() - 6);
    const QString damaged = dir.filePath("damaged.cbc");
    std::ofstream(damaged.toStdString(), std::ios::binary)
        .write(cut.bytes.data(), static_cast<std::streamsize>(cut.bytes.size()));
    // Two rounds, so a failure that follows a successful reopen is checked too.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        prompts.clearShown();
        open(damaged);
        ASSERT_TRUE(prompts.errorShown());
        // The error names the damaged file.
        EXPECT_TRUE(prompts.shown().back().text.contains("damaged.cbc")) << prompts.shown().back().text.toStdString();

        prompts.clearShown();
        open(file);
        EXPECT_TRUE(prompts.shown().empty());
        EXPECT_EQ(w->lblCounts->text(), "Columns: 3, Rows: 2, Layers: 1");
        EXPECT_EQ(w->chartFlow.titleLines, QStringList{"Flow Rates: flows.cbc"});
        ASSERT_EQ(w->clbDataSets->Count(), 3);
        // Row 1 set to (3,2,1); with one cell row the update gives one series per data set, three
        // in all.
        w->dgCells->SetEditText(0, 1, "3");
        w->dgCells->SetEditText(1, 1, "2");
        w->clbDataSets->SetChecked(1, true);
        w->btnUpdatePlotClick();
        ASSERT_EQ(w->chartFlow.seriesCount(), 3);
        EXPECT_EQ(w->chartFlow.series(1).title, "Flow Left Face (3,2,1)");
        EXPECT_EQ(w->chartFlow.series(1).xValues(), (std::vector<double>{10, 20}));
        EXPECT_EQ(w->chartFlow.series(1).yValues(), (std::vector<double>{-5, -10}));
        EXPECT_TRUE(w->chartFlow.series(1).active);
    }
}
