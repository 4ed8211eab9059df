// The hydrograph window's reads, saves and the rules that show and hide its
// series.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QToolBar>
#include <algorithm>

#include "arrays/HeadArrays.h"
#include "chart/ChartCommands.h"
#include "common/AtomicFile.h"
#include "common/Errors.h"
#include "common/NumberText.h"
#include "hydrographs/HydrographCharting.h"
#include "hydrographs/HydrographWindow.h"
#include "hydrographs/reading/CellLocations.h"
#include "hydrographs/reading/HydrographExtract.h"
#include "ui/FollowFileCommand.h"
#include "ui/Guarded.h"
#include "ui/Prompts.h"
#include "widgets/LumoDataGrid4.h"
#include "widgets/RadioGroup.h"
#include "widgets/VezezDataEntry.h"

namespace quillon {

namespace {

// The filter strings hold pairs of description and pattern separated by "|". Both dialogs that use
// them start at index 1.
const char* const kTableFilter = "text files|*.txt|All Files|*.*";
const char* const kCellLocationsFilter = "cell locations file (*.hge)|*.hge|All Files|*.*";

// True for the VELDA kinds. The test depends on every VELDA kind lying between hkVelda0997 and
// hkVelda21 in the kind constants.
bool IsVelda(int kind)
{
    return kind >= hkVelda0997 && kind <= hkVelda21;
}

}  // namespace

QString TfrmExtract::PlotText(TLumoDataGrid4* grid, int row) const
{
    // The plot column is column 3 in dgDataPoints (after column, row and layer) and column 1 in
    // dgDataNodes. A row past the end of the grid gives an empty text, so its series counts as not
    // plotted.
    return row < grid->RowCount() ? grid->Cells(1 + (grid == dgDataPoints ? 2 : 0), row) : QString();
}

std::vector<bool> TfrmExtract::SeriesVisibility(bool whileReading) const
{
    // Uses the kind of the file that was read (m_readKind) and not the kind chosen now. This way
    // the grid rows still line up with the series in m_data after the kind selector changes.
    const int kind = m_readKind;
    const std::size_t n = m_data.Series.size();
    std::vector<bool> visible(n, false);
    auto yes = [this](TLumoDataGrid4* grid, std::size_t row) {
        return PlotText(grid, static_cast<int>(row)) == QLatin1String("Yes");
    };
    // Never less than 1, so the modulo and division below cannot divide by zero when the VELDA
    // variable group is empty.
    const std::size_t variables = std::max<std::size_t>(1, static_cast<std::size_t>(rgVelda->Count()));
    for (std::size_t i = 0; i < n; ++i) {
        switch (kind) {
            case hkHeads:
            case hkMt3dObservations:
            case hkConcentrations:
                visible[i] = yes(dgDataPoints, i + 1);
                break;
            case hkTransix:
                // TRANSIX gives two series per cell row, and rgPELIX picks the even or odd one.
                // Example: series 5 is odd and maps to row 5/2+1 = 3, so it is shown when
                // rgPELIX's index is odd and row 3's plot column says Yes.
                visible[i] = static_cast<int>(i % 2) == rgPELIX->ItemIndex() % 2 && yes(dgDataPoints, i / 2 + 1);
                break;
            case hkVelda0997:
            case hkVelda2D3D:
            case hkVelda21:
                // VELDA gives one series per node and variable, grouped by node. Example: with 3
                // variables, series 7 is variable 7%3 = 1 of node row 7/3+1 = 3.
                visible[i] =
                    static_cast<int>(i % variables) == rgVelda->ItemIndex() && yes(dgDataNodes, i / variables + 1);
                break;
            default:
                visible[i] = yes(dgDataNodes, i + 1);
                break;
        }
        // While reading, the Plot check box must also be on. This keeps the chart empty during the
        // read if the user turned plotting off.
        if (whileReading) visible[i] = visible[i] && cbPlot->isChecked();
    }
    return visible;
}

void TfrmExtract::RefreshChart(bool whileReading)
{
    // VELDA times come in the unit chosen for them.
    const int kind = Kind();
    if (kind >= hkVelda0997 && kind <= hkVelda21) m_commands->setModelTimeUnit(UnitText());
    HydrographChartRequest request;
    request.leftTitle = ChartHydExtractor.leftAxis().title;
    request.bottomTitle = ChartHydExtractor.bottomAxis().title;
    request.visible = SeriesVisibility(whileReading);
    // The chart is rebuilt from m_data, keeping the current axis titles. Compared and measured
    // series are redrawn only after a read. During a read, the progress callback calls this with
    // whileReading true.
    BuildHydrographChart(ChartHydExtractor, m_data, request);
    if (!whileReading && m_compare) m_compare->redraw();
    if (!whileReading && !m_measuredFile.isEmpty()) DrawMeasured();
}

void TfrmExtract::ApplyVisibility()
{
    // Only the active flags of the existing series change, and the chart is not rebuilt. Compared
    // and measured series are redrawn so they follow the new flags.
    ApplyHydrographVisibility(ChartHydExtractor, SeriesVisibility(false));
    if (m_compare) m_compare->redraw();
    if (!m_measuredFile.isEmpty()) DrawMeasured();
}

// Reads another file of the same kind, with the cells and choices of the grid, and returns its
// series that have points. The file shown is moved aside while this runs. Keep's destructor puts
// m_data and m_filterIndex back even when the read throws, since the heads read may change
// m_filterIndex.
std::vector<ComparedSeries> TfrmExtract::ComparedRunOf(const QString& fileName)
{
    // VELDA files set the window's node rows and variables from the file: they are not compared.
    const int kind = Kind();
    if (kind >= hkVelda0997 && kind <= hkVelda21) {
        AppPrompts().message(this, MessageKind::Error,
                             QStringLiteral("VELDA observation files are not compared: open them one at a time."));
        return {};
    }
    // The window's own reader, with the cells and choices of the file shown,
    // reads into a table of its own; the file shown stays as it is.
    struct Keep {
        THydroData& data;
        THydroData held;
        int filterIndex;
        int& filterIndexNow;
        ~Keep()
        {
            data = std::move(held);
            filterIndexNow = filterIndex;
        }
    } keep{m_data, std::move(m_data), m_filterIndex, m_filterIndex};
    m_data = THydroData();
    Feedback feedback;
    // This read is never cancelled, and its callbacks for new grid rows do nothing, so the grids
    // keep the rows of the file shown.
    feedback.cancelled = [] { return false; };
    RunKindOnFile(
        Kind(), fileName, feedback, [](const std::vector<TObservationCell>&) {},
        [](const std::vector<std::string>&, bool) {});
    std::vector<ComparedSeries> series;
    for (const THydroSeries& s : m_data.Series)
        if (!s.X.empty()) series.push_back({QString::fromStdString(s.Title), VerticalAxis::Left, s.X, s.Y});
    return series;
}

void TfrmExtract::SetReading(bool reading)
{
    m_reading = reading;
    // Everything but Cancel waits while a file is read.
    m_controls->setEnabled(!reading);
    menuBar()->setEnabled(!reading);
    m_commands->toolBar()->setEnabled(!reading);
    btnCancel->setEnabled(reading);
    progressBar->setValue(0);
    progressBar->setVisible(reading);
}

void TfrmExtract::SetRowCount(int count)
{
    // At least one row is kept. The cell count field's signals are blocked so that
    // adeCellCountChange does not resize the grids a second time.
    count = std::max(1, count);
    {
        // The places of a file: as many as it names, not a typed count.
        const QSignalBlocker block(adeCellCount);
        adeCellCount->SetText(QString::number(count));
    }
    ResizeGrids(count);
}

void TfrmExtract::adeCellCountChange()
{
    if (m_loading) return;
    bool ok = false;
    const qlonglong count = adeCellCount->Text().toLongLong(&ok);
    // Text that is not a number, or a count below 1, is ignored and leaves the grids as they are
    // while the user is still typing.
    if (!ok || count < 1) return;
    if (count > kMaxHydrographCells) {
        {
            const QSignalBlocker block(adeCellCount);
            // Puts back the current number of cells (row count minus the header row). The signals
            // are blocked so this does not trigger another change.
            adeCellCount->SetText(QString::number(dgDataPoints->RowCount() - 1));
        }
        AppPrompts().beep();
        AppPrompts().message(this, MessageKind::Error, QString::fromStdString(CellCountRefusal(count)));
        return;
    }
    ResizeGrids(static_cast<int>(count));
}

// Each grid gets count data rows plus header row 0. Existing rows keep their text, and only new
// rows get defaults. Example: going from 2 cells (3 rows) to 4 sets rows 3 and 4. When shrinking,
// oldPoints is above count, so neither loop runs.
void TfrmExtract::ResizeGrids(int count)
{
    if (m_loading) return;
    const int oldPoints = dgDataPoints->RowCount(), oldNodes = dgDataNodes->RowCount();
    dgDataPoints->SetRowCount(count + 1);
    dgDataNodes->SetRowCount(count + 1);
    for (int r = oldPoints; r <= count; ++r) {
        // New cell rows default to column, row and layer 1 with plot Yes. Cells that already hold
        // text are not overwritten.
        for (int c = 0; c < 3; ++c)
            if (dgDataPoints->Cells(c, r).isEmpty()) dgDataPoints->SetCells(c, r, QStringLiteral("1"));
        if (dgDataPoints->Cells(3, r).isEmpty()) dgDataPoints->SetCells(3, r, QStringLiteral("Yes"));
    }
    for (int r = oldNodes; r <= count; ++r) {
        // New node rows get "1" as their name in column 0. Their plot column follows the Plot
        // check box unless it already holds text.
        dgDataNodes->SetCells(0, r, QStringLiteral("1"));
        if (dgDataNodes->Cells(1, r).isEmpty())
            dgDataNodes->SetCells(1, r, cbPlot->isChecked() ? QStringLiteral("Yes") : QStringLiteral("No"));
    }
}

void TfrmExtract::dgDataPointsSetEditText(int col, int row)
{
    // Only edits to the plot column (column 3) change what is shown. Edits made while a file is
    // read are not applied.
    if (col == 3 && !m_reading) ApplyVisibility();
}

void TfrmExtract::dgDataNodesSetEditText(int col, int row)
{
    const int kind = m_readKind;
    if (m_reading) return;
    // The plot column (column 1) always applies. For KELVO, Qx6 and time-table files an edit in
    // any column applies.
    if (col == 1 || kind == hkKelvo || kind == hkQx6 || kind == hkTimeTable) ApplyVisibility();
}

void TfrmExtract::PlotAll(bool on)
{
    const QString text = on ? QStringLiteral("Yes") : QStringLiteral("No");
    // Only grids on screen are changed. Every chart series is then set on or off, including
    // compared and measured series.
    if (dgDataPoints->isVisibleTo(this))
        for (int r = 1; r < dgDataPoints->RowCount(); ++r) dgDataPoints->SetCells(3, r, text);
    if (dgDataNodes->isVisibleTo(this))
        for (int r = 1; r < dgDataNodes->RowCount(); ++r) dgDataNodes->SetCells(1, r, text);
    ChartUpdate update(ChartHydExtractor);
    for (int i = 0; i < ChartHydExtractor.seriesCount(); ++i) ChartHydExtractor.series(i).active = on;
}

// Gives one title per grid row, in row order, matching the cells from CellsOfGrid. Series i of a
// heads or concentrations read therefore belongs to grid row i+1.
std::vector<std::string> TfrmExtract::CellTitlesOfGrid() const
{
    std::vector<std::string> titles;
    for (int r = 1; r < dgDataPoints->RowCount(); ++r)
        titles.push_back(CellTitle(dgDataPoints->Cells(0, r).toStdString(), dgDataPoints->Cells(1, r).toStdString(),
                                   dgDataPoints->Cells(2, r).toStdString()));
    return titles;
}

std::vector<THydroCell> TfrmExtract::CellsOfGrid() const
{
    std::vector<THydroCell> cells;
    for (int r = 1; r < dgDataPoints->RowCount(); ++r) {
        THydroCell c;
        c.Column = StrToInt(dgDataPoints->Cells(0, r).toStdString());
        c.Row = StrToInt(dgDataPoints->Cells(1, r).toStdString());
        c.Layer = StrToInt(dgDataPoints->Cells(2, r).toStdString());
        cells.push_back(c);
    }
    return cells;
}

// The chosen filter index is stored before the read because the heads read depends on it. The node
// plot column is cleared so the VELDA read fills it from the Plot check box. Both axes go back to
// automatic for the new file.
void TfrmExtract::btnReadClick()
{
    const FileChoice choice =
        AppPrompts().openFile(this, QStringLiteral("Open"), OpenFilter(), m_filterIndex, m_fileName);
    if (choice.fileName.isEmpty()) return;
    m_filterIndex = choice.filterIndex;
    m_fileRead = true;
    m_commands->setCommandsEnabled(true);
    m_commands->legendTitle().wanted = true;
    for (int r = 1; r < dgDataNodes->RowCount(); ++r) dgDataNodes->SetCells(1, r, QString());
    ChartHydExtractor.leftAxis().setAutomatic();
    ChartHydExtractor.bottomAxis().setAutomatic();
    ReadFile(choice.fileName);
}

void TfrmExtract::ReadFile(const QString& fileName)
{
    const int kind = Kind();
    // The kind must lie between 0 and hkTimeTable, so the switch in RunKindOnFile has a case for
    // it.
    QUILLON_CHECK(kind >= 0 && kind <= hkTimeTable);
    // What is shown now, given back when nothing of the new file can be read.
    struct Shown {
        THydroData data;
        QStringList table, chartTitle;
        QString caption, file;
        int kind;
        bool saves;
    } before{std::move(m_data), m_savedTable, ChartHydExtractor.titleLines, windowTitle(),
             m_fileName,        m_readKind,   btnSave->isEnabled()};
    statusBar()->clearMessage();  // what the mouse showed of the file before
    m_follow->stop();             // a file read anew is no longer followed
    m_fileName = fileName;
    m_readKind = kind;
    // The KELVO read leaves the caption and the buttons as they are.
    const bool frame = kind != hkKelvo;
    if (frame) {
        setWindowTitle("Quillon: " + fileName);
        btnSave->setEnabled(true);
        m_saveAction->setEnabled(true);
        SetReading(true);
    }
    m_cancel = false;
    // The chart and data are cleared before reading, so progress redraws show only the new file.
    ChartHydExtractor.removeAllSeries();
    // The chart says which file it shows.
    ChartHydExtractor.titleLines = QStringList{QFileInfo(fileName).fileName()};
    m_data.Clear();
    RichEdit1->clear();
    try {
        WaitCursor wait;
        // Runs the read and passes FinishRead as the step that finishes it. A Cancel is caught
        // inside the read, so it ends like a normal read and keeps the points already read.
        RunThenFinish(
            [&] {
                try {
                    RunKind(kind, fileName);
                } catch (const ECancelled&) {
                    // Cancel keeps what was read.
                }
            },
            [&] { FinishRead(kind, frame); });
    } catch (...) {
        // True when no series got a single point, including when no series was started at all
        // (all_of over an empty list).
        const bool nothing =
            std::all_of(m_data.Series.begin(), m_data.Series.end(), [](const THydroSeries& s) { return s.X.empty(); });
        if (nothing) {
            // The file shown before stays, with its table, title and chart.
            m_data = std::move(before.data);
            m_savedTable = before.table;
            RichEdit1->setPlainText(m_savedTable.join('\n'));
            setWindowTitle(before.caption);
            m_fileName = before.file;
            m_readKind = before.kind;
            btnSave->setEnabled(before.saves);
            m_saveAction->setEnabled(before.saves);
            ChartHydExtractor.titleLines = before.chartTitle;
            RefreshChart(false);
        } else {
            ShowTimeFile();
        }
        // Rethrown after the window is settled, so the caller still reports the error.
        throw;
    }
    ShowTimeFile();
    WarnIgnoredSeries();
    // Compared files are read again with the cells and choices now.
    if (!m_compare->runs().empty()) m_compare->refresh();
}

void TfrmExtract::ShowTimeFile()
{
    // VELDA times come in the unit chosen for them; other files' units are
    // looked for in the run's listing.
    const int kind = Kind();
    // Only VELDA files pass their unit. An empty unit lets the time file's unit be looked up in
    // the run's listing.
    m_commands->setTimeFile(m_fileName, kind >= hkVelda0997 && kind <= hkVelda21 ? UnitText() : QString());
}

void TfrmExtract::WarnIgnoredSeries()
{
    // A series whose every value is a flag (a dry or inactive cell) draws
    // nothing: say so rather than show an empty chart.
    QStringList empty;
    for (int i = 0; i < ChartHydExtractor.seriesCount(); ++i) {
        const ChartSeries& s = ChartHydExtractor.series(i);
        // Only series that are shown and have at least one value are checked. Hidden and empty
        // series are not reported.
        if (s.active && s.count() > 0 && s.ignoredCount() == s.count()) empty << s.title;
    }
    if (empty.isEmpty()) return;
    AppPrompts().message(this, MessageKind::Warning,
                         QStringLiteral("Every value of %1 in \"%2\" is a value to ignore (a dry or inactive cell "
                                        "or a missing value); nothing is drawn for it.")
                             .arg(empty.join(QStringLiteral(", ")), QFileInfo(m_fileName).fileName()));
}

void TfrmExtract::FinishRead(int kind, bool frame)
{
    try {
        // Leaving the reading state comes first, so the controls are enabled again even if a later
        // step throws.
        if (frame) SetReading(false);
        if (kind == hkHeads || kind == hkConcentrations) FinishPointTable(m_data);
        m_savedTable.clear();
        // m_savedTable is the text that btnSaveClick writes and that ReadFile puts back when a
        // read fails.
        for (const std::string& line : m_data.Table) m_savedTable << QString::fromStdString(line);
        RichEdit1->setPlainText(m_savedTable.join('\n'));
        RefreshChart(false);
    } catch (...) {
        // The table and chart stay as far as they got.
    }
}

void TfrmExtract::RunKind(int kind, const QString& fileName)
{
    const std::string path = fileName.toStdString();
    Feedback feedback;
    // The progress bar runs from 0 to 1000. Example: 3 of 12 units done gives 1000*3/12 = 250.
    // processEvents lets a Cancel click set m_cancel, which the cancelled callback reports to the
    // reader.
    feedback.progress = [this](std::int64_t done, std::int64_t total) {
        if (total > 0) progressBar->setValue(static_cast<int>(1000.0 * double(done) / double(total)));
        RefreshChart(true);
        QCoreApplication::processEvents();
    };
    feedback.cancelled = [this] { return m_cancel; };

    // The precision message is the program's own; the file it is about is added.
    try {
        RunKindOnFile(
            kind, fileName, feedback, [this](const std::vector<TObservationCell>& cells) { ShowCellRows(cells); },
            [this](const std::vector<std::string>& names, bool plot) { ShowNameRows(names, plot); });
    } catch (const EPrecisionReadError& e) {
        // The message is kept and the file's path is added after a blank line.
        throw EPrecisionReadError(std::string(e.what()) + "\n\n" + path);
    }
}

// Makes one row per cell found in the file, with its column, row and layer. Every row starts with
// plot set to No.
void TfrmExtract::ShowCellRows(const std::vector<TObservationCell>& cells)
{
    dgDataPoints->setVisible(true);
    SetRowCount(static_cast<int>(cells.size()));
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        dgDataPoints->SetCells(0, r, QString::number(cells[i].Column));
        dgDataPoints->SetCells(1, r, QString::number(cells[i].Row));
        dgDataPoints->SetCells(2, r, QString::number(cells[i].Layer));
        dgDataPoints->SetCells(3, r, QStringLiteral("No"));
    }
}

