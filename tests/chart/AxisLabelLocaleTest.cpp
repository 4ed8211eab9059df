// Axis labels read the same whatever the C library's number locale is: the
// digits are made locale-independently, then the user's separators go in.

#include <gtest/gtest.h>

#include "chart/ChartModel.h"
#include "chart/ChartStyles.h"
#include "chart/ChartViewParts.h"
#include "chart/CommaLocale.h"

using namespace quillon;

namespace {

struct MaskCase {
    double value;
    const char* mask;
    const char* dotText;    // '.' decimal separator
    const char* commaText;  // ',' decimal separator
};

const MaskCase kMasks[] = {
    {1234.5, "#,##0.###", "1,234.5", "1.234,5"},
    {0.25, "#,##0.###", "0.25", "0,25"},
    {1234567.891, "#,##0.###", "1,234,567.891", "1.234.567,891"},
    {-1234.5, "#,##0.###", "-1,234.5", "-1.234,5"},
    {0.000123456, "#,##0.###,###", "0.000123", "0,000123"},
    {12.5, "0.00", "12.50", "12,50"},
    {12345, "0.0E+00", "1.2E+04", "1,2E+04"},
    {411656.25, "#,##0.###", "411,656.25", "411.656,25"},
};

}  // namespace

TEST(AxisLabels, MasksUnderACommaLocale)
{
    for (const MaskCase& c : kMasks) {
        SetDecimalSeparator('.');
        EXPECT_EQ(FormatFloatMask(c.value, c.mask), QString(c.dotText)) << c.mask << " " << c.value;
    }
    SetDecimalSeparator('.');
    quillon::testing::CommaLocale comma;
    if (!comma.active()) GTEST_SKIP() << "no comma locale could be made (localedef)";
    for (const MaskCase& c : kMasks)
        EXPECT_EQ(FormatFloatMask(c.value, c.mask), QString(c.commaText)) << c.mask << " " << c.value;

    // The axis's own label text, as the ticker asks for it.
    ChartModel chart;
    chart.bottomAxis().valueFormat = "#,##0.###";
    EXPECT_EQ(ModelTicker::labelText(chart.bottomAxis(), 1234.5), "1.234,5");
}

TEST(AxisLabels, SmallLeftAxisLabelsUnderACommaLocale)
{
    quillon::testing::CommaLocale comma;
    if (!comma.active()) GTEST_SKIP() << "no comma locale could be made (localedef)";
    struct Case {
        const char* label;
        const char* shown;
    };
    const Case cases[] = {
        {"0,0005", "  0,0005"}, {"-0,00002", "  -2e-05"},  {"0,001", "0,001"},
        {"1.234", "1.234"},     {"0,000.123", " 0,00012"},  // thousands separators are dropped first
    };
    for (const Case& c : cases) EXPECT_EQ(SmallAxisLabel(c.label), QString(c.shown)) << c.label;
}
