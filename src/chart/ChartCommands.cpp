/*
 * Ties a chart window's commands to QActions on one toolbar and in the File and Configure menus:
 * zoom, pan, print, saving images, chart data and layout, format dialogs, values to ignore, the
 * time axis, stress-period lines and toolbar docking. The constructor builds the actions, toolbar,
 * shortcuts and batch controls, and wraps the chart's callbacks so that registered hooks run after
 * the earlier ones; the destructor clears those callbacks again. PanDrag remembers the axis values
 * under the mouse at press and moves both axes on each later move. The time axis takes its unit
 * and start from batch values first, then from what was entered for the shown file, then from the
 * file and its run. A floating toolbar docks again from the menu, the close button, a window
 * switch, or by being dragged away from the window's top strip and back.
 */
#include "chart/ChartCommands.h"

#include <QAction>
#include <QActionGroup>
#include <QEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QWheelEvent>
#include <cmath>

#include "chart/ChartData.h"
#include "chart/ChartEditor.h"
#include "chart/ChartExport.h"
#include "chart/ChartModel.h"
#include "chart/ChartReading.h"
#include "chart/ChartStyles.h"
#include "chart/ChartView.h"
#include "chart/FormatDialog.h"
#include "chart/TimeAxisDialog.h"
#include "chart/ToolIcons.h"
#include "chart/ToolbarRows.h"
#include "chart/ValuesToIgnoreList.h"
#include "common/AtomicFile.h"
#include "common/Errors.h"
#include "common/RunTime.h"
#include "ui/AppWindows.h"
#include "ui/Guarded.h"
#include "ui/MyForm.h"
#include "ui/Prompts.h"
#include "ui/Settings.h"
#include "widgets/BatchControls.h"

