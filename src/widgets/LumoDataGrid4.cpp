/*
 * Implements a data grid on QTableWidget whose cells are addressed as (col, row). Row 0 is the
 * horizontal header captions, and data row r is table row r-1. Typed, pasted and batch text all go
 * through SetEditText: boolean words become check states, and other text passes through
 * AcceptCellText, which reduces it to what the column format and limits accept. Per-column
 * settings live in m_columns beside the table's own columns. Callbacks such as OnSelectCell,
 * OnCellColor and OnStateChange let the owning window veto cells, colour them and react to them.
 * GridDelegate paints and edits cells through the grid's methods.
 */
#include "widgets/LumoDataGrid4.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <cmath>

#include "common/Errors.h"
#include "common/NumberText.h"
#include "ui/Prompts.h"

namespace quillon {

namespace {

// The check state is kept under this custom role, apart from the item text.
constexpr int kStateRole = Qt::UserRole + 1;

// Integer cells hold what the windows read back as an int (32 bits).
bool ReadsAsInteger(const QString& text, long long& value)
{
    bool ok = false;
    // toInt fails on values beyond 32 bits, so "3000000000" fails and the trimming loop cuts it
    // down to "300000000".
    value = text.trimmed().toInt(&ok);
    return ok;
}

bool ReadsAsReal(const QString& text, double& value)
{
    return TextToFloat(text.toStdString(), value);
}

bool InPickList(const TLumoColumn4& column, const QString& text)
{
    // The case rule follows the column's CaseSensitivePicklist.
    const Qt::CaseSensitivity cs = column.CaseSensitivePicklist ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (const QString& entry : column.PickList)
        if (entry.compare(text, cs) == 0) return true;
    return false;
}

// Paints data cells in their colours, boolean cells as check boxes and cell buttons.
class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(TLumoDataGrid4* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Model row 0 is grid row 1, because grid row 0 is the header.
        const int col = index.column(), row = index.row() + 1;
        // OnBeforeDrawCell runs before the colour and state are read, so the window can update the
        // cell for this paint.
        if (m_grid->OnBeforeDrawCell) m_grid->OnBeforeDrawCell(col, row);
        const bool inRange = option.state & QStyle::State_Selected;
        painter->fillRect(option.rect, m_grid->CellColor(col, row, inRange));
        const TLumoColumn4& column = m_grid->Columns(col);
        QRect textRect = option.rect.adjusted(2, 0, -2, 0);
        if (column.Format == rcf4Boolean) {
            QStyleOptionButton box;
            // This is a 13×13 box, 2 px in from the left and centred vertically. mousePressEvent
            // hit-tests the same rectangle, so the two must change together.
            box.rect = QRect(option.rect.left() + 2, option.rect.center().y() - 6, 13, 13);
            const TCheckBoxState s = m_grid->State(col, row);
            box.state = (s == TCheckBoxState::cbChecked)  ? QStyle::State_On
                        : (s == TCheckBoxState::cbGrayed) ? QStyle::State_NoChange
                                                          : QStyle::State_Off;
            // Cells that OnSelectCell refuses draw their box disabled.
            if (m_grid->CanSelectCell(col, row)) box.state |= QStyle::State_Enabled;
            QApplication::style()->drawControl(column.RadioStyle ? QStyle::CE_RadioButton : QStyle::CE_CheckBox, &box,
                                               painter);
            textRect.setLeft(box.rect.right() + 4);
        }
        if (column.ButtonUsed) {
            QStyleOptionButton button;
            // The button fills the right ButtonWidth pixels of the cell, and the text then stops 2
            // px before it.
            button.rect = QRect(option.rect.right() - column.ButtonWidth, option.rect.top(), column.ButtonWidth,
                                option.rect.height());
            button.text = column.ButtonCaption;
            button.state = QStyle::State_Enabled | QStyle::State_Raised;
            QApplication::style()->drawControl(QStyle::CE_PushButton, &button, painter);
            textRect.setRight(button.rect.left() - 2);
        }
        painter->setPen(inRange && m_grid->ColorRangeSelection ? m_grid->RangeSelectionFontColor
                                                               : option.palette.color(QPalette::Text));
        const int flags = Qt::AlignVCenter | Qt::AlignLeft | (column.WordWrapCells ? Qt::TextWordWrap : 0);
        painter->drawText(textRect, flags, index.data(Qt::DisplayRole).toString());
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const TLumoColumn4& column = m_grid->Columns(index.column());
        // With no editor, a boolean cell changes only through its check box, via mousePressEvent.
        if (column.Format == rcf4Boolean) return nullptr;
        if (column.ComboUsed) {
            auto* combo = new QComboBox(parent);
            combo->addItems(column.PickList);
            // The combo is editable unless LimitToList is set, in which case only pick-list
            // entries can be chosen.
            combo->setEditable(!column.LimitToList);
            return combo;
        }
        return QStyledItemDelegate::createEditor(parent, option, index);
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            combo->setCurrentText(index.data().toString());
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    // Typed text goes through the grid's acceptance rules, not straight into the model.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        QString text;
        // Other editors are read through their "text" property.
        if (auto* combo = qobject_cast<QComboBox*>(editor)) text = combo->currentText();
        else text = editor->property("text").toString();
        // The model argument is ignored. The text written is whatever SetEditText accepts, which
        // for a limited pick list may be the previous text.
        m_grid->SetEditText(index.column(), index.row() + 1, text);
    }

private:
    TLumoDataGrid4* m_grid;
};

}  // namespace

