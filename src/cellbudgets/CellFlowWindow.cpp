/*
 * Runs the "Flow Rates vs. Time" window. A budget or zeta file is scanned for its grid size and
 * data sets; the user checks data sets and types cells into a grid, and the values read at those
 * cells are charted. OpenFile scans the file, filling the first half of the progress bar, then
 * calls btnUpdatePlotClick. That handler builds a request from the list and grid, reads the cells
 * for the second half of the bar and rebuilds the chart. The last plot's request, cells, row
 * mapping and read are kept in members for following the file, and m_gridChanging silences the
 * grid's handlers while the code itself edits the grid.
 */
#include "cellbudgets/CellFlowWindow.h"

#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>

#include "cellbudgets/BudgetPrecisionDialog.h"
#include "chart/ChartCommands.h"
#include "chart/ChartView.h"
#include "common/AtomicFile.h"
#include "common/Errors.h"
#include "ui/FileFollower.h"
#include "ui/FollowFileCommand.h"
#include "ui/Guarded.h"
#include "ui/Prompts.h"
#include "widgets/BatchControls.h"
#include "widgets/CheckListBox.h"
#include "widgets/LumoDataGrid4.h"
#include "widgets/RowCountBox.h"

namespace quillon {

namespace {

const char* const kOpenFilter = "*.bud, *.cbc|*.bud;*.cbc|*.zta|*.zta|*.*|*.*";
const char* const kExportFilter = "Text Files|*.txt|All Files|*.*";
// The bar runs from 0 to 10000: scanning fills 0 to 5000 and reading fills 5000 to 10000.
constexpr int kProgressMaximum = 10000;

QString InitialCounts()
{
    return QStringLiteral("Columns: 0, Rows: 0, Layers: 0");
}

}  // namespace

// chartFlow is bound to chartView's model, and members are initialized in declaration order, so
// chartView must be declared before chartFlow in the class.
TfrmCellFlows::TfrmCellFlows(QWidget* parent)
    : TMyForm(QStringLiteral("Flow Rates vs. Time"), 635, parent),
      chartView(new ChartView(this)),
      chartFlow(chartView->model())
{
    setObjectName(QStringLiteral("frmCellFlows"));
    BuildControls();
    RegisterBatchControls();
}

TfrmCellFlows::~TfrmCellFlows() = default;

void TfrmCellFlows::BuildControls()
{
    chartFlow.addTitle(QStringLiteral("Flow Rates"));
    ChartCommandsOptions options;
    options.editorTitle = QStringLiteral("Editing Flow Rate Plot");
    options.drawingCreatedSeries = [] { return true; };
    options.afterToolbarDock = [this] { MergeSharedMenu(); };
    m_commands = new ChartCommands(this, chartFlow, *chartView, options);

    miOpenFile = new QAction(QStringLiteral("&Open File"), this);
    miUpdatePlot = new QAction(QStringLiteral("&Update Plot"), this);
    miExportData = new QAction(QStringLiteral("&Export Data"), this);
    miOpenFile->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    miExportData->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    // Each item is inserted before the exit action, so the three keep their order ahead of it.
    for (QAction* a : {miOpenFile, miUpdatePlot, miExportData}) m_fileMenu->insertAction(m_exitAction, a);
    m_fileMenu->insertSeparator(m_exitAction);
    m_commands->addFileMenuItems(m_fileMenu);
    m_fileMenu->addSeparator();
    m_compare = std::make_unique<CompareFiles>(this, chartFlow, BatchName());
    m_compare->readRun = [this](const QString& fileName) { return ComparedRunOf(fileName); };
    m_compare->firstFile = [this] { return m_scan.DataSets.empty() ? QString() : m_fileName; };
    m_compare->firstRun = [this] { return SeriesOfChart(chartFlow); };
    m_compare->addMenuItems(m_fileMenu);
    // Exit is removed and added back so it ends the menu, after the chart and compare items added
    // above.
    m_fileMenu->removeAction(m_exitAction);
    m_fileMenu->addSeparator();
    m_fileMenu->addAction(m_exitAction);
    // Help is taken off and added back after the chart menus so it stays last on the menu bar.
    menuBar()->removeAction(m_helpMenu->menuAction());
    m_commands->addConfigureMenu(menuBar());
    m_commands->addValuesToIgnore(BatchName());
    m_commands->addTimeAxis(BatchName());
    m_commands->addDockMenuItem(menuBar());
    menuBar()->addMenu(m_helpMenu);

    auto* controls = new QWidget(this);
    auto* row = new QHBoxLayout(controls);
    row->setContentsMargins(4, 2, 4, 2);

    auto* left = new QVBoxLayout;
    comboModelChoice = new QComboBox(controls);
    comboModelChoice->addItems({QStringLiteral("AQUILEX (DE96 or ZI2D Version 1.1 or earlier)"),
                                QStringLiteral("AQUILEX-2000 (Version 1.2 or later)")});
    // Index 1 is the AQUILEX-2000 format. Format maps index 0 to Old96 and any other index to New.
    comboModelChoice->setCurrentIndex(1);
    left->addWidget(comboModelChoice);
    auto* buttons = new QHBoxLayout;
    btnOpenFile = new QPushButton(QStringLiteral("Open File"), controls);
    btnUpdatePlot = new QPushButton(QStringLiteral("Update Plot"), controls);
    buttons->addWidget(btnOpenFile);
    buttons->addWidget(btnUpdatePlot);
    left->addLayout(buttons);
    lblCounts = new QLabel(InitialCounts(), controls);
    left->addWidget(lblCounts);
    pbFileProgress = new QProgressBar(controls);
    pbFileProgress->setRange(0, kProgressMaximum);
    pbFileProgress->setValue(0);
    pbFileProgress->setTextVisible(false);
    left->addWidget(pbFileProgress);
    left->addWidget(new QLabel(QStringLiteral("Data sets"), controls));
    clbDataSets = new TCheckListBox(controls);
    left->addWidget(clbDataSets, 1);
    row->addLayout(left, 2);

    auto* right = new QVBoxLayout;
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(new QLabel(QStringLiteral("Number of cells"), controls));
    seCells = new QSpinBox(controls);
    seCells->setRange(1, 1000000);
    seCells->setValue(1);
    UseAsRowCountBox(seCells);
    countRow->addWidget(seCells);
    countRow->addStretch();
    btnPlotAll = new QPushButton(QStringLiteral("Plot All"), controls);
    btnPlotNone = new QPushButton(QStringLiteral("Plot None"), controls);
    countRow->addWidget(btnPlotAll);
    countRow->addWidget(btnPlotNone);
    right->addLayout(countRow);
    // The three cell grids do not share an order: each says its own.
    auto* order = new QLabel(QStringLiteral("Cell order: Column, Row, Layer"), controls);
    order->setObjectName(QStringLiteral("lblCellOrder"));
    right->addWidget(order);
    dgCells = new TLumoDataGrid4(controls);
    dgCells->SetColCount(4);
    // Row 0 holds the headers, so two rows mean one cell, and the spin box shows RowCount minus 1.
    dgCells->SetRowCount(2);
    dgCells->setHorizontalHeaderLabels(
        {QStringLiteral("Col"), QStringLiteral("Row"), QStringLiteral("Lay"), QStringLiteral("Plot")});
    for (int c = 0; c < 3; ++c) {
        TLumoColumn4& column = dgCells->Columns(c);
        column.Format = rcf4Integer;
        column.Min = 1;
        column.CheckMin = true;
        dgCells->SetCells(c, 1, QStringLiteral("1"));
        dgCells->setColumnWidth(c, 60);
    }
    dgCells->Columns(3).Format = rcf4Boolean;
    dgCells->SetChecked(3, 1, true);
    dgCells->AutoIncreaseRowCount = true;
    dgCells->AutoDistributeText = true;
    dgCells->AutoMultiEdit = true;
    right->addWidget(dgCells, 1);
    row->addLayout(right, 2);

    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(chartView);
    split->addWidget(controls);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    setCentralWidget(split);

    // Every button and menu handler below runs through guarded with the window.
    auto run = [this](void (TfrmCellFlows::*handler)()) {
        return [this, handler] { guarded(this, [this, handler] { (this->*handler)(); }); };
    };
    connect(btnOpenFile, &QPushButton::clicked, this, run(&TfrmCellFlows::btnOpenFileClick));
    connect(miOpenFile, &QAction::triggered, this, run(&TfrmCellFlows::btnOpenFileClick));
    connect(btnUpdatePlot, &QPushButton::clicked, this, run(&TfrmCellFlows::btnUpdatePlotClick));
    connect(miUpdatePlot, &QAction::triggered, this, run(&TfrmCellFlows::btnUpdatePlotClick));
    connect(miExportData, &QAction::triggered, this, run(&TfrmCellFlows::miExportDataClick));
    connect(btnPlotAll, &QPushButton::clicked, this, run(&TfrmCellFlows::btnPlotAllClick));
    connect(btnPlotNone, &QPushButton::clicked, this, run(&TfrmCellFlows::btnPlotNoneClick));
    connect(seCells, &QSpinBox::valueChanged, this, run(&TfrmCellFlows::seCellsChange));
    clbDataSets->OnClickCheck = [this](int) { guarded(this, [this] { ApplyVisibility(); }); };
    // Only column 3, the Plot column, changes visibility, and changes made by the code under
    // m_gridChanging are skipped.
    dgCells->OnStateChange = [this](int col, int, TCheckBoxState) {
        if (col == 3 && !m_gridChanging) guarded(this, [this] { ApplyVisibility(); });
    };
    // Rows typed or pasted past the end: the cell count follows.
    auto follow = [this] {
        if (m_gridChanging) return;
        // The spin box is set with its signals blocked so seCellsChange does not run and resize
        // the grid back. The count never drops below 1.
        const QSignalBlocker block(seCells);
        seCells->setValue(std::max(1, dgCells->RowCount() - 1));
    };
    dgCells->OnEndUpdate = follow;
    dgCells->OnSetEditText = [follow](int, int, const QString&) { follow(); };
    // The grid, the cell count, Update Plot and the chart commands stay disabled until a file has
    // been scanned.
    SetScanned(false);
    BuildFollow();
    resize(1000, 760);
}

void TfrmCellFlows::RegisterBatchControls()
{
    BatchCommands& batch = Batch();
    batch.open = [this] { guarded(this, [this] { btnOpenFileClick(); }); };
    batch.save = [this] { guarded(this, [this] { miExportDataClick(); }); };
    batch.controls["comboModelChoice"] = BatchCombo(comboModelChoice);
    batch.controls["seCells"] = BatchSpin(seCells);
    batch.controls["clbDataSets"] = BatchCheckList(clbDataSets, [this] { ApplyVisibility(); });
    batch.controls["dgCells"] = BatchGridRow(dgCells, [this] {
        const QSignalBlocker block(seCells);
        seCells->setValue(std::max(1, dgCells->RowCount() - 1));
    });
    auto click = [this](void (TfrmCellFlows::*handler)()) {
        return [this, handler](const QString& value) -> QString {
            bool on = false;
            // A value that is not a boolean is refused with a message; false is accepted and does
            // nothing.
            if (!ParseBatchBool(value, on))
                return QStringLiteral("Use true to press the button, not \"%1\".").arg(value);
            if (on) guarded(this, [this, handler] { (this->*handler)(); });
            return {};
        };
    };
    batch.controls["btnUpdatePlot"] = click(&TfrmCellFlows::btnUpdatePlotClick);
    batch.controls["btnPlotAll"] = click(&TfrmCellFlows::btnPlotAllClick);
    batch.controls["btnPlotNone"] = click(&TfrmCellFlows::btnPlotNoneClick);
}

void TfrmCellFlows::SetScanned(bool scanned)
{
    const QString why = QStringLiteral("no budget file has been read (--open first)");
    SetEnabledBecause(dgCells, scanned, why);
    SetEnabledBecause(seCells, scanned, why);
    btnUpdatePlot->setEnabled(scanned);
    miUpdatePlot->setEnabled(scanned);
    m_commands->setCommandsEnabled(scanned);
}

TCellBudgetFormat TfrmCellFlows::Format() const
{
    return comboModelChoice->currentIndex() == 0 ? TCellBudgetFormat::Old96 : TCellBudgetFormat::New;
}

void TfrmCellFlows::ShowMessage(const TCellFlowMessage& message)
{
    if (message.Text.empty()) return;
    if (message.Beep) AppPrompts().beep();
    AppPrompts().message(this, MessageKind::Error, QString::fromStdString(message.Text));
}

void TfrmCellFlows::SetProgress(int value)
{
    pbFileProgress->setValue(value);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // The bar is repainted at most once per 100 ms, and m_lastEvents holds the time of the last
    // repaint.
    if (now - m_lastEvents >= 100) {
        m_lastEvents = now;
        pbFileProgress->repaint();
    }
}

void TfrmCellFlows::btnOpenFileClick()
{
    const FileChoice choice =
        AppPrompts().openFile(this, QStringLiteral("Open File"), QString::fromLatin1(kOpenFilter), 1, m_fileName);
    if (choice.fileName.isEmpty()) return;
    OpenFile(choice.fileName);
}

void TfrmCellFlows::OpenFile(const QString& fileName)
{
    WaitCursor wait;
    pbFileProgress->setValue(0);
    statusBar()->clearMessage();  // what the mouse showed of the file before

    // Only the AQUILEX-2000 format reports progress.
    const bool fresh = Format() == TCellBudgetFormat::New;
    TCellFlowScan scan;
    std::exception_ptr failure;
    try {
        ScanCellFlows(
            fileName.toStdString(), Format(), BudgetPrecisionPrompt(this),
            [this, fresh](std::int64_t position, std::int64_t size) {
                // Example: at position 1000 of a 2000-byte file, 10000 × 1000 / 4000 gives 2500,
                // the middle of the scanning half.
                if (fresh && size > 0)
                    SetProgress(static_cast<int>(std::lround(double(kProgressMaximum) * position / (2.0 * size))));
            },
            scan);
    } catch (...) {
        // The failure is held back so the data sets found before it can still be listed.
        failure = std::current_exception();
    }
    // Nothing of the new file could be read: the file shown before stays,
    // with its title and chart.
    if (scan.DataSets.empty() && (failure || !scan.Ok)) {
        pbFileProgress->setValue(0);
        if (failure) std::rethrow_exception(failure);
        ShowMessage(scan.Message);
        return;
    }
    m_follow->stop();  // a file opened anew is no longer followed
    m_flowFollower.reset();
    m_readWhole = false;
    m_fileName = fileName;
    // The counts, list and chart are cleared before the new scan is taken over, so nothing of the
    // previous file remains.
    lblCounts->setText(InitialCounts());
    clbDataSets->Clear();
    chartFlow.removeAllSeries();
    m_scan = std::move(scan);
    SetScanned(false);
    ShowMessage(m_scan.Message);
    QStringList names;
    for (const TCellFlowDataSet& d : m_scan.DataSets) names << QString::fromStdString(d.Name);
    for (const QString& name : names) clbDataSets->AddItem(name);
    chartFlow.clearTitle();
    chartFlow.addTitle(CellFlowChartTitle(names, QFileInfo(fileName).fileName()));
    m_commands->setTimeFile(fileName, QString());
    if (failure) std::rethrow_exception(failure);  // what was found is listed
    // A scan that is not Ok keeps its data sets listed but leaves the controls disabled and plots
    // nothing.
    if (!m_scan.Ok) return;
    SetScanned(true);
    ShowCounts();
    // A successful open plots at once with the grid's current cells.
    btnUpdatePlotClick();
}

void TfrmCellFlows::ShowCounts()
{
    // The scan's LayerCount can be negative, and this window uses its absolute value everywhere as
    // the layer count.
    const int layers = std::abs(m_scan.LayerCount);
    lblCounts->setText(
        QStringLiteral("Columns: %1, Rows: %2, Layers: %3").arg(m_scan.ColCount).arg(m_scan.RowCount).arg(layers));
    const int maxima[3] = {m_scan.ColCount, m_scan.RowCount, layers};
    for (int c = 0; c < 3; ++c) {
        // The three coordinate columns take the file's column, row and layer counts as their
        // maxima.
        dgCells->Columns(c).Max = maxima[c];
        dgCells->Columns(c).CheckMax = true;
    }
}

CellFlowChartRequest TfrmCellFlows::CurrentRequest() const
{
    CellFlowChartRequest r;
    for (int i = 0; i < clbDataSets->Count(); ++i) {
        r.dataSets << clbDataSets->Items(i);
        r.checked.push_back(clbDataSets->Checked(i));
    }
    const int layers = std::abs(m_scan.LayerCount);
    // Row 0 is the header. Each later row is one cell, and its refusal is computed against the
    // scanned grid.
    for (int row = 1; row < dgCells->RowCount(); ++row) {
        CellFlowChartRequest::CellRow cell{dgCells->Cells(0, row), dgCells->Cells(1, row), dgCells->Cells(2, row),
                                           dgCells->Checked(3, row), QString()};
        cell.refused = CellRowRefusal(cell, m_scan.ColCount, m_scan.RowCount, layers);
        r.cells.push_back(cell);
    }
    return r;
}

void TfrmCellFlows::btnUpdatePlotClick()
{
    WaitCursor wait;
    const CellFlowChartRequest request = CurrentRequest();
    QStringList refused;
    std::vector<std::size_t> rowOf;  // the request's cell row of each cell read
    const std::vector<TCellFlowCell> cells = CellsToRead(request, rowOf, refused);
    TCellFlowRead read;
    bool whole = false;
    // What was read before an error is plotted all the same.
    const auto plot = [&] {
        BuildCellFlowChart(chartFlow, request, ByRequestRow(read, rowOf, request.cells.size()));
        m_plotRequest = request;
        m_readCells = cells;
        m_readRowOf = rowOf;
        m_read = std::move(read);
        // The read counts as whole only when ReadCellFlows returned, left no message, and reached
        // as many records as the scan found; FollowResume goes on from this read only then.
        m_readWhole = whole && m_read.Message.Text.empty() && m_read.Place.Records == m_scan.Place.Records;
        if (m_compare) m_compare->refresh();
    };
    const bool fresh = Format() == TCellBudgetFormat::New;
    // The glance is taken before reading so following can later check that the file has only grown
    // since.
    m_readGlance = LookAtFollowedFile(m_fileName);
    RunThenFinish(
        [&] {
            ReadCellFlows(
                m_fileName.toStdString(), Format(), m_scan.DataSets, cells, m_scan.ColCount, m_scan.RowCount,
                std::abs(m_scan.LayerCount), BudgetPrecisionPrompt(this),
                [this, fresh](std::int64_t position, std::int64_t size) {
                    // Example: at the end of the file position equals size, and the bar reaches
                    // 5000 + 5000 = 10000.
                    if (fresh && size > 0)
                        SetProgress(kProgressMaximum / 2 +
                                    static_cast<int>(std::lround(double(kProgressMaximum) * position / (2.0 * size))));
                },
                read);
            // whole is set only when ReadCellFlows returns without throwing.
            whole = true;
        },
        plot);
    ShowMessage(m_read.Message);
    // Following: it goes on from this read (from the file's start when this
    // read did not take the whole file).
    if (m_follow->following()) {
        const long long shown = FollowResume();
        // When resuming is refused (−1), the follower starts over from the file's first record.
        m_follow->setRecords(shown >= 0 ? shown : FollowRestart());
    }
    // All refused cells are reported in one warning, after the plot.
    if (!refused.isEmpty()) AppPrompts().message(this, MessageKind::Warning, refused.join('\n'));
}

std::vector<TCellFlowCell> TfrmCellFlows::CellsToRead(const CellFlowChartRequest& request,
                                                      std::vector<std::size_t>& rowOf, QStringList& refused)
{
    // A refused cell is not read (its series stays empty, the export says why).
    std::vector<TCellFlowCell> cells;
    for (std::size_t i = 0; i < request.cells.size(); ++i) {
        const auto& row = request.cells[i];
        if (!row.refused.isEmpty()) {
            refused << QStringLiteral("Cell (%1,%2,%3) is not read: %4.").arg(row.col, row.row, row.layer, row.refused);
            continue;
        }
        // CellRowRefusal has already checked that each text is an integer inside the grid, so
        // toInt succeeds here.
        cells.push_back({row.col.trimmed().toInt(), row.row.trimmed().toInt(), row.layer.trimmed().toInt()});
        // rowOf maps each read cell back to its grid row. Example: with rows 0 and 2 valid and row
        // 1 refused, cells holds two cells and rowOf is {0, 2}.
        rowOf.push_back(i);
    }
    return cells;
}

// Spreads the read's per-cell points back to request-row positions so series d × rows + c lines up
// with its row. With rowOf {0, 2} and 3 rows, row 1's points stay empty.
TCellFlowRead TfrmCellFlows::ByRequestRow(const TCellFlowRead& read, const std::vector<std::size_t>& rowOf,
                                          std::size_t rows)
{
    TCellFlowRead shown;
    shown.BottomAxisTitle = read.BottomAxisTitle;
    shown.Points.resize(read.Points.size());
    for (std::size_t d = 0; d < read.Points.size(); ++d) {
        shown.Points[d].resize(rows);
        for (std::size_t k = 0; k < read.Points[d].size() && k < rowOf.size(); ++k)
            shown.Points[d][rowOf[k]] = read.Points[d][k];
    }
    return shown;
}

// Compares another file through the current cells and data-set choices. The file is scanned and
// read without progress, and its series are charted into a scratch model.
std::vector<ComparedSeries> TfrmCellFlows::ComparedRunOf(const QString& fileName)
{
    // The same cells of the same data sets, scanned and read by the window's reader.
    const CellFlowChartRequest request = CurrentRequest();
    const std::string path = fileName.toStdString();
    const auto quiet = [](std::int64_t, std::int64_t) {};
    TCellFlowScan scan;
    ScanCellFlows(path, Format(), BudgetPrecisionPrompt(this), quiet, scan);
    // A file with no data sets yields no compared series.
    if (scan.DataSets.empty()) return {};
    QStringList refused;
    std::vector<std::size_t> rowOf;
    const std::vector<TCellFlowCell> cells = CellsToRead(request, rowOf, refused);
    TCellFlowRead read;
    ReadCellFlows(path, Format(), scan.DataSets, cells, scan.ColCount, scan.RowCount, std::abs(scan.LayerCount),
                  BudgetPrecisionPrompt(this), quiet, read);
    ChartModel scratch;
    // Building through BuildCellFlowChart gives the compared run the same series titles and order
    // as the shown chart.
    BuildCellFlowChart(scratch, request, ByRequestRow(read, rowOf, request.cells.size()));
    return SeriesOfChart(scratch);
}

void TfrmCellFlows::ApplyVisibility()
{
    ApplyCellFlowVisibility(chartFlow, CurrentRequest());
    if (m_compare) m_compare->redraw();
}

void TfrmCellFlows::btnPlotAllClick()
{
    // m_gridChanging silences the per-row Plot handler so visibility is applied only once, at the
    // end.
    m_gridChanging = true;
    for (int row = 1; row < dgCells->RowCount(); ++row) dgCells->SetChecked(3, row, true);
    m_gridChanging = false;
    ApplyVisibility();
}

void TfrmCellFlows::btnPlotNoneClick()
{
    for (int row = 1; row < dgCells->RowCount(); ++row) dgCells->SetChecked(3, row, false);
}

void TfrmCellFlows::seCellsChange()
{
    const int oldRows = dgCells->RowCount();
    const int newRows = seCells->value() + 1;
    // When MayRemoveRows returns false, the grid keeps its rows.
    if (!MayRemoveRows(seCells, *dgCells, newRows - 1, 3, oldRows - 1)) return;
    m_gridChanging = true;
    dgCells->SetRowCount(newRows);
    // Added rows copy the row above.
    for (int r = std::max(2, oldRows); r < newRows; ++r) {
        for (int c = 0; c < 3; ++c) dgCells->SetCells(c, r, dgCells->Cells(c, r - 1));
        dgCells->SetChecked(3, r, dgCells->Checked(3, r - 1));
    }
    m_gridChanging = false;
}

void TfrmCellFlows::miExportDataClick()
{
    const FileChoice choice = AppPrompts().saveFile(
        this, QStringLiteral("Export Data"), QString::fromLatin1(kExportFilter), 1, QString(), QStringLiteral("txt"));
    if (choice.fileName.isEmpty()) return;
    // The text is the shown chart's series followed by the compared runs. It is passed with the
    // bottom axis's time setting to WithDateColumn before being written.
    WriteWholeFile(choice.fileName.toStdString(),
                   WithDateColumn(CellFlowExportText(chartFlow, CurrentRequest()) + ComparedRunsText(m_compare->runs()),
                                  chartFlow.bottomAxis().time));
}

}  // namespace quillon
