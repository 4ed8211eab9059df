// The drawing routines of the calibration window for the importance of
// parameters and observations to predictions, and for linear and nonlinear
// intervals, with the handlers of their control pages.

#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <exception>

#include "calibration/DrawingSupport.h"
#include "calibration/CalibrationPages.h"
#include "calibration/CalibrationWindow.h"
#include "calibration/ImportanceCharting.h"
#include "calibration/UncertaintyCharting.h"
#include "calibration/reading/FileKinds.h"
#include "calibration/reading/PredictionReaders.h"
#include "calibration/reading/SiblingFiles.h"
#include "calibration/reading/SiblingInfo.h"
#include "chart/ChartCommands.h"
#include "chart/RangeSeries.h"
#include "ui/Guarded.h"
#include "ui/Prompts.h"
#include "widgets/CheckListBox.h"
#include "widgets/RadioGroup.h"

namespace quillon {

namespace {

// Sibling information that only adds to a chart: a file that cannot be
// read gives nothing rather than stopping the drawing.
template <class T, class F>
T Optional(F&& read)
{
    // Any std::exception gives a default-constructed T, such as an empty vector or map. The caller
    // then draws without that extra information.
    try {
        return read();
    } catch (const std::exception&) {
        return T();
    }
}

// Clears the tree, then adds one top-level node per group with a child node for each of its
// parameters. An empty group list leaves the tree empty.
void FillGroupTree(QTreeWidget* tree, const std::vector<TParameterGroup>& groups)
{
    tree->clear();
    for (const TParameterGroup& g : groups) {
        auto* node = new QTreeWidgetItem(tree, {QString::fromStdString(g.Name)});
        for (const std::string& p : g.Parameters) new QTreeWidgetItem(node, {QString::fromStdString(p)});
    }
}

// Runs `action` when the watched widget loses the focus.
class TFocusOutFilter : public QObject {
public:
    TFocusOutFilter(QObject* parent, std::function<void()> action) : QObject(parent), m_action(std::move(action)) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut) m_action();
        // Returns the base-class result, so the focus-out event is not consumed and still reaches
        // the watched box.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_action;
};

}  // namespace

void TfrmModChart::DrawImportance(const QString& fileName)
{
    TCalibrationPages& page = *jvplChartControls;
    // Kinds with always-separate series use the controls of the "jvspPpaAbschg" page; the other
    // kinds use the "jvspChartType" page.
    const bool abschg = AlwaysSeparateSeries(m_kind);
    // The parameter groups come from the sibling ".#OPR-PPR" file. If it cannot be read, the group
    // tree is left empty.
    FillGroupTree(abschg ? page.tvAbschgGroups : page.tvImportanceGroups, Optional<std::vector<TParameterGroup>>([&] {
                      return ReadParameterGroups(Sibling(fileName, ".#OPR-PPR"));
                  }));

    TImportanceRequest request;
    request.kind = m_kind;
    request.logarithmic = m_leftLogarithmic;
    TRadioGroup* order = abschg ? page.rgAbschgOrder : page.rgImportanceOrder;
    TRadioGroup* items = abschg ? page.rgAbschgItems : page.rgImportanceItems;
    QSpinBox* n = abschg ? page.seAbschgN : page.seImportanceN;
    if (!abschg) {
        const auto [average, separate] = ImportanceChoiceCaptions(m_kind);
        // Set so that changing the captions and index does not start a redraw. It is cleared to
        // false afterwards, not restored to an earlier value.
        m_redrawGuard = true;
        // The captions depend on the kind. They are replaced only when they differ, and the
        // previous selection index is carried over to the new captions.
        if (page.rgChartType->Items() != QStringList{average, separate}) {
            const int index = std::max(0, page.rgChartType->ItemIndex());
            page.rgChartType->SetItems({average, separate});
            page.rgChartType->SetItemIndex(index);
        }
        request.separate = page.rgChartType->ItemIndex() == 1;
        // Separate series force "Original order" and disable the order choice, as the chart-type
        // click handler also does.
        if (request.separate) order->SetItemIndex(0);
        order->setEnabled(!request.separate);
        m_redrawGuard = false;
    }
    request.largestFirst = order->ItemIndex() == 1;
    // The first value is the items choice (0 All, 1 First N, 2 Last N), with a negative index read
    // as 0. The second value is N.
    request.items = {std::max(0, items->ItemIndex()), n->value()};
    n->setEnabled(items->ItemIndex() > 0);

    TImportanceData data;
    // The read's exception pointer is rethrown only after the chart and the parameter list have
    // been updated.
    const std::exception_ptr error = ReadKeeping([&] { ReadImportanceFile(fileName.toStdString(), data); });
    const TImportanceResult result = BuildImportanceChart(chartAquilex, data, request);
    ApplyResult(result);
    if (abschg) {
        // The "Parameters" list follows the series: new ones ticked, known
        // ones keep their tick, gone ones leave the list.
        TCheckListBox* list = page.clbAbschgParameters;
        QStringList titles;
        // Example: the list holds A (ticked) and B (unticked) and the series are B and C. B's
        // series becomes inactive, C is added ticked, and A is removed below.
        for (ChartSeries* s : result.columnSeries) {
            titles << s->title;
            const int at = list->IndexOf(s->title, Qt::CaseSensitive);
            if (at < 0)
                list->AddItem(s->title, true);
            else
                s->active = list->Checked(at);
        }
        // Walks backwards so that removing an item does not shift the indices still to be visited.
        for (int i = list->Count() - 1; i >= 0; --i)
            if (!titles.contains(list->Items(i))) delete list->takeItem(i);
    }
    if (error) std::rethrow_exception(error);
}

