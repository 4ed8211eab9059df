/*
 * Builds the Piper string grid on QTableWidget, with a delegate that chooses each cell's editor
 * from its column: a combo box for a pick list, a line edit with an ellipsis button when
 * ButtonUsed is set, and the default editor otherwise. The delegate writes user edits through
 * SetEditText, so OnSetEditText hears them, while SetCells stays silent. OnSelectCell is asked
 * before any edit, selection or button press, and OnDrawCell may take over the painting of every
 * cell except the focused current one. Return or Enter moves the current cell down one row.
 */
#include "piper/PiperDataGrid.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>

namespace quillon {

namespace {

// A line editor with an ellipsis button beside it.
class ButtonEditor : public QWidget {
public:
    // The focus proxy sends focus to the line edit when the editor opens, and the filled
    // background keeps the cell text from showing through.
    explicit ButtonEditor(QWidget* parent) : QWidget(parent)
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        edit = new QLineEdit(this);
        edit->setFrame(false);
        button = new QToolButton(this);
        button->setText(QStringLiteral("..."));
        row->addWidget(edit, 1);
        row->addWidget(button);
        setFocusProxy(edit);
        setAutoFillBackground(true);
    }
    QLineEdit* edit;
    QToolButton* button;
};

class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(TPiperDataGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QColor fill;
        // The focused current cell always keeps the standard highlight, so the window's fill
        // cannot hide where the cursor is.
        const bool current = m_grid->currentIndex() == index && m_grid->hasFocus();
        if (!current && m_grid->OnDrawCell && m_grid->OnDrawCell(index.column(), index.row(), fill)) {
            painter->fillRect(option.rect, fill);
            // Lightness runs from 0 to 255: black fill (0) gets white text, and pure yellow
            // (lightness 127) gets black.
            painter->setPen(fill.lightness() < 100 ? Qt::white : Qt::black);
            painter->drawText(option.rect.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft,
                              index.data(Qt::DisplayRole).toString());
            return;
        }
        QStyledItemDelegate::paint(painter, option, index);
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const TDataGridColumn& column = m_grid->Column(index.column());
        // A pick list takes precedence over ButtonUsed. LimitToList makes the combo non-editable,
        // so only its entries can be chosen.
        if (!column.PickList.isEmpty()) {
            auto* combo = new QComboBox(parent);
            combo->addItems(column.PickList);
            combo->setEditable(!column.LimitToList);
            return combo;
        }
        if (column.ButtonUsed) {
            auto* editor = new ButtonEditor(parent);
            const int col = index.column(), row = index.row();
            // The button commits the typed text and closes the editor first, then queues
            // ClickButton on a zero timer, so the handler runs after the editor is gone and the
            // cell already holds the new text. The column and row are captured by value because
            // the model index may no longer hold.
            QObject::connect(editor->button, &QToolButton::clicked, editor, [this, editor, col, row] {
                // createEditor is const, but commitData and closeEditor are signals that need a
                // non-const object.
                auto* self = const_cast<GridDelegate*>(this);
                emit self->commitData(editor);
                emit self->closeEditor(editor, QAbstractItemDelegate::NoHint);
                TPiperDataGrid* grid = m_grid;
                QTimer::singleShot(0, grid, [grid, col, row] { grid->ClickButton(col, row); });
            });
            return editor;
        }
        return QStyledItemDelegate::createEditor(parent, option, index);
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        const QString text = index.data(Qt::EditRole).toString();
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            // The match ignores letter case. Unmatched text is kept only in an editable combo; a
            // limited combo keeps the current item it already has, and that item is what gets
            // committed.
            const int i = combo->findText(text, Qt::MatchFixedString);
            if (i >= 0)
                combo->setCurrentIndex(i);
            else if (combo->isEditable())
                combo->setEditText(text);
            return;
        }
        // ButtonEditor declares no Q_OBJECT, so qobject_cast cannot tell it apart from other
        // widgets; dynamic_cast can.
        if (auto* b = dynamic_cast<ButtonEditor*>(editor)) {
            b->edit->setText(text);
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        QString text;
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            text = combo->currentText();
        else if (auto* b = dynamic_cast<ButtonEditor*>(editor))
            text = b->edit->text();
        else if (auto* line = qobject_cast<QLineEdit*>(editor))
            text = line->text();
        // Unchanged text returns early, so OnSetEditText fires only for real changes. The model
        // argument is ignored and every write goes through the grid.
        if (text == m_grid->Cells(index.column(), index.row())) return;
        m_grid->SetEditText(index.column(), index.row(), text);
    }

private:
    TPiperDataGrid* m_grid;
};

}  // namespace

