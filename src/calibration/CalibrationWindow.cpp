/*
 * Runs the calibration plot window: a chart with a column of control pages beside it, plus a
 * toolbar and menus for moving among the files of one run. Opening a file rebuilds the
 * sibling-file tree and the Select Graph Type menu, then calls DrawFile. DrawFile resets the chart
 * and per-draw state, finds the file's kind, shows that kind's control page and calls RunDrawing.
 * Tree and menu picks, Refresh and the redraw timers also end in DrawFile. The flags m_treeGuard,
 * m_redrawGuard, m_drawing and m_loading keep these paths from re-entering one another.
 */
#include "calibration/CalibrationWindow.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include "calibration/CalibrationPages.h"
#include "calibration/FileTreeCombo.h"
#include "calibration/reading/DataExchange.h"
#include "calibration/reading/FileKinds.h"
#include "calibration/reading/SiblingFiles.h"
#include "chart/ChartCommands.h"
#include "chart/ChartView.h"
#include "common/Errors.h"
#include "ui/AppWindows.h"
#include "ui/Guarded.h"
#include "ui/Prompts.h"
#include "widgets/CheckListBox.h"
#include "widgets/RadioGroup.h"

namespace quillon {

namespace {

// Converts a size in pixels to points as 72/96, so 24 px gives 18 pt and 16 px gives 12 pt.
QFont ChartFont(double pixels)
{
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSizeF(pixels * 0.75);  // 96 pixels per inch
    return font;
}

}  // namespace

TfrmModChart::TfrmModChart(QWidget* parent)
    : TMyForm(QStringLiteral("Quillon Calibration Plots: A Graphing Tool for Model Analysis"), 100, parent),
      chartView(new ChartView(this)),
      chartAquilex(chartView->model())
{
    // Controls are built before the Connect... calls wire them, and m_loading is cleared last.
    // RedrawFromControls returns early while m_loading is set, so signals raised while the pages
    // are set up cause no drawing.
    setObjectName(QStringLiteral("frmModChart"));
    BuildControls();
    ConnectPages();
    ConnectSensitivityPages();
    ConnectSamplingPages();
    ConnectPredictionPages();
    RegisterBatchControls();
    m_loading = false;
}

TfrmModChart::~TfrmModChart()
{
    ReleasePredictionPages();
}

void TfrmModChart::BuildControls()
{
    // The chart as the program shows calibration plots.
    chartAquilex.titleFont = ChartFont(24);
    chartAquilex.marginLeft = 5;
    // The left, bottom and right axes share the same fonts, no grid and inward-only ticks.
    for (ChartAxis* axis : {&chartAquilex.leftAxis(), &chartAquilex.bottomAxis(), &chartAquilex.rightAxis()}) {
        axis->labelFont = ChartFont(16);
        axis->titleFont = ChartFont(21);
        axis->grid = false;
        axis->ticksInner = true;
        axis->ticksOuter = false;
    }
    chartAquilex.bottomAxis().valueFormat = QStringLiteral("#,##0.###,###");
    chartAquilex.legend().font = ChartFont(16);
    chartAquilex.legend().symbolWidth = 50;
    chartAquilex.marksTip = true;

    ChartCommandsOptions options;
    options.editorTitle = QStringLiteral("Editing Calibration Plot");
    // The chart commands use this callback to ask whether the current drawing made any series;
    // DrawFile updates m_createdSeries after each draw.
    options.drawingCreatedSeries = [this] { return m_createdSeries; };
    options.afterToolbarDock = [this] { MergeSharedMenu(); };
    m_commands = new ChartCommands(this, chartAquilex, *chartView, options);

    // Toolbar: zoom, pan, then Label Points, the file tree, Open and Refresh.
    cbLabelPoints = new QCheckBox(QStringLiteral("Label Points"), this);
    cbLabelPoints->setToolTip(QStringLiteral("If checked, points will be labelled when you click on them."));
    cbLabelPoints->setChecked(true);
    cbLabelPoints->setEnabled(false);
    treecomboFiles = new TFileTreeCombo(this);
    treecomboFiles->setEnabled(false);
    sbOpenFile = new QAction(QStringLiteral("Open File"), this);
    sbOpenFile->setToolTip(QStringLiteral("Open File"));
    sbRefresh = new QAction(QStringLiteral("Refresh"), this);
    sbRefresh->setToolTip(QStringLiteral("Refresh"));
    sbRefresh->setEnabled(false);
    QToolBar* bar = m_commands->toolBar();
    QAction* before = m_commands->windowTools();
    // Each widget and action is inserted before the window-tools action, so they appear in this
    // order just ahead of it.
    bar->insertWidget(before, cbLabelPoints);
    bar->insertWidget(before, new QLabel(QStringLiteral(" File: "), this));
    bar->insertWidget(before, treecomboFiles);
    bar->insertAction(before, sbOpenFile);
    bar->insertAction(before, sbRefresh);

    // Menus: File (Open File, Select Graph Type, the print and save entries, Exit).
    miOpenFile = new QAction(QStringLiteral("&Open File"), this);
    miOpenFile->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    miSelectGraphType = new QMenu(QStringLiteral("Select Graph Type"), this);
    miSelectGraphType->setEnabled(false);
    // Open File and Select Graph Type go in before Exit. Exit is then removed and added back after
    // the chart commands' file entries and a separator, so it stays the last item.
    m_fileMenu->insertAction(m_exitAction, miOpenFile);
    m_fileMenu->insertMenu(m_exitAction, miSelectGraphType);
    m_fileMenu->removeAction(m_exitAction);
    m_commands->addFileMenuItems(m_fileMenu);
    m_fileMenu->addSeparator();
    m_fileMenu->addAction(m_exitAction);
    // Help is taken out and added back after the Configure and dock entries, which keeps it the
    // rightmost menu.
    menuBar()->removeAction(m_helpMenu->menuAction());
    m_commands->addConfigureMenu(menuBar());
    m_commands->addDockMenuItem(menuBar());
    menuBar()->addMenu(m_helpMenu);

    // The control pages stay hidden until DrawFile finds a page for the file's kind.
    jvplChartControls = new TCalibrationPages(this);
    jvplChartControls->hide();
    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    // The chart area is a stack, so a start page can take the chart view's place through
    // ShowStartPage.
    m_chartArea = new QStackedWidget(central);
    m_chartArea->addWidget(chartView);
    row->addWidget(m_chartArea, 1);
    row->addWidget(jvplChartControls);
    setCentralWidget(central);

    // Two status panels: panel 0 (at least 350 px, stretch 0) shows observation names, and panel 1
    // (at least 50 px, stretch 1) shows the drawing's status from ApplyResult.
    for (int i = 0; i < 2; ++i) {
        m_status[i] = new QLabel(this);
        m_status[i]->setMinimumWidth(i == 0 ? 350 : 50);
        statusBar()->addWidget(m_status[i], i);
    }

    // These are single-shot timers, so calling start() while one runs restarts its delay. A burst
    // of triggers therefore gives one redraw, 1 s after the last trigger for tmrRedraw and 2 s for
    // tmrAxisRedraw.
    tmrRedraw = new QTimer(this);
    tmrRedraw->setSingleShot(true);
    tmrRedraw->setInterval(1000);
    tmrAxisRedraw = new QTimer(this);
    tmrAxisRedraw->setSingleShot(true);
    tmrAxisRedraw->setInterval(2000);
    connect(tmrRedraw, &QTimer::timeout, this, [this] { guarded(this, [this] { RedrawFromControls(); }); });
    connect(tmrAxisRedraw, &QTimer::timeout, this, [this] { guarded(this, [this] { RedrawFromControls(); }); });

    // Wraps a member handler so each signal runs it inside guarded with this window.
    auto run = [this](void (TfrmModChart::*handler)()) {
        return [this, handler] { guarded(this, [this, handler] { (this->*handler)(); }); };
    };
    connect(sbOpenFile, &QAction::triggered, this, run(&TfrmModChart::sbOpenFileClick));
    connect(miOpenFile, &QAction::triggered, this, run(&TfrmModChart::sbOpenFileClick));
    connect(sbRefresh, &QAction::triggered, this, run(&TfrmModChart::sbRefreshClick));
    connect(cbLabelPoints, &QCheckBox::clicked, this, run(&TfrmModChart::cbLabelPointsClick));
    // Tree picks go to treecomboFilesChange, which ignores them while BuildFileTree holds
    // m_treeGuard.
    treecomboFiles->OnPick = [this](const QString& path, const QString& group) {
        guarded(this, [&] { treecomboFilesChange(path, group); });
    };
    // A click on empty chart space clears every point label and the name in status panel 0.
    chartAquilex.onClickBackground = [this](const ChartMouse&) { guarded(this, [this] { BackgroundClicked(); }); };
    chartView->setToolTip(ChartHint());
    resize(1100, 760);
}

void TfrmModChart::EnableCommands()
{
    m_commands->setCommandsEnabled(true);
    treecomboFiles->setEnabled(true);
}

QString TfrmModChart::StatusText(int panel) const
{
    // Any panel number other than 0 reads panel 1.
    return m_status[panel == 0 ? 0 : 1]->text();
}

QString TfrmModChart::ChartHint() const
{
    return cbLabelPoints->isChecked() ? QStringLiteral("Click on a data point to see its name")
                                      : QStringLiteral("Click on a data point to see its name on the status bar");
}

bool TfrmModChart::ExplanationWanted() const
{
    return m_commands->legendTitle().wanted;
}

QList<TFileMenuItem*> TfrmModChart::FileMenuItems() const
{
    return miSelectGraphType->findChildren<TFileMenuItem*>();
}

const std::set<int>* TfrmModChart::LabelledPoints(const ChartSeries& series) const
{
    // Null when the series has no entry. An entry can also hold an empty set once its points have
    // been toggled off again.
    const auto it = m_labelled.find(chartAquilex.handleOf(series));
    return it == m_labelled.end() ? nullptr : &it->second;
}

QString TfrmModChart::RunRoot() const
{
    // The quillon:: qualifier calls the free function on the current file name rather than this
    // method.
    return QString::fromStdString(quillon::RunRoot(m_fileName.toStdString()));
}

void TfrmModChart::sbOpenFileClick()
{
    const FileChoice choice = AppPrompts().openFile(this, QStringLiteral("Open"),
                                                    QString::fromStdString(CalibrationOpenFilter()), 1, QString());
    // An empty name leaves the window as it is.
    if (choice.fileName.isEmpty()) return;
    OpenFile(choice.fileName);
}

void TfrmModChart::ShowStartPage(QWidget* page)
{
    // Any earlier start page is removed first, so the stack holds at most one. A null page brings
    // the chart view back.
    if (m_startPage) {
        m_chartArea->removeWidget(m_startPage);
        m_startPage->deleteLater();  // its own click may have led here
        m_startPage = nullptr;
    }
    m_startPage = page;
    if (page) {
        m_chartArea->addWidget(page);
        m_chartArea->setCurrentWidget(page);
    } else {
        m_chartArea->setCurrentWidget(chartView);
    }
}

void TfrmModChart::OpenFile(const QString& fileName)
{
    ShowStartPage(nullptr);  // the chart takes its place
    WaitCursor wait;
    const QString previous = m_fileName;
    EnableCommands();
    BuildFileTree(fileName);
    // The symbol list is cleared before drawing, so it is rebuilt from the new file alone.
    jvplChartControls->clbPlotSymbols->Clear();
    m_readFailed = false;
    DrawFile(fileName);
    bool drawn = false;
    for (int i = 0; i < chartAquilex.seriesCount(); ++i) drawn = drawn || chartAquilex.series(i).count() > 0;
    // Returns unless the read failed, no series got a point, and a different earlier file exists.
    // Example: with a._os shown, opening b._nm that throws before adding points rebuilds the tree
    // for a._os and draws it again. Opening a first file, or reopening the same one, keeps the
    // failed state.
    if (!m_readFailed || drawn || previous.isEmpty() || previous == fileName) return;
    // Nothing of the file could be read: the run and file shown before stay.
    BuildFileTree(previous);
    jvplChartControls->clbPlotSymbols->Clear();
    DrawFile(previous);
}

void TfrmModChart::OpenFileFromCommandLine(const QString& fileName)
{
    // The name is recorded even when the file is not opened; only an existing file whose kind is
    // not 0 is drawn.
    m_commandLineFile = fileName;
    if (!QFileInfo(fileName).isFile() || CalibrationFileKind(fileName.toStdString()) == 0) return;
    guarded(this, [&] { OpenFile(fileName); });
}

void TfrmModChart::BuildFileTree(const QString& fileName)
{
    // m_treeGuard is held for the whole rebuild, and the Done destructor clears it on every exit,
    // exceptions included. This keeps Clear and SelectByName from starting a draw through
    // treecomboFilesChange.
    m_treeGuard = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_treeGuard};
    treecomboFiles->Clear();
    miSelectGraphType->clear();
    // The submenus of earlier groups are deleted as well, so a rebuild does not leave them behind.
    qDeleteAll(miSelectGraphType->findChildren<QMenu*>());
    for (const TSiblingGroup& group : FindSiblingFiles(fileName.toStdString())) {
        const QString groupName = QString::fromStdString(group.Group);
        auto* node = treecomboFiles->AddGroup(groupName);
        QMenu* sub = miSelectGraphType->addMenu(groupName);
        for (const TSiblingFile& file : group.Files) {
            const QString path = QString::fromStdString(file.Path);
            treecomboFiles->AddFile(node, QString::fromStdString(file.Name), path);
            auto* item = new TFileMenuItem(QString::fromStdString(file.Caption), path, groupName, sub);
            sub->addAction(item);
            connect(item, &QAction::triggered, this, [this, item] { guarded(this, [&] { FileMenuItemClick(item); }); });
        }
    }
    // The menu is disabled when no sibling group was found.
    miSelectGraphType->setEnabled(!miSelectGraphType->actions().isEmpty());
    // The width is at least 200 px, and wider when the entries need it.
    treecomboFiles->setMinimumWidth(std::max(200, treecomboFiles->NeededWidth()));
    treecomboFiles->SelectByName(QFileInfo(fileName).fileName());
    // Recorded so that treecomboFilesChange can skip a pick of the file and group already shown.
    m_treeFile = treecomboFiles->SelectedPath();
    m_treeGroup = treecomboFiles->SelectedGroup();
}

