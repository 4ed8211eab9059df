#pragma once
// The chart commands every chart window shares: zoom in by rectangle, zoom
// to extents, pan, print (optionally in black and white), print preview,
// printer setup, save as image, the chart editor and the old-style format
// dialog, a toolbar that can float and dock, and the legend title.
//
// A window constructs one with itself, its chart and view, and a few
// answers it alone knows; then places the toolbar, menu items and actions:
//
//   m_commands = new ChartCommands(this, m_chart, *m_view,
//                                  {.drawingCreatedSeries = [this] { return m_createdSeries; },
//                                   .editorTitle = "Editing Budget Plot"});
//   m_commands->toolBar()->insertWidget(m_commands->windowTools(), cbLabelPoints);
//   m_commands->addFileMenuItems(fileMenu);
//   m_commands->addConfigureMenu(menuBar());
//   m_commands->addDockMenuItem(menuBar());
//   ... after the first file: m_commands->setCommandsEnabled(true);
//   ... in a drawing that wants it: m_commands->legendTitle().wanted = true;
//
// It owns the chart's legend hooks, its after-draw event and the left axis'
// label hook (small labels); a window that needs them too adds its own
// handlers to hooks() and they run after the commands' rules.
//
// The commands live on the view (they go with it, before its chart does).

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <functional>
#include <vector>

#include "chart/ChartExport.h"
#include "chart/ChartHooks.h"
#include "chart/ChartSeries.h"
#include "chart/LegendTitle.h"
#include "chart/TimeAxis.h"
#include "common/RunTime.h"

class QAction;
class QActionGroup;
class QMainWindow;
class QMenu;
class QMenuBar;
class QPrinter;
class QToolBar;

namespace quillon {

class ChartModel;
class ChartView;
class ToolbarRows;
struct ChartMouse;

struct ChartCommandsOptions {
    // Whether the last drawing created chart series of its own: Print then
    // offers black and white.
    std::function<bool()> drawingCreatedSeries;
    // Window title of the chart editor ("Editing Calibration Plot").
    QString editorTitle = QStringLiteral("Editing Calibration Plot");
    // Help context of the old-style format dialog.
    int oldFormatHelpContext = 20;
    // The chart editor and the old-style format dialog; empty: the program's
    // own (the editor titled `editorTitle`, the dialog with `oldFormatHelpContext`).
    std::function<void()> showChartEditor;
    std::function<void()> showOldFormatDialog;
    // After every dock or undock of the toolbar (the shared menu is merged again).
    std::function<void()> afterToolbarDock;
    // After the chart editor or the format dialog closed: windows that keep
    // series colours between drawings read them back from the chart here.
    std::function<void()> afterFormat;
};

// Pan arithmetic: the axis values grabbed stay under the mouse.
class PanDrag {
public:
    void start(const ChartModel& chart, int x, int y);
    // Scrolls the bottom and left axes; false when no drag is going on.
    bool move(ChartModel& chart, int x, int y);
    void stop() { m_active = false; }
    bool active() const { return m_active; }

private:
    bool m_active = false;
    double m_startX = 0;
    double m_startY = 0;
};

class ChartCommands : public QObject {
    Q_OBJECT
public:
    ChartCommands(QMainWindow* window, ChartModel& chart, ChartView& view, ChartCommandsOptions options = {});
    ~ChartCommands() override;

    // Toolbar buttons (their text is their hint).
    QAction* sbZoomIn;
    QAction* sbZoomOut;
    QAction* sbPan;
    QAction* sbPrint;
    QAction* sbFormat;
    QAction* sbOldFormatChart;
    QAction* sbSaveImage;
    QAction* BitBtnClose;
    // Menu items.
    QAction* miPrintSetup;
    QAction* miPrintPreview;
    QAction* miPrint;
    QAction* miSaveImage;
    QAction* miSaveChartData;
    QAction* miPlainEmf;  // checked: EMF images without EMF+ records
    QAction* miZoomIn;
    QAction* miZoomOut;  // one step, as the mouse wheel does
    QAction* miZoomExtents;
    QAction* miPan;
    QAction* miFormatChart;
    QAction* miFormatChartOld;
    QAction* miDockToolbar;

    // The toolbar: zoom in, zoom out, pan, then `windowTools()` (a separator
    // before which a window inserts its own controls), then print, format,
    // old-style format, save image and close.
    QToolBar* toolBar() const { return m_toolBar; }
    // Every row of the toolbar (more than one while the window is too
    // narrow for it), the first one first.
    std::vector<QToolBar*> toolBarRows() const;
    QAction* windowTools() const { return m_windowTools; }
    // Standard menu places.
    void addFileMenuItems(QMenu* file);          // Print setup, Print preview, Print, Save as image, Save Chart Data
    QMenu* addConfigureMenu(QMenuBar* menuBar);  // "&Configure"
    void addDockMenuItem(QMenuBar* menuBar);     // "&Undock Toolbar"
    // Zoom in, zoom out, zoom extents and pan (the Configure menu has them).
    void addZoomMenuItems(QMenu* menu);

