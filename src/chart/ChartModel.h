#pragma once
// The chart as plain data: title lines, three axes, the legend and an ordered
// list of series. Plot builders change it and tests inspect it; ChartView
// renders it. No widget lives here.
//
// Change notification: the methods that add, clear or move things notify at
// once (or at the outermost endUpdate). Plain fields may be set directly;
// whoever does so outside beginUpdate/endUpdate calls repaint() afterwards.

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "chart/ChartSeries.h"
#include "chart/TimeAxis.h"

class QPainter;

namespace quillon {

enum class AxisId { Left, Right, Bottom };
enum class AxisLabelStyle { Auto, Value, Text };

struct AxisRange {
    double minimum = 0;
    double maximum = 0;
};

class ChartAxis {
public:
    explicit ChartAxis(AxisId id);
    AxisId id() const { return m_id; }
    bool isVertical() const { return m_id != AxisId::Bottom; }

    QString title;
    bool visible = true;
    bool labels = true;
    bool automatic = true;         // both ends from the data
    bool automaticMinimum = true;  // used when `automatic` is false
    bool automaticMaximum = true;
    double minimum = 0;  // fixed ends; the shown range after each layout
    double maximum = 0;
    double increment = 0;  // 0: chosen from the room available
    bool logarithmic = false;
    int labelAngle = 0;  // degrees, counter-clockwise (90: reads upwards)
    AxisLabelStyle labelStyle = AxisLabelStyle::Auto;
    int labelSize = 0;  // room reserved for the labels in pixels; 0: as wide as they are
    QString valueFormat = QStringLiteral("#,##0.###");
    double startPosition = 0;  // percent of the plot height (vertical) or width, from the top/left
    double endPosition = 100;
    bool grid = false;
    // A time axis may show its model time in other units or as dates.
    TimeAxisSettings time;
    // Light lines across the plot at values of this axis, each labelled at
    // the top of the frame (the bottom axis: where stress periods start);
    // drawn while `linesVisible`.
    struct Line {
        double value = 0;
        QString label;
    };
    std::vector<Line> lines;
    bool linesVisible = false;
    QFont labelFont;
    QFont titleFont;

    // Rewrites one label's text (empty text hides the label).
    std::function<void(double value, QString& text)> onGetLabel;
    // Colours one label before it is drawn; leaves `color` alone for the default.
    std::function<void(double value, const QString& text, QColor& color)> onLabelColor;
    // Supplies label values one by one: called with the index of the label
    // (0, 1, ...); returns false when there are no more labels.
    std::function<bool(int index, double& value)> onNextLabel;

    // Fixed limits; the minimum is kept at or below the maximum.
    void setMinMax(double min, double max);
    void setMinimum(double min);  // fixes the minimum alone
    void setMaximum(double max);  // fixes the maximum alone
    void setAutomatic();
    // Moves the shown range by `offset` (fixing both ends).
    void scroll(double offset);

    // Pixel <-> value over the axis as last laid out (pixelStart..pixelEnd
    // run from minimum to maximum; for vertical axes the start is the bottom).
    double calcPosValue(double value) const;
    double calcPosPoint(double pixel) const;
    double pixelStart = 0;
    double pixelEnd = 0;

    void setOwner(class ChartModel* owner) { m_owner = owner; }

    // Tick marks inside and outside the plot frame. The top axis draws only
    // ticks, at the bottom axis's places.
    bool ticksInner = true;
    bool ticksOuter = false;

private:
    void notify();
    AxisId m_id;
    ChartModel* m_owner = nullptr;
};

enum class LegendAlignment { Right, Bottom };
enum class LegendStyle { Auto, Series, Values };
enum class LegendTextStyle { Plain, LeftValue, RightValue, XValue };

class ChartLegend {
public:
    bool visible = true;
    LegendAlignment alignment = LegendAlignment::Right;
    LegendStyle style = LegendStyle::Auto;
    LegendTextStyle textStyle = LegendTextStyle::Plain;
    bool inverted = false;
    int symbolWidth = 20;  // pixels
    bool symbolSquared = false;
    QFont font;
    // The series whose values the Values style lists; null: the first
    // active series shown in the legend.
    const ChartSeries* valuesSeries = nullptr;

