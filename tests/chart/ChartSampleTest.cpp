// A chart with every series kind, vertical labels, a log axis, stacked
// vertical axes and the legend title, rendered offscreen. Set
// QUILLON_CHART_SAMPLE_DIR to keep the PNGs for looking at.

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "chart/ChartModel.h"
#include "chart/ChartStyles.h"
#include "chart/ChartView.h"
#include "chart/LegendTitle.h"
#include "chart/RangeSeries.h"

using namespace quillon;

namespace {

// Returns the folder named by the environment variable, created if missing; an empty result means
// the images are not saved.
QString SampleDir()
{
    const QString dir = qEnvironmentVariable("QUILLON_CHART_SAMPLE_DIR");
    if (!dir.isEmpty()) QDir().mkpath(dir);
    return dir;
}

// All changes are made between beginUpdate and endUpdate. The left axis takes 30–100 % of the
// height and the logarithmic right axis 0–30 %, so the two vertical axes are stacked.
void BuildEveryKind(ChartModel& chart)
{
    chart.beginUpdate();
    chart.addTitle("Every series kind");
    chart.addTitle("second title line");
    chart.leftAxis().title = "LEFT AXIS (30-100 %)";
    chart.leftAxis().startPosition = 30;
    chart.leftAxis().endPosition = 100;
    chart.rightAxis().title = "RIGHT, LOG (0-30 %)";
    chart.rightAxis().logarithmic = true;
    chart.rightAxis().startPosition = 0;
    chart.rightAxis().endPosition = 30;
    chart.bottomAxis().title = "CATEGORY";
    chart.bottomAxis().labelAngle = 90;

    auto& bars = chart.addSeries(SeriesKind::Bar);
    bars.title = "Bars";
    bars.color = SeriesColor(15);
    // Values cycle 2, 3, 4 over the categories "Item 1" to "Item 6".
    for (int i = 0; i < 6; ++i) bars.add(2 + i % 3, QString("Item %1").arg(i + 1));
    auto& stacked = chart.addSeries(SeriesKind::Bar);
    stacked.title = "Stacked";
    stacked.multiBar = BarMultiple::Stacked;
    // Both bar series are set to Stacked, so the 1.5 bars sit on top of the first series.
    bars.multiBar = BarMultiple::Stacked;
    stacked.color = SeriesColor(14);
    for (int i = 0; i < 6; ++i) stacked.add(1.5);

    auto& line = chart.addSeries(SeriesKind::Line);
    line.title = "Line";
    line.color = SeriesColor(2);
    line.markerVisible = true;
    line.markerStyle = MarkerStyle::Diamond;
    line.lineStyle = LineStyle::Dash;
    // A dashed line with diamond markers that follows sin around 6.
    for (int i = 0; i < 6; ++i) line.addXY(i, 6 + std::sin(i));

    auto& points = chart.addSeries(SeriesKind::Point);
    points.title = "Points";
    points.color = SeriesColor(0);
    MarkerStyle style = MarkerStyle::RightTriangle;
    // Starts from RightTriangle and steps NextSymbolStyle i + 1 times, so point 0 gets the style
    // after RightTriangle and each index takes one more step.
    points.onGetPointerStyle = [](int i) {
        MarkerStyle s = MarkerStyle::RightTriangle;
        for (int k = 0; k <= i; ++k) NextSymbolStyle(s);
        return s;
    };
    (void)style;
    // Ten points at x = 0, 0.5, … 4.5, with y alternating 8 and 9, labelled "obs_0" to "obs_9".
    for (int i = 0; i < 10; ++i) points.addXY(i * 0.5, 8 + (i % 2), QString("obs_%1").arg(i));
    points.marksVisible = true;
    points.marksCallout = 8;
    // Marks are switched on, but every text except point 3's is cleared, so only one mark is
    // drawn.
    points.onGetMarkText = [](int i, QString& text) {
        if (i != 3) text.clear();
    };

    auto& bubbles = chart.addSeries(SeriesKind::Bubble);
    bubbles.title = "Bubbles";
    bubbles.addBubble(1, 4, 0.5, "b1", Qt::blue);
    bubbles.addBubble(3.5, 3.5, 0.8, "b2", Qt::red);

    auto& hist = chart.addSeries(SeriesKind::Histogram);
    hist.title = "Histogram (right)";
    hist.verticalAxis = VerticalAxis::Right;
    hist.color = SeriesColor(1);
    hist.areaColor = QColor(192, 220, 192);
    hist.penColor = Qt::black;
    // y = 10^(1 + (7i mod 5)) gives 10, 1000, 100000, 100, 10000 and 10, which spreads the log
    // right axis over four decades.
    for (int i = 0; i < 6; ++i) hist.addXY(i, std::pow(10.0, 1 + (i * 7) % 5));

    auto& range = chart.addSeries<TRangeSeries>();
    range.title = "Range";
    range.color = Qt::black;
    range.AddRange("r1", Qt::black, 5, 6, 4, 7, 3, Qt::black, QColor(192, 192, 192));
    range.AddRange("r2", Qt::black, 6, 7, 5.5, 8, 4.5, Qt::blue, QColor(192, 192, 192));
    chart.endUpdate();
}

}  // namespace

