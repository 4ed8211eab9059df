/*
 * Checks the readers of group sensitivity ("._scgrp", "._sc", "._gm") and singular value
 * ("._sc_svd") files, and the builders that turn their records into stacked bar charts. The
 * readers fill vectors of groups, composite values or blocks. GroupShares, BuildScgrpChart and
 * BuildScSvdChart then take those records with a request that sets order, ratio and items, and
 * fill a ChartModel. Bad input raises EInOutError, whose message names the group and parameter or
 * the line. The last test drives the chart window through scripted file prompts, where a group
 * file needs its "._sc" sibling in the same folder.
 */
#include <gtest/gtest.h>

#include <QCheckBox>

#include "CalibrationTestUtil.h"
#include "TestSupport.h"
#include "TestWindows.h"
#include "app/Windows.h"
#include "calibration/CalibrationPages.h"
#include "calibration/CalibrationWindow.h"
#include "calibration/StackedSensitivityCharting.h"
#include "calibration/reading/FileKinds.h"
#include "calibration/reading/SensitivityReaders.h"
#include "calibration/reading/SiblingInfo.h"
#include "calibration/reading/StackedSensitivityReaders.h"
#include "chart/ChartStyles.h"
#include "common/Errors.h"
#include "ui/Prompts.h"
#include "widgets/RadioGroup.h"

using namespace quillon;
using quillon::testing::ProgramWindows;
using quillon::test::CalibrationFixture;
using quillon::test::ScratchFolder;

namespace {

// Gathers each point label in series order, so a test can compare the category order against one
// list.
QStringList Labels(const ChartSeries& s)
{
    QStringList l;
    for (int i = 0; i < s.count(); ++i) l << s.label(i);
    return l;
}

// The size is asserted first so the loop never indexes past either vector. The 1e-12 tolerance
// covers quotients like -3.25 / 3, which binary floating point does not hold exactly.
void ExpectValues(const std::vector<double>& actual, const std::vector<double>& expected, const char* what)
{
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-12) << what << " " << i;
}

}  // namespace

