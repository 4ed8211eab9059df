#pragma once
// The part shared by our EMF and WMF paint engines: it turns QPainter's
// state and primitives into the small vocabulary of GDI drawing (pens,
// brushes, fonts, polylines, polygons, rectangles, ellipses, text out,
// device-independent bitmaps, clip rectangles) in device pixels, and keeps
// the object table small by creating, selecting and deleting objects only
// when what is drawn needs a different one. The concrete engines only encode
// records.

#include <QImage>
#include <QList>
#include <QPaintEngine>
#include <QPolygon>
#include <QString>
#include <QTransform>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace quillon {

// An integer rectangle by its edges, as metafile records store it.
struct TGdiRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const TGdiRect&) const = default;
};

// GDI pen styles (the ones the charts use).
enum TGdiPenStyle : int { psSolid = 0, psDash = 1, psDot = 2, psDashDot = 3, psDashDotDot = 4, psNull = 5 };

struct TGdiPen {
    int style = psSolid;
    int width = 1;
    uint32_t color = 0;  // COLORREF, 0x00BBGGRR
    bool operator==(const TGdiPen&) const = default;
};

struct TGdiBrush {
    bool hollow = false;
    uint32_t color = 0;
    bool operator==(const TGdiBrush&) const = default;
};

struct TGdiFont {
    QString family;
    int height = 0;      // character (em) height in pixels, written negated
    int escapement = 0;  // tenths of a degree, counter-clockwise on screen
    int weight = 400;    // 400 normal, 700 bold
    bool italic = false, underline = false, strikeOut = false;
    bool operator==(const TGdiFont&) const = default;
};

// The lowest free slot is taken first, as GDI fills a metafile's object
// table; `base` is the first usable index (EMF reserves handle 0).
class TGdiObjectTable {
public:
    explicit TGdiObjectTable(int base) : m_base(base) {}
    int Allocate();
    void Free(int slot);
    // One past the highest slot ever used.
    int Extent() const { return m_extent; }
    void Reset();

private:
    int m_base;
    std::vector<bool> m_used;
    int m_extent = 0;
};

// The pen and font of EMF+ records: as Qt has them, in device pixels.
struct TPlusPen {
    QColor color;  // alpha included
    float width = 1;
    QList<qreal> dashes;  // in pen widths, dash and gap alternating; empty for solid
    qreal dashOffset = 0;
    Qt::PenCapStyle cap = Qt::SquareCap;
    Qt::PenJoinStyle join = Qt::BevelJoin;
    bool operator==(const TPlusPen&) const = default;
};

struct TPlusFont {
    QString family;
    float pixels = 12;  // em height
    bool bold = false, italic = false, underline = false, strikeOut = false;
    bool operator==(const TPlusFont&) const = default;
};

uint32_t GdiColor(const QColor& color, qreal opacity = 1.0);

// The metrics both metafile devices report: one logical unit per pixel at
// the resolution of Qt's bitmaps, so that fonts come out at the sizes a BMP
// of the same painting shows.
int MetafileDefaultDpi();
int MetafileMetric(QPaintDevice::PaintDeviceMetric metric, QSize size, int dpi);

// The dashes of a line drawn with `pattern` (lengths in pixels, dash and gap
// alternating, starting `offset` pixels into it).
std::vector<QPolygonF> DashPieces(const QPolygonF& line, const QList<qreal>& pattern, qreal offset);

class TMetafileEngine : public QPaintEngine {
public:
    TMetafileEngine(QSize size, int dpi, int firstSlot, int coordinateLimit);

    bool begin(QPaintDevice* device) override;
    bool end() override;
    void updateState(const QPaintEngineState& state) override;

    void drawRects(const QRect* rects, int rectCount) override;
    void drawRects(const QRectF* rects, int rectCount) override;
    void drawLines(const QLine* lines, int lineCount) override;
    void drawLines(const QLineF* lines, int lineCount) override;
    void drawEllipse(const QRect& r) override;
    void drawEllipse(const QRectF& r) override;
    void drawPath(const QPainterPath& path) override;
    void drawPoints(const QPoint* points, int pointCount) override;
    void drawPoints(const QPointF* points, int pointCount) override;
    void drawPolygon(const QPoint* points, int pointCount, PolygonDrawMode mode) override;
    void drawPolygon(const QPointF* points, int pointCount, PolygonDrawMode mode) override;
    void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr) override;
    void drawImage(const QRectF& r, const QImage& image, const QRectF& sr, Qt::ImageConversionFlags flags) override;
    void drawTextItem(const QPointF& p, const QTextItem& textItem) override;
    Type type() const override { return QPaintEngine::User; }

