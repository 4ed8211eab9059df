/*
 * Holds the format-neutral helpers the metafile engines rely on, all stateless except
 * TGdiObjectTable. The table's used flags and extent persist across Allocate and Free until Reset,
 * so its extent can size the header's object count at the end. GdiColor flattens alpha and opacity
 * into an opaque COLORREF, and MetafileMetric answers QPainter's device queries from a size and
 * dpi. DashPieces cuts a polyline in one pass, after first moving the pattern phase by the offset.
 */
#include <QLineF>
#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/MetafileEngine.h"

// The small pieces both metafile formats share: the object table, colours,
// bitmaps, device metrics and dash patterns.

namespace quillon {

int TGdiObjectTable::Allocate()
{
    // Linear scan for the lowest free index, so a freed slot is reused before the table grows:
    // with base 1 and slots 1 and 2 taken, freeing 1 makes the next call return 1 again.
    size_t i = 0;
    while (i < m_used.size() && m_used[i]) ++i;
    if (i == m_used.size()) m_used.push_back(true);
    m_used[i] = true;
    int slot = m_base + int(i);
    // Extent only grows here and Free never lowers it, so it stays the largest table size needed;
    // only Reset clears it.
    m_extent = std::max(m_extent, slot + 1);
    return slot;
}

void TGdiObjectTable::Free(int slot)
{
    // A slot below the base wraps to a huge unsigned index and, like one never allocated, is
    // ignored.
    size_t i = size_t(slot - m_base);
    if (i < m_used.size()) m_used[i] = false;
}

void TGdiObjectTable::Reset()
{
    m_used.clear();
    m_extent = 0;
}

// GDI has no transparency: a translucent colour is shown as it looks over
// white paper, which is what the chart's white background gives on screen.
uint32_t GdiColor(const QColor& color, qreal opacity)
{
    QColor c = color.toRgb();
    // Opacity multiplies the colour's own alpha, and the clamped result blends each channel toward
    // 255: red at alpha 0.5 gives 255, 128, 128, packed as 0x008080FF.
    qreal a = std::clamp(c.alphaF() * opacity, 0.0, 1.0);
    auto mix = [a](int v) { return uint32_t(std::lround(v * a + 255.0 * (1.0 - a))); };
    return mix(c.red()) | (mix(c.green()) << 8) | (mix(c.blue()) << 16);
}

int MetafileDefaultDpi()
{
    // Computed once, from a QImage's logical DPI; a non-positive answer falls back to 96.
    static const int dpi = QImage(1, 1, QImage::Format_RGB32).logicalDpiX();
    return dpi > 0 ? dpi : 96;
}

int MetafileMetric(QPaintDevice::PaintDeviceMetric metric, QSize size, int dpi)
{
    switch (metric) {
        case QPaintDevice::PdmWidth:
            return size.width();
        case QPaintDevice::PdmHeight:
            return size.height();
        case QPaintDevice::PdmWidthMM:
            // Millimetres from pixels at the given dpi: 960 pixels at 96 dpi is 254 mm.
            return int(std::lround(size.width() * 25.4 / dpi));
        case QPaintDevice::PdmHeightMM:
            return int(std::lround(size.height() * 25.4 / dpi));
        case QPaintDevice::PdmNumColors:
            return 0xFFFFFF;
        case QPaintDevice::PdmDepth:
            return 24;
        case QPaintDevice::PdmDpiX:
        case QPaintDevice::PdmDpiY:
        case QPaintDevice::PdmPhysicalDpiX:
        case QPaintDevice::PdmPhysicalDpiY:
            return dpi;
        case QPaintDevice::PdmDevicePixelRatio:
            return 1;
        case QPaintDevice::PdmDevicePixelRatioScaled:
            // The ratio is 1, so its scaled form is just Qt's scale factor.
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return -1;  // not ours: the base class answers
    }
}

std::vector<QPolygonF> DashPieces(const QPolygonF& line, const QList<qreal>& pattern, qreal offset)
{
    const qreal period = std::accumulate(pattern.begin(), pattern.end(), 0.0);
    // Patterns with fewer than two entries or no positive total, and lines without a segment, come
    // back whole as a single piece.
    if (pattern.size() < 2 || period <= 0 || line.size() < 2) return {line};
    qsizetype index = 0;
    qreal left = pattern[0];
    bool on = true;
    // Moves the pattern phase by the offset modulo the period: pattern {4, 2} with offset 5 uses
    // up the 4-pixel dash and one pixel of the gap, so the line starts with 1 pixel of gap left.
    for (offset = std::fmod(std::max(offset, 0.0), period); offset > 0;) {
        const qreal step = std::min(offset, left);
        offset -= step;
        left -= step;
        if (left <= 0) {
            index = (index + 1) % pattern.size();
            left = pattern[index];
            on = !on;
        }
    }
    std::vector<QPolygonF> pieces;
    QPolygonF current;
    for (qsizetype i = 0; i + 1 < line.size(); ++i) {
        const QPointF a = line[i], b = line[i + 1];
        const qreal length = QLineF(a, b).length();
        if (on && current.isEmpty()) current.append(a);
        qreal t = 0;
        // Each pattern boundary inside this segment ends a dash or starts one; a boundary falling
        // exactly on the segment's end is left to the next segment, where it is met at t = 0.
        while (length - t > left) {
            t += left;
            const QPointF p = a + (b - a) * (t / length);
            if (on) {
                // A dash that ended on the corner has its end point already.
                if (current.isEmpty() || current.last() != p) current.append(p);
                if (current.size() >= 2) pieces.push_back(current);
                current.clear();
            } else {
                current = QPolygonF{p};
            }
            on = !on;
            index = (index + 1) % pattern.size();
            left = pattern[index];
        }
        // What remains of the current dash or gap carries into the next segment, so dashes
        // continue around corners.
        left -= length - t;
        if (on) current.append(b);
    }
    // A dash still open at the line's end is kept only if it has two points, as everywhere above.
    if (on && current.size() >= 2) pieces.push_back(current);
    return pieces;
}

}  // namespace quillon
