/*
 * Shows a chart model in a QCustomPlot widget and keeps the two in step. Model changes, removals
 * and resizes only mark the view stale and queue a single refresh for the next event-loop turn.
 * That refresh runs sync, which rebuilds the layout, the axes, the legend box and one plottable
 * per active series from the model, reusing cached copies of line data. After each replot,
 * writeBack stores the axis pixel ends, the plot rectangle and the chart size in the model, which
 * the legend hooks and decor layers read. render and renderImage rebuild the plot at another
 * target size, paint it, put the screen mapping back into the model and queue a screen rebuild.
 * Mouse signals become ChartMouse values for the model's callbacks and the view's signals, drive
 * the zoom rubber band and hit-test clicks against drawn points.
 */
#include "chart/ChartView.h"

#include <qcustomplot.h>

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPicture>
#include <QRubberBand>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "chart/AxisRanges.h"
#include "chart/ChartPaint.h"
#include "chart/ChartStyles.h"
#include "chart/ChartViewParts.h"
#include "chart/RangePlottable.h"
#include "chart/RangeSeries.h"
#include "common/NumberText.h"

namespace quillon {

namespace {

// Filled in place: a million points are not copied twice.
// Values to ignore become gaps: the line breaks there.
double Drawn(const ValuesToIgnore& ignore, double y)
{
    return ignore.matches(y) ? std::numeric_limits<double>::quiet_NaN() : y;
}

// A graph container that the view fills itself: points are written straight into mData by position
// instead of through the container's add calls, and the vector's capacity survives between
// rebuilds.
class GraphData : public QCPGraphDataContainer {
public:
    // Refilled in place when the points change, reusing the memory.
    void fill(const std::vector<double>& x, const std::vector<double>& y, const ValuesToIgnore& ignore)
    {
        // Starting from 0 rewrites every point; the caller passes only x values that are already
        // sorted.
        append(x, y, 0, ignore);
    }
    // Adds the points from `from` on (the keys stay sorted).
    void append(const std::vector<double>& x, const std::vector<double>& y, size_t from, const ValuesToIgnore& ignore)
    {
        // With no front preallocation, mData's position k is point k, which the write below relies
        // on.
        mPreallocSize = 0;
        // Capacity at least doubles: 1000 slots and 1500 points reserve 2000, so a series read bit
        // by bit reallocates only now and then.
        if (mData.capacity() < qsizetype(x.size())) mData.reserve(std::max<qsizetype>(x.size(), 2 * mData.capacity()));
        // Resizing keeps the entries before `from`, so appending writes only the new tail.
        mData.resize(int(x.size()));
        QCPGraphData* out = mData.data();
        for (size_t k = from; k < x.size(); ++k) out[k] = QCPGraphData(x[k], Drawn(ignore, y[k]));
    }
};

class CurveData : public QCPCurveDataContainer {
public:
    // The curve's sort key is the point's index, so QCPCurve joins the points in the order they
    // were added even when x goes back.
    CurveData(const std::vector<double>& x, const std::vector<double>& y, const ValuesToIgnore& ignore)
    {
        mData.resize(int(x.size()));
        for (size_t k = 0; k < x.size(); ++k) mData[int(k)] = QCPCurveData(double(k), x[k], Drawn(ignore, y[k]));
    }
};

}  // namespace

// Copies of line data kept across rebuilds, keyed by series address, so an unchanged or
// only-appended series is not copied again on every sync.
struct ChartView::LineCache {
    struct Entry {
        // The series' dataVersion at the time of the copy; when the two are equal and the ignore
        // rule matches, the copy is reused as is.
        quint64 version = 0;
        size_t count = 0;                             // points copied
        ValuesToIgnore ignore;                        // as the gaps were made
        // Each entry made by sync holds either a graph container (sorted x) or a curve container,
        // never both.
        QSharedPointer<GraphData> graph;              // sorted x
        QSharedPointer<QCPCurveDataContainer> curve;  // x in the order added
    };
    std::unordered_map<const ChartSeries*, Entry> entries;
};

// The view makes its own model here and m_ownedModel takes it over, after the delegating
// constructor has set everything else up.
ChartView::ChartView(QWidget* parent) : ChartView(*new ChartModel, parent)
{
    m_ownedModel.reset(&m_model);
}

ChartView::ChartView(ChartModel& model, QWidget* parent)
    : QWidget(parent), m_model(model), m_lineCache(std::make_unique<LineCache>())
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_plot = new QCustomPlot(this);
    layout->addWidget(m_plot);
    m_plot->setBackground(Qt::white);
    // QCustomPlot's own drag and zoom are off; presses, moves and releases arrive through the
    // signals connected below.
    m_plot->setInteractions(QCP::Interactions());
    m_plot->setNoAntialiasingOnDrag(true);
    m_decor = new DecorLayer(m_plot, m_model, m_stale);
    m_afterDraw = new AfterDrawLayer(m_plot, m_model, m_stale);
    // Each time the after-draw layer draws, it first brings the model's pixel mapping up to date.
    m_afterDraw->beforeDraw = [this] { writeBack(); };
    m_band = new QRubberBand(QRubberBand::Rectangle, m_plot);
    m_band->hide();
    connect(m_plot, &QCustomPlot::mousePress, this, &ChartView::onPress);
    connect(m_plot, &QCustomPlot::mouseMove, this, &ChartView::onMove);
    connect(m_plot, &QCustomPlot::mouseRelease, this, &ChartView::onRelease);
    connect(m_plot, &QCustomPlot::afterReplot, this, [this] { writeBack(); });
    m_subscription = m_model.subscribe([this] { modelChanged(); });
    // A series removed inside an update is gone before the update ends:
    // nothing may draw it from then on.
    m_removals = m_model.subscribeRemovals([this] { modelChanged(); });
    // The first build is queued, not run, so it happens on the next turn of the event loop at
    // whatever size the widget has by then.
    resize(640, 480);
    modelChanged();
}