// Makes one node row per name, with plot set to Yes or No for all rows.
void TfrmExtract::ShowNameRows(const std::vector<std::string>& names, bool plot)
{
    dgDataNodes->setVisible(true);
    SetRowCount(static_cast<int>(names.size()));
    for (std::size_t i = 0; i < names.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        dgDataNodes->SetCells(0, r, QString::fromStdString(names[i]));
        dgDataNodes->SetCells(1, r, plot ? QStringLiteral("Yes") : QStringLiteral("No"));
    }
}

// Reads into m_data with the window's choices. New grid rows come only through cellRows and
// nameRows, so ComparedRunOf can ignore them. The heads, concentration and VELDA reads still use
// the grids directly.
void TfrmExtract::RunKindOnFile(int kind, const QString& fileName, Feedback& feedback,
                                const std::function<void(const std::vector<TObservationCell>&)>& cellRows,
                                const std::function<void(const std::vector<std::string>&, bool)>& nameRows)
{
    const std::string path = fileName.toStdString();
    switch (kind) {
        case hkHeads: {
            const std::vector<std::string> titles = CellTitlesOfGrid();
            const std::vector<THydroCell> cells = CellsOfGrid();
            StartCellSeries(m_data, titles);
            // "*.hds" stands in two filters: the file's content decides.
            if (m_filterIndex == 1 || m_filterIndex == 4) {
                TArrayStream stream(path);
                // Index 4 is picked for a binary array file and 1 otherwise. Indices 1, 2, 3 and 6
                // are read as formatted, and all others as binary.
                m_filterIndex = IsBinaryArrayFile(stream) ? 4 : 1;
            }
            const bool formatted = m_filterIndex == 1 || m_filterIndex == 2 || m_filterIndex == 3 || m_filterIndex == 6;
            if (!formatted) {
                ExtractBinaryHeads(path, cells, m_data, &feedback);
            } else if (!ExtractFormattedHeads(path, cells, m_data, &feedback)) {
                AppPrompts().beep();
                AppPrompts().message(this, MessageKind::Error, QStringLiteral("Unable to read file"));
                // The break skips the warning about cells without values after a formatted read
                // fails.
                break;
            }
            WarnOfCellsWithoutValues(fileName);
            break;
        }
        case hkConcentrations: {
            const std::vector<std::string> titles = CellTitlesOfGrid();
            const std::vector<THydroCell> cells = CellsOfGrid();
            StartCellSeries(m_data, titles);
            ExtractConcentrations(path, cells, m_data, &feedback);
            WarnOfCellsWithoutValues(fileName);
            break;
        }
        case hkMt3dObservations:
            // Following, a file without observations yet is no news.
            if (!ExtractMt3dObservations(path, m_data, &feedback, cellRows) && !m_followRead)
                AppPrompts().message(this, MessageKind::Warning, QStringLiteral("The file is empty."));
            break;
        case hkTransix:
            ExtractTransixObservations(path, m_data, &feedback, cellRows);
            break;
        case hkVelda0997:
        case hkVelda2D3D:
        case hkVelda21: {
            TVeldaReadOptions options;
            options.unit = UnitText().toStdString();
            options.secondsPerUnit = SecondsPerUnit(comboUnits->currentIndex());
            options.density = InternationalStrToFloat(adeDensity->Text().toStdString());
            options.gravity = InternationalStrToFloat(adeG->Text().toStdString());
            // ExtractVelda calls this with the file's header and uses the returned elevations, one
            // per node. The typed elevations are kept before the grid is resized. While NodesExit
            // re-reads, the typed elevations are kept in place of the file's.
            auto header = [&](const TVeldaObservations& h) {
                // Node rows: the file's nodes; elevations from the file where it
                // gives them, else as typed.
                const std::vector<QString> typed = [&] {
                    std::vector<QString> e;
                    for (int r = 1; r < dgDataNodes->RowCount(); ++r) e.push_back(dgDataNodes->Cells(2, r));
                    return e;
                }();
                dgDataNodes->setVisible(true);
                SetRowCount(static_cast<int>(h.Nodes.size()));
                std::vector<double> elevations;
                for (std::size_t i = 0; i < h.Nodes.size(); ++i) {
                    const int r = static_cast<int>(i) + 1;
                    dgDataNodes->SetCells(0, r, QString::fromStdString(h.Nodes[i]));
                    if (dgDataNodes->Cells(1, r).isEmpty())
                        dgDataNodes->SetCells(1, r, cbPlot->isChecked() ? QStringLiteral("Yes") : QStringLiteral("No"));
                    QString elevation = i < typed.size() ? typed[i] : QString();
                    if (i < h.Elevations.size() && m_reReadKeepsElevations == false)
                        elevation = QString::fromStdString(h.Elevations[i]);
                    dgDataNodes->SetCells(2, r, elevation);
                    double value = 0;
                    // Elevation text that is empty or does not parse counts as 0.
                    if (!TextToFloat(elevation.toStdString(), value)) value = 0;
                    elevations.push_back(value);
                }
                const int selected = rgVelda->ItemIndex();
                QStringList items;
                for (const std::string& v : h.Variables) items << QString::fromStdString(v);
                rgVelda->SetItems(items);
                // The chosen variable is kept, capped at the last one. With no variables the index
                // becomes -1.
                rgVelda->SetItemIndex(std::min(selected, static_cast<int>(items.size()) - 1));
                return elevations;
            };
            if (!ExtractVelda(kind, path, options, m_data, &feedback, header) && !m_followRead) {
                // The empty-file warning beeps for every VELDA kind except hkVelda0997.
                if (kind != hkVelda0997) AppPrompts().beep();
                AppPrompts().message(this, MessageKind::Warning,
                                     fileName + QStringLiteral(" contains no observation nodes."));
            }
            break;
        }
        case hkKelvo: {
            std::vector<std::string> labels;
            ExtractKelvo(path, m_data, labels);
            // KELVO labels become node rows, each with plot set to No.
            nameRows(labels, false);
            break;
        }
        case hkQx6:
            ExtractQx6(path, m_data, &feedback,
                       [&](const std::vector<std::string>& names) { nameRows(names, cbPlot->isChecked()); });
            break;
        case hkTimeTable:
            ExtractTimeTable(path, m_data, &feedback,
                             [&](const std::vector<std::string>& names) { nameRows(names, cbPlot->isChecked()); });
            break;
    }
}

