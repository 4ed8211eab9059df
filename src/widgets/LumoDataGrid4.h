#pragma once
// A data grid with typed columns: validates what is typed, enforces bounds,
// shows check boxes and cell buttons, and spreads pasted blocks of text over
// its cells. Row 0 is the caption row (the header); data rows are 1..RowCount-1,
// as the windows count them.

#include <QColor>
#include <QStringList>
#include <QTableWidget>
#include <functional>
#include <vector>

namespace quillon {

enum TRbwColumnFormat4 { rcf4String, rcf4Integer, rcf4Real, rcf4Boolean };
enum class TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

struct TLumoColumn4 {
    TRbwColumnFormat4 Format = rcf4String;
    double Min = 0;
    double Max = 0;
    bool CheckMin = false;
    bool CheckMax = false;
    QStringList PickList;
    bool ComboUsed = false;
    bool LimitToList = false;
    bool CaseSensitivePicklist = false;
    int MaxLength = 0;  // 0: no limit
    bool ButtonUsed = false;
    QString ButtonCaption = QStringLiteral("...");
    int ButtonWidth = 20;
    bool AutoAdjustColWidths = false;
    bool WordWrapCaptions = false;
    bool WordWrapCells = false;
    // Radio style for boolean columns: checking one cell clears the others.
    bool RadioStyle = false;
};

class TLumoDataGrid4 : public QTableWidget {
    Q_OBJECT
public:
    explicit TLumoDataGrid4(QWidget* parent = nullptr);

    // Columns and size (RowCount includes the caption row).
    void SetColCount(int count);
    int ColCount() const { return columnCount(); }
    void SetRowCount(int count);
    int RowCount() const { return rowCount() + 1; }
    TLumoColumn4& Columns(int col);
    const TLumoColumn4& Columns(int col) const;
    void ApplyColumnLayout();

    // Cell text as stored (row 0 is the caption). Setting by program applies
    // no rules, as with any grid.
    QString Cells(int col, int row) const;
    void SetCells(int col, int row, const QString& text);

    // Boolean cells.
    TCheckBoxState State(int col, int row) const;
    void SetState(int col, int row, TCheckBoxState state);
    bool Checked(int col, int row) const { return State(col, row) == TCheckBoxState::cbChecked; }
    void SetChecked(int col, int row, bool checked)
    {
        SetState(col, row, checked ? TCheckBoxState::cbChecked : TCheckBoxState::cbUnchecked);
    }

    // Text typed into a cell: distribution, then the column's acceptance
    // rules and bounds.
    void SetEditText(int col, int row, const QString& text);
    // Spreads lines and tab-separated fields from (col, row) on.
    void DistributeText(int col, int row, const QString& text);
    // Ctrl+V: the clipboard's text distributed from the current cell.
    void PasteFromClipboard();
    // A mouse press on a boolean cell's box (toggles when selectable).
    void ClickCheckBox(int col, int row);
    // A cell button pressed.
    void ClickButton(int col, int row);

    bool CanSelectCell(int col, int row) const;

    bool AutoDistributeText = false;
    bool ExtendedAutoDistributeText = false;
    bool AutoIncreaseRowCount = false;
    bool AutoIncreaseColCount = false;
    bool AutoMultiEdit = false;
    bool ColorSelectedRow = false;
    bool ColorRangeSelection = false;
    QColor SelectedRowOrColumnColor = QColor(0xC0, 0xDC, 0xC0);
    QColor UnselectableColor = QColor(0xF0, 0xF0, 0xF0);
    QColor RangeSelectionColor = Qt::blue;
    QColor RangeSelectionFontColor = Qt::white;

    std::function<void(int col, int row)> OnButtonClick;
    std::function<void(int col, int row, TCheckBoxState state)> OnStateChange;
    std::function<void(int col, int row, bool& canSelect)> OnSelectCell;
    std::function<void(int col, int row)> OnBeforeDrawCell;
    std::function<void()> OnEndUpdate;
    std::function<void(int position, int max)> OnDistributeTextProgress;
    // Lets the window paint a selectable data cell in a colour of its own.
    std::function<void(int col, int row, QColor& color)> OnCellColor;
    // Called after the text of a cell was set by typing or pasting.
    std::function<void(int col, int row, const QString& text)> OnSetEditText;

    // The colour a data cell is painted with (for the delegate and tests).
    QColor CellColor(int col, int row, bool inRangeSelection) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QTableWidgetItem* item(int col, int row, bool create) const;
    QString AcceptText(int col, int row, const QString& text);
    std::vector<TLumoColumn4> m_columns;
    bool m_inSetEditText = false;
};

// The acceptance rules for text typed into a cell of this column; `previous`
// is kept when the text is refused. `beep` is set when a bound replaced the value.
QString AcceptCellText(const TLumoColumn4& column, const QString& text, const QString& previous, bool& beep);

}  // namespace quillon
