/*
 * Covers the grid's cell rules. AcceptCellText decides what typed text a column keeps: the leading
 * number, bounds with a beep, pick lists and length limits. SetEditText applies that to a cell and
 * reports check box state changes. DistributeText or Ctrl+V spreads tab- and newline-separated
 * text over cells from a starting one, growing rows or columns when allowed. Cells are addressed
 * as (column, row), while setCurrentCell takes (row, column) counted from the first data row, so
 * setCurrentCell(1, 0) is cell (0, 2).
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

#include "ui/Prompts.h"
#include "widgets/LumoDataGrid4.h"

using namespace quillon;

namespace {

class DataGridTest : public ::testing::Test {
protected:
    void SetUp() override { SetAppPrompts(&prompts); }
    void TearDown() override { SetAppPrompts(nullptr); }
    ScriptedPrompts prompts;
};

// A lone column of the given format is enough for AcceptCellText, which needs no grid.
TLumoColumn4 Column(TRbwColumnFormat4 format)
{
    TLumoColumn4 c;
    c.Format = format;
    return c;
}

}  // namespace

TEST(AcceptCellText, TypedTextRules)
{
    TLumoColumn4 integer = Column(rcf4Integer);
    TLumoColumn4 real = Column(rcf4Real);
    // Max 9.5: 12 is cut to 9 with a beep. 'x' gives '0' with no beep and is not raised to Min 1,
    // while the unbounded column gives ''.
    TLumoColumn4 boundedInt = Column(rcf4Integer);
    boundedInt.CheckMin = boundedInt.CheckMax = true;
    boundedInt.Min = 1;
    boundedInt.Max = 9.5;
    TLumoColumn4 boundedReal = Column(rcf4Real);
    boundedReal.CheckMin = true;
    boundedReal.Min = 0.5;
    // 'Maybe' is not in the list, so the previous 'Yes' is kept. 'no' matches 'No' regardless of
    // case and is kept as typed.
    TLumoColumn4 limited = Column(rcf4String);
    limited.ComboUsed = limited.LimitToList = true;
    limited.PickList = {"Yes", "No"};
    TLumoColumn4 shortText = Column(rcf4String);
    shortText.MaxLength = 3;

    struct Case {
        const TLumoColumn4* column;
        const char* text;
        const char* previous;
        const char* expected;
        bool beep;
    } cases[] = {
        {&integer, "12a", "", "12", false},
        {&integer, "abc", "", "", false},
        {&integer, "-", "", "-", false},
        {&integer, "-7", "", "-7", false},
        {&real, "1.5x", "", "1.5", false},
        {&real, "2.5e-3", "", "2.5e-3", false},
        {&real, "1.2.3", "", "1.2", false},
        {&boundedInt, "0", "", "1", true},
        {&boundedInt, "12", "", "9", true},
        {&boundedInt, "5", "", "5", false},
        {&boundedInt, "x", "", "0", false},
        {&boundedInt, "-", "", "-", false},
        {&boundedReal, "0.1", "", "0.5", true},
        {&limited, "Maybe", "Yes", "Yes", false},
        // Integer cells hold 32-bit values: a longer number keeps its leading part that fits.
        {&integer, "2147483647", "", "2147483647", false},
        {&integer, "4294967296", "", "429496729", false},
        {&integer, "-2147483649", "", "-214748364", false},
        {&limited, "no", "Yes", "no", false},
        {&shortText, "abcdef", "", "abc", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        bool beep = false;
        // beep is an out parameter that AcceptCellText sets; it starts false in each case so one
        // case's beep cannot carry into the next.
        EXPECT_EQ(AcceptCellText(*c.column, c.text, c.previous, beep), QString(c.expected));
        EXPECT_EQ(beep, c.beep);
    }
}

TEST_F(DataGridTest, TypingIntoCellsAppliesRulesAndBeeps)
{
    TLumoDataGrid4 grid;
    grid.SetColCount(2);
    grid.SetRowCount(3);
    grid.Columns(0).Format = rcf4Integer;
    grid.Columns(0).CheckMin = true;
    grid.Columns(0).Min = 1;
    grid.Columns(1).Format = rcf4Boolean;
    std::vector<std::tuple<int, int, TCheckBoxState>> changes;
    grid.OnStateChange = [&](int c, int r, TCheckBoxState s) { changes.emplace_back(c, r, s); };

    // '0' in a column with Min 1 becomes 1 and beeps once through the scripted prompts.
    grid.SetEditText(0, 1, "0");
    EXPECT_EQ(grid.Cells(0, 1), "1");
    EXPECT_EQ(prompts.beeps(), 1);

    // In a boolean cell 'yes' checks the box and clears the old text, 'maybe' is ignored and 'F'
    // unchecks. Only those two real changes reach OnStateChange.
    grid.SetCells(1, 1, "old");
    grid.SetEditText(1, 1, "yes");
    EXPECT_TRUE(grid.Checked(1, 1));
    EXPECT_EQ(grid.Cells(1, 1), "");
    grid.SetEditText(1, 1, "maybe");  // ignored
    EXPECT_TRUE(grid.Checked(1, 1));
    grid.SetEditText(1, 1, "F");
    EXPECT_FALSE(grid.Checked(1, 1));
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0], std::make_tuple(1, 1, TCheckBoxState::cbChecked));
}

TEST_F(DataGridTest, PastedBlockIsDistributedAddingRows)
{
    TLumoDataGrid4 grid;
    grid.SetColCount(3);
    grid.SetRowCount(2);
    for (int c = 0; c < 3; ++c) grid.Columns(c).Format = rcf4Integer;
    grid.AutoDistributeText = true;
    grid.AutoIncreaseRowCount = true;
    int progressCalls = 0;
    grid.OnDistributeTextProgress = [&](int, int) { ++progressCalls; };

    // From (0, 1) the three CRLF lines fill rows 1 to 3, so two rows are added to reach 4. '9x'
    // keeps its leading 9. Progress runs once per line, and the trailing break adds no call.
    grid.SetEditText(0, 1, "1\t2\t3\r\n4\t5\t6\r\n7\t8\t9x\r\n");
    EXPECT_EQ(grid.RowCount(), 4);
    const char* expected[3][3] = {{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(grid.Cells(c, r + 1), expected[r][c]) << r << "," << c;
    EXPECT_EQ(progressCalls, 3);
}

TEST_F(DataGridTest, DistributionSkipsAndMapsSpecialColumns)
{
    TLumoDataGrid4 grid;
    grid.SetColCount(3);
    grid.SetRowCount(4);
    grid.Columns(0).Format = rcf4Boolean;
    grid.Columns(1).ComboUsed = grid.Columns(1).LimitToList = true;
    grid.Columns(1).PickList = {"Yes", "No"};
    grid.Columns(2).Format = rcf4Real;
    // Cell (2, 2) cannot be selected.
    grid.OnSelectCell = [](int c, int r, bool& can) { can = !(c == 2 && r == 2); };
    grid.SetCells(2, 2, "keep");
    grid.SetCells(0, 3, "text");

    // ' true ' is trimmed and checks the box. 'UNDEFINED' grays it, and 'Maybe' clears its cell.
    // 2.5 skips the unselectable (2, 2). The empty third line clears (0, 3). The fourth line would
    // need row 4 and is dropped.
    grid.DistributeText(0, 1, " true \tNo\t1.5\nUNDEFINED\tMaybe\t2.5\n\nextra\tYes\t3\t4\t5");
    EXPECT_EQ(grid.State(0, 1), TCheckBoxState::cbChecked);
    EXPECT_EQ(grid.Cells(1, 1), "No");
    EXPECT_EQ(grid.Cells(2, 1), "1.5");
    EXPECT_EQ(grid.State(0, 2), TCheckBoxState::cbGrayed);
    EXPECT_EQ(grid.Cells(1, 2), "");      // not in the pick list
    EXPECT_EQ(grid.Cells(2, 2), "keep");  // unselectable
    EXPECT_EQ(grid.Cells(0, 3), "");      // an empty line clears the cell of its column
    EXPECT_EQ(grid.RowCount(), 4);        // no row added without AutoIncreaseRowCount
    EXPECT_EQ(grid.ColCount(), 3);

    // Three fields from column 1 need columns 1 to 3, so the count grows from 3 to 4.
    grid.AutoIncreaseColCount = true;
    grid.DistributeText(1, 1, "a\tb\tc");
    EXPECT_EQ(grid.ColCount(), 4);
}

TEST_F(DataGridTest, RadioStyleAndCtrlVPaste)
{
    TLumoDataGrid4 grid;
    grid.SetColCount(2);
    grid.SetRowCount(4);
    grid.Columns(0).Format = rcf4Boolean;
    // RadioStyle keeps one checked box per column, so clicking row 3 unchecks row 1.
    grid.Columns(0).RadioStyle = true;
    grid.SetChecked(0, 1, true);
    grid.ClickCheckBox(0, 3);
    EXPECT_FALSE(grid.Checked(0, 1));
    EXPECT_TRUE(grid.Checked(0, 3));

    QApplication::clipboard()->setText("x\ty");
    grid.AutoDistributeText = true;
    // With AutoDistributeText, Ctrl+V spreads the clipboard from the current cell, so 'x' goes to
    // (0, 2) and 'y' one column right.
    grid.setCurrentCell(1, 0);  // data row 2, column 0
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QApplication::sendEvent(&grid, &paste);
    EXPECT_EQ(grid.Cells(1, 2), "y");
}

TEST_F(DataGridTest, CtrlVSpreadsTextOnlyWhenTheGridDistributesText)
{
    TLumoDataGrid4 grid;
    grid.SetColCount(3);
    grid.SetRowCount(4);
    grid.Columns(0).Format = rcf4Integer;
    grid.Columns(1).Format = rcf4Integer;
    ASSERT_FALSE(grid.AutoDistributeText);
    QApplication::clipboard()->setText("12\t34\n56\t78");
    grid.setCurrentCell(0, 0);  // data row 1, column 0
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QApplication::sendEvent(&grid, &paste);
    // As if typed into the one cell: the integer part that leads.
    EXPECT_EQ(grid.Cells(0, 1), "12");
    EXPECT_EQ(grid.Cells(1, 1), "");
    EXPECT_EQ(grid.Cells(0, 2), "");

    // Sending the same event again spreads the block over rows 1 and 2 from column 0.
    grid.AutoDistributeText = true;
    QApplication::sendEvent(&grid, &paste);
    EXPECT_EQ(grid.Cells(1, 1), "34");
    EXPECT_EQ(grid.Cells(1, 2), "78");
}

TEST_F(DataGridTest, CellColours)
{
    TLumoDataGrid4 grid;
    grid.SetColCount(2);
    grid.SetRowCount(3);
    // Column 0 cannot be selected, so it takes UnselectableColor. The third argument marks a cell
    // as in the range selection, which gets RangeSelectionColor when ColorRangeSelection is set.
    grid.OnSelectCell = [](int c, int, bool& can) { can = c != 0; };
    grid.ColorRangeSelection = true;
    EXPECT_EQ(grid.CellColor(0, 1, false), grid.UnselectableColor);
    EXPECT_EQ(grid.CellColor(1, 1, true), grid.RangeSelectionColor);
    // setCurrentCell(1, 1) makes (1, 2) current, and with ColorSelectedRow that cell, outside a
    // range, reports SelectedRowOrColumnColor.
    grid.ColorSelectedRow = true;
    grid.setCurrentCell(1, 1);
    EXPECT_EQ(grid.CellColor(1, 2, false), grid.SelectedRowOrColumnColor);
}
