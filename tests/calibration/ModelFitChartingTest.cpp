/*
 * Tests that turn parsed calibration outputs into ChartModel contents: scatter charts of simulated
 * against observed values, weighted residual plots, normal probability and deviate charts,
 * sums-of-squares history, residual-analysis interval charts and space-time bubble charts. Each
 * test reads a fixture with the reader functions and fills a request with choices such as unticked
 * plot symbols, an ignore value, a standard error, time limits and axes. It then calls the
 * matching Build function and checks series order, titles, colours, markers, axis limits and
 * status text. Several Build functions also return the plot symbols found through a vector
 * parameter, and most return a result with status and explanation fields.
 */
#include <gtest/gtest.h>

#include "CalibrationTestUtil.h"
#include "calibration/ModelFitCharting.h"
#include "calibration/reading/DataExchange.h"
#include "calibration/reading/FileKinds.h"
#include "calibration/reading/SiblingInfo.h"
#include "chart/ChartStyles.h"
#include "chart/RangeSeries.h"

using namespace quillon;
using quillon::test::CalibrationFixture;

namespace {

// Reads a scatter fixture with the variant that its own first lines select.
std::vector<TFitPoint> Points(const std::string& fixture, int kind)
{
    std::vector<TFitPoint> points;
    const std::string path = CalibrationFixture(fixture);
    ReadScatterFile(path, DetectFileFormatVariant(kind, path), points);
    return points;
}

// Returns the first series with the given title, or null when none matches, so tests can check
// series whose position is not fixed.
const ChartSeries* Find(const ChartModel& chart, const QString& title)
{
    for (int i = 0; i < chart.seriesCount(); ++i)
        if (chart.series(i).title == title) return &chart.series(i);
    return nullptr;
}

// Collects every series title in chart order so the whole sequence can be compared at once.
QStringList Titles(const ChartModel& chart)
{
    QStringList t;
    for (int i = 0; i < chart.seriesCount(); ++i) t << chart.series(i).title;
    return t;
}

}  // namespace

TEST(CalibrationScatterChart, SymbolSeriesInOrderWithGroupNamesColoursAndOneToOneLine)
{
    ChartModel chart;
    // Only kind and groups are set; every other choice keeps the request's defaults.
    TScatterRequest request;
    request.kind = fkOs;
    request.groups = ReadPlotSymbolGroups(CalibrationFixture("fit1._gm"));
    std::vector<int> symbols;
    // symbols receives each plot symbol found in the points, here in ascending order.
    const TDrawResult r = BuildScatterChart(chart, Points("fit1._os", fkOs), request, symbols);
    EXPECT_EQ(symbols, (std::vector<int>{1, 3}));
    // The one-to-one line comes first, and each symbol series is titled with its group name.
    EXPECT_EQ(Titles(chart), (QStringList{"1 to 1 line", "heads", "lake stage"}));
    // Colour and marker follow the symbol number, not the series position: symbol 3 takes
    // SeriesColor(2) and a triangle although it is the second symbol series.
    EXPECT_EQ(chart.series(1).color, SeriesColor(0));
    EXPECT_EQ(chart.series(2).color, SeriesColor(2));
    EXPECT_EQ(chart.series(2).markerStyle, MarkerStyle::Triangle);
    EXPECT_EQ(chart.series(1).count(), 4);
    // Point labels hold the names as cut by the reader.
    EXPECT_EQ(chart.series(2).label(0), "hd_well_north_");
    EXPECT_EQ(chart.leftAxis().title, "OBSERVATION");
    EXPECT_EQ(chart.bottomAxis().title, "SIMULATED EQUIVALENT");
    EXPECT_TRUE(r.explanation);
    const ChartSeries& line = chart.series(0);
    EXPECT_FALSE(line.showInLegend);
    // The line has 21 points running from the smallest to the largest plotted value, so -999 still
    // sets its lower end here.
    EXPECT_EQ(line.count(), 21);
    EXPECT_EQ(line.xValue(0), -999.0);  // nothing ignored yet
    EXPECT_EQ(line.xValue(20), 9303771.0);
    // A symbol with a known group shows the symbol, a colon and the name; a symbol without a group
    // shows only its number.
    EXPECT_EQ(PlotSymbolItemText(3, request.groups), "3: lake stage");
    EXPECT_EQ(PlotSymbolItemText(7, request.groups), "7");
}

