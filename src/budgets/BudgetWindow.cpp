/*
 * Reads one model's budget output into a TBudgetFile, lets the user pick a zone, a time step and
 * the In, Out and Net terms, and draws them as a bar chart or a time series. A read starts at the
 * Open command, a batch open or a dropped file, goes through ReadChosenFile and RunReader into a
 * new file object, and only then does ShowFile swap it into m_file. ShowFile then refills the zone
 * list through rgPlotTypeClick, and comboZoneChange fills the term lists before RebuildChart draws
 * from CurrentRequest. The data source radio index picks the file filter, the reader and the check
 * box captions, and Save writes the budgets as a tab-delimited table.
 */
#include "budgets/BudgetWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "budgets/ModelUnitsDialog.h"
#include "budgets/SelectDiscretizationDialog.h"
#include "budgets/reading/AquilexReader.h"
#include "budgets/reading/BudgetCsvReader.h"
#include "budgets/reading/BudgetExport.h"
#include "budgets/reading/ModelBudgetReaders.h"
#include "budgets/reading/SectabReader.h"
#include "budgets/reading/SourceSniff.h"
#include "chart/ChartCommands.h"
#include "chart/ChartView.h"
#include "common/AtomicFile.h"
#include "common/Errors.h"
#include "common/NumberText.h"
#include "common/TextUtil.h"
#include "ui/AppWindows.h"
#include "ui/FileFollower.h"
#include "ui/FollowFileCommand.h"
#include "ui/Guarded.h"
#include "ui/ProgressFeedback.h"
#include "ui/Prompts.h"
#include "ui/Settings.h"
#include "widgets/BatchControls.h"
#include "widgets/CheckListBox.h"
#include "widgets/RadioGroup.h"

