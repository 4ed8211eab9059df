/*
 * Builds the hydrograph window and switches it between kinds of model output. The constructor lays
 * out the chart and text table, the scrolling controls beside them, the menus and a status-bar
 * progress bar, then registers the same controls for batch scripts. The kind picked in
 * rgProgramChoice sets the open-dialog filter, the axis titles, the count label, which of the two
 * grids is shown and which option groups are enabled. Handlers reached from menus, buttons, radio
 * groups and grids run through guarded. BuildControls must run before RegisterBatchControls,
 * because the batch entries capture the widgets it creates.
 */
#include "hydrographs/HydrographWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "chart/ChartCommands.h"
#include "chart/ChartView.h"
#include "ui/Guarded.h"
#include "ui/Prompts.h"
#include "widgets/BatchControls.h"
#include "widgets/LumoDataGrid4.h"
#include "widgets/RadioGroup.h"
#include "widgets/VezezDataEntry.h"

namespace quillon {

namespace {

// Open-dialog filters, one per kind in the order of the kind captions, each as description|pattern
// pairs. OpenFilter picks the entry by Kind() and falls back to the first entry for any index
// outside 0..hkTimeTable.
const char* const kFilters[] = {
    "formatted head files (*.fhd, *.hds)|*.fhd;*.hds|formatted drawdown files (*.fdn)|*.fdn|formatted HUF head files "
    "(*.hhd)|*.hhd|binary head files (*.bhd, *.hds)|*.bhd;*.hds|binary drawdown files (*.bdn)|*.bdn|Any formatted "
    "file (*.*)|*.*|Any binary file (*.*)|*.*",
    "MT3D Observation files (*.obs,*.mto)|*.obs;*.mto|All Files|*.*",
    "formatted head files (*.ucn)|*.ucn|Any binary file (*.*)|*.*",
    "TRANSIX and PELIX Observation files (*.oba)|*.oba|All Files|*.*",
    "VELDA Listing files (*.d6)|*.d6|All Files|*.*",
    "VELDA Observation file (*.obs)|*.obs|All Files|*.*",
    "VELDA Observation file (*.obs)|*.obs|All Files|*.*",
    "KELVO output files (*.kel_out)|*.kel_out|Any binary file (*.*)|*.*",
    "CSV files (*.csv)|*.csv|Binary file (*.bin)|*.bin|Any file (*.*)|*.*",
    "Text tables (*.txt, *.csv, *.dat, *.mas, *.out)|*.txt;*.csv;*.dat;*.mas;*.out|All Files|*.*",
};

// Text for lblCount, indexed directly by Kind() in rgProgramChoiceClick, so it keeps one entry per
// kind in the same order as kFilters.
const char* const kCountLabels[] = {"Number of Cells",
                                    "Number of Cells",
                                    "Number of Cells",
                                    "Number of Cells",
                                    "Number of Nodes",
                                    "Number of Nodes",
                                    "Number of Nodes",
                                    "Number of Observation Points",
                                    "Number of Observation Series",
                                    "Number of Series"};

}  // namespace

// ChartHydExtractor is bound to the view's model in the initializer list, which relies on
// chartView being declared before it in the class so the view exists first.
TfrmExtract::TfrmExtract(QWidget* parent)
    : TMyForm(QStringLiteral("Quillon Hydrograph Extractor: Plots of model output through time"), 400, parent),
      chartView(new ChartView(this)),
      ChartHydExtractor(chartView->model())
{
    setObjectName(QStringLiteral("frmExtract"));
    BuildControls();
    RegisterBatchControls();
    comboUnits->setCurrentIndex(0);
    // Defaults for the first data row (row 0 holds the titles): column, row and layer 1, with Plot
    // set to Yes.
    dgDataPoints->SetCells(0, 1, QStringLiteral("1"));
    dgDataPoints->SetCells(1, 1, QStringLiteral("1"));
    dgDataPoints->SetCells(2, 1, QStringLiteral("1"));
    dgDataPoints->SetCells(3, 1, QStringLiteral("Yes"));
    // Cleared only after the controls and default cells are in place; until then m_loading keeps
    // its declared value, true.
    m_loading = false;
    // The first kind is picked last, after m_loading is cleared and every control it touches
    // exists.
    rgProgramChoice->SetItemIndex(0);
}

TfrmExtract::~TfrmExtract()
{
    // QWidget's destructor, after this one, deactivates the window and the
    // application reports the focus change: the focus handler of
    // BuildControls must not run then, on members already gone.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

void TfrmExtract::BuildControls()
{
    ChartCommandsOptions options;
    options.editorTitle = QStringLiteral("Editing Hydrograph Plot");
    options.drawingCreatedSeries = [] { return false; };
    // ChartCommands calls back here after its toolbar docks, so the window merges its shared menu
    // again.
    options.afterToolbarDock = [this] { MergeSharedMenu(); };
    m_commands = new ChartCommands(this, ChartHydExtractor, *chartView, options);

    // Menus: File, Format Chart, Help.
    auto action = [this](const QString& text, void (TfrmExtract::*handler)()) {
        QAction* a = new QAction(text, this);
        connect(a, &QAction::triggered, this,
                [this, handler] { guarded(this, [this, handler] { (this->*handler)(); }); });
        m_fileCommands.push_back(a);
        return a;
    };
    // Each action made by the lambda above runs its handler through guarded and is also recorded
    // in m_fileCommands.
    QAction* readCells = action(QStringLiteral("&Read Cell Locations"), &TfrmExtract::ReadCellLocationsClick);
    QAction* readFile = action(QStringLiteral("R&ead Heads or Drawdown"), &TfrmExtract::btnReadClick);
    QAction* saveCells = action(QStringLiteral("&Save Cell Locations"), &TfrmExtract::SaveCellLocationsClick);
    m_saveAction = action(QStringLiteral("S&ave Heads or Drawdown"), &TfrmExtract::btnSaveClick);
    // Save starts disabled, like btnSave, because no file has been read yet.
    m_saveAction->setEnabled(false);
    readFile->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    m_saveAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    // Inserting before m_exitAction keeps these four commands above Exit, in the order listed.
    for (QAction* a : {readCells, readFile, saveCells, m_saveAction}) m_fileMenu->insertAction(m_exitAction, a);
    m_fileMenu->insertSeparator(m_exitAction);
    BuildFollow();
    m_commands->addFileMenuItems(m_fileMenu);
    m_fileMenu->addAction(m_commands->addValuesToIgnore(BatchName()));
    m_fileMenu->addAction(m_commands->addTimeAxis(BatchName()));
    m_fileMenu->addSeparator();
    // CompareFiles reads other runs through ComparedRunOf. It takes the shown file only while
    // m_data has series; otherwise firstFile is an empty name.
    m_compare = std::make_unique<CompareFiles>(this, ChartHydExtractor, BatchName());
    m_compare->readRun = [this](const QString& fileName) { return ComparedRunOf(fileName); };
    m_compare->firstFile = [this] { return m_data.Series.empty() ? QString() : m_fileName; };
    m_compare->firstRun = [this] {
        std::vector<ComparedSeries> shown;
        const std::vector<bool> visible = SeriesVisibility(false);
        // The bound check on visible keeps the loop safe if visibility covers fewer series than
        // m_data holds. For example, with 3 series and visibility {true, false}, only series 0 is
        // passed on.
        for (std::size_t i = 0; i < m_data.Series.size(); ++i)
            if (i < visible.size() && visible[i])
                shown.push_back({QString::fromStdString(m_data.Series[i].Title), VerticalAxis::Left, m_data.Series[i].X,
                                 m_data.Series[i].Y});
        return shown;
    };
    m_compare->addMenuItems(m_fileMenu);
    QAction* measured = action(QStringLiteral("Add &Measured Values…"), &TfrmExtract::AddMeasuredClick);
    m_fileMenu->addAction(measured);
    // A batch line naming a measured-values file reads it directly and always reports success, as
    // an empty string.
    Batch().controls[QStringLiteral("MeasuredValues")] = [this](const QString& value) {
        ReadMeasured(value);
        return QString();
    };
    // Exit is moved to the end so it stays below every item added since, including the compare and
    // measured-value entries.
    m_fileMenu->removeAction(m_exitAction);
    m_fileMenu->addSeparator();
    m_fileMenu->addAction(m_exitAction);
    // Help is taken off the bar and added back at the end, so it stays after Format Chart,
    // Configure and the dock item.
    menuBar()->removeAction(m_helpMenu->menuAction());
    QAction* formatChart = menuBar()->addAction(QStringLiteral("Format &Chart"));
    connect(formatChart, &QAction::triggered, this, [this] { guarded(this, [this] { m_commands->formatClick(); }); });
    m_fileCommands.push_back(formatChart);
    m_commands->addZoomMenuItems(menuBar()->addMenu(QStringLiteral("&Configure")));
    m_commands->addDockMenuItem(menuBar());
    menuBar()->addMenu(m_helpMenu);

    // The controls beside the chart.
    m_controls = new QWidget(this);
    auto* left = new QVBoxLayout(m_controls);
    left->setContentsMargins(4, 4, 4, 4);
    QStringList kinds;
    // The order of the captions defines the kind indices used by Kind(), kFilters, kCountLabels
    // and the hk constants.
    for (const char* k : kHydrographKindCaptions) kinds << QString::fromLatin1(k);
    rgProgramChoice = new TRadioGroup(QStringLiteral("Data"), kinds, 1, m_controls);
    left->addWidget(rgProgramChoice);

    auto* countRow = new QHBoxLayout;
    adeCellCount = new TVezezDataEntry(m_controls);
    adeCellCount->SetDataType(dtInteger);
    // The count entry refuses values below 1.
    adeCellCount->Min = 1;
    adeCellCount->CheckMin = true;
    adeCellCount->SetText(QStringLiteral("1"));
    lblCount = new QLabel(QStringLiteral("Number of Cells"), m_controls);
    countRow->addWidget(adeCellCount);
    countRow->addWidget(lblCount, 1);
    left->addLayout(countRow);
    cbPlot = new QCheckBox(QStringLiteral("Plot immediately"), m_controls);
    left->addWidget(cbPlot);

    dgDataPoints = new TLumoDataGrid4(m_controls);
    dgDataPoints->SetColCount(4);
    // Two rows: the title row and one data row, filled with defaults by the constructor.
    dgDataPoints->SetRowCount(2);
    const char* pointTitles[] = {"Column", "Row", "Layer", "Plot"};
    for (int c = 0; c < 4; ++c) {
        dgDataPoints->SetCells(c, 0, QString::fromLatin1(pointTitles[c]));
        // Column, Row and Layer take integers of at least 1. Plot, set below, is a No/Yes combo
        // that accepts only those two values.
        if (c < 3) {
            dgDataPoints->Columns(c).Format = rcf4Integer;
            dgDataPoints->Columns(c).Min = 1;
            dgDataPoints->Columns(c).CheckMin = true;
        }
    }
    TLumoColumn4& plot = dgDataPoints->Columns(3);
    plot.PickList = {QStringLiteral("No"), QStringLiteral("Yes")};
    plot.ComboUsed = true;
    plot.LimitToList = true;
    // Applies the column formats, minimums and pick list set above; it must follow them.
    dgDataPoints->ApplyColumnLayout();
    // All four columns in the panel's width at the window's first size.
    dgDataPoints->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // The three cell grids do not share an order: each says its own.
    auto* order = new QLabel(QStringLiteral("Cell order: Column, Row, Layer"), m_controls);
    order->setObjectName(QStringLiteral("lblCellOrder"));
    left->addWidget(order);
    left->addWidget(dgDataPoints, 1);

    // Node grid starts with three columns (Node, Plot, Elevation) and hidden. rgProgramChoiceClick
    // reshapes it for the kinds that name places.
    dgDataNodes = new TLumoDataGrid4(m_controls);
    dgDataNodes->SetColCount(3);
    dgDataNodes->SetRowCount(2);
    dgDataNodes->SetCells(0, 0, QStringLiteral("Node"));
    dgDataNodes->SetCells(1, 0, QStringLiteral("Plot"));
    dgDataNodes->SetCells(2, 0, QStringLiteral("Elevation"));
    // Unlike dgDataPoints, this Plot combo does not set LimitToList.
    dgDataNodes->Columns(1).PickList = {QStringLiteral("No"), QStringLiteral("Yes")};
    dgDataNodes->Columns(1).ComboUsed = true;
    dgDataNodes->Columns(2).Format = rcf4Real;
    dgDataNodes->ApplyColumnLayout();
    dgDataNodes->setColumnWidth(0, 57);
    dgDataNodes->setColumnWidth(1, 48);
    dgDataNodes->setColumnWidth(2, 64);
    dgDataNodes->setVisible(false);
    left->addWidget(dgDataNodes, 1);

    rgPELIX = new TRadioGroup(QStringLiteral("PELIX Data"), {"Head", "Concentration"}, 1, m_controls);
    // PELIX starts on Concentration; VELDA, below, starts on Pressure.
    rgPELIX->SetItemIndex(1);
    left->addWidget(rgPELIX);
    rgVelda = new TRadioGroup(QStringLiteral("VELDA Data"),
                              {"Pressure", "Concentration", "Saturation", "Equivalent Head"}, 1, m_controls);
    rgVelda->SetItemIndex(0);
    left->addWidget(rgVelda);

    auto* entries = new QGridLayout;
    comboUnits = new QComboBox(m_controls);
    comboUnits->addItems({"sec", "min", "hour", "day", "week", "month", "year"});
    comboUnits->setToolTip(QStringLiteral("Time Units"));
    adeDensity = new TVezezDataEntry(m_controls);
    adeDensity->SetDataType(dtReal);
    adeDensity->SetText(QStringLiteral("999.73"));
    adeG = new TVezezDataEntry(m_controls);
    adeG->SetDataType(dtReal);
    adeG->SetText(QStringLiteral("9.80665"));
    // The default legend text is copied into the chart legend at the end of BuildControls.
    edExplanation = new QLineEdit(QStringLiteral("EXPLANATION"), m_controls);
    entries->addWidget(new QLabel(QStringLiteral("Time Units"), m_controls), 0, 0);
    entries->addWidget(comboUnits, 0, 1);
    entries->addWidget(new QLabel(QStringLiteral("Density of Water"), m_controls), 1, 0);
    entries->addWidget(adeDensity, 1, 1);
    entries->addWidget(new QLabel(QStringLiteral("Gravity"), m_controls), 2, 0);
    entries->addWidget(adeG, 2, 1);
    entries->addWidget(new QLabel(QStringLiteral("Legend Text"), m_controls), 3, 0);
    entries->addWidget(edExplanation, 3, 1);
    left->addLayout(entries);

    auto* buttons = new QGridLayout;
    btnRead = new QPushButton(QStringLiteral("Read"), m_controls);
    btnSave = new QPushButton(QStringLiteral("Save"), m_controls);
    btnPlotAll = new QPushButton(QStringLiteral("Plot All"), m_controls);
    btnPlotNone = new QPushButton(QStringLiteral("Plot None"), m_controls);
    btnClose = new QPushButton(QStringLiteral("Close"), m_controls);
    btnSave->setEnabled(false);
    buttons->addWidget(btnRead, 0, 0);
    buttons->addWidget(btnSave, 0, 1);
    buttons->addWidget(btnPlotAll, 1, 0);
    buttons->addWidget(btnPlotNone, 1, 1);
    buttons->addWidget(btnClose, 2, 1);
    left->addLayout(buttons);

    // Cancel stands apart: it is the one control that works while reading.
    auto* side = new QWidget(this);
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    // On a low screen the controls scroll rather than push the window off it.
    auto* scroll = new QScrollArea(side);
    scroll->setObjectName(QStringLiteral("controlsScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setWidget(m_controls);
    // With the horizontal bar turned off, the minimum width adds the vertical bar's width so the
    // controls are not clipped when that bar appears.
    scroll->setMinimumWidth(m_controls->sizeHint().width() + scroll->verticalScrollBar()->sizeHint().width());
    sideLayout->addWidget(scroll, 1);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), side);
    // Cancel starts disabled; its only effect is to set m_cancel.
    btnCancel->setEnabled(false);
    sideLayout->addWidget(btnCancel);

    RichEdit1 = new QPlainTextEdit(this);
    RichEdit1->setReadOnly(true);
    RichEdit1->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* chartAndTable = new QSplitter(Qt::Vertical, this);
    chartAndTable->addWidget(chartView);
    chartAndTable->addWidget(RichEdit1);
    // The chart takes three shares of the height for each share the text table gets.
    chartAndTable->setStretchFactor(0, 3);
    chartAndTable->setStretchFactor(1, 1);
    m_split = new QSplitter(Qt::Horizontal, this);
    m_split->addWidget(side);
    m_split->addWidget(chartAndTable);
    // Only the chart side grows when the window widens; the controls keep their width.
    m_split->setStretchFactor(1, 1);
    setCentralWidget(m_split);

    progressBar = new QProgressBar(this);
    progressBar->setRange(0, 1000);
    // The progress bar starts hidden; it is added with stretch so it spans the status bar.
    progressBar->setVisible(false);
    statusBar()->addPermanentWidget(progressBar, 1);

    // Wiring.
    auto run = [this](void (TfrmExtract::*handler)()) {
        // Same guarded wrapper as the menu actions, but returned as a plain callable for signals
        // and the OnClick and OnChange hooks.
        return [this, handler] { guarded(this, [this, handler] { (this->*handler)(); }); };
    };
    rgProgramChoice->OnClick = run(&TfrmExtract::rgProgramChoiceClick);
    rgPELIX->OnClick = run(&TfrmExtract::rgPELIXClick);
    rgVelda->OnClick = run(&TfrmExtract::rgVeldaClick);
    connect(btnRead, &QPushButton::clicked, this, run(&TfrmExtract::btnReadClick));
    connect(btnSave, &QPushButton::clicked, this, run(&TfrmExtract::btnSaveClick));
    // Cancel bypasses guarded and only sets the flag, so it can act while a read is running.
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { close(); });
    connect(btnPlotAll, &QPushButton::clicked, this, run(&TfrmExtract::btnPlotAllClick));
    connect(btnPlotNone, &QPushButton::clicked, this, run(&TfrmExtract::btnPlotNoneClick));
    // QComboBox::activated fires only on a user's choice, so the constructor's setCurrentIndex
    // does not raise the units message.
    connect(comboUnits, &QComboBox::activated, this, run(&TfrmExtract::comboUnitsChange));
    connect(edExplanation, &QLineEdit::textChanged, this, run(&TfrmExtract::edExplanationChange));
    adeCellCount->OnChange = run(&TfrmExtract::adeCellCountChange);
    dgDataPoints->OnSetEditText = [this](int col, int row, const QString&) {
        // col and row are captured by reference, which holds because guarded runs the lambda
        // before this handler returns.
        guarded(this, [&] { dgDataPointsSetEditText(col, row); });
    };
    dgDataNodes->OnSetEditText = [this](int col, int row, const QString&) {
        guarded(this, [&] { dgDataNodesSetEditText(col, row); });
    };
    // Leaving the node grid (not for one of its own cell editors), the
    // density or the gravity reads a VELDA file again.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // Walks the parent chain, so a cell editor inside a grid counts as inside that grid; a
        // null widget is never inside.
        auto inside = [](QWidget* w, QWidget* container) {
            for (; w; w = w->parentWidget())
                if (w == container) return true;
            return false;
        };
        // Triggers only when focus goes from inside a watched control to a widget outside it. When
        // focus leaves the application, now is null and nothing is re-read. The call is posted
        // with a zero timer so NodesExit runs after the focus change completes.
        for (QWidget* watched :
             {static_cast<QWidget*>(dgDataNodes), static_cast<QWidget*>(adeDensity), static_cast<QWidget*>(adeG)})
            if (inside(old, watched) && !inside(now, watched) && now)
                QTimer::singleShot(0, this, [this] { guarded(this, [this] { NodesExit(); }); });
    });

    m_commands->legendTitle().text = edExplanation->text();
    // Chart commands stay off while there is nothing to show.
    m_commands->setCommandsEnabled(false);
    resize(1100, 760);
}