// Unsubscribes first so that the model no longer calls back into a view being torn down; children
// are then deleted newest first, and each deletion takes the child out of children(), so the loop
// stops when none remain.
ChartView::~ChartView()
{
    m_model.unsubscribe(m_subscription);
    m_model.unsubscribe(m_removals);
    // What lives on this view (the plot, the chart commands) may touch the
    // chart as it goes: it goes while the chart is still here.
    while (!children().isEmpty()) delete children().constLast();
}

QWidget* ChartView::surface() const
{
    return m_plot;
}

void ChartView::modelChanged()
{
    // Drawing must not touch series until the plot is rebuilt: one may be gone.
    m_stale = true;
    // Coalesces: any number of changes within one turn of the event loop leads to a single queued
    // rebuild.
    if (m_queued) return;
    m_queued = true;
    QTimer::singleShot(0, this, [this] {
        m_queued = false;
        // A sync run in the meantime clears m_stale, and then the queued rebuild is skipped.
        if (m_stale) refresh();
    });
}

void ChartView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The legend's room and the label spacing depend on the size.
    modelChanged();
}

void ChartView::refresh()
{
    sync(m_plot->size());
    // The immediate refresh repaints now, so writeBack below reads the layout of this very build.
    m_plot->replot(QCustomPlot::rpImmediateRefresh);
    writeBack();
}

QSize ChartView::exportSize() const
{
    const QSize s = m_plot->size();
    // A plot smaller than 50 px either way, for example one not yet shown, exports at 1000 × 700
    // instead.
    if (s.width() < 50 || s.height() < 50) return QSize(1000, 700);
    return s;
}

// ---------------------------------------------------------------------------
// Building the plot from the model

namespace {

// Pixels of room kept between the data and the axis ends so that markers
// are not cut in half.
struct Margins {
    // Indexed by int(AxisId): room for the left, right and bottom axes.
    double px[3] = {0, 0, 0};
};

}  // namespace

// Ticks inside and/or outside the frame, as the axis asks; none hides them.
static void SetTickLengths(QCPAxis* ax, const ChartAxis& m)
{
    // Major ticks are 5 px long and sub-ticks 3 px, inside and/or outside the frame; a side that
    // is turned off gets length 0.
    ax->setTickLength(m.ticksInner ? 5 : 0, m.ticksOuter ? 5 : 0);
    ax->setSubTickLength(m.ticksInner ? 3 : 0, m.ticksOuter ? 3 : 0);
    if (!m.ticksInner && !m.ticksOuter) {
        ax->setTickPen(Qt::NoPen);
        ax->setSubTickPen(Qt::NoPen);
    }
}

void ChartView::configureAxis(QCPAxis* ax, const ChartAxis& m, bool ghost, double length)
{
    const QPen black(Qt::black, 1);
    ax->setVisible(true);
    ax->setScaleType(m.logarithmic ? QCPAxis::stLogarithmic : QCPAxis::stLinear);
    // The ticker reads its ticks from the model for this axis id and gets the axis length in
    // pixels estimated by sync.
    ax->setTicker(QSharedPointer<QCPAxisTicker>(new ModelTicker(m_model, m.id(), ax, length)));
    ax->setBasePen(black);
    ax->setTickPen(black);
    ax->setSubTickPen(black);
    SetTickLengths(ax, m);
    // Sub-ticks appear on logarithmic axes only.
    ax->setSubTicks(m.logarithmic);
    ax->setTicks(m.visible);
    ax->setTickLabels(m.visible && m.labels);
    ax->setTickLabelFont(RenderFont(m.labelFont));
    ax->setTickLabelColor(Qt::black);
    // The angle is clamped to the -90..90 range QCustomPlot accepts for tick label rotation.
    ax->setTickLabelRotation(-std::clamp(m.labelAngle, -90, 90));
    ax->setLabel(m.visible ? TimeAxisTitle(m.title, m.time) : QString());
    ax->setLabelFont(RenderFont(m.titleFont));
    ax->setLabelColor(Qt::black);
    ax->grid()->setVisible(m.grid && !ghost);
    ax->grid()->setPen(QPen(QColor(128, 128, 128), 0, Qt::DotLine));
    ax->grid()->setZeroLinePen(Qt::NoPen);
    ax->grid()->setSubGridVisible(false);
    if (ghost) {
        // Stands in the margin only to reserve the room the real axis needs.
        ax->setTickPen(Qt::NoPen);
        ax->setSubTickPen(Qt::NoPen);
        ax->setTickLabelColor(Qt::transparent);
        ax->setLabelColor(Qt::transparent);
        // With a fixed label size, real labels are switched off and the padding grows by that size
        // plus the label gap, so the margin has the same width whatever the labels measure.
        if (m.labelSize > 0 && m.visible && m.labels) {
            ax->setTickLabels(false);
            ax->setPadding(ax->padding() + m.labelSize + ax->tickLabelPadding());
        }
    } else if (m.onLabelColor && m.visible && m.labels &&
               (m.labelAngle == 0 || (m.id() == AxisId::Bottom && m.labelAngle == 90))) {
        // Labels coloured one by one are drawn by the decor layer.
        ax->setTickLabelColor(Qt::transparent);
        // Collected for the decor layer; sync empties this list at the start of each build.
        m_decor->colouredAxes.emplace_back(m.id(), ax);
    }
}

