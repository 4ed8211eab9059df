// The chart commands installed in a window of our own, driven headless.

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QImageWriter>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QToolBar>

#include "TestWindows.h"
#include "chart/ChartCommands.h"
#include "chart/ChartExport.h"
#include "chart/ChartModel.h"
#include "chart/ChartView.h"
#include "ui/AppWindows.h"
#include "ui/Prompts.h"

using namespace quillon;
using quillon::testing::PromptsInUse;

namespace {

QByteArray Head(const QString& path, int n)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.read(n);
}

// A chart window as the real ones will be: a QMainWindow with a chart view,
// the shared commands and its own File menu.
struct TestWindow {
    ScriptedPrompts prompts;
    PromptsInUse inUse{prompts};
    ChartModel chart;
    QMainWindow window;
    ChartView* view = nullptr;
    ChartCommands* commands = nullptr;
    ChartSeries* points = nullptr;
    bool drawingCreatedSeries = true;
    std::vector<QColor> coloursWhileDrawing;

    TestWindow()
    {
        window.setWindowTitle("Chart commands test window");
        view = new ChartView(chart, &window);
        window.setCentralWidget(view);
        ChartCommandsOptions options;
        options.drawingCreatedSeries = [this] { return drawingCreatedSeries; };
        options.editorTitle = "Editing Test Plot";
        commands = new ChartCommands(&window, chart, *view, options);
        QMenu* file = window.menuBar()->addMenu("&File");
        commands->addFileMenuItems(file);
        commands->addConfigureMenu(window.menuBar());
        commands->addDockMenuItem(window.menuBar());
        window.resize(900, 650);
        window.show();

        chart.beginUpdate();
        points = &chart.addSeries(SeriesKind::Point);
        points->title = "Observations";
        points->color = Qt::red;
        points->markerHorizSize = points->markerVertSize = 5;
        for (int i = 0; i <= 10; ++i) points->addXY(i * 2, i * 10, QString("obs%1").arg(i));
        // Records the series colour each time the chart is drawn.
        points->marksVisible = true;
        points->onGetMarkText = [this](int i, QString& text) {
            if (i == 0) coloursWhileDrawing.push_back(points->color);
            text.clear();
        };
        commands->legendTitle().wanted = true;
        chart.endUpdate();
        commands->setCommandsEnabled(true);
        view->refresh();
    }

    QPoint pixelOf(double x, double y) const
    {
        return QPoint(int(std::lround(chart.bottomAxis().calcPosValue(x))),
                      int(std::lround(chart.leftAxis().calcPosValue(y))));
    }
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
    {
        QMouseEvent e(type, QPointF(at), view->surface()->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(view->surface(), &e);
    }
};

}  // namespace

TEST(ChartCommands, DisabledUntilDrawnExceptCloseAndDock)
{
    TestWindow w;
    w.commands->setCommandsEnabled(false);
    EXPECT_FALSE(w.commands->sbZoomIn->isEnabled());
    EXPECT_FALSE(w.commands->miSaveImage->isEnabled());
    EXPECT_TRUE(w.commands->BitBtnClose->isEnabled());
    EXPECT_TRUE(w.commands->miDockToolbar->isEnabled());
    EXPECT_EQ(w.commands->BitBtnClose->toolTip(), "Close Program");
    if (const QString keep = qEnvironmentVariable("QUILLON_CHART_SAMPLE_DIR"); !keep.isEmpty()) {
        w.commands->setCommandsEnabled(true);
        w.window.grab().save(keep + "/test_window.png");
    }
}

