/*
 * Implements the chart model: axes with fixed or automatic ends and value-pixel conversion, an
 * owned series list with process-wide handles, bar slot and stack geometry, the data extents
 * automatic axes fit to, batched change notification and zoom. Axis setters notify their owning
 * model. The model defers notification while an update is open and sends it at the outermost
 * endUpdate. Removal listeners are told at once, before a series leaves the list. zoomRect saves
 * all three axes at the first zoom, and undoZoom writes them back.
 */
#include "chart/ChartModel.h"

#include <algorithm>
#include <cmath>

#include "chart/ChartStyles.h"
#include "chart/RangeSeries.h"
#include "common/Errors.h"

namespace quillon {

// ---------------------------------------------------------------------------
// Axis

ChartAxis::ChartAxis(AxisId id) : m_id(id)
{
    labelFont = QFont(QStringLiteral("Liberation Serif"), 10);
    titleFont = QFont(QStringLiteral("Liberation Serif"), 10);
}

void ChartAxis::notify()
{
    // An axis with no owner set changes without telling anyone.
    if (m_owner) m_owner->notifyChanged();
}

void ChartAxis::setMinMax(double min, double max)
{
    // Swapping keeps minimum at or below maximum: setMinMax(5, 2) shows 2..5. Both ends become
    // fixed.
    if (min > max) std::swap(min, max);
    minimum = min;
    maximum = max;
    automatic = false;
    automaticMinimum = false;
    automaticMaximum = false;
    notify();
}

void ChartAxis::setMinimum(double min)
{
    // The maximum follows when the new minimum passes it.
    if (automatic) {
        // When leaving fully automatic mode, the maximum is marked as individually automatic, so
        // only the minimum becomes fixed.
        automatic = false;
        automaticMaximum = true;
    }
    minimum = min;
    if (maximum < min) maximum = min;
    automaticMinimum = false;
    notify();
}

void ChartAxis::setMaximum(double max)
{
    if (automatic) {
        automatic = false;
        automaticMinimum = true;
    }
    maximum = max;
    // The minimum is pulled down to a smaller new maximum. For example, minimum 10 followed by
    // setMaximum(4) gives 4..4.
    if (minimum > max) minimum = max;
    automaticMaximum = false;
    notify();
}

void ChartAxis::setAutomatic()
{
    automatic = true;
    automaticMinimum = true;
    automaticMaximum = true;
    notify();
}

void ChartAxis::scroll(double offset)
{
    // Goes through setMinMax, so any automatic flags are cleared and both ends stay fixed.
    setMinMax(minimum + offset, maximum + offset);
}

double ChartAxis::calcPosValue(double value) const
{
    // When both ends are equal, every value maps to pixelStart, which avoids dividing by zero.
    if (maximum == minimum) return pixelStart;
    double t;
    // The log scale applies only when both ends are positive; otherwise the axis is linear even
    // when logarithmic is set. With 1..100, the value 10 gives t = 0.5, and values at or below
    // zero map to pixelStart.
    if (logarithmic && minimum > 0 && maximum > 0) {
        if (value <= 0) return pixelStart;
        t = (std::log10(value) - std::log10(minimum)) / (std::log10(maximum) - std::log10(minimum));
    } else {
        t = (value - minimum) / (maximum - minimum);
    }
    // Interpolates between the pixel ends. Example: start 300, end 100 and t 0.5 give 200.
    return pixelStart + t * (pixelEnd - pixelStart);
}

double ChartAxis::calcPosPoint(double pixel) const
{
    // This is the inverse of calcPosValue. A zero-length pixel span returns the minimum.
    if (pixelEnd == pixelStart) return minimum;
    const double t = (pixel - pixelStart) / (pixelEnd - pixelStart);
    if (logarithmic && minimum > 0 && maximum > 0) {
        const double lmin = std::log10(minimum), lmax = std::log10(maximum);
        // Interpolates the exponents. With 1..100 and t 0.5, the result is 10^1 = 10.
        return std::pow(10.0, lmin + t * (lmax - lmin));
    }
    return minimum + t * (maximum - minimum);
}

// ---------------------------------------------------------------------------
// Chart

ChartModel::ChartModel()
{
    // Setting the owner lets each axis setter notify this model.
    m_left.setOwner(this);
    m_right.setOwner(this);
    m_bottom.setOwner(this);
    titleFont = QFont(QStringLiteral("Liberation Serif"), 12);
    m_legend.font = QFont(QStringLiteral("Liberation Serif"), 10);
    m_top.setOwner(this);
    // The top axis starts without inner ticks.
    m_top.ticksInner = false;
}

ChartModel::~ChartModel()
{
    // Series outlive no chart; listeners are gone by now.
    m_listeners.clear();
    m_removalListeners.clear();
}

ChartAxis& ChartModel::axis(AxisId id)
{
    switch (id) {
        case AxisId::Left:
            return m_left;
        case AxisId::Right:
            return m_right;
        // Any id other than Left or Right returns the bottom axis, so the top axis is reachable
        // only through topAxis().
        default:
            return m_bottom;
    }
}

const ChartAxis& ChartModel::axis(AxisId id) const
{
    // The const overload reuses the non-const one, which only picks a member and changes nothing.
    return const_cast<ChartModel*>(this)->axis(id);
}

void ChartModel::clearTitle()
{
    titleLines.clear();
    notifyChanged();
}

void ChartModel::addTitle(const QString& line)
{
    titleLines << line;
    notifyChanged();
}

QColor ChartModel::DefaultSeriesColor(int n)
{
    return SeriesColor(n);
}

void ChartModel::adopt(std::unique_ptr<ChartSeries> series)
{
    QUILLON_CHECK(series != nullptr);
    series->setChart(this);
    // Handles are unique in the process: one of another chart finds nothing here.
    static SeriesHandle lastHandle = 0;
    // Incrementing first makes the first handle 1, so 0 is never handed out and can stand for no
    // series.
    m_byHandle.emplace(++lastHandle, series.get());
    m_handles.emplace(series.get(), lastHandle);
    m_series.push_back(std::move(series));
    notifyChanged();
}

SeriesHandle ChartModel::handleOf(const ChartSeries& series) const
{
    const auto it = m_handles.find(&series);
    return it == m_handles.end() ? 0 : it->second;
}

ChartSeries* ChartModel::find(SeriesHandle handle)
{
    const auto it = m_byHandle.find(handle);
    return it == m_byHandle.end() ? nullptr : it->second;
}

const ChartSeries* ChartModel::find(SeriesHandle handle) const
{
    return const_cast<ChartModel*>(this)->find(handle);
}

int ChartModel::indexOf(const ChartSeries& series) const
{
    for (size_t i = 0; i < m_series.size(); ++i)
        if (m_series[i].get() == &series) return int(i);
    return -1;
}

void ChartModel::moveSeries(const ChartSeries& series, int index)
{
    const int from = indexOf(series);
    // A series not in the list throws, reporting index -1.
    if (from < 0) throw EListError("List index out of bounds (" + std::to_string(from) + ")");
    // The target index is clamped. With 3 series, index 10 becomes 2 and -1 becomes 0; after the
    // erase, that position is still valid for insert.
    index = std::clamp(index, 0, seriesCount() - 1);
    auto item = std::move(m_series[size_t(from)]);
    m_series.erase(m_series.begin() + from);
    m_series.insert(m_series.begin() + index, std::move(item));
    notifyChanged();
}

void ChartModel::removeSeries(const ChartSeries& series)
{
    const int i = indexOf(series);
    if (i < 0) return;
    // Clears the legend's values series before the series goes away, so the legend keeps no
    // pointer to it.
    if (m_legend.valuesSeries == &series) m_legend.valuesSeries = nullptr;
    // Removal listeners run while the series is still listed and its handle still resolves.
    seriesRemoved();
    if (const auto h = m_handles.find(&series); h != m_handles.end()) {
        m_byHandle.erase(h->second);
        m_handles.erase(h);
    }
    m_series.erase(m_series.begin() + i);
    notifyChanged();
}

void ChartModel::removeAllSeries()
{
    m_legend.valuesSeries = nullptr;
    // Removal listeners are told only when there was something to remove.
    if (!m_series.empty()) seriesRemoved();
    m_byHandle.clear();
    m_handles.clear();
    m_series.clear();
    notifyChanged();
}

ChartSeries& ChartModel::series(int index)
{
    if (index < 0 || index >= seriesCount())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return *m_series[size_t(index)];
}

const ChartSeries& ChartModel::series(int index) const
{
    return const_cast<ChartModel*>(this)->series(index);
}

static bool OnAxis(const ChartSeries& s, AxisId id)
{
    // An inactive series is on no axis. Every active series is on the bottom axis.
    if (!s.active) return false;
    switch (id) {
        case AxisId::Bottom:
            return true;
        case AxisId::Left:
            return !s.onRightAxis();
        case AxisId::Right:
            return s.onRightAxis();
    }
    return false;
}

bool ChartModel::axisUsed(AxisId id) const
{
    for (const auto& s : m_series)
        if (OnAxis(*s, id)) return true;
    return false;
}

ChartModel::BarSlot ChartModel::barSlot(const ChartSeries& bars) const
{
    // Slots: each side-by-side series has its own, stacked series share
    // their stack group's, an overlapping series fills the category alone.
    std::vector<int> groups;  // stack group per slot, or -1 for a side series
    // Trace: a side series A, stacked B and C in group 1, then side series D give groups [-1, 1,
    // -3]. A takes slot 0, B and C share slot 1, and D takes slot 2.
    int mine = -1;
    for (const auto& s : m_series) {
        // Inactive bars and bars with multiBar None take no slot. If the series asked about is one
        // of them, it gets the full width at offset 0.
        if (s->kind() != SeriesKind::Bar || !s->active || s->multiBar == BarMultiple::None) continue;
        int slot = -1;
        if (s->multiBar == BarMultiple::Stacked) {
            for (size_t g = 0; g < groups.size(); ++g)
                if (groups[g] == s->stackGroup) slot = int(g);
            if (slot < 0) {
                groups.push_back(s->stackGroup);
                slot = int(groups.size()) - 1;
            }
        } else {
            groups.push_back(-1 - int(groups.size()));  // never matches a stack group
            slot = int(groups.size()) - 1;
        }
        if (s.get() == &bars) mine = slot;
    }
    BarSlot result;
    const double total = bars.barWidthPercent / 100.0;
    // The full width at offset 0 is used when this series has no slot or only one slot exists.
    if (mine < 0 || groups.size() <= 1) {
        result.width = total;
        return result;
    }
    const double n = double(groups.size());
    result.width = total / n;
    // Slots are centred on the category. With 3 slots and barWidthPercent 70, each width is
    // 0.2333, and the offsets are -0.2333, 0 and +0.2333.
    result.offset = (mine - (n - 1) / 2) * result.width;
    return result;
}

double ChartModel::barBase(const ChartSeries& bars, int index) const
{
    // Bars that are not stacked always start at zero.
    if (bars.multiBar != BarMultiple::Stacked) return 0;
    double base = 0;
    for (const auto& s : m_series) {
        // Only series earlier in the list stack below this one, in the same group and on the same
        // vertical axis. Example: values 2 and 3 below it give a base of 5.
        if (s.get() == &bars) break;
        if (s->kind() != SeriesKind::Bar || !s->active || s->multiBar != BarMultiple::Stacked ||
            s->stackGroup != bars.stackGroup || s->verticalAxis != bars.verticalAxis)
            continue;
        // A shorter series or an ignored value at this index adds nothing to the base.
        if (index < s->count() && !s->ignored(index)) base += s->yValue(index);
    }
    return base;
}

bool ChartModel::dataExtent(AxisId id, AxisRange& range) const
{
    bool found = false;
    // The first extent found replaces the range; later ones widen it.
    auto widen = [&](double lo, double hi) {
        if (!found) {
            range = {lo, hi};
            found = true;
        } else {
            range.minimum = std::min(range.minimum, lo);
            range.maximum = std::max(range.maximum, hi);
        }
    };
    // A vertical axis fits the points of the bottom axis's fixed range only
    // (the last N items of a list, a span typed in).
    const ChartAxis& bottom = m_bottom;
    // Windowed fitting applies only to vertical axes, and only while the bottom axis has both ends
    // fixed, a positive span and a linear scale.
    const bool window = id != AxisId::Bottom &&
                        !(bottom.automatic || (bottom.automaticMinimum && bottom.automaticMaximum)) &&
                        bottom.minimum < bottom.maximum && !bottom.logarithmic;
    auto shown = [&](const ChartSeries& s, int i, double reach) {
        if (!window) return true;
        const double x = s.xValue(i);
        // reach lets a point count when it lies within reach of the shown span. Bars use 0.5, so a
        // category half outside still counts.
        return x + reach >= bottom.minimum && x - reach <= bottom.maximum;
    };
    for (const auto& s : m_series) {
        if (!OnAxis(*s, id) || s->count() == 0) continue;
        // A horizontal range series has its values along X and categories along Y.
        double lo = 0, hi = 0;
        const bool alongX = id == AxisId::Bottom;
        if (s->kind() == SeriesKind::Bar) {
            if (alongX) {
                // Categories are padded by half a category on each side, so the outer bars are not
                // cut by the frame.
                if (s->xExtent(lo, hi)) widen(lo - 0.5, hi + 0.5);
            } else {
                double blo = 0, bhi = 0;
                // blo and bhi start at 0, so the extent always includes zero. Bars of 3 and 7 give
                // 0..7, and -2 and 5 give -2..5. Even with no bar counted, the range 0..0 is still
                // added.
                for (int i = 0; i < s->count(); ++i) {
                    if (s->ignored(i) || !shown(*s, i, 0.5)) continue;
                    const double base = barBase(*s, i), top = base + s->yValue(i);
                    if (!std::isfinite(top)) continue;
                    blo = std::min({blo, base, top});
                    bhi = std::max({bhi, base, top});
                }
                widen(blo, bhi);
            }
            continue;
        }
        bool ok = false;
        // Only line and point series are fitted to the window; other kinds use their full extent.
        if (window && (s->kind() == SeriesKind::Line || s->kind() == SeriesKind::Point)) {
            for (int i = 0; i < s->count(); ++i) {
                if (s->ignored(i) || !shown(*s, i, 0)) continue;
                const double y = s->yValue(i);
                lo = ok ? std::min(lo, y) : y;
                hi = ok ? std::max(hi, y) : y;
                ok = true;
            }
        } else {
            // A series whose extent call returns false adds nothing to the range.
            ok = alongX ? s->xExtent(lo, hi) : s->yExtent(lo, hi);
        }
        // Categories of a vertical range series stand half a category from the frame, as bars do.
        if (ok && alongX && s->kind() == SeriesKind::Range) {
            if (const auto* r = dynamic_cast<const TRangeSeries*>(s.get()); r && r->DrawVertical) {
                lo -= 0.5;
                hi += 0.5;
            }
        }
        // Histogram bins stand on zero.
        if (ok && !alongX && s->kind() == SeriesKind::Histogram) {
            // Example: bins from 3 to 9 widen to 0..9.
            lo = std::min(lo, 0.0);
            hi = std::max(hi, 0.0);
        }
        if (ok) widen(lo, hi);
    }
    return found;
}

// ---------------------------------------------------------------------------
// Updates

void ChartModel::beginUpdate()
{
    ++m_updateDepth;
}

void ChartModel::endUpdate()
{
    // Extra endUpdate calls never take the depth below zero. A notification is sent only when
    // something changed during the update.
    if (m_updateDepth > 0) --m_updateDepth;
    if (m_updateDepth == 0 && m_pending) notifyChanged();
}

void ChartModel::repaint()
{
    notifyChanged();
}

void ChartModel::notifyChanged()
{
    // Inside an update, a change is only marked as pending.
    if (m_updateDepth > 0) {
        m_pending = true;
        return;
    }
    m_pending = false;
    // A listener may unsubscribe while being told.
    auto listeners = m_listeners;
    for (auto& [id, fn] : listeners)
        if (fn) fn();
}

int ChartModel::subscribe(std::function<void()> listener)
{
    // Both listener lists draw ids from one counter, so unsubscribe can remove an id from
    // whichever list holds it.
    m_listeners.emplace_back(m_nextListener, std::move(listener));
    return m_nextListener++;
}

void ChartModel::unsubscribe(int id)
{
    std::erase_if(m_listeners, [id](const auto& l) { return l.first == id; });
    std::erase_if(m_removalListeners, [id](const auto& l) { return l.first == id; });
}

int ChartModel::subscribeRemovals(std::function<void()> listener)
{
    m_removalListeners.emplace_back(m_nextListener, std::move(listener));
    return m_nextListener++;
}

void ChartModel::seriesRemoved()
{
    // Unlike notifyChanged, this ignores the update depth and calls the listeners at once.
    auto listeners = m_removalListeners;
    for (auto& [id, fn] : listeners)
        if (fn) fn();
}

// ---------------------------------------------------------------------------
// Zoom

void ChartModel::zoomRect(const QRect& pixels)
{
    const QRect r = pixels.normalized();
    // A rectangle narrower or shorter than 2 pixels, such as a plain click, changes nothing.
    if (r.width() < 2 || r.height() < 2) return;
    // Saving only at the first zoom lets undoZoom return to the pre-zoom state after several
    // zooms. Indices 0 to 2 are Left, Right and Bottom.
    if (!m_zoomed) {
        for (int i = 0; i < 3; ++i) {
            const ChartAxis& a = axis(AxisId(i));
            m_saved[i] = {a.automatic, a.automaticMinimum, a.automaticMaximum, a.minimum, a.maximum};
        }
        m_zoomed = true;
    }
    // Groups the setMinMax calls below into one notification when the scope ends.
    ChartUpdate update(*this);
    ChartAxis& b = m_bottom;
    b.setMinMax(b.calcPosPoint(r.left()), b.calcPosPoint(r.right()));
    for (ChartAxis* v : {&m_left, &m_right}) {
        // Skips a vertical axis with no laid-out pixel span, and the right axis while no series
        // uses it.
        if (v->pixelStart == v->pixelEnd || (v == &m_right && !axisUsed(AxisId::Right))) continue;
        // Pixels grow downwards, values upwards.
        v->setMinMax(v->calcPosPoint(r.bottom()), v->calcPosPoint(r.top()));
    }
}

void ChartModel::undoZoom()
{
    if (m_zoomed) {
        for (int i = 0; i < 3; ++i) {
            ChartAxis& a = axis(AxisId(i));
            const SavedAxis& s = m_saved[i];
            // The fields are written directly, bypassing the setters, and are followed by a single
            // notification.
            a.automatic = s.automatic;
            a.automaticMinimum = s.automaticMinimum;
            a.automaticMaximum = s.automaticMaximum;
            a.minimum = s.minimum;
            a.maximum = s.maximum;
        }
        m_zoomed = false;
    }
    // The chart is notified even when there was no zoom to undo.
    notifyChanged();
}

void ChartModel::resetAxes()
{
    ChartUpdate update(*this);
    // The saved zoom state is dropped rather than restored. The top axis is left as it is.
    m_zoomed = false;
    for (ChartAxis* a : {&m_left, &m_right, &m_bottom}) a->setAutomatic();
}

void ChartModel::clickSeries(ChartSeries& series, int index, const ChartMouse& mouse)
{
    // The series' own handler runs first, then the chart-wide one; either is skipped when unset.
    if (series.onClick) series.onClick(index, mouse);
    if (onClickSeries) onClickSeries(series, index, mouse);
}

}  // namespace quillon
