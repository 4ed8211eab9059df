/*
 * Supplies the pieces that QCustomPlot draws for a ChartModel. ModelTicker picks tick positions
 * and labels from the axis settings. SeriesPlottable hand-draws markers, bars, histogram bins and
 * bubbles. LegendBox sizes the legend, places it and draws it, then stores what it drew in the
 * model. DecorLayer draws axis lines, mark boxes and recoloured tick labels, and AfterDrawLayer
 * runs the model's after-draw hooks. Each part keeps a reference to the model and to a stale flag
 * it shares with the others, and its draw does nothing while that flag is set.
 */
#include "chart/ChartViewParts.h"

#include <algorithm>
#include <cmath>

#include "chart/ChartPaint.h"
#include "chart/ChartStyles.h"
#include "chart/RangeSeries.h"
#include "common/NumberText.h"

namespace quillon {

// ---------------------------------------------------------------------------
// Ticks and labels

QString ModelTicker::labelText(const ChartAxis& axis, double value)
{
    // The mask formats the value first, and the axis hook may then rewrite the text in place.
    // generate calls this for the two range ends so it can measure how wide a label may be.
    QString text = FormatFloatMask(value, axis.valueFormat);
    if (axis.onGetLabel) axis.onGetLabel(value, text);
    return text;
}

// Where a value will stand along the axis, from the estimated length.
static double PixelEstimate(const QCPRange& range, double v, bool log, double length)
{
    // The log position is used only when both the range's lower end and the value are positive,
    // and the linear one otherwise. Example: linear range 0..100, v = 25, length 400 gives 100 px.
    // Log range 1..1000, v = 10, length 300 gives (1 − 0) / 3 × 300 = 100 px.
    if (log && range.lower > 0 && v > 0)
        return (std::log10(v) - std::log10(range.lower)) / (std::log10(range.upper) - std::log10(range.lower)) * length;
    return (v - range.lower) / range.size() * length;
}

// Returns false when the axis shows plain values or no series qualifies, and generate then moves
// on to its next tick source. Once a source series is found it returns true even when none of its
// points lie in the range, which leaves the axis without ticks.
bool ModelTicker::pointLabels(QVector<double>& ticks, QVector<QString>& labels, const QCPRange& range) const
{
    const ChartAxis& a = m_model.axis(m_id);
    // Automatic labels show the points' texts along the category axis: the
    // bottom one, or the vertical one of a horizontal range series.
    if (a.labelStyle == AxisLabelStyle::Value) return false;
    const ChartSeries* source = nullptr;
    // The first active labelled series that fits is taken. In Auto style a horizontal range series
    // feeds only a vertical axis and any other series feeds only the bottom axis. Left and right
    // axes also require the series to be on their own side, while the bottom axis takes a series
    // from either side.
    for (int i = 0; i < m_model.seriesCount() && !source; ++i) {
        const ChartSeries& s = m_model.series(i);
        if (!s.active || !s.hasLabels()) continue;
        const bool horizontal = s.kind() == SeriesKind::Range && !static_cast<const TRangeSeries&>(s).DrawVertical;
        if (a.labelStyle == AxisLabelStyle::Auto && horizontal != a.isVertical()) continue;
        if (m_id == AxisId::Right && !s.onRightAxis()) continue;
        if (m_id == AxisId::Left && s.onRightAxis()) continue;
        source = &s;
    }
    if (!source) return false;
    const QFontMetrics fm(RenderFont(a.labelFont));
    const bool vertical = a.isVertical();
    // A bottom label turned by 45° or more takes up the font height along the axis rather than the
    // text width, just as labels on vertical axes do.
    const bool upright = !vertical && std::abs(a.labelAngle) >= 45;
    // lastPixel starts far away, so the first label in range is always kept.
    double lastPixel = -1e300, lastHalf = 0;
    for (int i = 0; i < source->count(); ++i) {
        const double v = vertical ? source->yValue(i) : source->xValue(i);
        if (!range.contains(v)) continue;
        QString text = source->label(i);
        if (a.onGetLabel) a.onGetLabel(v, text);
        // Labels that would overlap the one before are left out.
        const double pixel = PixelEstimate(range, v, a.logarithmic, m_length);
        const double half = (vertical || upright) ? fm.height() / 2.0 : fm.horizontalAdvance(text) / 2.0;
        // Example: the last kept label sits at 100 px with half-size 20, and this one sits at 130
        // px with half-size 15. The gap of 30 is below 20 + 15 + 2 = 37, so this label is dropped.
        // A dropped label does not move lastPixel, so the next label is compared with the last one
        // kept.
        if (std::fabs(pixel - lastPixel) < lastHalf + half + 2) continue;
        lastPixel = pixel;
        lastHalf = half;
        ticks << v;
        labels << text;
    }
    return true;
}

// Tick sources are tried in a fixed order: time ticks, the onNextLabel hook, point labels, log
// decades, and finally evenly spaced linear steps. The locale, format character and precision
// passed in are ignored. Labels come from the source itself for time and point ticks, and from
// TickLabels plus the onGetLabel hook for the others.
void ModelTicker::generate(const QCPRange& range, const QLocale&, QChar, int, QVector<double>& ticks,
                           QVector<double>* subTicks, QVector<QString>* tickLabels)
{
    const ChartAxis& a = m_model.axis(m_id);
    ticks.clear();
    QVector<QString> labels;
    if (subTicks) subTicks->clear();
    // A log axis whose range reaches zero or below takes the linear branch.
    const bool log = a.logarithmic && range.lower > 0;
    const QFontMetrics fm(RenderFont(a.labelFont));
    // Ticks are made while the plot is being laid out, before the axis knows
    // its length: the view's estimate serves.
    const double length = std::max(m_length, 40.0);

    bool labelled = false;
    // Time ticks apply only to linear axes. The sample text stands in for a typical label when
    // measuring the room each tick needs.
    if (a.time.active() && !a.logarithmic) {
        // Times in the unit shown, or calendar dates.
        const QString sample =
            a.time.display == TimeDisplay::Dates ? QStringLiteral("8888-88-88 88:88") : QStringLiteral("8,888.88");
        const double room = a.isVertical() || std::abs(a.labelAngle) >= 45
                                ? fm.height() * 2.5
                                : fm.horizontalAdvance(sample) + fm.height() * 2.0;
        QStringList texts;
        TimeTicks(a.time, range.lower, range.upper, length, room, ticks, texts);
        labels = texts.toVector();
        labelled = true;
    } else if (a.onNextLabel) {
        // The hook is asked for values by index until it returns false or 10000 calls have been
        // made. Values outside the range are dropped, and their labels are made further down.
        double v = 0;
        for (int i = 0; i < 10000 && a.onNextLabel(i, v); ++i)
            if (range.contains(v)) ticks << v;
    } else if (pointLabels(ticks, labels, range)) {
        labelled = true;
    } else if (log) {
        // Example: range 3..2000 gives first = 0 and last = 4, so decades = 4. With length 200 and
        // a 16 px font, room = 6 and every = 1. The ticks are 10, 100 and 1000, and subticks at
        // 2..9 × each decade are added only when every decade is ticked.
        const int first = int(std::floor(std::log10(range.lower)));
        const int last = int(std::ceil(std::log10(range.upper)));
        const int decades = std::max(1, last - first);
        const int room = std::max(2, int(length / (fm.height() * 2.0)));
        const int every = std::max(1, int(std::ceil(double(decades) / room)));
        for (int d = first; d <= last; d += every) {
            const double v = std::pow(10.0, d);
            if (range.contains(v)) ticks << v;
            if (subTicks && every == 1)
                for (int m = 2; m <= 9; ++m)
                    if (range.contains(m * v)) *subTicks << m * v;
        }
        // Example: range 20..80 holds no power of ten, so the 2s and 5s give 20 and 50. The sort
        // is needed because a decade tick found in the first pass precedes these: range 5..50
        // yields 10, then 5, 20 and 50.
        if (ticks.size() < 2) {
            // Less than a decade shown: label the 2s and 5s too.
            for (int d = first; d <= last; ++d)
                for (int m : {2, 5}) {
                    const double v = m * std::pow(10.0, d);
                    if (range.contains(v)) ticks << v;
                }
            std::sort(ticks.begin(), ticks.end());
        }
    } else {
        const double span = range.size();
        double spacing;
        // The label spacing is the font height on vertical or steep axes, and otherwise the wider
        // end label plus two font heights. Example: length 400 with spacing 50 allows at most 8
        // ticks.
        if (a.isVertical() || std::abs(a.labelAngle) >= 45) {
            spacing = fm.height() * 2.5;
        } else {
            const int w = std::max(fm.horizontalAdvance(labelText(a, range.lower)),
                                   fm.horizontalAdvance(labelText(a, range.upper)));
            spacing = w + fm.height() * 2.0;
        }
        const double maxCount = std::max(1.0, length / spacing);
        double step = a.increment > 0 ? a.increment : NiceStep(span / maxCount);
        // A fixed increment is kept unless its labels would overlap.
        const double tightest = length / std::max(4.0, spacing * 0.6);
        while (span / step > std::max(tightest, 1.0) && step < span * 1e6) step *= 2;
        // The first multiple of step at or above the lower end is found with a small tolerance, so
        // a lower end a hair above a multiple still gets that multiple as a tick.
        const double start = std::ceil(range.lower / step - 1e-9) * step;
        for (int i = 0; i < 10000; ++i) {
            double v = start + i * step;
            if (v > range.upper + step * 1e-9) break;
            // Rounding noise next to zero is snapped to exact 0, so the label reads 0 instead of a
            // tiny signed number.
            if (std::fabs(v) < step * 1e-9) v = 0;
            ticks << v;
        }
    }
    if (tickLabels) {
        if (labelled) {
            *tickLabels = labels;
        } else {
            const QStringList plain = TickLabels(ticks, a.valueFormat, log);
            QStringList hooked = plain;
            bool clash = false;
            for (int i = 0; i < ticks.size(); ++i) {
                if (a.onGetLabel) a.onGetLabel(ticks[i], hooked[i]);
                // A clash means the hook gave the same non-blank text to two neighbours whose
                // plain labels differed. Example: plain 1.5 and 2.0 both rewritten to 2. One clash
                // anywhere discards every hooked label on the axis.
                if (i > 0 && !hooked[i].trimmed().isEmpty() && hooked[i] == hooked[i - 1] && plain[i] != plain[i - 1])
                    clash = true;
            }
            // A rewrite that makes neighbours equal again gives way.
            *tickLabels = clash ? plain : hooked;
        }
    }
}

// ---------------------------------------------------------------------------
// Series drawn by hand

SeriesPlottable::SeriesPlottable(QCPAxis* keyAxis, QCPAxis* valueAxis, const ChartModel& model,
                                 const ChartSeries& series, const bool& stale)
    : QCPAbstractPlottable(keyAxis, valueAxis), m_model(model), m_series(series), m_stale(stale)
{
}

QCPRange SeriesPlottable::getKeyRange(bool& found, QCP::SignDomain) const
{
    // Reporting no key range means QCustomPlot's rescaling takes nothing from these plottables.
    found = false;
    return {};
}

QCPRange SeriesPlottable::getValueRange(bool& found, QCP::SignDomain, const QCPRange&) const
{
    // As with the key range, no value range is reported to QCustomPlot.
    found = false;
    return {};
}

void SeriesPlottable::draw(QCPPainter* painter)
{
    // The stale flag is shared with the view, and skipping the draw keeps it from touching series
    // that may be gone. Kinds not listed here get only their markers from this plottable.
    if (m_stale || !mKeyAxis || !mValueAxis) return;
    switch (m_series.kind()) {
        case SeriesKind::Bar:
            drawBars(*painter);
            break;
        case SeriesKind::Histogram:
            drawHistogram(*painter);
            break;
        case SeriesKind::Bubble:
            // Only bubbles turn on antialiasing here.
            painter->setAntialiasing(true);
            drawBubbles(*painter);
            break;
        default:
            drawMarkers(*painter);
            break;
    }
}

void SeriesPlottable::drawMarkers(QPainter& p) const
{
    const ChartSeries& s = m_series;
    if (!s.markerVisible) return;
    // The clip is widened by 20 px, so markers centred just outside the frame still show their
    // part that reaches inside.
    const QRect clip = clipRect().adjusted(-20, -20, 20, 20);
    const bool uniform = !s.onGetPointerStyle && !s.hasPointColors();
    // Many points on few pixels: a marker already drawn at the same pixel
    // is not drawn again (uniform series only, where it cannot be seen).
    std::vector<unsigned char> done;
    const int w = clip.width() + 1, h = clip.height() + 1;
    // The one-byte-per-pixel bitmap covers the widened clip and is used only for uniform series
    // with more than 2000 points.
    if (uniform && s.count() > 2000 && w > 0 && h > 0) done.assign(size_t(w) * size_t(h), 0);
    const double hs = s.markerHorizSize, vs = s.markerVertSize;
    const std::vector<double>& xs = s.xValues();
    const std::vector<double>& ys = s.yValues();
    // On raster targets a uniform series stamps one pre-drawn marker;
    // vector targets (printer, SVG, PDF, metafile) get real shapes.
    const int devType = p.device() ? p.device()->devType() : 0;
    const bool raster = devType == QInternal::Image || devType == QInternal::Pixmap;
    QImage sprite;
    QPoint spriteOrigin;
    if (uniform && raster && s.count() > 500) {
        // Five extra pixels leave room for antialiased edges. Example: hs = vs = 3 gives an 11×11
        // sprite whose centre is at (5, 5).
        const int sw = int(std::ceil(hs)) * 2 + 5, sh = int(std::ceil(vs)) * 2 + 5;
        sprite = QImage(sw, sh, QImage::Format_ARGB32_Premultiplied);
        sprite.fill(Qt::transparent);
        QPainter sp(&sprite);
        sp.setRenderHint(QPainter::Antialiasing, p.testRenderHint(QPainter::Antialiasing));
        DrawMarker(sp, s.markerStyle, QPointF(sw / 2.0, sh / 2.0), hs, vs,
                   s.markerColor.isValid() ? s.markerColor : s.color);
        sp.end();
        spriteOrigin = QPoint(sw / 2, sh / 2);
    }
    const ValuesToIgnore& ignore = m_model.ignore;
    for (int i = 0; i < s.count(); ++i) {
        // A point is skipped when its y value matches the model's ignore rule; the x value is not
        // checked.
        if (ignore.matches(ys[size_t(i)])) continue;
        const double x = mKeyAxis->coordToPixel(xs[size_t(i)]);
        const double y = mValueAxis->coordToPixel(ys[size_t(i)]);
        // Non-finite pixels and pixels outside the widened clip are skipped before the bitmap is
        // indexed, which keeps the index inside it.
        if (!std::isfinite(x) || !std::isfinite(y) || !clip.contains(int(x), int(y))) continue;
        if (!done.empty()) {
            // The row is the pixel's offset from the clip top, times the clip width, plus the
            // column offset from the clip left.
            unsigned char& seen = done[size_t(int(y) - clip.top()) * size_t(w) + size_t(int(x) - clip.left())];
            if (seen) continue;
            seen = 1;
        }
        // The sprite is placed so that its centre lands on the rounded pixel.
        if (!sprite.isNull())
            p.drawImage(QPoint(int(std::lround(x)), int(std::lround(y))) - spriteOrigin, sprite);
        else
            DrawMarker(p, s.pointStyle(i), QPointF(x, y), hs, vs, s.markerFill(i));
    }
}

void SeriesPlottable::drawBars(QPainter& p) const
{
    const ChartSeries& s = m_series;
    // The model's slot sets each bar's offset from its x value and its width in key units. The bar
    // runs from barBase to barBase plus the y value.
    const ChartModel::BarSlot slot = m_model.barSlot(s);
    p.setPen(QPen(s.penColor.isValid() ? s.penColor : QColor(Qt::black), 1));
    for (int i = 0; i < s.count(); ++i) {
        if (s.ignored(i)) continue;
        const double x = s.xValue(i) + slot.offset;
        const double base = m_model.barBase(s, i);
        const double x1 = mKeyAxis->coordToPixel(x - slot.width / 2);
        const double x2 = mKeyAxis->coordToPixel(x + slot.width / 2);
        const double y1 = mValueAxis->coordToPixel(base);
        const double y2 = mValueAxis->coordToPixel(base + s.yValue(i));
        // A bar is skipped when its left edge or either vertical end lands on a non-finite pixel.
        if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(y2)) continue;
        const QColor fill = s.hasPointColors() ? s.pointColor(i) : s.area();
        const QRectF bar = QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized();
        // A hatched bar is filled white and then with the pattern. The brush is cleared so that
        // drawRect only frames it in the pen colour.
        if (const Qt::BrushStyle pattern = s.pointPattern(i); pattern != Qt::SolidPattern) {
            // Hatched: lines of the colour over white, framed in the colour.
            p.fillRect(bar, Qt::white);
            p.fillRect(bar, QBrush(fill, pattern));
            p.setBrush(Qt::NoBrush);
        } else {
            p.setBrush(fill);
        }
        p.drawRect(bar);
    }
}

