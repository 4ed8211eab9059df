/*
 * Turns device-pixel drawing calls into EMF+ records and writes each one through libUEMF into the
 * metafile that the given EMFTRACK is building. The public calls (Start, Stroke, Fill, Text,
 * Image, Clip, Finish) put together pseudo objects owned by TPo and give the finished record to
 * Write. Pens, fonts, paths and images each sit in one fixed object slot. The last pen, font and
 * clip written are remembered, and a record is left out when the request has not changed. Start
 * clears that memory, so the first pen and font after it are always written.
 */
#include "platform/EmfPlusRecords.h"

#include <QBuffer>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <vector>

#include "common/Errors.h"

namespace quillon {

namespace {

// Fixed places in the EMF+ object table: each kind of object is replaced
// where it stands when what is drawn needs a different one.
enum : uint32_t { kPenId = 0, kPathId = 1, kFontId = 2, kImageId = 3 };

// GDI+ works in single precision; nothing beyond this is visible anyway.
constexpr float kFar = float(1 << 24);

// Non-finite values become 0 and finite ones are clamped to ±2^24 before the narrowing to float,
// so a huge qreal never turns into an infinite float in a record.
float Fit(qreal v)
{
    return std::isfinite(v) ? float(std::clamp(v, qreal(-kFar), qreal(kFar))) : 0.0f;
}

// Converts each vertex with Fit. The output has one point per input point, in the same order.
std::vector<U_PMF_POINTF> Points(const QPolygonF& polygon)
{
    std::vector<U_PMF_POINTF> out;
    out.reserve(size_t(polygon.size()));
    for (const QPointF& p : polygon) out.push_back({Fit(p.x()), Fit(p.y())});
    return out;
}

// Every EMF+ object in this file is stamped with graphics version 1.1 through this helper.
uint32_t Version()
{
    return U_PMF_GRAPHICSVERSIONOBJ_set(U_GV_1_1);
}

// An owned pseudo object, freed however the record building ends.
struct TPo {
    // Checked non-null on construction, and freed by U_PO_free when the TPo goes out of scope.
    // This includes the case where Write or a later constructor throws partway through building a
    // record.
    U_PSEUDO_OBJ* po;
    explicit TPo(U_PSEUDO_OBJ* p) : po(p) { QUILLON_CHECK(po != nullptr); }
    ~TPo() { U_PO_free(&po); }
    TPo(const TPo&) = delete;
    TPo& operator=(const TPo&) = delete;
    operator U_PSEUDO_OBJ*() const { return po; }
};

// Converts to RGB first, so a colour given in another spec (HSV, CMYK) still yields proper red,
// green and blue bytes. Alpha is kept as given.
U_PSEUDO_OBJ* Argb(const QColor& color)
{
    const QColor c = color.toRgb();
    return U_PMF_ARGB_set(uint8_t(c.alpha()), uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue()));
}

// SquareCap and any other cap style map to a square line cap.
int32_t Cap(Qt::PenCapStyle cap)
{
    switch (cap) {
        case Qt::FlatCap:
            return U_LCT_Flat;
        case Qt::RoundCap:
            return U_LCT_Round;
        default:
            return U_LCT_Square;
    }
}

// Qt's plain and SVG miter joins both become a clipped miter. BevelJoin and anything else become a
// bevel.
uint32_t Join(Qt::PenJoinStyle join)
{
    switch (join) {
        case Qt::MiterJoin:
        case Qt::SvgMiterJoin:
            return U_LJT_MiterClipped;
        case Qt::RoundJoin:
            return U_LJT_Round;
        default:
            return U_LJT_Bevel;
    }
}

// EmfPlusDrawDriverString, glyphs given as UTF-16 characters with a
// position each, and an identity matrix (which libUEMF's reader of the record
// expects). libUEMF 0.2.8's constructor for this record compares the glyph
// count with half the positions' size and so refuses every string; this one
// record is laid out here, in the library's pseudo object.
U_PSEUDO_OBJ* DrawDriverString(uint32_t fontId, const QColor& color, const std::vector<uint16_t>& glyphs,
                               const std::vector<U_PMF_POINTF>& positions)
{
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
    const uint32_t count = uint32_t(glyphs.size());
    // Layout of the record data: the four 32-bit fields (16 bytes), then 2 bytes per UTF-16 glyph,
    // then 8 bytes per position (two floats), then the 24-byte matrix of six floats.
    const uint32_t body = 16 + 2 * count + 8 * count + 24;
    // Rounds up to a multiple of four. For 3 glyphs, body is 16+6+24+24 = 70 and dataSize is 72,
    // so 2 zero bytes of padding follow and the whole record is 84 bytes.
    const uint32_t dataSize = (body + 3) / 4 * 4;
    const QColor c = color.toRgb();
    // Record type and flag in the low half. The high half holds the object id of the font together
    // with the U_PPF_B flag. The size fields follow: the whole record (12-byte header plus data),
    // then the data alone.
    const uint32_t header[3] = {uint32_t(U_PMR_DRAWDRIVERSTRING | U_PMR_RECFLAG) | (uint32_t(U_PPF_B | fontId) << 16),
                                12 + dataSize, dataSize};
    // The colour is stored inline as a 32-bit ARGB value with blue in the lowest byte. It is
    // followed by the options, the matrix-present value 1, and the glyph count.
    const uint32_t fields[4] = {
        uint32_t(c.blue()) | uint32_t(c.green()) << 8 | uint32_t(c.red()) << 16 | uint32_t(c.alpha()) << 24,
        U_DSO_CmapLookup, 1, count};
    const U_PMF_TRANSFORMMATRIX identity{1, 0, 0, 1, 0, 0};
    // Allocated at its final size. The appends below fill it in the order the record lays out its
    // fields, and the raw pseudo object is later written out byte for byte.
    U_PSEUDO_OBJ* po = U_PO_create(nullptr, 12 + dataSize, 0, U_PMF_RAW_OID);
    QUILLON_CHECK(po != nullptr);
    const char zeros[4] = {};
    U_PO_append(po, reinterpret_cast<const char*>(header), sizeof header);
    U_PO_append(po, reinterpret_cast<const char*>(fields), sizeof fields);
    U_PO_append(po, reinterpret_cast<const char*>(glyphs.data()), 2 * count);
    U_PO_append(po, reinterpret_cast<const char*>(positions.data()), 8 * count);
    U_PO_append(po, reinterpret_cast<const char*>(&identity), sizeof identity);
    // Writes dataSize - body bytes, which is always between 0 and 3, so the 4-byte zeros array is
    // large enough.
    U_PO_append(po, zeros, dataSize - body);
    return po;
}

}  // namespace

