// Speed of picking chosen cells from budget records and of the converter, on
// a file made by gen_arrays (8-byte reals, 200 x 300 x 10 cells, full arrays
// and lists mixed):
//   gen_arrays budget /tmp/quillon_bench_budget.cbc 2048
// (path overridable with QUILLON_BENCH_BUDGET; QUILLON_BENCH_CONVERT names a
// smaller file for the conversion, whose output is ~4x its input).
// Targets: 20 cells from every record within 1.5x of listing the headers plus
// reading the bytes that hold those cells; converting every term with "All
// cells" within 1.3x of a bare loop formatting the same number of values with
// the same formats (and the output's MB/s).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "arrays/ArrayStream.h"
#include "arrays/BudgetPrecision.h"
#include "arrays/BudgetRecordPick.h"
#include "arrays/BudgetRecords.h"
#include "cellbudgets/core/ConvertFormats.h"
#include "cellbudgets/core/FlowConverter.h"

using namespace quillon;

namespace {

std::string PathFrom(const char* variable, const char* fallback)
{
    const char* v = std::getenv(variable);
    return v ? v : fallback;
}
const std::string kBudget = PathFrom("QUILLON_BENCH_BUDGET", "/tmp/quillon_bench_budget.cbc");
const std::string kConvert = PathFrom("QUILLON_BENCH_CONVERT", kBudget.c_str());

double PeakMiB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;
}

std::vector<TBudgetCell> Cells()
{
    std::vector<TBudgetCell> cells;
    for (int i = 0; i < 20; ++i) cells.push_back({i % 10, (i * 37) % 300, (i * 53) % 200});
    return cells;
}

int Next(TArrayStream& s, bool dbl, TBudgetRecord& r)
{
    return dbl ? ReadDoublePrecisionBudget(s, false, r, r.ColCount, r.RowCount, std::abs(r.LayerCount))
               : ReadSinglePrecisionBudget(s, false, r);
}

// The floor: the record headers, plus the bytes holding the 20 cells (one
// small read per cell of a full array; the whole list of a list record,
// where the cells can be anywhere).
void BM_HeadersPlusCellBytes(benchmark::State& state)
{
    const auto cells = Cells();
    double sum = 0;
    for (auto _ : state) {
        TArrayStream s(kBudget);
        const bool dbl = BudgetFileIsDoublePrecision(s);
        const int w = dbl ? 8 : 4;
        TBudgetRecord r;
        std::vector<char> list;
        for (;;) {
            const std::int64_t start = s.Position();
            if (Next(s, dbl, r)) break;
            const std::int64_t end = s.Position();
            const std::int64_t cellsOfRecord = std::int64_t(std::abs(r.LayerCount)) * r.RowCount * r.ColCount;
            if (r.Method <= 1) {
                const std::int64_t data = end - cellsOfRecord * w;
                for (const TBudgetCell& c : cells) {
                    s.Seek(data + ((std::int64_t(c.Layer) * r.RowCount + c.Row) * r.ColCount + c.Col) * w);
                    double v = 0;
                    s.ReadSparse(&v, std::size_t(w));
                    sum += v;
                }
            } else {
                const std::int64_t header = 36 + 4 + 3 * w + (r.Method == 6 ? 64 + 4 + 4 : 4);
                const std::int64_t bytes = end - start - header;
                list.resize(std::size_t(std::max<std::int64_t>(bytes, 0)));
                s.Seek(end - bytes);
                s.Read(list.data(), list.size());
                sum += list.empty() ? 0 : list[0];
            }
            s.Seek(end);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["peak_MiB"] = PeakMiB();
}

void BM_PickCells20(benchmark::State& state)
{
    const auto cells = Cells();
    double sum = 0;
    std::int64_t records = 0;
    for (auto _ : state) {
        TArrayStream s(kBudget);
        const bool dbl = BudgetFileIsDoublePrecision(s);
        TBudgetRecord r;
        TBudgetPick pick;
        records = 0;
        while (PickBudgetValues(s, dbl ? 8 : 4, r, r.ColCount, r.RowCount, std::abs(r.LayerCount), cells, pick) == 0) {
            for (double v : pick.Values) sum += v;
            ++records;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["records"] = double(records);
    state.counters["peak_MiB"] = PeakMiB();
}

// The values the conversion writes: every cell of every record.
std::int64_t ValuesWritten(const std::string& path, std::vector<double>& sample)
{
    TArrayStream s(path);
    const bool dbl = BudgetFileIsDoublePrecision(s);
    TBudgetRecord r;
    std::int64_t values = 0;
    bool first = true;
    while (!s.AtEnd()) {
        if (first) {
            (dbl ? ReadDoublePrecisionBudget(s, true, r, 0, 0, 0) : ReadSinglePrecisionBudget(s, true, r));
            sample = r.Values.values();
            first = false;
        } else {
            Next(s, dbl, r);
        }
        values += std::int64_t(std::abs(r.LayerCount)) * r.RowCount * r.ColCount;
    }
    return values;
}

void BM_ConvertAllCells(benchmark::State& state)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "quillon_bench_convert";
    std::filesystem::create_directories(dir);
    const std::filesystem::path input = dir / "input.cbc";
    std::filesystem::remove(input);
    std::filesystem::create_symlink(std::filesystem::absolute(kConvert), input);
    TConvertRequest request;
    const TBudgetPrecisionPrompt prompt{[] { return TBudgetPrecisionChoice::Double; }, [](const std::string&) {}};
    const TTermScan scan = ScanBudgetTerms({input.string()}, prompt);
    request.Files = scan.Files;
    for (std::size_t i = 0; i < scan.Terms.size(); ++i)
        request.Terms.push_back({scan.Terms[i], true, ".o" + std::to_string(i)});
    std::int64_t bytes = 0;
    for (auto _ : state) {
        const auto written = ConvertBudgetFiles(request, prompt);
        bytes = 0;
        for (const std::string& f : written) bytes += std::int64_t(std::filesystem::file_size(f));
        for (const std::string& f : written) std::filesystem::remove(f);
    }
    std::filesystem::remove_all(dir);
    state.SetBytesProcessed(bytes * state.iterations());
    state.counters["peak_MiB"] = PeakMiB();
}

// The same number of values, formatted with the same formats into memory.
void BM_FormatLoop(benchmark::State& state)
{
    std::vector<double> sample;
    const std::int64_t count = ValuesWritten(kConvert, sample);
    std::int64_t bytes = 0;
    for (auto _ : state) {
        std::string out;
        out.reserve(1 << 21);
        bytes = 0;
        std::size_t k = 0;
        for (std::int64_t i = 0; i < count; ++i) {
            AppendArrayValue(out, sample[k]);
            if (++k == sample.size()) k = 0;
            if (i % 10 == 9) out += "\r\n";
            if (out.size() >= (1 << 20)) {
                bytes += std::int64_t(out.size());
                benchmark::DoNotOptimize(out.data());
                out.clear();
            }
        }
        bytes += std::int64_t(out.size());
    }
    state.SetBytesProcessed(bytes * state.iterations());
}

}  // namespace

BENCHMARK(BM_HeadersPlusCellBytes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_PickCells20)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_FormatLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_ConvertAllCells)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

BENCHMARK_MAIN();
