#include "platform/EmfPaintDevice.h"

#include <algorithm>
#include <cmath>

#include "common/AtomicFile.h"
#include "common/Errors.h"
#include "platform/MetafileBytes.h"
#include "platform/MetafileEngine.h"

namespace quillon {

namespace {

enum : uint32_t {
    EMR_HEADER = 1,
    EMR_POLYGON = 3,
    EMR_POLYLINE = 4,
    EMR_POLYPOLYGON = 8,
    EMR_SETWINDOWEXTEX = 9,
    EMR_SETWINDOWORGEX = 10,
    EMR_SETVIEWPORTEXTEX = 11,
    EMR_SETVIEWPORTORGEX = 12,
    EMR_EOF = 14,
    EMR_SETMAPMODE = 17,
    EMR_SETBKMODE = 18,
    EMR_SETPOLYFILLMODE = 19,
    EMR_SETTEXTALIGN = 22,
    EMR_SETTEXTCOLOR = 24,
    EMR_INTERSECTCLIPRECT = 30,
    EMR_SAVEDC = 33,
    EMR_RESTOREDC = 34,
    EMR_SELECTOBJECT = 37,
    EMR_CREATEPEN = 38,
    EMR_CREATEBRUSHINDIRECT = 39,
    EMR_DELETEOBJECT = 40,
    EMR_ELLIPSE = 42,
    EMR_RECTANGLE = 43,
    EMR_STRETCHDIBITS = 81,
    EMR_ALPHABLEND = 114,
    EMR_EXTCREATEFONTINDIRECTW = 82,
    EMR_EXTTEXTOUTW = 84,
    EMR_POLYGON16 = 86,
    EMR_POLYLINE16 = 87,
    EMR_POLYPOLYGON16 = 91,
};

constexpr uint32_t kMapAnisotropic = 8, kTransparent = 1, kTaBaseline = 24;

}  // namespace

class TEmfPaintEngine : public TMetafileEngine {
public:
    // Coordinates are 32-bit, but nothing beyond 2^24 pixels can be seen;
    // Qt hands over text positions it cannot represent as about -2^25.
    TEmfPaintEngine(QSize size, int dpi, MetafileDescription description)
        : TMetafileEngine(size, dpi, 1, 1 << 24), m_description(std::move(description))
    {
    }
    const std::string& Bytes() const { return m_out.Bytes(); }
    bool Finished() const { return m_finished; }

protected:
    void WriteStart() override;
    void WriteFinish() override;
    void WriteCreatePen(int slot, const TGdiPen& pen) override
    {
        size_t at = Begin(EMR_CREATEPEN);
        m_out.U32(uint32_t(slot));
        m_out.U32(uint32_t(pen.style));
        m_out.I32(pen.width);
        m_out.I32(0);
        m_out.U32(pen.color);
        End(at);
    }
    void WriteCreateBrush(int slot, const TGdiBrush& brush) override
    {
        size_t at = Begin(EMR_CREATEBRUSHINDIRECT);
        m_out.U32(uint32_t(slot));
        m_out.U32(brush.hollow ? 1 : 0);  // BS_NULL or BS_SOLID
        m_out.U32(brush.hollow ? 0 : brush.color);
        m_out.U32(0);
        End(at);
    }
    void WriteCreateFont(int slot, const TGdiFont& font) override;
    void WriteSelect(int slot) override { Simple(EMR_SELECTOBJECT, uint32_t(slot)); }
    void WriteDelete(int slot) override { Simple(EMR_DELETEOBJECT, uint32_t(slot)); }
    void WriteSaveDC() override { End(Begin(EMR_SAVEDC)); }
    void WriteRestoreDC() override { Simple(EMR_RESTOREDC, uint32_t(-1)); }
    void WriteIntersectClip(const TGdiRect& r) override { Box(EMR_INTERSECTCLIPRECT, r); }
    void WriteTextColor(uint32_t color) override { Simple(EMR_SETTEXTCOLOR, color); }
    void WritePolyFillMode(bool winding) override { Simple(EMR_SETPOLYFILLMODE, winding ? 2 : 1); }
    void WritePolyline(const QPolygon& points) override;
    void WritePolyPolygon(const QList<QPolygon>& polygons) override;
    void WriteRectangle(const TGdiRect& r) override { Box(EMR_RECTANGLE, r); }
    void WriteEllipse(const TGdiRect& r) override { Box(EMR_ELLIPSE, r); }
    void WriteText(QPoint reference, const QString& text, const QList<int>& dx) override;
    void WriteImage(const TGdiRect& dest, const QImage& image) override;
    bool WriteBlendedImage(const TGdiRect& dest, const QImage& image) override;

private:
    size_t Begin(uint32_t type)
    {
        size_t at = m_out.Size();
        m_out.U32(type);
        m_out.U32(0);
        return at;
    }
    void End(size_t at)
    {
        m_out.PadTo(4);
        m_out.PatchU32(at + 4, uint32_t(m_out.Size() - at));
        ++m_records;
    }
    void Simple(uint32_t type, uint32_t value)
    {
        size_t at = Begin(type);
        m_out.U32(value);
        End(at);
    }
    void Pair(uint32_t type, int32_t a, int32_t b)
    {
        size_t at = Begin(type);
        m_out.I32(a);
        m_out.I32(b);
        End(at);
    }
    void Rect(const TGdiRect& r)
    {
        m_out.I32(r.left);
        m_out.I32(r.top);
        m_out.I32(r.right);
        m_out.I32(r.bottom);
    }
    void Box(uint32_t type, const TGdiRect& r)
    {
        size_t at = Begin(type);
        Rect(r);
        End(at);
    }
    static TGdiRect Bounds(const QList<QPolygon>& polygons)
    {
        QRect b;
        for (const QPolygon& p : polygons) b = b.united(p.boundingRect());
        return {b.left(), b.top(), b.right(), b.bottom()};
    }
    static bool Fits16(const QList<QPolygon>& polygons)
    {
        for (const QPolygon& p : polygons) {
            for (const QPoint& q : p) {
                if (q.x() < -32768 || q.x() > 32767 || q.y() < -32768 || q.y() > 32767) return false;
            }
        }
        return true;
    }
    void Points(const QPolygon& points, bool small)
    {
        for (const QPoint& p : points) {
            if (small) {
                m_out.I16(int16_t(p.x()));
                m_out.I16(int16_t(p.y()));
            } else {
                m_out.I32(p.x());
                m_out.I32(p.y());
            }
        }
    }