QString TfrmExtract::OpenFilter() const
{
    const int kind = Kind();
    // A kind outside the table, such as -1 when nothing is picked, falls back to the first filter.
    return QString::fromLatin1(kFilters[kind >= 0 && kind <= hkTimeTable ? kind : 0]);
}

int TfrmExtract::Kind() const
{
    return rgProgramChoice->ItemIndex();
}

QString TfrmExtract::UnitText() const
{
    return comboUnits->currentText();
}

QString TfrmExtract::LeftTitle() const
{
    // The left title follows the kind. The TRANSIX and VELDA kinds take the caption of their own
    // option group, upper-cased.
    switch (Kind()) {
        case hkHeads:
            return QStringLiteral("HEAD OR DRAWDOWN");
        case hkMt3dObservations:
        case hkConcentrations:
            return QStringLiteral("CONCENTRATION");
        case hkTransix:
            return rgPELIX->ItemText().toUpper();
        case hkVelda0997:
        case hkVelda2D3D:
        case hkVelda21:
            return rgVelda->ItemText().toUpper();
        default:
            return QStringLiteral("VALUE");
    }
}

QString TfrmExtract::BottomTitle() const
{
    const int kind = Kind();
    // Only the VELDA kinds put the unit in the bottom title, for example "time (day)"; the other
    // kinds show "time".
    if (kind >= hkVelda0997 && kind <= hkVelda21) return "time (" + UnitText() + ")";
    return QStringLiteral("time");
}

