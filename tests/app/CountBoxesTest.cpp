// The boxes that set how many rows a table has (Piper's number of points,
// the converter's and the cell-flow window's number of cells): typing a
// count cuts nothing on the way, and rows that hold data go only when the
// user agrees.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QSpinBox>
#include <QTableWidget>
#include <functional>

#include "TestWindows.h"
#include "app/Windows.h"
#include "cellbudgets/CellFlowWindow.h"
#include "cellbudgets/ConvertWindow.h"
#include "piper/PiperDataGrid.h"
#include "piper/PiperWindow.h"
#include "ui/AppWindows.h"
#include "ui/Prompts.h"
#include "widgets/LumoDataGrid4.h"
#include "widgets/RadioGroup.h"

using namespace quillon;

namespace {

void Type(QSpinBox* box, const QString& text)
{
    for (QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + (ch.unicode() - '0'), Qt::NoModifier, QString(ch));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_0 + (ch.unicode() - '0'), Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(box, &press);
        QCoreApplication::sendEvent(box, &release);
    }
}

void PressEnter(QSpinBox* box)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &press);
}

class CountBoxes : public ::testing::Test {
protected:
    quillon::testing::ProgramWindows program;
    ScriptedPrompts& prompts = program.prompts;
};

}  // namespace

TEST_F(CountBoxes, TypingACountCutsNothingAndRowsWithDataGoOnlyWhenAgreed)
{
    struct Case {
        const char* name;
        QSpinBox* box;
        QTableWidget* grid;  // its widget rows are the data rows
    } cases[] = {
        {"Piper: number of points", frmPiperGraph->seNumPoints, frmPiperGraph->DataGrid1},
        {"converter: number of cells", frmConvertFlows->spinCellCount, frmConvertFlows->rdgCellsToExport},
        {"cell flows: number of cells", frmCellFlows->seCells, frmCellFlows->dgCells},
    };
    frmConvertFlows->rgCellsToExport->SetItemIndex(1);
    frmConvertFlows->rgCellsToExportClick();
    frmCellFlows->seCells->setEnabled(true);  // as after a file was scanned
    frmCellFlows->dgCells->setEnabled(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.box->setValue(500);
        ASSERT_EQ(c.grid->rowCount(), 500);
        for (int row : {6, 499}) c.grid->setItem(row, 0, new QTableWidgetItem(QStringLiteral("7")));

        // "600": the "6" cuts nothing, nor does "60"; Enter applies 600.
        c.box->selectAll();
        Type(c.box, "6");
        EXPECT_EQ(c.grid->rowCount(), 500);
        Type(c.box, "00");
        EXPECT_EQ(c.grid->rowCount(), 500);
        PressEnter(c.box);
        EXPECT_EQ(c.grid->rowCount(), 600);
        EXPECT_EQ(c.grid->item(499, 0)->text(), "7");

        // "3": rows 4 to 600 hold data; No keeps them and the count.
        const int asked = prompts.questions().size();
        prompts.queueAnswer("No");
        c.box->selectAll();
        Type(c.box, "3");
        PressEnter(c.box);
        ASSERT_EQ(prompts.questions().size(), asked + 1);
        EXPECT_EQ(prompts.questions().last(), "Rows 4 to 600 hold data. Delete them?");
        EXPECT_EQ(c.grid->rowCount(), 600);
        EXPECT_EQ(c.box->value(), 600);
        // Yes deletes them.
        prompts.queueAnswer("Yes");
        c.box->selectAll();
        Type(c.box, "3");
        PressEnter(c.box);
        EXPECT_EQ(c.grid->rowCount(), 3);
        EXPECT_EQ(c.box->value(), 3);
        // Rows without data go without a question.
        c.grid->clearContents();
        c.box->setValue(10);
        c.box->setValue(4);
        EXPECT_EQ(prompts.questions().size(), asked + 2);
        EXPECT_EQ(c.grid->rowCount(), 4);
    }
}
