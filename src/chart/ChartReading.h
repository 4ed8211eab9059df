#pragma once
// Reading a chart with the mouse: what the status bar says about the place
// under the mouse, and zooming about the cursor with the wheel.

#include <QPoint>
#include <QString>

namespace quillon {

class ChartModel;
class ChartView;

// "Series: x = 4, y = 8" over a point (a bar gives its value), "x = 4.2,
// y = 7.9" elsewhere over the plot, empty outside it.
QString PointReadout(const ChartView& view, const ChartModel& chart, QPoint pixel);

// Zooms all used axes about the value under `pixel`: factor < 1 zooms in.
void ZoomAbout(ChartModel& chart, QPoint pixel, double factor);

}  // namespace quillon
