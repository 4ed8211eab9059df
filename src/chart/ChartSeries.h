#pragma once
// One chart series: its points (x, y, label, colour; bubbles also a radius)
// and how it is drawn. Points keep the order in which they were added.

#include <QColor>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace quillon {

class ChartModel;
struct ChartMouse;

enum class SeriesKind { Point, Line, Bar, Bubble, Histogram, Range };

// A list of a series' point values (or labels). Series of one chart often
// have the same x values and labels (the times of a file's budgets): they
// may share one list, which is copied only when one of them changes it.
template <class T>
class SharedList {
public:
    const std::vector<T>& values() const { return m_list ? *m_list : Empty(); }
    operator const std::vector<T>&() const { return values(); }
    bool empty() const { return !m_list || m_list->empty(); }
    size_t size() const { return m_list ? m_list->size() : 0; }
    const T& at(size_t i) const { return values().at(i); }
    const T& operator[](size_t i) const { return (*m_list)[i]; }
    typename std::vector<T>::const_iterator begin() const { return values().cbegin(); }
    typename std::vector<T>::const_iterator end() const { return values().cend(); }

    void clear() { m_list.reset(); }
    void reserve(size_t n) { Own().reserve(n); }
    void resize(size_t n, const T& value = T()) { Own().resize(n, value); }
    void push_back(const T& value) { Own().push_back(value); }
    void append(const T* first, size_t n) { Own().insert(Own().end(), first, first + n); }
    void assign(const std::vector<T>& list) { Own().assign(list.begin(), list.end()); }
    void take(std::vector<T>&& list) { m_list = std::make_shared<std::vector<T>>(std::move(list)); }
    void share(std::shared_ptr<std::vector<T>> list) { m_list = std::move(list); }

private:
    static const std::vector<T>& Empty()
    {
        static const std::vector<T> none;
        return none;
    }
    std::vector<T>& Own()
    {
        if (!m_list)
            m_list = std::make_shared<std::vector<T>>();
        else if (m_list.use_count() > 1)
            m_list = std::make_shared<std::vector<T>>(*m_list);
        return *m_list;
    }
    std::shared_ptr<std::vector<T>> m_list;
};

// Numbered as the program stores them (symbol style numbers).
enum class MarkerStyle : int {
    Rectangle = 0,
    Circle = 1,
    Triangle = 2,
    DownTriangle = 3,
    Cross = 4,
    DiagCross = 5,
    Star = 6,
    Diamond = 7,
    SmallDot = 8,
    Nothing = 9,
    LeftTriangle = 10,
    RightTriangle = 11,
};

enum class LineStyle : int { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4, Clear = 5, InsideFrame = 6 };

enum class VerticalAxis { Left, Right };

// How bar series share a category: side by side, or stacked on the bars of
// the earlier series of the same stack group.
enum class BarMultiple { None, Side, Stacked };

// Values that stand for no value (dry and inactive cells, missing data). A
// series draws them as gaps and leaves them out of automatic ranges and of
// hover; the data keep them. |v| >= 1e30 (and what is not a number) always
// is one; the list is a window's "Values to ignore".
struct ValuesToIgnore {
    bool enabled = false;
    std::vector<double> values;
    static bool IsFlag(double v) { return !(v > -1e30 && v < 1e30); }
    bool matches(double v) const;
};

// Widens [min, max] by the values of `values` that are no flag; `found`
// tells whether any value was met so far.
void WidenExtent(const std::vector<double>& values, bool& found, double& min, double& max);

class ChartSeries {
public:
    explicit ChartSeries(SeriesKind kind);
    virtual ~ChartSeries();
    ChartSeries(const ChartSeries&) = delete;
    ChartSeries& operator=(const ChartSeries&) = delete;

    SeriesKind kind() const { return m_kind; }
    ChartModel* chart() const { return m_chart; }

    QString title;
    // 0: a series of the file shown; n: of the n-th file compared with it.
    int comparedRun = 0;
    bool showInLegend = true;
    bool active = true;           // an inactive series is neither drawn nor listed
    QColor color = Qt::red;       // series colour
    bool colorEachPoint = false;  // use each point's own colour
    QColor penColor;              // line pen; invalid: the series colour
    LineStyle lineStyle = LineStyle::Solid;
    int penWidth = 1;
    QColor areaColor;  // bar/histogram fill; invalid: the series colour
    VerticalAxis verticalAxis = VerticalAxis::Left;
    MarkerStyle markerStyle = MarkerStyle::Rectangle;
    int markerHorizSize = 4;  // half sizes in pixels, as the markers are specified
    int markerVertSize = 4;
    bool markerVisible = true;  // point series: always drawn; line series: off by default
    bool marksVisible = false;  // point labels
    int marksCallout = 0;       // callout length in pixels (0: the mark sits on the point)

    // Bars.
    BarMultiple multiBar = BarMultiple::Side;
    int stackGroup = 0;
    int barWidthPercent = 70;  // of the category spacing

