/*
 * Checks the batch setters that turn a text value into a widget choice. Each BatchX call wraps a
 * widget, and for some an extra handler, into a BatchSetter. The setter returns an empty string
 * when it applied the value and an error text when it refused it. Radio groups and combo boxes
 * take a caption, matched regardless of case, or an index. Check boxes take a word such as YES,
 * spin boxes a number in range, check lists a name or index with ':' and a state, and grids a row
 * number with comma-separated cells.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>

#include "TestWindows.h"
#include "ui/Prompts.h"
#include "widgets/BatchControls.h"
#include "widgets/CheckListBox.h"
#include "widgets/LumoDataGrid4.h"
#include "widgets/RadioGroup.h"

using namespace quillon;
using quillon::testing::PromptsInUse;

TEST(BatchControls, ChoicesByCaptionOrIndexAndTheirHandlers)
{
    // Shared by all four setters, so the final count shows which values reached their handlers.
    int changes = 0;
    auto counted = [&changes] { ++changes; };

    TRadioGroup radio(QStringLiteral("Source"), {QStringLiteral("AQUILEX"), QStringLiteral("SECTAB")});
    BatchSetter setRadio = BatchRadio(&radio, counted);
    EXPECT_EQ(setRadio("sectab"), QString());
    EXPECT_EQ(radio.ItemIndex(), 1);
    EXPECT_EQ(setRadio("0"), QString());
    EXPECT_EQ(radio.ItemIndex(), 0);
    // Two items means only 0 and 1 are valid indexes: an unknown caption and index 2 both give an
    // error and leave the choice at 0.
    EXPECT_FALSE(setRadio("MT3D").isEmpty());
    EXPECT_FALSE(setRadio("2").isEmpty());
    EXPECT_EQ(radio.ItemIndex(), 0);

    QComboBox combo;
    combo.addItems({QStringLiteral("RATES"), QStringLiteral("CUMULATIVE")});
    BatchSetter setCombo = BatchCombo(&combo, counted);
    EXPECT_EQ(setCombo("cumulative"), QString());
    EXPECT_EQ(combo.currentIndex(), 1);
    EXPECT_FALSE(setCombo("Zone 9").isEmpty());

    QCheckBox check;
    bool clicked = false;
    // clicked is set only through the signal, so the setter must act like a user click, not just
    // call setChecked.
    QObject::connect(&check, &QCheckBox::clicked, [&clicked](bool on) { clicked = on; });
    BatchSetter setCheck = BatchCheck(&check, counted);
    EXPECT_EQ(setCheck("YES"), QString());
    EXPECT_TRUE(check.isChecked());
    EXPECT_TRUE(clicked);
    EXPECT_FALSE(setCheck("maybe").isEmpty());

    QSpinBox spin;
    spin.setRange(1, 10);
    BatchSetter setSpin = BatchSpin(&spin, counted);
    EXPECT_EQ(setSpin("7"), QString());
    EXPECT_EQ(spin.value(), 7);
    // 11 is above the range 1 to 10 and 'x' is no number; both keep 7. Applied values so far are
    // two radio, one combo, one check and one spin, giving the 5 handler calls.
    EXPECT_FALSE(setSpin("11").isEmpty());
    EXPECT_FALSE(setSpin("x").isEmpty());
    EXPECT_EQ(spin.value(), 7);

    // Handlers run only for values that were applied.
    EXPECT_EQ(changes, 5);
}

TEST(BatchControls, CheckListEntriesAndAll)
{
    TCheckListBox list;
    list.AddItem(QStringLiteral("STORAGE"), true);
    list.AddItem(QStringLiteral("WELLS"), true);
    BatchSetter set = BatchCheckList(&list);
    // An entry is 'name:state' with the name matched regardless of case; 'all' sets every item,
    // and an index such as 1 works too.
    EXPECT_EQ(set("storage:false"), QString());
    EXPECT_FALSE(list.Checked(0));
    EXPECT_TRUE(list.Checked(1));
    EXPECT_EQ(set("all:false"), QString());
    EXPECT_FALSE(list.Checked(1));
    EXPECT_EQ(set("1:true"), QString());
    EXPECT_TRUE(list.Checked(1));
    // An unknown name and an entry with no ':state' part are both errors.
    EXPECT_FALSE(set("RECHARGE:true").isEmpty());
    EXPECT_FALSE(set("WELLS").isEmpty());
}

TEST(BatchControls, GridRowsAsTyped)
{
    ScriptedPrompts prompts;
    const PromptsInUse inUse(prompts);
    TLumoDataGrid4 grid;
    grid.SetColCount(3);
    grid.SetRowCount(2);
    grid.Columns(0).Format = rcf4String;
    grid.Columns(1).Format = rcf4Integer;
    grid.Columns(2).Format = rcf4Boolean;
    BatchSetter set = BatchGridRow(&grid);

    // '3:...' writes row 3. The grid had two rows, so it grows to four to make index 3 exist. Each
    // comma field goes to its column in order, trimmed, so ' true' checks column 2.
    EXPECT_EQ(set("3:well A, 12, true"), QString());
    EXPECT_EQ(grid.RowCount(), 4);  // grown to hold row 3
    EXPECT_EQ(grid.Cells(0, 3), QStringLiteral("well A"));
    EXPECT_EQ(grid.Cells(1, 3), QStringLiteral("12"));
    EXPECT_TRUE(grid.Checked(2, 3));
    // An empty field keeps the cell; a refused value is an error.
    EXPECT_EQ(set("3:,,false"), QString());
    EXPECT_EQ(grid.Cells(1, 3), QStringLiteral("12"));
    EXPECT_FALSE(grid.Checked(2, 3));
    // Refused: 'abc' in the integer column, row 0, and a fourth field for a three-column grid.
    EXPECT_FALSE(set("1:x,abc").isEmpty());
    EXPECT_FALSE(set("0:x").isEmpty());
    EXPECT_FALSE(set("1:a,1,true,extra").isEmpty());
    // 'rows:N' sets the count to N plus row 0, so rows:1 shrinks the grid from 4 to 2.
    EXPECT_EQ(set("rows:1"), QString());
    EXPECT_EQ(grid.RowCount(), 2);
}
