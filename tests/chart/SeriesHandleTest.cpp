// Windows hold chart series by the chart's handles: a handle finds its series
// across changes of the series list, and nothing (never another series) once
// the series is gone.

#include <gtest/gtest.h>

#include "chart/ChartModel.h"
#include "farm/FarmCharting.h"
#include "ui/Guarded.h"

using namespace quillon;

TEST(SeriesHandle, FindsItsSeriesUntilItIsRemovedAndNeverAnother)
{
    // `other` never receives a or b, so its lookups show that a handle only finds series in the
    // chart that gave it out.
    ChartModel chart, other;
    ChartSeries& a = chart.addSeries(SeriesKind::Line);
    ChartSeries& b = chart.addSeries(SeriesKind::Point);
    const SeriesHandle ha = chart.handleOf(a), hb = chart.handleOf(b);
    // Zero is what handleOf gives for a series the chart does not hold (see the check on `other`),
    // so a real handle must differ from it.
    EXPECT_NE(ha, 0u);
    EXPECT_NE(ha, hb);
    // Moving b to the front changes both series' positions, and the finds that follow show that a
    // handle does not depend on position.
    chart.moveSeries(b, 0);
    EXPECT_EQ(chart.find(ha), &a);
    EXPECT_EQ(chart.find(hb), &b);
    EXPECT_EQ(other.find(ha), nullptr);  // another chart's handle
    EXPECT_EQ(other.handleOf(a), 0u);

    chart.removeSeries(a);
    // Once a is removed, its handle finds nothing and does not point at whatever now sits at a's
    // old place.
    EXPECT_EQ(chart.find(ha), nullptr);
    // A series made afterwards, perhaps where the old one lived, is not the old one.
    ChartSeries& c = chart.addSeries(SeriesKind::Line);
    EXPECT_EQ(chart.find(ha), nullptr);
    // The new series gets a fresh handle, so ha keeps finding nothing even if c reuses a's
    // storage.
    EXPECT_NE(chart.handleOf(c), ha);
    // Clearing every series also invalidates hb, a handle that was still valid until now.
    chart.removeAllSeries();
    EXPECT_EQ(chart.find(hb), nullptr);
    EXPECT_EQ(chart.seriesCount(), 0);
}

TEST(SeriesHandle, TheFarmChartPassesOverASeriesRemovedInTheEditor)
{
    // Two farms with two time steps each, and values {t*farm, 10*t*farm}; for example, farm 2 at
    // t=2 gives PRECIP 4 and WELLS 40.
    TFarmBudgetFile file;
    file.Names[0] = {"PRECIP", "WELLS"};
    for (int farm : {1, 2}) {
        TDetailedFarmBudget budget{farm, {}};
        for (double t : {1.0, 2.0}) {
            TDetailedFarmBudgetItem item;
            item.Time = t;
            item.Values[0] = {t * farm, 10 * t * farm};
            budget.Items.push_back(item);
        }
        file.Farms.push_back(budget);
    }
    ChartModel chart;
    FarmChartBuilder builder;
    builder.BuildBudget(chart, file);
    // Four per-farm series: two farms times the two names PRECIP and WELLS.
    ASSERT_EQ(builder.farmSeries.size(), 4u);
    // The chart editor deletes the first farm's first series.
    chart.removeSeries(*chart.find(builder.farmSeries[0].series));
    // Only the first column kind has flags: PRECIP is checked and WELLS is not, and the other
    // kinds are left empty.
    const std::vector<bool> columns[kFarmColumnKinds] = {{true, false}, {}, {}, {}};
    builder.ApplyBudgetVisibility(chart, {false, true}, columns);
    // The PRECIP total still counts farm 1 although its series is gone from the chart: at t=1 it
    // is 1+2=3 and at t=2 it is 2+4=6, as the last check expects.
    builder.ComputeAggregates(chart, file, {0, 1}, columns);
    // The removed series' handle stays empty; the builder passed over it rather than switching
    // some other series.
    EXPECT_EQ(chart.find(builder.farmSeries[0].series), nullptr);
    EXPECT_FALSE(chart.find(builder.farmSeries[1].series)->active);  // farm 1 unchecked
    EXPECT_TRUE(chart.find(builder.farmSeries[2].series)->active);   // farm 2, PRECIP
    EXPECT_FALSE(chart.find(builder.farmSeries[3].series)->active);  // farm 2, WELLS unchecked
    const ChartSeries* precip = chart.find(builder.aggregateSeries[0].series);
    ASSERT_NE(precip, nullptr);
    EXPECT_TRUE(precip->active);
    EXPECT_EQ(precip->yValues(), (std::vector<double>{3.0, 6.0}));
}

TEST(RunThenFinish, FinishesAfterAnErrorAndRaisesTheWorksOwn)
{
    // Each case says which of the two steps throws and which message should come out, with nullptr
    // meaning nothing is raised.
    struct Case {
        const char* name;
        bool workFails;
        bool finishFails;
        const char* raised;  // nullptr: nothing
    } cases[] = {
        {"both succeed", false, false, nullptr},
        {"the work fails", true, false, "work"},
        {"both fail: the work's error", true, true, "work"},
        {"the finish fails", false, true, "finish"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int finished = 0;
        std::string raised;
        try {
            // The finish step must run exactly once in every case, and when both steps throw, the
            // work's error is the one that propagates.
            RunThenFinish(
                [&] {
                    if (c.workFails) throw std::runtime_error("work");
                },
                [&] {
                    ++finished;
                    if (c.finishFails) throw std::runtime_error("finish");
                });
        } catch (const std::runtime_error& e) {
            raised = e.what();
        }
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(raised, c.raised ? c.raised : "");
    }
}
