/*
 * Tests for the budgets window, driven through its controls. Each test selects a data source by
 * its index, queues a fixture path from the fixture folder and clicks Read, with all dialogs
 * answered by scripted prompts. It then checks the captions, the zone and time-step combos, the
 * chart model's series, colours, marks and titles, and the files written by Save and chart data.
 * `SetUp` installs the prompts before creating the windows, and `TearDown` destroys the windows
 * before removing the prompts.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include "FixturePaths.h"
#include "app/Windows.h"
#include "budgets/BudgetWindow.h"
#include "budgets/reading/BudgetExport.h"
#include "chart/ChartModel.h"
#include "ui/Prompts.h"
#include "widgets/CheckListBox.h"
#include "widgets/RadioGroup.h"

using namespace quillon;

namespace {

// The fixture folder, with the trailing slash that lets file names be appended directly.
const QString kFixtures = QString::fromStdString(quillon::test::FixturePath("budgets/"));

class BudgetWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetAppPrompts(&prompts);
        CreateWindows();
        w = frmSectabReader;
    }
    // Windows are destroyed before the prompts are uninstalled, because `prompts` is destroyed
    // right after `TearDown`.
    void TearDown() override
    {
        DestroyWindows();
        ResetProgramEnding();
        SetAppPrompts(nullptr);
    }
    // Fixtures are read in place from the fixture folder, not copied to a scratch folder.
    void Open(int source, const QString& file)
    {
        w->rgDataSource->SetItemIndex(source);
        prompts.queueFile(kFixtures + file);
        w->btnReadClick();
    }
    // The titles are returned in the chart's series order.
    QStringList SeriesTitles() const
    {
        QStringList titles;
        for (int i = 0; i < w->chartSECTAB.seriesCount(); ++i) titles << w->chartSECTAB.series(i).title;
        return titles;
    }
    ScriptedPrompts prompts;
    TfrmSectabReader* w = nullptr;
};

}  // namespace

// For each data source index, the test checks the captions and states of the checkboxes and which
// panels are shown. Sources 4 and 7 hide the Out side, and only source 5 shows the Net side.
TEST_F(BudgetWindowTest, DataSourceSetsCaptionsStatesAndPanels)
{
    struct Case {
        int source;
        const char* inOut;
        bool inOutEnabled;
        const char* discrepancy;
        bool outShown;
        const char* inCaption;
        bool decayEnabled;
    } cases[] = {
        {0, "IN - OUT", true, "Percent Discrepancy", true, "\"In\" Budget Items", false},
        {3, "Residual", true, "Percent Discrepancy", true, "\"In\" Budget Items", true},
        {4, "IN - OUT", false, "Percent Discrepancy", false, "Budget Items", false},
        {5, "IN - OUT", true, "Percent Discrepancy", true, "\"+\" Budget Items", false},
        {6, "NET (IN - OUT)", true, "Percent Discrepancy", true, "\"In\" Budget Items", false},
        {7, "Residual Imbalance", false, "Fractional Imbalance", false, "Budget Items", false},
        {9, "BUDGET ERROR", true, "Percent Discrepancy", true, "\"In\" Budget Items", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        w->rgDataSource->SetItemIndex(c.source);
        EXPECT_EQ(w->cbInOut->text(), c.inOut);
        EXPECT_EQ(w->cbInOut->isEnabled(), c.inOutEnabled);
        EXPECT_EQ(w->cbDiscrepancy->text(), c.discrepancy);
        EXPECT_EQ(w->OutSideShown(), c.outShown);
        EXPECT_EQ(w->cbIn->text(), c.inCaption);
        EXPECT_EQ(w->cbDecay->isEnabled(), c.decayEnabled);
        EXPECT_EQ(w->NetSideShown(), c.source == 5);
        EXPECT_TRUE(w->btnOpen->toolTip().startsWith("Open "));
    }
    // Source 5 also renames the left axis and the Out checkbox, to decrease and "-" items.
    w->rgDataSource->SetItemIndex(5);
    EXPECT_EQ(w->chartSECTAB.leftAxis().title, "DECREASE(-) / INCREASE(+)");
    EXPECT_EQ(w->cbOut->text(), "\"-\" Budget Items");
}

TEST_F(BudgetWindowTest, OpenListsZonesAndDrawsTimeSeries)
{
    Open(1, "aquilex.lst");
    // `shown()[0]` is only evaluated when the assertion fails, to print the unexpected message.
    ASSERT_TRUE(prompts.shown().empty()) << prompts.shown()[0].text.toStdString();
    ASSERT_GE(w->comboZone->count(), 2);
    EXPECT_EQ(w->comboZone->itemText(0), "CUMULATIVE");
    EXPECT_EQ(w->comboZone->itemText(1), "RATES");
    EXPECT_TRUE(w->windowTitle().startsWith("Quillon: "));
    EXPECT_TRUE(w->btnSave->isEnabled());

    const QStringList titles = SeriesTitles();
    ASSERT_FALSE(titles.isEmpty());
    EXPECT_EQ(titles.first(), "In: STORAGE");
    EXPECT_TRUE(titles.contains("Out: STORAGE"));
    EXPECT_EQ(titles.last(), "Percent Discrepancy");
    const ChartSeries& first = w->chartSECTAB.series(0);
    // Colours come from a cycle that starts at black, then blue.
    EXPECT_EQ(first.color, QColor(Qt::black));  // the colour cycle starts at black
    EXPECT_EQ(first.markerStyle, MarkerStyle::Rectangle);
    EXPECT_EQ(w->chartSECTAB.series(1).color, QColor(Qt::blue));
    // x values are the printed times.
    EXPECT_DOUBLE_EQ(first.xValue(0), 10.0);
    EXPECT_DOUBLE_EQ(first.xValue(1), 25.5);
    EXPECT_EQ(first.label(1), "Stress Period: 2; Time Step: 3");
    // The time unit the listing states, and the file the chart shows.
    EXPECT_EQ(w->chartSECTAB.bottomAxis().title, "STORED TIME (days)");
    // The first title line names the plot and the zone, and the second names the file.
    EXPECT_EQ(w->chartSECTAB.titleLines, (QStringList{"Time Series: CUMULATIVE", "aquilex.lst"}));
    EXPECT_EQ(w->chartSECTAB.leftAxis().title, "VOLUME (L³)");
}

TEST_F(BudgetWindowTest, ClickingAPointTogglesItsMark)
{
    Open(1, "aquilex.lst");
    ChartSeries& in = w->chartSECTAB.series(0);
    ASSERT_TRUE(in.marksVisible);
    EXPECT_TRUE(in.markText(1).isEmpty());
    // A click on point 1 marks that index. The same click again unmarks it and leaves no marked
    // points.
    w->chartSECTAB.clickSeries(in, 1, ChartMouse{});
    EXPECT_EQ(in.markText(1), "Stress Period: 2; Time Step: 3");
    EXPECT_TRUE(in.markText(0).isEmpty());
    // The marked index applies to every series with marks.
    EXPECT_FALSE(w->chartSECTAB.series(1).markText(1).isEmpty());
    w->chartSECTAB.clickSeries(in, 1, ChartMouse{});
    EXPECT_TRUE(in.markText(1).isEmpty());
    EXPECT_EQ(w->MarkedPoints().Count(), 0);
}

TEST_F(BudgetWindowTest, ColoursChangedInTheEditorSurviveRebuilds)
{
    Open(1, "aquilex.lst");
    // The colour is stored and then survives two zone changes. The next series takes blue, the
    // cycle colour after black, not the one after the stored colour.
    w->chartSECTAB.series(0).color = QColor(10, 20, 30);
    w->StoreSeriesProperties();
    w->comboZone->setCurrentIndex(1);
    w->comboZoneChange();
    w->comboZone->setCurrentIndex(0);
    w->comboZoneChange();
    EXPECT_EQ(w->chartSECTAB.series(0).color, QColor(10, 20, 30));
    // The next series continues the cycle from the stored colour (not a cycle colour: aqua).
    EXPECT_EQ(w->chartSECTAB.series(1).color, QColor(Qt::blue));
}

TEST_F(BudgetWindowTest, BarChartOfOneTimeStep)
{
    Open(1, "aquilex.lst");
    w->rgPlotType->SetItemIndex(0);
    EXPECT_TRUE(w->comboTimeStep->isEnabled());
    ASSERT_GE(w->comboTimeStep->count(), 2);
    w->comboTimeStep->setCurrentIndex(1);
    w->RebuildChart();
    // The bars, and the percent discrepancy against the right axis.
    ASSERT_EQ(w->chartSECTAB.seriesCount(), 2);
    const ChartSeries& bars = w->chartSECTAB.series(0);
    EXPECT_EQ(bars.kind(), SeriesKind::Bar);
    EXPECT_EQ(bars.label(0), "In: STORAGE");
    // In STORAGE at the second time step is 5, as in the chart-data block below.
    EXPECT_DOUBLE_EQ(bars.yValue(0), 5.0);
    EXPECT_EQ(bars.label(bars.count() - 1), "Percent Discrepancy");
    EXPECT_TRUE(w->chartSECTAB.series(1).onRightAxis());
    EXPECT_TRUE(w->chartSECTAB.bottomAxis().labels);  // each bar named under the axis
    // The second time step of the listing: stress period 2, step 3, at 25.5 days.
    EXPECT_EQ(w->chartSECTAB.titleLines.first(), "CUMULATIVE; Stress Period: 2; Time Step: 3; Time: 25.5");

    // Unticking an entry removes its bar.
    w->clbIn->SetChecked(0, false);
    w->RebuildChart();
    EXPECT_EQ(w->chartSECTAB.series(0).label(0), "In: CONSTANT HEAD");
}

TEST_F(BudgetWindowTest, OutSideHiddenForOldVelda)
{
    Open(4, "velda_old.lst");
    ASSERT_GT(w->comboZone->count(), 0);
    for (const QString& t : SeriesTitles()) EXPECT_FALSE(t.startsWith("Out: ")) << t.toStdString();
    EXPECT_FALSE(SeriesTitles().isEmpty());
    // Old VELDA items are titled by name alone, without an "In: " prefix.
    EXPECT_FALSE(SeriesTitles().first().startsWith("In: "));  // names alone
}

TEST_F(BudgetWindowTest, SaveWritesEveryZone)
{
    Open(1, "aquilex.lst");
    QTemporaryDir dir;
    const QString out = dir.filePath("budgets.txt");
    prompts.queueFile(out);
    w->btnSaveClick();
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // The save begins with CR LF and then the zone name. Equal counts of "\r\n" and "\n" mean no
    // bare LF is written.
    EXPECT_TRUE(text.startsWith("\r\nCUMULATIVE\r\nStress Period\tTime Step\tTime\tIn: STORAGE"));
    EXPECT_TRUE(text.contains("\r\nRATES\r\n"));
    EXPECT_EQ(text.count("\r\n"), text.count("\n"));
}

TEST_F(BudgetWindowTest, AFileWithoutBudgetsLeavesAnEmptyChart)
{
    QTemporaryDir dir;
    const QString empty = dir.filePath("nothing.lst");
    QFile f(empty);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("no budgets here\n");
    f.close();
    // Source 6 with a file of no budgets leaves no zones and no series.
    w->rgDataSource->SetItemIndex(6);
    prompts.queueFile(empty);
    w->btnReadClick();
    EXPECT_EQ(w->comboZone->count(), 0);
    EXPECT_EQ(w->chartSECTAB.seriesCount(), 0);
}

TEST_F(BudgetWindowTest, AboutBoxDoesNotWait)
{
    w->AboutClick();
    EXPECT_TRUE(frmAbout->isVisible());
    EXPECT_FALSE(frmAbout->isModal());
}

// The chart-data action writes one block per shown series to the file queued for the prompt. Each
// block has a title line, a header and one row per time step, and the blocks are joined by CR LF.
// The totals are the sums of their items, for example 5 + 2469.1356 = 2474.1356 for TOTAL IN at
// 25.5 days.
TEST_F(BudgetWindowTest, ChartDataHoldsTheShownSeries)
{
    Open(1, "aquilex.lst");
    QTemporaryDir dir;
    const QString out = dir.filePath("chart.txt");
    prompts.queueFile(out);
    ASSERT_TRUE(w->Batch().chartData);
    w->Batch().chartData();
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // One block per shown series of the cumulative budgets, as the listing
    // prints them for its two time steps (10 and 25.5 days).
    auto block = [](const char* title, const char* first, const char* second) {
        return QString(
                   "%1\r\nX\tY\tLabel\r\n10\t%2\tStress Period: 1; Time Step: 1\r\n"
                   "25.5\t%3\tStress Period: 2; Time Step: 3\r\n")
            .arg(title, first, second);
    };
    const QStringList blocks = {
        block("In: STORAGE", "0", "5"),
        block("In: CONSTANT HEAD", "1234.5678", "2469.1356"),
        block("In: TOTAL IN", "1234.5678", "2474.1356"),
        block("Out: STORAGE", "100", "200"),
        block("Out: CONSTANT HEAD", "1134.5", "2274"),
        block("Out: TOTAL OUT", "1234.5", "2474"),
        block("IN - OUT", "0.078", "0.1356"),
        block("Percent Discrepancy", "0.01", "0.01"),
    };
    EXPECT_EQ(QString::fromUtf8(f.readAll()), blocks.join("\r\n"));
}