protected:
    QSize Size() const { return m_size; }
    int Dpi() const { return m_dpi; }
    int ObjectTableExtent() const { return m_objects.Extent(); }

    // Record encoders of the concrete format.
    virtual void WriteStart() = 0;   // header placeholder and initial DC state
    virtual void WriteFinish() = 0;  // end-of-file record, header patched
    virtual void WriteCreatePen(int slot, const TGdiPen& pen) = 0;
    virtual void WriteCreateBrush(int slot, const TGdiBrush& brush) = 0;
    virtual void WriteCreateFont(int slot, const TGdiFont& font) = 0;
    virtual void WriteSelect(int slot) = 0;
    virtual void WriteDelete(int slot) = 0;
    virtual void WriteSaveDC() = 0;
    virtual void WriteRestoreDC() = 0;
    virtual void WriteIntersectClip(const TGdiRect& r) = 0;
    virtual void WriteTextColor(uint32_t color) = 0;
    virtual void WritePolyFillMode(bool winding) = 0;
    virtual void WritePolyline(const QPolygon& points) = 0;
    virtual void WritePolyPolygon(const QList<QPolygon>& polygons) = 0;
    virtual void WriteRectangle(const TGdiRect& r) = 0;
    virtual void WriteEllipse(const TGdiRect& r) = 0;
    // `dx` holds the advance of every UTF-16 unit in pixels.
    virtual void WriteText(QPoint reference, const QString& text, const QList<int>& dx) = 0;
    // `image` is opaque, Format_RGB32.
    virtual void WriteImage(const TGdiRect& dest, const QImage& image) = 0;
    // Formats that can blend: `image` is Format_ARGB32_Premultiplied, laid
    // over what is drawn below it. Those that cannot return false, and
    // translucent colours are then shown as they look over white.
    virtual bool WriteBlendedImage(const TGdiRect& dest, const QImage& image) { return false; }
    // Formats whose readers may draw styled pens solid have dashed lines
    // written dash by dash (still with the styled pen, which draws each
    // short piece the same way).
    virtual bool WritesDashesApart() const { return false; }

    // Formats that also carry the painting as Qt sees it (EMF+) get every
    // primitive here first, in device pixels with fractions and with
    // translucent colours kept, before its GDI records.
    virtual bool WritesPlus() const { return false; }
    virtual void PlusClip(const std::optional<QRectF>& clip) {}
    virtual void PlusStroke(const QPolygonF& line, const TPlusPen& pen) {}
    virtual void PlusFill(const QList<QPolygonF>& polygons, const QColor& color) {}
    // `angle` turns the baseline clockwise on screen, in degrees.
    virtual void PlusText(QPointF origin, qreal angle, const TPlusFont& font, const QString& text,
                          const QList<qreal>& advances, const QColor& color)
    {
    }
    virtual void PlusImage(const QRectF& dest, const QImage& image) {}

private:
    enum TObjectKind { okPen, okBrush, okFont };
    using TDcObjects = std::array<int, 3>;  // slot selected per kind, -1 for the default
    qreal Scale() const;
    TGdiPen PenFor(const QPen& pen) const;
    TGdiBrush BrushFor(const QBrush& brush) const;
    void UsePen(const TGdiPen& pen);
    void UseBrush(const TGdiBrush& brush);
    void UseFont(const TGdiFont& font);
    void Use(TObjectKind kind, bool same, const std::function<void(int)>& create);
    void Select(TObjectKind kind, int slot);
    void SaveDC();
    void RestoreDC();
    void DeleteRetired();
    void ApplyClip();
    void SetClip(const QRectF& deviceRect, Qt::ClipOperation op);
    void Prepare(bool withPen, bool withBrush);
    TGdiRect DeviceRect(const QRectF& r) const;
    QPolygon Clamp(const QPolygonF& polygon) const;
    bool SplitsDashes() const;
    void EmitStroke(const QPolygonF& devicePolyline);
    void EmitPolylines(const QPolygonF& devicePolyline);
    void EmitPolygons(const QList<QPolygonF>& devicePolygons, bool winding);
    void DrawClosedShape(const QRectF& r, bool ellipse);
    bool IsTranslucent(const QBrush& brush) const;
    QColor PlusBrushColor(const QBrush& brush) const;
    void PlusSyncClip();
    void PlusStrokeLine(const QPolygonF& deviceLine);
    void PlusFillShapes(const QList<QPolygonF>& devicePolygons);
    bool FillTranslucent(const QList<QPolygonF>& devicePolygons, Qt::FillRule rule);

    QSize m_size;
    int m_dpi;
    int m_coordinateLimit;
    TGdiObjectTable m_objects;

    QTransform m_transform;
    QPen m_pen;
    QBrush m_brush;
    QFont m_font;
    qreal m_opacity = 1.0;

    // Objects are deleted only once no DC, current or saved, has them
    // selected: restoring a DC brings back what was selected at the save.
    TDcObjects m_current{-1, -1, -1};  // the objects the engine draws with
    TDcObjects m_dcSelected{-1, -1, -1};
    std::vector<TDcObjects> m_saved;
    std::vector<int> m_retired;
    TGdiPen m_gdiPen;
    TGdiBrush m_gdiBrush;
    TGdiFont m_gdiFont;
    std::optional<uint32_t> m_textColor;
    std::optional<bool> m_winding;

    bool m_clipEnabled = false;
    std::optional<QRectF> m_clip;           // wanted, in device pixels
    std::optional<TGdiRect> m_clipWritten;  // in effect in the metafile
};

}  // namespace quillon
