#pragma once
// The series of the farm window: one line series per farm and column (farm
// budgets), per farm for efficiency, flag, initial and final columns
// (demand-supply), and one aggregate series per budget column. Series stay
// in the chart and are switched on and off by the visibility rules.

#include <QString>
#include <vector>

#include "chart/ChartModel.h"
#include "farm/reading/FarmData.h"

namespace quillon {

// What a series shows: a budget column of a farm (kinds 0-3 as
// FarmColumnKind) or a demand-supply part.
enum FarmSeriesPart { fpEfficiency = 10, fpFlag = 11, fpInitial = 12, fpFinal = 13 };

struct FarmSeriesRef {
    SeriesHandle series = 0;  // fetched from the chart at each use
    int farm = -1;            // index in the file's farm list; -1 for aggregates
    int part = 0;             // FarmColumnKind or FarmSeriesPart
    int column = 0;
};

// Rates ("Q-…"), volumes ("V-…") or neither, by a budget column's name.
enum class FarmQuantity { Rate, Volume, Other };
FarmQuantity FarmColumnQuantity(const std::string& name);

// The columns of one list (kind 0 In, 1 Out, 2 In - Out, 3 discrepancy)
// ticked when a farm budget file is opened: each farm's totals, not every
// column; rates where the file has them, volumes only when it has none.
std::vector<bool> DefaultFarmColumns(const std::vector<std::string>& names, int kind);

class FarmChartBuilder {
public:
    std::vector<FarmSeriesRef> farmSeries;
    std::vector<FarmSeriesRef> aggregateSeries;

    // Empties the chart and makes the series of a file (colours, symbols and
    // line styles from the start of their cycles).
    void BuildBudget(ChartModel& chart, const TFarmBudgetFile& file);
    void BuildDemandSupply(ChartModel& chart, const TFarmDemandSupplyFile& file, const QString& efficiencyCaption,
                           const QString& flagCaption);
    void Clear(ChartModel& chart);

    // Aggregates of the farms at `farms`; an aggregate is shown when its
    // column is checked and it has points. Series no longer in the chart
    // (removed in the chart editor) are passed over.
    void ComputeAggregates(ChartModel& chart, const TFarmBudgetFile& file, const std::vector<int>& farms,
                           const std::vector<bool> (&columnChecked)[kFarmColumnKinds]);
    // Farm budget series: shown when the farm and the column are checked.
    void ApplyBudgetVisibility(ChartModel& chart, const std::vector<bool>& farmChecked,
                               const std::vector<bool> (&columnChecked)[kFarmColumnKinds]);
    // Demand-supply series.
    void ApplyDemandSupplyVisibility(ChartModel& chart, const std::vector<bool>& farmChecked, bool efficiency,
                                     bool flag, const std::vector<bool>& initialChecked,
                                     const std::vector<bool>& finalChecked);
};

// The shown series as a table: "Time" and one column per series, one line
// per time any of them has (CR LF, tabs, general number format).
std::string FarmSeriesTableText(const ChartModel& chart);

}  // namespace quillon