TEST(ChartSample, EveryKindRendersWithLegendTitle)
{
    ChartModel chart;
    BuildEveryKind(chart);
    LegendTitle title;
    // The legend title is installed and wanted before the view is built, so the first render lays
    // it out.
    title.install(chart);
    title.wanted = true;
    ChartView view(chart);
    view.resize(1000, 700);
    const QImage image = view.renderImage(QSize(1000, 700));
    ASSERT_EQ(image.size(), QSize(1000, 700));
    // The image is written only when the sample folder is set.
    if (!SampleDir().isEmpty()) image.save(SampleDir() + "/every_kind.png");
    // The legend title was placed inside the chart, 20 pixels from its right edge.
    EXPECT_FALSE(chart.legendRect.isEmpty());
    // The legend's right edge stays at least 20 pixels inside the 1000-pixel width.
    EXPECT_LE(chart.legendRect.left() + chart.legendRect.width() + 20, 1000);
    // The title is placed 5 pixels right of and below the legend rectangle's top-left corner.
    EXPECT_EQ(title.titlePos, QPoint(title.legendRect.left() + 5, title.legendRect.top() + 5));
    // White background, black plot frame.
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::white));
}

TEST(ChartSample, LogAxisAndBottomLegend)
{
    ChartModel chart;
    chart.addTitle("Log axis");
    chart.leftAxis().logarithmic = true;
    chart.leftAxis().title = "CONCENTRATION";
    chart.leftAxis().valueFormat = "#,##0.###,###";
    std::vector<double> labelled;
    // Records every labelled value and passes each text through SmallAxisLabel.
    chart.leftAxis().onGetLabel = [&](double value, QString& text) {
        labelled.push_back(value);
        text = SmallAxisLabel(text);
    };
    chart.bottomAxis().title = "TIME";
    chart.legend().alignment = LegendAlignment::Bottom;
    chart.legend().style = LegendStyle::Series;
    for (int k = 0; k < 3; ++k) {
        auto& s = chart.addSeries(SeriesKind::Line);
        s.title = QString("Series %1").arg(k + 1);
        s.color = SeriesColor(k);
        s.markerVisible = true;
        MarkerStyle m = MarkerStyle(k);
        s.markerStyle = m;
        // y = 10^(−5 + k + 0.2i): k = 0, i = 1 gives 10^−4.8, and k = 2, i = 20 gives 10^1.
        for (int i = 1; i <= 20; ++i) s.addXY(i, std::pow(10.0, -5 + k + i * 0.2));
    }
    ChartView view(chart);
    // Laid out on screen, so that the model's pixel mapping is the drawing's.
    view.resize(800, 600);
    view.show();
    view.refresh();
    const QImage image = view.renderImage(QSize(800, 600));
    if (!SampleDir().isEmpty()) image.save(SampleDir() + "/log_axis.png");
    // The bottom alignment puts the legend below y = 500 of the 600-pixel height.
    EXPECT_TRUE(chart.legendRect.top() > 500);
    // The data run from 10^-4.8 to 10: each decade takes the same height, and
    // every decade in between is labelled, with no label that is no power of ten.
    const ChartAxis& left = chart.leftAxis();
    // The difference is taken in pixels. fabs is used because its sign depends on the axis
    // direction; its size must be more than 20 pixels.
    const double decade = left.calcPosValue(1e-3) - left.calcPosValue(1e-2);
    EXPECT_GT(std::fabs(decade), 20);
    EXPECT_NEAR(left.calcPosValue(1e-2) - left.calcPosValue(1e-1), decade, 1.0);
    EXPECT_NEAR(left.calcPosValue(1.0) - left.calcPosValue(10.0), decade, 1.0);
    auto isLabelled = [&](double v) {
        // Compares by relative difference, so 1e-4 and 10 are matched with the same precision.
        return std::any_of(labelled.begin(), labelled.end(), [v](double l) { return std::fabs(l / v - 1) < 1e-9; });
    };
    for (double d : {1e-4, 1e-3, 1e-2, 1e-1, 1.0, 10.0}) EXPECT_TRUE(isLabelled(d)) << d;
    // Each recorded label must be a power of ten: its log10 is an integer within 1e-9.
    for (double l : labelled) EXPECT_NEAR(std::log10(l), std::round(std::log10(l)), 1e-9) << l;
}

