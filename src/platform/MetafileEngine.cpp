/*
 * A QPaintEngine that turns QPainter calls into metafile records through its Write* hooks. Each
 * drawing call first sends EMF+ drawing through the Plus* hooks when WritesPlus is true, then
 * writes plain GDI records. Painter state is kept as Qt objects and turned into GDI pens, brushes
 * and fonts on use. Objects sit in numbered slots. m_current is the newest object of each kind,
 * m_dcSelected is what the DC has selected, and m_saved holds the selections at each SaveDC. A
 * replaced object is retired and deleted only once no level still selects it. The clip is the
 * device-space bounding rectangle of Qt's clip, applied lazily inside its own saved DC. Only begin
 * and end bracket a picture.
 */
#include "platform/MetafileEngine.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTextItem>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace quillon {

static bool IsFinite(const QPointF& p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

// Everything is claimed so that QPainter hands over primitives and text as
// they are (text in particular must stay text, not become outlines); what GDI
// cannot show (gradients, alpha) is approximated here.
TMetafileEngine::TMetafileEngine(QSize size, int dpi, int firstSlot, int coordinateLimit)
    : QPaintEngine(QPaintEngine::AllFeatures),
      m_size(size),
      m_dpi(dpi),
      m_coordinateLimit(coordinateLimit),
      m_objects(firstSlot)
{
}

bool TMetafileEngine::begin(QPaintDevice*)
{
    // Every cache goes back to the state of a fresh DC. Three slots of -1 mean that no pen, brush
    // or font of ours exists or is selected.
    m_objects.Reset();
    m_transform = QTransform();
    m_pen = QPen();
    m_brush = QBrush();
    m_font = QFont();
    m_opacity = 1.0;
    m_current = m_dcSelected = {-1, -1, -1};
    m_saved.clear();
    m_retired.clear();
    m_textColor.reset();
    m_winding.reset();
    m_clipEnabled = false;
    m_clip.reset();
    m_clipWritten.reset();
    WriteStart();
    // Everything is drawn inside one saved DC: restoring it at the end
    // deselects our objects, so that none is deleted while selected.
    SaveDC();
    return true;
}

bool TMetafileEngine::end()
{
    // The clip's saved DC sits on top of the outer one, so it has to be restored first.
    if (m_clipWritten) RestoreDC();
    m_clipWritten.reset();
    // After the outer restore, m_dcSelected is back to {-1, -1, -1} as saved in begin. All current
    // objects can then be retired, and DeleteRetired removes each one.
    RestoreDC();
    for (int& slot : m_current) {
        if (slot >= 0) m_retired.push_back(slot);
        slot = -1;
    }
    DeleteRetired();
    WriteFinish();
    return true;
}

void TMetafileEngine::updateState(const QPaintEngineState& state)
{
    const DirtyFlags f = state.state();
    // The transform first: a clip arrives in the coordinates of the
    // transform that comes with it.
    if (f & DirtyTransform) m_transform = state.transform();
    if (f & DirtyPen) m_pen = state.pen();
    if (f & DirtyBrush) m_brush = state.brush();
    if (f & DirtyFont) m_font = state.font();
    if (f & DirtyOpacity) m_opacity = state.opacity();
    if (f & DirtyClipEnabled) m_clipEnabled = state.isClipEnabled();
    if (f & DirtyClipRegion) {
        // A region clip is reduced to its bounding rectangle in device pixels. An L-shaped region
        // therefore clips to the rectangle around it.
        SetClip(m_transform.mapRect(QRectF(state.clipRegion().boundingRect())), state.clipOperation());
    }
    if (f & DirtyClipPath) {
        // A clip path is reduced the same way, to the bounding box of its mapped outline.
        SetClip(m_transform.map(state.clipPath()).boundingRect(), state.clipOperation());
    }
}

void TMetafileEngine::SetClip(const QRectF& deviceRect, Qt::ClipOperation op)
{
    switch (op) {
        case Qt::NoClip:
            m_clip.reset();
            break;
        case Qt::ReplaceClip:
            m_clip = deviceRect;
            break;
        case Qt::IntersectClip:
            // Intersecting with no clip yet set gives the new rectangle itself.
            m_clip = m_clip ? m_clip->intersected(deviceRect) : deviceRect;
            break;
    }
}

// A clip rectangle lives inside a saved DC so that it can be lifted again by
// restoring; restoring also brings back the objects selected at the save,
// so ours are selected anew before the next use.
void TMetafileEngine::ApplyClip()
{
    std::optional<TGdiRect> wanted;
    if (m_clipEnabled && m_clip) {
        const int lim = m_coordinateLimit;
        auto fit = [lim](double v) { return int(std::clamp(v, double(-lim), double(lim))); };
        // Rounds outward, so partial pixels stay visible. A clip from 10.4 to 20.6 becomes 10 to
        // 21, and each edge is then clamped to the coordinate limit.
        wanted = TGdiRect{fit(std::floor(m_clip->left())), fit(std::floor(m_clip->top())),
                          fit(std::ceil(m_clip->right())), fit(std::ceil(m_clip->bottom()))};
    }
    // Nothing is written while the wanted rectangle equals the written one, including both being
    // absent.
    if (wanted == m_clipWritten) return;
    if (m_clipWritten) {
        // GDI can only narrow a clip, so a changed clip first drops the old one by restoring, then
        // saves again and intersects afresh.
        RestoreDC();
        m_clipWritten.reset();
    }
    if (wanted) {
        SaveDC();
        WriteIntersectClip(*wanted);
        m_clipWritten = wanted;
    }
}

qreal TMetafileEngine::Scale() const
{
    // The square root of the area scale. For scale(2, 3) this gives sqrt(6) ≈ 2.45, and for any
    // pure rotation it gives 1.
    return std::sqrt(std::abs(m_transform.determinant()));
}

TGdiPen TMetafileEngine::PenFor(const QPen& pen) const
{
    TGdiPen g;
    // A pen that is absent, or wholly transparent once opacity is applied, becomes a null pen that
    // draws nothing.
    if (pen.style() == Qt::NoPen || pen.color().alphaF() * m_opacity <= 0.0) {
        g.style = psNull;
        return g;
    }
    switch (pen.style()) {
        case Qt::DashLine:
        case Qt::CustomDashLine:
            g.style = psDash;
            break;
        case Qt::DotLine:
            g.style = psDot;
            break;
        case Qt::DashDotLine:
            g.style = psDashDot;
            break;
        case Qt::DashDotDotLine:
            g.style = psDashDotDot;
            break;
        default:
            g.style = psSolid;
    }
    qreal w = pen.isCosmetic() ? pen.widthF() : pen.widthF() * Scale();
    // A non-cosmetic width follows the transform's scale. Widths round to at least 1, so a
    // cosmetic width of 0 or 0.4 becomes 1.
    g.width = std::max(1, int(std::lround(w)));
    g.color = GdiColor(pen.color(), m_opacity);
    return g;
}

TGdiBrush TMetafileEngine::BrushFor(const QBrush& brush) const
{
    TGdiBrush g;
    QColor c = brush.color();
    if (brush.style() == Qt::NoBrush) {
        g.hollow = true;
        return g;
    }
    if (brush.gradient() && !brush.gradient()->stops().isEmpty()) {
        // GDI has no gradients: the first stop's colour stands for the whole gradient.
        c = brush.gradient()->stops().first().second;
    } else if (brush.style() == Qt::TexturePattern && !brush.textureImage().isNull()) {
        // A texture is represented by its average colour, taken by smoothly scaling it down to a
        // single pixel.
        c = brush.textureImage().scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).pixelColor(0, 0);
    }
    if (c.alphaF() * m_opacity <= 0.0) {
        g.hollow = true;
        return g;
    }
    g.color = GdiColor(c, m_opacity);
    return g;
}