// Each bin runs between the midpoints to its neighbours, and the outer bins mirror their inner
// half-width. Example: xs 0, 2, 6 give bins [−1, 1], [1, 4] and [4, 8]. A single point gets a bin
// one unit wide.
void SeriesPlottable::drawHistogram(QPainter& p) const
{
    const ChartSeries& s = m_series;
    const int n = s.count();
    if (n == 0) return;
    p.setPen(QPen(s.linePen(), s.penWidth, PenStyleOf(s.lineStyle)));
    p.setBrush(s.area());
    // A log axis cannot show zero, so there the bins rise from the bottom of the visible range.
    const double baseValue = mValueAxis->scaleType() == QCPAxis::stLogarithmic ? mValueAxis->range().lower : 0.0;
    const double base = mValueAxis->coordToPixel(baseValue);
    for (int i = 0; i < n; ++i) {
        if (s.ignored(i)) continue;
        const double x = s.xValue(i);
        const double left = i > 0 ? (s.xValue(i - 1) + x) / 2 : (n > 1 ? x - (s.xValue(1) - x) / 2 : x - 0.5);
        const double right = i + 1 < n ? (x + s.xValue(i + 1)) / 2 : (n > 1 ? x + (x - s.xValue(i - 1)) / 2 : x + 0.5);
        const QRectF r(QPointF(mKeyAxis->coordToPixel(left), mValueAxis->coordToPixel(s.yValue(i))),
                       QPointF(mKeyAxis->coordToPixel(right), base));
        p.drawRect(r.normalized());
    }
}

