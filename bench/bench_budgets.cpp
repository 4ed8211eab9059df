// Budget readers on large generated listings, each timed against `wc -l` on
// the same file in the same iteration (warm cache), so the ratio is robust to
// machine noise. Generate the inputs first:
//
//   build/bench/gen_listing aquilex $DIR/aquilex.lst 1024
//   build/bench/gen_listing aquilex $DIR/aquilex_dense.lst 1024 1000
//   build/bench/gen_listing mt3d    $DIR/mt3d.mls    300
//   build/bench/gen_listing pelix   $DIR/pelix.out   300
//
// with DIR = $QUILLON_BENCH_DIR (default /tmp/qbench). Peak resident memory
// is process-wide: run one benchmark per process (--benchmark_filter) to read
// it for one reader.
//
// BM_BatchCommand runs the whole batch command a user would run,
//
//   quillon --batch --window budgets --set rgDataSource=AQUILEX --answer DAYS
//           --open BIG.lst --save OUT.txt
//
// on both flow listings (the program beside this benchmark's folder, or
// $QUILLON_BIN), and prints its time as a ratio to `wc -l` on the same warm
// file and the program's peak resident memory.
//
// BM_ListingShape/B/T/H runs the same command on gigabyte listings of B
// budgets per GB, T printed term lines per budget, and long printed head
// arrays between budgets (H = 1) or short lines of solver chatter (H = 0),
// each made by gen_listing for the run and removed after it: five runs of
// the command and of `wc -l` in turns, the ratio of their medians and the
// command's largest peak resident memory.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "BenchProcess.h"
#include "budgets/reading/AquilexReader.h"
#include "budgets/reading/ModelBudgetReaders.h"

using namespace quillon;
using namespace quillon::bench;

namespace {

double WcSeconds(const std::string& path)
{
    return CommandSeconds("wc -l < '" + path + "' > /dev/null");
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

void BM_ReadAquilexListingDense(benchmark::State& state)
{
    RunAgainstWc(state, "aquilex_dense.lst", [](const std::string& path) {
        TBudgetFile file;
        ReadAquilexListing(file, path, kAquilexMarker, nullptr);
        return file.Budgets.size();
    });
}

void BatchCommand(benchmark::State& state, const char* name)
{
    std::string path = BenchFile(name);
    if (!std::filesystem::exists(path)) {
        state.SkipWithError(("missing " + path + ": run gen_listing first").c_str());
        return;
    }
    const std::string out = path + ".budgets.txt";
    const std::string command = "QT_QPA_PLATFORM=offscreen '" + QuillonProgram() +
                                "' --batch --window budgets --set rgDataSource=AQUILEX --answer DAYS --open '" + path +
                                "' --save '" + out + "' > /dev/null 2>&1";
    WcSeconds(path);  // warm the cache
    double wcTotal = 0, runTotal = 0;
    for (auto _ : state) {
        wcTotal += WcSeconds(path);
        auto start = std::chrono::steady_clock::now();
        int rc = std::system(command.c_str());
        double seconds = Seconds(start);
        if (rc != 0) {
            state.SkipWithError(("the batch command failed: " + command).c_str());
            break;
        }
        runTotal += seconds;
        state.SetIterationTime(seconds);
    }
    std::filesystem::remove(out);
    const double ratio = runTotal / wcTotal;
    state.counters["wc_l_s"] = wcTotal / double(state.iterations());
    state.counters["ratio_to_wc_l"] = ratio;
    state.counters["peak_rss_MiB"] = ChildPeakRssMiB();
    std::printf("%s: whole batch command %.2f x wc -l (%.3f s against %.3f s), peak %.0f MiB\n", name, ratio,
                runTotal / double(state.iterations()), wcTotal / double(state.iterations()), ChildPeakRssMiB());
}

void BM_BatchCommand(benchmark::State& state)
{
    BatchCommand(state, "aquilex.lst");
}

void BM_BatchCommandDense(benchmark::State& state)
{
    BatchCommand(state, "aquilex_dense.lst");
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void BM_ListingShape(benchmark::State& state)
{
    const long long budgetsPerGb = state.range(0), terms = state.range(1);
    const bool heads = state.range(2) != 0;
    const std::string name = "shape_" + std::to_string(budgetsPerGb) + "_" + std::to_string(terms) +
                             (heads ? "_heads" : "_chatter") + ".lst";
    const std::string path = BenchFile(name), out = path + ".budgets.txt";
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    const ProgramRun made =
        RunProgram({BenchProgram("gen_listing"), "shape", path, "1024", std::to_string(budgetsPerGb),
                    std::to_string(terms), heads ? "heads" : "chatter"});
    if (made.exitCode != 0) {
        state.SkipWithError(("gen_listing could not write " + path).c_str());
        return;
    }
    const std::vector<std::string> wc = {"/usr/bin/wc", "-l", path};
    const std::vector<std::string> command = {
        QuillonProgram(), "--batch", "--window", "budgets", "--set",  "rgDataSource=AQUILEX",
        "--answer",       "DAYS",    "--open",   path,      "--save", out};
    RunProgram(wc);  // the file in the cache
    std::vector<double> wcSeconds, runSeconds;
    double peak = 0;
    for (auto _ : state) {
        wcSeconds.push_back(RunProgram(wc).seconds);
        const ProgramRun run = RunProgram(command, {"QT_QPA_PLATFORM=offscreen"});
        if (run.exitCode != 0) {
            state.SkipWithError("the batch command failed");
            break;
        }
        runSeconds.push_back(run.seconds);
        peak = std::max(peak, run.peakMiB);
        state.SetIterationTime(run.seconds);
    }
    std::filesystem::remove(out);
    std::filesystem::remove(path);
    if (runSeconds.empty()) return;
    const double ratio = Median(runSeconds) / Median(wcSeconds);
    state.counters["ratio_to_wc_l"] = ratio;
    state.counters["peak_rss_MiB"] = peak;
    std::printf(
        "%6lld budgets/GB, %2lld terms, %-7s: whole batch command %.2f x wc -l (%.3f s against %.3f s), "
        "peak %.0f MiB\n",
        budgetsPerGb, terms, heads ? "heads" : "chatter", ratio, Median(runSeconds), Median(wcSeconds), peak);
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
BENCHMARK(BM_ReadAquilexListingDense)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BatchCommand)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BatchCommandDense)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ListingShape)
    ->ArgsProduct({{5000, 15000, 30000, 60000}, {5, 60}, {1, 0}})
    ->Args({30000, 14, 1})
    ->Args({60000, 30, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_ReadMt3dListing)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadPelixListing)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
