/*
 * Drives the farm window through its menu handlers with scripted prompts. SetUp installs the
 * prompts, creates the windows and takes frmFarm, and TearDown destroys the windows and resets
 * program ending before removing the prompts. Open sets the file filter, queues a fixture path as
 * the file dialog's answer and calls miOpenClick. Tests then inspect the check lists, chart
 * series, prompts and status bar. Series are found by title, written as "column: Farm n" or
 * "Aggregate column".
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTemporaryDir>
#include <stdexcept>

#include "FixturePaths.h"
#include "app/Windows.h"
#include "chart/ChartModel.h"
#include "chart/ChartStyles.h"
#include "farm/FarmCharting.h"
#include "farm/FarmFileTypeDialog.h"
#include "farm/FarmWindow.h"
#include "ui/AppWindows.h"
#include "ui/Guarded.h"
#include "ui/Prompts.h"
#include "widgets/CheckListBox.h"

using namespace quillon;

namespace {

QString Fixture(const QString& name)
{
    // Appends the name to the path of the farm fixture folder.
    return QString::fromStdString(quillon::test::FixturePath("farm/")) + name;
}

class FarmWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetAppPrompts(&prompts);
        CreateWindows();
        w = frmFarm;
    }
    void TearDown() override
    {
        DestroyWindows();
        ResetProgramEnding();
        SetAppPrompts(nullptr);
    }
    // Filters as the tests use them: 1 for farm budget files, 2 for demand-supply files, 3 for
    // tables, and 4 for any file, which asks for the type.
    void Open(const QString& file, int filter = 1)
    {
        w->openFilterIndex = filter;
        prompts.queueFile(Fixture(file));
        w->miOpenClick();
    }
    const ChartModel& chart() const { return w->chtFarmPlot; }
    // Counts active series across both farm and aggregate series.
    int ActiveCount() const
    {
        int n = 0;
        for (int i = 0; i < chart().seriesCount(); ++i) n += chart().series(i).active ? 1 : 0;
        return n;
    }
    // The series of that title; a missing one fails the test (never a null to crash on).
    const ChartSeries* Find(const QString& title) const
    {
        for (int i = 0; i < chart().seriesCount(); ++i)
            if (chart().series(i).title == title) return &chart().series(i);
        throw std::runtime_error("the chart has no series \"" + title.toStdString() + "\"");
    }
    // A scratch folder for files written by the tests, removed when the fixture is destroyed.
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    TfrmFarm* w = nullptr;
};

}  // namespace

TEST_F(FarmWindowTest, FarmBudgetFileListsFarmsAndMakesASeriesPerFarmAndColumn)
{
    Open("FB_DETAILS.OUT");
    EXPECT_EQ(w->jvplPages->currentWidget(), w->jvspFarmBudget);
    EXPECT_FALSE(w->pnlFarms->isHidden());
    ASSERT_EQ(w->clbFarm->Count(), 3);
    EXPECT_EQ(w->clbFarmAggregates->Count(), 3);
    EXPECT_EQ(w->clbFarm->Items(2), "3");
    EXPECT_EQ(w->clbIn->Count(), 9);
    // Three farms times 24 columns (9 In, 13 Out, one In-Out, one discrepancy) give 72 farm
    // series, plus one aggregate per column.
    EXPECT_EQ(w->Series().farmSeries.size(), 3u * 24u);
    EXPECT_EQ(w->Series().aggregateSeries.size(), 24u);
    // A readable first chart: each farm's totals and discrepancy, not all 72
    // series; the percent against its own axis. No aggregate without farms.
    EXPECT_EQ(ActiveCount(), 3 * 4);
    for (int i = 0; i < w->clbIn->Count(); ++i) EXPECT_EQ(w->clbIn->Checked(i), w->clbIn->Items(i) == "Q-tot-in");
    for (int i = 0; i < w->clbOut->Count(); ++i) EXPECT_EQ(w->clbOut->Checked(i), w->clbOut->Items(i) == "Q-tot-out");
    EXPECT_TRUE(Find("Q-in-out: Farm 2")->active);
    EXPECT_TRUE(Find("Q-Discrepancy[%]: Farm 3")->active);
    EXPECT_TRUE(Find("Q-Discrepancy[%]: Farm 3")->onRightAxis());
    EXPECT_FALSE(Find("Q-tot-in: Farm 3")->onRightAxis());
    EXPECT_EQ(chart().bottomAxis().title, "Time (TIME)");
    EXPECT_EQ(chart().titleLines, (QStringList{"Farm Budget", "FB_DETAILS.OUT"}));  // and the file shown

    // Colours, symbols and line styles from the start of their cycles.
    const ChartSeries& first = chart().series(0);
    EXPECT_EQ(first.title, "Q-p-in: Farm 1");
    EXPECT_EQ(first.color, SeriesColor(0));
    EXPECT_EQ(first.markerStyle, MarkerStyle::Rectangle);
    EXPECT_EQ(first.lineStyle, LineStyle::Solid);
    EXPECT_EQ(chart().series(1).color, SeriesColor(1));
    EXPECT_EQ(chart().series(1).markerStyle, MarkerStyle::Circle);
    EXPECT_EQ(chart().series(1).lineStyle, LineStyle::Dash);
    EXPECT_EQ(chart().series(8).markerStyle, MarkerStyle::LeftTriangle);  // small dot and none skipped
}

TEST_F(FarmWindowTest, AggregatesSumAndMeanOfTheCheckedFarms)
{
    Open("FB_DETAILS.OUT");
    // Every column is ticked and farms 1 and 3 are in the aggregate list, so the In aggregate at
    // the first time is 101 + 301.
    for (TCheckListBox* l : {w->clbIn, w->clbOut, w->clbInMinusOut, w->clbDiscrepancy}) l->SetAllChecked(true);
    w->clbFarmAggregates->SetChecked(0, true);
    w->clbFarmAggregates->SetChecked(2, true);
    w->clbFarmClickCheck();
    const ChartSeries* in = Find("Aggregate Q-nrd-in");
    ASSERT_NE(in, nullptr);
    EXPECT_TRUE(in->active);
    EXPECT_EQ(in->yValues(), (std::vector<double>{101 + 301, 102 + 302, 103 + 303}));
    const ChartSeries* d = Find("Aggregate Q-Discrepancy[%]");
    ASSERT_NE(d, nullptr);
    EXPECT_DOUBLE_EQ(d->yValue(0), (0.01 + 0.03) / 2);

    // An unchecked column hides its aggregate too.
    w->clbIn->SetChecked(1, false);
    w->clbFarmClickCheck();
    EXPECT_FALSE(in->active);

    // "Farm" off hides every farm series and leaves the aggregates as they are.
    const int aggregatesShown = ActiveCount();
    // With farms off, only the 23 aggregates of ticked columns stay: the 24 aggregates minus the
    // unticked column's one.
    w->cbFarm->click();
    EXPECT_FALSE(Find("Q-p-in: Farm 1")->active);
    EXPECT_EQ(ActiveCount(), 23);
    EXPECT_EQ(aggregatesShown - ActiveCount(), 72 - 3);  // the farm series of the unchecked column were off already
    EXPECT_TRUE(Find("Aggregate Q-p-in")->active);

    // "Farm Aggregates" off clears every aggregate.
    w->cbFarmAggregates->setChecked(true);
    // Checking the box first makes sure the click unchecks it.
    w->cbFarmAggregates->click();
    EXPECT_EQ(ActiveCount(), 0);
}

TEST_F(FarmWindowTest, FarmsNumberedOtherwiseAreMatchedByNumber)
{
    // The list follows file order (20 before 10), and each series takes the values of its own farm
    // number.
    Open("FB_COMPACT.OUT");
    EXPECT_EQ(w->clbFarm->Items(0), "20");
    EXPECT_EQ(w->clbFarm->Items(1), "10");
    const ChartSeries* farm10 = Find("Q-in-tot: Farm 10");
    ASSERT_NE(farm10, nullptr);
    EXPECT_EQ(farm10->yValues(), (std::vector<double>{100.0, 101.0}));
}

TEST_F(FarmWindowTest, DemandSupplyPageSeriesAndVisibility)
{
    Open("FDS.OUT", 2);
    EXPECT_EQ(w->jvplPages->currentWidget(), w->jvspDemandSupply);
    EXPECT_TRUE(w->pnlFarms->isHidden());
    EXPECT_EQ(w->clbFarmsSupplyDef->Count(), 2);
    EXPECT_EQ(w->clbDefInitial->Count(), 4);
    ASSERT_NE(Find("On-farm efficiency: Farm 2"), nullptr);
    EXPECT_TRUE(std::isnan(Find("On-farm efficiency: Farm 2")->yValue(1)));  // -999: a gap, never a point
    EXPECT_EQ(Find("Deficiency scenario flag: Farm 1")->yValues(), (std::vector<double>{0, 1, 0}));
    // Two farms with ten active series each.
    EXPECT_EQ(ActiveCount(), 2 * 10);

    w->cbOFE->click();
    EXPECT_FALSE(Find("On-farm efficiency: Farm 1")->active);
    w->clbFarmsSupplyDef->SetChecked(1, false);
    // After SetChecked, the item's check handler is run as a click would run it.
    w->clbFarmsSupplyDef->OnClickCheck(1);
    EXPECT_FALSE(Find("TFDR-INI: Farm 2")->active);
    EXPECT_TRUE(Find("TFDR-INI: Farm 1")->active);
    w->cbDefFinal->click();
    EXPECT_FALSE(Find("TFDR-FIN: Farm 1")->active);
    EXPECT_EQ(ActiveCount(), 1 + 4);  // farm 1: flag and the initial columns
}

TEST_F(FarmWindowTest, AnyFileAsksTheTypeAndCancelReadsNothing)
{
    // No answer is queued, so the type dialog is cancelled: one beep, the message, and nothing
    // charted.
    Open("FB_DETAILS.OUT", 4);  // no answer: the dialog is cancelled
    EXPECT_EQ(prompts.beeps(), 1);
    ASSERT_FALSE(prompts.shown().empty());
    EXPECT_EQ(prompts.shown().back().text, "You must specify a file type that Quillon can read.");
    EXPECT_EQ(chart().seriesCount(), 0);

    prompts.queueAnswer("Farm Demand-Supply file (FDS.OUT)");
    Open("FDS.OUT", 4);
    EXPECT_EQ(w->clbFarmsSupplyDef->Count(), 2);
    // The chosen type stays in the dialog for the next open.
    EXPECT_EQ(dynamic_cast<TfrmFarmFileType*>(frmFarmFileType.get())->FileType(), 1);  // kept for the next time
}

TEST_F(FarmWindowTest, MissingDefFlagIsRefusedAndTheNextReadWorks)
{
    const QString path = dir.filePath("FDS.OUT");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("PER STP TIME FID OFE TFDR-INI TFDR-FIN\r\n1 1 1.0 1 0.5 1.0 2.0\r\n");
    f.close();
    w->openFilterIndex = 2;
    prompts.queueFile(path);
    // The click runs through guarded, so the refusal reaches the prompts as an error. A later open
    // must still work afterwards.
    guarded(w, [this] { w->miOpenClick(); });
    ASSERT_TRUE(prompts.errorShown());
    EXPECT_TRUE(prompts.shown().back().text.contains("frmFarmUnit"));
    EXPECT_EQ(chart().seriesCount(), 0);

    prompts.clearShown();
    Open("FB_DETAILS.OUT");
    EXPECT_FALSE(prompts.errorShown());
    EXPECT_EQ(w->clbFarm->Count(), 3);
}

TEST_F(FarmWindowTest, TablesAndSavedSeries)
{
    Open("FWELLS.OUT");
    // A table relabels the In list as Columns and hides the Out list. Each well becomes a series.
    EXPECT_EQ(w->cbIn->text(), "Columns");
    EXPECT_TRUE(w->clbOut->isHidden());
    EXPECT_EQ(w->clbFarm->Count(), 3);
    ASSERT_NE(Find("Q-act: FARM-WELL-ID 201"), nullptr);

    Open("FB_COMPACT.OUT");
    w->clbIn->SetChecked(0, false);
    w->clbOut->SetChecked(0, false);
    w->clbInMinusOut->SetChecked(0, false);
    // Unticking the first column of three lists and running the discrepancy handler leaves only
    // discrepancy series. The save writes those as tab-separated columns after Time, farm 20
    // first, with CR LF line endings.
    w->clbDiscrepancy->OnClickCheck(0);
    const QString path = dir.filePath("shown.txt");
    prompts.queueFile(path);
    w->miSaveDataClick();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()),
              "Time\tQ-Discrepancy[%]: Farm 20\tQ-Discrepancy[%]: Farm 10\r\n1\t0.2\t0.1\r\n2\t1.2\t1.1\r\n");
}

TEST_F(FarmWindowTest, StartDatesLabelTheTimeAxis)
{
    Open("model_fb_details.txt");
    const ChartAxis& bottom = chart().bottomAxis();
    ASSERT_TRUE(bool(bottom.onNextLabel));
    double v = 0;
    // Label positions come from the item times: the first label after position 1 is at 59, and
    // there is none after position 2. The label at 59 is replaced by the date text.
    ASSERT_TRUE(bottom.onNextLabel(1, v));
    EXPECT_DOUBLE_EQ(v, 59.0);
    EXPECT_FALSE(bottom.onNextLabel(2, v));
    QString text = "59";
    bottom.onGetLabel(59.0, text);
    EXPECT_EQ(text, "2001-02-01");

    Open("FB_COMPACT.OUT");  // no dates: plain numbers again
    // Opening a file without dates removes the label callback and restores the plain time title.
    EXPECT_FALSE(bool(chart().bottomAxis().onNextLabel));
    EXPECT_EQ(chart().bottomAxis().title, "Time (TIME)");
}

// The columns ticked when a farm budget file is opened, and which are rates.
TEST(FarmDefaultColumns, TotalsOfRatesFirst)
{
    const std::vector<std::string> in = {"Q-p-in", "Q-tot-in", "V-p-in", "V-tot-in"};
    // The second argument is the column kind. Only the rate total is ticked while a Q total
    // exists. Without rates, the volume total is ticked. Among net columns, only Q-in-out is
    // ticked.
    EXPECT_EQ(DefaultFarmColumns(in, 0), (std::vector<bool>{false, true, false, false}));
    const std::vector<std::string> volumes = {"V-p-in", "V-tot-in"};
    EXPECT_EQ(DefaultFarmColumns(volumes, 0), (std::vector<bool>{false, true}));
    const std::vector<std::string> net = {"Q-in-out", "V-in-out"};
    EXPECT_EQ(DefaultFarmColumns(net, 2), (std::vector<bool>{true, false}));
    // Columns without totals or kinds (numbered columns) all stay ticked.
    const std::vector<std::string> plain = {"Column 5", "Column 6"};
    EXPECT_EQ(DefaultFarmColumns(plain, 0), (std::vector<bool>{true, true}));
    // The quantity is read from the name's prefix regardless of case.
    EXPECT_EQ(FarmColumnQuantity("q-tot-in"), FarmQuantity::Rate);
    EXPECT_EQ(FarmColumnQuantity("V-Discrepancy[%]"), FarmQuantity::Volume);
    EXPECT_EQ(FarmColumnQuantity("EFFICIENCY"), FarmQuantity::Other);
}

TEST_F(FarmWindowTest, InferredNamesAndHeaderlessChildrenAreSaid)
{
    // A rates-and-volumes child alone: names from its width, said as a warning and in the status bar.
    const QString alone = dir.filePath("FB_DETAILS_QV_CHILD.OUT");
    // A copy alone in the scratch folder has no sibling header, so its names are inferred from its
    // width. That is reported as a warning and in the status bar.
    ASSERT_TRUE(QFile::copy(Fixture("FB_DETAILS_QV_CHILD.OUT"), alone));
    w->openFilterIndex = 1;
    prompts.queueFile(alone);
    w->miOpenClick();
    EXPECT_FALSE(prompts.errorShown());
    ASSERT_FALSE(prompts.shown().empty());
    EXPECT_EQ(prompts.shown().back().kind, MessageKind::Warning);
    EXPECT_TRUE(prompts.shown().back().text.contains("inferred")) << prompts.shown().back().text.toStdString();
    EXPECT_TRUE(w->statusBar()->currentMessage().contains("inferred"));
    ASSERT_EQ(w->clbIn->Count(), 18);
    EXPECT_EQ(w->clbIn->Items(9), "V-p-in");
    // Index 8 is the ninth In name, Q-tot-in; index 17 is its volume twin.
    EXPECT_TRUE(w->clbIn->Checked(8));    // Q-tot-in: the totals of rates
    EXPECT_FALSE(w->clbIn->Checked(17));  // V-tot-in
    const ChartSeries* tot = Find("Q-tot-in: Farm 2");
    ASSERT_NE(tot, nullptr);
    ASSERT_EQ(tot->count(), 2);
    EXPECT_DOUBLE_EQ(tot->xValue(1), 1.0);
    EXPECT_DOUBLE_EQ(tot->yValue(1), 200.0 + 2 + 8);

    // A header-less demand-supply child opened with the budget filter: read as what it is.
    prompts.clearShown();
    Open("FDS_LGR_CHILD.OUT", 1);
    EXPECT_FALSE(prompts.errorShown());
    EXPECT_TRUE(w->DemandSupplyShown());
    EXPECT_EQ(w->clbFarmsSupplyDef->Count(), 2);
    // The status bar names FDS.OUT, the sibling whose layout was taken.
    EXPECT_TRUE(w->statusBar()->currentMessage().contains("FDS.OUT"));

    // Tables: one series per well against time, never a value against the time.
    Open("FARM_WELLS_BYWELL.txt", 3);
    EXPECT_EQ(w->clbFarm->Items(2), "FWELL 201");
    const ChartSeries* well = Find("RATE: FWELL 201");
    ASSERT_NE(well, nullptr);
    // The x values are the well's times and the y values its rates.
    EXPECT_EQ(well->xValues(), (std::vector<double>{31.0, 59.0}));
    EXPECT_EQ(well->yValues(), (std::vector<double>{-100.0, -75.0}));
    EXPECT_EQ(chart().bottomAxis().title, "Time (DAYS)");
}

// A file that cannot be read at all leaves the file shown before: its lists
// and chart.
TEST_F(FarmWindowTest, AFailedOpenKeepsTheFileShownBefore)
{
    Open("FB_DETAILS.OUT");
    const int shown = ActiveCount();
    ASSERT_GT(shown, 0);
    QFile bad(dir.filePath("bad.out"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // "abc" sits where a time is expected, so the read fails. The farm list, chart, title and Save
    // Data item must all still show the file opened before.
    bad.write("PER STP TIME FID Q-p-in\r\n1 1 abc 1 2\r\n");
    bad.close();
    w->openFilterIndex = 1;
    prompts.queueFile(dir.filePath("bad.out"));
    guarded(w, [&] { w->miOpenClick(); });
    ASSERT_TRUE(prompts.errorShown());
    EXPECT_EQ(w->clbFarm->Count(), 3);
    EXPECT_EQ(ActiveCount(), shown);
    EXPECT_EQ(chart().titleLines, (QStringList{"Farm Budget", "FB_DETAILS.OUT"}));
    EXPECT_TRUE(w->miSaveData->isEnabled());
}