TEST(ChartCommands, ZoomInAndPanReleaseEachOther)
{
    TestWindow w;
    ChartCommands& c = *w.commands;
    c.miZoomIn->trigger();  // from the menu: presses the button
    EXPECT_TRUE(c.zoomInDown());
    EXPECT_TRUE(w.view->zoomEnabled());
    EXPECT_EQ(w.view->surface()->cursor().shape(), Qt::CrossCursor);
    c.sbPan->trigger();
    EXPECT_TRUE(c.panDown());
    EXPECT_FALSE(c.zoomInDown());
    EXPECT_FALSE(w.view->zoomEnabled());
    EXPECT_EQ(c.miPan->text(), "Stop Panning");
    EXPECT_EQ(w.view->surface()->cursor().shape(), Qt::OpenHandCursor);
    c.miPan->trigger();  // from the menu: toggles
    EXPECT_FALSE(c.panDown());
    EXPECT_EQ(c.miPan->text(), "Pan");
    EXPECT_EQ(w.view->surface()->cursor().shape(), Qt::ArrowCursor);
}

TEST(ChartCommands, PanDragThenZoomExtents)
{
    TestWindow w;
    w.commands->sbPan->trigger();
    const QPoint from = w.pixelOf(10, 50);
    const QPoint to = w.pixelOf(12, 40);
    w.mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
    w.mouse(QEvent::MouseMove, to, Qt::LeftButton);
    w.mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
    // The grabbed values stay under the mouse.
    EXPECT_NEAR(w.chart.bottomAxis().calcPosPoint(to.x()), 10, 0.1);
    EXPECT_NEAR(w.chart.leftAxis().calcPosPoint(to.y()), 50, 0.5);
    EXPECT_FALSE(w.chart.bottomAxis().automatic);
    w.view->refresh();  // the screen follows the model
    EXPECT_NEAR(w.chart.bottomAxis().calcPosPoint(to.x()), 10, 0.1);

    w.commands->miZoomExtents->trigger();
    EXPECT_TRUE(w.chart.bottomAxis().automatic);
    EXPECT_TRUE(w.chart.leftAxis().automatic);
    EXPECT_FALSE(w.commands->panDown());
    EXPECT_FALSE(w.commands->zoomInDown());
}

TEST(ChartCommands, RectangleZoomWhileZoomInIsDown)
{
    TestWindow w;
    w.commands->sbZoomIn->trigger();
    const QPoint a = w.pixelOf(4, 80), b = w.pixelOf(12, 20);
    w.mouse(QEvent::MouseButtonPress, a, Qt::LeftButton);
    w.mouse(QEvent::MouseMove, b, Qt::LeftButton);
    w.mouse(QEvent::MouseButtonRelease, b, Qt::NoButton);
    ASSERT_TRUE(w.chart.zoomed());
    EXPECT_NEAR(w.chart.bottomAxis().minimum, 4, 0.1);
    EXPECT_NEAR(w.chart.bottomAxis().maximum, 12, 0.1);
    EXPECT_NEAR(w.chart.leftAxis().minimum, 20, 0.5);
    EXPECT_NEAR(w.chart.leftAxis().maximum, 80, 0.5);
    w.commands->sbZoomOut->trigger();
    EXPECT_FALSE(w.chart.zoomed());
    EXPECT_TRUE(w.chart.bottomAxis().automatic);
}

TEST(ChartCommands, ClicksReachThePointOrTheBackground)
{
    TestWindow w;
    int clicked = -1, background = 0;
    w.points->onClick = [&](int index, const ChartMouse&) { clicked = index; };
    w.chart.onClickBackground = [&](const ChartMouse&) { ++background; };
    const QPoint p = w.pixelOf(6, 30) + QPoint(2, -1);
    w.mouse(QEvent::MouseButtonPress, p, Qt::LeftButton);
    w.mouse(QEvent::MouseButtonRelease, p, Qt::NoButton);
    EXPECT_EQ(clicked, 3);
    const QPoint empty = w.pixelOf(15, 20);
    w.mouse(QEvent::MouseButtonPress, empty, Qt::LeftButton);
    w.mouse(QEvent::MouseButtonRelease, empty, Qt::NoButton);
    EXPECT_EQ(background, 1);
}