// Shows or hides only the bar series whose title is in the list, then repaints. Nothing is reread
// or rebuilt.
void TfrmModChart::ShowAbschgParameters()
{
    const TCheckListBox* list = jvplChartControls->clbAbschgParameters;
    for (int s = 0; s < chartAquilex.seriesCount(); ++s) {
        ChartSeries& series = chartAquilex.series(s);
        const int at = list->IndexOf(series.title, Qt::CaseSensitive);
        if (at >= 0 && series.kind() == SeriesKind::Bar) series.active = list->Checked(at);
    }
    chartAquilex.repaint();
}

void TfrmModChart::DrawLinp(const QString& fileName)
{
    TCalibrationPages& page = *jvplChartControls;
    TCheckListBox* symbols = page.clbLinpPlotSymbols;
    // A new file starts with an empty symbol list, so symbols from the previous file do not
    // linger.
    if (m_newFile) symbols->Clear();
    // The section to read depends on the chosen intervals and on whether prediction intervals
    // (index 1) are chosen rather than confidence intervals.
    const int section = LinpSection(page.rgLinpIntervals->ItemIndex(), page.rgLinpIntervalType->ItemIndex() == 1);
    std::vector<TLinpRow> rows;
    const std::exception_ptr error = ReadKeeping([&] { ReadLinpSection(fileName.toStdString(), section, rows); });

    // Group names of "._gmp" belong to the list only while every symbol it
    // shows is one of that file's (or it shows none yet).
    const auto groups =
        Optional<std::map<int, std::string>>([&] { return ReadPlotSymbolGroups(Sibling(fileName, "._gmp")); });
    const std::vector<int> listed = TCalibrationPages::SymbolsOf(symbols);
    // Vacuously true for an empty list. Example: with "._gmp" groups for 1, 2 and 3, a listed {1,
    // 2} gets names. A listed {1, 4} keeps plain numbers, including for any new rows.
    const bool useNames =
        std::all_of(listed.begin(), listed.end(), [&](int symbol) { return groups.count(symbol) > 0; });
    for (const TLinpRow& row : rows) {
        QString text = QString::number(row.PlotSymbol);
        const auto group = groups.find(row.PlotSymbol);
        if (useNames && group != groups.end()) text += " " + QString::fromStdString(group->second);
        TCalibrationPages::InsertSymbol(symbols, row.PlotSymbol, text);
    }

    TLinpRequest request;
    request.scale = page.cbLinpScale->isChecked();
    request.showIntervals = page.cbLinpIntervals->isChecked();
    request.showStandardDeviation = page.cbLinpStdDev->isChecked();
    // Symbols left unticked in the list are passed on to be hidden in the chart.
    request.hiddenSymbols = TCalibrationPages::UncheckedSymbols(symbols);
    ApplyResult(BuildLinpChart(chartAquilex, rows, request));
    if (error) std::rethrow_exception(error);
}