void SeriesPlottable::drawBubbles(QPainter& p) const
{
    const ChartSeries& s = m_series;
    for (int i = 0; i < s.count(); ++i) {
        if (s.ignored(i)) continue;
        const double y = s.yValue(i);
        const double cx = mKeyAxis->coordToPixel(s.xValue(i));
        const double cy = mValueAxis->coordToPixel(y);
        // The radius is measured on the vertical axis and drawn round.
        const double r = std::fabs(mValueAxis->coordToPixel(y + std::fabs(s.radius(i))) - cy);
        if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(r) || r <= 0) continue;
        DrawMarker(p, s.pointStyle(i), QPointF(cx, cy), r, r, s.pointColor(i));
    }
}

// ---------------------------------------------------------------------------
// Legend

LegendBox::LegendBox(QCustomPlot* plot, ChartModel& model, std::vector<LegendItem> items, const bool& stale)
    : QCPLayoutElement(plot), m_model(model), m_items(std::move(items)), m_stale(stale)
{
    // The legend element draws on QCustomPlot's layer named "legend".
    setLayer(QStringLiteral("legend"));
}

QSize LegendBox::itemSize(const QFont& font) const
{
    const QFontMetrics fm(font);
    int text = 0;
    for (const LegendItem& it : m_items) text = std::max(text, fm.horizontalAdvance(it.text));
    const int sw = m_model.legend().symbolWidth;
    // The width is the symbol, a 6 px gap and the widest name. The height is the font height, or
    // the symbol width when symbols are square, plus 2.
    const int h = std::max(fm.height(), m_model.legend().symbolSquared ? sw : 0) + 2;
    return QSize(sw + 6 + text, h);
}