TEST(CalibrationStackedSensitivities, GroupSharesAddUpToTheCompositeSensitivities)
{
    std::vector<TScGroup> groups;
    ReadScgrpFile(CalibrationFixture("sens1._scgrp"), groups);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[2].Name, "lake");
    EXPECT_EQ(groups[2].Observations, 9);
    ASSERT_EQ(groups[0].Params.size(), 4u);
    EXPECT_EQ(groups[0].Params[3].Name, "VERY_LONG_PARAM_NAME");
    TScData css;
    ReadScFile(CalibrationFixture("sens1._sc"), 1, css);

    // The result has one vector per group and one value per parameter, in "._sc" order.
    const auto shares = GroupShares(css.Block1, groups, "sens1._scgrp");
    ExpectValues(shares[0], {6.25, -3.25 / 3, 0, 1}, "heads");
    ExpectValues(shares[1], {6.25, -3.25 / 6, 0, 0}, "flows");
    ExpectValues(shares[2], {0, -1.625, 0, 0}, "lake");

    // Largest first with ratio to largest: RCH_ZONE1 (25) first, divided by 25.
    ChartModel chart;
    TScgrpRequest request;
    request.ratioToLargest = true;
    request.groups = ReadGroupsByKey(CalibrationFixture("sens1._gm"), true);
    const TDrawResult result = BuildScgrpChart(chart, css.Block1, groups, request, "sens1._scgrp");
    EXPECT_TRUE(result.explanation);
    ASSERT_EQ(chart.seriesCount(), 3);
    EXPECT_EQ(chart.series(0).title, "heads");
    EXPECT_EQ(chart.series(0).multiBar, BarMultiple::Stacked);
    // Labels are cut to 12 characters, so VERY_LONG_PARAM_NAME becomes VERY_LONG_PA.
    EXPECT_EQ(Labels(chart.series(1)), (QStringList{"RCH_ZONE1", "K_UPPER", "K_LOWER", "VERY_LONG_PA"}));
    // Ratio to largest divides each share by RCH_ZONE1's 25. The heads share 6.25 gives 0.25, the
    // share 1 gives 0.04, and RCH_ZONE1's own heads share 0 stays 0.
    ExpectValues(chart.series(0).yValues(), {0, 0.25, -3.25 / 75, 0.04}, "heads bars");
    EXPECT_EQ(chart.series(0).color, SeriesColor(0));  // plot symbol 1 in "._gm"
    EXPECT_EQ(chart.series(1).color, SeriesColor(1));  // plot symbol 2
    EXPECT_EQ(chart.series(2).color, SeriesColor(1));  // not in "._gm": its position, 2
    EXPECT_FALSE(chart.leftAxis().automaticMaximum);
    // With the ratio on, the axis maximum is fixed at 1 rather than left automatic.
    EXPECT_EQ(chart.leftAxis().maximum, 1);
    EXPECT_TRUE(chart.legend().inverted);
    EXPECT_EQ(chart.leftAxis().title, "PARAMETER IMPORTANCE TO\nOBSERVATIONS, BASED ON CSS");

    // Original order, first 2 items, no ratio.
    ChartModel first;
    request = {};
    request.largestFirst = false;
    // Items are 1-based: 1 and 2 pick the first two parameters. Their flows shares 6.25 and -3.25
    // / 6 appear unchanged because no ratio is asked for.
    request.items = {1, 2};
    BuildScgrpChart(first, css.Block1, groups, request, "sens1._scgrp");
    EXPECT_EQ(Labels(first.series(0)), (QStringList{"K_UPPER", "K_LOWER"}));
    ExpectValues(first.series(1).yValues(), {6.25, -3.25 / 6}, "flows bars");
    EXPECT_TRUE(first.leftAxis().automatic);

    // A group whose parameters differ from the "._sc" list stops the drawing.
    groups[1].Params[2].Name = "STORAGE";
    ChartModel bad;
    const std::string message =
        quillon::testing::MessageOf<EInOutError>([&] { BuildScgrpChart(bad, css.Block1, groups, {}, "sens1._scgrp"); });
    EXPECT_NE(message.find("flows"), std::string::npos) << message;
    EXPECT_NE(message.find("STORAGE"), std::string::npos) << message;
    // The failed build adds no series to the chart.
    EXPECT_EQ(bad.seriesCount(), 0);
}