void TfrmModChart::treecomboFilesChange(const QString& path, const QString& group)
{
    // Ignored during a tree rebuild, and for an empty path or a path that is not an existing file.
    if (m_treeGuard || path.isEmpty() || !QFileInfo(path).isFile()) return;
    if (path == m_treeFile && group == m_treeGroup) return;
    // For interval files, the group picks the radio choice: Uncertainty-Par gives 0, and any other
    // group gives 1. Signals are blocked and m_redrawGuard is set, so this setting does not start
    // a redraw ahead of DrawFile below.
    if (CalibrationFileKind(path.toStdString()) == fkIntconf) {
        const QSignalBlocker block(jvplChartControls->rgIntconfWhatToPlot);
        m_redrawGuard = true;
        jvplChartControls->rgIntconfWhatToPlot->SetItemIndex(group == "Uncertainty-Par" ? 0 : 1);
        m_redrawGuard = false;
    }
    m_treeFile = path;
    m_treeGroup = group;
    DrawFile(path);
    // The group is passed too, since one file name can appear under several groups.
    treecomboFiles->SelectByName(QFileInfo(path).fileName(), group);
}

void TfrmModChart::FileMenuItemClick(TFileMenuItem* item)
{
    if (!QFileInfo(item->FileName).isFile()) return;
    if (CalibrationFileKind(item->FileName.toStdString()) == fkIntconf) {
        m_redrawGuard = true;
        // Ampersands are removed from the group name before comparing, because menu captions can
        // carry accelerator marks. Here only m_redrawGuard holds off a redraw, and signals stay
        // on.
        jvplChartControls->rgIntconfWhatToPlot->SetItemIndex(QString(item->Group).remove('&') == "Uncertainty-Par" ? 0
                                                                                                                   : 1);
        m_redrawGuard = false;
    }
    DrawFile(item->FileName);
    treecomboFiles->SelectByName(QFileInfo(item->FileName).fileName(), item->Group);
}

