/*
 * Tests the readers for the "._b", "._pa" and "._pc" calibration parameter files and the charts
 * built from their records, then drives the chart window through its open-file button. The readers
 * fill vectors from fixture files. BuildBChart, BuildPaChart and BuildPcChart turn those vectors
 * into series on a ChartModel, and ScaledPcRecord is checked alone on hand-built records. The
 * window test relies on ProgramWindows creating frmModChart, and on each sbOpenFileClick taking
 * the next file queued on the scripted prompts. Read failures are checked through the EInOutError
 * message, which must name the file and either the line or the missing keyword.
 */
#include <gtest/gtest.h>

#include <QCheckBox>

#include "CalibrationTestUtil.h"
#include "TestSupport.h"
#include "TestWindows.h"
#include "app/Windows.h"
#include "calibration/CalibrationPages.h"
#include "calibration/CalibrationWindow.h"
#include "calibration/ParameterCharting.h"
#include "calibration/reading/FileKinds.h"
#include "calibration/reading/ParameterReaders.h"
#include "chart/ChartStyles.h"
#include "chart/RangeSeries.h"
#include "common/Errors.h"
#include "ui/Prompts.h"
#include "widgets/RadioGroup.h"

using namespace quillon;
using quillon::testing::ProgramWindows;
using quillon::test::CalibrationFixture;
using quillon::test::ScratchFolder;

namespace {

// Collects each point's category label in index order, so a test can compare a chart's whole
// category axis with one QStringList.
QStringList Labels(const ChartSeries& s)
{
    QStringList l;
    for (int i = 0; i < s.count(); ++i) l << s.label(i);
    return l;
}

}  // namespace

// Both "._b" layouts and both "._pa" layouts must read the same kinds of values, so each layout is
// checked against known numbers from its fixture.
TEST(CalibrationParameterReaders, IterationValuesInBothLayoutsAndTheLastLine)
{
    std::vector<TBValue> b;
    ReadBFile(CalibrationFixture("par1._b"), b);
    ASSERT_EQ(b.size(), 9u);  // the last line, without a line end, is data too
    EXPECT_EQ(b[8].Name, "ZERO");
    EXPECT_EQ(b[8].Value, 0.25);
    // Shown comes from each line's flag; b[1] is the parameter that the chart test later expects
    // to be inactive unless all parameters are shown.
    EXPECT_FALSE(b[1].Shown);
    EXPECT_TRUE(b[2].Shown);

    std::vector<TBValue> wide;
    ReadBFile(CalibrationFixture("par2._b"), wide);  // header and damaged line skipped
    ASSERT_EQ(wide.size(), 4u);
    EXPECT_EQ(wide[0].Name, "HK_LONG_NAME_1");
    EXPECT_EQ(wide[2].Value, -2e-4);
    EXPECT_TRUE(wide[0].Shown);
    EXPECT_FALSE(wide[1].Shown);

    // Both "._pa" layouts must yield identical parameters; the streamed name tells which fixture
    // failed.
    for (const char* name : {"par1._pa", "par2._pa"}) {
        std::vector<TPaParameter> pa;
        ReadPaFile(CalibrationFixture(name), pa);
        ASSERT_EQ(pa.size(), 2u) << name;
        EXPECT_EQ(pa[0].Name, "HK_UPPER");
        // Iterations and Values are parallel vectors: HK_UPPER has values 2, 4, 3 at iterations 0,
        // 1, 2, while the second parameter has only two entries.
        EXPECT_EQ(pa[0].Iterations, (std::vector<int>{0, 1, 2}));
        EXPECT_EQ(pa[0].Values, (std::vector<double>{2, 4, 3}));
        EXPECT_EQ(pa[1].Values, (std::vector<double>{0, 1.5}));
    }
}

