#pragma once
// Bar charts of sensitivities and influence: composite scaled sensitivities
// ("._sc"), leverage ("._so"), Cook's D ("._rc") and large parameter
// correlations ("._pcc"). Plain data in, chart series out.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "calibration/CalibrationCharting.h"
#include "calibration/reading/SensitivityReaders.h"
#include "calibration/reading/SiblingInfo.h"

namespace quillon {

// "Items To Plot": 0 "All", 1 "First N items", 2 "Last N items".
struct TItemSelection {
    int mode = 0;
    int n = 1;
    // Whether item i of `count` (0-based, in plotting order) is plotted.
    bool Selected(int i, int count) const;
};

struct TScRequest {
    bool largestFirst = true;  // "Sorting": "Largest values first"
    bool ratioToLargest = false;
    TItemSelection items;
};
TDrawResult BuildScChart(ChartModel& chart, const TScData& data, const TScRequest& request);

struct TSoRequest {
    bool largestFirst = true;
    TItemSelection items;
    std::map<std::string, TGroupEntry> groups;  // "._gm" keyed by plot symbol
};
TDrawResult BuildSoChart(ChartModel& chart, const std::vector<TSoRecord>& records, const TSoRequest& request);

struct TRcRequest {
    bool largestFirst = true;  // "Plot Order"
    TItemSelection items;
    std::optional<TDmCounts> counts;  // reference line at 4 / (observations + prior)
};
TDrawResult BuildRcChart(ChartModel& chart, const std::vector<TRcRecord>& records, const TRcRequest& request);

TDrawResult BuildPccChart(ChartModel& chart, const std::vector<TPccRecord>& records, bool none);

}  // namespace quillon
