// The hydrograph chart while a read goes on and after it: a lone cell is one
// legend entry named by its cell, and every refresh adds only the points
// read since the last one.

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include "chart/ChartView.h"
#include "hydrographs/HydrographCharting.h"

using namespace quillon;

TEST(HydrographCharting, ALoneCellIsOneLegendEntryNamedByItsCell)
{
    THydroData data;
    data.Series.push_back(THydroSeries{"(3,2,1)", 0, {}, {}});
    for (int t = 1; t <= 25; ++t) {
        data.Series[0].X.push_back(t);
        data.Series[0].Y.push_back(100 - t * 0.25);
    }
    ChartView view;
    HydrographChartRequest request;
    request.leftTitle = "HEAD OR DRAWDOWN";
    request.visible = {true};
    BuildHydrographChart(view.model(), data, request);
    const QJsonObject layout = QJsonDocument::fromJson(view.layoutJson(QSize(1000, 700))).object();
    EXPECT_EQ(layout["legend"].toObject()["total"].toInt(), 1);
    EXPECT_EQ(layout["legend"].toObject()["drawn"].toInt(), 1);
    EXPECT_EQ(view.model().legendHidden.size(), 0);
}

TEST(HydrographCharting, RefreshesDuringAReadAppendOnlyTheNewPoints)
{
    THydroData data;
    data.Series.push_back(THydroSeries{"(1,1,1)", 0, {}, {}});
    ChartModel chart;
    HydrographChartRequest request;
    request.visible = {true};
    quint64 firstRewrite = 0;
    for (int step = 0; step < 5; ++step) {
        for (int k = 0; k < 100; ++k) {
            data.Series[0].X.push_back(step * 100 + k);
            data.Series[0].Y.push_back(k);
        }
        BuildHydrographChart(chart, data, request);
        ASSERT_EQ(chart.series(0).count(), (step + 1) * 100);
        if (step == 0) firstRewrite = chart.series(0).rewriteVersion();
        // Points were only added: what was built from the earlier ones stays.
        EXPECT_EQ(chart.series(0).rewriteVersion(), firstRewrite);
    }
    EXPECT_DOUBLE_EQ(chart.series(0).xValue(499), 499);
    // A fresh read with fewer points replaces them.
    data.Series[0].X.resize(10);
    data.Series[0].Y.resize(10);
    BuildHydrographChart(chart, data, request);
    EXPECT_EQ(chart.series(0).count(), 10);
    EXPECT_GT(chart.series(0).rewriteVersion(), firstRewrite);
}
