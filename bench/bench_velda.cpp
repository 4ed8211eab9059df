// Memory of reading a large VELDA 09.97 listing: the reader streams the file,
// so its peak resident memory beyond the results stays small whatever the
// listing's size. The listing (about 400 MB: model output pages with the
// observation blocks in between, as the model prints them) is written on the
// first run to QUILLON_BENCH_VELDA (default /tmp/quillon_bench_velda.d6).
// Target: peak resident memory grows by less than 64 MiB during the read
// (records are handed to a sink and not kept, as the window's read does).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "arrays/VeldaObservations.h"

using namespace quillon;

namespace {

std::string PathFrom(const char* variable, const char* fallback)
{
    const char* v = std::getenv(variable);
    return v ? v : fallback;
}
const std::string kListing = PathFrom("QUILLON_BENCH_VELDA", "/tmp/quillon_bench_velda.d6");

double PeakRssMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// Pages of model output with an observation page every 200 pages; each
// observation page lists two blocks of 50 time steps.
void WriteListing(const std::string& path)
{
    std::ofstream out(path, std::ios::binary);
    out << " VELDA VERSION 09.97 LISTING\n";
    char line[160];
    int step = 0;
    for (int page = 0; page < 40000; ++page) {
        for (int i = 0; i < 100; ++i) {
            std::snprintf(line, sizeof line, "  %6d %6d   PRESSURE HEAD %14.6E  VELOCITY %14.6E %14.6E\n", page, i,
                          1e4 + i, 0.001 * i, -0.002 * i);
            out << line;
        }
        if (page % 200 != 0) continue;
        out << "\n                    O  B  S  E  R  V  A  T  I  O  N     N  O  D  E     D  A  T  A\n\n";
        out << "   NODE        12         NODE        15\n";
        out << " TIME STEP   TIME(SEC)     PRESSURE   CONCENTRATION  PRESSURE   CONCENTRATION\n";
        for (int i = 0; i < 50; ++i, ++step) {
            std::snprintf(line, sizeof line, "  %6d    %12.4E   %10.3E  %8.4f  %10.3E  %8.4f\n", step + 1,
                          100.0 * (step + 1), 1e4 + step, 0.5, 2e4 + step, 0.6);
            out << line;
        }
        out << "\n   NODE        20\n";
        out << " TIME STEP   TIME(SEC)     PRESSURE   CONCENTRATION\n";
        for (int i = 0; i < 50; ++i) {
            std::snprintf(line, sizeof line, "  %6d    %12.4E   %10.3E  %8.4f\n", step - 49 + i,
                          100.0 * (step - 49 + i), 3e4 + i, 0.7);
            out << line;
        }
        out << "1\n";
    }
}

void BM_VeldaListingPeakMemory(benchmark::State& state)
{
    if (!std::filesystem::exists(kListing)) WriteListing(kListing);
    std::size_t records = 0;
    double before = 0, after = 0;
    for (auto _ : state) {
        before = PeakRssMiB();
        TVeldaObservations obs;
        TVeldaSink sink;
        sink.record = [&](int, const TVeldaRecord&) { ++records; };
        ReadVeldaListingFile(kListing, obs, nullptr, sink);
        after = PeakRssMiB();
        benchmark::DoNotOptimize(obs.Nodes.size());
    }
    state.counters["file_MB"] = double(std::filesystem::file_size(kListing)) / 1e6;
    state.counters["records"] = double(records) / double(state.iterations());
    state.counters["peak_growth_MiB"] = after - before;
}

}  // namespace

BENCHMARK(BM_VeldaListingPeakMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

BENCHMARK_MAIN();