void TMetafileEngine::Use(TObjectKind kind, bool same, const std::function<void(int)>& create)
{
    int& current = m_current[kind];
    // The same object is reused. It is selected again only when the DC's selection has moved away
    // from it, for example after a RestoreDC.
    if (current >= 0 && same) {
        if (m_dcSelected[kind] != current) Select(kind, current);
        return;
    }
    int slot = m_objects.Allocate();
    create(slot);
    // The new object is selected before the old one is retired. The old one is then no longer
    // selected and can be deleted at once, unless a saved level still holds it.
    Select(kind, slot);
    if (current >= 0) m_retired.push_back(current);
    current = slot;
    DeleteRetired();
}

void TMetafileEngine::Select(TObjectKind kind, int slot)
{
    WriteSelect(slot);
    m_dcSelected[kind] = slot;
    // Selecting may release an object held only by the previous selection, so retired objects are
    // checked again.
    DeleteRetired();
}

void TMetafileEngine::SaveDC()
{
    WriteSaveDC();
    m_saved.push_back(m_dcSelected);
}

void TMetafileEngine::RestoreDC()
{
    WriteRestoreDC();
    m_dcSelected = m_saved.back();
    m_saved.pop_back();
    // The text colour and fill mode come back from the save as well.
    m_textColor.reset();
    m_winding.reset();
    DeleteRetired();
}

