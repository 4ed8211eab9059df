#pragma once
// Turns budgets into chart series: a bar chart of one budget, or the time
// series of one zone's terms. Series of the same title keep their colour and
// symbol across rebuilds (and changes made in the chart editor).

#include <QColor>
#include <QString>
#include <QStringList>
#include <vector>

#include "budgets/reading/Budget.h"
#include "chart/ChartModel.h"

namespace quillon {

struct TLineStoredProperties {
    MarkerStyle PointerStyle = MarkerStyle::Rectangle;
    QString Title;
    QColor Color;
    // The user gave this title its colour (in the chart editor or a format
    // dialog): it keeps it even where another series had it before.
    bool UserChosen = false;
};

// The data sources of the window, by their index in "Read Data From".
enum BudgetDataSource {
    dsSectab = 0,
    dsAquilex = 1,
    dsAquilex6 = 2,
    dsPelix = 3,
    dsVeldaOld = 4,
    dsVelda = 5,
    dsMt3d = 6,
    dsKorva = 7,
    dsMareva = 8,
    dsBriska = 9
};

struct BudgetChartRequest {
    int dataSource = 0;
    int plotType = 1;  // 0 bar chart of one time step, 1 time series, -1 none
    QString zone;
    QString timeStep;  // time-step caption for the bar chart
    // Checked entries of the three item lists, in list order.
    QStringList inItems, outItems, netItems;
    bool outShown = true;
    bool netShown = false;
    bool decay = false, storedMass = false, inOut = true, discrepancy = true;
    QString decayCaption = QStringLiteral("Source-Term Decay");
    QString storedMassCaption = QStringLiteral("Stored Mass");
    QString inOutCaption = QStringLiteral("IN - OUT");
    QString discrepancyCaption = QStringLiteral("Percent Discrepancy");
    QString leftTitle;  // the data source's own left-axis title; empty: the zone's quantity
    QString timeUnit;   // the model's time unit ("DAYS"); empty when unknown
    QString fileName;   // shown under the time series' title
};

// The colour after `color` in the budget colour cycle (black, blue, gray,
// fuchsia, green, lime, maroon, navy, olive, purple, red, teal, yellow,
// aqua); any other colour is followed by aqua.
QColor NextBudgetColor(const QColor& color);

// The left-axis title of a zone whose data source gives none: what its
// values are ("RATES" zones rates, "CUMULATIVE VOLUMES" volumes).
QString BudgetQuantityTitle(const QString& zone);

// Rebuilds the chart. New line series are handed to `prepareLine` (marks,
// click handling). Returns false when no plot type is selected.
bool BuildBudgetChart(ChartModel& chart, const TBudgetList& budgets, const BudgetChartRequest& request,
                      std::vector<TLineStoredProperties>& stored,
                      const std::function<void(ChartSeries& series)>& prepareLine = {});

}  // namespace quillon
