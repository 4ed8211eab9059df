/*
 * Builds and runs the window that converts budget or zeta files. Files come from the open dialog,
 * a batch "feFlowFile" value or RunUnattended; SetFiles stores them, and feFlowFileChange scans
 * them into m_scan, which FillTermGrid turns into one grid row per term. m_scan is the shared
 * index: term i sits in grid row i + 1 for SelectAllTerms, CurrentRequest, RunUnattended and the
 * grid itself. Convert packs the grid and cell choices into a TConvertRequest through
 * CurrentRequest and hands it to ConvertBudgetFiles, which reports progress through ShowProgress.
 * m_batch silences the closing message while a batch or unattended run is going.
 */
#include "cellbudgets/ConvertWindow.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "cellbudgets/BudgetPrecisionDialog.h"
#include "common/TextUtil.h"
#include "ui/Guarded.h"
#include "ui/Prompts.h"
#include "widgets/BatchControls.h"
#include "widgets/LumoDataGrid4.h"
#include "widgets/RadioGroup.h"
#include "widgets/RowCountBox.h"

namespace quillon {

namespace {

// Pairs of a description and its ';'-separated patterns, all joined by '|', given to the open
// dialog as its filter.
const char* const kFlowFilter =
    "Flow Files (*.cbc, *.bud, *.out)|*.cbc;*.bud;*.out|Zeta files (*.zta)|*.zta|All files (*.*)|*.*";

}  // namespace

TfrmConvertFlows::TfrmConvertFlows(QWidget* parent)
    : TMyForm(QStringLiteral("Convert Flows or Zeta Files"), 640, parent)
{
    setObjectName(QStringLiteral("frmConvertFlows"));
    BuildControls();
    // Must come after BuildControls: BatchGridRow, BatchRadio and BatchSpin take the control
    // pointers now, and BuildControls is what sets them.
    RegisterBatchControls();
}

void TfrmConvertFlows::BuildControls()
{
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(QStringLiteral("Flow or Zeta File"), central));
    feFlowFile = new QLineEdit(central);
    // Read-only: files arrive only through the dialog or the batch setter, and both go through
    // SetFiles, so the term scan always follows.
    feFlowFile->setReadOnly(true);
    btnBrowse = new QPushButton(QStringLiteral("..."), central);
    btnBrowse->setFixedWidth(32);
    fileRow->addWidget(feFlowFile, 1);
    fileRow->addWidget(btnBrowse);
    layout->addLayout(fileRow);

    auto* middle = new QHBoxLayout;
    rdgExportFiles = new TLumoDataGrid4(central);
    rdgExportFiles->SetColCount(3);
    // A header row plus one blank term row, the same minimum that FillTermGrid keeps when a scan
    // finds nothing.
    rdgExportFiles->SetRowCount(2);
    rdgExportFiles->Columns(0).Format = rcf4Boolean;
    rdgExportFiles->Columns(1).Format = rcf4String;
    rdgExportFiles->Columns(2).Format = rcf4String;
    rdgExportFiles->setHorizontalHeaderLabels(
        {QStringLiteral("Budget Term"), QStringLiteral("Exported File Extension"), QStringLiteral("In Files")});
    rdgExportFiles->setColumnWidth(0, 220);
    rdgExportFiles->setColumnWidth(1, 170);
    rdgExportFiles->setColumnWidth(2, 200);
    // An extension matters only for a term that is exported; which files
    // hold a term is shown, not typed.
    rdgExportFiles->OnSelectCell = [this](int col, int row, bool& canSelect) {
        if (col == 1 && row >= 1) canSelect = rdgExportFiles->Checked(0, row);
        if (col == 2) canSelect = false;
    };
    rdgExportFiles->OnCellColor = [this](int col, int row, QColor& color) {
        if (col == 1 && ExtensionIsRed(row)) color = Qt::red;
    };
    // The whole viewport is repainted because ticking one row can change the red state of other
    // rows' extensions: a duplicate only counts against checked rows above it.
    rdgExportFiles->OnStateChange = [this](int, int, TCheckBoxState) { rdgExportFiles->viewport()->update(); };
    auto* termsPanel = new QVBoxLayout;
    termsPanel->addWidget(rdgExportFiles, 1);
    auto* selectRow = new QHBoxLayout;
    btnSelectAll = new QPushButton(QStringLiteral("Select All"), central);
    btnSelectNone = new QPushButton(QStringLiteral("Select None"), central);
    btnSelectAll->setEnabled(false);
    btnSelectNone->setEnabled(false);
    selectRow->addWidget(btnSelectAll);
    selectRow->addWidget(btnSelectNone);
    selectRow->addStretch();
    termsPanel->addLayout(selectRow);
    middle->addLayout(termsPanel, 3);

