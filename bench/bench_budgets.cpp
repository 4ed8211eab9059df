// Budget readers on large generated listings, each timed against `wc -l` on
// the same file in the same iteration (warm cache), so the ratio is robust to
// machine noise. Generate the inputs first:
//
//   build/bench/gen_listing aquilex $DIR/aquilex.lst 1024
//   build/bench/gen_listing mt3d    $DIR/mt3d.mls    300
//   build/bench/gen_listing pelix   $DIR/pelix.out   300
//
// with DIR = $QUILLON_BENCH_DIR (default /tmp/qbench). Peak resident memory
// is process-wide: run one benchmark per process (--benchmark_filter) to read
// it for one reader.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "budgets/reading/AquilexReader.h"
#include "budgets/reading/ModelBudgetReaders.h"

using namespace quillon;

namespace {

std::string BenchFile(const char* name)
{
    const char* dir = std::getenv("QUILLON_BENCH_DIR");
    return std::string(dir ? dir : "/tmp/qbench") + "/" + name;
}

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

double WcSeconds(const std::string& path)
{
    std::string command = "wc -l < '" + path + "' > /dev/null";
    auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) return -1;
    return Seconds(start);
}

double PeakRssMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

template <class Read>
void RunAgainstWc(benchmark::State& state, const char* name, Read read)
{
    std::string path = BenchFile(name);
    if (!std::filesystem::exists(path)) {
        state.SkipWithError(("missing " + path + ": run gen_listing first").c_str());
        return;
    }
    WcSeconds(path);  // warm the cache
    double wcTotal = 0, readTotal = 0;
    std::size_t budgets = 0;
    for (auto _ : state) {
        wcTotal += WcSeconds(path);
        auto start = std::chrono::steady_clock::now();
        budgets = read(path);
        double seconds = Seconds(start);
        readTotal += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["budgets"] = double(budgets);
    state.counters["wc_l_s"] = wcTotal / double(state.iterations());
    state.counters["ratio_to_wc_l"] = readTotal / wcTotal;
    state.counters["peak_rss_MiB"] = PeakRssMiB();
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(std::filesystem::file_size(path)));
}

void BM_ReadAquilexListing(benchmark::State& state)
{
    RunAgainstWc(state, "aquilex.lst", [](const std::string& path) {
        TBudgetFile file;
        ReadAquilexListing(file, path, kAquilexMarker, nullptr);
        return file.Budgets.size();
    });
}

void BM_ReadMt3dListing(benchmark::State& state)
{
    RunAgainstWc(state, "mt3d.mls", [](const std::string& path) {
        TBudgetFile file;
        file.LineReader.OpenFile(path);
        ReadMt3dListing(file);
        return file.Budgets.size();
    });
}

void BM_ReadPelixListing(benchmark::State& state)
{
    RunAgainstWc(state, "pelix.out", [](const std::string& path) {
        TBudgetFile file;
        file.LineReader.OpenFile(path);
        ReadPelixListing(file);
        return file.Budgets.size();
    });
}

}  // namespace

BENCHMARK(BM_ReadAquilexListing)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadMt3dListing)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadPelixListing)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
