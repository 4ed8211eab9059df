#pragma once
// Turns a hydrograph read into chart series: one line series per read
// series, in the same order, with visible point markers, x values kept in
// the order read, coloured from the series colour table. Nothing here
// touches a widget.

#include <QString>
#include <vector>

#include "chart/ChartModel.h"
#include "hydrographs/reading/HydrographData.h"

namespace quillon {

struct HydrographChartRequest {
    QString leftTitle;
    QString bottomTitle = QStringLiteral("time");
    // Whether series i is shown; missing entries: hidden.
    std::vector<bool> visible;
};

// Makes the chart hold exactly the series of `data` (adding, updating and
// removing series as needed, so it can be called while a read goes on).
void BuildHydrographChart(ChartModel& chart, const THydroData& data, const HydrographChartRequest& request);

// Only the visibility and axis titles (after a Plot cell or a choice changed).
void ApplyHydrographVisibility(ChartModel& chart, const std::vector<bool>& visible);

}  // namespace quillon