void TfrmExtract::WarnOfCellsWithoutValues(const QString& fileName)
{
    QStringList missing;
    for (const THydroSeries& s : m_data.Series)
        if (s.X.empty()) missing << QString::fromStdString(s.Title);
    if (missing.isEmpty()) return;
    // Lists the cells whose series got no points. One cell reads "the cell ... it has" and more
    // read "the cells ... they have".
    AppPrompts().message(
        this, MessageKind::Warning,
        QStringLiteral("No record of \"%1\" holds the cell%2 %3 (column, row, layer): %4 no value.")
            .arg(fileName, missing.size() > 1 ? QStringLiteral("s") : QString(), missing.join(QStringLiteral(", ")),
                 missing.size() > 1 ? QStringLiteral("they have") : QStringLiteral("it has")));
}

void TfrmExtract::NodesExit()
{
    const int kind = Kind();
    // Re-reads only a VELDA file that was read with the kind chosen now, and not while a read is
    // running.
    if (!IsVelda(kind) || !m_fileRead || m_reading || m_fileName.isEmpty() || m_readKind != kind) return;
    m_reReadKeepsElevations = true;
    struct Reset {
        bool& flag;
        // The destructor clears the flag even when ReadFile throws, so later reads take their
        // elevations from the file again.
        ~Reset() { flag = false; }
    } reset{m_reReadKeepsElevations};
    ReadFile(m_fileName);
}

