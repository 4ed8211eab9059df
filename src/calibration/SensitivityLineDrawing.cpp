// The drawing routine of the calibration window for the sensitivity line
// charts ("._sd", "._s1", "._rb" and the four prediction kinds) and the
// handlers of their control page.

#include <QFileInfo>
#include <QSpinBox>
#include <QTimer>
#include <exception>

#include "calibration/CalibrationPages.h"
#include "calibration/CalibrationWindow.h"
#include "calibration/SensitivityLineCharting.h"
#include "calibration/reading/FileKinds.h"
#include "calibration/reading/SiblingFiles.h"
#include "chart/ChartView.h"
#include "ui/Guarded.h"
#include "ui/Prompts.h"
#include "widgets/BatchControls.h"
#include "widgets/CheckListBox.h"
#include "widgets/RadioGroup.h"

namespace quillon {

namespace {

bool IsPredictionKind(int kind)
{
    return kind == fkSppp || kind == fkSpsp || kind == fkSppr || kind == fkSpsr;
}

}  // namespace

void TfrmModChart::DrawSd(const QString& fileName)
{
    TCalibrationPages& page = *jvplChartControls;
    {
        // The first choice names what the rows are.
        const QString rows = IsPredictionKind(m_kind) ? QStringLiteral("Predictions") : QStringLiteral("Observations");
        // The items are reset only when the first label differs, and the chosen index is kept (at
        // least 0). m_redrawGuard is restored to its previous value rather than cleared, so a
        // guard set by an outer caller stays in place.
        if (page.rgWhatToPlotOnX->Items().value(0) != rows) {
            const int index = page.rgWhatToPlotOnX->ItemIndex();
            const bool guard = m_redrawGuard;
            m_redrawGuard = true;
            page.rgWhatToPlotOnX->SetItems({rows, QStringLiteral("Parameters")});
            page.rgWhatToPlotOnX->SetItemIndex(std::max(0, index));
            m_redrawGuard = guard;
        }
    }
    TSdRequest request;
    request.kind = m_kind;
    request.parametersOnX = page.rgWhatToPlotOnX->ItemIndex() == 1;
    // Index 1 of the data order group means largest first. The item selection falls back to "All"
    // when the index is negative.
    request.largestFirst = page.rgDataOrder->ItemIndex() == 1;
    request.items = {std::max(0, page.rgDataItemsToPlot->ItemIndex()), page.seDataN->value()};
    const std::string root = quillon::RunRoot(fileName.toStdString());
    // The "._sc" legend order is used only when rows are on X and the legend order choice is 1.
    // Without a sibling "._sc" file the parameters keep their file order; a file that fails to
    // read stops the draw with an error message.
    if (!request.parametersOnX && page.rgLegendOrder->ItemIndex() == 1) {
        const std::string sc = FindSibling(root, "._sc");
        if (!sc.empty()) {
            try {
                request.order = ReadScParameterOrder(sc);
            } catch (const std::exception& e) {
                AppPrompts().message(this, MessageKind::Error,
                                     QStringLiteral("Error reading the file \"%1\". Error message is \"%2\"")
                                         .arg(QString::fromStdString(sc), QString::fromStdString(e.what())));
                return;
            }
        }
    }
    // Only DFBetas needs the counts. A missing or unreadable "._dm" leaves them empty, and then no
    // critical lines are drawn.
    if (m_kind == fkRb) {
        try {
            request.counts = ReadDmCounts(FindSibling(root, "._dm"));
        } catch (const std::exception&) {
            request.counts.reset();
        }
    }
    TSdData data;
    std::exception_ptr error;
    // A failed read is kept and rethrown only after the chart is applied, so whatever was read is
    // still drawn.
    try {
        ReadSdFile(fileName.toStdString(), m_kind, m_variant, data);
    } catch (const std::exception&) {
        error = std::current_exception();
    }
    const TSdResult result = BuildSdChart(chartAquilex, data, request);
    if (!result.missingParameter.isEmpty()) {
        AppPrompts().beep();
        AppPrompts().message(this, MessageKind::Information,
                             "The .sc file does not contain a parameter named " + result.missingParameter +
                                 " so the parameters will be plotted in their original order.");
    }

    // The "Series" tab keeps its list, and its ticks, while the series stay the same.
    const bool guard = m_redrawGuard;
    m_redrawGuard = true;
    TCheckListBox* list = page.clbSeries;
    // The list counts as the same only when its count and every title match in order. Otherwise it
    // is rebuilt with nothing ticked, and the series choice switches to index 1, the
    // largest-values mode of SelectSdSeries.
    bool same = list->Count() == int(result.series.size());
    for (int i = 0; same && i < list->Count(); ++i) same = list->Items(i) == result.series[size_t(i)]->title;
    if (!same) {
        list->Clear();
        for (const ChartSeries* s : result.series) list->AddItem(s->title, false);
        page.rgSeriesToPlot->SetItemIndex(1);
    }
    std::vector<bool> checked;
    // The current ticks feed mode 2, and the returned ticks are written back, so in the other
    // modes the list shows which series are active. The observation limit applies only when
    // parameters are on X.
    for (int i = 0; i < list->Count(); ++i) checked.push_back(list->Checked(i));
    checked = SelectSdSeries(result.series, page.rgSeriesToPlot->ItemIndex(), page.seNumberOfSeries->value(), checked,
                             request.parametersOnX ? SdObservationSeriesLimit : 0);
    for (int i = 0; i < list->Count() && i < int(checked.size()); ++i) list->SetChecked(i, checked[size_t(i)]);
    page.UpdateDataOrderControls();
    m_redrawGuard = guard;

    // The result is applied after the list work is done and the guard restored, and any read error
    // is rethrown after that.
    ApplyResult(result);
    if (error) std::rethrow_exception(error);
}

void TfrmModChart::ConnectDataOrderPage()
{
    TCalibrationPages& page = *jvplChartControls;
    auto now = [this] {
        guarded(this, [this] {
            jvplChartControls->UpdateDataOrderControls();
            RedrawFromControls();
        });
    };
    for (TRadioGroup* group :
         {page.rgWhatToPlotOnX, page.rgLegendOrder, page.rgDataOrder, page.rgDataItemsToPlot, page.rgSeriesToPlot})
        group->OnClick = now;
    for (QSpinBox* spin : {page.seDataN, page.seNumberOfSeries})
        connect(spin, &QSpinBox::valueChanged, this, [this] {
            // Spin changes made while drawing or under the redraw guard don't start the timer.
            if (!m_redrawGuard && !m_drawing) tmrRedraw->start();
        });
    // Ticking a series redraws at once, the same as the radio groups.
    page.clbSeries->OnClickCheck = [now](int) { now(); };
}

void TfrmModChart::RegisterDataOrderBatchControls()
{
    TCalibrationPages& p = *jvplChartControls;
    // Each control is registered under the name of its member, and all of them share this one
    // redraw callback.
    const BatchChanged redraw = [this] { RedrawNow(); };
    auto& c = Batch().controls;
    c["rgWhatToPlotOnX"] = BatchRadio(p.rgWhatToPlotOnX, redraw);
    c["rgLegendOrder"] = BatchRadio(p.rgLegendOrder, redraw);
    c["rgDataOrder"] = BatchRadio(p.rgDataOrder, redraw);
    c["rgDataItemsToPlot"] = BatchRadio(p.rgDataItemsToPlot, redraw);
    c["seDataN"] = BatchSpin(p.seDataN, redraw);
    c["rgSeriesToPlot"] = BatchRadio(p.rgSeriesToPlot, redraw);
    c["seNumberOfSeries"] = BatchSpin(p.seNumberOfSeries, redraw);
    c["clbSeries"] = BatchCheckList(p.clbSeries, redraw);
}

}  // namespace quillon
