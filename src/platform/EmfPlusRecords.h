#pragma once
// EMF+ records (in comment records of an enhanced metafile), built with
// libUEMF. They carry what plain GDI records cannot: translucent colours,
// anti-aliased lines and text, coordinates with fractions. Everything is
// given in device pixels; the page unit is the pixel.

#include <uemf.h>
#include <upmf.h>

#include <QImage>
#include <QList>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <optional>

#include "platform/MetafileEngine.h"

namespace quillon {

class TEmfPlusWriter {
public:
    explicit TEmfPlusWriter(EMFTRACK* track);
    ~TEmfPlusWriter();
    TEmfPlusWriter(const TEmfPlusWriter&) = delete;
    TEmfPlusWriter& operator=(const TEmfPlusWriter&) = delete;

    // The EMF+ header (a dual file: plain records follow), pixels as the
    // page unit, anti-aliasing on.
    void Start(int dpi);
    void Stroke(const QPolygonF& line, const TPlusPen& pen);
    // Filled with alternate rule, as GDI+ paths are.
    void Fill(const QList<QPolygonF>& polygons, const QColor& color);
    // `advances` hold the advance of every UTF-16 unit; `angle` turns the
    // baseline clockwise on screen, in degrees, about `origin`.
    void Text(QPointF origin, qreal angle, const TPlusFont& font, const QString& text, const QList<qreal>& advances,
              const QColor& color);
    void Image(const QRectF& dest, const QImage& image);
    void Clip(const std::optional<QRectF>& clip);
    void Finish();

private:
    void Write(U_PSEUDO_OBJ* record);
    void UsePen(const TPlusPen& pen);
    void UseFont(const TPlusFont& font);

    EMFTRACK* m_track;
    U_PSEUDO_OBJ* m_scratch = nullptr;
    std::optional<TPlusPen> m_pen;
    std::optional<TPlusFont> m_font;
    std::optional<QRectF> m_clip;
};

}  // namespace quillon
