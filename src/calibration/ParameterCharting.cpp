/*
 * Turns parameter records into chart series: lines of each parameter over the estimation
 * iterations ("B" and "Pa") and a per-parameter chart ("Pc") of ranges, intervals, coefficients of
 * variation or value over standard deviation. Each builder holds a ChartUpdate for the whole
 * build, sets its axis titles and fills new series, then returns a TDrawResult. The iteration
 * charts can divide each value by that series' first value. The "Pc" chart passes every record
 * through ScaledPcRecord, which can express the bounds relative to the estimate and shrinks values
 * too large to draw.
 */
#include "calibration/ParameterCharting.h"

#include <algorithm>
#include <map>
#include <utility>

#include "calibration/CalibrationCharting.h"
#include "chart/ChartStyles.h"
#include "chart/RangeSeries.h"

namespace quillon {

namespace {

QString Text(const std::string& s)
{
    return QString::fromStdString(s);
}

// Shared setup of both iteration charts: numeric labels on the bottom axis and a visible legend.
void StartIterationChart(ChartModel& chart, bool divide)
{
    const auto [left, bottom] = IterationAxisTitles(divide);
    SetAxisTitles(chart, left, bottom);
    chart.bottomAxis().labelStyle = AxisLabelStyle::Value;
    chart.legend().visible = true;
}

// The reasonable-range bounds are clamped to ±SingleLimit before being divided by the estimate.
constexpr double SingleLimit = 3.4e38;
// Any value beyond ±DrawableLimit is divided by 4 in ScaledPcRecord.
constexpr double DrawableLimit = 4.25e306;

}  // namespace

std::pair<QString, QString> IterationAxisTitles(bool divide)
{
    // Only the left title changes with division, and it is upper-cased, e.g. "PARAMETER VALUE".
    return {(divide ? QStringLiteral("Parameter (Estimate/Starting)") : QStringLiteral("Parameter Value")).toUpper(),
            QStringLiteral("PARAMETER ESTIMATION ITERATION")};
}

// Values are grouped by Name, one series per name, created at the name's first record. X is the
// number of points already in that series, so a name's nth value sits at n − 1 wherever it falls
// in the input. A first value of 0 is stored as 1, so with values 0 then 5, division still plots 0
// and 5. Visibility is set from the first record only.
TDrawResult BuildBChart(ChartModel& chart, const std::vector<TBValue>& values, bool divide, bool showAll)
{
    TDrawResult result;
    result.explanation = true;
    ChartUpdate update(chart);
    StartIterationChart(chart, divide);
    TStyleCycle cycle;
    std::map<std::string, TFirstValueLineSeries*> byName;
    for (const TBValue& v : values) {
        TFirstValueLineSeries*& s = byName[v.Name];
        if (!s) {
            s = &chart.addSeries<TFirstValueLineSeries>();
            s->title = Text(v.Name);
            s->active = showAll || v.Shown;
            cycle.Apply(*s);
            s->FirstValue = v.Value == 0 ? 1 : v.Value;
        }
        s->addXY(double(s->count()), divide ? v.Value / s->FirstValue : v.Value);
    }
    return result;
}

// One series per parameter, with x taken from Iterations[i]. An empty Values leaves FirstValue
// untouched and adds no points.
TDrawResult BuildPaChart(ChartModel& chart, const std::vector<TPaParameter>& parameters, bool divide)
{
    TDrawResult result;
    result.explanation = true;
    ChartUpdate update(chart);
    StartIterationChart(chart, divide);
    TStyleCycle cycle;
    for (const TPaParameter& p : parameters) {
        auto& s = chart.addSeries<TFirstValueLineSeries>();
        s.title = Text(p.Name);
        cycle.Apply(s);
        if (!p.Values.empty()) s.FirstValue = p.Values.front() == 0 ? 1 : p.Values.front();
        for (size_t i = 0; i < p.Values.size(); ++i)
            s.addXY(p.Iterations[i], divide ? p.Values[i] / s.FirstValue : p.Values[i]);
    }
    return result;
}

// Scaling applies only when the estimate is nonzero. A negative estimate reverses the bounds,
// which the swaps put back in order; for example, with Estimate −2, the confidence bounds −3 and
// −1 become 1.5 and 0.5 and are swapped to 0.5 and 1.5.
TPcRecord ScaledPcRecord(const TPcRecord& record, bool scale)
{
    TPcRecord r = record;
    if (scale && r.Estimate != 0) {
        const double e = r.Estimate;
        r.LowerConfidence /= e;
        r.UpperConfidence /= e;
        r.UpperReasonable = std::min(r.UpperReasonable, SingleLimit) / e;
        r.LowerReasonable = std::max(r.LowerReasonable, -SingleLimit) / e;
        r.Estimate = 1;
        if (r.LowerConfidence > r.UpperConfidence) std::swap(r.LowerConfidence, r.UpperConfidence);
        if (r.LowerReasonable > r.UpperReasonable) std::swap(r.LowerReasonable, r.UpperReasonable);
    }
    for (double* v : {&r.Estimate, &r.LowerConfidence, &r.UpperConfidence, &r.LowerReasonable, &r.UpperReasonable})
        if (*v > DrawableLimit || *v < -DrawableLimit) *v /= 4;
    return r;
}

std::pair<QString, QString> PcAxisTitles(int choice, bool scale)
{
    QString left;
    if (choice == pcValueOverSdTimesSe)
        left = QStringLiteral("Fit independant parameter importance,\nbased on") + QStringLiteral(" (b/SD)*s");
    else if (choice == pcValueOverSd)
        left = QStringLiteral("Parameter importance, based on") + QStringLiteral(" b/SD");
    else
        left = scale ? QStringLiteral("Value / Estimated Parameter Value") : QStringLiteral("Value");
    return {left.toUpper(), QStringLiteral("PARAMETER NAME")};
}

// Only the range and interval choices use a TRangeSeries and may be scaled; every other choice
// draws points. Each record sits at x = i and its name becomes the bottom-axis text, turned 90
// degrees.
TDrawResult BuildPcChart(ChartModel& chart, const std::vector<TPcRecord>& records, const TPcRequest& request)
{
    TDrawResult result;
    ChartUpdate update(chart);
    const bool ranges = request.choice == pcRangeAndIntervals || request.choice == pcIntervals;
    const bool scale = ranges && request.scale;
    const auto [left, bottom] = PcAxisTitles(request.choice, scale);
    SetAxisTitles(chart, left, bottom);
    chart.bottomAxis().labelStyle = AxisLabelStyle::Text;
    chart.bottomAxis().labelAngle = 90;
    chart.legend().visible = false;
    const QColor silver(192, 192, 192);

    TRangeSeries* range = nullptr;
    ChartSeries* points = nullptr;
    if (ranges) {
        range = &chart.addSeries<TRangeSeries>();
        range->title = QStringLiteral("Parameter Range");
        range->DrawVertical = true;
        range->ShowRange = request.choice == pcRangeAndIntervals;
        range->ShowConfidenceIntervals = true;
        range->markerStyle = MarkerStyle::Circle;
        range->color = QColor(255, 0, 0);
        range->showInLegend = false;
    } else {
        points = &chart.addSeries(SeriesKind::Point);
        // The title test relies on the coefficient-of-variation choices being numbered at or below
        // pcCvNative.
        points->title = request.choice <= pcCvNative ? QStringLiteral("Coefficients of variation")
                        : request.choice == pcValueOverSd
                            ? QStringLiteral("Parameter value divided by standard deviation (b/SD)")
                            : QStringLiteral("Parameter value divided by standard deviation (b/SD*s)");
        points->markerStyle = MarkerStyle::Rectangle;
        points->color = QColor(255, 0, 0);
        points->showInLegend = false;
    }
    ChartSeries* lineAt1 = nullptr;
    // When scaled, a black line at 1 marks where every estimate lies.
    if (scale) {
        lineAt1 = &chart.addSeries(SeriesKind::Line);
        lineAt1->title = QStringLiteral("LineAt1");
        lineAt1->color = Qt::black;
        lineAt1->markerVisible = false;
        lineAt1->showInLegend = false;
    }
    for (size_t i = 0; i < records.size(); ++i) {
        const TPcRecord r = ScaledPcRecord(records[i], scale);
        const QString name = Text(r.Name);
        const double x = double(i);
        switch (request.choice) {
            case pcRangeAndIntervals:
                range->AddRange(name, range->color, r.Estimate, r.UpperConfidence, r.LowerConfidence, r.UpperReasonable,
                                r.LowerReasonable, Qt::black, silver);
                break;
            case pcIntervals:
                range->AddInterval(name, range->color, r.Estimate, r.UpperConfidence, r.LowerConfidence, Qt::black,
                                   silver);
                break;
            case pcCvRegression:
                points->addXY(x, r.CvRegression, name);
                break;
            case pcCvNative:
                points->addXY(x, r.CvNative, name);
                break;
            case pcValueOverSd:
                // A zero CvNative adds no point, but the line at 1 still gets its point at this x.
                if (r.CvNative != 0) points->addXY(x, 1 / r.CvNative, name);
                break;
            default:
                // The default case is b/SD multiplied by the request's standard error.
                if (r.CvNative != 0) points->addXY(x, 1 / r.CvNative * request.standardError, name);
                break;
        }
        if (lineAt1) lineAt1->addXY(x, 1);
    }
    return result;
}

}  // namespace quillon
