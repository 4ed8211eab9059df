/*
 * Tests the readers for the "._sc", "._so", "._rc", "._pcc" and "._dm" sensitivity files and the
 * chart builders that turn their records into ChartModel series, then drives the calibration
 * window with such files. Reader tests fill a container from a fixture and check single fields.
 * Chart tests read a fixture, pass the records with a request struct to a Build*Chart function and
 * check titles, labels, values, colours and axes. The window test queues file names on
 * ScriptedPrompts before each sbOpenFileClick, so the open dialog answers without a user.
 */
#include <gtest/gtest.h>

#include "CalibrationTestUtil.h"
#include "TestSupport.h"
#include "TestWindows.h"
#include "app/Windows.h"
#include "calibration/CalibrationWindow.h"
#include "calibration/SensitivityCharting.h"
#include "calibration/reading/DataExchange.h"
#include "calibration/reading/FileKinds.h"
#include "calibration/reading/SensitivityReaders.h"
#include "calibration/reading/SiblingInfo.h"
#include "chart/ChartStyles.h"
#include "common/Errors.h"
#include "ui/Prompts.h"

using namespace quillon;
using quillon::testing::ProgramWindows;
using quillon::test::CalibrationFixture;
using quillon::test::ScratchFolder;

namespace {

// Gathers every point label in point order, so that a whole series can be compared with one
// literal list.
QStringList Labels(const ChartSeries& s)
{
    QStringList l;
    for (int i = 0; i < s.count(); ++i) l << s.label(i);
    return l;
}

// Copies the y values out, so that they can be compared with a literal vector.
std::vector<double> Values(const ChartSeries& s)
{
    return s.yValues();
}

}  // namespace

TEST(CalibrationSensitivityReaders, CompositeScaledSensitivitiesInBothLayoutsAndBlocks)
{
    TScData data;
    // The second argument is 1 for the sens1 fixtures and 0 for the old-layout fixture below;
    // Block1 and Block2 hold the two blocks of the file.
    ReadScFile(CalibrationFixture("sens1._sc"), 1, data);
    ASSERT_EQ(data.Block1.size(), 4u);
    ASSERT_EQ(data.Block2.size(), 4u);  // the repeated header after "WITH PRIOR:" is no value
    EXPECT_EQ(data.Block1[3].Name, "VERY_LONG_PA");
    EXPECT_EQ(data.Block1[1].Value, -3.25);
    EXPECT_EQ(data.Block2[2].Value, 25.10);
    TScData old;
    ReadScFile(CalibrationFixture("old3._sc"), 0, old);
    ASSERT_EQ(old.Block1.size(), 2u);
    EXPECT_EQ(old.Block1[1].Name, "HK_2");
    // An old-layout file yields only the first block.
    EXPECT_TRUE(old.Block2.empty());
}

TEST(CalibrationSensitivityReaders, LeverageCooksDCorrelationsAndCounts)
{
    std::vector<TSoRecord> so;
    ReadSoFile(CalibrationFixture("sens1._so"), so);
    ASSERT_EQ(so.size(), 4u);
    EXPECT_EQ(so[1].Name, "fl01");
    EXPECT_EQ(so[1].PlotSymbol, "2");
    std::vector<TSoRecord> none;
    // MessageOf runs the lambda and returns the text of the EMissingColumn it throws; sens3._so
    // has no "PLOT SYMBOL" column.
    EXPECT_EQ(quillon::testing::MessageOf<EMissingColumn>([&] { ReadSoFile(CalibrationFixture("sens3._so"), none); }),
              "Quitting: \"PLOT SYMBOL\" was not found in the first line of the file.");

    std::vector<TRcRecord> rc;
    ReadRcFile(CalibrationFixture("sens1._rc"), 1, rc);
    ASSERT_EQ(rc.size(), 10u);
    EXPECT_EQ(rc[4].Value, 0.6);
    EXPECT_EQ(rc[4].Name, "obs_05");
    EXPECT_EQ(rc[7].PlotSymbol, 2);

    std::vector<TPccRecord> pcc;
    // Starts true so that the check below shows the reader sets it to false when pairs are listed.
    bool noneListed = true;
    ReadPccFile(CalibrationFixture("sens1._pcc"), pcc, noneListed);
    EXPECT_FALSE(noneListed);
    ASSERT_EQ(pcc.size(), 2u);
    EXPECT_EQ(pcc[0].Correlation, -0.97);
    // "pcc = {}" empties the vector before the second read; sens2._pcc lists no pairs, so the flag
    // comes back true.
    ReadPccFile(CalibrationFixture("sens2._pcc"), pcc = {}, noneListed);
    EXPECT_TRUE(noneListed);

    const auto counts = ReadDmCounts(CalibrationFixture("sens1._dm"));
    ASSERT_TRUE(counts);
    EXPECT_EQ(counts->Observations, 10);
    EXPECT_EQ(counts->Prior, 0);
    // A "._dm" file without the counts and an empty path both give an empty result rather than
    // zeros.
    EXPECT_FALSE(ReadDmCounts(CalibrationFixture("fit1._dm")));
    EXPECT_FALSE(ReadDmCounts(""));
}

