// Choosing a zone of many terms in the "Water Budgets" window and saving the
// file: a stream-flow table of 500 reaches at 365 times, a zone of 1000
// terms (target: under 0.3 s for both). Generate the listing first:
//
//   build/bench/gen_listing streams $QUILLON_BENCH_DIR/streams.lst 100 10

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <cstdlib>
#include <filesystem>

#include "../BenchProcess.h"
#include "budgets/BudgetWindow.h"
#include "ui/Prompts.h"
#include "widgets/RadioGroup.h"

using namespace quillon;
using namespace quillon::bench;

namespace {

// Bundles a window that has already read the listing with the prompts it reads through. The
// constructor installs the scripted prompts before the read, and the destructor uninstalls them.
// zone stays -1 when the zone list has no "Stream Flow" entry, because findText returns -1.
struct Opened {
    ScriptedPrompts prompts;
    TfrmSectabReader window;
    int zone = -1;
    explicit Opened(const std::string& path)
    {
        SetAppPrompts(&prompts);
        // The data source is set before the read, so the listing is read as that kind of file.
        window.rgDataSource->SetItemIndex(dsAquilex);
        // The path is queued before the click, because the read asks the prompts for a file and
        // takes the first one queued.
        prompts.queueFile(QString::fromStdString(path));
        window.btnReadClick();
        zone = window.comboZone->findText(QStringLiteral("Stream Flow"));
    }
    ~Opened() { SetAppPrompts(nullptr); }
};

void BM_ChooseZoneOfManyTerms(benchmark::State& state)
{
    const std::string path = BenchFile("streams.lst");
    if (!std::filesystem::exists(path)) {
        state.SkipWithError(("missing " + path + ": run gen_listing streams first").c_str());
        return;
    }
    Opened o(path);
    // Without the stream-flow zone there is nothing to time, so the benchmark is skipped.
    if (o.zone < 0) {
        state.SkipWithError("no stream-flow zone");
        return;
    }
    for (auto _ : state) {
        // Setting index 0 first means the next line is a real change of selection, unless the zone
        // is itself at index 0.
        o.window.comboZone->setCurrentIndex(0);
        o.window.comboZone->setCurrentIndex(o.zone);
        // The change handler is called directly, so the timed work runs in every iteration
        // whatever the index change did.
        o.window.comboZoneChange();
    }
    // The series count is recorded from the chart as the last iteration left it.
    state.counters["series"] = o.window.chartSECTAB.seriesCount();
}

void BM_SaveFileWithZoneOfManyTerms(benchmark::State& state)
{
    const std::string path = BenchFile("streams.lst");
    if (!std::filesystem::exists(path)) {
        state.SkipWithError(("missing " + path + ": run gen_listing streams first").c_str());
        return;
    }
    Opened o(path);
    // The saved text goes next to the listing, with ".txt" appended to its name.
    const std::string out = path + ".txt";
    for (auto _ : state) {
        // Each save asks for a file name, so one answer is queued per iteration.
        o.prompts.queueFile(QString::fromStdString(out));
        o.window.btnSaveClick();
    }
    // The counter is the size of the last save, taken before the file is deleted.
    state.counters["bytes"] = double(std::filesystem::file_size(out));
    std::filesystem::remove(out);
}

}  // namespace

BENCHMARK(BM_ChooseZoneOfManyTerms)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SaveFileWithZoneOfManyTerms)->Unit(benchmark::kMillisecond)->Iterations(3);