void TfrmExtract::btnSaveClick()
{
    const FileChoice choice = AppPrompts().saveFile(this, QStringLiteral("Save"), QString::fromLatin1(kTableFilter), 1,
                                                    QString(), QStringLiteral("txt"));
    if (choice.fileName.isEmpty()) return;
    WaitCursor wait;
    std::string text;
    for (const QString& line : m_savedTable) text += line.toStdString() + "\r\n";
    // The file holds the table lines ending in CRLF, then the compared runs' text and the measured
    // fit table. A date column is added from the bottom axis time settings.
    text += ComparedRunsText(m_compare->runs()) + MeasuredFitTable();
    WriteWholeFile(choice.fileName.toStdString(), WithDateColumn(text, ChartHydExtractor.bottomAxis().time));
}

void TfrmExtract::ReadCellLocationsClick()
{
    const FileChoice choice = AppPrompts().openFile(this, QStringLiteral("Read Cell Locations"),
                                                    QString::fromLatin1(kCellLocationsFilter), 1, m_cellLocationsFile);
    if (choice.fileName.isEmpty()) return;
    // The file is remembered even when it is not read, that is when the kind is not heads or the
    // file no longer exists.
    m_cellLocationsFile = choice.fileName;
    if (Kind() != hkHeads || !QFileInfo::exists(choice.fileName)) return;
    QFile file(choice.fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EInOutError("Cannot open file \"" + choice.fileName.toStdString() + "\".", 2);
    const QByteArray bytes = file.readAll();
    const TCellLocations locations = ParseCellLocations(std::string_view(bytes.constData(), bytes.size()));
    // Without a count in the file, the grid is left unchanged.
    if (!locations.Count) return;
    SetRowCount(*locations.Count);
    for (std::size_t i = 0; i < locations.Rows.size(); ++i) {
        const TCellLocationRow& row = locations.Rows[i];
        const int r = static_cast<int>(i) + 1;
        // Rows past the count in the file are dropped. Only the fields a row gives overwrite grid
        // cells, and the others keep their text.
        if (r >= dgDataPoints->RowCount()) break;
        const std::optional<int> fields[3] = {row.Column, row.Row, row.Layer};
        for (int c = 0; c < 3; ++c)
            if (fields[c]) dgDataPoints->SetCells(c, r, QString::number(*fields[c]));
        if (!row.Plot.empty()) dgDataPoints->SetCells(3, r, QString::fromStdString(row.Plot));
    }
}

void TfrmExtract::SaveCellLocationsClick()
{
    const FileChoice choice =
        AppPrompts().saveFile(this, QStringLiteral("Save Cell Locations"), QString::fromLatin1(kCellLocationsFilter), 1,
                              m_cellLocationsFile, QStringLiteral("hge"));
    if (choice.fileName.isEmpty()) return;
    std::vector<std::vector<std::string>> rows;
    for (int r = 1; r < dgDataPoints->RowCount(); ++r) {
        std::vector<std::string> row;
        // Writes all four columns of each cell row (column, row, layer, plot), with the cell count
        // exactly as typed.
        for (int c = 0; c < 4; ++c) row.push_back(dgDataPoints->Cells(c, r).toStdString());
        rows.push_back(std::move(row));
    }
    WriteWholeFile(choice.fileName.toStdString(), CellLocationsText(adeCellCount->Text().toStdString(), rows));
}

}  // namespace quillon