static void FrameOnly(QCPAxis* ax)
{
    // Keeps the axis line as one side of the frame with no ticks, labels, title or grid.
    ax->setVisible(true);
    ax->setBasePen(QPen(Qt::black, 1));
    ax->setTicks(false);
    ax->setTickLabels(false);
    ax->setLabel(QString());
    ax->grid()->setVisible(false);
}

// Series style gives one entry per active series shown in the legend with index -1; values style
// gives one entry per point of a single series, its label and/or its y (or x) value written with
// FloatToStrG15.
static std::vector<LegendItem> LegendItems(const ChartModel& m)
{
    const ChartLegend& legend = m.legend();
    std::vector<const ChartSeries*> listed;
    for (int i = 0; i < m.seriesCount(); ++i)
        if (m.series(i).active && m.series(i).showInLegend) listed.push_back(&m.series(i));
    LegendStyle style = legend.style;
    // Auto uses the series style when two or more series are listed; one or none gives the values
    // style.
    if (style == LegendStyle::Auto) style = listed.size() > 1 ? LegendStyle::Series : LegendStyle::Values;
    std::vector<LegendItem> items;
    if (style == LegendStyle::Series) {
        for (const ChartSeries* s : listed) items.push_back({s->title, s, -1});
    } else {
        // An explicit values series wins; otherwise the first listed series is used, and with none
        // listed there are no entries.
        const ChartSeries* s = legend.valuesSeries ? legend.valuesSeries : (listed.empty() ? nullptr : listed.front());
        if (s)
            for (int i = 0; i < s->count() && i < 1000; ++i) {
                const QString value = QString::fromStdString(FloatToStrG15(s->yValue(i)));
                QString text;
                switch (legend.textStyle) {
                    case LegendTextStyle::Plain:
                        text = s->label(i);
                        break;
                    case LegendTextStyle::LeftValue:
                        text = value + ' ' + s->label(i);
                        break;
                    case LegendTextStyle::RightValue:
                        text = s->label(i) + ' ' + value;
                        break;
                    case LegendTextStyle::XValue:
                        text = QString::fromStdString(FloatToStrG15(s->xValue(i)));
                        break;
                }
                items.push_back({text.trimmed(), s, i});
            }
    }
    // Inverting reverses the finished list, so values-style entries run from the last point back.
    if (legend.inverted) std::reverse(items.begin(), items.end());
    return items;
}

// Sets a second axis rect over a vertical band of the main one: startPosition 20 and endPosition
// 60 put it from 20% to 60% of the main rect's height, measured from the top, across the full
// width.
static QCPAxisRect* MakeInset(QCustomPlot* plot, QCPAxisRect* main, QCPAxis::AxisType side, const ChartAxis& m)
{
    auto* inset = new QCPAxisRect(plot, false);
    inset->addAxes(QCPAxis::atBottom | side);
    inset->setAutoMargins(QCP::msNone);
    inset->setMargins(QMargins(0, 0, 0, 0));
    inset->setMinimumMargins(QMargins(0, 0, 0, 0));
    inset->setMinimumSize(0, 0);
    inset->setBackground(Qt::NoBrush);
    const double start = std::clamp(m.startPosition, 0.0, 100.0) / 100.0;
    // The end is kept at or after the start, and the band is at least a thousandth of the height,
    // so the inset never has zero height.
    const double end = std::clamp(m.endPosition, start * 100, 100.0) / 100.0;
    main->insetLayout()->addElement(inset, QRectF(0, start, 1, std::max(end - start, 0.001)));
    return inset;
}