namespace quillon {

// ---------------------------------------------------------------------------
// Pan

void PanDrag::start(const ChartModel& chart, int x, int y)
{
    // The grab is kept as axis values, not pixels, so that after the axes have moved each later
    // mouse position can be compared with the same values.
    m_startX = chart.bottomAxis().calcPosPoint(x);
    m_startY = chart.leftAxis().calcPosPoint(y);
    m_active = true;
}

bool PanDrag::move(ChartModel& chart, int x, int y)
{
    // Without a start, or after a stop, a move changes nothing and reports false.
    if (!m_active) return false;
    const double nowX = chart.bottomAxis().calcPosPoint(x);
    const double nowY = chart.leftAxis().calcPosPoint(y);
    // A logarithmic axis moves by a factor, so that the grabbed value still
    // stays under the mouse.
    auto move = [](ChartAxis& axis, double grabbed, double now) {
        // Example: a log axis showing 10..1000, grabbed at 100, with the mouse now over 200,
        // becomes 5..500, and 100 lies under the mouse again. Every value must be positive for the
        // ratio; otherwise the axis scrolls by the plain difference.
        if (axis.logarithmic && grabbed > 0 && now > 0 && axis.minimum > 0)
            axis.setMinMax(axis.minimum * grabbed / now, axis.maximum * grabbed / now);
        else
            axis.scroll(grabbed - now);
    };
    ChartUpdate update(chart);
    // Both axes move in the same call, and true is returned even when the mouse has not moved.
    move(chart.bottomAxis(), m_startX, nowX);
    move(chart.leftAxis(), m_startY, nowY);
    return true;
}

// ---------------------------------------------------------------------------

void ReserveLeftLabelRoom(ChartModel& chart)
{
    ChartAxis& left = chart.leftAxis();
    // Rotated labels keep their size; horizontal ones reserve the width of the sample text in the
    // label font.
    if (left.labelAngle != 0) return;
    left.labelSize = QFontMetrics(RenderFont(left.labelFont)).horizontalAdvance(QStringLiteral("LabelText"));
}

ChartCommands::ChartCommands(QMainWindow* window, ChartModel& chart, ChartView& view, ChartCommandsOptions options)
    : QObject(&view), m_window(window), m_chart(chart), m_view(view), m_options(std::move(options))
{
    // Each action is owned by this object and calls the given member slot. Its tooltip is the
    // caption without the '&' mnemonic unless a tip is given, so "&Close" shows "Close Program".
    auto action = [this](const QString& text, void (ChartCommands::*slot)(), const QString& tip = QString()) {
        auto* a = new QAction(text, this);
        a->setToolTip(tip.isEmpty() ? QString(text).remove('&') : tip);
        connect(a, &QAction::triggered, this, [this, slot] { (this->*slot)(); });
        return a;
    };
    sbZoomIn = action(QStringLiteral("Zoom In"), &ChartCommands::zoomInClick);
    sbZoomOut = action(QStringLiteral("Zoom Out"), &ChartCommands::zoomOutClick);
    sbPan = action(QStringLiteral("Pan"), &ChartCommands::panClick);
    sbPrint = action(QStringLiteral("Print"), &ChartCommands::printClick);
    sbFormat = action(QStringLiteral("Format Chart"), &ChartCommands::formatClick);
    sbOldFormatChart = action(QStringLiteral("Format Chart (old style)"), &ChartCommands::oldFormatClick);
    sbSaveImage = action(QStringLiteral("Save Image"), &ChartCommands::saveImageClick);
    BitBtnClose = action(QStringLiteral("&Close"), &ChartCommands::closeClick, QStringLiteral("Close Program"));
    // Icons on the toolbar; the captions are the tooltips.
    for (auto [a, icon] : {std::pair{sbZoomIn, ToolIcon::ZoomIn},
                           {sbZoomOut, ToolIcon::ZoomOut},
                           {sbPan, ToolIcon::Pan},
                           {sbPrint, ToolIcon::Print},
                           {sbFormat, ToolIcon::Format},
                           {sbOldFormatChart, ToolIcon::FormatOld},
                           {sbSaveImage, ToolIcon::SaveImage},
                           {BitBtnClose, ToolIcon::Close}})
        a->setIcon(MakeToolIcon(icon));
    // Only these two buttons stay down; every other action runs once per click.
    sbZoomIn->setCheckable(true);
    sbPan->setCheckable(true);
    // Zoom In and Pan release each other; both may be up.
    m_toggles = new QActionGroup(this);
    // Checking one unchecks the other, but a checked one can be unchecked on its own; applyToggles
    // reads both states afterwards.
    m_toggles->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    m_toggles->addAction(sbZoomIn);
    m_toggles->addAction(sbPan);

    // The menu items are separate actions from the toolbar buttons but call the same slots, so
    // setCommandsEnabled lists both kinds.
    miPrintSetup = action(QStringLiteral("Print &setup"), &ChartCommands::printSetupClick);
    miPrintPreview = action(QStringLiteral("Print P&review"), &ChartCommands::printPreviewClick);
    miPrint = action(QStringLiteral("&Print"), &ChartCommands::printClick);
    miPrint->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    miSaveImage = action(QStringLiteral("&Save as image"), &ChartCommands::saveImageClick);
    // Ctrl+S is the window's own data Save.
    miSaveImage->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    miSaveChartData = action(QStringLiteral("Save Chart Data…"), &ChartCommands::saveChartDataClick);
    // EMF images carry EMF+ records for modern viewers unless this is checked.
    miPlainEmf = new QAction(QStringLiteral("Plain EMF (without EMF+ records)"), this);
    miPlainEmf->setCheckable(true);
    // The choice only sets m_imageOptions; it takes effect at the next image save.
    connect(miPlainEmf, &QAction::toggled, this, [this](bool on) { m_imageOptions.plainEmf = on; });
    miZoomIn = action(QStringLiteral("Zoom &in"), &ChartCommands::zoomInMenuClick);
    // Zoom out steps back one wheel notch, while Zoom extents resets both axes, as the toolbar's
    // Zoom Out button does.
    miZoomOut = action(QStringLiteral("Zoom &out"), &ChartCommands::zoomOutStepClick);
    miZoomExtents = action(QStringLiteral("Zoom &extents"), &ChartCommands::zoomOutClick);
    miPan = action(QStringLiteral("&Pan"), &ChartCommands::panMenuClick);
    // The same keys in every chart window, shown beside the menu items.
    miZoomIn->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    miZoomOut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
    miZoomExtents->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    miPan->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    miFormatChart = action(QStringLiteral("&Format chart"), &ChartCommands::formatClick);
    miFormatChartOld = action(QStringLiteral("Format chart (&old style)"), &ChartCommands::oldFormatClick);
    miDockToolbar = action(QStringLiteral("&Undock Toolbar"), &ChartCommands::dockClick);

    m_toolBar = new QToolBar(QStringLiteral("Chart"), window);
    m_toolBar->setObjectName(QStringLiteral("chartToolBar"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_toolBar->setIconSize(QSize(24, 24));
    // It may float, and docks again only along the top of the window.
    m_toolBar->setMovable(true);
    m_toolBar->setFloatable(true);
    m_toolBar->setAllowedAreas(Qt::TopToolBarArea);
    m_toolBar->addAction(sbZoomIn);
    m_toolBar->addAction(sbZoomOut);
    m_toolBar->addAction(sbPan);
    // The separator after the zoom and pan buttons is kept in m_windowTools.
    m_windowTools = m_toolBar->addSeparator();
    m_toolBar->addAction(sbPrint);
    m_toolBar->addAction(sbFormat);
    m_toolBar->addAction(sbOldFormatChart);
    m_toolBar->addAction(sbSaveImage);
    m_toolBar->addSeparator();
    m_toolBar->addAction(BitBtnClose);
    window->addToolBar(Qt::TopToolBarArea, m_toolBar);
    // A narrow window wraps the toolbar instead of hiding its last buttons.
    m_rows = new ToolbarRows(window, m_toolBar);
    // The Dock/Undock caption follows the floating state however it changes, by dragging or from
    // the menu.
    connect(m_toolBar, &QToolBar::topLevelChanged, this, [this] { updateDockCaption(); });
    // A floating toolbar dropped on the window's top strip docks there.
    m_toolBar->installEventFilter(this);
    m_view.surface()->installEventFilter(this);
    // Tracking delivers moves without a pressed button, so the status bar readout in mouseMove
    // follows the mouse all the time.
    m_view.surface()->setMouseTracking(true);
    // Esc or Ctrl+W leave Pan or Zoom In.
    auto* leave = new QAction(QStringLiteral("Leave Pan or Zoom"), this);
    leave->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)});
    // The keys act anywhere in this window. When neither Pan nor Zoom In is down, the handler
    // returns without changing anything.
    leave->setShortcutContext(Qt::WindowShortcut);
    connect(leave, &QAction::triggered, this, [this] {
        if (!zoomInDown() && !panDown()) return;
        sbZoomIn->setChecked(false);
        sbPan->setChecked(false);
        applyToggles();
    });
    window->addAction(leave);
    // Switching chart windows docks this window's floating toolbar first.
    m_switchHook = AddBeforeSwitchHook([this] {
        if (!toolbarDocked()) dockFromMenuOrSwitch();
    });