TEST(CalibrationScatterChart, UntickedSymbolsAndIgnoredValuesNeitherDrawNorWidenTheLine)
{
    ChartModel chart;
    TScatterRequest request;
    request.kind = fkOs;
    // Symbol 3 is unticked and -999 is to be ignored.
    request.unchecked = {3};
    request.ignore = -999.0;
    std::vector<int> symbols;
    BuildScatterChart(chart, Points("fit1._os", fkOs), request, symbols);
    EXPECT_EQ(symbols, (std::vector<int>{1, 3}));  // still listed
    // With no groups given, a series is titled by its bare symbol; an unticked symbol still gets
    // its series, inactive and empty.
    const ChartSeries* three = Find(chart, "3");
    ASSERT_TRUE(three);
    EXPECT_FALSE(three->active);
    EXPECT_EQ(three->count(), 0);
    const ChartSeries* one = Find(chart, "1");
    EXPECT_EQ(one->count(), 3);  // the -999 row is gone
    const ChartSeries* line = Find(chart, "1 to 1 line");
    // With both exclusions applied the line spans -1 to 99, and the middle point shows even
    // spacing: step (99 - (-1)) / 20 = 5, so point 10 is 49.
    EXPECT_EQ(line->xValue(0), -1.0);
    EXPECT_EQ(line->xValue(20), 99.0);
    EXPECT_DOUBLE_EQ(line->xValue(10), (-1.0 + 99.0) / 2);
}

TEST(CalibrationScatterChart, WeightedResidualsGetSymmetricAxisAndStandardErrorGrid)
{
    ChartModel chart;
    TScatterRequest request;
    request.kind = fkWs;
    // Variant 1 is the headered weighted-residual layout, and the standard error arrives as text.
    request.variant = 1;
    request.standardError = QStringLiteral("0.5");
    std::vector<int> symbols;
    const TDrawResult r = BuildScatterChart(chart, Points("fit1._ws", fkWs), request, symbols);
    const ChartAxis& left = chart.leftAxis();
    // The left axis is set by hand: the largest absolute residual 2.5 times 1.08 gives limits of
    // ±2.7, and the standard error sets the increment and turns on the grid.
    EXPECT_FALSE(left.automatic);
    // Symmetric about the largest residual (2.5), with room for its symbol.
    EXPECT_DOUBLE_EQ(left.minimum, -2.5 * 1.08);
    EXPECT_DOUBLE_EQ(left.maximum, 2.5 * 1.08);
    EXPECT_EQ(left.increment, 0.5);
    EXPECT_TRUE(left.grid);
    EXPECT_EQ(r.status, "Standard Error = 0.5 (The Y grid increment is set to the standard error)");
    EXPECT_EQ(left.title, "WEIGHTED RESIDUAL");
    EXPECT_EQ(chart.bottomAxis().title, "UNWEIGHTED SIMULATED VALUES");
    // Residual charts draw no one-to-one line.
    EXPECT_FALSE(Find(chart, "1 to 1 line"));

    // With variant 0 and no standard error the status stays empty and the grid off; the old
    // fixture's largest absolute residual of 0.5 gives a maximum of 0.54, and the x axis is titled
    // for weighted values.
    ChartModel old;
    TScatterRequest noError;
    noError.kind = fkWs;
    noError.variant = 0;
    const TDrawResult r0 = BuildScatterChart(old, Points("old2._ws", fkWs), noError, symbols);
    EXPECT_TRUE(r0.status.isEmpty());
    EXPECT_FALSE(old.leftAxis().grid);
    EXPECT_DOUBLE_EQ(old.leftAxis().maximum, 0.5 * 1.08);
    EXPECT_EQ(old.bottomAxis().title, "WEIGHTED SIMULATED EQUIVALENT");
}

