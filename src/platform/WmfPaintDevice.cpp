#include "platform/WmfPaintDevice.h"

#include <algorithm>
#include <cmath>

#include "common/AtomicFile.h"
#include "common/Errors.h"
#include "platform/MetafileBytes.h"
#include "platform/MetafileEngine.h"

namespace quillon {

namespace {

enum : uint16_t {
    META_EOF = 0x0000,
    META_SAVEDC = 0x001E,
    META_SETBKMODE = 0x0102,
    META_SETPOLYFILLMODE = 0x0106,
    META_RESTOREDC = 0x0127,
    META_SELECTOBJECT = 0x012D,
    META_SETTEXTALIGN = 0x012E,
    META_DELETEOBJECT = 0x01F0,
    META_SETTEXTCOLOR = 0x0209,
    META_SETWINDOWORG = 0x020B,
    META_SETWINDOWEXT = 0x020C,
    META_CREATEPENINDIRECT = 0x02FA,
    META_CREATEFONTINDIRECT = 0x02FB,
    META_CREATEBRUSHINDIRECT = 0x02FC,
    META_POLYGON = 0x0324,
    META_POLYLINE = 0x0325,
    META_INTERSECTCLIPRECT = 0x0416,
    META_ELLIPSE = 0x0418,
    META_RECTANGLE = 0x041B,
    META_POLYPOLYGON = 0x0538,
    META_EXTTEXTOUT = 0x0A32,
    META_STRETCHDIB = 0x0F43,
};

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr int kPlaceableSize = 22;
constexpr int kMaxPoints = 32767;  // point counts are 16-bit

}  // namespace

class TWmfPaintEngine : public TMetafileEngine {
public:
    // Coordinates are 16-bit; a little room is kept below the limit for
    // pen widths and rectangle edges.
    TWmfPaintEngine(QSize size, int dpi) : TMetafileEngine(size, dpi, 0, 32000) {}
    const std::string& Bytes() const { return m_out.Bytes(); }
    bool Finished() const { return m_finished; }

protected:
    void WriteStart() override;
    void WriteFinish() override;
    void WriteCreatePen(int, const TGdiPen& pen) override
    {
        size_t at = Begin(META_CREATEPENINDIRECT);
        m_out.U16(uint16_t(pen.style));
        m_out.I16(int16_t(std::min(pen.width, 32767)));
        m_out.I16(0);
        m_out.U32(pen.color);
        End(at);
    }
    void WriteCreateBrush(int, const TGdiBrush& brush) override
    {
        size_t at = Begin(META_CREATEBRUSHINDIRECT);
        m_out.U16(brush.hollow ? 1 : 0);  // BS_NULL or BS_SOLID
        m_out.U32(brush.hollow ? 0 : brush.color);
        m_out.U16(0);
        End(at);
    }
    void WriteCreateFont(int slot, const TGdiFont& font) override;
    void WriteSelect(int slot) override { Words(META_SELECTOBJECT, {slot}); }
    void WriteDelete(int slot) override { Words(META_DELETEOBJECT, {slot}); }
    void WriteSaveDC() override { Words(META_SAVEDC, {}); }
    void WriteRestoreDC() override { Words(META_RESTOREDC, {-1}); }
    void WriteIntersectClip(const TGdiRect& r) override { Box(META_INTERSECTCLIPRECT, r); }
    void WriteTextColor(uint32_t color) override
    {
        size_t at = Begin(META_SETTEXTCOLOR);
        m_out.U32(color);
        End(at);
    }
    void WritePolyFillMode(bool winding) override { Words(META_SETPOLYFILLMODE, {winding ? 2 : 1}); }
    void WritePolyline(const QPolygon& points) override;
    void WritePolyPolygon(const QList<QPolygon>& polygons) override;
    void WriteRectangle(const TGdiRect& r) override { Box(META_RECTANGLE, r); }
    void WriteEllipse(const TGdiRect& r) override { Box(META_ELLIPSE, r); }
    void WriteText(QPoint reference, const QString& text, const QList<int>& dx) override;
    void WriteImage(const TGdiRect& dest, const QImage& image) override;
    // Some readers (LibreOffice among them) draw every pen of a classic
    // metafile solid.
    bool WritesDashesApart() const override { return true; }

private:
    size_t Begin(uint16_t function)
    {
        size_t at = m_out.Size();
        m_out.U32(0);
        m_out.U16(function);
        return at;
    }
    void End(size_t at)
    {
        m_out.PadTo(2);
        uint32_t words = uint32_t((m_out.Size() - at) / 2);
        m_out.PatchU32(at, words);
        m_maxRecord = std::max(m_maxRecord, words);
    }
    void Words(uint16_t function, std::initializer_list<int> values)
    {
        size_t at = Begin(function);
        for (int v : values) m_out.I16(int16_t(v));
        End(at);
    }
    // Rectangles are stored bottom, right, top, left.
    void Box(uint16_t function, const TGdiRect& r) { Words(function, {r.bottom, r.right, r.top, r.left}); }
    void Points(const QPolygon& points)
    {
        for (const QPoint& p : points) {
            m_out.I16(int16_t(p.x()));
            m_out.I16(int16_t(p.y()));
        }
    }
    static QPolygon Thinned(const QPolygon& polygon)
    {
        if (polygon.size() <= kMaxPoints) return polygon;
        QPolygon out;
        const qsizetype step = (polygon.size() + kMaxPoints - 1) / kMaxPoints;
        for (qsizetype i = 0; i < polygon.size(); i += step) out.append(polygon[i]);
        return out;
    }

