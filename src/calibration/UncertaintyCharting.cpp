/*
 * Builds interval charts on a ChartModel from rows already read. BuildLinpChart adds one
 * TRangeSeries point per linear row, optionally divided by the predicted value, with a black
 * reference line at 1; LinpRangeSeries finds that series again afterwards. BuildNonLinearChart
 * splits one chart between two axes. The left axis holds the intervals, coloured blue, red or
 * orange by their checks; the right axis holds the upper and lower deviations from the goal as two
 * line series placed at the same x positions as the intervals. Both functions open a ChartUpdate
 * before changing the chart.
 */
#include "calibration/UncertaintyCharting.h"

#include <algorithm>
#include <cmath>

#include "chart/RangeSeries.h"
#include "common/TextUtil.h"

namespace quillon {

namespace {

QString Text(const std::string& s)
{
    return QString::fromStdString(s);
}

// Case-insensitive membership test on names.
bool Listed(const std::vector<std::string>& names, const std::string& name)
{
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return EqualsNoCase(n, name); });
}

void NamesAlongTheBottom(ChartModel& chart)
{
    chart.bottomAxis().labelStyle = AxisLabelStyle::Text;
    chart.bottomAxis().labelAngle = 90;
}

}  // namespace

QColor IntervalBlue()
{
    return QColor(0, 0, 255);
}

QColor IntervalRed()
{
    return QColor(255, 0, 0);
}

QColor IntervalOrange()
{
    return QColor(255, 192, 0);
}

TDrawResult BuildLinpChart(ChartModel& chart, const std::vector<TLinpRow>& rows, const TLinpRequest& request)
{
    TDrawResult result;
    const ChartUpdate update(chart);
    SetAxisTitles(
        chart,
        request.scale ? QStringLiteral("95% Intervals Scaled by Predicted Values") : QStringLiteral("95% Intervals"),
        QStringLiteral("Prediction"));
    NamesAlongTheBottom(chart);
    chart.legend().visible = false;
    auto& range = chart.addSeries<TRangeSeries>();
    range.title = QStringLiteral("Parameter Range");
    range.markerStyle = MarkerStyle::Circle;
    range.color = QColor(255, 0, 0);
    range.showInLegend = false;
    ChartSeries* lineAt1 = nullptr;
    if (request.scale) {
        lineAt1 = &chart.addSeries(SeriesKind::Line);
        lineAt1->title = QStringLiteral("LineAt1");
        lineAt1->color = Qt::black;
        lineAt1->markerVisible = false;
        lineAt1->showInLegend = false;
    }
    for (const TLinpRow& row : rows) {
        // Rows whose plot symbol is hidden are skipped entirely, so they take no position on the
        // bottom axis.
        if (request.hiddenSymbols.count(row.PlotSymbol)) continue;
        double mean = row.Predicted;
        double high = row.Predicted + row.StandardDeviation;
        double low = row.Predicted - row.StandardDeviation;
        double upper = row.Upper, lower = row.Lower;
        // Scaling divides by the predicted value and puts the mean at 1. A negative prediction
        // reverses the order of each pair, hence the swaps. Example: predicted -2 with standard
        // deviation 1 gives high -1 and low -3; these become 0.5 and 1.5 and are swapped to high
        // 1.5, low 0.5. A zero prediction is left unscaled.
        if (request.scale && row.Predicted != 0) {
            high /= row.Predicted;
            low /= row.Predicted;
            upper /= row.Predicted;
            lower /= row.Predicted;
            if (high < low) std::swap(high, low);
            if (upper < lower) std::swap(upper, lower);
            mean = 1;
        }
        range.AddRange(Text(row.Name), range.color, mean, upper, lower, high, low, Qt::black, QColor(192, 192, 192));
        // Uses the index of the point just added, so the line at 1 shares x positions with the
        // ranges.
        if (lineAt1) lineAt1->addXY(range.count() - 1, 1);
    }
    // Set after all points are added; they only switch the drawing of the bars and intervals, not
    // which points exist.
    range.ShowRange = request.showStandardDeviation;
    range.ShowConfidenceIntervals = request.showIntervals;
    return result;
}

// Returns the first series of Range kind; the dynamic_cast yields null if that series is not a
// TRangeSeries.
TRangeSeries* LinpRangeSeries(ChartModel& chart)
{
    for (int i = 0; i < chart.seriesCount(); ++i)
        if (chart.series(i).kind() == SeriesKind::Range) return dynamic_cast<TRangeSeries*>(&chart.series(i));
    return nullptr;
}

