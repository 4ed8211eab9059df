#pragma once
// TRangeSeries drawn on a QCustomPlot: per point the range bar, the interval
// line with its end ticks, and the mean marker on top.

#include <qcustomplot.h>

namespace quillon {

class TRangeSeries;

class RangePlottable : public QCPAbstractPlottable {
public:
    // `stale` is raised by the view while the model has changed and this
    // plottable may point at a series that is gone.
    RangePlottable(QCPAxis* keyAxis, QCPAxis* valueAxis, const TRangeSeries& series, const bool& stale);

    double selectTest(const QPointF&, bool, QVariant* = nullptr) const override { return -1; }
    QCPRange getKeyRange(bool& found, QCP::SignDomain = QCP::sdBoth) const override;
    QCPRange getValueRange(bool& found, QCP::SignDomain = QCP::sdBoth, const QCPRange& = QCPRange()) const override;

protected:
    void draw(QCPPainter* painter) override;
    void drawLegendIcon(QCPPainter*, const QRectF&) const override {}

private:
    void drawPoint(QPainter& painter, int index) const;
    const TRangeSeries& m_series;
    const bool& m_stale;
};

}  // namespace quillon