    TLeBytes m_out;
    uint32_t m_maxRecord = 0;
    bool m_finished = false;
};

void TWmfPaintEngine::WriteStart()
{
    m_out.Clear();
    m_maxRecord = 0;
    m_finished = false;
    const QSize size = Size();

    // Placeable header: where the picture goes and how big it is.
    m_out.U32(kPlaceableKey);
    m_out.U16(0);
    m_out.I16(0);
    m_out.I16(0);
    m_out.I16(int16_t(size.width()));
    m_out.I16(int16_t(size.height()));
    m_out.U16(uint16_t(Dpi()));  // logical units per inch
    m_out.U32(0);
    uint16_t checksum = 0;
    const std::string& b = m_out.Bytes();
    for (int i = 0; i < 20; i += 2) checksum ^= uint16_t(uint8_t(b[i]) | (uint8_t(b[i + 1]) << 8));
    m_out.U16(checksum);

    m_out.U16(1);       // memory metafile
    m_out.U16(9);       // header words
    m_out.U16(0x0300);  // version
    m_out.U32(0);       // size in words, filled in at the end
    m_out.U16(0);       // objects
    m_out.U32(0);       // largest record
    m_out.U16(0);

    Words(META_SETWINDOWORG, {0, 0});
    Words(META_SETWINDOWEXT, {size.height(), size.width()});
    Words(META_SETBKMODE, {1});      // transparent
    Words(META_SETTEXTALIGN, {24});  // TA_BASELINE
}

void TWmfPaintEngine::WriteFinish()
{
    Words(META_EOF, {});
    m_out.PatchU32(kPlaceableSize + 6, uint32_t((m_out.Size() - kPlaceableSize) / 2));
    m_out.PatchU16(kPlaceableSize + 10, uint16_t(ObjectTableExtent()));
    m_out.PatchU32(kPlaceableSize + 12, m_maxRecord);
    m_finished = true;
}

void TWmfPaintEngine::WriteCreateFont(int, const TGdiFont& font)
{
    size_t at = Begin(META_CREATEFONTINDIRECT);
    m_out.I16(int16_t(-std::min(font.height, 32767)));
    m_out.I16(0);
    m_out.I16(int16_t(font.escapement));
    m_out.I16(int16_t(font.escapement));
    m_out.I16(int16_t(font.weight));
    m_out.U8(font.italic);
    m_out.U8(font.underline);
    m_out.U8(font.strikeOut);
    m_out.U8(0);  // ANSI_CHARSET
    m_out.U8(0);
    m_out.U8(0);
    m_out.U8(0);
    m_out.U8(0);
    const QByteArray face = font.family.left(31).toLatin1();
    for (int i = 0; i < 32; ++i) m_out.U8(i < face.size() ? uint8_t(face[i]) : 0);
    End(at);
}

void TWmfPaintEngine::WritePolyline(const QPolygon& points)
{
    // Long lines go out in pieces that share their end points.
    for (qsizetype start = 0; start + 1 < points.size(); start += kMaxPoints - 1) {
        const QPolygon piece = points.mid(start, kMaxPoints);
        size_t at = Begin(META_POLYLINE);
        m_out.I16(int16_t(piece.size()));
        Points(piece);
        End(at);
    }
}

void TWmfPaintEngine::WritePolyPolygon(const QList<QPolygon>& polygons)
{
    QList<QPolygon> thinned;
    for (const QPolygon& p : polygons) thinned.append(Thinned(p));
    if (thinned.size() == 1) {
        size_t at = Begin(META_POLYGON);
        m_out.I16(int16_t(thinned[0].size()));
        Points(thinned[0]);
        End(at);
        return;
    }
    size_t at = Begin(META_POLYPOLYGON);
    m_out.U16(uint16_t(thinned.size()));
    for (const QPolygon& p : thinned) m_out.U16(uint16_t(p.size()));
    for (const QPolygon& p : thinned) Points(p);
    End(at);
}

// Classic metafiles hold 8-bit text in the font's character set; characters
// outside Latin-1 are shown as "?" (a surrogate pair as one).
void TWmfPaintEngine::WriteText(QPoint reference, const QString& text, const QList<int>& dx)
{
    std::string bytes;
    QList<int> widths;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        int width = dx.value(i);
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            width += dx.value(++i);
        }
        bytes.push_back(c < 256 && !text[i].isSurrogate() ? char(c) : '?');
        widths.append(width);
    }
    if (bytes.size() > 32767) return;
    size_t at = Begin(META_EXTTEXTOUT);
    m_out.I16(int16_t(reference.y()));
    m_out.I16(int16_t(reference.x()));
    m_out.I16(int16_t(bytes.size()));
    m_out.U16(0);  // options: no rectangle
    m_out.Raw(bytes);
    m_out.PadTo(2);
    for (int w : widths) m_out.I16(int16_t(std::clamp(w, -32768, 32767)));
    End(at);
}