void TfrmExtract::rgProgramChoiceClick()
{
    const int kind = Kind();
    // With no kind picked (-1), the titles, label and grids are left as they are.
    if (kind < 0) return;
    ChartHydExtractor.leftAxis().title = LeftTitle();
    ChartHydExtractor.bottomAxis().title = BottomTitle();
    ChartHydExtractor.repaint();
    lblCount->setText(QString::fromLatin1(kCountLabels[kind]));
    // Cell-based kinds show the column/row/layer grid; the kinds that name places (KELVO, Qx6,
    // time tables) show the node grid; the other kinds show neither.
    const bool cells = kind == hkHeads || kind == hkConcentrations;
    const bool nodes = kind == hkKelvo || kind == hkQx6 || kind == hkTimeTable;
    dgDataPoints->setVisible(cells);
    dgDataNodes->setVisible(nodes);
    if (nodes) {
        // Name-based kinds use two columns, name and Plot. The other kinds get back the Node, Plot
        // and Elevation layout, even while the grid is hidden.
        dgDataNodes->SetColCount(2);
        dgDataNodes->SetCells(0, 0, kind == hkKelvo ? QStringLiteral("Obs Name") : QStringLiteral("Series Name"));
        dgDataNodes->setColumnWidth(0, kind == hkKelvo ? 57 : 70);
    } else {
        dgDataNodes->SetColCount(3);
        dgDataNodes->SetCells(0, 0, QStringLiteral("Node"));
        dgDataNodes->SetCells(2, 0, QStringLiteral("Elevation"));
        dgDataNodes->Columns(2).Format = rcf4Real;
        dgDataNodes->setColumnWidth(0, 57);
        dgDataNodes->setColumnWidth(2, 64);
    }
    // Plot's title and pick list are set again after SetColCount so that both layouts have them.
    dgDataNodes->SetCells(1, 0, QStringLiteral("Plot"));
    dgDataNodes->Columns(1).PickList = {QStringLiteral("No"), QStringLiteral("Yes")};
    dgDataNodes->Columns(1).ComboUsed = true;
    dgDataNodes->ApplyColumnLayout();
    const bool velda = kind >= hkVelda0997 && kind <= hkVelda21;
    // Each disabled control is given the reason it is off.
    SetEnabledBecause(rgPELIX, kind == hkTransix, QStringLiteral("it applies to TRANSIX and PELIX observations only"));
    const QString veldaOnly = QStringLiteral("it applies to the VELDA kinds of data only");
    for (QWidget* control : std::initializer_list<QWidget*>{rgVelda, comboUnits, adeDensity, adeG})
        SetEnabledBecause(control, velda, veldaOnly);
}

