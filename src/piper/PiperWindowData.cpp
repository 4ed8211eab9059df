// The Piper window's data table, data file and paste.

#include <QApplication>
#include <QClipboard>
#include <QPrinter>
#include <QSpinBox>

#include "common/Errors.h"
#include "common/NumberText.h"
#include "piper/EditCO3Dialog.h"
#include "piper/PiperDataGrid.h"
#include "piper/PiperFormatDialog.h"
#include "piper/PiperPainter.h"
#include "piper/PiperWindow.h"
#include "ui/AppWindows.h"
#include "ui/Guarded.h"
#include "ui/Prompts.h"
#include "widgets/RadioGroup.h"
#include "widgets/RowCountBox.h"

namespace quillon {

namespace {

// Description and pattern pairs separated by "|". Both the open and the save prompt receive it
// with filter index 1.
const char* const kPiperFilter = "(*.pgr)|*.pgr";

// True only when InternationalStrToFloat accepts the text without throwing and the text is not
// blank. Paste uses it to skip fields that would not be a number in a value column, so those cells
// keep their previous content.
bool ReadsAsNumber(const QString& text)
{
    try {
        (void)InternationalStrToFloat(text.toStdString());
        return !text.trimmed().isEmpty();
    } catch (const EConvertError&) {
        return false;
    }
}

}  // namespace

int TfrmPiperGraph::DataType() const
{
    // A negative item index, meaning nothing is chosen, is read as data type 0.
    return std::max(0, rgDataType->ItemIndex());
}

TPiperRowCells TfrmPiperGraph::RowCells(int row) const
{
    TPiperRowCells cells;
    // Copies only the data columns. The charge balance column, at index pcColumnCount, is left
    // out.
    for (int c = 0; c < pcColumnCount; ++c) cells[c] = DataGrid1->Cells(c, row).toStdString();
    return cells;
}

void TfrmPiperGraph::DataGrid1SetEditText(int col, int row, const QString& text)
{
    // Edits reported for rows outside the grid are ignored.
    if (row < 0 || row >= DataGrid1->RowCount()) return;
    // Unless colours are set per row, typing a recognised symbol name also writes that symbol's
    // colour into the row's colour cell. An unrecognised name (index below 0) leaves the colour
    // cell as it was.
    if (col == pcSymbol && m_settings.ColorMethod != pcmSetIndividually) {
        const int symbol = PiperSymbolIndex(text.toStdString());
        if (symbol >= 0) DataGrid1->SetCells(pcColor, row, QString::number(m_settings.SymbolColors[symbol]));
    }
    // When the edited row lies past the end of the sample list, the list grows to the grid's row
    // count so the index below is valid.
    if (size_t(row) >= m_samples.size()) m_samples.resize(size_t(DataGrid1->RowCount()));
    m_samples[size_t(row)] = PiperSampleOfRow(RowCells(row), DataType());
    UpdateChargeBalance(row);
    m_modified = true;
    // While pasting, range recomputation and repaint are left to EndPaste in PasteText. A paste of
    // n cells then costs one recomputation instead of n.
    if (m_bulk) return;
    // Validity of any cell can change the range, not only the TDS column.
    RecomputeTdsRange();
    DataGrid1->viewport()->update();
    Repaint();
}

void TfrmPiperGraph::UpdateChargeBalance(int row)
{
    // When no balance can be computed (an empty result), the cell is blanked so no stale value
    // remains.
    const auto balance = PiperChargeBalance(RowCells(row), DataType());
    // Written with two decimals, e.g. 3.456 shows as "3.46".
    DataGrid1->SetCells(pcColumnCount, row, balance ? QString::number(*balance, 'f', 2) : QString());
}

void TfrmPiperGraph::EvaluateAllRows()
{
    // The list is sized first so every row index below is valid. Shrinking drops the samples of
    // removed rows.
    m_samples.resize(size_t(DataGrid1->RowCount()));
    for (int row = 0; row < DataGrid1->RowCount(); ++row) {
        m_samples[size_t(row)] = PiperSampleOfRow(RowCells(row), DataType());
        UpdateChargeBalance(row);
    }
    // The range is recomputed only after every row is evaluated, because it depends on all
    // samples.
    RecomputeTdsRange();
    DataGrid1->viewport()->update();
    Repaint();
}

void TfrmPiperGraph::RecomputeTdsRange()
{
    m_tds = PiperTdsRange(m_samples);
}

void TfrmPiperGraph::ResizeRows(int n)
{
    // At least one row always remains: any n of 0 or less gives one row.
    n = std::max(1, n);
    DataGrid1->SetRowCount(n);
    const QString circleColor = QString::number(m_settings.SymbolColors[psCircle]);
    for (int row = 0; row < n; ++row) {
        // Rows that already have a symbol keep both symbol and colour. Only new or blank rows get
        // Circle and the circle colour.
        if (!DataGrid1->Cells(pcSymbol, row).isEmpty()) continue;
        DataGrid1->SetCells(pcSymbol, row, QStringLiteral("Circle"));
        DataGrid1->SetCells(pcColor, row, circleColor);
    }
    EvaluateAllRows();
}

void TfrmPiperGraph::seNumPointsChange()
{
    // When MayRemoveRows returns false, the row count stays and the data is not marked modified.
    if (!MayRemoveRows(seNumPoints, *DataGrid1, seNumPoints->value(), pcSymbol, DataGrid1->RowCount())) return;
    ResizeRows(seNumPoints->value());
    m_modified = true;
}

void TfrmPiperGraph::rgDataTypeClick()
{
    // Only the two concentration types show the CO3 edit button and the charge balance column.
    // Every row is then re-evaluated, since the data type decides how a row's cells are read.
    const bool concentration = DataType() == pdtMeqPerL || DataType() == pdtMgPerL;
    DataGrid1->Column(pcCO3).ButtonUsed = concentration;
    DataGrid1->setColumnHidden(pcColumnCount, !concentration);
    EvaluateAllRows();
    m_modified = true;
}

void TfrmPiperGraph::rgOrientationClick()
{
    ApplyOrientationToPrinter();
    FitPreview();
    m_modified = true;
}

void TfrmPiperGraph::ApplyOrientationToPrinter()
{
    // Item 1 means landscape; any other index means portrait.
    AppPrompts().printer().setPageOrientation(rgOrientation->ItemIndex() == 1 ? QPageLayout::Landscape
                                                                              : QPageLayout::Portrait);
}

bool TfrmPiperGraph::DataGrid1DrawCell(int col, int row, QColor& fill) const
{
    if (col == pcColor) {
        // Under all-black colouring the colour cell is shown black, whatever value it holds.
        fill = m_settings.ColorMethod == pcmAllBlack
                   ? QColor(Qt::black)
                   : QColorOfValue(PiperColorOfText(DataGrid1->Cells(col, row).toStdString()));
        return true;
    }
    // Only columns up to pcTDS can be flagged red. Returning false leaves the grid's default fill.
    if (col <= pcTDS && PiperCellIsRed(RowCells(row), col, DataType())) {
        fill = Qt::red;
        return true;
    }
    return false;
}

bool TfrmPiperGraph::DataGrid1SelectCell(int col, int row) const
{
    // Colour cells are selectable only when colours are set per row. The charge balance column and
    // any later columns never are.
    if (col == pcColor) return m_settings.ColorMethod == pcmSetIndividually;
    return col < pcColumnCount;
}

void TfrmPiperGraph::DataGrid1EditButtonClick(int col, int row)
{
    if (col == pcColor) {
        QColor color = QColorOfValue(PiperColorOfText(DataGrid1->Cells(col, row).toStdString()));
        // The chosen colour goes in as typed text, like the CO3 result below. A cancelled colour
        // prompt leaves the cell as it was.
        if (AppPrompts().chooseColor(this, color))
            DataGrid1->SetEditText(col, row, QString::number(ValueOfQColor(color)));
        return;
    }
    if (col == pcCO3) {
        // The CO3 dialog is one shared instance, and the cast must succeed before it is used.
        auto* dialog = dynamic_cast<TfrmEditCO3*>(frmEditCO3.get());
        QUILLON_CHECK(dialog != nullptr);
        // The dialog receives the row's HCO3 text and whether the unit is mg/L.
        dialog->Prepare(DataGrid1->Cells(pcHCO3, row), DataType() == pdtMgPerL);
        if (AppPrompts().execDialog(*dialog) == QDialog::Accepted) {
            // Written as typed text, so the row is evaluated at once.
            DataGrid1->SetEditText(pcCO3, row, dialog->ResultText());
        }
    }
}

void TfrmPiperGraph::Button2Click()
{
    PasteText(QApplication::clipboard()->text());
}

void TfrmPiperGraph::PasteText(const QString& text)
{
    QString all = text;
    // Windows line breaks become single breaks, so no "\r" stays at the end of each line's last
    // field.
    all.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = all.split('\n');
    // A final line break ends the last line; it does not start another.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    // Empty text, or text that is only a line break, changes nothing.
    if (lines.isEmpty()) return;
    // Runs when PasteText returns, also by exception. It ends bulk mode with one range
    // recomputation, the modified flag and one repaint.
    struct EndPaste {
        TfrmPiperGraph* w;
        ~EndPaste()
        {
            w->m_bulk = false;
            w->RecomputeTdsRange();
            w->SetModified();
            w->Repaint();
        }
    } endPaste{this};
    m_loading = true;
    seNumPoints->setValue(int(lines.size()));
    m_loading = false;
    // Rows are resized before filling. Cells in kept rows are overwritten only where a pasted
    // field is accepted.
    ResizeRows(int(lines.size()));
    for (int row = 0; row < lines.size(); ++row) {
        QStringList fields = lines[row].split('\t');
        // A trailing tab leaves an empty last field, which is dropped. A line holding a single
        // empty field keeps it.
        if (fields.size() > 1 && fields.last().isEmpty()) fields.removeLast();
        // Fields beyond the data columns are ignored: a line with pcColumnCount + 2 fields loses
        // its last two.
        for (int col = 0; col < fields.size() && col < pcColumnCount; ++col) {
            QString field = fields[col];
            if (col <= pcTDS) {
                if (!ReadsAsNumber(field)) continue;
            } else if (col == pcSymbol) {
                const int symbol = PiperSymbolIndex(field.trimmed().toStdString());
                if (symbol < 0) continue;
                // A recognised symbol is written under its listed name rather than as pasted.
                field = QString::fromStdString(PiperSymbolNames()[size_t(symbol)]);
            } else {
                int value = 0;
                // Colour fields are skipped when colours follow symbols, because the symbol write
                // already set them. They are also skipped when the field is not an integer.
                if (m_settings.ColorMethod == pcmLinkedToSymbol || !TryStrToInt(field.toStdString(), value)) continue;
            }
            // Raised before each write so the edit handler defers range and repaint. EndPaste
            // lowers it again.
            m_bulk = true;
            DataGrid1->SetEditText(col, row, field);
        }
    }
}

TPiperDocument TfrmPiperGraph::Document() const
{
    TPiperDocument doc;
    // The window size is stored so that loading the file can restore it.
    doc.WindowWidth = width();
    doc.WindowHeight = height();
    doc.DataType = DataType();
    doc.Orientation = std::max(0, rgOrientation->ItemIndex());
    doc.LabelTextHeight = m_labelTextHeight;
    doc.Settings = m_settings;
    doc.LabelPrintFont = LabelPrintFont;
    doc.TitlePrintFont = TitlePrintFont;
    for (int row = 0; row < DataGrid1->RowCount(); ++row) doc.Rows.push_back(RowCells(row));
    return doc;
}

void TfrmPiperGraph::SetColorMethod(int method)
{
    // The method must lie between pcmAllBlack and pcmSetIndividually.
    QUILLON_CHECK(method >= pcmAllBlack && method <= pcmSetIndividually);
    m_settings.ColorMethod = method;
    // Only linking colours to symbols rewrites the colour column. The other methods leave the cell
    // values as they are.
    if (method != pcmLinkedToSymbol) return;
    for (int row = 0; row < DataGrid1->RowCount(); ++row) {
        const int symbol = PiperSymbolIndex(DataGrid1->Cells(pcSymbol, row).toStdString());
        // A row with an unrecognised symbol (index -1) takes the colour of symbol 0.
        DataGrid1->SetCells(pcColor, row, QString::number(m_settings.SymbolColors[size_t(std::max(symbol, 0))]));
        m_samples.resize(size_t(DataGrid1->RowCount()));
        m_samples[size_t(row)].Color = m_settings.SymbolColors[size_t(std::max(symbol, 0))];
    }
    // Legend entries also take the colour of their symbol.
    for (TLegendItem& item : m_settings.Legend) item.Object.Color = m_settings.SymbolColors[size_t(item.Object.Symbol)];
}

void TfrmPiperGraph::ApplyDocument(const TPiperDocument& doc)
{
    // The EndLoading guard clears m_loading on every exit, including exceptions.
    m_loading = true;
    struct EndLoading {
        bool& flag;
        ~EndLoading() { flag = false; }
    } endLoading{m_loading};
    if (doc.WindowWidth > 0 && doc.WindowHeight > 0)
        resize(std::clamp(doc.WindowWidth, 300, 8000), std::clamp(doc.WindowHeight, 200, 8000));
    // A document without rows still gives one row.
    const int n = std::max<int>(1, int(doc.Rows.size()));
    seNumPoints->setValue(n);
    DataGrid1->SetRowCount(n);
    rgDataType->SetItemIndex(doc.DataType);
    const bool concentration = doc.DataType == pdtMeqPerL || doc.DataType == pdtMgPerL;
    DataGrid1->Column(pcCO3).ButtonUsed = concentration;
    DataGrid1->setColumnHidden(pcColumnCount, !concentration);
    // Settings are replaced before the cells are written and evaluated, so evaluation uses the
    // loaded settings.
    m_settings = doc.Settings;
    LabelPrintFont = doc.LabelPrintFont;
    TitlePrintFont = doc.TitlePrintFont;
    m_labelTextHeight = doc.LabelTextHeight;
    rgOrientation->SetItemIndex(doc.Orientation);
    ApplyOrientationToPrinter();
    // SetCells does not go through the edit handler. Samples are rebuilt once, by EvaluateAllRows
    // at the end.
    for (int row = 0; row < n; ++row)
        for (int c = 0; c < pcColumnCount; ++c)
            DataGrid1->SetCells(
                c, row, size_t(row) < doc.Rows.size() ? QString::fromStdString(doc.Rows[size_t(row)][c]) : QString());
    // An empty document's single row gets the same Circle default that ResizeRows gives.
    if (doc.Rows.empty()) {
        DataGrid1->SetCells(pcSymbol, 0, QStringLiteral("Circle"));
        DataGrid1->SetCells(pcColor, 0, QString::number(m_settings.SymbolColors[psCircle]));
    }
    EvaluateAllRows();
    FitPreview();
}

void TfrmPiperGraph::sbOpenFileClick()
{
    const FileChoice choice =
        AppPrompts().openFile(this, QStringLiteral("Open"), QString::fromLatin1(kPiperFilter), 1, m_fileName);
    if (choice.fileName.isEmpty()) return;
    OpenFile(choice.fileName);
}

void TfrmPiperGraph::OpenFile(const QString& fileName)
{
    WaitCursor wait;
    // Read whole before anything changes: a damaged file leaves the table as it was.
    const TPiperDocument doc = ReadPiperFile(fileName.toStdString(), Document());
    ApplyDocument(doc);
    m_fileName = fileName;
    // Freshly loaded data counts as unmodified.
    m_modified = false;
}

void TfrmPiperGraph::sbSaveFileClick()
{
    const FileChoice choice = AppPrompts().saveFile(this, QStringLiteral("Save"), QString::fromLatin1(kPiperFilter), 1,
                                                    m_fileName, QStringLiteral("pgr"));
    if (choice.fileName.isEmpty()) return;
    SaveFile(choice.fileName);
}

void TfrmPiperGraph::SaveFile(const QString& fileName)
{
    WaitCursor wait;
    SavePiperFile(fileName.toStdString(), Document());
    // Only a file that was written clears the flag: a failed save keeps
    // the question on closing.
    m_fileName = fileName;
    m_modified = false;
}

void TfrmPiperGraph::sbFormatClick()
{
    // The format dialog is one shared instance, and the cast must succeed before it is used.
    auto* dialog = dynamic_cast<TfrmPiperFormat*>(frmPiperFormat.get());
    QUILLON_CHECK(dialog != nullptr);
    // The window's state goes into the dialog first and is taken back only when the dialog is
    // accepted. Cancelling changes nothing.
    dialog->LoadFrom(*this);
    if (AppPrompts().execDialog(*dialog) != QDialog::Accepted) return;
    dialog->ApplyTo(*this);
}

}  // namespace quillon
