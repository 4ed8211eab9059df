/*
 * Stores the data of a range series. Each point's category and mean go into the base series' X and
 * Y lists, and four parallel value vectors and two colour lists hold its interval and range data.
 * All three add operations go through AddAt, which appends to the six side lists and then to the
 * base point, so index i in every list describes the same point. clear empties all of these lists
 * together. The extent queries give the axes only the parts that are shown, and X and Y swap roles
 * with DrawVertical.
 */
#include "chart/RangeSeries.h"

#include <algorithm>
#include <cmath>

#include "common/Errors.h"

namespace quillon {

void TColorList::Add(const QColor& color)
{
    // Capacity grows only when the list is full: by 4 while it is at most 67, then by a quarter.
    // For example 64 becomes 68 (64 / 4 = 16 is not above 16), and 68 becomes 85.
    if (m_count == int(m_items.size())) {
        const int length = int(m_items.size());
        const int delta = length / 4 > 16 ? length / 4 : 4;
        m_items.resize(size_t(length + delta));
    }
    m_items[size_t(m_count++)] = color;
}

const QColor& TColorList::operator[](int index) const
{
    // Any index at or past Count throws, even when it is within capacity. Clear keeps the
    // capacity, so old colours beyond Count can no longer be reached.
    if (index < 0 || index >= m_count) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return m_items[size_t(index)];
}

TRangeSeries::TRangeSeries() : ChartSeries(SeriesKind::Range)
{
    markerStyle = MarkerStyle::Star;
}

int TRangeSeries::AddAt(double category, const QString& label, const QColor& color, double mean, double upper,
                        double lower, double high, double low, const QColor& intervalColor, const QColor& rangeColor)
{
    m_upper.push_back(upper);
    m_lower.push_back(lower);
    m_high.push_back(high);
    m_low.push_back(low);
    m_intervalColors.Add(intervalColor);
    m_rangeColors.Add(rangeColor);
    // A vertical series stores the category as X and the mean as Y; a horizontal one stores them
    // swapped. The returned index is the one append gives.
    return DrawVertical ? append(category, mean, label, color) : append(mean, category, label, color);
}

int TRangeSeries::AddRange(const QString& label, const QColor& color, double mean, double upper, double lower,
                           double high, double low, const QColor& intervalColor, const QColor& rangeColor)
{
    // count() is read before the new point is appended, so points added this way sit at categories
    // 0, 1, 2 and so on.
    return AddAt(double(count()), label, color, mean, upper, lower, high, low, intervalColor, rangeColor);
}

int TRangeSeries::AddInterval(const QString& label, const QColor& color, double mean, double upper, double lower,
                              const QColor& intervalColor, const QColor& rangeColor)
{
    // This turns ShowRange off for the whole series. High and low are filled with the interval
    // limits so that all lists keep the same length.
    ShowRange = false;
    return AddAt(double(count()), label, color, mean, upper, lower, upper, lower, intervalColor, rangeColor);
}

int TRangeSeries::AddXYInterval(const QString& label, const QColor& color, double position, double mean, double upper,
                                double lower, const QColor& intervalColor, const QColor& rangeColor)
{
    ShowRange = false;
    return AddAt(position, label, color, mean, upper, lower, upper, lower, intervalColor, rangeColor);
}

void TRangeSeries::clear()
{
    m_upper.clear();
    m_lower.clear();
    m_high.clear();
    m_low.clear();
    m_intervalColors.Clear();
    m_rangeColors.Clear();
    // The base clear runs last and empties the category, mean, label and colour lists.
    ChartSeries::clear();
}

void TRangeSeries::Assign(const TRangeSeries& source)
{
    // Fields are copied one by one; Draw3D and Dark3D keep their current values, and dataChanged
    // runs once at the end.
    BarWidth = source.BarWidth;
    ShowMean = source.ShowMean;
    ShowConfidenceIntervals = source.ShowConfidenceIntervals;
    ShowRange = source.ShowRange;
    RangeStyle = source.RangeStyle;
    m_upper = source.m_upper;
    m_lower = source.m_lower;
    m_high = source.m_high;
    m_low = source.m_low;
    m_intervalColors = source.m_intervalColors;
    m_rangeColors = source.m_rangeColors;
    m_x = source.m_x;
    m_y = source.m_y;
    m_labels = source.m_labels;
    m_colors = source.m_colors;
    title = source.title;
    color = source.color;
    colorEachPoint = source.colorEachPoint;
    markerStyle = source.markerStyle;
    markerHorizSize = source.markerHorizSize;
    markerVertSize = source.markerVertSize;
    markerVisible = source.markerVisible;
    DrawVertical = source.DrawVertical;
    dataChanged();
}

std::vector<TRangeSeries::TNamedValueList> TRangeSeries::ValueLists() const
{
    // The pointers point at this series' own vectors, so they are valid only while the series
    // lives. "Mean" follows DrawVertical at the time of the call.
    return {{QStringLiteral("Mean"), &MeanValues()},
            {QStringLiteral("Upper Confidence Interval"), &m_upper},
            {QStringLiteral("Lower Confidence Interval"), &m_lower},
            {QStringLiteral("High Range"), &m_high},
            {QStringLiteral("Low Range"), &m_low}};
}

void TRangeSeries::ValueExtent(double& min, double& max) const
{
    // With found starting false, the first shown list sets the extent; when no part is shown, min
    // and max stay at 0..0.
    bool found = false;
    min = max = 0;
    if (ShowMean) WidenExtent(MeanValues(), found, min, max);
    if (ShowConfidenceIntervals) {
        WidenExtent(m_upper, found, min, max);
        WidenExtent(m_lower, found, min, max);
    }
    if (ShowRange) {
        WidenExtent(m_high, found, min, max);
        WidenExtent(m_low, found, min, max);
    }
}

bool TRangeSeries::CategoryExtent(double& min, double& max) const
{
    bool found = false;
    // Unlike ValueExtent, this does not preset min and max; the return value says whether any
    // category was found.
    WidenExtent(CategoryValues(), found, min, max);
    return found;
}

bool TRangeSeries::xExtent(double& min, double& max) const
{
    // An empty series reports no extent on either axis. Otherwise the value axis always reports an
    // extent, 0..0 when no part is shown.
    if (count() == 0) return false;
    if (DrawVertical) return CategoryExtent(min, max);
    ValueExtent(min, max);
    return true;
}

bool TRangeSeries::yExtent(double& min, double& max) const
{
    if (count() == 0) return false;
    if (!DrawVertical) return CategoryExtent(min, max);
    ValueExtent(min, max);
    return true;
}

}  // namespace quillon