void TfrmExtract::rgPELIXClick()
{
    // The title follows the choice whatever the kind, but the series visibility is applied again
    // only for TRANSIX.
    ChartHydExtractor.leftAxis().title = rgPELIX->ItemText().toUpper();
    if (Kind() == hkTransix) ApplyVisibility();
    ChartHydExtractor.repaint();
}

void TfrmExtract::rgVeldaClick()
{
    ChartHydExtractor.leftAxis().title = rgVelda->ItemText().toUpper();
    const int kind = Kind();
    if (kind >= hkVelda0997 && kind <= hkVelda21) ApplyVisibility();
    ChartHydExtractor.repaint();
}

void TfrmExtract::comboUnitsChange()
{
    ChartHydExtractor.bottomAxis().title = "time (" + UnitText() + ")";
    ChartHydExtractor.repaint();
    // Changing the unit only renames the axis; the values already read are not converted, so the
    // user is told to read again.
    AppPrompts().beep();
    AppPrompts().message(this, MessageKind::Information,
                         QStringLiteral("Read data from the file again to change the units in which the data is "
                                        "displayed"));
}

void TfrmExtract::edExplanationChange()
{
    m_commands->legendTitle().text = edExplanation->text();
    ChartHydExtractor.repaint();
}

bool TfrmExtract::CanClose()
{
    // Closing while reading stops the read first.
    if (m_reading) {
        // A close during a read only asks the read to stop and refuses this close.
        m_cancel = true;
        return false;
    }
    return true;
}

