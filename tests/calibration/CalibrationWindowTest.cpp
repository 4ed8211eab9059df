/*
 * Drives the calibration chart window (`frmModChart`) through scripted prompts. Each test opens
 * files by queueing a path and clicking the open button, then checks the file tree, the menu, the
 * control page shown, the axes, the series and the status texts. The fixture installs the prompts
 * before the program's windows are created and removes them only after the windows are destroyed,
 * so every dialog or message is answered or recorded by `prompts`. The batch test drives the same
 * window through `RunBatch` arguments and checks the image and the tab-separated chart data it
 * writes.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTextStream>
#include <QTimer>
#include <stdexcept>

#include "CalibrationTestUtil.h"
#include "TestWindows.h"
#include "app/Batch.h"
#include "app/Windows.h"
#include "calibration/CalibrationPages.h"
#include "calibration/CalibrationWindow.h"
#include "calibration/FileTreeCombo.h"
#include "calibration/reading/FileKinds.h"
#include "chart/ChartModel.h"
#include "ui/Prompts.h"
#include "widgets/CheckListBox.h"
#include "widgets/LumoDataGrid4.h"
#include "widgets/RadioGroup.h"
#include "widgets/VezezDataEntry.h"

using namespace quillon;
using quillon::test::CalibrationFixture;
using quillon::test::ScratchFolder;
using quillon::testing::ProgramWindows;

namespace {

class CalibrationWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Prompts are set before `CreateWindows` so that any dialog raised while the windows are
        // built goes to the script. `TearDown` undoes the steps in reverse order.
        SetAppPrompts(&prompts);
        CreateWindows();
        w = frmModChart;
    }
    void TearDown() override
    {
        DestroyWindows();
        ResetProgramEnding();
        SetAppPrompts(nullptr);
    }
    void Open(const std::string& path)
    {
        // The window's file dialog takes the next queued path, so the path must be queued before
        // the click.
        prompts.queueFile(QString::fromStdString(path));
        w->sbOpenFileClick();
    }
    // The series of that title; a missing one fails the test (never a null to crash on).
    const ChartSeries* Series(const QString& title) const
    {
        // Searches in series order, and the first series with the title wins.
        for (int i = 0; i < w->chartAquilex.seriesCount(); ++i)
            if (w->chartAquilex.series(i).title == title) return &w->chartAquilex.series(i);
        throw std::runtime_error("the chart has no series \"" + title.toStdString() + "\"");
    }
    QStringList Errors() const
    {
        QStringList texts;
        // Keeps only error messages, in the order they were shown. Beeps and other kinds are left
        // out.
        for (const auto& s : prompts.shown())
            if (s.kind == MessageKind::Error) texts << s.text;
        return texts;
    }
    ScriptedPrompts prompts;
    TfrmModChart* w = nullptr;
};

}  // namespace

TEST_F(CalibrationWindowTest, OpeningListsTheRunsFilesByGroupAndSelectsTheOpenedOne)
{
    ScratchFolder dir;
    dir.Copy("fit1._os", "a._os");
    dir.Copy("fit1._ww", "a._ww");
    // The three extra siblings hold only "x", so reading them fails.
    for (const char* name : {"a._sd", "a._mcmc_par2", "a._mcmc_par1"}) dir.Write(name, "x\n");
    EXPECT_FALSE(w->miSelectGraphType->isEnabled());
    Open(dir.Path("a._os"));
    // Files are grouped by kind. Of the two chain files only `a._mcmc_par1` is listed.
    EXPECT_EQ(w->treecomboFiles->NodeTexts(),
              (QStringList{"Model Fit/a._os", "Model Fit/a._ww", "O-Par Sens Analysis/a._sd",
                           "Bayesian Unc Analysis by MCMC/a._mcmc_par1"}));
    EXPECT_EQ(w->treecomboFiles->SelectedText(), "a._os");
    EXPECT_TRUE(w->miSelectGraphType->isEnabled());
    EXPECT_TRUE(w->treecomboFiles->isEnabled());
    const QList<TFileMenuItem*> items = w->FileMenuItems();
    // The file menu has one item per listed file, in tree order.
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[1]->text(), "_ww: Weighted simulated equivalents and observations");
    EXPECT_EQ(w->Kind(), fkOs);
    EXPECT_EQ(w->chartAquilex.titleLines, QStringList{"a._os"});
    EXPECT_EQ(w->jvplChartControls->CurrentPageName(), "jvsp_os");

    // Picking in the tree draws the sibling; its page follows.
    EXPECT_TRUE(w->treecomboFiles->PickByName("a._ww"));
    EXPECT_EQ(w->Kind(), fkWw);
    EXPECT_EQ(w->chartAquilex.leftAxis().title, "WEIGHTED OBSERVATION");
    // A damaged sibling: the error names the file; axis titles and page follow.
    EXPECT_TRUE(w->treecomboFiles->PickByName("a._sd"));
    EXPECT_EQ(w->Kind(), fkSd);
    EXPECT_EQ(w->chartAquilex.seriesCount(), 0);
    EXPECT_EQ(w->chartAquilex.bottomAxis().title, "OBSERVATION NAME");
    // Only the damaged `a._sd` has raised an error so far, since `a._os` and `a._ww` read cleanly.
    ASSERT_EQ(Errors().size(), 1);
    EXPECT_TRUE(Errors()[0].contains("a._sd")) << Errors()[0].toStdString();
    EXPECT_EQ(w->jvplChartControls->CurrentPageName(), "jvspDataOrder");
}

TEST_F(CalibrationWindowTest, SharedIntconfFileIsPickedPerGroup)
{
    ScratchFolder dir;
    dir.Copy("fit1._os", "r._os");
    // One `._intconf` file serves two groups. The groups are told apart by the group name passed
    // to `PickByName`.
    dir.Write("r._intconf", "\"NAME\"\n");
    // Both choices stay open only while the run lists predictions and parameters.
    dir.Write("r._p", "\"PREDICTED VALUE\" \"PLOT SYMBOL\" \"PREDICTION NAME\"\n 12.0 1 head_p1\n");
    dir.Write("r._paopt", "\"PARAMETER NAME\" \"VALUE\" \"LOWER\" \"UPPER\"\n K1 1.0 0.1 10.0\n");
    Open(dir.Path("r._os"));
    TRadioGroup* what = w->jvplChartControls->rgIntconfWhatToPlot;
    EXPECT_TRUE(w->treecomboFiles->PickByName("r._intconf", "Uncertainty-Par"));
    // The radio group follows the chosen group: index 0 for parameters, 1 for predictions.
    EXPECT_EQ(what->ItemIndex(), 0);
    EXPECT_EQ(w->Kind(), fkIntconf);
    EXPECT_TRUE(w->treecomboFiles->PickByName("r._intconf", "Uncertainty-Pred"));
    EXPECT_EQ(what->ItemIndex(), 1);
    EXPECT_EQ(w->treecomboFiles->SelectedGroup(), "Uncertainty-Pred");
    for (TFileMenuItem* item : w->FileMenuItems())
        if (item->Group == "Uncertainty-Par") item->trigger();
    EXPECT_EQ(what->ItemIndex(), 0);
}

TEST_F(CalibrationWindowTest, UntickedSymbolStaysUntickedAcrossRefreshAndNewFilesResetAxes)
{
    ScratchFolder dir;
    const std::string os = dir.Copy("fit1._os", "b._os");
    Open(os);
    TCheckListBox* list = w->jvplChartControls->clbPlotSymbols;
    // The fixture has plot symbols 1 and 3.
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(list->Items(0), "1");
    EXPECT_EQ(list->Items(1), "3");
    list->item(1)->setCheckState(Qt::Unchecked);  // as a click: only hides the series
    EXPECT_FALSE(Series("3")->active);
    // A hidden series keeps its points.
    EXPECT_EQ(Series("3")->count(), 2);

    w->chartAquilex.bottomAxis().setMinMax(0, 50);  // a zoom the refresh keeps
    w->sbRefreshClick();
    // After a refresh, the unticked symbol's series is kept but empty. Its tick stays off, and the
    // manual axis range survives.
    EXPECT_EQ(Series("3")->count(), 0);
    EXPECT_FALSE(list->Checked(1));
    EXPECT_FALSE(w->chartAquilex.bottomAxis().automatic);
    EXPECT_EQ(Series("1 to 1 line")->xValue(20), 99.0);  // -999 row and symbol 3 aside... max of symbol 1
    // The one-to-one line reaches down to the −999 value while nothing is ignored.
    EXPECT_EQ(Series("1 to 1 line")->xValue(0), -999.0);

    // The value to ignore then trims the line too.
    w->jvplChartControls->seValueToIgnore->setValue(1);
    // With one value to ignore, set to −999, the refresh drops it and the line starts at −1.
    w->jvplChartControls->rdgValuesToIgnore->SetCells(0, 1, "-999");
    w->sbRefreshClick();
    EXPECT_EQ(Series("1 to 1 line")->xValue(0), -1.0);

    Open(dir.Copy("fit1._ww", "b._ww"));
    // Opening a different file puts the axis back to automatic scaling.
    EXPECT_TRUE(w->chartAquilex.bottomAxis().automatic);
}

TEST_F(CalibrationWindowTest, WeightedResidualsFindTheStandardErrorOfTheRun)
{
    ScratchFolder dir;
    dir.Copy("fit1._ws", "c._ws");
    dir.Copy("fit1._dm", "c._dm");
    dir.Copy("fit1._gm", "c._gm");
    Open(dir.Path("c._ws"));
    // The standard error 0.5 comes from the run's sibling files and also sets the Y grid
    // increment.
    EXPECT_EQ(w->StatusText(1), "Standard Error = 0.5 (The Y grid increment is set to the standard error)");
    EXPECT_EQ(w->jvplChartControls->adeStandardError->Output(), "0.5");
    EXPECT_EQ(w->chartAquilex.leftAxis().increment, 0.5);
    EXPECT_EQ(w->jvplChartControls->btnReadStandardError->text(), "Read from \"*._dm\" file");
    // The plot-symbol entries show each symbol's number and name.
    EXPECT_EQ(w->jvplChartControls->clbPlotSymbols->Items(1), "2: flows");
    EXPECT_TRUE(w->ExplanationWanted());

    // Without "._ss" or "._dm": the value typed (or read) into the box serves.
    ScratchFolder other;
    const std::string old = other.Copy("old2._ws", "d._ws");
    const std::string list = other.Write("d.lst", "  STANDARD ERROR OF THE REGRESSION = 0.25\n");
    // `old2._ws` has no `._ss` or `._dm` sibling, so the standard error must come from the box or
    // from a listing.
    Open(old);
    // Another run's value does not carry over: the box starts at 0 again.
    EXPECT_EQ(w->jvplChartControls->adeStandardError->Output().trimmed(), "0");
    EXPECT_TRUE(w->StatusText(1).isEmpty());
    EXPECT_EQ(w->chartAquilex.leftAxis().increment, 0);
    // The button reads the regression's standard error from the queued listing, here 0.25.
    prompts.queueFile(QString::fromStdString(list));
    w->jvplChartControls->btnReadStandardError->click();
    EXPECT_EQ(w->chartAquilex.leftAxis().increment, 0.25);
    const std::string none = other.Write("e.lst", "nothing\n");
    prompts.queueFile(QString::fromStdString(none));
    w->jvplChartControls->btnReadStandardError->click();
    // A listing without the value gives one beep and a message naming the file.
    EXPECT_EQ(prompts.beeps(), 1);
    EXPECT_EQ(prompts.shown().back().text, "Standard error of regression not found in " + QString::fromStdString(none));
}

TEST_F(CalibrationWindowTest, DamagedFileKeepsWhatWasReadAndTheNextReadStartsClean)
{
    // The error gives the file, the line, the expected value and the text found.
    Open(CalibrationFixture("bad4._os"));
    ASSERT_EQ(Errors().size(), 1);
    EXPECT_EQ(Errors()[0], "Invalid input in \"bad4._os\", line 4: expected a number (Y value), found \"six\".");
    // The two points read before the bad line are still drawn.
    EXPECT_EQ(Series("1")->count(), 2);
    // Clearing the shown messages lets the next checks count only the messages that follow.
    prompts.clearShown();
    Open(CalibrationFixture("fit1._os"));
    EXPECT_TRUE(Errors().isEmpty());
    // The next file's series holds only its own four points.
    EXPECT_EQ(Series("heads")->count(), 4);

    ScratchFolder dir;
    const std::string gone = dir.Copy("fit1._ss", "g._ss");
    Open(gone);
    // The file is removed after it has been opened, so the refresh fails with a file-not-found
    // error.
    std::filesystem::remove(gone);
    w->sbRefreshClick();
    ASSERT_EQ(Errors().size(), 1);
    EXPECT_TRUE(Errors()[0].startsWith("File not found: ")) << Errors()[0].toStdString();
}

TEST_F(CalibrationWindowTest, LabelsOnClickAndTheNmOverlay)
{
    ScratchFolder dir;
    dir.Copy("fit1._rd", "e._rd");
    dir.Copy("fit1._nm", "e._nm");
    Open(dir.Path("e._rd"));
    // The `e._nm` sibling makes the overlay checkbox available.
    EXPECT_TRUE(w->jvplChartControls->cbPlotNm->isEnabled());
    EXPECT_EQ(w->jvplChartControls->clbRdSeries->Count(), 2);
    w->jvplChartControls->cbPlotNm->click();
    const ChartSeries* overlay = Series("data points");
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->count(), 5);

    // `Series` hands out a const pointer, but `clickSeries` and `markText` work on a mutable
    // series.
    ChartSeries& points = const_cast<ChartSeries&>(*overlay);
    // A click puts the point's name on the status bar and labels the point. A second click on the
    // same point removes the label.
    w->chartAquilex.clickSeries(points, 2, {});
    EXPECT_EQ(w->StatusText(0), "Observation name: hd01");
    ASSERT_TRUE(w->LabelledPoints(points));
    EXPECT_TRUE(w->LabelledPoints(points)->count(2));
    EXPECT_EQ(points.markText(2), "hd01");
    EXPECT_EQ(points.markText(1), "");
    w->chartAquilex.clickSeries(points, 2, {});
    EXPECT_EQ(points.markText(2), "");
    w->chartAquilex.clickSeries(points, 3, {});
    // A click on the background clears every label and the status text.
    w->BackgroundClicked();
    EXPECT_EQ(points.markText(3), "");
    EXPECT_TRUE(w->StatusText(0).isEmpty());
    // With labelling turned off, clicks only set the status text.
    w->cbLabelPoints->click();
    EXPECT_EQ(w->ChartHint(), "Click on a data point to see its name on the status bar");
    w->chartAquilex.clickSeries(points, 3, {});
    EXPECT_EQ(points.markText(3), "");  // names go to the status bar only
    EXPECT_EQ(w->StatusText(0), "Observation name: lk01");

    w->jvplChartControls->clbRdSeries->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(Series("Series 2")->active);
}

TEST_F(CalibrationWindowTest, SpaceTimeAxesStayConsistent)
{
    Open(CalibrationFixture("fit1._xyztwr"));
    TCalibrationPages& page = *w->jvplChartControls;
    EXPECT_EQ(w->chartAquilex.series(0).kind(), SeriesKind::Bubble);
    // X and Y may not both be Time, so the Y choice moves on to index 4 and a delayed redraw is
    // started.
    page.rgXAxis->SetItemIndex(3);  // Time
    page.rgYAxis->SetItemIndex(3);  // Time again
    EXPECT_EQ(page.rgYAxis->ItemIndex(), 4);
    EXPECT_TRUE(w->tmrAxisRedraw->isActive());
    // The redraw is called directly instead of waiting for the timer.
    w->RedrawFromControls();
    // With time on an axis the chart uses points instead of bubbles, and the radius factor is
    // switched off.
    EXPECT_EQ(w->chartAquilex.series(0).kind(), SeriesKind::Point);
    EXPECT_EQ(w->chartAquilex.leftAxis().title, "WEIGHTED RESIDUALS");
    EXPECT_EQ(w->chartAquilex.bottomAxis().title, "TIME");
    EXPECT_FALSE(page.seRadiusFactor->isEnabled());
    // Bubbles without a legend put the largest and smallest residual in the legend grid.
    page.rgXAxis->SetItemIndex(0);
    page.rgYAxis->SetItemIndex(1);
    w->RedrawFromControls();
    EXPECT_EQ(page.rdgLegendValues->Cells(0, 1), "16");
    EXPECT_EQ(page.rdgLegendValues->Cells(0, 2), "-9");
}

TEST_F(CalibrationWindowTest, CommandLineFileOpensStraightIntoItsChart)
{
    w->OpenFileFromCommandLine(QString::fromStdString(CalibrationFixture("fit1._ss")));
    EXPECT_EQ(w->Kind(), fkSs);
    EXPECT_EQ(w->chartAquilex.seriesCount(), 4);
    EXPECT_TRUE(w->sbRefresh->isEnabled());
    // A path that does not exist leaves the `._ss` chart in place.
    w->OpenFileFromCommandLine(QString::fromStdString(CalibrationFixture("missing._os")));
    EXPECT_EQ(w->Kind(), fkSs);
}

TEST(CalibrationBatch, DrawsChosenSettingsAndWritesChartData)
{
    const ProgramWindows program;
    ScratchFolder out;
    QString errors;
    QTextStream err(&errors);
    const QString data = QString::fromStdString(out.Path("os.txt"));
    const QString image = QString::fromStdString(out.Path("os.png"));
    // Arguments apply in order. The ignore settings come before `--open`, and unticking symbol 3
    // ("lake stage") comes after it, once the symbols are known.
    int code =
        RunBatch(ParseBatchArguments({"--window", "calibration", "--set", "seValueToIgnore=1", "--set",
                                      "rdgValuesToIgnore=1:-999", "--open",
                                      QString::fromStdString(CalibrationFixture("fit1._os")), "--set",
                                      "clbPlotSymbols=3: lake stage:false", "--image", image, "--chart-data", data}),
                 err);
    EXPECT_EQ(code, 0) << errors.toStdString();
    EXPECT_TRUE(QFile::exists(image));
    QFile file(data);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // Each series is written as its title, a header of column names, and tab-separated rows, with
    // every line ending in CRLF.
    EXPECT_TRUE(text.startsWith("1 to 1 line\r\nX\tY\r\n-1\t-1\r\n"));
    EXPECT_TRUE(
        text.contains("heads\r\nX\tY\tLabel\r\n98.25\t99\t1.12\r\n-0.9763\t-1\tobs2.8d1\r\n"
                      "0.00046188027\t0.0005\tconc_a\r\n"));
    EXPECT_FALSE(text.contains("lake stage"));  // unticked: not shown, not written
    EXPECT_FALSE(text.contains("dry_cell"));

    // Bubbles write their size, range series their interval and range ends.
    auto chartData = [&](const char* fixture) {
        RunBatch(ParseBatchArguments({"--window", "calibration", "--open",
                                      QString::fromStdString(CalibrationFixture(fixture)), "--chart-data", data}),
                 err);
        QFile f(data);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    // Bubble series add a Size column.
    EXPECT_TRUE(chartData("fit1._xyztwr")
                    .startsWith("1\r\nX\tY\tLabel\tSize\r\n100\t0\tw1_t0\t5\r\n200\t100\tw2_t10\t2.5\r\n"));
    EXPECT_TRUE(chartData("fit1._rdadv")
                    .startsWith("Parameter Range\r\nX\tY\tLabel\tLow interval\tHigh interval\tLow range\tHigh "
                                "range\r\n-0.1\t-1.28\thd01\t-0.35\t0.45\t-0.35\t0.45\r\n"));
    EXPECT_TRUE(errors.isEmpty()) << errors.toStdString();

    code = RunBatch(ParseBatchArguments({"--window", "calibration", "--open",
                                         QString::fromStdString(CalibrationFixture("bad4._os")), "--chart-data", data}),
                    err);
    // A damaged file makes the batch end with code 1 and writes the read error, prefixed "Error:
    // ", to the error stream.
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(errors.contains("Error: Invalid input in \"bad4._os\", line 4")) << errors.toStdString();
}

// A file that cannot be read at all leaves the run and file shown before.
TEST_F(CalibrationWindowTest, AFailedOpenKeepsTheFileShownBefore)
{
    Open(CalibrationFixture("fit1._os"));
    ASSERT_TRUE(Errors().isEmpty());
    const QStringList title = w->chartAquilex.titleLines;
    const int series = w->chartAquilex.seriesCount();
    ASSERT_GT(series, 0);
    ScratchFolder dir;
    // The file is not in the expected format, so the read fails at once.
    Open(dir.Write("broken._os", "not a data-exchange file at all\n"));
    ASSERT_FALSE(Errors().isEmpty());
    EXPECT_EQ(w->chartAquilex.titleLines, title);
    EXPECT_EQ(w->chartAquilex.seriesCount(), series);
    // The tree still selects the earlier file.
    EXPECT_EQ(w->treecomboFiles->SelectedPath(), QString::fromStdString(CalibrationFixture("fit1._os")));
}
