/*
 * Turns composite scaled sensitivities into stacked bar charts from data already read. GroupShares
 * first checks that every observation group lists the "._sc" parameters in the same order. It then
 * splits each parameter's css among the groups in proportion to the group's value times the square
 * root of its observation count, and BuildScgrpChart stacks one bar series per group over the
 * parameter names. BuildScSvdChart stacks one series per singular vector, drawing at most two
 * blocks, with the second in its own lighter stack group and matched by parameter name. Both open
 * a ChartUpdate on the chart before changing it and return a result with explanation set.
 */
#include "calibration/StackedSensitivityCharting.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

#include "calibration/reading/DataExchange.h"
#include "chart/ChartStyles.h"
#include "common/Errors.h"
#include "common/NumberText.h"
#include "common/TextUtil.h"

namespace quillon {

namespace {

QString Text(const std::string& s)
{
    return QString::fromStdString(s);
}

// Every bar series made here stacks with the others of the same stackGroup and hides its marks;
// group 0 is the default.
ChartSeries& AddStackedBars(ChartModel& chart, const QString& title, const QColor& color, int stackGroup = 0)
{
    ChartSeries& s = chart.addSeries(SeriesKind::Bar);
    s.title = title;
    s.color = color;
    s.marksVisible = false;
    s.multiBar = BarMultiple::Stacked;
    s.stackGroup = stackGroup;
    return s;
}

void StartStackedChart(ChartModel& chart, const QString& left, const QString& bottom)
{
    SetAxisTitles(chart, left, bottom);
    chart.bottomAxis().labelStyle = AxisLabelStyle::Text;
    chart.bottomAxis().labelAngle = 90;
    chart.legend().visible = true;
}

// Tries the exact key first, then the first key in map order that is equal ignoring case; null
// when neither matches.
const TGroupEntry* FindGroup(const std::map<std::string, TGroupEntry>& groups, const std::string& name)
{
    const auto it = groups.find(name);
    if (it != groups.end()) return &it->second;
    for (const auto& [key, entry] : groups)
        if (EqualsNoCase(key, name)) return &entry;
    return nullptr;
}

}  // namespace

std::vector<std::vector<double>> GroupShares(const std::vector<TBarValue>& css, const std::vector<TScGroup>& groups,
                                             const std::string& fileName)
{
    const size_t n = css.size();
    for (const TScGroup& g : groups) {
        // Walks to the longer of the two lists so that an extra or a missing parameter on either
        // side is reported; "no more parameters" stands for the side that ran out. Each group's
        // name is cut to ParameterNameLength before the case-insensitive compare, so the css name
        // must be no longer than that to match.
        for (size_t i = 0; i < std::max(n, g.Params.size()); ++i) {
            const std::string expected = i < n ? css[i].Name : std::string("no more parameters");
            const std::string found = i < g.Params.size() ? g.Params[i].Name : std::string("no more parameters");
            if (i >= n || i >= g.Params.size() || !EqualsNoCase(CutName(found, ParameterNameLength), expected))
                throw EInOutError("The parameters of group \"" + g.Name + "\" in \"" + fileName +
                                      "\" differ from those of the composite scaled sensitivities (\"._sc\"): "
                                      "parameter " +
                                      std::to_string(i + 1) + " should be \"" + expected + "\", found \"" + found +
                                      "\".",
                                  0);
        }
    }
    std::vector<std::vector<double>> shares(groups.size(), std::vector<double>(n, 0));
    std::vector<double> total(n, 0);
    for (size_t g = 0; g < groups.size(); ++g)
        for (size_t i = 0; i < n; ++i) {
            // Raw weight of group g for parameter i. Example: groups with values 2 and 1 and with
            // 4 and 1 observations weigh 4 and 1, total 5; with a css of 10 the shares become
            // 4*10/5 = 8 and 1*10/5 = 2.
            shares[g][i] = groups[g].Params[i].Value * std::sqrt(double(groups[g].Observations));
            total[i] += shares[g][i];
        }
    for (auto& row : shares)
        for (size_t i = 0; i < n; ++i) row[i] = total[i] == 0 ? 0 : row[i] * css[i].Value / total[i];
    return shares;
}

TDrawResult BuildScgrpChart(ChartModel& chart, const std::vector<TBarValue>& css, const std::vector<TScGroup>& groups,
                            const TScgrpRequest& request, const std::string& fileName)
{
    const std::vector<std::vector<double>> shares = GroupShares(css, groups, fileName);
    TDrawResult result;
    result.explanation = true;
    ChartUpdate update(chart);
    StartStackedChart(chart, "PARAMETER IMPORTANCE TO\nOBSERVATIONS, BASED ON CSS", "Parameter Names");
    chart.legend().inverted = true;
    std::vector<size_t> order(css.size());
    std::iota(order.begin(), order.end(), size_t(0));
    // bySize ranks parameters by absolute css, largest first, and stable_sort keeps file order
    // among equal magnitudes. It is built even when file order is asked for, because its first
    // entry gives the ratio divisor.
    std::vector<size_t> bySize = order;
    std::stable_sort(bySize.begin(), bySize.end(),
                     [&](size_t a, size_t b) { return std::fabs(css[a].Value) > std::fabs(css[b].Value); });
    if (request.largestFirst) order = bySize;
    double divisor = 1;
    // With ratio to largest, every bar is divided by the css of largest magnitude, sign included,
    // and the left axis is capped at 1. When that css is zero, the divisor stays 1 and the axis is
    // left alone.
    if (request.ratioToLargest && !bySize.empty() && css[bySize.front()].Value != 0) {
        divisor = css[bySize.front()].Value;
        chart.leftAxis().setMaximum(1);
    }
    for (size_t g = 0; g < groups.size(); ++g) {
        int index = int(g);
        // index starts at the group's position and is replaced by the group's "._gm" plot symbol
        // when an entry is found and the symbol converts.
        if (const TGroupEntry* entry = FindGroup(request.groups, groups[g].Name)) TryStrToInt(entry->PlotSymbol, index);
        // Symbol 0 takes colour 18. Any other index maps to (index - 1) mod 19, kept non-negative:
        // 1 gives 0, 19 gives 18, 20 gives 0 again, and -1 gives 17. The 64-bit cast keeps index -
        // 1 from overflowing.
        const QColor color = index == 0 ? SeriesColor(18) : SeriesColor(int(((std::int64_t(index) - 1) % 19 + 19) % 19));
        ChartSeries& bars = AddStackedBars(chart, Text(groups[g].Name), color);
        // Selection is tested by position in the plotted order, not by position in the file.
        for (size_t p = 0; p < order.size(); ++p)
            if (request.items.Selected(int(p), int(order.size())))
                bars.add(shares[g][order[p]] / divisor, Text(css[order[p]].Name));
    }
    return result;
}

TDrawResult BuildScSvdChart(ChartModel& chart, const std::vector<TCssSvdBlock>& blocks, const TScSvdRequest& request)
{
    TDrawResult result;
    result.explanation = true;
    ChartUpdate update(chart);
    StartStackedChart(chart, "Composite Scaled Sensitivity\nSingular Value Decomposition", "Parameter Names");
    if (blocks.empty()) return result;
    // Sorting and selection use the first block only. It is copied so that sorting leaves blocks
    // untouched, and shown points into this copy, so the copy must outlive the drawing loop.
    std::vector<TCssSvdRecord> first = blocks[0].Records;
    if (request.largestFirst)
        std::stable_sort(first.begin(), first.end(),
                         [](const TCssSvdRecord& a, const TCssSvdRecord& b) { return a.Css > b.Css; });
    std::vector<const TCssSvdRecord*> shown;
    for (size_t i = 0; i < first.size(); ++i)
        if (request.items.Selected(int(i), int(first.size()))) shown.push_back(&first[i]);
    // Takes component k of the record, or 0 when the record has fewer components. With ratio to
    // largest, the component is divided by the record's own css, and a zero css gives 0.
    auto value = [&](const TCssSvdRecord& r, int k) {
        const double v = k < int(r.Vectors.size()) ? r.Vectors[size_t(k)] : 0;
        if (!request.ratioToLargest) return v;
        return r.Css == 0 ? 0.0 : v / r.Css;
    };
    const bool two = blocks.size() > 1;
    // Only the first two blocks are drawn. The second gets "without prior", a lighter colour and
    // stack group 1, so its bars stack apart from the first block's.
    for (size_t b = 0; b < blocks.size() && b < 2; ++b) {
        for (int k = 0; k < blocks[b].VectorCount; ++k) {
            QString title = "Vector " + QString::number(k + 1);
            if (two) title += b == 0 ? QStringLiteral(", with prior") : QStringLiteral(", without prior");
            QColor color = SeriesColor(k % 19);
            if (b == 1) color = color.lighter(150);
            ChartSeries& bars = AddStackedBars(chart, title, color, int(b));
            for (const TCssSvdRecord* r : shown) {
                const TCssSvdRecord* match = r;
                // For the second block, each shown parameter is looked up by exact name, and the
                // last record with that name wins. A missing name adds a 0 bar, so both blocks
                // keep the same categories in the same order.
                if (b == 1) {
                    match = nullptr;
                    for (const TCssSvdRecord& other : blocks[1].Records)
                        if (other.Name == r->Name) match = &other;
                }
                bars.add(match ? value(*match, k) : 0, Text(r->Name));
            }
        }
    }
    return result;
}

}  // namespace quillon