    // Hooks.
    std::function<MarkerStyle(int index)> onGetPointerStyle;
    std::function<void(int index, QString& text)> onGetMarkText;
    std::function<void(int index, const ChartMouse& mouse)> onClick;

    // Points.
    int add(double y, const QString& label = QString(), const QColor& color = QColor());  // x = index
    int addXY(double x, double y, const QString& label = QString(), const QColor& color = QColor());
    int addBubble(double x, double y, double radius, const QString& label = QString(), const QColor& color = QColor());
    virtual void clear();
    int count() const { return int(m_x.size()); }
    double xValue(int i) const { return m_x.at(size_t(i)); }
    double yValue(int i) const { return m_y.at(size_t(i)); }
    double radius(int i) const { return m_radius.empty() ? 0.0 : m_radius.at(size_t(i)); }
    QString label(int i) const { return m_labels.empty() ? QString() : m_labels.at(size_t(i)); }
    // The colour a point is drawn in.
    QColor pointColor(int i) const;
    QColor linePen() const { return penColor.isValid() ? penColor : color; }
    QColor area() const { return areaColor.isValid() ? areaColor : color; }
    MarkerStyle pointStyle(int i) const { return onGetPointerStyle ? onGetPointerStyle(i) : markerStyle; }
    // The text of a point's mark: its label (or its value when it has none)
    // through the mark-text hook; empty means no mark.
    QString markText(int i) const;
    bool hasLabels() const;
    bool hasPointColors() const { return !m_colors.empty(); }
    // The colours given with the points (empty when none was given).
    const std::vector<QColor>& pointColors() const { return m_colors; }
    void setPointColors(std::vector<QColor> colors);
    // A bar's fill pattern (solid unless set: hatched bars beside solid ones).
    void setPointPattern(int i, Qt::BrushStyle pattern);
    Qt::BrushStyle pointPattern(int i) const;
    const std::vector<double>& xValues() const { return m_x.values(); }
    const std::vector<double>& yValues() const { return m_y; }
    // Reserves room for n points (for builders that know their size), and
    // for their labels when they will have them.
    void reserve(size_t n, bool labelled = false);
    // Sets all points at once (line and point series of many points).
    void setData(const std::vector<double>& x, const std::vector<double>& y);
    // The same with x values (and labels, one a point, when given) that
    // other series may share, taking over the y values.
    void shareData(std::shared_ptr<std::vector<double>> x, std::vector<double>&& y,
                   std::shared_ptr<std::vector<QString>> labels = nullptr);
    // Adds points at the end (a read that goes on): what a view built from
    // the points before stays valid, so only the new ones cost.
    void appendData(const double* x, const double* y, size_t n);

    // Whether point i's value is one to ignore (a gap), by the chart's rule.
    bool ignored(int i) const;
    int ignoredCount() const;

    // 4 or 8: the values were read as 4- or 8-byte reals and are written in
    // the shortest form that reads back to the same value ("98.60511", not
    // "98.605110168457"); 0: read as text or computed, written with up to 15
    // significant digits.
    int realSize = 0;
    int xRealSize = 0;  // the same for the x values
    // The text of a y (or x) value of this series as stored (hover, chart data).
    QString valueText(double v) const;
    QString xValueText(double v) const;

    // Markers of a line series are left out where the points stand too
    // close to be told apart, unless the user chose them.
    bool markerChosen = false;

    // Extent of the series along X and Y, margins excluded and values to
    // ignore left out; false when empty.
    virtual bool xExtent(double& min, double& max) const;
    virtual bool yExtent(double& min, double& max) const;
    // The vertical axis of the series uses the y values.
    bool onRightAxis() const { return verticalAxis == VerticalAxis::Right; }

    void beginUpdate();
    void endUpdate();
    void repaint();

    void setChart(ChartModel* chart) { m_chart = chart; }
    // Changes whenever the points change; unique across all series, so a
    // view may keep what it built from them.
    quint64 dataVersion() const { return m_version; }
    // The version of the last change that was not an append: a view that
    // built its copy at this version or later may append the points after
    // the ones it has.
    quint64 rewriteVersion() const { return m_rewriteVersion; }

    // Marker fill; invalid: the series colour (points given their own colour keep it).
    QColor markerColor;
    QColor markerFill(int i) const;

protected:
    void dataChanged(bool appended = false);
    int append(double x, double y, const QString& label, const QColor& color);
    void changed();
    SharedList<double> m_x;
    std::vector<double> m_y;
    std::vector<double> m_radius;
    SharedList<QString> m_labels;            // empty until a label is given
    std::vector<QColor> m_colors;            // empty until a colour is given
    std::vector<Qt::BrushStyle> m_patterns;  // empty until a pattern is given

private:
    SeriesKind m_kind;
    ChartModel* m_chart = nullptr;
    quint64 m_version = 0;
    quint64 m_rewriteVersion = 0;
};

}  // namespace quillon
