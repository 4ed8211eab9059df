#pragma once
// Interval charts of predictions and parameters: linear confidence and
// prediction intervals ("._linp", with the standard deviation as a gray bar)
// and nonlinear intervals ("._intconf", "._intpred", coloured by their
// warnings, with the deviation from the goal on the right axis).

#include <QColor>
#include <set>
#include <string>
#include <vector>

#include "calibration/CalibrationCharting.h"
#include "calibration/reading/PredictionReaders.h"

namespace quillon {

class TRangeSeries;

struct TLinpRequest {
    bool scale = true;  // divide by the predicted value
    bool showIntervals = true;
    bool showStandardDeviation = true;
    std::set<int> hiddenSymbols;  // plot symbols not ticked
};
TDrawResult BuildLinpChart(ChartModel& chart, const std::vector<TLinpRow>& rows, const TLinpRequest& request);
// The interval series of a "._linp" chart (null when there is none).
TRangeSeries* LinpRangeSeries(ChartModel& chart);

// Colours of nonlinear intervals.
QColor IntervalBlue();
QColor IntervalRed();     // value outside its limits
QColor IntervalOrange();  // a limit's search did not converge

struct TNonLinearRequest {
    bool predictionIntervals = false;  // "._intpred"
    int whatToPlot = 2;                // 0 "Parameters", 1 "Predictions", 2 "Both"
    bool scale = false;
    std::vector<std::string> parameters;   // "._paopt"
    std::vector<std::string> predictions;  // "._p"
};
struct TNonLinearResult : TDrawResult {
    bool orangeWarning = false;
    bool redWarning = false;
    double largestDeviation = 0;
};
TNonLinearResult BuildNonLinearChart(ChartModel& chart, const TNonLinearData& data, const TNonLinearRequest& request);

}  // namespace quillon