QString AcceptCellText(const TLumoColumn4& column, const QString& text, const QString& previous, bool& beep)
{
    beep = false;
    QString result = text;
    switch (column.Format) {
    case rcf4String:
        // In a list-limited combo column, text outside the pick list leaves the previous text in
        // place.
        if (column.ComboUsed && column.LimitToList && !InPickList(column, text)) return previous;
        // A MaxLength of 0 or less means no limit.
        if (column.MaxLength > 0 && result.size() > column.MaxLength) result.truncate(column.MaxLength);
        return result;
    case rcf4Boolean: return result;
    case rcf4Integer: {
        // A lone sign is kept as typed, so that entering a signed number can begin.
        if (result == "-" || result == "+") break;
        // The longest leading part that reads as an integer.
        long long v;
        // Example: "12a4" fails, "12a" fails, and "12" reads, so "12" is kept. Text with no
        // readable start becomes empty.
        int n = result.size();
        while (n > 0 && !ReadsAsInteger(result.left(n), v)) --n;
        result = result.left(n);
        break;
    }
    case rcf4Real: {
        if (result == "-" || result == "+") break;
        // One character at a time is chopped from the end until the rest reads as a number or
        // nothing is left.
        double v;
        while (!result.isEmpty() && !ReadsAsReal(result, v)) result.chop(1);
        break;
    }
    }
    // Without Min or Max checks, the trimmed text is returned as it stands. A lone "-" is always
    // returned.
    if (result == "-" || !(column.CheckMin || column.CheckMax)) return result;
    double value;
    // When limits are set, text that does not read as a number becomes "0".
    if (!ReadsAsReal(result, value)) return QStringLiteral("0");
    if (column.CheckMax && value > column.Max) {
        beep = true;
        // An integer column rounds Max down and Min up, so the stored value stays inside the
        // limits: Max 7.9 gives "7", and Min 2.1 gives "3".
        return column.Format == rcf4Integer ? QString::number(static_cast<long long>(std::floor(column.Max)))
                                            : QString::fromStdString(FloatToStrG15(column.Max));
    }
    if (column.CheckMin && value < column.Min) {
        beep = true;
        return column.Format == rcf4Integer ? QString::number(static_cast<long long>(std::ceil(column.Min)))
                                            : QString::fromStdString(FloatToStrG15(column.Min));
    }
    return result;
}

TLumoDataGrid4::TLumoDataGrid4(QWidget* parent) : QTableWidget(parent)
{
    // The delegate routes all painting and editing through this grid. The vertical header is
    // hidden, since rows are addressed by the grid's own numbering.
    setItemDelegate(new GridDelegate(this));
    verticalHeader()->hide();
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
}

