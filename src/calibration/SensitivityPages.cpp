// The control pages of the sensitivity line charts and of the parameter-value
// charts.

#include <QLabel>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "calibration/CalibrationPages.h"
#include "widgets/CheckListBox.h"
#include "widgets/RadioGroup.h"

namespace quillon {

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
    UpdateDataOrderControls();
}

void TCalibrationPages::UpdateDataOrderControls()
{
    const bool observations = rgWhatToPlotOnX->ItemIndex() == 0;
    rgLegendOrder->setEnabled(observations);
    rgDataOrder->setEnabled(observations);
    seDataN->setEnabled(rgDataItemsToPlot->ItemIndex() > 0);
    seNumberOfSeries->setEnabled(rgSeriesToPlot->ItemIndex() == 1);
    clbSeries->setEnabled(rgSeriesToPlot->ItemIndex() == 2);
}

}  // namespace quillon