TEST(CalibrationSensitivityCharts, CompositeScaledSensitivitiesWithAndWithoutPrior)
{
    TScData two;
    ReadScFile(CalibrationFixture("sens1._sc"), 1, two);
    ChartModel chart;
    TScRequest request;
    // The default request orders largest first; with both blocks present there is one series per
    // block, red for observations only, and an explanation is returned.
    TDrawResult r = BuildScChart(chart, two, request);
    ASSERT_EQ(chart.seriesCount(), 2);
    EXPECT_EQ(chart.series(0).title, "css - obs");
    EXPECT_EQ(chart.series(0).color, QColor(255, 0, 0));
    EXPECT_EQ(chart.series(1).title, "css - obs+prior");
    EXPECT_EQ(Labels(chart.series(0)), (QStringList{"RCH_ZONE1", "K_UPPER", "K_LOWER", "VERY_LONG_PA"}));
    EXPECT_EQ(Values(chart.series(1)), (std::vector<double>{25.10, 12.75, 3.50, 1.5}));
    EXPECT_TRUE(r.explanation);
    EXPECT_EQ(chart.bottomAxis().labelAngle, 90);

    // Ratio to largest, original order, the last 2 items.
    request = {};
    request.largestFirst = false;
    request.ratioToLargest = true;
    // items is {choice, N}: choice 2 keeps the last N and 1 the first N, as in the line-chart
    // tests. The ratio divides each value by the largest, so the largest shows 1.0 and a value of
    // 1 against 25 shows 0.04.
    request.items = {2, 2};
    ChartModel ratio;
    BuildScChart(ratio, two, request);
    EXPECT_EQ(Labels(ratio.series(0)), (QStringList{"RCH_ZONE1", "VERY_LONG_PA"}));
    EXPECT_EQ(Values(ratio.series(0)), (std::vector<double>{1.0, 1.0 / 25}));
    EXPECT_EQ(ratio.leftAxis().title, "RATIO TO LARGEST CSS");

    TScData one;
    ReadScFile(CalibrationFixture("sens2._sc"), 1, one);
    ChartModel single;
    // A single block gives one yellow series and no explanation.
    r = BuildScChart(single, one, {});
    ASSERT_EQ(single.seriesCount(), 1);
    EXPECT_EQ(single.series(0).color, QColor(255, 255, 0));
    EXPECT_FALSE(r.explanation);
    EXPECT_EQ(Labels(single.series(0)), (QStringList{"HK_2", "VK_1", "HK_1"}));
}

