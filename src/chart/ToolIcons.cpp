/*
 * Provides the chart toolbar icons in two forms: an SVG body for each icon, and a painter-path
 * drawing of the same shapes with the same coordinates and colours. MakeToolIcon renders one form
 * or the other, depending on the build, into pixmaps of 16, 24, 32 and 48 pixels and collects them
 * in one QIcon. The helpers in the unnamed namespace mimic SVG's stroke defaults, so both forms
 * look alike. Changing an icon therefore means changing its case in ToolIconSvg and in
 * DrawToolIcon together.
 */
#include "chart/ToolIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#ifdef QUILLON_HAVE_SVG
#include <QSvgRenderer>
#endif

namespace quillon {

// 24 x 24 drawings in the toolbar's own plain style.
const char* ToolIconSvg(ToolIcon icon)
{
    // Every body uses the 0 to 24 coordinate space that MakeToolIcon's viewBox declares.
    switch (icon) {
        case ToolIcon::ZoomIn:
            return R"(<circle cx="10" cy="10" r="6.5" fill="#e8f1fb" stroke="#2f5d8a" stroke-width="2"/>
<line x1="15" y1="15" x2="21" y2="21" stroke="#2f5d8a" stroke-width="3" stroke-linecap="round"/>
<path d="M7 10h6M10 7v6" stroke="#1b3a57" stroke-width="2"/>)";
        // ZoomIn and ZoomOut differ only in the vertical stroke of the sign, which ZoomOut lacks.
        case ToolIcon::ZoomOut:
            return R"(<circle cx="10" cy="10" r="6.5" fill="#e8f1fb" stroke="#2f5d8a" stroke-width="2"/>
<line x1="15" y1="15" x2="21" y2="21" stroke="#2f5d8a" stroke-width="3" stroke-linecap="round"/>
<path d="M7 10h6" stroke="#1b3a57" stroke-width="2"/>)";
        case ToolIcon::Pan:
            // One closed outline traces all four arrowheads and their shafts, filled and never
            // stroked.
            return R"(<path d="M12 2l3.5 4h-2.5v5h5v-2.5l4 3.5-4 3.5v-2.5h-5v5h2.5l-3.5 4-3.5-4h2.5v-5h-5v2.5l-4-3.5 4-3.5v2.5h5v-5h-2.5z"
fill="#2f5d8a"/>)";
        case ToolIcon::Print:
            return R"(<rect x="6" y="2.5" width="12" height="7" fill="#fff" stroke="#444" stroke-width="1.5"/>
<rect x="2.5" y="9" width="19" height="8.5" rx="1.5" fill="#9aa5b1" stroke="#444" stroke-width="1.5"/>
<rect x="6" y="14" width="12" height="7.5" fill="#fff" stroke="#444" stroke-width="1.5"/>
<path d="M8 17h8M8 19.5h6" stroke="#777" stroke-width="1"/>)";
        case ToolIcon::Format:
            return R"(<path d="M3 21h18" stroke="#444" stroke-width="1.5"/>
<rect x="4.5" y="12" width="3.5" height="9" fill="#3a7bd5"/>
<rect x="10" y="8" width="3.5" height="13" fill="#e0562b"/>
<rect x="15.5" y="14" width="3.5" height="7" fill="#3aa655"/>
<path d="M14 3l6 6-7 7-3 0 0-3z" fill="#f4c542" stroke="#7a5c00" stroke-width="1"/>)";
        case ToolIcon::FormatOld:
            return R"(<path d="M3 21h18" stroke="#444" stroke-width="1.5"/>
<rect x="4.5" y="12" width="3.5" height="9" fill="#8c8c8c"/>
<rect x="10" y="8" width="3.5" height="13" fill="#6e6e6e"/>
<rect x="15.5" y="14" width="3.5" height="7" fill="#a5a5a5"/>
<path d="M14 3l6 6-7 7-3 0 0-3z" fill="#d9d9d9" stroke="#555" stroke-width="1"/>)";
        case ToolIcon::SaveImage:
            return R"(<rect x="2.5" y="3.5" width="19" height="15" fill="#eaf4ff" stroke="#2f5d8a" stroke-width="1.5"/>
<circle cx="8" cy="8" r="2" fill="#f4c542"/>
<path d="M3.5 17.5l5.5-6 4 4 3-3 4.5 5z" fill="#3aa655"/>
<path d="M12 13v8M8.5 18l3.5 3.5 3.5-3.5" stroke="#1b3a57" stroke-width="2" fill="none"/>)";
        case ToolIcon::Close:
            return R"(<circle cx="12" cy="12" r="9.5" fill="#f3d6d6" stroke="#a33" stroke-width="1.5"/>
