/*
 * Covers data entry boxes: out-of-bound numbers are replaced and fire events before and after.
 * Texts that are not yet a number stay as typed and hold the focus. Also covered are decimal
 * separator swapping, the disabled colour and widening for long reals. The fixture sends prompts
 * to a ScriptedPrompts so beeps can be counted, and resets the separator to '.' because
 * SetDecimalSeparator outlasts a test.
 */
#include <gtest/gtest.h>

#include <QLineEdit>

#include "common/NumberText.h"
#include "ui/Prompts.h"
#include "widgets/VezezDataEntry.h"

using namespace quillon;

namespace {

class DataEntryTest : public ::testing::Test {
protected:
    void SetUp() override { SetAppPrompts(&prompts); }
    void TearDown() override
    {
        SetAppPrompts(nullptr);
        SetDecimalSeparator('.');
    }
    ScriptedPrompts prompts;
};

}  // namespace

TEST_F(DataEntryTest, BoundsReplaceTheValueAndFireEvents)
{
    TLumoDataEntry box;
    box.SetDataType(dtInteger);
    box.CheckMax = true;
    // Max 10.6 in an integer box: 25 becomes 11, so the bound is rounded, not cut to 10.
    box.Max = 10.6;
    box.CheckMin = true;
    box.Min = -2;
    std::vector<std::string> events;
    // Exceeding fires while the typed text is still there and Exceeded after the replacement. 7 is
    // in range and fires neither, nor beeps, hence two beeps.
    box.OnExceedingBounds = [&] { events.push_back("exceeding:" + box.Output().toStdString()); };
    box.OnExceededBounds = [&] { events.push_back("exceeded:" + box.Output().toStdString()); };

    box.SetText("25");
    EXPECT_EQ(box.Output(), "11");
    box.SetText("-5");
    EXPECT_EQ(box.Output(), "-2");
    box.SetText("7");
    EXPECT_EQ(box.Output(), "7");
    EXPECT_EQ(events, (std::vector<std::string>{"exceeding:25", "exceeded:11", "exceeding:-5", "exceeded:-2"}));
    EXPECT_EQ(prompts.beeps(), 2);
}

TEST_F(DataEntryTest, UnfinishedTextsWaitAndKeepTheFocus)
{
    TVezezDataEntry box;
    box.SetDataType(dtReal);
    box.CheckMin = true;
    box.Min = 1;
    // Each text could still become a real with more typing, so it is kept unchecked and LeaveBox
    // returns false, holding the focus.
    for (const char* t : {"-", "1e", "1E", "1e-", "+"}) {
        SCOPED_TRACE(t);
        box.SetText(t);
        EXPECT_EQ(box.Output(), t);  // not tested while unfinished
        EXPECT_TRUE(box.IsUnfinished(t));
        EXPECT_FALSE(box.LeaveBox());
    }
    // 1e-5 is a finished number below Min 1, so it is raised to 1 and the box may be left.
    box.SetText("1e-5");  // finished: below the minimum
    EXPECT_EQ(box.Output(), "1");
    EXPECT_TRUE(box.LeaveBox());

    // An empty text counts as 0 on leaving; with CheckMin it is raised to 1, without it stays 0.
    box.SetText("");
    EXPECT_TRUE(box.LeaveBox());
    EXPECT_EQ(box.Output(), "1");  // "0", then raised to the minimum
    box.CheckMin = false;
    box.SetText("");
    EXPECT_TRUE(box.LeaveBox());
    EXPECT_EQ(box.Output(), "0");

    TVezezDataEntry integer;
    integer.SetDataType(dtInteger);
    // Exponents belong to reals only, so '1e' is not treated as unfinished in an integer box.
    EXPECT_FALSE(integer.IsUnfinished("1e"));
}

TEST_F(DataEntryTest, DecimalSeparatorIsSwappedWhenSet)
{
    TVezezDataEntry box;
    box.SetDataType(dtReal);
    int changes = 0;
    box.OnChange = [&] { ++changes; };
    // A typed comma is turned into the current separator '.', which is one change; the same value
    // again fires nothing. After switching to ',' the swap goes the other way.
    box.SetText("1,5");
    EXPECT_EQ(box.Output(), "1.5");
    box.SetText("1.5");  // no change, no event
    EXPECT_EQ(changes, 1);
    SetDecimalSeparator(',');
    box.SetText("2.5");
    EXPECT_EQ(box.Output(), "2,5");
}

TEST_F(DataEntryTest, DisabledColour)
{
    TVezezDataEntry box;
    box.ChangeDisabledColor = true;
    box.setEnabled(false);
    EXPECT_EQ(box.palette().color(QPalette::Base), box.DisabledColor);
    box.setEnabled(true);
    EXPECT_EQ(box.palette().color(QPalette::Base), box.EnabledColor);
}

TEST(DataEntry, ARealOfFullPrecisionIsShownWhole)
{
    TLumoDataEntry box;
    box.SetDataType(dtReal);
    // Resizing to the minimum width that WidenForLongNumbers sets checks that this minimum alone
    // fits a real of 15 significant digits.
    box.WidenForLongNumbers();
    box.resize(box.minimumWidth(), box.sizeHint().height());
    box.SetOutput(QStringLiteral("147.431477647059"));
    box.show();
    // The whole text fits in the edit field, so none of it scrolls away.
    ASSERT_NE(box.lineEdit(), nullptr);
    EXPECT_GE(box.lineEdit()->width(), box.fontMetrics().horizontalAdvance(QStringLiteral("147.431477647059")));
}