    // Moves or resizes the legend rectangle after it is laid out.
    std::function<void(QRect& rect)> onGetLegendRect;
    // Moves one item: (x, y) is the item's top-left, xColor the left of its symbol.
    std::function<void(int index, int& x, int& y, int& xColor)> onGetLegendPos;
};

// How a window holds a series across changes of the chart's series list
// (the chart editor, a redraw): ChartModel::find gives the series back, or
// null once it was removed, never another series. 0 is no series.
using SeriesHandle = std::uint64_t;

// What a mouse event tells the chart's handlers.
struct ChartMouse {
    Qt::MouseButton button = Qt::LeftButton;
    Qt::KeyboardModifiers modifiers;
    int x = 0;
    int y = 0;
};

class ChartModel {
public:
    ChartModel();
    ~ChartModel();
    ChartModel(const ChartModel&) = delete;
    ChartModel& operator=(const ChartModel&) = delete;

    // Title lines.
    QStringList titleLines;
    QFont titleFont;
    void clearTitle();
    void addTitle(const QString& line);

    ChartAxis& leftAxis() { return m_left; }
    ChartAxis& rightAxis() { return m_right; }
    ChartAxis& bottomAxis() { return m_bottom; }
    const ChartAxis& leftAxis() const { return m_left; }
    const ChartAxis& rightAxis() const { return m_right; }
    const ChartAxis& bottomAxis() const { return m_bottom; }
    ChartAxis& axis(AxisId id);
    const ChartAxis& axis(AxisId id) const;
    ChartLegend& legend() { return m_legend; }
    const ChartLegend& legend() const { return m_legend; }

    // The chart's automatic colour for its n-th series (the series colour table).
    static QColor DefaultSeriesColor(int n);

    // Series in creation order. The chart owns them. A series made here
    // starts with the chart's automatic colour.
    template <class S = ChartSeries, class... Args>
    S& addSeries(Args&&... args)
    {
        auto s = std::make_unique<S>(std::forward<Args>(args)...);
        s->color = DefaultSeriesColor(seriesCount());
        S& ref = *s;
        adopt(std::move(s));
        return ref;
    }
    ChartSeries& addSeries(SeriesKind kind) { return addSeries<ChartSeries>(kind); }
    void adopt(std::unique_ptr<ChartSeries> series);
    // Puts a series at position `index` of the list (drawing order).
    void moveSeries(const ChartSeries& series, int index);
    void removeSeries(const ChartSeries& series);
    void removeAllSeries();
    int seriesCount() const { return int(m_series.size()); }
    ChartSeries& series(int index);
    const ChartSeries& series(int index) const;
    int indexOf(const ChartSeries& series) const;
    // The handle of a series of this chart (0 for any other series), and the
    // series of a handle (null when it is no longer in the chart).
    SeriesHandle handleOf(const ChartSeries& series) const;
    ChartSeries* find(SeriesHandle handle);
    const ChartSeries* find(SeriesHandle handle) const;

    // The data extent along an axis over the active series drawn on it,
    // before any margin; false when nothing is drawn on the axis.
    bool dataExtent(AxisId id, AxisRange& range) const;
    // Whether any active series is drawn on the axis.
    bool axisUsed(AxisId id) const;

    // Where a bar series' bars stand within their category: offset of the
    // bar centre from the category and bar width, both in categories.
    struct BarSlot {
        double offset = 0;
        double width = 0.7;
    };
    BarSlot barSlot(const ChartSeries& bars) const;
    // The value a bar starts from: 0, or the top of the bars stacked below it.
    double barBase(const ChartSeries& bars, int index) const;

    // Updates. Prefer ChartUpdate, which ends the update also when a
    // drawing stops on an error.
    void beginUpdate();
    void endUpdate();
    bool updating() const { return m_updateDepth > 0; }
    void repaint();  // notify after direct field changes
    // Listeners are told after every change; returns an id for unsubscribe.
    int subscribe(std::function<void()> listener);
    void unsubscribe(int id);
    // Told at once when series are removed, also inside an update: whoever
    // keeps pointers to series must drop them before anything is drawn.
    int subscribeRemovals(std::function<void()> listener);

