#pragma once
// The range an axis shows and what a line draws of its markers: automatic
// ends leave room so that nothing at the data's extremes is cut by the frame,
// bars keep their zero at the frame, and a line shows its markers only where
// they can be told apart.

#include "chart/ChartModel.h"

namespace quillon {

// The range `a` shows over `length` pixels, with at least `pad` pixels of
// room at each automatic end; written back into the axis.
AxisRange ShownRange(ChartModel& model, ChartAxis& a, double length, double pad);

// Whether a line's markers can be told apart: fewer points in the shown
// range than the frame width holds three marker widths.
bool MarkersFit(const ChartModel& m, const ChartSeries& s, double plotW);

}  // namespace quillon