<path d="M8 8l8 8M16 8l-8 8" stroke="#a33" stroke-width="2.5" stroke-linecap="round"/>)";
    }
    return "";
}

namespace {

// A pen as SVG strokes by default: flat ends, mitred corners (limit 4).
QPen SvgPen(const char* color, qreal width, Qt::PenCapStyle cap = Qt::FlatCap)
{
    // SVG strokes default to butt caps, which is Qt's FlatCap, and to mitre joins with a mitre
    // limit of 4. Copying those defaults keeps the painted icons matching the rendered ones.
    QPen pen(QColor(QLatin1String(color)), width, Qt::SolidLine, cap, Qt::MiterJoin);
    pen.setMiterLimit(4);
    return pen;
}

// A null fill means no brush, as for SVG lines and open paths. The default NoPen matches SVG
// shapes that carry no stroke attribute.
void Shape(QPainter& p, const QPainterPath& path, const char* fill, const QPen& pen = QPen(Qt::NoPen))
{
    p.setPen(pen);
    p.setBrush(fill ? QBrush(QColor(QLatin1String(fill))) : QBrush(Qt::NoBrush));
    p.drawPath(path);
}

QPainterPath Circle(qreal cx, qreal cy, qreal r)
{
    QPainterPath path;
    path.addEllipse(QPointF(cx, cy), r, r);
    return path;
}

// A positive r rounds both corner radii equally, as an SVG rect with only rx does.
QPainterPath Rect(qreal x, qreal y, qreal w, qreal h, qreal r = 0)
{
    QPainterPath path;
    if (r > 0)
        path.addRoundedRect(QRectF(x, y, w, h), r, r);
    else
        path.addRect(QRectF(x, y, w, h));
    return path;
}

// Open polylines stand in for SVG lines and unclosed paths. Closing matters for stroked outlines
// such as the pencil, whose last corner would otherwise get no join.
QPainterPath Polygon(std::initializer_list<QPointF> points, bool closed = true)
{
    QPainterPath path;
    const QPolygonF polygon(points);
    path.addPolygon(polygon);
    if (closed) path.closeSubpath();
    return path;
}

// All parts of the magnifier use the SVG's coordinates. For the plus sign, the vertical bar joins
// the horizontal one in a single path, so both strokes share one pen.
void Magnifier(QPainter& p, bool plus)
{
    Shape(p, Circle(10, 10, 6.5), "#e8f1fb", SvgPen("#2f5d8a", 2));
    // A two-point open polygon plays the SVG line, with round caps as stroke-linecap asks.
    Shape(p, Polygon({{15, 15}, {21, 21}}, false), nullptr, SvgPen("#2f5d8a", 3, Qt::RoundCap));
    QPainterPath sign = Polygon({{7, 10}, {13, 10}}, false);
    if (plus) sign.addPath(Polygon({{10, 7}, {10, 13}}, false));
    Shape(p, sign, nullptr, SvgPen("#1b3a57", 2));
}

// Format and FormatOld share all geometry and differ only in the five colours passed in.
void Bars(QPainter& p, const char* a, const char* b, const char* c, const char* pencil, const char* pencilEdge)
{
    Shape(p, Polygon({{3, 21}, {21, 21}}, false), nullptr, SvgPen("#444", 1.5));
    Shape(p, Rect(4.5, 12, 3.5, 9), a);
    Shape(p, Rect(10, 8, 3.5, 13), b);
    Shape(p, Rect(15.5, 14, 3.5, 7), c);
    // These are the absolute points of "M14 3l6 6-7 7-3 0 0-3z": from (14,3), steps of +6/+6,
    // -7/+7, -3/0 and 0/-3 give (20,9), (13,16), (10,16) and (10,13), and z closes the path.
    Shape(p, Polygon({{14, 3}, {20, 9}, {13, 16}, {10, 16}, {10, 13}}), pencil, SvgPen(pencilEdge, 1));
}

}  // namespace

