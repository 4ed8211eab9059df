/*
 * Draws a TRangeSeries on a QCustomPlot, one point at a time. It holds only references to the
 * series and to a stale flag owned by the view, so both must outlive the plottable. Both
 * axis-range queries report nothing found, which leaves the axis ranges to the chart model, and
 * selectTest never reports a hit. draw skips all painting while stale is raised. Otherwise
 * drawPoint maps each point's category and values to pixels and paints the range, then the
 * interval, then the mean marker.
 */
#include "chart/RangePlottable.h"

#include <cmath>

#include "chart/ChartPaint.h"
#include "chart/RangeSeries.h"

namespace quillon {

RangePlottable::RangePlottable(QCPAxis* keyAxis, QCPAxis* valueAxis, const TRangeSeries& series, const bool& stale)
    : QCPAbstractPlottable(keyAxis, valueAxis), m_series(series), m_stale(stale)
{
}

QCPRange RangePlottable::getKeyRange(bool& found, QCP::SignDomain) const
{
    found = false;  // the chart model decides the axes' ranges
    return {};
}

QCPRange RangePlottable::getValueRange(bool& found, QCP::SignDomain, const QCPRange&) const
{
    found = false;
    return {};
}

void RangePlottable::draw(QCPPainter* painter)
{
    // The stale check comes before any access to the series, so a series removed from the model is
    // never read.
    if (m_stale || !mKeyAxis || !mValueAxis) return;
    applyDefaultAntialiasingHint(painter);
    // This overrides the default hint set on the line before, so all range and interval shapes are
    // drawn without antialiasing.
    painter->setAntialiasing(false);
    for (int i = 0; i < m_series.count(); ++i) drawPoint(*painter, i);
}

void RangePlottable::drawPoint(QPainter& p, int i) const
{
    const TRangeSeries& s = m_series;
    const bool vertical = s.DrawVertical;
    // Values run along X for a horizontal series, categories along Y.
    auto valuePixel = [&](double v) {
        // The key axis maps categories when the series is vertical and the value axis maps them
        // otherwise; this lambda uses the other axis for values.
        return std::lround(vertical ? mValueAxis->coordToPixel(v) : mKeyAxis->coordToPixel(v));
    };
    const double category = s.CategoryValues()[size_t(i)];
    const double cPix = vertical ? mKeyAxis->coordToPixel(category) : mValueAxis->coordToPixel(category);
    // A category that maps to a non-finite pixel skips the whole point, including its mean.
    if (!std::isfinite(cPix)) return;
    const int c = int(std::lround(cPix));
    const int mean = int(valuePixel(s.MeanValues()[size_t(i)]));
    const int upper = int(valuePixel(s.UpperConfidenceIntervalValues()[size_t(i)]));
    const int lower = int(valuePixel(s.LowConfidenceIntervalValues()[size_t(i)]));
    const int high = int(valuePixel(s.HighRangeValues()[size_t(i)]));
    const int low = int(valuePixel(s.LowRangeValues()[size_t(i)]));
    // Odd widths put the extra pixel on the right: width 10 gives 5 and 5, width 7 gives 3 on the
    // left and 4 on the right.
    const int hl = s.BarWidth / 2;
    const int hr = s.BarWidth - hl;
    const QColor pointColor = s.markerFill(i);
    const QColor rangeColor = s.RangeColor(i);
    const QColor intervalColor = s.IntervalColor(i);
    // A rectangle covering x1..x2-1 and y1..y2-1, whichever way the corners are given.
    auto box = [](int x1, int y1, int x2, int y2) {
        // Example: box(10, 50, 20, 30) gives the rectangle from (10, 30) to (19, 49).
        return QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2) - 1, std::max(y1, y2) - 1));
    };

    // The bar style applies only to vertical series; a horizontal bar-style series is drawn by the
    // line-graph branch.
    if (s.RangeStyle == TRangeStyle::rsBarGraph && vertical) {
        if (s.ShowRange) {
            p.setPen(QPen(rangeColor, 1));
            p.drawLine(c, high, c, low);
        }
        if (s.ShowConfidenceIntervals) {
            int top = std::min(upper, lower), bottom = std::max(upper, lower);
            // Example: upper and lower both at pixel 120 give a box spanning 120..121 instead of
            // nothing.
            if (top == bottom) ++bottom;  // keep a flat interval visible
            if (s.lineStyle == LineStyle::Clear) --top;
            p.setPen(QPen(intervalColor, 1));
            p.setBrush(pointColor);
            // The pen outlines the box in the interval colour and the brush fills it with the
            // point colour. The box spans c - hl to c + hr + 1.
            p.drawRect(QRect(QPoint(c - hl, top), QPoint(c + hr + 1, bottom)));
        }
    } else {
        if (s.ShowRange) {
            const QRect r = vertical ? box(c - hl, high, c + hr, low) : box(high, c - hl, low, c + hr);
            // fillRect paints the range bar with no outline, and the interval is then drawn over
            // it.
            p.fillRect(r, rangeColor);
        }
        if (s.ShowConfidenceIntervals) {
            p.setPen(QPen(intervalColor, 1));
            if (vertical) {
                p.drawLine(c, upper, c, lower);
                p.drawLine(c - hl, upper, c + hr, upper);
                p.drawLine(c - hl, lower, c + hr, lower);
            } else {
                p.drawLine(upper, c, lower, c);
                p.drawLine(upper, c - hl, upper, c + hr);
                p.drawLine(lower, c - hl, lower, c + hr);
            }
        }
    }
    // The mean last, on top of range and interval.
    if (s.ShowMean && s.markerVisible) {
        // The marker position follows the same axis swap as the category, and the marker is drawn
        // only when the series' own marker is visible.
        const QPointF at = vertical ? QPointF(c, mean) : QPointF(mean, c);
        DrawMarker(p, s.pointStyle(i), at, s.markerHorizSize, s.markerVertSize, pointColor);
    }
}

}  // namespace quillon