// A logarithmic axis over data that holds zero and negative values: the
// axis shows the positive part, from the smallest positive value; over data
// with nothing positive it still has a positive range of its own. No label is
// ever zero, negative or not a number.
TEST(ChartSample, LogarithmicAxesOverZeroAndNegativeData)
{
    ChartModel chart;
    chart.leftAxis().logarithmic = true;
    chart.bottomAxis().logarithmic = true;
    ChartSeries& s = chart.addSeries(SeriesKind::Point);
    s.addXY(-2, -5);
    s.addXY(0, 0);
    s.addXY(0.01, 0.5);
    s.addXY(100, 2000);
    std::vector<double> labels;
    // One recorder serves both axes; it keeps only the value and leaves the text untouched.
    auto record = [&](double value, QString&) { labels.push_back(value); };
    chart.leftAxis().onGetLabel = record;
    chart.bottomAxis().onGetLabel = record;
    ChartView view(chart);
    const QImage image = view.renderImage(QSize(600, 400));
    ASSERT_EQ(image.size(), QSize(600, 400));
    // The axis starts above zero but no higher than the smallest positive y, 0.5, and reaches at
    // least 2000.
    EXPECT_GT(chart.leftAxis().minimum, 0);
    EXPECT_LE(chart.leftAxis().minimum, 0.5);
    EXPECT_GE(chart.leftAxis().maximum, 2000);
    EXPECT_GT(chart.bottomAxis().minimum, 0);
    EXPECT_LE(chart.bottomAxis().minimum, 0.01);
    EXPECT_GE(chart.bottomAxis().maximum, 100);
    EXPECT_TRUE(std::isfinite(chart.leftAxis().maximum) && std::isfinite(chart.bottomAxis().maximum));
    ASSERT_FALSE(labels.empty());
    for (double l : labels) EXPECT_TRUE(l > 0 && std::isfinite(l)) << l;

    // A second chart whose data hold no positive y, so the axis must find a positive range without
    // data.
    ChartModel nothingPositive;
    nothingPositive.leftAxis().logarithmic = true;
    ChartSeries& n = nothingPositive.addSeries(SeriesKind::Line);
    n.addXY(1, -1);
    n.addXY(2, 0);
    n.addXY(3, -10);
    labels.clear();
    nothingPositive.leftAxis().onGetLabel = record;
    ChartView other(nothingPositive);
    ASSERT_EQ(other.renderImage(QSize(600, 400)).size(), QSize(600, 400));
    const ChartAxis& a = nothingPositive.leftAxis();
    EXPECT_GT(a.minimum, 0);
    EXPECT_GT(a.maximum, a.minimum);
    EXPECT_TRUE(std::isfinite(a.maximum));
    for (double l : labels) EXPECT_TRUE(l > 0 && std::isfinite(l)) << l;
}

TEST(ChartView, AxisLabelHooksReachTheDrawing)
{
    ChartModel chart;
    chart.legend().visible = false;
    auto& bars = chart.addSeries(SeriesKind::Bar);
    bars.add(40, "North");
    bars.add(60, "South");
    chart.leftAxis().setMinMax(0, 100);
    // The left axis takes its label values from the hook; every label text
    // passes the rewrite hook and the colour hook.
    chart.leftAxis().onNextLabel = [](int index, double& value) {
        static const double values[] = {0, 25, 100};
        if (index >= 3) return false;
        value = values[index];
        return true;
    };
    std::set<double> leftValues;
    chart.leftAxis().onGetLabel = [&](double value, QString& text) {
        leftValues.insert(value);
        // An exact comparison works here because 25 comes straight from the table above.
        if (value == 25) text = "quarter";
    };
    QStringList coloured;
    chart.leftAxis().onLabelColor = [&](double, const QString& text, QColor& color) {
        coloured << text;
        // Every left label is coloured red by the hook.
        color = Qt::red;
    };
    QStringList bottomTexts;
    chart.bottomAxis().onGetLabel = [&](double, QString& text) { bottomTexts << text; };
    ChartView view(chart);
    const QImage image = view.renderImage(QSize(600, 400));
    if (!SampleDir().isEmpty()) image.save(SampleDir() + "/label_hooks.png");
    EXPECT_EQ(leftValues, (std::set<double>{0, 25, 100}));
    EXPECT_TRUE(coloured.contains("quarter"));
    // Bottom labels: the bars' own texts at their positions.
    EXPECT_TRUE(bottomTexts.contains("North"));
    EXPECT_TRUE(bottomTexts.contains("South"));
    // Hand-coloured labels are drawn: some red left of the plot.
    bool red = false;
    // Scans the leftmost 60 columns for a strongly red pixel (red above 200, green below 80).
    for (int x = 0; x < 60 && !red; ++x)
        for (int y = 0; y < image.height() && !red; ++y)
            if (image.pixelColor(x, y).red() > 200 && image.pixelColor(x, y).green() < 80) red = true;
    EXPECT_TRUE(red);
    // Values style: only numbers.
    bottomTexts.clear();
    // With the Value style the bottom labels are numbers, so the bar texts no longer reach the
    // hook.
    chart.bottomAxis().labelStyle = AxisLabelStyle::Value;
    view.renderImage(QSize(600, 400));
    EXPECT_FALSE(bottomTexts.contains("North"));
}
