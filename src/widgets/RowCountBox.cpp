/*
 * Helpers for spin boxes that set a table's row count. One makes valueChanged wait until editing
 * ends. The other asks before rows holding text are cut and, when the user refuses, puts the box
 * back without raising its signals.
 */
#include "widgets/RowCountBox.h"

#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>

#include "ui/Prompts.h"

namespace quillon {

void UseAsRowCountBox(QSpinBox* box)
{
    box->setKeyboardTracking(false);
}

bool MayRemoveRows(QSpinBox* box, const QTableWidget& grid, int keptRows, int dataColumns, int shownCount)
{
    const int rows = grid.rowCount();
    bool holdsData = false;
    // Only the rows that would go are scanned, stopping at the first non-blank cell; a cell
    // holding only spaces counts as empty.
    for (int row = keptRows; row < rows && !holdsData; ++row)
        for (int col = 0; col < dataColumns && col < grid.columnCount() && !holdsData; ++col)
            if (const QTableWidgetItem* item = grid.item(row, col)) holdsData = !item->text().trimmed().isEmpty();
    if (!holdsData) return true;
    const QString question = keptRows + 1 == rows
                                 ? QStringLiteral("Row %1 holds data. Delete it?").arg(rows)
                                 : QStringLiteral("Rows %1 to %2 hold data. Delete them?").arg(keptRows + 1).arg(rows);
    if (AppPrompts().question(box->window(), question)) return true;
    const QSignalBlocker block(box);
    box->setValue(shownCount);
    return false;
}

}  // namespace quillon