QString LegendBox::MoreText(int hidden)
{
    return QStringLiteral("… and %1 more").arg(hidden);
}

// The font shrinks one point at a time from its own size (10 if it has none) until the items fit
// or 7 points is reached. Columns and rows are then capped to the room, and the last place goes to
// a "… and N more" entry. Bottom legends fill rows left to right, and side legends fill columns
// top to bottom.
LegendFit LegendBox::fit(const QSize& chart, int top) const
{
    const ChartLegend& legend = m_model.legend();
    const bool bottom = legend.alignment == LegendAlignment::Bottom;
    const int n = int(m_items.size());
    // The room a legend may take: half the width at the side, a third of
    // the height at the bottom.
    const int maxW = bottom ? std::max(60, chart.width() - 20) : std::max(60, chart.width() / 2 - 12);
    // A side legend may run from its top to 8 px above the chart's bottom.
    const int maxH = bottom ? std::max(30, chart.height() / 3) : std::max(30, chart.height() - top - 8);
    constexpr int kFloorPoints = 7;  // smaller text is not read
    const double startSize = legend.font.pointSizeF() > 0 ? legend.font.pointSizeF() : 10;
    LegendFit f;
    for (double size = startSize;; size -= 1) {
        QFont font = legend.font;
        // The first pass keeps the font as it is, and later passes never go below the floor.
        if (size < startSize) font.setPointSizeF(std::max<double>(size, kFloorPoints));
        f.font = RenderFont(font);
        f.item = itemSize(f.font);
        // A name wider than the room is cut with an ellipsis when drawn.
        f.item.setWidth(std::min(f.item.width(), maxW - 16));
        const int colW = f.item.width() + 10, rowH = f.item.height();
        if (bottom) {
            // Example: 5 items, a chart 620 px wide and colW 150 give 4 columns and 2 rows.
            f.columns = std::max(1, std::min(n, (chart.width() - 20) / colW));
            f.rows = (n + f.columns - 1) / f.columns;
            // At the floor size the loop stops whether or not the legend fits.
            if (f.rows * rowH + 8 <= maxH || size <= kFloorPoints) break;
        } else {
            // Example: maxH 300 and rowH 20 give 14 rows per column, so 30 items need 3 columns.
            // These fit only when 3 × colW + 6 ≤ maxW.
            const int perColumn = std::max(1, (maxH - 8) / rowH);
            f.columns = (n + perColumn - 1) / perColumn;
            f.rows = std::min(n, perColumn);
            if (f.columns * colW + 6 <= maxW || size <= kFloorPoints) break;
        }
    }
    const int colW = f.item.width() + 10, rowH = f.item.height();
    const int maxColumns = bottom ? f.columns : std::max(1, (maxW - 6) / colW);
    const int maxRows = bottom ? std::max(1, (maxH - 8) / rowH) : f.rows;
    f.columns = std::min(f.columns, maxColumns);
    f.rows = std::min(f.rows, maxRows);
    const int room = f.columns * f.rows;
    f.drawn = n;
    // Columns of a side legend are filled evenly.
    if (!bottom && n <= room) f.rows = (n + f.columns - 1) / f.columns;
    // Example: 12 places for 20 items draws 11 names and shows "… and 9 more". The item width is
    // widened so that this text fits.
    if (n > room) {
        // The last place says how many are left out.
        f.drawn = std::max(0, room - 1);
        f.more = true;
        const QFontMetrics fm(f.font);
        f.item.setWidth(std::max(f.item.width(), fm.horizontalAdvance(MoreText(n - f.drawn)) + 4));
    }
    const int places = f.drawn + (f.more ? 1 : 0);
    if (bottom) {
        const int cols = std::min(places, f.columns);
        const int rows = (places + f.columns - 1) / f.columns;
        const int w = cols * (f.item.width() + 10) + 6, h = rows * f.item.height() + 8;
        // A bottom legend is centred across the chart, 6 px above its bottom edge.
        f.rect = QRect((chart.width() - w) / 2, chart.height() - h - 6, w, h);
    } else {
        const int rows = std::min(places, f.rows);
        const int cols = (places + f.rows - 1) / std::max(1, f.rows);
        // The trailing 10 px column gap is dropped and 12 px of padding is added. The box sits 8
        // px from the right edge, at top.
        const int w = cols * (f.item.width() + 10) - 10 + 12, h = rows * f.item.height() + 8;
        f.rect = QRect(chart.width() - w - 8, top, w, h);
    }
    return f;
}

