#pragma once
// The control pages of the sampling and singular-value charts:
// "jvsp_mcmc_grr", "jvsp_mcmc_par", "jvsp_mcmc_pred" and "jvsp_svd".

class QLabel;
class QListWidget;
class QSpinBox;
class QStackedWidget;
class QWidget;

namespace quillon {

class TRadioGroup;
class TVezezDataEntry;

struct TSamplingPages {
    // jvsp_mcmc_grr
    TVezezDataEntry* adeRThreshold = nullptr;
    // jvsp_mcmc_par
    TRadioGroup* rgMcmcParGraphType = nullptr;
    QSpinBox* seMcmcParPercent = nullptr;
    QSpinBox* seMcmcParBins = nullptr;
    QListWidget* lbMcmcParameters = nullptr;
    // jvsp_mcmc_pred
    TRadioGroup* rgMcmcPredGraphType = nullptr;
    QStackedWidget* pcMcmcPred = nullptr;  // "Number of Bins" or "Credible Interval"
    QSpinBox* seMcmcPredBins = nullptr;
    QListWidget* lbMcmcPredictions = nullptr;
    TRadioGroup* rgCredibleInterval = nullptr;
    TVezezDataEntry* adeCredibleInterval = nullptr;
    // jvsp_svd
    TRadioGroup* rgSvdWhatToPlot = nullptr;
    TRadioGroup* rgSvdCase = nullptr;  // a file with a "WITHOUT PRIOR:" case

    void Build(QWidget* grr, QWidget* par, QWidget* pred, QWidget* svd);
    // Enables what the graph types and the interval choice leave usable.
    void UpdateEnabled();
};

}  // namespace quillon
