/*
 * Holds a series' points in parallel lists and stamps every change with a version number, so views
 * can reuse what they built. Each method that changes points ends in dataChanged. That takes a
 * fresh global version, makes it the rewrite version unless the change was an append, and notifies
 * the owning chart. The optional lists for labels, colours, radii and patterns stay empty until
 * first used, then are padded to the point count. Range series refuse the generic add and set
 * paths, and the extent methods leave out values to ignore.
 */
#include "chart/ChartSeries.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "chart/ChartModel.h"
#include "common/Errors.h"
#include "common/NumberText.h"

namespace quillon {

namespace {

// Versions are unique across all series: a view's copy of some series' points
// never passes for another's.
quint64 NextVersion()
{
    // The counter is atomic, so series built on different threads still get distinct numbers. The
    // first one handed out is 1.
    static std::atomic<quint64> counter{0};
    return ++counter;
}

}  // namespace

ChartSeries::ChartSeries(SeriesKind kind) : m_kind(kind)
{
    // A new series starts with both versions equal, so its empty state counts as a rewrite.
    m_version = m_rewriteVersion = NextVersion();
    // A line series shows its line, not its markers, until asked.
    if (kind == SeriesKind::Line) markerVisible = false;
    if (kind == SeriesKind::Bubble) markerStyle = MarkerStyle::Circle;
}

ChartSeries::~ChartSeries() = default;

void ChartSeries::dataChanged(bool appended)
{
    m_version = NextVersion();
    // An append keeps the old rewrite version, so a view may extend its copy; any other change
    // forces a full rebuild.
    if (!appended) m_rewriteVersion = m_version;
    changed();
}

void ChartSeries::changed()
{
    // A series not yet attached to a chart changes silently.
    if (m_chart) m_chart->notifyChanged();
}

int ChartSeries::append(double x, double y, const QString& label, const QColor& color)
{
    const size_t n = m_x.size();
    m_x.push_back(x);
    m_y.push_back(y);
    // Labels and colours are kept only once one is given; the lists then
    // grow in step with the values.
    if (!label.isEmpty() || !m_labels.empty()) {
        // Earlier points are padded with empty labels: a first label given at point 3 gives three
        // empty entries, then the label.
        m_labels.resize(n);
        m_labels.push_back(label);
    }
    if (color.isValid() || !m_colors.empty()) {
        m_colors.resize(n);
        m_colors.push_back(color);
    }
    dataChanged(true);
    // The returned number is the new point's index.
    return int(n);
}

// A range series keeps four more values and two colours per point: only its
// own add operations may append points.
static void RefuseRangeSeries(const ChartSeries& s)
{
    if (s.kind() == SeriesKind::Range)
        throw EListError("A range series takes points only with AddRange, AddInterval or AddXYInterval");
}

int ChartSeries::add(double y, const QString& label, const QColor& color)
{
    RefuseRangeSeries(*this);
    // Once any radius exists, a plain point gets radius 0, so the radii stay index-aligned with x.
    if (!m_radius.empty()) m_radius.push_back(0);
    // x is the index the point will take, so the third point gets x = 2.
    return append(double(m_x.size()), y, label, color);
}

int ChartSeries::addXY(double x, double y, const QString& label, const QColor& color)
{
    RefuseRangeSeries(*this);
    if (!m_radius.empty()) m_radius.push_back(0);
    return append(x, y, label, color);
}

int ChartSeries::addBubble(double x, double y, double r, const QString& label, const QColor& color)
{
    RefuseRangeSeries(*this);
    // Points added before the first bubble are padded with radius 0.
    if (m_radius.size() < m_x.size()) m_radius.resize(m_x.size());
    m_radius.push_back(r);
    return append(x, y, label, color);
}

void ChartSeries::clear()
{
    m_x.clear();
    m_y.clear();
    m_radius.clear();
    m_labels.clear();
    m_colors.clear();
    m_patterns.clear();
    dataChanged();
}

void ChartSeries::setPointPattern(int i, Qt::BrushStyle pattern)
{
    if (i < 0 || i >= count()) throw EListError("List index out of bounds (" + std::to_string(i) + ")");
    // On first use, every point gets the solid pattern, and then the given index is overwritten.
    if (m_patterns.size() < m_x.size()) m_patterns.resize(m_x.size(), Qt::SolidPattern);
    m_patterns[size_t(i)] = pattern;
    changed();
}

Qt::BrushStyle ChartSeries::pointPattern(int i) const
{
    // The size_t cast turns a negative i into a huge index, so it also falls back to solid.
    return size_t(i) < m_patterns.size() ? m_patterns[size_t(i)] : Qt::SolidPattern;
}

void ChartSeries::reserve(size_t n, bool labelled)
{
    m_x.reserve(n);
    m_y.reserve(n);
    if (labelled) m_labels.reserve(n);
}

void ChartSeries::setData(const std::vector<double>& x, const std::vector<double>& y)
{
    RefuseRangeSeries(*this);
    // assign() keeps the memory of the previous points.
    m_x.assign(x);
    // y is cut to x's length, then padded with zeros: 5 x values and 3 y values give the 3 values
    // plus two zeros.
    m_y.assign(y.begin(), y.begin() + std::ptrdiff_t(std::min(x.size(), y.size())));
    m_y.resize(m_x.size());
    m_radius.clear();
    m_labels.clear();
    m_colors.clear();
    dataChanged();
}

void ChartSeries::shareData(std::shared_ptr<std::vector<double>> x, std::vector<double>&& y,
                            std::shared_ptr<std::vector<QString>> labels)
{
    RefuseRangeSeries(*this);
    // A null x means no points.
    const size_t n = x ? x->size() : 0;
    if (labels && labels->size() != n)
        throw EListError("A series takes one label a point (" + std::to_string(labels->size()) + " labels for " +
                         std::to_string(n) + " points)");
    y.resize(n);
    // The x list is shared, not copied: SharedList copies only when a later write meets a list
    // still held by another series.
    m_x.share(std::move(x));
    m_y = std::move(y);
    m_labels.share(std::move(labels));
    m_radius.clear();
    m_colors.clear();
    dataChanged();
}

void ChartSeries::appendData(const double* x, const double* y, size_t n)
{
    RefuseRangeSeries(*this);
    if (n == 0) return;
    m_x.append(x, n);
    m_y.insert(m_y.end(), y, y + n);
    // New points get empty labels, invalid colours or zero radii in whichever optional lists are
    // already in use.
    if (!m_labels.empty()) m_labels.resize(m_x.size());
    if (!m_colors.empty()) m_colors.resize(m_x.size());
    if (!m_radius.empty()) m_radius.resize(m_x.size());
    dataChanged(true);
}

void ChartSeries::setPointColors(std::vector<QColor> colors)
{
    // The list is fitted to the point count; an empty list turns per-point colours off.
    if (!colors.empty()) colors.resize(m_x.size());
    m_colors = std::move(colors);
    dataChanged();
}

QColor ChartSeries::pointColor(int i) const
{
    if (!m_colors.empty()) {
        const QColor& c = m_colors.at(size_t(i));
        // A colour given with a point is its colour; the range series keeps
        // its series colour for the markers unless it colours each point.
        if (c.isValid() && (m_kind != SeriesKind::Range || colorEachPoint)) return c;
    }
    return color;
}

QColor ChartSeries::markerFill(int i) const
{
    // With no marker colour, the marker takes the point's drawing colour.
    if (!markerColor.isValid()) return pointColor(i);
    const bool ownColor = i >= 0 && size_t(i) < m_colors.size() && m_colors[size_t(i)].isValid() &&
                          (m_kind != SeriesKind::Range || colorEachPoint);
    return ownColor ? m_colors[size_t(i)] : markerColor;
}

QString ChartSeries::markText(int i) const
{
    QString text = label(i);
    // The label comes first, then the stored value text; the hook may rewrite the text or empty
    // it, which means no mark.
    if (text.isEmpty()) text = valueText(yValue(i));
    if (onGetMarkText) onGetMarkText(i, text);
    return text;
}

bool ChartSeries::hasLabels() const
{
    return std::any_of(m_labels.begin(), m_labels.end(), [](const QString& s) { return !s.isEmpty(); });
}

bool ValuesToIgnore::matches(double v) const
{
    // Flags always match, even when the user's list is disabled.
    if (IsFlag(v)) return true;
    if (!enabled) return false;
    // Flags printed from 4-byte reals ("-999.99") read back a little off.
    for (double f : values)
        if (std::fabs(v - f) <= 1e-6 * std::max(1.0, std::fabs(f))) return true;
    return false;
}

bool ChartSeries::ignored(int i) const
{
    const double y = m_y.at(size_t(i));
    // Without a chart, only the flag rule applies.
    return m_chart ? m_chart->ignore.matches(y) : ValuesToIgnore::IsFlag(y);
}

int ChartSeries::ignoredCount() const
{
    int n = 0;
    for (int i = 0; i < count(); ++i) n += ignored(i) ? 1 : 0;
    return n;
}

QString ChartSeries::valueText(double v) const
{
    return QString::fromStdString(StoredNumberText(v, realSize));
}

QString ChartSeries::xValueText(double v) const
{
    return QString::fromStdString(StoredNumberText(v, xRealSize));
}

void WidenExtent(const std::vector<double>& values, bool& found, double& min, double& max)
{
    for (double d : values) {
        // Flags, NaN included, neither set nor widen the extent.
        if (ValuesToIgnore::IsFlag(d)) continue;
        if (!found) {
            min = max = d;
            found = true;
        } else {
            min = std::min(min, d);
            max = std::max(max, d);
        }
    }
}

static bool MinMax(const std::vector<double>& v, double& min, double& max)
{
    bool found = false;
    WidenExtent(v, found, min, max);
    return found;
}

bool ChartSeries::xExtent(double& min, double& max) const
{
    if (!MinMax(m_x.values(), min, max)) return false;
    // Histogram bins widen the range by half a bin at each end: centres 1, 3, 5 give 0 to 6.
    if (m_kind == SeriesKind::Histogram && m_x.size() > 1) {
        // Bins reach half a bin beyond their centres.
        min -= (m_x[1] - m_x[0]) / 2;
        max += (m_x[m_x.size() - 1] - m_x[m_x.size() - 2]) / 2;
    }
    return true;
}

bool ChartSeries::yExtent(double& min, double& max) const
{
    // Bubbles reach their radius above and below their centre.
    const bool bubbles = m_kind == SeriesKind::Bubble && !m_radius.empty();
    bool found = false;
    for (size_t i = 0; i < m_y.size(); ++i) {
        const double r = bubbles ? std::fabs(m_radius[i]) : 0.0;
        // Ignored values and non-finite radii are skipped; series that are not bubbles use r = 0.
        if (ignored(int(i)) || !std::isfinite(r)) continue;
        const double lo = m_y[i] - r, hi = m_y[i] + r;
        min = found ? std::min(min, lo) : lo;
        max = found ? std::max(max, hi) : hi;
        found = true;
    }
    return found;
}

void ChartSeries::beginUpdate()
{
    // The update brackets are forwarded to the chart; without one they do nothing.
    if (m_chart) m_chart->beginUpdate();
}

void ChartSeries::endUpdate()
{
    if (m_chart) m_chart->endUpdate();
}

void ChartSeries::repaint()
{
    // Repaint only notifies the chart and takes no new version, so views keep what they built.
    changed();
}

}  // namespace quillon
