/*
 * Tests the SECTAB listing reader and the discretization reader it relies on. Version 6 listings
 * and older listings with one budget per zone read without a discretization file. Older listings
 * with several steps ask for one once and use its stress periods to give each rate budget an
 * elapsed time and to add cumulative budgets. `SectabRun` holds the budget file, the stress-period
 * table the reader fills and a count of how often the reader asked for a discretization path. The
 * `Discretization` tests check the stress-period parse of free and fixed files, and that damaged
 * files are refused with an error text.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "BudgetTestUtil.h"
#include "budgets/reading/SectabReader.h"
#include "common/NumberText.h"
#include "platform/core/Discretization.h"

using namespace quillon;
using namespace budgettest;

namespace {

// Opens the fixture at construction, so `Read` only has to parse. `Read` hands the reader a
// callback that counts each call in `asked` and returns the same `dis` each time, along with the
// table to fill.
struct SectabRun {
    explicit SectabRun(const std::string& fixture) { file.LineReader.OpenFile(Fixture(fixture)); }
    std::string Read(std::optional<std::string> dis)
    {
        return ReadSectabListing(
            file,
            [&]() {
                ++asked;
                // Returning `std::nullopt` stands for a choice of no file. The `cancelled` run
                // shows the reader then gives no error and only rate budgets.
                return dis;
            },
            &table);
    }
    TBudgetFile file;
    TStressPeriodTable table;
    int asked = 0;
};

double Value(const TBudget& b, const std::string& name)
{
    // The value of the named inflow term, read as a number.
    return b.FindInItem(name)->NumericValue();
}

// Step lengths of the fixture's run: period 1 of length 10 in 3 steps with
// multiplier 1.2 (as the model stores it, a 32-bit real), period 2 one step of 5.
std::vector<double> StepLengths()
{
    // The multiplier is rounded to a float and then widened, so the lengths match those the reader
    // computes from the stored value. Three steps growing by m must add to 10: first·(1+m+m²) =
    // 10, giving first = 10(m−1)/(m³−1) ≈ 10·0.2/0.728 ≈ 2.747.
    double m = double(1.2f);
    double first = 10 * (m - 1) / (m * m * m - 1);
    // The steps run about 2.747, 3.297 and 3.956, adding to 10, and then the single step of 5 of
    // period 2.
    return {first, first * m, first * m * m, 5};
}

}  // namespace

TEST(SectabReader, Version6ReadsPairsPerZone)
{
    SectabRun run("sectab6.sxl");
    // An empty string means no error. A version 6 listing never calls the callback.
    EXPECT_EQ(run.Read(std::nullopt), "");
    EXPECT_EQ(run.asked, 0);
    // The last field of each key is the budget's time, empty here because no discretization was
    // read. Cumulative and rate budgets alternate for each zone and step.
    EXPECT_EQ(Keys(run.file.Budgets),
              (std::vector<std::string>{"CUMULATIVE ZONE 1|1|1|", "RATES ZONE 1|1|1|", "CUMULATIVE ZONE 2|1|1|",
                                        "RATES ZONE 2|1|1|", "CUMULATIVE ZONE 1|1|2|", "RATES ZONE 1|1|2|",
                                        "CUMULATIVE ZONE 2|1|2|", "RATES ZONE 2|1|2|"}));
    // Index 5 is the rates of zone 1 at time step 2.
    const TBudget& rates = *run.file.Budgets[5];
    // No carriage-control rule here: the name keeps its "0".
    EXPECT_EQ(ItemsOf(rates.InItems),
              (Items{{"0STORAGE", "2.0000"}, {"FROM ZONE 2", "4.0000"}, {"TOTAL IN", "6.0000"}}));
    EXPECT_EQ(ItemsOf(rates.OutItems), (Items{{"STORAGE", "5.0000"}, {"TOTAL OUT", "5.0000"}}));
    EXPECT_EQ(run.file.Budgets[4]->InMinusOut, "10.0000");
    EXPECT_EQ(rates.InMinusOut, "1.0000");
    // 100 · 1 / ((6 + 5) / 2) = 100 / 5.5 ≈ 18.18.
    EXPECT_EQ(rates.PercentDiscrepancy, "18.18");
}

TEST(SectabReader, OlderFormatWithOneBudgetPerZoneAsksNothing)
{
    SectabRun run("sectab_old_single.sxl");
    // A discretization path is offered, but with one budget per zone the reader never asks for it.
    EXPECT_EQ(run.Read(Fixture("model_free.dis")), "");
    EXPECT_EQ(run.asked, 0);
    ASSERT_EQ(run.file.Budgets.size(), 2u);
    const TBudget& b = *run.file.Budgets[0];
    EXPECT_EQ(b.Title, "Zone  1");
    EXPECT_EQ(b.StressPeriod, "1");
    EXPECT_EQ(b.TimeStep, "1");
    EXPECT_EQ(ItemsOf(b.InItems), (Items{{"STORAGE", "1.0000"}, {"CONSTANT HEAD", "3.0000"}, {"Total IN", "4.0000"}}));
    EXPECT_EQ(ItemsOf(b.OutItems),
              (Items{{"STORAGE", "0.5000"}, {"CONSTANT HEAD", "3.0000"}, {"Total OUT", "3.5000"}}));
    EXPECT_EQ(b.InMinusOut, "0.5000");
    // 100 · 0.5 / ((4 + 3.5) / 2) = 50 / 3.75 ≈ 13.33.
    EXPECT_EQ(b.PercentDiscrepancy, "13.33");
}

TEST(SectabReader, OlderFormatGetsCumulativeVolumes)
{
    // Free-format and fixed-format discretization files of the same run must give identical
    // budgets.
    for (const char* dis : {"model_free.dis", "model_fixed.dis"}) {
        SCOPED_TRACE(dis);
        SectabRun run("sectab_old.sxl");
        EXPECT_EQ(run.Read(Fixture(dis)), "");
        EXPECT_EQ(run.asked, 1);
        const auto& b = run.file.Budgets;
        // 16 = 8 rate budgets (2 zones × 4 steps) followed by 8 cumulative ones.
        ASSERT_EQ(b.size(), 16u);
        std::vector<double> dt = StepLengths();
        EXPECT_NEAR(dt[0], 10 * 0.2 / 0.728, 1e-5);
        // `StepLength` takes 1-based period and step numbers.
        for (int s = 0; s < 3; ++s) EXPECT_NEAR(run.table.StepLength(1, s + 1), dt[std::size_t(s)], 1e-12);

        // The rate budgets now carry the elapsed time at the end of their step.
        double elapsed[] = {dt[0], dt[0] + dt[1], dt[0] + dt[1] + dt[2], 15};
        // The rate budgets come in pairs per step, zone 1 then zone 2, so i / 2 is the step index.
        for (int i = 0; i < 8; ++i) EXPECT_NEAR(StrToFloat(b[std::size_t(i)]->Time), elapsed[i / 2], 1e-6) << i;

        // Then the cumulative budgets, zone by zone.
        EXPECT_EQ(Keys(b)[8], "Zone  1: Cumulative|1|1|" + b[0]->Time);
        EXPECT_EQ(b[12]->Title, "Zone  2: Cumulative");
        // Index 11 is zone 1's cumulative budget at step 4, and index 6 is its rate budget at that
        // step, both at time 15.
        EXPECT_EQ(b[11]->Time, b[6]->Time);
        // Zone 1's storage inflow rates are 1, 2, 3, 4 in the four steps.
        double sum = 0;
        for (int i = 0; i < 4; ++i) {
            // Cumulative storage is the running sum of rate × step length. After two steps it is
            // 1·dt0 + 2·dt1.
            sum += (i + 1) * dt[std::size_t(i)];
            EXPECT_NEAR(Value(*b[std::size_t(8 + i)], "STORAGE"), sum, 1e-9) << i;
        }
        // Values are written in the general 15-digit format.
        EXPECT_EQ(b[8]->FindInItem("CONSTANT HEAD")->Value, FloatToStrG15(3 * dt[0]));
        EXPECT_NEAR(b[9]->FindOutItem("Total OUT")->NumericValue(), 3.5 * dt[0] + 4 * dt[1], 1e-9);
        // First cumulative budget: discrepancy as the rate budget's own.
        EXPECT_NEAR(b[8]->PercentDiscrepancyValue(), 100 * 0.5 / ((4 + 3.5) / 2), 1e-9);
        // The imbalance accumulates the same way: 0.5 per unit time in step 1 and 1.0 in step 2.
        EXPECT_NEAR(b[9]->InMinusOutValue(), 0.5 * dt[0] + 1.0 * dt[1], 1e-9);
    }
}

TEST(SectabReader, SkippedStepIsIncompleteAndKeepsOnlyRateBudgetsWithTimes)
{
    SectabRun run("sectab_old_skip.sxl");
    // Six rate budgets remain and no cumulative ones are added.
    EXPECT_EQ(run.Read(Fixture("model_free.dis")), kIncompleteBudgetMessage);
    ASSERT_EQ(run.file.Budgets.size(), 6u);
    std::vector<double> dt = StepLengths();
    // The third budget carries the time at the end of step 3, so step times still follow the step
    // numbers across the missing step.
    EXPECT_NEAR(StrToFloat(run.file.Budgets[2]->Time), dt[0] + dt[1] + dt[2], 1e-6);
}

TEST(SectabReader, UnreadableDiscretizationIsAnInvalidStep)
{
    SectabRun run("sectab_old.sxl");
    // A listing given in place of a discretization file yields the invalid-step message. Only the
    // 8 rate budgets remain, and their times stay empty.
    EXPECT_EQ(run.Read(Fixture("sectab6.sxl")), kInvalidStepMessage);
    EXPECT_EQ(run.file.Budgets.size(), 8u);
    EXPECT_EQ(run.file.Budgets[0]->Time, "");

    SectabRun cancelled("sectab_old.sxl");
    // No file chosen is not an error. The reader asks once and keeps only the rate budgets.
    EXPECT_EQ(cancelled.Read(std::nullopt), "");
    EXPECT_EQ(cancelled.asked, 1);
    EXPECT_EQ(cancelled.file.Budgets.size(), 8u);
}

TEST(Discretization, ReadsStressPeriodsOfFreeAndFixedFiles)
{
    for (const char* dis : {"model_free.dis", "model_fixed.dis"}) {
        SCOPED_TRACE(dis);
        TStressPeriodReader tabulon;
        // `ReadStressPeriods` reports the number of stress periods through this out parameter.
        int count = 0;
        ASSERT_TRUE(tabulon.ReadStressPeriods(Fixture(dis), count)) << tabulon.ErrorText();
        ASSERT_EQ(count, 2);
        float length, multiplier;
        int steps;
        // Stress periods are numbered from 1.
        tabulon.GetStressPeriod(1, length, steps, multiplier);
        EXPECT_EQ(length, 10.0f);
        EXPECT_EQ(steps, 3);
        EXPECT_EQ(multiplier, 1.2f);
        tabulon.GetStressPeriod(2, length, steps, multiplier);
        EXPECT_EQ(length, 5.0f);
        EXPECT_EQ(steps, 1);
        tabulon.DeAllocateStressPeriods();
        // After deallocation no periods remain.
        EXPECT_TRUE(tabulon.Periods().empty());
    }
}

TEST(Discretization, DamagedFilesFail)
{
    ScratchDir dir("dis_bad");
    std::string good = ReadText(Fixture("model_free.dis"));
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"missing period line", good.substr(0, good.rfind("    5.0"))},
        {"array cut short", good.substr(0, good.find("      11.0"))},
        {"huge NPER", "1 1 1 2000000000 4 2\n0\nCONSTANT 1\nCONSTANT 1\nCONSTANT 1\nCONSTANT 1\n1 1 1 TR\n"},
        {"binary array", "1 1 1 1 4 2\n0\n        -5       1.0\n"},
        {"not a dis file", "hello world\n"},
        {"absurd format", "1 1 1 1 4 2\n0\nINTERNAL 1.0 (99999999999F99999999999.0) 1\n"},
        {"bad period", "1 1 1 1 4 2\n0\nCONSTANT 1\nCONSTANT 1\nCONSTANT 1\nCONSTANT 1\n1 0 1 TR\n"},
    };
    // Every case is written to the same path and read by a fresh reader. `count` starts at −1 so
    // that a failing read cannot pass on a leftover value.
    for (const auto& c : cases) {
        std::string path = dir.File("bad.dis");
        WriteText(path, c.text);
        TStressPeriodReader tabulon;
        int count = -1;
        EXPECT_FALSE(tabulon.ReadStressPeriods(path, count)) << c.what;
        EXPECT_FALSE(tabulon.ErrorText().empty()) << c.what;
    }
    TStressPeriodReader tabulon;
    int count = 0;
    // A file that does not exist also fails.
    EXPECT_FALSE(tabulon.ReadStressPeriods(dir.File("missing.dis"), count));
}

// A damaged NLAY over a file of many lines is refused at once for what the
// file can hold, instead of reading (and keeping) a flag per layer first.
TEST(Discretization, ALayerCountTheFileCannotHoldIsRefused)
{
    ScratchDir dir("dis_nlay");
    const std::string path = dir.File("huge_nlay.dis");
    WriteText(path, "2000000000         1         1         1         4         2\n" + std::string(200000, '\n'));
    TStressPeriodReader tabulon;
    int count = -1;
    EXPECT_FALSE(tabulon.ReadStressPeriods(path, count));
    // The error names the layer count and compares it with the number of lines in the file.
    EXPECT_NE(tabulon.ErrorText().find("NLAY 2000000000 is more layers than the file has lines"), std::string::npos)
        << tabulon.ErrorText();
}