void TLumoDataGrid4::SetColCount(int count)
{
    QUILLON_CHECK(count >= 0);
    m_columns.resize(static_cast<size_t>(count));
    setColumnCount(count);
}

// The count includes the caption row: SetRowCount(1) leaves no data rows, and 0 or a negative
// count also leaves none.
void TLumoDataGrid4::SetRowCount(int count) { setRowCount(std::max(0, count - 1)); }

TLumoColumn4& TLumoDataGrid4::Columns(int col)
{
    // An out-of-range column throws EListError rather than returning a dummy column.
    if (col < 0 || col >= ColCount()) throw EListError("List index out of bounds (" + std::to_string(col) + ")");
    return m_columns[static_cast<size_t>(col)];
}

// The const overload reuses the checked one, so both throw on a bad column.
const TLumoColumn4& TLumoDataGrid4::Columns(int col) const { return const_cast<TLumoDataGrid4*>(this)->Columns(col); }

void TLumoDataGrid4::ApplyColumnLayout()
{
    for (int c = 0; c < ColCount(); ++c)
        if (m_columns[static_cast<size_t>(c)].AutoAdjustColWidths) resizeColumnToContents(c);
    horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter) | Qt::Alignment(Qt::TextWordWrap));
}

QTableWidgetItem* TLumoDataGrid4::item(int col, int row, bool create) const
{
    // Row 0 and cells out of range give nullptr, because header cells are not table items.
    if (col < 0 || col >= ColCount() || row < 1 || row >= RowCount()) return nullptr;
    QTableWidgetItem* it = QTableWidget::item(row - 1, col);
    // Items are created only when a value is written, so reading an empty cell adds nothing.
    if (!it && create) {
        it = new QTableWidgetItem;
        const_cast<TLumoDataGrid4*>(this)->setItem(row - 1, col, it);
    }
    return it;
}

QString TLumoDataGrid4::Cells(int col, int row) const
{
    // Row 0 reads the header item's text, or empty when the column has no header item.
    if (row == 0) {
        QTableWidgetItem* h = horizontalHeaderItem(col);
        return h ? h->text() : QString();
    }
    QTableWidgetItem* it = item(col, row, false);
    return it ? it->text() : QString();
}

void TLumoDataGrid4::SetCells(int col, int row, const QString& text)
{
    if (row == 0) {
        // Writing row 0 replaces that column's header item.
        if (col >= 0 && col < ColCount()) setHorizontalHeaderItem(col, new QTableWidgetItem(text));
        return;
    }
    if (QTableWidgetItem* it = item(col, row, true)) it->setText(text);
}

TCheckBoxState TLumoDataGrid4::State(int col, int row) const
{
    QTableWidgetItem* it = item(col, row, false);
    // A cell with no item reads as cbUnchecked.
    return it ? static_cast<TCheckBoxState>(it->data(kStateRole).toInt()) : TCheckBoxState::cbUnchecked;
}

void TLumoDataGrid4::SetState(int col, int row, TCheckBoxState state)
{
    QTableWidgetItem* it = item(col, row, true);
    if (!it) return;
    it->setData(kStateRole, static_cast<int>(state));
    // In a radio-style column, checking one row unchecks every other row that is not already
    // unchecked. These recursive calls set cbUnchecked, so they recurse no further, and
    // OnStateChange fires for those rows before this one.
    if (state == TCheckBoxState::cbChecked && Columns(col).RadioStyle) {
        for (int r = 1; r < RowCount(); ++r)
            if (r != row && State(col, r) != TCheckBoxState::cbUnchecked) SetState(col, r, TCheckBoxState::cbUnchecked);
    }
    if (OnStateChange) OnStateChange(col, row, state);
    viewport()->update();
}

bool TLumoDataGrid4::CanSelectCell(int col, int row) const
{
    bool can = true;
    // A cell is selectable unless OnSelectCell sets `can` to false.
    if (OnSelectCell) OnSelectCell(col, row, can);
    return can;
}

