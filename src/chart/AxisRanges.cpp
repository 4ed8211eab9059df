#include "chart/AxisRanges.h"

#include <algorithm>
#include <cmath>

#include "chart/RangeSeries.h"

namespace quillon {

namespace {

bool OnVertical(const ChartSeries& s, AxisId id)
{
    return s.onRightAxis() == (id == AxisId::Right);
}

// Smallest positive value along an axis, for logarithmic axes.
bool SmallestPositive(const ChartModel& m, AxisId id, double& out)
{
    bool found = false;
    for (int i = 0; i < m.seriesCount(); ++i) {
        const ChartSeries& s = m.series(i);
        if (!s.active) continue;
        if (id != AxisId::Bottom && !OnVertical(s, id)) continue;
        const std::vector<double>& v = id == AxisId::Bottom ? s.xValues() : s.yValues();
        for (size_t k = 0; k < v.size(); ++k) {
            const double d = v[k];
            if (!(d > 0) || ValuesToIgnore::IsFlag(d) || (id != AxisId::Bottom && s.ignored(int(k)))) continue;
            if (!found || d < out) {
                out = d;
                found = true;
            }
        }
    }
    return found;
}

// Whether the automatic end of an axis at zero is where bars stand: it stays
// at the frame.
bool BarsStandOnZero(const ChartModel& m, AxisId id)
{
    if (id == AxisId::Bottom) return false;
    for (int i = 0; i < m.seriesCount(); ++i) {
        const ChartSeries& s = m.series(i);
        if (s.active && OnVertical(s, id) && (s.kind() == SeriesKind::Bar || s.kind() == SeriesKind::Histogram))
            return true;
    }
    return false;
}

bool HoldsCategories(const ChartModel& m, AxisId id)
{
    if (id != AxisId::Bottom) return false;
    for (int i = 0; i < m.seriesCount(); ++i) {
        const ChartSeries& s = m.series(i);
        if (!s.active) continue;
        if (s.kind() == SeriesKind::Bar) return true;
        if (s.kind() == SeriesKind::Range && static_cast<const TRangeSeries&>(s).DrawVertical) return true;
    }
    return false;
}

// The share of an axis's length kept free at each automatic end, so that
// nothing drawn at the data's extremes touches the frame.
constexpr double kEndMargin = 0.03;

}  // namespace

// Whether a line's markers can be told apart: fewer points in the shown
// range than the frame width holds three marker widths.
bool MarkersFit(const ChartModel& m, const ChartSeries& s, double plotW)
{
    const ChartAxis& bottom = m.bottomAxis();
    const std::vector<double>& xs = s.xValues();
    size_t shown = xs.size();
    if (!(bottom.automatic || (bottom.automaticMinimum && bottom.automaticMaximum)) &&
        bottom.minimum < bottom.maximum) {
        if (std::is_sorted(xs.begin(), xs.end()))
            shown = size_t(std::upper_bound(xs.begin(), xs.end(), bottom.maximum) -
                           std::lower_bound(xs.begin(), xs.end(), bottom.minimum));
        else
            shown = size_t(std::count_if(xs.begin(), xs.end(),
                                         [&](double x) { return x >= bottom.minimum && x <= bottom.maximum; }));
    }
    const double markerWidth = std::max(2, 2 * s.markerHorizSize);
    return double(shown) < plotW / (3 * markerWidth);
}

AxisRange ShownRange(ChartModel& model, ChartAxis& a, double length, double pad)
{
    AxisRange ext;
    bool found = model.dataExtent(a.id(), ext);
    if (!found) ext = {0, 1};
    const bool log = a.logarithmic;
    if (log && ext.minimum <= 0) {
        double positive = 0;
        if (SmallestPositive(model, a.id(), positive))
            ext.minimum = positive;
        else
            ext = {1, 10};
        if (ext.maximum < ext.minimum) ext.maximum = ext.minimum * 10;
    }
    const bool autoMin = a.automatic || a.automaticMinimum;
    const bool autoMax = a.automatic || a.automaticMaximum;
    double lo = autoMin ? ext.minimum : a.minimum;
    double hi = autoMax ? ext.maximum : a.maximum;
    if (log) {
        if (lo <= 0) lo = hi > 0 ? hi / 1000 : 1;
        if (hi <= 0) hi = lo * 10;
    }
    if (lo > hi) std::swap(lo, hi);
    if (lo == hi) {
        if (log) {
            lo /= 2;
            hi *= 2;
        } else {
            const double d = lo == 0 ? 1 : std::fabs(lo) * 0.1;
            lo -= d;
            hi += d;
        }
    } else if (found && length > 8) {
        // Each automatic end keeps a few percent of the length free, and at
        // least the room of the largest marker; bars keep their zero at the
        // frame.
        const bool bars = !log && BarsStandOnZero(model, a.id());
        // Categories (bars, range bars) already stand half a category in.
        const double share = HoldsCategories(model, a.id()) ? 0 : kEndMargin;
        const double room = std::min(std::max(pad, share * length), length / 4);
        auto to = [log](double v) { return log ? std::log10(v) : v; };
        auto from = [log](double t) { return log ? std::pow(10.0, t) : t; };
        const double t0 = to(lo), t1 = to(hi);
        const bool padLo = autoMin && !(bars && lo == 0);
        const bool padHi = autoMax && !(bars && hi == 0);
        const double per = (t1 - t0) / (length - (padLo ? room : 0) - (padHi ? room : 0));
        if (padLo) lo = from(t0 - room * per);
        if (padHi) hi = from(t1 + room * per);
    }
    // The model reads back what is shown (pixel <-> value, pan, zoom).
    a.minimum = lo;
    a.maximum = hi;
    return {lo, hi};
}

}  // namespace quillon