// The legend is fitted to the viewport on every draw. The hooks may move the box and each entry,
// and the model then keeps the box, the drawn and total counts, and the names left out.
void LegendBox::draw(QCPPainter* painter)
{
    if (m_stale || m_items.empty()) return;
    QCPPainter& p = *painter;
    const QSize chart = mParentPlot->viewport().size();
    const int top = mOuterRect.top() + 8;
    const LegendFit f = fit(chart, top);
    QRect rect = f.rect;
    const ChartLegend& legend = m_model.legend();
    // chartSize is set before onGetLegendRect runs, so the hook sees the size of the chart being
    // drawn.
    m_model.chartSize = chart;  // the legend rules measure against the chart being drawn
    if (legend.onGetLegendRect) legend.onGetLegendRect(rect);
    m_model.legendRect = rect;
    m_model.legendDrawn = f.drawn;
    m_model.legendTotal = int(m_items.size());
    m_model.legendMore = f.more;
    m_model.legendHidden.clear();
    for (int i = f.drawn; i < int(m_items.size()); ++i) m_model.legendHidden << m_items[size_t(i)].text;
    const QFontMetrics fm(f.font);
    p.setAntialiasing(false);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    // Shrinking by one pixel keeps the 1 px frame inside the rectangle.
    p.drawRect(rect.adjusted(0, 0, -1, -1));
    p.setFont(f.font);
    const QSize item = f.item;
    const int sw = legend.symbolWidth;
    const bool bottom = legend.alignment == LegendAlignment::Bottom;
    // Places follow the columns and rows from fit and start from the possibly moved box, so moving
    // the box moves its entries with it.
    auto place = [&](int i, int& x, int& y, int& xColor) {
        const int col = bottom ? i % f.columns : i / std::max(1, f.rows);
        const int row = bottom ? i / f.columns : i % std::max(1, f.rows);
        xColor = rect.left() + 4 + col * (item.width() + 10);
        y = rect.top() + 4 + row * item.height();
        x = xColor + sw + 4;
    };
    const int textRoom = item.width() - sw - 6;
    for (int i = 0; i < f.drawn; ++i) {
        int x, y, xColor;
        place(i, x, y, xColor);
        if (legend.onGetLegendPos) legend.onGetLegendPos(i, x, y, xColor);
        // Square symbols use the symbol width as their height. Otherwise the symbol fills the row
        // less 6 px, and never falls below 4 px.
        const int symbolH = legend.symbolSquared ? sw : std::max(4, item.height() - 6);
        const QRect box(xColor, y + (item.height() - symbolH) / 2, sw, symbolH);
        drawSymbol(p, m_items[size_t(i)], box);
        p.setPen(Qt::black);
        // Only a name wider than the legend may take is cut.
        const QString& text = m_items[size_t(i)].text;
        // An elided name keeps at least 20 px, even when the text room is smaller.
        p.drawText(x, y + (item.height() - fm.height()) / 2 + fm.ascent(),
                   fm.horizontalAdvance(text) <= textRoom
                       ? text
                       : fm.elidedText(text, Qt::ElideRight, std::max(textRoom, 20)));
    }
    if (f.more) {
        int x, y, xColor;
        place(f.drawn, x, y, xColor);
        if (legend.onGetLegendPos) legend.onGetLegendPos(f.drawn, x, y, xColor);
        p.setPen(Qt::black);
        // The "more" entry has no symbol, so its text starts where a symbol would.
        p.drawText(xColor, y + (item.height() - fm.height()) / 2 + fm.ascent(),
                   MoreText(int(m_items.size()) - f.drawn));
    }
}