TEST(ChartCommands, PrintInBlackAndWhiteRestoresColours)
{
    TestWindow w;
    QTemporaryDir dir;
    const QString pdf = dir.filePath("print.pdf");
    w.prompts.setPrintFile(pdf);
    w.prompts.queueAnswer("yes");
    w.coloursWhileDrawing.clear();
    w.commands->miPrint->trigger();
    ASSERT_EQ(w.prompts.questions().size(), 1);
    EXPECT_EQ(w.prompts.questions()[0], "Do you wish to print in Black and White?");
    ASSERT_FALSE(w.coloursWhileDrawing.empty());
    EXPECT_EQ(w.coloursWhileDrawing.front(), QColor(Qt::black));
    EXPECT_EQ(w.points->color, QColor(Qt::red));  // unchanged on screen afterwards
    EXPECT_EQ(Head(pdf, 4), "%PDF");
    EXPECT_FALSE(w.prompts.errorShown());

    // No: printed in colour. No series of its own: no question.
    QFile::remove(pdf);
    w.prompts.queueAnswer("no");
    w.coloursWhileDrawing.clear();
    w.commands->sbPrint->trigger();
    ASSERT_FALSE(w.coloursWhileDrawing.empty());
    EXPECT_EQ(w.coloursWhileDrawing.front(), QColor(Qt::red));
    w.drawingCreatedSeries = false;
    w.commands->sbPrint->trigger();
    EXPECT_EQ(w.prompts.questions().size(), 2);
    EXPECT_EQ(Head(pdf, 4), "%PDF");

    // Preview and setup go through the prompts too.
    QFile::remove(pdf);
    w.commands->miPrintPreview->trigger();
    EXPECT_EQ(Head(pdf, 4), "%PDF");
    w.commands->miPrintSetup->trigger();
    EXPECT_FALSE(w.prompts.errorShown());
}

TEST(ChartCommands, SaveAsImageByExtension)
{
    TestWindow w;
    QTemporaryDir dir;
    struct Case {
        const char* name;
        QByteArray signature;
    };
    const Case cases[] = {
        {"chart.bmp", "BM"},
        {"chart.PNG", "\x89PNG"},
        {"chart.svg", "<?xml"},
        {"chart.pdf", "%PDF"},
    };
    for (const Case& c : cases) {
        w.prompts.queueAnswer(dir.filePath(c.name));
        w.commands->miSaveImage->trigger();
        EXPECT_EQ(Head(dir.filePath(c.name), c.signature.size()), c.signature) << c.name;
    }
    EXPECT_FALSE(w.prompts.errorShown());
    if (const QString keep = qEnvironmentVariable("QUILLON_CHART_SAMPLE_DIR"); !keep.isEmpty()) {
        for (const Case& c : cases) QFile::copy(dir.filePath(c.name), keep + "/saved_" + c.name);
        QSvgRenderer svg(dir.filePath("chart.svg"));
        QImage shown(svg.defaultSize(), QImage::Format_RGB32);
        shown.fill(Qt::white);
        QPainter painter(&shown);
        svg.render(&painter);
        painter.end();
        shown.save(keep + "/saved_svg_rendered.png");
    }
    const QImage bmp(dir.filePath("chart.bmp"));
    EXPECT_EQ(bmp.size(), w.view->exportSize());
    EXPECT_EQ(bmp.pixelColor(w.pixelOf(8, 40)), QColor(Qt::red));  // a marker's centre

    // An unknown extension writes nothing and says so.
    w.prompts.queueAnswer(dir.filePath("chart.xyz"));
    w.commands->sbSaveImage->trigger();
    EXPECT_FALSE(QFile::exists(dir.filePath("chart.xyz")));
    ASSERT_TRUE(w.prompts.errorShown());
    EXPECT_TRUE(w.prompts.shown().back().text.contains("chart.xyz"));
    w.prompts.clearShown();

    // Upper-case .EMF goes to the metafile writer: a metafile, without error.
    const QString emf = dir.filePath("chart.EMF");
    EXPECT_EQ(ChartImageFormatOf(emf), ChartImageFormat::Emf);
    w.prompts.queueAnswer(emf);
    w.commands->miSaveImage->trigger();
    ASSERT_FALSE(w.prompts.errorShown()) << w.prompts.shown().back().text.toStdString();
    EXPECT_EQ(Head(emf, 44).mid(40, 4), " EMF");
    // EMF+ records ride in comment records unless the File menu's switch says plain.
    EXPECT_TRUE(Head(emf, 1 << 24).contains("EMF+"));
    w.commands->miPlainEmf->trigger();
    EXPECT_TRUE(w.commands->imageOptions().plainEmf);
    const QString plain = dir.filePath("plain.emf");
    w.prompts.queueAnswer(plain);
    w.commands->miSaveImage->trigger();
    EXPECT_FALSE(w.prompts.errorShown());
    EXPECT_EQ(Head(plain, 44).mid(40, 4), " EMF");
    EXPECT_FALSE(Head(plain, 1 << 24).contains("EMF+"));
}

