// Terms printed more than once under one name within a budget: every one is
// kept under a name that is the same in every budget of the file, and the
// kept terms add up to the printed totals.

#include <gtest/gtest.h>

#include <filesystem>

#include "BudgetTestUtil.h"
#include "budgets/reading/AquilexReader.h"
#include "budgets/reading/BudgetExport.h"
#include "budgets/reading/ModelBudgetReaders.h"

using namespace quillon;
using namespace budgettest;

namespace {

// Sum of the items whose name does not start with "TOTAL", and the printed total.
std::pair<double, double> SumAndTotal(const TBudgetItemList& items, const std::string& totalName)
{
    double sum = 0, total = 0;
    for (const auto& item : items) {
        // Names starting with TOTAL or [TOTAL] stay out of the sum; only the one equal to
        // totalName sets total, so other totals neither add to the sum nor replace it.
        if (item.Name.str().rfind("TOTAL", 0) == 0 || item.Name.str().rfind("[TOTAL]", 0) == 0) {
            if (item.Name == totalName) total = TBudgetItem(item).NumericValue();
            continue;
        }
        // Converting to TBudgetItem gives NumericValue for the item's text.
        sum += TBudgetItem(item).NumericValue();
    }
    return {sum, total};
}

std::vector<std::string> Names(const TBudgetItemList& items)
{
    std::vector<std::string> names;
    for (const auto& item : items) names.push_back(item.Name);
    return names;
}

}  // namespace

TEST(RepeatedTerms, DistinctNamesTable)
{
    // Each case lists names made into items of value "1", the alternatives passed with them, and
    // the names expected afterwards.
    struct Case {
        std::vector<std::string> names;
        std::vector<std::string> alternatives;
        std::vector<std::string> expected;
    } cases[] = {
        // Nothing repeated: untouched (files without repeats export as before).
        {{"A", "B", "C"}, {}, {"A", "B", "C"}},
        {{"A", "A", "A"}, {}, {"A", "A #2", "A #3"}},
        {{"RCH", "RCH", "WEL"}, {"RCH (R1)", "RCH (R2)", "WEL (W)"}, {"RCH", "RCH (R2)", "WEL"}},
        // An alternative already taken falls back to the number.
        {{"A", "A #2", "A"}, {}, {"A", "A #2", "A #3"}},
        {{"X", "X", "X"}, {"", "Y", "Y"}, {"X", "Y", "X #3"}},
    };
    // Traced: in {RCH, RCH, WEL} only the second RCH is a repeat and takes its alternative, RCH
    // (R2); the first RCH and WEL keep their plain names. In {X, X, X} with alternatives {"", Y,
    // Y}, the second X takes Y, and the third, whose Y is taken, falls back to its occurrence
    // number, X #3.
    for (const Case& c : cases) {
        TBudgetItemList items;
        for (const auto& n : c.names) items.emplace_back(n, "1");
        DistinguishRepeatedNames(items, c.alternatives);
        EXPECT_EQ(Names(items), c.expected);
    }
    // A long list (hash path) with one repeat at its end.
    TBudgetItemList many;
    // 100 distinct names and then a second T7: the repeat at index 100 becomes "T7 #2" and the
    // first T7 at index 7 stays as it is.
    for (int i = 0; i < 100; ++i) many.emplace_back("T" + std::to_string(i), "1");
    many.emplace_back("T7", "1");
    DistinguishRepeatedNames(many);
    EXPECT_EQ(many.back().Name, "T7 #2");
    EXPECT_EQ(many[7].Name, "T7");
}

