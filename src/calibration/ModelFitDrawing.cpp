// The drawing routines of the calibration window for the model-fit kinds,
// the kinds drawn later, and the control-page handlers that go with them.

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <exception>

#include "calibration/CalibrationPages.h"
#include "calibration/CalibrationWindow.h"
#include "calibration/DrawingSupport.h"
#include "calibration/FileTreeCombo.h"
#include "calibration/ModelFitCharting.h"
#include "calibration/reading/DataExchange.h"
#include "calibration/reading/FileKinds.h"
#include "calibration/reading/SiblingFiles.h"
#include "calibration/reading/SiblingInfo.h"
#include "chart/ChartCommands.h"
#include "chart/ChartView.h"
#include "common/NumberText.h"
#include "ui/Guarded.h"
#include "ui/Prompts.h"
#include "widgets/BatchControls.h"
#include "widgets/CheckListBox.h"
#include "widgets/LumoDataGrid4.h"
#include "widgets/RadioGroup.h"
#include "widgets/VezezDataEntry.h"

namespace quillon {

namespace {

// Trims the text and tries TextToFloat first. If that fails it falls back to
// InternationalStrToFloat, and any exception from it gives nullopt, so an unreadable time limit
// means no limit rather than an error.
std::optional<double> NumberIn(const QString& text)
{
    double value;
    if (TextToFloat(text.trimmed().toStdString(), value)) return value;
    try {
        return InternationalStrToFloat(text.trimmed().toStdString());
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace

// Builds the request from the control page, reads the scatter file, draws, and then rebuilds the
// plot-symbol list. ReadKeeping holds back a read error, so the points read before the failure are
// still drawn and the list is still synced before the error is rethrown at the end.
void TfrmModChart::DrawScatter(const QString& fileName)
{
    TCalibrationPages& page = *jvplChartControls;
    chartView->setToolTip(ChartHint());
    TScatterRequest request;
    request.kind = m_kind;
    request.variant = m_variant;
    try {
        request.groups = ReadPlotSymbolGroups(Sibling(fileName, "._gm"));
    } catch (const std::exception&) {
        request.groups.clear();  // a damaged group file: symbols go by number
    }
    // Unchecked symbols come from the list as it was before this drawing; symbols new to this file
    // are added by SyncSymbolList below.
    request.unchecked = TCalibrationPages::UncheckedSymbols(page.clbPlotSymbols);
    request.ignore = TCalibrationPages::IgnoredValue(page.seValueToIgnore, page.rdgValuesToIgnore);
    // For "._ws" a standard error found among the run's files wins over the edit box. The blockers
    // stop the box's OnChange, which ConnectPages wires to RedrawFromControls, from starting a
    // redraw in the middle of this one.
    if (m_kind == fkWs) {
        std::optional<std::string> found;
        try {
            found = FindStandardError(quillon::RunRoot(fileName.toStdString()));
        } catch (const std::exception&) {
        }
        if (found) {
            const QSignalBlocker block(page.adeStandardError);
            page.adeStandardError->SetOutput(QString::fromStdString(*found));
            request.standardError = QString::fromStdString(*found);
        } else {
            // Another run's value does not carry over to a new file.
            if (m_newFile) {
                const QSignalBlocker block(page.adeStandardError);
                page.adeStandardError->SetOutput(QStringLiteral("0"));
            }
            const QString typed = page.adeStandardError->Output().trimmed();
            // An empty box or "0" leaves standardError unset in the request.
            if (!typed.isEmpty() && typed != "0") request.standardError = typed;
        }
    }
    // The button text matches the file filter that btnReadStandardErrorClick offers for the same
    // variant.
    page.cbOldOs->setEnabled(m_variant == 0);
    page.btnReadStandardError->setText(m_variant == 1 ? QStringLiteral("Read from \"*._dm\" file")
                                                      : QStringLiteral("Read from \"global\" or \"list\" file"));
    std::vector<TFitPoint> points;
    const std::exception_ptr error = ReadKeeping([&] { ReadScatterFile(fileName.toStdString(), m_variant, points); });
    std::vector<int> symbols;
    // m_symbolSeries receives the series of each symbol, so PlotSymbolClick can show or hide it
    // later without rereading the file.
    ApplyResult(BuildScatterChart(chartAquilex, points, request, symbols, LabelHook(), &m_symbolSeries));
    std::map<int, QString> texts;
    // Gives, for example, "3" with no group name, or "3: lake stage" when "._gm" names the group.
    for (int n : symbols) texts[n] = PlotSymbolItemText(n, request.groups);
    TCalibrationPages::SyncSymbolList(page.clbPlotSymbols, symbols, texts);
    if (error) std::rethrow_exception(error);
}

// Follows the same read, draw, sync and rethrow order as DrawScatter, but passes no item texts and
// keeps no map of series per symbol. Ticks on this list therefore redraw the chart rather than
// toggling series.
void TfrmModChart::DrawNormalProbability(const QString& fileName)
{
    TCalibrationPages& page = *jvplChartControls;
    TNormalRequest request;
    request.unchecked = TCalibrationPages::UncheckedSymbols(page.clbNmPlotSymbols);
    request.ignore = TCalibrationPages::IgnoredValue(page.seNmValueToIgnore, page.rdgNmValuesToIgnore);
    std::vector<TFitPoint> points;
    const std::exception_ptr error =
        ReadKeeping([&] { ReadNormalProbabilityFile(fileName.toStdString(), m_variant, points); });
    std::vector<int> symbols;
    ApplyResult(BuildNormalProbabilityChart(chartAquilex, points, request, symbols, LabelHook()));
    TCalibrationPages::SyncSymbolList(page.clbNmPlotSymbols, symbols, {});
    if (error) std::rethrow_exception(error);
}

void TfrmModChart::DrawDeviates(const QString& fileName)
{
    TCalibrationPages& page = *jvplChartControls;
    // The overlay box can be ticked only when a "._nm" file sits beside this one, because
    // DrawNmOverlay has nothing to draw otherwise.
    page.cbPlotNm->setEnabled(!Sibling(fileName, "._nm").empty());
    TDeviateData data;
    const std::exception_ptr error = ReadKeeping([&] { ReadDeviateFile(fileName.toStdString(), data); });
    // No set is hidden when drawing, and the list below is rebuilt with every item ticked, so
    // unticked sets reappear on each new drawing.
    ApplyResult(BuildDeviateChart(chartAquilex, m_kind, data, {}, LabelHook(false)));
    page.clbRdSeries->Clear();
    // The "Series %1" items must match the titles BuildDeviateChart gives its series, because
    // RdSeriesClick finds series by title.
    for (size_t i = 0; i < data.Sets.size(); ++i)
        page.clbRdSeries->AddItem(QStringLiteral("Series %1").arg(i + 1), true);
    if (error) std::rethrow_exception(error);
}

// Uses m_fileName rather than a parameter and detects the "._nm" file's own format variant,
// because m_variant describes the "._rd" or "._rg" file on display. It returns quietly when there
// is no sibling, and it adds to the chart without ApplyResult.
void TfrmModChart::DrawNmOverlay()
{
    const std::string nm = Sibling(m_fileName, "._nm");
    if (nm.empty()) return;
    std::vector<TFitPoint> points;
    const std::exception_ptr error =
        ReadKeeping([&] { ReadNormalProbabilityFile(nm, DetectFileFormatVariant(fkNm, nm), points); });
    AddNormalProbabilityOverlay(chartAquilex, points, LabelHook());
    if (error) std::rethrow_exception(error);
}

void TfrmModChart::DrawSs(const QString& fileName)
{
    TSsData data;
    const std::exception_ptr error = ReadKeeping([&] { ReadSsFile(fileName.toStdString(), m_variant, data); });
    ApplyResult(BuildSsChart(chartAquilex, data));
    if (error) std::rethrow_exception(error);
}

void TfrmModChart::DrawRdadv(const QString& fileName)
{
    chartView->setToolTip(ChartHint());
    std::vector<TRdadvRecord> records;
    const std::exception_ptr error = ReadKeeping([&] { ReadRdadvFile(fileName.toStdString(), records); });
    ApplyResult(BuildRdadvChart(chartAquilex, records, LabelHook()));
    if (error) std::rethrow_exception(error);
}

void TfrmModChart::DrawXyztwr(const QString& fileName)
{
    TCalibrationPages& page = *jvplChartControls;
    // Updates the enabled states first, so that the request reads controls that match the current
    // axes.
    UpdateXyztwrControls();
    TXyztwrRequest request;
    request.xAxis = page.rgXAxis->ItemIndex();
    request.yAxis = page.rgYAxis->ItemIndex();
    request.dataToPlot = page.rgDataToPlot->ItemIndex();
    request.unchecked = TCalibrationPages::UncheckedSymbols(page.clbXyzPlotSymbols);
    request.radiusFactor = page.seRadiusFactor->value();
    request.showLabels = page.cbShowLabels->isChecked();
    // A time limit applies only when its box is ticked; text that cannot be parsed gives no limit.
    if (page.cbEarliestTime->isChecked()) request.earliest = NumberIn(page.adeEarliestTime->Output());
    if (page.cbLatestTime->isChecked()) request.latest = NumberIn(page.adeLatestTime->Output());
    request.showLegend = page.cbShowLegend->isChecked();
    // Row 0 of the legend grid is never read; the values start at row 1.
    for (int row = 1; row < page.rdgLegendValues->RowCount(); ++row)
        request.legendValues << page.rdgLegendValues->Cells(0, row);
    std::vector<TXyztwrRecord> records;
    const std::exception_ptr error = ReadKeeping([&] { ReadXyztwrFile(fileName.toStdString(), records); });
    std::vector<int> symbols;
    const TXyztwrResult result = BuildXyztwrChart(chartAquilex, records, request, symbols, LabelHook());
    ApplyResult(result);
    TCalibrationPages::SyncSymbolList(page.clbXyzPlotSymbols, symbols, {});
    LegendTitle& title = m_commands->legendTitle();
    // The legend title uses bubble mode only when the chart is in bubble mode and the legend was
    // actually shown.
    title.bubbleMode = result.bubbleMode && result.legendShown;
    if (!result.bubbleMode) cbLabelPoints->setChecked(true);
    // In bubble mode without a user legend, rows 1 and 2 are filled with the largest and smallest
    // plotted values, so that ticking "Show Legend" starts from the data's range. The grid is
    // first grown to three rows, and an absent value leaves its cell empty.
    if (result.bubbleMode && !request.showLegend) {
        if (page.rdgLegendValues->RowCount() < 3) page.rdgLegendValues->SetRowCount(3);
        auto text = [](const std::optional<double>& v) {
            return v ? QString::fromStdString(FloatToStrG15(*v)) : QString();
        };
        page.rdgLegendValues->SetCells(0, 1, text(result.largest));
        page.rdgLegendValues->SetCells(0, 2, text(result.smallest));
    }
    if (error) std::rethrow_exception(error);
}

// The Y button with the X button's index is disabled, which assumes both groups list the
// quantities in the same order. The bubble controls are enabled only in bubble mode, and the
// legend controls only when "Show Legend" is also ticked.
void TfrmModChart::UpdateXyztwrControls()
{
    TCalibrationPages& page = *jvplChartControls;
    const int x = page.rgXAxis->ItemIndex();
    const QList<QRadioButton*> yButtons = page.rgYAxis->findChildren<QRadioButton*>();
    for (int i = 0; i < yButtons.size(); ++i)
        SetEnabledBecause(yButtons[i], i != x, QStringLiteral("it is the quantity on the X axis"));
    const bool bubbles = XyztwrBubbleMode(x, page.rgYAxis->ItemIndex());
    page.rgDataToPlot->setEnabled(bubbles);
    page.seRadiusFactor->setEnabled(bubbles);
    page.lblResidualColours->setEnabled(bubbles);
    const bool legend = bubbles && page.cbShowLegend->isChecked();
    page.seLegendCount->setEnabled(legend);
    page.rdgLegendValues->setEnabled(legend);
}

void TfrmModChart::XyztwrAxisChange(bool xChanged)
{
    TCalibrationPages& page = *jvplChartControls;
    const int x = page.rgXAxis->ItemIndex();
    // When Y equals X, Y moves to the next index and wraps to 0 at the end; for example, with four
    // buttons and X = 3, Y becomes 0.
    if (page.rgYAxis->ItemIndex() == x) {
        // The guard is raised while Y is moved, so the Y click handler does not start its own
        // timer redraw. The previous value is then restored rather than cleared, in case a caller
        // had already raised it.
        const bool guard = m_redrawGuard;
        m_redrawGuard = true;
        page.rgYAxis->SetItemIndex(x + 1 < page.rgYAxis->Count() ? x + 1 : 0);
        m_redrawGuard = guard;
    }
    UpdateXyztwrControls();
    if (m_loading) return;
    // The quantities on the axes have changed, so the old axis limits no longer apply.
    chartAquilex.leftAxis().setAutomatic();
    chartAquilex.bottomAxis().setAutomatic();
    if (!m_redrawGuard) tmrAxisRedraw->start();
}

void TfrmModChart::PlotSymbolClick(int index)
{
    // Ticking a symbol shows or hides its series; points of a symbol unticked
    // when the file was drawn come back at the next drawing.
    TCheckListBox* list = jvplChartControls->clbPlotSymbols;
    // The symbol is read from the item's UserRole + 1 data and not from the row index.
    const int symbol = list->item(index)->data(Qt::UserRole + 1).toInt();
    const auto it = m_symbolSeries.find(symbol);
    ChartSeries* series = it == m_symbolSeries.end() ? nullptr : chartAquilex.find(it->second);
    // A symbol with no series, such as one that was unticked when the file was drawn, is left
    // alone until the next drawing.
    if (!series) return;
    series->active = list->Checked(index);
    chartAquilex.repaint();
}

void TfrmModChart::RdSeriesClick(int index)
{
    const QString title = jvplChartControls->clbRdSeries->Items(index);
    // Every series whose title matches the item is toggled, and the chart is repainted without
    // rereading the file.
    for (int i = 0; i < chartAquilex.seriesCount(); ++i)
        if (chartAquilex.series(i).title == title)
            chartAquilex.series(i).active = jvplChartControls->clbRdSeries->Checked(index);
    chartAquilex.repaint();
}

void TfrmModChart::btnReadStandardErrorClick()
{
    const QString root = RunRoot();
    FileChoice choice;
    // Variant 1 looks for a "._dm" file and starts at the run root's "._dm" name; the other
    // variants ask for a "global" or "list" file.
    if (m_variant == 1)
        choice =
            AppPrompts().openFile(this, QStringLiteral("Open"), QStringLiteral("_dm files|*._dm"), 1, root + "._dm");
    else
        choice = AppPrompts().openFile(this, QStringLiteral("Select \"global\" or \"list\" file"),
                                       QStringLiteral("global or list files|*.list;*.lst;*.glo;*.lsg|All Files|*.*"), 1,
                                       QString());
    // An empty file name, as on cancel, does nothing.
    if (choice.fileName.isEmpty()) return;
    const auto value = ReadStandardErrorFromFile(choice.fileName.toStdString(), m_variant);
    // When no value is found, the box keeps its current text.
    if (!value) {
        AppPrompts().beep();
        AppPrompts().message(this, MessageKind::Warning,
                             "Standard error of regression not found in " + choice.fileName);
        return;
    }
    {
        // The blocker suppresses the OnChange redraw, so exactly one redraw follows, from the
        // explicit call below.
        const QSignalBlocker block(jvplChartControls->adeStandardError);
        jvplChartControls->adeStandardError->SetOutput(QString::fromStdString(*value));
    }
    RedrawFromControls();
}

void TfrmModChart::ConnectPages()
{
    TCalibrationPages& page = *jvplChartControls;
    // "now" redraws at once, with errors handled by guarded. "later" restarts tmrRedraw, so a run
    // of spin steps or keystrokes ends in a single redraw.
    auto now = [this] { guarded(this, [this] { RedrawFromControls(); }); };
    auto later = [this] { tmrRedraw->start(); };
    connect(page.cbOldOs, &QCheckBox::clicked, this, now);
    page.adeStandardError->OnChange = now;
    connect(page.btnReadStandardError, &QPushButton::clicked, this,
            [this] { guarded(this, [this] { btnReadStandardErrorClick(); }); });
    const std::pair<QSpinBox*, TLumoDataGrid4*> ignores[] = {{page.seValueToIgnore, page.rdgValuesToIgnore},
                                                             {page.seNmValueToIgnore, page.rdgNmValuesToIgnore}};
    for (auto [spin, grid] : ignores) {
        // Called once at setup and again on each count change, so the grid's rows follow the spin
        // box.
        TCalibrationPages::SetIgnoreRows(spin, grid);
        connect(spin, &QSpinBox::valueChanged, this, [this, spin, grid, later] {
            TCalibrationPages::SetIgnoreRows(spin, grid);
            later();
        });
        grid->OnSetEditText = [later](int, int, const QString&) { later(); };
    }
    // Scatter-symbol ticks toggle existing series directly. "._nm" ticks redraw, because unticked
    // symbols there are drawn de-emphasized rather than hidden.
    page.clbPlotSymbols->OnClickCheck = [this](int i) { guarded(this, [&] { PlotSymbolClick(i); }); };
    page.clbNmPlotSymbols->OnClickCheck = [later](int) { later(); };
    connect(page.cbPlotNm, &QCheckBox::clicked, this, now);
    page.clbRdSeries->OnClickCheck = [this](int i) { guarded(this, [&] { RdSeriesClick(i); }); };

    page.rgXAxis->OnClick = [this] { guarded(this, [this] { XyztwrAxisChange(true); }); };
    page.rgYAxis->OnClick = [this] { guarded(this, [this] { XyztwrAxisChange(false); }); };
    page.rgDataToPlot->OnClick = now;
    page.clbXyzPlotSymbols->OnClickCheck = [now](int) { now(); };
    connect(page.seRadiusFactor, &QDoubleSpinBox::valueChanged, this, later);
    connect(page.cbShowLabels, &QCheckBox::clicked, this, now);
    connect(page.cbEarliestTime, &QCheckBox::clicked, this, now);
    connect(page.cbLatestTime, &QCheckBox::clicked, this, now);
    page.adeEarliestTime->OnChange = later;
    page.adeLatestTime->OnChange = later;
    connect(page.cbShowLegend, &QCheckBox::clicked, this, [this, now] {
        UpdateXyztwrControls();
        now();
    });
    // The chart redraws when the legend is off, or when every value row from 1 onward has text; a
    // partly filled legend waits for its remaining cells.
    auto legendEdited = [this, &page] {
        bool full = true;
        for (int row = 1; row < page.rdgLegendValues->RowCount(); ++row)
            if (page.rdgLegendValues->Cells(0, row).trimmed().isEmpty()) full = false;
        if (!page.cbShowLegend->isChecked() || full) tmrRedraw->start();
    };
    connect(page.seLegendCount, &QSpinBox::valueChanged, this, [&page, legendEdited](int n) {
        // One row more than the count, because row 0 is not a value row.
        page.rdgLegendValues->SetRowCount(n + 1);
        legendEdited();
    });
    page.rdgLegendValues->OnSetEditText = [legendEdited](int, int, const QString&) { legendEdited(); };
    // Sets the initial enabled states before any drawing.
    UpdateXyztwrControls();
}

}  // namespace quillon
