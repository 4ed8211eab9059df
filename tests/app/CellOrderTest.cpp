// The three cell grids list a cell's numbers in different orders; each
// window says which, and what it says is what its grid's columns are.

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>

#include "TestWindows.h"
#include "cellbudgets/CellFlowWindow.h"
#include "cellbudgets/ConvertWindow.h"
#include "hydrographs/HydrographWindow.h"
#include "widgets/LumoDataGrid4.h"

using namespace quillon;

namespace {

// A column's title, from the grid's header or from its fixed first row.
QString ColumnTitle(TLumoDataGrid4& grid, int column)
{
    if (QTableWidgetItem* item = grid.horizontalHeaderItem(column); item && !item->text().isEmpty())
        return item->text();
    return grid.Cells(column, 0);
}

}  // namespace

TEST(CellOrder, EachCellGridSaysItsOrderAndHasIt)
{
    quillon::testing::ProgramWindows program;
    struct Case {
        QWidget* window;
        TLumoDataGrid4* grid;
        QString stated;
        QStringList titles;
    };
    const Case cases[] = {
        {frmExtract, frmExtract->dgDataPoints, "Cell order: Column, Row, Layer", {"Column", "Row", "Layer"}},
        {frmCellFlows, frmCellFlows->dgCells, "Cell order: Column, Row, Layer", {"Col", "Row", "Lay"}},
        {frmConvertFlows,
         frmConvertFlows->rdgCellsToExport,
         "Cell order: Layer, Row, Column",
         {"Layer", "Row", "Column"}},
    };
    for (const Case& c : cases) {
        auto* label = c.window->findChild<QLabel*>(QStringLiteral("lblCellOrder"));
        ASSERT_NE(label, nullptr) << c.window->objectName().toStdString();
        EXPECT_EQ(label->text(), c.stated);
        for (int col = 0; col < 3; ++col) EXPECT_EQ(ColumnTitle(*c.grid, col), c.titles[col]) << c.stated.toStdString();
    }
}