    // Zoom: the pixel rectangle (as laid out) becomes the shown range of the
    // bottom and both vertical axes. undoZoom restores what was shown before
    // the first zoom.
    void zoomRect(const QRect& pixels);
    void undoZoom();
    bool zoomed() const { return m_zoomed; }
    // Shows every point: all axes automatic, the zoom history forgotten (a
    // new file, Zoom extents).
    void resetAxes();

    // Size of the whole chart as last laid out (pixels).
    QSize chartSize;
    // The rectangle of the plot area as last laid out.
    QRect plotRect;
    // The legend rectangle as last drawn (empty when no legend was drawn).
    QRect legendRect;

    // A click on a point shows its label (or value) as a tip.
    bool marksTip = false;

    // Values every series of the chart draws as gaps (beside |v| >= 1e30).
    ValuesToIgnore ignore;

    // The legend as last drawn: entries drawn, entries in all, and whether
    // it ended with the "… and N more" line.
    int legendDrawn = 0;
    int legendTotal = 0;
    bool legendMore = false;
    QStringList legendHidden;  // the entries left out

    // Events the view raises.
    std::function<void(ChartSeries& series, int index, const ChartMouse&)> onClickSeries;
    std::function<void(const ChartMouse&)> onClickBackground;
    std::function<void(const ChartMouse&)> onMouseDown;
    std::function<void(const ChartMouse&)> onMouseMove;
    std::function<void(const ChartMouse&)> onMouseUp;
    // After the chart is drawn, in chart pixels.
    std::function<void(QPainter& painter)> onAfterDraw;

    // Raised by the view; routes a click on a point to the series' own handler too.
    void clickSeries(ChartSeries& series, int index, const ChartMouse& mouse);

    void notifyChanged();

    // The frame side above the plot: only its ticks are drawn, where the
    // bottom axis has them (off until asked for).
    ChartAxis& topAxis() { return m_top; }
    const ChartAxis& topAxis() const { return m_top; }
    // Room in pixels between the chart's edges and what it draws.
    int marginLeft = 0;
    int marginRight = 0;
    int marginTop = 0;
    int marginBottom = 0;
    QColor backgroundColor = Qt::white;

private:
    ChartAxis m_left{AxisId::Left};
    ChartAxis m_right{AxisId::Right};
    ChartAxis m_bottom{AxisId::Bottom};
    ChartLegend m_legend;
    std::vector<std::unique_ptr<ChartSeries>> m_series;
    std::unordered_map<SeriesHandle, ChartSeries*> m_byHandle;
    std::unordered_map<const ChartSeries*, SeriesHandle> m_handles;
    int m_updateDepth = 0;
    bool m_pending = false;
    std::vector<std::pair<int, std::function<void()>>> m_listeners;
    std::vector<std::pair<int, std::function<void()>>> m_removalListeners;
    void seriesRemoved();
    int m_nextListener = 1;
    struct SavedAxis {
        bool automatic, automaticMinimum, automaticMaximum;
        double minimum, maximum;
    };
    bool m_zoomed = false;
    SavedAxis m_saved[3]{};
    ChartAxis m_top{AxisId::Bottom};
};

// Holds a chart's change notification for a scope and always ends it, also
// when the drawing inside stops on an error.
class ChartUpdate {
public:
    explicit ChartUpdate(ChartModel& chart) : m_chart(chart) { m_chart.beginUpdate(); }
    // Ends the update, telling the listeners; a destructor lets nothing
    // escape (that would end the program), so a listener's error is dropped.
    ~ChartUpdate()
    {
        try {
            m_chart.endUpdate();
        } catch (...) {
        }
    }
    ChartUpdate(const ChartUpdate&) = delete;
    ChartUpdate& operator=(const ChartUpdate&) = delete;

private:
    ChartModel& m_chart;
};

}  // namespace quillon