TEmfPlusWriter::TEmfPlusWriter(EMFTRACK* track) : m_track(track)
{
    // Working buffer reused by every U_PMR_write call for as long as the writer lives. It is
    // released in the destructor.
    m_scratch = U_PO_create(nullptr, 1024, 0, U_PMF_RAW_OID);
    QUILLON_CHECK(m_scratch != nullptr);
}

TEmfPlusWriter::~TEmfPlusWriter()
{
    U_PO_free(&m_scratch);
}

// Each EMF+ record goes out as a comment record of its own; U_PMR_write
// takes the record over and frees it.
void TEmfPlusWriter::Write(U_PSEUDO_OBJ* record)
{
    QUILLON_CHECK(record != nullptr);
    // Any failure from the library is reported as an allocation failure, so a caller never goes on
    // writing into a half-built record stream.
    if (U_PMR_write(record, m_scratch, m_track) != 0) throw std::bad_alloc();
}

void TEmfPlusWriter::Start(int dpi)
{
    // Clearing the caches makes the first UsePen and UseFont after Start write their objects
    // again, instead of relying on objects from an earlier picture.
    m_pen.reset();
    m_font.reset();
    m_clip.reset();
    TPo version(U_PMF_GRAPHICSVERSION_set(U_GV_1_1));
    // The EMF+ header carries the resolution in both directions, so device pixels map to the
    // metafile's dpi.
    Write(U_PMR_HEADER_set(1, 1, version, uint32_t(dpi), uint32_t(dpi)));
    Write(U_PMR_SETPAGETRANSFORM_set(U_UT_Pixel, 1.0f));
    Write(U_PMR_SETANTIALIASMODE_set(U_SM_AntiAlias8x8, 1));
    Write(U_PMR_SETTEXTRENDERINGHINT_set(U_TRH_Antialias));
}

