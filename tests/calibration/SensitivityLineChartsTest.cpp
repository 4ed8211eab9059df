/*
 * Tests reading tables of sensitivities ("._sd", "._rb" and the prediction kinds) and the line
 * charts BuildSdChart makes from them, where each parameter or each observation becomes a series.
 * MakeTable builds synthetic TSdData for sizes and name orders that the fixtures do not cover.
 * BuildSdChart returns a TSdResult whose series pointers point into the chart. SelectSdSeries then
 * sets their active flags, so it must run after the build on the same result. The window test
 * chains opening, redrawing and refreshing on frmModChart, with prompts answered by
 * ScriptedPrompts and files laid out in a ScratchFolder.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "CalibrationTestUtil.h"
#include "TestSupport.h"
#include "TestWindows.h"
#include "app/Windows.h"
#include "calibration/CalibrationCharting.h"
#include "calibration/CalibrationPages.h"
#include "calibration/CalibrationWindow.h"
#include "calibration/SensitivityLineCharting.h"
#include "calibration/reading/FileKinds.h"
#include "calibration/reading/SensitivityTableReaders.h"
#include "chart/ChartStyles.h"
#include "common/Errors.h"
#include "ui/Prompts.h"
#include "widgets/CheckListBox.h"
#include "widgets/RadioGroup.h"

using namespace quillon;
using quillon::testing::ProgramWindows;
using quillon::test::CalibrationFixture;
using quillon::test::ScratchFolder;

namespace {

// Lists the titles in the order of the given pointers, which for a TSdResult is the legend order.
QStringList Titles(const std::vector<ChartSeries*>& series)
{
    QStringList t;
    for (const ChartSeries* s : series) t << s->title;
    return t;
}

// Gathers every point label in point order for comparison with one list.
QStringList Labels(const ChartSeries& s)
{
    QStringList l;
    for (int i = 0; i < s.count(); ++i) l << s.label(i);
    return l;
}

// A table of `params` parameters and `rows` observations; the value of
// parameter p in row r is value(r, p).
template <class F>
TSdData MakeTable(int rows, int params, F value)
{
    TSdData data;
    // Parameter names are one-based: P1, P2, and so on.
    for (int p = 0; p < params; ++p) data.Parameters.push_back("P" + std::to_string(p + 1));
    for (int r = 0; r < rows; ++r) {
        TSdRow row;
        row.Name = "obs" + std::to_string(r + 1);
        // Plot symbols cycle 1, 2, 3 from the first row, so the rows do not all share one colour.
        row.PlotSymbol = 1 + r % 3;
        for (int p = 0; p < params; ++p) row.Values.push_back(value(r, p));
        data.Rows.push_back(row);
    }
    return data;
}

}  // namespace

TEST(CalibrationSensitivityTables, BothLayoutsLongRowsAndRowsCutShort)
{
    TSdData data;
    // fkSd picks the table kind and 1 the layout; the "._rb" read below uses the same reader with
    // fkRb.
    ReadSdFile(CalibrationFixture("sens1._sd"), fkSd, 1, data);
    EXPECT_EQ(data.Parameters, (std::vector<std::string>{"K_UPPER", "K_LOWER", "RCH_ZONE1"}));
    ASSERT_EQ(data.Rows.size(), 4u);
    EXPECT_EQ(data.Rows[2].Name, "fl01");
    EXPECT_EQ(data.Rows[2].PlotSymbol, 2);
    EXPECT_EQ(data.Rows[2].Values, (std::vector<double>{-0.05, 0.4, 3.0}));

    TSdData old;
    // In the old layout a row may run over several lines and is still read whole, while a row the
    // file ends inside is dropped.
    ReadSdFile(CalibrationFixture("old4._sd"), fkSd, 0, old);
    EXPECT_EQ(old.Parameters, (std::vector<std::string>{"K_UPPER", "K_LOWER", "RCH_ZONE1"}));
    ASSERT_EQ(old.Rows.size(), 2u);  // well_c is cut short by the end of the file
    EXPECT_EQ(old.Rows[0].Name, "well_a");
    EXPECT_EQ(old.Rows[0].Values, (std::vector<double>{1.0, -0.25, 4.0}));
    EXPECT_EQ(old.Rows[1].PlotSymbol, 4);
    EXPECT_EQ(old.Rows[1].Values, (std::vector<double>{0.2, 0.75, -1.0}));  // went on over the next line

    TSdData rb;
    ReadSdFile(CalibrationFixture("sens1._rb"), fkRb, 1, rb);
    ASSERT_EQ(rb.Rows.size(), 3u);
    EXPECT_EQ(rb.Rows[1].Name, "hd02");
    EXPECT_EQ(rb.Rows[2].Values[1], 1.2);

    // The "._sc" file only supplies the parameter names, in the order they appear in it.
    EXPECT_EQ(ReadScParameterOrder(CalibrationFixture("sens1._sc")),
              (std::vector<std::string>{"K_UPPER", "K_LOWER", "RCH_ZONE1", "VERY_LONG_PA"}));
}

TEST(CalibrationSensitivityTables, BadRowsNameFileLineAndWhatWasExpected)
{
    ScratchFolder folder;
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"\"OBS\" \"PLOT SYMBOL\" \"A\" \"B\"\n\"h1\"  1  1.0  2.0\n\"h2\"  1  1.0  x2\n", "line 3"},
        {"\"OBS\" \"PLOT SYMBOL\" \"A\"\n\"h1\"  one  1.0\n", "line 2"},
        {"\"OBS\" \"PLOT SYMBOL\"\n\"h1\" 1\n", "line 1"},  // no parameter in the header
    };
    for (const Case& c : cases) {
        // Each case overwrites the same file, so the message must name "bad._sd" every time.
        const std::string path = folder.Write("bad._sd", c.text);
        TSdData data;
        const std::string message = quillon::testing::MessageOf<EInOutError>([&] { ReadSdFile(path, fkSd, 1, data); });
        EXPECT_NE(message.find("bad._sd"), std::string::npos) << message;
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
        EXPECT_NE(message.find("expected"), std::string::npos) << message;
    }
    // What was read before the bad line is kept.
    const std::string path = folder.Write("bad._sd", cases[0].text);
    TSdData data;
    // h1 is read before h2 fails, so one row remains after the throw.
    EXPECT_THROW(ReadSdFile(path, fkSd, 1, data), EInOutError);
    EXPECT_EQ(data.Rows.size(), 1u);
}

TEST(CalibrationSensitivityLineCharts, ParametersAsSeriesLargestFirstAndScOrder)
{
    TSdData data;
    ReadSdFile(CalibrationFixture("sens1._sd"), fkSd, 1, data);
    ChartModel chart;
    TSdRequest request;
    request.kind = fkSd;
    // By default each parameter is a series over the observations, and an explanation is returned.
    TSdResult result = BuildSdChart(chart, data, request);
    EXPECT_TRUE(result.explanation);
    EXPECT_EQ(Titles(result.series), (QStringList{"K_UPPER", "K_LOWER", "RCH_ZONE1"}));
    // Largest first: fl01 (3.0), hd01 (2.0), hd02 (1.5), hd03 (0.2).
    EXPECT_EQ(Labels(*result.series[0]), (QStringList{"fl01", "hd01", "hd02", "hd03"}));
    EXPECT_EQ(result.series[1]->yValues(), (std::vector<double>{0.4, -2.0, 0.25, 0.1}));
    // Styles step with the series: the first is a solid line with rectangles and the second uses
    // circles.
    EXPECT_EQ(result.series[0]->color, SeriesColor(0));
    EXPECT_EQ(result.series[0]->markerStyle, MarkerStyle::Rectangle);
    EXPECT_EQ(result.series[0]->lineStyle, LineStyle::Solid);
    EXPECT_EQ(result.series[1]->markerStyle, MarkerStyle::Circle);
    EXPECT_EQ(chart.bottomAxis().labelAngle, 90);
    EXPECT_EQ(chart.bottomAxis().labelStyle, AxisLabelStyle::Text);
    EXPECT_EQ(chart.leftAxis().title, "OBSERVATION IMPORTANCE,\nBASED ON DSS");
    EXPECT_EQ(chart.bottomAxis().title, "OBSERVATION NAME");
    // Observation labels in the colour of their plot symbol.
    ASSERT_TRUE(chart.bottomAxis().onLabelColor);
    QColor colour;
    // The callback takes the label's index and text and writes the colour of that row's plot
    // symbol into the last argument: fl01 has symbol 2 and hd01 has symbol 1.
    chart.bottomAxis().onLabelColor(0, "fl01", colour);
    EXPECT_EQ(colour, PlotSymbolColor(2));
    chart.bottomAxis().onLabelColor(1, "hd01", colour);
    EXPECT_EQ(colour, PlotSymbolColor(1));

    // Original order, legend in the order of the "._sc" names, restyled from the start.
    request.largestFirst = false;
    // Names in the order that the data lacks, such as EXTRA, are skipped. The series are restyled
    // in the new order, so the first one listed takes the first colour; points keep file order
    // because largestFirst is off.
    request.order = std::vector<std::string>{"RCH_ZONE1", "K_UPPER", "EXTRA", "K_LOWER"};
    ChartModel ordered;
    result = BuildSdChart(ordered, data, request);
    EXPECT_TRUE(result.missingParameter.isEmpty());
    EXPECT_EQ(Titles(result.series), (QStringList{"RCH_ZONE1", "K_UPPER", "K_LOWER"}));
    EXPECT_EQ(ordered.series(0).title, "RCH_ZONE1");
    EXPECT_EQ(ordered.series(0).color, SeriesColor(0));
    EXPECT_EQ(Labels(ordered.series(0)), (QStringList{"hd01", "hd02", "fl01", "hd03"}));
    EXPECT_EQ(ordered.series(0).yValues(), (std::vector<double>{0.1, -0.3, 3.0, 0.05}));

    // An order without one of the parameters is dropped.
    request.order = std::vector<std::string>{"K_UPPER", "K_LOWER"};
    ChartModel dropped;
    result = BuildSdChart(dropped, data, request);
    // missingParameter names the data's parameter that the order lacks, and the legend falls back
    // to file order.
    EXPECT_EQ(result.missingParameter, "RCH_ZONE1");
    EXPECT_EQ(Titles(result.series), (QStringList{"K_UPPER", "K_LOWER", "RCH_ZONE1"}));

    // The prediction kinds name their rows predictions.
    EXPECT_EQ(SdAxisTitles(fkSppp, false).second, "PREDICTION NAME");
    EXPECT_EQ(SdAxisTitles(fkSpsr, true).second, "PARAMETER NAME");
    EXPECT_EQ(SdAxisTitles(fkSpsp, false).first, "SCALED SENSITIVITY");
    EXPECT_EQ(SdAxisTitles(fkS1, false).first, "ONE-PERCENT SCALED SENSITIVITY");
}

TEST(CalibrationSensitivityLineCharts, LargestSeriesAllAndSelected)
{
    // 30 parameters; parameter p peaks at |p - 12| + 1, so the largest 15 are
    // those farthest from the 13th.
    const TSdData data = MakeTable(5, 30, [](int r, int p) { return (r == 2 ? -1.0 : 0.5) * (std::abs(p - 12) + 1); });
    ChartModel chart;
    TSdRequest request;
    request.kind = fkS1;
    const TSdResult result = BuildSdChart(chart, data, request);
    ASSERT_EQ(result.series.size(), 30u);
    // Choice 1 keeps the 15 largest series active; the returned ticks must match the active flags
    // one for one.
    std::vector<bool> checks = SelectSdSeries(result.series, 1, 15, {});
    int shown = 0;
    for (size_t i = 0; i < 30; ++i) {
        shown += result.series[i]->active;
        EXPECT_EQ(checks[i], result.series[i]->active);
    }
    EXPECT_EQ(shown, 15);
    // Every shown series is at least as large as every hidden one.
    double smallestShown = 1e9, largestHidden = 0;
    for (const ChartSeries* s : result.series) {
        double big = 0;
        for (double v : s->yValues()) big = std::max(big, std::fabs(v));
        if (s->active)
            smallestShown = std::min(smallestShown, big);
        else
            largestHidden = std::max(largestHidden, big);
    }
    EXPECT_GE(smallestShown, largestHidden);
    EXPECT_TRUE(result.series[29]->active);   // distance 17
    EXPECT_FALSE(result.series[12]->active);  // distance 0

    // Choice 0 shows every series whatever N is.
    checks = SelectSdSeries(result.series, 0, 15, {});
    for (size_t i = 0; i < 30; ++i) EXPECT_TRUE(result.series[i]->active && checks[i]);
    std::vector<bool> ticked(30, false);
    ticked[3] = ticked[7] = true;
    // Choice 2 follows the given ticks exactly, here only series 3 and 7.
    checks = SelectSdSeries(result.series, 2, 15, ticked);
    EXPECT_EQ(checks, ticked);
    for (size_t i = 0; i < 30; ++i) EXPECT_EQ(result.series[i]->active, ticked[i]);
}

// With parameters on the axis the series are made in the order of their
// names (not made in file order and moved into place one by one); their
// colours, lines and symbols still follow the file's order.
TEST(CalibrationSensitivityLineCharts, ParametersOnTheAxisSeriesMadeInNameOrderStyledInFileOrder)
{
    // Row r, parameter p holds r + p. The rows are then renamed c, a, b, so that name order and
    // file order differ.
    TSdData data = MakeTable(3, 2, [](int r, int p) { return r + p; });
    data.Rows[0].Name = "c";
    data.Rows[1].Name = "a";
    data.Rows[2].Name = "b";
    ChartModel chart;
    TSdRequest request;
    request.kind = fkSd;
    request.parametersOnX = true;
    const TSdResult result = BuildSdChart(chart, data, request);
    ASSERT_EQ(chart.seriesCount(), 3);
    ChartModel fileOrder;
    TStyleCycle cycle;
    // A fresh TStyleCycle applied to three series gives the styles of file order, as a reference.
    for (int i = 0; i < 3; ++i) cycle.Apply(fileOrder.addSeries(SeriesKind::Line));
    // Maps each name-sorted position to its file row.
    const int fileRow[3] = {1, 2, 0};  // a, b, c
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The result's pointers are the chart's own series, in the same order.
        EXPECT_EQ(&chart.series(i), result.series[size_t(i)]);
        EXPECT_EQ(chart.series(i).title.toStdString(), data.Rows[size_t(fileRow[i])].Name);
        const ChartSeries& styled = fileOrder.series(fileRow[i]);
        EXPECT_EQ(chart.series(i).color, styled.color);
        EXPECT_EQ(chart.series(i).markerStyle, styled.markerStyle);
        EXPECT_EQ(chart.series(i).lineStyle, styled.lineStyle);
        EXPECT_EQ(chart.series(i).yValues(), data.Rows[size_t(fileRow[i])].Values);
    }
}

TEST(CalibrationSensitivityLineCharts, ParametersOnTheAxisItemLimitsAndCriticalValues)
{
    // 25 observations named out of order: series sorted by name, the first 20 shown.
    TSdData data = MakeTable(25, 3, [](int r, int p) { return r + p * 0.1; });
    // Row r is named by the letter 'y' - r, so row 24 is "a" and becomes the first series, with
    // values 24, 24.1 and 24.2.
    for (int r = 0; r < 25; ++r) data.Rows[size_t(r)].Name = std::string(1, char('y' - r));
    ChartModel chart;
    TSdRequest request;
    request.kind = fkSd;
    request.parametersOnX = true;
    TSdResult result = BuildSdChart(chart, data, request);
    ASSERT_EQ(result.series.size(), 25u);
    EXPECT_EQ(result.series[0]->title, "a");
    EXPECT_EQ(result.series[24]->title, "y");
    EXPECT_EQ(chart.series(0).title, "a");
    EXPECT_EQ(Labels(*result.series[0]), (QStringList{"P1", "P2", "P3"}));
    EXPECT_EQ(result.series[0]->yValues(), (std::vector<double>{24, 24.1, 24.2}));
    EXPECT_EQ(chart.bottomAxis().title, "PARAMETER NAME");
    // With choice 0, the limit passed last keeps only the first 20 name-sorted series active, even
    // though N is 15.
    SelectSdSeries(result.series, 0, 15, {}, SdObservationSeriesLimit);
    for (size_t i = 0; i < 25; ++i) EXPECT_EQ(result.series[i]->active, i < 20) << i;

    // "Last N items" with N = 10 and 100 rows: positions 81 to 90 in view.
    const TSdData hundred = MakeTable(100, 2, [](int r, int p) { return r * (p + 1.0); });
    ChartModel last;
    TSdRequest lastN;
    lastN.kind = fkRb;
    lastN.largestFirst = false;
    lastN.items = {2, 10};
    // With 46 observations and 3 prior, the critical value is 2/sqrt(49) = 2/7, about 0.286.
    lastN.counts = TDmCounts{46, 3};
    result = BuildSdChart(last, hundred, lastN);
    // The series holds 91 points with obs100 last; only the axis minimum is fixed, at 81, while
    // the maximum stays automatic.
    EXPECT_EQ(result.series[0]->count(), 91);
    EXPECT_EQ(result.series[0]->label(90), "obs100");
    EXPECT_FALSE(last.bottomAxis().automatic);
    EXPECT_FALSE(last.bottomAxis().automaticMinimum);
    EXPECT_TRUE(last.bottomAxis().automaticMaximum);
    EXPECT_EQ(last.bottomAxis().minimum, 81);
    // DFBetas critical values at +-2/sqrt(46 + 3) over every position.
    ASSERT_EQ(last.seriesCount(), 4);
    for (int i : {2, 3}) {
        const ChartSeries& line = last.series(i);
        EXPECT_EQ(line.title, "Critical Value");
        EXPECT_EQ(line.kind(), SeriesKind::Line);
        // Both critical lines run from x 0 to x 90, the span of the points.
        EXPECT_EQ(line.xValues(), (std::vector<double>{0, 90}));
        EXPECT_DOUBLE_EQ(line.yValue(0), i == 2 ? 2.0 / 7 : -2.0 / 7);
        EXPECT_DOUBLE_EQ(line.yValue(1), line.yValue(0));
    }

    // "First N items": the first N rows, the axis ending at N - 1.
    ChartModel first;
    lastN.items = {1, 10};
    lastN.kind = fkS1;
    // fkS1 adds no critical lines. For the first 10 items the axis maximum is fixed at 9 and the
    // minimum left automatic.
    result = BuildSdChart(first, hundred, lastN);
    EXPECT_EQ(result.series[1]->count(), 10);
    EXPECT_EQ(first.seriesCount(), 2);  // critical values only for DFBetas
    EXPECT_TRUE(first.bottomAxis().automaticMinimum);
    EXPECT_FALSE(first.bottomAxis().automaticMaximum);
    EXPECT_EQ(first.bottomAxis().maximum, 9);
    EXPECT_FALSE(first.bottomAxis().onLabelColor);  // only "._sd" and "._rb" colour their labels
}

TEST(CalibrationSensitivityLineCharts, WindowOrdersFromScKeepsSeriesListAndTellsOfAMissingName)
{
    ProgramWindows program;
    ScriptedPrompts& prompts = program.prompts;
    TCalibrationPages& page = *frmModChart->jvplChartControls;
    // Opening a "._rb" file shows the data-order page and reads the run's sibling "._sc" and
    // "._dm" files.
    prompts.queueFile(QString::fromStdString(CalibrationFixture("sens1._rb")));
    frmModChart->sbOpenFileClick();
    EXPECT_FALSE(prompts.errorShown());
    EXPECT_EQ(page.CurrentPageName(), "jvspDataOrder");
    ChartModel& chart = frmModChart->chartAquilex;
    // The run's "._sc" orders the parameters; "._dm" gives 10 observations.
    ASSERT_EQ(chart.seriesCount(), 4);
    EXPECT_EQ(chart.series(0).title, "K_UPPER");
    // 2/sqrt(10), about 0.632, comes from the 10 observations of "._dm".
    EXPECT_DOUBLE_EQ(chart.series(2).yValue(0), 2 / std::sqrt(10.0));
    // The checklist holds the two parameter series, not the critical lines, and "Largest" (item 1)
    // starts with both ticked.
    ASSERT_EQ(page.clbSeries->Count(), 2);
    EXPECT_EQ(page.rgSeriesToPlot->ItemIndex(), 1);
    EXPECT_TRUE(page.clbSeries->Checked(0) && page.clbSeries->Checked(1));

    // Selected: the ticks of the list decide, and the list stays.
    page.rgSeriesToPlot->SetItemIndex(2);
    page.clbSeries->SetChecked(0, false);
    frmModChart->RedrawFromControls();
    EXPECT_FALSE(chart.series(0).active);
    EXPECT_TRUE(chart.series(1).active);
    EXPECT_EQ(page.rgSeriesToPlot->ItemIndex(), 2);

    // A file with a parameter the "._sc" file lacks: told, original order.
    ScratchFolder folder;
    // The copies share the base name "run", so the "._sd" file finds this "._sc" as its sibling.
    folder.Copy("sens2._sd", "run._sd");
    folder.Copy("sens1._sc", "run._sc");
    prompts.clearShown();
    prompts.queueFile(QString::fromStdString(folder.Path("run._sd")));
    frmModChart->sbOpenFileClick();
    ASSERT_FALSE(prompts.shown().empty());
    EXPECT_EQ(prompts.shown().front().kind, MessageKind::Information);
    EXPECT_EQ(prompts.shown().front().text,
              "The .sc file does not contain a parameter named STORAGE so the parameters will be plotted in their "
              "original order.");
    EXPECT_EQ(chart.series(1).title, "STORAGE");
    EXPECT_EQ(page.rgSeriesToPlot->ItemIndex(), 1);  // a new list starts at "Largest"

    // A damaged order file stops the drawing with its message.
    folder.Write("run._sc", "\"PARAMETER NAME\" \"CSS\"\n\"K_UPPER\" abc\n");
    prompts.clearShown();
    frmModChart->sbRefreshClick();
    ASSERT_FALSE(prompts.shown().empty());
    EXPECT_TRUE(prompts.shown().back().text.startsWith("Error reading the file \""));
    EXPECT_EQ(chart.seriesCount(), 0);

    // Predictions: the first choice is named for them.
    prompts.queueFile(QString::fromStdString(CalibrationFixture("sens1._sppp")));
    frmModChart->sbOpenFileClick();
    EXPECT_EQ(page.rgWhatToPlotOnX->Items().value(0), "Predictions");
    EXPECT_EQ(chart.bottomAxis().title, "PREDICTION NAME");
    page.rgWhatToPlotOnX->SetItemIndex(1);
    EXPECT_FALSE(page.rgLegendOrder->isEnabled());
    EXPECT_EQ(chart.seriesCount(), 2);
    EXPECT_EQ(chart.series(0).title, "pred_1");
}
