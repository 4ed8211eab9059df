// Following a listing: the cost of reading one budget appended to a large
// listing, which must follow the budget and not the listing (one budget
// appended to a 1 GB listing charted in under 50 ms). Generate the inputs
// first (DIR = $QUILLON_BENCH_DIR, default /tmp/qbench):
//
//   build/bench/gen_listing aquilex $DIR/aquilex.lst 1024
//   build/bench/gen_listing aquilex $DIR/aquilex_small.lst 16
//
// Each run reads the last time step's budgets from where the step before
// ended (found once, untimed); the time of the two listings should match.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchListing.h"
#include "BenchProcess.h"
#include "budgets/reading/AquilexReader.h"
#include "budgets/reading/ListingFollow.h"
#include "common/FileAccess.h"

using namespace quillon;
using namespace quillon::bench;

namespace {

void BM_FollowOneBudget(benchmark::State& state, const char* name)
{
    const std::string path = BenchFile(name);
    if (!std::filesystem::exists(path)) {
        state.SkipWithError(("missing " + path + ": run gen_listing first").c_str());
        return;
    }
    const std::int64_t from = StartOfLastStep(path);
    const std::string part = BenchFile("follow_part.lst");
    std::size_t budgets = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        TBudgetFile file;
        ReadAppendedBudgets(file, path, from, part, kAquilexMarker, "DAYS");
        budgets = file.Budgets.size();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["budgets"] = static_cast<double>(budgets);
    state.counters["listing_MiB"] = static_cast<double>(std::filesystem::file_size(path)) / (1 << 20);
}

}  // namespace

BENCHMARK_CAPTURE(BM_FollowOneBudget, listing_1GB, "aquilex.lst")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_FollowOneBudget, listing_16MB, "aquilex_small.lst")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

BENCHMARK_MAIN();