    // Gives the chart a "Values to ignore" list (time-series windows): on
    // with the usual flags unless the window kept another list under `key`;
    // the menu item "Values to Ignore…" (put in the Configure menu, or where
    // the window places the returned action) and the batch control
    // "ValuesToIgnore" change it.
    QAction* addValuesToIgnore(const QString& key);
    void valuesToIgnoreClick();

    // Gives the bottom axis a choice of how time is shown (time-series
    // windows): model time, seconds ... years, or dates from a start date;
    // the choice is kept under `key`. Menu item "Time Axis…" (Configure
    // menu, or where the window places the returned action); batch controls
    // "TimeAxis" (model, seconds, minutes, hours, days, years, dates),
    // "StartDate" (1990-01-01T00:00:00) and "TimeUnit" (SECONDS ... YEARS:
    // the model's unit where the file does not tell it), which hold for every
    // file the window opens after them.
    QAction* addTimeAxis(const QString& key);
    // The file shown: its time unit as read ("DAYS"; empty: not told) and the
    // start date it or its run prints (empty: looked for in the run's files).
    // A start date or unit the user entered for this file before wins over
    // the file's own; one given on the batch line wins over both. Says so
    // when the axis cannot show what was chosen.
    void setTimeFile(const QString& fileName, const QString& unit, const QString& printedStart = QString());
    // The model's time unit changed for the file shown (a choice of the window).
    void setModelTimeUnit(const QString& unit);
    void timeAxisClick();
    // Gives the chart the choice "Stress Periods" (Configure menu, or where
    // the window places the returned action; batch control "StressPeriods",
    // true or false; kept under `key`): light lines where the periods start.
    QAction* addStressPeriodLines(const QString& key);
    // The period starts of the file shown (none: nothing to draw).
    void setStressPeriods(const std::vector<TPeriodStart>& starts);

    // The chart commands are off until the first file is drawn (Close and the
    // dock item always work).
    void setCommandsEnabled(bool enabled);

    LegendTitle& legendTitle() { return m_legendTitle; }
    // The window's own handlers on the chart's hooks (see ChartHooks).
    ChartHooks& hooks() { return m_hooks; }
    bool zoomInDown() const;
    bool panDown() const;
    bool toolbarDocked() const;

    // The commands, as the buttons and menu items run them.
    void zoomInClick();
    void zoomInMenuClick();
    void zoomOutClick();
    void zoomOutStepClick();
    void panClick();
    void panMenuClick();
    void printClick();
    void printPreviewClick();
    void printSetupClick();
    void saveImageClick();
    // "Save Chart Data…": the numbers of the shown series as tab-delimited text.
    void saveChartDataClick();
    // Writes what the chart draws at `size` as JSON (the batch line's --chart-layout).
    void saveChartLayout(QSize size);
    // Save as image at `size` (the chart's own size when empty).
    void saveImage(QSize size, bool reportUnknownExtension);
    // How images are saved (batch control "EmfPlain": true or false).
    ChartImageOptions& imageOptions() { return m_imageOptions; }
    void formatClick();
    void oldFormatClick();
    void dockClick();
    void closeClick();

    // Paints the chart over the printable area of a page.
    static void PrintPage(ChartView& view, QPrinter& printer);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void dockFromMenuOrSwitch();
    void applyToggles();
    void mouseDown(const ChartMouse& m);
    void mouseMove(const ChartMouse& m);
    void mouseUp(const ChartMouse& m);
    void dock();
    void undock();
    void updateDockCaption();

    QMainWindow* m_window;
    ChartModel& m_chart;
    ChartView& m_view;
    ChartCommandsOptions m_options;
    QToolBar* m_toolBar;
    QAction* m_windowTools;
    QActionGroup* m_toggles;
    LegendTitle m_legendTitle;
    ChartHooks m_hooks;
    void installHooks();
    ChartImageOptions m_imageOptions;
    PanDrag m_pan;
    int m_switchHook = 0;
    QAction* miValuesToIgnore = nullptr;
    QAction* miTimeAxis = nullptr;
    QAction* miStressPeriods = nullptr;
    QString m_timeKey;
    // Where the axis's unit and start come from: the file shown and what it
    // prints, and what the batch line (or the dialog with no file open) gave.
    QString m_timeFile;
    double m_fileUnitSeconds = 0;
    QString m_printedStart;
    double m_givenUnitSeconds = 0;
    QDateTime m_givenStart;
    // What the user entered per file (by absolute path) in this run; kept in
    // the settings too.
    struct ToldTime {
        double unitSeconds = 0;
        QDateTime start;
    };
    QHash<QString, ToldTime> m_told;
    ToldTime toldTime() const;
    void applyTimeSources();
    QString timeAxisShortfall() const;
    void setTimeDisplay(TimeDisplay display);
    QMenu* m_configureMenu = nullptr;
    ToolbarRows* m_rows = nullptr;
    QString m_ignoreKey;
    void setValuesToIgnore(const ValuesToIgnore& values);
    bool m_floatLeftStrip = false;
};

// Left-axis label room: as wide as "LabelText" in the left-axis label font,
// when the labels are horizontal.
void ReserveLeftLabelRoom(ChartModel& chart);

}  // namespace quillon