TEST(CalibrationSensitivityCharts, LeverageCooksDAndCorrelations)
{
    std::vector<TSoRecord> so;
    ReadSoFile(CalibrationFixture("sens1._so"), so);
    TSoRequest soRequest;
    // The groups file maps plot symbols to group names. Series 0 holds every point, coloured by
    // its plot symbol; each later series is one symbol, titled by its group name or, lacking one,
    // by the symbol number.
    soRequest.groups = ReadGroupsByKey(CalibrationFixture("sens1._gm"), false);
    ChartModel leverage;
    BuildSoChart(leverage, so, soRequest);
    ASSERT_EQ(leverage.seriesCount(), 4);
    EXPECT_EQ(leverage.series(1).title, "heads");
    EXPECT_EQ(leverage.series(2).title, "flows");
    EXPECT_EQ(leverage.series(3).title, "3");  // no group name for symbol 3
    EXPECT_EQ(leverage.series(3).count(), 0);
    EXPECT_EQ(Labels(leverage.series(0)), (QStringList{"fl01", "pr_k1", "hd01", "hd02"}));
    EXPECT_EQ(leverage.series(0).pointColor(0), PlotSymbolColor(2));
    // Leverage runs from 0 to 1, so the maximum is fixed rather than automatic.
    EXPECT_EQ(leverage.leftAxis().maximum, 1.0);
    EXPECT_FALSE(leverage.leftAxis().automaticMaximum);

    std::vector<TRcRecord> rc;
    ReadRcFile(CalibrationFixture("sens1._rc"), 1, rc);
    TRcRequest rcRequest;
    // The counts give the critical line in series 1: 0.4 equals 4 over the 10 observations, drawn
    // from x 0 to x 9.
    rcRequest.counts = ReadDmCounts(CalibrationFixture("sens1._dm"));
    ChartModel cooks;
    BuildRcChart(cooks, rc, rcRequest);
    ASSERT_EQ(cooks.seriesCount(), 2);
    EXPECT_EQ(cooks.series(0).label(0), "obs_05");
    EXPECT_EQ(cooks.series(0).yValue(1), 0.35);
    EXPECT_EQ(cooks.series(0).pointColor(0), SeriesColor(0));
    const ChartSeries& line = cooks.series(1);
    EXPECT_DOUBLE_EQ(line.yValue(0), 0.4);
    EXPECT_EQ(line.xValue(1), 9.0);

    std::vector<TPccRecord> pcc;
    bool none = false;
    ReadPccFile(CalibrationFixture("sens1._pcc"), pcc, none);
    ChartModel corr;
    // The plot shows the size of each correlation (-0.97 becomes 0.97) and labels it with both
    // parameter names joined by a carriage return; the axis starts at 0.85 in steps of 0.05.
    BuildPccChart(corr, pcc, none);
    EXPECT_EQ(corr.series(0).yValue(0), 0.97);
    EXPECT_EQ(corr.series(0).pointColor(0), QColor(0, 0, 255));
    EXPECT_EQ(corr.series(0).label(0), "K_UPPER\rK_LOWER");
    EXPECT_EQ(corr.series(1).count(), 0);
    EXPECT_EQ(corr.leftAxis().minimum, 0.85);
    EXPECT_EQ(corr.leftAxis().increment, 0.05);
    ChartModel empty;
    // An empty list with "none listed" set returns a status text instead of points.
    EXPECT_FALSE(BuildPccChart(empty, {}, true).status.isEmpty());
}

TEST(CalibrationSensitivityCharts, WindowWarnsOfAMissingLeverageColumnAndStaysUsable)
{
    ProgramWindows program;
    ScriptedPrompts& prompts = program.prompts;
    prompts.queueFile(QString::fromStdString(CalibrationFixture("sens3._so")));
    // The missing column gives a warning and an empty chart; the next open of a valid "._rc" still
    // draws all 10 points without an error.
    frmModChart->sbOpenFileClick();
    ASSERT_FALSE(prompts.shown().empty());
    EXPECT_EQ(prompts.shown().back().kind, MessageKind::Warning);
    EXPECT_EQ(frmModChart->chartAquilex.seriesCount(), 0);
    prompts.queueFile(QString::fromStdString(CalibrationFixture("sens1._rc")));
    frmModChart->sbOpenFileClick();
    EXPECT_EQ(frmModChart->Kind(), fkRc);
    EXPECT_EQ(frmModChart->chartAquilex.series(0).count(), 10);
    EXPECT_FALSE(prompts.errorShown());
}