TEST(RepeatedTerms, ListAfterListIsNamedAsIfAlone)
{
    // Budget after budget prints the same names; each list is named as it
    // would be on its own, whatever list came before it.
    struct Step {
        std::vector<std::string> names, alternatives;
        // Index before which items are left untouched by DistinguishRepeatedNames.
        std::size_t from;
        std::vector<std::string> expected;
    } steps[] = {
        {{"RCH", "RCH", "WEL"}, {"RCH (R1)", "RCH (R2)", "WEL (W)"}, 0, {"RCH", "RCH (R2)", "WEL"}},
        {{"RCH", "RCH", "WEL"}, {"RCH (R1)", "RCH (R2)", "WEL (W)"}, 0, {"RCH", "RCH (R2)", "WEL"}},
        {{"RCH", "RCH", "WEL"}, {}, 0, {"RCH", "RCH #2", "WEL"}},
        {{"RCH", "RCH", "WEL"}, {}, 0, {"RCH", "RCH #2", "WEL"}},
        {{"RCH", "RCH #2", "WEL"}, {}, 0, {"RCH", "RCH #2", "WEL"}},
        {{"A", "A", "A"}, {}, 2, {"A", "A", "A #3"}},
        {{"A", "A", "A"}, {}, 0, {"A", "A #2", "A #3"}},
        {{"A", "A", "A"}, {}, 2, {"A", "A", "A #3"}},
    };
    // With from = 2 the first two items stay as given, yet the third A still counts them and
    // becomes A #3; the next list with from = 0 gets A #2 and A #3 again, so nothing carries over
    // from one call to the next.
    for (const Step& step : steps) {
        TBudgetItemList items;
        for (const auto& n : step.names) items.emplace_back(n, "1");
        DistinguishRepeatedNames(items, step.alternatives, step.from);
        EXPECT_EQ(Names(items), step.expected);
    }
}

TEST(RepeatedTerms, PackagesOfOneKindKeepTheirPackageNames)
{
    ScratchDir dir("repeated");
    const std::string listing = dir.File("model.lst");
    fs::copy_file(Fixture("aquilex6_packages.lst"), listing);
    TBudgetFile file;
    // Reads with the version 6 marker and a callback returning the text "DAYS".
    ReadAquilexListing(file, listing, kAquilex6Marker, [] { return std::string("DAYS"); });
    ASSERT_EQ(Keys(file.Budgets),
              (std::vector<std::string>{"CUMULATIVE|1|1|1", "RATES|1|1|1", "CUMULATIVE|1|2|2", "RATES|1|2|2"}));
    // Repeated package terms keep the first plain name; the later ones carry their package name in
    // parentheses, in every budget.
    const std::vector<std::string> in = {"STO-SS", "CHD", "RCH", "RCH (RCH-ZONE_2)", "RCH (RCH-ZONE_3)", "TOTAL IN"};
    const std::vector<std::string> out = {"STO-SS", "CHD", "WEL", "WEL (WEL-2)", "TOTAL OUT"};
    for (const auto& b : file.Budgets) {
        SCOPED_TRACE(b->Title + " " + b->TimeStep);
        EXPECT_EQ(Names(b->InItems), in);
        EXPECT_EQ(Names(b->OutItems), out);
        // Each sum of kept terms equals its printed total, so no repeated term was dropped or
        // merged.
        auto [inSum, inTotal] = SumAndTotal(b->InItems, "TOTAL IN");
        auto [outSum, outTotal] = SumAndTotal(b->OutItems, "TOTAL OUT");
        EXPECT_DOUBLE_EQ(inSum, inTotal);
        EXPECT_DOUBLE_EQ(outSum, outTotal);
    }
    EXPECT_EQ(file.Budgets[3]->FindInItem("RCH (RCH-ZONE_3)")->Value, "30.0000");
    EXPECT_EQ(file.Budgets[2]->FindInItem("RCH (RCH-ZONE_2)")->Value, "40.0000");

    // The export has a column per printed term.
    const std::string text = BudgetExportText(file.Budgets, BudgetZones(file.Budgets), {});
    EXPECT_NE(text.find("\tIn: RCH\tIn: RCH (RCH-ZONE_2)\tIn: RCH (RCH-ZONE_3)\tIn: TOTAL IN\t"), std::string::npos)
        << text;
    // The second step's row: 0 + 200 + 20 + 40 + 60 = 320, the TOTAL IN column, with 40 the
    // RCH-ZONE_2 value checked above; each row follows a CR LF.
    EXPECT_NE(text.find("\r\n1\t2\t2\t0.0000\t200.0000\t20.0000\t40.0000\t60.0000\t320.0000\t"), std::string::npos)
        << text;
}