    auto* cellsPanel = new QVBoxLayout;
    rgCellsToExport = new TRadioGroup(QStringLiteral("Cells to Export"),
                                      {QStringLiteral("All cells"), QStringLiteral("Selected cells")}, 1, central);
    // Starts on "All cells"; the call to rgCellsToExportClick at the end of BuildControls then
    // disables the spin box and the cell grid to match.
    rgCellsToExport->SetItemIndex(0);
    cellsPanel->addWidget(rgCellsToExport);
    cellsPanel->addWidget(new QLabel(QStringLiteral("Number of cells to export"), central));
    spinCellCount = new QSpinBox(central);
    spinCellCount->setRange(1, 1000000);
    spinCellCount->setValue(1);
    // The spin value counts cell rows only, so the cell grid always has that value plus 1 rows,
    // the extra one being the header.
    UseAsRowCountBox(spinCellCount);
    cellsPanel->addWidget(spinCellCount);
    rdgCellsToExport = new TLumoDataGrid4(central);
    rdgCellsToExport->SetColCount(3);
    rdgCellsToExport->SetRowCount(2);
    rdgCellsToExport->setHorizontalHeaderLabels(
        {QStringLiteral("Layer"), QStringLiteral("Row"), QStringLiteral("Column")});
    for (int c = 0; c < 3; ++c) {
        rdgCellsToExport->Columns(c).Format = rcf4Integer;
        rdgCellsToExport->Columns(c).Min = 1;
        rdgCellsToExport->Columns(c).CheckMin = true;
        rdgCellsToExport->setColumnWidth(c, 70);
    }
    // The grid can grow by itself, so OnEndUpdate below sets the spin box back to the grid's row
    // count.
    rdgCellsToExport->AutoIncreaseRowCount = true;
    rdgCellsToExport->AutoDistributeText = true;
    // The three cell grids do not share an order: each says its own.
    auto* order = new QLabel(QStringLiteral("Cell order: Layer, Row, Column"), central);
    order->setObjectName(QStringLiteral("lblCellOrder"));
    cellsPanel->addWidget(order);
    cellsPanel->addWidget(rdgCellsToExport, 1);
    middle->addLayout(cellsPanel, 2);
    layout->addLayout(middle, 1);

    pbProgress = new QProgressBar(central);
    pbProgress->setRange(0, 100);
    pbProgress->setValue(0);
    pbProgress->setTextVisible(false);
    layout->addWidget(pbProgress);