    // The batch command line saves images through the same command.
    if (auto* form = qobject_cast<TMyForm*>(window)) {
        // The batch passes its requested size; without a size the menu path lets the chart choose.
        form->Batch().image = [this](QSize size) { saveImage(size, true); };
        form->Batch().chartData = [this] { saveChartDataClick(); };
        form->Batch().chartLayout = [this](QSize size) { saveChartLayout(size); };
        form->Batch().controls[QStringLiteral("EmfPlain")] = [this](const QString& value) {
            bool plain = false;
            if (!ParseBatchBool(value, plain))
                return QStringLiteral("EmfPlain takes true or false, not \"%1\".").arg(value);
            // Setting the check state fires toggled, which stores the choice in m_imageOptions
            // just as the menu does.
            miPlainEmf->setChecked(plain);
            return QString();
        };
    }

    // The hooks wrap whatever callbacks the chart already has, so this runs after everything that
    // sets them earlier.
    installHooks();

    connect(&m_view, &ChartView::chartMouseDown, this, &ChartCommands::mouseDown);
    connect(&m_view, &ChartView::chartMouseMove, this, &ChartCommands::mouseMove);
    connect(&m_view, &ChartView::chartMouseUp, this, &ChartCommands::mouseUp);
    // Every command starts disabled until a caller turns them on with setCommandsEnabled(true).
    setCommandsEnabled(false);
    // The initial state: zoom rubber band off and arrow cursor.
    applyToggles();
}

ChartCommands::~ChartCommands()
{
    // The hook captures `this`, so it must go before this object does.
    RemoveBeforeSwitchHook(m_switchHook);
    // The chart may outlive the commands; its hooks must not call into them.
    m_chart.legend().onGetLegendRect = nullptr;
    m_chart.legend().onGetLegendPos = nullptr;
    m_chart.onAfterDraw = nullptr;
    m_chart.leftAxis().onGetLabel = nullptr;
}

void ChartCommands::installHooks()
{
    // The legend title's rules first, then the window's handlers.
    m_legendTitle.install(m_chart);
    auto rect = m_chart.legend().onGetLegendRect;
    // Each wrapper calls the earlier callback, then each registered hook in order, so every hook
    // sees the rectangle as changed by those before it.
    m_chart.legend().onGetLegendRect = [this, rect](QRect& r) {
        if (rect) rect(r);
        for (const auto& h : m_hooks.legendRect) h(r);
    };
    auto pos = m_chart.legend().onGetLegendPos;
    m_chart.legend().onGetLegendPos = [this, pos](int index, int& x, int& y, int& xColor) {
        if (pos) pos(index, x, y, xColor);
        for (const auto& h : m_hooks.legendPos) h(index, x, y, xColor);
    };
    auto after = m_chart.onAfterDraw;
    m_chart.onAfterDraw = [this, after](QPainter& painter) {
        if (after) after(painter);
        for (const auto& h : m_hooks.afterDraw) h(painter);
    };
    // Very small left-axis labels are written so that they can be read.
    m_chart.leftAxis().onGetLabel = [this](double value, QString& text) {
        text = SmallAxisLabel(text);
        for (const auto& h : m_hooks.leftLabel) h(value, text);
    };
}

void ChartCommands::addFileMenuItems(QMenu* file)
{
    // The order in which these actions appear in the File menu.
    file->addAction(miPrintSetup);
    file->addAction(miPrintPreview);
    file->addAction(miPrint);
    file->addAction(miSaveImage);
    file->addAction(miPlainEmf);
    file->addAction(miSaveChartData);
}

QMenu* ChartCommands::addConfigureMenu(QMenuBar* menuBar)
{
    QMenu* menu = menuBar->addMenu(QStringLiteral("&Configure"));
    addZoomMenuItems(menu);
    menu->addAction(miFormatChart);
    menu->addAction(miFormatChartOld);
    // Values to Ignore and Time Axis appear here only if they were made before this menu; if made
    // later, their add functions append them to m_configureMenu.
    if (miValuesToIgnore) menu->addAction(miValuesToIgnore);
    if (miTimeAxis) menu->addAction(miTimeAxis);
    m_configureMenu = menu;
    return menu;
}

void ChartCommands::addZoomMenuItems(QMenu* menu)
{
    menu->addAction(miZoomIn);
    menu->addAction(miZoomOut);
    menu->addAction(miZoomExtents);
    menu->addAction(miPan);
}

QAction* ChartCommands::addValuesToIgnore(const QString& key)
{
    // The key is kept so that later changes through setValuesToIgnore are saved under it.
    m_ignoreKey = key;
    ValuesToIgnore values = DefaultValuesToIgnore();
    const QVariant kept = ReadSetting(key + QStringLiteral("/ValuesToIgnore"));
    if (kept.isValid()) {
        ValuesToIgnore read;
        // A saved text is used only when it parses without error; otherwise the defaults stay.
        if (ParseValuesToIgnore(kept.toString(), read).isEmpty()) values = read;
    }
    m_chart.ignore = values;
    // A second call makes no second action, but reads the setting again and installs the batch
    // control again.
    if (!miValuesToIgnore) {
        miValuesToIgnore = new QAction(QStringLiteral("&Values to Ignore…"), this);
        connect(miValuesToIgnore, &QAction::triggered, this, [this] { valuesToIgnoreClick(); });
        if (m_configureMenu) m_configureMenu->addAction(miValuesToIgnore);
    }
    if (auto* form = qobject_cast<TMyForm*>(m_window))
        form->Batch().controls[QStringLiteral("ValuesToIgnore")] = [this](const QString& value) {
            ValuesToIgnore read;
            const QString error = ParseValuesToIgnore(value, read);
            if (!error.isEmpty()) return error;
            setValuesToIgnore(read);
            return QString();
        };
    return miValuesToIgnore;
}

void ChartCommands::setValuesToIgnore(const ValuesToIgnore& values)
{
    m_chart.ignore = values;
    // Nothing is saved without a key; disabled values are saved as "none" instead of their text.
    if (!m_ignoreKey.isEmpty())
        WriteSetting(m_ignoreKey + QStringLiteral("/ValuesToIgnore"),
                     values.enabled ? ValuesToIgnoreText(values) : QStringLiteral("none"));
    m_chart.repaint();
}