void LegendBox::drawSymbol(QPainter& p, const LegendItem& item, const QRect& box) const
{
    const ChartSeries& s = *item.series;
    // A point index of zero or more marks an entry for one point, which takes that point's colour,
    // fill and style. Otherwise the entry uses the series' colours.
    const QColor color = item.point >= 0 ? s.pointColor(item.point) : s.color;
    const QColor fill = item.point >= 0 ? s.markerFill(item.point) : s.markerColor.isValid() ? s.markerColor : s.color;
    const QPointF centre = QRectF(box).center();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    switch (s.kind()) {
        case SeriesKind::Line: {
            if (s.lineStyle != LineStyle::Clear) {
                p.setPen(QPen(item.point >= 0 ? color : s.linePen(), std::max(1, s.penWidth), PenStyleOf(s.lineStyle)));
                p.drawLine(QPointF(box.left(), centre.y()), QPointF(box.right(), centre.y()));
            }
            if (s.markerVisible) {
                const MarkerStyle style = item.point >= 0 ? s.pointStyle(item.point) : s.markerStyle;
                // Marker sizes are capped to half the box height so the marker stays inside its
                // row.
                DrawMarker(p, style, centre, std::min<double>(s.markerHorizSize, box.height() / 2.0),
                           std::min<double>(s.markerVertSize, box.height() / 2.0), fill);
            }
            break;
        }
        case SeriesKind::Bar:
        case SeriesKind::Histogram:
            p.setPen(QPen(Qt::black, 1));
            // A hatched entry is drawn the same way as a hatched bar: white, then the pattern,
            // then a frame with no brush.
            if (item.point >= 0 && s.pointPattern(item.point) != Qt::SolidPattern) {
                const QRectF r = QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5);
                p.fillRect(r, Qt::white);
                p.fillRect(r, QBrush(color, s.pointPattern(item.point)));
                p.setBrush(Qt::NoBrush);
                p.drawRect(r);
                break;
            }
            p.setBrush(item.point >= 0 ? color : s.area());
            p.drawRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5));
            break;
        case SeriesKind::Bubble:
            DrawMarker(p, MarkerStyle::Circle, centre, box.width() / 2.0, box.height() / 2.0, color);
            break;
        default: {
            const MarkerStyle style = item.point >= 0 ? s.pointStyle(item.point) : s.markerStyle;
            DrawMarker(p, style, centre, std::min<double>(s.markerHorizSize, box.height() / 2.0),
                       std::min<double>(s.markerVertSize, box.height() / 2.0), fill);
            break;
        }
    }
    // The save at the top and this restore keep the pen, brush and antialiasing set here from
    // reaching the next entry.
    p.restore();
}

