#pragma once
// Drawing pieces shared by the chart's series, legend and range series:
// the twelve marker styles and the seven line styles.

#include <QColor>
#include <QPen>
#include <QPointF>

#include "chart/ChartSeries.h"

class QPainter;

namespace quillon {

// A marker centred at `c`, hs and vs pixels from the centre to its sides.
// Outlined shapes are filled with `fill`; line shapes (crosses, star) are
// drawn in `fill` too.
void DrawMarker(QPainter& painter, MarkerStyle style, QPointF c, double hs, double vs, const QColor& fill);

Qt::PenStyle PenStyleOf(LineStyle style);

}  // namespace quillon
