/*
 * Checks TRangeSeries, whose points each carry a mean, an upper and lower confidence interval, and
 * a high and low range, held in parallel lists. The extent tests show which of those lists count
 * toward the axes. The drawing tests render a ChartView and read pixels at axis positions found
 * with Px. The last tests check the lists' names, the switch of orientation, and that generic add
 * calls are refused. TColorList's growth is also checked.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

#include "chart/ChartModel.h"
#include "chart/ChartView.h"
#include "chart/RangeSeries.h"
#include "common/Errors.h"

using namespace quillon;

namespace {

// Green paints range bars, Blue paints interval lines and their end ticks, and Red paints the mean
// marker; each matches the colour arguments given to the Add calls.
const QColor Green(0, 200, 0);
const QColor Blue(0, 0, 255);
const QColor Red(255, 0, 0);

// Renders the chart at the view's own size so that the model's pixel
// mapping (as laid out on screen) matches the image.
QImage Render(ChartView& view)
{
    // The view is shown and refreshed first so the axes are laid out before calcPosValue is used.
    // Rendering at the surface size keeps those positions valid in the image.
    view.resize(600, 400);
    view.show();
    view.refresh();
    QImage image = view.renderImage(view.surface()->size());
    // When the variable names a folder, each image is saved there under the test's name.
    const QString dir = qEnvironmentVariable("QUILLON_CHART_SAMPLE_DIR");
    if (!dir.isEmpty())
        image.save(dir + "/range_" +
                   QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".png");
    return image;
}

int Px(const ChartAxis& axis, double v)
{
    // The axis position is rounded to the nearest pixel.
    return int(std::lround(axis.calcPosValue(v)));
}

}  // namespace

TEST(RangeSeries, ValueExtentFollowsTheShownParts)
{
    TRangeSeries s;
    // After the label and colour, AddRange takes the mean, upper interval, lower interval, high
    // range and low range, then the interval and range colours.
    s.AddRange("a", Qt::red, 5, 7, 3, 9, 1, Qt::black, Qt::gray);
    s.AddRange("b", Qt::red, 6, 8, 4, 12, 0.5, Qt::black, Qt::gray);
    double lo, hi;
    ASSERT_TRUE(s.yExtent(lo, hi));
    // With everything shown, the extent spans the ranges: low 0.5 to high 12.
    EXPECT_EQ(lo, 0.5);
    EXPECT_EQ(hi, 12);
    s.ShowRange = false;
    s.yExtent(lo, hi);
    // With ranges off, the intervals set it (3 to 8). After that the means set it (5 to 6), and
    // with nothing shown it is 0 and 0.
    EXPECT_EQ(lo, 3);
    EXPECT_EQ(hi, 8);
    s.ShowConfidenceIntervals = false;
    s.yExtent(lo, hi);
    EXPECT_EQ(lo, 5);
    EXPECT_EQ(hi, 6);
    s.ShowMean = false;
    s.yExtent(lo, hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 0);
    // Categories: the points' positions.
    ASSERT_TRUE(s.xExtent(lo, hi));
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 1);
}

TEST(RangeSeries, IntervalsHideTheRangeAndTakeTheirPosition)
{
    TRangeSeries s;
    EXPECT_EQ(s.markerStyle, MarkerStyle::Star);
    EXPECT_EQ(s.BarWidth, 10);
    s.AddRange("a", Qt::red, 5, 7, 3, 9, 1, Qt::black, Qt::gray);
    EXPECT_TRUE(s.ShowRange);
    // AddInterval takes a mean, an upper bound and a lower bound; its high and low range copy the
    // upper and lower values, 8 and 4.
    s.AddInterval("b", Qt::red, 6, 8, 4, Qt::black, Qt::gray);
    EXPECT_FALSE(s.ShowRange);  // for the earlier point too
    EXPECT_EQ(s.HighRangeValues()[1], 8);
    EXPECT_EQ(s.LowRangeValues()[1], 4);
    // AddXYInterval places the category at 2.5 rather than at its index.
    s.AddXYInterval("c", Qt::red, 2.5, 1, 2, 0, Qt::black, Qt::gray);
    EXPECT_EQ(s.xValue(2), 2.5);
    EXPECT_EQ(s.yValue(2), 1);
    s.clear();
    EXPECT_EQ(s.count(), 0);
    EXPECT_TRUE(s.UpperConfidenceIntervalValues().empty());

    // With DrawVertical off, categories lie on Y and values on X, so the X extent is the interval
    // 8 to 12.
    TRangeSeries h;
    h.DrawVertical = false;
    h.AddXYInterval("c", Qt::red, 2.5, 10, 12, 8, Qt::black, Qt::gray);
    EXPECT_EQ(h.yValue(0), 2.5);  // categories along Y
    EXPECT_EQ(h.MeanValues()[0], 10);
    double lo, hi;
    ASSERT_TRUE(h.xExtent(lo, hi));
    EXPECT_EQ(lo, 8);
    EXPECT_EQ(hi, 12);
}

TEST(RangeSeries, ColourListGrowsByAQuarterOnceLong)
{
    TColorList list;
    list.Add(Qt::red);
    // Capacity starts at 4 and is exactly 68 at 68 entries. The 69th entry adds a quarter: 68 + 17
    // = 85.
    EXPECT_EQ(list.Capacity(), 4);
    for (int i = 1; i < 68; ++i) list.Add(QColor(i, 0, 0));
    EXPECT_EQ(list.Capacity(), 68);
    list.Add(Qt::blue);
    EXPECT_EQ(list.Capacity(), 85);
    EXPECT_EQ(list.Count(), 69);
    EXPECT_EQ(list[68], QColor(Qt::blue));
    EXPECT_EQ(list[5], QColor(5, 0, 0));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(RangeSeries, DrawsRangeIntervalAndMarkerWhereTheyBelong)
{
    ChartModel chart;
    chart.legend().visible = false;
    auto& s = chart.addSeries<TRangeSeries>();
    s.color = Red;
    s.markerStyle = MarkerStyle::Rectangle;
    s.AddRange("a", Red, 50, 60, 40, 70, 30, Blue, Green);
    s.AddRange("b", Red, 50, 70, 30, 90, 10, Blue, Green);
    s.AddRange("c", Red, 50, 60, 40, 70, 30, Blue, Green);
    chart.bottomAxis().setMinMax(-1, 3);
    chart.leftAxis().setMinMax(0, 100);
    ChartView view(chart);
    QImage image = Render(view);
    const ChartAxis& b = chart.bottomAxis();
    const ChartAxis& l = chart.leftAxis();
    // c is the pixel column of category 1, point b, which has the widest range (10 to 90) and
    // interval (30 to 70).
    const int c = Px(b, 1);
    // Range bar: BarWidth 10 spans c - 5 to c + 5.
    EXPECT_EQ(image.pixelColor(c - 5, Px(l, 85)), Green);
    EXPECT_EQ(image.pixelColor(c + 4, Px(l, 85)), Green);
    EXPECT_EQ(image.pixelColor(c - 7, Px(l, 85)), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(c + 6, Px(l, 85)), QColor(Qt::white));
    // Interval line at c and its end ticks, over the range bar.
    EXPECT_EQ(image.pixelColor(c, Px(l, 64)), Blue);
    EXPECT_EQ(image.pixelColor(c + 4, Px(l, 70)), Blue);
    EXPECT_EQ(image.pixelColor(c - 4, Px(l, 30)), Blue);
    // The mean marker last, on top of both.
    EXPECT_EQ(image.pixelColor(c, Px(l, 50)), Red);

    // BarWidth 7: c - 3 to c + 4 (right edge exclusive).
    s.BarWidth = 7;
    // Repainted and rendered again so the new bar width is used.
    chart.repaint();
    image = Render(view);
    EXPECT_EQ(image.pixelColor(c - 3, Px(l, 85)), Green);
    EXPECT_EQ(image.pixelColor(c + 3, Px(l, 85)), Green);
    EXPECT_NE(image.pixelColor(c - 4, Px(l, 85)), Green);
    EXPECT_NE(image.pixelColor(c + 4, Px(l, 85)), Green);

    // One interval added hides every range bar, the earlier ones too.
    s.AddInterval("d", Red, 50, 60, 40, Blue, Green);
    chart.repaint();
    image = Render(view);
    // c + 2 is off the interval line, so only a range bar could have turned it green.
    EXPECT_NE(image.pixelColor(c + 2, Px(l, 85)), Green);
    EXPECT_EQ(image.pixelColor(c, Px(l, 64)), Blue);

    // Nothing shown: nothing drawn.
    s.ShowMean = s.ShowConfidenceIntervals = false;
    chart.repaint();
    image = Render(view);
    // 64 lies on the interval line and 50 on the mean marker; both are white now.
    EXPECT_EQ(image.pixelColor(c, Px(l, 64)), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(c, Px(l, 50)), QColor(Qt::white));
}

TEST(RangeSeries, HorizontalSeriesLiesAcrossTheValueAxis)
{
    ChartModel chart;
    chart.legend().visible = false;
    auto& s = chart.addSeries<TRangeSeries>();
    s.DrawVertical = false;
    s.color = Red;
    s.markerStyle = MarkerStyle::Rectangle;
    s.AddRange("a", Red, 50, 60, 40, 70, 30, Blue, Green);
    s.AddRange("b", Red, 50, 70, 30, 90, 10, Blue, Green);
    chart.bottomAxis().setMinMax(0, 100);
    chart.leftAxis().setMinMax(-1, 2);
    ChartView view(chart);
    const QImage image = Render(view);
    const ChartAxis& b = chart.bottomAxis();
    // c is the pixel row of category 1 on the left axis.
    const int c = Px(chart.leftAxis(), 1);
    EXPECT_EQ(image.pixelColor(Px(b, 85), c - 4), Green);  // range bar across the row
    EXPECT_EQ(image.pixelColor(Px(b, 85), c + 4), Green);
    EXPECT_EQ(image.pixelColor(Px(b, 85), c - 7), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(Px(b, 64), c), Blue);      // horizontal interval line
    EXPECT_EQ(image.pixelColor(Px(b, 70), c - 4), Blue);  // vertical end tick
    EXPECT_EQ(image.pixelColor(Px(b, 50), c), Red);       // mean
}

TEST(RangeSeries, ValueListsGoByTheirNamesAndFollowTheOrientation)
{
    TRangeSeries s;
    s.AddRange("a", Red, 5, 6, 4, 7, 3, Blue, Green);
    s.AddXYInterval("b", Red, 2.5, 50, 60, 40, Blue, Green);
    const auto lists = s.ValueLists();
    ASSERT_EQ(lists.size(), 5u);
    const char* names[] = {"Mean", "Upper Confidence Interval", "Lower Confidence Interval", "High Range", "Low Range"};
    const std::vector<double> values[] = {{5, 50}, {6, 60}, {4, 40}, {7, 60}, {3, 40}};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(lists[i].Name, names[i]);
        EXPECT_EQ(*lists[i].Values, values[i]) << names[i];
    }
    EXPECT_EQ(lists[0].Values, &s.yValues());
    s.DrawVertical = false;
    EXPECT_EQ(s.ValueLists()[0].Values, &s.xValues());
}

TEST(RangeSeries, OnlyItsOwnAddOperationsAppendPoints)
{
    ChartModel chart;
    chart.legend().visible = false;
    auto& range = chart.addSeries<TRangeSeries>();
    range.color = Red;
    range.markerStyle = MarkerStyle::Rectangle;
    range.AddRange("a", Red, 5, 6, 4, 7, 3, Blue, Green);
    // Through a base-class reference, each generic add call throws EListError and adds nothing, so
    // the parallel lists keep the same length.
    ChartSeries& plain = range;  // as a window holding any series would
    EXPECT_THROW(plain.add(1), EListError);
    EXPECT_THROW(plain.addXY(1, 2), EListError);
    EXPECT_THROW(plain.addBubble(1, 2, 3), EListError);
    EXPECT_THROW(plain.setData({1, 2}, {3, 4}), EListError);
    // Every list still has one entry per point, and drawing reads them all.
    ASSERT_EQ(range.count(), 1);
    EXPECT_EQ(range.UpperConfidenceIntervalValues().size(), 1u);
    EXPECT_EQ(range.LowRangeValues().size(), 1u);
    // The one point is drawn whole: range bar, interval and mean marker.
    chart.bottomAxis().setMinMax(-1, 1);
    chart.leftAxis().setMinMax(0, 10);
    ChartView view(chart);
    const QImage image = Render(view);
    const ChartAxis& b = chart.bottomAxis();
    const ChartAxis& l = chart.leftAxis();
    // Three pixels left of centre at 6.8 lies inside the range bar (3 to 7) but away from the
    // interval line.
    EXPECT_EQ(image.pixelColor(Px(b, 0) - 3, Px(l, 6.8)), Green);
    EXPECT_EQ(image.pixelColor(Px(b, 0), Px(l, 5.7)), Blue);
    EXPECT_EQ(image.pixelColor(Px(b, 0), Px(l, 5)), Red);
    // Other kinds keep their plain add operations.
    EXPECT_EQ(chart.addSeries(SeriesKind::Point).addXY(1, 2), 0);
}
