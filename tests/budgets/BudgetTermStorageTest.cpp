// Budget terms are stored compactly: printed values packed or kept apart,
// names kept once. What a reader stores must come back exactly as printed.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "BudgetTestUtil.h"
#include "budgets/reading/Budget.h"
#include "common/Errors.h"

using namespace quillon;

namespace {

TEST(BudgetTermStorage, PrintedValuesComeBackAsPrinted)
{
    // Packed (digits, ".", "-", "+", "E", "D" up to 16 characters) and kept
    // apart (anything else) alike.
    const char* texts[] = {"",
                           "0",
                           "1500.0000",
                           "-1.2345E-05",
                           "6.5D+03",
                           "1234567890.123456",  // 17: apart
                           "123456789.1234567",  // 17: apart
                           "12345678901234.56",  // 17
                           "1234567890.12345",   // 16: packed
                           "+0.5",
                           "****************",
                           "NaN",
                           "1,25",
                           "1.5e-3",
                           "12.5  (RCH-1)",
                           "-"};
    for (const char* text : texts) {
        TPrintedValue value(text);
        EXPECT_EQ(value.str(), text);
        EXPECT_EQ(value.empty(), std::string(text).empty()) << text;
        std::string appended = "x";
        value.AppendTo(appended);
        EXPECT_EQ(appended, std::string("x") + text);
    }
}

TEST(BudgetTermStorage, ValuesCopyMoveAndAssignOwnTheirText)
{
    for (const char* text : {"42.5", "a value of many characters"}) {
        TPrintedValue a(text);
        TPrintedValue copy(a);
        TPrintedValue moved(std::move(a));
        EXPECT_TRUE(a.empty());  // NOLINT: a moved-from value is empty
        EXPECT_EQ(copy.str(), text);
        EXPECT_EQ(moved.str(), text);
        TPrintedValue assigned("7");
        assigned = copy;
        EXPECT_EQ(assigned.str(), text);
        assigned = assigned;  // NOLINT: self-assignment keeps the text
        EXPECT_EQ(assigned.str(), text);
        assigned = std::move(moved);
        EXPECT_EQ(assigned.str(), text);
        assigned = "NaN";
        EXPECT_EQ(assigned.str(), "NaN");
        // Many items in a growing list (moved on each reallocation).
        std::vector<TBudgetItem> items;
        for (int i = 0; i < 100; ++i) items.emplace_back("STORAGE", text);
        for (const auto& item : items) EXPECT_EQ(item.Value.str(), text);
    }
}

TEST(BudgetTermStorage, NumericValueTakesTheFortranExponentAndKeepsItAsE)
{
    struct Case {
        const char* printed;
        double value;
        const char* kept;
    } cases[] = {{"1.5D+03", 1500.0, "1.5E+03"},  {"-2.5D-01", -0.25, "-2.5E-01"},
                 {"1.25", 1.25, "1.25"},          {"", 0.0, ""},
                 {"*********", 0.0, "*********"}, {"1.0000000000D+150 ", 1e150, "1.0000000000E+150 "}};
    for (const auto& c : cases) {
        TBudgetItem item("WELLS", c.printed);
        EXPECT_DOUBLE_EQ(item.NumericValue(), c.value) << c.printed;
        EXPECT_EQ(item.Value.str(), c.kept);
    }
}

TEST(BudgetTermStorage, PlainNumbersAreReadStraightFromThePackedTextToTheTextsOwnValue)
{
    // What the models print (fixed, E and D exponents, signs, no leading
    // digit), at random values; and forms the straight reading leaves to the
    // text's conversion (too many digits or too large a scale, a sign for the
    // exponent letter, two points, a lone sign).
    std::mt19937_64 random(5);
    std::vector<std::string> exponentForms;
    // clang-format off
    std::vector<std::string> texts = {"0", "-0.0", "+5", ".5", "5.", "-.25E-3", "1.5D+03", "7E0", "00012.500",
                                      "1E22", "1E23", "1E-23", "1.5-03", "1.2.3", "-", "+-5", "1.5E", "1.5E+",
                                      "1E+1000", "12345678901234567", "0.00000000000000000001",
                                      "9.99999999999999E+22"};
    // clang-format on
    const char* formats[] = {"%.4E", "%.6f", "%G", "%.15G", "%.10E", "%11.4f", "%.3E"};
    for (int i = 0; i < 20000; ++i) {
        const int power = int(random() % 40) - 20;
        const double magnitude = std::pow(10.0, double(power));
        const double v = (double(random() % 2000001) - 1000000.0) / 1000000.0 * magnitude;
        char text[64];
        std::snprintf(text, sizeof text, formats[i % 7], v);
        std::string printed(text);
        printed.erase(0, printed.find_first_not_of(' '));
        if (i % 5 == 0)
            if (auto e = printed.find('E'); e != std::string::npos) printed[e] = 'D';
        texts.push_back(printed);
        // A short exponent form of a usual size is always read straight.
        if ((i % 7 == 0 || i % 7 == 6) && power >= -15 && power <= 15) exponentForms.push_back(printed);
    }
    for (const std::string& printed : texts) {
        double expected = 0;
        std::string asE = printed;
        if (auto d = asE.find('D'); d != std::string::npos) asE[d] = 'E';
        try {
            expected = BudgetTextToFloat(asE);
        } catch (const EConvertError&) {
        }
        double read = 0;
        if (TPrintedValue(printed).PlainNumber(read)) {
            EXPECT_EQ(read, expected) << printed;
            EXPECT_EQ(std::signbit(read), std::signbit(expected)) << printed;
        }
        TBudgetItem item("WELLS", printed);
        const double value = item.NumericValue();
        EXPECT_TRUE(value == expected && std::signbit(value) == std::signbit(expected)) << printed;
    }
    double none = 0;
    for (const std::string& printed : exponentForms) EXPECT_TRUE(TPrintedValue(printed).PlainNumber(none)) << printed;
    for (const char* other : {"1.5-03", "1.2.3", "-", "1E23", "12345678901234567", "1.5E"})
        EXPECT_FALSE(TPrintedValue(other).PlainNumber(none)) << other;
}

TEST(BudgetTermStorage, EqualNamesAreOneNameOnEveryThread)
{
    const TTermName here("RIVER LEAKAGE");
    TTermName there;
    std::thread([&] { there = TTermName(std::string("RIVER ") + "LEAKAGE"); }).join();
    EXPECT_EQ(&here.str(), &there.str());
    EXPECT_TRUE(here == there);
    EXPECT_TRUE(here == "RIVER LEAKAGE");
    EXPECT_FALSE(here == TTermName("RIVER LEAKAGE "));
    EXPECT_TRUE(TTermName().empty());
    EXPECT_EQ(TTermName(""), TTermName());
    // The name of an item, however long, is the one kept.
    const std::string longName(300, 'N');
    TBudgetItem item(longName, "1");
    EXPECT_EQ(&item.Name.str(), &TTermName(longName).str());
    EXPECT_EQ(sizeof(TBudgetItem), 16u);
}

}  // namespace