// Rebuilds the whole plot for the given size: title, main rect, legend box, axis ranges with room
// for markers, vertical axes in insets, and one plottable per active series.
void ChartView::sync(QSize size)
{
    m_stale = true;
    // Sizes under 10 px either way, such as a hidden widget, are laid out as 640 × 480.
    if (size.width() < 10 || size.height() < 10) size = QSize(640, 480);
    m_plot->clearPlottables();
    m_plot->plotLayout()->clear();
    m_decor->seriesAxes.clear();
    m_decor->colouredAxes.clear();
    m_decor->bottomAxis = nullptr;
    // The legend box fills these in again as it draws; clearing them keeps a rebuilt plot from
    // reporting the previous legend.
    m_model.legendRect = QRect();
    m_model.legendDrawn = 0;
    m_model.legendMore = false;
    m_model.legendHidden.clear();
    QCPLayoutGrid* grid = m_plot->plotLayout();
    grid->setRowSpacing(0);
    grid->setColumnSpacing(0);
    m_plot->setBackground(m_model.backgroundColor.isValid() ? m_model.backgroundColor : QColor(Qt::white));
    grid->setAutoMargins(QCP::msNone);
    // Negative model margins count as 0.
    grid->setMargins(QMargins(std::max(0, m_model.marginLeft), std::max(0, m_model.marginTop),
                              std::max(0, m_model.marginRight), std::max(0, m_model.marginBottom)));

    int row = 0;
    int titleHeight = 0;  // the room the title takes above the plot and a side legend
    if (!m_model.titleLines.isEmpty()) {
        auto* title = new QCPTextElement(m_plot, m_model.titleLines.join('\n'), RenderFont(m_model.titleFont));
        title->setTextColor(Qt::black);
        title->setMargins(QMargins(0, 6, 0, 0));
        grid->addElement(row++, 0, title);
    }
    m_mainRect = new QCPAxisRect(m_plot, true);
    m_mainRect->setMinimumMargins(QMargins(12, 12, 16, 12));
    grid->addElement(row, 0, m_mainRect);

    std::vector<LegendItem> items = LegendItems(m_model);
    // legendTotal counts all entries, even when the legend is hidden.
    m_model.legendTotal = int(items.size());
    if (m_model.legend().visible && !items.empty()) {
        auto* box = new LegendBox(m_plot, m_model, std::move(items), m_stale);
        // The title sits 6 px below the top, one font height per line: two lines at 15 px give
        // titleHeight 36, and the legend is laid out from 44 px down.
        if (row > 0)
            titleHeight = 6 + int(m_model.titleLines.size()) * QFontMetrics(RenderFont(m_model.titleFont)).height();
        // Laid out as it will be drawn: below the title.
        QRect r = box->naturalRect(size, titleHeight + 8);
        // The legend hooks may widen or move it; the plot keeps clear of it.
        const QSize oldChart = m_model.chartSize;
        // chartSize is briefly set to this size so that the legend hook measures against the size
        // being laid out, then put back.
        m_model.chartSize = size;
        if (m_model.legend().onGetLegendRect) m_model.legend().onGetLegendRect(r);
        m_model.chartSize = oldChart;
        if (m_model.legend().alignment == LegendAlignment::Bottom) {
            // A bottom legend reserves everything from its top edge down, plus 4 px, and at least
            // 10 px: 480 px high with r.top() = 400 reserves 84 px.
            const int reserved = std::max(10, size.height() - r.top() + 4);
            box->setMinimumSize(0, reserved);
            box->setMaximumSize(QWIDGETSIZE_MAX, reserved);
            grid->addElement(row + 1, 0, box);
        } else {
            // A side legend reserves from its left edge to the right, plus 4 px, between 10 px and
            // half the width: 640 px wide with r.left() = 500 reserves 144 px, capped at 320.
            const int reserved = std::clamp(size.width() - r.left() + 4, 10, std::max(10, size.width() / 2));
            box->setMinimumSize(reserved, 0);
            box->setMaximumSize(reserved, QWIDGETSIZE_MAX);
            grid->addElement(row, 1, box);
        }
    }

    // Estimated plot area: the legend's room and typical axis margins taken off.
    int legendW = 0, legendH = 0;
    if (QCPLayoutElement* box = grid->hasElement(row, 1) ? grid->element(row, 1) : nullptr)
        legendW = box->minimumSize().width();
    if (QCPLayoutElement* box = grid->hasElement(row + 1, 0) ? grid->element(row + 1, 0) : nullptr)
        legendH = box->minimumSize().height();
    const QFontMetrics titleMetrics(RenderFont(m_model.titleFont));
    // 110 px across and 90 px down, plus the title lines, stand for the axis margins; the estimate
    // never falls below 40 px. It drives tick spacing, marker fitting and pixel padding before the
    // real layout exists.
    const double plotW = std::max(40, size.width() - legendW - 110);
    const double plotH =
        std::max(40, size.height() - legendH - 90 - int(m_model.titleLines.size()) * titleMetrics.height());
    auto spanOf = [](const ChartAxis& a) {
        // The share of the plot height an axis spans: positions 10 to 60 give 0.5, never less than
        // 0.01.
        return std::max(0.01, (std::clamp(a.endPosition, 0.0, 100.0) - std::clamp(a.startPosition, 0.0, 100.0)) / 100);
    };

    // Which line series show their markers: only where they can be told apart.
    m_markersShown.clear();
    for (int i = 0; i < m_model.seriesCount(); ++i) {
        const ChartSeries& s = m_model.series(i);
        // Markers the user chose are always shown; otherwise MarkersFit decides whether they can
        // be told apart at this width.
        if (s.active && s.kind() == SeriesKind::Line && s.markerVisible &&
            (s.markerChosen || MarkersFit(m_model, s, plotW)))
            m_markersShown.insert(&s);
    }

    // Room at the axis ends for markers and range bars.
    Margins pad;
    for (int i = 0; i < m_model.seriesCount(); ++i) {
        const ChartSeries& s = m_model.series(i);
        if (!s.active || s.count() == 0) continue;
        const int vertical = s.onRightAxis() ? int(AxisId::Right) : int(AxisId::Left);
        const double mh = s.markerHorizSize + 2, mv = s.markerVertSize + 2;
        auto widen = [](double& v, double p) { v = std::max(v, p); };
        if (s.kind() == SeriesKind::Range) {
            const auto& r = static_cast<const TRangeSeries&>(s);
            // A range bar needs half its width plus 2 px across the bars and the marker's size
            // along them; DrawVertical decides which axis each goes to.
            const double bar = r.BarWidth / 2.0 + 2;
            widen(pad.px[r.DrawVertical ? int(AxisId::Bottom) : vertical], std::max(bar, mh));
            widen(pad.px[r.DrawVertical ? vertical : int(AxisId::Bottom)], mv);
        } else if (s.kind() == SeriesKind::Point || m_markersShown.count(&s)) {
            widen(pad.px[int(AxisId::Bottom)], mh);
            widen(pad.px[vertical], mv);
        }
    }
    const AxisRange rl =
        ShownRange(m_model, m_model.leftAxis(), plotH * spanOf(m_model.leftAxis()), pad.px[int(AxisId::Left)]);
    const bool rightUsed = m_model.axisUsed(AxisId::Right);
    AxisRange rr{0, 1};
    // The vertical ranges come first: bubble padding on the bottom axis is worked out from them
    // below.
    if (rightUsed)
        rr = ShownRange(m_model, m_model.rightAxis(), plotH * spanOf(m_model.rightAxis()), pad.px[int(AxisId::Right)]);
    // Bubbles are round: their radius, measured on the vertical axis, is
    // room the bottom axis keeps too.
    for (int i = 0; i < m_model.seriesCount(); ++i) {
        const ChartSeries& s = m_model.series(i);
        if (!s.active || s.kind() != SeriesKind::Bubble) continue;
        const AxisRange& r = s.onRightAxis() && rightUsed ? rr : rl;
        const ChartAxis& a = s.onRightAxis() && rightUsed ? m_model.rightAxis() : m_model.leftAxis();
        if (a.logarithmic || !(r.maximum > r.minimum)) continue;
        // Pixels per value on the vertical axis: plotH 300, span 1 and range 0..100 give 3, so a
        // bubble of radius 5 needs 5 × 3 + 2 = 17 px of room at the bottom axis ends.
        const double perValue = plotH * spanOf(a) / (r.maximum - r.minimum);
        for (int k = 0; k < s.count(); ++k)
            if (!s.ignored(k) && std::isfinite(s.radius(k)))
                pad.px[int(AxisId::Bottom)] =
                    std::max(pad.px[int(AxisId::Bottom)], std::fabs(s.radius(k)) * perValue + 2);
    }
    // Computed last so its padding includes the bubbles' room.
    const AxisRange rb = ShownRange(m_model, m_model.bottomAxis(), plotW, pad.px[int(AxisId::Bottom)]);

    QCPAxis* bottom = m_mainRect->axis(QCPAxis::atBottom);
    configureAxis(bottom, m_model.bottomAxis(), false, plotW);
    bottom->setRange(rb.minimum, rb.maximum);
    FrameOnly(m_mainRect->axis(QCPAxis::atTop));
    if (m_model.topAxis().ticksInner || m_model.topAxis().ticksOuter) {
        // The top side repeats the bottom axis's ticks.
        QCPAxis* top = m_mainRect->axis(QCPAxis::atTop);
        top->setScaleType(bottom->scaleType());
        // Shares the bottom axis's ticker and range, so the top ticks line up with the bottom
        // ones.
        top->setTicker(bottom->ticker());
        top->setRange(bottom->range());
        top->setTicks(true);
        top->setTickPen(QPen(Qt::black, 1));
        top->setSubTickPen(QPen(Qt::black, 1));
        top->setSubTicks(bottom->subTicks());
        SetTickLengths(top, m_model.topAxis());
    }

    // Each vertical axis exists twice: a ghost on the main rect reserves the margin and draws the
    // frame line, and the value axis of an inset over the axis's band draws ticks, labels and
    // grid. The inset's hidden bottom axis gets the bottom range and scale, so x maps to the same
    // pixels as in the main rect.
    auto setupVertical = [&](AxisId id, QCPAxis::AxisType side, const AxisRange& r) -> QCPAxisRect* {
        const ChartAxis& m = m_model.axis(id);
        const double length = plotH * spanOf(m);
        QCPAxis* ghost = m_mainRect->axis(side);
        configureAxis(ghost, m, true, length);
        ghost->setRange(r.minimum, r.maximum);
        QCPAxisRect* inset = MakeInset(m_plot, m_mainRect, side, m);
        QCPAxis* value = inset->axis(side);
        configureAxis(value, m, false, length);
        value->setBasePen(Qt::NoPen);  // the frame is drawn by the outer axis
        value->setRange(r.minimum, r.maximum);
        QCPAxis* key = inset->axis(QCPAxis::atBottom);
        key->setVisible(false);
        key->grid()->setVisible(false);
        key->setScaleType(bottom->scaleType());
        key->setRange(rb.minimum, rb.maximum);
        // writeBack and pointAt work with the inset's value axis, not the ghost.
        m_axes[int(id)] = value;
        return inset;
    };
    QCPAxisRect* leftInset = setupVertical(AxisId::Left, QCPAxis::atLeft, rl);
    QCPAxisRect* rightInset = nullptr;
    if (rightUsed) {
        rightInset = setupVertical(AxisId::Right, QCPAxis::atRight, rr);
    } else {
        FrameOnly(m_mainRect->axis(QCPAxis::atRight));
        // An unused right axis is still stored, so writeBack keeps reading pixel ends for all
        // three axes.
        m_axes[int(AxisId::Right)] = m_mainRect->axis(QCPAxis::atRight);
    }
    m_axes[int(AxisId::Bottom)] = bottom;
    m_decor->bottomAxis = bottom;

    // Built afresh on each sync; only line series that draw a line get an entry here.
    std::unordered_map<const ChartSeries*, LineCache::Entry> lines;
    for (int i = 0; i < m_model.seriesCount(); ++i) {
        const ChartSeries& s = m_model.series(i);
        if (!s.active) continue;
        QCPAxisRect* inset = s.onRightAxis() && rightInset ? rightInset : leftInset;
        QCPAxis* key = inset->axis(QCPAxis::atBottom);
        QCPAxis* value = inset->axis(s.onRightAxis() && rightInset ? QCPAxis::atRight : QCPAxis::atLeft);
        m_decor->seriesAxes.push_back({&s, key, value});
        switch (s.kind()) {
            case SeriesKind::Line: {
                // A Clear style or a single point draws no line; the markers are still added below
                // when shown.
                if (s.lineStyle != LineStyle::Clear && s.count() > 1) {
                    const QPen pen(s.linePen(), s.penWidth, PenStyleOf(s.lineStyle));
                    LineCache::Entry& data = lines[&s];
                    auto cached = m_lineCache->entries.find(&s);
                    const ValuesToIgnore& ignore = m_model.ignore;
                    // The gaps were made by the same values to ignore.
                    const bool sameRule = cached != m_lineCache->entries.end() &&
                                          cached->second.ignore.enabled == ignore.enabled &&
                                          cached->second.ignore.values == ignore.values;
                    // Same rule and same data version: the earlier copy is reused untouched.
                    if (sameRule && cached->second.version == s.dataVersion()) {
                        data = cached->second;
                    } else {
                        const std::vector<double>& xs = s.xValues();
                        const std::vector<double>& ys = s.yValues();
                        // Points only appended since (a read that goes on): the
                        // copy grows by the new ones instead of being made anew.
                        const size_t had = sameRule && cached->second.graph ? cached->second.count : 0;
                        // Appending is valid only when the cached graph exists, nothing was
                        // rewritten since the copy (version at least rewriteVersion), the series
                        // has not shrunk, and x stays sorted from the last copied point on.
                        const bool grows = had > 0 && cached->second.version >= s.rewriteVersion() &&
                                           had <= xs.size() &&
                                           xs[had - 1] <= (had < xs.size() ? xs[had] : xs[had - 1]) &&
                                           std::is_sorted(xs.begin() + std::ptrdiff_t(had - 1), xs.end());
                        data.version = s.dataVersion();
                        data.ignore = ignore;
                        data.count = xs.size();
                        // Sorted keys let QCustomPlot thin out dense lines; other
                        // lines keep the points in the order added.
                        if (grows) {
                            // The cached container is shared and extended in place, so only the
                            // new points are copied.
                            data.graph = cached->second.graph;
                            data.graph->append(xs, ys, had, ignore);
                        } else if (std::is_sorted(xs.begin(), xs.end())) {
                            // A sorted series reuses the cached container's memory even though
                            // every point is written again.
                            if (cached != m_lineCache->entries.end() && cached->second.graph)
                                data.graph = cached->second.graph;
                            else
                                data.graph.reset(new GraphData);
                            data.graph->fill(xs, ys, ignore);
                        } else {
                            // Unsorted x goes to a curve, which keeps the order added, since a
                            // graph needs sorted keys.
                            data.curve.reset(new CurveData(xs, ys, ignore));
                        }
                    }
                    if (data.graph) {
                        auto* g = new QCPGraph(key, value);
                        g->setData(data.graph.staticCast<QCPGraphDataContainer>());
                        g->setPen(pen);
                        // Adaptive sampling thins dense lines while drawing; it is the reason
                        // sorted data goes to QCPGraph.
                        g->setAdaptiveSampling(true);
                    } else {
                        auto* c = new QCPCurve(key, value);
                        c->setData(data.curve);
                        c->setPen(pen);
                    }
                }
                // Markers of a line series are drawn by a separate plottable above the line.
                if (m_markersShown.count(&s)) new SeriesPlottable(key, value, m_model, s, m_stale);
                break;
            }
            case SeriesKind::Range:
                new RangePlottable(key, value, static_cast<const TRangeSeries&>(s), m_stale);
                break;
            default:
                new SeriesPlottable(key, value, m_model, s, m_stale);
                break;
        }
    }
    // Entries for series no longer drawn as lines are dropped with the old map.
    m_lineCache->entries = std::move(lines);  // series gone are forgotten
    m_stale = false;
}