void TWmfPaintEngine::WriteImage(const TGdiRect& dest, const QImage& image)
{
    if (image.width() > 32767 || image.height() > 32767) return;
    size_t at = Begin(META_STRETCHDIB);
    m_out.U32(0x00CC0020);  // SRCCOPY
    m_out.U16(0);           // DIB_RGB_COLORS
    m_out.I16(int16_t(image.height()));
    m_out.I16(int16_t(image.width()));
    m_out.I16(0);
    m_out.I16(0);
    m_out.I16(int16_t(dest.bottom - dest.top));
    m_out.I16(int16_t(dest.right - dest.left));
    m_out.I16(int16_t(dest.top));
    m_out.I16(int16_t(dest.left));
    AppendDib(m_out, image, Dpi());
    End(at);
}

TWmfPaintDevice::TWmfPaintDevice(QSize size)
    : m_size(size), m_dpi(MetafileDefaultDpi()), m_engine(std::make_unique<TWmfPaintEngine>(size, m_dpi))
{
}

TWmfPaintDevice::~TWmfPaintDevice() = default;

QPaintEngine* TWmfPaintDevice::paintEngine() const
{
    return m_engine.get();
}

const std::string& TWmfPaintDevice::Bytes() const
{
    return m_engine->Bytes();
}

void TWmfPaintDevice::Save(const QString& path) const
{
    QUILLON_CHECK(m_engine->Finished());
    WriteWholeFile(path.toStdString(), Bytes());
}

int TWmfPaintDevice::metric(PaintDeviceMetric metric) const
{
    int value = MetafileMetric(metric, m_size, m_dpi);
    return value >= 0 ? value : QPaintDevice::metric(metric);
}

}  // namespace quillon
