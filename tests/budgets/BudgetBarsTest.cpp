// The bar chart of one time step: every bar named under the bottom axis, no
// two terms in one colour (the In and Out bars of a term share a hue, the Out
// bar hatched), and the percent discrepancy against a right axis in percent.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <cmath>

#include "budgets/BudgetCharting.h"
#include "chart/ChartView.h"

using namespace quillon;

namespace {

// A budget of nine terms printed In and Out, as a flow-model listing has them.
TBudgetList NineTermBudget()
{
    static const char* const names[] = {"STORAGE",         "CONSTANT HEAD", "WELLS", "DRAINS",        "RIVER LEAKAGE",
                                        "HEAD DEP BOUNDS", "RECHARGE",      "ET",    "STREAM LEAKAGE"};
    auto b = std::make_unique<TBudget>();
    b->Title = "RATES";
    b->StressPeriod = "1";
    b->TimeStep = "1";
    for (int i = 0; i < 9; ++i) {
        b->AddIn(names[i], std::to_string(1000 * (i + 1)));
        b->AddOut(names[i], std::to_string(900 * (i + 1)));
    }
    b->InMinusOut = "4500";
    b->PercentDiscrepancy = "0.52";
    TBudgetList budgets;
    budgets.push_back(std::move(b));
    return budgets;
}

}  // namespace

TEST(BudgetBars, EveryBarNamedColouredApartAndThePercentOnItsOwnAxis)
{
    const TBudgetList budgets = NineTermBudget();
    BudgetChartRequest r;
    r.plotType = 0;
    r.zone = "RATES";
    r.timeStep = QString::fromStdString(budgets.front()->TimeStepCaption());
    for (const auto& item : budgets.front()->InItems) r.inItems << QString::fromStdString(item.Name);
    r.outItems = r.inItems;
    std::vector<TLineStoredProperties> stored;
    ChartView view;
    ChartModel& chart = view.model();
    ASSERT_TRUE(BuildBudgetChart(chart, budgets, r, stored));

    ASSERT_EQ(chart.seriesCount(), 2);
    const ChartSeries& bars = chart.series(0);
    ASSERT_EQ(bars.count(), 20);  // 9 In, 9 Out, IN - OUT, Percent Discrepancy
    EXPECT_EQ(bars.label(0), "In: STORAGE");
    EXPECT_EQ(bars.label(14), "Out: HEAD DEP BOUNDS");
    EXPECT_EQ(bars.label(19), "Percent Discrepancy");
    QSet<QRgb> inColours;
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(bars.label(i).toStdString());
        inColours.insert(bars.pointColor(i).rgb());
        EXPECT_EQ(bars.pointColor(i + 9), bars.pointColor(i));  // Out shares its term's hue ...
        EXPECT_EQ(bars.pointPattern(i), Qt::SolidPattern);
        EXPECT_NE(bars.pointPattern(i + 9), Qt::SolidPattern);  // ... hatched
    }
    inColours.insert(bars.pointColor(18).rgb());
    inColours.insert(bars.pointColor(19).rgb());
    EXPECT_EQ(inColours.size(), 11);

    // The percent stands on the right axis; its place in the bars is a gap.
    const ChartSeries& percent = chart.series(1);
    EXPECT_TRUE(percent.onRightAxis());
    ASSERT_EQ(percent.count(), 1);
    EXPECT_DOUBLE_EQ(percent.xValue(0), 19);
    EXPECT_DOUBLE_EQ(percent.yValue(0), 0.52);
    EXPECT_TRUE(bars.ignored(19));
    EXPECT_EQ(chart.rightAxis().title, "PERCENT DISCREPANCY (%)");
    EXPECT_EQ(chart.leftAxis().title, "RATE (L³/T)");

    const QJsonObject layout = QJsonDocument::fromJson(view.layoutJson(QSize(1000, 700))).object();
    QStringList bottomTicks, rightTicks;
    for (const QJsonValue& a : layout["axes"].toArray()) {
        const QJsonObject axis = a.toObject();
        for (const QJsonValue& t : axis["ticks"].toArray()) {
            if (axis["side"] == "bottom") bottomTicks << t.toString();
            if (axis["side"] == "right") rightTicks << t.toString();
        }
        if (axis["side"] == "left") {
            EXPECT_DOUBLE_EQ(axis["min"].toDouble(), 0);
        }
        if (axis["side"] == "right") {
            EXPECT_LT(axis["max"].toDouble(), 1);
        }
    }
    EXPECT_EQ(bottomTicks.size(), 20);
    EXPECT_EQ(bottomTicks.front(), "In: STORAGE");
    EXPECT_EQ(bottomTicks.back(), "Percent Discrepancy");
    EXPECT_FALSE(rightTicks.isEmpty());
    for (const QJsonValue& s : layout["series"].toArray())
        EXPECT_EQ(s.toObject()["inside"].toInt(), s.toObject()["points"].toInt());
}

TEST(BudgetTimeSeries, EachTermTakesItsOwnItemInEveryBudget)
{
    // Budget by budget the terms come in another order, one is missing (0),
    // one is printed twice (the first counts), and another zone lies between.
    struct Step {
        const char* title;
        std::vector<std::pair<const char*, const char*>> in;
        const char* inOut;
    } steps[] = {
        {"RATES", {{"STORAGE", "1.5"}, {"WELLS", "2.0D+00"}}, "0.5"},
        {"CUMULATIVE", {{"STORAGE", "99"}}, "9"},
        {"RATES", {{"STORAGE", "3.0"}}, "0.25"},
        {"RATES", {{"WELLS", "4.5"}, {"STORAGE", "5.0"}, {"WELLS", "77"}}, "1.0E-01"},
    };
    TBudgetList budgets;
    int n = 0;
    for (const Step& step : steps) {
        auto b = std::make_unique<TBudget>();
        b->Title = step.title;
        b->StressPeriod = "1";
        b->TimeStep = std::to_string(++n);
        b->Time = std::to_string(10 * n);
        for (const auto& [name, value] : step.in) b->AddIn(name, value);
        b->InMinusOut = step.inOut;
        budgets.push_back(std::move(b));
    }
    BudgetChartRequest r;
    r.plotType = 1;
    r.zone = "RATES";
    r.inItems = {"WELLS", "STORAGE"};
    r.outShown = false;
    r.discrepancy = false;
    std::vector<TLineStoredProperties> stored;
    ChartView view;
    ChartModel& chart = view.model();
    ASSERT_TRUE(BuildBudgetChart(chart, budgets, r, stored));
    ASSERT_EQ(chart.seriesCount(), 3);
    const std::vector<double> x = {10, 30, 40};
    const std::vector<std::vector<double>> y = {{2.0, 0, 4.5}, {1.5, 3.0, 5.0}, {0.5, 0.25, 0.1}};
    for (int k = 0; k < 3; ++k) {
        const ChartSeries& s = chart.series(k);
        EXPECT_EQ(s.xValues(), x) << s.title.toStdString();
        EXPECT_EQ(s.yValues(), y[std::size_t(k)]) << s.title.toStdString();
        EXPECT_EQ(s.label(2), "Stress Period: 1; Time Step: 4");
    }
    EXPECT_EQ(chart.series(0).title, "In: WELLS");
    EXPECT_EQ(chart.series(2).title, "IN - OUT");
}