namespace quillon {

namespace {

// Indexed by the data source radio index, so the order must follow the radio items. Each string
// alternates a caption and its patterns, separated by bars, and only the AQUILEX 6 entry adds a
// CSV choice.
const char* const kFilters[10] = {
    "Sectab Listing files (*.sxl, *.sxlst, *.sx.lst, .lst)|*.sxl;*.sxlst;*.sx.lst;*.lst|All Files (*.*)|*.*",
    "AQUILEX Listing files |*.lst;*.list;*.out;output.dat|All Files (*.*)|*.*",
    "AQUILEX Listing files |*.lst;*.list;*.out;output.dat|AQUILEX 6 budget CSV files (*.csv)|*.csv|All Files "
    "(*.*)|*.*",
    "TRANSIX or PELIX Listing files|*.out;Pelix.lst|All Files (*.*)|*.*",
    "VELDA Listing files (*.lst)|*.lst|All Files (*.*)|*.*",
    "VELDA Listing files (*.lst)|*.lst|All Files (*.*)|*.*",
    "MT3D Listing files(*.mls;*.out;output.mt3;*.m3d)|*.mls;*.out;output.mt3;*.m3d|All Files (*.*)|*.*",
    "Global flow balance (O.bal.*)|O.bal.*|All Files (*.*)|*.*",
    "MAREVA Listing files |*.lst;*.out;output.dat|All Files (*.*)|*.*",
    "BRISKA files |*.lst;*.out;output.dat|All Files (*.*)|*.*",
};

// Same index as kFilters. Used only in the Open and Save tooltips, which is why both AQUILEX
// entries and both VELDA entries carry the same name.
const char* const kSourceNames[10] = {"SECTAB", "AQUILEX", "AQUILEX", "PELIX",       "VELDA",
                                      "VELDA",  "MT3D",    "KORVA",   "MAREVA-2000", "BRISKA"};

// The export is plain text, so the save dialog offers .txt first and any file second.
const char* const kSaveFilter = "text files (*.txt)|*.txt|All files (*.*)|*.*";

// Kept as functions because rgDataSourceClick puts these captions back before a source such as
// VELDA renames the In and Out boxes.
QString InCaption()
{
    return QStringLiteral("\"In\" Budget Items");
}
QString OutCaption()
{
    return QStringLiteral("\"Out\" Budget Items");
}

}  // namespace

// The chart model is reached through chartView, so chartView is created before chartSECTAB is
// bound to its model.
TfrmSectabReader::TfrmSectabReader(QWidget* parent)
    : TMyForm(QStringLiteral("Quillon Water Budgets: Water and solute budgets for numerical models"), 350, parent),
      chartView(new ChartView(this)),
      chartSECTAB(chartView->model())
{
    setObjectName(QStringLiteral("frmSectabReader"));
    BuildControls();
    // Created after the controls and kept for the window's life. The SECTAB reader's
    // discretization question reuses it on every read.
    frmSelectDiscretization = new TfrmSelectDiscretization(this);
    // Runs after BuildControls because every batch entry captures a control pointer that must
    // already exist.
    RegisterBatchControls();
    // The source handler is called directly, so captions, panels and tooltips are set for the
    // first source before any file is opened.
    rgDataSource->SetItemIndex(0);
    rgDataSourceClick();
}

TfrmSectabReader::~TfrmSectabReader() = default;

void TfrmSectabReader::BuildControls()
{
    chartSECTAB.addTitle(QStringLiteral("SECTAB Data"));
    chartSECTAB.leftAxis().valueFormat = QStringLiteral("#,##0.###,###,###");
    // Clicking a bar or a point shows its label as a tip.
    chartSECTAB.marksTip = true;

    // These options hand the chart commands the window's own hooks: the menu merge after docking
    // and the colour store after formatting.
    ChartCommandsOptions options;
    options.editorTitle = QStringLiteral("Editing Budget Plot");
    options.drawingCreatedSeries = [] { return false; };
    options.afterToolbarDock = [this] { MergeSharedMenu(); };
    // Colours and symbols the user gives a series stay with its title.
    options.afterFormat = [this] { StoreSeriesProperties(); };
    m_commands = new ChartCommands(this, chartSECTAB, *chartView, options);

    // Menus: File (Open, Save, print entries, Exit), Configure, dock item, Help.
    QAction* open = new QAction(QStringLiteral("&Open"), this);
    QAction* save = new QAction(QStringLiteral("&Save"), this);
    open->setShortcut(QKeySequence::Open);
    save->setShortcut(QKeySequence::Save);
    RecentFilesMenu()->menuAction()->setVisible(true);
    m_fileMenu->insertAction(m_exitAction, open);
    m_fileMenu->insertAction(m_exitAction, save);
    m_fileMenu->insertSeparator(m_exitAction);
    // Open, Save and their separator were each inserted before Exit, so the follow command lands
    // after that separator and still before Exit.
    BuildFollow();
    m_commands->addFileMenuItems(m_fileMenu);
    m_fileMenu->addSeparator();
    // The compare command asks this window both for the shown run and for each compared file, so
    // both are drawn with the same choices.
    m_compare = std::make_unique<CompareFiles>(this, chartSECTAB, BatchName());
    m_compare->readRun = [this](const QString& fileName) { return ComparedRunOf(fileName); };
    m_compare->firstFile = [this] { return m_fileRead ? m_fileName : QString(); };
    // Builds on a scratch chart with a copy of the stored properties, so drawing the first run for
    // comparison changes neither the shown chart nor the stored colours.
    m_compare->firstRun = [this] {
        ChartModel scratch;
        std::vector<TLineStoredProperties> stored = m_storedProperties;
        BuildBudgetChart(scratch, m_file->Budgets, CurrentRequest(), stored);
        return SeriesOfChart(scratch);
    };
    m_compare->addMenuItems(m_fileMenu);
    // Exit is taken out and added again so it ends the File menu, after the print and compare
    // entries.
    m_fileMenu->removeAction(m_exitAction);
    m_fileMenu->addSeparator();
    m_fileMenu->addAction(m_exitAction);
    // Help is taken off the bar and added back at the end, so it follows the Configure and dock
    // menus.
    menuBar()->removeAction(m_helpMenu->menuAction());
    m_commands->addConfigureMenu(menuBar());
    m_commands->addValuesToIgnore(BatchName());
    m_commands->addTimeAxis(BatchName());
    m_commands->addStressPeriodLines(BatchName());
    m_commands->addDockMenuItem(menuBar());
    menuBar()->addMenu(m_helpMenu);
    connect(open, &QAction::triggered, this, [this] { guarded(this, [this] { btnReadClick(); }); });
    connect(save, &QAction::triggered, this, [this] { guarded(this, [this] { btnSaveClick(); }); });
    // Stays off until ShowFile enables it through SetChartCommandsEnabled, since saving needs a
    // file read.
    save->setEnabled(false);

    // Controls under the chart.
    auto* controls = new QWidget(this);
    auto* row = new QHBoxLayout(controls);
    row->setContentsMargins(4, 2, 4, 2);

    // The item order must match the index order used by kFilters, kSourceNames and the ds
    // constants in the switches below.
    rgDataSource = new TRadioGroup(QStringLiteral("Read Data From"),
                                   {"SECTAB", "AQUILEX", "AQUILEX 6", "PELIX or TRANSIX", "VELDA 09.97", "VELDA",
                                    "MT3D", "KORVA", "MAREVA-2000", "BRISKA"},
                                   2, controls);
    row->addWidget(rgDataSource);

    auto* middle = new QVBoxLayout;
    comboZone = new QComboBox(controls);
    comboZone->setToolTip(QStringLiteral("Zone to plot"));
    comboZone->setMinimumContentsLength(18);
    comboTimeStep = new QComboBox(controls);
    comboTimeStep->setToolTip(QStringLiteral("Stress period and time step to plot"));
    comboTimeStep->setMinimumContentsLength(18);
    rgPlotType =
        new TRadioGroup(QStringLiteral("Plot Type"),
                        {"Plot bar chart of one time step and zone", "Plot time series of one zone"}, 1, controls);
    // Time series is the default plot type, which also keeps the time step combo disabled until
    // the bar chart is chosen.
    rgPlotType->SetItemIndex(1);
    middle->addWidget(new QLabel(QStringLiteral("Zone"), controls));
    middle->addWidget(comboZone);
    middle->addWidget(new QLabel(QStringLiteral("Stress period and time step"), controls));
    middle->addWidget(comboTimeStep);
    middle->addWidget(rgPlotType);
    cbDecay = new QCheckBox(QStringLiteral("Source-Term Decay"), controls);
    cbStoredMass = new QCheckBox(QStringLiteral("Stored Mass"), controls);
    cbInOut = new QCheckBox(QStringLiteral("IN - OUT"), controls);
    cbDiscrepancy = new QCheckBox(QStringLiteral("Percent Discrepancy"), controls);
    cbDiscrepancy->setToolTip(QStringLiteral("Percent Discrepancy should normally be less than 1%"));
    for (QCheckBox* cb : {cbDecay, cbStoredMass, cbInOut, cbDiscrepancy}) middle->addWidget(cb);
    middle->addStretch();
    row->addLayout(middle);

    // Each side gets an "all" box that starts checked and a check list that takes the panel's
    // spare height. Both are returned through references so the window keeps their pointers.
    auto makePanel = [controls](const QString& caption, QCheckBox*& all, TCheckListBox*& list) {
        auto* panel = new QWidget(controls);
        auto* v = new QVBoxLayout(panel);
        v->setContentsMargins(0, 0, 0, 0);
        all = new QCheckBox(caption, panel);
        all->setChecked(true);
        list = new TCheckListBox(panel);
        v->addWidget(all);
        v->addWidget(list, 1);
        return panel;
    };
    // The panels go in the order Net, In, Out. LayoutItemPanels sizes them by that position, and
    // gives the first one no room outside VELDA.
    m_itemSplitter = new QSplitter(Qt::Horizontal, controls);
    m_itemSplitter->setHandleWidth(3);
    m_netPanel = makePanel(QStringLiteral("\"Net\" Budget Items"), cbNet, clbNet);
    m_inPanel = makePanel(InCaption(), cbIn, clbIn);
    m_outPanel = makePanel(OutCaption(), cbOut, clbOut);
    m_itemSplitter->addWidget(m_netPanel);
    m_itemSplitter->addWidget(m_inPanel);
    m_itemSplitter->addWidget(m_outPanel);
    row->addWidget(m_itemSplitter, 1);

    auto* buttons = new QVBoxLayout;
    btnOpen = new QPushButton(QStringLiteral("Open"), controls);
    btnSave = new QPushButton(QStringLiteral("Save"), controls);
    btnClose = new QPushButton(QStringLiteral("Close"), controls);
    btnSave->setEnabled(false);
    buttons->addWidget(btnOpen);
    buttons->addWidget(btnSave);
    buttons->addStretch();
    buttons->addWidget(btnClose);
    row->addLayout(buttons);

    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(chartView);
    split->addWidget(controls);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    setCentralWidget(split);

    // Nothing can be picked until a file is shown, and ShowFile enables these again.
    for (TCheckListBox* l : {clbIn, clbOut, clbNet}) l->setEnabled(false);
    comboZone->setEnabled(false);

    // Turns a member function pointer into a slot that runs the handler inside guarded, so every
    // control below is handled the same way.
    auto run = [this](auto handler) {
        return [this, handler] { guarded(this, [this, handler] { (this->*handler)(); }); };
    };
    rgDataSource->OnClick = run(&TfrmSectabReader::rgDataSourceClick);
    rgPlotType->OnClick = run(&TfrmSectabReader::rgPlotTypeClick);
    connect(btnOpen, &QPushButton::clicked, this, run(&TfrmSectabReader::btnReadClick));
    connect(btnSave, &QPushButton::clicked, this, run(&TfrmSectabReader::btnSaveClick));
    connect(btnClose, &QPushButton::clicked, this, [this] { close(); });
    // QComboBox::activated fires only on a user's choice, so refilling or setting the combos in
    // code does not redraw the chart again and again.
    connect(comboZone, &QComboBox::activated, this, run(&TfrmSectabReader::comboZoneChange));
    connect(comboTimeStep, &QComboBox::activated, this, run(&TfrmSectabReader::RebuildChart));
    for (QCheckBox* cb : {cbDecay, cbStoredMass, cbInOut, cbDiscrepancy})
        connect(cb, &QCheckBox::clicked, this, run(&TfrmSectabReader::RebuildChart));
    const std::pair<QCheckBox*, TCheckListBox*> lists[] = {{cbIn, clbIn}, {cbOut, clbOut}, {cbNet, clbNet}};
    // all and list are copied into each slot, so the inner lambda's reference capture reads the
    // slot's own copies while it runs.
    for (auto [all, list] : lists) {
        connect(all, &QCheckBox::clicked, this, [this, all, list] { guarded(this, [&] { AllBoxClick(all, list); }); });
        list->OnClickCheck = [this](int) { guarded(this, [this] { RebuildChart(); }); };
    }
    // Kept so SetChartCommandsEnabled can switch the menu Save along with the button, and that
    // function checks it for null first.
    m_saveAction = save;

    SetChartCommandsEnabled(false);
    resize(1000, 760);
}

void TfrmSectabReader::AboutClick()
{
    // Does nothing when no About form was given to the window.
    if (!frmAbout) return;
    frmAbout->show();
    frmAbout->raise();
}

void TfrmSectabReader::SetChartCommandsEnabled(bool enabled)
{
    m_commands->setCommandsEnabled(enabled);
    btnSave->setEnabled(enabled);
    if (m_saveAction) m_saveAction->setEnabled(enabled);
}

void TfrmSectabReader::RegisterBatchControls()
{
    BatchCommands& batch = Batch();
    batch.open = [this] { guarded(this, [this] { btnReadClick(); }); };
    batch.save = [this] { guarded(this, [this] { btnSaveClick(); }); };
    // Check boxes and radio groups run their own handlers as for a click.
    batch.controls["rgDataSource"] = BatchRadio(rgDataSource);
    batch.controls["rgPlotType"] = BatchRadio(rgPlotType);
    batch.controls["comboZone"] = BatchCombo(comboZone, [this] { comboZoneChange(); });
    batch.controls["comboTimeStep"] = BatchCombo(comboTimeStep, [this] { RebuildChart(); });
    const std::pair<const char*, QCheckBox*> boxes[] = {{"cbDecay", cbDecay}, {"cbStoredMass", cbStoredMass},
                                                        {"cbInOut", cbInOut}, {"cbDiscrepancy", cbDiscrepancy},
                                                        {"cbIn", cbIn},       {"cbOut", cbOut},
                                                        {"cbNet", cbNet}};
    for (auto [name, box] : boxes) batch.controls[name] = BatchCheck(box);
    batch.controls["clbIn"] = BatchCheckList(clbIn, [this] { RebuildChart(); });
    batch.controls["clbOut"] = BatchCheckList(clbOut, [this] { RebuildChart(); });
    batch.controls["clbNet"] = BatchCheckList(clbNet, [this] { RebuildChart(); });
}

void TfrmSectabReader::rgDataSourceClick()
{
    // A radio group with nothing chosen gives -1, and clamping it to 0 keeps the table lookups
    // below in range.
    const int source = std::max(0, rgDataSource->ItemIndex());
    const QString name = QString::fromLatin1(kSourceNames[source]);
    btnOpen->setToolTip("Open " + name + " file");
    btnSave->setToolTip("Save " + name + " data in tab-delimited format");
    cbIn->setText(InCaption());
    cbOut->setText(OutCaption());

    auto set = [](QCheckBox* cb, const QString& caption, bool enabled, bool checked) {
        cb->setText(caption);
        cb->setEnabled(enabled);
        cb->setChecked(checked);
    };
    const QString decay = QStringLiteral("Source-Term Decay"), stored = QStringLiteral("Stored Mass");
    const QString discrepancy = QStringLiteral("Percent Discrepancy");
    bool outShown = true;
    QString leftTitle;
    set(cbDecay, decay, false, false);
    set(cbStoredMass, stored, false, false);
    // Each case sets the caption, enabled state and tick of the IN - OUT and discrepancy boxes.
    // The captions later reach the chart and the saved table through CurrentRequest and
    // btnSaveClick.
    switch (source) {
        case dsPelix:
            set(cbDecay, decay, true, true);
            set(cbStoredMass, stored, true, true);
            set(cbInOut, QStringLiteral("Residual"), true, true);
            set(cbDiscrepancy, discrepancy, true, true);
            break;
        // Old VELDA and KORVA listings have a single list of terms, so the Out side is hidden and
        // the In box is renamed.
        case dsVeldaOld:
            set(cbInOut, QStringLiteral("IN - OUT"), false, false);
            set(cbDiscrepancy, discrepancy, false, false);
            outShown = false;
            cbIn->setText(QStringLiteral("Budget Items"));
            leftTitle = QStringLiteral("DECREASE(-) / INCREASE(+)");
            break;
        case dsVelda:
            set(cbInOut, QStringLiteral("IN - OUT"), true, true);
            set(cbDiscrepancy, discrepancy, true, true);
            cbIn->setText(QStringLiteral("\"+\" Budget Items"));
            cbOut->setText(QStringLiteral("\"-\" Budget Items"));
            leftTitle = QStringLiteral("DECREASE(-) / INCREASE(+)");
            break;
        case dsMt3d:
            set(cbInOut, QStringLiteral("NET (IN - OUT)"), true, true);
            set(cbDiscrepancy, discrepancy, true, true);
            break;
        case dsKorva:
            set(cbInOut, QStringLiteral("Residual Imbalance"), false, false);
            set(cbDiscrepancy, QStringLiteral("Fractional Imbalance"), true, true);
            outShown = false;
            cbIn->setText(QStringLiteral("Budget Items"));
            break;
        case dsBriska:
            set(cbInOut, QStringLiteral("BUDGET ERROR"), true, true);
            set(cbDiscrepancy, discrepancy, true, true);
            break;
        default:  // SECTAB, AQUILEX, AQUILEX 6, MAREVA-2000
            set(cbInOut, QStringLiteral("IN - OUT"), true, true);
            set(cbDiscrepancy, discrepancy, true, true);
            break;
    }
    cbOut->setVisible(outShown);
    if (!outShown) {
        // Hidden and unticked, entries included: the next source that shows
        // the Out side starts with nothing of it drawn, as its box says.
        cbOut->setChecked(false);
        clbOut->SetAllChecked(false);
    }
    m_outPanel->setVisible(outShown);
    // Kept as well as set on the axis because CurrentRequest passes it on to BuildBudgetChart.
    m_leftTitle = leftTitle;
    chartSECTAB.leftAxis().title = leftTitle;
    // Runs after the switch because the Net panel and the vertical layout depend on the source
    // just chosen.
    LayoutItemPanels();
    // A file already read is drawn again under the new source's captions and shown sides, without
    // being read again.
    if (m_fileRead) RebuildChart();
}

bool TfrmSectabReader::OutSideShown() const
{
    // isVisibleTo asks whether the panel would show within this window, so the answer holds while
    // the window itself is hidden, as it can be during a batch run.
    return m_outPanel->isVisibleTo(const_cast<TfrmSectabReader*>(this));
}
bool TfrmSectabReader::NetSideShown() const
{
    return m_netPanel->isVisibleTo(const_cast<TfrmSectabReader*>(this));
}

// Only VELDA shows the Net panel, and there the three lists are stacked.
void TfrmSectabReader::LayoutItemPanels()
{
    const bool velda = rgDataSource->ItemIndex() == dsVelda;
    m_netPanel->setVisible(velda);
    m_itemSplitter->setOrientation(velda ? Qt::Vertical : Qt::Horizontal);
    // The minimums cover a splitter that has not been laid out yet. A height of 100 gives 33, 33
    // and 34, and the last share takes the remainder.
    const int total = velda ? std::max(90, m_itemSplitter->height()) : std::max(200, m_itemSplitter->width());
    if (velda)
        m_itemSplitter->setSizes({total / 3, total / 3, total - 2 * (total / 3)});
    else
        m_itemSplitter->setSizes({0, total / 2, total - total / 2});
}

void TfrmSectabReader::btnReadClick()
{
    const int source = std::max(0, rgDataSource->ItemIndex());
    // The last folder this window read from, between runs too.
    const QString initial =
        m_fileName.isEmpty() ? ReadSetting(objectName() + QStringLiteral("/lastFolder")).toString() : m_fileName;
    const FileChoice choice =
        AppPrompts().openFile(this, QStringLiteral("Open"), QString::fromLatin1(kFilters[source]), 1, initial);
    if (choice.fileName.isEmpty()) return;
    // FileOpened runs only when budgets were found.
    if (ReadChosenFile(choice.fileName)) {
        FileOpened(choice.fileName);
        return;
    }
    // Nothing found is no success: say so, and offer the kind the file looks like.
    const QStringList sources = rgDataSource->Items();
    // Looks for another source the file matches, given the one chosen. A negative result means no
    // other kind fits, and then only the warning is shown.
    const int other = SniffOtherBudgetSource(choice.fileName.toStdString(), source);
    QString text = NothingFoundText(choice.fileName);
    if (other >= 0) text += QStringLiteral(" It looks like a file of the kind \"%1\".").arg(sources.value(other));
    AppPrompts().message(this, MessageKind::Warning, text);
    if (other >= 0 &&
        AppPrompts().question(this, QStringLiteral("Read it as \"%1\" instead?").arg(sources.value(other)))) {
        // Switching the radio before the second read makes RunReader choose the other reader.
        rgDataSource->SetItemIndex(other);
        ReadChosenFile(choice.fileName);
    }
}

QString TfrmSectabReader::NothingFoundText(const QString& fileName) const
{
    // Names the source as the radio shows it and gives the path with the platform's separators.
    return QStringLiteral("No budgets of the kind \"%1\" were found in \"%2\".")
        .arg(rgDataSource->Items().value(std::max(0, rgDataSource->ItemIndex())), QDir::toNativeSeparators(fileName));
}

bool TfrmSectabReader::OpenDroppedFile(const QString& fileName)
{
    // Dropped, opened by Open Any or from Recent Files: a file without
    // budgets is said to be so (the Open command also offers another kind).
    const bool found = ReadChosenFile(fileName);
    // Unlike the Open command, this path offers no other kind of file.
    if (found)
        FileOpened(fileName);
    else
        AppPrompts().message(this, MessageKind::Warning, NothingFoundText(fileName));
    return found;
}

bool TfrmSectabReader::ReadChosenFile(const QString& fileName)
{
    WaitCursor wait;
    // A read replaces m_file, and following works on offsets into the file shown, so following
    // stops first.
    m_follow->stop();  // a file opened anew is no longer followed
    // The file is read beside the one shown, so that a cancelled read gives
    // the window back as it was.
    auto next = std::make_unique<TBudgetFile>();
    // m_readWhole stays false unless the read ends without error. m_readGlance records the file as
    // it was when the read began, so the follow command can tell later whether it has changed
    // since.
    m_readWhole = false;
    m_readGlance = LookAtFollowedFile(fileName);
    try {
        RunReader(*next, fileName);
    } catch (const ECancelled&) {
        // m_file, m_fileName and the chart are untouched. The exception is thrown again so the
        // caller's handler ends the command.
        statusBar()->showMessage(
            m_fileRead ? QStringLiteral("Reading \"%1\" was cancelled; \"%2\" is shown as before.")
                             .arg(QFileInfo(fileName).fileName(), QFileInfo(m_fileName).fileName())
                       : QStringLiteral("Reading \"%1\" was cancelled.").arg(QFileInfo(fileName).fileName()));
        throw;
    } catch (...) {
        // Whatever was read before the error is listed, with every printed term.
        DistinguishRepeatedNames(next->Budgets);
        try {
            ShowFile(std::move(next), fileName);
        } catch (...) {
            // The read's own error is the one to report.
        }
        throw;
    }
    // The budgets shown from here on live in next's memory, now owned by m_file.
    ShowFile(std::move(next), fileName);
    m_readWhole = true;
    // A read that finds no budgets still replaces the file shown, but reports false.
    return !m_file->Budgets.empty();
}

void TfrmSectabReader::FindPeriodStarts()
{
    // Where the stress periods start, for the time series.
    std::vector<TPeriodTime> times;
    times.reserve(m_file->Budgets.size());
    for (const auto& budget : m_file->Budgets) {
        double t = 0;
        // Budgets whose time does not parse as a number are left out of the period starts. Each
        // entry's last field is left as NaN.
        if (TryModelStrToFloat(budget->Time, t))
            times.push_back(
                {t, budget->StressPeriodNumber(), budget->TimeStepNumber(), std::numeric_limits<double>::quiet_NaN()});
    }
    m_periodStarts = StressPeriodStarts(times);
}

void TfrmSectabReader::ShowFile(std::unique_ptr<TBudgetFile> file, const QString& fileName)
{
    // The previous file and all the budgets pointing into it are freed here, so nothing may keep a
    // TBudget pointer across this call.
    m_file = std::move(file);
    m_fileRead = true;
    m_fileName = fileName;
    setWindowTitle("Quillon: " + fileName);
    statusBar()->clearMessage();
    m_commands->setTimeFile(fileName, QString::fromStdString(m_file->TimeUnit));
    FindPeriodStarts();
    SetChartCommandsEnabled(true);
    for (TCheckListBox* l : {clbIn, clbOut, clbNet}) l->setEnabled(true);
    comboZone->setEnabled(true);
    m_commands->legendTitle().wanted = true;
    // Resets the axes and clears the marked points, because indexes and zoom from the last file
    // have no meaning for this one.
    chartSECTAB.resetAxes();  // a new file: every point, no zoom history
    m_markedPoints.Clear();
    // Refills the zone list and, through comboZoneChange, the term lists, then draws the chart.
    rgPlotTypeClick();
}

void TfrmSectabReader::RunReader(TBudgetFile& file, const QString& fileName)
{
    const int source = std::max(0, rgDataSource->ItemIndex());
    const std::string path = fileName.toStdString();
    ProgressFeedback progress(this, QStringLiteral("Reading %1").arg(QFileInfo(fileName).fileName()));
    const Feedback* feedback = progress.feedback();
    // Asked only when a reader needs the model's time unit and finds none in the file.
    const TTimeUnitQuery askTimeUnit = [this] { return AskModelTimeUnit(this).toStdString(); };
    // The progress object lives only for this read: the line reader gives it
    // back on every path out, also when the read fails or is cancelled.
    TScopedSearchFeedback searchFeedback(file.LineReader, feedback);
    // The newest flow model's budget files are known by their header.
    if (source == dsAquilex6 && IsAquilexBudgetCsvFile(path)) {
        file.LineReader.OpenFile(path, feedback);
        ReadAquilexBudgetCsv(file, askTimeUnit);
        progress.throwIfCancelled();
        return;
    }
    // The flow-model readers index their own filtered copy.
    if (source != dsAquilex && source != dsAquilex6 && source != dsMareva) file.LineReader.OpenFile(path, feedback);
    switch (source) {
        case dsSectab: {
            // The SECTAB reader gets no file name when the dialog is cancelled or its
            // discretization cannot be read.
            const TDiscretizationFileQuery askDis = [this]() -> std::optional<std::string> {
                if (AppPrompts().execDialog(*frmSelectDiscretization) != QDialog::Accepted) return std::nullopt;
                if (!frmSelectDiscretization->ReadDiscretization()) return std::nullopt;
                return frmSelectDiscretization->FileName().toStdString();
            };
            const std::string problem = ReadSectabListing(file, askDis);
            // A non-empty result is a problem the SECTAB reader found. The budgets it did read are
            // still returned and shown.
            if (!problem.empty()) {
                AppPrompts().beep();
                AppPrompts().message(this, MessageKind::Error, QString::fromStdString(problem));
            }
            break;
        }
        case dsAquilex:
            ReadAquilexListing(file, path, kAquilexMarker, askTimeUnit, feedback);
            break;
        case dsAquilex6:
            ReadAquilexListing(file, path, kAquilex6Marker, askTimeUnit, feedback);
            break;
        case dsPelix:
            ReadPelixListing(file);
            break;
        case dsVeldaOld:
            ReadVeldaOldListing(file);
            break;
        case dsVelda:
            ReadVeldaListing(file);
            break;
        case dsMt3d:
            ReadMt3dListing(file);
            break;
        case dsKorva:
            ReadKorvaBalance(file);
            break;
        case dsMareva:
            ReadMarevaListing(file, path, askTimeUnit, feedback);
            break;
        case dsBriska:
            ReadBriskaListing(file);
            break;
    }
    // Called after every reader, before the cancel check.
    file.Arena.DropSpare();
    // Cancel pressed while a question was shown: the read went on to its
    // end, but the user asked for the file before.
    progress.throwIfCancelled();
}

void TfrmSectabReader::rgPlotTypeClick()
{
    // Refilled from the file's budgets each time, so the zone list always matches m_file, and the
    // first zone is chosen.
    comboZone->clear();
    for (const std::string& zone : BudgetZones(m_file->Budgets)) comboZone->addItem(QString::fromStdString(zone));
    if (comboZone->count() > 0) comboZone->setCurrentIndex(0);
    // Only the bar chart (index 0) shows a single time step, so only then can one be picked.
    comboTimeStep->setEnabled(rgPlotType->ItemIndex() == 0);
    comboZoneChange();
}

void TfrmSectabReader::comboZoneChange()
{
    WaitCursor wait;
    // Every list is rebuilt from the chosen title, so ticks on single entries do not carry over to
    // another zone.
    comboTimeStep->clear();
    for (TCheckListBox* l : {clbIn, clbOut, clbNet}) l->Clear();
    const QString zone = comboZone->currentText();
    if (comboZone->currentIndex() >= 0) {
        const std::string title = zone.toStdString();
        QStringList captions;
        // Time steps are listed in the file's budget order for the budgets whose title matches the
        // zone.
        for (const auto& b : m_file->Budgets)
            if (b->Title == title) captions << QString::fromStdString(b->TimeStepCaption());
        comboTimeStep->addItems(captions);
        const std::pair<TCheckListBox*, TBudgetItemList TBudget::*> sides[] = {
            {clbIn, &TBudget::InItems}, {clbOut, &TBudget::OutItems}, {clbNet, &TBudget::NetItems}};
        for (const auto& [list, items] : sides)
            for (const std::string& name : ZoneItemNames(m_file->Budgets, title, items))
                list->AddItem(QString::fromStdString(name));
        if (comboTimeStep->count() > 0) comboTimeStep->setCurrentIndex(0);
    }
    // Each list is then ticked as its "all" box says. With the box clear, a new zone starts with
    // nothing of that side drawn.
    clbIn->SetAllChecked(cbIn->isChecked());
    clbOut->SetAllChecked(cbOut->isChecked());
    clbNet->SetAllChecked(cbNet->isChecked());
    RebuildChart();
}

void TfrmSectabReader::AllBoxClick(QCheckBox* all, TCheckListBox* list)
{
    list->SetAllChecked(all->isChecked());
    RebuildChart();
}

BudgetChartRequest TfrmSectabReader::CurrentRequest() const
{
    BudgetChartRequest r;
    r.dataSource = std::max(0, rgDataSource->ItemIndex());
    r.plotType = rgPlotType->ItemIndex();
    // With no zone chosen the zone is sent empty, not as the combo's leftover text.
    r.zone = comboZone->currentIndex() >= 0 ? comboZone->currentText() : QString();
    r.timeStep = comboTimeStep->currentText();
    auto checked = [](const TCheckListBox* list) {
        QStringList names;
        for (int i = 0; i < list->Count(); ++i)
            if (list->Checked(i)) names << list->Items(i);
        return names;
    };
    r.inItems = checked(clbIn);
    r.outItems = checked(clbOut);
    r.netItems = checked(clbNet);
    r.outShown = OutSideShown();
    r.netShown = NetSideShown();
    r.decay = cbDecay->isChecked();
    r.storedMass = cbStoredMass->isChecked();
    r.inOut = cbInOut->isChecked();
    r.discrepancy = cbDiscrepancy->isChecked();
    // The captions go with the request, so the chart's series carry the wording of the source
    // chosen.
    r.decayCaption = cbDecay->text();
    r.storedMassCaption = cbStoredMass->text();
    r.inOutCaption = cbInOut->text();
    r.discrepancyCaption = cbDiscrepancy->text();
    r.timeUnit = QString::fromStdString(m_file->TimeUnit);
    r.leftTitle = m_leftTitle;
    r.fileName = m_fileName.isEmpty() ? QString() : QFileInfo(m_fileName).fileName();
    return r;
}

void TfrmSectabReader::RebuildChart()
{
    // Handlers that fire during a build would start another one, so a build already running is
    // left to finish.
    if (m_rebuilding) return;
    m_rebuilding = true;
    // The guard clears the flag on every way out, including an exception thrown by the build.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_rebuilding};
    const BudgetChartRequest request = CurrentRequest();
    const bool built =
        BuildBudgetChart(chartSECTAB, m_file->Budgets, request, m_storedProperties, [this](ChartSeries& s) {
            // Mark text is blanked for every point the user has not clicked, so only toggled
            // points show a label.
            if (s.marksVisible)
                s.onGetMarkText = [this](int index, QString& text) {
                    if (m_markedPoints.IndexOf(index) < 0) text.clear();
                };
            s.onClick = [this](int index, const ChartMouse&) { ToggleMarkedPoint(index); };
        });
    // Stress period lines belong to a time axis, so a bar chart gets an empty list.
    m_commands->setStressPeriods(request.plotType == 1 ? m_periodStarts : std::vector<TPeriodStart>());
    // The compared files drawn with the same choices (time series only).
    if (m_compare && built && request.plotType == 1)
        m_compare->refresh();
    else if (m_compare && !m_compare->runs().empty())
        statusBar()->showMessage(QStringLiteral("The files compared are drawn with the time series."));
    // A false result from the build means no plot type is chosen, and the message says so.
    if (!built) AppPrompts().message(this, MessageKind::Information, QStringLiteral("No plot type selected"));
}

std::vector<ComparedSeries> TfrmSectabReader::ComparedRunOf(const QString& fileName)
{
    // Compared files are read once and kept by name. Later redraws reuse the budgets already read.
    auto& file = m_comparedFiles[fileName];
    if (!file) {
        auto read = std::make_unique<TBudgetFile>();
        // Uses the current data source, so a compared file is read as the same kind as the one
        // shown.
        RunReader(*read, fileName);
        file = std::move(read);
    }
    // Files no longer compared are let go.
    std::erase_if(m_comparedFiles,
                  [&](const auto& held) { return held.first != fileName && !m_compare->compares(held.first); });
    ChartModel scratch;
    std::vector<TLineStoredProperties> stored = m_storedProperties;
    const BudgetChartRequest request = CurrentRequest();
    // Only time series are compared. A bar chart returns no series, though the file is still read
    // and held.
    if (request.plotType != 1) return {};
    BuildBudgetChart(scratch, file->Budgets, request, stored);
    return SeriesOfChart(scratch);
}

void TfrmSectabReader::ToggleMarkedPoint(int index)
{
    // A point's index is added when absent and removed when present, so a second click hides its
    // label again.
    const int at = m_markedPoints.IndexOf(index);
    if (at < 0)
        m_markedPoints.Add(index);
    else
        m_markedPoints.Delete(at);
    chartSECTAB.repaint();
}

void TfrmSectabReader::StoreSeriesProperties()
{
    // Only line series have stored properties. Entries are matched by title, so a colour follows
    // its term from one zone or file to the next.
    for (int i = 0; i < chartSECTAB.seriesCount(); ++i) {
        const ChartSeries& s = chartSECTAB.series(i);
        if (s.kind() != SeriesKind::Line) continue;
        for (TLineStoredProperties& p : m_storedProperties)
            if (p.Title == s.title) {
                // Once a colour differs from the stored one, the entry is marked as the user's
                // choice. The flag is never cleared here.
                if (p.Color != s.color) p.UserChosen = true;
                p.Color = s.color;
                p.PointerStyle = s.markerStyle;
            }
    }
}

void TfrmSectabReader::btnSaveClick()
{
    const FileChoice choice = AppPrompts().saveFile(
        this, QStringLiteral("Save"), QString::fromLatin1(kSaveFilter), 1,
        QString::fromStdString(ProposedExportName(m_fileName.toStdString())), QStringLiteral("txt"));
    if (choice.fileName.isEmpty()) return;
    // Zones are written in the combo's order, and the captions match the boxes as the current
    // source names them.
    std::vector<std::string> zones;
    for (int i = 0; i < comboZone->count(); ++i) zones.push_back(comboZone->itemText(i).toStdString());
    TBudgetColumnCaptions captions;
    captions.Decay = cbDecay->text().toStdString();
    captions.StoredMass = cbStoredMass->text().toStdString();
    captions.InOut = cbInOut->text().toStdString();
    captions.Discrepancy = cbDiscrepancy->text().toStdString();
    const TimeAxisSettings& time = chartSECTAB.bottomAxis().time;
    TAtomicFile out(choice.fileName.toStdString());
    // A date column needs the whole table as text. Only this path builds the table in memory
    // before writing it.
    if (AddsDateColumn(time)) {
        out.Write(WithDateColumn(
            BudgetExportText(m_file->Budgets, zones, captions) + ComparedRunsText(m_compare->runs()), time));
    } else {
        // Written as it is made: the table of a gigabyte listing is tens of megabytes.
        WriteBudgetExport(m_file->Budgets, zones, captions, [&](std::string_view piece) { out.Write(piece); });
        out.Write(ComparedRunsText(m_compare->runs()));
    }
    // Nothing replaces the chosen file until Commit, so an error while writing leaves any earlier
    // file as it was.
    out.Commit();
}

}  // namespace quillon
