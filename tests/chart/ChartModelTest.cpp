/*
 * Unit tests for the chart model and its helpers: series order and point storage, shared x and
 * label lists, stacked bar bases and slots, axis value-to-pixel mapping with pan, zoom and undo,
 * batched change notification, style cycles, value masks, small left-axis labels and the legend
 * title's room and item placement. Most tests build their own ChartModel or LegendTitle and check
 * it only through public calls. The axis tests set pixelStart and pixelEnd by hand instead of
 * laying out a view, so every expected number follows from those ends. The mask and label tables
 * are checked once under each decimal separator, set by SeparatorGuard.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <string>

#include "TestSupport.h"
#include "chart/AxisLabelCases.h"
#include "chart/ChartCommands.h"
#include "chart/ChartModel.h"
#include "chart/ChartStyles.h"
#include "chart/LegendTitle.h"
#include "common/Errors.h"
#include "common/NumberText.h"

using namespace quillon;
using quillon::testing::kMaskCases;
using quillon::testing::kSmallLabelCases;
using quillon::testing::MaskCase;
using quillon::testing::SeparatorGuard;
using quillon::testing::SmallLabelCase;

TEST(ChartModel, SeriesKeepCreationOrderAndMove)
{
    ChartModel chart;
    auto& a = chart.addSeries(SeriesKind::Point);
    auto& b = chart.addSeries(SeriesKind::Line);
    auto& c = chart.addSeries(SeriesKind::Bar);
    a.title = "a";
    b.title = "b";
    c.title = "c";
    ASSERT_EQ(chart.seriesCount(), 3);
    EXPECT_EQ(&chart.series(0), &a);
    EXPECT_EQ(&chart.series(2), &c);
    // After the move the order is c, a, b; removing a then leaves c, b, so b's index is 1.
    chart.moveSeries(c, 0);  // drawn first, beneath the others
    EXPECT_EQ(chart.series(0).title, "c");
    EXPECT_EQ(chart.series(1).title, "a");
    chart.removeSeries(a);
    EXPECT_EQ(chart.seriesCount(), 2);
    EXPECT_EQ(chart.indexOf(b), 1);
    EXPECT_THROW(chart.series(5), EListError);
    chart.removeAllSeries();
    EXPECT_EQ(chart.seriesCount(), 0);
}

TEST(ChartModel, PointsKeepOrderLabelsAndColoursInStep)
{
    ChartModel chart;
    auto& s = chart.addSeries(SeriesKind::Point);
    // The point without a colour falls back to the series colour set below, which is why points 0
    // and 2 report red while point 1 keeps blue.
    s.addXY(3, 1);                      // no label, no colour yet
    s.addXY(1, 2, "second", Qt::blue);  // labels and colours start here
    s.addXY(2, 3);
    ASSERT_EQ(s.count(), 3);
    EXPECT_EQ(s.xValue(0), 3);  // x values stay in the order added
    EXPECT_EQ(s.xValue(1), 1);
    EXPECT_EQ(s.label(0), "");
    EXPECT_EQ(s.label(1), "second");
    EXPECT_EQ(s.label(2), "");
    s.color = Qt::red;
    EXPECT_EQ(s.pointColor(0), QColor(Qt::red));
    EXPECT_EQ(s.pointColor(1), QColor(Qt::blue));
    EXPECT_EQ(s.pointColor(2), QColor(Qt::red));
    auto& bars = chart.addSeries(SeriesKind::Bar);
    bars.add(5, "In: A");
    bars.add(7, "Out: B");
    EXPECT_EQ(bars.xValue(1), 1);  // the index serves as x
    // Mark text: the label through the hook; an empty text means no mark.
    bars.onGetMarkText = [](int i, QString& text) {
        if (i == 0) text.clear();
    };
    EXPECT_EQ(bars.markText(0), "");
    EXPECT_EQ(bars.markText(1), "Out: B");
}

TEST(ChartModel, SeriesShareXValuesAndLabelsUntilOneChangesThem)
{
    ChartModel chart;
    auto xs = std::make_shared<std::vector<double>>(std::vector<double>{1, 2});
    auto labels = std::make_shared<std::vector<QString>>(std::vector<QString>{"step 1", "step 2"});
    auto& a = chart.addSeries(SeriesKind::Line);
    auto& b = chart.addSeries(SeriesKind::Line);
    a.shareData(xs, {10, 20}, labels);
    b.shareData(xs, {11}, labels);  // y values missing count as 0
    EXPECT_EQ(b.label(1), "step 2");
    EXPECT_EQ(b.yValue(1), 0);
    EXPECT_EQ(&a.xValues(), &b.xValues());
    EXPECT_TRUE(a.hasLabels());
    // A point added to one series leaves the other's points (and the lists) alone.
    a.addXY(3, 30, "step 3");
    EXPECT_EQ(a.label(2), "step 3");
    EXPECT_EQ(a.xValue(2), 3);
    EXPECT_EQ(b.count(), 2);
    EXPECT_EQ(xs->size(), 2u);
    EXPECT_EQ(labels->size(), 2u);
    // Appended points get an empty label so the label list stays one per point; xs is still
    // untouched because b no longer writes into it.
    b.appendData(std::vector<double>{3}.data(), std::vector<double>{31}.data(), 1);
    EXPECT_EQ(b.label(2), "");
    EXPECT_EQ(xs->size(), 2u);
    b.clear();
    EXPECT_FALSE(b.hasLabels());
    EXPECT_EQ(a.label(0), "step 1");
    EXPECT_EQ(a.xValue(1), 2);
    // One label a point, or none.
    auto& c = chart.addSeries(SeriesKind::Line);
    // Three x values with two labels breaks the one-label-per-point rule, so shareData throws
    // instead of storing the mismatch.
    EXPECT_THROW(c.shareData(std::make_shared<std::vector<double>>(3, 1.0), {1, 2, 3}, labels), EListError);
    c.shareData(std::make_shared<std::vector<double>>(3, 1.0), {1, 2, 3});
    EXPECT_FALSE(c.hasLabels());
}

TEST(ChartModel, StackedBarsStandOnEachOtherPerGroup)
{
    ChartModel chart;
    auto& a = chart.addSeries(SeriesKind::Bar);
    auto& b = chart.addSeries(SeriesKind::Bar);
    auto& c = chart.addSeries(SeriesKind::Bar);
    for (auto* s : {&a, &b, &c}) s->multiBar = BarMultiple::Stacked;
    c.stackGroup = 1;
    a.add(2);
    a.add(3);
    b.add(4);
    b.add(-1);
    c.add(10);
    // Bases add up the earlier series of the same group at the same index: b's bar 0 stands on a's
    // 2 and bar 1 on a's 3, while c in group 1 starts from 0.
    EXPECT_EQ(chart.barBase(a, 0), 0);
    EXPECT_EQ(chart.barBase(b, 0), 2);
    EXPECT_EQ(chart.barBase(b, 1), 3);
    EXPECT_EQ(chart.barBase(c, 0), 0);  // its own stack
    // Two stacks stand side by side within the category.
    EXPECT_EQ(chart.barSlot(a).offset, chart.barSlot(b).offset);
    EXPECT_LT(chart.barSlot(a).offset, chart.barSlot(c).offset);
    EXPECT_DOUBLE_EQ(chart.barSlot(a).width, 0.35);
    AxisRange y;
    ASSERT_TRUE(chart.dataExtent(AxisId::Left, y));
    // The left extent runs from 0 to the top of c's stack of 10; the category axis spans indices 0
    // and 1 with half a category of room on each side, giving -0.5 to 1.5.
    EXPECT_EQ(y.minimum, 0);
    EXPECT_EQ(y.maximum, 10);
    AxisRange x;
    ASSERT_TRUE(chart.dataExtent(AxisId::Bottom, x));
    EXPECT_EQ(x.minimum, -0.5);
    EXPECT_EQ(x.maximum, 1.5);
    // An inactive series is neither drawn nor stacked on.
    c.active = false;
    ASSERT_TRUE(chart.dataExtent(AxisId::Left, y));
    // With c inactive the highest stack is a's 2 plus b's 4, so the maximum falls to 6.
    EXPECT_EQ(y.maximum, 6);
    EXPECT_FALSE(chart.axisUsed(AxisId::Right));
}

TEST(ChartModel, AxisLimitsPixelsAndScroll)
{
    ChartModel chart;
    ChartAxis& left = chart.leftAxis();
    // setMinMax swaps reversed limits and turns automatic off; setMinimum above the maximum drags
    // the maximum up with it.
    left.setMinMax(10, 2);  // the minimum is kept at or below the maximum
    EXPECT_EQ(left.minimum, 2);
    EXPECT_EQ(left.maximum, 10);
    EXPECT_FALSE(left.automatic);
    left.setMinimum(20);
    EXPECT_EQ(left.maximum, 20);
    left.setMinMax(0, 100);
    left.pixelStart = 500;  // bottom of the plot
    left.pixelEnd = 100;
    // Pixels run from 500 at the minimum to 100 at the maximum, so 25 of 0..100 lies a quarter of
    // the way: 500 - 0.25 * 400 = 400, and pixel 300 maps back to 50.
    EXPECT_DOUBLE_EQ(left.calcPosValue(25), 400);
    EXPECT_DOUBLE_EQ(left.calcPosPoint(300), 50);
    left.scroll(-10);
    EXPECT_EQ(left.minimum, -10);
    EXPECT_EQ(left.maximum, 90);
    left.logarithmic = true;
    left.setMinMax(1, 1000);
    // On the log axis pixel 300 sits halfway between decades 0 and 3, so the value is 10^1.5.
    EXPECT_DOUBLE_EQ(left.calcPosPoint(300), std::pow(10.0, 1.5));
    left.setAutomatic();
    EXPECT_TRUE(left.automatic);
}

TEST(ChartModel, PanKeepsTheGrabbedValueUnderTheMouse)
{
    ChartModel chart;
    ChartAxis& bottom = chart.bottomAxis();
    bottom.setMinMax(0, 20);
    bottom.pixelStart = 100;
    bottom.pixelEnd = 500;  // 20 pixels per unit
    chart.leftAxis().setMinMax(0, 100);
    chart.leftAxis().pixelStart = 400;
    chart.leftAxis().pixelEnd = 0;
    PanDrag pan;
    // At 20 pixels per unit from 0 at pixel 100, pixel 300 shows 10; moving it to pixel 340 shifts
    // the range by -2 so 10 stays under the mouse.
    pan.start(chart, 300, 200);              // value 10 grabbed
    ASSERT_TRUE(pan.move(chart, 340, 200));  // to where 12 was shown
    EXPECT_DOUBLE_EQ(bottom.minimum, -2);
    EXPECT_DOUBLE_EQ(bottom.maximum, 18);
    EXPECT_DOUBLE_EQ(bottom.calcPosPoint(340), 10);
    EXPECT_DOUBLE_EQ(chart.leftAxis().minimum, 0);  // no vertical movement
    pan.stop();
    // Once stopped, move reports false and leaves the axes alone.
    EXPECT_FALSE(pan.move(chart, 0, 0));

    // On a log axis too, the grabbed value stays under the mouse.
    ChartAxis& left = chart.leftAxis();
    left.logarithmic = true;
    left.setMinMax(1, 1000);     // pixel 400 .. 0
    // Pixel 200 is halfway between 400 and 0, halfway between log 0 and log 3, so the grabbed
    // value is 10^1.5 and must read the same at the new pixel 100.
    pan.start(chart, 300, 200);  // value 10^1.5
    ASSERT_TRUE(pan.move(chart, 300, 100));
    EXPECT_NEAR(left.calcPosPoint(100), std::pow(10.0, 1.5), 1e-9);
}

TEST(ChartModel, ZoomRectAndUndo)
{
    ChartModel chart;
    chart.bottomAxis().minimum = 0;
    chart.bottomAxis().maximum = 100;
    chart.bottomAxis().pixelStart = 0;
    chart.bottomAxis().pixelEnd = 100;
    chart.leftAxis().minimum = 0;
    chart.leftAxis().maximum = 10;
    chart.leftAxis().pixelStart = 100;
    chart.leftAxis().pixelEnd = 0;
    // The left axis runs from 10 at pixel 0 down to 0 at pixel 100, so rows 30 and 80 become 7 and
    // 2; columns 20 and 60 map one to one.
    chart.zoomRect(QRect(QPoint(20, 30), QPoint(60, 80)));
    EXPECT_TRUE(chart.zoomed());
    EXPECT_DOUBLE_EQ(chart.bottomAxis().minimum, 20);
    EXPECT_DOUBLE_EQ(chart.bottomAxis().maximum, 60);
    EXPECT_DOUBLE_EQ(chart.leftAxis().minimum, 2);
    EXPECT_DOUBLE_EQ(chart.leftAxis().maximum, 7);
    chart.undoZoom();
    EXPECT_FALSE(chart.zoomed());
    // Undoing a zoom returns both axes to automatic limits, not to the values set before zooming.
    EXPECT_TRUE(chart.bottomAxis().automatic);
    EXPECT_TRUE(chart.leftAxis().automatic);
}

TEST(ChartModel, UpdatesNotifyOnceAtTheEnd)
{
    ChartModel chart;
    int told = 0;
    const int id = chart.subscribe([&] { ++told; });
    chart.beginUpdate();
    auto& s = chart.addSeries(SeriesKind::Line);
    for (int i = 0; i < 100; ++i) s.addXY(i, i);
    // Updates nest: only the outermost endUpdate notifies, once for all hundred points.
    chart.beginUpdate();
    chart.endUpdate();
    EXPECT_EQ(told, 0);
    chart.endUpdate();
    EXPECT_EQ(told, 1);
    // Outside an update each change notifies at once.
    s.add(3);
    EXPECT_EQ(told, 2);
    chart.unsubscribe(id);
    chart.repaint();
    EXPECT_EQ(told, 2);
}

TEST(ChartStyles, ColourTableAndCycles)
{
    EXPECT_EQ(SeriesColor(0), QColor(255, 0, 0));
    EXPECT_EQ(SeriesColor(11), QColor(255, 165, 0));
    EXPECT_EQ(SeriesColor(18), QColor(65, 105, 225));
    // PlotSymbolColor takes the table entry one below its argument, modulo 19, so 20 wraps to
    // entry 0 and 0 becomes -1, raised by 19 to 18.
    EXPECT_EQ(PlotSymbolColor(1), SeriesColor(0));
    EXPECT_EQ(PlotSymbolColor(3), SeriesColor(2));
    EXPECT_EQ(PlotSymbolColor(20), SeriesColor(0));
    EXPECT_EQ(PlotSymbolColor(0), SeriesColor(18));  // negative remainder raised by 19
    EXPECT_EQ(PlotSymbolColor(-1), SeriesColor(17));

    MarkerStyle m = MarkerStyle::RightTriangle;
    std::vector<int> symbols;
    for (int i = 0; i < 12; ++i) {
        NextSymbolStyle(m);
        symbols.push_back(int(m));
    }
    // The symbol cycle skips styles 8 and 9 and wraps from 11 back to 0.
    EXPECT_EQ(symbols, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 0, 1}));

    LineStyle l = LineStyle::InsideFrame;
    std::vector<int> lines;
    for (int i = 0; i < 8; ++i) {
        NextLineStyle(l);
        lines.push_back(int(l));
    }
    // The line cycle skips style 5 and wraps from 6 back to 0.
    EXPECT_EQ(lines, (std::vector<int>{0, 1, 2, 3, 4, 6, 0, 1}));

    int c = 19;
    std::vector<int> colours;
    for (int i = 0; i < 21; ++i) {
        NextColorIndex(c);
        colours.push_back(c);
    }
    // From 19 the index wraps to 0 and runs 0 to 18 before returning to 0, a cycle of 19.
    EXPECT_EQ(colours.front(), 0);
    EXPECT_EQ(colours[18], 18);
    EXPECT_EQ(colours[19], 0);
}

TEST(ChartStyles, ValueMasks)
{
    for (const MaskCase& c : kMaskCases) {
        SCOPED_TRACE(std::string(c.mask) + " " + std::to_string(c.value));
        {
            // The inner block restores the separator before the comma guard is set, so each case
            // is checked once under each separator.
            const SeparatorGuard point('.');
            EXPECT_EQ(FormatFloatMask(c.value, c.mask), QString(c.dotText));
        }
        const SeparatorGuard comma(',');
        EXPECT_EQ(FormatFloatMask(c.value, c.mask), QString(c.commaText));
    }
}

TEST(ChartStyles, SmallLeftAxisLabels)
{
    for (const SmallLabelCase& c : kSmallLabelCases) {
        {
            // Each case carries a separate input and expected text per separator because the
            // labels themselves are written with that separator.
            const SeparatorGuard point('.');
            EXPECT_EQ(SmallAxisLabel(c.dotLabel), QString(c.dotShown)) << c.dotLabel;
        }
        const SeparatorGuard comma(',');
        EXPECT_EQ(SmallAxisLabel(c.commaLabel), QString(c.commaShown)) << c.commaLabel;
    }
}

TEST(LegendTitle, RoomForTheTitleAndKeptInsideTheChart)
{
    const QFont font("Liberation Serif", 10);
    const QFontMetrics fm(RenderFont(font));
    const int titleWidth = fm.horizontalAdvance("_EXPLANATION_");
    const int titleHeight = fm.height();

    LegendTitle title;
    // A legend whose right edge would be 10 pixels outside the chart moves 30 left.
    QRect rect(700, 40, titleWidth + 10, 100);
    title.layoutRect(rect, font, 700 + titleWidth);
    EXPECT_EQ(title.shift, 30);
    EXPECT_EQ(rect.left(), 670);
    EXPECT_EQ(rect.height(), 100 + titleHeight);
    EXPECT_EQ(title.titlePos, QPoint(675, 45));

    // Well inside: no shift; a narrow legend is widened to the title's width.
    QRect narrow(100, 40, 20, 50);
    // A legend narrower than the title is widened to the title's width; with no shift the title
    // sits at 105, 45.
    title.layoutRect(narrow, font, 1000);
    EXPECT_EQ(title.shift, 0);
    EXPECT_EQ(narrow.width(), titleWidth);
    EXPECT_EQ(title.titlePos, QPoint(105, 45));

    // Items move down by the title's height.
    int x = 130, y = 50, xColor = 110;
    title.placeItem(0, x, y, xColor);
    EXPECT_EQ(y, 50 + titleHeight);
    EXPECT_EQ(x, 130);

    // Second placement rule: the second item, on another line, goes under the first.
    title.secondItemUnderFirst = true;
    // Item 1 is placed relative to the item 0 placed just before it, so item 0 is placed again
    // before each check of item 1.
    int x0 = 20, y0 = 10, c0 = 5;
    title.placeItem(0, x0, y0, c0);
    int x1 = 220, y1 = 30, c1 = 205;
    title.placeItem(1, x1, y1, c1);
    // Item 1 on a lower line takes item 0's x and colour x; on the same line, below, it keeps its
    // own.
    EXPECT_EQ(x1, 20);
    EXPECT_EQ(c1, 5);
    int x2 = 220, y2 = 10, c2 = 205;  // same line: left alone
    x0 = 20, y0 = 10, c0 = 5;
    title.placeItem(0, x0, y0, c0);
    title.placeItem(1, x2, y2, c2);
    EXPECT_EQ(x2, 220);
}