TEST(CalibrationParameterReaders, FinalValuesInBothLayoutsAndBadLines)
{
    std::vector<TPcRecord> pc;
    // The second argument selects the layout: 1 for the file with a header, 0 for the older
    // header-less one read below.
    ReadPcFile(CalibrationFixture("par1._pc"), 1, pc);
    ASSERT_EQ(pc.size(), 4u);
    EXPECT_EQ(pc[1].Name, "NEG");
    EXPECT_EQ(pc[1].Estimate, -2);
    EXPECT_EQ(pc[1].LowerConfidence, -3);
    EXPECT_EQ(pc[1].UpperConfidence, -1);
    EXPECT_EQ(pc[0].CvRegression, 0.25);
    EXPECT_EQ(pc[0].CvNative, 0.05);
    // 1e40 is kept as read; clamping to 3.4e38 happens only in ScaledPcRecord, tested later.
    EXPECT_EQ(pc[2].UpperReasonable, 1e40);
    EXPECT_EQ(pc[1].LowerReasonable, -6);

    std::vector<TPcRecord> old;
    ReadPcFile(CalibrationFixture("par3._pc"), 0, old);  // no header: every line is a row
    ASSERT_EQ(old.size(), 2u);
    EXPECT_EQ(old[0].Name, "HK");
    EXPECT_EQ(old[0].LowerReasonable, 1);
    EXPECT_EQ(old[0].UpperReasonable, 4);
    EXPECT_EQ(old[0].LowerConfidence, 1);
    EXPECT_EQ(old[0].UpperConfidence, 3);

    // Each Case writes a malformed file into the scratch folder and names the fragment its error
    // message must contain.
    ScratchFolder folder;
    struct Case {
        const char* name;
        const char* text;
        int variant;
        const char* expected;
    };
    const Case cases[] = {
        {"a._pc", "HK                1.5  2.0 1.0 4.0 1.0 3.0\n", 0, "line 1"},  // integer field
        {"b._pc", "HK                1  2.0 1.0 4.0 1.0\n", 0, "line 1"},        // a field short
        {"c._pa", " PARAMETER: HK\n ITER VALUE\n   x0      1.0\n", 0, "line 3"},
        {"d._pa", "     0      1.0\n", 0, "PARAMETER:"},
    };
    for (const Case& c : cases) {
        const std::string path = folder.Write(c.name, c.text);
        std::string message;
        // The extension picks the reader, because "._pc" and "._pa" files fill different record
        // types and only "._pc" takes a layout variant.
        if (std::string(c.name).find("._pc") != std::string::npos) {
            std::vector<TPcRecord> r;
            message = quillon::testing::MessageOf<EInOutError>([&] { ReadPcFile(path, c.variant, r); });
        } else {
            std::vector<TPaParameter> r;
            message = quillon::testing::MessageOf<EInOutError>([&] { ReadPaFile(path, r); });
        }
        // Every message must name the file, plus either the failing line or, for a "._pa" file
        // with no "PARAMETER:" header, that keyword.
        EXPECT_NE(message.find(c.name), std::string::npos) << message;
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    }
}