TEST(ChartCommands, FormatCommandsOpenTheEditorAndTheFormatDialog)
{
    TestWindow w;
    w.commands->sbFormat->trigger();  // the chart editor, closed unanswered
    EXPECT_FALSE(w.chart.topAxis().ticksInner);
    w.prompts.queueAnswer("OK");
    w.commands->miFormatChartOld->trigger();  // the format dialog, applied as prepared
    EXPECT_TRUE(w.prompts.shown().empty());
    // Its OK gives the top side the bottom axis's ticks.
    EXPECT_TRUE(w.chart.topAxis().ticksInner);
}

TEST(ChartCommands, ToolbarUndocksDocksAndClose)
{
    TestWindow w;
    ChartCommands& c = *w.commands;
    EXPECT_TRUE(c.toolbarDocked());
    EXPECT_EQ(c.miDockToolbar->text(), "&Undock Toolbar");
    c.miDockToolbar->trigger();
    EXPECT_FALSE(c.toolbarDocked());
    EXPECT_TRUE(c.toolBar()->isVisible());
    EXPECT_EQ(c.miDockToolbar->text(), "&Dock Toolbar");
    // Close while floating docks the toolbar back.
    c.BitBtnClose->trigger();
    EXPECT_TRUE(c.toolbarDocked());
    EXPECT_EQ(c.miDockToolbar->text(), "&Undock Toolbar");
    EXPECT_TRUE(w.window.isVisible());
    c.miDockToolbar->trigger();
    c.miDockToolbar->trigger();
    EXPECT_TRUE(c.toolbarDocked());
    // Close while docked closes the window.
    c.BitBtnClose->trigger();
    EXPECT_FALSE(w.window.isVisible());
}

TEST(ChartCommands, AWindowOwningItsViewGoesDownCleanly)
{
    ScriptedPrompts prompts;
    const PromptsInUse inUse(prompts);
    auto* window = new QMainWindow;
    auto* view = new ChartView(window);  // the view owns its chart
    window->setCentralWidget(view);
    ChartModel& chart = view->model();
    auto* commands = new ChartCommands(window, chart, *view);
    EXPECT_EQ(commands->parent(), view);  // the commands go with the view, before its chart
    ChartSeries& s = chart.addSeries(SeriesKind::Point);
    for (int i = 0; i < 5; ++i) s.addXY(i, i);
    commands->legendTitle().wanted = true;
    window->resize(400, 300);
    window->show();
    view->refresh();
    QPointer<ChartCommands> alive(commands);
    delete window;
    EXPECT_TRUE(alive.isNull());
}

TEST(ChartCommands, SwitchingWindowsDocksAFloatingToolbar)
{
    TestWindow w;
    ChartCommands& c = *w.commands;
    c.miDockToolbar->trigger();
    ASSERT_FALSE(c.toolbarDocked());
    RunBeforeSwitchHooks();  // as the "Chart Type/Convert" menu does first
    EXPECT_TRUE(c.toolbarDocked());
    EXPECT_EQ(c.miDockToolbar->text(), "&Undock Toolbar");
    EXPECT_EQ(c.toolBar()->parentWidget(), &w.window);
    // A docked toolbar stays as it is.
    RunBeforeSwitchHooks();
    EXPECT_TRUE(c.toolbarDocked());
}

