/*
 * Keeps a ChartModel's series in step with a THydroData read, so it can be called again and again
 * while the read grows. BuildHydrographChart drops surplus series from the end, styles only series
 * it adds, and copies only new points when a series merely grew. ApplyHydrographVisibility touches
 * only the active flags.
 */
#include "hydrographs/HydrographCharting.h"

namespace quillon {

void BuildHydrographChart(ChartModel& chart, const THydroData& data, const HydrographChartRequest& request)
{
    ChartUpdate update(chart);
    chart.leftAxis().title = request.leftTitle;
    // One entry per series (a lone cell too), never one per time.
    chart.legend().style = LegendStyle::Series;
    chart.bottomAxis().title = request.bottomTitle;
    // Removing from the end leaves the indexes of the kept series unchanged.
    while (chart.seriesCount() > static_cast<int>(data.Series.size()))
        chart.removeSeries(chart.series(chart.seriesCount() - 1));
    for (std::size_t i = 0; i < data.Series.size(); ++i) {
        const THydroSeries& from = data.Series[i];
        const bool fresh = static_cast<int>(i) >= chart.seriesCount();
        ChartSeries& s = fresh ? chart.addSeries(SeriesKind::Line) : chart.series(static_cast<int>(i));
        if (fresh) {
            s.title = QString::fromStdString(from.Title);
            // The modulo keeps the index in 0..18, so a ColorIndex of 20 takes colour 1.
            s.color = ChartModel::DefaultSeriesColor(from.ColorIndex % 19);
            s.markerVisible = true;
            s.markerStyle = MarkerStyle::Rectangle;
        }
        s.realSize = data.RealSize;
        s.xRealSize = data.TimeRealSize;
        // A read that goes on only adds points: the chart gets the new ones.
        const std::size_t had = static_cast<std::size_t>(s.count());
        // If the chart has 5 points and X and Y hold 8 each, the 3 new ones are appended. Any
        // other change in count replaces the whole series, and an equal count leaves it as it is.
        if (had < from.X.size() && had <= from.Y.size() && from.X.size() == from.Y.size())
            s.appendData(from.X.data() + had, from.Y.data() + had, from.X.size() - had);
        else if (had != from.X.size())
            s.setData(from.X, from.Y);
        s.active = i < request.visible.size() && request.visible[i];
    }
}

void ApplyHydrographVisibility(ChartModel& chart, const std::vector<bool>& visible)
{
    chart.beginUpdate();
    for (int i = 0; i < chart.seriesCount(); ++i)
        chart.series(i).active = static_cast<std::size_t>(i) < visible.size() && visible[static_cast<std::size_t>(i)];
    chart.endUpdate();
}

}  // namespace quillon