QAction* ChartCommands::addTimeAxis(const QString& key)
{
    m_timeKey = key;
    // indexOf gives -1 for a missing or unknown setting, which leaves the display as it was; an
    // index found is the TimeDisplay value.
    const int shown = TimeDisplayNames().indexOf(ReadSetting(key + QStringLiteral("/TimeAxis")).toString());
    if (shown >= 0) m_chart.bottomAxis().time.display = TimeDisplay(shown);
    if (!miTimeAxis) {
        miTimeAxis = new QAction(QStringLiteral("&Time Axis…"), this);
        connect(miTimeAxis, &QAction::triggered, this, [this] { timeAxisClick(); });
        if (m_configureMenu) m_configureMenu->addAction(miTimeAxis);
    }
    if (auto* form = qobject_cast<TMyForm*>(m_window)) {
        auto& controls = form->Batch().controls;
        controls[QStringLiteral("TimeAxis")] = [this](const QString& value) {
            // The value is trimmed and lowercased before it is looked up in the names.
            const int shown = TimeDisplayNames().indexOf(value.trimmed().toLower());
            if (shown < 0)
                return QStringLiteral("the time axis shows one of %1, not \"%2\".")
                    .arg(TimeDisplayNames().join(QStringLiteral(", ")), value);
            setTimeDisplay(TimeDisplay(shown));
            // Asked for with a file shown that cannot give it: said (the start
            // date and unit are given before the choice).
            if (const QString shortfall = timeAxisShortfall(); !shortfall.isEmpty())
                AppPrompts().message(m_window, MessageKind::Warning, shortfall);
            return QString();
        };
        controls[QStringLiteral("StartDate")] = [this](const QString& value) {
            // A value ParseStartDate cannot read gives an invalid date and the error below.
            const QDateTime start = ParseStartDate(value);
            if (!start.isValid())
                return QStringLiteral("\"%1\" is not a start date (YYYY-MM-DD, YYYY-MM-DDThh:mm:ss or M/D/YYYY).")
                    .arg(value);
            // A batch start date outranks the entered and printed ones in applyTimeSources.
            m_givenStart = start;
            applyTimeSources();
            return QString();
        };
        controls[QStringLiteral("TimeUnit")] = [this](const QString& value) {
            const double seconds = SecondsOfTimeUnit(value);
            // The negated test also rejects NaN as well as zero and negative seconds.
            if (!(seconds > 0))
                return QStringLiteral("the time unit is SECONDS, MINUTES, HOURS, DAYS or YEARS, not \"%1\".")
                    .arg(value);
            m_givenUnitSeconds = seconds;
            applyTimeSources();
            return QString();
        };
    }
    return miTimeAxis;
}

QAction* ChartCommands::addStressPeriodLines(const QString& key)
{
    ChartAxis& bottom = m_chart.bottomAxis();
    // Without a saved setting the lines start hidden.
    bottom.linesVisible = ReadSetting(key + QStringLiteral("/StressPeriods"), false).toBool();
    if (!miStressPeriods) {
        miStressPeriods = new QAction(QStringLiteral("&Stress Periods"), this);
        miStressPeriods->setCheckable(true);
        miStressPeriods->setToolTip(QStringLiteral("Light lines where the stress periods start"));
        if (m_configureMenu) m_configureMenu->addAction(miStressPeriods);
    }
    miStressPeriods->setChecked(bottom.linesVisible);
    // Toggling saves the state under the key and shows or hides the lines; the batch control goes
    // through setChecked and so takes the same path.
    connect(miStressPeriods, &QAction::toggled, this, [this, key](bool on) {
        WriteSetting(key + QStringLiteral("/StressPeriods"), on);
        m_chart.bottomAxis().linesVisible = on;
        m_chart.repaint();
    });
    if (auto* form = qobject_cast<TMyForm*>(m_window))
        form->Batch().controls[QStringLiteral("StressPeriods")] = [this](const QString& value) {
            const QString v = value.trimmed().toLower();
            // Only "true" or "false", in any case and with surrounding spaces, are accepted.
            if (v != QLatin1String("true") && v != QLatin1String("false"))
                return QStringLiteral("StressPeriods is true or false, not \"%1\".").arg(value);
            miStressPeriods->setChecked(v == QLatin1String("true"));
            return QString();
        };
    return miStressPeriods;
}

void ChartCommands::setStressPeriods(const std::vector<TPeriodStart>& starts)
{
    std::vector<ChartAxis::Line> lines;
    lines.reserve(starts.size());
    // A period start of 3 at time t gives a line at t labelled "SP 3".
    for (const TPeriodStart& s : starts) lines.push_back({s.time, QStringLiteral("SP %1").arg(s.period)});
    m_chart.bottomAxis().lines = std::move(lines);
    m_chart.repaint();
}

void ChartCommands::setModelTimeUnit(const QString& unit)
{
    // The file's unit is used only when no batch unit or entered unit for the file is present.
    m_fileUnitSeconds = SecondsOfTimeUnit(unit);
    applyTimeSources();
}

void ChartCommands::setTimeFile(const QString& fileName, const QString& unit, const QString& printedStart)
{
    m_timeFile = fileName;
    m_fileUnitSeconds = SecondsOfTimeUnit(unit);
    m_printedStart = printedStart;
    // What the file does not tell, the run's files may.
    const bool wantUnit = !(m_fileUnitSeconds > 0), wantStart = m_printedStart.isEmpty();
    if (!fileName.isEmpty() && (wantUnit || wantStart)) {
        const TRunTime run = RunTimeOf(fileName.toStdString(), wantUnit, wantStart);
        if (wantUnit) m_fileUnitSeconds = SecondsOfTimeUnit(QString::fromStdString(run.Unit));
        if (wantStart) m_printedStart = QString::fromStdString(run.StartDate);
    }
    applyTimeSources();
    // A warning tells when the chosen display cannot be shown with what is now known.
    if (const QString shortfall = timeAxisShortfall(); !shortfall.isEmpty())
        AppPrompts().message(m_window, MessageKind::Warning, shortfall);
}

