// Windows add their own handlers beside the chart commands' rules, and the
// bubble legends place each item by its own symbol size.

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QMainWindow>
#include <QPainter>

#include "chart/ChartCommands.h"
#include "chart/ChartModel.h"
#include "chart/ChartStyles.h"
#include "chart/ChartView.h"
#include "chart/LegendTitle.h"

using namespace quillon;

TEST(ChartHooks, WindowHandlersRunAfterTheCommandsRules)
{
    QMainWindow window;
    auto* view = new ChartView(&window);
    window.setCentralWidget(view);
    ChartModel& chart = view->model();
    auto* commands = new ChartCommands(&window, chart, *view);
    commands->legendTitle().wanted = true;
    for (int k = 0; k < 2; ++k) {
        ChartSeries& s = chart.addSeries(SeriesKind::Point);
        s.title = QString("Series %1").arg(k);
        for (int i = 0; i < 5; ++i) s.addXY(i, 0.0001 * i + k);
    }

    // The left-axis labels: the small-label rewrite, then the window's.
    QStringList seen;
    commands->hooks().leftLabel.push_back([&](double, QString& text) {
        seen << text;
        text += " m";
    });
    QString label = "0.0005";
    chart.leftAxis().onGetLabel(0.0005, label);
    EXPECT_EQ(seen.value(0), "  0.0005");
    EXPECT_EQ(label, "  0.0005 m");

    // Legend and after-draw: the title's rules still apply, and the window's run too.
    int rects = 0, items = 0, draws = 0;
    QRect titleRoom;
    commands->hooks().legendRect.push_back([&](QRect& r) {
        ++rects;
        titleRoom = r;
    });
    commands->hooks().legendPos.push_back([&](int, int&, int&, int&) { ++items; });
    commands->hooks().afterDraw.push_back([&](QPainter&) { ++draws; });
    view->renderImage(QSize(800, 600));
    EXPECT_GE(rects, 1);
    EXPECT_GE(items, 2);
    EXPECT_EQ(draws, 1);
    // The window saw the rectangle with the title's room already made.
    EXPECT_EQ(titleRoom, commands->legendTitle().legendRect);
    EXPECT_TRUE(commands->legendTitle().titlePos.y() > 0);
}

TEST(LegendTitle, BubbleItemsMoveByTheirOwnSymbolSizeAndTheShift)
{
    const QFont font("Liberation Serif", 10);
    const int titleHeight = QFontMetrics(RenderFont(font)).height();
    LegendTitle title;
    title.bubbleMode = true;
    const int sizes[] = {4, 9, 15};
    title.itemSymbolSize = [&](int index) { return sizes[index]; };
    // A legend 10 pixels past the right edge is moved 30 left.
    QRect rect(700, 40, 200, 100);
    title.layoutRect(rect, font, 890);
    ASSERT_EQ(title.shift, 30);
    struct Case {
        int index;
        int y;
    } cases[] = {{0, 50}, {1, 70}, {2, 90}};
    for (const Case& c : cases) {
        int x = 720, y = c.y, xColor = 700;
        title.placeItem(c.index, x, y, xColor);
        EXPECT_EQ(y, c.y + titleHeight + sizes[c.index]) << c.index;
        EXPECT_EQ(x, 690) << c.index;
        EXPECT_EQ(xColor, 670) << c.index;
    }
    // Without per-item sizes the one size serves every item.
    title.itemSymbolSize = nullptr;
    title.bubbleSymbolSize = 6;
    int x = 720, y = 50, xColor = 700;
    title.placeItem(0, x, y, xColor);
    EXPECT_EQ(y, 50 + titleHeight + 6);
}
