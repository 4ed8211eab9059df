/*
 * Maps a CellFlowChartRequest, built from a data-set list and a cell grid, onto chart series and
 * back. BuildCellFlowChart lays the series out data-set major, at index d × cells + c.
 * ApplyCellFlowVisibility and CellFlowExportText rely on that layout to find each series' data set
 * and cell row again. Series titles are made from the grid's raw texts, so a title that no longer
 * matches shows the row was edited after the chart was built.
 */
#include "cellbudgets/CellFlowCharting.h"

#include "chart/ChartStyles.h"
#include "common/NumberText.h"

namespace quillon {

bool ZetaDataSets(const QStringList& dataSets)
{
    // An empty list does not count as zeta, so it gets the flow-rate titles.
    if (dataSets.isEmpty()) return false;
    for (const QString& d : dataSets)
        if (!d.trimmed().startsWith(QLatin1String("ZETA"), Qt::CaseInsensitive)) return false;
    return true;
}

QString CellFlowChartTitle(const QStringList& dataSets, const QString& fileName)
{
    return (ZetaDataSets(dataSets) ? QStringLiteral("Zeta surfaces: ") : QStringLiteral("Flow Rates: ")) + fileName;
}

QString CellFlowLeftTitle(const CellFlowChartRequest& request)
{
    if (ZetaDataSets(request.dataSets)) return QStringLiteral("Surface elevation (L)");
    QStringList shown;
    // checked may hold fewer entries than dataSets; a data set with no entry counts as unchecked.
    // Example: only "FLOW RIGHT FACE" checked gives "FLOW RIGHT FACE (L³/T)", while none or two
    // checked give the general title.
    for (int d = 0; d < request.dataSets.size(); ++d)
        if (static_cast<std::size_t>(d) < request.checked.size() && request.checked[static_cast<std::size_t>(d)])
            shown << request.dataSets[d].trimmed();
    if (shown.size() == 1) return shown.front() + QStringLiteral(" (L³/T)");
    return QStringLiteral("Flow rate (L³/T)");
}

QString CellFlowSeriesTitle(const QString& dataSet, const CellFlowChartRequest::CellRow& row)
{
    // The texts are used untrimmed, so the title matches the grid's text character for character.
    return dataSet + " (" + row.col + "," + row.row + "," + row.layer + ")";
}

QString CellRowRefusal(const CellFlowChartRequest::CellRow& row, int cols, int rows, int layers)
{
    const struct {
        const QString& text;
        const char* name;
        int count;
        const char* counted;
    } coordinates[] = {
        {row.col, "column", cols, "columns"}, {row.row, "row", rows, "rows"}, {row.layer, "layer", layers, "layers"}};
    // Column, row and layer are checked in that order, and only the first fault is reported.
    for (const auto& c : coordinates) {
        bool ok = false;
        const int value = c.text.trimmed().toInt(&ok);
        if (!ok) return QStringLiteral("\"%1\" is not a %2 number").arg(c.text, QLatin1String(c.name));
        // Example: layer 5 in a grid of 3 layers gives "layer 5 is outside the grid of 3 layers".
        // With one layer the unit stays singular: "of 1 layer".
        if (value < 1 || value > c.count)
            return QStringLiteral("%1 %2 is outside the grid of %3 %4")
                .arg(QLatin1String(c.name))
                .arg(value)
                .arg(c.count)
                .arg(QLatin1String(c.count == 1 ? c.name : c.counted));
    }
    return {};
}

void BuildCellFlowChart(ChartModel& chart, const CellFlowChartRequest& request, const TCellFlowRead& read)
{
    ChartUpdate update(chart);
    chart.removeAllSeries();
    // One entry per series (a lone cell too), never one per time.
    chart.legend().style = LegendStyle::Series;
    int n = 0;
    MarkerStyle marker = MarkerStyle::Rectangle;
    // Data-set major order: with 3 cells, data set 1 owns series 3, 4 and 5.
    for (int d = 0; d < request.dataSets.size(); ++d) {
        for (std::size_t c = 0; c < request.cells.size(); ++c) {
            ChartSeries& s = chart.addSeries(SeriesKind::Line);
            s.title = CellFlowSeriesTitle(request.dataSets[d], request.cells[c]);
            // The reading hands over times and values as 4-byte reals.
            s.realSize = s.xRealSize = 4;
            s.markerVisible = true;
            s.markerHorizSize = 4;
            s.markerVertSize = 4;
            // Colors cycle over SeriesColorCount by series number, and each series takes the next
            // marker shape.
            s.color = SeriesColor(n % SeriesColorCount);
            s.markerStyle = marker;
            NextSymbolStyle(marker);
            s.active = request.checked[static_cast<std::size_t>(d)] && request.cells[c].plot;
            // A data set or cell the read has no points for gets an empty series, so the layout
            // stays intact.
            if (static_cast<std::size_t>(d) < read.Points.size() && c < read.Points[d].size())
                s.setData(read.Points[d][c].X, read.Points[d][c].Y);
            ++n;
        }
    }
    // An empty bottom title from the read keeps the axis's current title.
    if (!read.BottomAxisTitle.empty()) chart.bottomAxis().title = QString::fromStdString(read.BottomAxisTitle);
    chart.leftAxis().title = CellFlowLeftTitle(request);
}

void ApplyCellFlowVisibility(ChartModel& chart, const CellFlowChartRequest& request)
{
    const int rows = static_cast<int>(request.cells.size());
    // Example: 2 data sets and 3 cell rows need exactly 6 series. Once rows are added or removed
    // the count differs, and nothing changes until the chart is rebuilt.
    if (chart.seriesCount() != request.dataSets.size() * rows) return;
    ChartUpdate update(chart);
    for (int d = 0; d < request.dataSets.size(); ++d)
        for (int c = 0; c < rows; ++c) {
            ChartSeries& s = chart.series(d * rows + c);
            const auto& row = request.cells[static_cast<std::size_t>(c)];
            // A row whose texts changed since the build no longer matches its series title and
            // keeps its old state.
            if (s.title != CellFlowSeriesTitle(request.dataSets[d], row)) continue;
            s.active = request.checked[static_cast<std::size_t>(d)] && row.plot;
        }
    chart.leftAxis().title = CellFlowLeftTitle(request);
    chart.repaint();
}

std::string CellFlowExportText(const ChartModel& chart, const CellFlowChartRequest& request)
{
    const std::string axis = chart.bottomAxis().title.toStdString();
    const int rows = static_cast<int>(request.cells.size());
    // With data-set-major series, i % rows is the series' cell row; with 3 rows, series 4 belongs
    // to row 1. When there are no rows or the layout no longer matches, no "Not read" lines are
    // written.
    const bool byRow = rows > 0 && chart.seriesCount() == request.dataSets.size() * rows;
    std::string out;
    for (int i = 0; i < chart.seriesCount(); ++i) {
        const ChartSeries& s = chart.series(i);
        if (!s.active) continue;
        out += axis + "\t" + s.title.toStdString() + " (Col, Row, Lay)\r\n";
        if (byRow) {
            const QString& refused = request.cells[static_cast<std::size_t>(i % rows)].refused;
            if (!refused.isEmpty()) out += "Not read: " + refused.toStdString() + "\r\n";
        }
        // Each value is written with the real size its series records, 4 bytes for the series
        // built here.
        for (int p = 0; p < s.count(); ++p)
            out +=
                StoredNumberText(s.xValue(p), s.xRealSize) + "\t" + StoredNumberText(s.yValue(p), s.realSize) + "\r\n";
        out += "\r\n";
    }
    return out;
}

}  // namespace quillon