void ChartCommands::applyTimeSources()
{
    TimeAxisSettings& time = m_chart.bottomAxis().time;
    const ToldTime told = toldTime();
    // The precedence is batch, then entered for this file, then the file or run: with no batch
    // unit, 86400 entered and 3600 in the file, the axis uses 86400.
    const double unit = m_givenUnitSeconds > 0 ? m_givenUnitSeconds
                        : told.unitSeconds > 0 ? told.unitSeconds
                                               : m_fileUnitSeconds;
    const QDateTime start = m_givenStart.isValid() ? m_givenStart
                            : told.start.isValid() ? told.start
                                                   : ParseStartDate(m_printedStart);
    // Returning here keeps the user's zoom when nothing has changed.
    if (unit == time.unitSeconds && start == time.start) return;
    time.unitSeconds = unit;
    time.start = start;
    // A new form of the axis starts from every point.
    m_chart.bottomAxis().setAutomatic();
    m_chart.repaint();
}

ChartCommands::ToldTime ChartCommands::toldTime() const
{
    // Without a file shown there is nothing entered: unit 0 and an invalid start.
    if (m_timeFile.isEmpty()) return {};
    const QString path = QFileInfo(m_timeFile).absoluteFilePath();
    // Entries made in this session are found by absolute path, so different spellings of one file
    // match; otherwise the values saved for the file earlier are read.
    if (const auto it = m_told.constFind(path); it != m_told.constEnd()) return *it;
    return {FileSetting(path, QStringLiteral("TimeUnitSeconds")).toDouble(),
            ParseStartDate(FileSetting(path, QStringLiteral("StartDate")))};
}

QString ChartCommands::timeAxisShortfall() const
{
    const TimeAxisSettings& time = m_chart.bottomAxis().time;
    // No warning when model time is chosen, the dates already work, or no file is shown.
    if (time.display == TimeDisplay::Model || time.active() || m_timeFile.isEmpty()) return {};
    const QString name = QFileInfo(m_timeFile).fileName();
    // A known unit means only the start date is missing; otherwise the unit is.
    return time.unitSeconds > 0 ? QStringLiteral(
                                      "%1 and its run print no start date: model time is shown. Enter the start date "
                                      "in Time Axis (or --set StartDate=YYYY-MM-DD).")
                                      .arg(name)
                                : QStringLiteral(
                                      "The time unit of %1 is not known: model time is shown. Choose the unit in Time "
                                      "Axis (or --set TimeUnit=DAYS).")
                                      .arg(name);
}

void ChartCommands::setTimeDisplay(TimeDisplay display)
{
    TimeAxisSettings& time = m_chart.bottomAxis().time;
    // The choice is saved even when it equals the current display.
    if (!m_timeKey.isEmpty())
        WriteSetting(m_timeKey + QStringLiteral("/TimeAxis"), TimeDisplayNames().value(int(display)));
    // An unchanged display leaves the axis range and zoom alone.
    if (display == time.display) return;
    time.display = display;
    m_chart.bottomAxis().setAutomatic();
    m_chart.repaint();
}

void ChartCommands::timeAxisClick()
{
    guarded(m_window, [&] {
        // The dialog shows the current axis settings with the file's unit and printed start.
        TfrmTimeAxis dialog(m_window, m_chart.bottomAxis().time, m_fileUnitSeconds, m_printedStart);
        if (AppPrompts().execDialog(dialog) != QDialog::Accepted) return;
        TimeAxisSettings time = m_chart.bottomAxis().time;
        double chosenUnit = 0;
        // result fills the settings copy and the chosen unit; a non-empty string is the error.
        const QString error = dialog.result(time, chosenUnit);
        if (!error.isEmpty()) {
            AppPrompts().message(m_window, MessageKind::Error, error);
            return;
        }
        // What is entered with a file shown is kept for that file; with none,
        // it holds for the files opened after.
        const QDateTime printed = ParseStartDate(m_printedStart);
        if (m_timeFile.isEmpty()) {
            m_givenUnitSeconds = chosenUnit;
            m_givenStart = time.start;
        } else {
            // A start equal to the printed one is not stored, so the file's own date keeps
            // counting when the user leaves it unchanged.
            ToldTime told{chosenUnit, time.start != printed ? time.start : QDateTime()};
            m_told.insert(QFileInfo(m_timeFile).absoluteFilePath(), told);
            // Empty text clears the stored value; 17 significant digits let the unit read back as
            // the same double.
            WriteFileSetting(m_timeFile, QStringLiteral("TimeUnitSeconds"),
                             told.unitSeconds > 0 ? QString::number(told.unitSeconds, 'g', 17) : QString());
            WriteFileSetting(m_timeFile, QStringLiteral("StartDate"),
                             told.start.isValid() ? told.start.toString(Qt::ISODate) : QString());
            // The batch line's values give way to what is entered here.
            m_givenUnitSeconds = 0;
            m_givenStart = {};
        }
        // The display is set first; both calls may reset the axis to automatic.
        setTimeDisplay(time.display);
        applyTimeSources();
        // Asking for dates that still cannot be shown gets a warning telling which piece is
        // missing.
        if (time.display != TimeDisplay::Model && !m_chart.bottomAxis().time.active())
            AppPrompts().message(m_window, MessageKind::Warning,
                                 m_chart.bottomAxis().time.unitSeconds > 0
                                     ? QStringLiteral("Dates need a start date: model time is shown.")
                                     : QStringLiteral("The model's time unit is not known: model time "
                                                      "is shown. Choose the unit in Time Axis."));
    });
}

