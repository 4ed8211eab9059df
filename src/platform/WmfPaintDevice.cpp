/*
 * Records Qt painting as a placeable 16-bit metafile held in memory. TWmfPaintDevice owns a
 * TWmfPaintEngine, and the engine's Write* overrides each turn one object or drawing call from
 * TMetafileEngine into records appended to m_out. WriteStart clears the buffer and writes the
 * header and window setup. WriteFinish appends the end record, passes the object table size and
 * sets the finished flag, and Save refuses to write until that flag is set. Coordinates, widths
 * and counts are clamped, split or thinned to fit the 16-bit fields the records hold.
 */
#include "platform/WmfPaintDevice.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "common/AtomicFile.h"
#include "common/Errors.h"
#include "platform/MetafileEngine.h"
#include "platform/MetafileRecords.h"

namespace quillon {

namespace {

constexpr int kMaxPoints = 32767;  // point counts are 16-bit

// Passes the low, middle and high bytes of the value as the three channels, in that order; any
// bits above the lowest 24 are dropped.
U_COLORREF Colorref(uint32_t bgr)
{
    return colorref3_set(uint8_t(bgr), uint8_t(bgr >> 8), uint8_t(bgr >> 16));
}

int16_t Short(int v)
{
    // Saturates rather than wraps: 40000 becomes 32767 and -40000 becomes -32768, so an
    // out-of-range point lands at the edge instead of on the far side.
    return int16_t(std::clamp(v, -32768, 32767));
}

U_RECT16 Rect16(const TGdiRect& r)
{
    return U_RECT16_set(point16_set(Short(r.left), Short(r.top)), point16_set(Short(r.right), Short(r.bottom)));
}

std::vector<U_POINT16> Points16(const QPolygon& polygon)
{
    std::vector<U_POINT16> out;
    out.reserve(size_t(polygon.size()));
    for (const QPoint& p : polygon) out.push_back(point16_set(Short(p.x()), Short(p.y())));
    return out;
}

// Keeps every step-th point so that at most kMaxPoints remain, with step the rounded-up quotient:
// 70000 points give step 3 and 23334 points kept. The last point survives only when its index is a
// multiple of step.
QPolygon Thinned(const QPolygon& polygon)
{
    if (polygon.size() <= kMaxPoints) return polygon;
    QPolygon out;
    const qsizetype step = (polygon.size() + kMaxPoints - 1) / kMaxPoints;
    for (qsizetype i = 0; i < polygon.size(); i += step) out.append(polygon[i]);
    return out;
}

}  // namespace

// Bytes exposes the record buffer, and Finished tells whether WriteFinish has run since the last
// WriteStart.
class TWmfPaintEngine : public TMetafileEngine {
public:
    // Coordinates are 16-bit; a little room is kept below the limit for
    // pen widths and rectangle edges.
    TWmfPaintEngine(QSize size, int dpi) : TMetafileEngine(size, dpi, 0, 32000) {}
    std::string_view Bytes() const { return m_out.Bytes(); }
    bool Finished() const { return m_finished; }

protected:
    void WriteStart() override;
    void WriteFinish() override;
    // Classic metafiles number objects implicitly: the lowest free slot.
    void WriteCreatePen(int, const TGdiPen& pen) override
    {
        // Width is capped before the 16-bit cast, so a very wide pen cannot wrap to a thin or
        // negative one.
        m_out.Append(U_WMRCREATEPENINDIRECT_set(
            U_PEN_set(uint16_t(pen.style), uint16_t(std::min(pen.width, 32767)), Colorref(pen.color))));
    }
    void WriteCreateBrush(int, const TGdiBrush& brush) override
    {
        // A hollow brush is written as a null brush with color 0, so its own color plays no part.
        m_out.Append(U_WMRCREATEBRUSHINDIRECT_set(
            U_WLOGBRUSH_set(brush.hollow ? U_BS_NULL : U_BS_SOLID, Colorref(brush.hollow ? 0 : brush.color), 0)));
    }
    void WriteCreateFont(int slot, const TGdiFont& font) override;
    void WriteSelect(int slot) override { m_out.Append(U_WMRSELECTOBJECT_set(uint16_t(slot))); }
    void WriteDelete(int slot) override { m_out.Append(U_WMRDELETEOBJECT_set(uint16_t(slot))); }
    void WriteSaveDC() override { m_out.Append(U_WMRSAVEDC_set()); }
    // -1 restores the most recently saved state, so saves and restores must pair like a stack.
    void WriteRestoreDC() override { m_out.Append(U_WMRRESTOREDC_set(-1)); }
    void WriteIntersectClip(const TGdiRect& r) override { m_out.Append(U_WMRINTERSECTCLIPRECT_set(Rect16(r))); }
    void WriteTextColor(uint32_t color) override { m_out.Append(U_WMRSETTEXTCOLOR_set(Colorref(color))); }
    void WritePolyFillMode(bool winding) override
    {
        m_out.Append(U_WMRSETPOLYFILLMODE_set(winding ? U_WINDING : U_ALTERNATE));
    }
    void WritePolyline(const QPolygon& points) override;
    void WritePolyPolygon(const QList<QPolygon>& polygons) override;
    void WriteRectangle(const TGdiRect& r) override { m_out.Append(U_WMRRECTANGLE_set(Rect16(r))); }
    void WriteEllipse(const TGdiRect& r) override { m_out.Append(U_WMRELLIPSE_set(Rect16(r))); }
    void WriteText(QPoint reference, const QString& text, const QList<int>& dx) override;
    void WriteImage(const TGdiRect& dest, const QImage& image) override;
    // Some readers (LibreOffice among them) draw every pen of a classic
    // metafile solid.
    bool WritesDashesApart() const override { return true; }

private:
    TWmfRecords m_out;
    bool m_finished = false;
};

void TWmfPaintEngine::WriteStart()
{
    // Clearing first lets one engine record again: a second painting session starts a fresh file,
    // and Finished stays false until it ends.
    m_out.Clear();
    m_finished = false;
    const QSize size = Size();
    // Placeable header: the picture's size in inches at the logical units
    // per inch given, so that it spans exactly `size` units.
    U_PAIRF inches{float(size.width()) / float(Dpi()), float(size.height()) / float(Dpi())};
    m_out.AppendHeader(U_WMRHEADER_set(&inches, unsigned(Dpi())));
    m_out.Append(U_WMRSETWINDOWORG_set(point16_set(0, 0)));
    // The window extent equals the size, so logical units map one to one onto the picture.
    m_out.Append(U_WMRSETWINDOWEXT_set(point16_set(Short(size.width()), Short(size.height()))));
    // Text is drawn without filling its background.
    m_out.Append(U_WMRSETBKMODE_set(U_TRANSPARENT));
    // Text reference points are baselines, matching the point WriteText receives.
    m_out.Append(U_WMRSETTEXTALIGN_set(U_TA_BASELINE));
}

void TWmfPaintEngine::WriteFinish()
{
    m_out.Append(U_WMREOF_set());
    // The object table extent is known only once every object has been created, which is why it is
    // given here rather than in WriteStart.
    m_out.Finish(uint16_t(ObjectTableExtent()));
    m_finished = true;
}

void TWmfPaintEngine::WriteCreateFont(int, const TGdiFont& font)
{
    // The face name is limited to 31 characters plus the terminator appended next.
    QByteArray face = font.family.left(31).toLatin1();
    face.append('\0');
    // Negative height: the character (em) height, not the cell's.
    U_FONT* f = U_FONT_set(int16_t(-std::min(font.height, 32767)), 0, int16_t(font.escapement),
                           int16_t(font.escapement), int16_t(font.weight), font.italic, font.underline, font.strikeOut,
                           U_ANSI_CHARSET, U_OUT_DEFAULT_PRECIS, U_CLIP_DEFAULT_PRECIS, U_DEFAULT_QUALITY,
                           U_DEFAULT_PITCH | U_FF_DONTCARE, face.data());
    // U_FONT_set builds the font on the heap; it is freed once the record has been built from it.
    QUILLON_CHECK(f != nullptr);
    char* record = U_WMRCREATEFONTINDIRECT_set(f);
    std::free(f);
    m_out.Append(record);
}

void TWmfPaintEngine::WritePolyline(const QPolygon& points)
{
    // Long lines go out in pieces that share their end points.
    for (qsizetype start = 0; start + 1 < points.size(); start += kMaxPoints - 1) {
        const std::vector<U_POINT16> piece = Points16(points.mid(start, kMaxPoints));
        m_out.Append(U_WMRPOLYLINE_set(uint16_t(piece.size()), piece.data()));
    }
}

// Each polygon is thinned to fit the 16-bit point count. A single polygon goes out as a plain
// polygon record; several share one record holding a count per polygon and then all their points,
// concatenated in the same order.
void TWmfPaintEngine::WritePolyPolygon(const QList<QPolygon>& polygons)
{
    QList<QPolygon> thinned;
    for (const QPolygon& p : polygons) thinned.append(Thinned(p));
    if (thinned.size() == 1) {
        const std::vector<U_POINT16> p = Points16(thinned[0]);
        m_out.Append(U_WMRPOLYGON_set(uint16_t(p.size()), p.data()));
        return;
    }
    std::vector<uint16_t> counts;
    std::vector<U_POINT16> all;
    for (const QPolygon& p : thinned) {
        counts.push_back(uint16_t(p.size()));
        const std::vector<U_POINT16> points = Points16(p);
        all.insert(all.end(), points.begin(), points.end());
    }
    m_out.Append(U_WMRPOLYPOLYGON_set(uint16_t(counts.size()), counts.data(), all.data()));
}

// Classic metafiles hold 8-bit text in the font's character set; characters
// outside Latin-1 are shown as "?" (a surrogate pair as one).
void TWmfPaintEngine::WriteText(QPoint reference, const QString& text, const QList<int>& dx)
{
    std::string bytes;
    std::vector<int16_t> widths;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        int width = dx.value(i);
        // A surrogate pair becomes a single byte whose advance is the sum of both halves'
        // advances, so later characters keep their positions; dx.value gives 0 past the end of dx.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            width += dx.value(++i);
        }
        bytes.push_back(c < 256 && !text[i].isSurrogate() ? char(c) : '?');
        widths.push_back(Short(width));
    }
    // Text longer than the 16-bit count allows is dropped whole rather than cut.
    if (bytes.size() > 32767) return;
    m_out.Append(U_WMREXTTEXTOUT_set(point16_set(Short(reference.x()), Short(reference.y())), int16_t(bytes.size()), 0,
                                     bytes.data(), widths.data(), U_RECT16{}));
}