TEST(CalibrationNormalChart, EmphasizedAndDeEmphasizedPointsAndOverlay)
{
    std::vector<TFitPoint> nm;
    // Variant 1 of the normal probability fixture is read, and symbol 2 is then unticked in the
    // request.
    ReadNormalProbabilityFile(CalibrationFixture("fit1._nm"), 1, nm);
    ChartModel chart;
    TNormalRequest request;
    request.unchecked = {2};
    std::vector<int> symbols;
    // Unticked points are not dropped: they move to a first series of small black dots, while all
    // others share one data series whose per-point colour and marker follow each point's symbol.
    BuildNormalProbabilityChart(chart, nm, request, symbols);
    EXPECT_EQ(symbols, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Titles(chart), (QStringList{"De-emphasized points", "data points"}));
    const ChartSeries& dim = chart.series(0);
    const ChartSeries& data = chart.series(1);
    EXPECT_EQ(dim.count(), 2);
    EXPECT_EQ(dim.markerStyle, MarkerStyle::SmallDot);
    EXPECT_EQ(dim.pointColor(0), QColor(Qt::black));
    ASSERT_EQ(data.count(), 3);
    // Point 2 gets SeriesColor(2) and a triangle, the same pair the scatter chart gives symbol 3.
    EXPECT_EQ(data.label(2), "lk01");
    EXPECT_EQ(data.pointColor(2), SeriesColor(2));
    EXPECT_EQ(data.pointStyle(2), MarkerStyle::Triangle);
    EXPECT_FALSE(chart.legend().visible);
    EXPECT_EQ(chart.leftAxis().title, "STANDARD NORMAL NUMBER");

    ChartModel rd;
    TDeviateData deviates;
    ReadDeviateFile(CalibrationFixture("fit1._rd"), deviates);
    // The deviate chart makes one series per set, and passing {1} leaves Series 2 inactive while
    // Series 1 stays active.
    BuildDeviateChart(rd, fkRd, deviates, {1});
    // The overlay appends all five normal-probability points as a data points series with a
    // horizontal marker size of 6.
    AddNormalProbabilityOverlay(rd, nm);
    EXPECT_EQ(Titles(rd), (QStringList{"Series 1", "Series 2", "data points"}));
    EXPECT_TRUE(rd.series(0).active);
    EXPECT_FALSE(rd.series(1).active);
    EXPECT_EQ(rd.series(1).count(), 3);
    EXPECT_EQ(rd.series(2).count(), 5);
    EXPECT_EQ(rd.series(2).markerHorizSize, 6);
    // Deviate series take the chart's default colours rather than SeriesColor.
    EXPECT_EQ(rd.series(0).color, ChartModel::DefaultSeriesColor(0));
    EXPECT_EQ(rd.series(1).color, ChartModel::DefaultSeriesColor(1));
    // Both axis titles are taken from the deviate file's header.
    EXPECT_EQ(rd.bottomAxis().title, "ORDERED INDEPENDENT RANDOM NUMBER");
    EXPECT_EQ(rd.leftAxis().title, "PROBABILITY PLOTTING POSITION");
    EXPECT_FALSE(rd.series(0).showInLegend);
    EXPECT_EQ(rd.series(0).marksCallout, 8);
    // Points carry names, but the bottom axis shows values.
    EXPECT_EQ(rd.bottomAxis().labelStyle, AxisLabelStyle::Value);
}

TEST(CalibrationSsChart, SeriesCyclesAndRightAxis)
{
    TSsData data;
    // Variant 1 yields four series: three sums of squares on the left axis and the observation
    // count on the right.
    ReadSsFile(CalibrationFixture("fit1._ss"), 1, data);
    ChartModel chart;
    const TDrawResult r = BuildSsChart(chart, data);
    ASSERT_EQ(chart.seriesCount(), 4);
    // Marker, line style and colour advance together from one series to the next: a solid line
    // with rectangles in colour 0, then a dashed line with circles in colour 1.
    EXPECT_EQ(chart.series(0).markerStyle, MarkerStyle::Rectangle);
    EXPECT_EQ(chart.series(0).lineStyle, LineStyle::Solid);
    EXPECT_EQ(chart.series(0).color, SeriesColor(0));
    EXPECT_EQ(chart.series(1).markerStyle, MarkerStyle::Circle);
    EXPECT_EQ(chart.series(1).lineStyle, LineStyle::Dash);
    EXPECT_EQ(chart.series(1).color, SeriesColor(1));
    EXPECT_TRUE(chart.series(3).onRightAxis());
    EXPECT_FALSE(chart.series(2).onRightAxis());
    // X is the iteration number, so the total's third point is at iteration 2.
    EXPECT_EQ(chart.series(2).xValue(2), 2.0);
    EXPECT_EQ(chart.series(2).yValue(2), 97.56);
    EXPECT_EQ(chart.rightAxis().title, "NUMBER OF OBSERVATIONS");
    EXPECT_EQ(chart.leftAxis().title, "SUM OF SQUARED WEIGHTED RESIDUALS");
    EXPECT_EQ(chart.bottomAxis().title, "ITERATION");
    EXPECT_EQ(chart.legend().alignment, LegendAlignment::Bottom);
    EXPECT_TRUE(r.explanation);
    EXPECT_TRUE(r.status.isEmpty());

    // Only the old layout carries a standard error, so only it produces a status line.
    TSsData old;
    ReadSsFile(CalibrationFixture("old2._ss"), 0, old);
    EXPECT_EQ(BuildSsChart(chart, old).status, "Standard Error = 2.53");
}

