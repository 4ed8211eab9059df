// The hydrograph window's pick of 20 cells from a large single-precision
// head file, end to end through the window's read (layout detection, record
// walk, the picked values into series, the table text) but without drawing,
// against the reader's own pick of the same cells. Make the file with
//   gen_arrays heads4 /tmp/quillon_bench_heads4.bhd 2000
// (2000 records of 1 MB; path overridable with QUILLON_BENCH_HEADS4).
// Target: the window's read within 1.5x of the reader's pick.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "arrays/ArrayStream.h"
#include "arrays/HeadArrays.h"
#include "common/Feedback.h"
#include "hydrographs/reading/HydrographExtract.h"

using namespace quillon;

namespace {

std::string PathFrom(const char* variable, const char* fallback)
{
    const char* v = std::getenv(variable);
    return v ? v : fallback;
}
const std::string kHeads = PathFrom("QUILLON_BENCH_HEADS4", "/tmp/quillon_bench_heads4.bhd");

// 20 cells spread over the grid and its ten layers (1-based, as typed).
std::vector<THydroCell> Cells()
{
    std::vector<THydroCell> cells;
    for (int i = 0; i < 20; ++i) cells.push_back({1 + (i * 53) % 500, 1 + (i * 37) % 500, 1 + i % 10});
    return cells;
}

void BM_ReaderPick20(benchmark::State& state)
{
    const auto cells = Cells();
    double sum = 0;
    for (auto _ : state) {
        TArrayStream s(kHeads);
        const bool dbl = ArrayFileIsDoublePrecision(s);
        TArrayRecordHeader h;
        std::vector<TArrayCell> wanted;
        std::vector<double> picked;
        sum = 0;
        while (!s.AtEnd()) {
            ReadArrayHeader(s, dbl, h);
            wanted.clear();
            for (const THydroCell& c : cells)
                if (h.Layer < 0 || h.Layer == c.Layer) wanted.push_back({c.Row - 1, c.Column - 1});
            PickArrayValues(s, h, wanted, picked);
            for (double v : picked) sum += v;
        }
        benchmark::DoNotOptimize(sum);
    }
}

void BM_WindowReadPick20(benchmark::State& state)
{
    const auto cells = Cells();
    std::vector<std::string> titles;
    for (const THydroCell& c : cells)
        titles.push_back(CellTitle(std::to_string(c.Column), std::to_string(c.Row), std::to_string(c.Layer)));
    // The window's feedback: a progress report and a cancel test.
    Feedback feedback{[](std::int64_t, std::int64_t) {}, [] { return false; }};
    std::size_t lines = 0;
    for (auto _ : state) {
        THydroData data;
        StartCellSeries(data, titles);
        ExtractBinaryHeads(kHeads, cells, data, &feedback);
        FinishPointTable(data);
        lines = data.Table.size();
        benchmark::DoNotOptimize(data.Table.back());
    }
    state.counters["table_lines"] = double(lines);
}

}  // namespace

BENCHMARK(BM_ReaderPick20)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_WindowReadPick20)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ReaderPick20)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_WindowReadPick20)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

BENCHMARK_MAIN();
