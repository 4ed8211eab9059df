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

#include "budgets/reading/AquilexReader.h"
#include "budgets/reading/ListingFollow.h"
#include "common/FileAccess.h"

using namespace quillon;

namespace {

std::string BenchFile(const char* name)
{
    const char* dir = std::getenv("QUILLON_BENCH_DIR");
    return std::string(dir ? dir : "/tmp/qbench") + "/" + name;
}

// Where the time step before the last one ends: the end of the line of the
// last time summary but one.
std::int64_t StartOfLastStep(const std::string& path)
{
    TInputFile file(path);
    std::vector<std::int64_t> ends;
    constexpr std::size_t kBlock = 8 << 20, kOverlap = 64;
    std::string block(kBlock + kOverlap, '\0');
    for (std::int64_t at = 0; at < file.Size(); at += kBlock) {
        const std::size_t got = file.ReadAt(at, block.data(), block.size());
        std::string_view text(block.data(), got);
        for (std::size_t hit = text.find("TOTAL TIME"); hit != std::string_view::npos && hit < kBlock;
             hit = text.find("TOTAL TIME", hit + 1)) {
            const std::size_t nl = text.find('\n', hit);
            if (nl != std::string_view::npos) ends.push_back(at + static_cast<std::int64_t>(nl) + 1);
        }
    }
    return ends.size() >= 2 ? ends[ends.size() - 2] : 0;
}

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