TEST(CalibrationParameterCharts, IterationSeriesDividedByTheirFirstValue)
{
    std::vector<TBValue> b;
    ReadBFile(CalibrationFixture("par1._b"), b);
    ChartModel chart;
    // With true and false here the series are divided by their first value and the hidden
    // parameter stays inactive; the second call below, with false and true, gives raw values with
    // every parameter active.
    TDrawResult result = BuildBChart(chart, b, true, false);
    EXPECT_TRUE(result.explanation);
    ASSERT_EQ(chart.seriesCount(), 3);
    const auto& hk = dynamic_cast<const TFirstValueLineSeries&>(chart.series(0));
    EXPECT_EQ(hk.title, "HK");
    EXPECT_EQ(hk.FirstValue, 2);
    EXPECT_EQ(hk.xValues(), (std::vector<double>{0, 1, 2}));
    // HK's raw values 2, 3, 4 divided by its first value 2 give 1, 1.5, 2.
    EXPECT_EQ(hk.yValues(), (std::vector<double>{1, 1.5, 2}));
    EXPECT_EQ(hk.color, SeriesColor(0));
    EXPECT_EQ(hk.markerStyle, MarkerStyle::Rectangle);
    EXPECT_FALSE(chart.series(1).active);  // its integer is 0: hidden unless all are shown
    const auto& zero = dynamic_cast<const TFirstValueLineSeries&>(chart.series(2));
    EXPECT_EQ(zero.FirstValue, 1);  // a first value of 0 divides by 1
    // ZERO starts at 0, so FirstValue becomes 1 and its raw values 0, 0.5, 0.25 pass through
    // unchanged.
    EXPECT_EQ(zero.yValues(), (std::vector<double>{0, 0.5, 0.25}));
    EXPECT_EQ(chart.leftAxis().title, "PARAMETER (ESTIMATE/STARTING)");
    EXPECT_EQ(chart.bottomAxis().title, "PARAMETER ESTIMATION ITERATION");

    ChartModel all;
    BuildBChart(all, b, false, true);
    EXPECT_TRUE(all.series(1).active);
    // Unscaled, the formerly hidden parameter shows its raw values 5, 2.5, 1, and the left axis
    // title switches to plain values.
    EXPECT_EQ(all.series(1).yValues(), (std::vector<double>{5, 2.5, 1}));
    EXPECT_EQ(all.leftAxis().title, "PARAMETER VALUE");

    std::vector<TPaParameter> pa;
    ReadPaFile(CalibrationFixture("par1._pa"), pa);
    ChartModel iterations;
    BuildPaChart(iterations, pa, true);
    ASSERT_EQ(iterations.seriesCount(), 2);
    // Scaled "._pa" series: HK_UPPER's 2, 4, 3 divided by 2 give 1, 2, 1.5, while the second
    // parameter starts at 0 and keeps 0 and 1.5.
    EXPECT_EQ(iterations.series(0).yValues(), (std::vector<double>{1, 2, 1.5}));
    EXPECT_EQ(iterations.series(1).yValues(), (std::vector<double>{0, 1.5}));
    EXPECT_EQ(iterations.series(1).color, SeriesColor(1));
}

