/*
 * Records Qt painting as an enhanced metafile held in memory. TMetafileEngine drives the Write
 * hooks below, and each hook appends EMF records to m_out. WriteStart must run first: it clears
 * the buffer and writes the header and a pixel-for-pixel mapping. WriteFinish runs last and writes
 * EOF and the object count. For dual records, a TEmfPlusWriter shares m_out's tracking and
 * receives the Plus calls. TEmfPaintDevice owns one engine, reports the metafile's metrics, and
 * hands out or saves the finished bytes.
 */
#include "platform/EmfPaintDevice.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/AtomicFile.h"
#include "common/Errors.h"
#include "platform/EmfPlusRecords.h"
#include "platform/MetafileEngine.h"
#include "platform/MetafileRecords.h"

namespace quillon {

namespace {

U_RECTL Rectl(const TGdiRect& r)
{
    return U_RECTL{r.left, r.top, r.right, r.bottom};
}

// Splits a 0x00BBGGRR value into bytes, low byte first as red: 0x0000FF becomes red 255, green 0,
// blue 0.
U_COLORREF Colorref(uint32_t bgr)
{
    return colorref3_set(uint8_t(bgr), uint8_t(bgr >> 8), uint8_t(bgr >> 16));
}

// Union of the polygons' bounding rectangles; QRect's right and bottom are inclusive, which
// matches the inclusive bounds that EMF records carry.
TGdiRect Bounds(const QList<QPolygon>& polygons)
{
    QRect b;
    for (const QPolygon& p : polygons) b = b.united(p.boundingRect());
    return {b.left(), b.top(), b.right(), b.bottom()};
}

// True when every point fits a signed 16-bit coordinate, which lets the writers choose the smaller
// 16-bit record forms.
bool Fits16(const QList<QPolygon>& polygons)
{
    for (const QPolygon& p : polygons) {
        for (const QPoint& q : p) {
            if (q.x() < -32768 || q.x() > 32767 || q.y() < -32768 || q.y() > 32767) return false;
        }
    }
    return true;
}

// Flattens all polygons into one point list in order; WritePolyPolygon supplies per-polygon counts
// to split it again.
std::vector<U_POINTL> Points32(const QList<QPolygon>& polygons)
{
    std::vector<U_POINTL> out;
    for (const QPolygon& p : polygons) {
        for (const QPoint& q : p) out.push_back(point32_set(q.x(), q.y()));
    }
    return out;
}

// The int16_t casts keep their values only when Fits16 has passed for the same polygons.
std::vector<U_POINT16> Points16(const QList<QPolygon>& polygons)
{
    std::vector<U_POINT16> out;
    for (const QPolygon& p : polygons) {
        for (const QPoint& q : p) out.push_back(point16_set(int16_t(q.x()), int16_t(q.y())));
    }
    return out;
}

}  // namespace

// m_out must stay declared before m_plus, because the EMF+ writer is built from m_out.Track()
// during construction.
class TEmfPaintEngine : public TMetafileEngine {
public:
    // Coordinates are 32-bit, but nothing beyond 2^24 pixels can be seen;
    // Qt hands over text positions it cannot represent as about -2^25.
    TEmfPaintEngine(QSize size, int dpi, MetafileDescription description, EmfRecords records)
        : TMetafileEngine(size, dpi, 1, 1 << 24),
          m_description(std::move(description)),
          m_plus(records == EmfRecords::Dual ? std::make_unique<TEmfPlusWriter>(m_out.Track()) : nullptr)
    {
    }
    // A view into the engine's buffer; it is complete only after WriteFinish and changes when
    // WriteStart clears it.
    std::string_view Bytes() const { return m_out.Bytes(); }
    bool Finished() const { return m_finished; }

protected:
    void WriteStart() override;
    void WriteFinish() override;
    // The pen width goes in the x part of the point; the y part stays 0.
    void WriteCreatePen(int slot, const TGdiPen& pen) override
    {
        m_out.Append(U_EMRCREATEPEN_set(
            uint32_t(slot), logpen_set(uint32_t(pen.style), point32_set(pen.width, 0), Colorref(pen.color))));
    }
    // A hollow brush is written as a null brush with colour 0, so its stored colour is ignored.
    void WriteCreateBrush(int slot, const TGdiBrush& brush) override
    {
        m_out.Append(U_EMRCREATEBRUSHINDIRECT_set(
            uint32_t(slot),
            logbrush_set(brush.hollow ? U_BS_NULL : U_BS_SOLID, Colorref(brush.hollow ? 0 : brush.color), 0)));
    }
    void WriteCreateFont(int slot, const TGdiFont& font) override;
    void WriteSelect(int slot) override { m_out.Append(U_EMRSELECTOBJECT_set(uint32_t(slot))); }
    void WriteDelete(int slot) override { m_out.Append(U_EMRDELETEOBJECT_set(uint32_t(slot))); }
    void WriteSaveDC() override { m_out.Append(U_EMRSAVEDC_set()); }
    // -1 restores the state saved by the most recent WriteSaveDC, so saves and restores must pair.
    void WriteRestoreDC() override { m_out.Append(U_EMRRESTOREDC_set(-1)); }
    void WriteIntersectClip(const TGdiRect& r) override { m_out.Append(U_EMRINTERSECTCLIPRECT_set(Rectl(r))); }
    void WriteTextColor(uint32_t color) override { m_out.Append(U_EMRSETTEXTCOLOR_set(Colorref(color))); }
    void WritePolyFillMode(bool winding) override
    {
        m_out.Append(U_EMRSETPOLYFILLMODE_set(winding ? U_WINDING : U_ALTERNATE));
    }
    void WritePolyline(const QPolygon& points) override;
    void WritePolyPolygon(const QList<QPolygon>& polygons) override;
    void WriteRectangle(const TGdiRect& r) override { m_out.Append(U_EMRRECTANGLE_set(Rectl(r))); }
    void WriteEllipse(const TGdiRect& r) override { m_out.Append(U_EMRELLIPSE_set(Rectl(r))); }
    void WriteText(QPoint reference, const QString& text, const QList<int>& dx) override;
    void WriteImage(const TGdiRect& dest, const QImage& image) override;
    bool WriteBlendedImage(const TGdiRect& dest, const QImage& image) override;