void TMetafileEngine::DeleteRetired()
{
    auto inUse = [this](int slot) {
        if (std::find(m_dcSelected.begin(), m_dcSelected.end(), slot) != m_dcSelected.end()) return true;
        // An object selected in any saved level would come back on RestoreDC, so it is kept until
        // that level is gone.
        for (const TDcObjects& saved : m_saved) {
            if (std::find(saved.begin(), saved.end(), slot) != saved.end()) return true;
        }
        return false;
    };
    for (auto it = m_retired.begin(); it != m_retired.end();) {
        if (inUse(*it)) {
            ++it;
            continue;
        }
        WriteDelete(*it);
        m_objects.Free(*it);
        it = m_retired.erase(it);
    }
}

void TMetafileEngine::UsePen(const TGdiPen& pen)
{
    Use(okPen, m_gdiPen == pen, [&](int slot) { WriteCreatePen(slot, pen); });
    m_gdiPen = pen;
}

void TMetafileEngine::UseBrush(const TGdiBrush& brush)
{
    Use(okBrush, m_gdiBrush == brush, [&](int slot) { WriteCreateBrush(slot, brush); });
    m_gdiBrush = brush;
}

void TMetafileEngine::UseFont(const TGdiFont& font)
{
    Use(okFont, m_gdiFont == font, [&](int slot) { WriteCreateFont(slot, font); });
    m_gdiFont = font;
}

void TMetafileEngine::Prepare(bool withPen, bool withBrush)
{
    // The clip comes first, because ApplyClip may restore a DC and so change which objects are
    // selected.
    ApplyClip();
    TGdiPen nullPen;
    nullPen.style = psNull;
    TGdiBrush hollow;
    hollow.hollow = true;
    UsePen(withPen ? PenFor(m_pen) : nullPen);
    UseBrush(withBrush ? BrushFor(m_brush) : hollow);
}

TGdiRect TMetafileEngine::DeviceRect(const QRectF& r) const
{
    // A rotated rectangle becomes its axis-aligned bounding box. Each edge is clamped to the limit
    // and then rounded.
    QRectF d = m_transform.mapRect(r.normalized());
    const double lim = m_coordinateLimit;
    auto fit = [lim](double v) { return int(std::lround(std::clamp(v, -lim, lim))); };
    return {fit(d.left()), fit(d.top()), fit(d.right()), fit(d.bottom())};
}

QPolygon TMetafileEngine::Clamp(const QPolygonF& polygon) const
{
    QPolygon out;
    out.reserve(polygon.size());
    const double lim = m_coordinateLimit;
    for (const QPointF& p : polygon) {
        out.append(
            QPoint(int(std::lround(std::clamp(p.x(), -lim, lim))), int(std::lround(std::clamp(p.y(), -lim, lim)))));
    }
    return out;
}

bool TMetafileEngine::SplitsDashes() const
{
    if (!WritesDashesApart()) return false;
    const int style = PenFor(m_pen).style;
    return style != psSolid && style != psNull;
}

void TMetafileEngine::EmitStroke(const QPolygonF& line)
{
    if (!SplitsDashes()) {
        EmitPolylines(line);
        return;
    }
    const qreal unit = std::max<qreal>(1.0, PenFor(m_pen).width);
    QList<qreal> pattern = m_pen.dashPattern();
    // Qt's dash pattern is in pen widths. With a width of 3, a {4, 2} dash becomes 12 pixels on
    // and 6 off. The offset is scaled the same way.
    for (qreal& v : pattern) v *= unit;
    for (const QPolygonF& piece : DashPieces(line, pattern, m_pen.dashOffset() * unit)) EmitPolylines(piece);
}