void TfrmModChart::sbRefreshClick()
{
    // Redraws the current file with the current settings; it does nothing before any file has been
    // opened.
    if (!m_fileName.isEmpty()) DrawFile(m_fileName);
}

void TfrmModChart::RedrawFromControls()
{
    // Skipped while any of the three flags is set. Both timers are stopped, so a timer still
    // pending does not redraw a second time.
    if (m_redrawGuard || m_drawing || m_loading) return;
    tmrRedraw->stop();
    tmrAxisRedraw->stop();
    // Redraws the file selected in the tree, which DrawFile keeps in step with the file it draws.
    const QString path = treecomboFiles->SelectedPath();
    if (!path.isEmpty() && QFileInfo(path).isFile()) DrawFile(path);
}

void TfrmModChart::RedrawNow()
{
    RedrawFromControls();
}

void TfrmModChart::resizeEvent(QResizeEvent* event)
{
    TMyForm::resizeEvent(event);
    // Only xyztwr charts are redrawn after a resize, delayed by tmrRedraw so that continued
    // resizing keeps restarting the wait.
    if (m_kind == fkXyztwr && !m_fileName.isEmpty()) tmrRedraw->start();
}

TSeriesHook TfrmModChart::LabelHook(bool statusText)
{
    return [this, statusText](ChartSeries& series) {
        // The handlers live in the series itself, so `s` is valid whenever they run.
        ChartSeries* s = &series;
        const SeriesHandle handle = chartAquilex.handleOf(series);
        series.onGetMarkText = [this, handle](int index, QString& text) {
            const auto it = m_labelled.find(handle);
            // Mark text is kept only for points toggled on in m_labelled while Label Points is
            // ticked; every other mark gets empty text.
            if (!cbLabelPoints->isChecked() || it == m_labelled.end() || !it->second.count(index)) text.clear();
        };
        series.onClick = [this, s, statusText](int index, const ChartMouse&) {
            guarded(this, [&] {
                // The observation name goes to panel 0 even when Label Points is off; only the
                // label toggling needs the box ticked.
                if (statusText) m_status[0]->setText("Observation name: " + s->label(index));
                if (!cbLabelPoints->isChecked()) return;
                PointClicked(*s, index);
            });
        };
    };
}

