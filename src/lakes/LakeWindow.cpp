/*
 * Implements the lake and gage plot window. It builds the toolbar and menus around a chart and
 * reads a file of the kind chosen in the data-source combo into the held records (m_listing,
 * m_pelix, m_gage). It redraws through BuildLakeChart whenever the graph or profile choice
 * changes. m_loadedSource records which kind the held records are; drawing, saving and listing
 * gage graphs happen only when it equals the combo's source, and -1 means nothing usable is held.
 * A new file that yields nothing gives back the file shown before. Compared files and batch
 * controls draw with the same request as the chart shown.
 */
#include "lakes/LakeWindow.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <algorithm>

#include "budgets/reading/LineReader.h"
#include "chart/ChartCommands.h"
#include "chart/ChartView.h"
#include "common/AtomicFile.h"
#include "common/RunTime.h"
#include "lakes/reading/LakeExport.h"
#include "lakes/reading/LakeListing.h"
#include "lakes/reading/LakeSniff.h"
#include "ui/FollowFileCommand.h"
#include "ui/Guarded.h"
#include "ui/Prompts.h"
#include "widgets/BatchControls.h"

namespace quillon {

namespace {

// Indexed by data source (lsAquilex to lsObsCsv). Each filter is made of "description|patterns"
// pairs. The gage patterns also take *.txt, which the description does not show.
const char* const kFilters[4] = {
    "Aquilex Listing files (*.lst)|*.lst|All Files|*.*",
    "TRANSIX or PELIX Listing files (*.out)|*.out|All Files|*.*",
    "Gage files (*.ggo; *.lakg*; *.sfrg*; *.got; *.gs1; *.sg1; *.gg1; *.dvsg*; *.uzf*; *.out)|*.ggo;*.lakg*;*.sfrg*;"
    "*.got;*.gs*;*.sg*;*.gg*;*.dvsg*;*.uzf*;*.out;*.txt|All Files|*.*",
    "Observation CSV files of the newest version (*.csv)|*.csv|Binary observation files (*.bin)|*.bin|All Files|*.*",
};
// Used until the source changes. Unlike kFilters[lsAquilex], it also lists *.out.
const char* const kFirstFilter = "Aquilex Listing files (*.lst)|*.lst;*.out|All Files|*.*";

}  // namespace

TfrmLakePlot::TfrmLakePlot(QWidget* parent)
    : TMyForm(QStringLiteral("Quillon Lake and Gage Plot: Lake and stream output from numerical models"), 500, parent),
      chartView(new ChartView(this)),
      chrtLake(chartView->model())
{
    setObjectName(QStringLiteral("frmLakePlot"));
    // BuildControls runs first because RegisterBatchControls needs the combos it creates.
    BuildControls();
    RegisterBatchControls();
    // Creation: AQUILEX, its graph list, the first graph; no chart title.
    comboDataSource->setCurrentIndex(0);
    FillGraphTypes();
    m_filter = QString::fromLatin1(kFirstFilter);
    chrtLake.clearTitle();
    resize(900, 650);
    // The minimum size is half the initial 900 × 650.
    setMinimumSize(width() / 2, height() / 2);
}

TfrmLakePlot::~TfrmLakePlot() = default;

void TfrmLakePlot::BuildControls()
{
    setCentralWidget(chartView);

    ChartCommandsOptions options;
    options.editorTitle = QStringLiteral("Editing Lake Plot");
    options.oldFormatHelpContext = 20;
    options.drawingCreatedSeries = [this] { return chrtLake.seriesCount() > 0; };
    options.afterToolbarDock = [this] { MergeSharedMenu(); };
    m_commands = new ChartCommands(this, chrtLake, *chartView, options);
    m_commands->sbFormat->setText(QStringLiteral("Format Chart (Advanced)"));
    m_commands->sbOldFormatChart->setText(QStringLiteral("Format Chart"));

    // Window tools on the toolbar: open, save data, data source and graph.
    QToolBar* bar = m_commands->toolBar();
    // Each window tool is inserted before this action, so the tools keep the order in which they
    // are inserted.
    QAction* before = m_commands->windowTools();
    sbOpen = new QAction(QStringLiteral("Open File"), this);
    sbSaveData = new QAction(QStringLiteral("Save data to disk"), this);
    bar->insertAction(before, sbOpen);
    bar->insertAction(before, sbSaveData);
    comboDataSource = new QComboBox(bar);
    comboDataSource->setObjectName(QStringLiteral("comboDataSource"));
    comboDataSource->addItems({QStringLiteral("AQUILEX"), QStringLiteral("TRANSIX or PELIX"),
                               QStringLiteral("Gage file"), QStringLiteral("Observation CSV (newest version)")});
    comboDataSource->setToolTip(QStringLiteral("Data Source"));
    comboGraphType = new QComboBox(bar);
    comboGraphType->setObjectName(QStringLiteral("comboGraphType"));
    comboGraphType->setToolTip(QStringLiteral("Graph Type"));
    comboGraphType->setMinimumContentsLength(22);
    comboGraphType->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    lblProfile = new QLabel(QStringLiteral("Depth:"), bar);
    comboProfile = new QComboBox(bar);
    comboProfile->setObjectName(QStringLiteral("comboProfile"));
    comboProfile->setMinimumContentsLength(10);
    bar->insertWidget(before, new QLabel(QStringLiteral(" Data Source: "), bar));
    bar->insertWidget(before, comboDataSource);
    bar->insertWidget(before, new QLabel(QStringLiteral(" Graph Type: "), bar));
    bar->insertWidget(before, comboGraphType);
    // insertWidget returns the actions that hold the label and the combo. Hiding those actions
    // hides both widgets until FillProfileChoices shows them.
    m_profileActions = {bar->insertWidget(before, lblProfile), bar->insertWidget(before, comboProfile)};
    for (QAction* a : m_profileActions) a->setVisible(false);

    // Menus: File, Format, Configure, dock item, Help.
    QAction* open = new QAction(QStringLiteral("Open"), this);
    QAction* save = new QAction(QStringLiteral("Save Data"), this);
    open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    m_fileMenu->insertAction(m_exitAction, open);
    m_fileMenu->insertAction(m_exitAction, save);
    m_fileMenu->insertSeparator(m_exitAction);
    // The follow action also goes before the exit action, so it follows Open, Save Data and their
    // separator.
    BuildFollow();
    m_commands->addFileMenuItems(m_fileMenu);
    m_fileMenu->addSeparator();
    m_compare = std::make_unique<CompareFiles>(this, chrtLake, BatchName());
    m_compare->readRun = [this](const QString& fileName) { return ComparedRunOf(fileName); };
    // Gives no first file while nothing usable is held.
    m_compare->firstFile = [this] { return m_fileRead && m_loadedSource >= 0 ? m_fileName : QString(); };
    // Draws into a scratch chart with the current choices, so building the compared series leaves
    // the shown chart untouched.
    m_compare->firstRun = [this] {
        ChartModel scratch;
        BuildLakeChart(scratch, LakeChartData{&m_listing, &m_pelix, &m_gage}, CurrentRequest());
        return SeriesOfChart(scratch);
    };
    m_compare->addMenuItems(m_fileMenu);
    // The exit action is moved to the end, after a separator. Help is removed and added again
    // later, so it stays the last menu.
    m_fileMenu->removeAction(m_exitAction);
    m_fileMenu->addSeparator();
    m_fileMenu->addAction(m_exitAction);
    menuBar()->removeAction(m_helpMenu->menuAction());
    QMenu* format = menuBar()->addMenu(QStringLiteral("Format"));
    miFormatSimple = format->addAction(QStringLiteral("Format (Simple)"));
    miFormatAdvanced = format->addAction(QStringLiteral("Format (Advanced)"));
    m_commands->addConfigureMenu(menuBar());
    m_commands->addValuesToIgnore(BatchName());
    m_commands->addTimeAxis(BatchName());
    m_commands->addStressPeriodLines(BatchName());
    m_commands->addDockMenuItem(menuBar());
    menuBar()->addMenu(m_helpMenu);

    // Runs each handler inside guarded.
    auto run = [this](void (TfrmLakePlot::*handler)()) {
        return [this, handler] { guarded(this, [this, handler] { (this->*handler)(); }); };
    };
    connect(sbOpen, &QAction::triggered, this, run(&TfrmLakePlot::Open1Click));
    connect(open, &QAction::triggered, this, run(&TfrmLakePlot::Open1Click));
    connect(sbSaveData, &QAction::triggered, this, run(&TfrmLakePlot::sbSaveDataClick));
    connect(save, &QAction::triggered, this, run(&TfrmLakePlot::sbSaveDataClick));
    connect(miFormatSimple, &QAction::triggered, this, [this] { m_commands->oldFormatClick(); });
    connect(miFormatAdvanced, &QAction::triggered, this, [this] { m_commands->formatClick(); });
    // Only activated is connected, so index changes made in code (FillGraphTypes, restoring a
    // choice) do not call the handlers.
    connect(comboDataSource, &QComboBox::activated, this, run(&TfrmLakePlot::comboDataSourceChange));
    connect(comboGraphType, &QComboBox::activated, this, run(&TfrmLakePlot::comboGraphTypeChange));
    connect(comboProfile, &QComboBox::activated, this, run(&TfrmLakePlot::comboProfileChange));
    m_saveActions = {sbSaveData, save};
    // Chart commands, save and format stay disabled until a file is read.
    SetCommandsEnabled(false);
    statusBar()->showMessage(QString());
}

void TfrmLakePlot::SetCommandsEnabled(bool enabled)
{
    m_commands->setCommandsEnabled(enabled);
    for (QAction* a : m_saveActions) a->setEnabled(enabled);
    miFormatSimple->setEnabled(enabled);
    miFormatAdvanced->setEnabled(enabled);
}

// Widens the popup list to the widest entry plus 30 pixels, but never narrower than the combo
// itself.
void TfrmLakePlot::WidenGraphList()
{
    const QFontMetrics fm(comboGraphType->font());
    int widest = 0;
    for (int i = 0; i < comboGraphType->count(); ++i)
        widest = std::max(widest, fm.horizontalAdvance(comboGraphType->itemText(i)));
    comboGraphType->view()->setMinimumWidth(std::max(widest + 30, comboGraphType->width()));
}

// AQUILEX and PELIX have fixed graph lists. The gage and observation lists come from the gage file
// held, so they stay empty until a file of that kind has been read.
void TfrmLakePlot::FillGraphTypes()
{
    comboGraphType->clear();
    const int source = comboDataSource->currentIndex();
    if (source == lsAquilex)
        for (const std::string& s : StrSetAquilexStrings()) comboGraphType->addItem(QString::fromStdString(s));
    else if (source == lsPelix)
        for (const std::string& s : StrSetPelixStrings()) comboGraphType->addItem(QString::fromStdString(s));
    else if ((source == lsGage || source == lsObsCsv) && m_loadedSource == source)
        for (const TGageGraph& g : GageGraphTypes(m_gage)) comboGraphType->addItem(QString::fromStdString(g.entry));
    if (comboGraphType->count() > 0) comboGraphType->setCurrentIndex(0);
    WidenGraphList();
    FillProfileChoices();
}

// Depth or time choices appear only for gage files (not observation CSVs) and only for graphs that
// are not plain time series. The combo is hidden in every other case.
void TfrmLakePlot::FillProfileChoices()
{
    comboProfile->clear();
    bool shown = false;
    if (comboDataSource->currentIndex() == lsGage && m_loadedSource == lsGage) {
        const auto graphs = GageGraphTypes(m_gage);
        const int g = comboGraphType->currentIndex();
        if (g >= 0 && g < int(graphs.size()) && graphs[std::size_t(g)].kind != TGageGraph::TimeSeries) {
            shown = true;
            if (graphs[std::size_t(g)].kind == TGageGraph::AtDepth) {
                lblProfile->setText(QStringLiteral(" Depth: "));
                const std::vector<double> depths = GageDepths(m_gage);
                for (double d : depths) comboProfile->addItem(QString::number(d, 'g', 6));
                // The depth preselected is the one GageDefaultDepth picks.
                comboProfile->setCurrentIndex(GageDefaultDepth(m_gage, depths));
            } else {
                lblProfile->setText(QStringLiteral(" Time: "));
                for (const TGageLakeTime& t : m_gage.Times) comboProfile->addItem(QString::number(t.Time, 'g', 15));
                // Profiles start at the first time.
                if (comboProfile->count() > 0) comboProfile->setCurrentIndex(0);
            }
        }
    }
    for (QAction* a : m_profileActions) a->setVisible(shown);
}

// The chart is cleared whatever the new source. Its title stays the name of the last file read,
// even when that file is of another kind.
void TfrmLakePlot::comboDataSourceChange()
{
    // max(0, …) turns the -1 of an empty selection into the first source.
    const int source = std::max(0, comboDataSource->currentIndex());
    {
        ChartUpdate update(chrtLake);
        chrtLake.removeAllSeries();
        chrtLake.clearTitle();
        chrtLake.addTitle(QFileInfo(m_fileName).fileName());
        chrtLake.legend().visible = false;
    }
    m_filter = QString::fromLatin1(kFilters[source]);
    FillGraphTypes();
    // Save writes the data shown: there is none until a file of this kind is
    // read (the records held are of another kind); back at the kind read,
    // its chart comes back.
    SetCommandsEnabled(m_loadedSource == source);
    if (m_loadedSource == source) comboProfileChange();
}

void TfrmLakePlot::Open1Click()
{
    const FileChoice choice = AppPrompts().openFile(this, QStringLiteral("Open"), m_filter, 1, m_fileName);
    if (choice.fileName.isEmpty()) return;
    ReadFile(choice.fileName);
}

// The records shown before are moved into `before`, so a file of which nothing reads can give them
// back.
void TfrmLakePlot::ReadFile(const QString& fileName)
{
    WaitCursor wait;
    m_follow->stop();  // a file read anew is no longer followed
    // What is shown now, given back when nothing of the new file can be read.
    struct Shown {
        TLakeListing listing;
        std::vector<TPelixLakeTime> pelix;
        TGageFile gage;
        QString file;
        int source;
        bool read;
    } before{std::move(m_listing), std::move(m_pelix), std::move(m_gage), m_fileName, m_loadedSource, m_fileRead};
    const int graph = comboGraphType->currentIndex();
    // The new file counts as read, and its kind as loaded, before reading starts. ReadSource can
    // still set m_loadedSource to -1 through NothingFound.
    m_fileRead = true;
    m_fileName = fileName;
    m_listing.Clear();
    m_pelix.clear();
    m_gage.Clear();
    const int source = std::max(0, comboDataSource->currentIndex());
    m_loadedSource = source;
    m_commands->legendTitle().wanted = true;
    SetCommandsEnabled(true);

    // What was read stays charted when the reader stops with an error.
    try {
        // The read runs first; afterwards the graph list is filled again and the first graph is
        // drawn.
        RunThenFinish([&] { ReadSource(source, fileName); },
                      [this] {
                          FillGraphTypes();
                          comboGraphTypeChange();
                      });
    } catch (...) {
        // Nothing of the new file was read, so the earlier file, its kind and its state come back.
        // The graph index is restored only when the list still has it.
        if (m_listing.StageVolume.empty() && m_listing.Times.empty() && m_pelix.empty() && m_gage.Times.empty()) {
            // Nothing of it could be read: the file shown before stays.
            m_listing = std::move(before.listing);
            m_pelix = std::move(before.pelix);
            m_gage = std::move(before.gage);
            m_fileName = before.file;
            m_loadedSource = before.source;
            m_fileRead = before.read;
            SetCommandsEnabled(m_fileRead);
            FillGraphTypes();
            if (graph >= 0 && graph < comboGraphType->count()) comboGraphType->setCurrentIndex(graph);
            comboGraphTypeChange();
        } else {
            // Records were partly read, so they stay charted and the time file follows the new
            // name.
            m_commands->setTimeFile(m_fileName, QString());
        }
        // The error still reaches the caller after the state is settled.
        throw;
    }
    m_commands->setTimeFile(m_fileName, QString());
}

// Gage files and observation CSVs both fill `gage`. Listings are read line by line into `listing`
// (AQUILEX) or into `pelix` (any other source).
void ReadLakeSource(int source, const std::string& path, TLakeListing& listing, std::vector<TPelixLakeTime>& pelix,
                    TGageFile& gage)
{
    if (source == lsGage) {
        ReadGageFile(path, gage);
    } else if (source == lsObsCsv) {
        ReadObservationCsv(path, gage);
    } else {
        TLineReader lines;
        lines.OpenFile(path);
        if (source == lsAquilex)
            ReadAquilexLakes(lines, listing);
        else
            ReadPelixLakes(lines, pelix);
    }
}

// A file that looks like another kind gives no series. Tables are kept per file name and read
// again only when the source has changed, so redrawing does not re-read the file.
std::vector<ComparedSeries> TfrmLakePlot::ComparedRunOf(const QString& fileName)
{
    const int source = std::max(0, comboDataSource->currentIndex());
    if (SniffOtherLakeSource(fileName.toStdString(), source) >= 0) return {};
    // Files no longer compared are let go.
    std::erase_if(m_comparedTables,
                  [&](const auto& held) { return held.first != fileName && !m_compare->compares(held.first); });
    ComparedTables& tables = m_comparedTables[fileName];
    if (tables.source != source) {
        tables = ComparedTables();
        ReadLakeSource(source, fileName.toStdString(), tables.listing, tables.pelix, tables.gage);
        tables.source = source;
    }
    ChartModel scratch;
    BuildLakeChart(scratch, LakeChartData{&tables.listing, &tables.pelix, &tables.gage}, CurrentRequest());
    return SeriesOfChart(scratch);
}

// Holds everything BuildLakeChart needs to draw the current choice: source, graph index and text,
// file title and profile pick.
LakeChartRequest TfrmLakePlot::CurrentRequest() const
{
    LakeChartRequest r;
    r.dataSource = std::max(0, comboDataSource->currentIndex());
    r.graph = comboGraphType->currentIndex();
    r.graphEntry = comboGraphType->currentText();
    r.fileTitle = QFileInfo(m_fileName).fileName();
    r.pick = comboProfile->currentIndex();
    return r;
}

void TfrmLakePlot::ReadSource(int source, const QString& fileName)
{
    const std::string path = fileName.toStdString();
    // A file of another kind this window reads: said, and not read as this kind.
    const int other = SniffOtherLakeSource(path, source);
    if (other >= 0) {
        NothingFound(source, fileName, other);
        return;
    }
    ReadLakeSource(source, path, m_listing, m_pelix, m_gage);
    // The status bar shows how much was read: times and columns or observations for gage files,
    // tables and times for listings, times for PELIX files.
    if (source == lsGage || source == lsObsCsv)
        statusBar()->showMessage(QStringLiteral("%1 times, %2 %3%4")
                                     .arg(m_gage.Times.size())
                                     .arg(m_gage.Names.size())
                                     .arg(source == lsGage ? QStringLiteral("columns") : QStringLiteral("observations"))
                                     .arg(m_gage.Profile ? QStringLiteral(", profiles by depth") : QString()));
    else if (source == lsAquilex)
        statusBar()->showMessage(QStringLiteral("%1 stage/volume tables, %2 times")
                                     .arg(m_listing.StageVolume.size())
                                     .arg(m_listing.Times.size()));
    else
        statusBar()->showMessage(QStringLiteral("%1 times").arg(m_pelix.size()));
    // Gage kinds need at least one time. Listings need any table or any time.
    const bool found = source == lsGage || source == lsObsCsv
                           ? !m_gage.Times.empty()
                           : !(m_listing.StageVolume.empty() && m_listing.Times.empty() && m_pelix.empty());
    // A file without data of this kind is no success: there is nothing to draw or save.
    if (!found) NothingFound(source, fileName, -1);
}

// Setting m_loadedSource to -1 stops drawing and saving until a readable file is opened;
// m_fileRead stays as it was. The warning names the other kind when `other` is 0 or more.
void TfrmLakePlot::NothingFound(int source, const QString& fileName, int other)
{
    m_loadedSource = -1;
    SetCommandsEnabled(false);
    {
        ChartUpdate update(chrtLake);
        chrtLake.removeAllSeries();
        chrtLake.clearTitle();
        chrtLake.addTitle(QFileInfo(fileName).fileName());
        chrtLake.legend().visible = false;
    }
    const QString& path = fileName;
    QString text = source == lsAquilex || source == lsPelix
                       ? QStringLiteral("No lake data were found in \"%1\".").arg(path)
                       : QStringLiteral("No data of the kind \"%1\" were found in \"%2\".")
                             .arg(comboDataSource->itemText(source), path);
    if (other >= 0)
        text += QStringLiteral(" It looks like a file of the kind \"%1\": choose that data source to read it.")
                    .arg(comboDataSource->itemText(other));
    statusBar()->showMessage(text);
    AppPrompts().message(this, MessageKind::Warning, text);
}

void TfrmLakePlot::comboGraphTypeChange()
{
    FillProfileChoices();
    comboProfileChange();
}

void TfrmLakePlot::comboProfileChange()
{
    const int source = std::max(0, comboDataSource->currentIndex());
    // Records of another kind are never drawn under this source.
    if (m_loadedSource != source) return;  // no file of this kind opened yet
    const LakeChartRequest r = CurrentRequest();
    BuildLakeChart(chrtLake, LakeChartData{&m_listing, &m_pelix, &m_gage}, r);
    // Compared files drawn with the same choices.
    if (m_compare) m_compare->refresh();
    // The listing's records tell their stress periods: where they start is
    // marked on charts over time.
    std::vector<TPeriodTime> times;
    // Stress-period marks are made only for AQUILEX graphs over time. Any other graph passes an
    // empty list.
    if (source == lsAquilex && r.graphEntry.endsWith(QStringLiteral("Time")))
        for (const TLakesTime& t : m_listing.Times)
            times.push_back({t.Time, t.StressPeriod, t.TimeStep, t.TimeStepLength});
    m_commands->setStressPeriods(StressPeriodStarts(times));
    m_commands->legendTitle().wanted = m_fileRead;
}

// The file is asked for first; the kind is checked only after a name is chosen.
void TfrmLakePlot::sbSaveDataClick()
{
    const FileChoice choice =
        AppPrompts().saveFile(this, QStringLiteral("Save data"), QStringLiteral("Text Files|*.txt|All Files|*.*"), 1,
                              QString(), QStringLiteral("txt"));
    if (choice.fileName.isEmpty()) return;
    // Only the data shown are saved (the records held may be of another kind).
    if (m_loadedSource != std::max(0, comboDataSource->currentIndex())) {
        AppPrompts().message(this, MessageKind::Error,
                             QStringLiteral("There are no \"%1\" data to save: open a file of that kind first.")
                                 .arg(comboDataSource->currentText()));
        return;
    }
    WaitCursor wait;
    const int graph = comboGraphType->currentIndex();
    std::string text;
    switch (m_loadedSource) {
        case lsAquilex:
            // The listing and PELIX exports take the graph index; gage files export the same text
            // for every graph.
            text = LakeExportText(m_listing, graph);
            break;
        case lsPelix:
            text = PelixExportText(m_pelix, graph);
            break;
        case lsGage:
        case lsObsCsv:
            text = GageExportText(m_gage);
            break;
        default:
            return;
    }
    // The compared runs' data are appended after the file's own data.
    text += ComparedRunsText(m_compare->runs());
    // Whether a date column is added depends on the bottom axis's time setting.
    WriteWholeFile(choice.fileName.toStdString(), WithDateColumn(text, chrtLake.bottomAxis().time));
}

void TfrmLakePlot::RegisterBatchControls()
{
    BatchCommands& batch = Batch();
    batch.open = [this] { guarded(this, [this] { Open1Click(); }); };
    batch.save = [this] { guarded(this, [this] { sbSaveDataClick(); }); };
    // Batch control names match the combos' object names, and each one runs the handler its
    // combo's activated signal runs.
    batch.controls["comboDataSource"] = BatchCombo(comboDataSource, [this] { comboDataSourceChange(); });
    batch.controls["comboGraphType"] = BatchCombo(comboGraphType, [this] { comboGraphTypeChange(); });
    batch.controls["comboProfile"] = BatchCombo(comboProfile, [this] { comboProfileChange(); });
}

}  // namespace quillon