TEST(CalibrationStackedSensitivities, SingularValueVectorsInOneOrTwoBlocks)
{
    std::vector<TCssSvdBlock> blocks;
    ReadScSvdFile(CalibrationFixture("sens1._sc_svd"), blocks);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].VectorCount, 2);
    ASSERT_EQ(blocks[0].Records.size(), 3u);
    EXPECT_EQ(blocks[0].Records[1].Vectors, (std::vector<double>{0, 10}));  // "NaN" reads as 0

    ChartModel chart;
    TScSvdRequest request;
    request.ratioToLargest = true;
    BuildScSvdChart(chart, blocks, request);
    ASSERT_EQ(chart.seriesCount(), 2);
    EXPECT_EQ(chart.series(0).title, "Vector 1");
    EXPECT_EQ(chart.series(1).color, SeriesColor(1));
    EXPECT_EQ(chart.series(0).multiBar, BarMultiple::Stacked);
    EXPECT_EQ(Labels(chart.series(0)), (QStringList{"K_LOWER", "K_UPPER", "RCH"}));  // largest css first
    ExpectValues(chart.series(0).yValues(), {0, 0.75, 0}, "vector 1 / css");
    ExpectValues(chart.series(1).yValues(), {1, 0.25, 0}, "vector 2 / css");
    EXPECT_EQ(chart.leftAxis().title, "COMPOSITE SCALED SENSITIVITY\nSINGULAR VALUE DECOMPOSITION");

    // With prior information: a second block; its title and header are no values.
    std::vector<TCssSvdBlock> two;
    ReadScSvdFile(CalibrationFixture("sens2._sc_svd"), two);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].VectorCount, 3);
    EXPECT_EQ(two[0].Records.size(), 2u);
    EXPECT_EQ(two[1].VectorCount, 2);
    ASSERT_EQ(two[1].Records.size(), 2u);
    EXPECT_EQ(two[1].Records[0].Name, "B");
    ChartModel both;
    request = {};
    request.largestFirst = false;
    BuildScSvdChart(both, two, request);
    // Three vectors from the first block and two from the second give five series. The second
    // block's series go to stack group 1, and their titles say "without prior".
    ASSERT_EQ(both.seriesCount(), 5);
    EXPECT_EQ(both.series(3).title, "Vector 1, without prior");
    EXPECT_EQ(both.series(3).stackGroup, 1);
    EXPECT_EQ(both.series(0).stackGroup, 0);
    EXPECT_EQ(Labels(both.series(4)), (QStringList{"A", "B"}));  // matched by name to the first block
    ExpectValues(both.series(4).yValues(), {0.5, 0.4}, "vector 2 without prior");

    // A row with the wrong number of fields stops the reading at its line.
    ScratchFolder folder;
    const std::string path = folder.Write("bad._sc_svd", "\"T\"\n\"P\" \"CSS\" \"S\" \"V1\"\n\"A\" 1 1 1\n\"B\" 1 1\n");
    std::vector<TCssSvdBlock> bad;
    const std::string message = quillon::testing::MessageOf<EInOutError>([&] { ReadScSvdFile(path, bad); });
    EXPECT_NE(message.find("line 4"), std::string::npos) << message;
    EXPECT_NE(message.find("4 fields"), std::string::npos) << message;
}

TEST(CalibrationStackedSensitivities, WindowNeedsTheScSiblingForGroups)
{
    // ProgramWindows builds the program's windows with scripted prompts; each queued file answers
    // the next open-file dialog.
    ProgramWindows program;
    ScriptedPrompts& prompts = program.prompts;
    ChartModel& chart = frmModChart->chartAquilex;
    prompts.queueFile(QString::fromStdString(CalibrationFixture("sens1._scgrp")));
    frmModChart->sbOpenFileClick();
    EXPECT_FALSE(prompts.errorShown());
    // A "._scgrp" file switches the controls to the page named "jvspScSo" and draws three groups
    // of four bars.
    EXPECT_EQ(frmModChart->jvplChartControls->CurrentPageName(), "jvspScSo");
    ASSERT_EQ(chart.seriesCount(), 3);
    EXPECT_EQ(chart.series(0).count(), 4);
    EXPECT_TRUE(frmModChart->ExplanationWanted());

    ScratchFolder folder;
    // The copy sits in a folder without "alone._sc", so the open fails and the error names that
    // sibling.
    folder.Copy("sens1._scgrp", "alone._scgrp");
    prompts.queueFile(QString::fromStdString(folder.Path("alone._scgrp")));
    frmModChart->sbOpenFileClick();
    ASSERT_TRUE(prompts.errorShown());
    EXPECT_TRUE(prompts.shown().back().text.contains("alone._sc")) << prompts.shown().back().text.toStdString();
    // Nothing of it could be drawn: the file shown before stays.
    EXPECT_EQ(chart.seriesCount(), 3);
    EXPECT_EQ(chart.titleLines.value(0), "sens1._scgrp");

    // A "._sc_svd" file opens with no such sibling and draws the five series of its two blocks.
    prompts.queueFile(QString::fromStdString(CalibrationFixture("sens2._sc_svd")));
    frmModChart->sbOpenFileClick();
    EXPECT_EQ(chart.seriesCount(), 5);
}