// Lines that run far outside the picture (a zoomed chart) are cut at the
// limit of the format's coordinates rather than bent by clamping; a point
// that is not a number breaks the line.
void TMetafileEngine::EmitPolylines(const QPolygonF& line)
{
    if (line.size() < 2) return;
    // Non-finite points split the line into runs. Each run is drawn on its own through recursion.
    if (!std::all_of(line.begin(), line.end(), IsFinite)) {
        QPolygonF run;
        for (const QPointF& p : line) {
            if (IsFinite(p)) {
                run.append(p);
                continue;
            }
            EmitPolylines(run);
            run.clear();
        }
        EmitPolylines(run);
        return;
    }
    const double lim = m_coordinateLimit;
    auto inside = [lim](const QPointF& p) { return std::abs(p.x()) <= lim && std::abs(p.y()) <= lim; };
    if (std::all_of(line.begin(), line.end(), inside)) {
        WritePolyline(Clamp(line));
        return;
    }
    QPolygonF run;
    auto flush = [&] {
        if (run.size() >= 2) WritePolyline(Clamp(run));
        run.clear();
    };
    for (int i = 0; i + 1 < line.size(); ++i) {
        // Liang-Barsky against the square [-lim, lim]².
        QPointF a = line[i], b = line[i + 1];
        double t0 = 0, t1 = 1, dx = b.x() - a.x(), dy = b.y() - a.y();
        bool visible = true;
        const double p[4] = {-dx, dx, -dy, dy};
        // p and q are the four half-plane tests for x ≥ -lim, x ≤ lim, y ≥ -lim and y ≤ lim.
        // Entering edges raise t0 and leaving edges lower t1.
        const double q[4] = {a.x() + lim, lim - a.x(), a.y() + lim, lim - a.y()};
        for (int k = 0; k < 4 && visible; ++k) {
            // A segment parallel to an edge is dropped if it lies outside that edge.
            if (p[k] == 0) {
                if (q[k] < 0) visible = false;
            } else {
                double t = q[k] / p[k];
                if (p[k] < 0)
                    t0 = std::max(t0, t);
                else
                    t1 = std::min(t1, t);
                if (t0 > t1) visible = false;
            }
        }
        if (!visible) {
            flush();
            continue;
        }
        // Example with lim = 32767: the segment from (0, 0) to (65534, 0) gets t1 = 32767 / 65534
        // = 0.5. It is cut at (32767, 0), and the run is flushed there.
        QPointF ca = a + (b - a) * t0, cb = a + (b - a) * t1;
        // A clipped segment that starts where the run ended joins it. Otherwise the run is flushed
        // and a new run starts at the clipped start.
        if (run.isEmpty() || run.last() != ca) {
            flush();
            run.append(ca);
        }
        run.append(cb);
        // The segment left the square, so the next visible part must begin a new polyline.
        if (t1 < 1) flush();
    }
    flush();
}

void TMetafileEngine::EmitPolygons(const QList<QPolygonF>& polygons, bool winding)
{
    const double lim = m_coordinateLimit;
    const QPolygonF box(QRectF(-lim, -lim, 2 * lim, 2 * lim));
    QList<QPolygon> out;
    for (QPolygonF poly : polygons) {
        poly.erase(std::remove_if(poly.begin(), poly.end(), [](const QPointF& p) { return !IsFinite(p); }), poly.end());
        if (poly.size() < 3) continue;
        QRectF b = poly.boundingRect();
        QPolygonF fitted =
            (b.left() < -lim || b.top() < -lim || b.right() > lim || b.bottom() > lim) ? poly.intersected(box) : poly;
        if (fitted.size() >= 3) out.append(Clamp(fitted));
    }
    if (out.isEmpty()) return;
    // The fill mode is written only when it changes. After begin or a RestoreDC the cache is
    // empty, so the next polygon writes it.
    if (m_winding != winding) {
        WritePolyFillMode(winding);
        m_winding = winding;
    }
    WritePolyPolygon(out);
}

bool TMetafileEngine::IsTranslucent(const QBrush& brush) const
{
    // Gradients and textures are never blended. They are drawn opaque with their representative
    // colour.
    if (brush.style() == Qt::NoBrush || brush.gradient() || brush.style() == Qt::TexturePattern) return false;
    const qreal alpha = brush.color().alphaF() * m_opacity;
    return alpha > 0.0 && alpha < 1.0;
}

// The colour an EMF+ fill uses: as on screen, alpha and opacity kept;
// invalid where nothing is filled.
QColor TMetafileEngine::PlusBrushColor(const QBrush& brush) const
{
    if (brush.style() == Qt::NoBrush) return {};
    QColor c = brush.color();
    if (brush.gradient() && !brush.gradient()->stops().isEmpty()) {
        c = brush.gradient()->stops().first().second;
    } else if (brush.style() == Qt::TexturePattern && !brush.textureImage().isNull()) {
        c = brush.textureImage().scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).pixelColor(0, 0);
    }
    // Opacity multiplies the alpha. If the result is 0, an invalid colour is returned and the
    // caller fills nothing.
    c.setAlphaF(std::clamp(c.alphaF() * m_opacity, 0.0, 1.0));
    return c.alpha() > 0 ? c : QColor();
}

void TMetafileEngine::PlusSyncClip()
{
    PlusClip(m_clipEnabled && m_clip ? m_clip : std::nullopt);
}

