/*
 * Tests the helpers that cut fields out of listing lines, the conversion of printed numbers, and
 * the TBudget accessors. TextBetween, SplitOffHead, StripLeadingDots and Columns pick out text by
 * marker or by position. ReadTwoColumnTerm and ReadTwoColumnTotal split a line that holds a
 * cumulative value and a rate. BudgetTextToFloat accepts D exponents and either decimal separator.
 * TBudget lookups, numeric accessors and captions fall back to 0 or nullptr instead of throwing.
 */
#include <gtest/gtest.h>

#include "BudgetTestUtil.h"
#include "TestSupport.h"
#include "budgets/reading/Budget.h"
#include "budgets/reading/BudgetText.h"
#include "common/Errors.h"
#include "common/NumberText.h"

using namespace quillon;
using namespace budgettest;
using quillon::testing::SeparatorGuard;

// An empty start marker means the start of the line, and an empty end marker means its end. The
// result is trimmed. A missing marker gives "". The end marker is searched after the start marker,
// so "a = b = c" gives "b".
TEST(BudgetText, TextBetweenCases)
{
    struct Case {
        const char* line;
        const char* start;
        const char* end;
        const char* expected;
    } cases[] = {
        {"      CONSTANT HEAD =        1234.5678", "", "=", "CONSTANT HEAD"},
        {"      CONSTANT HEAD =        1234.5678", "=", "", "1234.5678"},
        {"      CONSTANT HEAD =        1234.5678", "", "#", ""},  // absent end marker
        {"      CONSTANT HEAD =        1234.5678", "#", "", ""},  // absent start marker
        {"AT END OF TIME STEP    3 IN STRESS PERIOD    2", "TIME STEP", "IN STRESS PERIOD", "3"},
        {"AT END OF TIME STEP    3, STRESS PERIOD    2", "TIME STEP", "IN STRESS PERIOD", ""},
        {"a = b = c", "=", "=", "b"},
        {"\t x \t", "", "", "x"},
    };
    for (const auto& c : cases) EXPECT_EQ(TextBetween(c.line, c.start, c.end), c.expected) << c.line;
}

// Columns is 1-based and inclusive, so (3,5) on "abcdefghij" gives "cde". A range running past the
// end is clipped. A range starting past the end gives "".
TEST(BudgetText, SplitOffHeadAndStripLeadingDotsAndColumns)
{
    std::string text = "ABCDEF";
    EXPECT_EQ(SplitOffHead(text, 2), "AB");
    EXPECT_EQ(text, "CDEF");
    EXPECT_EQ(SplitOffHead(text, 10), "CDEF");
    EXPECT_EQ(text, "");
    EXPECT_EQ(StripLeadingDots("......... 3.0"), " 3.0");
    EXPECT_EQ(StripLeadingDots("3.0"), "3.0");
    EXPECT_EQ(Columns("abcdefghij", 3, 5), "cde");
    EXPECT_EQ(Columns("abc", 5, 9), "");
    EXPECT_EQ(Columns("abcdef", 5, 9), "ef");
}

TEST(BudgetText, TwoColumnTermAndTotalLines)
{
    TBudgetItemList cum, rate;
    // With the default flags, the rate value stops at "1.2500" and the trailing "extra" is
    // dropped. A line without "=" adds nothing to either list.
    ReadTwoColumnTerm("0       STORAGE =     12.5000        STORAGE =      1.2500  extra", cum, rate);
    ReadTwoColumnTerm("  no equals sign here", cum, rate);
    // With these flags, the trailing text is kept in the rate value, so "2.0 PER STEP" is stored.
    ReadTwoColumnTerm(" WELLS =  1.0   WELLS = 2.0 PER STEP", cum, rate, true, false);
    EXPECT_EQ(ItemsOf(cum), (Items{{"STORAGE", "12.5000"}, {"WELLS", "1.0"}}));
    EXPECT_EQ(ItemsOf(rate), (Items{{"STORAGE", "1.2500"}, {"WELLS", "2.0 PER STEP"}}));

    std::string a, b;
    // Each output gets the value that follows one occurrence of the label: the first occurrence
    // goes to a, the second to b.
    ReadTwoColumnTotal("      IN - OUT =  7.8000E-02     IN - OUT =  6.8000E-03", "IN - OUT", a, b);
    EXPECT_EQ(a, "7.8000E-02");
    EXPECT_EQ(b, "6.8000E-03");
}

