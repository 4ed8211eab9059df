// Telling which window reads a file, on large files: it looks at a few
// megabytes at the start and the end only, so it must take under 50 ms
// whatever the size (target on a 1 GB file, warm cache). Generate the inputs
// first, as for the budget and array benchmarks:
//
//   build/bench/gen_listing aquilex $DIR/aquilex.lst 1024
//   build/bench/gen_arrays budget /tmp/quillon_bench_budget.cbc 1024
//   build/bench/gen_arrays heads /tmp/quillon_bench_heads.bhd 1024
//
// with DIR = $QUILLON_BENCH_DIR (default /tmp/qbench); the array paths may
// be set with QUILLON_BENCH_BUDGET and QUILLON_BENCH_HEADS.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/reading/ModelFileKinds.h"

using namespace quillon;

namespace {

std::string PathFrom(const char* variable, const std::string& fallback)
{
    const char* v = std::getenv(variable);
    return v ? v : fallback;
}

std::string BenchDir()
{
    return PathFrom("QUILLON_BENCH_DIR", "/tmp/qbench");
}

void Detect(benchmark::State& state, const std::string& path)
{
    if (!std::filesystem::exists(path)) {
        state.SkipWithError(("missing " + path + ": generate it first (see the top of this file)").c_str());
        return;
    }
    DetectModelFileKind(path);  // warm the cache
    std::size_t readings = 0;
    for (auto _ : state) readings += DetectModelFileKind(path).Readings.size();
    if (readings == 0) state.SkipWithError(("no window reads " + path).c_str());
    state.counters["MB"] = double(std::filesystem::file_size(path)) / (1 << 20);
}

void BM_KindOfListing(benchmark::State& state)
{
    Detect(state, BenchDir() + "/aquilex.lst");
}
void BM_KindOfBudgetFile(benchmark::State& state)
{
    Detect(state, PathFrom("QUILLON_BENCH_BUDGET", "/tmp/quillon_bench_budget.cbc"));
}
void BM_KindOfHeadFile(benchmark::State& state)
{
    Detect(state, PathFrom("QUILLON_BENCH_HEADS", "/tmp/quillon_bench_heads.bhd"));
}

}  // namespace

BENCHMARK(BM_KindOfListing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KindOfBudgetFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KindOfHeadFile)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
