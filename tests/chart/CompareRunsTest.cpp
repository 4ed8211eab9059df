#include <gtest/gtest.h>

#include "chart/ChartModel.h"
#include "chart/CompareRuns.h"

using namespace quillon;

namespace {

ChartSeries& Series(ChartModel& chart, const QString& title)
{
    for (int i = 0; i < chart.seriesCount(); ++i)
        if (chart.series(i).title == title) return chart.series(i);
    ADD_FAILURE() << "no series " << title.toStdString();
    static ChartSeries none(SeriesKind::Line);
    return none;
}

}  // namespace

// A second run beside the first: the same colour per cell, its own dash and
// marker, run labels in the legend; its differences where the times match
// and, interpolated and said so, where they do not; a redraw replaces them.
TEST(CompareRuns, SeriesBesideTheFirstRunAndTheirDifferences)
{
    ChartModel chart;
    ChartSeries& cell = chart.addSeries(SeriesKind::Line);
    cell.title = "(3,2,1)";
    cell.color = Qt::darkGreen;
    cell.setData({0, 10, 20}, {1, 2, 3});
    ChartSeries& hidden = chart.addSeries(SeriesKind::Line);
    hidden.title = "(5,5,1)";
    hidden.active = false;
    hidden.setData({0, 10, 20}, {7, 7, 7});

    ComparedRun same{"/runs/b/heads.hds", "b", {{"(3,2,1)", VerticalAxis::Left, {0, 10, 20}, {1.5, 2, 1E30}}}};
    ComparedRun shifted{"/runs/c.hds", "c", {{"(3,2,1)", VerticalAxis::Left, {5, 15, 30}, {1, 1, 1}}}};
    DrawComparedRuns(chart, "a", {same, shifted}, true);

    EXPECT_EQ(cell.title, "a: (3,2,1)");
    ChartSeries& b = Series(chart, "b: (3,2,1)");
    EXPECT_EQ(b.color, QColor(Qt::darkGreen));
    EXPECT_NE(b.lineStyle, cell.lineStyle);
    ChartSeries& c = Series(chart, "c: (3,2,1)");
    EXPECT_NE(c.lineStyle, b.lineStyle);
    EXPECT_NE(c.markerStyle, b.markerStyle);
    // Differences on the right axis: none beside the dry value, none outside the first run's times.
    const ChartSeries& db = Series(chart, "b − a: (3,2,1)");
    EXPECT_TRUE(db.onRightAxis());
    EXPECT_EQ(db.xValues(), (std::vector<double>{0, 10}));
    EXPECT_EQ(db.yValues(), (std::vector<double>{0.5, 0}));
    const ChartSeries& dc = Series(chart, "c − a: (3,2,1) (a interpolated)");
    EXPECT_EQ(dc.xValues(), (std::vector<double>{5, 15}));
    EXPECT_EQ(dc.yValues(), (std::vector<double>{-0.5, -1.5}));

    const int drawn = chart.seriesCount();
    DrawComparedRuns(chart, "a", {same, shifted}, true);
    EXPECT_EQ(chart.seriesCount(), drawn);
    DrawComparedRuns(chart, "a", {same}, false);
    EXPECT_EQ(chart.seriesCount(), 3);
    DrawComparedRuns(chart, "a", {}, false);
    EXPECT_EQ(chart.seriesCount(), 2);
    EXPECT_EQ(cell.title, "(3,2,1)");

    // A first run that draws on the right axis keeps it: each difference
    // stays on its own series' axis, and the axis keeps its title.
    ChartSeries& percent = chart.addSeries(SeriesKind::Line);
    percent.title = "Percent Discrepancy";
    percent.verticalAxis = VerticalAxis::Right;
    percent.setData({0, 10}, {0.01, 0.02});
    chart.rightAxis().title = "PERCENT DISCREPANCY (%)";
    ComparedRun both{"/runs/d.lst",
                     "d",
                     {{"(3,2,1)", VerticalAxis::Left, {0, 10}, {2, 2}},
                      {"Percent Discrepancy", VerticalAxis::Right, {0, 10}, {0.03, 0.02}}}};
    DrawComparedRuns(chart, "a", {both}, true);
    EXPECT_FALSE(Series(chart, "d − a: (3,2,1)").onRightAxis());
    EXPECT_TRUE(Series(chart, "d − a: Percent Discrepancy").onRightAxis());
    EXPECT_EQ(chart.rightAxis().title, "PERCENT DISCREPANCY (%)");
    DrawComparedRuns(chart, "a", {}, false);
    chart.removeSeries(percent);

    // What the second run lacks is said.
    const std::vector<ComparedSeries> first = {{"(3,2,1)", VerticalAxis::Left, {0, 10, 20}, {1, 2, 3}},
                                               {"(4,4,1)", VerticalAxis::Left, {0, 10, 20}, {1, 2, 3}}};
    EXPECT_EQ(CompareShortfall(first, shifted),
              "it lacks (4,4,1); it has no value at 3 of the first file's times; 3 of its 3 times are not the "
              "first file's");
    EXPECT_EQ(CompareShortfall({first[0]}, same), "");

    // The saved table: each compared run after a line naming its file.
    EXPECT_EQ(ComparedRunsText({same}),
              "\r\nFile\tb\t/runs/b/heads.hds\r\nTime\t(3,2,1)\r\n0\t1.5\r\n10\t2\r\n20\t1E30\r\n");
}
