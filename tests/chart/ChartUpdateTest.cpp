// A drawing that stops on an error leaves a chart that still works, and the
// view never draws a series that has been removed.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <stdexcept>

#include "chart/ChartModel.h"
#include "chart/ChartView.h"

using namespace quillon;

namespace {

ChartSeries& AddPoints(ChartModel& chart, QColor color, double offset)
{
    ChartSeries& s = chart.addSeries(SeriesKind::Point);
    s.color = color;
    s.markerHorizSize = s.markerVertSize = 6;
    for (int i = 0; i < 10; ++i) s.addXY(i, i * 2 + offset);
    return s;
}

QPoint PixelOf(const ChartModel& chart, double x, double y)
{
    return QPoint(int(std::lround(chart.bottomAxis().calcPosValue(x))),
                  int(std::lround(chart.leftAxis().calcPosValue(y))));
}

}  // namespace

TEST(ChartUpdate, ADrawingThatThrowsEndsTheUpdateAndTheViewRedraws)
{
    ChartModel chart;
    ChartView view(chart);
    view.resize(500, 400);
    view.show();
    AddPoints(chart, Qt::red, 0);
    view.refresh();
    const QPoint first = PixelOf(chart, 4, 8);
    ChartSeries* hit = nullptr;
    int index = -1;
    ASSERT_TRUE(view.pointAt(first, hit, index));

    auto failingDrawing = [&] {
        ChartUpdate update(chart);
        chart.removeAllSeries();
        // The removed series are not drawn nor hit while the update goes on.
        EXPECT_FALSE(view.pointAt(first, hit, index));
        EXPECT_FALSE(view.grab().isNull());
        AddPoints(chart, Qt::blue, 100);
        throw std::runtime_error("the file ends early");
    };
    EXPECT_THROW(failingDrawing(), std::runtime_error);
    EXPECT_FALSE(chart.updating());

    // A later resize lays out what the chart now holds.
    view.resize(640, 480);
    QCoreApplication::processEvents();
    view.refresh();
    ASSERT_TRUE(view.pointAt(PixelOf(chart, 4, 108), hit, index));
    EXPECT_EQ(hit, &chart.series(0));
    EXPECT_EQ(index, 4);
    const QImage image = view.grab().toImage();
    EXPECT_EQ(image.pixelColor(PixelOf(chart, 4, 108)), QColor(Qt::blue));
}

TEST(ChartUpdate, RemovingOneSeriesInsideAnUpdateMarksTheViewStale)
{
    ChartModel chart;
    ChartView view(chart);
    view.resize(500, 400);
    AddPoints(chart, Qt::red, 0);
    ChartSeries& second = AddPoints(chart, Qt::green, 1);
    view.refresh();
    const QPoint at = PixelOf(chart, 3, 7);
    ChartSeries* hit = nullptr;
    int index = -1;
    ASSERT_TRUE(view.pointAt(at, hit, index));
    EXPECT_EQ(hit, &second);
    {
        ChartUpdate update(chart);
        chart.removeSeries(second);
        EXPECT_FALSE(view.pointAt(at, hit, index));
    }
    view.refresh();
    EXPECT_EQ(chart.seriesCount(), 1);
}