void ChartCommands::valuesToIgnoreClick()
{
    guarded(m_window, [&] {
        TfrmValuesToIgnore dialog(m_window, m_chart.ignore);
        if (AppPrompts().execDialog(dialog) != QDialog::Accepted) return;
        // The dialog edits a copy, so the chart changes only when the result has no error.
        ValuesToIgnore values = m_chart.ignore;
        const QString error = dialog.result(values);
        if (!error.isEmpty()) {
            AppPrompts().message(m_window, MessageKind::Error, error);
            return;
        }
        setValuesToIgnore(values);
    });
}

void ChartCommands::addDockMenuItem(QMenuBar* menuBar)
{
    menuBar->addAction(miDockToolbar);
}

void ChartCommands::setCommandsEnabled(bool enabled)
{
    // Actions not in this list, such as Plain EMF, Close, Dock Toolbar and the optional Configure
    // items, keep their enabled state.
    for (QAction* a : {sbZoomIn, sbZoomOut, sbPan, sbPrint, sbFormat, sbOldFormatChart, sbSaveImage, miSaveChartData,
                       miPrintSetup, miPrintPreview, miPrint, miSaveImage, miZoomIn, miZoomOut, miZoomExtents, miPan,
                       miFormatChart, miFormatChartOld})
        a->setEnabled(enabled);
}

bool ChartCommands::zoomInDown() const
{
    return sbZoomIn->isChecked();
}
bool ChartCommands::panDown() const
{
    return sbPan->isChecked();
}
std::vector<QToolBar*> ChartCommands::toolBarRows() const
{
    return m_rows->rows();
}

bool ChartCommands::toolbarDocked() const
{
    // A floating toolbar is its own top-level tool window.
    return !m_toolBar->isWindow();
}

// ---------------------------------------------------------------------------
// Zoom and pan

void ChartCommands::applyToggles()
{
    // The view's rubber-band zoom works only while Zoom In is down.
    m_view.setZoomEnabled(zoomInDown());
    miPan->setText(panDown() ? QStringLiteral("Stop Panning") : QStringLiteral("Pan"));
    // Releasing Pan ends any drag in progress.
    if (!panDown()) m_pan.stop();
    // Hand while panning, cross while zooming; the toolbar keeps its arrow.
    m_view.surface()->setCursor(panDown() ? Qt::OpenHandCursor : zoomInDown() ? Qt::CrossCursor : Qt::ArrowCursor);
}

void ChartCommands::zoomInClick()
{
    // The button has already changed its checked state when this runs, so only the toggles'
    // effects are applied.
    guarded(m_window, [&] { applyToggles(); });
}

void ChartCommands::zoomInMenuClick()
{
    // The menu item only turns Zoom In on, never off.
    sbZoomIn->setChecked(true);
    zoomInClick();
}

void ChartCommands::zoomOutClick()
{
    guarded(m_window, [&] {
        // Every point, also after a pan followed by a zoom: the zoom's
        // history would bring back the panned range.
        m_chart.resetAxes();
        // After a reset neither mode stays on.
        sbZoomIn->setChecked(false);
        sbPan->setChecked(false);
        applyToggles();
    });
}

// The factor 1/0.8 = 1.25 undoes one forward wheel notch, which zooms by 0.8.
void ChartCommands::zoomOutStepClick()
{
    // One wheel notch back, about the middle of the plot area.
    guarded(m_window, [&] { ZoomAbout(m_chart, m_chart.plotRect.center(), 1 / 0.8); });
}

void ChartCommands::panClick()
{
    guarded(m_window, [&] { applyToggles(); });
}

void ChartCommands::panMenuClick()
{
    // The menu item flips Pan, unlike Zoom in, which only turns it on.
    sbPan->setChecked(!sbPan->isChecked());
    panClick();
}

void ChartCommands::mouseDown(const ChartMouse& m)
{
    // A middle-button drag pans whatever mode is on.
    if ((panDown() && m.button == Qt::LeftButton) || m.button == Qt::MiddleButton) {
        // A left-button press drags only in Pan mode; a middle-button press drags in any mode.
        m_pan.start(m_chart, m.x, m.y);
        // The closed hand lasts until mouseUp, where applyToggles sets the mode's cursor again.
        m_view.surface()->setCursor(Qt::ClosedHandCursor);
    }
}

void ChartCommands::mouseMove(const ChartMouse& m)
{
    // The pan's errors are shown through guarded like those of any command.
    if (m_pan.active()) guarded(m_window, [&] { m_pan.move(m_chart, m.x, m.y); });
    // The status bar tells what is under the mouse.
    if (m_window->isVisible()) m_window->statusBar()->showMessage(PointReadout(m_view, m_chart, QPoint(m.x, m.y)));
}

void ChartCommands::mouseUp(const ChartMouse& m)
{
    if (!m_pan.active()) return;
    // The release point gives the last move before the drag stops.
    guarded(m_window, [&] { m_pan.move(m_chart, m.x, m.y); });
    m_pan.stop();
    // Called after stop so the cursor goes back to the open hand, cross or arrow of the mode.
    applyToggles();
}

// ---------------------------------------------------------------------------
// Printing

void ChartCommands::PrintPage(ChartView& view, QPrinter& printer)
{
    QPainter painter;
    // An invalid printer ends the print with an error before anything is drawn.
    if (!painter.begin(&printer)) throw EInOutError("Printer selected is not valid");
    // The chart is laid out at 96 pixels to the inch over the printable area.
    const double scale = printer.resolution() / 96.0;
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    // The chart is drawn at the size in 96-dpi units, and the painter's scale maps it onto the
    // device.
    const QSize size(int(page.width() / scale), int(page.height() / scale));
    painter.scale(scale, scale);
    view.render(painter, QRect(QPoint(0, 0), size));
    if (!painter.end()) throw EInOutError("Printing failed");
}