void TfrmModChart::PointClicked(ChartSeries& series, int index)
{
    // Toggles the point: erase returns 0 when the index was absent, and the index is then
    // inserted. Clicking point 4 twice labels it and then unlabels it. operator[] creates the
    // series entry on first use.
    std::set<int>& points = m_labelled[chartAquilex.handleOf(series)];
    if (!points.erase(index)) points.insert(index);
    chartAquilex.repaint();
}

void TfrmModChart::BackgroundClicked()
{
    m_labelled.clear();
    m_status[0]->clear();
    chartAquilex.repaint();
}

void TfrmModChart::cbLabelPointsClick()
{
    chartView->setToolTip(ChartHint());
    if (!cbLabelPoints->isChecked()) BackgroundClicked();
}

void TfrmModChart::ApplyResult(const TDrawResult& result)
{
    // Labels are enabled only when the drawing supports them, and an empty status leaves panel 1
    // as DrawFile cleared it.
    m_commands->legendTitle().wanted = result.explanation;
    cbLabelPoints->setEnabled(result.labelPoints);
    if (!result.status.isEmpty()) m_status[1]->setText(result.status);
}

void TfrmModChart::ShowReadError(const std::exception& error)
{
    // Sets the flag that OpenFile uses to decide whether to fall back to the previous file.
    m_readFailed = true;
    QString text = QString::fromStdString(error.what());
    if (const auto* io = dynamic_cast<const EInOutError*>(&error)) {
        const QString words = QString::fromStdString(IoErrorWords(io->ErrorCode));
        // For EInOutError, the words for its code are put in front of the message unless the
        // message already starts with them: words W and text T give "W: T".
        if (!words.isEmpty() && !text.startsWith(words)) text = words + ": " + text;
    }
    AppPrompts().message(this, MessageKind::Error, text);
}