void TMetafileEngine::PlusStrokeLine(const QPolygonF& line)
{
    if (!WritesPlus() || m_pen.style() == Qt::NoPen) return;
    QColor color = m_pen.color();
    color.setAlphaF(std::clamp(color.alphaF() * m_opacity, 0.0, 1.0));
    if (color.alpha() == 0) return;
    TPlusPen pen;
    pen.color = color;
    // A width of 0 (cosmetic hairline) is drawn 1 pixel wide.
    const qreal width = m_pen.widthF() > 0 ? m_pen.widthF() : 1.0;
    pen.width = float(m_pen.isCosmetic() ? width : width * Scale());
    if (m_pen.style() != Qt::SolidLine) {
        // Qt's dash pattern and offset pass on unscaled, in units of the pen width.
        pen.dashes = m_pen.dashPattern();
        pen.dashOffset = m_pen.dashOffset();
    }
    pen.cap = m_pen.capStyle();
    pen.join = m_pen.joinStyle();
    PlusSyncClip();
    // A point that is not a number breaks the line.
    QPolygonF run;
    for (const QPointF& p : line) {
        if (IsFinite(p)) {
            run.append(p);
            continue;
        }
        PlusStroke(run, pen);
        run.clear();
    }
    PlusStroke(run, pen);
}

void TMetafileEngine::PlusFillShapes(const QList<QPolygonF>& polygons)
{
    if (!WritesPlus()) return;
    const QColor color = PlusBrushColor(m_brush);
    if (!color.isValid()) return;
    QList<QPolygonF> finite;
    for (QPolygonF p : polygons) {
        p.erase(std::remove_if(p.begin(), p.end(), [](const QPointF& q) { return !IsFinite(q); }), p.end());
        if (p.size() >= 3) finite.append(p);
    }
    if (finite.isEmpty()) return;
    PlusSyncClip();
    PlusFill(finite, color);
}

// A translucent fill goes out as a bitmap with an alpha channel covering the
// filled area, so that lines drawn before it still show through as they do
// on screen. Returns false where the format cannot blend.
bool TMetafileEngine::FillTranslucent(const QList<QPolygonF>& polygons, Qt::FillRule rule)
{
    QPainterPath path;
    path.setFillRule(rule);
    for (QPolygonF p : polygons) {
        p.erase(std::remove_if(p.begin(), p.end(), [](const QPointF& q) { return !IsFinite(q); }), p.end());
        path.addPolygon(p);
    }
    // Only the part of the shape inside the picture and inside the clip is rendered, which bounds
    // the size of the bitmap.
    QRectF area = path.boundingRect().intersected(QRectF(QPointF(0, 0), QSizeF(m_size)));
    if (m_clipEnabled && m_clip) area = area.intersected(*m_clip);
    const QRect box = area.toAlignedRect();
    // If nothing is visible, the fill counts as done, so the caller writes no opaque fill instead.
    if (box.isEmpty()) return true;
    QImage image(box.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // The bitmap is drawn anti-aliased, with the brush's own alpha and the painter's opacity,
        // so the record carries the on-screen coverage.
        p.setBrush(m_brush.color());
        p.setOpacity(m_opacity);
        p.translate(-box.topLeft());
        p.drawPath(path);
    }
    ApplyClip();
    // Right and bottom are passed as exclusive edges, one past the last pixel of the box.
    return WriteBlendedImage({box.left(), box.top(), box.right() + 1, box.bottom() + 1}, image);
}

void TMetafileEngine::drawPolygon(const QPointF* points, int pointCount, PolygonDrawMode mode)
{
    QPolygonF poly;
    poly.reserve(pointCount);
    for (int i = 0; i < pointCount; ++i) poly.append(m_transform.map(points[i]));
    if (mode == PolylineMode) {
        PlusStrokeLine(poly);
    } else if (!poly.isEmpty()) {
        PlusFillShapes({poly});
        // The outline is closed by repeating the first point, because the EMF+ stroke is a
        // polyline.
        PlusStrokeLine(QPolygonF(poly) << poly.first());
    }
    bool stroke = PenFor(m_pen).style != psNull;
    if (mode == PolylineMode) {
        if (!stroke) return;
        Prepare(true, false);
        EmitStroke(poly);
        return;
    }
    if (!stroke && BrushFor(m_brush).hollow) return;
    const Qt::FillRule rule = mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill;
    // The opaque GDI fill is used only when blending is not possible.
    const bool blended = IsTranslucent(m_brush) && FillTranslucent({poly}, rule);
    // A blended fill or split dashes need the fill and the stroke as separate records. Otherwise a
    // single polygon record fills and outlines together.
    if (blended || SplitsDashes()) {
        if (!blended && !BrushFor(m_brush).hollow) {
            Prepare(false, true);
            EmitPolygons({poly}, mode == WindingMode);
        }
        if (!stroke) return;
        Prepare(true, false);
        // The outline is closed before it is stroked, because the stroke is drawn as a polyline.
        if (!poly.isEmpty()) poly.append(poly.first());
        EmitStroke(poly);
        return;
    }
    Prepare(true, true);
    EmitPolygons({poly}, mode == WindingMode);
}