void TEmfPlusWriter::UsePen(const TPlusPen& pen)
{
    if (m_pen == pen) return;
    // Caps and join are always written. The dash flags below are added only for a dashed pen.
    uint32_t flags = U_PD_StartCap | U_PD_EndCap | U_PD_Join;
    std::vector<U_FLOAT> dashes;
    // Each dash or gap is raised to at least 0.01, so a zero-length entry in a Qt pattern never
    // reaches the record as zero.
    for (qreal d : pen.dashes) dashes.push_back(float(std::max<qreal>(d, 0.01)));
    // A pattern needs a dash and a gap. An empty or single-entry pattern draws solid.
    const bool dashed = dashes.size() >= 2;
    if (dashed) flags |= U_PD_LineStyle | U_PD_DLData | U_PD_DLOffset;
    // For a solid pen an empty pseudo object stands in, so that TPo's non-null check holds. It is
    // not passed on, because the optional data receives nullptr whenever the pen is not dashed.
    TPo dashData(dashed ? U_PMF_DASHEDLINEDATA_set(int32_t(dashes.size()), dashes.data())
                        : U_PO_create(nullptr, 0, 0, U_PMF_RAW_OID));
    // The start cap and end cap are the same Qt cap. The miter limit is 4, dash caps are flat, and
    // the stroke is centred on the path.
    TPo optional(U_PMF_PENOPTIONALDATA_set(flags, nullptr, Cap(pen.cap), Cap(pen.cap), Join(pen.join), 4.0f,
                                           dashed ? U_LS_Custom : U_LS_Solid, U_DLCT_Flat, float(pen.dashOffset),
                                           dashed ? dashData.po : nullptr, U_PA_Center, nullptr, nullptr, nullptr));
    // The width is in pixels, matching the page unit that Start sets.
    TPo penData(U_PMF_PENDATA_set(U_UT_Pixel, pen.width, optional));
    TPo colour(Argb(pen.color));
    TPo solid(U_PMF_SOLIDBRUSHDATA_set(colour));
    TPo brush(U_PMF_BRUSH_set(Version(), solid));
    TPo object(U_PMF_PEN_set(Version(), penData, brush));
    Write(U_PMR_OBJECT_PO_set(kPenId, object));
    // Remembered only after Write returns without throwing, so a failed write does not leave a
    // cache that claims the pen is in its slot.
    m_pen = pen;
}

void TEmfPlusWriter::UseFont(const TPlusFont& font)
{
    if (m_font == font) return;
    int32_t style = U_FS_None;
    if (font.bold) style |= U_FS_Bold;
    if (font.italic) style |= U_FS_Italic;
    if (font.underline) style |= U_FS_Underline;
    if (font.strikeOut) style |= U_FS_Strikeout;
    // The family name is cut to 31 UTF-16 units before conversion. The length passed on is that of
    // the cut string.
    const std::u16string family = font.family.left(31).toStdU16String();
    TPo object(U_PMF_FONT_set(Version(), font.pixels, U_UT_Pixel, style, uint32_t(family.size()),
                              reinterpret_cast<const uint16_t*>(family.data())));
    Write(U_PMR_OBJECT_PO_set(kFontId, object));
    m_font = font;
}

void TEmfPlusWriter::Stroke(const QPolygonF& line, const TPlusPen& pen)
{
    // One point, or none, draws nothing, and the pen object is not touched.
    if (line.size() < 2) return;
    UsePen(pen);
    const std::vector<U_PMF_POINTF> points = Points(line);
    TPo po(U_PMF_POINTF_set(uint32_t(points.size()), points.data()));
    Write(U_PMR_DRAWLINES_set(kPenId, 0, po));
}

void TEmfPlusWriter::Fill(const QList<QPolygonF>& polygons, const QColor& color)
{
    // Polygons with fewer than three vertices enclose nothing and are dropped. If none remain, no
    // record is written.
    QList<QPolygonF> used;
    for (const QPolygonF& p : polygons) {
        if (p.size() >= 3) used.append(p);
    }
    if (used.isEmpty()) return;
    TPo brush(Argb(color));
    // A single polygon is filled directly, with the colour given inline, and needs no object slot.
    if (used.size() == 1) {
        const std::vector<U_PMF_POINTF> points = Points(used.front());
        TPo po(U_PMF_POINTF_set(uint32_t(points.size()), points.data()));
        Write(U_PMR_FILLPOLYGON_set(brush, po));
        return;
    }
    // Several polygons become one path with a separate figure each, so that holes follow the
    // alternate rule. The path replaces whatever path object was last in kPathId.
    U_DPSEUDO_OBJ* path = U_PATH_create(0, nullptr, 0, 0);
    QUILLON_CHECK(path != nullptr);
    for (const QPolygonF& p : used) {
        const std::vector<U_PMF_POINTF> points = Points(p);
        if (U_PATH_polygon(path, uint32_t(points.size()), points.data(), U_PTP_None) != 0) {
            U_DPO_free(&path);
            throw std::bad_alloc();
        }
    }
    // The path is copied into the object, so the dynamic path is freed right away, whether or not
    // U_PMF_PATH_set2 succeeded. A null result is then caught by TPo's check.
    U_PSEUDO_OBJ* made = U_PMF_PATH_set2(Version(), path);
    U_DPO_free(&path);
    TPo object(made);
    Write(U_PMR_OBJECT_PO_set(kPathId, object));
    // Must follow the object record, because the fill refers to the path by its slot.
    Write(U_PMR_FILLPATH_set(kPathId, brush));
}