    MetafileDescription m_description;
    TLeBytes m_out;
    uint32_t m_records = 0;
    bool m_finished = false;
};

void TEmfPaintEngine::WriteStart()
{
    m_out.Clear();
    m_records = 0;
    m_finished = false;
    const QSize size = Size();
    const double mmPerPixel = 25.4 / Dpi();
    std::u16string description;
    if (!m_description.creator.isEmpty() || !m_description.description.isEmpty()) {
        description =
            m_description.creator.toStdU16String() + u'\0' + m_description.description.toStdU16String() + u'\0' + u'\0';
    }

    size_t at = Begin(EMR_HEADER);
    Rect({0, 0, size.width() - 1, size.height() - 1});  // bounds, device pixels, inclusive
    Rect({0, 0, int(std::lround(size.width() * mmPerPixel * 100)) - 1,
          int(std::lround(size.height() * mmPerPixel * 100)) - 1});  // frame, 0.01 mm
    m_out.U32(0x464D4520);                                           // " EMF"
    m_out.U32(0x00010000);
    m_out.U32(0);  // nBytes, filled in at the end
    m_out.U32(0);  // nRecords
    m_out.U16(0);  // nHandles
    m_out.U16(0);
    m_out.U32(uint32_t(description.size()));
    m_out.U32(description.empty() ? 0 : 108);
    m_out.U32(0);  // no palette
    // The reference device is the picture itself, so a logical unit is a
    // pixel of the given resolution.
    m_out.I32(size.width());
    m_out.I32(size.height());
    m_out.I32(std::max(1, int(std::lround(size.width() * mmPerPixel))));
    m_out.I32(std::max(1, int(std::lround(size.height() * mmPerPixel))));
    m_out.U32(0);  // no pixel format
    m_out.U32(0);
    m_out.U32(0);  // not OpenGL
    m_out.I32(int(std::lround(size.width() * mmPerPixel * 1000)));
    m_out.I32(int(std::lround(size.height() * mmPerPixel * 1000)));
    for (char16_t c : description) m_out.U16(c);
    End(at);

    Simple(EMR_SETMAPMODE, kMapAnisotropic);
    Pair(EMR_SETWINDOWORGEX, 0, 0);
    Pair(EMR_SETWINDOWEXTEX, size.width(), size.height());
    Pair(EMR_SETVIEWPORTORGEX, 0, 0);
    Pair(EMR_SETVIEWPORTEXTEX, size.width(), size.height());
    Simple(EMR_SETBKMODE, kTransparent);
    Simple(EMR_SETTEXTALIGN, kTaBaseline);
}

void TEmfPaintEngine::WriteFinish()
{
    size_t at = Begin(EMR_EOF);
    m_out.U32(0);   // no palette entries
    m_out.U32(16);  // where they would start
    m_out.U32(20);  // size of this record, read from the end
    End(at);
    m_out.PatchU32(48, uint32_t(m_out.Size()));
    m_out.PatchU32(52, m_records);
    m_out.PatchU16(56, uint16_t(std::max(1, ObjectTableExtent())));
    m_finished = true;
}

void TEmfPaintEngine::WriteCreateFont(int slot, const TGdiFont& font)
{
    size_t at = Begin(EMR_EXTCREATEFONTINDIRECTW);
    m_out.U32(uint32_t(slot));
    m_out.I32(-font.height);  // negative: character height, not cell height
    m_out.I32(0);
    m_out.I32(font.escapement);
    m_out.I32(font.escapement);
    m_out.I32(font.weight);
    m_out.U8(font.italic);
    m_out.U8(font.underline);
    m_out.U8(font.strikeOut);
    m_out.U8(1);  // DEFAULT_CHARSET
    m_out.U8(0);
    m_out.U8(0);
    m_out.U8(0);
    m_out.U8(0);
    const std::u16string face = font.family.left(31).toStdU16String();
    for (size_t i = 0; i < 32; ++i) m_out.U16(i < face.size() ? face[i] : 0);
    End(at);
}

void TEmfPaintEngine::WritePolyline(const QPolygon& points)
{
    const bool small = Fits16({points});
    size_t at = Begin(small ? EMR_POLYLINE16 : EMR_POLYLINE);
    Rect(Bounds({points}));
    m_out.U32(uint32_t(points.size()));
    Points(points, small);
    End(at);
}

void TEmfPaintEngine::WritePolyPolygon(const QList<QPolygon>& polygons)
{
    const bool small = Fits16(polygons);
    if (polygons.size() == 1) {
        size_t at = Begin(small ? EMR_POLYGON16 : EMR_POLYGON);
        Rect(Bounds(polygons));
        m_out.U32(uint32_t(polygons[0].size()));
        Points(polygons[0], small);
        End(at);
        return;
    }
    size_t at = Begin(small ? EMR_POLYPOLYGON16 : EMR_POLYPOLYGON);
    Rect(Bounds(polygons));
    m_out.U32(uint32_t(polygons.size()));
    uint32_t total = 0;
    for (const QPolygon& p : polygons) total += uint32_t(p.size());
    m_out.U32(total);
    for (const QPolygon& p : polygons) m_out.U32(uint32_t(p.size()));
    for (const QPolygon& p : polygons) Points(p, small);
    End(at);
}

void TEmfPaintEngine::WriteText(QPoint reference, const QString& text, const QList<int>& dx)
{
    const uint32_t count = uint32_t(text.size());
    const uint32_t offString = 76;
    const uint32_t offDx = offString + (count * 2 + 3) / 4 * 4;
    size_t at = Begin(EMR_EXTTEXTOUTW);
    Rect({0, 0, -1, -1});  // bounds: not computed
    m_out.U32(1);          // GM_COMPATIBLE
    m_out.F32(float(2540.0 / Dpi()));
    m_out.F32(float(2540.0 / Dpi()));
    m_out.I32(reference.x());
    m_out.I32(reference.y());
    m_out.U32(count);
    m_out.U32(offString);
    m_out.U32(0);          // options
    Rect({0, 0, -1, -1});  // no clipping or opaque rectangle
    m_out.U32(offDx);
    for (QChar c : text) m_out.U16(c.unicode());
    m_out.PadTo(4);
    for (int d : dx) m_out.I32(d);
    End(at);
}

void TEmfPaintEngine::WriteImage(const TGdiRect& dest, const QImage& image)
{
    size_t at = Begin(EMR_STRETCHDIBITS);
    Rect({dest.left, dest.top, dest.right - 1, dest.bottom - 1});
    m_out.I32(dest.left);
    m_out.I32(dest.top);
    m_out.I32(0);
    m_out.I32(0);
    m_out.I32(image.width());
    m_out.I32(image.height());
    m_out.U32(80);  // BITMAPINFO right after the fixed part
    m_out.U32(40);
    m_out.U32(120);
    m_out.U32(uint32_t(DibBitsSize(image)));
    m_out.U32(0);           // DIB_RGB_COLORS
    m_out.U32(0x00CC0020);  // SRCCOPY
    m_out.I32(dest.right - dest.left);
    m_out.I32(dest.bottom - dest.top);
    AppendDib(m_out, image, Dpi());
    End(at);
}

bool TEmfPaintEngine::WriteBlendedImage(const TGdiRect& dest, const QImage& image)
{
    const int w = image.width(), h = image.height();
    const uint32_t bitsSize = uint32_t(w) * uint32_t(h) * 4;
    size_t at = Begin(EMR_ALPHABLEND);
    Rect({dest.left, dest.top, dest.right - 1, dest.bottom - 1});
    m_out.I32(dest.left);
    m_out.I32(dest.top);
    m_out.I32(dest.right - dest.left);
    m_out.I32(dest.bottom - dest.top);
    m_out.U8(0);  // AC_SRC_OVER
    m_out.U8(0);
    m_out.U8(255);  // no constant alpha on top of the pixels' own
    m_out.U8(1);    // AC_SRC_ALPHA: premultiplied per-pixel alpha
    m_out.I32(0);
    m_out.I32(0);
    for (float f : {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f}) m_out.F32(f);  // identity
    m_out.U32(0);                                                       // background colour, unused
    m_out.U32(0);                                                       // DIB_RGB_COLORS
    m_out.U32(108);                                                     // BITMAPINFO right after the fixed part
    m_out.U32(40);
    m_out.U32(148);
    m_out.U32(bitsSize);
    m_out.I32(w);
    m_out.I32(h);
    const uint32_t perMetre = uint32_t(std::lround(Dpi() / 0.0254));
    m_out.U32(40);
    m_out.I32(w);
    m_out.I32(h);  // bottom-up
    m_out.U16(1);
    m_out.U16(32);
    m_out.U32(0);  // BI_RGB
    m_out.U32(bitsSize);
    m_out.U32(perMetre);
    m_out.U32(perMetre);
    m_out.U32(0);
    m_out.U32(0);
    // Premultiplied ARGB32 is stored B, G, R, A in memory on little-endian
    // machines, the order of a 32-bit DIB.
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
    for (int y = h - 1; y >= 0; --y) {
        m_out.Raw(std::string_view(reinterpret_cast<const char*>(image.constScanLine(y)), size_t(w) * 4));
    }
    End(at);
    return true;
}

TEmfPaintDevice::TEmfPaintDevice(QSize size, const MetafileDescription& description)
    : m_size(size), m_dpi(MetafileDefaultDpi()), m_engine(std::make_unique<TEmfPaintEngine>(size, m_dpi, description))
{
}

TEmfPaintDevice::~TEmfPaintDevice() = default;

QPaintEngine* TEmfPaintDevice::paintEngine() const
{
    return m_engine.get();
}

const std::string& TEmfPaintDevice::Bytes() const
{
    return m_engine->Bytes();
}

void TEmfPaintDevice::Save(const QString& path) const
{
    QUILLON_CHECK(m_engine->Finished());
    WriteWholeFile(path.toStdString(), Bytes());
}

int TEmfPaintDevice::metric(PaintDeviceMetric metric) const
{
    int value = MetafileMetric(metric, m_size, m_dpi);
    return value >= 0 ? value : QPaintDevice::metric(metric);
}

}  // namespace quillon
