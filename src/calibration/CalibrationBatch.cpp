// The calibration window on the batch command line: Open through the open
// dialog's queue, and every control of the control pages by its name. A
// control set from the batch line redraws at once instead of after the
// typing delay.

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTimer>

#include "calibration/CalibrationPages.h"
#include "calibration/CalibrationWindow.h"
#include "calibration/FileTreeCombo.h"
#include "ui/Guarded.h"
#include "widgets/BatchControls.h"
#include "widgets/CheckListBox.h"

namespace quillon {

void TfrmModChart::RegisterBatchControls()
{
    BatchCommands& batch = Batch();
    batch.open = [this] { guarded(this, [this] { sbOpenFileClick(); }); };
    TCalibrationPages& p = *jvplChartControls;
    const BatchChanged redraw = [this] { RedrawNow(); };
    auto& c = batch.controls;
    c["cbLabelPoints"] = BatchCheck(cbLabelPoints);
    c["cbOldOs"] = BatchCheck(p.cbOldOs, redraw);
    c["clbPlotSymbols"] = BatchCheckList(p.clbPlotSymbols, redraw);
    c["adeStandardError"] = BatchDataEntry(p.adeStandardError, redraw);
    c["seValueToIgnore"] = BatchSpin(p.seValueToIgnore, redraw);
    c["rdgValuesToIgnore"] = BatchGridRow(p.rdgValuesToIgnore, redraw);
    c["seNmValueToIgnore"] = BatchSpin(p.seNmValueToIgnore, redraw);
    c["rdgNmValuesToIgnore"] = BatchGridRow(p.rdgNmValuesToIgnore, redraw);
    c["clbNmPlotSymbols"] = BatchCheckList(p.clbNmPlotSymbols, redraw);
    c["cbPlotNm"] = BatchCheck(p.cbPlotNm, redraw);
    // Ticking a deviate set shows or hides its series without reading again.
    c["clbRdSeries"] = BatchCheckList(p.clbRdSeries, [this] {
        for (int i = 0; i < jvplChartControls->clbRdSeries->Count(); ++i)
            for (int s = 0; s < chartAquilex.seriesCount(); ++s)
                if (chartAquilex.series(s).title == jvplChartControls->clbRdSeries->Items(i))
                    chartAquilex.series(s).active = jvplChartControls->clbRdSeries->Checked(i);
        chartAquilex.repaint();
    });
    c["rgXAxis"] = BatchRadio(p.rgXAxis, redraw);
    c["rgYAxis"] = BatchRadio(p.rgYAxis, redraw);
    c["rgDataToPlot"] = BatchRadio(p.rgDataToPlot, redraw);
    c["clbXyzPlotSymbols"] = BatchCheckList(p.clbXyzPlotSymbols, redraw);
    c["seRadiusFactor"] = BatchDoubleSpin(p.seRadiusFactor, redraw);
    c["cbShowLabels"] = BatchCheck(p.cbShowLabels, redraw);
    c["cbEarliestTime"] = BatchCheck(p.cbEarliestTime, redraw);
    c["adeEarliestTime"] = BatchDataEntry(p.adeEarliestTime, redraw);
    c["cbLatestTime"] = BatchCheck(p.cbLatestTime, redraw);
    c["adeLatestTime"] = BatchDataEntry(p.adeLatestTime, redraw);
    c["cbShowLegend"] = BatchCheck(p.cbShowLegend, redraw);
    c["rdgLegendValues"] = BatchGridRow(p.rdgLegendValues, redraw);
    c["seLegendCount"] = BatchSpin(p.seLegendCount, redraw);
    c["rgScSoSorting"] = BatchRadio(p.rgScSoSorting, redraw);
    c["rgScSoItemsToPlot"] = BatchRadio(p.rgScSoItemsToPlot, redraw);
    c["seScSoN"] = BatchSpin(p.seScSoN, redraw);
    c["cbRatioToLargest"] = BatchCheck(p.cbRatioToLargest, redraw);
    c["rgRcItemsToPlot"] = BatchRadio(p.rgRcItemsToPlot, redraw);
    c["seRcN"] = BatchSpin(p.seRcN, redraw);
    c["rgRcPlotOrder"] = BatchRadio(p.rgRcPlotOrder, redraw);
    c["rgIntconfWhatToPlot"] = BatchRadio(p.rgIntconfWhatToPlot);
    // Prediction pages: choices redraw at once by their own handlers; counts
    // redraw now instead of after the typing delay.
    c["rgChartType"] = BatchRadio(p.rgChartType);
    c["rgImportanceOrder"] = BatchRadio(p.rgImportanceOrder);
    c["rgImportanceItems"] = BatchRadio(p.rgImportanceItems);
    c["seImportanceN"] = BatchSpin(p.seImportanceN, redraw);
    c["rgAbschgOrder"] = BatchRadio(p.rgAbschgOrder);
    c["rgAbschgItems"] = BatchRadio(p.rgAbschgItems);
    c["seAbschgN"] = BatchSpin(p.seAbschgN, redraw);
    c["clbAbschgParameters"] = BatchCheckList(p.clbAbschgParameters, [this] { ShowAbschgParameters(); });
    c["cbLinpScale"] = BatchCheck(p.cbLinpScale);
    c["rgLinpIntervalType"] = BatchRadio(p.rgLinpIntervalType);
    c["rgLinpIntervals"] = BatchRadio(p.rgLinpIntervals);
    c["cbLinpIntervals"] = BatchCheck(p.cbLinpIntervals);
    c["cbLinpStdDev"] = BatchCheck(p.cbLinpStdDev);
    c["clbLinpPlotSymbols"] = BatchCheckList(p.clbLinpPlotSymbols, redraw);
    c["cbIntconfScale"] = BatchCheck(p.cbIntconfScale);
    // "Additional files": names separated by "|" (one per line in the box).
    c["memoAdditionalFiles"] = [this](const QString& value) -> QString {
        jvplChartControls->memoAdditionalFiles->setPlainText(value.split('|').join('\n'));
        RedrawNow();
        return {};
    };
    RegisterDataOrderBatchControls();
    RegisterParameterBatchControls();
    RegisterSamplingControls();
    // A sibling file of the run by its name, or "group/name".
    c["treecomboFiles"] = [this](const QString& value) -> QString {
        const int slash = value.lastIndexOf('/');
        const QString group = slash > 0 ? value.left(slash) : QString();
        const QString name = slash > 0 ? value.mid(slash + 1) : value;
        if (!treecomboFiles->PickByName(name.trimmed(), group.trimmed()))
            return QStringLiteral("\"%1\" is not a file of the run's tree.").arg(value);
        return {};
    };
}

}  // namespace quillon