// Applies the two interval boxes to the range series of a "._linp" chart without rereading the
// file. It does nothing for other kinds or when no range series is found.
void TfrmModChart::ShowLinpParts()
{
    if (m_kind != fkLinp) return;
    if (TRangeSeries* range = LinpRangeSeries(chartAquilex)) {
        range->ShowRange = jvplChartControls->cbLinpStdDev->isChecked();
        range->ShowConfidenceIntervals = jvplChartControls->cbLinpIntervals->isChecked();
        chartAquilex.repaint();
    }
}

void TfrmModChart::DrawNonLinear(const QString& fileName)
{
    TCalibrationPages& page = *jvplChartControls;
    TNonLinearRequest request;
    request.predictionIntervals = m_kind == fkIntpred;
    request.scale = page.cbIntconfScale->isChecked();
    TRadioGroup* what = page.rgIntconfWhatToPlot;
    // For "._intconf", the names read from "._p" and "._paopt" decide which choices can be made.
    // For "._intpred", the choice is disabled and its current index is passed on unchanged.
    if (!request.predictionIntervals) {
        request.predictions =
            Optional<std::vector<std::string>>([&] { return ReadPredictionNames(Sibling(fileName, "._p")); });
        request.parameters =
            Optional<std::vector<std::string>>([&] { return ReadParameterNames(Sibling(fileName, "._paopt")); });
        what->setEnabled(true);
        const QList<QRadioButton*> buttons = what->findChildren<QRadioButton*>();
        // "Parameters" needs parameter names and "Predictions" needs prediction names. "Both" is
        // always allowed.
        const bool enabled[3] = {!request.parameters.empty(), !request.predictions.empty(), true};
        for (int i = 0; i < buttons.size() && i < 3; ++i) buttons[i]->setEnabled(enabled[i]);
        // An index that is out of range or disabled falls back to "Both" (2), without a redraw of
        // its own.
        if (what->ItemIndex() < 0 || what->ItemIndex() > 2 || !enabled[what->ItemIndex()]) {
            m_redrawGuard = true;
            what->SetItemIndex(2);
            m_redrawGuard = false;
        }
    } else {
        what->setEnabled(false);
    }
    request.whatToPlot = what->ItemIndex();

    TNonLinearData data;
    std::exception_ptr error = ReadKeeping([&] { ReadNonLinearIntervals(fileName.toStdString(), data); });
    QStringList missing;
    // One file name per line. Blank lines are skipped, names that are not files are collected for
    // the warning, and each existing file is read into the same `data`.
    const QStringList lines = page.memoAdditionalFiles->toPlainText().split('\n');
    for (const QString& line : lines) {
        const QString name = line.trimmed();
        if (name.isEmpty()) continue;
        if (!QFileInfo(name).isFile()) {
            missing << name;
            continue;
        }
        // After the first failed read, the remaining files are no longer read. Missing names are
        // still collected.
        if (!error) error = ReadKeeping([&] { ReadNonLinearIntervals(name.toStdString(), data); });
    }

    const TNonLinearResult result = BuildNonLinearChart(chartAquilex, data, request);
    ApplyResult(result);
    m_commands->legendTitle().secondItemUnderFirst = true;
    // The Warnings tab and the tab bar appear only when the chart has a warning, and the tab is
    // then brought to the front.
    const bool warn = result.orangeWarning || result.redWarning;
    page.lblOrangeWarning->setVisible(result.orangeWarning);
    page.lblRedWarning->setVisible(result.redWarning);
    page.tabIntconf->setTabVisible(1, warn);
    page.tabIntconf->tabBar()->setVisible(warn);
    page.tabIntconf->setCurrentIndex(warn ? 1 : 0);
    if (!missing.isEmpty()) {
        // Repainted first, so the chart is up to date behind the warning message.
        chartAquilex.repaint();
        QString text = QStringLiteral("The following files do not exist: \r\n");
        for (const QString& name : missing) text += name + "\r\n";
        AppPrompts().beep();
        AppPrompts().message(this, MessageKind::Warning, text);
    }
    if (error) std::rethrow_exception(error);
}