void TfrmModChart::DrawFile(const QString& fileName)
{
    // A draw started from inside a draw returns at once, and the Done destructor clears m_drawing
    // on every exit.
    if (m_drawing) return;
    m_drawing = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_drawing};
    WaitCursor wait;

    // A different file resets the ScSo items choice to All under m_redrawGuard; redrawing the same
    // file keeps the user's choices.
    m_newFile = fileName != m_fileName;
    if (m_newFile) {
        m_fileName = fileName;
        m_redrawGuard = true;
        jvplChartControls->rgScSoItemsToPlot->SetItemIndex(0);
        m_redrawGuard = false;
    }
    sbRefresh->setEnabled(true);
    // Clears the per-draw state: point labels, symbol and sampling series, both status panels and
    // the legend title flags.
    m_labelled.clear();
    m_symbolSeries.clear();
    m_samplingSeries.Clear();
    jvplChartControls->hide();
    m_status[0]->clear();
    m_status[1]->clear();
    LegendTitle& legendTitle = m_commands->legendTitle();
    legendTitle.wanted = false;
    legendTitle.bubbleMode = false;
    legendTitle.bubbleSymbolSize = 0;
    legendTitle.secondItemUnderFirst = false;
    // A logarithmic left axis carries over only when the same file is redrawn. It is read before
    // ResetCalibrationChart runs.
    m_leftLogarithmic = !m_newFile && chartAquilex.leftAxis().logarithmic;
    const std::string path = fileName.toStdString();
    m_kind = CalibrationFileKind(path);
    m_variant = 0;
    ResetCalibrationChart(chartAquilex, QFileInfo(fileName).fileName(), m_newFile);
    cbLabelPoints->setEnabled(false);
    m_createdSeries = false;

    try {
        // An unknown kind is raised as an EInOutError, so it reaches the same message box as read
        // failures.
        if (m_kind == fkNone)
            throw EInOutError("\"" + QFileInfo(fileName).fileName().toStdString() +
                                  "\" is not a kind of data-exchange file that this window draws.",
                              0);
        // fkMcmcPar skips variant detection and keeps variant 0.
        if (m_kind != fkMcmcPar) m_variant = DetectFileFormatVariant(m_kind, path);
        const QString page = QString::fromLatin1(ControlPageOfKind(m_kind).data(), ControlPageOfKind(m_kind).size());
        // The controls stay hidden when the kind has no page or its page name is not in the stack.
        if (!page.isEmpty() && jvplChartControls->ShowPage(page)) jvplChartControls->show();
        RunDrawing(m_kind, fileName);
    } catch (const std::exception& e) {
        ShowReadError(e);
    }
    // Set after drawing whatever the outcome; the chart commands read it through
    // drawingCreatedSeries.
    m_createdSeries = chartAquilex.seriesCount() > 0;
    // The overlay is added only for rd and rg files when Plot *._nm File is both ticked and
    // enabled. Its own try keeps an overlay failure from undoing the deviates already drawn.
    if ((m_kind == fkRd || m_kind == fkRg) && jvplChartControls->cbPlotNm->isChecked() &&
        jvplChartControls->cbPlotNm->isEnabled()) {
        try {
            DrawNmOverlay();
        } catch (const std::exception& e) {
            ShowReadError(e);
        }
    }
    // Keeps the tree selection in step when the draw came from the menu, Refresh or OpenFile.
    if (treecomboFiles->SelectedPath() != fileName) treecomboFiles->SelectByName(QFileInfo(fileName).fileName());
    chartAquilex.repaint();
    MergeSharedMenu();
}

