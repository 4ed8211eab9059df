// Following a listing in the "Water Budgets" window: one time step's budgets
// appended to a large listing, read and charted (the lists and the chart of
// the whole run grow), must cost what the step costs and not what the
// listing does: under 50 ms for a 1 GB listing. Generate the inputs first
// (DIR = $QUILLON_BENCH_DIR, default /tmp/qbench):
//
//   build/bench/gen_listing aquilex $DIR/aquilex.lst 1024
//   build/bench/gen_listing aquilex $DIR/aquilex_small.lst 16
//
// Untimed: the listing without its last time step is copied and opened, and
// following is switched on. Timed: the last step's lines are appended and
// the window looks at the file (read and chart); each iteration appends
// the step once more.

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../BenchListing.h"
#include "../BenchProcess.h"
#include "budgets/BudgetWindow.h"
#include "common/FileAccess.h"
#include "ui/FileFollower.h"
#include "ui/FollowFileCommand.h"
#include "ui/Prompts.h"
#include "widgets/RadioGroup.h"

using namespace quillon;
using namespace quillon::bench;

namespace {

void BM_FollowAndChartOneStep(benchmark::State& state, const char* name)
{
    const std::string source = BenchFile(name);
    if (!std::filesystem::exists(source)) {
        state.SkipWithError(("missing " + source + ": run gen_listing first").c_str());
        return;
    }
    const std::int64_t cut = StartOfLastStep(source);
    std::string step;
    {
        TInputFile file(source);
        step.resize(static_cast<std::size_t>(file.Size() - cut));
        step.resize(file.ReadAt(cut, step.data(), step.size()));
    }
    const std::string path = BenchFile("followed.lst");
    std::filesystem::copy_file(source, path, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::resize_file(path, static_cast<std::uintmax_t>(cut));

    ScriptedPrompts prompts;
    SetAppPrompts(&prompts);
    {
        TfrmSectabReader window;
        window.rgPlotType->SetItemIndex(1);  // the whole run over time
        window.rgDataSource->SetItemIndex(dsAquilex);
        prompts.queueFile(QString::fromStdString(path));
        window.btnReadClick();
        window.FollowFile().follower().setPollInterval(24 * 60 * 60 * 1000);  // looks only when asked
        window.FollowFile().action()->setChecked(true);
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            std::ofstream(path, std::ios::binary | std::ios::app) << step;
            window.FollowFile().follower().check();
            state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        state.counters["budgets"] = static_cast<double>(window.Budgets().size());
        state.counters["series"] = window.chartSECTAB.seriesCount();
        state.counters["listing_MiB"] = static_cast<double>(cut) / (1 << 20);
    }
    SetAppPrompts(nullptr);
    std::filesystem::remove(path);
}

}  // namespace

BENCHMARK_CAPTURE(BM_FollowAndChartOneStep, listing_1GB, "aquilex.lst")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_FollowAndChartOneStep, listing_16MB, "aquilex_small.lst")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