TEST(ChartCommands, AFloatingToolbarDocksWhenDraggedBackOntoTheWindow)
{
    TestWindow w;
    ChartCommands& c = *w.commands;
    w.window.move(100, 100);
    QCoreApplication::processEvents();
    c.miDockToolbar->trigger();
    ASSERT_FALSE(c.toolbarDocked());
    QCoreApplication::processEvents();
    // Floating where it stood: it stays afloat until dragged away and back.
    EXPECT_FALSE(c.toolbarDocked());
    c.toolBar()->move(w.window.geometry().bottomRight() + QPoint(80, 80));
    QCoreApplication::processEvents();
    EXPECT_FALSE(c.toolbarDocked());
    const QPoint strip = w.window.mapToGlobal(QPoint(10, w.window.menuBar()->height() + 2));
    c.toolBar()->move(strip);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(c.toolbarDocked());
    EXPECT_EQ(c.miDockToolbar->text(), "&Undock Toolbar");
    // And it floats again from the menu.
    c.miDockToolbar->trigger();
    EXPECT_FALSE(c.toolbarDocked());
}

TEST(ChartCommands, ZoomExtentsAfterPanThenZoomShowsEveryPoint)
{
    TestWindow w;
    // Pan by two units to the left...
    w.commands->sbPan->trigger();
    const QPoint from = w.pixelOf(10, 50), to = w.pixelOf(12, 50);
    w.mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
    w.mouse(QEvent::MouseMove, to, Qt::LeftButton);
    w.mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
    w.view->refresh();
    // ... then zoom into a rectangle.
    w.commands->sbZoomIn->trigger();
    const QPoint a = w.pixelOf(6, 70), b = w.pixelOf(12, 30);
    w.mouse(QEvent::MouseButtonPress, a, Qt::LeftButton);
    w.mouse(QEvent::MouseMove, b, Qt::LeftButton);
    w.mouse(QEvent::MouseButtonRelease, b, Qt::NoButton);
    ASSERT_TRUE(w.chart.zoomed());
    w.view->refresh();

    // One click shows every point, x 0..20 and y 0..100.
    w.commands->miZoomExtents->trigger();
    w.view->refresh();
    EXPECT_FALSE(w.chart.zoomed());
    EXPECT_TRUE(w.chart.bottomAxis().automatic);
    EXPECT_LE(w.chart.bottomAxis().minimum, 0);
    EXPECT_GE(w.chart.bottomAxis().maximum, 20);
    EXPECT_LE(w.chart.leftAxis().minimum, 0);
    EXPECT_GE(w.chart.leftAxis().maximum, 100);
}

TEST(ChartCommands, ANewFileForgetsTheZoom)
{
    TestWindow w;
    w.commands->sbZoomIn->trigger();
    const QPoint a = w.pixelOf(4, 80), b = w.pixelOf(12, 20);
    w.mouse(QEvent::MouseButtonPress, a, Qt::LeftButton);
    w.mouse(QEvent::MouseMove, b, Qt::LeftButton);
    w.mouse(QEvent::MouseButtonRelease, b, Qt::NoButton);
    ASSERT_TRUE(w.chart.zoomed());
    w.chart.resetAxes();  // what a window does when it reads a new file
    EXPECT_FALSE(w.chart.zoomed());
    // Undoing a zoom now brings back nothing of the old file's ranges.
    w.chart.undoZoom();
    EXPECT_TRUE(w.chart.bottomAxis().automatic);
    EXPECT_TRUE(w.chart.leftAxis().automatic);
}

