#pragma once
// The string grid of the Piper windows: columns with a title, an optional
// pick list limited to its entries and an optional ellipsis button; the
// window paints cells, decides which can be selected and hears every edit.
// Rows are data rows counted from 0; the titles stand in the header.

#include <QColor>
#include <QStringList>
#include <QTableWidget>
#include <functional>
#include <vector>

namespace quillon {

struct TDataGridColumn {
    QString Title;
    QStringList PickList;
    bool LimitToList = false;
    bool ButtonUsed = false;
};

class TPiperDataGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit TPiperDataGrid(QWidget* parent = nullptr);

    void SetColumns(const std::vector<TDataGridColumn>& columns);
    TDataGridColumn& Column(int col) { return m_columns[size_t(col)]; }
    int ColCount() const { return int(m_columns.size()); }
    void SetRowCount(int rows);
    int RowCount() const { return rowCount(); }

    // Cell text; setting by program raises no event.
    QString Cells(int col, int row) const;
    void SetCells(int col, int row, const QString& text);

    // Text typed into a cell: stored, then OnSetEditText.
    void SetEditText(int col, int row, const QString& text);
    // The ellipsis button of a cell.
    void ClickButton(int col, int row);
    bool CanSelectCell(int col, int row) const;

    // Paints a cell: return true with `fill` set to fill it (the text is
    // drawn on top); false leaves the default painting.
    std::function<bool(int col, int row, QColor& fill)> OnDrawCell;
    std::function<void(int col, int row, bool& canSelect)> OnSelectCell;
    std::function<void(int col, int row, const QString& text)> OnSetEditText;
    std::function<void(int col, int row)> OnEditButtonClick;

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;

private:
    std::vector<TDataGridColumn> m_columns;
};

}  // namespace quillon
