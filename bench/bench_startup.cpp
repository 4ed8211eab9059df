// Start-up of whole commands, as a user or a script running the batch line
// over hundreds of files meets it:
//
//   quillon --help                                              target 0.05 s
//   quillon --batch --window hydrographs --open TINY --save OUT target 0.1 s
//
// and twenty cells picked from every record of a 1 GB head file, the whole
// batch command against `cat FILE > /dev/null` on the same warm file in the
// same iteration (target 1.5x). Make that file first with
//
//   build/bench/gen_arrays heads4 $DIR/heads4_1g.bhd 1024
//
// with DIR = $QUILLON_BENCH_DIR (default /tmp/qbench). The tiny file is the
// hydrograph example (examples/hydrographs/heads.bhd, or $QUILLON_TINY_HEADS).
// The program is the one beside this benchmark's folder, or $QUILLON_BIN.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "BenchProcess.h"

using namespace quillon::bench;

namespace {

const std::string kQuiet = " > /dev/null 2>&1";

std::string Program()
{
    return "QT_QPA_PLATFORM=offscreen '" + QuillonProgram() + "'";
}

// Times `command` per iteration; a failure stops the benchmark with the command.
void TimeCommand(benchmark::State& state, const std::string& command)
{
    double total = 0;
    for (auto _ : state) {
        const double seconds = CommandSeconds(command);
        if (seconds < 0) {
            state.SkipWithError(("the command failed: " + command).c_str());
            return;
        }
        total += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["mean_s"] = total / double(state.iterations());
}

void BM_Help(benchmark::State& state)
{
    TimeCommand(state, Program() + " --help" + kQuiet);
}

void BM_TinyHydrograph(benchmark::State& state)
{
    const char* given = std::getenv("QUILLON_TINY_HEADS");
    const std::string tiny = given ? given : QUILLON_SOURCE_DIR "/examples/hydrographs/heads.bhd";
    const std::string out = BenchFile("tiny_hydrograph.txt");
    std::filesystem::create_directories(std::filesystem::path(out).parent_path());
    TimeCommand(state, Program() + " --batch --window hydrographs --open '" + tiny + "' --save '" + out + "'" + kQuiet);
    std::filesystem::remove(out);
}

void BM_Pick20CellsOf1GB(benchmark::State& state)
{
    const std::string path = BenchFile("heads4_1g.bhd");
    if (!std::filesystem::exists(path)) {
        state.SkipWithError(("missing " + path + ": run gen_arrays heads4 first").c_str());
        return;
    }
    // 20 cells spread over the 500 x 500 grid and its ten layers: column, row, layer, plot.
    std::string cells;
    for (int i = 0; i < 20; ++i)
        cells += " --set dgDataPoints=" + std::to_string(i + 1) + ":" + std::to_string(1 + (i * 53) % 500) + "," +
                 std::to_string(1 + (i * 37) % 500) + "," + std::to_string(1 + i % 10) + ",Yes";
    const std::string out = path + ".hydrograph.txt";
    const std::string command =
        Program() + " --batch --window hydrographs" + cells + " --open '" + path + "' --save '" + out + "'" + kQuiet;
    const std::string cat = "cat '" + path + "' > /dev/null";
    CommandSeconds(cat);  // warm the cache
    double catTotal = 0, runTotal = 0;
    for (auto _ : state) {
        catTotal += CommandSeconds(cat);
        const double seconds = CommandSeconds(command);
        if (seconds < 0) {
            state.SkipWithError(("the batch command failed: " + command).c_str());
            return;
        }
        runTotal += seconds;
        state.SetIterationTime(seconds);
    }
    std::filesystem::remove(out);
    const double ratio = runTotal / catTotal;
    state.counters["cat_s"] = catTotal / double(state.iterations());
    state.counters["ratio_to_cat"] = ratio;
    std::printf("20 cells of a 1 GB head file: whole batch command %.2f x cat (%.3f s against %.3f s)\n", ratio,
                runTotal / double(state.iterations()), catTotal / double(state.iterations()));
}

}  // namespace

BENCHMARK(BM_Help)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TinyHydrograph)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Pick20CellsOf1GB)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
