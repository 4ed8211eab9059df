#pragma once
// Turns the values read at chosen cells into the cell-flow chart: one line
// series per data set and cell row (the data sets' series in order, each
// holding one series per row), shown when its data set and its row's Plot
// box are checked.

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "cellbudgets/core/CellFlowReading.h"
#include "chart/ChartModel.h"

namespace quillon {

struct CellFlowChartRequest {
    struct CellRow {
        QString col, row, layer;  // the grid's texts
        bool plot = true;
        QString refused;  // why the cell is not read; empty when it is
    };
    QStringList dataSets;       // the items of the data-set list
    std::vector<bool> checked;  // their check marks
    std::vector<CellRow> cells;
};

// Whether the data sets are the surfaces of a zeta file ("ZETASRF  1" ...).
bool ZetaDataSets(const QStringList& dataSets);
// The chart title of a file: "Flow Rates: NAME", or "Zeta surfaces: NAME".
QString CellFlowChartTitle(const QStringList& dataSets, const QString& fileName);
// The left axis says what is drawn: the term's flow rate in L³/T (one term
// checked), "Flow rate (L³/T)" (several), or the zeta surfaces' elevation.
QString CellFlowLeftTitle(const CellFlowChartRequest& request);

// "Flow Right Face (3,2,1)": the data set and the row's column, row and layer.
QString CellFlowSeriesTitle(const QString& dataSet, const CellFlowChartRequest::CellRow& row);

// Why a cell row is not read: a text that is not an integer, or a cell
// outside the file's grid; empty when it is read.
QString CellRowRefusal(const CellFlowChartRequest::CellRow& row, int cols, int rows, int layers);

// Replaces the chart's series with one per data set and cell row, holding
// the points read (any data set or row the read has none for stays empty),
// and names the bottom axis after the read and the left axis after what it
// shows.
void BuildCellFlowChart(ChartModel& chart, const CellFlowChartRequest& request, const TCellFlowRead& read);

// Shows each series exactly when its data set and its row's Plot box are
// checked, when the chart still holds one series per data set and row; a
// series whose row was edited since it was built keeps its state.
void ApplyCellFlowVisibility(ChartModel& chart, const CellFlowChartRequest& request);

// Export Data: per data set and shown series, "<bottom axis title>\t<series>
// (Col, Row, Lay)", then "x\ty" lines (for a refused cell "Not read: " and
// why), then an empty line (CR LF).
std::string CellFlowExportText(const ChartModel& chart, const CellFlowChartRequest& request);

}  // namespace quillon
