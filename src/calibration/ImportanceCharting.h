#pragma once
// Bar charts of the importance of parameters and observations to
// predictions ("._ppr", "._ppr_abschg", "._ppa", "._ppa_abschg", "._opr",
// "._opr_abschg", "._opa", "._opa_abschg"): the average over the value
// columns as one bar per row, or one bar series per value column.

#include <QString>
#include <utility>
#include <vector>

#include "calibration/CalibrationCharting.h"
#include "calibration/SensitivityCharting.h"
#include "calibration/reading/PredictionReaders.h"

namespace quillon {

// Whether a kind is one of the eight importance kinds.
bool IsImportanceKind(int kind);
// The two parameter-change kinds that always draw one series per column.
bool AlwaysSeparateSeries(int kind);
// Axis titles (left, bottom), as written before upper-casing.
std::pair<QString, QString> ImportanceAxisTitles(int kind);
// Captions of the average and the separate-series choice of a kind.
std::pair<QString, QString> ImportanceChoiceCaptions(int kind);

struct TImportanceRequest {
    int kind = 0;
    bool separate = false;  // one series per value column
    bool largestFirst = true;
    TItemSelection items;
    bool logarithmic = false;  // the left axis is logarithmic: absolute values
};

struct TImportanceResult : TDrawResult {
    // Separate series: the series of each value column, in column order.
    std::vector<ChartSeries*> columnSeries;
};

TImportanceResult BuildImportanceChart(ChartModel& chart, const TImportanceData& data,
                                       const TImportanceRequest& request);

}  // namespace quillon