TEST(CalibrationParameterCharts, FinalValuesScaledClampedAndTheSixChoices)
{
    // Estimate -2 with limits -3 and -1, scaled: mean 1, interval 0.5 to 1.5.
    TPcRecord neg{"NEG", -2, -3, -1, -6, -1};
    // The braced fields are name, estimate, lower and upper confidence, then lower and upper
    // reasonable. Dividing by -2 turns -3 and -1 into 1.5 and 0.5, so the limits are swapped; -6
    // and -1 likewise give 3 and 0.5.
    TPcRecord r = ScaledPcRecord(neg, true);
    EXPECT_EQ(r.Estimate, 1);
    EXPECT_EQ(r.LowerConfidence, 0.5);
    EXPECT_EQ(r.UpperConfidence, 1.5);
    EXPECT_EQ(r.LowerReasonable, 0.5);
    EXPECT_EQ(r.UpperReasonable, 3);
    // An upper reasonable limit of 1e40 is clamped to 3.4e38 before scaling.
    r = ScaledPcRecord({"WIDE", 5, 4, 6, 1, 1e40}, true);
    EXPECT_DOUBLE_EQ(r.UpperReasonable, 3.4e38 / 5);
    // Unscaled, limits beyond 4.25e306 are quartered.
    r = ScaledPcRecord({"HUGE", 1, -1.7e308, 1.7e308, 0, 1e307}, false);
    EXPECT_DOUBLE_EQ(r.UpperConfidence, 1.7e308 / 4);
    EXPECT_DOUBLE_EQ(r.LowerConfidence, -1.7e308 / 4);
    EXPECT_DOUBLE_EQ(r.UpperReasonable, 1e307 / 4);
    // An estimate of 0 is not scaled.
    r = ScaledPcRecord({"Z", 0, -1, 1, -2, 2}, true);
    EXPECT_EQ(r.UpperConfidence, 1);

    std::vector<TPcRecord> pc;
    ReadPcFile(CalibrationFixture("par1._pc"), 1, pc);
    ChartModel ranges;
    // The braced request is the plot choice, the scale flag and a number that acts as a
    // multiplier: with 2.0 in the loop below, b/SD*s is twice b/SD (HK 20 becomes 40).
    BuildPcChart(ranges, pc, {pcRangeAndIntervals, true, 0});
    ASSERT_EQ(ranges.seriesCount(), 2);
    auto& range = dynamic_cast<TRangeSeries&>(ranges.series(0));
    EXPECT_EQ(range.title, "Parameter Range");
    EXPECT_TRUE(range.ShowRange);
    EXPECT_EQ(Labels(range), (QStringList{"HK", "NEG", "WIDE", "CV0"}));
    // Scaling divides every estimate by itself, so each mean is 1.
    EXPECT_EQ(range.MeanValues(), (std::vector<double>{1, 1, 1, 1}));
    EXPECT_EQ(range.LowConfidenceIntervalValues()[1], 0.5);
    EXPECT_EQ(range.UpperConfidenceIntervalValues()[1], 1.5);
    EXPECT_EQ(range.HighRangeValues()[0], 2);
    EXPECT_EQ(range.IntervalColor(0), QColor(Qt::black));
    EXPECT_EQ(range.RangeColor(0), QColor(192, 192, 192));
    EXPECT_EQ(ranges.series(1).yValues(), (std::vector<double>{1, 1, 1, 1}));  // the line at 1
    EXPECT_FALSE(ranges.legend().visible);
    EXPECT_EQ(ranges.leftAxis().title, "VALUE / ESTIMATED PARAMETER VALUE");
    EXPECT_EQ(ranges.bottomAxis().labelAngle, 90);

    ChartModel intervals;
    // Without scaling the estimate keeps its sign and value, so NEG's mean stays -2 and only the
    // intervals are drawn.
    BuildPcChart(intervals, pc, {pcIntervals, false, 0});
    ASSERT_EQ(intervals.seriesCount(), 1);  // no line at 1 without scaling
    EXPECT_FALSE(dynamic_cast<TRangeSeries&>(intervals.series(0)).ShowRange);
    EXPECT_EQ(dynamic_cast<TRangeSeries&>(intervals.series(0)).MeanValues()[1], -2);
    EXPECT_EQ(intervals.leftAxis().title, "VALUE");

    struct Case {
        int choice;
        const char* title;
        std::vector<double> values;
        QStringList labels;
        const char* left;
    };
    // The b/SD choices produce three points (HK, NEG, WIDE), while both coefficient-of-variation
    // choices keep all four rows including CV0.
    const Case cases[] = {
        {pcCvRegression, "Coefficients of variation", {0.25, 0.5, 0, 0.2}, {"HK", "NEG", "WIDE", "CV0"}, "VALUE"},
        {pcCvNative, "Coefficients of variation", {0.05, -4, 0.1, 0}, {"HK", "NEG", "WIDE", "CV0"}, "VALUE"},
        {pcValueOverSd,
         "Parameter value divided by standard deviation (b/SD)",
         {20, -0.25, 10},
         {"HK", "NEG", "WIDE"},
         "PARAMETER IMPORTANCE, BASED ON B/SD"},
        {pcValueOverSdTimesSe,
         "Parameter value divided by standard deviation (b/SD*s)",
         {40, -0.5, 20},
         {"HK", "NEG", "WIDE"},
         "FIT INDEPENDANT PARAMETER IMPORTANCE,\nBASED ON (B/SD)*S"},
    };
    for (const Case& c : cases) {
        ChartModel chart;
        BuildPcChart(chart, pc, {c.choice, true, 2.0});
        ASSERT_EQ(chart.seriesCount(), 1) << c.choice;  // no scaling for these choices
        EXPECT_EQ(chart.series(0).title, c.title);
        std::vector<double> values = chart.series(0).yValues();
        ASSERT_EQ(values.size(), c.values.size()) << c.choice;
        // Values are quotients such as 0.25 / 0.05, so they are compared with a tolerance.
        for (size_t i = 0; i < values.size(); ++i) EXPECT_DOUBLE_EQ(values[i], c.values[i]) << c.choice;
        EXPECT_EQ(Labels(chart.series(0)), c.labels);
        EXPECT_EQ(chart.leftAxis().title, c.left);
    }
}

