// Toolbars that wrap instead of hiding their last buttons, and a floating
// toolbar that keeps clear of its window.

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

#include "TestWindows.h"
#include "chart/ToolbarRows.h"
#include "ui/MyForm.h"

using namespace quillon;

TEST(ToolbarRows, ButtonsGoOnToTheNextRowWhereTheyDoNotFit)
{
    // Each case gives button widths, the room in a row, and the index of the first button of each
    // row.
    struct Case {
        const char* what;
        std::vector<int> widths;
        int room;
        std::vector<int> starts;
    };
    // With widths 30, 30, 200, 30, the total is 290, so room 290 fits one row and room 289 starts
    // a new row at index 3. At room 100, 30+30 fit, 200 starts row 2 alone, and the last two 30s
    // share row 3. Zero widths never break a row, and no buttons still gives one row starting at
    // 0.
    const Case cases[] = {
        {"all fit", {30, 30, 200, 30}, 300, {0}},
        {"exactly fit", {30, 30, 200, 30}, 290, {0}},
        {"one over", {30, 30, 200, 30}, 289, {0, 3}},
        {"a wide box alone", {30, 30, 200, 30, 30}, 100, {0, 2, 3}},
        {"wider than the room: a row of its own", {300, 30}, 100, {0, 1}},
        {"hidden buttons take nothing", {30, 0, 0, 30}, 60, {0}},
        {"no buttons", {}, 100, {0}},
    };
    for (const Case& c : cases) EXPECT_EQ(ToolbarRowStarts(c.widths, c.room), c.starts) << c.what;
}

TEST(ToolbarRows, AFloatingToolbarGoesBesideTheWindowNeverOverItsMenuBar)
{
    const QRect room(0, 0, 1366, 740);
    // The screen area is 1366 by 740 and the bar is 800 by 60, which the expected points below are
    // worked from.
    const QSize bar(800, 60);
    struct Case {
        const char* what;
        QRect window;
        QPoint expected;
    };
    // Traced: a window at y=200 puts the bar at 200-60=140. A window at the top puts it at its
    // bottom edge, 400. A full-height window puts it at its right edge, x=500, or at 850-800=50 on
    // its left. With no room anywhere it goes to 740-60=680. A window at x=1000 is pulled back to
    // 1366-800=566, at y 300-60=240.
    const Case cases[] = {
        {"room above", {100, 200, 900, 400}, {100, 140}},
        {"at the top: below", {100, 0, 900, 400}, {100, 400}},
        {"as high as the screen: at the right", {0, 0, 500, 740}, {500, 0}},
        {"at the right edge, room at the left", {850, 0, 516, 740}, {50, 0}},
        {"no room anywhere: at the foot of the screen", {0, 0, 1366, 740}, {0, 680}},
        {"far right: kept on the screen", {1000, 300, 300, 300}, {566, 240}},
    };
    for (const Case& c : cases) {
        const QPoint at = FloatingToolbarPlace(c.window, bar, room);
        EXPECT_EQ(at, c.expected) << c.what;
        const QRect placed(at, bar);
        // Whatever rule picks the point, the whole bar must lie on the screen.
        EXPECT_TRUE(room.contains(placed)) << c.what;
    }
}

TEST(ToolbarRows, EveryToolbarButtonCanBeReachedAtTheSmallestWindowSize)
{
    quillon::testing::ProgramWindows program;
    for (TMyForm* window : ChartWindowsInSwitchOrder()) {
        const QList<QToolBar*> first = window->findChildren<QToolBar*>(QStringLiteral("chartToolBar"));
        // Windows with no chart toolbar are skipped.
        if (first.isEmpty()) continue;  // windows without chart commands
        window->show();
        // At full width every action is in the first toolbar, so `before` lists all the visible
        // non-separator actions to look for later.
        window->resize(1900, 700);
        QCoreApplication::processEvents();
        std::vector<QAction*> before;
        for (QAction* a : first.front()->actions())
            if (a->isVisible() && !a->isSeparator()) before.push_back(a);
        // As narrow as the window goes (its rows may make it taller).
        for (int turn = 0; turn < 3; ++turn) {
            // The shrink and event pass run more than once, so any relayout caused by one pass is
            // applied before the rows are measured.
            window->resize(1, 700);
            QCoreApplication::processEvents();
        }
        const std::string name = window->objectName().toStdString();
        std::vector<QAction*> reachable;
        // Wrapped buttons may sit in other toolbars of the window, so every visible toolbar is
        // searched, not just `first`.
        for (QToolBar* row : window->findChildren<QToolBar*>()) {
            if (!row->isVisible()) continue;
            EXPECT_TRUE(window->rect().contains(row->geometry())) << name;
            // This is Qt's overflow button; if it is visible, the toolbar is hiding some of its
            // actions.
            auto* extension = row->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
            EXPECT_FALSE(extension && extension->isVisible()) << name << " hides buttons behind »";
            for (QAction* a : row->actions()) {
                QWidget* w = row->widgetForAction(a);
                // An action counts as reachable only if its widget lies wholly inside its row, not
                // cut off at the edge.
                if (a->isVisible() && w && w->isVisible() && row->rect().contains(w->geometry()))
                    reachable.push_back(a);
            }
        }
        for (QAction* a : before)
            EXPECT_NE(std::find(reachable.begin(), reachable.end(), a), reachable.end())
                << name << ": " << a->toolTip().toStdString();
        // Wide again: one row in the order it had.
        window->resize(1900, 700);
        QCoreApplication::processEvents();
        std::vector<QAction*> after;
        for (QAction* a : first.front()->actions())
            if (a->isVisible() && !a->isSeparator()) after.push_back(a);
        // Widening must gather the actions back into the first toolbar in their original order.
        EXPECT_EQ(after, before) << name;
        window->hide();
    }
}
