/*
 * Builds the line charts of sensitivity tables from rows already read, and later picks which of
 * the resulting series stay active. BuildSdChart makes either one series per row with the
 * parameters along the bottom axis, or one series per parameter with the rows along it. In the
 * second layout it can also sort the rows, keep only the first or last N, and reorder the legend
 * to a given parameter order. For DFBetas it adds plus and minus critical-value lines. It returns
 * the data series in chart order, which SelectSdSeries then switches on or off by mode, count,
 * ticks and a limit.
 */
#include "calibration/SensitivityLineCharting.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "calibration/CalibrationCharting.h"
#include "calibration/reading/DataExchange.h"
#include "calibration/reading/FileKinds.h"
#include "chart/ChartStyles.h"

namespace quillon {

namespace {

QString Text(const std::string& s)
{
    return QString::fromStdString(s);
}

bool IsPredictionKind(int kind)
{
    return kind == fkSppp || kind == fkSpsp || kind == fkSppr || kind == fkSpsr;
}

// Returns zero for an empty list, so rows or series without values rank last.
double LargestAbs(const std::vector<double>& values)
{
    double largest = 0;
    for (double v : values) largest = std::max(largest, std::fabs(v));
    return largest;
}

double LargestAbs(const ChartSeries& s)
{
    return LargestAbs(s.yValues());
}

bool InOrder(const std::vector<std::string>& order, const std::string& name)
{
    // Only the name is cut to ParameterNameLength before the lookup; the entries in the order are
    // compared as they are.
    const std::string cut = CutName(name, ParameterNameLength);
    return std::find(order.begin(), order.end(), cut) != order.end();
}

void LimitBottomAxis(ChartModel& chart, const TItemSelection& items, int points)
{
    ChartAxis& bottom = chart.bottomAxis();
    bottom.setAutomatic();
    // The axis is reset to automatic first so earlier limits don't carry over. Example: mode 1
    // with n 5 shows x 0 to 4, and mode 2 with 30 points and n 5 sets the minimum to 29 - 5 + 1 =
    // 25, showing 25 to 29.
    if (items.mode == 1) {
        bottom.setMaximum(items.n - 1);
    } else if (items.mode == 2) {
        const double maximum = std::max(0, points - 1);
        bottom.setMinimum(maximum - items.n + 1);
    }
}

}  // namespace

std::pair<QString, QString> SdAxisTitles(int kind, bool parametersOnX)
{
    QString left;
    if (kind == fkSd)
        left = QStringLiteral("Observation Importance,\nBased on DSS");
    else if (kind == fkS1)
        left = QStringLiteral("One-percent scaled sensitivity");
    else if (kind == fkRb)
        left = QStringLiteral("DFBetas statistics");
    else
        left = QStringLiteral("Scaled sensitivity");
    // Parameters on X takes precedence over the kind; otherwise prediction kinds name predictions
    // and every other kind names observations. Both titles are returned upper-cased.
    QString bottom = parametersOnX            ? QStringLiteral("Parameter name")
                     : IsPredictionKind(kind) ? QStringLiteral("Prediction name")
                                              : QStringLiteral("Observation name");
    return {left.toUpper(), bottom.toUpper()};
}

TSdResult BuildSdChart(ChartModel& chart, const TSdData& data, const TSdRequest& request)
{
    TSdResult result;
    result.explanation = true;
    chart.beginUpdate();
    const auto [left, bottom] = SdAxisTitles(request.kind, request.parametersOnX);
    SetAxisTitles(chart, left, bottom);
    chart.bottomAxis().labelStyle = AxisLabelStyle::Text;
    chart.bottomAxis().labelAngle = 90;
    chart.legend().visible = true;
    TStyleCycle cycle;
    int points = 0;

    if (request.parametersOnX) {
        // One series per observation, the parameters along the bottom axis,
        // in the order of the observation names: the rows are sorted first
        // and the series made in that order (moving each made series into
        // place cost a search and a shift of the list per row). Colours and
        // markers follow the file's order, as before.
        const std::vector<QString> parameters = [&] {
            std::vector<QString> p;
            for (const std::string& name : data.Parameters) p.push_back(Text(name));
            return p;
        }();
        struct Style {
            MarkerStyle marker;
            LineStyle line;
            QColor color;
        };
        std::vector<QString> titles;
        std::vector<Style> styles;
        // The scratch series only collects the cycle's marker, line and colour for each row; it is
        // never added to the chart.
        ChartSeries styled(SeriesKind::Line);
        for (const TSdRow& row : data.Rows) {
            titles.push_back(Text(row.Name));
            cycle.Apply(styled);
            styles.push_back({styled.markerStyle, styled.lineStyle, styled.color});
        }
        std::vector<size_t> order(data.Rows.size());
        std::iota(order.begin(), order.end(), size_t(0));
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return titles[a] < titles[b]; });
        std::vector<ChartSeries*> rows;
        for (size_t i = 0; i < order.size(); ++i) {
            const TSdRow& row = data.Rows[order[i]];
            ChartSeries& s = chart.addSeries(SeriesKind::Line);
            s.title = titles[order[i]];
            s.markerStyle = styles[order[i]].marker;
            s.lineStyle = styles[order[i]].line;
            s.color = styles[order[i]].color;
            s.markerVisible = true;
            s.active = int(i) < SdObservationSeriesLimit;
            // A row shorter than the parameter list plots only the values it has, and values
            // beyond the parameter list are ignored.
            for (size_t p = 0; p < parameters.size() && p < row.Values.size(); ++p)
                s.addXY(double(p), row.Values[p], parameters[p]);
            rows.push_back(&s);
        }
        result.series = rows;
        points = int(data.Parameters.size());
    } else {
        // One series per parameter, the observations along the bottom axis.
        std::optional<std::vector<std::string>> order = request.order;
        std::vector<ChartSeries*> params;
        for (const std::string& name : data.Parameters) {
            ChartSeries& s = chart.addSeries(SeriesKind::Line);
            s.title = Text(name);
            cycle.Apply(s);
            params.push_back(&s);
            // At the first parameter missing from the order, the order is dropped and that name is
            // reported. Later parameters are not checked, and the legend keeps file order.
            if (order && !InOrder(*order, name)) {
                order.reset();
                result.missingParameter = Text(name);
            }
        }
        std::vector<const TSdRow*> rows;
        for (const TSdRow& row : data.Rows) rows.push_back(&row);
        // Rows are ranked by their largest absolute value across all parameters; the sort is
        // stable, so ties keep file order.
        if (request.largestFirst)
            std::stable_sort(rows.begin(), rows.end(), [](const TSdRow* a, const TSdRow* b) {
                return LargestAbs(a->Values) > LargestAbs(b->Values);
            });
        std::vector<const TSdRow*> shown;
        const int n = int(rows.size());
        for (int i = 0; i < n; ++i) {
            const bool take = request.items.mode == 1   ? i < request.items.n
                              : request.items.mode == 2 ? i >= request.items.n - 1
                                                        : true;
            if (take) shown.push_back(rows[size_t(i)]);
        }
        for (size_t r = 0; r < shown.size(); ++r)
            for (size_t p = 0; p < params.size() && p < shown[r]->Values.size(); ++p)
                params[p]->addXY(double(r), shown[r]->Values[p], Text(shown[r]->Name));
        points = int(shown.size());
        if (order) {
            // The legend follows the composite scaled sensitivities, largest first.
            std::vector<ChartSeries*> arranged;
            // Series are collected in the sequence of the order, matched by their cut titles. A
            // series already taken is not added again, so duplicate names in the order add
            // nothing.
            for (const std::string& name : *order)
                for (ChartSeries* s : params)
                    if (CutName(s->title.toStdString(), ParameterNameLength) == name &&
                        std::find(arranged.begin(), arranged.end(), s) == arranged.end())
                        arranged.push_back(s);
            TStyleCycle restyle;
            // Styles restart from the beginning of the cycle in legend order, and only the first
            // 15 series stay active. moveSeries puts each series at position i, so chart order
            // matches the legend.
            for (size_t i = 0; i < arranged.size(); ++i) {
                restyle.Apply(*arranged[i]);
                arranged[i]->active = i < 15;
                chart.moveSeries(*arranged[i], int(i));
            }
            params = arranged;
        }
        result.series = params;
        if (request.kind == fkSd || request.kind == fkRb) {
            std::vector<int> symbols;
            for (const TSdRow* row : shown) symbols.push_back(row->PlotSymbol);
            // The callback keeps its own copy of the plot symbols. The label at rounded x position
            // i takes the colour of shown row i, and positions outside the list keep their colour.
            chart.bottomAxis().onLabelColor = [symbols](double value, const QString&, QColor& color) {
                const long i = std::lround(value);
                if (i >= 0 && i < long(symbols.size())) color = PlotSymbolColor(symbols[size_t(i)]);
            };
        }
    }

    if (request.kind == fkRb && request.counts && request.counts->Observations + request.counts->Prior > 0) {
        int longest = 0;
        for (const ChartSeries* s : result.series) longest = std::max(longest, s->count());
        // Example: 90 observations and 10 prior give y = 2 / sqrt(100) = 0.2, so lines at plus and
        // minus 0.2 span to the longest series' last point. These lines are added after
        // result.series is filled, so they are not part of it.
        const double y = 2.0 / std::sqrt(double(request.counts->Observations + request.counts->Prior));
        for (double sign : {1.0, -1.0}) {
            ChartSeries& line = chart.addSeries(SeriesKind::Line);
            line.title = QStringLiteral("Critical Value");
            line.color = Qt::black;
            line.lineStyle = LineStyle::Solid;
            line.markerVisible = false;
            line.showInLegend = sign > 0;
            line.addXY(0, sign * y);
            line.addXY(std::max(0, longest - 1), sign * y);
        }
    }
    LimitBottomAxis(chart, request.items, points);
    chart.endUpdate();
    return result;
}