// ---------------------------------------------------------------------------
// Marks and coloured labels

DecorLayer::DecorLayer(QCustomPlot* plot, const ChartModel& model, const bool& stale)
    : QCPLayerable(plot, QStringLiteral("axes")), m_model(model), m_stale(stale)
{
}

// Drawing order is axis lines first, then marks for active series that show them, then recoloured
// tick labels. The layer is QCustomPlot's layer named "axes".
void DecorLayer::draw(QCPPainter* painter)
{
    if (m_stale) return;
    drawAxisLines(*painter);
    for (const SeriesAxes& sa : seriesAxes)
        if (sa.series->marksVisible && sa.series->active) drawMarks(*painter, sa);
    for (const auto& [id, axis] : colouredAxes) drawColouredLabels(*painter, id, axis);
}

void DecorLayer::drawAxisLines(QPainter& p) const
{
    const ChartAxis& a = m_model.bottomAxis();
    if (!a.linesVisible || a.lines.empty() || !bottomAxis) return;
    const QRect plot = bottomAxis->axisRect()->rect();
    QFont font = RenderFont(a.labelFont);
    // Line labels use 85% of the axis label size, never less than 6 points.
    font.setPointSizeF(std::max(6.0, font.pointSizeF() * 0.85));
    const QFontMetrics fm(font);
    p.save();
    p.setFont(font);
    // Labels that would run into the one before are left out (the lines stay).
    double labelEnd = -1e9;
    for (const ChartAxis::Line& line : a.lines) {
        const double x = bottomAxis->coordToPixel(line.value);
        if (!std::isfinite(x) || x < plot.left() || x > plot.right()) continue;
        p.setPen(QPen(QColor(160, 160, 200), 1, Qt::DashLine));
        p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        const int w = fm.horizontalAdvance(line.label);
        // A label is skipped when it is empty, starts before the previous label's end (one space
        // included), or would pass the frame's right edge.
        if (line.label.isEmpty() || x + 2 < labelEnd || x + 2 + w > plot.right()) continue;
        p.setPen(QColor(90, 90, 140));
        p.drawText(QPointF(x + 2, plot.top() + fm.ascent() + 1), line.label);
        labelEnd = x + 2 + w + fm.horizontalAdvance(QLatin1Char(' '));
    }
    p.restore();
}

