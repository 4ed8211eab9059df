/*
 * Builds the model-fit charts: observed against simulated values or residuals, normal probability
 * plots, deviate sets, sums of squares by iteration, range charts of rdadv records, and the xyztwr
 * point or bubble chart. Each Build function takes records that have already been read plus a
 * request, fills the ChartModel while a ChartUpdate is held, and returns a TDrawResult saying
 * whether points get labels, whether an explanation is wanted, and any status text. Points are
 * grouped by plot symbol. The ascending list of symbols found in the data is passed back through
 * `symbols`, and unchecked symbols are hidden, dimmed or left inactive. The optional hook is
 * applied to the series whose points respond to clicks.
 */
#include "calibration/ModelFitCharting.h"

#include <algorithm>
#include <cmath>

#include "calibration/reading/DataExchange.h"
#include "calibration/reading/FileKinds.h"
#include "chart/ChartStyles.h"
#include "chart/RangeSeries.h"
#include "common/NumberText.h"

namespace quillon {

namespace {

// A symmetric axis reaches this much beyond the largest value.
constexpr double kSymmetricRoom = 1.08;

QString Text(const std::string& s)
{
    return QString::fromStdString(s);
}

std::vector<int> SortedSymbols(const std::vector<TFitPoint>& points)
{
    // The set removes duplicates and sorts ascending: symbols 3, 1, 3 give {1, 3}. Points that are
    // later filtered out still contribute their symbols.
    std::set<int> set;
    for (const TFitPoint& p : points) set.insert(p.PlotSymbol);
    return {set.begin(), set.end()};
}

ChartSeries& AddPointSeries(ChartModel& chart, const QString& title, const QColor& color)
{
    ChartSeries& s = chart.addSeries(SeriesKind::Point);
    s.title = title;
    s.color = color;
    return s;
}

// Per-point symbol styles, kept with the series that draws them.
void UseStyles(ChartSeries& series, std::vector<MarkerStyle> styles)
{
    // Index i is the order in which points were added, so callers push one style per addXY in the
    // same order. A negative or out-of-range index gets the markerStyle captured at this call;
    // later changes to markerStyle do not affect it.
    series.onGetPointerStyle = [styles = std::move(styles), fallback = series.markerStyle](int i) {
        return i >= 0 && size_t(i) < styles.size() ? styles[size_t(i)] : fallback;
    };
}

void AddOneToOneLine(ChartModel& chart, double min, double max)
{
    ChartSeries& line = chart.addSeries(SeriesKind::Line);
    line.title = QStringLiteral("1 to 1 line");
    line.color = Qt::black;
    line.showInLegend = false;
    line.markerVisible = false;
    for (int i = 0; i < 20; ++i) {
        // Twenty steps of (max - min) / 20, then max itself, give 21 points: min 0 and max 10 give
        // 0, 0.5, …, 9.5, 10.
        const double v = min + i * (max - min) / 20;
        line.addXY(v, v);
    }
    line.addXY(max, max);
}

}  // namespace

QString PlotSymbolItemText(int symbol, const std::map<int, std::string>& groups)
{
    const auto it = groups.find(symbol);
    // Symbol 4 with group "heads" gives "4: heads"; a symbol with no group gives "4".
    return it == groups.end() ? QString::number(symbol) : QString::number(symbol) + ": " + Text(it->second);
}

TDrawResult BuildScatterChart(ChartModel& chart, const std::vector<TFitPoint>& points, const TScatterRequest& request,
                              std::vector<int>& symbols, const TSeriesHook& hook,
                              std::map<int, SeriesHandle>* seriesBySymbol)
{
    TDrawResult result;
    result.explanation = true;
    result.labelPoints = true;
    ChartUpdate update(chart);
    switch (request.kind) {
        case fkOs:
            SetAxisTitles(chart, "OBSERVATION", "SIMULATED EQUIVALENT");
            break;
        case fkWw:
            SetAxisTitles(chart, "WEIGHTED OBSERVATION", "WEIGHTED SIMULATED EQUIVALENT");
            break;
        default:
            SetAxisTitles(chart, "Weighted residual",
                          request.variant == 1 ? "Unweighted simulated values" : "WEIGHTED SIMULATED EQUIVALENT");
    }
    chart.bottomAxis().labelStyle = AxisLabelStyle::Value;
    chart.bottomAxis().labelAngle = 0;
    auto plotted = [&](const TFitPoint& p) {
        // The ignore test looks only at X; an unchecked symbol drops the point whatever its
        // values.
        return !request.unchecked.count(p.PlotSymbol) && !IsValueToIgnore(p.X, request.ignore);
    };
    bool any = false;
    double min = 0, max = 0, maxAbsY = 0;
    for (const TFitPoint& p : points) {
        if (!plotted(p)) continue;
        // The range starts at the first plotted X, then widens over both X and Y so the 1-to-1
        // line spans both axes. Points (2, 5) and (3, 1) give min 1 and max 5.
        if (!any) min = max = p.X;
        any = true;
        min = std::min({min, p.X, p.Y});
        max = std::max({max, p.X, p.Y});
        maxAbsY = std::max(maxAbsY, std::fabs(p.Y));
    }
    // The 1-to-1 line goes first, beneath the points.
    if (any && (request.kind == fkOs || request.kind == fkWw)) AddOneToOneLine(chart, min, max);
    // Only os and ww kinds get the line, and only when at least one point is plotted.
    symbols = SortedSymbols(points);
    std::map<int, ChartSeries*> bySymbol;
    // One series per symbol in the data, including symbols whose points were all filtered.
    // Unchecked symbols still get a series, left inactive.
    for (int n : symbols) {
        const auto group = request.groups.find(n);
        ChartSeries& s = AddPointSeries(chart, group == request.groups.end() ? QString::number(n) : Text(group->second),
                                        PlotSymbolColor(n));
        s.markerStyle = ScatterSymbolStyle(n);
        s.active = !request.unchecked.count(n);
        s.marksVisible = true;
        bySymbol[n] = &s;
        if (hook) hook(s);
    }
    for (const TFitPoint& p : points) {
        if (!plotted(p)) continue;
        // Every plotted point's symbol came from the same points, so the lookup always finds a
        // series.
        ChartSeries* s = bySymbol[p.PlotSymbol];
        s->addXY(p.X, p.Y, Text(p.Name), s->color);
    }
    if (seriesBySymbol) {
        // Cleared first so handles from an earlier drawing do not remain. Handles are stored
        // rather than the series pointers.
        seriesBySymbol->clear();
        for (const auto& [n, s] : bySymbol) (*seriesBySymbol)[n] = chart.handleOf(*s);
    }
    ChartAxis& left = chart.leftAxis();
    left.grid = false;
    // Reset on every drawing, so a standard-error grid from an earlier ws drawing does not carry
    // over to another kind.
    left.increment = 0;
    if (request.kind == fkWs) {
        double se = 0;
        // The grid and status appear only when the text parses and is above zero; otherwise the
        // axis keeps no increment and no status is set.
        if (request.standardError && TryModelStrToFloat(request.standardError->toStdString(), se) && se > 0) {
            result.status = QStringLiteral("Standard Error = %1 (The Y grid increment is set to the standard error)")
                                .arg(request.standardError->trimmed());
            left.increment = se;
            left.grid = true;
        }
        // Symmetric about zero, with room so that the largest residual's
        // symbol is not cut by the frame.
        if (maxAbsY > 0) left.setMinMax(-maxAbsY * kSymmetricRoom, maxAbsY * kSymmetricRoom);
    }
    return result;
}

TDrawResult BuildNormalProbabilityChart(ChartModel& chart, const std::vector<TFitPoint>& points,
                                        const TNormalRequest& request, std::vector<int>& symbols,
                                        const TSeriesHook& hook)
{
    TDrawResult result;
    result.labelPoints = true;
    ChartUpdate update(chart);
    SetAxisTitles(chart, "Standard normal number", "Weighted residual");
    chart.bottomAxis().labelStyle = AxisLabelStyle::Value;
    chart.legend().visible = false;
    // Added first so it lies beneath the data. Unchecked symbols are drawn here as small black
    // dots instead of being dropped; points with an ignored X are left out entirely.
    ChartSeries& dim = AddPointSeries(chart, QStringLiteral("De-emphasized points"), Qt::black);
    dim.markerStyle = MarkerStyle::SmallDot;
    dim.showInLegend = false;
    ChartSeries& data = AddPointSeries(chart, QStringLiteral("data points"), Qt::red);
    data.showInLegend = false;
    data.marksVisible = true;
    data.colorEachPoint = true;
    if (hook) hook(data);
    std::vector<MarkerStyle> styles;
    for (const TFitPoint& p : points) {
        if (IsValueToIgnore(p.X, request.ignore)) continue;
        if (request.unchecked.count(p.PlotSymbol)) {
            dim.addXY(p.X, p.Y, Text(p.Name));
        } else {
            // A style is pushed only for points added to `data`, which keeps style index and point
            // index aligned.
            styles.push_back(ScatterSymbolStyle(p.PlotSymbol));
            data.addXY(p.X, p.Y, Text(p.Name), PlotSymbolColor(p.PlotSymbol));
        }
    }
    UseStyles(data, std::move(styles));
    // Taken from every point, including ignored ones, so the check list always shows the whole
    // file.
    symbols = SortedSymbols(points);
    chart.leftAxis().grid = false;
    chart.leftAxis().increment = 0;
    return result;
}

void AddNormalProbabilityOverlay(ChartModel& chart, const std::vector<TFitPoint>& points, const TSeriesHook& hook)
{
    // Adds to the chart as it stands, without titles or a legend change, and applies no ignore or
    // unchecked filter to the points.
    ChartUpdate update(chart);
    ChartSeries& data = AddPointSeries(chart, QStringLiteral("data points"), Qt::red);
    data.showInLegend = false;
    data.marksVisible = true;
    data.colorEachPoint = true;
    data.markerHorizSize = data.markerVertSize = 6;
    chart.bottomAxis().labelStyle = AxisLabelStyle::Value;
    if (hook) hook(data);
    std::vector<MarkerStyle> styles;
    for (const TFitPoint& p : points) {
        styles.push_back(ScatterSymbolStyle(p.PlotSymbol));
        data.addXY(p.X, p.Y, Text(p.Name), PlotSymbolColor(p.PlotSymbol));
    }
    UseStyles(data, std::move(styles));
}

TDrawResult BuildDeviateChart(ChartModel& chart, int kind, const TDeviateData& data, const std::set<int>& hiddenSets,
                              const TSeriesHook& hook)
{
    TDrawResult result;
    result.labelPoints = true;
    ChartUpdate update(chart);
    const QString left =
        kind == fkRg ? QStringLiteral("Correlated normal number") : QStringLiteral("Independent normal number");
    // Titles from the file win when they are not empty; otherwise the left title depends on the
    // kind.
    SetAxisTitles(chart, data.YTitle.empty() ? left : Text(data.YTitle),
                  data.XTitle.empty() ? QStringLiteral("Weighted residual") : Text(data.XTitle));
    chart.bottomAxis().labelStyle = AxisLabelStyle::Value;
    for (size_t i = 0; i < data.Sets.size(); ++i) {
        ChartSeries& s =
            AddPointSeries(chart, QStringLiteral("Series %1").arg(i + 1), ChartModel::DefaultSeriesColor(int(i)));
        s.showInLegend = false;
        s.marksVisible = true;
        s.marksCallout = 8;
        // Sets are numbered from 0 in hiddenSets but titled from 1: set 0 is "Series 1".
        s.active = !hiddenSets.count(int(i));
        if (hook) hook(s);
        std::vector<MarkerStyle> styles;
        for (const TFitPoint& p : data.Sets[i]) {
            styles.push_back(DeviateSymbolStyle(p.PlotSymbol));
            s.addXY(p.X, p.Y, Text(p.Name));
        }
        UseStyles(s, std::move(styles));
    }
    return result;
}

TDrawResult BuildSsChart(ChartModel& chart, const TSsData& data)
{
    TDrawResult result;
    result.explanation = true;
    ChartUpdate update(chart);
    SetAxisTitles(chart, "Sum of Squared Weighted Residuals", "Iteration");
    chart.bottomAxis().labelStyle = AxisLabelStyle::Value;
    chart.rightAxis().title = QStringLiteral("NUMBER OF OBSERVATIONS");
    chart.rightAxis().setAutomatic();
    chart.legend().alignment = LegendAlignment::Bottom;
    MarkerStyle symbol = MarkerStyle::Rectangle;
    LineStyle lineStyle = LineStyle::Solid;
    int colour = 0;
    for (const TSsSeries& series : data.Series) {
        ChartSeries& s = chart.addSeries(SeriesKind::Line);
        s.title = Text(series.Title);
        s.markerStyle = symbol;
        s.lineStyle = lineStyle;
        s.color = SeriesColor(colour);
        s.markerVisible = true;
        s.verticalAxis = series.RightAxis ? VerticalAxis::Right : VerticalAxis::Left;
        // X is the position in Values, so the first value is drawn at iteration 0.
        for (size_t i = 0; i < series.Values.size(); ++i) s.addXY(double(i), series.Values[i]);
        // Symbol, line style and colour advance after each series, so neighbouring series look
        // different.
        NextSymbolStyle(symbol);
        NextLineStyle(lineStyle);
        NextColorIndex(colour);
    }
    // The standard error is shown as read, with no parsing or sign check, unlike the scatter
    // chart.
    if (data.StandardError) result.status = "Standard Error = " + Text(*data.StandardError);
    return result;
}

TDrawResult BuildRdadvChart(ChartModel& chart, const std::vector<TRdadvRecord>& records, const TSeriesHook& hook)
{
    TDrawResult result;
    result.labelPoints = true;
    ChartUpdate update(chart);
    SetAxisTitles(chart, "Probability Plot Position", "Weighted Residual");
    chart.bottomAxis().labelStyle = AxisLabelStyle::Value;
    chart.legend().visible = false;
    auto& range = chart.addSeries<TRangeSeries>();
    range.title = QStringLiteral("Parameter Range");
    range.DrawVertical = false;
    range.colorEachPoint = true;
    range.marksVisible = true;
    range.showInLegend = false;
    // Only the range series gets the hook; the diamonds of `data` do not respond to clicks.
    if (hook) hook(range);
    ChartSeries& data = AddPointSeries(chart, QStringLiteral("data points"), Qt::black);
    data.markerStyle = MarkerStyle::Diamond;
    data.showInLegend = false;
    std::vector<MarkerStyle> styles;
    for (const TRdadvRecord& r : records) {
        styles.push_back(ResidualSymbolStyle(r.PlotSymbol));
        const double* c = r.C;
        // Passes c[5] and c[0], then c[1] + c[3] and c[1] - c[3]: with c[1] = 0.5 and c[3] = 0.2
        // these are 0.7 and 0.3. The diamond below sits at (c[1], c[5]).
        range.AddXYInterval(Text(r.Name), PlotSymbolColor(r.PlotSymbol), c[5], c[0], c[1] + c[3], c[1] - c[3],
                            Qt::black, QColor(192, 192, 192));
        data.addXY(c[1], c[5], Text(r.Name), Qt::black);
    }
    UseStyles(range, std::move(styles));
    return result;
}

bool XyztwrBubbleMode(int xAxis, int yAxis)
{
    // Bubbles only when both axes pick one of the first four quantities: x 0 and y 1 give bubbles;
    // y 4 gives points.
    return xAxis >= 0 && xAxis <= 3 && yAxis >= 0 && yAxis <= 3;
}

TXyztwrResult BuildXyztwrChart(ChartModel& chart, const std::vector<TXyztwrRecord>& records,
                               const TXyztwrRequest& request, std::vector<int>& symbols, const TSeriesHook& hook)
{
    TXyztwrResult result;
    result.labelPoints = true;
    result.bubbleMode = XyztwrBubbleMode(request.xAxis, request.yAxis);
    const auto& names = XyztwrQuantityNames();
    // Out-of-range axis choices are clamped to 0–5. dataToPlot 1 sizes bubbles by quantity 5, any
    // other value by quantity 4.
    const int xi = std::clamp(request.xAxis, 0, 5), yi = std::clamp(request.yAxis, 0, 5);
    const int vi = request.dataToPlot == 1 ? 5 : 4;
    ChartUpdate update(chart);
    SetAxisTitles(chart, Text(names[size_t(yi)]), Text(names[size_t(xi)]));
    chart.bottomAxis().labelStyle = AxisLabelStyle::Value;

    std::set<int> symbolSet;
    for (const TXyztwrRecord& r : records) symbolSet.insert(r.PlotSymbol);
    symbols.assign(symbolSet.begin(), symbolSet.end());

    auto used = [&](const TXyztwrRecord& r) {
        // Unchecked symbols filter records only in bubble mode; the time window on Values[3]
        // applies in both modes, and a missing bound filters nothing.
        if (result.bubbleMode && request.unchecked.count(r.PlotSymbol)) return false;
        if (request.earliest && r.Values[3] < *request.earliest) return false;
        if (request.latest && r.Values[3] > *request.latest) return false;
        return true;
    };
    // m is the largest absolute size value; largest and smallest are the signed extremes, starting
    // at the first used record.
    double m = 0, yMin = 0, yMax = 0;
    bool any = false;
    const TXyztwrRecord* lastUsed = nullptr;
    for (const TXyztwrRecord& r : records) {
        if (!used(r)) continue;
        const double v = r.Values[vi], y = r.Values[yi];
        m = std::max(m, std::fabs(v));
        if (!any) {
            yMin = yMax = y;
            result.largest = result.smallest = v;
        }
        any = true;
        yMin = std::min(yMin, y);
        yMax = std::max(yMax, y);
        result.largest = std::max(*result.largest, v);
        result.smallest = std::min(*result.smallest, v);
        lastUsed = &r;
    }
    if (m != 0) {
        double span = yMax - yMin;
        // When every used Y is equal, the span becomes sqrt(m).
        if (span == 0) span = std::sqrt(m);
        // Example: radiusFactor 0.05, Y from 0 to 100 and m 25 give 0.05 × 100 / 5 = 1, so a value
        // of 25 gets size sqrt(25) × 1 = 5. When m is 0, scale keeps its default.
        result.scale = request.radiusFactor * span / std::sqrt(m);
    }
    std::map<int, ChartSeries*> bySymbol;
    for (int n : symbols) {
        ChartSeries& s = chart.addSeries(result.bubbleMode ? SeriesKind::Bubble : SeriesKind::Point);
        s.title = QString::number(n);
        s.color = PlotSymbolColor(n);
        if (result.bubbleMode) {
            s.active = !request.unchecked.count(n);
            s.showInLegend = false;
            s.marksVisible = request.showLabels;
            s.colorEachPoint = true;
            s.markerStyle = MarkerStyle::Circle;
        } else {
            s.showInLegend = request.showLegend;
            s.marksVisible = true;
            s.markerStyle = ScatterSymbolStyle(n);
        }
        if (hook) hook(s);
        // "Show Labels" names every bubble, not only the ones clicked.
        if (result.bubbleMode && request.showLabels) s.onGetMarkText = nullptr;
        bySymbol[n] = &s;
    }
    const QColor blue(0, 0, 255), red(255, 0, 0);
    for (const TXyztwrRecord& r : records) {
        ChartSeries& s = *bySymbol[r.PlotSymbol];
        const bool isUsed = used(r);
        if (result.bubbleMode) {
            // In bubble mode every record gets a bubble, so point indices follow record order. An
            // unused record gets size 0; zero and negative values are red, positive ones blue.
            const double v = isUsed ? r.Values[vi] : 0.0;
            s.addBubble(r.Values[xi], r.Values[yi], std::sqrt(std::fabs(v)) * result.scale, Text(r.Name),
                        v > 0 ? blue : red);
        } else if (isUsed) {
            s.addXY(r.Values[xi], r.Values[yi], Text(r.Name), s.color);
        }
    }
    ChartLegend& legend = chart.legend();
    if (result.bubbleMode) {
        if (request.showLegend) {
            ChartSeries& bubbles = chart.addSeries(SeriesKind::Bubble);
            bubbles.title = QStringLiteral("Bubble Legend");
            bubbles.active = false;
            bubbles.colorEachPoint = true;
            bubbles.markerStyle = MarkerStyle::Circle;
            for (const QString& cell : request.legendValues) {
                double value;
                // Legend bubbles sit at the last used record's position and are sized by the typed
                // values. Cells that do not parse are skipped, and no bubbles are added when no
                // record was used.
                if (!lastUsed || !TextToFloat(cell.trimmed().toStdString(), value)) continue;
                bubbles.addBubble(lastUsed->Values[xi], lastUsed->Values[yi],
                                  std::sqrt(std::fabs(value)) * result.scale, cell.trimmed(), value > 0 ? blue : red);
            }
            // The legend shows only when at least one legend value was added; the inactive series
            // serves as the legend's value source.
            result.legendShown = bubbles.count() > 0;
            legend.visible = result.legendShown;
            legend.style = LegendStyle::Values;
            legend.textStyle = LegendTextStyle::Plain;
            legend.symbolSquared = true;
            legend.valuesSeries = &bubbles;
        } else {
            legend.visible = false;
        }
    } else {
        legend.visible = request.showLegend;
        result.legendShown = request.showLegend;
    }
    // An explanation is wanted only when a legend is shown.
    result.explanation = result.legendShown;
    return result;
}

}  // namespace quillon
