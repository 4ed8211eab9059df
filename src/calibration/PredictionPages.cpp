// The control pages of the prediction charts: importance ("jvspChartType",
// "jvspPpaAbschg"), linear intervals ("jvsp_linp") and nonlinear intervals
// ("jvsp_intconf").

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "calibration/CalibrationPages.h"
#include "widgets/CheckListBox.h"
#include "widgets/RadioGroup.h"

namespace quillon {

namespace {

QSpinBox* ItemCount(QWidget* parent)
{
    auto* spin = new QSpinBox(parent);
    // N runs from 1 to 1000000 and starts at 10. It stays disabled until "First N items" or "Last
    // N items" is chosen.
    spin->setRange(1, 1000000);
    spin->setValue(10);
    spin->setEnabled(false);
    return spin;
}

QTreeWidget* GroupTree(QWidget* parent)
{
    auto* tree = new QTreeWidget(parent);
    tree->setColumnCount(1);
    tree->setHeaderLabels({QStringLiteral("Parameter groups")});
    return tree;
}

// Index 1, "Largest first", is the default. `DrawImportance` reads index 1 as largest first and
// index 0 as the original order.
TRadioGroup* OrderChoice(QWidget* parent)
{
    auto* order =
        new TRadioGroup(QStringLiteral("Order of data points in plot"), {"Original order", "Largest first"}, 1, parent);
    order->SetItemIndex(1);
    return order;
}

// Index 0, "All", is the default. Indices 1 and 2 enable the N box through the click handlers.
TRadioGroup* ItemsChoice(QWidget* parent)
{
    auto* items = new TRadioGroup(QStringLiteral("Items To Plot"), {"All", "First N items", "Last N items"}, 1, parent);
    items->SetItemIndex(0);
    return items;
}

QLabel* Wrapped(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

}  // namespace

// Builds four named pages, each filled by a tab widget: importance averages, importance with
// separate series, linear intervals, and nonlinear intervals.
void TCalibrationPages::BuildPredictionPages()
{
    // jvspChartType
    {
        QWidget* page = AddPage("jvspChartType");
        auto* v = new QVBoxLayout(page);
        v->setContentsMargins(0, 0, 0, 0);
        auto* tabs = new QTabWidget(page);
        v->addWidget(tabs);
        auto* controls = new QWidget;
        auto* cv = new QVBoxLayout(controls);
        // Index 1 means separate series. `DrawImportance` replaces these captions with ones for
        // the file kind and keeps the selected index.
        rgChartType = new TRadioGroup(
            QStringLiteral("Chart type"),
            {"Plot average value for each parameter", "Plot a separate series for each prediction"}, 1, controls);
        // Starts on the average chart, so the order choice is enabled.
        rgChartType->SetItemIndex(0);
        rgImportanceOrder = OrderChoice(controls);
        rgImportanceItems = ItemsChoice(controls);
        seImportanceN = ItemCount(controls);
        cv->addWidget(rgChartType);
        cv->addWidget(rgImportanceOrder);
        cv->addWidget(rgImportanceItems);
        cv->addWidget(new QLabel(QStringLiteral("N (number of items)"), controls));
        cv->addWidget(seImportanceN);
        cv->addStretch();
        tabs->addTab(controls, QStringLiteral("Controls"));
        auto* groups = new QWidget;
        auto* gv = new QVBoxLayout(groups);
        tvImportanceGroups = GroupTree(groups);
        gv->addWidget(tvImportanceGroups);
        tabs->addTab(groups, QStringLiteral("Groups"));
    }
    // jvspPpaAbschg
    {
        QWidget* page = AddPage("jvspPpaAbschg");
        auto* v = new QVBoxLayout(page);
        v->setContentsMargins(0, 0, 0, 0);
        // Kept as a member, unlike the other pages' tab widgets.
        tabPpaAbschg = new QTabWidget(page);
        v->addWidget(tabPpaAbschg);
        auto* basic = new QWidget;
        auto* bv = new QVBoxLayout(basic);
        tvAbschgGroups = GroupTree(basic);
        rgAbschgOrder = OrderChoice(basic);
        rgAbschgItems = ItemsChoice(basic);
        seAbschgN = ItemCount(basic);
        // Stretch factor 1 gives the group tree all the spare height of the Basic tab.
        bv->addWidget(tvAbschgGroups, 1);
        bv->addWidget(rgAbschgOrder);
        bv->addWidget(rgAbschgItems);
        bv->addWidget(new QLabel(QStringLiteral("N (number of items)"), basic));
        bv->addWidget(seAbschgN);
        tabPpaAbschg->addTab(basic, QStringLiteral("Basic"));
        auto* parameters = new QWidget;
        auto* pv = new QVBoxLayout(parameters);
        // Filled by `DrawImportance` with one ticked entry per column series.
        clbAbschgParameters = new TCheckListBox(parameters);
        pv->addWidget(clbAbschgParameters);
        tabPpaAbschg->addTab(parameters, QStringLiteral("Parameters"));
    }
    // jvsp_linp
    {
        QWidget* page = AddPage("jvsp_linp");
        auto* v = new QVBoxLayout(page);
        v->setContentsMargins(0, 0, 0, 0);
        auto* tabs = new QTabWidget(page);
        v->addWidget(tabs);
        auto* controls = new QWidget;
        auto* cv = new QVBoxLayout(controls);
        cbLinpScale = new QCheckBox(QStringLiteral("Scale all values by the predicted value"), controls);
        cbLinpScale->setChecked(true);
        // Index 1 selects prediction intervals; `DrawLinp` passes that choice with the intervals
        // choice to `LinpSection`.
        rgLinpIntervalType = new TRadioGroup(QStringLiteral("Interval type"),
                                             {"Confidence intervals", "Prediction intervals"}, 1, controls);
        rgLinpIntervalType->SetItemIndex(0);
        rgLinpIntervals = new TRadioGroup(QStringLiteral("Intervals"),
                                          {"Individual 95% intervals", "Simultaneous 95% intervals",
                                           "Undefined number of simultaneous 95% intervals"},
                                          1, controls);
        rgLinpIntervals->SetItemIndex(0);
        // Both range parts are shown by default. Their boxes toggle them through `ShowLinpParts`
        // without rebuilding the chart.
        cbLinpIntervals = new QCheckBox(QStringLiteral("Plot Confidence Intervals (black lines)"), controls);
        cbLinpIntervals->setChecked(true);
        cbLinpStdDev = new QCheckBox(QStringLiteral("Plot Standard Deviation (gray bars)"), controls);
        cbLinpStdDev->setChecked(true);
        // The casts give the initializer list one element type, QWidget*.
        for (QWidget* w : {static_cast<QWidget*>(cbLinpScale), static_cast<QWidget*>(rgLinpIntervalType),
                           static_cast<QWidget*>(rgLinpIntervals), static_cast<QWidget*>(cbLinpIntervals),
                           static_cast<QWidget*>(cbLinpStdDev)})
            cv->addWidget(w);
        cv->addStretch();
        tabs->addTab(controls, QStringLiteral("Controls"));
        auto* symbols = new QWidget;
        auto* sv = new QVBoxLayout(symbols);
        // Filled by `DrawLinp` with one entry per plot symbol.
        clbLinpPlotSymbols = new TCheckListBox(symbols);
        sv->addWidget(clbLinpPlotSymbols);
        tabs->addTab(symbols, QStringLiteral("Plot Symbols"));
    }
    // jvsp_intconf
    {
        QWidget* page = AddPage("jvsp_intconf");
        auto* v = new QVBoxLayout(page);
        v->setContentsMargins(0, 0, 0, 0);
        tabIntconf = new QTabWidget(page);
        v->addWidget(tabIntconf);
        auto* controls = new QWidget;
        auto* cv = new QVBoxLayout(controls);
        // Left unchecked, unlike the linear-interval scale box.
        cbIntconfScale = new QCheckBox(QStringLiteral("Scale all values by the predicted value"), controls);
        rgIntconfWhatToPlot =
            new TRadioGroup(QStringLiteral("What to plot"), {"Parameters", "Predictions", "Both"}, 1, controls);
        // "Both" is the default because it is the only choice `DrawNonLinear` always enables.
        rgIntconfWhatToPlot->SetItemIndex(2);
        // Holds one additional file name per line, as `DrawNonLinear` splits the text at line
        // breaks.
        memoAdditionalFiles = new QPlainTextEdit(controls);
        memoAdditionalFiles->setLineWrapMode(QPlainTextEdit::NoWrap);
        btnBrowseIntconf = new QPushButton(QStringLiteral("Browse"), controls);
        cv->addWidget(cbIntconfScale);
        cv->addWidget(rgIntconfWhatToPlot);
        cv->addWidget(new QLabel(QStringLiteral("Additional files"), controls));
        cv->addWidget(memoAdditionalFiles, 1);
        cv->addWidget(btnBrowseIntconf);
        tabIntconf->addTab(controls, QStringLiteral("Controls"));
        auto* warnings = new QWidget;
        auto* wv = new QVBoxLayout(warnings);
        lblOrangeWarning = Wrapped(QStringLiteral("Orange confidence interval - indicates at least one of the "
                                                  "intervals did not converge"),
                                   warnings);
        lblRedWarning = Wrapped(QStringLiteral("Red confidence interval - indicates either lower interval is above "
                                               "predicted value or upper interval is below it"),
                                warnings);
        // Hidden until `DrawNonLinear` finds an orange or red interval.
        lblOrangeWarning->hide();
        lblRedWarning->hide();
        wv->addWidget(lblOrangeWarning);
        wv->addWidget(lblRedWarning);
        wv->addStretch();
        tabIntconf->addTab(warnings, QStringLiteral("Warnings"));
        // The Warnings tab and the tab bar start hidden, so only the controls show.
        // `DrawNonLinear` shows both only when there is a warning.
        tabIntconf->tabBar()->hide();
        tabIntconf->setTabVisible(1, false);
    }
}

}  // namespace quillon