void TLumoDataGrid4::SetEditText(int col, int row, const QString& text)
{
    // A call made while another is running, for example from OnSetEditText, is ignored.
    if (m_inSetEditText) return;
    struct Reentry {
        bool& flag;
        ~Reentry() { flag = false; }
    } guard{m_inSetEditText = true};
    if (AutoDistributeText && (text.contains('\n') || text.contains('\t'))) {
        // The flag is cleared early because DistributeText calls SetEditText again for each field.
        m_inSetEditText = false;
        DistributeText(col, row, text);
        return;
    }
    const TLumoColumn4& column = Columns(col);
    if (column.Format == rcf4Boolean) {
        const QString t = text.trimmed().toUpper();
        // Only these words are taken, in any case. Any other text leaves a boolean cell unchanged
        // and skips OnSetEditText.
        if (t == "TRUE" || t == "T" || t == "YES" || t == "Y") SetChecked(col, row, true);
        else if (t == "FALSE" || t == "F" || t == "NO" || t == "N") SetChecked(col, row, false);
        else return;
        // A boolean cell keeps its value as a check state, so its text is cleared.
        SetCells(col, row, QString());
        return;
    }
    const QString accepted = AcceptText(col, row, text);
    SetCells(col, row, accepted);
    // OnSetEditText receives the accepted text, not the typed text.
    if (OnSetEditText) OnSetEditText(col, row, accepted);
}

QString TLumoDataGrid4::AcceptText(int col, int row, const QString& text)
{
    bool beep = false;
    QString accepted = AcceptCellText(Columns(col), text, Cells(col, row), beep);
    // The beep signals that a value was clamped to Min or Max.
    if (beep) AppPrompts().beep();
    return accepted;
}

void TLumoDataGrid4::DistributeText(int col, int row, const QString& text)
{
    QString body = text;
    // Windows line ends are normalised, and one final newline is dropped, so "1\t2\n3\t4\n" gives
    // two lines rather than three.
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (body.endsWith('\n')) body.chop(1);
    const QStringList lines = body.split('\n');
    // Example: three lines at row 5 call SetRowCount(8), so rows 5 to 7 exist.
    if (AutoIncreaseRowCount && RowCount() < row + lines.size()) SetRowCount(row + lines.size());
    if (AutoIncreaseColCount) {
        int maxTabs = 0;
        for (const QString& line : lines) maxTabs = std::max(maxTabs, static_cast<int>(line.count('\t')));
        // The widest line sets the count: two tabs starting at column 1 need columns up to index
        // 3.
        if (ColCount() < col + maxTabs + 1) SetColCount(col + maxTabs + 1);
    }
    for (int i = 0; i < lines.size(); ++i) {
        const int r = row + i;
        // Without AutoIncreaseRowCount, lines past the last row are dropped.
        if (r >= RowCount()) break;
        if (lines[i].isEmpty()) {
            // An empty line clears only the starting column's cell.
            if (CanSelectCell(col, r)) SetCells(col, r, QString());
        } else {
            const QStringList fields = lines[i].split('\t');
            for (int j = 0; j < fields.size(); ++j) {
                const int c = col + j;
                if (c >= ColCount()) break;
                if (!CanSelectCell(c, r)) continue;
                const TLumoColumn4& column = Columns(c);
                const QString field = fields[j];
                if (column.Format == rcf4Boolean) {
                    const QString t = field.trimmed();
                    // "TRUE" checks the box and "UNDEFINED" greys it. Any other non-empty word
                    // unchecks it, and an empty field leaves it as it is.
                    if (t.compare("TRUE", Qt::CaseInsensitive) == 0) SetState(c, r, TCheckBoxState::cbChecked);
                    else if (t.compare("UNDEFINED", Qt::CaseInsensitive) == 0) SetState(c, r, TCheckBoxState::cbGrayed);
                    else if (!t.isEmpty()) SetState(c, r, TCheckBoxState::cbUnchecked);
                } else if (column.ComboUsed && column.LimitToList) {
                    // Unlike typing, which keeps the previous text, a pasted value outside the
                    // list empties the cell.
                    SetCells(c, r, InPickList(column, field) ? field : QString());
                } else {
                    // Each field holds no tab or newline, so this call cannot spread text again.
                    SetEditText(c, r, field);
                }
            }
        }
        // Progress is reported after each line, as lines done out of the total.
        if (OnDistributeTextProgress) OnDistributeTextProgress(i + 1, lines.size());
    }
    if (state() == QAbstractItemView::EditingState) closePersistentEditor(currentItem());
    viewport()->update();
    // OnEndUpdate runs once, after every line has been written.
    if (OnEndUpdate) OnEndUpdate();
}

