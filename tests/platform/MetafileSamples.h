#pragma once
// Paintings the metafile tests write: a sample of every primitive the charts
// and the Piper diagram use, and a QCustomPlot chart. Both also render to a
// bitmap, for comparing by eye.

#include <QImage>
#include <QPainter>
#include <QSize>
#include <memory>

class QCustomPlot;

namespace quillon::test {

inline constexpr QSize kSampleSize{480, 360};

// Geometry the tests look for in the records.
inline const QPoint kTriangle[3] = {{40, 300}, {200, 300}, {120, 161}};
inline const QPointF kPlainTextAt{160, 100};
inline const QRect kClip{300, 320, 100, 30};
inline const QRect kImageRect{440, 320, 32, 32};
inline const QColor kTranslucentOrange{255, 128, 0, 128};

// Polygons (filled and hollow), lines in every dash style, a rectangle, an
// ellipse, a curved filled path, plain/bold/italic/underlined text, labels
// rotated by +60°, -60° and 90° as on a Piper diagram, a clipped shape and a
// bitmap.
void PaintSample(QPainter& painter);
// The transform a rotated label is drawn with, and where its text starts.
QTransform LabelTransform(QPointF middle, qreal screenAngle);

std::unique_ptr<QCustomPlot> MakeChart(QSize size);
// Renders through QCPPainter as a chart export does.
void RenderChart(QCustomPlot& plot, QPaintDevice& device, QSize size);

QImage SampleBitmap();
QImage ChartBitmap(QCustomPlot& plot, QSize size);

}  // namespace quillon::test