// After any draw, stores in the model where each axis's range ends fall in pixels, together with
// the plot rect and viewport size; nothing happens before the first sync has made the main rect.
void ChartView::writeBack()
{
    if (!m_mainRect) return;
    for (int i = 0; i < 3; ++i) {
        QCPAxis* ax = m_axes[i];
        if (!ax) continue;
        ChartAxis& a = m_model.axis(AxisId(i));
        a.pixelStart = ax->coordToPixel(ax->range().lower);
        a.pixelEnd = ax->coordToPixel(ax->range().upper);
    }
    m_model.plotRect = m_mainRect->rect();
    m_model.chartSize = m_plot->viewport().size();
}

// ---------------------------------------------------------------------------
// Painting anywhere

namespace {

// The model's pixel mapping as laid out on screen; while another target is
// drawn the model maps by that target's layout, and gets this back after.
struct ScreenLayout {
    // Takes a copy of the pixel mapping the model holds for the screen; restore writes it back
    // after a draw for another target.
    explicit ScreenLayout(const ChartModel& m) : chart(m.chartSize), plot(m.plotRect)
    {
        for (int i = 0; i < 3; ++i) {
            start[i] = m.axis(AxisId(i)).pixelStart;
            end[i] = m.axis(AxisId(i)).pixelEnd;
        }
    }
    void restore(ChartModel& m) const
    {
        m.chartSize = chart;
        m.plotRect = plot;
        for (int i = 0; i < 3; ++i) {
            m.axis(AxisId(i)).pixelStart = start[i];
            m.axis(AxisId(i)).pixelEnd = end[i];
        }
    }
    QSize chart;
    QRect plot;
    double start[3], end[3];
};

}  // namespace

