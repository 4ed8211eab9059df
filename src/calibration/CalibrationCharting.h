#pragma once
// What the calibration plot builders share: the start of every drawing (the
// chart cleared and its legend and axes set as each kind expects them), the
// symbol style of a plot symbol, and what a builder reports back to the
// window (legend title, status text, whether points can be labelled).

#include <QString>
#include <functional>

#include "chart/ChartModel.h"

namespace quillon {

// Labels on click: the window hooks every series whose points carry names.
using TSeriesHook = std::function<void(ChartSeries& series)>;

struct TDrawResult {
    bool explanation = false;  // draw "EXPLANATION" above the legend
    bool labelPoints = false;  // "Label Points" can be used
    QString status;            // the status bar's second panel
};

// Clears the chart for a new drawing of `title` (the file name): every
// series goes, the legend returns to its standard look, the axes to linear
// with automatic increments, and, for a new file, to automatic ranges.
void ResetCalibrationChart(ChartModel& chart, const QString& title, bool newFile);

// The symbol, line and colour cycles of the line charts, started so that the
// first series is a red solid line with rectangles.
class TStyleCycle {
public:
    void Apply(ChartSeries& s);

private:
    MarkerStyle m_symbol = MarkerStyle::RightTriangle;
    LineStyle m_line = LineStyle::InsideFrame;
    int m_color = 19;
};

// Symbol styles of plot symbol n for the families of model-fit charts.
MarkerStyle ScatterSymbolStyle(int n);   // "._os", "._ww", "._ws", "._nm"
MarkerStyle DeviateSymbolStyle(int n);   // "._rd", "._rg"
MarkerStyle ResidualSymbolStyle(int n);  // "._rdadv"

// Sets both axis titles, upper-cased.
void SetAxisTitles(ChartModel& chart, const QString& left, const QString& bottom);

}  // namespace quillon
