/*
 * Turns a mouse position into status-bar text and zooms the axes about the cursor. PointReadout
 * tries three cases in order: a series point found by the view, then a legend that hides entries,
 * then the plain plot area read through the axes. Outside all three it returns an empty string.
 * ZoomAbout rescales the bottom, left and, when used, right axes while holding a ChartUpdate on
 * the model.
 */
#include "chart/ChartReading.h"

#include <cmath>

#include "chart/ChartModel.h"
#include "chart/ChartView.h"
#include "common/NumberText.h"

namespace quillon {

namespace {

QString Number(double v)
{
    // The free cursor gets six significant digits, while series values keep their stored precision
    // through valueText.
    return QString::fromStdString(FloatToStrGeneral(v, 6));
}

// An x value as the bottom axis shows it: a date, a time in the unit shown,
// or the value as stored.
QString XText(const ChartModel& chart, const ChartSeries& series, double x)
{
    const TimeAxisSettings& time = chart.bottomAxis().time;
    return time.active() ? TimeText(time, x) : series.xValueText(x);
}

void ZoomAxis(ChartAxis& axis, double pixel, double factor)
{
    // A zero pixel span or a zero value range gives nothing to scale about, so the axis is left as
    // it is.
    if (axis.pixelStart == axis.pixelEnd || axis.minimum == axis.maximum) return;
    const double at = axis.calcPosPoint(pixel);
    // Log axes scale in decades: with min 1, max 1000, cursor at 10 and factor 0.5, the range
    // becomes 10^0.5 (about 3.16) to 10^2 (100).
    if (axis.logarithmic && axis.minimum > 0 && at > 0) {
        const double lo = std::log10(axis.minimum), hi = std::log10(axis.maximum), c = std::log10(at);
        axis.setMinMax(std::pow(10.0, c - (c - lo) * factor), std::pow(10.0, c + (hi - c) * factor));
    } else {
        // The value under the cursor stays in place: with min 0, max 100, the cursor at 40 and
        // factor 0.5, the range becomes 20 to 70.
        axis.setMinMax(at - (at - axis.minimum) * factor, at + (axis.maximum - at) * factor);
    }
}

}  // namespace

QString PointReadout(const ChartView& view, const ChartModel& chart, QPoint pixel)
{
    ChartSeries* series = nullptr;
    int index = -1;
    if (view.pointAt(pixel, series, index)) {
        // An untitled series is named by its 1-based position in the chart.
        QString name =
            series->title.isEmpty() ? QStringLiteral("Series %1").arg(chart.indexOf(*series) + 1) : series->title;
        // A bar reports only its value, with no x, followed by its label when it has one.
        if (series->kind() == SeriesKind::Bar) {
            QString text = name + QStringLiteral(": ") + series->valueText(series->yValue(index));
            if (!series->label(index).isEmpty()) text += QStringLiteral(" (%1)").arg(series->label(index));
            return text;
        }
        QString text =
            QStringLiteral("%1: x = %2, y = %3")
                .arg(name, XText(chart, *series, series->xValue(index)), series->valueText(series->yValue(index)));
        if (!series->label(index).isEmpty()) text += QStringLiteral(" (%1)").arg(series->label(index));
        return text;
    }
    // Over a legend flagged as holding more entries than it draws, the readout lists the hidden
    // ones.
    if (chart.legendMore && chart.legendRect.contains(pixel))
        return QStringLiteral("The legend shows %1 of %2 entries; the others: %3")
            .arg(chart.legendDrawn)
            .arg(chart.legendTotal)
            .arg(chart.legendHidden.join(QStringLiteral(", ")));
    if (!chart.plotRect.contains(pixel)) return {};
    const double x = chart.bottomAxis().calcPosPoint(pixel.x());
    const TimeAxisSettings& time = chart.bottomAxis().time;
    return QStringLiteral("x = %1, y = %2")
        .arg(time.active() ? TimeText(time, x) : Number(x), Number(chart.leftAxis().calcPosPoint(pixel.y())));
}

void ZoomAbout(ChartModel& chart, QPoint pixel, double factor)
{
    // Writing !(factor > 0) also rejects NaN, not only zero and negative factors.
    if (!(factor > 0) || !chart.plotRect.contains(pixel)) return;
    ChartUpdate update(chart);
    ZoomAxis(chart.bottomAxis(), pixel.x(), factor);
    ZoomAxis(chart.leftAxis(), pixel.y(), factor);
    // The right axis follows the same pixel row as the left, and only when some series uses it.
    if (chart.axisUsed(AxisId::Right)) ZoomAxis(chart.rightAxis(), pixel.y(), factor);
}

}  // namespace quillon
