#pragma once
// The program's own series: per point a marker at the mean, an interval line
// with end ticks (upper to lower confidence limit) and a range bar (high to
// low). Categories run along X when drawn vertically, along Y otherwise.

#include <QColor>
#include <QString>
#include <vector>

#include "chart/ChartSeries.h"

namespace quillon {

// Per-point colours, grown geometrically so long series append cheaply.
class TColorList {
public:
    void Add(const QColor& color);
    void Clear() { m_count = 0; }
    int Count() const { return m_count; }
    int Capacity() const { return int(m_items.size()); }
    const QColor& operator[](int index) const;

private:
    std::vector<QColor> m_items;  // size() is the capacity
    int m_count = 0;
};

enum class TRangeStyle { rsLineGraph, rsBarGraph };

class TRangeSeries : public ChartSeries {
public:
    TRangeSeries();

    int BarWidth = 10;
    TRangeStyle RangeStyle = TRangeStyle::rsLineGraph;
    bool ShowMean = true;
    bool ShowConfidenceIntervals = true;
    bool ShowRange = true;
    bool DrawVertical = true;
    bool Draw3D = false;
    bool Dark3D = true;

    int AddRange(const QString& label, const QColor& color, double mean, double upper, double lower, double high,
                 double low, const QColor& intervalColor, const QColor& rangeColor);
    // As AddRange with the range equal to the interval; hides the range bars of the whole series.
    int AddInterval(const QString& label, const QColor& color, double mean, double upper, double lower,
                    const QColor& intervalColor, const QColor& rangeColor);
    // As AddInterval, at the given category position instead of the next index.
    int AddXYInterval(const QString& label, const QColor& color, double position, double mean, double upper,
                      double lower, const QColor& intervalColor, const QColor& rangeColor);
    void clear() override;
    // The plain add operations would leave the interval, range and colour
    // lists behind; through a ChartSeries reference they raise EListError.
    int add(double, const QString& = QString(), const QColor& = QColor()) = delete;
    int addXY(double, double, const QString& = QString(), const QColor& = QColor()) = delete;
    int addBubble(double, double, double, const QString& = QString(), const QColor& = QColor()) = delete;
    void setData(const std::vector<double>&, const std::vector<double>&) = delete;
    // Copies the drawing settings and values of another range series.
    void Assign(const TRangeSeries& source);

    const std::vector<double>& MeanValues() const { return DrawVertical ? m_y : m_x.values(); }
    const std::vector<double>& CategoryValues() const { return DrawVertical ? m_x.values() : m_y; }
    const std::vector<double>& UpperConfidenceIntervalValues() const { return m_upper; }
    const std::vector<double>& LowConfidenceIntervalValues() const { return m_lower; }
    const std::vector<double>& HighRangeValues() const { return m_high; }
    const std::vector<double>& LowRangeValues() const { return m_low; }
    // The value lists by the names the program gives them: "Mean" (the Y
    // list when vertical, the X list otherwise), "Upper Confidence Interval",
    // "Lower Confidence Interval", "High Range" and "Low Range".
    struct TNamedValueList {
        QString Name;
        const std::vector<double>* Values;
    };
    std::vector<TNamedValueList> ValueLists() const;
    QColor IntervalColor(int index) const { return m_intervalColors[index]; }
    QColor RangeColor(int index) const { return m_rangeColors[index]; }

    // Value extent along the value axis from the parts shown (0..0 when none is).
    void ValueExtent(double& min, double& max) const;
    bool xExtent(double& min, double& max) const override;
    bool yExtent(double& min, double& max) const override;

private:
    int AddAt(double category, const QString& label, const QColor& color, double mean, double upper, double lower,
              double high, double low, const QColor& intervalColor, const QColor& rangeColor);
    bool CategoryExtent(double& min, double& max) const;
    std::vector<double> m_upper, m_lower, m_high, m_low;
    TColorList m_intervalColors;
    TColorList m_rangeColors;
};

}  // namespace quillon