    // The Plus overrides below dereference m_plus without checking, so they depend on this
    // returning true.
    bool WritesPlus() const override { return m_plus != nullptr; }
    void PlusClip(const std::optional<QRectF>& clip) override { m_plus->Clip(clip); }
    void PlusStroke(const QPolygonF& line, const TPlusPen& pen) override { m_plus->Stroke(line, pen); }
    void PlusFill(const QList<QPolygonF>& polygons, const QColor& color) override { m_plus->Fill(polygons, color); }
    void PlusText(QPointF origin, qreal angle, const TPlusFont& font, const QString& text, const QList<qreal>& advances,
                  const QColor& color) override
    {
        m_plus->Text(origin, angle, font, text, advances, color);
    }
    void PlusImage(const QRectF& dest, const QImage& image) override { m_plus->Image(dest, image); }

private:
    MetafileDescription m_description;
    TEmfRecords m_out;
    std::unique_ptr<TEmfPlusWriter> m_plus;
    // Set by WriteFinish and cleared by WriteStart; Save requires it.
    bool m_finished = false;
};

// Example for 800 x 600 pixels at 96 dpi: a pixel is 0.2646 mm, so the frame runs to
// lround(21166.7) - 1 = 21166, and the size in millimetres is 212 x 159. max(1, ...) keeps a tiny
// picture from reporting 0 mm. The description is creator, NUL, description, NUL, NUL, and it is
// left out when both parts are empty.
void TEmfPaintEngine::WriteStart()
{
    m_out.Clear();
    m_finished = false;
    const QSize size = Size();
    const double mmPerPixel = 25.4 / Dpi();
    std::u16string description;
    if (!m_description.creator.isEmpty() || !m_description.description.isEmpty()) {
        description =
            m_description.creator.toStdU16String() + u'\0' + m_description.description.toStdU16String() + u'\0' + u'\0';
    }
    // Bounds in device pixels, inclusive; the frame in 0.01 mm. The
    // reference device is the picture itself, so a logical unit is a pixel
    // of the given resolution.
    const U_RECTL bounds{0, 0, size.width() - 1, size.height() - 1};
    const U_RECTL frame{0, 0, int32_t(std::lround(size.width() * mmPerPixel * 100)) - 1,
                        int32_t(std::lround(size.height() * mmPerPixel * 100)) - 1};
    const U_SIZEL device = sizel_set(size.width(), size.height());
    const U_SIZEL millimetres = sizel_set(std::max(1, int(std::lround(size.width() * mmPerPixel))),
                                          std::max(1, int(std::lround(size.height() * mmPerPixel))));
    m_out.Append(U_EMRHEADER_set(bounds, frame, nullptr, U_CBSTR(description.size()),
                                 description.empty() ? nullptr : reinterpret_cast<uint16_t*>(description.data()),
                                 device, millimetres, 0));
    // EMF+ starts right after the header record, so its comment records come before every plain
    // drawing record.
    if (m_plus) m_plus->Start(Dpi());

    // Window and viewport share the same origin and extent, so each logical unit maps to exactly
    // one device pixel.
    m_out.Append(U_EMRSETMAPMODE_set(U_MM_ANISOTROPIC));
    m_out.Append(U_EMRSETWINDOWORGEX_set(point32_set(0, 0)));
    m_out.Append(U_EMRSETWINDOWEXTEX_set(sizel_set(size.width(), size.height())));
    m_out.Append(U_EMRSETVIEWPORTORGEX_set(point32_set(0, 0)));
    m_out.Append(U_EMRSETVIEWPORTEXTEX_set(sizel_set(size.width(), size.height())));
    // A transparent background keeps text from filling a box, and baseline alignment makes
    // WriteText's reference point the text's baseline.
    m_out.Append(U_EMRSETBKMODE_set(U_TRANSPARENT));
    m_out.Append(U_EMRSETTEXTALIGN_set(U_TA_BASELINE));
}

void TEmfPaintEngine::WriteFinish()
{
    // The EMF+ writer finishes before the EOF record so that its closing records stay inside the
    // file body.
    if (m_plus) m_plus->Finish();
    m_out.Append(U_EMREOF_set(0, nullptr, m_out.Track()));
    // The object count is clamped to at least 1, so a picture that created no objects still
    // reports 1.
    m_out.Finish(uint16_t(std::max(1, ObjectTableExtent())));
    m_finished = true;
}

// Rotated text uses font.escapement for both escapement and orientation, so glyphs turn with the
// baseline.
void TEmfPaintEngine::WriteCreateFont(int slot, const TGdiFont& font)
{
    // The face name is cut to 31 UTF-16 units and padded with NULs to 32, so the fixed face field
    // always ends in a NUL.
    std::u16string face = font.family.left(31).toStdU16String();
    face.resize(32, u'\0');
    // Negative height: the character (em) height, not the cell's.
    const U_LOGFONT lf =
        logfont_set(-font.height, 0, font.escapement, font.escapement, font.weight, font.italic, font.underline,
                    font.strikeOut, U_DEFAULT_CHARSET, U_OUT_DEFAULT_PRECIS, U_CLIP_DEFAULT_PRECIS, U_DEFAULT_QUALITY,
                    U_DEFAULT_PITCH | U_FF_DONTCARE, reinterpret_cast<uint16_t*>(face.data()));
    m_out.Append(U_EMREXTCREATEFONTINDIRECTW_set(uint32_t(slot), reinterpret_cast<const char*>(&lf), nullptr));
}

// Chooses the 16-bit polyline record whenever all points fit and the 32-bit one otherwise; the
// bounds come from the same points either way.
void TEmfPaintEngine::WritePolyline(const QPolygon& points)
{
    const U_RECTL bounds = Rectl(Bounds({points}));
    if (Fits16({points})) {
        const std::vector<U_POINT16> p = Points16({points});
        m_out.Append(U_EMRPOLYLINE16_set(bounds, uint32_t(p.size()), p.data()));
    } else {
        const std::vector<U_POINTL> p = Points32({points});
        m_out.Append(U_EMRPOLYLINE_set(bounds, uint32_t(p.size()), p.data()));
    }
}

void TEmfPaintEngine::WritePolyPolygon(const QList<QPolygon>& polygons)
{
    const U_RECTL bounds = Rectl(Bounds(polygons));
    const bool small = Fits16(polygons);
    // A single polygon gets a plain polygon record. Several polygons need the polypolygon form,
    // with one point count each, in the order Points16 or Points32 flattened them.
    if (polygons.size() == 1) {
        if (small) {
            const std::vector<U_POINT16> p = Points16(polygons);
            m_out.Append(U_EMRPOLYGON16_set(bounds, uint32_t(p.size()), p.data()));
        } else {
            const std::vector<U_POINTL> p = Points32(polygons);
            m_out.Append(U_EMRPOLYGON_set(bounds, uint32_t(p.size()), p.data()));
        }
        return;
    }
    std::vector<uint32_t> counts;
    for (const QPolygon& p : polygons) counts.push_back(uint32_t(p.size()));
    if (small) {
        const std::vector<U_POINT16> p = Points16(polygons);
        m_out.Append(
            U_EMRPOLYPOLYGON16_set(bounds, uint32_t(counts.size()), counts.data(), uint32_t(p.size()), p.data()));
    } else {
        const std::vector<U_POINTL> p = Points32(polygons);
        m_out.Append(
            U_EMRPOLYPOLYGON_set(bounds, uint32_t(counts.size()), counts.data(), uint32_t(p.size()), p.data()));
    }
}

void TEmfPaintEngine::WriteText(QPoint reference, const QString& text, const QList<int>& dx)
{
    std::u16string units = text.toStdU16String();
    std::vector<uint32_t> spacing(dx.begin(), dx.end());
    // One advance per UTF-16 unit: missing entries become 0 and extra ones are dropped.
    spacing.resize(units.size(), 0);
    // Bounds and the clipping rectangle are not used.
    char* emrText = emrtext_set(point32_set(reference.x(), reference.y()), U_NUM_STR(units.size()), 2, units.data(), 0,
                                U_RECTL{0, 0, -1, -1}, spacing.data());
    QUILLON_CHECK(emrText != nullptr);
    // The scale factors are 0.01 mm per pixel, for example 2540 / 96 = 26.46 at 96 dpi.
    char* record = U_EMREXTTEXTOUTW_set(U_RECTL{0, 0, -1, -1}, U_GM_COMPATIBLE, float(2540.0 / Dpi()),
                                        float(2540.0 / Dpi()), reinterpret_cast<PU_EMRTEXT>(emrText));
    // The text block built by emrtext_set is released with std::free once the record has been
    // built from it.
    std::free(emrText);
    m_out.Append(record);
}

// dest has exclusive right and bottom, so the record bounds subtract 1, and the whole DIB is
// stretched onto dest: a 10 x 10 dest at (0, 0) gets bounds 0..9 and an extent of 10 x 10.
void TEmfPaintEngine::WriteImage(const TGdiRect& dest, const QImage& image)
{
    const TDib dib(image, false, Dpi());
    m_out.Append(U_EMRSTRETCHDIBITS_set(
        U_RECTL{dest.left, dest.top, dest.right - 1, dest.bottom - 1}, point32_set(dest.left, dest.top),
        point32_set(dest.right - dest.left, dest.bottom - dest.top), point32_set(0, 0),
        point32_set(dib.Width(), dib.Height()), U_DIB_RGB_COLORS, U_SRCCOPY, dib.Info(), dib.BitsSize(), dib.Bits()));
}

// Premultiplied per-pixel alpha, no constant alpha on top of it.
bool TEmfPaintEngine::WriteBlendedImage(const TGdiRect& dest, const QImage& image)
{
    const TDib dib(image, true, Dpi());
    const U_BLEND blend{0, 0, 255, U_AC_SRC_ALPHA};  // source over
    m_out.Append(U_EMRALPHABLEND_set(
        U_RECTL{dest.left, dest.top, dest.right - 1, dest.bottom - 1}, point32_set(dest.left, dest.top),
        point32_set(dest.right - dest.left, dest.bottom - dest.top), point32_set(0, 0),
        point32_set(dib.Width(), dib.Height()), xform_set(1, 0, 0, 1, 0, 0), colorref3_set(0, 0, 0), U_DIB_RGB_COLORS,
        blend, dib.Info(), dib.BitsSize(), dib.Bits()));
    return true;
}

// m_dpi is initialized before m_engine, as the declaration order requires, because the engine is
// built from it.
TEmfPaintDevice::TEmfPaintDevice(QSize size, const MetafileDescription& description, EmfRecords records)
    : m_size(size),
      m_dpi(MetafileDefaultDpi()),
      m_engine(std::make_unique<TEmfPaintEngine>(size, m_dpi, description, records))
{
}

TEmfPaintDevice::~TEmfPaintDevice() = default;

QPaintEngine* TEmfPaintDevice::paintEngine() const
{
    return m_engine.get();
}

// Copies the current buffer; before the painter ends, it holds an unfinished file.
std::string TEmfPaintDevice::Bytes() const
{
    return std::string(m_engine->Bytes());
}

void TEmfPaintDevice::Save(const QString& path) const
{
    // Saving before the painter has ended is refused rather than writing a partial file.
    QUILLON_CHECK(m_engine->Finished());
    WriteWholeFile(path.toStdString(), m_engine->Bytes());
}

int TEmfPaintDevice::metric(PaintDeviceMetric metric) const
{
    // MetafileMetric returns a negative value for metrics it does not answer, and those fall back
    // to QPaintDevice.
    int value = MetafileMetric(metric, m_size, m_dpi);
    return value >= 0 ? value : QPaintDevice::metric(metric);
}

}  // namespace quillon
