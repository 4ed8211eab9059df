#include "hydrographs/HydrographCharting.h"

namespace quillon {

void BuildHydrographChart(ChartModel& chart, const THydroData& data, const HydrographChartRequest& request)
{
    ChartUpdate update(chart);
    chart.leftAxis().title = request.leftTitle;
    chart.bottomAxis().title = request.bottomTitle;
    while (chart.seriesCount() > static_cast<int>(data.Series.size()))
        chart.removeSeries(chart.series(chart.seriesCount() - 1));
    for (std::size_t i = 0; i < data.Series.size(); ++i) {
        const THydroSeries& from = data.Series[i];
        const bool fresh = static_cast<int>(i) >= chart.seriesCount();
        ChartSeries& s = fresh ? chart.addSeries(SeriesKind::Line) : chart.series(static_cast<int>(i));
        if (fresh) {
            s.title = QString::fromStdString(from.Title);
            s.color = ChartModel::DefaultSeriesColor(from.ColorIndex % 19);
            s.markerVisible = true;
            s.markerStyle = MarkerStyle::Rectangle;
        }
        if (s.count() != static_cast<int>(from.X.size())) s.setData(from.X, from.Y);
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
