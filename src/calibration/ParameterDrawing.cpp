// The drawing routines of the calibration window for the parameter-value
// charts ("._b", "._pa", "._pc") and the handlers of their control pages.

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <exception>

#include "calibration/CalibrationPages.h"
#include "calibration/CalibrationWindow.h"
#include "calibration/FileTreeCombo.h"
#include "calibration/ParameterCharting.h"
#include "calibration/reading/FileKinds.h"
#include "calibration/reading/SiblingFiles.h"
#include "calibration/reading/SiblingInfo.h"
#include "common/Errors.h"
#include "common/NumberText.h"
#include "ui/Guarded.h"
#include "widgets/BatchControls.h"
#include "widgets/RadioGroup.h"

namespace quillon {

void TfrmModChart::DrawIterations(const QString& fileName)
{
    TCalibrationPages& page = *jvplChartControls;
    // The "Show all parameters" box only affects "._b" charts, so it is greyed out for "._pa".
    page.cbShowAllParameters->setEnabled(m_kind == fkB);
    const bool divide = page.cbDivideByInitial->isChecked();
    // A failed read does not stop the drawing. The exception is kept here and rethrown at the end,
    // after the chart has been built from whatever values were read before the failure.
    std::exception_ptr error;
    if (m_kind == fkB) {
        std::vector<TBValue> values;
        try {
            ReadBFile(fileName.toStdString(), values);
        } catch (const std::exception&) {
            error = std::current_exception();
        }
        ApplyResult(BuildBChart(chartAquilex, values, divide, page.cbShowAllParameters->isChecked()));
    } else {
        std::vector<TPaParameter> parameters;
        try {
            ReadPaFile(fileName.toStdString(), parameters);
        } catch (const std::exception&) {
            error = std::current_exception();
        }
        ApplyResult(BuildPaChart(chartAquilex, parameters, divide));
    }
    if (error) std::rethrow_exception(error);
}

void TfrmModChart::DrawPc(const QString& fileName)
{
    TCalibrationPages& page = *jvplChartControls;
    // The run root comes from the path selected in the file tree, or from `fileName` when nothing
    // is selected. The "._dm" file beside that root supplies the standard error for choice 5.
    const std::string dm =
        quillon::RunRoot(treecomboFiles->SelectedPath().isEmpty() ? fileName.toStdString()
                                                                  : treecomboFiles->SelectedPath().toStdString()) +
        "._dm";
    // Indexed by the TPcChoice values. Choices 0 and 1 are always available. Choices 2–4 are
    // available only for variant 1.
    std::vector<bool> enabled(6, false);
    enabled[pcRangeAndIntervals] = enabled[pcIntervals] = true;
    if (m_variant == 1) enabled[pcCvRegression] = enabled[pcCvNative] = enabled[pcValueOverSd] = true;
    // Choice 5 needs choice 4 to be enabled and the "._dm" file to exist. So with variant 0 it
    // stays disabled even when "._dm" is present.
    enabled[pcValueOverSdTimesSe] = enabled[pcValueOverSd] && QFileInfo(QString::fromStdString(dm)).isFile();
    // The guard is saved and set so that the control changes below do not start a redraw. It is
    // restored to its old value at the end of this block rather than cleared.
    const bool guard = m_redrawGuard;
    m_redrawGuard = true;
    page.SetPcChoicesEnabled(enabled);
    // A selection that has just become disabled falls back to choice 0, the range-and-intervals
    // chart.
    if (!page.PcChoiceEnabled(page.rgPcWhatToPlot->ItemIndex())) page.rgPcWhatToPlot->SetItemIndex(0);
    TPcRequest request;
    // ItemIndex can be negative when nothing is selected; std::max turns that into choice 0.
    request.choice = std::max(0, page.rgPcWhatToPlot->ItemIndex());
    const bool ranges = request.choice <= pcIntervals;
    // Scaling applies only to choices 0 and 1. For the other choices the box is unchecked, so
    // `request.scale` becomes false.
    if (!ranges) page.cbPcScale->setChecked(false);
    page.cbPcScale->setEnabled(ranges);
    page.lblPcRanges->setVisible(ranges);
    page.lblPcIntervals->setVisible(ranges);
    m_redrawGuard = guard;
    request.scale = page.cbPcScale->isChecked();
    if (request.choice == pcValueOverSdTimesSe) {
        const std::optional<std::string> text = ReadStandardErrorFromFile(dm, 1);
        // A missing or unparsable standard error throws before the "._pc" file is read or any
        // chart is built.
        if (!text || !TryModelStrToFloat(*text, request.standardError))
            throw EInOutError("The standard error of the regression was not found in \"" + dm + "\".", 0);
    }
    std::vector<TPcRecord> records;
    std::exception_ptr error;
    try {
        ReadPcFile(fileName.toStdString(), m_variant, records);
    } catch (const std::exception&) {
        error = std::current_exception();
    }
    // Built even after a failed read, from the records read up to that point.
    ApplyResult(BuildPcChart(chartAquilex, records, request));
    if (error) std::rethrow_exception(error);
}

void TfrmModChart::ConnectParameterPages()
{
    TCalibrationPages& page = *jvplChartControls;
    // Each check box and the choice group redraw at once through `RedrawFromControls`.
    auto now = [this] { guarded(this, [this] { RedrawFromControls(); }); };
    for (QCheckBox* box : {page.cbDivideByInitial, page.cbShowAllParameters, page.cbPcScale})
        connect(box, &QCheckBox::clicked, this, now);
    page.rgPcWhatToPlot->OnClick = now;
}

// Registers each control under its widget name, so batch input can set it and the control redraws
// through its own handler.
void TfrmModChart::RegisterParameterBatchControls()
{
    TCalibrationPages& p = *jvplChartControls;
    // The controls redraw through their own click handlers.
    auto& c = Batch().controls;
    c["cbDivideByInitial"] = BatchCheck(p.cbDivideByInitial);
    c["cbShowAllParameters"] = BatchCheck(p.cbShowAllParameters);
    c["rgPcWhatToPlot"] = BatchRadio(p.rgPcWhatToPlot);
    c["cbPcScale"] = BatchCheck(p.cbPcScale);
}

}  // namespace quillon
