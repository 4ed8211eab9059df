/*
 * Creates the controls of the four sampling pages (R threshold, parameter chains, prediction
 * chains, singular values) inside the given parent widgets, each with its own vertical layout. The
 * starting values match the request defaults used when drawing: 50 percent, 20 bins and the 95%
 * interval. The prediction page stacks a bins page and an interval page, switched by its graph
 * type. UpdateEnabled keeps enablement and the shown stack page in step with the radio groups;
 * Build calls it once at the end, and it needs every control Build creates.
 */
#include "calibration/SamplingPages.h"

#include <QLabel>
#include <QListWidget>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "widgets/BatchControls.h"
#include "widgets/RadioGroup.h"
#include "widgets/VezezDataEntry.h"

namespace quillon {

namespace {

QSpinBox* MakeSpin(QWidget* parent, int min, int max, int step, int value)
{
    auto* spin = new QSpinBox(parent);
    spin->setRange(min, max);
    spin->setSingleStep(step);
    spin->setValue(value);
    return spin;
}

QListWidget* MakeOneChoiceList(QWidget* parent)
{
    auto* list = new QListWidget(parent);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

// The minimum is always checked; the maximum only when checkMax is true.
TVezezDataEntry* MakeReal(QWidget* parent, double min, bool checkMax, double max, const QString& text)
{
    auto* entry = new TVezezDataEntry(parent);
    entry->SetDataType(dtReal);
    entry->Min = min;
    entry->CheckMin = true;
    entry->Max = max;
    entry->CheckMax = checkMax;
    entry->SetOutput(text);
    return entry;
}

}  // namespace

void TSamplingPages::Build(QWidget* grr, QWidget* par, QWidget* pred, QWidget* svd)
{
    {
        auto* v = new QVBoxLayout(grr);
        v->addWidget(new QLabel(QStringLiteral("R-Threshold"), grr));
        // The threshold has a lower bound of 1 and no upper bound, so the 0 passed as max is not
        // used.
        adeRThreshold = MakeReal(grr, 1, false, 0, QStringLiteral("1.2"));
        v->addWidget(adeRThreshold);
        v->addStretch();
    }
    {
        auto* v = new QVBoxLayout(par);
        rgMcmcParGraphType = new TRadioGroup(QStringLiteral("Graph Type"), {"Trace Plots", "Histogram"}, 1, par);
        rgMcmcParGraphType->SetItemIndex(0);
        v->addWidget(rgMcmcParGraphType);
        v->addWidget(new QLabel(QStringLiteral("Percent of Points to Use"), par));
        // Percent runs from 1 to 100 in steps of 10.
        seMcmcParPercent = MakeSpin(par, 1, 100, 10, 50);
        v->addWidget(seMcmcParPercent);
        v->addWidget(new QLabel(QStringLiteral("Number of Bins"), par));
        seMcmcParBins = MakeSpin(par, 1, 100000, 1, 20);
        v->addWidget(seMcmcParBins);
        v->addWidget(new QLabel(QStringLiteral("Parameter to plot"), par));
        lbMcmcParameters = MakeOneChoiceList(par);
        v->addWidget(lbMcmcParameters, 1);
    }
    {
        auto* v = new QVBoxLayout(pred);
        rgMcmcPredGraphType =
            new TRadioGroup(QStringLiteral("Graph Type"), {"Histograms", "Probability Plot"}, 1, pred);
        rgMcmcPredGraphType->SetItemIndex(0);
        v->addWidget(rgMcmcPredGraphType);
        pcMcmcPred = new QStackedWidget(pred);
        v->addWidget(pcMcmcPred, 1);

        // The order of addWidget fixes the stack indices UpdateEnabled selects: bins at 0,
        // interval at 1.
        auto* bins = new QWidget;
        auto* bv = new QVBoxLayout(bins);
        bv->setContentsMargins(0, 0, 0, 0);
        bv->addWidget(new QLabel(QStringLiteral("Number of Bins"), bins));
        seMcmcPredBins = MakeSpin(bins, 1, 100000, 1, 20);
        bv->addWidget(seMcmcPredBins);
        bv->addWidget(new QLabel(QStringLiteral("Prediction to plot"), bins));
        lbMcmcPredictions = MakeOneChoiceList(bins);
        bv->addWidget(lbMcmcPredictions, 1);
        pcMcmcPred->addWidget(bins);

        auto* interval = new QWidget;
        auto* iv = new QVBoxLayout(interval);
        iv->setContentsMargins(0, 0, 0, 0);
        rgCredibleInterval =
            new TRadioGroup(QStringLiteral("Credible Interval"), {"90%", "95%", "99%", "Other"}, 1, interval);
        // Index 1 is "95%", matching the default level 0.95.
        rgCredibleInterval->SetItemIndex(1);
        iv->addWidget(rgCredibleInterval);
        // The typed level is a percent from 0 to 100, used only with "Other".
        adeCredibleInterval = MakeReal(interval, 0, true, 100, QStringLiteral("99.9"));
        iv->addWidget(adeCredibleInterval);
        iv->addStretch();
        pcMcmcPred->addWidget(interval);
    }
    {
        auto* v = new QVBoxLayout(svd);
        rgSvdWhatToPlot =
            new TRadioGroup(QStringLiteral("What to plot"), {"Singular values", "Singular vectors"}, 1, svd);
        rgSvdWhatToPlot->SetItemIndex(0);
        v->addWidget(rgSvdWhatToPlot);
        rgSvdCase =
            new TRadioGroup(QStringLiteral("Case"), {"With prior information", "Without prior information"}, 1, svd);
        rgSvdCase->SetItemIndex(0);
        // Stays disabled until DrawSvd reads a file with more than one case.
        SetEnabledBecause(rgSvdCase, false, QStringLiteral("no singular-value file has been read"));
        v->addWidget(rgSvdCase);
        v->addStretch();
    }
    UpdateEnabled();
}

void TSamplingPages::UpdateEnabled()
{
    const bool histogram = rgMcmcParGraphType->ItemIndex() == 1;
    // Percent and bins matter only for the histogram view, so they are off for trace plots.
    seMcmcParPercent->setEnabled(histogram);
    seMcmcParBins->setEnabled(histogram);
    pcMcmcPred->setCurrentIndex(rgMcmcPredGraphType->ItemIndex() == 1 ? 1 : 0);
    // Index 3 is "Other".
    adeCredibleInterval->setEnabled(rgCredibleInterval->ItemIndex() == 3);
}

}  // namespace quillon
