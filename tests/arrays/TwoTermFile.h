#pragma once
// The cell-by-cell budget file of the converter's golden outputs
// (tests/fixtures/cellbudgets/*.expected): 12 columns, 2 rows and 2 layers
// over two time steps, a full "FLOW RIGHT FACE" array and a listed
// "CONSTANT HEAD" (with repeated, zero and out-of-grid cells). Its bytes must
// not change, or the expected files no longer fit.

#include <vector>

#include "arrays/ArrayFileWriter.h"

namespace quillon::testing {

constexpr int kTwoTermCols = 12, kTwoTermRows = 2, kTwoTermLayers = 2;

// The values of the flow array: every sign and a wide range of sizes.
inline std::vector<double> TwoTermFlowValues(int seed)
{
    static const double scale[7] = {0.001, 0.01, 0.1, 1.0, 10.0, 100.0, 1000.0};
    std::vector<double> v;
    for (int i = 0; i < kTwoTermCols * kTwoTermRows * kTwoTermLayers; ++i)
        v.push_back(((i + seed) % 2 ? -1.0 : 1.0) * (i * i + 0.5) * scale[(i + seed) % 7]);
    return v;
}

inline ArrayFileWriter TwoTermFile()
{
    ArrayFileWriter f(4);
    BudgetHeader frf{1, 1, "FLOW RIGHT FACE ", kTwoTermCols, kTwoTermRows, kTwoTermLayers};
    BudgetHeader ch{1, 1, "   CONSTANT HEAD", kTwoTermCols, kTwoTermRows, kTwoTermLayers, 1.0, 2.5, 10.25};
    f.FullBudget(frf, TwoTermFlowValues(0));
    f.Method2(ch, {{5, 4.0}, {5, 0.5}, {24, -1.25}, {0, 99.0}, {49, 99.0}, {48, 2.0e-7}});
    frf.step = ch.step = 2;
    ch.periodTime = 5;
    ch.totalTime = 20.5;
    f.FullBudget(frf, TwoTermFlowValues(3));
    f.Method2(ch, {{1, -3.5}, {26, 1234567.0}});
    return f;
}

}  // namespace quillon::testing
