#pragma once
// The model-fit plots: scatter plots of simulated values against
// observations or residuals ("._os", "._ww", "._ws"), normal-probability
// plots ("._nm", "._rd", "._rg" with the "._nm" overlay), sums of squared
// weighted residuals per iteration ("._ss"), residual analysis ("._rdadv")
// and residuals in space and time ("._xyztwr", as bubbles or points).
// Plain data in, chart series out; the window owns the controls.

#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "calibration/CalibrationCharting.h"
#include "calibration/reading/ModelFitReaders.h"

namespace quillon {

struct TScatterRequest {
    int kind = 1;  // fkOs, fkWw or fkWs
    int variant = 1;
    std::map<int, std::string> groups;     // plot symbol -> group name; empty when unavailable
    std::set<int> unchecked;               // plot symbols whose box is not ticked
    std::optional<double> ignore;          // the value to ignore
    std::optional<QString> standardError;  // "._ws": the grid increment
};
// Draws "._os", "._ww" and "._ws". `symbols` receives the plot symbols of
// the file in ascending order.
TDrawResult BuildScatterChart(ChartModel& chart, const std::vector<TFitPoint>& points, const TScatterRequest& request,
                              std::vector<int>& symbols, const TSeriesHook& hook = {},
                              std::map<int, SeriesHandle>* seriesBySymbol = nullptr);
// Check-list text of a plot symbol: "3" or "3: lake stage".
QString PlotSymbolItemText(int symbol, const std::map<int, std::string>& groups);

struct TNormalRequest {
    std::set<int> unchecked;  // plot symbols drawn de-emphasized
    std::optional<double> ignore;
};
// "._nm": emphasized points in "data points", the others beneath in black dots.
TDrawResult BuildNormalProbabilityChart(ChartModel& chart, const std::vector<TFitPoint>& points,
                                        const TNormalRequest& request, std::vector<int>& symbols,
                                        const TSeriesHook& hook = {});
// The "._nm" points over a "._rd" or "._rg" chart: every symbol counts, larger symbols.
void AddNormalProbabilityOverlay(ChartModel& chart, const std::vector<TFitPoint>& points, const TSeriesHook& hook = {});

// "._rd", "._rg": one series per set ("Series 1", ...); hidden sets stay empty of nothing but are not shown.
TDrawResult BuildDeviateChart(ChartModel& chart, int kind, const TDeviateData& data, const std::set<int>& hiddenSets,
                              const TSeriesHook& hook = {});

// "._ss": one line series per kind of sum; observations counted on the right axis.
TDrawResult BuildSsChart(ChartModel& chart, const TSsData& data);

// "._rdadv": a horizontal range series and its estimated points.
TDrawResult BuildRdadvChart(ChartModel& chart, const std::vector<TRdadvRecord>& records, const TSeriesHook& hook = {});

struct TXyztwrRequest {
    int xAxis = 0;  // index into XyztwrQuantityNames()
    int yAxis = 1;
    int dataToPlot = 0;  // 0 weighted residuals, 1 residuals
    std::set<int> unchecked;
    double radiusFactor = 0.05;
    bool showLabels = false;
    std::optional<double> earliest;  // limits of the time plotted, when asked for
    std::optional<double> latest;
    bool showLegend = false;
    QStringList legendValues;  // the "Legend Values" cells
};
struct TXyztwrResult : TDrawResult {
    bool bubbleMode = false;
    double scale = 1;
    std::optional<double> largest;  // of the plotted value over the records used
    std::optional<double> smallest;
    bool legendShown = false;
};
// Bubble mode when both axes are among X, Y, Z and Time.
bool XyztwrBubbleMode(int xAxis, int yAxis);
TXyztwrResult BuildXyztwrChart(ChartModel& chart, const std::vector<TXyztwrRecord>& records,
                               const TXyztwrRequest& request, std::vector<int>& symbols, const TSeriesHook& hook = {});

}  // namespace quillon
