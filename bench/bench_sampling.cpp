// Reading a large parameter chain ("._mcmc_par1") of 20 parameters, against
// a bare walk over its lines. The file (about 120 MB, 400 000 rows) is
// written on first use to /tmp/quillon_bench_chain._mcmc_par1 (path
// overridable with QUILLON_BENCH_CHAIN).
// Target: the chain read within 20x of the bare line walk, which finds the
// lines only; converting 8 million numbers dominates (about 200 MB/s on the
// development machine, so a chain of 300 MB reads in under 2 s).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "arrays/TextLines.h"
#include "calibration/reading/SamplingReaders.h"
#include "common/Feedback.h"

using namespace quillon;

namespace {

constexpr int kRows = 400000;
constexpr int kParameters = 20;

std::string ChainPath()
{
    const char* v = std::getenv("QUILLON_BENCH_CHAIN");
    return v ? v : "/tmp/quillon_bench_chain._mcmc_par1";
}

const std::string& Chain()
{
    static const std::string path = [] {
        const std::string p = ChainPath();
        if (std::filesystem::exists(p)) return p;
        std::FILE* f = std::fopen(p.c_str(), "wb");
        if (!f) return p;
        std::fprintf(f, " \"MONITORED PARAMETER SAMPLE VALUES\"\n \"ITERATION\"  \"LOG-POSTERIOR\"");
        for (int j = 0; j < kParameters; ++j) std::fprintf(f, "  \"PAR_%02d\"", j + 1);
        std::fprintf(f, "\n");
        unsigned x = 12345;
        for (int row = 1; row <= kRows; ++row) {
            std::fprintf(f, "%8d %14.6E", row, -200.0 - row % 17);
            for (int j = 0; j < kParameters; ++j) {
                x = x * 1103515245u + 12345u;
                std::fprintf(f, "%14.6E", (1 + j) * (0.5 + double(x >> 8) / double(1u << 24)));
            }
            std::fprintf(f, "\n");
        }
        std::fclose(f);
        return p;
    }();
    return path;
}

void BM_LineWalk(benchmark::State& state)
{
    for (auto _ : state) {
        TTextLineReader reader(Chain());
        std::string_view line;
        std::size_t bytes = 0;
        while (reader.ReadLine(line)) bytes += line.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(std::filesystem::file_size(Chain())));
}

void BM_ReadParameterChain(benchmark::State& state)
{
    Feedback feedback;
    feedback.progress = [](std::int64_t, std::int64_t) {};
    feedback.cancelled = [] { return false; };
    for (auto _ : state) {
        TMcmcParChain chain;
        ReadMcmcParChain(Chain(), chain, &feedback);
        benchmark::DoNotOptimize(chain.Samples.back().back());
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(std::filesystem::file_size(Chain())));
}

}  // namespace

BENCHMARK(BM_LineWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadParameterChain)->Unit(benchmark::kMillisecond);
int main(int argc, char** argv)
{
    Chain();  // written before timing starts
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