std::vector<bool> SelectSdSeries(const std::vector<ChartSeries*>& series, int mode, int number,
                                 const std::vector<bool>& checked, int limit)
{
    const size_t n = series.size();
    std::vector<bool> on(n, false);
    // Example for mode 1: series with maxima 3, -7 and 5 and a number of 2 rank as 1, 2, 0, so
    // series 1 and 2 are turned on.
    if (mode == 0) {
        on.assign(n, true);
    } else if (mode == 1) {
        std::vector<size_t> rank(n);
        std::iota(rank.begin(), rank.end(), size_t(0));
        std::stable_sort(rank.begin(), rank.end(),
                         [&](size_t a, size_t b) { return LargestAbs(*series[a]) > LargestAbs(*series[b]); });
        for (size_t i = 0; i < n && int(i) < number; ++i) on[rank[i]] = true;
    } else {
        for (size_t i = 0; i < n; ++i) on[i] = i < checked.size() && checked[i];
    }
    int active = 0;
    // The limit keeps only the first switched-on series in chart order; with limit 20 and 25
    // series on, the last 5 are turned off. A limit of zero or less means no limit.
    for (size_t i = 0; i < n; ++i) {
        series[i]->active = on[i] && (limit <= 0 || active < limit);
        if (series[i]->active) ++active;
    }
    // In mode 2 the user's ticks come back unchanged, even when the limit turned some of those
    // series off. In the other modes the returned ticks show what is actually active.
    if (mode == 2) return on;
    for (size_t i = 0; i < n; ++i) on[i] = series[i]->active;
    return on;
}

}  // namespace quillon
