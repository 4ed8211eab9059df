#pragma once
// Shows a ChartModel with QCustomPlot: re-renders when the model changes,
// turns mouse actions into the model's events, zooms by rectangle, and
// paints the same chart onto any QPainter target at any size. This is the
// only code that touches QCustomPlot.
//
// A chart window makes its view with ChartView(parent): the view owns the
// model, and whatever is installed on the view's chart (the chart commands)
// goes before the model does. A view made on an outside model needs that
// model to outlive it.

#include <QImage>
#include <QWidget>
#include <memory>
#include <set>

#include "chart/ChartModel.h"

class QCustomPlot;
class QCPAxis;
class QCPAxisRect;
class QRubberBand;
class QMouseEvent;
class QJsonObject;

namespace quillon {

class DecorLayer;
class AfterDrawLayer;

class ChartView : public QWidget {
    Q_OBJECT
public:
    // A view with a chart of its own.
    explicit ChartView(QWidget* parent = nullptr);
    explicit ChartView(ChartModel& model, QWidget* parent = nullptr);
    ~ChartView() override;

    ChartModel& model() const { return m_model; }

    // Brings the screen up to date with the model now (normally it follows
    // on the next turn of the event loop).
    void refresh();

    // Lays the chart out at the size of `target` and paints it there.
    void render(QPainter& painter, const QRect& target);
    // `layout`, when given, receives what was drawn (see drawnLayout).
    QImage renderImage(QSize size, QJsonObject* layout = nullptr);
    // What the chart drew at a size, as JSON: per axis its side, title,
    // shown range and tick labels; the plot frame; the legend's entries
    // drawn and in total; per series its points drawn, those wholly inside
    // the frame, whether markers were drawn and the values ignored.
    QByteArray layoutJson(QSize size);
    // The size exports use: the chart's size on screen, or 1000 x 700 when
    // it has none yet.
    QSize exportSize() const;

    // Rectangle zoom by dragging with the left button.
    void setZoomEnabled(bool on) { m_zoomEnabled = on; }
    bool zoomEnabled() const { return m_zoomEnabled; }

    // The series point under a pixel of the chart, if any.
    bool pointAt(QPoint pixel, ChartSeries*& series, int& index) const;

    // The widget that receives the mouse (cursor shapes go there).
    QWidget* surface() const;

signals:
    void chartMouseDown(const quillon::ChartMouse& mouse);
    void chartMouseMove(const quillon::ChartMouse& mouse);
    void chartMouseUp(const quillon::ChartMouse& mouse);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void modelChanged();
    void sync(QSize size);
    QJsonObject drawnLayout() const;
    void writeBack();
    void configureAxis(QCPAxis* axis, const ChartAxis& model, bool ghost, double length);
    void onPress(QMouseEvent* event);
    void onMove(QMouseEvent* event);
    void onRelease(QMouseEvent* event);

    std::unique_ptr<ChartModel> m_ownedModel;  // before m_model: it may refer to it
    ChartModel& m_model;
    QCustomPlot* m_plot;
    int m_subscription = 0;
    int m_removals = 0;
    bool m_stale = true;  // the plot may refer to series that are gone
    bool m_queued = false;
    bool m_zoomEnabled = false;
    QCPAxisRect* m_mainRect = nullptr;
    QCPAxis* m_axes[3] = {nullptr, nullptr, nullptr};  // left, right, bottom as drawn
    DecorLayer* m_decor = nullptr;
    AfterDrawLayer* m_afterDraw = nullptr;
    QRubberBand* m_band = nullptr;
    // Line data handed to QCustomPlot, kept while the series' points are unchanged.
    struct LineCache;
    std::unique_ptr<LineCache> m_lineCache;
    QPoint m_pressAt;
    bool m_pressed = false;
    // Line series whose markers are drawn in the current layout.
    std::set<const ChartSeries*> m_markersShown;
};

}  // namespace quillon