void TMetafileEngine::drawPolygon(const QPoint* points, int pointCount, PolygonDrawMode mode)
{
    QPolygonF poly;
    for (int i = 0; i < pointCount; ++i) poly.append(QPointF(points[i]));
    drawPolygon(poly.constData(), int(poly.size()), mode);
}

void TMetafileEngine::drawPath(const QPainterPath& path)
{
    // Subpath polygons come back already mapped to device coordinates.
    const QList<QPolygonF> polys = path.toSubpathPolygons(m_transform);
    PlusFillShapes(polys);
    for (const QPolygonF& p : polys) PlusStrokeLine(p);
    const bool stroke = PenFor(m_pen).style != psNull;
    const bool fill = !BrushFor(m_brush).hollow;
    // The translucent fill was written as a bitmap, so only the stroke is left.
    if (fill && IsTranslucent(m_brush) && FillTranslucent(polys, path.fillRule())) {
        if (!stroke) return;
        Prepare(true, false);
        for (const QPolygonF& p : polys) EmitStroke(p);
        return;
    }
    if (fill && stroke && SplitsDashes()) {
        Prepare(false, true);
        EmitPolygons(polys, path.fillRule() == Qt::WindingFill);
        Prepare(true, false);
        for (const QPolygonF& p : polys) EmitStroke(p);
        return;
    }
    if (fill) {
        // Closed outlines fill and stroke in one record; open ones are
        // filled first and stroked as lines (a filled region is closed
        // implicitly, its outline is not).
        bool allClosed = std::all_of(polys.begin(), polys.end(),
                                     [](const QPolygonF& p) { return p.size() > 2 && p.first() == p.last(); });
        // The pen is left out here when any subpath is open. The outlines are then stroked
        // separately below.
        Prepare(stroke && allClosed, true);
        EmitPolygons(polys, path.fillRule() == Qt::WindingFill);
        if (allClosed) return;
    }
    if (!stroke) return;
    Prepare(true, false);
    for (const QPolygonF& p : polys) EmitStroke(p);
}

void TMetafileEngine::DrawClosedShape(const QRectF& r, bool ellipse)
{
    const bool stroke = PenFor(m_pen).style != psNull;
    if (!stroke && BrushFor(m_brush).hollow) return;
    QRectF d = m_transform.mapRect(r.normalized());
    if (!IsFinite(d.topLeft()) || !IsFinite(d.bottomRight())) return;
    const double lim = m_coordinateLimit;
    bool fits = d.left() >= -lim && d.top() >= -lim && d.right() <= lim && d.bottom() <= lim;
    // Shapes that GDI's axis-aligned rectangle and ellipse records cannot express go through
    // drawPath. That path also writes the EMF+ records, so they are written here only on the
    // direct route.
    if (m_transform.type() > QTransform::TxScale || (ellipse && !fits) || IsTranslucent(m_brush) ||
        (stroke && SplitsDashes())) {
        QPainterPath path;
        if (ellipse)
            path.addEllipse(r);
        else
            path.addRect(r);
        drawPath(path);
        return;
    }
    if (WritesPlus()) {
        QPainterPath path;
        if (ellipse)
            path.addEllipse(r);
        else
            path.addRect(r);
        const QList<QPolygonF> polys = path.toSubpathPolygons(m_transform);
        PlusFillShapes(polys);
        for (const QPolygonF& p : polys) PlusStrokeLine(p);
    }
    // Both pen and brush are prepared, so one record fills and outlines the shape.
    Prepare(true, true);
    if (ellipse)
        WriteEllipse(DeviceRect(r));
    else
        WriteRectangle(DeviceRect(r));
}

void TMetafileEngine::drawRects(const QRectF* rects, int rectCount)
{
    for (int i = 0; i < rectCount; ++i) DrawClosedShape(rects[i], false);
}

void TMetafileEngine::drawRects(const QRect* rects, int rectCount)
{
    for (int i = 0; i < rectCount; ++i) DrawClosedShape(QRectF(rects[i]), false);
}

void TMetafileEngine::drawEllipse(const QRectF& r)
{
    DrawClosedShape(r, true);
}