void TEmfPlusWriter::Text(QPointF origin, qreal angle, const TPlusFont& font, const QString& text,
                          const QList<qreal>& advances, const QColor& color)
{
    if (text.isEmpty()) return;
    UseFont(font);
    // Turned text: glyph positions along an unturned baseline from the
    // origin, and a world transform that turns and places them.
    const bool turned = std::abs(angle) > 1e-6;
    // positions[i] holds the pen position before glyph i, with x summing the advances of the
    // glyphs before it. Advances missing from the list count as 0.
    std::vector<U_PMF_POINTF> positions;
    std::vector<uint16_t> glyphs;
    qreal x = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        glyphs.push_back(text[i].unicode());
        // Unturned text is placed directly at origin + x on the baseline. Turned text keeps its
        // positions relative to the origin, and the world transform set below carries them.
        positions.push_back(turned ? U_PMF_POINTF{Fit(x), 0.0f} : U_PMF_POINTF{Fit(origin.x() + x), Fit(origin.y())});
        x += advances.value(i);
    }
    // The transform translates and then rotates, so glyph positions turn about the origin. At 90
    // degrees, a glyph at x = 10 lands 10 pixels below the origin, because Qt's rotation is
    // clockwise on a y-down page.
    if (turned) {
        QTransform place;
        place.translate(origin.x(), origin.y());
        place.rotate(angle);
        U_PMF_TRANSFORMMATRIX m{float(place.m11()), float(place.m12()), float(place.m21()),
                                float(place.m22()), Fit(place.dx()),    Fit(place.dy())};
        TPo matrix(U_PMF_TRANSFORMMATRIX_set(&m));
        Write(U_PMR_SETWORLDTRANSFORM_set(matrix));
    }
    Write(DrawDriverString(kFontId, color, glyphs, positions));
    // Resetting straight after the string keeps the rotation from applying to any later record.
    if (turned) Write(U_PMR_RESETWORLDTRANSFORM_set());
}

// Bitmaps go in as PNG, which every EMF+ reader decodes.
void TEmfPlusWriter::Image(const QRectF& dest, const QImage& image)
{
    if (image.isNull() || dest.isEmpty()) return;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // If the PNG encoding fails, nothing is written, and the image slot keeps its previous object.
    if (!image.save(&buffer, "PNG")) return;
    // The bitmap header takes the image's own size. The pixel data is compressed PNG, so the
    // stride and pixel format fields stay 0.
    U_PMF_BITMAP bitmap{image.width(), image.height(), 0, 0, U_BDT_Compressed};
    TPo compressed(U_PMF_COMPRESSEDIMAGE_set(int32_t(png.size()), png.constData()));
    TPo bits(U_PMF_BITMAP_set(&bitmap, compressed));
    TPo object(U_PMF_IMAGE_set(Version(), bits));
    Write(U_PMR_OBJECT_PO_set(kImageId, object));
    // The whole image is the source. The target rectangle in device pixels scales it to fit.
    TPo source(U_PMF_RECTF4_set(0, 0, float(image.width()), float(image.height())));
    TPo target(U_PMF_RECTF4_set(Fit(dest.x()), Fit(dest.y()), Fit(dest.width()), Fit(dest.height())));
    Write(U_PMR_DRAWIMAGE_set(kImageId, 0, U_UT_Pixel, source, target));
}

void TEmfPlusWriter::Clip(const std::optional<QRectF>& clip)
{
    // An unchanged clip, including staying unclipped, writes nothing.
    if (clip == m_clip) return;
    if (clip) {
        TPo rect(U_PMF_RECTF4_set(Fit(clip->x()), Fit(clip->y()), Fit(clip->width()), Fit(clip->height())));
        Write(U_PMR_SETCLIPRECT_set(U_CM_Replace, rect));
    } else {
        Write(U_PMR_RESETCLIP_set());
    }
    m_clip = clip;
}

void TEmfPlusWriter::Finish()
{
    // Closes the EMF+ part of the stream. No EMF+ record is meant to follow it.
    Write(U_PMR_ENDOFFILE_set());
}

}  // namespace quillon