void TLumoDataGrid4::PasteFromClipboard()
{
    const QString text = QApplication::clipboard()->text();
    if (text.isEmpty()) return;
    // With no current cell, pasting starts at column 0.
    const int col = std::max(0, currentColumn());
    // With no current cell, pasting starts at data row 1. Without AutoDistributeText only the text
    // before the first tab or line end is kept, so "a\tb" pastes "a".
    const int row = std::max(1, currentRow() + 1);
    // Spread over the cells only when the grid does that with typed text
    // too; otherwise the first field goes into the current cell as if typed.
    if (AutoDistributeText)
        DistributeText(col, row, text);
    else if (CanSelectCell(col, row))
        SetEditText(col, row, text.section(QRegularExpression(QStringLiteral("[\t\r\n]")), 0, 0));
}

void TLumoDataGrid4::ClickCheckBox(int col, int row)
{
    if (Columns(col).Format != rcf4Boolean || !CanSelectCell(col, row)) return;
    // With AutoMultiEdit, a Shift or Ctrl click sets NoEditTriggers, which also blocks toggling.
    if (editTriggers() == QAbstractItemView::NoEditTriggers) return;
    SetChecked(col, row, !Checked(col, row));
}

void TLumoDataGrid4::ClickButton(int col, int row)
{
    if (Columns(col).ButtonUsed && OnButtonClick) OnButtonClick(col, row);
}

QColor TLumoDataGrid4::CellColor(int col, int row, bool inRangeSelection) const
{
    // An unselectable cell's colour wins over the range selection colour, which wins over the
    // selected-row colour. Only then may OnCellColor change the base colour.
    if (!CanSelectCell(col, row)) return UnselectableColor;
    if (inRangeSelection && ColorRangeSelection) return RangeSelectionColor;
    // currentRow() counts table rows, so 1 is added to compare it with grid rows.
    if (ColorSelectedRow && row == currentRow() + 1) return SelectedRowOrColumnColor;
    QColor color = palette().color(QPalette::Base);
    if (OnCellColor) OnCellColor(col, row, color);
    return color;
}

void TLumoDataGrid4::keyPressEvent(QKeyEvent* event)
{
    // The paste shortcut is taken before QTableWidget sees it, so pasted text passes through the
    // grid's acceptance rules.
    if (event->matches(QKeySequence::Paste)) {
        PasteFromClipboard();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void TLumoDataGrid4::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (AutoMultiEdit) {
        // With AutoMultiEdit, a Shift or Ctrl click extends the selection without opening an
        // editor. Editing stays off until the next plain click.
        const bool block = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
        setEditTriggers(block ? QAbstractItemView::NoEditTriggers
                              : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                    QAbstractItemView::AnyKeyPressed);
    }
    if (index.isValid()) {
        const int col = index.column(), row = index.row() + 1;
        const QRect rect = visualRect(index);
        const TLumoColumn4& column = Columns(col);
        const QPoint p = event->position().toPoint();
        // A click on an unselectable cell is swallowed, so the selection does not move there.
        if (!CanSelectCell(col, row)) return;
        // The cell is selected first, then the button handler runs for it.
        if (column.ButtonUsed && p.x() >= rect.right() - column.ButtonWidth) {
            QTableWidget::mousePressEvent(event);
            ClickButton(col, row);
            return;
        }
        if (column.Format == rcf4Boolean) {
            // This is the same rectangle that paint draws, so only a click on the box itself
            // toggles it.
            const QRect box(rect.left() + 2, rect.center().y() - 6, 13, 13);
            if (box.contains(p)) ClickCheckBox(col, row);
        }
    }
    // After a toggle, the base handler still selects the cell.
    QTableWidget::mousePressEvent(event);
}

}  // namespace quillon