TEST(Budget, NumberTextAndAccessors)
{
    {
        // "1,5D3" converts to 1500 under either separator, and surrounding spaces are ignored.
        const SeparatorGuard comma(',');
        EXPECT_DOUBLE_EQ(BudgetTextToFloat("1.5D3"), 1500);
        EXPECT_DOUBLE_EQ(BudgetTextToFloat("1,5D3"), 1500);
    }
    const SeparatorGuard point('.');
    EXPECT_DOUBLE_EQ(BudgetTextToFloat("1,5D3"), 1500);
    EXPECT_DOUBLE_EQ(BudgetTextToFloat(" -2.5E-01 "), -0.25);
    // Non-numeric or empty text throws EConvertError.
    EXPECT_THROW(BudgetTextToFloat("abc"), EConvertError);
    EXPECT_THROW(BudgetTextToFloat(""), EConvertError);

    TBudget b;
    b.PercentDiscrepancy = "";
    EXPECT_EQ(b.PercentDiscrepancyValue(), 0);
    // The accessor returns 0 for text it cannot read instead of throwing.
    b.PercentDiscrepancy = "UNDEFINED";
    EXPECT_EQ(b.PercentDiscrepancyValue(), 0);
    b.InMinusOut = "1.0D-2";
    EXPECT_DOUBLE_EQ(b.InMinusOutValue(), 0.01);
    b.StressPeriod = "3";
    // "3," does not parse as a number, so TimeStepNumber gives 0.
    b.TimeStep = "3,";
    EXPECT_EQ(b.StressPeriodNumber(), 3);
    EXPECT_EQ(b.TimeStepNumber(), 0);

    b.AddIn("STORAGE", "2.0D1");
    b.AddIn("STORAGE", "9");
    b.AddOut("WELLS", "x");
    // Lookup is case-sensitive, and with duplicate names it returns the first item. That item's
    // value reads as 20, and its text keeps the D rewritten to E.
    EXPECT_EQ(b.FindInItem("Storage"), nullptr);
    TBudgetItem* storage = b.FindInItem("STORAGE");
    ASSERT_NE(storage, nullptr);
    EXPECT_DOUBLE_EQ(storage->NumericValue(), 20);  // the first of equal names
    EXPECT_EQ(storage->Value, "2.0E1");             // keeps the rewritten text
    EXPECT_EQ(b.FindOutItem("WELLS")->NumericValue(), 0);
    // WELLS is only an out term, so the net lookup finds nothing.
    EXPECT_EQ(b.FindNetItem("WELLS"), nullptr);
    b.ClearItems();
    EXPECT_TRUE(b.InItems.empty() && b.OutItems.empty());
}

// Time is added to the caption only when it is non-empty. A VELDA title shows the time step alone.
// A PELIX title appends the transport step and repeats the time.
TEST(Budget, TimeStepCaptions)
{
    struct Case {
        const char* title;
        const char* time;
        const char* expected;
    } cases[] = {
        {"CUMULATIVE", "", "Stress Period: 2; Time Step: 3"},
        {"CUMULATIVE", "10.5", "Stress Period: 2; Time Step: 3; Time: 10.5"},
        {"VELDA Mass Budget", "10.5", "Time Step: 3"},
        {"PELIX Cumulative", "10.5", "Stress Period: 2; Time Step: 3; Time: 10.5; Transport Step: 4; Time: 10.5"},
    };
    for (const auto& c : cases) {
        TBudget b;
        b.Title = c.title;
        b.StressPeriod = "2";
        b.TimeStep = "3";
        b.TransportStep = "4";
        b.Time = c.time;
        EXPECT_EQ(b.TimeStepCaption(), c.expected);
    }
}
