/*
 * Turns sampling and singular-value data into chart series on a ChartModel, each builder holding a
 * ChartUpdate while it changes the chart. The parameter and prediction builders file every series
 * they create by name in a TSamplingSeries. The Select functions later switch those series on or
 * off and rescale the axes without building anything again. Parameter chains arrive one at a time
 * through TMcmcParChartBuilder: AddChain either adds trace lines at once or pools histogram
 * values, and Finish must follow the last chain to turn the pooled values into histograms.
 * Histogram and CredibleInterval are the shared number helpers.
 */
#include "calibration/SamplingCharting.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "chart/RangeSeries.h"
#include "common/Errors.h"

namespace quillon {

namespace {

QString Text(const std::string& s)
{
    return QString::fromStdString(s);
}

// Every line series here is drawn without point markers; callers set colour, dash and legend
// visibility afterwards.
ChartSeries& AddLine(ChartModel& chart, const QString& title)
{
    ChartSeries& s = chart.addSeries(SeriesKind::Line);
    s.title = title;
    s.markerVisible = false;
    return s;
}

// Histograms start inactive so that only the selected parameter or prediction shows;
// SelectMcmcParameter or SelectMcmcPrediction turns one on.
ChartSeries& AddHistogram(ChartModel& chart, const QString& title, const std::vector<double>& values, int bins)
{
    ChartSeries& s = chart.addSeries(SeriesKind::Histogram);
    s.title = title;
    s.active = false;
    for (const auto& [edge, share] : Histogram(values, bins)) s.addXY(edge, share);
    return s;
}

}  // namespace

// Values are taken by copy because they are sorted here. Example with {1, 2, 3, 4} and 2 bins: lo
// is 1 and hi is 4. The first edge is 2.5, upper_bound finds 2 values, share 0.5. The last edge is
// 4 and takes the other 2, share 0.5. A value equal to an inner edge falls into the lower bin.
// Empty input gives no points, and bins below 1 become 1.
std::vector<std::pair<double, double>> Histogram(std::vector<double> values, int bins)
{
    std::vector<std::pair<double, double>> points;
    if (values.empty()) return points;
    bins = std::max(1, bins);
    std::sort(values.begin(), values.end());
    const double lo = values.front(), hi = values.back();
    const double n = double(values.size());
    size_t counted = 0;
    for (int i = 1; i <= bins; ++i) {
        // The last edge is hi itself and the last bin takes all the rest, so rounding in the edge
        // formula cannot leave values uncounted. When all values are equal, every edge is lo and
        // the first bin holds everything.
        const double edge = i == bins ? hi : lo + (hi - lo) * i / bins;
        const size_t upTo =
            i == bins ? values.size() : size_t(std::upper_bound(values.begin(), values.end(), edge) - values.begin());
        // counted only grows, so a bin whose edge finds no more values than before gets 0 instead
        // of a wrapped-around size_t.
        const size_t count = upTo > counted ? upTo - counted : 0;
        counted = std::max(counted, upTo);
        points.emplace_back(edge, double(count) / n);
    }
    return points;
}

TDrawResult BuildMcmcGrrChart(ChartModel& chart, const TMcmcGrrData& data, double threshold)
{
    ChartUpdate update(chart);
    SetAxisTitles(chart, "Gelman-Rubin R", "Iteration");
    // The R axis is fixed to 1..2 instead of following the data.
    chart.leftAxis().setMinMax(1, 2);
    chart.legend().style = LegendStyle::Series;  // names, also of a lone parameter
    std::vector<ChartSeries*> lines;
    for (size_t j = 0; j < data.Names.size(); ++j) {
        ChartSeries& s = AddLine(chart, Text(data.Names[j]));
        // A parameter without an R row gets an empty line; its x values are the leading
        // iterations, one per R value.
        const std::vector<double>& r = j < data.R.size() ? data.R[j] : std::vector<double>();
        s.setData({data.Iterations.begin(), data.Iterations.begin() + std::ptrdiff_t(r.size())}, r);
        lines.push_back(&s);
    }
    // The threshold line spans the x extent of the first parameter's line only, as two points at
    // height threshold; with no parameters or no extent it stays empty.
    ChartSeries& line = AddLine(chart, QStringLiteral("RThreshold"));
    line.color = Qt::black;
    line.lineStyle = LineStyle::Dash;
    line.showInLegend = false;
    double first, last;
    if (!lines.empty() && lines.front()->xExtent(first, last)) {
        line.addXY(first, threshold);
        line.addXY(last, threshold);
    }
    return {};
}

TMcmcParChartBuilder::TMcmcParChartBuilder(ChartModel& chart, const TMcmcParRequest& request, TSamplingSeries& series)
    : m_chart(chart), m_request(request), m_series(series)
{
    // Clearing the shared map here drops the previous drawing's handles before any chain is added.
    m_series.Clear();
    m_chart.leftAxis().setAutomatic();
}

void TMcmcParChartBuilder::AddChain(const TMcmcParChain& chain)
{
    ChartUpdate update(m_chart);
    // The first chain fixes the parameter names and their order; a later chain with other names or
    // another order throws before any of its data is added.
    if (m_firstChain.empty()) {
        m_firstChain = chain.FileName;
        m_series.Names = chain.Names;
        m_values.assign(chain.Names.size(), {});
    } else if (chain.Names != m_series.Names) {
        throw EInOutError("Invalid input in \"" + chain.FileName + "\", line 2: expected the parameters of \"" +
                              m_firstChain + "\" in the same places.",
                          106);
    }
    // A percent of 50 is passed as the fraction 0.5; only rows whose line number is at least
    // keepFrom go into the histograms, while trace plots show every sample.
    const int keepFrom = FirstKeptLine(chain.LineCount, m_request.percent / 100.0);
    for (size_t j = 0; j < chain.Names.size(); ++j) {
        const std::vector<double>& samples = chain.Samples[j];
        if (m_request.histogram) {
            std::vector<double>& values = m_values[j];
            // Samples are paired with their line numbers by index, stopping at the shorter list.
            for (size_t k = 0; k < samples.size() && k < chain.RowLines.size(); ++k)
                if (chain.RowLines[k] >= keepFrom) values.push_back(samples[k]);
            continue;
        }
        // Trace mode: one line per chain and parameter, titled by the chain's file name and
        // inactive until that parameter is selected; its handle is filed under the parameter name.
        ChartSeries& s = AddLine(m_chart, Text(chain.FileName));
        s.active = false;
        s.setData({chain.Iterations.begin(), chain.Iterations.begin() + std::ptrdiff_t(samples.size())}, samples);
        m_series.ByName[chain.Names[j]].push_back(m_chart.handleOf(s));
    }
}

void TMcmcParChartBuilder::Finish()
{
    // In trace mode AddChain has already built every series.
    if (!m_request.histogram) return;
    ChartUpdate update(m_chart);
    for (size_t j = 0; j < m_values.size(); ++j) {
        const std::string& name = m_series.Names[j];
        m_series.ByName[name].push_back(
            m_chart.handleOf(AddHistogram(m_chart, Text(name), m_values[j], m_request.bins)));
        // Swapping with an empty vector releases the pooled samples' memory once their histogram
        // exists.
        std::vector<double>().swap(m_values[j]);
    }
}

void SelectMcmcParameter(ChartModel& chart, const TSamplingSeries& series, const std::string& name, bool histogram)
{
    ChartUpdate update(chart);
    std::vector<const ChartSeries*> shown;
    // A series is active only when its key equals name, so an empty or unknown name hides them
    // all; handles the chart no longer finds are passed over.
    for (const auto& [key, list] : series.ByName)
        for (SeriesHandle handle : list)
            if (ChartSeries* s = chart.find(handle)) {
                s->active = key == name;
                if (s->active) shown.push_back(s);
            }
    chart.legend().visible = !histogram;
    // One entry per chain, also when there is only one chain (the automatic
    // style would list a lone series' values).
    chart.legend().style = histogram ? LegendStyle::Auto : LegendStyle::Series;
    ChartAxis& left = chart.leftAxis();
    if (histogram) {
        SetAxisTitles(chart, "Posterior Density", Text(name));
        left.setAutomatic();
        return;
    }
    SetAxisTitles(chart, Text(name), "Iteration");
    // A chain that starts far off would squeeze the rest: the axis ends a
    // little above the largest sample of the later four fifths.
    double all = -std::numeric_limits<double>::infinity(), late = all;
    for (const ChartSeries* s : shown) {
        const std::vector<double>& y = s->yValues();
        for (size_t k = 0; k < y.size(); ++k) {
            all = std::max(all, y[k]);
            if (k >= y.size() / 5) late = std::max(late, y[k]);
        }
    }
    // With no shown series, or no positive later sample, the axis scales itself, so the fixed
    // lower bound of 0 is used only for positive data.
    if (late > 0)
        left.setMinMax(0, std::min(1.5 * late, all));
    else
        left.setAutomatic();
}

// Predictions are matched by name across chains: a new name is appended with an empty list, a
// known one gets this chain's values appended, so Names and Values stay parallel. Names beyond the
// chain's Values are skipped.
void TMcmcPredData::Add(const TMcmcPredChain& chain)
{
    for (size_t j = 0; j < chain.Names.size() && j < chain.Values.size(); ++j) {
        auto it = std::find(Names.begin(), Names.end(), chain.Names[j]);
        size_t at = size_t(it - Names.begin());
        if (it == Names.end()) {
            Names.push_back(chain.Names[j]);
            Values.emplace_back();
            at = Names.size() - 1;
        }
        Values[at].insert(Values[at].end(), chain.Values[j].begin(), chain.Values[j].end());
    }
}

// Takes the values at rank m·n and n·(1 − m) with m = (1 − level) / 2, rounded and clamped to
// 0..n−1. Example: n = 100, level 0.95 gives m = 0.025; ranks 2.5 and 97.5 round to 2 and 98, so
// the limits are sorted[2] and sorted[98]. Empty input gives {0, 0}.
std::pair<double, double> CredibleInterval(const std::vector<double>& sorted, double level)
{
    if (sorted.empty()) return {0, 0};
    const double n = double(sorted.size());
    const double m = (1 - level) / 2;
    const auto index = [&](double at) {
        const double i = std::nearbyint(at);  // halves to even
        return size_t(std::clamp(i, 0.0, n - 1));
    };
    return {sorted[index(m * n)], sorted[index(n * (1 - m))]};
}

TDrawResult BuildMcmcPredChart(ChartModel& chart, const TMcmcPredData& data, const TMcmcPredRequest& request,
                               TSamplingSeries& series)
{
    ChartUpdate update(chart);
    series.Clear();
    series.Names = data.Names;
    chart.legend().visible = false;
    // Histogram view: one inactive histogram per prediction, filed by name for
    // SelectMcmcPrediction.
    if (!request.probability) {
        SetAxisTitles(chart, "Posterior Density", QString());
        for (size_t j = 0; j < data.Names.size(); ++j)
            series.ByName[data.Names[j]].push_back(
                chart.handleOf(AddHistogram(chart, Text(data.Names[j]), data.Values[j], request.bins)));
        return {};
    }
    SetAxisTitles(chart, QStringLiteral("%1 Bayesian intervals").arg(request.levelText), "Prediction");
    chart.bottomAxis().labelStyle = AxisLabelStyle::Text;
    // Probability view: a single range series with one text category per prediction. Nothing is
    // filed in series, so SelectMcmcPrediction changes nothing in this view.
    auto& range = chart.addSeries<TRangeSeries>();
    range.title = QStringLiteral("Parameter Range");
    range.markerStyle = MarkerStyle::Circle;
    range.ShowRange = true;
    range.ShowConfidenceIntervals = true;
    for (size_t j = 0; j < data.Names.size(); ++j) {
        std::vector<double> sorted = data.Values[j];
        // A prediction with no values gets no category, so there can be fewer categories than
        // names.
        if (sorted.empty()) continue;
        std::sort(sorted.begin(), sorted.end());
        double sum = 0;
        for (double v : sorted) sum += v;
        const auto [lower, upper] = CredibleInterval(sorted, request.level);
        // The values are passed in the order mean, upper limit, lower limit, maximum, minimum.
        range.AddRange(Text(data.Names[j]), range.color, sum / double(sorted.size()), upper, lower, sorted.back(),
                       sorted.front(), Qt::black, QColor(192, 192, 192));
    }
    // Half a category of room on both sides, so the outer intervals and names show whole.
    if (range.count() > 0) chart.bottomAxis().setMinMax(-0.5, range.count() - 0.5);
    return {};
}

void SelectMcmcPrediction(ChartModel& chart, const TSamplingSeries& series, const std::string& name)
{
    ChartUpdate update(chart);
    bool any = false;
    for (const auto& [key, list] : series.ByName)
        for (SeriesHandle handle : list)
            if (ChartSeries* s = chart.find(handle); s && s->kind() == SeriesKind::Histogram) {
                s->active = key == name;
                any = true;
            }
    if (any) chart.bottomAxis().title = Text(name).toUpper();
}

TDrawResult BuildSvdChart(ChartModel& chart, const TSvdBlock& block, bool vectors)
{
    TDrawResult result;
    ChartUpdate update(chart);
    chart.bottomAxis().increment = 1;  // vectors are numbered 1, 2, ...
    if (!vectors) {
        SetAxisTitles(chart, "Value Relative to Largest", "Singular Value");
        chart.legend().visible = false;
        ChartAxis& left = chart.leftAxis();
        left.logarithmic = true;
        ChartSeries& line = AddLine(chart, QStringLiteral("Singular value relative to largest"));
        // smallest keeps the least ratio above 0 and below 2; 0 means none was found.
        double smallest = 0;
        for (size_t i = 0; i < block.Ratios.size(); ++i) {
            const double r = block.Ratios[i];
            line.addXY(double(i + 1), r);
            if (r > 0 && r < 2 && (smallest == 0 || r < smallest)) smallest = r;
        }
        if (smallest > 0) {
            // Example: smallest 0.00042 gives e = −4, the format "#,##0.####" and an axis from
            // 0.0001 to 1; smallest 0.05 gives e = −2 and three decimal places.
            const int e = int(std::floor(std::log10(smallest)));
            // Powers below 0.001 keep their digits, so they are shown in
            // exponent form instead of as 0.
            left.valueFormat = QStringLiteral("#,##0.") + QString(std::max(3, -e), QLatin1Char('#'));
            left.setMinMax(std::pow(10.0, e), 1);
            // One label per decade from 10^e upward: with e = −4 the labels are 0.0001, 0.001,
            // 0.01, 0.1 and 1, and the call for index 5 returns false because 10^0 was already
            // reached.
            left.onNextLabel = [e](int index, double& value) {
                if (index > 0 && std::pow(10.0, e + index - 1) >= 0.999) return false;
                value = std::pow(10.0, e + index);
                return true;
            };
        } else {
            // Without a usable ratio the log axis scales itself.
            left.setAutomatic();
        }
        return result;
    }
    // Only the vectors view sets explanation in the result.
    result.explanation = true;
    // Grouped per parameter, one signed bar per vector side by side: stacked,
    // components of opposite signs hid one another.
    SetAxisTitles(chart, "Process model parameter contribution\nto each SVD parameter", "Parameter");
    chart.legend().visible = true;
    chart.legend().style = LegendStyle::Series;
    // The bar series count is the larger of the label count and the longest row, so no value is
    // dropped; a vector without a label becomes "VECTOR n".
    size_t columns = block.VectorLabels.size();
    for (const TSvdBlock::Row& row : block.Rows) columns = std::max(columns, row.Values.size());
    for (size_t v = 0; v < columns; ++v) {
        ChartSeries& bars = chart.addSeries(SeriesKind::Bar);
        bars.title =
            v < block.VectorLabels.size() ? Text(block.VectorLabels[v]) : QStringLiteral("VECTOR %1").arg(v + 1);
        bars.multiBar = BarMultiple::Side;
        bars.marksVisible = false;
        for (size_t p = 0; p < block.Rows.size(); ++p) {
            const TSvdBlock::Row& row = block.Rows[p];
            // Parameter p sits at x = p + 1 with its name as label; a row short of values gets 0
            // for the missing ones.
            bars.addXY(double(p + 1), v < row.Values.size() ? row.Values[v] : 0.0, Text(row.Name));
        }
    }
    return result;
}

}  // namespace quillon