void TfrmModChart::RunDrawing(int kind, const QString& fileName)
{
    // Each kind goes to one drawing method, and kinds listed together share that method.
    switch (kind) {
        case fkOs:
        case fkWw:
        case fkWs:
            DrawScatter(fileName);
            break;
        case fkNm:
            DrawNormalProbability(fileName);
            break;
        case fkRd:
        case fkRg:
            DrawDeviates(fileName);
            break;
        case fkSs:
            DrawSs(fileName);
            break;
        case fkRdadv:
            DrawRdadv(fileName);
            break;
        case fkXyztwr:
            DrawXyztwr(fileName);
            break;
        case fkSc:
            DrawSc(fileName);
            break;
        case fkSo:
            DrawSo(fileName);
            break;
        case fkRc:
            DrawRc(fileName);
            break;
        case fkPcc:
            DrawPcc(fileName);
            break;
        case fkSd:
        case fkS1:
        case fkRb:
        case fkSppp:
        case fkSpsp:
        case fkSppr:
        case fkSpsr:
            DrawSd(fileName);
            break;
        case fkB:
        case fkPa:
            DrawIterations(fileName);
            break;
        case fkPc:
            DrawPc(fileName);
            break;
        case fkScgrp:
            DrawScgrp(fileName);
            break;
        case fkScSvd:
            DrawScSvd(fileName);
            break;
        case fkMcmcGrr:
            DrawMcmcGrr(fileName);
            break;
        case fkMcmcPar:
            DrawMcmcPar(fileName);
            break;
        case fkMcmcPred:
            DrawMcmcPred(fileName);
            break;
        case fkSvd:
            DrawSvd(fileName);
            break;
        case fkPpr:
        case fkOpr:
        case fkPprAbschg:
        case fkPpa:
        case fkPpaAbschg:
        case fkOprAbschg:
        case fkOpa:
        case fkOpaAbschg:
            DrawImportance(fileName);
            break;
        case fkLinp:
            DrawLinp(fileName);
            break;
        case fkIntconf:
        case fkIntpred:
            DrawNonLinear(fileName);
            break;
        default:  // every kind of the file list has its drawing above
            break;
    }
}

}  // namespace quillon
