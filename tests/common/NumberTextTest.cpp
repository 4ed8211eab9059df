/*
 * Checks the number-text conversions used for model output. ModelStrToFloat and its Try form read
 * text with D or missing exponent letters, inf words and surrounding blanks.
 * InternationalStrToFloat accepts either decimal separator. FloatToStrG15, StoredNumberText and
 * FormatG write numbers, and StrToInt reads integers. SeparatorGuard switches the decimal
 * separator until the end of its scope, so each test puts its comma cases after its dot cases. A
 * seeded random test compares the reader bit for bit with std::from_chars on equivalent cleaned
 * text.
 */
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>

#include "common/Errors.h"
#include "TestSupport.h"
#include "common/NumberText.h"

using namespace quillon;
using quillon::testing::SeparatorGuard;

TEST(ModelStrToFloat, ReadsModelNumberText)
{
    // Each text is paired with the double it must read to. EXPECT_DOUBLE_EQ allows a few ulps, so
    // "1.5D-03" only has to land within rounding of 0.0015.
    struct Case {
        const char* text;
        double expected;
    } cases[] = {
        {"1.5D-03", 0.0015},
        {"1.5d-03", 0.0015},
        {"1.234-105", 1.234e-105},
        {"-2.5+10", -2.5e10},
        {"  7  ", 7},
        {"\t7\r", 7},
        {"-inf", -1.7e308},
        {"INF", 1.7e308},
        {"Infinity", 1.7e308},
        {"-Infinity", -1.7e308},
        {"1.0E-05", 1.0e-5},
        {"6.02+123", 6.02e123},
        {"  1.2345E+03", 1234.5},
        {"-4.5D-02", -0.045},
        {"  123456.7", 123456.7},
        {"+5", 5},
        {".5", 0.5},
        {"1.", 1.0},
        {"-1.0E-05", -1.0e-5},
    };
    for (const Case& c : cases) {
        // Names the text in any failure message, so a failing case can be found in the table.
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(ModelStrToFloat(c.text), c.expected);
    }
}

TEST(ModelStrToFloat, RefusesWhatIsNotANumber)
{
    // The cases are empty and blank text, a plus-signed INF (refused although "-inf" is read), a
    // doubled point or sign, a bare exponent letter, trailing letters, and a comma outside any
    // SeparatorGuard.
    for (const char* text : {"abc", "", "   ", "+INF", "1.2.3", "1e", "--5", "12a", "1,5"}) {
        SCOPED_TRACE(text);
        double v = 0;
        // The Try form and the throwing form must agree on every rejected text.
        EXPECT_FALSE(TryModelStrToFloat(text, v));
        EXPECT_THROW(ModelStrToFloat(text), EConvertError);
    }
    try {
        ModelStrToFloat("abc");
    } catch (const EConvertError& e) {
        // The message must quote the rejected text itself.
        EXPECT_NE(std::string(e.what()).find("abc"), std::string::npos);
    }
}

TEST(ModelStrToFloat, HonoursACommaDecimalSeparator)
{
    // With ',' as the separator, exponent-style model text with '.' still reads, and the comma
    // form reads too.
    SeparatorGuard guard(',');
    EXPECT_DOUBLE_EQ(ModelStrToFloat("1.5D-03"), 0.0015);
    EXPECT_DOUBLE_EQ(ModelStrToFloat("2,25"), 2.25);
}

// Whatever the separator, '.' and ',' both read. A sign-only exponent such as "3.2-4" is accepted,
// but the D letter and INF, which ModelStrToFloat reads, are refused.
TEST(InternationalStrToFloat, AcceptsEitherSeparator)
{
    {
        SeparatorGuard guard('.');
        EXPECT_DOUBLE_EQ(InternationalStrToFloat("1,5"), 1.5);
        EXPECT_DOUBLE_EQ(InternationalStrToFloat("1.5"), 1.5);
        EXPECT_DOUBLE_EQ(InternationalStrToFloat("3.2-4"), 3.2e-4);
        EXPECT_DOUBLE_EQ(InternationalStrToFloat(" -3.2e-4 "), -3.2e-4);
        EXPECT_THROW(InternationalStrToFloat("1.5D-03"), EConvertError);
        EXPECT_THROW(InternationalStrToFloat("INF"), EConvertError);
        EXPECT_THROW(InternationalStrToFloat("x"), EConvertError);
    }
    {
        SeparatorGuard guard(',');
        EXPECT_DOUBLE_EQ(InternationalStrToFloat("1.5"), 1.5);
        EXPECT_DOUBLE_EQ(InternationalStrToFloat("1,5"), 1.5);
    }
}

