/*
 * Turns rows already read from the sensitivity and influence files into bar series on a
 * ChartModel, one builder per chart kind. Each builder titles the axes and puts item names as
 * vertical text labels on the bottom axis. Most builders then sort a copy of the input largest
 * first and pass each item through TItemSelection, so only the first or last N in that plotting
 * order become bars; the caller's vectors are never reordered. Each builder returns a TDrawResult
 * whose explanation flag and status text the caller applies to the window.
 */
#include "calibration/SensitivityCharting.h"

#include <algorithm>
#include <cmath>

#include "chart/ChartStyles.h"
#include "common/NumberText.h"

namespace quillon {

namespace {

QString Text(const std::string& s)
{
    return QString::fromStdString(s);
}

// Bars get no value marks, and the caller decides whether the series appears in the legend.
ChartSeries& AddBars(ChartModel& chart, const QString& title, const QColor& color, bool inLegend)
{
    ChartSeries& s = chart.addSeries(SeriesKind::Bar);
    s.title = title;
    s.color = color;
    s.showInLegend = inLegend;
    s.marksVisible = false;
    return s;
}

void NamesAlongTheBottom(ChartModel& chart)
{
    chart.bottomAxis().labelStyle = AxisLabelStyle::Text;
    chart.bottomAxis().labelAngle = 90;
}

// Orders by absolute value, so a large negative value ranks with a large positive one; the stable
// sort keeps file order among equal magnitudes.
template <class T, class Key>
void SortLargestFirst(std::vector<T>& items, Key key)
{
    std::stable_sort(items.begin(), items.end(),
                     [&](const T& a, const T& b) { return std::fabs(key(a)) > std::fabs(key(b)); });
}

}  // namespace

// Example: with count 10 and n 3, mode 1 plots items 0 to 2 and mode 2 plots items 7 to 9. Any
// other mode plots everything, and so does an n larger than count.
bool TItemSelection::Selected(int i, int count) const
{
    switch (mode) {
        case 1:
            return i < n;
        case 2:
            return i >= count - n;
        default:
            return true;
    }
}

TDrawResult BuildScChart(ChartModel& chart, const TScData& data, const TScRequest& request)
{
    TDrawResult result;
    ChartUpdate update(chart);
    SetAxisTitles(chart,
                  request.ratioToLargest ? QStringLiteral("Ratio to largest css")
                                         : QStringLiteral("PARAMETER IMPORTANCE TO OBSERVATIONS,\nBASED ON CSS"),
                  "PARAMETER NAME");
    NamesAlongTheBottom(chart);
    std::vector<TBarValue> block1 = data.Block1, block2 = data.Block2;
    for (std::vector<TBarValue>* block : {&block1, &block2}) {
        if (!request.ratioToLargest || block->empty()) continue;
        // The divisor is the largest signed value, not the largest magnitude: values 2, 8, 4
        // become 0.25, 1, 0.5. When the largest value is zero the block is left unscaled, which
        // avoids a division by zero.
        double largest = block->front().Value;
        for (const TBarValue& v : *block) largest = std::max(largest, v.Value);
        if (largest != 0)
            for (TBarValue& v : *block) v.Value /= largest;
    }
    // Only the first block is sorted; bars of the second block are matched to it by name below, so
    // they follow the same order.
    if (request.largestFirst) SortLargestFirst(block1, [](const TBarValue& v) { return v.Value; });
    const bool two = !block2.empty();
    ChartSeries& first = AddBars(chart, two ? QStringLiteral("css - obs") : QStringLiteral("css"),
                                 two ? QColor(255, 0, 0) : QColor(255, 255, 0), two);
    ChartSeries* second = two ? &AddBars(chart, QStringLiteral("css - obs+prior"), QColor(0, 0, 255), true) : nullptr;
    for (int i = 0; i < int(block1.size()); ++i) {
        if (!request.items.Selected(i, int(block1.size()))) continue;
        const TBarValue& v = block1[size_t(i)];
        first.add(v.Value, Text(v.Name));
        // Every second-block entry with the same name as the plotted item is added, so a name that
        // appears only in the second block is never drawn.
        if (second)
            for (const TBarValue& w : block2)
                if (w.Name == v.Name) second->add(w.Value, Text(w.Name));
    }
    result.explanation = two;
    chart.legend().visible = two;
    return result;
}

TDrawResult BuildSoChart(ChartModel& chart, const std::vector<TSoRecord>& input, const TSoRequest& request)
{
    TDrawResult result;
    result.explanation = true;
    ChartUpdate update(chart);
    SetAxisTitles(chart, "Observation Dominance,\nBased on Leverage", "Observation or Prior Name");
    NamesAlongTheBottom(chart);
    chart.leftAxis().labelSize = 24;
    chart.leftAxis().automatic = false;
    chart.leftAxis().automaticMinimum = true;
    chart.leftAxis().automaticMaximum = false;
    chart.leftAxis().setMaximum(1);
    chart.legend().visible = true;
    ChartSeries& bars = AddBars(chart, QStringLiteral("Leverage"), QColor(255, 255, 0), false);
    bars.multiBar = BarMultiple::Stacked;
    bars.colorEachPoint = true;
    // One empty series per group only names its colour in the legend.
    std::vector<QString> labels;
    for (const TSoRecord& r : input) {
        // Starts at 1 so a plot symbol that TryStrToInt doesn't convert still gets a colour.
        int symbol = 1;
        TryStrToInt(r.PlotSymbol, symbol);
        const auto group = request.groups.find(r.PlotSymbol);
        // The group name from the "._gm" map labels the legend key, and the raw plot symbol text
        // is used when there is no group. Labels already seen are skipped, so each distinct label
        // gets exactly one key.
        const QString label = group == request.groups.end() ? Text(r.PlotSymbol) : Text(group->second.GroupName);
        if (std::find(labels.begin(), labels.end(), label) != labels.end()) continue;
        labels.push_back(label);
        ChartSeries& key = AddBars(chart, label, PlotSymbolColor(symbol), true);
        key.multiBar = BarMultiple::Stacked;
    }
    std::vector<TSoRecord> records = input;
    // Sorted by signed value, unlike the absolute-value ordering used by the other charts.
    if (request.largestFirst)
        std::stable_sort(records.begin(), records.end(),
                         [](const TSoRecord& a, const TSoRecord& b) { return a.Value > b.Value; });
    for (int i = 0; i < int(records.size()); ++i) {
        if (!request.items.Selected(i, int(records.size()))) continue;
        int symbol = 1;
        TryStrToInt(records[size_t(i)].PlotSymbol, symbol);
        bars.add(records[size_t(i)].Value, Text(records[size_t(i)].Name), PlotSymbolColor(symbol));
    }
    return result;
}

TDrawResult BuildRcChart(ChartModel& chart, const std::vector<TRcRecord>& input, const TRcRequest& request)
{
    TDrawResult result;
    ChartUpdate update(chart);
    SetAxisTitles(chart, "COOK'S D", "Observation name");
    NamesAlongTheBottom(chart);
    chart.legend().visible = false;
    ChartSeries& bars = AddBars(chart, QStringLiteral("Cook's D"), QColor(255, 255, 0), false);
    bars.colorEachPoint = true;
    std::vector<TRcRecord> records = input;
    if (request.largestFirst) SortLargestFirst(records, [](const TRcRecord& r) { return r.Value; });
    for (int i = 0; i < int(records.size()); ++i) {
        if (!request.items.Selected(i, int(records.size()))) continue;
        const TRcRecord& r = records[size_t(i)];
        // Plot symbols map onto 19 series colours: symbol 1 gives index 0, symbol 0 gives 18 and
        // symbol -5 gives 13. The double modulo folds anything still negative, so symbol -30 gives
        // 7.
        int index = r.PlotSymbol - 1;
        if (index < 0) index = r.PlotSymbol + 18;
        bars.add(r.Value, Text(r.Name), SeriesColor(((index % 19) + 19) % 19));
    }
    // The reference line needs a positive count of observations plus prior, and at least one bar
    // to span. Example: 40 observations and 10 prior give y = 4 / 50 = 0.08, drawn from x 0 to the
    // last bar.
    if (request.counts && request.counts->Observations + request.counts->Prior > 0 && bars.count() > 0) {
        const double y = 4.0 / (request.counts->Observations + request.counts->Prior);
        ChartSeries& line = chart.addSeries(SeriesKind::Line);
        line.title = QStringLiteral("Reference Line");
        line.color = Qt::black;
        line.markerVisible = false;
        line.showInLegend = false;
        line.addXY(0, y);
        line.addXY(bars.count() - 1, y);
    }
    return result;
}

TDrawResult BuildPccChart(ChartModel& chart, const std::vector<TPccRecord>& records, bool none)
{
    TDrawResult result;
    result.explanation = true;
    ChartUpdate update(chart);
    SetAxisTitles(chart, "Parameter Interdependence,\n Based on PCC", "Parameter Pair");
    NamesAlongTheBottom(chart);
    ChartSeries& positive = AddBars(chart, QStringLiteral("Positive Values"), QColor(255, 0, 0), true);
    ChartSeries& negative = AddBars(chart, QStringLiteral("Negative Values"), QColor(0, 0, 255), true);
    positive.multiBar = negative.multiBar = BarMultiple::Stacked;
    positive.colorEachPoint = true;
    // Every pair goes into the positive series as a magnitude and is coloured red or blue by the
    // sign of its correlation; a zero correlation gets the negative colour.
    for (const TPccRecord& r : records)
        positive.add(std::fabs(r.Correlation), Text(r.Parameter1) + "\r" + Text(r.Parameter2),
                     r.Correlation > 0 ? QColor(255, 0, 0) : QColor(0, 0, 255));
    ChartAxis& left = chart.leftAxis();
    // The left axis is fixed to 0.85 through 1 in steps of 0.05, so smaller magnitudes lie below
    // the visible range.
    left.setMinMax(0.85, 1);
    left.increment = 0.05;
    // This status is set only when the reader reported none and no records came back.
    if (none && records.empty())
        result.status = QStringLiteral("No parameter correlations above the limit were listed.");
    return result;
}

}  // namespace quillon