namespace {

// The resolution pictures are recorded in: the main screen's logical one.
QSizeF ScreenDpi()
{
    // With no primary screen, 100 dpi is assumed.
    if (QCoreApplication::testAttribute(Qt::AA_Use96Dpi)) return QSizeF(96, 96);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return QSizeF(qRound(screen->logicalDotsPerInchX()), qRound(screen->logicalDotsPerInchY()));
    return QSizeF(100, 100);
}

}  // namespace

void ChartView::render(QPainter& painter, const QRect& target)
{
    const QSize size = target.size();
    if (size.width() < 1 || size.height() < 1) return;
    const ScreenLayout screen(m_model);
    // Set before sync so the legend hook sees the target's size.
    m_model.chartSize = size;  // the legend rules measure against the target
    sync(size);
    // Recorded first: QCustomPlot paints through its own painter class,
    // and the target may be any painter (printer, metafile, SVG).
    QPicture picture;
    {
        QCPPainter recorder(&picture);
        recorder.setMode(QCPPainter::pmVectorized);
        // setMode adds one flag at a time: both vector output and no caching end up on, so the
        // picture holds drawing commands rather than a cached pixmap.
        recorder.setMode(QCPPainter::pmNoCaching);
        m_plot->toPainter(&recorder, size.width(), size.height());
    }
    painter.save();
    painter.setClipRect(target);
    painter.translate(target.topLeft());
    // Playing a picture scales it by the target's resolution over the
    // screen's; the caller has already mapped the target size to its device
    // (a printer at 1200 dpi), so that second scaling is taken back here.
    if (const QPaintDevice* device = painter.device();
        device && device->logicalDpiX() > 0 && device->logicalDpiY() > 0) {
        const QSizeF screen = ScreenDpi();
        // A target at 1200 dpi with a 96 dpi screen scales by 96 / 1200 = 0.08, which undoes the
        // 12.5 times enlargement the picture's playback applies.
        painter.scale(screen.width() / device->logicalDpiX(), screen.height() / device->logicalDpiY());
    }
    picture.play(&painter);
    painter.restore();
    // The model maps by the screen layout again; the plot itself still holds the target's layout
    // until the queued rebuild.
    screen.restore(m_model);
    // The screen is laid out for its own size again on the next turn.
    m_stale = true;
    modelChanged();
}

