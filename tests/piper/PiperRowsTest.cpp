/*
 * Tests the row model for Piper samples. EvaluatePiperRow turns nine text cells, four cations,
 * four anions and TDS, into fractions under each data type, and PiperCellIsRed marks the cells
 * that make a row invalid. PiperSampleOfRow, PiperTdsRange, PiperChargeBalance and
 * CarbonateConcentration derive the values that are drawn or shown. Each test in the fixture
 * starts with '.' as the decimal separator, and one test switches it to ','.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "TestSupport.h"
#include "common/NumberText.h"
#include "piper/model/PiperRows.h"

using namespace quillon;
using quillon::testing::SeparatorGuard;

namespace {

// Columns 0 to 3 are the cations, 4 to 7 the anions and 8 the TDS; the symbol and colour cells
// default to "Circle" and "0", so a test only names them when they matter.
TPiperRowCells Row(std::array<const char*, 9> values, const char* symbol = "Circle", const char* color = "0")
{
    TPiperRowCells cells;
    for (int i = 0; i < 9; ++i) cells[i] = values[i];
    cells[pcSymbol] = symbol;
    cells[pcColor] = color;
    return cells;
}

class PiperRowsTest : public ::testing::Test {
protected:
    // Every test in the fixture reads numbers with '.' as the decimal separator, so cases like
    // "0.25" parse the same on any machine.
    const SeparatorGuard point{'.'};
};

TEST_F(PiperRowsTest, RowEvaluationPerDataType)
{
    // For meq/l the fractions are each value over its group's sum, e.g. cations 3 + 1 = 4 give
    // 0.75 and 0.25. For mg/l the values first become meq: 40.08 mg Ca is 2 and 12.155 mg Mg is 1,
    // giving 2/3 and 1/3. Proportions must sum to 1 per group, so 0.9999 fails.
    const struct {
        const char* name;
        int type;
        std::array<const char*, 9> cells;
        bool valid;
        std::array<double, 8> fractions;
    } cases[] = {
        {"quarters",
         pdtProportions,
         {"0.25", "0.25", "0.25", "0.25", "0.25", "0.25", "0.25", "0.25", "10"},
         true,
         {.25, .25, .25, .25, .25, .25, .25, .25}},
        {"short anion sum",
         pdtProportions,
         {"0.25", "0.25", "0.25", "0.25", "0.25", "0.25", "0.25", "0.2499", "10"},
         false,
         {.25, .25, .25, .25, .25, .25, .25, .2499}},
        {"short cation sum",
         pdtProportions,
         {"0.25", "0.25", "0.25", "0.2499", "0.25", "0.25", "0.25", "0.25", "10"},
         false,
         {.25, .25, .25, .2499, .25, .25, .25, .25}},
        {"percents",
         pdtPercents,
         {"40", "10", "30", "20", "40", "10", "30", "20", "10"},
         true,
         {.4, .1, .3, .2, .4, .1, .3, .2}},
        {"meq/l sums unchecked",
         pdtMeqPerL,
         {"3", "1", "0", "0", "0", "2", "1", "1", "10"},
         true,
         {.75, .25, 0, 0, 0, .5, .25, .25}},
        {"mg/l",
         pdtMgPerL,
         {"40.08", "12.155", "0", "0", "0", "61.018", "35.45", "0", "10"},
         true,
         {2.0 / 3, 1.0 / 3, 0, 0, 0, .5, .5, 0}},
        {"empty TDS", pdtProportions, {"1", "0", "0", "0", "0", "1", "0", "0", ""}, false, {1, 0, 0, 0, 0, 1, 0, 0}},
        {"unreadable cell", pdtMeqPerL, {"1", "x", "0", "0", "0", "1", "0", "0", "5"}, false, {1, 0, 0, 0, 0, 1, 0, 0}},
        {"zero cation sum", pdtMgPerL, {"0", "0", "0", "0", "0", "1", "0", "0", "5"}, false, {0, 0, 0, 0, 0, 1, 0, 0}},
    };
    // Invalid cases stop after the validity check; valid ones must match all eight fractions to
    // 1e-12 and pass the TDS of 10 through unchanged.
    for (const auto& c : cases) {
        const TPiperRowValues r = EvaluatePiperRow(Row(c.cells), c.type);
        EXPECT_EQ(r.Valid, c.valid) << c.name;
        if (!c.valid) continue;
        for (int i = 0; i < 8; ++i) EXPECT_NEAR(r.Values[i], c.fractions[i], 1e-12) << c.name << " " << i;
        EXPECT_DOUBLE_EQ(r.Values[8], 10) << c.name;
    }
    // Invalid rows keep the values as entered, 0 for what did not read.
    const TPiperRowValues bad = EvaluatePiperRow(Row({"1", "x", "0", "0", "0", "1", "0", "0", "5"}), pdtMeqPerL);
    EXPECT_EQ(bad.Values[0], 1);
    EXPECT_EQ(bad.Values[1], 0);
}

// Proportions that pass by their sum but are no fractions, and TDS whose
// spread would not be finite: invalid rows, painted red, never drawn.
TEST_F(PiperRowsTest, EachProportionIsAFractionAndTdsHasAFiniteSpread)
{
    // `red` lists the columns PiperCellIsRed must mark. For proportions and percents this is the
    // whole group whose members leave 0 to 1 even though the group sums to 1; for example, 1e300 +
    // -1e300 + 0 + 1 gives exactly 1 in doubles. For concentrations only the negative cell is
    // marked, and for TDS only its own cell.
    const struct {
        const char* name;
        int type;
        std::array<const char*, 9> cells;
        std::vector<int> red;
    } cases[] = {
        {"1e300 and -1e300", pdtProportions, {"1e300", "-1e300", "0", "1", "0.5", "0.5", "0", "0", "5"}, {0, 1, 2, 3}},
        {"2 and -1", pdtProportions, {"1", "0", "0", "0", "2", "-1", "0", "0", "5"}, {4, 5, 6, 7}},
        {"200 and -100 percent", pdtPercents, {"50", "50", "0", "0", "200", "-100", "0", "0", "5"}, {4, 5, 6, 7}},
        {"a negative concentration", pdtMeqPerL, {"-1", "2", "0", "0", "0", "1", "0", "0", "5"}, {0}},
        {"TDS 1e308", pdtProportions, {"1", "0", "0", "0", "0", "1", "0", "0", "1e308"}, {8}},
        {"TDS -1e308", pdtMgPerL, {"1", "0", "0", "0", "0", "1", "0", "0", "-1e308"}, {8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TPiperRowCells row = Row(c.cells);
        EXPECT_FALSE(EvaluatePiperRow(row, c.type).Valid);
        // Every column up to pcTDS is checked both ways, so a red mark on any column that is not
        // listed fails as well.
        for (int col = 0; col <= pcTDS; ++col)
            EXPECT_EQ(PiperCellIsRed(row, col, c.type), std::find(c.red.begin(), c.red.end(), col) != c.red.end())
                << col;
    }
    // The bounds themselves pass.
    EXPECT_TRUE(EvaluatePiperRow(Row({"1", "0", "0", "0", "0", "0", "0", "1", "8.9e307"}), pdtProportions).Valid);
    EXPECT_TRUE(EvaluatePiperRow(Row({"100", "0", "0", "0", "0", "0", "0", "100", "-8.9e307"}), pdtPercents).Valid);
}

TEST_F(PiperRowsTest, PlainConversionFollowsTheDecimalSeparator)
{
    // Under ',' the cell "0,5" reads and "0.5" does not, so EvaluatePiperRow follows the current
    // separator only.
    const SeparatorGuard comma(',');
    EXPECT_TRUE(EvaluatePiperRow(Row({"0,5", "0,5", "0", "0", "1", "0", "0", "0", "1,5"}), pdtProportions).Valid);
    EXPECT_FALSE(EvaluatePiperRow(Row({"0.5", "0.5", "0", "0", "1", "0", "0", "0", "1"}), pdtProportions).Valid);
}

TEST_F(PiperRowsTest, RedCells)
{
    // The last anion, 0.2499, leaves the anion sum at 0.9999, which is short of 1.
    const TPiperRowCells quarters = Row({"0.25", "0.25", "0.25", "0.25", "0.25", "0.25", "0.25", "0.2499", ""});
    // Proportions: the whole anion group is red, the cations are not; empty TDS is red.
    for (int c = 0; c < 4; ++c) EXPECT_FALSE(PiperCellIsRed(quarters, c, pdtProportions)) << c;
    for (int c = 4; c < 8; ++c) EXPECT_TRUE(PiperCellIsRed(quarters, c, pdtProportions)) << c;
    EXPECT_TRUE(PiperCellIsRed(quarters, pcTDS, pdtProportions));
    // Percents divide by 100; either decimal separator reads.
    const TPiperRowCells pct = Row({"40", "10", "30", "20", "50,0", "50", "0", "0", "7"});
    for (int c = 0; c < 9; ++c) EXPECT_FALSE(PiperCellIsRed(pct, c, pdtPercents)) << c;
    // Read as proportions, the same cations 40, 10, 30 and 20 are not fractions summing to 1, so
    // column 0 turns red.
    EXPECT_TRUE(PiperCellIsRed(pct, 0, pdtProportions));
    // An empty cell in a group makes the group's sum 0.
    const TPiperRowCells gap = Row({"1", "", "0", "0", "1", "0", "0", "0", "7"});
    EXPECT_TRUE(PiperCellIsRed(gap, 0, pdtProportions));
    // Concentrations: only the cell that does not read.
    EXPECT_FALSE(PiperCellIsRed(gap, 0, pdtMeqPerL));
    // Only the empty cell is red here; the other cells in its group read and stay plain, and the
    // symbol column is never red.
    EXPECT_TRUE(PiperCellIsRed(gap, 1, pdtMeqPerL));
    EXPECT_FALSE(PiperCellIsRed(gap, pcSymbol, pdtMeqPerL));
}

TEST_F(PiperRowsTest, SampleSymbolColourAndTdsRange)
{
    // The symbol name matches regardless of case, so "open star" gives psOpenStar; the colour cell
    // is read as an integer.
    TPiperSample s = PiperSampleOfRow(Row({"1", "0", "0", "0", "0", "1", "0", "0", "5"}, "open star", "255"), 0);
    EXPECT_EQ(s.Symbol, psOpenStar);
    EXPECT_EQ(s.Color, 255);
    // An unknown symbol name falls back to psCircle and an unreadable colour to 0.
    s = PiperSampleOfRow(Row({"1", "0", "0", "0", "0", "1", "0", "0", "5"}, "Hexagon", "red"), 0);
    EXPECT_EQ(s.Symbol, psCircle);
    EXPECT_EQ(s.Color, 0);

    std::vector<TPiperSample> samples(4);
    // With no TDS set on any sample, the range is 0 to 1.
    EXPECT_DOUBLE_EQ(PiperTdsRange(samples).Smallest, 0);
    EXPECT_DOUBLE_EQ(PiperTdsRange(samples).Largest, 1);
    const double tds[] = {300, 120, 900, 450};
    // Sample 2, the one with 900, is marked invalid, so the range covers only 300, 120 and 450.
    for (int i = 0; i < 4; ++i) samples[i].Values[8] = tds[i], samples[i].Valid = i != 2;
    EXPECT_DOUBLE_EQ(PiperTdsRange(samples).Smallest, 120);
    EXPECT_DOUBLE_EQ(PiperTdsRange(samples).Largest, 450);
}

TEST_F(PiperRowsTest, ChargeBalance)
{
    // meq/l: cations 5, anions 4 -> 100 * 1 / 9.
    EXPECT_NEAR(*PiperChargeBalance(Row({"3", "2", "0", "0", "0", "2", "1", "1", "1"}), pdtMeqPerL), 100.0 / 9, 1e-12);
    // mg/l: 40.08 mg Ca = 2 meq against 61.018 mg HCO3 = 1 meq.
    EXPECT_NEAR(*PiperChargeBalance(Row({"40.08", "0", "0", "0", "0", "61.018", "0", "0", "1"}), pdtMgPerL), 100.0 / 3,
                1e-9);
    // Percents give no balance, and neither does a row with an unreadable cell; the result is then
    // empty instead of a number.
    EXPECT_FALSE(PiperChargeBalance(Row({"3", "2", "0", "0", "0", "2", "1", "1", "1"}), pdtPercents));
    EXPECT_FALSE(PiperChargeBalance(Row({"3", "", "0", "0", "0", "2", "1", "1", "1"}), pdtMeqPerL));
}

TEST_F(PiperRowsTest, CarbonateConcentration)
{
    // k20 is 10 to the power of minus the pK at index 4, which is the table entry whose
    // temperature item reads "20".
    const double k20 = std::pow(10.0, -CarbonatePKTable()[4]);
    EXPECT_EQ(CarbonateTemperatureItems()[4], "20");
    // With false the bicarbonate is taken as given: 1 at pH 10.38 yields a carbonate of 1, the
    // reference for the pH and mg/l checks that follow.
    EXPECT_NEAR(CarbonateConcentration(k20, 1, 10.38, false), 1, 1e-14);
    // mg/l: 61.018 mg/l HCO3 is 1 in the calculation and the result is 61.018 mg/l.
    EXPECT_NEAR(CarbonateConcentration(k20, 61.018 / kBicarbonateFactor, 10.38, true), 61.018, 1e-12);
    // One pH unit lower, a tenth of the carbonate.
    EXPECT_NEAR(CarbonateConcentration(k20, 1, 9.38, false), 0.1, 1e-14);
}

}  // namespace