TNonLinearResult BuildNonLinearChart(ChartModel& chart, const TNonLinearData& data, const TNonLinearRequest& request)
{
    TNonLinearResult result;
    result.explanation = true;
    const ChartUpdate update(chart);
    ChartLegend& legend = chart.legend();
    legend.visible = true;
    legend.alignment = LegendAlignment::Bottom;
    NamesAlongTheBottom(chart);
    ChartAxis& left = chart.leftAxis();
    ChartAxis& right = chart.rightAxis();
    // The left axis spans positions 30 to 100 and the right axis 0 to 30, so intervals and
    // deviations are drawn in separate bands.
    left.startPosition = 30;
    left.endPosition = 100;
    right.startPosition = 0;
    right.endPosition = 30;
    right.valueFormat = QStringLiteral("#,##0.###%  ");
    // Two lines: along the right axis's short span one line ran off the chart.
    right.title = QStringLiteral("Deviation\nfrom Goal").toUpper();
    QString bottom = QStringLiteral("Prediction or Parameter");
    // The narrower bottom titles apply only to confidence intervals filtered to parameters or to
    // predictions; prediction intervals and "Both" keep the joint title.
    if (!request.predictionIntervals && request.whatToPlot == 0) bottom = QStringLiteral("Parameter");
    if (!request.predictionIntervals && request.whatToPlot == 1) bottom = QStringLiteral("Prediction");
    SetAxisTitles(chart, QStringLiteral("Nonlinear Confidence Intervals"), bottom);

    auto& range = chart.addSeries<TRangeSeries>();
    range.title = QStringLiteral("Predicted Value");
    range.colorEachPoint = true;
    range.markerStyle = MarkerStyle::Circle;
    range.color = IntervalBlue();
    ChartSeries* deviations[2];
    const char* titles[2] = {"Deviation Upper Interval", "Deviation Lower Interval"};
    const QColor colours[2] = {QColor(255, 0, 255), QColor(0, 128, 0)};
    const MarkerStyle styles[2] = {MarkerStyle::Triangle, MarkerStyle::DownTriangle};
    for (int i = 0; i < 2; ++i) {
        ChartSeries& s = chart.addSeries(SeriesKind::Line);
        s.title = QString::fromLatin1(titles[i]);
        s.color = colours[i];
        s.verticalAxis = VerticalAxis::Right;
        s.markerVisible = true;
        s.markerStyle = styles[i];
        s.markerHorizSize = s.markerVertSize = 3;
        deviations[i] = &s;
    }

    for (const TNonLinConfInt& r : data.Records) {
        QColor colour = IntervalBlue();
        // Lying outside the limits (red) takes precedence over failing to converge (orange); each
        // case also sets its warning flag.
        if (r.Value < r.Lower || r.Value > r.Upper) {
            colour = IntervalRed();
            result.redWarning = true;
        } else if (!r.Converged) {
            colour = IntervalOrange();
            result.orangeWarning = true;
        }
        double mean = r.Value, upper = r.Upper, lower = r.Lower;
        // Scaling divides both limits by the value and puts the mean at 1; a zero value is left
        // unscaled.
        if (request.scale && r.Value != 0) {
            upper /= r.Value;
            lower /= r.Value;
            mean = 1;
        }
        // Taken over every record, including those filtered out below, so the right axis keeps the
        // same range whatever is filtered.
        result.largestDeviation =
            std::max({result.largestDeviation, std::fabs(r.DeviationUpper), std::fabs(r.DeviationLower)});
        bool keep = true;
        if (!request.predictionIntervals && request.whatToPlot == 0) keep = Listed(request.parameters, r.Name);
        if (!request.predictionIntervals && request.whatToPlot == 1) keep = Listed(request.predictions, r.Name);
        if (!keep) continue;
        // AddInterval returns the x position of the new point, which is reused so that the
        // deviation markers line up with their interval.
        const int at = range.AddInterval(Text(r.Name), colour, mean, upper, lower, colour, colour);
        deviations[0]->addXY(at, r.DeviationUpper, Text(r.Name));
        deviations[1]->addXY(at, r.DeviationLower, Text(r.Name));
    }

    if (!data.Records.empty()) {
        const double d = result.largestDeviation;
        // The right axis is made symmetric with a 10% margin: a largest deviation of 0.2 gives
        // -0.22 to 0.22. When every deviation is zero, the axis range is left as it was.
        if (d > 0) right.setMinMax(-1.1 * d, 1.1 * d);
        const QString kind = data.LastSimultaneous ? QStringLiteral("Simultaneous") : QStringLiteral("Individual");
        const QString what = request.predictionIntervals ? QStringLiteral("Prediction") : QStringLiteral("Confidence");
        // The left title changes only when there are records, and LastSimultaneous picks
        // "Simultaneous" or "Individual".
        left.title = QStringLiteral("Nonlinear %1\n%2 Intervals").arg(kind, what).toUpper();
    }
    return result;
}

}  // namespace quillon
