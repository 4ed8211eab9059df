// Axis labels read the same whatever the C library's number locale is: the
// digits are made locale-independently, then the user's separators go in.

#include <gtest/gtest.h>

#include <string>

#include "TestSupport.h"
#include "chart/AxisLabelCases.h"
#include "chart/ChartModel.h"
#include "chart/ChartStyles.h"
#include "chart/ChartViewParts.h"
#include "chart/CommaLocale.h"

using namespace quillon;
using namespace quillon::testing;

// Under a comma locale of the C library, the program's separator decides
// alone: with '.' the labels read as under the plain locale.
TEST(AxisLabels, MasksUnderACommaLocale)
{
    CommaLocale locale;
    if (!locale.active()) GTEST_SKIP() << "no comma locale could be made (localedef)";
    for (const MaskCase& c : kMaskCases) {
        SCOPED_TRACE(std::string(c.mask) + " " + std::to_string(c.value));
        EXPECT_EQ(FormatFloatMask(c.value, c.mask), QString(c.commaText));
        const SeparatorGuard point('.');
        EXPECT_EQ(FormatFloatMask(c.value, c.mask), QString(c.dotText));
    }

    // The axis's own label text, as the ticker asks for it.
    ChartModel chart;
    chart.bottomAxis().valueFormat = "#,##0.###";
    EXPECT_EQ(ModelTicker::labelText(chart.bottomAxis(), 1234.5), "1.234,5");
}

TEST(AxisLabels, SmallLeftAxisLabelsUnderACommaLocale)
{
    CommaLocale locale;
    if (!locale.active()) GTEST_SKIP() << "no comma locale could be made (localedef)";
    for (const SmallLabelCase& c : kSmallLabelCases) {
        EXPECT_EQ(SmallAxisLabel(c.commaLabel), QString(c.commaShown)) << c.commaLabel;
        const SeparatorGuard point('.');
        EXPECT_EQ(SmallAxisLabel(c.dotLabel), QString(c.dotShown)) << c.dotLabel;
    }
}