void TWmfPaintEngine::WriteImage(const TGdiRect& dest, const QImage& image)
{
    // Images whose dimensions do not fit 16 bits are skipped.
    if (image.width() > 32767 || image.height() > 32767) return;
    const TDib dib(image, false, Dpi());
    // The whole DIB, from its origin at its own width and height, is stretched into dest's width
    // and height and copied unchanged.
    m_out.Append(U_WMRSTRETCHDIB_set(point16_set(Short(dest.left), Short(dest.top)),
                                     point16_set(Short(dest.right - dest.left), Short(dest.bottom - dest.top)),
                                     point16_set(0, 0), point16_set(Short(dib.Width()), Short(dib.Height())),
                                     U_DIB_RGB_COLORS, U_SRCCOPY, dib.Info(), dib.BitsSize(), dib.Bits()));
}

// m_engine is built from m_dpi, which works because m_dpi is declared before it in the class.
TWmfPaintDevice::TWmfPaintDevice(QSize size)
    : m_size(size), m_dpi(MetafileDefaultDpi()), m_engine(std::make_unique<TWmfPaintEngine>(size, m_dpi))
{
}

TWmfPaintDevice::~TWmfPaintDevice() = default;

QPaintEngine* TWmfPaintDevice::paintEngine() const
{
    return m_engine.get();
}

std::string TWmfPaintDevice::Bytes() const
{
    // Returns a copy of the buffer, which may still be incomplete while painting is in progress.
    return std::string(m_engine->Bytes());
}

void TWmfPaintDevice::Save(const QString& path) const
{
    QUILLON_CHECK(m_engine->Finished());
    WriteWholeFile(path.toStdString(), m_engine->Bytes());
}

int TWmfPaintDevice::metric(PaintDeviceMetric metric) const
{
    int value = MetafileMetric(metric, m_size, m_dpi);
    // MetafileMetric returns a negative value for a metric it does not answer, and those fall back
    // to QPaintDevice.
    return value >= 0 ? value : QPaintDevice::metric(metric);
}

}  // namespace quillon