namespace {

// Series colours changed for a black-and-white print come back afterwards,
// also when printing fails.
class ColourKeeper {
public:
    // Only blacken saves colours; a keeper that never blackened restores nothing.
    explicit ColourKeeper(ChartModel& chart) : m_chart(chart) {}
    void blacken()
    {
        for (int i = 0; i < m_chart.seriesCount(); ++i) {
            ChartSeries& s = m_chart.series(i);
            // Each series is saved before it is blackened, with its per-point colours too.
            m_saved.push_back({&s, s.color, s.penColor, s.areaColor, s.pointColors()});
            s.color = Qt::black;
            s.penColor = Qt::black;
            s.areaColor = Qt::black;
            // Per-point colours are replaced only in series that have them, one black colour per
            // point.
            if (s.hasPointColors()) s.setPointColors(std::vector<QColor>(size_t(s.count()), QColor(Qt::black)));
        }
        m_chart.repaint();
    }
    ~ColourKeeper()
    {
        // With nothing saved, the destructor neither restores nor repaints.
        if (m_saved.empty()) return;
        for (Saved& k : m_saved) {
            k.series->color = k.color;
            k.series->penColor = k.pen;
            k.series->areaColor = k.area;
            // Point colours are restored when any were saved or the series has some now.
            if (!k.points.empty() || k.series->hasPointColors()) k.series->setPointColors(k.points);
        }
        m_chart.repaint();
    }

private:
    struct Saved {
        ChartSeries* series;
        QColor color, pen, area;
        std::vector<QColor> points;
    };
    ChartModel& m_chart;
    std::vector<Saved> m_saved;
};

}  // namespace

void ChartCommands::printClick()
{
    guarded(m_window, [&] {
        // The keeper lives to the end of the lambda, so colours return after a print, a cancel or
        // an exception alike.
        ColourKeeper colours(m_chart);
        // The question is asked only when the option's callback exists and returns true.
        if (m_options.drawingCreatedSeries && m_options.drawingCreatedSeries() &&
            AppPrompts().question(m_window, QStringLiteral("Do you wish to print in Black and White?"),
                                  MessageKind::Information))
            colours.blacken();
        QPrinter& printer = AppPrompts().printer();
        // Cancelling the print dialog returns here and the colours come back.
        if (!AppPrompts().printDialog(m_window, printer)) return;
        WaitCursor wait;
        PrintPage(m_view, printer);
    });
}

void ChartCommands::printPreviewClick()
{
    guarded(m_window, [&] {
        // The preview draws each page through PrintPage in the chart's own colours, without the
        // black-and-white question.
        AppPrompts().printPreview(m_window, AppPrompts().printer(),
                                  [this](QPrinter* printer) { PrintPage(m_view, *printer); });
    });
}

void ChartCommands::printSetupClick()
{
    guarded(m_window, [&] { AppPrompts().printSetup(m_window, AppPrompts().printer()); });
}

// ---------------------------------------------------------------------------
// Image, editor, format dialog

void ChartCommands::saveImageClick()
{
    saveImage(QSize(), false);
}

void ChartCommands::saveImage(QSize size, bool reportUnknownExtension)
{
    (void)reportUnknownExtension;  // an unknown extension is always reported
    guarded(m_window, [&] {
        const QString filters = ChartImageFilters();
        // The dialog opens on the first filter, with no start name and no default extension.
        const FileChoice choice =
            AppPrompts().saveFile(m_window, QStringLiteral("Save Image"), filters, 1, QString(), QString());
        if (choice.fileName.isEmpty()) return;
        QString fileName = choice.fileName;
        // A name without extension takes the one of the chosen type.
        if (QFileInfo(fileName).suffix().isEmpty()) {
            const QString ext = ChartImageFilterExtension(choice.filterIndex);
            fileName += '.' + (ext.isEmpty() ? QStringLiteral("bmp") : ext);
        }
        WaitCursor wait;
        // False means the extension is not one the exporter writes; the message lists the kinds it
        // does.
        if (!SaveChartImage(m_view, fileName, size, m_imageOptions))
            AppPrompts().message(m_window, MessageKind::Error,
                                 QStringLiteral("No image was written: \"%1\" has no image extension that Quillon "
                                                "can write (%2).")
                                     .arg(fileName, QLatin1String(ChartImageKinds)));
    });
}

void ChartCommands::saveChartDataClick()
{
    guarded(m_window, [&] {
        const FileChoice choice = AppPrompts().saveFile(m_window, QStringLiteral("Save Chart Data"),
                                                        QStringLiteral("text files (*.txt)|*.txt|All files (*.*)|*.*"),
                                                        1, QString(), QStringLiteral(".txt"));
        if (choice.fileName.isEmpty()) return;
        WaitCursor wait;
        // The chart's data is written to the chosen name.
        SaveChartData(m_chart, choice.fileName.toStdString());
    });
}

void ChartCommands::saveChartLayout(QSize size)
{
    guarded(m_window, [&] {
        const FileChoice choice = AppPrompts().saveFile(
            m_window, QStringLiteral("Save Chart Layout"),
            QStringLiteral("JSON files (*.json)|*.json|All files (*.*)|*.*"), 1, QString(), QStringLiteral(".json"));
        if (choice.fileName.isEmpty()) return;
        WaitCursor wait;
        // The view's layout at the requested size becomes JSON written to the chosen file.
        const QByteArray json = m_view.layoutJson(size);
        WriteWholeFile(choice.fileName.toStdString(), std::string(json.constData(), size_t(json.size())));
    });
}

