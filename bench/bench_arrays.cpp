// Speed of the array readers on large files made by gen_arrays:
//   gen_arrays budget /tmp/quillon_bench_budget.cbc 4096
//   gen_arrays heads /tmp/quillon_bench_heads.bhd 2048
// (paths overridable with QUILLON_BENCH_BUDGET / QUILLON_BENCH_HEADS).
// Targets: listing a budget file's records under 5 % of `cat FILE > /dev/null`;
// reading every head record and picking 20 cells within 1.2x of cat; the same
// pick by seeks at least 5x faster than reading everything.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <string>

#include "arrays/ArrayStream.h"
#include "arrays/BudgetPrecision.h"
#include "arrays/BudgetRecords.h"
#include "arrays/HeadArrays.h"

using namespace quillon;

namespace {

std::string PathFrom(const char* variable, const char* fallback)
{
    const char* v = std::getenv(variable);
    return v ? v : fallback;
}
const std::string kBudget = PathFrom("QUILLON_BENCH_BUDGET", "/tmp/quillon_bench_budget.cbc");
const std::string kHeads = PathFrom("QUILLON_BENCH_HEADS", "/tmp/quillon_bench_heads.bhd");

double PeakMiB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;
}

void Cat(benchmark::State& state, const std::string& path)
{
    std::string command = "cat '" + path + "' > /dev/null";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("cat failed");
}

void BM_CatBudget(benchmark::State& state)
{
    Cat(state, kBudget);
}
void BM_CatHeads(benchmark::State& state)
{
    Cat(state, kHeads);
}

// (a) the record list of a budget file: headers only.
void BM_ListBudgetRecords(benchmark::State& state)
{
    std::int64_t records = 0;
    for (auto _ : state) {
        TArrayStream s(kBudget);
        bool dbl = BudgetFileIsDoublePrecision(s);
        TBudgetRecord r;
        records = 0;
        while ((dbl ? ReadDoublePrecisionBudget(s, false, r, r.ColCount, r.RowCount, std::abs(r.LayerCount))
                    : ReadSinglePrecisionBudget(s, false, r)) == 0)
            ++records;
        benchmark::DoNotOptimize(r.TotalTime);
    }
    state.counters["records"] = double(records);
    state.counters["peak_MiB"] = PeakMiB();
}

// 20 cells spread over the grid and its layers (layer, row, column; 0-based).
struct Cell {
    int layer, row, col;
};
std::vector<Cell> Cells()
{
    std::vector<Cell> cells;
    for (int i = 0; i < 20; ++i) cells.push_back({i % 10, (i * 37) % 300, (i * 53) % 200});
    return cells;
}

// (b) every record read whole, 20 cells picked.
void BM_ReadHeadsPick20(benchmark::State& state)
{
    const auto cells = Cells();
    double sum = 0;
    for (auto _ : state) {
        TArrayStream s(kHeads);
        bool dbl = ArrayFileIsDoublePrecision(s);
        TArrayRecordHeader h;
        TAquilexDoubleArray a;
        sum = 0;
        while (!s.AtEnd()) {
            if (dbl)
                ReadDoublePrecisionArray(s, h, a);
            else
                ReadSinglePrecisionArray(s, h, a);
            for (const Cell& c : cells)
                if (h.Layer < 0 || h.Layer == c.layer + 1) sum += a.At(c.row, c.col);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["peak_MiB"] = PeakMiB();
}

// (c) the same pick reading only the wanted values.
void BM_SeekHeadsPick20(benchmark::State& state)
{
    const auto cells = Cells();
    double sum = 0;
    for (auto _ : state) {
        TArrayStream s(kHeads);
        bool dbl = ArrayFileIsDoublePrecision(s);
        TArrayRecordHeader h;
        std::vector<TArrayCell> wanted;
        std::vector<double> picked;
        sum = 0;
        while (!s.AtEnd()) {
            ReadArrayHeader(s, dbl, h);
            wanted.clear();
            for (const Cell& c : cells)
                if (h.Layer < 0 || h.Layer == c.layer + 1) wanted.push_back({c.row, c.col});
            PickArrayValues(s, h, wanted, picked);
            for (double v : picked) sum += v;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["peak_MiB"] = PeakMiB();
}

}  // namespace

BENCHMARK(BM_CatBudget)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ListBudgetRecords)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_CatHeads)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ReadHeadsPick20)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_SeekHeadsPick20)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

BENCHMARK_MAIN();
