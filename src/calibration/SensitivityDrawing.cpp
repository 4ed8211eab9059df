// The drawing routines of the calibration window for the bar charts of
// sensitivities and influence ("._sc", "._so", "._rc", "._pcc") and the
// handlers of their control pages.

#include <QCheckBox>
#include <QSpinBox>
#include <QTimer>
#include <exception>

#include "calibration/DrawingSupport.h"
#include "calibration/CalibrationPages.h"
#include "calibration/CalibrationWindow.h"
#include "calibration/SensitivityCharting.h"
#include "calibration/reading/SiblingFiles.h"
#include "chart/ChartCommands.h"
#include "chart/ChartView.h"
#include "ui/Guarded.h"
#include "ui/Prompts.h"
#include "widgets/RadioGroup.h"

namespace quillon {

namespace {

// A negative ItemIndex is clamped to 0, so the selection falls back to plotting all items.
TItemSelection Items(const TRadioGroup* choice, const QSpinBox* n)
{
    return {std::max(0, choice->ItemIndex()), n->value()};
}

}  // namespace

void TfrmModChart::DrawSc(const QString& fileName)
{
    const TCalibrationPages& page = *jvplChartControls;
    ReserveLeftLabelRoom(chartAquilex);
    TScRequest request;
    // Index 1 of the sorting group means largest first; any other choice keeps file order.
    request.largestFirst = page.rgScSoSorting->ItemIndex() == 1;
    request.ratioToLargest = page.cbRatioToLargest->isChecked();
    request.items = Items(page.rgScSoItemsToPlot, page.seScSoN);
    TScData data;
    // A read failure is held here rather than thrown, so the chart is still built from whatever
    // was read, and the failure is rethrown after ApplyResult.
    const std::exception_ptr error = ReadKeeping([&] { ReadScFile(fileName.toStdString(), m_variant, data); });
    ApplyResult(BuildScChart(chartAquilex, data, request));
    if (error) std::rethrow_exception(error);
}

void TfrmModChart::DrawSo(const QString& fileName)
{
    const TCalibrationPages& page = *jvplChartControls;
    chartView->setToolTip(QString());
    TSoRequest request;
    request.largestFirst = page.rgScSoSorting->ItemIndex() == 1;
    request.items = Items(page.rgScSoItemsToPlot, page.seScSoN);
    // The "._gm" group file is optional: any failure to read it leaves the map empty, and the
    // legend keys fall back to raw plot symbols.
    try {
        request.groups = ReadGroupsByKey(Sibling(fileName, "._gm"), false);
    } catch (const std::exception&) {
        request.groups.clear();
    }
    std::vector<TSoRecord> records;
    std::exception_ptr error;
    try {
        ReadSoFile(fileName.toStdString(), records);
    } catch (const EMissingColumn& e) {
        AppPrompts().message(this, MessageKind::Warning, QString::fromStdString(e.what()));
        return;
    } catch (const std::exception&) {
        error = std::current_exception();
    }
    ApplyResult(BuildSoChart(chartAquilex, records, request));
    if (error) std::rethrow_exception(error);
}

void TfrmModChart::DrawRc(const QString& fileName)
{
    const TCalibrationPages& page = *jvplChartControls;
    TRcRequest request;
    // For this group index 0 means largest first, the reverse of the sorting group used for "._sc"
    // and "._so".
    request.largestFirst = page.rgRcPlotOrder->ItemIndex() == 0;
    request.items = Items(page.rgRcItemsToPlot, page.seRcN);
    try {
        // Without a readable "._dm" file the counts stay empty, and BuildRcChart then draws no
        // reference line.
        request.counts = ReadDmCounts(Sibling(fileName, "._dm"));
    } catch (const std::exception&) {
        request.counts.reset();
    }
    std::vector<TRcRecord> records;
    const std::exception_ptr error = ReadKeeping([&] { ReadRcFile(fileName.toStdString(), m_variant, records); });
    ApplyResult(BuildRcChart(chartAquilex, records, request));
    if (error) std::rethrow_exception(error);
}

void TfrmModChart::DrawPcc(const QString& fileName)
{
    std::vector<TPccRecord> records;
    bool none = false;
    const std::exception_ptr error = ReadKeeping([&] { ReadPccFile(fileName.toStdString(), records, none); });
    ApplyResult(BuildPccChart(chartAquilex, records, none));
    if (error) std::rethrow_exception(error);
}

void TfrmModChart::ConnectSensitivityPages()
{
    TCalibrationPages& page = *jvplChartControls;
    // "Sorting" and "Ratio to largest" redraw the file last drawn.
    auto refresh = [this] {
        guarded(this, [this] {
            if (!m_redrawGuard && !m_drawing && !m_loading) sbRefreshClick();
        });
    };
    auto now = [this] { guarded(this, [this] { RedrawFromControls(); }); };
    page.rgScSoSorting->OnClick = refresh;
    connect(page.cbRatioToLargest, &QCheckBox::clicked, this, refresh);
    const std::pair<TRadioGroup*, QSpinBox*> items[] = {{page.rgScSoItemsToPlot, page.seScSoN},
                                                        {page.rgRcItemsToPlot, page.seRcN}};
    for (auto [choice, n] : items) {
        choice->OnClick = [choice, n, now] {
            // The N spin box is usable only for "First N" or "Last N".
            n->setEnabled(choice->ItemIndex() > 0);
            now();
        };
        // Restarts the shared redraw timer instead of drawing at once. QTimer::start restarts a
        // timer that is already running, so a run of quick changes keeps pushing its timeout back.
        connect(n, &QSpinBox::valueChanged, this, [this] { tmrRedraw->start(); });
    }
    page.rgRcPlotOrder->OnClick = now;
    // The data-order and parameter pages are also connected as part of this call.
    ConnectDataOrderPage();
    ConnectParameterPages();
}

}  // namespace quillon
