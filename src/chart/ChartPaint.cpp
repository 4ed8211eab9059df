/*
 * Maps stored line styles to Qt pen styles and draws one chart marker about a centre point.
 * DrawMarker saves the painter, sets a black one-pixel outline and the fill brush, then draws the
 * chosen shape from the half sizes hs and vs. It restores the painter at the end, so the caller's
 * pen and brush are unchanged afterwards.
 */
#include "chart/ChartPaint.h"

#include <QPainter>
#include <QPolygonF>

namespace quillon {

// InsideFrame has no separate Qt style and draws solid. The trailing return catches numbers
// outside the enum, for example a style cast from a stored value.
Qt::PenStyle PenStyleOf(LineStyle style)
{
    switch (style) {
        case LineStyle::Solid:
            return Qt::SolidLine;
        case LineStyle::Dash:
            return Qt::DashLine;
        case LineStyle::Dot:
            return Qt::DotLine;
        case LineStyle::DashDot:
            return Qt::DashDotLine;
        case LineStyle::DashDotDot:
            return Qt::DashDotDotLine;
        case LineStyle::Clear:
            return Qt::NoPen;
        case LineStyle::InsideFrame:
            return Qt::SolidLine;
    }
    return Qt::SolidLine;
}

void DrawMarker(QPainter& p, MarkerStyle style, QPointF c, double hs, double vs, const QColor& fill)
{
    if (style == MarkerStyle::Nothing) return;
    // The save/restore pair keeps this pen and brush, and the pen swapped in for the line shapes,
    // from reaching the caller's next drawing.
    p.save();
    // Filled shapes get a thin black outline, as markers in printed reports do.
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(fill);
    const double x = c.x(), y = c.y();
    switch (style) {
        case MarkerStyle::Rectangle:
            // hs and vs are half sizes: with hs = vs = 4 at (10, 10), the rectangle spans 6 to 14
            // both ways.
            p.drawRect(QRectF(x - hs, y - vs, 2 * hs, 2 * vs));
            break;
        case MarkerStyle::Circle:
            p.drawEllipse(c, hs, vs);
            break;
        case MarkerStyle::Triangle:
            // Qt's y grows downward, so the apex at y - vs points up.
            p.drawPolygon(QPolygonF({QPointF(x - hs, y + vs), QPointF(x + hs, y + vs), QPointF(x, y - vs)}));
            break;
        case MarkerStyle::DownTriangle:
            p.drawPolygon(QPolygonF({QPointF(x - hs, y - vs), QPointF(x + hs, y - vs), QPointF(x, y + vs)}));
            break;
        case MarkerStyle::LeftTriangle:
            p.drawPolygon(QPolygonF({QPointF(x + hs, y - vs), QPointF(x + hs, y + vs), QPointF(x - hs, y)}));
            break;
        case MarkerStyle::RightTriangle:
            p.drawPolygon(QPolygonF({QPointF(x - hs, y - vs), QPointF(x - hs, y + vs), QPointF(x + hs, y)}));
            break;
        case MarkerStyle::Diamond:
            p.drawPolygon(QPolygonF({QPointF(x, y - vs), QPointF(x + hs, y), QPointF(x, y + vs), QPointF(x - hs, y)}));
            break;
        case MarkerStyle::Cross:
        case MarkerStyle::DiagCross:
        case MarkerStyle::Star: {
            // Line shapes have no inside to fill, so the fill colour becomes the pen.
            p.setPen(QPen(fill, 1));
            // Cross draws the upright strokes, DiagCross the diagonals, and Star draws both pairs.
            if (style != MarkerStyle::DiagCross) {
                p.drawLine(QPointF(x - hs, y), QPointF(x + hs, y));
                p.drawLine(QPointF(x, y - vs), QPointF(x, y + vs));
            }
            if (style != MarkerStyle::Cross) {
                p.drawLine(QPointF(x - hs, y - vs), QPointF(x + hs, y + vs));
                p.drawLine(QPointF(x - hs, y + vs), QPointF(x + hs, y - vs));
            }
            break;
        }
        case MarkerStyle::SmallDot:
            p.setPen(Qt::NoPen);
            // SmallDot ignores hs and vs and draws a fixed 1.5-pixel dot with no outline.
            p.drawEllipse(c, 1.5, 1.5);
            break;
        case MarkerStyle::Nothing:
            break;
    }
    p.restore();
}

}  // namespace quillon
