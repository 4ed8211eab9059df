#pragma once
// The pieces ChartView puts on its QCustomPlot: a ticker that asks the chart
// model for labels, a plottable for the series QCustomPlot does not draw the
// way the chart needs (markers, bars, histograms, bubbles), the legend, and
// the layers drawn above the series (marks, hand-coloured labels, after-draw).

#include <qcustomplot.h>

#include "chart/ChartModel.h"

namespace quillon {

// Ticks and label texts of one chart axis.
class ModelTicker : public QCPAxisTicker {
public:
    ModelTicker(const ChartModel& model, AxisId id, const QCPAxis* axis, double length)
        : m_model(model), m_id(id), m_axis(axis), m_length(length)
    {
    }
    void generate(const QCPRange& range, const QLocale& locale, QChar formatChar, int precision, QVector<double>& ticks,
                  QVector<double>* subTicks, QVector<QString>* tickLabels) override;
    // The label text of a value, hooks applied.
    static QString labelText(const ChartAxis& axis, double value);

private:
    bool pointLabels(QVector<double>& ticks, QVector<QString>& labels, const QCPRange& range) const;
    const ChartModel& m_model;
    AxisId m_id;
    const QCPAxis* m_axis;
    double m_length;  // pixels along the axis, estimated
};

// Markers of point and line series, bars, histograms and bubbles.
class SeriesPlottable : public QCPAbstractPlottable {
public:
    SeriesPlottable(QCPAxis* keyAxis, QCPAxis* valueAxis, const ChartModel& model, const ChartSeries& series,
                    const bool& stale);
    double selectTest(const QPointF&, bool, QVariant* = nullptr) const override { return -1; }
    QCPRange getKeyRange(bool& found, QCP::SignDomain = QCP::sdBoth) const override;
    QCPRange getValueRange(bool& found, QCP::SignDomain = QCP::sdBoth, const QCPRange& = QCPRange()) const override;

protected:
    void draw(QCPPainter* painter) override;
    void drawLegendIcon(QCPPainter*, const QRectF&) const override {}

private:
    void drawMarkers(QPainter& p) const;
    void drawBars(QPainter& p) const;
    void drawHistogram(QPainter& p) const;
    void drawBubbles(QPainter& p) const;
    const ChartModel& m_model;
    const ChartSeries& m_series;
    const bool& m_stale;
};

struct LegendItem {
    QString text;
    const ChartSeries* series = nullptr;
    int point = -1;  // -1: the item stands for the whole series
};

// How a legend fits its room: entries that do not fit one column flow into
// more columns, then get a smaller font down to a readable floor, and only
// then end with a line "… and N more".
struct LegendFit {
    QFont font;
    QSize item;       // one entry: symbol and text
    int columns = 1;  // entries go down a column first (across rows when at the bottom)
    int rows = 0;
    int drawn = 0;  // entries drawn
    bool more = false;
    QRect rect;  // before the legend hooks
};

// The chart's legend, laid out and drawn by the chart's own rules.
class LegendBox : public QCPLayoutElement {
public:
    LegendBox(QCustomPlot* plot, ChartModel& model, std::vector<LegendItem> items, const bool& stale);
    // The legend rectangle at a chart size, before the legend hooks.
    QRect naturalRect(const QSize& chart, int top) const { return fit(chart, top).rect; }
    LegendFit fit(const QSize& chart, int top) const;
    // The text of the last line when entries are left out.
    static QString MoreText(int hidden);

protected:
    void draw(QCPPainter* painter) override;

private:
    QSize itemSize(const QFont& font) const;
    void drawSymbol(QPainter& p, const LegendItem& item, const QRect& box) const;
    ChartModel& m_model;
    std::vector<LegendItem> m_items;
    const bool& m_stale;
};

// Marks and hand-coloured axis labels, above the series.
class DecorLayer : public QCPLayerable {
public:
    DecorLayer(QCustomPlot* plot, const ChartModel& model, const bool& stale);
    struct SeriesAxes {
        const ChartSeries* series;
        QCPAxis* key;
        QCPAxis* value;
    };
    std::vector<SeriesAxes> seriesAxes;
    std::vector<std::pair<AxisId, QCPAxis*>> colouredAxes;
    QCPAxis* bottomAxis = nullptr;  // where the bottom axis's lines stand

protected:
    void applyDefaultAntialiasingHint(QCPPainter* painter) const override { painter->setAntialiasing(true); }
    void draw(QCPPainter* painter) override;

private:
    void drawMarks(QPainter& p, const SeriesAxes& sa) const;
    void drawAxisLines(QPainter& p) const;
    void drawColouredLabels(QPainter& p, AxisId id, QCPAxis* axis) const;
    const ChartModel& m_model;
    const bool& m_stale;
};

// Runs the chart's after-draw event, last of all.
class AfterDrawLayer : public QCPLayerable {
public:
    AfterDrawLayer(QCustomPlot* plot, const ChartModel& model, const bool& stale);
    // Run first: gives the model the layout of the target being drawn, so
    // that the event maps values to this target's pixels.
    std::function<void()> beforeDraw;

protected:
    void applyDefaultAntialiasingHint(QCPPainter* painter) const override { painter->setAntialiasing(true); }
    void draw(QCPPainter* painter) override;

private:
    const ChartModel& m_model;
    const bool& m_stale;
};

}  // namespace quillon
