/*
 * Turns importance tables (rows named by parameter or observation, one value per column) into bar
 * charts. The kind helpers map a file kind to its axis titles and choice captions.
 * BuildImportanceChart draws either one bar per row at the mean of its values, or one side-by-side
 * bar series per column sharing the row categories. In both cases rows are ordered by absolute
 * size when largestFirst is set, then kept only where request.items accepts their position in that
 * order. With a logarithmic left axis, every drawn value is its absolute value.
 */
#include "calibration/ImportanceCharting.h"

#include <algorithm>
#include <cmath>

#include "calibration/reading/FileKinds.h"
#include "calibration/reading/ModelFitReaders.h"

namespace quillon {

namespace {

// Keeps each label with its value so that sorting and selection move them together.
struct TBar {
    QString Label;
    double Value = 0;
};

void SortAndSelect(std::vector<TBar>& bars, const TImportanceRequest& request)
{
    // The stable sort keeps file order among equal magnitudes. Example: values 3, -5, 1 sort to
    // -5, 3, 1.
    if (request.largestFirst)
        std::stable_sort(bars.begin(), bars.end(),
                         [](const TBar& a, const TBar& b) { return std::fabs(a.Value) > std::fabs(b.Value); });
    std::vector<TBar> kept;
    const int n = int(bars.size());
    for (int i = 0; i < n; ++i)
        if (request.items.Selected(i, n)) kept.push_back(bars[size_t(i)]);
    bars = std::move(kept);
}

}  // namespace

bool IsImportanceKind(int kind)
{
    switch (kind) {
        case fkPpr:
        case fkOpr:
        case fkPprAbschg:
        case fkPpa:
        case fkPpaAbschg:
        case fkOprAbschg:
        case fkOpa:
        case fkOpaAbschg:
            return true;
        default:
            return false;
    }
}

bool AlwaysSeparateSeries(int kind)
{
    // BuildImportanceChart ORs this with request.separate, so for these two kinds the
    // separate-series choice has no effect.
    return kind == fkPpaAbschg || kind == fkOpaAbschg;
}

std::pair<QString, QString> ImportanceAxisTitles(int kind)
{
    switch (kind) {
        case fkPpr:
            return {"PPR Statistic", "Parameter Name"};
        case fkPprAbschg:
            return {"Change in Pred Std Dev", "Parameter Name"};
        case fkPpa:
            return {"PPA Statistic", "Parameter Name"};
        case fkPpaAbschg:
            return {"Change in Param Std Dev", "Parameter Name"};
        case fkOpr:
            return {"OPR Statistic", "Observation Name"};
        case fkOprAbschg:
            return {"Change in Pred Std Dev", "Observation Name"};
        case fkOpa:
            return {"OPA Statistic", "Observation Name"};
        case fkOpaAbschg:
            return {"Change in Param Std Dev", "Observation Name"};
        default:
            // Any other kind gets empty titles.
            return {};
    }
}

std::pair<QString, QString> ImportanceChoiceCaptions(int kind)
{
    const QString eachPrediction = QStringLiteral("Plot a separate series for each prediction");
    const QString eachParameter = QStringLiteral("Plot a separate series for each parameter");
    const QString sameUnits = QStringLiteral(" (only meaningful if all predictions have the same units)");
    switch (kind) {
        case fkOpr:
            return {"Plot average value for each observation", eachPrediction};
        case fkPprAbschg:
            return {"Plot average value for each parameter" + sameUnits, eachPrediction};
        case fkPpa:
        case fkPpaAbschg:
            return {"Plot average value for each parameter", eachParameter};
        case fkOprAbschg:
            return {"Plot average value for each observation" + sameUnits, eachPrediction};
        case fkOpa:
        case fkOpaAbschg:
            return {"Plot average value for each observation", eachParameter};
        case fkPpr:
        // fkPpr and any unknown kind share these captions.
        default:
            return {"Plot average value for each parameter", eachPrediction};
    }
}

TImportanceResult BuildImportanceChart(ChartModel& chart, const TImportanceData& data,
                                       const TImportanceRequest& request)
{
    TImportanceResult result;
    const ChartUpdate update(chart);
    const auto [left, bottom] = ImportanceAxisTitles(request.kind);
    SetAxisTitles(chart, left, bottom);
    chart.bottomAxis().labelStyle = AxisLabelStyle::Text;
    chart.bottomAxis().labelAngle = 90;
    chart.leftAxis().logarithmic = request.logarithmic;
    const bool separate = request.separate || AlwaysSeparateSeries(request.kind);
    // With a logarithmic axis, -0.4 is drawn as 0.4, since such an axis cannot show values at or
    // below zero; otherwise values pass through unchanged.
    auto magnitude = [&](double v) { return request.logarithmic ? std::fabs(v) : v; };

    if (separate) {
        // The series share their categories, so the rows take one order:
        // largest first by the largest absolute value of the row.
        std::vector<size_t> order(data.Rows.size());
        // Holds row indices so sorting does not move the data. Example: rows A {1, -4} and B {3,
        // 2} have largest magnitudes 4 and 3, so A comes first. A row with no values counts as 0.
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        if (request.largestFirst) {
            auto largest = [&](size_t i) {
                double m = 0;
                for (double v : data.Rows[i].Values) m = std::max(m, std::fabs(v));
                return m;
            };
            std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return largest(a) > largest(b); });
        }
        std::vector<size_t> kept;
        for (size_t i = 0; i < order.size(); ++i)
            if (request.items.Selected(int(i), int(order.size()))) kept.push_back(order[i]);
        // Only the separate-series path asks for an explanation; the mean path returns the default
        // result.
        result.explanation = true;
        for (size_t c = 0; c < data.Columns.size(); ++c) {
            ChartSeries& s = chart.addSeries(SeriesKind::Bar);
            s.title = QString::fromStdString(TitleCase(data.Columns[c]));
            s.marksVisible = false;
            s.multiBar = BarMultiple::Side;
            // Every column series adds the same kept rows in the same order, so bars of one row
            // line up under one category. at(c) throws if a row has fewer values than there are
            // columns.
            for (size_t i : kept)
                s.add(magnitude(data.Rows[i].Values.at(c)), QString::fromStdString(data.Rows[i].Name));
            result.columnSeries.push_back(&s);
        }
        return result;
    }

    // One bar per row at the mean of its values.
    ChartSeries& s = chart.addSeries(SeriesKind::Bar);
    s.title = QStringLiteral("Bar chart data");
    s.color = QColor(255, 255, 0);
    s.showInLegend = false;
    s.marksVisible = false;
    std::vector<TBar> bars;
    bars.reserve(data.Rows.size());
    for (const TImportanceRow& row : data.Rows) {
        double sum = 0;
        for (double v : row.Values) sum += v;
        // Example: values 2, 4, -3 give a sum of 3 and a mean of 1; an empty row gets 0.
        const double mean = row.Values.empty() ? 0.0 : sum / double(row.Values.size());
        bars.push_back({QString::fromStdString(row.Name), magnitude(mean)});
    }
    SortAndSelect(bars, request);
    for (const TBar& b : bars) s.add(b.Value, b.Label);
    // A single series needs no legend, and the series is already excluded from it.
    chart.legend().visible = false;
    return result;
}

}  // namespace quillon
