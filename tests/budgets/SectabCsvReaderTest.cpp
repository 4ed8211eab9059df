// The zone-budget program's comma-separated outputs, read under SECTAB.

#include <gtest/gtest.h>

#include "BudgetTestUtil.h"
#include "budgets/reading/SectabCsvReader.h"
#include "budgets/reading/SectabReader.h"

using namespace quillon;
using namespace budgettest;

namespace {

void ReadFixture(TBudgetFile& file, const std::string& name)
{
    file.LineReader.OpenFile(Fixture(name));
    int asked = 0;
    EXPECT_EQ(ReadSectabListing(file,
                                [&]() -> std::optional<std::string> {
                                    ++asked;
                                    return std::nullopt;
                                }),
              "");
    EXPECT_EQ(asked, 0);  // rates of one zone at many times need no discretization file
}

double Sum(const TBudgetItemList& items, bool totals)
{
    double sum = 0;
    for (const auto& item : items)
        if ((item.Name.str().rfind("Total", 0) == 0) == totals) sum += TBudgetItem(item).NumericValue();
    return sum;
}

}  // namespace

TEST(SectabCsv, LayoutFromTheFirstLine)
{
    const std::pair<const char*, TSectabCsvLayout> cases[] = {
        {"Time Step,   1,Stress Period,   1,Sim. Time,  1.0 ,Flow Budget,", TSectabCsvLayout::Blocks},
        {"TOTIM, PERIOD, STEP, ZONE, STORAGE, Total IN", TSectabCsvLayout::Rows},
        {"totim,kstp,kper,zone,STO-SS-IN", TSectabCsvLayout::Newest},
        {"SECTAB Version 6", TSectabCsvLayout::None},
        {"  Flow Budget for Zone  1 at Time Step   1 of Stress Period   1", TSectabCsvLayout::None},
        {"", TSectabCsvLayout::None},
        {"a,b,c", TSectabCsvLayout::None},
    };
    for (auto [line, layout] : cases) EXPECT_EQ(SectabCsvLayout(line), layout) << line;
}

TEST(SectabCsv, EveryLayoutGivesTheSameZoneBudgets)
{
    for (const char* name : {"zbud_blocks.csv", "zbud_rows.2.csv", "zbud6.csv"}) {
        SCOPED_TRACE(name);
        TBudgetFile file;
        ReadFixture(file, name);
        ASSERT_EQ(file.Budgets.size(), 4u);
        // Blocks list both zones per time step; rows list them as printed (zone by zone per time).
        std::vector<std::string> titles = Titles(file.Budgets);
        EXPECT_EQ(titles, (std::vector<std::string>{"RATES Zone 1", "RATES Zone 2", "RATES Zone 1", "RATES Zone 2"}));
        const TBudget& z1 = *file.Budgets[0];
        const TBudget& z2late = *file.Budgets[3];
        EXPECT_EQ(z1.StressPeriod, "1");
        EXPECT_EQ(z1.TimeStep, "1");
        EXPECT_DOUBLE_EQ(BudgetTextToFloat(z1.Time), 1.0);
        EXPECT_EQ(z2late.TimeStep, "2");
        EXPECT_DOUBLE_EQ(BudgetTextToFloat(z2late.Time), 2.5);

        // Zone-to-zone flows as the listing names them.
        ASSERT_NE(z1.FindInItem("Zone 2 to 1"), nullptr);
        EXPECT_DOUBLE_EQ(z1.FindInItem("Zone 2 to 1")->NumericValue(), 5.0);
        ASSERT_NE(z1.FindOutItem("Zone 1 to 2"), nullptr);
        EXPECT_DOUBLE_EQ(z1.FindOutItem("Zone 1 to 2")->NumericValue(), 40.0);
        ASSERT_NE(z2late.FindInItem("Zone 1 to 2"), nullptr);
        EXPECT_DOUBLE_EQ(z2late.FindInItem("Zone 1 to 2")->NumericValue(), 40.0);

        // Numbers printed from the decimal point on.
        const TBudgetItem* storage = &z1.InItems.front();
        EXPECT_DOUBLE_EQ(BudgetTextToFloat(storage->Value.str()), 0.0);

        for (const auto& b : file.Budgets) {
            SCOPED_TRACE(b->Title + " " + b->TimeStep);
            const bool totals = b->FindInItem("Total IN") != nullptr;
            EXPECT_EQ(totals, std::string(name) != "zbud6.csv");
            if (totals) {
                // The terms add up to the printed totals.
                EXPECT_NEAR(Sum(b->InItems, false), Sum(b->InItems, true), 1e-9);
                EXPECT_NEAR(Sum(b->OutItems, false), Sum(b->OutItems, true), 1e-9);
                EXPECT_EQ(b->InItems.back().Name, "Total IN");
            }
        }
        EXPECT_DOUBLE_EQ(file.Budgets[1]->InMinusOutValue(), name == std::string("zbud6.csv") ? 0.0 : 1e-3);
        EXPECT_DOUBLE_EQ(file.Budgets[1]->PercentDiscrepancyValue(),
                         name == std::string("zbud6.csv") ? 0.0 : 1.42858e-3);
    }
}

TEST(SectabCsv, TermNamesOfEachLayout)
{
    struct Case {
        const char* file;
        std::vector<std::string> in, out;
    } cases[] = {
        {"zbud_blocks.csv",
         {"STORAGE", "CONSTANT HEAD", "RECHARGE", "Zone 0 to 1", "Zone 2 to 1", "Zone 1 to 2", "Total IN"},
         {"STORAGE", "CONSTANT HEAD", "WELLS", "Zone 1 to 2", "Zone 2 to 1", "Total OUT"}},
        {"zbud_rows.2.csv",
         {"STORAGE", "CONSTANT HEAD", "RECHARGE", "Zone 0 to 1", "Zone 1 to 1", "Zone 2 to 1", "Total IN"},
         {"STORAGE", "CONSTANT HEAD", "WELLS", "Zone 1 to 0", "Zone 1 to 1", "Zone 1 to 2", "Total Out"}},
        {"zbud6.csv",
         {"STO-SS", "CHD", "RCH", "Zone 0 to 1", "Zone 1 to 1", "Zone 2 to 1"},
         {"STO-SS", "CHD", "WEL", "Zone 1 to 0", "Zone 1 to 1", "Zone 1 to 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TBudgetFile file;
        ReadFixture(file, c.file);
        ASSERT_FALSE(file.Budgets.empty());
        std::vector<std::string> in, out;
        for (const auto& item : file.Budgets[0]->InItems) in.push_back(item.Name);
        for (const auto& item : file.Budgets[0]->OutItems) out.push_back(item.Name);
        EXPECT_EQ(in, c.in);
        EXPECT_EQ(out, c.out);
    }
}
