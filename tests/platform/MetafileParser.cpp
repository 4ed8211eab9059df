/*
 * Parses EMF and WMF bytes into a TParsedMetafile: header checks first, then a walk over the
 * records that tests each record's size and fields against the layout the writer produces.
 * Problems go into a list of strings instead of stopping the parse; only faults that leave the
 * next record's position unknown end the walk. TBytesReader gives bounds-checked little-endian
 * reads that log a problem and return 0 past the end. TObjects keeps the live objects by handle,
 * together with a device state (selected pen, brush and font, clip, text colour) and a
 * save/restore stack. Each drawn shape and text takes its pen, brush, font and clip from that
 * state. After the walk, missing EOF, count mismatches and undeleted objects are reported.
 */
#include "platform/MetafileParser.h"

#include <QStringList>
#include <algorithm>
#include <optional>

namespace quillon::test {

// Returns the first text whose string is equal. The pointer is into texts and stays valid only
// while that vector is unchanged; nullptr when there is no match.
const TParsedText* TParsedMetafile::FindText(const QString& text) const
{
    for (const TParsedText& t : texts) {
        if (t.text == text) return &t;
    }
    return nullptr;
}

namespace {

// One struct serves all three kinds. Pens use style, width and color; brushes use style and color;
// only fonts fill font.
struct TObject {
    enum Kind { Pen, Brush, Font } kind = Pen;
    int style = 0;
    int width = 0;
    uint32_t color = 0;
    TParsedText font;  // font fields only
};

struct TDc {
    std::optional<int> pen, brush, font;  // live handles selected; empty: stock or none
    // A null QRect means no clip yet; Intersect relies on this.
    QRect clip;
    uint32_t textColor = 0;
};

// Bounds-checked little-endian reads; a read past the end is a problem.
class TBytesReader {
public:
    // Holds references to the bytes and the problem list, so both must outlive the reader.
    TBytesReader(const std::string& bytes, std::vector<std::string>& problems) : m_b(bytes), m_problems(problems) {}
    uint32_t U8(size_t at) const { return Ok(at, 1) ? uint8_t(m_b[at]) : 0; }
    uint32_t U16(size_t at) const { return Ok(at, 2) ? uint32_t(uint8_t(m_b[at]) | (uint8_t(m_b[at + 1]) << 8)) : 0; }
    // The whole 4 bytes are checked before the two U16 reads, so a partial read gives 0 and one
    // problem rather than half a value. Bytes 01 02 03 04 give 0x04030201.
    uint32_t U32(size_t at) const { return Ok(at, 4) ? U16(at) | (U16(at + 2) << 16) : 0; }
    // The cast through int16_t sign-extends: 0xFFFF becomes -1.
    int I16(size_t at) const { return int16_t(U16(at)); }
    int I32(size_t at) const { return int32_t(U32(at)); }

private:
    bool Ok(size_t at, size_t n) const
    {
        // A 4-byte read at 10 in a 12-byte string fails, since 14 > 12.
        if (at + n <= m_b.size()) return true;
        m_problems.push_back("read past the end at " + std::to_string(at));
        return false;
    }
    const std::string& m_b;
    std::vector<std::string>& m_problems;
};

// Object bookkeeping shared by both formats.
class TObjects {
public:
    TObjects(TParsedMetafile& m) : m_m(m) {}
    void Create(int handle, const TObject& object, const std::string& where)
    {
        // A duplicate handle is reported, then the new object replaces the old one.
        if (m_live.count(handle)) Problem(where + ": handle " + std::to_string(handle) + " already in use");
        m_live[handle] = object;
        // peakLiveObjects keeps the highest number of objects alive at once.
        m_m.peakLiveObjects = std::max(m_m.peakLiveObjects, int(m_live.size()));
    }
    void Select(int handle, const std::string& where)
    {
        auto it = m_live.find(handle);
        if (it == m_live.end()) {
            Problem(where + ": select of unknown handle " + std::to_string(handle));
            return;
        }
        // The slot is chosen by the object's own kind, so selecting a brush handle fills the brush
        // slot whatever was selected before.
        Slot(it->second.kind) = handle;
    }
    // After a stock selection the slot is empty, and shapes drawn then carry no pen or brush
    // fields.
    void SelectStock(TObject::Kind kind) { Slot(kind).reset(); }
    void Delete(int handle, const std::string& where)
    {
        auto it = m_live.find(handle);
        if (it == m_live.end()) {
            Problem(where + ": delete of unknown handle " + std::to_string(handle));
            return;
        }
        // The object is still erased, but the slot keeps the handle, so later drawing reports
        // "draws with deleted object".
        if (Slot(it->second.kind) == handle) Problem(where + ": deletes the selected object " + std::to_string(handle));
        m_live.erase(it);
    }
    // Null both for a stock or empty slot, which is silent, and for a stale handle, which is also
    // a problem.
    const TObject* Selected(TObject::Kind kind, const std::string& where)
    {
        auto h = Slot(kind);
        if (!h) return nullptr;
        auto it = m_live.find(*h);
        if (it == m_live.end()) {
            Problem(where + ": draws with deleted object " + std::to_string(*h));
            return nullptr;
        }
        return &it->second;
    }
    // Copies the whole device state, selections and clip included, so a restore undoes selections
    // made since.
    void Save() { m_saved.push_back(m_dc); }
    void Restore(const std::string& where)
    {
        if (m_saved.empty()) {
            Problem(where + ": restore without save");
            return;
        }
        m_dc = m_saved.back();
        m_saved.pop_back();
    }
    TDc& Dc() { return m_dc; }
    bool IsLive(int handle) const { return m_live.count(handle) > 0; }
    size_t LiveCount() const { return m_live.size(); }
    void Shape(int type, std::vector<QPoint> points, const std::string& where)
    {
        TParsedShape s;
        s.type = type;
        s.points = std::move(points);
        if (const TObject* pen = Selected(TObject::Pen, where)) {
            s.penStyle = pen->style;
            s.penColor = pen->color;
            s.penWidth = pen->width;
        }
        if (const TObject* brush = Selected(TObject::Brush, where)) {
            s.brushHollow = brush->style == 1;
            s.brushColor = brush->color;
        }
        s.clip = m_dc.clip;
        m_m.shapes.push_back(std::move(s));
    }
    // A missing font is reported, but the text is still recorded, with default font fields.
    void Text(TParsedText t, const std::string& where)
    {
        const TObject* font = Selected(TObject::Font, where);
        if (!font) Problem(where + ": text without a font of ours");
        if (font) {
            t.fontHeight = font->font.fontHeight;
            t.escapement = font->font.escapement;
            t.weight = font->font.weight;
            t.italic = font->font.italic;
            t.underline = font->font.underline;
            t.face = font->font.face;
        }
        t.color = m_dc.textColor;
        m_m.texts.push_back(std::move(t));
    }
    void Problem(const std::string& p) { m_m.problems.push_back(p); }

private:
    std::optional<int>& Slot(TObject::Kind kind)
    {
        // Any kind other than Pen or Brush maps to the font slot.
        return kind == TObject::Pen ? m_dc.pen : kind == TObject::Brush ? m_dc.brush : m_dc.font;
    }
    TParsedMetafile& m_m;
    std::map<int, TObject> m_live;
    TDc m_dc;
    std::vector<TDc> m_saved;
};

// Corners are inclusive: Edges(0, 0, 799, 499) has width 800.
QRect Edges(int l, int t, int r, int b)
{
    return QRect(QPoint(l, t), QPoint(r, b));
}

// With no clip yet, the first rectangle is taken as it is; each later one narrows the clip.
QRect Intersect(const QRect& clip, const QRect& r)
{
    return clip.isNull() ? r : clip.intersected(r);
}

}  // namespace

TParsedMetafile ParseEmf(const std::string& bytes)
{
    TParsedMetafile m;
    TBytesReader in(bytes, m.problems);
    TObjects objects(m);
    auto problem = [&](const std::string& p) { m.problems.push_back(p); };
    // 108 bytes is the smallest header the reads below need.
    if (bytes.size() < 108) {
        problem("shorter than a header");
        return m;
    }
    // Used only to keep the description inside the header.
    const uint32_t headerSize = in.U32(4);
    if (in.U32(0) != 1) problem("first record is not the header");
    if (in.U32(40) != 0x464D4520) problem("signature is not \" EMF\"");
    if (in.U32(44) != 0x10000) problem("version is not 1.0");
    if (in.U32(48) != bytes.size()) problem("nBytes is not the file size");
    const uint32_t nRecords = in.U32(52);
    // Bounds the handle numbers that object-creating records may use.
    m.handles = int(in.U16(56));
    m.bounds = Edges(in.I32(8), in.I32(12), in.I32(16), in.I32(20));
    m.frame = Edges(in.I32(24), in.I32(28), in.I32(32), in.I32(36));
    const uint32_t nDescription = in.U32(60), offDescription = in.U32(64);
    if (nDescription) {
        if (offDescription < 88 || offDescription + 2 * nDescription > headerSize) {
            problem("description outside the header");
        } else {
            QString d;
            for (uint32_t i = 0; i < nDescription; ++i) d.append(QChar(char16_t(in.U16(offDescription + 2 * i))));
            // The description is two strings, each ending in NUL, and then a final NUL: "a\0b\0\0"
            // splits into "a", "b", "", "" and is stored as "a|b".
            QStringList parts = d.split(QChar(0));
            if (parts.size() != 4 || !parts[2].isEmpty() || !parts[3].isEmpty()) problem("description not two strings");
            m.description = parts.value(0) + "|" + parts.value(1);
        }
    }

    bool sawEof = false;
    size_t pos = 0;
    // Each record starts with its type and byte size. Since the next record is found by adding the
    // size, a bad size ends the walk.
    while (pos < bytes.size()) {
        const uint32_t type = in.U32(pos), size = in.U32(pos + 4);
        const std::string where = "record " + std::to_string(m.recordCount) + " (type " + std::to_string(type) + ")";
        // Only the first record after EOF is reported; the walk stops there.
        if (sawEof) {
            problem(where + " after EOF");
            break;
        }
        if (size < 8 || size % 4 || pos + size > bytes.size()) {
            problem(where + ": bad size " + std::to_string(size));
            break;
        }
        ++m.recordCount;
        ++m.recordCounts[int(type)];
        auto expect = [&](uint32_t n) {
            if (size != n) problem(where + ": size " + std::to_string(size) + ", expected " + std::to_string(n));
        };
        // With small set, points are 16-bit pairs of 4 bytes each; otherwise 32-bit pairs of 8
        // bytes. Every point must lie in the record's own inclusive bounds at offsets 8 to 20.
        auto points = [&](size_t at, uint32_t n, bool small) {
            std::vector<QPoint> pts;
            for (uint32_t i = 0; i < n; ++i) {
                pts.push_back(small ? QPoint(in.I16(at + 4 * i), in.I16(at + 4 * i + 2))
                                    : QPoint(in.I32(at + 8 * i), in.I32(at + 8 * i + 4)));
            }
            QRect b = Edges(in.I32(pos + 8), in.I32(pos + 12), in.I32(pos + 16), in.I32(pos + 20));
            for (const QPoint& p : pts) {
                if (!b.contains(p)) problem(where + ": point outside the record's bounds");
            }
            return pts;
        };
        switch (type) {
            case 1:
                // A header record is accepted only at offset 0.
                if (pos != 0) problem(where + ": second header");
                break;
            case 70: {  // comment: EMF+ records walked, others skipped
                const uint32_t cb = in.U32(pos + 8);
                if (12 + cb > size) {
                    problem(where + ": comment data outside the record");
                    break;
                }
                // Comments without the EMF+ tag are skipped without a problem.
                if (cb < 4 || in.U32(pos + 12) != 0x2B464D45) break;  // "EMF+"
                size_t at = pos + 16;
                const size_t end = pos + 12 + cb;
                while (at < end) {
                    const uint16_t plusType = in.U16(at), plusFlags = in.U16(at + 2);
                    const uint32_t plusSize = in.U32(at + 4), plusData = in.U32(at + 8);
                    // plusData + 12 > plusSize catches a data size that does not fit in its
                    // record.
                    if (plusSize < 12 || plusSize % 4 || at + plusSize > end || plusData + 12 > plusSize) {
                        problem(where + ": EMF+ record of bad size");
                        break;
                    }
                    ++m.plusRecordCounts[plusType];
                    // plusDual follows bit 0 of the flags of the 0x4001 record; if several appear,
                    // the last one wins.
                    if (plusType == 0x4001) m.plusDual = (plusFlags & 1) != 0;
                    // FillPolygon, FillPath with the colour in the record
                    if ((plusType == 0x400C || plusType == 0x4014) && (plusFlags & 0x8000))
                        m.plusFillColors.push_back(in.U32(at + 12));
                    at += plusSize;
                }
                break;
            }
            case 14:
                expect(20);
                if (in.U32(pos + 8) != 0 || in.U32(pos + 16) != 20) problem(where + ": EOF fields");
                sawEof = true;
                break;
            case 17:  // map mode
            case 18:  // background mode
            case 22:  // text align
                expect(12);
                break;
            case 19:
                expect(12);
                if (in.U32(pos + 8) != 1 && in.U32(pos + 8) != 2) problem(where + ": fill mode");
                break;
            case 24:
                expect(12);
                // The text colour applies to every later text until it is changed, or until a
                // restore brings back a saved one.
                objects.Dc().textColor = in.U32(pos + 8);
                break;
            case 9:
            case 10:
            case 11:
            case 12:
                expect(16);
                break;
            case 33:
                expect(8);
                objects.Save();
                break;
            case 34:
                expect(12);
                // Only -1 is accepted. Either way the restore pops exactly one saved state.
                if (in.I32(pos + 8) != -1) problem(where + ": restore not relative -1");
                objects.Restore(where);
                break;
            case 30: {
                expect(24);
                // The record's right and bottom edges are exclusive and are made inclusive by the
                // -1: 10,10,110,60 gives x 10..109 and y 10..59, which is 100 by 50.
                QRect r(QPoint(in.I32(pos + 8), in.I32(pos + 12)), QPoint(in.I32(pos + 16) - 1, in.I32(pos + 20) - 1));
                objects.Dc().clip = Intersect(objects.Dc().clip, r);
                break;
            }
            case 37: {
                expect(12);
                uint32_t h = in.U32(pos + 8);
                // The top bit marks a stock object. Indices up to 5 clear the brush slot, up to 8
                // the pen slot, and higher ones the font slot.
                if (h & 0x80000000) {
                    uint32_t stock = h & 0x7FFFFFFF;
                    objects.SelectStock(stock <= 5 ? TObject::Brush : stock <= 8 ? TObject::Pen : TObject::Font);
                } else {
                    objects.Select(int(h), where);
                }
                break;
            }
            case 40:
                expect(12);
                objects.Delete(int(in.U32(pos + 8)), where);
                break;
            case 38:
            case 39:
            case 82: {
                int h = int(in.U32(pos + 8));
                // Handle 0, and handles at or past the header's count, are outside the table; the
                // object is still created.
                if (h < 1 || h >= m.handles) problem(where + ": handle outside the header's table");
                TObject o;
                if (type == 38) {
                    expect(28);
                    o.kind = TObject::Pen;
                    o.style = int(in.U32(pos + 12));
                    o.width = in.I32(pos + 16);
                    o.color = in.U32(pos + 24);
                    if (o.style > 5) problem(where + ": pen style");
                } else if (type == 39) {
                    expect(24);
                    o.kind = TObject::Brush;
                    o.style = int(in.U32(pos + 12));
                    o.color = in.U32(pos + 16);
                    if (o.style > 1) problem(where + ": brush style");
                } else {
                    // A short font record is reported, but its fields are still read, with the
                    // reader guarding the end of the file.
                    if (size < 104) problem(where + ": font record too short");
                    o.kind = TObject::Font;
                    const size_t f = pos + 12;
                    o.font.fontHeight = in.I32(f);
                    o.font.escapement = in.I32(f + 8);
                    o.font.weight = in.I32(f + 16);
                    o.font.italic = in.U8(f + 20);
                    o.font.underline = in.U8(f + 21);
                    // The face is at most 32 UTF-16 units and ends at the first zero.
                    for (int i = 0; i < 32 && in.U16(f + 28 + 2 * i); ++i) {
                        o.font.face.append(QChar(char16_t(in.U16(f + 28 + 2 * i))));
                    }
                }
                objects.Create(h, o, where);
                break;
            }
            case 42:
            case 43:
                expect(24);
                objects.Shape(int(type),
                              {QPoint(in.I32(pos + 8), in.I32(pos + 12)), QPoint(in.I32(pos + 16), in.I32(pos + 20))},
                              where);
                break;
            case 3:
            case 4:
            case 86:
            case 87: {
                const bool small = type >= 86;
                const uint32_t n = in.U32(pos + 24);
                expect(28 + n * (small ? 4 : 8));
                if (n < 2) problem(where + ": fewer than two points");
                // Points are read only when the size matches the count, so a bad count never
                // drives reads across other records.
                if (size == 28 + n * (small ? 4 : 8)) objects.Shape(int(type), points(pos + 28, n, small), where);
                break;
            }
            case 8:
            case 91: {
                const bool small = type == 91;
                const uint32_t polys = in.U32(pos + 24), total = in.U32(pos + 28);
                expect(32 + 4 * polys + total * (small ? 4 : 8));
                uint32_t sum = 0;
                // The per-polygon counts must add up to the total. The loop stops at the file's
                // end, whatever polys claims.
                for (uint32_t i = 0; i < polys && pos + 32 + 4 * i < bytes.size(); ++i) sum += in.U32(pos + 32 + 4 * i);
                if (sum != total) problem(where + ": polygon counts do not add up");
                if (size == 32 + 4 * polys + total * (small ? 4 : 8)) {
                    objects.Shape(int(type), points(pos + 32 + 4 * polys, total, small), where);
                }
                break;
            }
            case 84: {
                if (size < 76) {
                    problem(where + ": text record too short");
                    break;
                }
                TParsedText t;
                t.reference = QPoint(in.I32(pos + 36), in.I32(pos + 40));
                const uint32_t n = in.U32(pos + 44), offString = in.U32(pos + 48), offDx = in.U32(pos + 72);
                // The string must start past the 76 fixed bytes and end inside the record.
                if (offString < 76 || offString + 2 * n > size)
                    problem(where + ": string outside the record");
                else {
                    for (uint32_t i = 0; i < n; ++i) t.text.append(QChar(char16_t(in.U16(pos + offString + 2 * i))));
                }
                if (offDx) {
                    // An offset of 0 means no spacing. Otherwise the spacing must follow the
                    // string and fit in the record.
                    if (offDx < offString + 2 * n || offDx + 4 * n > size)
                        problem(where + ": spacing outside the record");
                    else {
                        for (uint32_t i = 0; i < n; ++i) t.dx.push_back(in.I32(pos + offDx + 4 * i));
                    }
                }
                objects.Text(std::move(t), where);
                break;
            }
            case 81: {
                if (size < 80) {
                    problem(where + ": bitmap record too short");
                    break;
                }
                const uint32_t offBmi = in.U32(pos + 48), cbBmi = in.U32(pos + 52), offBits = in.U32(pos + 56),
                               cbBits = in.U32(pos + 60);
                const int w = in.I32(pos + 40), h = in.I32(pos + 44);
                if (offBmi < 80 || offBmi + cbBmi > size || cbBmi < 40) problem(where + ": header outside the record");
                if (offBits + cbBits > size) problem(where + ": bits outside the record");
                if (in.U32(pos + offBmi) != 40 || in.I32(pos + offBmi + 4) != w || in.I32(pos + offBmi + 8) != h ||
                    in.U16(pos + offBmi + 14) != 24) {
                    problem(where + ": bitmap header does not match");
                }
                // 24-bit rows are padded to 4 bytes: w = 5 gives 15 bytes, rounded to 16, so h = 3
                // needs 48.
                if (cbBits != uint32_t((w * 3 + 3) / 4 * 4 * h)) problem(where + ": bits size");
                m.images.push_back(
                    {QRect(in.I32(pos + 24), in.I32(pos + 28), in.I32(pos + 72), in.I32(pos + 76)), w, h});
                break;
            }
            case 114: {  // alpha blend
                if (size < 108) {
                    problem(where + ": blend record too short");
                    break;
                }
                const uint32_t offBmi = in.U32(pos + 84), cbBmi = in.U32(pos + 88), offBits = in.U32(pos + 92),
                               cbBits = in.U32(pos + 96);
                const int w = in.I32(pos + 100), h = in.I32(pos + 104);
                if (in.U8(pos + 40) != 0 || in.U8(pos + 43) != 1) problem(where + ": not a per-pixel alpha blend");
                if (offBmi < 108 || offBmi + cbBmi > size || cbBmi < 40) problem(where + ": header outside the record");
                if (offBits + cbBits > size) problem(where + ": bits outside the record");
                if (in.U32(pos + offBmi) != 40 || in.I32(pos + offBmi + 4) != w || in.I32(pos + offBmi + 8) != h ||
                    in.U16(pos + offBmi + 14) != 32) {
                    problem(where + ": bitmap header does not match");
                }
                // 32-bit rows need no padding: w = 5 and h = 3 need 60 bytes.
                if (cbBits != uint32_t(w * 4 * h)) problem(where + ": bits size");
                TParsedImage image{QRect(in.I32(pos + 24), in.I32(pos + 28), in.I32(pos + 32), in.I32(pos + 36)),
                                   w,
                                   h,
                                   true,
                                   int(in.U8(pos + 42)),
                                   0};
                // The centre pixel is read only for a non-empty image whose bits fit in the
                // record.
                if (w > 0 && h > 0 && offBits + cbBits <= size) {
                    // Reads row h-1-h/2 of the stored rows at column w/2: for w = 4 and h = 4 that
                    // is pixel 1*4+2, the 4 bytes at offBits+24.
                    image.centreArgb = in.U32(pos + offBits + 4 * (size_t(h - 1 - h / 2) * size_t(w) + size_t(w / 2)));
                }
                m.images.push_back(image);
                break;
            }
            default:
                // The walk goes on, since the size is known.
                problem(where + ": unexpected record type");
        }
        pos += size;
    }
    if (!sawEof) problem("no EOF record");
    // The header's record count must equal the records walked, EOF included.
    if (m.recordCount != nRecords)
        problem("header counts " + std::to_string(nRecords) + " records, file has " + std::to_string(m.recordCount));
    if (objects.LiveCount()) problem(std::to_string(objects.LiveCount()) + " objects not deleted");
    return m;
}

TParsedMetafile ParseWmf(const std::string& bytes)
{
    TParsedMetafile m;
    TBytesReader in(bytes, m.problems);
    TObjects objects(m);
    auto problem = [&](const std::string& p) { m.problems.push_back(p); };
    // 40 bytes cover the 22-byte placeable header and the 18-byte standard header.
    if (bytes.size() < 40) {
        problem("shorter than the headers");
        return m;
    }
    if (in.U32(0) != 0x9AC6CDD7) problem("placeable key");
    uint32_t checksum = 0;
    // The checksum is the XOR of the first ten 16-bit words, compared with the word at 20.
    for (size_t i = 0; i < 20; i += 2) checksum ^= in.U16(i);
    if (checksum != in.U16(20)) problem("placeable checksum");
    m.placeableBox = Edges(in.I16(6), in.I16(8), in.I16(10), in.I16(12));
    m.inch = int(in.U16(14));
    if (in.U16(22) != 1 || in.U16(24) != 9 || in.U16(26) != 0x0300) problem("standard header fields");
    // The size field counts 16-bit words after the placeable header: a 1022-byte file must say
    // 500.
    if ((bytes.size() - 22) % 2 || in.U32(28) != (bytes.size() - 22) / 2) problem("header size is not the file size");
    m.objects = int(in.U16(32));
    m.maxRecordWords = int(in.U32(34));

    // One flag per slot of the header's object table; the lowest free slot is found in it.
    std::vector<bool> used(size_t(m.objects), false);
    int maxWords = 0;
    bool sawEof = false;
    size_t pos = 40;
    while (pos < bytes.size()) {
        const uint32_t words = in.U32(pos), function = in.U16(pos + 4);
        const std::string where =
            "record " + std::to_string(m.recordCount) + " (function " + std::to_string(function) + ")";
        if (sawEof) {
            problem(where + " after EOF");
            break;
        }
        // Sizes are in 16-bit words. Three words is the smallest record, and a bad size ends the
        // walk.
        if (words < 3 || pos + 2 * size_t(words) > bytes.size()) {
            problem(where + ": bad size " + std::to_string(words));
            break;
        }
        ++m.recordCount;
        ++m.recordCounts[int(function)];
        maxWords = std::max(maxWords, int(words));
        auto expect = [&](uint32_t n) {
            if (words != n) problem(where + ": " + std::to_string(words) + " words, expected " + std::to_string(n));
        };
        // WMF points are always 16-bit pairs, and are not checked against any bounds.
        auto points = [&](size_t at, int n) {
            std::vector<QPoint> pts;
            for (int i = 0; i < n; ++i) pts.push_back(QPoint(in.I16(at + 4 * i), in.I16(at + 4 * i + 2)));
            return pts;
        };
        switch (function) {
            case 0x0000:
                expect(3);
                sawEof = true;
                break;
            case 0x001E:
                expect(3);
                objects.Save();
                break;
            case 0x0127:
                expect(4);
                if (in.I16(pos + 6) != -1) problem(where + ": restore not relative -1");
                objects.Restore(where);
                break;
            case 0x0102:
            case 0x0106:
            case 0x012E:
                // The mode, and an optional reserved word.
                if (words != 4 && words != 5) expect(4);
                break;
            case 0x0209:
                expect(5);
                objects.Dc().textColor = in.U32(pos + 6);
                break;
            case 0x020B:
            case 0x020C:
                expect(5);
                break;
            case 0x012D:
                expect(4);
                objects.Select(int(in.U16(pos + 6)), where);
                break;
            case 0x01F0: {
                expect(4);
                int slot = int(in.U16(pos + 6));
                objects.Delete(slot, where);
                // Frees the slot for reuse; a slot number outside the table frees nothing.
                if (slot < int(used.size())) used[size_t(slot)] = false;
                break;
            }
            case 0x02FA:
            case 0x02FC:
            case 0x02FB: {
                // GDI puts a new object in the lowest free slot of the table.
                auto free = std::find(used.begin(), used.end(), false);
                if (free == used.end()) {
                    problem(where + ": object table of " + std::to_string(m.objects) + " overflows");
                    // No object is created, so later selects or deletes of that slot are reported
                    // as unknown.
                    break;
                }
                *free = true;
                const int slot = int(free - used.begin());
                TObject o;
                if (function == 0x02FA) {
                    expect(8);
                    o.kind = TObject::Pen;
                    o.style = int(in.U16(pos + 6));
                    o.width = in.I16(pos + 8);
                    o.color = in.U32(pos + 12);
                } else if (function == 0x02FC) {
                    expect(7);
                    o.kind = TObject::Brush;
                    o.style = int(in.U16(pos + 6));
                    o.color = in.U32(pos + 8);
                } else {
                    // The face name is as long as it needs, up to 32 bytes.
                    if (words < 13 || words > 28) expect(28);
                    o.kind = TObject::Font;
                    o.font.fontHeight = in.I16(pos + 6);
                    o.font.escapement = in.I16(pos + 10);
                    o.font.weight = in.I16(pos + 14);
                    o.font.italic = in.U8(pos + 16);
                    o.font.underline = in.U8(pos + 17);
                    // The face is read as 8-bit characters, up to 32, stopping at a zero or at the
                    // record's end.
                    for (int i = 0; i < 32 && 24 + i < int(words) * 2 && in.U8(pos + 24 + i); ++i)
                        o.font.face.append(QChar(char16_t(in.U8(pos + 24 + i))));
                }
                objects.Create(slot, o, where);
                break;
            }
            case 0x0416: {
                expect(7);
                // The rectangle's fields are stored in reverse: bottom, right, top, left at 6, 8,
                // 10 and 12. The -1 makes the exclusive right and bottom inclusive, as in the EMF
                // case.
                QRect r(QPoint(in.I16(pos + 12), in.I16(pos + 10)), QPoint(in.I16(pos + 8) - 1, in.I16(pos + 6) - 1));
                objects.Dc().clip = Intersect(objects.Dc().clip, r);
                break;
            }
            case 0x0418:
            case 0x041B:
                expect(7);
                objects.Shape(int(function),
                              {QPoint(in.I16(pos + 12), in.I16(pos + 10)), QPoint(in.I16(pos + 8), in.I16(pos + 6))},
                              where);
                break;
            case 0x0324:
            case 0x0325: {
                // n is signed, and a negative count is clamped to 0 in the expected size, so it is
                // reported without a huge expectation.
                const int n = in.I16(pos + 6);
                expect(uint32_t(4 + 2 * std::max(n, 0)));
                if (n < 2) problem(where + ": fewer than two points");
                if (words == uint32_t(4 + 2 * std::max(n, 0))) objects.Shape(int(function), points(pos + 8, n), where);
                break;
            }
            case 0x0538: {
                const int polys = int(in.U16(pos + 6));
                int total = 0;
                // Each polygon's count is one 16-bit word; the points follow all the counts.
                for (int i = 0; i < polys; ++i) total += int(in.U16(pos + 8 + 2 * i));
                expect(uint32_t(4 + polys + 2 * total));
                if (words == uint32_t(4 + polys + 2 * total)) {
                    objects.Shape(int(function), points(pos + 8 + 2 * polys, total), where);
                }
                break;
            }
            case 0x0A32: {
                TParsedText t;
                t.reference = QPoint(in.I16(pos + 8), in.I16(pos + 6));
                const int n = in.I16(pos + 10);
                const uint32_t options = in.U16(pos + 12);
                // When bit 2 or bit 4 of the options is set, 8 more bytes come before the string.
                const size_t text = pos + 14 + ((options & 6) ? 8 : 0);
                // Words up to the string, plus the string padded to an even byte count. For n = 5
                // with no options that is 7 + 3 = 10 words, or 15 with spacing.
                const uint32_t withoutDx = uint32_t((text - pos) / 2 + (n + 1) / 2);
                if (n < 0 || (words != withoutDx && words != withoutDx + uint32_t(n))) {
                    problem(where + ": text record size");
                    break;
                }
                for (int i = 0; i < n; ++i) t.text.append(QChar(char16_t(in.U8(text + i))));
                if (words == withoutDx + uint32_t(n)) {
                    // The spacing values follow the padded string, one 16-bit value per character.
                    for (int i = 0; i < n; ++i) t.dx.push_back(in.I16(text + (n + 1) / 2 * 2 + 2 * i));
                }
                objects.Text(std::move(t), where);
                break;
            }
            case 0x0F43: {
                const int h = in.I16(pos + 12), w = in.I16(pos + 14);
                const size_t dib = pos + 28;
                if (in.U32(dib) != 40 || in.I32(dib + 4) != w || in.I32(dib + 8) != h || in.U16(dib + 14) != 24) {
                    problem(where + ": bitmap header does not match");
                }
                // 28 bytes before the bitmap header, 40 of header and padded rows: w = 5, h = 3
                // gives 28 + 40 + 48 = 116 bytes, so 58 words.
                expect(uint32_t((28 + 40 + (w * 3 + 3) / 4 * 4 * h) / 2));
                m.images.push_back(
                    {QRect(in.I16(pos + 26), in.I16(pos + 24), in.I16(pos + 22), in.I16(pos + 20)), w, h});
                break;
            }
            default:
                problem(where + ": unexpected function");
        }
        pos += 2 * size_t(words);
    }
    if (!sawEof) problem("no EOF record");
    // The header's largest-record field must equal the largest record actually seen, not merely
    // bound it.
    if (maxWords != m.maxRecordWords) problem("header's largest record is not the largest");
    if (objects.LiveCount()) problem(std::to_string(objects.LiveCount()) + " objects not deleted");
    return m;
}

}  // namespace quillon::test