QImage ChartView::renderImage(QSize size, QJsonObject* layout)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    // An empty size returns the white, empty image without touching the plot or the model.
    if (size.isEmpty()) return image;
    // Straight onto the image: no recording needed for a raster target.
    const ScreenLayout screen(m_model);
    m_model.chartSize = size;
    sync(size);
    {
        QCPPainter painter(&image);
        m_plot->toPainter(&painter, size.width(), size.height());
    }
    // Read while the plot still holds this target's layout.
    if (layout) *layout = drawnLayout();
    screen.restore(m_model);
    m_stale = true;
    modelChanged();
    return image;
}

// ---------------------------------------------------------------------------
// Mouse

static ChartMouse MouseOf(QMouseEvent* e)
{
    ChartMouse m;
    // Moves report no button of their own, so the held buttons are used, keeping only the left,
    // right and middle bits (0x7).
    m.button = e->button() != Qt::NoButton ? e->button() : Qt::MouseButton(int(e->buttons()) & 0x7);
    m.modifiers = e->modifiers();
    m.x = e->position().toPoint().x();
    m.y = e->position().toPoint().y();
    return m;
}

// Finds the point nearest to a pixel among drawn series and returns false while the plot is stale,
// since its series pointers may be gone. Series added last are checked first. A bar counts when
// the pixel lies inside it; other points count within their marker reach, 3 px for lines without
// markers, or within the bubble's radius in pixels.
bool ChartView::pointAt(QPoint pixel, ChartSeries*& series, int& index) const
{
    if (m_stale) return false;
    double best = 1e300;
    for (auto it = m_decor->seriesAxes.rbegin(); it != m_decor->seriesAxes.rend(); ++it) {
        const ChartSeries& s = *it->series;
        const QCPAxis* key = it->key;
        const QCPAxis* value = it->value;
        for (int i = 0; i < s.count(); ++i) {
            if (s.ignored(i)) continue;
            double x = s.xValue(i), y = s.yValue(i);
            double reach = std::max(s.markerHorizSize, s.markerVertSize) + 2;
            // A line without markers is hit only within 3 px of a point.
            if (s.kind() == SeriesKind::Line && !m_markersShown.count(&s)) reach = 3;
            if (s.kind() == SeriesKind::Bar) {
                const ChartModel::BarSlot slot = m_model.barSlot(s);
                const double base = m_model.barBase(s, i);
                const QRectF r =
                    QRectF(QPointF(key->coordToPixel(x + slot.offset - slot.width / 2), value->coordToPixel(base)),
                           QPointF(key->coordToPixel(x + slot.offset + slot.width / 2), value->coordToPixel(base + y)))
                        .normalized();
                // A hit bar scores distance 0; the loop ends after the series that holds it, so
                // bars in later series win over anything earlier.
                if (r.contains(pixel) && best > 0) {
                    best = 0;
                    series = const_cast<ChartSeries*>(&s);
                    index = i;
                }
                continue;
            }
            if (s.kind() == SeriesKind::Bubble)
                reach = std::fabs(value->coordToPixel(y + std::fabs(s.radius(i))) - value->coordToPixel(y));
            const double dx = key->coordToPixel(x) - pixel.x(), dy = value->coordToPixel(y) - pixel.y();
            const double d = std::hypot(dx, dy);
            // Ties keep the first found, so a point in a later series wins at equal distance.
            if (d <= reach && d < best) {
                best = d;
                series = const_cast<ChartSeries*>(&s);
                index = i;
            }
        }
        if (best <= 0) break;
    }
    return best < 1e300;
}

