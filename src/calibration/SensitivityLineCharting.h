#pragma once
// Line charts of sensitivity tables ("._sd", "._s1", "._rb", "._sppp",
// "._spsp", "._sppr", "._spsr"): one line series per parameter with the
// observations (or predictions) along the bottom axis, or one per
// observation with the parameters along it; DFBetas critical values from the
// data-manager counts. Plain data in, chart series out.

#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "calibration/CalibrationCharting.h"
#include "calibration/SensitivityCharting.h"
#include "calibration/reading/SensitivityReaders.h"
#include "calibration/reading/SensitivityTableReaders.h"

namespace quillon {

struct TSdRequest {
    int kind = 0;                // fkSd, fkS1, fkRb, fkSppp, fkSpsp, fkSppr or fkSpsr
    bool parametersOnX = false;  // "What to plot on X-axis": "Parameters"
    bool largestFirst = true;    // "Order of data points in plot": "Largest first"
    TItemSelection items;
    // The parameter order of the run's "._sc" file, when the legend is to follow it.
    std::optional<std::vector<std::string>> order;
    std::optional<TDmCounts> counts;  // "._rb": the critical values
};

struct TSdResult : TDrawResult {
    std::vector<ChartSeries*> series;  // the data series in chart order (no critical lines)
    QString missingParameter;          // the order was dropped: this parameter is not in it
};

// With parameters on the X axis no more than this many observation series are shown.
constexpr int SdObservationSeriesLimit = 20;

TSdResult BuildSdChart(ChartModel& chart, const TSdData& data, const TSdRequest& request);

// Axis titles of a sensitivity kind (left, bottom).
std::pair<QString, QString> SdAxisTitles(int kind, bool parametersOnX);

// "Series to Plot": 0 "All", 1 "Largest" (the `number` series with the
// largest absolute values), 2 "Selected" (as `checked` says). Sets the
// series active and returns the ticks of the series list. At most `limit`
// series stay active, the first ones in chart order (0: no limit).
std::vector<bool> SelectSdSeries(const std::vector<ChartSeries*>& series, int mode, int number,
                                 const std::vector<bool>& checked, int limit = 0);

}  // namespace quillon
