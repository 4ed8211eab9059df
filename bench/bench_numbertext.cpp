// Number text as the listing files print it, against bare from_chars on the
// same (already clean) texts.
#include <benchmark/benchmark.h>

#include <charconv>
#include <random>
#include <string>
#include <vector>

#include "common/NumberText.h"

namespace {

// Built once on first call as a function-local static, so all three benchmarks share it. The fixed
// seed 42 gives every run the same two million texts, with mantissas in [1, 9.999) and exponents
// from -30 to 30.
const std::vector<std::string>& ModelTexts()
{
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> t;
        std::mt19937 rng(42);
        std::uniform_real_distribution<double> mant(1.0, 9.999);
        std::uniform_int_distribution<int> ex(-30, 30);
        char buf[64];
        for (int i = 0; i < 2'000'000; ++i) {
            double m = mant(rng);
            int e = ex(rng);
            // The four text shapes cycle with i % 4. Shape 0 has leading blanks and an E exponent
            // of at least two digits ("+05"). Shape 1 is negative with a D exponent letter. Shape
            // 2 has no exponent letter. Shape 3 is plain fixed point with blanks, up to about
            // 123,000.
            switch (i % 4) {
                case 0:
                    std::snprintf(buf, sizeof buf, "  %.4fE%+03d", m, e);
                    break;
                case 1:
                    std::snprintf(buf, sizeof buf, "-%.1fD%+03d", m, e);
                    break;
                case 2:
                    // Shifting by 90 puts exponents in -120..-60 and writes them with no letter,
                    // e.g. "3.142-95".
                    std::snprintf(buf, sizeof buf, "%.3f%+d", m, e - 90);
                    break;
                default:
                    std::snprintf(buf, sizeof buf, "  %.1f", m * 12345.0);
                    break;
            }
            t.emplace_back(buf);
        }
        return t;
    }();
    return texts;
}

// The same texts already cleaned the way from_chars reads them: trimmed,
// "D" as "e", the missing exponent letter written.
const std::vector<std::string>& CleanTexts()
{
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> t;
        t.reserve(ModelTexts().size());
        for (const std::string& s : ModelTexts()) {
            std::string c;
            // If a text were all blanks, b would be npos, the loop would not run, and c would stay
            // empty.
            size_t b = s.find_first_not_of(' ');
            for (size_t i = b; i < s.size(); ++i) {
                char ch = s[i];
                if (ch == 'D') ch = 'e';
                // A sign after the first character gets an 'e' in front of it unless an exponent
                // letter already precedes it. So "3.142-95" becomes "3.142e-95". "-1.2D+05"
                // becomes "-1.2e+05", because the 'D' was already turned into 'e'. Testing i > b
                // first keeps c.back() from reading an empty string.
                if (i > b && (ch == '+' || ch == '-') && c.back() != 'e' && c.back() != 'E') c += 'e';
                c += ch;
            }
            t.push_back(c);
        }
        return t;
    }();
    return texts;
}

// The baseline: only the conversion, on texts with no blanks or foreign exponent letters. The sum
// goes to DoNotOptimize so the loop is not dropped.
void BM_FromChars(benchmark::State& state)
{
    const auto& texts = CleanTexts();
    for (auto _ : state) {
        double sum = 0;
        for (const std::string& s : texts) {
            double v;
            std::from_chars(s.data(), s.data() + s.size(), v);
            sum += v;
        }
        benchmark::DoNotOptimize(sum);
    }
    // Items are texts, so all three benchmarks report numbers per second over the same two million
    // inputs.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(texts.size()));
}

// Receives the raw texts, so this time includes handling blanks, 'D' and a missing exponent
// letter.
void BM_ModelStrToFloat(benchmark::State& state)
{
    const auto& texts = ModelTexts();
    for (auto _ : state) {
        double sum = 0;
        for (const std::string& s : texts) sum += quillon::ModelStrToFloat(s);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(texts.size()));
}

// Receives the same cleaned texts as BM_FromChars, so the two times compare the conversion alone.
void BM_InternationalStrToFloat(benchmark::State& state)
{
    const auto& texts = CleanTexts();
    for (auto _ : state) {
        double sum = 0;
        for (const std::string& s : texts) sum += quillon::InternationalStrToFloat(s);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(texts.size()));
}

}  // namespace

BENCHMARK(BM_FromChars)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModelStrToFloat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InternationalStrToFloat)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