    auto* buttons = new QHBoxLayout;
    btnConvert = new QPushButton(QStringLiteral("Convert"), central);
    btnConvert->setEnabled(false);
    auto* btnHelp = new QPushButton(QStringLiteral("Help"), central);
    auto* btnClose = new QPushButton(QStringLiteral("Close"), central);
    buttons->addWidget(btnHelp);
    buttons->addStretch();
    buttons->addWidget(btnConvert);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);
    setCentralWidget(central);

    // Turns a member handler into a slot that calls it through guarded, so each connection below
    // does not have to repeat the wrapper.
    auto run = [this](void (TfrmConvertFlows::*handler)()) {
        return [this, handler] { guarded(this, [this, handler] { (this->*handler)(); }); };
    };
    connect(btnBrowse, &QPushButton::clicked, this, run(&TfrmConvertFlows::btnBrowseClick));
    connect(btnConvert, &QPushButton::clicked, this, run(&TfrmConvertFlows::btnConvertClick));
    connect(btnSelectAll, &QPushButton::clicked, this, [this] { guarded(this, [this] { SelectAllTerms(true); }); });
    connect(btnSelectNone, &QPushButton::clicked, this, [this] { guarded(this, [this] { SelectAllTerms(false); }); });
    connect(btnHelp, &QPushButton::clicked, this, [this] { Help2Click(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { close(); });
    rgCellsToExport->OnClick = run(&TfrmConvertFlows::rgCellsToExportClick);
    connect(spinCellCount, &QSpinBox::valueChanged, this, run(&TfrmConvertFlows::spinCellCountChange));
    rdgCellsToExport->OnEndUpdate = [this] {
        // The blocker keeps valueChanged from reaching spinCellCountChange, which would resize the
        // grid it just measured. For example, a grid grown to 6 rows sets the spin to 5; max(1,
        // ...) keeps a grid with only its header within the spin's range.
        const QSignalBlocker block(spinCellCount);
        spinCellCount->setValue(std::max(1, rdgCellsToExport->RowCount() - 1));
    };
    rgCellsToExportClick();
    resize(720, 480);
}

void TfrmConvertFlows::RegisterBatchControls()
{
    BatchCommands& batch = Batch();
    batch.open = [this] { guarded(this, [this] { btnBrowseClick(); }); };
    batch.controls["feFlowFile"] = [this](const QString& value) -> QString {
        QStringList files;
        // The value is a ';'-separated list with empty pieces skipped and each name trimmed:
        // "a.cbc; ;b.bud" gives two files. An empty return means no error.
        for (const QString& f : value.split(';', Qt::SkipEmptyParts)) files << f.trimmed();
        SetFiles(files);
        return {};
    };
    batch.controls["rdgExportFiles"] = BatchGridRow(rdgExportFiles, [this] { rdgExportFiles->viewport()->update(); });
    batch.controls["rgCellsToExport"] = BatchRadio(rgCellsToExport);
    batch.controls["spinCellCount"] = BatchSpin(spinCellCount);
    batch.controls["rdgCellsToExport"] = BatchGridRow(rdgCellsToExport, [this] {
        const QSignalBlocker block(spinCellCount);
        spinCellCount->setValue(std::max(1, rdgCellsToExport->RowCount() - 1));
    });
    batch.controls["btnConvert"] = [this](const QString& value) -> QString {
        bool on = false;
        // Only a true value converts; a false one is accepted and does nothing.
        if (!ParseBatchBool(value, on)) return QStringLiteral("Use btnConvert=true, not \"%1\".").arg(value);
        if (on) guarded(this, [this] { btnConvertClick(); });
        return {};
    };
}

void TfrmConvertFlows::btnBrowseClick()
{
    const QStringList files = AppPrompts().openFiles(this, QStringLiteral("Flow or Zeta File"),
                                                     QString::fromLatin1(kFlowFilter), m_files.value(0));
    // Cancelling the dialog keeps the earlier files, scan and grid as they were.
    if (files.isEmpty()) return;
    SetFiles(files);
}

void TfrmConvertFlows::SetFiles(const QStringList& files)
{
    m_files = files;
    QStringList quoted;
    // Names are quoted only when several are chosen, so names with spaces stay apart in the line:
    // one file shows bare, two show as "a.cbc" "b.cbc".
    for (const QString& f : files) quoted << (files.size() > 1 ? "\"" + f + "\"" : f);
    feFlowFile->setText(quoted.join(' '));
    feFlowFileChange();
}

void TfrmConvertFlows::feFlowFileChange()
{
    WaitCursor wait;
    std::vector<std::string> files;
    for (const QString& f : m_files) files.push_back(f.toStdString());
    // Whatever the scan finds, the grid shows it; an error leaves it empty.
    m_scan = TTermScan{};
    RunThenFinish([&] { m_scan = ScanBudgetTerms(files, BudgetPrecisionPrompt(this)); }, [this] { FillTermGrid(); });
}

void TfrmConvertFlows::FillTermGrid()
{
    TLumoDataGrid4* grid = rdgExportFiles;
    const auto& terms = m_scan.Terms;
    // The grid keeps a header and at least one row: 3 terms give 4 rows, and no terms give 2 rows.
    grid->SetRowCount(std::max<int>(2, static_cast<int>(terms.size()) + 1));
    if (terms.empty()) {
        // The lone row is blanked so that an earlier scan's term, extension and files don't stay
        // on show once there are no terms.
        for (int c = 0; c < grid->ColCount(); ++c) grid->SetCells(c, 1, QString());
        grid->SetChecked(0, 1, false);
    }
    for (int i = 0; i < static_cast<int>(terms.size()); ++i) {
        const std::string& term = terms[static_cast<std::size_t>(i)];
        // The files that hold the term: each file's own terms are converted.
        QStringList holders;
        for (const TFileTerms& file : m_scan.Files)
            for (const std::string& own : file.Terms)
                if (EqualsNoCase(own, term)) {
                    holders << QFileInfo(QString::fromStdString(file.File)).fileName();
                    // Stops at the file's first match, so a file whose term list repeats the term
                    // in another case is named only once.
                    break;
                }
        grid->SetCells(0, i + 1, QString::fromStdString(term));
        grid->SetChecked(0, i + 1, false);
        // Each scan unticks every term and resets the extensions to .f1, .f2, …: term i gets
        // ".f(i+1)", so the defaults never clash and none shows red.
        grid->SetCells(1, i + 1, QStringLiteral(".f%1").arg(i + 1));
        grid->SetCells(2, i + 1, holders.join(QStringLiteral(", ")));
    }
    btnConvert->setEnabled(!terms.empty());
    btnSelectAll->setEnabled(!terms.empty());
    btnSelectNone->setEnabled(!terms.empty());
    // Files of a new choice start with an empty bar.
    pbProgress->setValue(0);
    grid->viewport()->update();
}

void TfrmConvertFlows::SelectAllTerms(bool checked)
{
    // Bounded by both the term count and the grid size; with no terms the loop does nothing and
    // the blank row stays unticked.
    for (int row = 1; row <= static_cast<int>(m_scan.Terms.size()) && row < rdgExportFiles->RowCount(); ++row)
        rdgExportFiles->SetChecked(0, row, checked);
    rdgExportFiles->viewport()->update();
}

QString ConvertDoneText(const std::vector<std::string>& written)
{
    if (written.empty()) return QStringLiteral("Done. No file was written.");
    QStringList folders, names, paths;
    for (const std::string& file : written) {
        const QFileInfo info(QString::fromStdString(file));
        // Distinct folders are kept in first-seen order, but only their number matters: one folder
        // gives the short form with bare names, two or more give each file's full native path.
        if (!folders.contains(info.absolutePath())) folders << info.absolutePath();
        names << info.fileName();
        paths << QDir::toNativeSeparators(info.absoluteFilePath());
    }
    const QString count =
        written.size() == 1 ? QStringLiteral("1 file") : QStringLiteral("%1 files").arg(written.size());
    if (folders.size() == 1)
        return QStringLiteral("Done: %1 written in %2:\n%3")
            .arg(count, QDir::toNativeSeparators(folders.front()), names.join('\n'));
    return QStringLiteral("Done: %1 written:\n%2").arg(count, paths.join('\n'));
}

bool TfrmConvertFlows::ExtensionIsRed(int row) const
{
    // Unchecked rows are never red and are not counted against other rows.
    if (row < 1 || row >= rdgExportFiles->RowCount() || !rdgExportFiles->Checked(0, row)) return false;
    const QString ext = rdgExportFiles->Cells(1, row).trimmed();
    if (ext.isEmpty()) return true;
    // Only the rows above are compared, so when rows 1 and 3 are both checked with ".f1", row 3 is
    // red and row 1 is not.
    for (int r = 1; r < row; ++r)
        if (rdgExportFiles->Checked(0, r) &&
            rdgExportFiles->Cells(1, r).trimmed().compare(ext, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void TfrmConvertFlows::rgCellsToExportClick()
{
    // Index 1 is "Selected cells"; only then do the count and the cell grid take input.
    const bool selected = rgCellsToExport->ItemIndex() == 1;
    spinCellCount->setEnabled(selected);
    rdgCellsToExport->setEnabled(selected);
}

void TfrmConvertFlows::spinCellCountChange()
{
    const int oldRows = rdgCellsToExport->RowCount();
    const int newRows = spinCellCount->value() + 1;
    // Counts are given without the header row. If MayRemoveRows refuses, the grid keeps its size.
    if (!MayRemoveRows(spinCellCount, *rdgCellsToExport, newRows - 1, 3, oldRows - 1)) return;
    rdgCellsToExport->SetRowCount(newRows);
    // New rows start as copies of the row above.
    for (int r = std::max(2, oldRows); r < newRows; ++r)
        for (int c = 0; c < 3; ++c) rdgCellsToExport->SetCells(c, r, rdgCellsToExport->Cells(c, r - 1));
}

TConvertRequest TfrmConvertFlows::CurrentRequest() const
{
    TConvertRequest r;
    r.Files = m_scan.Files;
    // The same bounds as SelectAllTerms; each entry carries the term name, whether it is ticked,
    // and its extension.
    for (int row = 1; row <= static_cast<int>(m_scan.Terms.size()) && row < rdgExportFiles->RowCount(); ++row)
        r.Terms.push_back({rdgExportFiles->Cells(0, row).toStdString(), rdgExportFiles->Checked(0, row),
                           rdgExportFiles->Cells(1, row).toStdString()});
    r.AllCells = rgCellsToExport->ItemIndex() != 1;
    if (!r.AllCells) {
        for (int row = 1; row < rdgCellsToExport->RowCount(); ++row) {
            bool ok[3];
            const int layer = rdgCellsToExport->Cells(0, row).trimmed().toInt(&ok[0]);
            const int cellRow = rdgCellsToExport->Cells(1, row).trimmed().toInt(&ok[1]);
            const int column = rdgCellsToExport->Cells(2, row).trimmed().toInt(&ok[2]);
            // A row is kept only when all three cells parse as integers, so half-filled or blank
            // rows are dropped without a word; if none is left, btnConvertClick aborts with "No
            // cells specified."
            if (ok[0] && ok[1] && ok[2]) r.Cells.push_back({layer, cellRow, column});
        }
    }
    return r;
}

void TfrmConvertFlows::ShowProgress(std::int64_t position, std::int64_t maximum)
{
    // The bar takes the converter's maximum and changes its range only when that maximum differs.
    if (pbProgress->maximum() != static_cast<int>(maximum)) pbProgress->setMaximum(static_cast<int>(maximum));
    pbProgress->setValue(static_cast<int>(position));
    // Keep the window painting, without paying for it on every record.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // processEvents runs at most once per 100 ms. Without it the window would not repaint during
    // the conversion, which runs on this thread; with it on every record, the converter would slow
    // down.
    if (now - m_lastEvents >= 100) {
        m_lastEvents = now;
        QCoreApplication::processEvents();
    }
}

void TfrmConvertFlows::btnConvertClick()
{
    // Cleared first so that done reports only this run's outputs; an aborted run reports that no
    // file was written.
    m_written.clear();
    // Events are processed while converting: no second conversion or file
    // choice may start meanwhile.
    btnConvert->setEnabled(false);
    btnBrowse->setEnabled(false);
    // At the end, also after an error: the controls and the cursor back, and "Done".
    const auto done = [this] {
        btnConvert->setEnabled(true);
        btnBrowse->setEnabled(true);
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
        // A conversion that stopped part way leaves no half-full bar.
        if (m_written.empty()) pbProgress->setValue(0);
        // In batch or unattended mode no message box may wait for a click.
        if (!m_batch) AppPrompts().message(this, MessageKind::Information, ConvertDoneText(m_written));
    };
    pbProgress->setValue(0);
    RunThenFinish(
        [this] {
            WaitCursor wait;
            const TConvertRequest request = CurrentRequest();
            // In "Selected cells" mode, a request without one valid cell stops before anything is
            // written; done still runs and re-enables the buttons.
            if (!request.AllCells && request.Cells.empty()) {
                AppPrompts().beep();
                AppPrompts().message(this, MessageKind::Warning, QStringLiteral("No cells specified. Aborting."));
                return;
            }
            m_written = ConvertBudgetFiles(request, BudgetPrecisionPrompt(this),
                                           [this](std::int64_t p, std::int64_t m) { ShowProgress(p, m); });
        },
        done);
}

bool TfrmConvertFlows::RunUnattended(const QStringList& fileNames)
{
    // Names are trimmed and only existing files are kept; the rest are dropped without a message.
    m_unattendedFiles.clear();
    for (const QString& name : fileNames) {
        const QString trimmed = name.trimmed();
        if (QFileInfo(trimmed).isFile()) m_unattendedFiles << trimmed;
    }
    m_batch = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_batch};
    bool ok = guarded(this, [this] { SetFiles(m_unattendedFiles); });
    // A failed scan returns false before any term is ticked.
    if (!ok) return false;
    // Unattended runs convert every term found, each with the default extension FillTermGrid gave
    // it.
    for (int row = 1; row <= static_cast<int>(m_scan.Terms.size()); ++row) rdgExportFiles->SetChecked(0, row, true);
    // Only the files that exist: no file is nothing to do, but files without
    // a budget term to convert (an empty file) are a failure.
    if (m_scan.Terms.empty()) {
        // No existing file at all means an empty scan, which counts as nothing to do rather than a
        // failure.
        if (m_unattendedFiles.isEmpty()) return true;
        AppPrompts().message(this, MessageKind::Error,
                             QStringLiteral("No budget terms to convert were found in \"%1\".")
                                 .arg(m_unattendedFiles.join(QStringLiteral("\", \""))));
        return false;
    }
    // The result is guarded's; the conversion's own outcome is in Written.
    return guarded(this, [this] { btnConvertClick(); });
}

}  // namespace quillon
