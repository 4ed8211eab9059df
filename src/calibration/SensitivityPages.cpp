// The control pages of the sensitivity line charts and of the parameter-value
// charts.

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "calibration/CalibrationPages.h"
#include "widgets/CheckListBox.h"
#include "widgets/RadioGroup.h"
#include "widgets/WrappingButton.h"

namespace quillon {

// Builds the data-order page as two tabs, "Controls" and "Series", inside the page's layout; the
// static_cast requires that the page already have a QVBoxLayout. Margins are zeroed so the tab
// widget fills the page. Defaults: observations on X, legend in "._sc" order, largest data first,
// all items with N at 10, and the 15 largest series.
void TCalibrationPages::BuildDataOrderPage(QWidget* page)
{
    auto* v = static_cast<QVBoxLayout*>(page->layout());
    v->setContentsMargins(0, 0, 0, 0);
    tabDataOrder = new QTabWidget(page);
    v->addWidget(tabDataOrder);

    auto* controls = new QWidget;
    auto* cv = new QVBoxLayout(controls);
    rgWhatToPlotOnX =
        new TRadioGroup(QStringLiteral("What to plot on X-axis"), {"Observations", "Parameters"}, 1, controls);
    rgWhatToPlotOnX->SetItemIndex(0);
    rgLegendOrder = new TRadioGroup(QStringLiteral("Order of series in legend"),
                                    {"Original order", "Order from *._sc file"}, 1, controls);
    rgLegendOrder->SetItemIndex(1);
    rgDataOrder = new TRadioGroup(QStringLiteral("Order of data points in plot"), {"Original order", "Largest first"},
                                  1, controls);
    rgDataOrder->SetItemIndex(1);
    rgDataItemsToPlot =
        new TRadioGroup(QStringLiteral("Items To Plot"), {"All", "First N items", "Last N items"}, 1, controls);
    rgDataItemsToPlot->SetItemIndex(0);
    seDataN = new QSpinBox(controls);
    seDataN->setRange(1, 1000000);
    seDataN->setValue(10);
    cv->addWidget(rgWhatToPlotOnX);
    cv->addWidget(rgLegendOrder);
    cv->addWidget(rgDataOrder);
    cv->addWidget(rgDataItemsToPlot);
    cv->addWidget(new QLabel(QStringLiteral("N (number of items)"), controls));
    cv->addWidget(seDataN);
    cv->addStretch();
    tabDataOrder->addTab(controls, QStringLiteral("Controls"));

    auto* series = new QWidget;
    auto* sv = new QVBoxLayout(series);
    rgSeriesToPlot = new TRadioGroup(QStringLiteral("Series to Plot"), {"All", "Largest", "Selected"}, 1, series);
    rgSeriesToPlot->SetItemIndex(1);
    seNumberOfSeries = new QSpinBox(series);
    seNumberOfSeries->setRange(1, 1000000);
    seNumberOfSeries->setValue(15);
    clbSeries = new TCheckListBox(series);
    sv->addWidget(rgSeriesToPlot);
    sv->addWidget(new QLabel(QStringLiteral("Number of Series"), series));
    sv->addWidget(seNumberOfSeries);
    sv->addWidget(clbSeries, 1);
    tabDataOrder->addTab(series, QStringLiteral("Series"));
    // Runs last, so that the enabled state of every control matches the default choices; it reads
    // every group created above, so all of them must exist by then.
    UpdateDataOrderControls();
}

// Each control is enabled only while the choice that uses it is picked. Legend and data order need
// observations on X (index 0). N needs "First N" or "Last N" (index above 0). The series count
// needs "Largest" (1), and the check list needs "Selected" (2).
void TCalibrationPages::UpdateDataOrderControls()
{
    const bool observations = rgWhatToPlotOnX->ItemIndex() == 0;
    rgLegendOrder->setEnabled(observations);
    rgDataOrder->setEnabled(observations);
    seDataN->setEnabled(rgDataItemsToPlot->ItemIndex() > 0);
    seNumberOfSeries->setEnabled(rgSeriesToPlot->ItemIndex() == 1);
    clbSeries->setEnabled(rgSeriesToPlot->ItemIndex() == 2);
}

// Adds two check boxes (divide by initial values on, show all parameters off) above a stretch, so
// they stay at the top; the page must already have a QVBoxLayout.
void TCalibrationPages::BuildBPaPage(QWidget* page)
{
    auto* v = static_cast<QVBoxLayout*>(page->layout());
    cbDivideByInitial = new QCheckBox(QStringLiteral("Divide parameter values by their initial values"), page);
    cbDivideByInitial->setChecked(true);
    cbShowAllParameters = new QCheckBox(QStringLiteral("Show All Parameters"), page);
    cbShowAllParameters->setChecked(false);
    for (QCheckBox* box : {cbDivideByInitial, cbShowAllParameters}) v->addWidget(box);
    v->addStretch();
}

void TCalibrationPages::BuildPcPage(QWidget* page)
{
    auto* v = static_cast<QVBoxLayout*>(page->layout());
    v->setContentsMargins(0, 0, 0, 0);
    tabPc = new QTabWidget(page);
    v->addWidget(tabPc);
    auto* choice = new QWidget;
    auto* cv = new QVBoxLayout(choice);
    rgPcWhatToPlot =
        new TRadioGroup(QStringLiteral("What to plot"),
                        {"Mean, Confidence intervals, and reasonable range", "Mean and Confidence intervals",
                         "Coefficients of variation for regression", "Coefficients of variation for native parameters",
                         "Parameter value/ standard deviation", "Parameter value/ standard deviation * standard error"},
                        1, choice);
    rgPcWhatToPlot->SetItemIndex(0);
    // Each tool tip repeats its option's full text, so the long labels can be read in full on
    // hover.
    for (QRadioButton* b : rgPcWhatToPlot->findChildren<QRadioButton*>()) b->setToolTip(b->text());
    cbPcScale = new TWrappingCheckBox(QStringLiteral("Scale all values by the estimated value"), choice);
    cbPcScale->setChecked(true);
    cv->addWidget(rgPcWhatToPlot);
    cv->addWidget(cbPcScale);
    cv->addStretch();
    tabPc->addTab(choice, QStringLiteral("Plot choice"));
    auto* info = new QWidget;
    auto* iv = new QVBoxLayout(info);
    lblPcRanges = new QLabel(QStringLiteral("Gray bars are reasonable ranges "), info);
    lblPcIntervals = new QLabel(QStringLiteral("Black lines are calculated confidence intervals "), info);
    for (QLabel* l : {lblPcRanges, lblPcIntervals}) {
        l->setWordWrap(true);
        iv->addWidget(l);
    }
    iv->addStretch();
    tabPc->addTab(info, QStringLiteral("Information"));
}

// Enables plot choices by position: button i follows enabled[i], and any button past the end of
// the vector is disabled, so an empty vector disables them all. This function and PcChoiceEnabled
// both index buttons in findChildren order.
void TCalibrationPages::SetPcChoicesEnabled(const std::vector<bool>& enabled)
{
    const QList<QRadioButton*> buttons = rgPcWhatToPlot->findChildren<QRadioButton*>();
    for (int i = 0; i < buttons.size(); ++i) buttons[i]->setEnabled(i < int(enabled.size()) && enabled[size_t(i)]);
}

// Gives false for a negative or out-of-range index instead of failing, so any stored choice can be
// tested.
bool TCalibrationPages::PcChoiceEnabled(int index) const
{
    const QList<QRadioButton*> buttons = rgPcWhatToPlot->findChildren<QRadioButton*>();
    return index >= 0 && index < buttons.size() && buttons[index]->isEnabled();
}

}  // namespace quillon
