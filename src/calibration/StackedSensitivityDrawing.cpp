// The drawing routines of the calibration window for the stacked composite
// scaled sensitivities ("._scgrp", "._sc_svd").

#include <QCheckBox>
#include <QSpinBox>
#include <exception>

#include "calibration/CalibrationPages.h"
#include "calibration/CalibrationWindow.h"
#include "calibration/StackedSensitivityCharting.h"
#include "calibration/reading/DataExchange.h"
#include "calibration/reading/FileKinds.h"
#include "calibration/reading/SiblingFiles.h"
#include "chart/ChartCommands.h"
#include "common/Errors.h"
#include "widgets/RadioGroup.h"

namespace quillon {

// Reads the sorting, ratio and item choices from the shared controls, then requires the run's
// sibling "._sc" file; without it, drawing stops with error code 2. The "._gm" group file is
// optional: any failure while reading it leaves the map empty, so colours fall back to group
// position. Errors from the "._sc" and "._scgrp" reads propagate to the caller.
void TfrmModChart::DrawScgrp(const QString& fileName)
{
    const TCalibrationPages& page = *jvplChartControls;
    TScgrpRequest request;
    request.largestFirst = page.rgScSoSorting->ItemIndex() == 1;
    request.ratioToLargest = page.cbRatioToLargest->isChecked();
    // A negative item choice, meaning nothing is picked, is treated as choice 0.
    request.items = {std::max(0, page.rgScSoItemsToPlot->ItemIndex()), page.seScSoN->value()};
    const std::string file = fileName.toStdString();
    const std::string root = quillon::RunRoot(file);
    const std::string sc = FindSibling(root, "._sc");
    if (sc.empty())
        throw EInOutError("The composite scaled sensitivities \"" + root + "._sc\" that \"" + file +
                              "\" is drawn with were not found.",
                          2);
    TScData css;
    ReadScFile(sc, DetectFileFormatVariant(fkSc, sc), css);
    try {
        request.groups = ReadGroupsByKey(FindSibling(root, "._gm"), true);
    } catch (const std::exception&) {
        request.groups.clear();
    }
    std::vector<TScGroup> groups;
    ReadScgrpFile(file, groups);
    ApplyResult(BuildScgrpChart(chartAquilex, css.Block1, groups, request, file));
}

void TfrmModChart::DrawScSvd(const QString& fileName)
{
    const TCalibrationPages& page = *jvplChartControls;
    ReserveLeftLabelRoom(chartAquilex);
    TScSvdRequest request;
    request.largestFirst = page.rgScSoSorting->ItemIndex() == 1;
    request.ratioToLargest = page.cbRatioToLargest->isChecked();
    request.items = {std::max(0, page.rgScSoItemsToPlot->ItemIndex()), page.seScSoN->value()};
    std::vector<TCssSvdBlock> blocks;
    // A read error is held back until the chart has been drawn from the blocks read so far, and is
    // then rethrown. The caller therefore gets both the partial chart and the error.
    std::exception_ptr error;
    try {
        ReadScSvdFile(fileName.toStdString(), blocks);
    } catch (const std::exception&) {
        error = std::current_exception();
    }
    // A block cut short by a bad line is not drawn.
    if (error && !blocks.empty()) blocks.pop_back();
    ApplyResult(BuildScSvdChart(chartAquilex, blocks, request));
    if (error) std::rethrow_exception(error);
}

}  // namespace quillon