TEST(CalibrationRdadvChart, HorizontalIntervalsAtThePlottingPosition)
{
    std::vector<TRdadvRecord> records;
    ReadRdadvFile(CalibrationFixture("fit1._rdadv"), records);
    ChartModel chart;
    BuildRdadvChart(chart, records);
    ASSERT_EQ(chart.seriesCount(), 2);
    // The cast confirms the first series is a TRangeSeries; its intervals are horizontal and the
    // range itself is hidden.
    const auto& range = dynamic_cast<const TRangeSeries&>(chart.series(0));
    EXPECT_FALSE(range.DrawVertical);
    EXPECT_FALSE(range.ShowRange);
    ASSERT_EQ(range.count(), 3);
    EXPECT_EQ(range.yValue(1), 0.0);                                   // position c6
    EXPECT_EQ(range.MeanValues()[1], 0.20);                            // mean c1
    // For record 1 the centre is c2 and the half-width c4, so 0.30 ± 0.25 gives 0.55 and 0.05.
    EXPECT_DOUBLE_EQ(range.UpperConfidenceIntervalValues()[1], 0.55);  // c2 + c4
    EXPECT_DOUBLE_EQ(range.LowConfidenceIntervalValues()[1], 0.05);    // c2 - c4
    // Interval lines are black, while each point takes its symbol's colour.
    EXPECT_EQ(range.IntervalColor(1), QColor(Qt::black));
    EXPECT_EQ(range.pointColor(1), SeriesColor(1));
    EXPECT_EQ(range.pointStyle(2), MarkerStyle::LeftTriangle);  // symbol 9
    EXPECT_EQ(range.label(2), "fl01");
    const ChartSeries& data = chart.series(1);
    // The second series marks each record with a diamond.
    EXPECT_EQ(data.markerStyle, MarkerStyle::Diamond);
    EXPECT_EQ(data.xValue(0), 0.05);
    EXPECT_EQ(data.yValue(0), -1.28);
    EXPECT_FALSE(chart.legend().visible);
}

TEST(CalibrationXyztwrChart, BubblesScaledByTheYSpanWithLegendBubbles)
{
    std::vector<TXyztwrRecord> records;
    ReadXyztwrFile(CalibrationFixture("fit1._xyztwr"), records);
    ChartModel chart;
    TXyztwrRequest request;
    request.showLegend = true;
    // The legend value that does not parse is dropped, leaving two legend bubbles.
    request.legendValues = {"16", "-4", "not a number"};
    std::vector<int> symbols;
    const TXyztwrResult r = BuildXyztwrChart(chart, records, request, symbols);
    EXPECT_TRUE(r.bubbleMode);
    // The expected numbers fit radius = scale × √|residual| with scale = 0.05 × Y span / √(largest
    // |residual|): a span of 100 and a largest residual of 16 give 1.25, so -4 draws at 2.5 and
    // the 16 legend bubble at 5.
    EXPECT_DOUBLE_EQ(r.scale, 0.05 * 100 / 4);
    ASSERT_EQ(Titles(chart), (QStringList{"1", "2", "Bubble Legend"}));
    const ChartSeries& one = chart.series(0);
    EXPECT_EQ(one.kind(), SeriesKind::Bubble);
    EXPECT_DOUBLE_EQ(one.radius(1), 2.5);  // residual -4
    // The negative residual at index 1 is red, while point 0 is blue.
    EXPECT_EQ(one.pointColor(1), QColor(255, 0, 0));
    EXPECT_EQ(one.pointColor(0), QColor(0, 0, 255));
    EXPECT_EQ(one.xValue(1), 200.0);
    const ChartSeries& legend = chart.series(2);
    // The legend bubbles form an inactive series, and the chart legend reads its values through
    // valuesSeries.
    EXPECT_FALSE(legend.active);
    ASSERT_EQ(legend.count(), 2);
    EXPECT_DOUBLE_EQ(legend.radius(0), 5.0);
    EXPECT_EQ(legend.label(1), "-4");
    EXPECT_EQ(legend.xValue(0), 300.0);  // at the last record used
    EXPECT_TRUE(chart.legend().visible);
    EXPECT_EQ(chart.legend().valuesSeries, &legend);
    EXPECT_EQ(chart.leftAxis().title, "Y");
    EXPECT_EQ(chart.bottomAxis().labelStyle, AxisLabelStyle::Value);
}

