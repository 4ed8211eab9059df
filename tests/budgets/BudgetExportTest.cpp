/*
 * Tests the budget export. BudgetZones groups budgets by title in the order each title first
 * appears. BudgetExportText writes one tab-separated table per zone, with CRLF line ends, in the
 * order of the zone list. WriteBudgetExport hands the same text to a callback in pieces. Add
 * builds each test budget in place.
 */
#include <gtest/gtest.h>

#include "budgets/reading/BudgetExport.h"

using namespace quillon;

namespace {

// Appends a new budget and returns a reference to it for adding terms. The reference points at the
// heap object, not the vector slot, so it stays valid while later Add calls grow the list. Time
// defaults to empty.
TBudget& Add(TBudgetList& list, const std::string& title, const std::string& sp, const std::string& ts,
             const std::string& time = "")
{
    list.push_back(std::make_unique<TBudget>());
    TBudget& b = *list.back();
    b.Title = title;
    b.StressPeriod = sp;
    b.TimeStep = ts;
    b.Time = time;
    return b;
}

}  // namespace

TEST(BudgetExport, ZonesTermsAppearingLaterAndPrintedValues)
{
    TBudgetList budgets;
    TBudget& c1 = Add(budgets, "CUMULATIVE", "1", "1", "86400");
    c1.AddIn("STORAGE", "1.5000E+03");
    c1.AddOut("WELLS", "2.0000E+02");
    c1.InMinusOut = "1300.0";
    c1.PercentDiscrepancy = "0.01";
    TBudget& r1 = Add(budgets, "RATES", "1", "1", "86400");
    r1.AddIn("STORAGE", "0.1");
    // The title is set back to upper case before BudgetZones runs, so this budget joins c1's zone
    // and the test gets two zones, not three.
    TBudget& c2 = Add(budgets, "cumulative", "1", "2", "172800");  // same zone, other case
    c2.Title = "CUMULATIVE";
    c2.AddIn("STORAGE", "3.0D+03");
    c2.AddIn("RECHARGE", "12.");

    const std::vector<std::string> zones = BudgetZones(budgets);
    EXPECT_EQ(zones, (std::vector<std::string>{"CUMULATIVE", "RATES"}));
    const std::string text = BudgetExportText(budgets, zones, TBudgetColumnCaptions{});
    // Columns are the union of a zone's terms in first-seen order, so RECHARGE follows STORAGE. A
    // term, total or discrepancy that a budget lacks prints as 0, and printed values such as
    // "3.0D+03" and "12." pass through unchanged.
    EXPECT_EQ(text,
              "\r\nCUMULATIVE\r\n"
              "Stress Period\tTime Step\tTime\tIn: STORAGE\tIn: RECHARGE\tOut: WELLS\tIN - OUT\tPercent Discrepancy\r\n"
              "1\t1\t86400\t1.5000E+03\t0\t2.0000E+02\t1300.0\t0.01\r\n"
              "1\t2\t172800\t3.0D+03\t12.\t0\t0\t0\r\n"
              "\r\nRATES\r\n"
              "Stress Period\tTime Step\tTime\tIn: STORAGE\tIN - OUT\tPercent Discrepancy\r\n"
              "1\t1\t86400\t0.1\t0\t0\r\n");
}

// A VELDA title gives only a Time Step column. A PELIX title adds Transport Step, Source-Term
// Decay and Stored Mass. The InOut caption replaces "IN - OUT".
TEST(BudgetExport, VeldaAndPelixLayouts)
{
    TBudgetList budgets;
    TBudget& v = Add(budgets, "VELDA Fluid Mass", "", "3");
    v.AddIn("Boundary", "1.0");
    TBudget& p = Add(budgets, "PELIX species 1", "2", "1", "10.0");
    p.TransportStep = "4";
    p.Decay = "0.5";
    p.StoredMass = "7";
    TBudgetColumnCaptions captions;
    captions.InOut = "Residual";
    const std::string text = BudgetExportText(budgets, BudgetZones(budgets), captions);
    EXPECT_EQ(text,
              "\r\nVELDA Fluid Mass\r\n"
              "Time Step\tIn: Boundary\tResidual\tPercent Discrepancy\r\n"
              "3\t1.0\t0\t0\r\n"
              "\r\nPELIX species 1\r\n"
              "Stress Period\tTime Step\tTransport Step\tTime\tSource-Term Decay\tStored Mass\tResidual\tPercent "
              "Discrepancy\r\n"
              "2\t1\t4\t10.0\t0.5\t7\t0\t0\r\n");
}

TEST(BudgetExport, TimeColumnStaysInLineWhenABudgetHasNoTime)
{
    TBudgetList budgets;
    Add(budgets, "RATES", "1", "1", "5.0");
    Add(budgets, "RATES", "1", "2", "");
    const std::string text = BudgetExportText(budgets, BudgetZones(budgets), TBudgetColumnCaptions{});
    // An empty time still writes its own empty cell, so the terms after it stay under their
    // headers.
    EXPECT_NE(text.find("1\t2\t\t0\t0\r\n"), std::string::npos) << text;
}

TEST(BudgetExport, ProposedName)
{
    // Everything from the first dot of the file name is replaced, so "run.v2.lst" becomes
    // "run.txt" in the same folder. A name without a dot gets ".txt" appended.
    EXPECT_EQ(ProposedExportName("/data/run.v2.lst"), "/data/run.txt");
    EXPECT_EQ(ProposedExportName("model"), "model.txt");
}

TEST(BudgetExport, ALargeTableIsWrittenInPiecesOfWholeLines)
{
    // Budgets of many terms, as a dense listing gives: the table goes out in
    // pieces (each ending a line) that make the whole text.
    TBudgetList budgets;
    for (int step = 1; step <= 4000; ++step) {
        // Odd steps are CUMULATIVE and even steps are RATES, giving 2000 rows per zone with 31
        // terms each.
        TBudget& b = Add(budgets, step % 2 ? "CUMULATIVE" : "RATES", "1", std::to_string(step), std::to_string(step));
        for (int t = 0; t < 30; ++t) b.AddIn("TERM " + std::to_string(t), std::to_string(step * 1000 + t) + ".5");
        b.AddOut("WELLS", "-1.25E+02");
    }
    const auto zones = BudgetZones(budgets);
    std::vector<std::string> pieces;
    WriteBudgetExport(budgets, zones, {}, [&](std::string_view piece) { pieces.emplace_back(piece); });
    ASSERT_GT(pieces.size(), 1u);
    std::string joined;
    for (const std::string& piece : pieces) {
        // Each piece ends in CRLF, so no row is split between two pieces.
        ASSERT_GE(piece.size(), 2u);
        EXPECT_EQ(piece.substr(piece.size() - 2), "\r\n");
        joined += piece;
    }
    const std::string text = BudgetExportText(budgets, zones, {});
    EXPECT_EQ(joined, text);
    // Step 3999 is odd, so its row is in CUMULATIVE. Its first term is 3999*1000+0 followed by
    // ".5", which gives "3999000.5".
    EXPECT_NE(text.find("\r\n1\t3999\t3999\t3999000.5\t"), std::string::npos);
}