void DecorLayer::drawMarks(QPainter& p, const SeriesAxes& sa) const
{
    const ChartSeries& s = *sa.series;
    const QFont font = RenderFont(m_model.legend().font);
    const QFontMetrics fm(font);
    p.save();
    p.setFont(font);
    const QRect plot = sa.key->axisRect()->rect();
    for (int i = 0; i < s.count(); ++i) {
        if (s.ignored(i)) continue;
        double yValue = s.yValue(i);
        double xValue = s.xValue(i);
        // A bar's mark stands on the top of the bar, base plus value, at the bar's slot offset.
        if (s.kind() == SeriesKind::Bar) {
            yValue += m_model.barBase(s, i);
            xValue += m_model.barSlot(s).offset;
        }
        const double x = sa.key->coordToPixel(xValue);
        const double y = sa.value->coordToPixel(yValue);
        if (!std::isfinite(x) || !std::isfinite(y) || !plot.contains(int(x), int(y))) continue;
        const QString text = s.markText(i);
        if (text.isEmpty()) continue;
        // On series other than bars, a visible marker raises the box by its vertical size. A
        // positive callout lifts the box further and joins it to the point with a line.
        const double lift = (s.markerVisible && s.kind() != SeriesKind::Bar ? s.markerVertSize : 0) + 2;
        const double anchor = y - lift;
        const double bottom = anchor - s.marksCallout;
        if (s.marksCallout > 0) {
            p.setPen(QPen(Qt::black, 1));
            p.drawLine(QPointF(x, anchor), QPointF(x, bottom));
        }
        const int w = fm.horizontalAdvance(text) + 6, h = fm.height() + 2;
        const QRectF box(x - w / 2.0, bottom - h, w, h);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(255, 255, 225));
        p.drawRect(box);
        p.drawText(box, Qt::AlignCenter, text);
    }
    p.restore();
}

void DecorLayer::drawColouredLabels(QPainter& p, AxisId id, QCPAxis* axis) const
{
    const ChartAxis& a = m_model.axis(id);
    // Labels are redrawn here only when the colour hook is set and the axis shows its labels. The
    // ticks and texts are the ones QCustomPlot has already computed for the axis.
    if (!a.onLabelColor || !a.labels || !a.visible) return;
    const QFont font = RenderFont(a.labelFont);
    const QFontMetrics fm(font);
    p.save();
    p.setFont(font);
    const QRect r = axis->axisRect()->rect();
    const QVector<double> ticks = axis->tickVector();
    const QVector<QString> labels = axis->tickVectorLabels();
    for (int i = 0; i < ticks.size() && i < labels.size(); ++i) {
        QColor color = Qt::black;
        a.onLabelColor(ticks[i], labels[i], color);
        p.setPen(color);
        const double pos = axis->coordToPixel(ticks[i]);
        const int w = fm.horizontalAdvance(labels[i]);
        const int pad = axis->tickLabelPadding();
        QPointF at;
        switch (id) {
            case AxisId::Left:
                // Left labels end pad pixels left of the frame, and right labels start pad pixels
                // right of it. Both are centred vertically on the tick.
                at = QPointF(r.left() - pad - w, pos - fm.height() / 2.0 + fm.ascent());
                break;
            case AxisId::Right:
                at = QPointF(r.right() + 1 + pad, pos - fm.height() / 2.0 + fm.ascent());
                break;
            case AxisId::Bottom:
                // Only an angle of exactly 90 is turned. Any other angle is drawn level and
                // centred under the tick.
                if (a.labelAngle == 90) {
                    // Reading upwards, ending at the axis.
                    p.save();
                    p.translate(pos + (fm.ascent() - fm.descent()) / 2.0, r.bottom() + 1 + pad + w);
                    p.rotate(-90);
                    p.drawText(QPointF(0, 0), labels[i]);
                    p.restore();
                    continue;
                }
                at = QPointF(pos - w / 2.0, r.bottom() + 1 + pad + fm.ascent());
                break;
        }
        p.drawText(at, labels[i]);
    }
    p.restore();
}

AfterDrawLayer::AfterDrawLayer(QCustomPlot* plot, const ChartModel& model, const bool& stale)
    : QCPLayerable(plot, QStringLiteral("overlay")), m_model(model), m_stale(stale)
{
}

// beforeDraw runs even when the model has no after-draw hook. The painter's state is saved around
// the hook so that changes it makes do not reach later drawing.
void AfterDrawLayer::draw(QCPPainter* painter)
{
    if (m_stale) return;
    if (beforeDraw) beforeDraw();
    if (!m_model.onAfterDraw) return;
    painter->save();
    m_model.onAfterDraw(*painter);
    painter->restore();
}

}  // namespace quillon
