#include "chart/ChartSeries.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "chart/ChartModel.h"
#include "common/Errors.h"
#include "common/NumberText.h"

namespace quillon {

ChartSeries::ChartSeries(SeriesKind kind) : m_kind(kind)
{
    // A line series shows its line, not its markers, until asked.
    if (kind == SeriesKind::Line) markerVisible = false;
    if (kind == SeriesKind::Bubble) markerStyle = MarkerStyle::Circle;
}

ChartSeries::~ChartSeries() = default;

void ChartSeries::dataChanged()
{
    static std::atomic<quint64> counter{0};
    m_version = ++counter;
    changed();
}

void ChartSeries::changed()
{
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
        m_labels.resize(n);
        m_labels.push_back(label);
    }
    if (color.isValid() || !m_colors.empty()) {
        m_colors.resize(n);
        m_colors.push_back(color);
    }
    dataChanged();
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
    if (!m_radius.empty()) m_radius.push_back(0);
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
    dataChanged();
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
    m_x.assign(x.begin(), x.end());
    m_y.assign(y.begin(), y.begin() + std::ptrdiff_t(std::min(x.size(), y.size())));
    m_y.resize(m_x.size());
    m_radius.clear();
    m_labels.clear();
    m_colors.clear();
    dataChanged();
}

void ChartSeries::setPointColors(std::vector<QColor> colors)
{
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
    if (!markerColor.isValid()) return pointColor(i);
    const bool ownColor = i >= 0 && size_t(i) < m_colors.size() && m_colors[size_t(i)].isValid() &&
                          (m_kind != SeriesKind::Range || colorEachPoint);
    return ownColor ? m_colors[size_t(i)] : markerColor;
}

QString ChartSeries::markText(int i) const
{
    QString text = label(i);
    if (text.isEmpty()) text = QString::fromStdString(FloatToStrG15(yValue(i)));
    if (onGetMarkText) onGetMarkText(i, text);
    return text;
}

bool ChartSeries::hasLabels() const
{
    return std::any_of(m_labels.begin(), m_labels.end(), [](const QString& s) { return !s.isEmpty(); });
}

void WidenExtent(const std::vector<double>& values, bool& found, double& min, double& max)
{
    for (double d : values) {
        if (!std::isfinite(d)) continue;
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
    if (!MinMax(m_x, min, max)) return false;
    if (m_kind == SeriesKind::Histogram && m_x.size() > 1) {
        // Bins reach half a bin beyond their centres.
        min -= (m_x[1] - m_x[0]) / 2;
        max += (m_x[m_x.size() - 1] - m_x[m_x.size() - 2]) / 2;
    }
    return true;
}

bool ChartSeries::yExtent(double& min, double& max) const
{
    if (m_kind == SeriesKind::Bubble && !m_radius.empty()) {
        bool found = false;
        for (size_t i = 0; i < m_y.size(); ++i) {
            const double r = std::fabs(m_radius[i]);
            if (!std::isfinite(m_y[i]) || !std::isfinite(r)) continue;
            const double lo = m_y[i] - r, hi = m_y[i] + r;
            if (!found) {
                min = lo;
                max = hi;
                found = true;
            } else {
                min = std::min(min, lo);
                max = std::max(max, hi);
            }
        }
        return found;
    }
    return MinMax(m_y, min, max);
}

void ChartSeries::beginUpdate()
{
    if (m_chart) m_chart->beginUpdate();
}

void ChartSeries::endUpdate()
{
    if (m_chart) m_chart->endUpdate();
}

void ChartSeries::repaint()
{
    changed();
}

}  // namespace quillon
