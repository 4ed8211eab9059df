/*
 * Builds the farm window's line series from a farm budget or demand-supply file and switches them
 * on and off from the window's check lists. FarmChartBuilder records each series it adds as a
 * handle together with its farm index, part and column. The visibility and aggregate passes look
 * each handle up in the chart again and skip any the user removed. A build clears the chart and
 * both ref lists first, so it must run before any visibility or aggregate pass on a file.
 * FarmSeriesTableText works from whichever series are active, not from the refs.
 */
#include "farm/FarmCharting.h"

#include <cmath>
#include <map>

#include "chart/ChartStyles.h"
#include "common/NumberText.h"
#include "common/TextUtil.h"
#include "farm/reading/FarmReaders.h"

namespace quillon {

namespace {

// Colour, symbol and line style cycles, each starting at its first entry.
class StyleCycle {
public:
    // Each series takes the current colour, symbol and line style, then all three cycles advance.
    // One StyleCycle serves a whole build, so the aggregate series continue the cycle where the
    // farm series stopped.
    void apply(ChartSeries& s)
    {
        s.color = SeriesColor(m_color);
        s.markerColor = s.color;
        s.markerStyle = m_symbol;
        s.lineStyle = m_line;
        s.markerVisible = true;
        NextColorIndex(m_color);
        NextSymbolStyle(m_symbol);
        NextLineStyle(m_line);
    }

private:
    int m_color = 0;
    MarkerStyle m_symbol = MarkerStyle::Rectangle;
    LineStyle m_line = LineStyle::Solid;
};

// "%0:s: Farm %1:d"
QString FarmTitle(const std::string& name, int farm)
{
    return QStringLiteral("%1: Farm %2").arg(QString::fromStdString(name)).arg(farm);
}

// Out-of-range indexes, including the -1 farm of an aggregate, count as unchecked rather than
// failing.
bool Checked(const std::vector<bool>& list, int index)
{
    return index >= 0 && index < int(list.size()) && list[std::size_t(index)];
}

}  // namespace

namespace {

bool StartsWith(const std::string& name, const char* prefix)
{
    // Only the name is upper-cased, so the prefix must be written in capitals. rfind from position
    // 0 matches only at the start, so "q-act" counts as a rate.
    return UpperCase(name).rfind(prefix, 0) == 0;
}

}  // namespace

FarmQuantity FarmColumnQuantity(const std::string& name)
{
    if (StartsWith(name, "Q-")) return FarmQuantity::Rate;
    if (StartsWith(name, "V-")) return FarmQuantity::Volume;
    return FarmQuantity::Other;
}

std::vector<bool> DefaultFarmColumns(const std::vector<std::string>& names, int kind)
{
    bool rates = false;
    for (const std::string& n : names) rates = rates || FarmColumnQuantity(n) == FarmQuantity::Rate;
    // Rates where the file has them, volumes only when it has no rates.
    auto kindOk = [&](const std::string& n) { return !rates || FarmColumnQuantity(n) == FarmQuantity::Rate; };
    std::vector<bool> ticked(names.size(), false);
    bool any = false;
    // Totals are looked for only in the In and Out lists; the In - Out and discrepancy lists go
    // straight to every column of the allowed quantity. Example, kind 0 with "Q-PREC", "Q-TOT-IN"
    // and "V-TOT-IN": rates exist, so only "Q-TOT-IN" is ticked. With "Q-PREC" and "V-TOT-IN"
    // alone, no allowed name holds "TOT", and the fallback ticks "Q-PREC".
    if (kind == 0 || kind == 1)
        for (std::size_t c = 0; c < names.size(); ++c)
            if (kindOk(names[c]) && UpperCase(names[c]).find("TOT") != std::string::npos) ticked[c] = any = true;
    if (!any)
        for (std::size_t c = 0; c < names.size(); ++c) ticked[c] = kindOk(names[c]);
    return ticked;
}

// Forgets the handles together with the series, so no later pass works on refs of a previous file.
void FarmChartBuilder::Clear(ChartModel& chart)
{
    chart.removeAllSeries();
    farmSeries.clear();
    aggregateSeries.clear();
}

void FarmChartBuilder::BuildBudget(ChartModel& chart, const TFarmBudgetFile& file)
{
    ChartUpdate update(chart);
    Clear(chart);
    StyleCycle style;
    // Series are added farm by farm, then kind 0-3, then column. Two farms with 3, 2, 1 and 1
    // columns give 14 farm series, followed by 7 aggregates.
    for (std::size_t f = 0; f < file.Farms.size(); ++f) {
        const TDetailedFarmBudget& farm = file.Farms[f];
        for (int k = 0; k < kFarmColumnKinds; ++k)
            for (std::size_t c = 0; c < file.Names[k].size(); ++c) {
                ChartSeries& s = chart.addSeries(SeriesKind::Line);
                // Tables: "Q-act: FARM-WELL-ID 101", "FLOW: SEG 3 RCH 2", or the
                // column alone when no column names the rows.
                s.title = !file.Table          ? FarmTitle(file.Names[k][c], farm.FarmNumber)
                          : farm.Label.empty() ? QString::fromStdString(file.Names[k][c])
                                               : QStringLiteral("%1: %2").arg(QString::fromStdString(file.Names[k][c]),
                                                                              QString::fromStdString(farm.Label));
                style.apply(s);
                std::vector<double> x, y;
                for (const TDetailedFarmBudgetItem& item : farm.Items) {
                    x.push_back(item.Time);
                    // An item with fewer values than the header has names gets kFarmMissing, which
                    // keeps x and y the same length.
                    y.push_back(c < item.Values[k].size() ? item.Values[k][c] : kFarmMissing);
                }
                s.setData(x, y);
                // Percentages stand against their own axis, not flat at zero
                // beside rates of thousands.
                if (k == 3 && !file.Table) s.verticalAxis = VerticalAxis::Right;
                // The ref stores the file's farm index and the column kind as `part`;
                // ApplyBudgetVisibility uses them to pick the farm and column check lists.
                farmSeries.push_back({chart.handleOf(s), int(f), k, int(c)});
            }
    }
    chart.rightAxis().title = QStringLiteral("PERCENT DISCREPANCY (%)");
    // Aggregates are made once per column, not per farm, and start empty and inactive.
    // ComputeAggregates fills them, and their -1 farm ties them to no single farm.
    for (int k = 0; k < kFarmColumnKinds; ++k)
        for (std::size_t c = 0; c < file.Names[k].size(); ++c) {
            ChartSeries& s = chart.addSeries(SeriesKind::Line);
            s.title = QStringLiteral("Aggregate %1").arg(QString::fromStdString(file.Names[k][c]));
            style.apply(s);
            if (k == 3 && !file.Table) s.verticalAxis = VerticalAxis::Right;
            s.active = false;
            aggregateSeries.push_back({chart.handleOf(s), -1, k, int(c)});
        }
}

void FarmChartBuilder::BuildDemandSupply(ChartModel& chart, const TFarmDemandSupplyFile& file,
                                         const QString& efficiencyCaption, const QString& flagCaption)
{
    ChartUpdate update(chart);
    Clear(chart);
    StyleCycle style;
    for (std::size_t f = 0; f < file.Farms.size(); ++f) {
        const TFarmSupplyDeficiency& farm = file.Farms[f];
        // `value` picks one number from an item, so every part shares the same series setup. The
        // part numbers 10-13 stay clear of the budget kinds 0-3.
        auto add = [&](const std::string& name, int part, int column, auto value) {
            ChartSeries& s = chart.addSeries(SeriesKind::Line);
            s.title = FarmTitle(name, farm.FarmNumber);
            style.apply(s);
            std::vector<double> x, y;
            for (const TFarmSupplyDeficiencyItem& item : farm.Items) {
                x.push_back(item.Time);
                y.push_back(value(item));
            }
            s.setData(x, y);
            // Fractions and flags stand against their own axis.
            if (part == fpEfficiency || part == fpFlag) s.verticalAxis = VerticalAxis::Right;
            farmSeries.push_back({chart.handleOf(s), int(f), part, column});
        };
        chart.rightAxis().title = QStringLiteral("EFFICIENCY OR DEFICIENCY FLAG");
        add(efficiencyCaption.toStdString(), fpEfficiency, 0, [](const auto& i) { return i.OnFarmEfficiency; });
        add(flagCaption.toStdString(), fpFlag, 0, [](const auto& i) { return i.DeficiencyFlag; });
        // Initial and final columns follow efficiency and flag, each keeping its column index so
        // the Initial and Final lists can match it. No aggregates are made here, so
        // aggregateSeries stays empty.
        for (std::size_t c = 0; c < file.InitialNames.size(); ++c)
            add(file.InitialNames[c], fpInitial, int(c),
                [c](const auto& i) { return c < i.InitialValues.size() ? i.InitialValues[c] : kFarmMissing; });
        for (std::size_t c = 0; c < file.FinalNames.size(); ++c)
            add(file.FinalNames[c], fpFinal, int(c),
                [c](const auto& i) { return c < i.FinalValues.size() ? i.FinalValues[c] : kFarmMissing; });
    }
}

void FarmChartBuilder::ComputeAggregates(ChartModel& chart, const TFarmBudgetFile& file, const std::vector<int>& farms,
                                         const std::vector<bool> (&columnChecked)[kFarmColumnKinds])
{
    // All aggregates are emptied and hidden first, so an empty farm selection leaves every one of
    // them empty and hidden.
    for (const FarmSeriesRef& ref : aggregateSeries)
        if (ChartSeries* s = chart.find(ref.series)) {
            s->clear();
            s->active = false;
        }
    if (farms.empty()) return;
    for (const FarmSeriesRef& ref : aggregateSeries) {
        ChartSeries* s = chart.find(ref.series);
        if (!s) continue;
        // FarmAggregatePoints gets the selected farm indexes with the aggregate's kind and column.
        // The series is replaced by the (time, value) pairs in the order they are returned.
        const auto points = FarmAggregatePoints(file, farms, FarmColumnKind(ref.part), ref.column);
        std::vector<double> x, y;
        for (const auto& [t, v] : points) {
            x.push_back(t);
            y.push_back(v);
        }
        s->setData(x, y);
        s->active = Checked(columnChecked[ref.part], ref.column) && !points.empty();
    }
}

void FarmChartBuilder::ApplyBudgetVisibility(ChartModel& chart, const std::vector<bool>& farmChecked,
                                             const std::vector<bool> (&columnChecked)[kFarmColumnKinds])
{
    for (const FarmSeriesRef& ref : farmSeries)
        if (ChartSeries* s = chart.find(ref.series))
            s->active = Checked(farmChecked, ref.farm) && Checked(columnChecked[ref.part], ref.column);
    for (const FarmSeriesRef& ref : aggregateSeries)
        if (ChartSeries* s = chart.find(ref.series))
            s->active = Checked(columnChecked[ref.part], ref.column) && s->count() > 0;
}

void FarmChartBuilder::ApplyDemandSupplyVisibility(ChartModel& chart, const std::vector<bool>& farmChecked,
                                                   bool efficiency, bool flag, const std::vector<bool>& initialChecked,
                                                   const std::vector<bool>& finalChecked)
{
    for (const FarmSeriesRef& ref : farmSeries) {
        ChartSeries* s = chart.find(ref.series);
        if (!s) continue;
        // Every series needs its farm checked; the part then adds its own box or list, and a part
        // outside 10-13 keeps the farm check alone.
        bool on = Checked(farmChecked, ref.farm);
        switch (ref.part) {
            case fpEfficiency:
                on = on && efficiency;
                break;
            case fpFlag:
                on = on && flag;
                break;
            case fpInitial:
                on = on && Checked(initialChecked, ref.column);
                break;
            case fpFinal:
                on = on && Checked(finalChecked, ref.column);
                break;
            default:
                break;
        }
        s->active = on;
    }
}

std::string FarmSeriesTableText(const ChartModel& chart)
{
    std::vector<const ChartSeries*> shown;
    for (int i = 0; i < chart.seriesCount(); ++i)
        if (chart.series(i).active) shown.push_back(&chart.series(i));
    // Each series' first value at each time.
    std::map<double, std::vector<double>> rows;
    // Rows are keyed by exact time in a sorted map, so times come out ascending. Example: series A
    // at times 1 and 2 and B at time 2 only give the rows "1, A1, blank" and "2, A2, B2". A second
    // value of one series at the same time is dropped.
    for (std::size_t s = 0; s < shown.size(); ++s)
        for (int p = 0; p < shown[s]->count(); ++p) {
            auto& row = rows[shown[s]->xValue(p)];
            // NaN marks a cell that no series has filled yet, and it is written as an empty field.
            if (row.empty()) row.assign(shown.size(), std::nan(""));
            if (std::isnan(row[s])) row[s] = shown[s]->yValue(p);
        }
    std::string out = "Time";
    for (const ChartSeries* s : shown) out += "\t" + s->title.toStdString();
    out += kLineEnd;
    for (const auto& [t, values] : rows) {
        out += FloatToStrG15(t);
        for (double v : values) out += "\t" + (std::isnan(v) ? std::string() : FloatToStrG15(v));
        out += kLineEnd;
    }
    return out;
}

}  // namespace quillon
