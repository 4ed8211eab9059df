/*
 * Runs each model-specific budget reader on a small fixture listing and compares the budgets it
 * builds, by key, title, items and summary fields, with the values in that listing. The keys built
 * by the test helpers join the title, a second field left empty when unset, the time step and the
 * time with bars, as the first test shows. MakeIncrementalBudgets is checked on its own, and the
 * readers that also make incremental budgets are checked on the budgets it appends after the
 * cumulative ones. Tests of bad input check the exception type and that its text names the
 * offending text and "file", line N, and a garbage file must yield no budgets from any reader.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "BudgetTestUtil.h"
#include "budgets/reading/ModelBudgetReaders.h"
#include "common/Errors.h"

using namespace quillon;
using namespace budgettest;

namespace {

// Opens the fixture in the file's line reader and returns the same file, so opening and reading
// fit in one call expression.
TBudgetFile& Open(TBudgetFile& file, const std::string& fixture)
{
    file.LineReader.OpenFile(Fixture(fixture));
    return file;
}

}  // namespace

TEST(IncrementalBudgets, DifferencesByPositionPerComponent)
{
    TBudgetList budgets;
    // Builds budgets in the order t1 C1, t1 C2, t2 C1, t2 C2, with In 10·t·c (10, 20, 20, 40), Out
    // t·c plus ".5" (1.5, 2.5, 2.5, 4.5) and InMinusOut t.
    for (int t = 1; t <= 2; ++t) {
        for (int c = 1; c <= 2; ++c) {
            auto b = std::make_unique<TBudget>();
            b->Title = "C" + std::to_string(c);
            b->TimeStep = std::to_string(t);
            b->Time = std::to_string(10 * t);
            // Position, not name, is matched: the second time renames the term.
            b->AddIn(t == 1 ? "A" : "A2", std::to_string(10 * t * c));
            b->AddOut("B", std::to_string(t * c) + ".5");
            b->InMinusOut = std::to_string(t);
            b->PercentDiscrepancy = "x";
            budgets.push_back(std::move(b));
        }
    }
    // With 2 components the input budgets alternate component 1 and 2 by position; the incremental
    // ones are appended after all input budgets, grouped by component, then ordered by time.
    MakeIncrementalBudgets(budgets, "Inc", 2);
    EXPECT_EQ(Keys(budgets),
              (std::vector<std::string>{"C1||1|10", "C2||1|10", "C1||2|20", "C2||2|20", "Inc; Component 1||1|10",
                                        "Inc; Component 1||2|20", "Inc; Component 2||1|10", "Inc; Component 2||2|20"}));
    EXPECT_EQ(ItemsOf(budgets[4]->InItems), (Items{{"A", "10"}}));  // first: copied text
    // Component 1 at the second time: 20 - 10 = 10, under the second time's name A2.
    EXPECT_EQ(ItemsOf(budgets[5]->InItems), (Items{{"A2", "10"}}));
    // Component 2 at the second time: 40 - 20 = 20.
    EXPECT_EQ(ItemsOf(budgets[7]->InItems), (Items{{"A2", "20"}}));
    // 4.5 - 2.5 = 2, written as "2".
    EXPECT_EQ(ItemsOf(budgets[7]->OutItems), (Items{{"B", "2"}}));
    // InMinusOut 2 - 1 = 1.
    EXPECT_EQ(budgets[7]->InMinusOut, "1");
    EXPECT_EQ(budgets[7]->PercentDiscrepancy, "0");  // not numbers: 0 - 0
}

TEST(PelixReader, CumulativeThenIncrementalBudgets)
{
    TBudgetFile file;
    ReadPelixListing(Open(file, "pelix.out"));
    // Cumulative budgets come first, then the incremental ones made from them.
    EXPECT_EQ(Keys(file.Budgets),
              (std::vector<std::string>{"PELIX Cumulative|1|1|1.0000E+02", "PELIX Cumulative|2|1|3.0000E+02",
                                        "PELIX Incremental|1|1|1.0000E+02", "PELIX Incremental|2|1|3.0000E+02"}));
    const TBudget& first = *file.Budgets[0];
    EXPECT_EQ(first.TransportStep, "3");
    EXPECT_EQ(first.StoredMass, "5.0000E+00");
    EXPECT_EQ(ItemsOf(first.InItems),
              (Items{{"DECAY", "0.0000E+00"}, {"BOUNDARIES", "1.0000E+01"}, {"SOURCES", "2.0000E+00"}}));
    EXPECT_EQ(ItemsOf(first.OutItems), (Items{{"BOUNDARIES", "-4.0000E+00"}, {"SINKS", "-1.0000E+00"}}));
    EXPECT_EQ(first.Decay, "0.0000E+00");
    EXPECT_EQ(first.InMinusOut, "2.0000E+00");
    EXPECT_EQ(first.PercentDiscrepancy, "1.6667E+01");  // cut before "RELATIVE"
    EXPECT_EQ(file.Budgets[1]->PercentDiscrepancy, "5.0000E+01");
    EXPECT_EQ(file.Budgets[0]->TimeStepCaption(),
              "Stress Period: 1; Time Step: 1; Time: 1.0000E+02; Transport Step: 3; Time: 1.0000E+02");

    const TBudget& inc = *file.Budgets[3];
    // Each incremental value of the second time is the cumulative value minus the first time's; 15
    // for BOUNDARIES in means the second cumulative value is 25 against the first's 1.0000E+01.
    EXPECT_EQ(ItemsOf(inc.InItems), (Items{{"DECAY", "0"}, {"BOUNDARIES", "15"}, {"SOURCES", "3"}}));
    EXPECT_EQ(ItemsOf(inc.OutItems), (Items{{"BOUNDARIES", "-6"}, {"SINKS", "-2"}}));
    EXPECT_EQ(inc.InMinusOut, "15");
    EXPECT_EQ(inc.TransportStep, "3");
}

TEST(VeldaReader, OldOutputShortensKnownLabels)
{
    TBudgetFile file;
    ReadVeldaOldListing(Open(file, "velda_old.lst"));
    // The old output gives no time, so each key ends with an empty time field; both solute budgets
    // come before both mass budgets.
    EXPECT_EQ(Keys(file.Budgets), (std::vector<std::string>{"VELDA Solute Budget||1|", "VELDA Solute Budget||2|",
                                                            "VELDA Mass Budget||1|", "VELDA Mass Budget||2|"}));
    // Known labels come out in full; a label the reader does not know keeps its printed text.
    EXPECT_EQ(ItemsOf(file.Budgets[1]->InItems),
              (Items{{"Solute Change due to Concentration Change", "+2.0000E-03"},
                     {"Adsorbate Change", "-4.0000E-04"},
                     {"Gain of Solute at Specified Concentration Points", "+6.0000E-05"},
                     {"NET MYSTERY TERM OF SOLUTE", "+8.0000E-06"}}));
    EXPECT_EQ(ItemsOf(file.Budgets[2]->InItems), (Items{{"Change in Fluid due to Pressure Change", "+5.0000E-01"},
                                                        {"Total of Fluid Sources and Sinks", "-5.0000E-01"}}));
    // With no time, the caption holds the time step alone.
    EXPECT_EQ(file.Budgets[2]->TimeStepCaption(), "Time Step: 1");
}

TEST(VeldaReader, OldOutputBudgetWithoutItsEndLineStopsAtTheNextBudgetOfAnyKind)
{
    // The first solute budget lacks its end line; the fluid mass budget that
    // follows prints "NET" in a term of its own.
    std::string text = ReadText(Fixture("velda_old.lst"));
    // Erasing the first occurrence of these two lines takes away only the first solute budget's
    // end.
    const std::string endLine = " SOLUTE SOURCES OR SINKS AT FLUID SOURCES AND SINKS\n  NODE  NET RATE\n";
    text.erase(text.find(endLine), endLine.size());
    ScratchDir dir("velda_cut");
    WriteText(dir.File("velda.lst"), text);
    TBudgetFile file;
    file.LineReader.OpenFile(dir.File("velda.lst"));
    ReadVeldaOldListing(file);
    // Still four budgets: the first one ends at the heading of the next budget instead of taking
    // in its terms.
    ASSERT_EQ(file.Budgets.size(), 4u);
    EXPECT_EQ(ItemsOf(file.Budgets[0]->InItems),
              (Items{{"Solute Change due to Concentration Change", "+1.0000E-03"},
                     {"Adsorbate Change", "-2.0000E-04"},
                     {"Gain of Solute at Specified Concentration Points", "+3.0000E-05"},
                     {"NET MYSTERY TERM OF SOLUTE", "+4.0000E-06"}}));
    // The second solute budget, which keeps its end line, still gets all four terms.
    EXPECT_EQ(file.Budgets[1]->InItems.size(), 4u);
}

TEST(VeldaReader, NewOutputSplitsPositiveNegativeAndNet)
{
    TBudgetFile file;
    ReadVeldaListing(Open(file, "velda.lst"));
    EXPECT_EQ(Titles(file.Budgets), (std::vector<std::string>{"VELDA Solute Budget", "VELDA Solute Budget",
                                                              "VELDA Mass Budget", "VELDA Mass Budget"}));
    const TBudget& mass = *file.Budgets[2];
    EXPECT_EQ(ItemsOf(mass.InItems),
              (Items{{"Rate of Change in Total Stored Fluid due to Pressure Change", "1.0000E+00"},
                     {"Total Rate of Change in Stored Fluid", "1.0000E+00"},
                     {"Gain/Loss of Fluid through Fluid Sources and Sinks", "0.0000E+00"},
                     {"GAIN/LOSS OF FLUID THROUGH INFLOWS/OUTFLOWS AT LAKE NODES", "0.0000E+00"}}));
    // The same label can appear in the in, out and net lists with different values.
    EXPECT_EQ(mass.FindOutItem("Total Rate of Change in Stored Fluid")->Value, "-5.0000E-01");
    EXPECT_EQ(mass.FindNetItem("Gain/Loss of Fluid through Fluid Sources and Sinks")->Value, "-5.0000E-01");
    EXPECT_EQ(mass.InMinusOut, "1.0000E-09");
    EXPECT_EQ(mass.PercentDiscrepancy, "0");  // printed "UNDEFINED"
    EXPECT_EQ(file.Budgets[3]->PercentDiscrepancy, "1.0000E-07");
    EXPECT_EQ(file.Budgets[1]->TimeStep, "2");
    EXPECT_EQ(ItemsOf(file.Budgets[1]->NetItems),
              (Items{{"Rate of Change in Solute due to Concentration Change", "2.0000E+00"},
                     {"Total Rate of Gain/Loss of Solute through Flows and Sources/Sinks", "-2.0000E+00"}}));
}

TEST(VeldaReader, LabelMissingFromOneBudgetIsNotTakenFromTheNext)
{
    ScratchDir dir("velda_missing");
    std::string text = ReadText(Fixture("velda.lst"));
    auto lake = text.find("   GAIN/LOSS OF FLUID THROUGH INFLOWS/OUTFLOWS AT LAKE NODES");
    ASSERT_NE(lake, std::string::npos);
    // Erases from the first lake line through its LF, so only the first mass budget loses that
    // term.
    text.erase(lake, text.find('\n', lake) + 1 - lake);
    std::string path = dir.File("velda.lst");
    WriteText(path, text);
    TBudgetFile file;
    file.LineReader.OpenFile(path);
    ReadVeldaListing(file);
    ASSERT_EQ(file.Budgets.size(), 4u);
    // The first mass budget has three terms and its own InMinusOut; the next still has four terms
    // and time step 2, so the missing label was not taken from it.
    EXPECT_EQ(file.Budgets[2]->InItems.size(), 3u);
    EXPECT_EQ(file.Budgets[2]->InMinusOut, "1.0000E-09");
    EXPECT_EQ(file.Budgets[3]->InItems.size(), 4u);
    EXPECT_EQ(file.Budgets[3]->TimeStep, "2");
}

TEST(Mt3dReader, TwoComponentsBothSpellingsAndIncrements)
{
    TBudgetFile file;
    ReadMt3dListing(Open(file, "mt3d.mls"));
    // Cumulative budgets alternate the two components per time; the incremental ones follow,
    // grouped by component, as MakeIncrementalBudgets orders them.
    EXPECT_EQ(Keys(file.Budgets),
              (std::vector<std::string>{
                  "MT3D Cumulative; Component 1|1|1|10.00000", "MT3D Cumulative; Component 2|1|1|10.00000",
                  "MT3D Cumulative; Component 1|1|2|20.00000", "MT3D Cumulative; Component 2|1|2|20.00000",
                  "MT3D Incremental; Component 1|1|1|10.00000", "MT3D Incremental; Component 1|1|2|20.00000",
                  "MT3D Incremental; Component 2|1|1|10.00000", "MT3D Incremental; Component 2|1|2|20.00000"}));
    const TBudget& c1 = *file.Budgets[0];
    EXPECT_EQ(c1.TransportStep, "2");
    EXPECT_EQ(ItemsOf(c1.InItems),
              (Items{{"CONSTANT HEAD", "100.0000"}, {"MASS STORAGE (SOLUTE)", "5.000000"}, {"[TOTAL]", "105.0000"}}));
    // Minus signs and the total row's units are dropped.
    EXPECT_EQ(ItemsOf(c1.OutItems),
              (Items{{"CONSTANT HEAD", "20.00000"}, {"MASS STORAGE (SOLUTE)", "80.00000"}, {"[TOTAL]", "100.0000"}}));
    EXPECT_EQ(c1.InMinusOut, "5.000000");
    // Matches 100 · 5 / ((105 + 100) / 2) = 4.878049, from in 105 and out 100.
    EXPECT_EQ(c1.PercentDiscrepancy, "4.878049");
    // The first incremental budget equals its cumulative one.
    EXPECT_EQ(ItemsOf(file.Budgets[4]->InItems), ItemsOf(c1.InItems));
    // Component 2 at the second step: 3 + 12 = 15, so the differenced terms still add up to the
    // differenced total.
    EXPECT_EQ(ItemsOf(file.Budgets[7]->OutItems),
              (Items{{"CONSTANT HEAD", "3"}, {"MASS STORAGE (SOLUTE)", "12"}, {"[TOTAL]", "15"}}));
}

TEST(Mt3dReader, ComponentThatIsNotANumberStopsWithItsText)
{
    ScratchDir dir("mt3d_bad");
    std::string path = dir.File("bad.mls");
    // A one-line listing whose component text is not a number.
    WriteText(path, "  >>>FOR COMPONENT NO. X1<<<\n");
    TBudgetFile file;
    file.LineReader.OpenFile(path);
    try {
        ReadMt3dListing(file);
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_NE(std::string(e.what()).find("X1"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("bad.mls\", line 1"), std::string::npos) << e.what();
    }
}

TEST(KorvaReader, ReadsEveryBlockAndStopsAtJobCompleted)
{
    TBudgetFile file;
    ReadKorvaBalance(Open(file, "O.bal.korva"));
    EXPECT_EQ(
        Titles(file.Budgets),
        (std::vector<std::string>{
            "KORVA Flow Budget - Rates", "KORVA Flow Budget - Amounts", "KORVA Heat Budget - Rates",
            "KORVA Heat Budget - Amounts", "KORVA Solute Budget - Rates", "KORVA Solute Budget - Amounts",
            "KORVA Flow Budget - Step Totals", "KORVA Heat Budget - Step Totals", "KORVA Solute Budget - Step Totals",
            "KORVA Flow Budget - Cumulative", "KORVA Heat Budget - Cumulative", "KORVA Solute Budget - Cumulative",
            "KORVA Flow Boundaries - Cumulative", "KORVA Heat Boundaries - Cumulative",
            "KORVA Solute Boundaries - Cumulative",
            // Time step 2 prints the flow balance only; step 3 follows "Job Completed" and is not read.
            "KORVA Flow Budget - Rates", "KORVA Flow Budget - Amounts", "KORVA Flow Budget - Step Totals",
            "KORVA Flow Budget - Cumulative", "KORVA Flow Boundaries - Cumulative"}));
    const auto& b = file.Budgets;
    // Step 1 prints five kinds of budget for each of the three quantities, so its first fifteen
    // budgets share time step 1 and its time.
    for (std::size_t i = 0; i < 15; ++i) {
        EXPECT_EQ(b[i]->TimeStep, "1") << i;
        EXPECT_EQ(b[i]->Time, "1.000E+05") << i;
    }
    EXPECT_EQ(b[15]->TimeStep, "2");
    EXPECT_EQ(ItemsOf(b[0]->InItems), (Items{{"Fluid inflow rate", "1.000E+00"},
                                             {"Fluid outflow rate", "9.000E-01"},
                                             {"Residual imbalance rate", "1.000E-01"}}));
    EXPECT_EQ(ItemsOf(b[1]->InItems), (Items{{"Fluid inflow amount", "1.000E+05"},
                                             {"Fluid outflow amount", "9.000E+04"},
                                             {"Residual imbalance amount", "1.000E+04"}}));
    EXPECT_EQ(b[1]->PercentDiscrepancy, "0.1000");
    // The rates budget has "0" as its discrepancy, while the amounts budget of the same step has
    // 0.1000.
    EXPECT_EQ(b[0]->PercentDiscrepancy, "0");
    EXPECT_EQ(b[3]->PercentDiscrepancy, "0.2000");
    EXPECT_EQ(ItemsOf(b[5]->InItems),
              (Items{{"Solute inflow amount", "2.000E+02"}, {"Residual solute imbalance amount", "1.000E+02"}}));
    EXPECT_EQ(ItemsOf(b[6]->InItems), (Items{{"fluid in", "1.000E+05"}, {"fluid out", "9.000E+04"}}));
    // The sub-heading names the first term after it only.
    EXPECT_EQ(ItemsOf(b[7]->InItems), (Items{{"Heat at specified T nodes in", "5.000E+07"}, {"out", "4.000E+07"}}));
    EXPECT_EQ(ItemsOf(b[9]->InItems), (Items{{"Fluid in", "1.000E+05"}, {"Fluid out", "9.000E+04"}}));
    EXPECT_EQ(b[9]->PercentDiscrepancy, "0.1000");
    // The heading "Solute balance" is joined in front of the term's own name.
    EXPECT_EQ(ItemsOf(b[11]->InItems), (Items{{"Solute balance Solute in", "2.000E+02"}}));
    EXPECT_EQ(b[11]->PercentDiscrepancy, "0.5000");
    EXPECT_EQ(ItemsOf(b[12]->InItems),
              (Items{{"Cumulative flows at specified P nodes fluid in", "1.000E+04"}, {"fluid out", "2.000E+03"}}));
    EXPECT_EQ(ItemsOf(b[14]->InItems), (Items{{"Solute at specified C nodes solute in", "5.000E+01"}}));
    EXPECT_EQ(b[18]->PercentDiscrepancy, "0.0500");
}

TEST(MarevaReader, FlowBudgetsThenComponentMassBudgets)
{
    ScratchDir dir("mareva");
    std::string listing = dir.File("mareva.lst");
    // ReadMarevaListing takes a path, so the fixture is copied into a scratch folder and read from
    // there.
    fs::copy_file(Fixture("mareva.lst"), listing);
    TBudgetFile file;
    ReadMarevaListing(file, listing, nullptr);
    EXPECT_EQ(
        Keys(file.Budgets),
        (std::vector<std::string>{
            "CUMULATIVE|1|1|10", "RATES|1|1|10", "CUMULATIVE|1|2|20", "RATES|1|2|20",
            "Cumulative Mass Budget Component 1|1|1|10.00000", "Cumulative Mass Budget Component 2|1|1|10.00000",
            "Cumulative Mass Budget Component 1|1|2|20.00000", "Cumulative Mass Budget Component 2|1|2|20.00000"}));
    const TBudget& c = *file.Budgets[6];
    EXPECT_EQ(c.TransportStep, "2");
    // Two words: in and out; four words (values with units): the first and third.
    EXPECT_EQ(ItemsOf(c.InItems),
              (Items{{"CONSTANT HEAD", "100.0000"}, {"MASS STORAGE (SOLUTE)", "10.0000"}, {"[TOTAL]", "105.0000"}}));
    EXPECT_EQ(
        ItemsOf(c.OutItems),
        (Items{{"CONSTANT HEAD", "-20.00000"}, {"MASS STORAGE (SOLUTE)", "-80.00000"}, {"[TOTAL]", "-100.0000"}}));
    EXPECT_EQ(c.InMinusOut, "5.000000");
    EXPECT_EQ(file.Budgets[7]->PercentDiscrepancy, "133.3333");
    EXPECT_EQ(file.Budgets[0]->InMinusOut, "-1.0000");

    std::string bad = dir.File("bad.lst");
    fs::copy_file(Fixture("mareva_badterm.lst"), bad);
    TBudgetFile badFile;
    try {
        // A term the reader cannot place makes it fail an assertion whose text names ReaderUnit.
        ReadMarevaListing(badFile, bad, nullptr);
        FAIL() << "no exception";
    } catch (const EAssertionFailed& e) {
        EXPECT_NE(std::string(e.what()).find("ReaderUnit"), std::string::npos);
    }
}

TEST(BriskaReader, PairsWithDayNumbers)
{
    TBudgetFile file;
    ReadBriskaListing(Open(file, "briska.lst"));
    // Times in the keys are day numbers as DayNumber gives them.
    EXPECT_EQ(Keys(file.Budgets), (std::vector<std::string>{"CUMULATIVE|1|1|36526", "RATES|1|1|36526",
                                                            "CUMULATIVE|2|3|36891", "RATES|2|3|36891"}));
    EXPECT_EQ(ItemsOf(file.Budgets[0]->InItems), (Items{{"PRECIPITATION", "100.00"}, {"STORAGE", "5.00"}}));
    // The rate keeps all its text; an empty value reads "0".
    EXPECT_EQ(ItemsOf(file.Budgets[1]->InItems), (Items{{"PRECIPITATION", "10.00 M3/D"}, {"STORAGE", "0"}}));
    EXPECT_EQ(ItemsOf(file.Budgets[1]->OutItems), (Items{{"EVAPORATION", "6.00"}}));
    EXPECT_EQ(file.Budgets[2]->InMinusOut, "47.00");
    EXPECT_EQ(file.Budgets[3]->InMinusOut, "0.50");
    EXPECT_EQ(file.Budgets[3]->PercentDiscrepancy, "1.00");

    // Day 0 is 1899-12-30: 1 January 1900 is day 2, 1 February is 2 + 31 = 33, and 1 March is 33 +
    // 28 = 61, with no 29 February in 1900. 29 February 2001 does not exist and throws.
    EXPECT_EQ(DayNumber(1899, 12, 30), 0);
    EXPECT_EQ(DayNumber(1900, 3, 1), 61);
    EXPECT_THROW(DayNumber(2001, 2, 29), EConvertError);

    TBudgetFile bad;
    try {
        ReadBriskaListing(Open(bad, "briska_baddate.lst"));
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_NE(std::string(e.what()).find("Jan"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("briska_baddate.lst\", line 4"), std::string::npos) << e.what();
    }
}

TEST(ModelBudgetReaders, GarbageYieldsNoBudgets)
{
    ScratchDir dir("others_garbage");
    std::string path = dir.File("garbage.bin");
    std::string bytes;
    // A fixed, repeatable byte pattern, so a failure reproduces on every run.
    for (int i = 0; i < 100000; ++i) bytes += char((i * 7919 + i / 13) % 256);
    WriteText(path, bytes);
    TBudgetFile file;
    file.LineReader.OpenFile(path);
    // Every reader runs over the same file in turn; none may throw and none may add a budget.
    ReadPelixListing(file);
    ReadVeldaOldListing(file);
    ReadVeldaListing(file);
    ReadMt3dListing(file);
    ReadKorvaBalance(file);
    ReadBriskaListing(file);
    EXPECT_TRUE(file.Budgets.empty());
}