void DrawToolIcon(QPainter& p, ToolIcon icon)
{
    // The save/restore pair keeps the pens and brushes set below from leaking into the caller's
    // painter; the caller's scale stays in force during drawing.
    p.save();
    switch (icon) {
        case ToolIcon::ZoomIn:
        case ToolIcon::ZoomOut:
            Magnifier(p, icon == ToolIcon::ZoomIn);
            break;
        case ToolIcon::Pan:
            // The 24 points are the absolute positions reached by the relative steps of the SVG
            // pan path.
            Shape(p, Polygon({{12, 2},  {15.5, 6}, {13, 6},  {13, 11},   {18, 11}, {18, 8.5}, {22, 12}, {18, 15.5},
                              {18, 13}, {13, 13},  {13, 18}, {15.5, 18}, {12, 22}, {8.5, 18}, {11, 18}, {11, 13},
                              {6, 13},  {6, 15.5}, {2, 12},  {6, 8.5},   {6, 11},  {11, 11},  {11, 6},  {8.5, 6}}),
                  "#2f5d8a");
            break;
        case ToolIcon::Print: {
            Shape(p, Rect(6, 2.5, 12, 7), "#fff", SvgPen("#444", 1.5));
            // The last argument rounds the corners like rx="1.5" in the SVG.
            Shape(p, Rect(2.5, 9, 19, 8.5, 1.5), "#9aa5b1", SvgPen("#444", 1.5));
            Shape(p, Rect(6, 14, 12, 7.5), "#fff", SvgPen("#444", 1.5));
            QPainterPath lines = Polygon({{8, 17}, {16, 17}}, false);
            lines.addPath(Polygon({{8, 19.5}, {14, 19.5}}, false));
            Shape(p, lines, nullptr, SvgPen("#777", 1));
            break;
        }
        case ToolIcon::Format:
            Bars(p, "#3a7bd5", "#e0562b", "#3aa655", "#f4c542", "#7a5c00");
            break;
        case ToolIcon::FormatOld:
            Bars(p, "#8c8c8c", "#6e6e6e", "#a5a5a5", "#d9d9d9", "#555");
            break;
        case ToolIcon::SaveImage: {
            Shape(p, Rect(2.5, 3.5, 19, 15), "#eaf4ff", SvgPen("#2f5d8a", 1.5));
            Shape(p, Circle(8, 8, 2), "#f4c542");
            Shape(p, Polygon({{3.5, 17.5}, {9, 11.5}, {13, 15.5}, {16, 12.5}, {20.5, 17.5}}), "#3aa655");
            QPainterPath arrow = Polygon({{12, 13}, {12, 21}}, false);
            // The arrowhead is an open polyline added to the shaft's path, so both are stroked
            // with the same pen.
            arrow.addPath(Polygon({{8.5, 18}, {12, 21.5}, {15.5, 18}}, false));
            Shape(p, arrow, nullptr, SvgPen("#1b3a57", 2));
            break;
        }
        case ToolIcon::Close: {
            Shape(p, Circle(12, 12, 9.5), "#f3d6d6", SvgPen("#a33", 1.5));
            QPainterPath cross = Polygon({{8, 8}, {16, 16}}, false);
            cross.addPath(Polygon({{16, 8}, {8, 16}}, false));
            Shape(p, cross, nullptr, SvgPen("#a33", 2.5, Qt::RoundCap));
            break;
        }
    }
    p.restore();
}

QIcon MakeToolIcon(ToolIcon icon)
{
#ifdef QUILLON_HAVE_SVG
    // The body is wrapped in an element with a 0 0 24 24 viewBox, so the renderer scales it to any
    // pixmap size.
    const QByteArray svg = QByteArray(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24">)") +
                           ToolIconSvg(icon) + QByteArray("</svg>");
    // One renderer is parsed once and reused for every size below.
    QSvgRenderer renderer(svg);
#endif
    QIcon result;
    // One pixmap per size lets QIcon pick the closest one instead of scaling a single image.
    for (int size : {16, 24, 32, 48}) {
        QPixmap pixmap(size, size);
        // The transparent fill lets the toolbar show through everywhere outside the shapes.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
#ifdef QUILLON_HAVE_SVG
        // Rendering without a target rectangle fills the whole pixmap, scaling the 24-unit viewBox
        // to its size.
        renderer.render(&painter);
#else
        // This maps 24 units onto the pixmap. At 16 pixels the factor is about 0.667, so the
        // magnifier's radius of 6.5 becomes about 4.3 pixels.
        painter.scale(size / 24.0, size / 24.0);
        DrawToolIcon(painter, icon);
#endif
        // The painter has to end before the pixmap is copied into the icon.
        painter.end();
        result.addPixmap(pixmap);
    }
    return result;
}

}  // namespace quillon