void TfrmExtract::RegisterBatchControls()
{
    BatchCommands& batch = Batch();
    // Batch open and save run the same handlers as the buttons, also through guarded.
    batch.open = [this] { guarded(this, [this] { btnReadClick(); }); };
    batch.save = [this] { guarded(this, [this] { btnSaveClick(); }); };
    batch.controls["rgProgramChoice"] = BatchRadio(rgProgramChoice);
    batch.controls["rgPELIX"] = BatchRadio(rgPELIX);
    batch.controls["rgVelda"] = BatchRadio(rgVelda);
    batch.controls["cbPlot"] = BatchCheck(cbPlot);
    batch.controls["comboUnits"] = BatchCombo(comboUnits, [this] { comboUnitsChange(); });
    batch.controls["adeCellCount"] = BatchDataEntry(adeCellCount);
    // Setting density or gravity from a script re-reads as leaving those fields does, through
    // NodesExit.
    batch.controls["adeDensity"] = BatchDataEntry(adeDensity, [this] { NodesExit(); });
    batch.controls["adeG"] = BatchDataEntry(adeG, [this] { NodesExit(); });
    batch.controls["edExplanation"] = BatchLineEdit(edExplanation);
    // Rows added by a grid row keep the count in step and get the defaults.
    batch.controls["dgDataPoints"] = BatchGridRow(dgDataPoints, [this] {
        // Row 0 holds titles, so a grid of 4 rows has 3 places. If adeCellCount then says 2,
        // SetRowCount(3) brings the count and both grids into step.
        const int rows = dgDataPoints->RowCount() - 1;
        if (rows != adeCellCount->Text().toInt()) SetRowCount(rows);
        ApplyVisibility();
    });
    batch.controls["dgDataNodes"] = BatchGridRow(dgDataNodes, [this] {
        ApplyVisibility();
        NodesExit();
    });
    // The cell-locations commands take the file name as their value.
    auto withFile = [this](void (TfrmExtract::*handler)()) {
        return [this, handler](const QString& file) -> QString {
            // With scripted prompts, the file name is queued for the handler's file dialog.
            // Otherwise the cast yields null and the handler asks as usual.
            if (auto* scripted = dynamic_cast<ScriptedPrompts*>(&AppPrompts())) scripted->queueFile(file);
            (this->*handler)();
            return {};
        };
    };
    batch.controls["ReadCellLocations"] = withFile(&TfrmExtract::ReadCellLocationsClick);
    batch.controls["SaveCellLocations"] = withFile(&TfrmExtract::SaveCellLocationsClick);
    batch.controls["FilterIndex"] = [this](const QString& value) -> QString {
        bool ok = false;
        const int index = value.toInt(&ok);
        // Filter numbers are 1-based; a non-number or a value below 1 returns this message and
        // leaves m_filterIndex unchanged.
        if (!ok || index < 1) return QStringLiteral("\"%1\" is not a filter number (1 is the first).").arg(value);
        SetFilterIndex(index);
        return {};
    };
    batch.controls["PlotAll"] = [this](const QString& value) -> QString {
        bool on;
        // A value ParseBatchBool cannot read is reported, and no series are changed.
        if (!ParseBatchBool(value, on)) return QStringLiteral("\"%1\" is neither true nor false.").arg(value);
        PlotAll(on);
        return {};
    };
}

}  // namespace quillon