TEST(RepeatedTerms, ImmobileDomainTermsOfTheTransportModel)
{
    TBudgetFile file;
    file.LineReader.OpenFile(Fixture("mt3d_immobile.mls"));
    ReadMt3dListing(file);
    ASSERT_EQ(file.Budgets.size(), 4u);  // two cumulative, two incremental
    const std::vector<std::string> names = {"CONSTANT HEAD",
                                            "MASS STORAGE (SOLUTE)",
                                            "1ST/0TH ORDER REACTION",
                                            "IMMOBILE MASS STORAGE (SOLUTE)",
                                            "IMMOBILE 1ST/0TH ORDER REACTION",
                                            "[TOTAL]"};
    for (const auto& b : file.Budgets) {
        SCOPED_TRACE(b->Title + " " + b->TimeStep);
        // Immobile terms are kept apart from their mobile namesakes, under the same six names in
        // both lists of every budget.
        EXPECT_EQ(Names(b->InItems), names);
        EXPECT_EQ(Names(b->OutItems), names);
    }
    // Only the first two budgets, the cumulative ones, are summed; a tolerance of 1e-9 absorbs the
    // rounding of the printed decimals.
    for (int i = 0; i < 2; ++i) {
        const TBudget& b = *file.Budgets[std::size_t(i)];
        auto [inSum, inTotal] = SumAndTotal(b.InItems, "[TOTAL]");
        auto [outSum, outTotal] = SumAndTotal(b.OutItems, "[TOTAL]");
        EXPECT_NEAR(inSum, inTotal, 1e-9);
        EXPECT_NEAR(outSum, outTotal, 1e-9);
    }
    // The incremental budget of the second step differences the immobile term with itself.
    EXPECT_EQ(file.Budgets[3]->FindInItem("IMMOBILE MASS STORAGE (SOLUTE)")->Value, "3");
}

TEST(RepeatedTerms, OtherSourcesNumberTheRepeats)
{
    ScratchDir dir("repeated_pelix");
    const std::string path = dir.File("pelix.out");
    // One budget block printing BOUNDARIES twice under IN:.
    WriteText(path,
              "  SOLUTE BUDGET AND MASS BALANCE\n"
              "            STRESS PERIOD    1 OUT OF    1\n"
              "            FLOW TIME STEP    1 OUT OF    1\n"
              "            TRANSPORT TIME INCREMENT    1 OUT OF    1\n"
              "  ELAPSED TIME = 1.0\n"
              "  CHANGE IN MASS STORED = 0.5\n"
              "            CUMULATIVE SOLUTE MASS\n"
              "             IN:\n"
              "             ---\n"
              "              BOUNDARIES                = 1.0\n"
              "              BOUNDARIES                = 2.0\n"
              "             OUT:\n"
              "              SINKS                     = 3.0\n"
              "              SOURCE-TERM DECAY         = 0.0\n"
              "              RESIDUAL                  = 0.0\n"
              "              PERCENT DISCREPANCY       = 0.0\n");
    TBudgetFile file;
    file.LineReader.OpenFile(path);
    ReadPelixListing(file);
    // Two budgets, the cumulative one and its incremental one; the first incremental budget copies
    // the cumulative text, so both show 1.0 and 2.0.
    ASSERT_EQ(file.Budgets.size(), 2u);
    // With no alternatives given, the second BOUNDARIES gets its occurrence number, #2, in both
    // budgets.
    for (const auto& b : file.Budgets)
        EXPECT_EQ(ItemsOf(b->InItems), (Items{{"BOUNDARIES", "1.0"}, {"BOUNDARIES #2", "2.0"}}));
}
