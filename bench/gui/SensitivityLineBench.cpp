// A dimensionless-sensitivity table of 100,000 observations and 8
// parameters drawn as line charts both ways: one series per parameter
// (observations along the axis) and one per observation (parameters along
// the axis, series in name order: sorted before they are made, so none is
// moved into place afterwards). Counted: the series made.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <string>

#include "calibration/SensitivityLineCharting.h"
#include "calibration/reading/FileKinds.h"
#include "calibration/reading/SensitivityTableReaders.h"
#include "chart/ChartModel.h"

using namespace quillon;

namespace {

TSdData Table(int rows, int params)
{
    TSdData data;
    for (int p = 0; p < params; ++p) data.Parameters.push_back("P" + std::to_string(p + 1));
    for (int r = 0; r < rows; ++r) {
        TSdRow row;
        // Names out of order, as observation names come.
        row.Name = "obs" + std::to_string((r * 7919) % rows);
        for (int p = 0; p < params; ++p) row.Values.push_back(double((r + p) % 97) / 10);
        data.Rows.push_back(std::move(row));
    }
    return data;
}

void BM_SensitivityLines(benchmark::State& state)
{
    const bool parametersOnX = state.range(0) != 0;
    const TSdData data = Table(100000, 8);
    TSdRequest request;
    request.kind = fkSd;
    request.parametersOnX = parametersOnX;
    int series = 0;
    for (auto _ : state) {
        ChartModel chart;
        const TSdResult result = BuildSdChart(chart, data, request);
        series = chart.seriesCount();
        benchmark::DoNotOptimize(result.series.data());
    }
    state.counters["series"] = series;
    state.SetLabel(parametersOnX ? "parameters on X" : "observations on X");
}

}  // namespace

BENCHMARK(BM_SensitivityLines)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
