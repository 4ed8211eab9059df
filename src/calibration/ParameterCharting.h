#pragma once
// Parameter-value charts: values over the estimation iterations ("._b",
// "._pa"), and the final estimates ("._pc") as confidence intervals and
// reasonable ranges, or as coefficients of variation and importance
// statistics. Plain data in, chart series out.

#include <QString>
#include <optional>
#include <vector>

#include "calibration/CalibrationCharting.h"
#include "calibration/reading/ParameterReaders.h"

namespace quillon {

// A line series that keeps the first value read for its parameter (a first
// value of 0 is kept as 1, so that dividing by it leaves the values alone).
class TFirstValueLineSeries : public ChartSeries {
public:
    TFirstValueLineSeries() : ChartSeries(SeriesKind::Line) {}
    double FirstValue = 1;
};

// Axis titles of "._b" and "._pa" (left, bottom).
std::pair<QString, QString> IterationAxisTitles(bool divide);

// "._b": one series per parameter, a point per iteration.
TDrawResult BuildBChart(ChartModel& chart, const std::vector<TBValue>& values, bool divide, bool showAll);
// "._pa": one series per parameter at its iteration numbers.
TDrawResult BuildPaChart(ChartModel& chart, const std::vector<TPaParameter>& parameters, bool divide);

// "What to plot" of the final values.
enum TPcChoice {
    pcRangeAndIntervals = 0,  // "Mean, Confidence intervals, and reasonable range"
    pcIntervals = 1,          // "Mean and Confidence intervals"
    pcCvRegression = 2,       // "Coefficients of variation for regression"
    pcCvNative = 3,           // "Coefficients of variation for native parameters"
    pcValueOverSd = 4,        // "Parameter value/ standard deviation"
    pcValueOverSdTimesSe = 5  // "Parameter value/ standard deviation * standard error"
};

struct TPcRequest {
    int choice = pcRangeAndIntervals;
    bool scale = true;         // "Scale all values by the estimated value" (choices 0 and 1)
    double standardError = 0;  // choice 5
};
// The limits a row is drawn with: scaled by the estimate, very large limits
// clamped and quartered so that they stay drawable.
TPcRecord ScaledPcRecord(const TPcRecord& record, bool scale);
std::pair<QString, QString> PcAxisTitles(int choice, bool scale);
TDrawResult BuildPcChart(ChartModel& chart, const std::vector<TPcRecord>& records, const TPcRequest& request);

}  // namespace quillon