void ChartCommands::formatClick()
{
    guarded(m_window, [&] {
        // A window's own editor, when given, takes the place of the default one.
        if (m_options.showChartEditor)
            m_options.showChartEditor();
        else
            ShowChartEditor(m_window, m_chart, m_options.editorTitle);
        // The chart repaints whatever the dialog did, then the window's afterFormat callback runs.
        m_chart.repaint();
        if (m_options.afterFormat) m_options.afterFormat();
    });
}

void ChartCommands::oldFormatClick()
{
    guarded(m_window, [&] {
        if (m_options.showOldFormatDialog)
            m_options.showOldFormatDialog();
        else
            ShowFormatDialog(m_chart, m_options.oldFormatHelpContext);
        // The old-style dialog follows the same path: repaint, then afterFormat.
        m_chart.repaint();
        if (m_options.afterFormat) m_options.afterFormat();
    });
}

// ---------------------------------------------------------------------------
// Toolbar docking

void ChartCommands::updateDockCaption()
{
    // The caption offers the opposite of the toolbar's current state.
    miDockToolbar->setText(toolbarDocked() ? QStringLiteral("&Undock Toolbar") : QStringLiteral("&Dock Toolbar"));
}

bool ChartCommands::eventFilter(QObject* watched, QEvent* event)
{
    // The wheel zooms about the cursor.
    if (watched == m_view.surface() && event->type() == QEvent::Wheel && sbZoomOut->isEnabled()) {
        // The wheel zooms only while the commands are enabled, tested on Zoom Out.
        auto* wheel = static_cast<QWheelEvent*>(event);
        // A notch is 120 units: one notch up gives steps 1 and factor 0.8, one down gives 1.25;
        // smaller high-resolution deltas give 0 and pass through.
        const int steps = wheel->angleDelta().y() / 120;
        if (steps != 0) {
            guarded(m_window, [&] { ZoomAbout(m_chart, wheel->position().toPoint(), std::pow(0.8, steps)); });
            // A handled wheel event is consumed so that the view does not scroll as well.
            return true;
        }
    }
    if (watched == m_toolBar && event->type() == QEvent::Move && !toolbarDocked()) {
        // The drop area is the top strip of the window's client area, as
        // high as the toolbar. The toolbar starts floating over it, so it
        // docks only once it has been dragged away and back.
        const QRect strip(m_window->mapToGlobal(QPoint(0, m_window->menuBar() ? m_window->menuBar()->height() : 0)),
                          QSize(m_window->width(), std::max(8, m_toolBar->height())));
        // Only the toolbar's top-left corner is tested against the strip.
        const bool over = m_window->isVisible() && strip.contains(m_toolBar->geometry().topLeft());
        if (!over) {
            // The toolbar must leave the strip first; otherwise, having started over it, it would
            // dock again at once.
            m_floatLeftStrip = true;
        } else if (m_floatLeftStrip) {
            // Docking from inside its own move event would re-enter the
            // window system; one turn of the event loop later.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    // Checked again, since something else may have docked it before the queued
                    // call runs.
                    if (!toolbarDocked()) dockFromMenuOrSwitch();
                },
                Qt::QueuedConnection);
        }
    }
    return QObject::eventFilter(watched, event);
}

void ChartCommands::dockFromMenuOrSwitch()
{
    // Docking from the menu, a window switch or a drop also shows the toolbar, updates the caption
    // and tells the window.
    dock();
    m_toolBar->show();
    updateDockCaption();
    if (m_options.afterToolbarDock) m_options.afterToolbarDock();
}

void ChartCommands::undock()
{
    // Reset so that the toolbar does not redock until it has left the top strip.
    m_floatLeftStrip = false;
    // As wide as the window's client area (one row again), beside the
    // window: above it, below it or at a side, wherever the screen has
    // room, so that it never covers the menu bar.
    m_rows->merge();
    const QSize size(m_window->width(), m_toolBar->sizeHint().height());
    // Its title bar, until the window manager tells.
    const QSize frame(0, m_toolBar->style()->pixelMetric(QStyle::PM_TitleBarHeight));
    const QScreen* screen = m_window->screen();
    // Without a screen the room is an empty rectangle.
    const QRect room = screen ? screen->availableGeometry() : QRect();
    // The title bar height is added so that the whole floating window fits where it is placed.
    const QPoint at = FloatingToolbarPlace(m_window->frameGeometry(), size + frame, room);
    // The toolbar leaves the window's layout before it becomes a tool window.
    m_window->removeToolBar(m_toolBar);
    m_toolBar->setParent(m_window, Qt::Tool);
    m_toolBar->resize(size);
    m_toolBar->move(at);
}

void ChartCommands::dock()
{
    // It becomes a plain child again before the window takes it back.
    m_toolBar->setParent(m_window, Qt::Widget);
    m_window->addToolBar(Qt::TopToolBarArea, m_toolBar);
    m_toolBar->show();
    // The rows are arranged again for the window's width.
    m_rows->arrange();
}

void ChartCommands::dockClick()
{
    guarded(m_window, [&] {
        // The menu item flips the state.
        if (toolbarDocked())
            undock();
        else
            dock();
        // The toolbar is shown again in both cases, since reparenting can hide a widget.
        m_toolBar->show();
        updateDockCaption();
        if (m_options.afterToolbarDock) m_options.afterToolbarDock();
    });
}

void ChartCommands::closeClick()
{
    guarded(m_window, [&] {
        // While floating, Close only docks the toolbar; a second click closes the window.
        if (!toolbarDocked()) {
            dockFromMenuOrSwitch();
        } else {
            m_window->close();
        }
    });
}

}  // namespace quillon
