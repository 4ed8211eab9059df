// The hydrograph window's general time table with a place-id column: 20,000
// ids at 3 times, two quantities (40,000 series), read through the window
// end to end. Counted: the writes to the window's two grids (cells changed
// and rows added) and the name lists handed to the window; with the titles
// handed over once, the writes grow with the ids, not with their square.
// The table is written under $QUILLON_BENCH_DIR (default /tmp/qbench).

#include <benchmark/benchmark.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "hydrographs/HydrographWindow.h"
#include "hydrographs/reading/HydrographData.h"
#include "ui/Prompts.h"
#include "widgets/LumoDataGrid4.h"
#include "widgets/RadioGroup.h"

using namespace quillon;

namespace {

std::string TablePath(int ids)
{
    const char* dir = std::getenv("QUILLON_BENCH_DIR");
    const std::filesystem::path folder = dir ? dir : "/tmp/qbench";
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / ("time_table_" + std::to_string(ids) + "_ids.txt");
    if (!std::filesystem::exists(path)) {
        std::ofstream out(path);
        out << " TIME  NODE  CONC  HEAD\n";
        for (int t = 1; t <= 3; ++t)
            for (int id = 1; id <= ids; ++id) out << t << ' ' << id << " 0.5 " << 10 + t << '\n';
    }
    return path.string();
}

void BM_TimeTableWithPlaceIds(benchmark::State& state)
{
    const int ids = static_cast<int>(state.range(0));
    const std::string path = TablePath(ids);
    ScriptedPrompts prompts;
    SetAppPrompts(&prompts);
    double writes = 0;
    int series = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<TfrmExtract>();
        window->rgProgramChoice->SetItemIndex(hkTimeTable);
        long long count = 0;
        for (TLumoDataGrid4* grid : {window->dgDataPoints, window->dgDataNodes}) {
            QAbstractItemModel* model = grid->model();
            QObject::connect(model, &QAbstractItemModel::dataChanged, [&count] { ++count; });
            QObject::connect(model, &QAbstractItemModel::rowsInserted,
                             [&count](const QModelIndex&, int first, int last) { count += last - first + 1; });
        }
        prompts.queueFile(QString::fromStdString(path));
        state.ResumeTiming();
        window->btnReadClick();
        state.PauseTiming();
        writes = double(count);
        series = static_cast<int>(window->Data().Series.size());
        window.reset();
        state.ResumeTiming();
    }
    SetAppPrompts(nullptr);
    state.counters["ids"] = ids;
    state.counters["series"] = series;
    state.counters["grid_writes"] = writes;
    state.counters["writes_per_series"] = series ? writes / series : 0;
}

}  // namespace

BENCHMARK(BM_TimeTableWithPlaceIds)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(1);
