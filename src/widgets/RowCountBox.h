#pragma once
// Spin boxes that set how many rows a table has. Typing "600" must not cut
// the table to 6 rows on the way there, so the count applies when editing
// ends (Enter, leaving the box, the arrows); and rows that hold data go only
// when the user agrees.

class QSpinBox;
class QTableWidget;

namespace quillon {

// Turns off the box's keyboard tracking: valueChanged comes when editing ends.
void UseAsRowCountBox(QSpinBox* box);

// Before `grid` keeps only its first `keptRows` rows (widget rows, from 0):
// when a row that would go holds text in one of its first `dataColumns`
// columns, asks whether to delete those rows. On No the box shows the
// current count again (`shownCount`, without signals) and false is returned.
bool MayRemoveRows(QSpinBox* box, const QTableWidget& grid, int keptRows, int dataColumns, int shownCount);

}  // namespace quillon