TPiperDataGrid::TPiperDataGrid(QWidget* parent) : QTableWidget(parent)
{
    setItemDelegate(new GridDelegate(this));
    // Any trigger opens an editor, including a single click or typing into a cell.
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
}

void TPiperDataGrid::SetColumns(const std::vector<TDataGridColumn>& columns)
{
    m_columns = columns;
    // The columns are replaced whole, and cells past a smaller count are dropped by
    // setColumnCount.
    setColumnCount(int(columns.size()));
    QStringList titles;
    for (const TDataGridColumn& c : columns) titles << c.Title;
    setHorizontalHeaderLabels(titles);
}

void TPiperDataGrid::SetRowCount(int rows)
{
    // A negative count clamps to 0 instead of reaching setRowCount.
    setRowCount(std::max(0, rows));
}

QString TPiperDataGrid::Cells(int col, int row) const
{
    // The grid takes its arguments as (col, row), while QTableWidget takes (row, col); a cell with
    // no item reads as empty text.
    const QTableWidgetItem* it = item(row, col);
    return it ? it->text() : QString();
}

void TPiperDataGrid::SetCells(int col, int row, const QString& text)
{
    // Out-of-range cells are ignored silently. Items are created on first write, and no event is
    // raised.
    if (row < 0 || row >= rowCount() || col < 0 || col >= columnCount()) return;
    QTableWidgetItem* it = item(row, col);
    if (!it) {
        it = new QTableWidgetItem;
        setItem(row, col, it);
    }
    it->setText(text);
}

void TPiperDataGrid::SetEditText(int col, int row, const QString& text)
{
    SetCells(col, row, text);
    if (OnSetEditText) OnSetEditText(col, row, text);
}

void TPiperDataGrid::ClickButton(int col, int row)
{
    // Columns without a button are ignored. The row is not range-checked here and is left to
    // OnSelectCell.
    if (col < 0 || col >= ColCount() || !m_columns[size_t(col)].ButtonUsed) return;
    if (!CanSelectCell(col, row)) return;
    // The cell becomes current before the handler runs, so the handler can rely on currentRow and
    // currentColumn.
    setCurrentCell(row, col);
    if (OnEditButtonClick) OnEditButtonClick(col, row);
}

bool TPiperDataGrid::CanSelectCell(int col, int row) const
{
    // Without an OnSelectCell handler, every cell can be selected.
    bool can = true;
    if (OnSelectCell) OnSelectCell(col, row, can);
    return can;
}

bool TPiperDataGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // A refused cell never opens an editor, whatever the trigger.
    if (index.isValid() && !CanSelectCell(index.column(), index.row())) return false;
    return QTableWidget::edit(index, trigger, event);
}

QItemSelectionModel::SelectionFlags TPiperDataGrid::selectionCommand(const QModelIndex& index,
                                                                     const QEvent* event) const
{
    // NoUpdate leaves the selection unchanged, so clicks and arrow keys cannot select a refused
    // cell.
    if (index.isValid() && !CanSelectCell(index.column(), index.row())) return QItemSelectionModel::NoUpdate;
    return QTableWidget::selectionCommand(index, event);
}

void TPiperDataGrid::keyReleaseEvent(QKeyEvent* event)
{
    // The base handler runs first. On the last row the cell stays put: with 3 rows, row 2 does not
    // move.
    QTableWidget::keyReleaseEvent(event);
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentRow() < rowCount() - 1)
        setCurrentCell(currentRow() + 1, currentColumn());
}

}  // namespace quillon