void TMetafileEngine::drawEllipse(const QRect& r)
{
    DrawClosedShape(QRectF(r), true);
}

void TMetafileEngine::drawLines(const QLineF* lines, int lineCount)
{
    for (int i = 0; i < lineCount; ++i) {
        // All EMF+ strokes come first. The GDI lines follow only when the GDI pen draws.
        PlusStrokeLine(QPolygonF{m_transform.map(lines[i].p1()), m_transform.map(lines[i].p2())});
    }
    if (PenFor(m_pen).style == psNull) return;
    Prepare(true, false);
    for (int i = 0; i < lineCount; ++i) {
        EmitStroke(QPolygonF{m_transform.map(lines[i].p1()), m_transform.map(lines[i].p2())});
    }
}

void TMetafileEngine::drawLines(const QLine* lines, int lineCount)
{
    for (int i = 0; i < lineCount; ++i) {
        QLineF l(lines[i]);
        // Each line goes through the floating-point overload, one at a time.
        drawLines(&l, 1);
    }
}

// A point is a square of the pen's width in the pen's colour.
void TMetafileEngine::drawPoints(const QPointF* points, int pointCount)
{
    const TGdiPen pen = PenFor(m_pen);
    if (pen.style == psNull) return;
    if (WritesPlus()) {
        const qreal w = m_pen.widthF() > 0 ? m_pen.widthF() : 1.0;
        const qreal side = m_pen.isCosmetic() ? w : w * Scale();
        QList<QPolygonF> squares;
        for (int i = 0; i < pointCount; ++i) {
            const QPointF c = m_transform.map(points[i]);
            if (IsFinite(c)) squares.append(QPolygonF(QRectF(c.x() - side / 2, c.y() - side / 2, side, side)));
        }
        QColor color = m_pen.color();
        color.setAlphaF(std::clamp(color.alphaF() * m_opacity, 0.0, 1.0));
        PlusSyncClip();
        // In EMF+, the points are one fill of squares of the pen's width, in its colour after
        // opacity.
        if (!squares.isEmpty() && color.alpha() > 0) PlusFill(squares, color);
    }
    ApplyClip();
    TGdiPen nullPen;
    nullPen.style = psNull;
    UsePen(nullPen);
    // A GDI point is a rectangle with a null pen and a brush of the pen's colour.
    UseBrush(TGdiBrush{false, pen.color});
    for (int i = 0; i < pointCount; ++i) {
        QPointF c = m_transform.map(points[i]);
        if (!IsFinite(c)) continue;
        // Example: a 3-pixel pen at (10.2, 5) gives left = lround(8.7) = 9 and top = lround(3.5) =
        // 4. The rectangle is (9, 4, 12, 7).
        int left = int(std::lround(c.x() - pen.width / 2.0)), top = int(std::lround(c.y() - pen.width / 2.0));
        // A point whose corner lies beyond the coordinate limit is skipped instead of clamped.
        if (std::abs(left) > m_coordinateLimit || std::abs(top) > m_coordinateLimit) continue;
        WriteRectangle({left, top, left + pen.width, top + pen.width});
    }
}

void TMetafileEngine::drawPoints(const QPoint* points, int pointCount)
{
    for (int i = 0; i < pointCount; ++i) {
        QPointF p(points[i]);
        drawPoints(&p, 1);
    }
}

void TMetafileEngine::drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr)
{
    drawImage(r, pm.toImage(), sr, Qt::AutoColor);
}