// Opens files through the window and checks which plot choices and check boxes each file kind
// enables, and that the standard error comes from a companion "._dm" file.
TEST(CalibrationParameterCharts, WindowEnablesChoicesPerLayoutAndReadsTheStandardError)
{
    ProgramWindows program;
    ScriptedPrompts& prompts = program.prompts;
    TCalibrationPages& page = *frmModChart->jvplChartControls;
    ChartModel& chart = frmModChart->chartAquilex;
    ScratchFolder folder;
    folder.Copy("par1._pc", "new._pc");
    folder.Copy("par3._pc", "old._pc");
    // The "._dm" file shares the base name of new._pc and supplies the standard error 3.0 used by
    // the b/SD*s choice checked below.
    folder.Write("new._dm", "\"DATA MANAGER\"\n \"STANDARD ERROR OF THE REGRESSION: \"    3.0\n");

    prompts.queueFile(QString::fromStdString(folder.Path("new._pc")));
    frmModChart->sbOpenFileClick();
    EXPECT_EQ(page.CurrentPageName(), "jvsp_pc");
    // The layout with a header offers all six plot choices.
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(page.PcChoiceEnabled(i)) << i;
    page.rgPcWhatToPlot->SetItemIndex(pcValueOverSdTimesSe);
    EXPECT_FALSE(prompts.errorShown());
    ASSERT_EQ(chart.seriesCount(), 1);
    EXPECT_DOUBLE_EQ(chart.series(0).yValue(0), 60);  // 1 / 0.05 * 3
    // For this choice scaling is not offered, so the scale box is both unchecked and disabled.
    EXPECT_FALSE(page.cbPcScale->isChecked());
    EXPECT_FALSE(page.cbPcScale->isEnabled());
    // Leaving a choice the old layout lacks selected makes the fallback after the next open
    // observable.
    page.rgPcWhatToPlot->SetItemIndex(pcCvRegression);

    // The old layout offers only the ranges and intervals: the choice falls back.
    prompts.queueFile(QString::fromStdString(folder.Path("old._pc")));
    frmModChart->sbOpenFileClick();
    EXPECT_EQ(page.rgPcWhatToPlot->ItemIndex(), pcRangeAndIntervals);
    EXPECT_FALSE(page.PcChoiceEnabled(pcCvRegression));
    EXPECT_FALSE(page.PcChoiceEnabled(pcValueOverSdTimesSe));
    EXPECT_TRUE(page.cbPcScale->isEnabled());
    ASSERT_GE(chart.seriesCount(), 1);
    // The header-less file has two lines and both become points.
    EXPECT_EQ(chart.series(0).count(), 2);  // both lines are rows

    // "._b": "Show All Parameters" shows the hidden parameter.
    folder.Copy("par1._b", "it._b");
    prompts.queueFile(QString::fromStdString(folder.Path("it._b")));
    frmModChart->sbOpenFileClick();
    EXPECT_EQ(page.CurrentPageName(), "jvsp_b_pa");
    EXPECT_TRUE(page.cbShowAllParameters->isEnabled());
    EXPECT_FALSE(chart.series(1).active);
    // Clicking the box redraws at once, activating the series that was hidden.
    page.cbShowAllParameters->click();
    EXPECT_TRUE(chart.series(1).active);
    folder.Copy("par1._pa", "it._pa");
    prompts.queueFile(QString::fromStdString(folder.Path("it._pa")));
    frmModChart->sbOpenFileClick();
    // For a "._pa" file the show-all box is disabled, and both of its parameters are drawn.
    EXPECT_FALSE(page.cbShowAllParameters->isEnabled());
    EXPECT_EQ(chart.seriesCount(), 2);
    EXPECT_FALSE(prompts.errorShown());
}