TEST(ChartCommands, SaveImageFollowsTheChosenTypeAndAnyQtFormat)
{
    TestWindow w;
    QTemporaryDir dir;
    // The type's extension goes on a name that has none.
    const QStringList filters = ChartImageFilters().split('|');
    const int png = int(filters.indexOf("*.png")) / 2 + 1;
    ASSERT_GT(png, 0);
    EXPECT_EQ(ChartImageFilterExtension(png), "png");
    struct Scripted : ScriptedPrompts {
        int index = 1;
        FileChoice saveFile(QWidget* p, const QString& t, const QString& f, int, const QString& i,
                            const QString& d) override
        {
            FileChoice c = ScriptedPrompts::saveFile(p, t, f, index, i, d);
            c.filterIndex = index;
            return c;
        }
    } chosen;
    chosen.index = png;
    {
        const PromptsInUse inUse(chosen);
        chosen.queueFile(dir.filePath("typed"));
        w.commands->miSaveImage->trigger();
        EXPECT_EQ(Head(dir.filePath("typed.png"), 4), "\x89PNG");
        EXPECT_FALSE(QFile::exists(dir.filePath("typed.bmp")));
    }

    // JPEG (and whatever else Qt writes here) by the extension.
    if (QImageWriter::supportedImageFormats().contains("jpg")) {
        EXPECT_TRUE(ChartImageFilters().contains("*.jpg"));
        w.prompts.queueFile(dir.filePath("chart.jpg"));
        w.commands->miSaveImage->trigger();
        EXPECT_EQ(Head(dir.filePath("chart.jpg"), 3), "\xFF\xD8\xFF");
        EXPECT_FALSE(QImage(dir.filePath("chart.jpg")).isNull());
    }
    EXPECT_FALSE(w.prompts.errorShown());
}

TEST(ChartCommands, PrintsAcrossALandscapePage)
{
    TestWindow w;
    w.drawingCreatedSeries = false;
    QTemporaryDir dir;
    const QString pdf = dir.filePath("page.pdf");
    w.prompts.setPrintFile(pdf);
    w.commands->miPrint->trigger();
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const QRegularExpressionMatch box =
        QRegularExpression(R"(/MediaBox \[\s*0\s+0\s+([\d.]+)\s+([\d.]+)\s*\])").match(QString::fromLatin1(bytes));
    ASSERT_TRUE(box.hasMatch());
    EXPECT_GT(box.captured(1).toDouble(), box.captured(2).toDouble());  // wider than high
    EXPECT_FALSE(w.prompts.errorShown());
}

// A start date is entered once per file: opening another file does not carry
// it over, opening the file again brings it back; a start printed by the run
// needs no entry; a file without one says so when dates are asked for.
TEST(ChartCommands, StartDateEnteredOncePerFile)
{
    TestWindow w;
    QTemporaryDir dir;
    auto write = [&](const char* name, const QByteArray& text) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return dir.filePath(name);
    };
    const QString a = write("a.dat", "1 2 3\n");
    const QString b = write("b.dat", "4 5 6\n");
    const QString printed = write("c.lst", " MODEL TIME UNIT IS HOURS\n START_DATE 4/23/1901\n");
    w.commands->addTimeAxis("frmStartDateTest");
    const TimeAxisSettings& time = w.chart.bottomAxis().time;

    w.commands->setTimeFile(a, "DAYS");
    EXPECT_TRUE(w.prompts.shown().empty());  // model time asked for: nothing to say
    w.prompts.queueAnswer("dates;1990-01-01");
    w.commands->timeAxisClick();
    ASSERT_TRUE(time.active());
    EXPECT_EQ(TimeText(time, 31), "1990-02-01T00:00:00");

    w.prompts.clearShown();
    w.commands->setTimeFile(b, "DAYS");
    EXPECT_FALSE(time.active());
    ASSERT_EQ(w.prompts.shown().size(), 1u);
    EXPECT_EQ(w.prompts.shown()[0].kind, MessageKind::Warning);
    EXPECT_TRUE(w.prompts.shown()[0].text.contains("b.dat and its run print no start date"))
        << w.prompts.shown()[0].text.toStdString();

    w.prompts.clearShown();
    w.commands->setTimeFile(a, "DAYS");
    EXPECT_TRUE(w.prompts.shown().empty());
    EXPECT_EQ(TimeText(time, 1), "1990-01-02T00:00:00");

    // Unit and start as the run prints them.
    w.commands->setTimeFile(printed, QString());
    EXPECT_TRUE(w.prompts.shown().empty());
    EXPECT_EQ(TimeText(time, 36), "1901-04-24T12:00:00");
}