void TMetafileEngine::drawImage(const QRectF& r, const QImage& image, const QRectF& sr, Qt::ImageConversionFlags)
{
    // The source rectangle is rounded out to whole pixels and limited to the image. An empty
    // result draws nothing.
    QRect source = sr.toAlignedRect().intersected(image.rect());
    const QRectF d = m_transform.mapRect(r);
    if (source.isEmpty() || r.isEmpty() || !IsFinite(d.topLeft()) || !IsFinite(d.bottomRight())) return;
    if (WritesPlus()) {
        // The EMF+ copy keeps the alpha channel, with the painter's opacity applied.
        QImage translucent(source.size(), QImage::Format_ARGB32_Premultiplied);
        translucent.fill(Qt::transparent);
        {
            QPainter p(&translucent);
            p.setOpacity(m_opacity);
            p.drawImage(QPoint(0, 0), image, source);
        }
        PlusSyncClip();
        PlusImage(d, translucent);
    }
    // Bitmaps in a metafile are opaque: composite over white as shown.
    QImage opaque(source.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    {
        QPainter p(&opaque);
        p.setOpacity(m_opacity);
        p.drawImage(QPoint(0, 0), image, source);
    }
    ApplyClip();
    WriteImage(DeviceRect(r), opaque);
}

void TMetafileEngine::drawTextItem(const QPointF& p, const QTextItem& textItem)
{
    const QString text = textItem.text();
    if (text.isEmpty() || m_pen.style() == Qt::NoPen || m_pen.color().alphaF() * m_opacity <= 0.0) return;
    const QFont font = textItem.font();
    // Point sizes become pixels at the device's dpi. At 96 dpi, a 12 pt font is 16 pixels tall.
    const qreal pixels = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * m_dpi / 72.0;

    const QPointF origin = m_transform.map(p);
    const QPointF zero = m_transform.map(QPointF(0, 0));
    // alongScale scales advances along the baseline, and upScale scales the font height. They
    // differ under a non-uniform scale.
    const qreal alongScale = QLineF(zero, m_transform.map(QPointF(1, 0))).length();
    const qreal upScale = QLineF(zero, m_transform.map(QPointF(0, 1))).length();
    // Qt turns clockwise on screen, GDI's escapement counter-clockwise.
    const qreal angle = std::atan2(m_transform.m12(), m_transform.m11()) * 180.0 / M_PI;

    TGdiFont g;
    g.family = QFontInfo(font).family().left(31);
    g.height = std::max(1, int(std::lround(pixels * upScale)));
    // Tenths of a degree, within ±3600. A 30° clockwise turn gives -300.
    g.escapement = int(std::lround(-angle * 10.0)) % 3600;
    g.weight = std::clamp(int(font.weight()), 100, 900);  // Qt 6 and GDI share the 100..900 scale
    g.italic = font.style() != QFont::StyleNormal;
    g.underline = font.underline();
    g.strikeOut = font.strikeOut();

    // Advances as Qt lays the text out, so that a reader places every
    // character where the bitmap shows it.
    const QFontMetricsF fm(font, paintDevice());
    QList<int> dx;
    dx.reserve(text.size());
    int previous = 0;
    for (qsizetype i = 1; i <= text.size(); ++i) {
        // For a surrogate pair at i - 1 and i, the high surrogate gets 0 here and the low one gets
        // the pair's advance at the next step. The swap below reverses that.
        if (i < text.size() && text[i].isLowSurrogate()) {
            dx.append(0);
            continue;
        }
        // Each advance is the difference between rounded cumulative widths, so rounding errors do
        // not add up. Widths of 7.4 per character give positions 7, 15 and 22, so the advances are
        // 7, 8 and 7.
        int position = int(std::lround(fm.horizontalAdvance(text.left(i)) * alongScale));
        dx.append(position - previous);
        previous = position;
    }
    // The low surrogate's zero belongs after its high surrogate's advance.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i].isHighSurrogate() && text[i + 1].isLowSurrogate()) std::swap(dx[i], dx[i + 1]);
    }

    if (WritesPlus() && IsFinite(origin)) {
        QList<qreal> advances;
        advances.reserve(text.size());
        qreal previousF = 0;
        // The EMF+ text keeps unrounded advances.
        for (qsizetype i = 1; i <= text.size(); ++i) {
            const qreal position = fm.horizontalAdvance(text.left(i)) * alongScale;
            advances.append(position - previousF);
            previousF = position;
        }
        TPlusFont plus;
        plus.family = g.family;
        plus.pixels = float(pixels * upScale);
        // Weights of 600 and above count as bold, because EMF+ fonts carry no finer weight.
        plus.bold = g.weight >= 600;
        plus.italic = g.italic;
        plus.underline = g.underline;
        plus.strikeOut = g.strikeOut;
        QColor color = m_pen.color();
        color.setAlphaF(std::clamp(color.alphaF() * m_opacity, 0.0, 1.0));
        PlusSyncClip();
        PlusText(origin, angle, plus, text, advances, color);
    }
    ApplyClip();
    UseFont(g);
    const uint32_t color = GdiColor(m_pen.color(), m_opacity);
    // The text colour is written only when it differs from the last one written. RestoreDC clears
    // the cache.
    if (m_textColor != color) {
        WriteTextColor(color);
        m_textColor = color;
    }
    const double lim = m_coordinateLimit;
    // The font and colour are already selected when an origin beyond the limit, or a non-finite
    // one, leaves out the text record.
    if (!IsFinite(origin) || std::abs(origin.x()) > lim || std::abs(origin.y()) > lim) return;
    WriteText(QPoint(int(std::lround(origin.x())), int(std::lround(origin.y()))), text, dx);
}

}  // namespace quillon
