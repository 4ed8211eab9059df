/*
 * Shows one farm output file at a time as a chart, with check lists beside it. Opening runs
 * miOpenClick, then ReadFile, then FillAndChart. FillAndChart fills the lists in the file's own
 * order and has FarmChartBuilder make every series, so a list index equals the farm or column
 * index held in the series refs. Later clicks on boxes and lists only switch series on and off
 * through ApplyVisibility, or first recompute the aggregates when a farm list changes. The file
 * read is kept in m_budget or m_supply, as m_kind says, and m_updating holds visibility passes off
 * while the lists are rebuilt.
 */
#include "farm/FarmWindow.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "chart/ChartCommands.h"
#include "chart/ChartView.h"
#include "common/AtomicFile.h"
#include "farm/FarmFileTypeDialog.h"
#include "farm/reading/FarmReaders.h"
#include "ui/AppWindows.h"
#include "ui/Guarded.h"
#include "ui/Prompts.h"
#include "widgets/BatchControls.h"
#include "widgets/CheckListBox.h"

namespace quillon {

// Caption and pattern pairs separated by bars give four filters numbered from 1: budget,
// demand-supply, other tables and any file. These are the numbers miOpenClick and the dlgOpenFarm
// batch control expect.
const char* const TfrmFarm::OpenFilter =
    "FB_DETAILS.OUT, FB_COMPACT.OUT|FB_DETAILS*.OUT;FB_COMPACT*.OUT;*_fb_details.txt;*_fb_compact.txt|FDS.OUT|FDS*.OUT|"
    "Farm-well, delivery, water-use, land-use and stream tables (*.txt, *.out)|*.txt;*.out|Any file (*.*)|*.*";

namespace {

// Gives one flag per item in list order. Because lists are filled in the file's order, position i
// is farm or column i in the series refs.
std::vector<bool> CheckedList(const TCheckListBox* list)
{
    std::vector<bool> checked;
    for (int i = 0; i < list->Count(); ++i) checked.push_back(list->Checked(i));
    return checked;
}

// Holds visibility passes while lists are being set.
struct Suppress {
    int& counter;
    explicit Suppress(int& c) : counter(c) { ++counter; }
    // The count drops again even when the held block throws, so visibility passes resume after a
    // failed fill.
    ~Suppress() { --counter; }
};

}  // namespace

TfrmFarm::TfrmFarm(QWidget* parent)
    : TMyForm(QStringLiteral("Farm Budgets"), 645, parent),
      chartView(new ChartView(this)),
      chtFarmPlot(chartView->model())
{
    setObjectName(QStringLiteral("frmFarm"));
    // Controls are built before the batch registration, because that registration copies the box
    // and list pointers as they are at that moment.
    BuildControls();
    RegisterBatchControls();
    resize(1000, 700);
}

TfrmFarm::~TfrmFarm() = default;

void TfrmFarm::BuildControls()
{
    chtFarmPlot.addTitle(QStringLiteral("Farm Budget"));
    chtFarmPlot.bottomAxis().title = QStringLiteral("Time");
    chtFarmPlot.leftAxis().title = QStringLiteral("Value");
    chtFarmPlot.legend().style = LegendStyle::Series;  // one entry per series, also when alone

    ChartCommandsOptions options;
    options.editorTitle = QStringLiteral("Editing Farm Budget Plot");
    // The chart commands ask whether this window has made series; this is true while the series of
    // a charted file exist.
    options.drawingCreatedSeries = [this] { return !m_series.farmSeries.empty(); };
    options.afterToolbarDock = [this] { MergeSharedMenu(); };
    m_commands = new ChartCommands(this, chtFarmPlot, *chartView, options);

    // Menus: File, Format Chart, Configure, dock item, Help.
    miOpen = new QAction(QStringLiteral("&Open File"), this);
    miSaveData = new QAction(QStringLiteral("Save &Data…"), this);
    miOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    miSaveData->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    // Open goes before Exit, then the chart commands' file items and Save Data follow, and Exit is
    // moved back to the end behind a separator.
    m_fileMenu->insertAction(m_exitAction, miOpen);
    m_fileMenu->insertSeparator(m_exitAction);
    m_commands->addFileMenuItems(m_fileMenu);
    m_fileMenu->addAction(miSaveData);
    m_fileMenu->removeAction(m_exitAction);
    m_fileMenu->addSeparator();
    m_fileMenu->addAction(m_exitAction);
    // Help is taken off and added again after the chart menus, so it stays last.
    menuBar()->removeAction(m_helpMenu->menuAction());
    menuBar()->addAction(m_commands->miFormatChart);
    m_commands->addConfigureMenu(menuBar());
    m_commands->addValuesToIgnore(BatchName());
    m_commands->addTimeAxis(BatchName());
    m_commands->addDockMenuItem(menuBar());
    menuBar()->addMenu(m_helpMenu);
    QAction* openTool = new QAction(QStringLiteral("Open File"), this);
    m_commands->toolBar()->insertAction(m_commands->windowTools(), openTool);

    // Each list gets an "all" box above it and takes the spare height of its column.
    auto makeList = [](QWidget* parent, QVBoxLayout* box, const QString& caption, bool checked, QCheckBox*& all,
                       TCheckListBox*& list) {
        all = new QCheckBox(caption, parent);
        all->setChecked(checked);
        list = new TCheckListBox(parent);
        box->addWidget(all);
        box->addWidget(list, 1);
    };

    // Pages on the left.
    jvplPages = new QStackedWidget(this);
    jvspFarmBudget = new QWidget(jvplPages);
    auto* fb = new QVBoxLayout(jvspFarmBudget);
    makeList(jvspFarmBudget, fb, QStringLiteral("In"), true, cbIn, clbIn);
    makeList(jvspFarmBudget, fb, QStringLiteral("Out"), true, cbOut, clbOut);
    makeList(jvspFarmBudget, fb, QStringLiteral("In - Out"), true, cbNet, clbInMinusOut);
    makeList(jvspFarmBudget, fb, QStringLiteral("% Discrepancy"), true, cbDiscrepancy, clbDiscrepancy);
    jvspDemandSupply = new QWidget(jvplPages);
    auto* ds = new QVBoxLayout(jvspDemandSupply);
    cbOFE = new QCheckBox(QStringLiteral("On-farm efficiency"), jvspDemandSupply);
    cbDefFlag = new QCheckBox(QStringLiteral("Deficiency scenario flag"), jvspDemandSupply);
    cbOFE->setChecked(true);
    cbDefFlag->setChecked(true);
    ds->addWidget(cbOFE);
    ds->addWidget(cbDefFlag);
    makeList(jvspDemandSupply, ds, QStringLiteral("Farms"), true, cbFarmsSupplyDef, clbFarmsSupplyDef);
    makeList(jvspDemandSupply, ds, QStringLiteral("Initial"), true, cbDefInitial, clbDefInitial);
    makeList(jvspDemandSupply, ds, QStringLiteral("Final"), true, cbDefFinal, clbDefFinal);
    // The budget page is added first; ReadFile switches between the two pages by widget.
    jvplPages->addWidget(jvspFarmBudget);
    jvplPages->addWidget(jvspDemandSupply);

    // Farm panel on the right.
    pnlFarms = new QWidget(this);
    auto* fp = new QVBoxLayout(pnlFarms);
    makeList(pnlFarms, fp, QStringLiteral("Farm"), true, cbFarm, clbFarm);
    // The aggregate box starts unticked, unlike the box of every other list.
    makeList(pnlFarms, fp, QStringLiteral("Farm Aggregates"), false, cbFarmAggregates, clbFarmAggregates);

    auto* split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(jvplPages);
    split->addWidget(chartView);
    split->addWidget(pnlFarms);
    // Only the chart, the middle widget, grows with the window.
    split->setStretchFactor(1, 1);
    split->setSizes({220, 600, 160});
    setCentralWidget(split);

    // Wraps a handler so that it runs through guarded, with the function copied into the returned
    // lambda.
    auto run = [this](std::function<void()> f) { return [this, f] { guarded(this, f); }; };
    connect(miOpen, &QAction::triggered, this, run([this] { miOpenClick(); }));
    connect(openTool, &QAction::triggered, this, run([this] { miOpenClick(); }));
    connect(miSaveData, &QAction::triggered, this, run([this] { miSaveDataClick(); }));
    const std::pair<QCheckBox*, TCheckListBox*> lists[] = {{cbIn, clbIn},
                                                           {cbOut, clbOut},
                                                           {cbNet, clbInMinusOut},
                                                           {cbDiscrepancy, clbDiscrepancy},
                                                           {cbFarm, clbFarm},
                                                           {cbFarmsSupplyDef, clbFarmsSupplyDef},
                                                           {cbDefInitial, clbDefInitial},
                                                           {cbDefFinal, clbDefFinal}};
    for (auto [all, list] : lists) {
        connect(all, &QCheckBox::clicked, this, run([this, all = all, list = list] { AllBoxClick(all, list); }));
        list->OnClickCheck = [this, list = list](int index) {
            guarded(this, [this, list, index] {
                OneQuantityAtATime(list, index);
                ApplyVisibility();
            });
        };
    }
    // clbFarm is also in the loop above, and this replaces its handler, so farm clicks recompute
    // the aggregates instead of enforcing one quantity. The aggregate list is not in that loop and
    // gets the same handler.
    clbFarm->OnClickCheck = [this](int) { guarded(this, [this] { clbFarmClickCheck(); }); };
    clbFarmAggregates->OnClickCheck = [this](int) { guarded(this, [this] { clbFarmClickCheck(); }); };
    connect(cbFarmAggregates, &QCheckBox::clicked, this, run([this] { cbFarmAggregatesClick(); }));
    for (QCheckBox* cb : {cbOFE, cbDefFlag}) connect(cb, &QCheckBox::clicked, this, run([this] { ApplyVisibility(); }));

    jvplPages->setCurrentWidget(jvspFarmBudget);
    // Commands stay off until a file has been read.
    SetCommandsEnabled(false);
}

void TfrmFarm::SetCommandsEnabled(bool enabled)
{
    m_commands->setCommandsEnabled(enabled);
    miSaveData->setEnabled(enabled);
}

void TfrmFarm::miOpenClick()
{
    // Offers openFilterIndex as the filter and the current file name. The filter index returned
    // chooses the kind of file.
    const FileChoice choice = AppPrompts().openFile(this, QStringLiteral("Open"), QString::fromLatin1(OpenFilter),
                                                    openFilterIndex, m_fileName);
    if (choice.fileName.isEmpty()) return;
    FarmFileKind kind;
    if (choice.filterIndex == 1)
        kind = FarmFileKind::Budget;
    else if (choice.filterIndex == 2)
        kind = FarmFileKind::DemandSupply;
    else if (choice.filterIndex == 3)
        kind = FarmFileKind::Table;
    else {
        // Any other filter asks the type dialog. A missing dialog, a cancel or no choice ends the
        // open with a beep and a message, and nothing is read.
        auto* dialog = dynamic_cast<TfrmFarmFileType*>(frmFarmFileType.get());
        const bool accepted = dialog && AppPrompts().execDialog(*dialog) == QDialog::Accepted;
        if (!accepted || dialog->FileType() < 0) {
            AppPrompts().beep();
            AppPrompts().message(this, MessageKind::Information,
                                 QStringLiteral("You must specify a file type that Quillon can read."));
            return;
        }
        // The dialog's 0-based choice is cast straight to FarmFileKind.
        kind = FarmFileKind(dialog->FileType());
    }
    ReadFile(choice.fileName, kind);
}

void TfrmFarm::ReadFile(const QString& fileName, FarmFileKind chosen)
{
    WaitCursor wait;
    std::exception_ptr failure;
    const std::string path = fileName.toStdString();
    // The kind read is the one DetectFarmFileKind gives for the path and the chosen kind, which
    // need not be the chosen one.
    const FarmFileKind kind = DetectFarmFileKind(path, chosen);
    const bool demandSupply = kind == FarmFileKind::DemandSupply;
    const bool table = kind == FarmFileKind::Table;
    // Read first: when nothing of the file can be read, the file shown
    // before stays, with its lists and chart. What was read before an error
    // is charted all the same.
    TFarmBudgetFile budget;
    TFarmDemandSupplyFile supply;
    try {
        if (demandSupply)
            ReadFarmDemandSupplyFile(path, supply);
        else if (table)
            ReadFarmTable(path, budget);
        else
            ReadFarmBudgetFile(path, budget);
    } catch (...) {
        failure = std::current_exception();
        // A failure before any farm was read is passed on at once, before any member changes. A
        // partial read is kept, and its error is raised later.
        if (demandSupply ? supply.Farms.empty() : budget.Farms.empty()) throw;
    }
    statusBar()->clearMessage();  // what the mouse showed of the file before
    {
        // While held, each ApplyVisibility call returns at once, so the single pass after this
        // block sees every list filled and checked.
        Suppress hold(m_updating);
        m_fileName = fileName;
        m_kind = kind;
        m_commands->legendTitle().wanted = false;
        // The old series and refs are removed before the new data replace m_budget and m_supply,
        // so no ref outlives its file.
        m_series.Clear(chtFarmPlot);
        m_budget = std::move(budget);
        m_supply = std::move(supply);
        for (TCheckListBox* l : {clbIn, clbOut, clbInMinusOut, clbDiscrepancy, clbFarm, clbFarmAggregates,
                                 clbFarmsSupplyDef, clbDefInitial, clbDefFinal})
            l->Clear();
        jvplPages->setCurrentWidget(demandSupply ? jvspDemandSupply : jvspFarmBudget);
        // Demand-supply files have no farm panel. Tables keep only the first list, relabelled
        // "Columns".
        pnlFarms->setVisible(!demandSupply);
        cbIn->setText(table ? QStringLiteral("Columns") : QStringLiteral("In"));
        for (QWidget* w :
             std::initializer_list<QWidget*>{cbOut, cbNet, cbDiscrepancy, clbOut, clbInMinusOut, clbDiscrepancy})
            w->setVisible(!table);
        SetCommandsEnabled(true);
        FillAndChart();
    }
    ApplyVisibility();
    // The partial file is already shown by the time its error is raised.
    if (failure) std::rethrow_exception(failure);
    // A file that holds no rows of farm data is said, not shown as an empty chart.
    const bool empty = m_kind == FarmFileKind::DemandSupply ? m_supply.Farms.empty() : m_budget.Farms.empty();
    if (empty) {
        SetCommandsEnabled(false);  // nothing to save or draw
        AppPrompts().message(this, MessageKind::Warning,
                             QStringLiteral("No farm data were found in \"%1\".").arg(fileName));
    }
    // Names guessed are said, not passed off as the file's own.
    if (m_kind != FarmFileKind::DemandSupply && !m_budget.Table &&
        (m_budget.Layout == FarmLayoutSource::ColumnCount || m_budget.Layout == FarmLayoutSource::Generic)) {
        // All four lists count: 5, 5, 5 and 1 names, for example, give 16 columns in the message.
        const int columns = int(m_budget.Names[0].size() + m_budget.Names[1].size() + m_budget.Names[2].size() +
                                m_budget.Names[3].size());
        AppPrompts().message(
            this, MessageKind::Warning,
            m_budget.Layout == FarmLayoutSource::ColumnCount
                ? QStringLiteral("\"%1\" has no header and no farm budget file with a header of as many columns is "
                                 "beside it: the names of its %2 budget columns were inferred from their count.")
                      .arg(QFileInfo(fileName).fileName())
                      .arg(columns)
                : QStringLiteral("\"%1\" has no header, no farm budget file with a header of as many columns is "
                                 "beside it, and no known layout has %2 budget columns: they are numbered and all "
                                 "shown as In.")
                      .arg(QFileInfo(fileName).fileName())
                      .arg(columns));
    }
}

void TfrmFarm::FillAndChart()
{
    // The unit of the file read goes into the axis title as "Time (DAYS)", or the title is plain
    // "Time" when the unit is blank.
    const QString unit =
        QString::fromStdString(m_kind == FarmFileKind::DemandSupply ? m_supply.TimeUnit : m_budget.TimeUnit);
    ChartAxis& bottom = chtFarmPlot.bottomAxis();
    bottom.title = unit.trimmed().isEmpty() ? QStringLiteral("Time") : QStringLiteral("Time (%1)").arg(unit);
    // A table with the start dates of its steps starts at its first step's
    // date (its first row is the run's first step), and where its time column
    // names no unit, the dates tell it: the second step starts when the first
    // ends.
    QString firstDate;
    QString timeUnit = unit;
    // The first farm whose first item has a date gives the start. When the file's unit has no
    // known length in seconds and a second item exists, the unit is taken from the first two dates
    // and the first item's time.
    if (m_kind != FarmFileKind::DemandSupply && m_budget.HasDates)
        for (const TDetailedFarmBudget& farm : m_budget.Farms) {
            if (farm.Items.empty() || farm.Items.front().Date.empty()) continue;
            firstDate = QString::fromStdString(farm.Items.front().Date);
            if (!(SecondsOfTimeUnit(unit) > 0) && farm.Items.size() > 1)
                timeUnit = UnitBetweenDates(ParseStartDate(firstDate),
                                            ParseStartDate(QString::fromStdString(farm.Items[1].Date)),
                                            farm.Items.front().Time);
            break;
        }
    m_commands->setTimeFile(m_fileName, timeUnit, firstDate);
    // The chart says which file it shows.
    chtFarmPlot.clearTitle();
    chtFarmPlot.addTitle(QStringLiteral("Farm Budget"));
    chtFarmPlot.addTitle(QFileInfo(m_fileName).fileName());
    // Label callbacks from a previous file are dropped before new ones may be set.
    bottom.onNextLabel = nullptr;
    bottom.onGetLabel = nullptr;
    // The step dates label the axis unless it shows calendar dates itself.
    if (m_kind != FarmFileKind::DemandSupply && m_budget.HasDates && !bottom.time.active()) SetDateLabels();
    chtFarmPlot.bottomAxis().setAutomatic();
    chtFarmPlot.leftAxis().setAutomatic();
    // Lists are filled in the order of the names and farms, which is the order the builder uses
    // for its refs.
    auto fill = [](TCheckListBox* list, const std::vector<std::string>& names) {
        for (const std::string& n : names) list->AddItem(QString::fromStdString(n));
    };
    if (m_kind == FarmFileKind::DemandSupply) {
        fill(clbDefInitial, m_supply.InitialNames);
        fill(clbDefFinal, m_supply.FinalNames);
        for (const TFarmSupplyDeficiency& f : m_supply.Farms) clbFarmsSupplyDef->AddItem(QString::number(f.FarmNumber));
        m_series.BuildDemandSupply(chtFarmPlot, m_supply, cbOFE->text(), cbDefFlag->text());
        for (auto [all, list] : {std::pair{cbFarmsSupplyDef, clbFarmsSupplyDef}, std::pair{cbDefInitial, clbDefInitial},
                                 std::pair{cbDefFinal, clbDefFinal}})
            list->SetAllChecked(all->isChecked());
        statusBar()->showMessage(m_supply.Layout == FarmLayoutSource::ParentFile
                                     ? QStringLiteral("%1 farms; no header: columns from %2")
                                           .arg(m_supply.Farms.size())
                                           .arg(QString::fromStdString(m_supply.LayoutFile))
                                     : QStringLiteral("%1 farms").arg(m_supply.Farms.size()));
    } else {
        fill(clbIn, m_budget.Names[0]);
        fill(clbOut, m_budget.Names[1]);
        fill(clbInMinusOut, m_budget.Names[2]);
        fill(clbDiscrepancy, m_budget.Names[3]);
        for (const TDetailedFarmBudget& f : m_budget.Farms) {
            // A farm without a label shows its number, or "All rows" for a table without an ID
            // column.
            const QString name = f.Label.empty()
                                     ? (m_budget.Table ? QStringLiteral("All rows") : QString::number(f.FarmNumber))
                                     : QString::fromStdString(f.Label);
            clbFarm->AddItem(name);
            clbFarmAggregates->AddItem(name);
        }
        m_series.BuildBudget(chtFarmPlot, m_budget);
        // Each list takes the state of its all box. The aggregate list is not set here.
        for (auto [all, list] : {std::pair{cbIn, clbIn}, std::pair{cbOut, clbOut}, std::pair{cbNet, clbInMinusOut},
                                 std::pair{cbDiscrepancy, clbDiscrepancy}, std::pair{cbFarm, clbFarm}})
            list->SetAllChecked(all->isChecked());
        // A readable first chart: each farm's totals, not every column.
        if (!m_budget.Table) {
            TCheckListBox* const columns[kFarmColumnKinds] = {clbIn, clbOut, clbInMinusOut, clbDiscrepancy};
            for (int k = 0; k < kFarmColumnKinds; ++k) {
                const std::vector<bool> ticked = DefaultFarmColumns(m_budget.Names[k], k);
                // The default only narrows the ticks: a column stays ticked when its all box
                // ticked it and the default also picks it. An unticked all box therefore leaves
                // its list empty.
                for (int i = 0; i < columns[k]->Count() && i < int(ticked.size()); ++i)
                    columns[k]->SetChecked(i, columns[k]->Checked(i) && ticked[std::size_t(i)]);
            }
        }
        // Aggregates are computed here, while visibility passes are held, so the pass after the
        // read can count their points.
        ComputeAggregates();
        QString how;
        switch (m_budget.Layout) {
            case FarmLayoutSource::Header:
                how = QStringLiteral("columns from the header");
                break;
            case FarmLayoutSource::ParentFile:
                how = QStringLiteral("no header: columns from %1").arg(QString::fromStdString(m_budget.LayoutFile));
                break;
            case FarmLayoutSource::ColumnCount:
                how = QStringLiteral("no header: column names inferred from the column count");
                break;
            case FarmLayoutSource::Generic:
                how = QStringLiteral("no header: column names inferred, columns numbered");
                break;
        }
        // A table replaces the layout text with its ID column, or says there is one series per
        // column.
        if (m_budget.Table)
            how = m_budget.IdName.empty() ? QStringLiteral("table without an ID column: one series per column")
                                          : QStringLiteral("table by %1").arg(QString::fromStdString(m_budget.IdName));
        QString dates;
        if (m_budget.HasDates && !m_budget.Farms.empty() && !m_budget.Farms.front().Items.empty())
            dates = QStringLiteral("; first period starts %1")
                        .arg(QString::fromStdString(m_budget.Farms.front().Items.front().Date));
        // For example "12 farms; columns from the header", with the first step's date added where
        // the file has dates.
        statusBar()->showMessage(QStringLiteral("%1 farms; %2%3").arg(m_budget.Farms.size()).arg(how, dates));
    }
    // The legend title is wanted only when farm series were made.
    m_commands->legendTitle().wanted = !m_series.farmSeries.empty();
    chtFarmPlot.repaint();
}

void TfrmFarm::SetDateLabels()
{
    // Ticks at the steps of the first farm, labelled with their start dates
    // (about a dozen of them).
    auto dates = std::make_shared<std::vector<std::pair<double, QString>>>();
    if (!m_budget.Farms.empty())
        for (const TDetailedFarmBudgetItem& item : m_budget.Farms.front().Items)
            if (!item.Date.empty()) dates->emplace_back(item.Time, QString::fromStdString(item.Date));
    if (dates->empty()) return;
    // Taking one tick every stride steps keeps about twelve labels. 30 dated steps give stride 3
    // and ten labels, 12 give stride 1, and 13 give stride 2 and seven labels.
    const std::size_t stride = std::max<std::size_t>(1, (dates->size() + 11) / 12);
    ChartAxis& bottom = chtFarmPlot.bottomAxis();
    bottom.title += QStringLiteral("; labels: start dates of the steps");
    // Label index i sits at the time of dated step i times stride, and a false return ends the
    // labels. Both callbacks share the one date list, which lives as long as they do.
    bottom.onNextLabel = [dates, stride](int index, double& value) {
        const std::size_t k = std::size_t(index) * stride;
        if (k >= dates->size()) return false;
        value = (*dates)[k].first;
        return true;
    };
    // A value that matches no step's time exactly leaves the text as the axis made it.
    bottom.onGetLabel = [dates](double value, QString& text) {
        for (const auto& [time, date] : *dates)
            if (time == value) {
                text = date;
                return;
            }
    };
}

void TfrmFarm::ComputeAggregates()
{
    std::vector<int> farms;
    // Positions in the aggregate list are farm indexes in the file, since the list is filled farm
    // by farm.
    for (int i = 0; i < clbFarmAggregates->Count(); ++i)
        if (clbFarmAggregates->Checked(i)) farms.push_back(i);
    const std::vector<bool> columns[kFarmColumnKinds] = {CheckedList(clbIn), CheckedList(clbOut),
                                                         CheckedList(clbInMinusOut), CheckedList(clbDiscrepancy)};
    m_series.ComputeAggregates(chtFarmPlot, m_budget, farms, columns);
    chtFarmPlot.repaint();
}

void TfrmFarm::ApplyVisibility()
{
    // Held while ReadFile rebuilds the lists; ReadFile runs the pass itself afterwards.
    if (m_updating > 0) return;
    if (m_kind == FarmFileKind::DemandSupply) {
        m_series.ApplyDemandSupplyVisibility(chtFarmPlot, CheckedList(clbFarmsSupplyDef), cbOFE->isChecked(),
                                             cbDefFlag->isChecked(), CheckedList(clbDefInitial),
                                             CheckedList(clbDefFinal));
    } else {
        const std::vector<bool> columns[kFarmColumnKinds] = {CheckedList(clbIn), CheckedList(clbOut),
                                                             CheckedList(clbInMinusOut), CheckedList(clbDiscrepancy)};
        m_series.ApplyBudgetVisibility(chtFarmPlot, CheckedList(clbFarm), columns);
    }
    chtFarmPlot.repaint();
}

void TfrmFarm::OneQuantityAtATime(TCheckListBox* list, int index)
{
    // Rates and volumes never share the axis: ticking one kind unticks the
    // other in the In, Out and In - Out lists.
    TCheckListBox* const lists[] = {clbIn, clbOut, clbInMinusOut};
    // Demand-supply files, tables, the discrepancy list and the farm lists are left alone, and so
    // is a click that unticks.
    if (m_kind == FarmFileKind::DemandSupply || m_budget.Table ||
        std::find(std::begin(lists), std::end(lists), list) == std::end(lists))
        return;
    if (index < 0 || index >= list->Count() || !list->Checked(index)) return;
    const FarmQuantity kind = FarmColumnQuantity(list->Items(index).toStdString());
    if (kind == FarmQuantity::Other) return;
    // Example: ticking "Q-WELLS" in In unticks every "V-..." column in In, Out and In - Out, while
    // columns of neither kind keep their state.
    for (TCheckListBox* l : lists)
        for (int i = 0; i < l->Count(); ++i) {
            const FarmQuantity other = FarmColumnQuantity(l->Items(i).toStdString());
            if (other != FarmQuantity::Other && other != kind) l->SetChecked(i, false);
        }
}

void TfrmFarm::AllBoxClick(QCheckBox* all, TCheckListBox* list)
{
    list->SetAllChecked(all->isChecked());
    // "All" of a list holding rates and volumes ticks the rates.
    if (all->isChecked())
        for (int i = 0; i < list->Count(); ++i)
            if (FarmColumnQuantity(list->Items(i).toStdString()) == FarmQuantity::Volume) {
                // The list's rates are looked for again for each volume. A list of volumes alone
                // keeps all of them ticked.
                bool rates = false;
                for (int k = 0; k < list->Count(); ++k)
                    rates = rates || FarmColumnQuantity(list->Items(k).toStdString()) == FarmQuantity::Rate;
                if (rates) list->SetChecked(i, false);
            }
    // Item 0 then stands for the list: if it is a ticked rate or volume, the other kind is
    // unticked in the In, Out and In - Out lists.
    if (list->Count() > 0) OneQuantityAtATime(list, 0);
    // The farm list's box needs the aggregates recomputed; the other boxes need only a visibility
    // pass.
    if (list == clbFarm)
        clbFarmClickCheck();
    else
        ApplyVisibility();
}

void TfrmFarm::clbFarmClickCheck()
{
    // Demand-supply files have no aggregates to recompute.
    if (m_kind != FarmFileKind::DemandSupply) ComputeAggregates();
    ApplyVisibility();
}

void TfrmFarm::cbFarmAggregatesClick()
{
    clbFarmAggregates->SetAllChecked(cbFarmAggregates->isChecked());
    clbFarmClickCheck();
}

void TfrmFarm::miSaveDataClick()
{
    // The batch save reaches this method without the menu, so the disabled state is checked again
    // here.
    if (!miSaveData->isEnabled()) {
        AppPrompts().message(this, MessageKind::Error, QStringLiteral("There are no farm data to save."));
        return;
    }
    const FileChoice choice =
        AppPrompts().saveFile(this, QStringLiteral("Save data"), QStringLiteral("Text Files|*.txt|All Files|*.*"), 1,
                              QString(), QStringLiteral("txt"));
    if (choice.fileName.isEmpty()) return;
    WaitCursor wait;
    // The saved table holds only the active series, and WithDateColumn is given the bottom axis's
    // time setting.
    WriteWholeFile(choice.fileName.toStdString(),
                   WithDateColumn(FarmSeriesTableText(chtFarmPlot), chtFarmPlot.bottomAxis().time));
}

void TfrmFarm::RegisterBatchControls()
{
    BatchCommands& batch = Batch();
    // Batch open and save go through the same guarded handlers as the menu.
    batch.open = [this] { guarded(this, [this] { miOpenClick(); }); };
    batch.save = [this] { guarded(this, [this] { miSaveDataClick(); }); };
    batch.controls["dlgOpenFarm"] = [this](const QString& value) -> QString {
        bool ok = false;
        const int n = value.trimmed().toInt(&ok);
        // Only 1 to 4, the numbers of the four filters, are accepted. The index applies to the
        // next open, and an empty reply means success.
        if (!ok || n < 1 || n > 4) return QStringLiteral("\"%1\" is not a filter number (1, 2, 3 or 4).").arg(value);
        openFilterIndex = n;
        return {};
    };
    // Check boxes run their own click handlers.
    for (auto [name, box] : {std::pair{"cbIn", cbIn}, std::pair{"cbOut", cbOut}, std::pair{"cbNet", cbNet},
                             std::pair{"cbDiscrepancy", cbDiscrepancy}, std::pair{"cbFarm", cbFarm},
                             std::pair{"cbFarmAggregates", cbFarmAggregates}, std::pair{"cbOFE", cbOFE},
                             std::pair{"cbDefFlag", cbDefFlag}, std::pair{"cbFarmsSupplyDef", cbFarmsSupplyDef},
                             std::pair{"cbDefInitial", cbDefInitial}, std::pair{"cbDefFinal", cbDefFinal}})
        batch.controls[name] = BatchCheck(box);
    for (auto [name, list] :
         {std::pair{"clbIn", clbIn}, std::pair{"clbOut", clbOut}, std::pair{"clbInMinusOut", clbInMinusOut},
          std::pair{"clbDiscrepancy", clbDiscrepancy}, std::pair{"clbFarmsSupplyDef", clbFarmsSupplyDef},
          std::pair{"clbDefInitial", clbDefInitial}, std::pair{"clbDefFinal", clbDefFinal}})
        batch.controls[name] = BatchCheckList(list, [this] { ApplyVisibility(); });
    // After a batch change, the two farm lists recompute the aggregates, as their clicks do.
    for (auto [name, list] : {std::pair{"clbFarm", clbFarm}, std::pair{"clbFarmAggregates", clbFarmAggregates}})
        batch.controls[name] = BatchCheckList(list, [this] { clbFarmClickCheck(); });
}

}  // namespace quillon
