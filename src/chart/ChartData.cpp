/*
 * Builds the tab-delimited text of a chart's numbers and saves it. ChartDataText visits the series
 * in order and skips inactive ones. AppendSeries writes each series' title line, a header naming
 * only the columns that series has, and one row per point. SaveChartData hands the finished text
 * to WriteWholeFile.
 */
#include "chart/ChartData.h"

#include "chart/ChartModel.h"
#include "chart/RangeSeries.h"
#include "common/AtomicFile.h"
#include "common/NumberText.h"

namespace quillon {

namespace {

// The tab comes before the value, so X, the first column, is written without one and each later
// cell follows its tab.
void AppendNumber(std::string& out, const ChartSeries& series, double value)
{
    out += '\t';
    out += series.valueText(value).toStdString();
}

// A tab or line break in a title or label would split a cell or a row, so each becomes a space:
// "A\nB" is written "A B".
std::string OneLine(const QString& text)
{
    QString flat = text;
    flat.replace(QLatin1Char('\t'), QLatin1Char(' '));
    flat.replace(QLatin1Char('\r'), QLatin1Char(' '));
    flat.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return flat.toStdString();
}

void AppendSeries(std::string& out, const ChartSeries& series, const TimeAxisSettings& time)
{
    // Times shown as dates get their date beside the model time.
    const bool dates = time.active() && time.display == TimeDisplay::Dates;
    // Range columns appear only when the cast succeeds, so a Range-kind series of another class
    // gets none.
    const auto* range = series.kind() == SeriesKind::Range ? dynamic_cast<const TRangeSeries*>(&series) : nullptr;
    const bool labels = series.hasLabels();
    const bool sizes = series.kind() == SeriesKind::Bubble;
    // Values to ignore stay as read; a last column marks them.
    const bool ignored = series.ignoredCount() > 0;
    out += OneLine(series.title);
    out += dates ? "\r\nX\tDate\tY" : "\r\nX\tY";
    if (labels) out += "\tLabel";
    if (sizes) out += "\tSize";
    if (range) out += "\tLow interval\tHigh interval\tLow range\tHigh range";
    if (ignored) out += "\tIgnored";
    out += "\r\n";
    for (int i = 0; i < series.count(); ++i) {
        out += series.xValueText(series.xValue(i)).toStdString();
        // The date sits between X and Y, as in the header.
        if (dates) out += '\t' + TimeText(time, series.xValue(i)).toStdString();
        AppendNumber(out, series, series.yValue(i));
        if (labels) {
            out += '\t';
            out += OneLine(series.label(i));
        }
        if (sizes) AppendNumber(out, series, series.radius(i));
        if (range) {
            const size_t k = size_t(i);
            AppendNumber(out, series, range->LowConfidenceIntervalValues().at(k));
            AppendNumber(out, series, range->UpperConfidenceIntervalValues().at(k));
            AppendNumber(out, series, range->LowRangeValues().at(k));
            AppendNumber(out, series, range->HighRangeValues().at(k));
        }
        // A point not ignored still gets its tab, so every row has as many cells as the header.
        if (ignored) out += series.ignored(i) ? "\tyes" : "\t";
        out += "\r\n";
    }
}

}  // namespace

std::string ChartDataText(const ChartModel& chart)
{
    std::string out;
    bool first = true;
    for (int s = 0; s < chart.seriesCount(); ++s) {
        const ChartSeries& series = chart.series(s);
        if (!series.active) continue;
        // Each row already ends in CR LF, so one more gives the empty line between series, and
        // there is none before the first.
        if (!first) out += "\r\n";
        first = false;
        AppendSeries(out, series, chart.bottomAxis().time);
    }
    return out;
}

void SaveChartData(const ChartModel& chart, const std::string& path)
{
    WriteWholeFile(path, ChartDataText(chart));
}

}  // namespace quillon
