// Reading the chart with the mouse: the status bar's readout, the wheel,
// the middle button and Esc.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMouseEvent>
#include <QStatusBar>
#include <QWheelEvent>
#include <cmath>

#include "chart/ChartCommands.h"
#include "chart/ChartModel.h"
#include "chart/ChartReading.h"
#include "chart/ChartView.h"
#include "ui/Prompts.h"

using namespace quillon;

namespace {

// Test fixture: a main window whose central widget is a chart view, with commands parented to the
// window. It holds a point series "Heads" and a bar series on the right axis. The scripted prompts
// are installed as the app's prompts for the fixture's lifetime.
struct Window {
    ScriptedPrompts prompts;
    QMainWindow window;
    ChartView* view;
    ChartModel* chart;
    ChartCommands* commands;
    Window()
    {
        // The destructor sets this back to null, so no later test sees prompts that have been
        // destroyed.
        SetAppPrompts(&prompts);
        view = new ChartView(&window);
        window.setCentralWidget(view);
        chart = &view->model();
        commands = new ChartCommands(&window, *chart, *view);
        ChartSeries& s = chart->addSeries(SeriesKind::Point);
        s.title = "Heads";
        // Eleven points at (i, 10i), so (4, 40) and (6, 60) lie exactly on data.
        for (int i = 0; i <= 10; ++i) s.addXY(i, i * 10);
        ChartSeries& bars = chart->addSeries(SeriesKind::Bar);
        bars.title = "Recharge";
        // pixelOf maps y through the left axis, which only Heads uses, so the bar does not enter
        // that mapping.
        bars.verticalAxis = VerticalAxis::Right;
        bars.add(3, "wet");
        commands->setCommandsEnabled(true);
        // Shown and refreshed so that the axes hold a real pixel layout before pixelOf is called.
        window.resize(800, 600);
        window.show();
        view->refresh();
    }
    ~Window() { SetAppPrompts(nullptr); }
    QPoint pixelOf(double x, double y) const
    {
        // Maps a data value to a surface pixel through the axes and rounds to the nearest whole
        // pixel; for example, 123.6 becomes 124.
        return QPoint(int(std::lround(chart->bottomAxis().calcPosValue(x))),
                      int(std::lround(chart->leftAxis().calcPosValue(y))));
    }
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        // The local point is mapped to global coordinates from the surface, and the event is sent
        // synchronously to the surface, not to the view.
        QMouseEvent e(type, QPointF(at), view->surface()->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(view->surface(), &e);
    }
};

}  // namespace

TEST(ChartReading, StatusBarTellsTheSeriesAndValuesUnderTheMouse)
{
    Window w;
    EXPECT_EQ(PointReadout(*w.view, *w.chart, w.pixelOf(4, 40)), "Heads: x = 4, y = 40");
    // Heads has y = 75 at x = 7.5, so (7.5, 20) hits no point and only the coordinates are
    // expected.
    const QString elsewhere = PointReadout(*w.view, *w.chart, w.pixelOf(7.5, 20));
    EXPECT_TRUE(elsewhere.startsWith("x = 7.5")) << elsewhere.toStdString();
    // Pixel (2, 2) lies outside the plot, so the readout is empty.
    EXPECT_TRUE(PointReadout(*w.view, *w.chart, QPoint(2, 2)).isEmpty());
    // Moving the mouse shows it in the status bar.
    w.mouse(QEvent::MouseMove, w.pixelOf(6, 60), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(w.window.statusBar()->currentMessage(), "Heads: x = 6, y = 60");
}

TEST(ChartReading, WheelZoomsAboutTheCursorAndMiddleButtonPans)
{
    Window w;
    const QPoint at = w.pixelOf(5, 50);
    const double span = w.chart->bottomAxis().maximum - w.chart->bottomAxis().minimum;
    // A delta of +120 is one wheel notch.
    QWheelEvent wheel(QPointF(at), w.view->surface()->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w.view->surface(), &wheel);
    // One notch leaves 0.8 of the span, within 1 %; for example, a span of 10 becomes 8.
    EXPECT_NEAR(w.chart->bottomAxis().maximum - w.chart->bottomAxis().minimum, span * 0.8, span * 0.01);
    // The value under the cursor stays there (in the layout the zoom was made in; the new
    // axis labels may then move the plot's edges by a few pixels).
    EXPECT_NEAR(w.chart->bottomAxis().calcPosPoint(at.x()), 5, 0.05);
    EXPECT_NEAR(w.chart->leftAxis().calcPosPoint(at.y()), 50, 0.5);
    // Lays out again after the zoom, so pixelOf below maps by the zoomed axes.
    w.view->refresh();

    // A middle-button drag pans without the Pan button.
    ASSERT_FALSE(w.commands->panDown());
    // The drag covers one x unit, so afterwards the value 5 should lie under the release pixel.
    const QPoint from = w.pixelOf(5, 50), to = w.pixelOf(6, 50);
    w.mouse(QEvent::MouseButtonPress, from, Qt::MiddleButton, Qt::MiddleButton);
    w.mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::MiddleButton);
    w.mouse(QEvent::MouseButtonRelease, to, Qt::MiddleButton, Qt::NoButton);
    EXPECT_NEAR(w.chart->bottomAxis().calcPosPoint(to.x()), 5, 0.05);
}

TEST(ChartReading, EscapeLeavesPanAndZoomIn)
{
    Window w;
    w.commands->sbPan->trigger();
    ASSERT_TRUE(w.commands->panDown());
    QAction* leave = nullptr;
    // If several actions carry Esc, the last one found is used.
    for (QAction* a : w.window.actions())
        if (a->shortcuts().contains(QKeySequence(Qt::Key_Escape))) leave = a;
    ASSERT_NE(leave, nullptr);
    EXPECT_TRUE(leave->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_W)));
    leave->trigger();
    EXPECT_FALSE(w.commands->panDown());
    // Leaving pan mode restores the arrow cursor.
    EXPECT_EQ(w.view->surface()->cursor().shape(), Qt::ArrowCursor);
    // Save Image keeps Ctrl+Shift+S; Ctrl+S is the window's data Save.
    EXPECT_EQ(w.commands->miSaveImage->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
}
