// What a chart drew at its last layout, as JSON: the axes with their shown
// range and tick labels, the plot frame, the legend, and per series how many
// points were drawn, how many stand wholly inside the frame and how many
// were left out as values to ignore. Tests and outside checks read it.

#include <qcustomplot.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cmath>

#include "chart/ChartView.h"
#include "chart/ChartViewParts.h"
#include "chart/RangeSeries.h"

namespace quillon {

namespace {

// Maps an axis to its name in the report; any id other than Left or Right gives "bottom".
const char* SideName(AxisId id)
{
    switch (id) {
        case AxisId::Left:
            return "left";
        case AxisId::Right:
            return "right";
        default:
            return "bottom";
    }
}

// The pixel box a point occupies as drawn, or an empty box when it has none.
QRectF PointBox(const ChartModel& m, const ChartSeries& s, int i, const QCPAxis* key, const QCPAxis* value,
                bool markers)
{
    // The point's own pixel centre. Bars and vertical range series instead compute their box from
    // their own ends.
    const double x = key->coordToPixel(s.xValue(i));
    const double y = value->coordToPixel(s.yValue(i));
    switch (s.kind()) {
        // A bar spans its slot's width around the category, shifted by the slot offset, from its
        // stack base to base plus value. For x 2, slot offset -0.175 and width 0.35, the centre is
        // 1.825 and the bar runs from 1.65 to 2.0. normalized() puts the corners in order for
        // negative values and for pixels that grow downwards.
        case SeriesKind::Bar: {
            const ChartModel::BarSlot slot = m.barSlot(s);
            const double base = m.barBase(s, i);
            const double cx = s.xValue(i) + slot.offset;
            return QRectF(QPointF(key->coordToPixel(cx - slot.width / 2), value->coordToPixel(base)),
                          QPointF(key->coordToPixel(cx + slot.width / 2), value->coordToPixel(base + s.yValue(i))))
                .normalized();
        }
        case SeriesKind::Bubble: {
            // The radius is in value units. Its pixel size is the distance between the pixels of y
            // and y + |radius|, which gives a square around the centre.
            const double r = std::fabs(value->coordToPixel(s.yValue(i) + std::fabs(s.radius(i))) - y);
            return QRectF(x - r, y - r, 2 * r, 2 * r);
        }
        case SeriesKind::Range: {
            const auto& r = static_cast<const TRangeSeries&>(s);
            const size_t k = size_t(i);
            double lo = s.yValue(i), hi = lo;
            // Indices past the end of an extra array and flagged ignore values are skipped. A
            // short or gappy array therefore leaves the box at the point's own value.
            auto widen = [&](const std::vector<double>& v) {
                if (k < v.size() && !ValuesToIgnore::IsFlag(v[k])) {
                    lo = std::min(lo, v[k]);
                    hi = std::max(hi, v[k]);
                }
            };
            if (r.DrawVertical) {
                if (r.ShowConfidenceIntervals) {
                    widen(r.UpperConfidenceIntervalValues());
                    widen(r.LowConfidenceIntervalValues());
                }
                if (r.ShowRange) {
                    widen(r.HighRangeValues());
                    widen(r.LowRangeValues());
                }
                // The box is as wide as the wider of half the bar width and the horizontal marker
                // size, so whichever is drawn wider is covered.
                const double half = std::max<double>(r.BarWidth / 2.0, s.markerHorizSize);
                return QRectF(QPointF(x - half, value->coordToPixel(hi)), QPointF(x + half, value->coordToPixel(lo)))
                    .normalized();
            }
            // For a horizontal range series, only the height takes the bar width into account.
            // Horizontally the box is just the marker, and no range values widen it.
            const double half = std::max<double>(r.BarWidth / 2.0, s.markerVertSize);
            return QRectF(x - s.markerHorizSize, y - half, 2 * s.markerHorizSize, 2 * half);
        }
        default:
            // Without markers, a line point occupies a zero-size box at its pixel. It counts as
            // inside when that pixel lies within the frame.
            if (!markers) return QRectF(x, y, 0, 0);
            return QRectF(x - s.markerHorizSize, y - s.markerVertSize, 2 * s.markerHorizSize, 2 * s.markerVertSize);
    }
}

}  // namespace

QJsonObject ChartView::drawnLayout() const
{
    QJsonObject out;
    QJsonArray axes;
    for (AxisId id : {AxisId::Left, AxisId::Right, AxisId::Bottom}) {
        // The right axis is reported only while an active series is drawn on it. Left and bottom
        // are always listed.
        if (id == AxisId::Right && !m_model.axisUsed(AxisId::Right)) continue;
        const ChartAxis& a = m_model.axis(id);
        const QCPAxis* drawn = m_axes[int(id)];
        QJsonArray ticks;
        // Tick labels come from the drawn axis, and only when the axis and its labels are visible;
        // otherwise the array stays empty.
        if (drawn && a.visible && a.labels)
            for (const QString& t : drawn->tickVectorLabels()) ticks.append(t);
        // The lines across the plot inside the shown range.
        QJsonArray lines;
        // Both ends of the axis range are inclusive. Lines outside it are left out even when
        // visible.
        if (a.linesVisible)
            for (const ChartAxis::Line& line : a.lines)
                if (line.value >= a.minimum && line.value <= a.maximum)
                    lines.append(QJsonObject{{"value", line.value}, {"label", line.label}});
        axes.append(QJsonObject{{"side", SideName(id)},
                                {"lines", lines},
                                {"title", a.visible ? TimeAxisTitle(a.title, a.time) : QString()},
                                {"time", a.time.active() ? a.time.unitText() : QStringLiteral("model")},
                                {"dates", a.time.active() && a.time.display == TimeDisplay::Dates},
                                {"min", a.minimum},
                                {"max", a.maximum},
                                {"log", a.logarithmic},
                                {"ticks", ticks}});
    }
    out["axes"] = axes;
    // The frame and legend come from the model's last layout, so the report describes the last
    // drawing, not model changes made since.
    const QRect frame = m_model.plotRect;
    out["frame"] =
        QJsonObject{{"left", frame.left()}, {"top", frame.top()}, {"width", frame.width()}, {"height", frame.height()}};
    const QRect legend = m_model.legendRect;
    out["legend"] =
        QJsonObject{{"drawn", m_model.legendDrawn}, {"total", m_model.legendTotal}, {"more", m_model.legendMore},
                    {"left", legend.left()},        {"top", legend.top()},          {"width", legend.width()},
                    {"height", legend.height()}};
    QJsonArray series;
    // A box on the frame's line still counts as inside.
    const QRectF inner = QRectF(frame).adjusted(-1, -1, 1, 1);
    for (int i = 0; i < m_model.seriesCount(); ++i) {
        const ChartSeries& s = m_model.series(i);
        const QCPAxis* key = nullptr;
        const QCPAxis* value = nullptr;
        // The last matching entry supplies the axes. A series with no entry still counts its
        // points, but none of them as inside.
        for (const auto& sa : m_decor->seriesAxes)
            if (sa.series == &s) {
                key = sa.key;
                value = sa.value;
            }
        // An inactive series never has markers. Active Point, Range and Bubble series always do.
        // Other kinds have them only when the view recorded them in m_markersShown.
        const bool markers = s.active && (s.kind() == SeriesKind::Point || s.kind() == SeriesKind::Range ||
                                          s.kind() == SeriesKind::Bubble || m_markersShown.count(&s) > 0);
        int points = 0, inside = 0, ignored = 0;
        for (int k = 0; k < s.count(); ++k) {
            // Ignored values are counted apart and add nothing to points or inside.
            if (s.ignored(k)) {
                ++ignored;
                continue;
            }
            ++points;
            if (!key || !value) continue;
            const QRectF box = PointBox(m_model, s, k, key, value, markers);
            // Huge or NaN values give a non-finite box, which never counts as inside.
            if (std::isfinite(box.left()) && std::isfinite(box.top()) && inner.contains(box.topLeft()) &&
                inner.contains(box.bottomRight()))
                ++inside;
        }
        series.append(QJsonObject{{"title", s.title},
                                  {"visible", s.active},
                                  {"axis", s.onRightAxis() ? "right" : "left"},
                                  {"kind", int(s.kind())},
                                  {"points", points},
                                  {"inside", inside},
                                  {"markers", markers},
                                  {"ignored", ignored}});
    }
    out["series"] = series;
    return out;
}

QByteArray ChartView::layoutJson(QSize size)
{
    // An empty size falls back to the export size.
    if (size.isEmpty()) size = exportSize();
    QJsonObject layout;
    // renderImage fills the layout as it draws. The image itself is not kept here, so the JSON
    // describes the layout at that size.
    renderImage(size, &layout);
    return QJsonDocument(layout).toJson(QJsonDocument::Indented);
}

}  // namespace quillon