TEST(CalibrationXyztwrChart, TimeLimitsUntickedSymbolsAndPointMode)
{
    std::vector<TXyztwrRecord> records;
    ReadXyztwrFile(CalibrationFixture("fit1._xyztwr"), records);
    ChartModel chart;
    TXyztwrRequest request;
    request.earliest = 5.0;
    request.unchecked = {2};
    std::vector<int> symbols;
    TXyztwrResult r = BuildXyztwrChart(chart, records, request, symbols);
    // Only w2 (time 10, symbol 1) is used: m = 4, Y span 0 -> sqrt(m).
    EXPECT_DOUBLE_EQ(r.scale, 0.05 * 2 / 2);
    // largest keeps the sign of the biggest residual.
    EXPECT_EQ(r.largest, -4.0);
    EXPECT_EQ(chart.series(0).radius(0), 0.0);  // unused records get radius 0
    EXPECT_FALSE(chart.series(1).active);
    EXPECT_FALSE(chart.legend().visible);

    // Both the request and the chart are reset before reuse, so nothing from the first build
    // carries over.
    request = {};
    request.xAxis = 3;  // Time
    request.yAxis = 4;  // Weighted Residuals
    request.latest = 20.0;
    ResetCalibrationChart(chart, "fit1._xyztwr", false);
    r = BuildXyztwrChart(chart, records, request, symbols);
    // Choosing time and weighted residuals as axes switches from bubbles to plain points, and the
    // latest limit of 20 leaves three of the four records.
    EXPECT_FALSE(r.bubbleMode);
    EXPECT_EQ(chart.series(0).kind(), SeriesKind::Point);
    EXPECT_EQ(chart.series(0).count(), 2);
    EXPECT_EQ(chart.series(1).count(), 1);
    EXPECT_EQ(chart.series(1).yValue(0), 1.0);
    EXPECT_EQ(chart.bottomAxis().title, "TIME");
    EXPECT_EQ(chart.leftAxis().title, "WEIGHTED RESIDUALS");
}

// The window's hook shows only the marks of clicked points; "Show Labels"
// names every bubble all the same.
TEST(CalibrationXyztwrChart, ShowLabelsNamesEveryBubble)
{
    std::vector<TXyztwrRecord> records;
    ReadXyztwrFile(CalibrationFixture("fit1._xyztwr"), records);
    // The hook blanks every mark text, as the window does for points that were not clicked.
    const TSeriesHook clickedOnly = [](ChartSeries& s) { s.onGetMarkText = [](int, QString& text) { text.clear(); }; };
    for (bool show : {false, true}) {
        SCOPED_TRACE(show);
        ChartModel chart;
        TXyztwrRequest request;
        request.showLabels = show;
        std::vector<int> symbols;
        ASSERT_TRUE(BuildXyztwrChart(chart, records, request, symbols, clickedOnly).bubbleMode);
        const ChartSeries& s = chart.series(0);
        ASSERT_GT(s.count(), 0);
        EXPECT_EQ(s.marksVisible, show);
        // With Show Labels on, the marks are visible and their text is the point's label despite
        // the hook; with it off, the marks are hidden and the hook's empty text remains.
        EXPECT_EQ(s.markText(0), show ? s.label(0) : QString());
        EXPECT_FALSE(s.label(0).isEmpty());
    }
}
