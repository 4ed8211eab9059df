/*
 * Tests the readers for Bayesian sampling output (MCMC parameter and prediction chains, the
 * Gelman-Rubin file) and for singular value files, the chart routines built on them, and the
 * calibration window pages that show them. Reader tests check the parsed vectors, error messages
 * that name the file, the line and what was expected, that rows read before a failure are kept,
 * and that a cancelled Feedback stops a read. Chart tests fill a ChartModel directly: a
 * TMcmcParChartBuilder takes each chain through AddChain, then Finish, and a parameter is then
 * picked with SelectMcmcParameter. Window tests set controls by name through the window's batch
 * control table. The last test compares batch chart data byte for byte.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QListWidget>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTextStream>
#include <QTimer>
#include <cmath>
#include <numeric>

#include "CalibrationTestUtil.h"
#include "TestSupport.h"
#include "TestWindows.h"
#include "app/Batch.h"
#include "app/Windows.h"
#include "calibration/CalibrationPages.h"
#include "calibration/CalibrationWindow.h"
#include "calibration/FileTreeCombo.h"
#include "calibration/SamplingCharting.h"
#include "calibration/reading/FileKinds.h"
#include "calibration/reading/SamplingReaders.h"
#include "chart/RangeSeries.h"
#include "common/Errors.h"
#include "common/Feedback.h"
#include "ui/ProgressFeedback.h"
#include "ui/Prompts.h"
#include "widgets/RadioGroup.h"
#include "widgets/VezezDataEntry.h"

using namespace quillon;
using quillon::testing::ProgramWindows;
using quillon::test::CalibrationFixture;
using quillon::test::ScratchFolder;

namespace {

// Gives the file-name part of a path; it is used to compare found chains and to pick a reader by
// name.
std::string NameOf(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
}

// Returns the first series with the title; with activeOnly, hidden series are skipped. Returns
// nullptr if none matches.
const ChartSeries* Find(const ChartModel& chart, const QString& title, bool activeOnly = false)
{
    for (int i = 0; i < chart.seriesCount(); ++i)
        if (chart.series(i).title == title && (!activeOnly || chart.series(i).active)) return &chart.series(i);
    return nullptr;
}

// Collects the visible series in chart order. Tests use it for what is shown, because hidden
// series stay in the model.
std::vector<const ChartSeries*> Active(const ChartModel& chart)
{
    std::vector<const ChartSeries*> list;
    for (int i = 0; i < chart.seriesCount(); ++i)
        if (chart.series(i).active) list.push_back(&chart.series(i));
    return list;
}

// Calls the axis label callback with 0, 1, 2, ... and collects each value until the callback
// returns false. The loop stops at 100 in any case, and gives an empty list when no callback is
// set.
std::vector<double> Labels(const ChartAxis& axis)
{
    std::vector<double> values;
    double v;
    for (int i = 0; i < 100 && axis.onNextLabel && axis.onNextLabel(i, v); ++i) values.push_back(v);
    return values;
}

// A parameter chain of `lines` lines: samples of the first rows are 1000,
// those of the last `late` rows are 1, 2, 3, ...
std::string ChainText(int lines, int late)
{
    // The title and the header make two lines, and the loop from row 2 adds lines - 2 rows, so the
    // text has exactly `lines` lines.
    std::string text = " \"MONITORED PARAMETER SAMPLE VALUES\"\n \"ITERATION\" \"LOGP\" \"K\"\n";
    for (int row = 2; row < lines; ++row) {
        const int fromEnd = lines - row;
        const int value = fromEnd <= late ? late - fromEnd + 1 : 1000;
        // Each row is the iteration row - 1, LOGP -1.0, and the value of K.
        text += " " + std::to_string(row - 1) + " -1.0 " + std::to_string(value) + "\n";
    }
    return text;
}

}  // namespace

// A chain file is the root, then the extension in any letter case, then only digits. Files are
// sorted by number, so 2 comes before 10. Files ending in _old, with no digits or with 3x, of the
// other kind, or of another root are left out. An unknown root gives an empty list.
TEST(CalibrationSamplingReaders, ChainFilesAreTheRootNameExtensionAndAWholeNumber)
{
    ScratchFolder dir;
    for (const char* name : {"run1._mcmc_par2", "run1._mcmc_par10", "run1._MCMC_PAR1", "run1._mcmc_par_old",
                             "run1._mcmc_par", "run1._mcmc_par3x", "run1._mcmc_pred1", "run2._mcmc_par1"})
        dir.Write(name, "x\n");
    std::vector<std::string> names;
    for (const std::string& p : FindChainFiles(dir.Path("run1"), "._mcmc_par")) names.push_back(NameOf(p));
    EXPECT_EQ(names, (std::vector<std::string>{"run1._MCMC_PAR1", "run1._mcmc_par2", "run1._mcmc_par10"}));
    const std::vector<std::string> pred = FindChainFiles(dir.Path("run1"), "._mcmc_pred");
    ASSERT_EQ(pred.size(), 1u);
    EXPECT_EQ(NameOf(pred[0]), "run1._mcmc_pred1");
    EXPECT_TRUE(FindChainFiles(dir.Path("run9"), "._mcmc_par").empty());
}

TEST(CalibrationSamplingReaders, ReadsTheSamplingFilesAndBothSvdCases)
{
    TMcmcGrrData grr;
    ReadMcmcGrrFile(CalibrationFixture("samp1._mcmc_grr"), grr);
    EXPECT_EQ(grr.Names, (std::vector<std::string>{"HK_1", "RCH_ZONE2"}));
    EXPECT_EQ(grr.Iterations, (std::vector<double>{100, 200, 300, 400}));
    // R holds one vector per parameter, with one value per iteration.
    EXPECT_EQ(grr.R[1], (std::vector<double>{1.62, 1.31, 1.08, 1.02}));

    TMcmcParChain par;
    ReadMcmcParChain(CalibrationFixture("samp1._mcmc_par1"), par);
    EXPECT_EQ(par.FileName, "samp1._mcmc_par1");
    EXPECT_EQ(par.Names, (std::vector<std::string>{"HK_1", "RCH_ZONE2"}));
    // Samples holds one column per parameter name.
    EXPECT_EQ(par.Samples[0], (std::vector<double>{40, 12, 10, 11, 9}));
    EXPECT_DOUBLE_EQ(par.Samples[1][4], 3.1e-4);  // exponent letter "D"
    // There are five rows after two header lines and LineCount is 7, so RowLines counts lines from
    // zero.
    EXPECT_EQ(par.RowLines, (std::vector<int>{2, 3, 4, 5, 6}));
    EXPECT_EQ(par.LineCount, 7);
    TMcmcParChain second;
    ReadMcmcParChain(CalibrationFixture("samp1._mcmc_par2"), second);
    EXPECT_EQ(second.LineCount, 7);  // the blank line at the end is no row

    TMcmcPredChain pred;
    ReadMcmcPredChain(CalibrationFixture("samp1._mcmc_pred1"), pred);
    EXPECT_EQ(pred.Names, (std::vector<std::string>{"HEAD_W1", "FLOW_RIV"}));
    EXPECT_EQ(pred.Values[1], (std::vector<double>{-2, -3, -2.5}));

    TSvdData one;
    ReadSvdFile(CalibrationFixture("samp1._svd"), one, true);
    ASSERT_EQ(one.Blocks.size(), 1u);
    EXPECT_EQ(one.Blocks[0].Ratios, (std::vector<double>{1, 0.1, 0.004}));
    EXPECT_EQ(one.Blocks[0].VectorLabels, (std::vector<std::string>{"VECTOR 1", "VECTOR 2", "VECTOR 3"}));
    ASSERT_EQ(one.Blocks[0].Rows.size(), 3u);
    EXPECT_EQ(one.Blocks[0].Rows[2].Name, "RCH_ZONE2");
    EXPECT_EQ(one.Blocks[0].Rows[2].Values, (std::vector<double>{0.09, 0.15, 0.76}));

    // With prior information: the "WITHOUT PRIOR:" case, its title and its
    // labelled lines are a second case, not rows.
    for (bool vectors : {true, false}) {
        TSvdData two;
        ReadSvdFile(CalibrationFixture("samp2._svd"), two, vectors);
        ASSERT_EQ(two.Blocks.size(), 2u);
        EXPECT_EQ(two.Blocks[0].Ratios, (std::vector<double>{1, 0.2}));
        EXPECT_EQ(two.Blocks[1].Ratios, (std::vector<double>{1, 0.005}));
        // When vectors are not asked for, the blocks keep their ratios but no rows.
        EXPECT_EQ(two.Blocks[0].Rows.size(), vectors ? 2u : 0u);
        if (!vectors) continue;
        ASSERT_EQ(two.Blocks[1].Rows.size(), 2u);
        EXPECT_EQ(two.Blocks[1].Rows[0].Values, (std::vector<double>{0.95, 0.05}));
    }

    // As the regression program writes the second case: after a blank line,
    // "WITHOUT PRIOR IN THE [wt^0.5][X]{b} MATRIX", quoted, without a colon.
    for (bool vectors : {true, false}) {
        SCOPED_TRACE(vectors);
        TSvdData program;
        ReadSvdFile(CalibrationFixture("samp3._svd"), program, vectors);
        ASSERT_EQ(program.Blocks.size(), 2u);
        // The first case has six singular values; the second runs from 1 down to 1e-4.
        EXPECT_EQ(program.Blocks[0].Ratios.size(), 6u);
        EXPECT_EQ(program.Blocks[1].Ratios.front(), 1);
        EXPECT_EQ(program.Blocks[1].Ratios.back(), 1e-4);
        if (!vectors) continue;
        ASSERT_EQ(program.Blocks[0].Rows.size(), 6u);
        EXPECT_EQ(program.Blocks[0].Rows[5].Name, "SS_1");
        ASSERT_EQ(program.Blocks[1].Rows.size(), 6u);
        EXPECT_EQ(program.Blocks[1].VectorLabels.size(), 6u);
        EXPECT_EQ(program.Blocks[1].Rows[4].Name, "K_RIVER");
        EXPECT_EQ(program.Blocks[1].Rows[4].Values[4], 0.45);
    }
}

// Each case writes a file, reads it with the reader chosen by its name (grr, then par, otherwise
// svd), and expects the EInOutError message to contain the given text.
TEST(CalibrationSamplingReaders, BadInputNamesFileLineAndWhatWasExpectedAndKeepsWhatWasRead)
{
    ScratchFolder dir;
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    };
    const std::string parHead = " \"MONITORED PARAMETER SAMPLE VALUES\"\n \"ITERATION\" \"LOGP\" \"K\" \"S\"\n";
    const Case cases[] = {
        {"a._mcmc_grr", "\"GELMAN\"\n",
         "Invalid input in \"a._mcmc_grr\", line 1: expected the title "
         "\"MONITORED PARAMETER INTER-CHAINS GELMAN RUBIN R STATISTIC\""},
        {"b._mcmc_par1", parHead + " 1 -1 2.0 3.0\n 2 -1 2.5 x\n",
         "Invalid input in \"b._mcmc_par1\", line 4: expected a number (S), found \"x\"."},
        {"c._mcmc_par1", parHead + " 1 -1 2.0 3.0\n 2 -1 2.5\n",
         "Invalid input in \"c._mcmc_par1\", line 4: the line has 3 fields; expected a value of \"S\" in field 4."},
        {"d._mcmc_par1", " \"MONITORED PARAMETER SAMPLE VALUES\"\n \"ITERATION\" \"LOGP\"\n",
         "Invalid input in \"d._mcmc_par1\", line 2: expected a header with parameter names from field 3"},
        {"e._svd", "t\nt\n\"SINGULARVALUE FOR EACH VECTOR  \" 1 2\n\"RATIO\" 1 0.5\n",
         "Invalid input in \"e._svd\", line 4: expected the label \"RATIO TO LARGEST SINGULARVALUE\""},
        {"f._svd", "t\nt\n", "Invalid input in \"f._svd\", line 3: expected the label \"SINGULARVALUE FOR EACH"},
        {"h._svd", "", "Invalid input in \"h._svd\", line 3: expected the label \"SINGULARVALUE FOR EACH"},
    };
    for (const Case& c : cases) {
        const std::string path = dir.Write(c.name, c.text);
        const std::string message = quillon::testing::MessageOf<EInOutError>([&] {
            if (NameOf(path).find("grr") != std::string::npos) {
                TMcmcGrrData d;
                ReadMcmcGrrFile(path, d);
            } else if (NameOf(path).find("par") != std::string::npos) {
                TMcmcParChain d;
                ReadMcmcParChain(path, d);
            } else {
                TSvdData d;
                ReadSvdFile(path, d, true);
            }
        });
        EXPECT_NE(message.find(c.message), std::string::npos) << c.name << ": " << message;
    }
    TMcmcParChain partial;
    // Row 2 fails at S, so its K value 2.5 is not kept either; only the complete first row
    // remains.
    EXPECT_THROW(ReadMcmcParChain(dir.Path("b._mcmc_par1"), partial), EInOutError);
    EXPECT_EQ(partial.Samples[0], (std::vector<double>{2.0}));  // the good row stays

    // A cancelled read stops with ECancelled.
    const std::string big = dir.Write("g._mcmc_par1", ChainText(20000, 10));
    Feedback stop;
    stop.cancelled = [] { return true; };
    TMcmcParChain cancelled;
    EXPECT_THROW(ReadMcmcParChain(big, cancelled, &stop), ECancelled);
}

TEST(CalibrationSamplingCharts, HistogramRoutine)
{
    using Points = std::vector<std::pair<double, double>>;
    // With a minimum of 1 and a maximum of 4, the bin width is 1.5. Each point is a bin's upper
    // edge and its share of values: 2.5 with 2 of 4, and 4 with 2 of 4.
    EXPECT_EQ(Histogram({4, 2, 3, 1}, 2), (Points{{2.5, 0.5}, {4, 0.5}}));
    // When all values are equal, every edge is 5 and the first bin holds them all.
    EXPECT_EQ(Histogram({5, 5, 5}, 3), (Points{{5, 1}, {5, 0}, {5, 0}}));
    EXPECT_TRUE(Histogram({}, 4).empty());
    // The shares add up to 1 and the last edge is the largest value.
    std::vector<double> values;
    for (int i = 0; i < 997; ++i) values.push_back(std::sin(i * 0.37) * 3.3);
    const Points p = Histogram(values, 7);
    ASSERT_EQ(p.size(), 7u);
    double sum = 0;
    for (const auto& [edge, share] : p) sum += share;
    EXPECT_NEAR(sum, 1.0, 1e-12);
    EXPECT_EQ(p.back().first, *std::max_element(values.begin(), values.end()));
}

TEST(CalibrationSamplingCharts, PercentOfPointsAndCredibleIntervals)
{
    EXPECT_EQ(FirstKeptLine(102, 0.5), 52);  // the last 50 of 100 rows
    EXPECT_EQ(FirstKeptLine(102, 1.0), 2);
    EXPECT_EQ(FirstKeptLine(2, 0.5), 2);

    // 50 % of a chain of 102 lines: only its last 50 rows reach the histogram.
    ScratchFolder dir;
    TMcmcParChain chain;
    // ChainText(102, 50) puts 1 to 50 in the last 50 rows of K and 1000 before them.
    ReadMcmcParChain(dir.Write("r._mcmc_par1", ChainText(102, 50)), chain);
    ChartModel chart;
    TSamplingSeries series;
    TMcmcParChartBuilder builder(chart, {true, 50, 5}, series);
    builder.AddChain(chain);
    builder.Finish();
    SelectMcmcParameter(chart, series, "K", true);
    const ChartSeries* h = Find(chart, "K", true);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->kind(), SeriesKind::Histogram);
    // Only 1 to 50 reach the histogram, so the width is 49 / 5 = 9.8. The edges start at 10.8, and
    // each bin holds 10 of the 50 values, or 0.2. If the 1000s had been read, the largest edge
    // would be 1000.
    const double edges[] = {10.8, 20.6, 30.4, 40.2, 50};
    ASSERT_EQ(h->count(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(h->xValue(i), edges[i], 1e-12);
        EXPECT_EQ(h->yValue(i), 0.2);
    }

    std::vector<double> thousand(1000);
    std::iota(thousand.begin(), thousand.end(), 0.0);
    // For 0 to 999 at 0.9, m = 0.05: the lower index is round(50) = 50 and the upper is round(950)
    // = 950.
    EXPECT_EQ(CredibleInterval(thousand, 0.9), std::make_pair(50.0, 950.0));
    std::vector<double> hundred(100);
    std::iota(hundred.begin(), hundred.end(), 1.0);
    // For 1 to 100 at 0.999, the upper index round(99.95) = 100 is capped at the last index, so
    // the result is 100.
    EXPECT_EQ(CredibleInterval(hundred, 0.999), std::make_pair(1.0, 100.0));  // the upper limit is the largest
    EXPECT_EQ(CredibleInterval({7}, 0.95), std::make_pair(7.0, 7.0));
}

TEST(CalibrationSamplingCharts, GelmanRubinAndSingularValues)
{
    TMcmcGrrData grr;
    ReadMcmcGrrFile(CalibrationFixture("samp1._mcmc_grr"), grr);
    ChartModel chart;
    // The chart is one series per parameter plus a threshold line. The left axis is fixed at 1 to
    // 2 rather than automatic.
    BuildMcmcGrrChart(chart, grr, 1.1);
    EXPECT_EQ(chart.leftAxis().title, "GELMAN-RUBIN R");
    EXPECT_EQ(chart.bottomAxis().title, "ITERATION");
    EXPECT_FALSE(chart.leftAxis().automatic);
    EXPECT_EQ(chart.leftAxis().minimum, 1);
    EXPECT_EQ(chart.leftAxis().maximum, 2);
    ASSERT_EQ(chart.seriesCount(), 3);
    EXPECT_EQ(chart.series(1).title, "RCH_ZONE2");
    EXPECT_EQ(chart.series(1).yValues(), grr.R[1]);
    const ChartSeries& line = chart.series(2);
    EXPECT_EQ(line.title, "RThreshold");
    EXPECT_EQ(line.lineStyle, LineStyle::Dash);
    EXPECT_FALSE(line.showInLegend);
    // The dashed threshold runs from the first iteration (100) to the last (400) at 1.1 and is
    // left out of the legend.
    EXPECT_EQ(line.xValues(), (std::vector<double>{100, 400}));
    EXPECT_EQ(line.yValues(), (std::vector<double>{1.1, 1.1}));

    TSvdData svd;
    ReadSvdFile(CalibrationFixture("samp1._svd"), svd, false);
    ChartModel values;
    BuildSvdChart(values, svd.Blocks[0], false);
    const ChartAxis& left = values.leftAxis();
    EXPECT_TRUE(left.logarithmic);
    // The smallest ratio, 0.004, gives the power of ten below it, 0.001. The window test shows the
    // same rule: 0.2 gives 0.1 and 0.005 gives 0.001.
    EXPECT_NEAR(left.minimum, 0.001, 1e-15);
    EXPECT_EQ(left.maximum, 1);
    const std::vector<double> labels = Labels(left);
    ASSERT_EQ(labels.size(), 4u);
    // The label callback gives each decade from 10^-3 to 10^0.
    for (size_t i = 0; i < labels.size(); ++i) EXPECT_NEAR(labels[i], std::pow(10.0, int(i) - 3), 1e-15);
    EXPECT_FALSE(values.legend().visible);
    ASSERT_EQ(values.seriesCount(), 1);
    EXPECT_EQ(values.series(0).title, "Singular value relative to largest");
    EXPECT_EQ(values.series(0).xValues(), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(values.leftAxis().title, "VALUE RELATIVE TO LARGEST");

    TSvdData vec;
    ReadSvdFile(CalibrationFixture("samp1._svd"), vec, true);
    ChartModel bars;
    EXPECT_TRUE(BuildSvdChart(bars, vec.Blocks[0], true).explanation);
    // One signed bar per vector, side by side in each parameter's group.
    ASSERT_EQ(bars.seriesCount(), 3);
    EXPECT_EQ(bars.series(0).title, "VECTOR 1");
    EXPECT_EQ(bars.series(0).multiBar, BarMultiple::Side);
    // Series j takes column j of every row: row 2's values 0.09, 0.15, 0.76 give 0.09 in vector 1
    // and 0.15 in vector 2.
    EXPECT_EQ(bars.series(0).yValues(), (std::vector<double>{0.81, 0.10, 0.09}));
    EXPECT_EQ(bars.series(1).xValues(), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(bars.series(1).yValues(), (std::vector<double>{0.15, 0.70, 0.15}));
    EXPECT_EQ(bars.series(1).label(2), "RCH_ZONE2");
    EXPECT_EQ(bars.bottomAxis().title, "PARAMETER");
    EXPECT_FALSE(bars.leftAxis().logarithmic);
    // The bar chart uses a linear axis and no label callback, so nothing is left over from the
    // logarithmic chart.
    EXPECT_FALSE(bars.leftAxis().onNextLabel);
}

TEST(CalibrationSamplingCharts, TracePlotsPerChainAndTheirAxis)
{
    ChartModel chart;
    TSamplingSeries series;
    // Default options give trace plots. Finish must run after the last AddChain before a parameter
    // can be selected.
    TMcmcParChartBuilder builder(chart, {}, series);
    for (const char* name : {"samp1._mcmc_par1", "samp1._mcmc_par2"}) {
        TMcmcParChain chain;
        ReadMcmcParChain(CalibrationFixture(name), chain);
        builder.AddChain(chain);
    }
    builder.Finish();
    EXPECT_EQ(series.Names, (std::vector<std::string>{"HK_1", "RCH_ZONE2"}));
    EXPECT_TRUE(Active(chart).empty());  // hidden until a parameter is chosen
    SelectMcmcParameter(chart, series, "HK_1", false);
    const auto shown = Active(chart);
    ASSERT_EQ(shown.size(), 2u);
    // In a trace plot each chain is one series, titled by its file name.
    EXPECT_EQ(shown[0]->title, "samp1._mcmc_par1");
    EXPECT_EQ(shown[1]->title, "samp1._mcmc_par2");
    EXPECT_EQ(shown[1]->yValues(), (std::vector<double>{8, 9.5, 10.5, 10, 11.5}));
    EXPECT_EQ(chart.leftAxis().title, "HK_1");
    EXPECT_TRUE(chart.legend().visible);
    EXPECT_EQ(chart.legend().style, LegendStyle::Series);
    // The first chain starts at 40; the later four fifths reach 12: 0 to 18.
    EXPECT_EQ(chart.leftAxis().minimum, 0);
    EXPECT_EQ(chart.leftAxis().maximum, 18);
    SelectMcmcParameter(chart, series, "RCH_ZONE2", false);
    EXPECT_EQ(Active(chart).size(), 2u);
    EXPECT_EQ(chart.leftAxis().title, "RCH_ZONE2");
    EXPECT_DOUBLE_EQ(chart.leftAxis().maximum, 3.5e-4);  // min(1.5 * 3.3e-4, 3.5e-4)

    // A chain of other parameters is refused by name.
    TMcmcParChain other;
    other.FileName = "samp1._mcmc_par3";
    other.Names = {"HK_1"};
    other.Samples.resize(1);
    EXPECT_NE(quillon::testing::MessageOf<EInOutError>([&] {
                  builder.AddChain(other);
              }).find("\"samp1._mcmc_par3\", line 2: expected the parameters of \"samp1._mcmc_par1\""),
              std::string::npos);
}

TEST(CalibrationSamplingCharts, PredictionHistogramsAndProbabilityPlot)
{
    TMcmcPredData data;
    for (const char* name : {"samp1._mcmc_pred1", "samp1._mcmc_pred2"}) {
        TMcmcPredChain chain;
        ReadMcmcPredChain(CalibrationFixture(name), chain);
        // Add joins each prediction's values across chains: HEAD_W1 gets three values from the
        // first chain and two from the second.
        data.Add(chain);
    }
    ASSERT_EQ(data.Values.size(), 2u);
    EXPECT_EQ(data.Values[0], (std::vector<double>{10, 12, 11, 13, 9}));

    ChartModel chart;
    TSamplingSeries series;
    TMcmcPredRequest request;
    request.bins = 2;
    BuildMcmcPredChart(chart, data, request, series);
    SelectMcmcPrediction(chart, series, "FLOW_RIV");
    const auto shown = Active(chart);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->title, "FLOW_RIV");
    // The FLOW_RIV values run from -4 to -1, so two bins have a width of 1.5. The edge -2.5 holds
    // -4, -3 and -2.5, which is 3 of 5, or 0.6.
    EXPECT_EQ(shown[0]->xValues(), (std::vector<double>{-2.5, -1}));
    EXPECT_EQ(shown[0]->yValues(), (std::vector<double>{0.6, 0.4}));
    EXPECT_EQ(chart.bottomAxis().title, "FLOW_RIV");
    EXPECT_EQ(chart.leftAxis().title, "POSTERIOR DENSITY");
    EXPECT_FALSE(chart.legend().visible);

    request.probability = true;
    request.level = 0.9;
    request.levelText = "90%";
    ChartModel plot;
    // series is filled again by the second build, this time for the probability plot.
    BuildMcmcPredChart(plot, data, request, series);
    ASSERT_EQ(plot.seriesCount(), 1);
    const auto* range = dynamic_cast<const TRangeSeries*>(&plot.series(0));
    ASSERT_TRUE(range);
    EXPECT_EQ(plot.leftAxis().title, "90% BAYESIAN INTERVALS");
    EXPECT_EQ(plot.bottomAxis().title, "PREDICTION");
    EXPECT_EQ(range->label(0), "HEAD_W1");
    // Each mean is the average of five values; for HEAD_W1, (10 + 12 + 11 + 13 + 9) / 5 = 11.
    EXPECT_EQ(range->MeanValues(), (std::vector<double>{11, -2.5}));
    // Five values, m = 0.05: lower index round(0.25) = 0, upper round(4.75) = 5 -> 4.
    EXPECT_EQ(range->LowConfidenceIntervalValues(), (std::vector<double>{9, -4}));
    EXPECT_EQ(range->UpperConfidenceIntervalValues(), (std::vector<double>{13, -1}));
    // Here the high range matches the upper interval limit.
    EXPECT_EQ(range->HighRangeValues(), (std::vector<double>{13, -1}));
    EXPECT_EQ(range->IntervalColor(0), QColor(Qt::black));
    EXPECT_EQ(range->RangeColor(1), QColor(192, 192, 192));
}

namespace {

class SamplingWindowTest : public ::testing::Test {
protected:
    // Prompts are installed before the windows exist and removed after they are destroyed.
    void SetUp() override
    {
        SetAppPrompts(&prompts);
        CreateWindows();
        w = frmModChart;
    }
    void TearDown() override
    {
        DestroyWindows();
        ResetProgramEnding();
        SetAppPrompts(nullptr);
    }
    void Open(const std::string& path)
    {
        prompts.queueFile(QString::fromStdString(path));
        w->sbOpenFileClick();
    }
    // Only error prompts are kept, so warnings and information messages do not change the counts
    // the tests check.
    QStringList Errors() const
    {
        QStringList texts;
        for (const auto& s : prompts.shown())
            if (s.kind == MessageKind::Error) texts << s.text;
        return texts;
    }
    // Looks up the control's setter in the window's batch table and returns its message; tests
    // treat an empty string as success.
    QString Set(const QString& name, const QString& value) { return w->Batch().controls.at(name)(value); }
    ScriptedPrompts prompts;
    TfrmModChart* w = nullptr;
};

}  // namespace

TEST_F(SamplingWindowTest, ParameterChainsAreReadOnceAndSelectedWithoutReading)
{
    ScratchFolder dir;
    for (const char* ext : {"._mcmc_par1", "._mcmc_par2", "._mcmc_par_old", "._mcmc_grr"})
        dir.Copy(std::string("samp1") + ext, std::string("run") + ext);
    Open(dir.Path("run._mcmc_par1"));
    // The tree lists the Gelman-Rubin file and the first chain only; par2 and par_old are not
    // listed as nodes of their own.
    EXPECT_EQ(w->treecomboFiles->NodeTexts(), (QStringList{"Bayesian Unc Analysis by MCMC/run._mcmc_grr",
                                                           "Bayesian Unc Analysis by MCMC/run._mcmc_par1"}));
    EXPECT_EQ(w->Kind(), fkMcmcPar);
    EXPECT_EQ(w->jvplChartControls->CurrentPageName(), "jvsp_mcmc_par");
    TSamplingPages& page = w->jvplChartControls->Sampling;
    ASSERT_EQ(page.lbMcmcParameters->count(), 2);
    EXPECT_EQ(page.lbMcmcParameters->currentItem()->text(), "HK_1");
    // The percent box is disabled for trace plots; there are two active series, one per chain.
    EXPECT_FALSE(page.seMcmcParPercent->isEnabled());
    EXPECT_EQ(Active(w->chartAquilex).size(), 2u);

    // The chains change on disk; choosing a parameter does not read them again.
    dir.Write("run._mcmc_par2", "damaged\n");
    // "rch_zone2" matches RCH_ZONE2 regardless of letter case. The last sample, 2.7e-4, comes from
    // the chain held in memory, not from the damaged file.
    EXPECT_EQ(Set("lbMcmcParameters", "rch_zone2"), "");
    auto shown = Active(w->chartAquilex);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1]->yValues().back(), 2.7e-4);
    EXPECT_EQ(w->chartAquilex.leftAxis().title, "RCH_ZONE2");
    EXPECT_TRUE(Errors().isEmpty());

    // A redraw reads them: the damaged chain is named, the first chain stays drawn.
    EXPECT_EQ(Set("rgMcmcParGraphType", "Histogram"), "");
    // Switching to a histogram enables the percent box and rereads every chain.
    EXPECT_TRUE(page.seMcmcParPercent->isEnabled());
    ASSERT_EQ(Errors().size(), 1);
    EXPECT_TRUE(Errors()[0].contains("\"run._mcmc_par2\", line 1: expected the title")) << Errors()[0].toStdString();
    shown = Active(w->chartAquilex);
    ASSERT_EQ(shown.size(), 1u);
    // Only the first chain is read, so one histogram remains; the legend is hidden for histograms.
    EXPECT_EQ(shown[0]->kind(), SeriesKind::Histogram);
    EXPECT_EQ(shown[0]->title, "RCH_ZONE2");  // the chosen parameter is kept
    EXPECT_FALSE(w->chartAquilex.legend().visible);

    // A chain of other parameters is refused by name.
    dir.Write("run._mcmc_par2", " \"MONITORED PARAMETER SAMPLE VALUES\"\n \"ITERATION\" \"LOGP\" \"HK_1\"\n 1 -1 2\n");
    w->sbRefreshClick();
    // Errors build up across redraws, so the second error is at index 1.
    ASSERT_EQ(Errors().size(), 2);
    EXPECT_TRUE(Errors()[1].contains("\"run._mcmc_par2\", line 2: expected the parameters of \"run._mcmc_par1\""));

    // The next file starts clean.
    Open(dir.Path("run._mcmc_grr"));
    EXPECT_EQ(w->jvplChartControls->CurrentPageName(), "jvsp_mcmc_grr");
    // The threshold entry redraws the line at 1.5 and raises no new error.
    EXPECT_EQ(Set("adeRThreshold", "1.5"), "");
    const ChartSeries* line = Find(w->chartAquilex, "RThreshold");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->yValues(), (std::vector<double>{1.5, 1.5}));
    EXPECT_EQ(Errors().size(), 2);
}

TEST_F(SamplingWindowTest, CancelKeepsWhatWasReadWithoutAnError)
{
    ScratchFolder dir;
    // Each 3000-line chain has 2998 rows of a single parameter, K.
    dir.Write("big._mcmc_par1", ChainText(3000, 10));
    dir.Write("big._mcmc_par2", ChainText(3000, 10));
    // Cancel is pressed as soon as the read first reports its progress.
    bool pressed = false;
    QTimer::singleShot(0, w, [&] {
        // The guard records through pressed whether a progress was active when the timer fired;
        // the test then checks that it was.
        if (ProgressFeedback* progress = ProgressFeedback::Current()) {
            progress->cancel();
            pressed = true;
        }
    });
    Open(dir.Path("big._mcmc_par1"));
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(Errors().isEmpty()) << Errors().join("\n").toStdString();
    // A cancel puts a status message in place of an error prompt.
    EXPECT_EQ(w->StatusText(1), "Reading cancelled; the samples read so far are shown.");
    EXPECT_EQ(w->jvplChartControls->Sampling.lbMcmcParameters->count(), 1);
    const auto shown = Active(w->chartAquilex);
    ASSERT_EQ(shown.size(), 1u);  // the second chain was not read
    // The first chain stops short of its 2998 rows.
    EXPECT_LT(shown[0]->count(), 2998);
    // The next drawing reads everything again.
    w->sbRefreshClick();
    ASSERT_EQ(Active(w->chartAquilex).size(), 2u);
    // Refresh reads both chains in full.
    EXPECT_EQ(Active(w->chartAquilex)[1]->count(), 2998);
}

TEST_F(SamplingWindowTest, PredictionsAndSingularValuesThroughTheirPages)
{
    ScratchFolder dir;
    for (const char* ext : {"._mcmc_pred1", "._mcmc_pred2"})
        dir.Copy(std::string("samp1") + ext, std::string("run") + ext);
    dir.Copy("samp2._svd", "run._svd");
    Open(dir.Path("run._mcmc_pred1"));
    TSamplingPages& page = w->jvplChartControls->Sampling;
    ASSERT_EQ(page.lbMcmcPredictions->count(), 2);
    // "1" selects the second prediction by index.
    EXPECT_EQ(Set("lbMcmcPredictions", "1"), "");
    auto shown = Active(w->chartAquilex);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->title, "FLOW_RIV");
    EXPECT_EQ(Set("rgMcmcPredGraphType", "Probability Plot"), "");
    // The probability plot shows page 1 and starts at 95%, with the entry disabled until "Other"
    // is chosen; its value is then used, giving 99.9% here.
    EXPECT_EQ(page.pcMcmcPred->currentIndex(), 1);
    EXPECT_FALSE(page.adeCredibleInterval->isEnabled());
    EXPECT_EQ(w->chartAquilex.leftAxis().title, "95% BAYESIAN INTERVALS");
    EXPECT_EQ(Set("rgCredibleInterval", "Other"), "");
    EXPECT_TRUE(page.adeCredibleInterval->isEnabled());
    EXPECT_EQ(w->chartAquilex.leftAxis().title, "99.9% BAYESIAN INTERVALS");
    ASSERT_EQ(Active(w->chartAquilex).size(), 1u);
    EXPECT_EQ(Active(w->chartAquilex)[0]->kind(), SeriesKind::Range);

    // "._svd" with a second case: the case is chosen on the page.
    Open(dir.Path("run._svd"));
    EXPECT_TRUE(page.rgSvdCase->isEnabled());
    // The first case's ratios of 1 and 0.2 give a minimum of 0.1; the case without prior
    // information gives 0.001.
    EXPECT_NEAR(w->chartAquilex.leftAxis().minimum, 0.1, 1e-15);
    EXPECT_GT(w->chartAquilex.leftAxis().labelSize, 0);
    EXPECT_EQ(Set("rgSvdCase", "Without prior information"), "");
    EXPECT_NEAR(w->chartAquilex.leftAxis().minimum, 0.001, 1e-15);
    EXPECT_EQ(Set("rgSvdWhatToPlot", "Singular vectors"), "");
    ASSERT_EQ(w->chartAquilex.seriesCount(), 2);
    EXPECT_EQ(w->chartAquilex.series(0).yValues(), (std::vector<double>{0.95, 0.05}));
    EXPECT_TRUE(w->ExplanationWanted());
    EXPECT_FALSE(w->chartAquilex.leftAxis().logarithmic);
    // The singular values' fixed 0.001 to 1 does not stay for the vectors.
    EXPECT_TRUE(w->chartAquilex.leftAxis().automatic);
    EXPECT_TRUE(Errors().isEmpty()) << Errors().join("\n").toStdString();
}

TEST(CalibrationSamplingBatch, ChartDataOfAProbabilityPlot)
{
    const ProgramWindows program;
    ScratchFolder out;
    QString errors;
    QTextStream err(&errors);
    const QString data = QString::fromStdString(out.Path("pred.txt"));
    // At 90% the five values give m = 0.05: index 0 and the capped index 4, so 9 to 13 and -4 to
    // -1, with the means as Y. Rows end in \r\n, with no blank line after them.
    const int code = RunBatch(
        ParseBatchArguments(
            {"--window", "calibration", "--open", QString::fromStdString(CalibrationFixture("samp1._mcmc_pred1")),
             "--set", "rgMcmcPredGraphType=Probability Plot", "--set", "rgCredibleInterval=90%", "--chart-data", data}),
        err);
    EXPECT_EQ(code, 0) << errors.toStdString();
    QFile file(data);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()),
              "Parameter Range\r\nX\tY\tLabel\tLow interval\tHigh interval\tLow range\tHigh range\r\n"
              "0\t11\tHEAD_W1\t9\t13\t9\t13\r\n1\t-2.5\tFLOW_RIV\t-4\t-1\t-4\t-1\r\n");
}