void TfrmModChart::btnBrowseIntconfClick()
{
    // The file filter follows the chart kind, so only files of the same extension are offered.
    const QString filter = m_kind == fkIntpred ? QStringLiteral("_intpred files (*._intpred)|*._intpred")
                                               : QStringLiteral("_intconf files (*._intconf)|*._intconf");
    const QStringList names = AppPrompts().openFiles(this, QStringLiteral("Additional files"), filter, QString());
    if (names.isEmpty()) return;
    // The chosen names replace the whole list, one per line. Cancelling leaves the list as it was.
    jvplChartControls->memoAdditionalFiles->setPlainText(names.join('\n'));
    RedrawFromControls();
}

void TfrmModChart::ConnectPredictionPages()
{
    TCalibrationPages& page = *jvplChartControls;
    auto now = [this] { guarded(this, [this] { RedrawFromControls(); }); };
    // Spin-box changes restart `tmrRedraw` instead of redrawing on each value change.
    auto delayed = [this] { tmrRedraw->start(); };
    // Choosing separate series resets the order to "Original order" under the guard, so that reset
    // does not redraw by itself. The previous guard value is kept.
    page.rgChartType->OnClick = [this, &page, now] {
        const bool separate = page.rgChartType->ItemIndex() == 1;
        if (separate) {
            const bool guard = m_redrawGuard;
            m_redrawGuard = true;
            page.rgImportanceOrder->SetItemIndex(0);
            m_redrawGuard = guard;
        }
        page.rgImportanceOrder->setEnabled(!separate);
        now();
    };
    const std::pair<TRadioGroup*, QSpinBox*> items[] = {{page.rgImportanceItems, page.seImportanceN},
                                                        {page.rgAbschgItems, page.seAbschgN}};
    // The same wiring serves both pages: "All" disables N, and "First N" or "Last N" enable it.
    for (auto [choice, n] : items) {
        choice->OnClick = [choice, n, now] {
            n->setEnabled(choice->ItemIndex() > 0);
            now();
        };
        connect(n, &QSpinBox::valueChanged, this, delayed);
    }
    page.rgImportanceOrder->OnClick = now;
    page.rgAbschgOrder->OnClick = now;
    // Ticking a parameter only shows or hides its series, without rereading.
    page.clbAbschgParameters->OnClickCheck = [this](int) { guarded(this, [this] { ShowAbschgParameters(); }); };

    connect(page.cbLinpScale, &QCheckBox::clicked, this, now);
    page.rgLinpIntervalType->OnClick = now;
    page.rgLinpIntervals->OnClick = now;
    // These two boxes only toggle the parts of the range series shown; they do not rebuild the
    // chart.
    for (QCheckBox* box : {page.cbLinpIntervals, page.cbLinpStdDev})
        connect(box, &QCheckBox::clicked, this, [this] { guarded(this, [this] { ShowLinpParts(); }); });
    page.clbLinpPlotSymbols->OnClickCheck = [now](int) { now(); };

    connect(page.cbIntconfScale, &QCheckBox::clicked, this, now);
    page.rgIntconfWhatToPlot->OnClick = now;
    connect(page.btnBrowseIntconf, &QPushButton::clicked, this,
            [this] { guarded(this, [this] { btnBrowseIntconfClick(); }); });
    // The filter belongs to the box; the window removes it before anything of its own is gone.
    auto* filter = new TFocusOutFilter(page.memoAdditionalFiles, [this, &page, now] {
        if (page.memoAdditionalFiles->document()->isModified()) {
            page.memoAdditionalFiles->document()->setModified(false);
            now();
        }
    });
    // The object name is how `ReleasePredictionPages` finds the filter again to delete it.
    filter->setObjectName(QStringLiteral("focusOutRedraw"));
    page.memoAdditionalFiles->installEventFilter(filter);
}

void TfrmModChart::ReleasePredictionPages()
{
    delete jvplChartControls->memoAdditionalFiles->findChild<QObject*>(QStringLiteral("focusOutRedraw"));
}

}  // namespace quillon