void ChartView::onPress(QMouseEvent* event)
{
    const ChartMouse m = MouseOf(event);
    m_pressAt = QPoint(m.x, m.y);
    m_pressed = true;
    // Only a left-button press starts the zoom band, and only when zooming is enabled.
    if (m_zoomEnabled && m.button == Qt::LeftButton) {
        m_band->setGeometry(QRect(m_pressAt, QSize()));
        m_band->show();
    }
    if (m_model.onMouseDown) m_model.onMouseDown(m);
    emit chartMouseDown(m);
}

void ChartView::onMove(QMouseEvent* event)
{
    const ChartMouse m = MouseOf(event);
    if (m_band->isVisible()) m_band->setGeometry(QRect(m_pressAt, QPoint(m.x, m.y)).normalized());
    if (m_model.onMouseMove) m_model.onMouseMove(m);
    emit chartMouseMove(m);
}

void ChartView::onRelease(QMouseEvent* event)
{
    const ChartMouse m = MouseOf(event);
    const QPoint at(m.x, m.y);
    const bool wasPressed = m_pressed;
    m_pressed = false;
    // Movement of 3 px or less either way neither zooms nor undoes a zoom.
    if (m_band->isVisible()) {
        m_band->hide();
        // Dragging right and down zooms in; dragging back up or left undoes the zoom.
        if (at.x() > m_pressAt.x() + 3 && at.y() > m_pressAt.y() + 3)
            m_model.zoomRect(QRect(m_pressAt, at));
        else if (at.x() < m_pressAt.x() - 3 || at.y() < m_pressAt.y() - 3)
            m_model.undoZoom();
    }
    if (m_model.onMouseUp) m_model.onMouseUp(m);
    emit chartMouseUp(m);
    // A release within 3 px (Manhattan distance) of its press counts as a click: a hit shows the
    // point's label, or its y value as text when the label is empty, as a tooltip when marksTip is
    // set, and is handed to clickSeries; a miss goes to the background callback.
    if (wasPressed && (at - m_pressAt).manhattanLength() <= 3) {
        ChartSeries* s = nullptr;
        int index = -1;
        if (pointAt(at, s, index)) {
            if (m_model.marksTip) {
                QString tip = s->label(index);
                if (tip.isEmpty()) tip = s->valueText(s->yValue(index));
                QToolTip::showText(m_plot->mapToGlobal(at), tip, m_plot);
            }
            m_model.clickSeries(*s, index, m);
        } else if (m_model.onClickBackground)
            m_model.onClickBackground(m);
    }
}

}  // namespace quillon
