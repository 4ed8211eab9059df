// What is drawn after the chart lands where the chart is, on every target,
// and the legend title has room wherever the legend stands.

#include <gtest/gtest.h>

#include <QImage>
#include <QMainWindow>
#include <QPainter>
#include <cmath>

#include "chart/ChartCommands.h"
#include "chart/ChartModel.h"
#include "chart/ChartView.h"
#include "chart/LegendTitle.h"

using namespace quillon;

namespace {

void AddTwoSeries(ChartModel& chart)
{
    for (int k = 0; k < 2; ++k) {
        ChartSeries& s = chart.addSeries(SeriesKind::Point);
        s.title = k == 0 ? "Observed" : "Simulated";
        for (int i = 0; i <= 10; ++i) s.addXY(i, i * 10 + k);
    }
}

}  // namespace

TEST(ChartTargets, AfterDrawMapsValuesByTheTargetsLayout)
{
    ChartModel chart;
    ChartView view(chart);
    view.resize(400, 300);
    AddTwoSeries(chart);
    view.refresh();
    const double screenEnd = chart.bottomAxis().pixelEnd;
    ASSERT_LT(screenEnd, 400);

    // The after-draw event marks the value (5, 50) with a blue cross.
    struct Seen {
        QSize chart;
        double xEnd = 0;
        QPointF at;
    } seen;
    chart.onAfterDraw = [&](QPainter& p) {
        seen.chart = chart.chartSize;
        seen.xEnd = chart.bottomAxis().pixelEnd;
        seen.at = QPointF(chart.bottomAxis().calcPosValue(5), chart.leftAxis().calcPosValue(50));
        p.fillRect(QRectF(seen.at - QPointF(3, 3), QSizeF(7, 7)), Qt::blue);
    };
    const QImage image = view.renderImage(QSize(1600, 1200));
    EXPECT_EQ(seen.chart, QSize(1600, 1200));
    EXPECT_GT(seen.xEnd, 1000);
    // The series' own point (5, 50) is drawn under the mark.
    EXPECT_EQ(image.pixelColor(seen.at.toPoint()), QColor(Qt::blue));
    // Afterwards the model maps by the screen again (pan and zoom use it).
    EXPECT_DOUBLE_EQ(chart.bottomAxis().pixelEnd, screenEnd);

    // The same through a painter on another target (printing, metafiles).
    QImage page(QSize(1200, 900), QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        view.render(painter, QRect(0, 0, 1200, 900));
    }
    EXPECT_EQ(seen.chart, QSize(1200, 900));
    EXPECT_GT(seen.xEnd, 800);
    EXPECT_EQ(page.pixelColor(seen.at.toPoint()), QColor(Qt::blue));
    EXPECT_DOUBLE_EQ(chart.bottomAxis().pixelEnd, screenEnd);
}

TEST(ChartTargets, ABottomLegendKeepsRoomForItsTitle)
{
    QMainWindow window;
    auto* view = new ChartView(&window);
    window.setCentralWidget(view);
    ChartModel& chart = view->model();
    auto* commands = new ChartCommands(&window, chart, *view);
    commands->legendTitle().wanted = true;
    chart.legend().alignment = LegendAlignment::Bottom;
    AddTwoSeries(chart);
    for (const QSize size : {QSize(700, 500), QSize(1000, 700), QSize(500, 900)}) {
        const QImage image = view->renderImage(size);
        const QRect legend = commands->legendTitle().legendRect;
        ASSERT_FALSE(legend.isEmpty());
        // The whole legend, title included, is on the chart.
        EXPECT_LE(legend.bottom(), size.height() - 1) << size.width() << "x" << size.height();
        EXPECT_GE(commands->legendTitle().titlePos.y(), legend.top());
        // Its frame's bottom line is drawn.
        const int mid = legend.center().x();
        EXPECT_EQ(image.pixelColor(mid, legend.bottom()), QColor(Qt::black)) << size.width() << "x" << size.height();
    }
}
