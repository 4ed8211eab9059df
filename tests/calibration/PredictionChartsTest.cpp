/*
 * Tests the readers for prediction, importance and interval output files and the importance and
 * uncertainty charts built from them. The readers fill TImportanceData, vectors of TLinpRow and
 * TNonLinearData from fixtures or scratch files. BuildImportanceChart, BuildLinpChart and
 * BuildNonLinearChart then populate a ChartModel from those records plus a request struct, and two
 * of them return result flags for warnings and explanations. Nonlinear interval files can be read
 * one after another into the same TNonLinearData, a later file completing records an earlier one
 * began. Read failures throw EInOutError, whose message quotes the file name and gives the line,
 * and records read before the failure remain.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CalibrationTestUtil.h"
#include "TestSupport.h"
#include "calibration/ImportanceCharting.h"
#include "calibration/UncertaintyCharting.h"
#include "calibration/reading/FileKinds.h"
#include "calibration/reading/PredictionReaders.h"
#include "chart/RangeSeries.h"
#include "common/Errors.h"

using namespace quillon;
using quillon::test::CalibrationFixture;
using quillon::test::ScratchFolder;

namespace {

// Collects each point's category label in index order for comparison with one QStringList.
QStringList Labels(const ChartSeries& s)
{
    QStringList l;
    for (int i = 0; i < s.count(); ++i) l << s.label(i);
    return l;
}

// Charts also hold plain line series, so this returns the first series that is a TRangeSeries and
// throws when none exists, failing the test instead of returning a dangling reference.
const TRangeSeries& Range(const ChartModel& chart)
{
    for (int i = 0; i < chart.seriesCount(); ++i)
        if (const auto* r = dynamic_cast<const TRangeSeries*>(&chart.series(i))) return *r;
    throw std::runtime_error("no range series");
}

// Returns the first series whose title matches exactly, or nullptr so a test can assert that a
// series is absent.
const ChartSeries* Titled(const ChartModel& chart, const QString& title)
{
    for (int i = 0; i < chart.seriesCount(); ++i)
        if (chart.series(i).title == title) return &chart.series(i);
    return nullptr;
}

// Reading pred2 into the same data after pred1 completes the fourth record's lower limit and
// changes LastSimultaneous, which several tests depend on.
TNonLinearData PredictionIntervals(bool withAdditionalFile)
{
    TNonLinearData data;
    ReadNonLinearIntervals(CalibrationFixture("pred1._intconf"), data);
    if (withAdditionalFile) ReadNonLinearIntervals(CalibrationFixture("pred2._intconf"), data);
    return data;
}

}  // namespace

TEST(PredictionReaders, ImportanceTableGroupsAndNameLists)
{
    TImportanceData data;
    ReadImportanceFile(CalibrationFixture("pred1._ppr"), data);
    EXPECT_EQ(data.RowColumn, "PARAMETER NAME");
    EXPECT_EQ(data.Columns, (std::vector<std::string>{"HEAD_P1", "FLOW_P2", "CONC-P3"}));
    // Lines after the first empty one are not treated as rows, so only four of the fixture's rows
    // are read.
    ASSERT_EQ(data.Rows.size(), 4u);  // the table ends at the empty line
    EXPECT_EQ(data.Rows[2].Name, "RCH_ZONE1_LO");
    EXPECT_EQ(data.Rows[1].Values, (std::vector<double>{5, -1, 2}));
    EXPECT_EQ(data.Rows[3].Values[1], 2.0);  // "D" exponent

    // Each group holds the parameter names listed under it, in file order.
    const auto groups = ReadParameterGroups(CalibrationFixture("pred1.#OPR-PPR"));
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].Name, "CONDUCTIVITY");
    EXPECT_EQ(groups[0].Parameters, (std::vector<std::string>{"K_UPPER", "K_LOWER", "VK_1"}));
    EXPECT_EQ(groups[1].Name, "RECHARGE");
    EXPECT_EQ(groups[1].Parameters, (std::vector<std::string>{"RCH_ZONE1_LONGNAME"}));
    // A groups file with no groups gives an empty list rather than an error.
    EXPECT_TRUE(ReadParameterGroups(CalibrationFixture("none.#OPR-PPR")).empty());

    EXPECT_EQ(ReadPredictionNames(CalibrationFixture("pred1._p")), (std::vector<std::string>{"head_p1", "flow_p2"}));
    EXPECT_EQ(ReadParameterNames(CalibrationFixture("pred1._paopt")), (std::vector<std::string>{"K_UPPER", "VK_1"}));
    // An empty path yields no names instead of throwing.
    EXPECT_TRUE(ReadPredictionNames("").empty());
}

TEST(PredictionReaders, LinearIntervalsReadOnlyTheSectionAsked)
{
    // LinpSection maps a choice and a flag to a section number: (1, true) gives 4 and (2, false)
    // gives 2.
    EXPECT_EQ(LinpSection(1, true), 4);
    EXPECT_EQ(LinpSection(2, false), 2);
    // Section 4 (simultaneous prediction intervals); section 5 holds a row
    // that cannot be read, and is never reached.
    std::vector<TLinpRow> rows;
    ReadLinpSection(CalibrationFixture("pred1._linp"), 4, rows);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2].Name, "well_p4");
    EXPECT_EQ(rows[2].PlotSymbol, 4);
    EXPECT_EQ(rows[1].Lower, -35.0);
    EXPECT_EQ(rows[0].StandardDeviation, 2.0);
    rows.clear();
    // Section 0 reads the three rows of the first section.
    ReadLinpSection(CalibrationFixture("pred1._linp"), 0, rows);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].Upper, 12.0);
    rows.clear();
    const std::string message =
        quillon::testing::MessageOf<EInOutError>([&] { ReadLinpSection(CalibrationFixture("pred1._linp"), 5, rows); });
    EXPECT_NE(message.find("\"pred1._linp\", line 27"), std::string::npos) << message;
    EXPECT_NE(message.find("6 fields"), std::string::npos) << message;
}

TEST(PredictionReaders, NonlinearRecordsFromRowsAndAdditionalFiles)
{
    // pred1 alone gives four records, the last holding only its upper limit.
    TNonLinearData data = PredictionIntervals(false);
    ASSERT_EQ(data.Records.size(), 4u);
    const TNonLinConfInt& head = data.Records[0];
    EXPECT_EQ(head.Name, "head_p1");
    EXPECT_EQ(head.Upper, 12.5);
    EXPECT_EQ(head.Lower, 8.0);
    EXPECT_EQ(head.DeviationUpper, 2.0);
    EXPECT_EQ(head.DeviationLower, -1.0);
    EXPECT_TRUE(head.Converged);
    EXPECT_FALSE(data.Records[2].Converged);  // one "NO" is enough
    // Only the upper limit so far: the value stands for the lower one.
    EXPECT_EQ(data.Records[3].Lower, 0.5);
    EXPECT_FALSE(data.LastSimultaneous);

    // Adding pred2 creates no new records but fills the fourth record's lower limit and lower
    // deviation, and sets LastSimultaneous.
    data = PredictionIntervals(true);
    ASSERT_EQ(data.Records.size(), 4u);
    EXPECT_EQ(data.Records[3].Lower, 0.2);
    EXPECT_EQ(data.Records[3].DeviationLower, -0.3);
    EXPECT_TRUE(data.LastSimultaneous);

    // A row that names another record than the one at its position.
    TNonLinearData bad;
    const std::string message = quillon::testing::MessageOf<EInOutError>(
        [&] { ReadNonLinearIntervals(CalibrationFixture("bad1._intconf"), bad); });
    EXPECT_NE(message.find("\"bad1._intconf\", line 5"), std::string::npos) << message;
    EXPECT_NE(message.find("head_p1"), std::string::npos) << message;
    EXPECT_EQ(bad.Records.size(), 1u);  // what came before stays

    ScratchFolder dir;
    // Three header lines come before the data row; its second field, 0, is rejected because it
    // must be a non-zero whole number.
    const std::string zero = dir.Write("z._intconf", "h\nh\nh\n a 0 YES 1 2 0 0 0 INDIVIDUAL\n");
    EXPECT_NE(quillon::testing::MessageOf<EInOutError>([&] {
                  ReadNonLinearIntervals(zero, bad);
              }).find("non-zero whole number"),
              std::string::npos);
    const std::string shortRow = dir.Write("s._intconf", "h\nh\nh\n a 1 YES 1 2\n");
    EXPECT_NE(quillon::testing::MessageOf<EInOutError>([&] { ReadNonLinearIntervals(shortRow, bad); }).find("line 4"),
              std::string::npos);
}

TEST(PredictionReaders, ImportanceRowOfTheWrongWidthNamesFileAndLine)
{
    TImportanceData data;
    const std::string message =
        quillon::testing::MessageOf<EInOutError>([&] { ReadImportanceFile(CalibrationFixture("bad2._ppr"), data); });
    EXPECT_NE(message.find("\"bad2._ppr\", line 3"), std::string::npos) << message;
    EXPECT_NE(message.find("3 fields"), std::string::npos) << message;
    ASSERT_EQ(data.Rows.size(), 1u);
    EXPECT_EQ(data.Rows[0].Name, "K_UPPER");
}

TEST(ImportanceCharts, AverageOfThreePredictionsLargestFirst)
{
    TImportanceData data;
    ReadImportanceFile(CalibrationFixture("pred1._ppr"), data);
    ChartModel chart;
    TImportanceRequest request;
    request.kind = fkPpr;
    // Averages the three prediction columns per parameter and sorts largest first: K_UPPER
    // averages to 20 and RCH_ZONE1_LO to 40.8 / 3, about 13.6.
    const TImportanceResult r = BuildImportanceChart(chart, data, request);
    ASSERT_EQ(chart.seriesCount(), 1);
    const ChartSeries& bars = chart.series(0);
    EXPECT_EQ(Labels(bars), (QStringList{"K_UPPER", "RCH_ZONE1_LO", "K_LOWER", "VK_1"}));
    ASSERT_EQ(bars.count(), 4);
    EXPECT_DOUBLE_EQ(bars.yValue(0), 20.0);
    EXPECT_DOUBLE_EQ(bars.yValue(1), 40.8 / 3);
    EXPECT_DOUBLE_EQ(bars.yValue(2), 2.0);
    EXPECT_EQ(bars.color, QColor(255, 255, 0));
    EXPECT_FALSE(bars.showInLegend);
    // The average chart needs no explanation, while the separate-series chart in the next test
    // returns one.
    EXPECT_FALSE(r.explanation);
    EXPECT_EQ(chart.leftAxis().title, "PPR STATISTIC");
    EXPECT_EQ(chart.bottomAxis().title, "PARAMETER NAME");
    EXPECT_EQ(chart.bottomAxis().labelAngle, 90);

    // Original order, the last two.
    request.largestFirst = false;
    // With the original order kept, items {2, 2} leaves only the last two of the four rows.
    request.items = {2, 2};
    ChartModel last;
    BuildImportanceChart(last, data, request);
    EXPECT_EQ(Labels(last.series(0)), (QStringList{"RCH_ZONE1_LO", "VK_1"}));
}

TEST(ImportanceCharts, SeparateSeriesPerColumnAndAbsoluteValuesOnALogAxis)
{
    TImportanceData data;
    ReadImportanceFile(CalibrationFixture("pred1._ppr"), data);
    ChartModel chart;
    TImportanceRequest request;
    request.kind = fkOpr;
    request.separate = true;
    request.largestFirst = false;
    const TImportanceResult r = BuildImportanceChart(chart, data, request);
    ASSERT_EQ(chart.seriesCount(), 3);
    EXPECT_TRUE(r.explanation);
    EXPECT_EQ(r.columnSeries.size(), 3u);
    // Series titles are the column names in title case, so HEAD_P1 becomes Head_p1.
    EXPECT_EQ(chart.series(0).title, "Head_p1");
    EXPECT_EQ(chart.series(2).title, "Conc-P3");  // title case after a hyphen
    // Without sorting or a log axis the FLOW_P2 column keeps its signs: 20, -1, 0.5, 2.
    EXPECT_EQ(chart.series(1).yValues(), (std::vector<double>{20, -1, 0.5, 2}));
    EXPECT_EQ(Labels(chart.series(1)), (QStringList{"K_UPPER", "K_LOWER", "RCH_ZONE1_LO", "VK_1"}));
    EXPECT_FALSE(chart.series(0).marksVisible);
    EXPECT_EQ(chart.leftAxis().title, "OPR STATISTIC");
    EXPECT_EQ(chart.bottomAxis().title, "OBSERVATION NAME");

    request.logarithmic = true;
    request.largestFirst = true;
    ChartModel log;
    BuildImportanceChart(log, data, request);
    EXPECT_TRUE(log.leftAxis().logarithmic);
    // One order for all series, by each row's largest absolute value.
    EXPECT_EQ(Labels(log.series(1)), (QStringList{"RCH_ZONE1_LO", "K_UPPER", "K_LOWER", "VK_1"}));
    EXPECT_EQ(Labels(log.series(0)), Labels(log.series(1)));
    // On the log axis the values are absolute, so -1 is drawn as 1.
    EXPECT_EQ(log.series(1).yValues(), (std::vector<double>{0.5, 20, 1, 2}));

    // The parameter-change kinds always draw a series per column.
    TImportanceData change;
    ReadImportanceFile(CalibrationFixture("pred1._ppa_abschg"), change);
    // Resetting the request leaves only the kind set, with separate false, yet three series are
    // still drawn.
    request = {};
    request.kind = fkPpaAbschg;
    ChartModel abschg;
    BuildImportanceChart(abschg, change, request);
    ASSERT_EQ(abschg.seriesCount(), 3);
    EXPECT_EQ(abschg.series(2).title, "Vk_1");
    EXPECT_EQ(Labels(abschg.series(2)), (QStringList{"VK_1", "K_UPPER", "K_LOWER"}));
    // The VK_1 series is ordered by absolute size, so -2 comes before 0.1 and 0.05.
    EXPECT_EQ(abschg.series(2).yValues(), (std::vector<double>{-2, 0.1, 0.05}));
    EXPECT_EQ(abschg.leftAxis().title, "CHANGE IN PARAM STD DEV");
}

TEST(ImportanceCharts, CaptionsAndTitlesOfEveryKind)
{
    struct Case {
        int kind;
        const char* average;
        const char* separate;
        const char* left;
    };
    // Each kind pairs its two choice captions with a left axis title; none of these six always
    // forces separate series.
    const Case cases[] = {
        {fkPpr, "Plot average value for each parameter", "Plot a separate series for each prediction", "PPR Statistic"},
        {fkOpr, "Plot average value for each observation", "Plot a separate series for each prediction",
         "OPR Statistic"},
        {fkPprAbschg, "Plot average value for each parameter (only meaningful if all predictions have the same units)",
         "Plot a separate series for each prediction", "Change in Pred Std Dev"},
        {fkPpa, "Plot average value for each parameter", "Plot a separate series for each parameter", "PPA Statistic"},
        {fkOprAbschg,
         "Plot average value for each observation (only meaningful if all predictions have the same units)",
         "Plot a separate series for each prediction", "Change in Pred Std Dev"},
        {fkOpa, "Plot average value for each observation", "Plot a separate series for each parameter",
         "OPA Statistic"},
    };
    for (const Case& c : cases) {
        const auto [average, separate] = ImportanceChoiceCaptions(c.kind);
        EXPECT_EQ(average, c.average) << c.kind;
        EXPECT_EQ(separate, c.separate) << c.kind;
        EXPECT_EQ(ImportanceAxisTitles(c.kind).first, c.left) << c.kind;
        EXPECT_TRUE(IsImportanceKind(c.kind));
        EXPECT_FALSE(AlwaysSeparateSeries(c.kind));
    }
    // fkOpaAbschg is the kind checked here that always draws one series per column, and fkLinp is
    // not an importance kind at all.
    EXPECT_TRUE(AlwaysSeparateSeries(fkOpaAbschg));
    EXPECT_EQ(ImportanceAxisTitles(fkOpaAbschg),
              std::make_pair(QString("Change in Param Std Dev"), QString("Observation Name")));
    EXPECT_FALSE(IsImportanceKind(fkLinp));
}

TEST(UncertaintyCharts, LinearIntervalsScaledByThePredictedValue)
{
    std::vector<TLinpRow> rows;
    ReadLinpSection(CalibrationFixture("pred1._linp"), 0, rows);
    ChartModel chart;
    TLinpRequest request;
    // The default request scales by the predicted value and shows the standard deviation range,
    // both turned off further down.
    BuildLinpChart(chart, rows, request);
    const TRangeSeries& range = Range(chart);
    EXPECT_EQ(range.title, "Parameter Range");
    ASSERT_EQ(range.count(), 3);
    // 10 with limits 8 and 12 and standard deviation 1.
    EXPECT_EQ(range.MeanValues()[0], 1.0);
    // Limits 8 and 12 divided by 10 give 0.8 and 1.2, and 10 ± 1 gives a range of 0.9 to 1.1.
    EXPECT_DOUBLE_EQ(range.LowConfidenceIntervalValues()[0], 0.8);
    EXPECT_DOUBLE_EQ(range.UpperConfidenceIntervalValues()[0], 1.2);
    EXPECT_DOUBLE_EQ(range.LowRangeValues()[0], 0.9);
    EXPECT_DOUBLE_EQ(range.HighRangeValues()[0], 1.1);
    // A negative prediction: the divided limits come out reversed and are swapped.
    EXPECT_DOUBLE_EQ(range.LowConfidenceIntervalValues()[1], 0.7);
    EXPECT_DOUBLE_EQ(range.UpperConfidenceIntervalValues()[1], 1.3);
    EXPECT_DOUBLE_EQ(range.LowRangeValues()[1], 0.85);
    // A prediction of 0 is not scaled.
    EXPECT_EQ(range.MeanValues()[2], 0.0);
    EXPECT_EQ(range.UpperConfidenceIntervalValues()[2], 0.5);
    EXPECT_EQ(range.IntervalColor(0), QColor(Qt::black));
    EXPECT_EQ(range.RangeColor(0), QColor(192, 192, 192));
    EXPECT_EQ(Labels(range), (QStringList{"head_p1", "flow_p2", "conc_p3"}));
    const ChartSeries* at1 = Titled(chart, "LineAt1");
    ASSERT_TRUE(at1);
    EXPECT_EQ(at1->yValues(), (std::vector<double>{1, 1, 1}));
    EXPECT_FALSE(chart.legend().visible);
    AxisRange x;
    ASSERT_TRUE(chart.dataExtent(AxisId::Bottom, x));  // half a category inside the frame at both ends
    EXPECT_EQ(x.minimum, -0.5);
    EXPECT_EQ(x.maximum, 2.5);
    EXPECT_EQ(chart.leftAxis().title, "95% INTERVALS SCALED BY PREDICTED VALUES");
    EXPECT_EQ(chart.bottomAxis().title, "PREDICTION");

    // Unscaled, with the standard deviation hidden and plot symbol 2 listed as hidden, flow_p2
    // drops out of the chart.
    request.scale = false;
    request.showStandardDeviation = false;
    request.hiddenSymbols = {2};
    ChartModel plain;
    BuildLinpChart(plain, rows, request);
    const TRangeSeries& r2 = Range(plain);
    EXPECT_EQ(Labels(r2), (QStringList{"head_p1", "conc_p3"}));
    EXPECT_EQ(r2.MeanValues()[0], 10.0);
    // The range values are still computed as 10 + 1 = 11 even though ShowRange is false.
    EXPECT_EQ(r2.HighRangeValues()[0], 11.0);
    EXPECT_FALSE(r2.ShowRange);
    EXPECT_TRUE(r2.ShowConfidenceIntervals);
    EXPECT_EQ(Titled(plain, "LineAt1"), nullptr);
    EXPECT_EQ(plain.leftAxis().title, "95% INTERVALS");
}

TEST(UncertaintyCharts, NonlinearIntervalsColouredWithDeviationsOnTheRightAxis)
{
    const TNonLinearData data = PredictionIntervals(true);
    ChartModel chart;
    TNonLinearRequest request;
    // The default request draws predictions and parameters together from both files, and the
    // returned flags report red and orange points and the need for an explanation.
    const TNonLinearResult r = BuildNonLinearChart(chart, data, request);
    EXPECT_TRUE(r.redWarning);
    EXPECT_TRUE(r.orangeWarning);
    EXPECT_TRUE(r.explanation);
    const TRangeSeries& range = Range(chart);
    EXPECT_EQ(range.title, "Predicted Value");
    ASSERT_EQ(range.count(), 4);
    EXPECT_EQ(range.pointColor(0), IntervalBlue());
    EXPECT_EQ(range.pointColor(1), IntervalRed());  // the upper limit lies below the value
    // The third record has a "NO" convergence flag, so both its point and its interval are orange.
    EXPECT_EQ(range.pointColor(2), QColor(255, 192, 0));
    EXPECT_EQ(range.IntervalColor(2), QColor(255, 192, 0));
    EXPECT_FALSE(range.ShowRange);
    // The fourth record's limits come from both files: upper 0.9 from the first, lower 0.2 from
    // the second.
    EXPECT_EQ(range.UpperConfidenceIntervalValues()[3], 0.9);
    EXPECT_EQ(range.LowConfidenceIntervalValues()[3], 0.2);
    // Deviations 2 and -5 are the largest: the right axis runs from -5.5 to 5.5.
    EXPECT_DOUBLE_EQ(chart.rightAxis().minimum, -5.5);
    EXPECT_DOUBLE_EQ(chart.rightAxis().maximum, 5.5);
    // The right axis is fixed rather than automatic, so its symmetric range holds.
    EXPECT_FALSE(chart.rightAxis().automatic);
    // The two vertical axes split the height: deviations use positions 0 to 30 on the right axis
    // and intervals 30 to 100 on the left, so they do not overlap.
    EXPECT_EQ(chart.rightAxis().startPosition, 0);
    EXPECT_EQ(chart.rightAxis().endPosition, 30);
    EXPECT_EQ(chart.leftAxis().startPosition, 30);
    EXPECT_EQ(chart.leftAxis().endPosition, 100);
    EXPECT_EQ(chart.rightAxis().valueFormat, "#,##0.###%  ");
    const ChartSeries* upper = Titled(chart, "Deviation Upper Interval");
    const ChartSeries* lower = Titled(chart, "Deviation Lower Interval");
    ASSERT_TRUE(upper && lower);
    EXPECT_TRUE(upper->onRightAxis());
    // Deviations follow record order, with the fourth record's lower deviation, -0.3, coming from
    // the second file.
    EXPECT_EQ(upper->yValues(), (std::vector<double>{2, -5, 1.5, 0.1}));
    EXPECT_EQ(lower->yValues(), (std::vector<double>{-1, 0.5, 0.2, -0.3}));
    EXPECT_EQ(upper->color, QColor(255, 0, 255));
    EXPECT_EQ(lower->markerStyle, MarkerStyle::DownTriangle);
    EXPECT_EQ(upper->markerHorizSize, 3);
    EXPECT_EQ(chart.legend().alignment, LegendAlignment::Bottom);
    // The last row read was a simultaneous interval.
    EXPECT_EQ(chart.leftAxis().title, "NONLINEAR SIMULTANEOUS\nCONFIDENCE INTERVALS");
    EXPECT_EQ(chart.rightAxis().title, "DEVIATION\nFROM GOAL");  // two lines fit the short axis
    EXPECT_EQ(chart.bottomAxis().title, "PREDICTION OR PARAMETER");

    // Parameters only, scaled: the warnings still count every record.
    request.whatToPlot = 0;
    request.scale = true;
    request.parameters = ReadParameterNames(CalibrationFixture("pred1._paopt"));
    ChartModel parameters;
    const TNonLinearResult p = BuildNonLinearChart(parameters, PredictionIntervals(false), request);
    EXPECT_TRUE(p.orangeWarning);
    const TRangeSeries& pr = Range(parameters);
    EXPECT_EQ(Labels(pr), (QStringList{"K_UPPER", "VK_1"}));
    EXPECT_EQ(pr.MeanValues()[0], 1.0);
    // K_UPPER's limits are divided by its value, 3 (hence a mean of 1), so an upper limit of 2.5
    // becomes 2.5 / 3.
    EXPECT_DOUBLE_EQ(pr.UpperConfidenceIntervalValues()[0], 2.5 / 3);
    EXPECT_EQ(parameters.bottomAxis().title, "PARAMETER");
    EXPECT_EQ(parameters.leftAxis().title, "NONLINEAR INDIVIDUAL\nCONFIDENCE INTERVALS");

    // Prediction intervals keep every record; no records: the first title.
    request.predictionIntervals = true;
    ChartModel empty;
    // Empty data gives no warnings, the generic title and an automatic right axis, since there are
    // no deviations to size it.
    const TNonLinearResult e = BuildNonLinearChart(empty, TNonLinearData(), request);
    EXPECT_FALSE(e.redWarning || e.orangeWarning);
    EXPECT_EQ(empty.leftAxis().title, "NONLINEAR CONFIDENCE INTERVALS");
    EXPECT_TRUE(empty.rightAxis().automatic);
    ChartModel intpred;
    BuildNonLinearChart(intpred, PredictionIntervals(true), request);
    // All four records are drawn, and the title follows the last row read, which was simultaneous.
    EXPECT_EQ(Range(intpred).count(), 4);
    EXPECT_EQ(intpred.leftAxis().title, "NONLINEAR SIMULTANEOUS\nPREDICTION INTERVALS");
}