TEST(FloatToStrG15, GeneralFormat)
{
    // Values have up to 15 significant digits and are written plainly from 1E-5 to just under
    // 1E15, otherwise with an uppercase E and no plus sign or leading zeros. For example,
    // 999999999999999.9 rounds at 15 digits to 1E15 and so switches to exponent form.
    struct Case {
        double value;
        const char* expected;
    } cases[] = {
        {0, "0"},
        {0.00001, "0.00001"},
        {0.000015, "0.000015"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E15"},
        {1e-6, "1E-6"},
        {-3.25e-7, "-3.25E-7"},
        {2.5e20, "2.5E20"},
        {1.5, "1.5"},
        {-42, "-42"},
        {0.1, "0.1"},
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {999999999999999.9, "1E15"},
        {1234.5678, "1234.5678"},
        {100, "100"},
        {1.7e308, "1.7E308"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(FloatToStrG15(c.value), c.expected);
    }
    // The guard lasts until the end of the test, so only the last expectation sees ','.
    SeparatorGuard guard(',');
    EXPECT_EQ(FloatToStrG15(1.5), "1,5");
}

// Values read as 4- or 8-byte reals are written in the shortest text that
// reads back to the same value, in the general format's style.
TEST(StoredNumberText, ShortestFormThatReadsBack)
{
    // With realSize 4, the text must read back to the same float; with 8, to the same double. The
    // size-0 case writes 0.1 + 0.2 as "0.3" rather than the 17-digit round-trip form.
    struct Case {
        double value;
        int realSize;
        const char* expected;
    } cases[] = {
        {double(98.60511f), 4, "98.60511"},
        {double(0.1f), 4, "0.1"},
        {double(-1.17549435e-38f), 4, "-1.1754944E-38"},
        {double(3.4028235e38f), 4, "3.4028235E38"},
        {double(1e30f), 4, "1E30"},
        {double(-999.99f), 4, "-999.99"},
        {-86.694836, 8, "-86.694836"},
        {0.1 + 0.2, 8, "0.30000000000000004"},
        {1e-7, 8, "1E-7"},
        {123456789012345678.0, 8, "1.2345678901234568E17"},
        {0.1 + 0.2, 0, "0.3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        const std::string text = StoredNumberText(c.value, c.realSize);
        EXPECT_EQ(text, c.expected);
        // Float-sized values are compared after narrowing both sides to float; doubles must match
        // exactly.
        if (c.realSize == 4) EXPECT_EQ(float(ModelStrToFloat(text)), float(c.value));
        if (c.realSize == 8) EXPECT_EQ(ModelStrToFloat(text), c.value);
    }
    SeparatorGuard guard(',');
    EXPECT_EQ(StoredNumberText(double(98.60511f), 4), "98,60511");
}

TEST(FormatG, CStyleGeneral)
{
    // The results match printf's %8.2g: right-aligned in width 8, 2 significant digits, and a
    // lowercase exponent with at least two digits for small values.
    EXPECT_EQ(FormatG(0.0005, 8, 2), "  0.0005");
    EXPECT_EQ(FormatG(0.00012345, 8, 2), " 0.00012");
    EXPECT_EQ(FormatG(1.5e-7, 8, 2), " 1.5e-07");
}

TEST(StrToInt, ReadsIntegers)
{
    EXPECT_EQ(StrToInt(" 42 "), 42);
    EXPECT_EQ(StrToInt("-7"), -7);
    EXPECT_EQ(StrToInt("+7"), 7);
    int v;
    EXPECT_FALSE(TryStrToInt("12a", v));
    EXPECT_FALSE(TryStrToInt("", v));
    // Eleven digits is beyond what a 32-bit int holds, so the text is refused rather than wrapped.
    EXPECT_FALSE(TryStrToInt("99999999999", v));
    EXPECT_THROW(StrToInt("x"), EConvertError);
}

// The common shapes are read by a shortcut; it must give exactly what the
// general conversion gives for the same (cleaned) text.
TEST(ModelStrToFloat, ShortcutAgreesWithTheGeneralConversion)
{
    // The fixed seed makes any failing case reproducible.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> digits(1, 17), exponent(-40, 40), form(0, 5);
    std::uniform_int_distribution<int> digit(0, 9);
    for (int i = 0; i < 20000; ++i) {
        std::string mantissa;
        // The point index runs from 0 to n. At 0 the mantissa starts with '.', and at n the loop
        // never reaches it, so the mantissa is a plain integer.
        const int n = digits(rng), point = std::uniform_int_distribution<int>(0, n)(rng);
        for (int k = 0; k < n; ++k) {
            if (k == point) mantissa += '.';
            mantissa += char('0' + digit(rng));
        }
        if (i % 3 == 0) mantissa = "-" + mantissa;
        const int e = exponent(rng);
        const std::string sign = e < 0 ? "-" : "+";
        const std::string e3 = std::to_string(std::abs(e));
        std::string model, clean;
        // Each model spelling is paired with a clean one that from_chars reads: a D letter becomes
        // E, a sign-only exponent gains an E, and surrounding blanks are dropped. For example,
        // "1.5-3" pairs with "1.5E-3".
        switch (form(rng)) {
            case 0:
                model = clean = mantissa;
                break;
            case 1:
                model = clean = mantissa + "E" + sign + e3;
                break;
            case 2:
                model = mantissa + "D" + sign + e3;
                clean = mantissa + "E" + sign + e3;
                break;
            case 3:
                model = mantissa + sign + e3;
                clean = mantissa + "E" + sign + e3;
                break;
            case 4:
                model = "  " + mantissa + "e" + e3 + " ";
                clean = mantissa + "e" + e3;
                break;
            default:
                model = mantissa + "d" + e3;
                clean = mantissa + "e" + e3;
                break;
        }
        double expected = 0;
        const char* first = clean.data();
        std::from_chars(first, clean.data() + clean.size(), expected);
        double got = 0;
        ASSERT_TRUE(TryModelStrToFloat(model, got)) << model;
        // Comparing bit patterns demands exact equality and also tells -0.0 (from a mantissa such
        // as "-0.00") apart from 0.0, which == would treat as equal.
        ASSERT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(expected)) << model;
    }
}
