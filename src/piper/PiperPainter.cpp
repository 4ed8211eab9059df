/*
 * Converts the scene model's fonts and packed colours to Qt's and back, measures text for a given
 * paint device, and paints a TPiperScene one primitive at a time. Each primitive runs inside its
 * own saved painter state. Because of that, pen, brush, font and the translate or rotate done for
 * text never carry over to the next primitive. Colour integers keep red in the low byte.
 */
#include "piper/PiperPainter.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

namespace quillon {

namespace {

// save() now, restore() on every way out.
class PainterState {
public:
    explicit PainterState(QPainter& p) : m_p(p) { m_p.save(); }
    ~PainterState() { m_p.restore(); }
    // Copying is forbidden, so each save() is paired with exactly one restore().
    PainterState(const PainterState&) = delete;
    PainterState& operator=(const PainterState&) = delete;

private:
    QPainter& m_p;
};

QPoint Pt(TPiperPoint p)
{
    return {p.x, p.y};
}

}  // namespace

QFont QFontOf(const TPiperFont& f)
{
    QFont font(QString::fromStdString(f.Name));
    // The height is clamped to at least 1 px, so a zero or negative stored height still gives a
    // usable font size.
    font.setPixelSize(std::max(1, f.PixelHeight()));
    font.setBold(f.Bold);
    font.setItalic(f.Italic);
    font.setUnderline(f.Underline);
    font.setStrikeOut(f.StrikeOut);
    return font;
}

TPiperFont PiperFontOf(const QFont& font, int color)
{
    TPiperFont f;
    f.Name = font.family().toStdString();
    // A font sized in points reports pixelSize() of -1, so points are converted at 96 dpi: 12 pt
    // gives lround(12*96/72) = 16 px.
    const int px = font.pixelSize() > 0 ? font.pixelSize() : static_cast<int>(std::lround(font.pointSizeF() * 96 / 72));
    // Height holds the pixel height negated (16 px gives -16), and Size holds the points back at
    // 96 dpi (16 px gives 12). Both use at least 1 px.
    f.Height = -std::max(1, px);
    f.Size = static_cast<int>(std::lround(std::max(1, px) * 72.0 / 96.0));
    f.Bold = font.bold();
    f.Italic = font.italic();
    f.Underline = font.underline();
    f.StrikeOut = font.strikeOut();
    f.Color = color;
    return f;
}

QColor QColorOfValue(int value)
{
    // Red is the low byte: 0x0000FF gives pure red and 0xFF0000 pure blue. Bits above 23 are
    // dropped.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

int ValueOfQColor(const QColor& color)
{
    // This is the inverse of QColorOfValue. Alpha is not stored.
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

int TQtPiperMetrics::TextWidth(const TPiperFont& font, const std::string& text) const
{
    // With no device, the metrics use the default screen font metrics. With a device such as a
    // printer page, widths follow that device's resolution.
    const QFontMetrics fm = m_device ? QFontMetrics(QFontOf(font), m_device) : QFontMetrics(QFontOf(font));
    return fm.horizontalAdvance(QString::fromStdString(text));
}

int TQtPiperMetrics::TextHeight(const TPiperFont& font, const std::string&) const
{
    const QFontMetrics fm = m_device ? QFontMetrics(QFontOf(font), m_device) : QFontMetrics(QFontOf(font));
    // Only the font decides the height; the text argument is ignored.
    return fm.height();
}

void PaintPiperScene(QPainter& painter, const TPiperScene& scene, const QColor& background)
{
    for (const TPiperPrimitive& p : scene.items) {
        // The state is scoped to one loop pass. Its destructor restores the painter when the pass
        // ends, including when it is left by an exception.
        PainterState state(painter);
        QPen pen(QColorOfValue(p.penColor));
        // The width is at least 1, so a zero width still draws a one-pixel line.
        pen.setWidth(std::max(1, p.penWidth));
        pen.setStyle(p.dashed ? Qt::DashLine : Qt::SolidLine);
        pen.setJoinStyle(Qt::MiterJoin);
        // The pen is built in every case. With noPen set, outlines are not drawn, and filled
        // shapes show only their fill.
        painter.setPen(p.noPen ? QPen(Qt::NoPen) : pen);
        // filled takes priority over background. Background primitives take the caller's
        // background colour, so an open symbol covers what lies under it.
        if (p.filled)
            painter.setBrush(QColorOfValue(p.brushColor));
        else if (p.background)
            painter.setBrush(background);
        else
            painter.setBrush(Qt::NoBrush);
        // The polygon is built for every kind, though only Polyline and Polygon use it.
        QPolygon poly;
        for (const TPiperPoint& pt : p.points) poly << Pt(pt);
        switch (p.kind) {
            case TPiperPrimitive::Line:
                // A Line with any count other than two points is skipped without drawing.
                if (p.points.size() == 2) painter.drawLine(Pt(p.points[0]), Pt(p.points[1]));
                break;
            case TPiperPrimitive::Polyline:
                painter.drawPolyline(poly);
                break;
            case TPiperPrimitive::Polygon:
                painter.drawPolygon(poly);
                break;
            case TPiperPrimitive::Ellipse:
            case TPiperPrimitive::Rectangle:
            case TPiperPrimitive::HollowRectangle: {
                if (p.points.size() != 2) break;
                // The two points are opposite corners: (10,20) and (30,50) give a box 20 wide and
                // 30 high. HollowRectangle draws like Rectangle, so only the brush chosen above
                // makes it hollow.
                const QRect box(p.points[0].x, p.points[0].y, p.points[1].x - p.points[0].x,
                                p.points[1].y - p.points[0].y);
                if (p.kind == TPiperPrimitive::Ellipse)
                    painter.drawEllipse(box);
                else
                    painter.drawRect(box);
                break;
            }
            case TPiperPrimitive::Text: {
                if (p.points.empty()) break;
                const QFont font = QFontOf(p.font);
                painter.setFont(font);
                // The text colour comes from the font and replaces the primitive's pen.
                painter.setPen(QColorOfValue(p.font.Color));
                // Moving the origin to the anchor makes the rotation turn about the anchor. The
                // angle is negated because Qt rotates clockwise, with y pointing down.
                painter.translate(p.points[0].x, p.points[0].y);
                if (p.angle != 0) painter.rotate(-p.angle);
                // drawText's y is the baseline, so adding the ascent puts the anchor at the
                // top-left of the text.
                painter.drawText(0, QFontMetrics(font, painter.device()).ascent(), QString::fromStdString(p.text));
                break;
            }
        }
    }
}

}  // namespace quillon
