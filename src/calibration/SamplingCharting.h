#pragma once
// Charts of sampling results and singular values: the Gelman-Rubin R per
// iteration ("._mcmc_grr"), parameter samples as trace plots or histograms
// ("._mcmc_par" chains), prediction samples as histograms or credible
// intervals ("._mcmc_pred" chains), and singular values or vectors
// ("._svd"). Plain data in, chart series out.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "calibration/CalibrationCharting.h"
#include "calibration/reading/SamplingReaders.h"

namespace quillon {

// The histogram of `values` in `bins` bins: per bin its upper edge and the
// share of the values in it (the shares add up to 1). Edges are
// lo + (hi - lo) * i / bins; the last bin takes everything left.
std::vector<std::pair<double, double>> Histogram(std::vector<double> values, int bins);

// "._mcmc_grr": one line per parameter and the dashed "RThreshold" line.
TDrawResult BuildMcmcGrrChart(ChartModel& chart, const TMcmcGrrData& data, double threshold);

// The series made per parameter or prediction, by name; kept until the next
// drawing of a sampling file so that a selection needs no reading. Held by
// the chart's handles: a series removed meanwhile (the chart editor) is
// passed over.
struct TSamplingSeries {
    std::vector<std::string> Names;  // in list order
    std::map<std::string, std::vector<SeriesHandle>> ByName;
    void Clear()
    {
        Names.clear();
        ByName.clear();
    }
};

// "._mcmc_par": the chains are added one by one (so that each can be freed
// after it is added), then Finish builds the histograms.
struct TMcmcParRequest {
    bool histogram = false;  // "Graph Type": "Histogram"
    int percent = 50;        // "Percent of Points to Use"
    int bins = 20;           // "Number of Bins"
};
class TMcmcParChartBuilder {
public:
    TMcmcParChartBuilder(ChartModel& chart, const TMcmcParRequest& request, TSamplingSeries& series);
    // Raises EInOutError 106 when the chain lists other parameters than the first.
    void AddChain(const TMcmcParChain& chain);
    void Finish();

private:
    ChartModel& m_chart;
    TMcmcParRequest m_request;
    TSamplingSeries& m_series;
    std::string m_firstChain;
    std::vector<std::vector<double>> m_values;  // histogram values per parameter
};
// Shows the series of one parameter (by name) and sets the axes as its view
// asks; an empty or unknown name shows nothing.
void SelectMcmcParameter(ChartModel& chart, const TSamplingSeries& series, const std::string& name, bool histogram);

// "._mcmc_pred": the chains' values merged by prediction name.
struct TMcmcPredData {
    std::vector<std::string> Names;
    std::vector<std::vector<double>> Values;
    void Add(const TMcmcPredChain& chain);
};
struct TMcmcPredRequest {
    bool probability = false;  // "Graph Type": "Probability Plot"
    int bins = 20;             // "Number of Bins"
    double level = 0.95;       // credible level C
    QString levelText = QStringLiteral("95%");
};
TDrawResult BuildMcmcPredChart(ChartModel& chart, const TMcmcPredData& data, const TMcmcPredRequest& request,
                               TSamplingSeries& series);
void SelectMcmcPrediction(ChartModel& chart, const TSamplingSeries& series, const std::string& name);

// The credible interval of sorted values at level C: lower and upper limit.
std::pair<double, double> CredibleInterval(const std::vector<double>& sorted, double level);

// "._svd": singular values relative to the largest on a logarithmic axis,
// or the parameters' make-up of each singular vector as stacked bars.
TDrawResult BuildSvdChart(ChartModel& chart, const TSvdBlock& block, bool vectors);

}  // namespace quillon
