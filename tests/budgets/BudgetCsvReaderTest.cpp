// The comma-separated budget files of the newest flow model, its transport
// model and its packages, read under "AQUILEX 6".

#include <gtest/gtest.h>

#include <cmath>

#include "BudgetTestUtil.h"
#include "budgets/reading/AquilexReader.h"
#include "budgets/reading/BudgetCsvReader.h"
#include "budgets/reading/BudgetExport.h"
#include "budgets/reading/SourceSniff.h"
#include "common/Errors.h"
#include "common/NumberText.h"

using namespace quillon;
using namespace budgettest;

namespace {

std::vector<std::string> Names(const TBudgetItemList& items)
{
    std::vector<std::string> names;
    for (const auto& item : items) names.push_back(item.Name);
    return names;
}

// Reads a budget file; `asked` counts the time-unit questions.
void ReadCsv(TBudgetFile& file, const std::string& path, int& asked, const std::string& answer = "DAYS")
{
    // Collects the names in list order, so comparing against kFlowIn or kFlowOut checks both which
    // terms were read and the order they come in.
    file.LineReader.OpenFile(path);
    // The reader is handed the path through the file's LineReader before it runs. The lambda is
    // its time-unit callback: each call adds one to `asked` and returns `answer`, "DAYS" unless a
    // test passes another.
    ReadAquilexBudgetCsv(file, [&] {
        ++asked;
        return answer;
    });
}

// Returns pointers into `budgets` in file order, owned by the list and valid only while it lives.
// Keeping the order is what lets the listing's budgets and the file's be paired step by step.
std::vector<const TBudget*> WithTitle(const TBudgetList& budgets, const std::string& title)
{
    std::vector<const TBudget*> found;
    for (const auto& b : budgets)
        if (b->Title == title) found.push_back(b.get());
    return found;
}

double Number(const std::string& text)
{
    // Parses through the same conversion the program uses for model text, so both sides of a
    // comparison are read alike.
    return ModelStrToFloat(text);
}

// The listing prints 4 decimals or 5 significant digits.
void ExpectSameRate(const std::string& listing, const std::string& csv, const std::string& what)
{
    const double a = Number(listing), b = Number(csv);
    // The tolerance is relative, with a floor of 5e-5. A listing rate of 162.51 allows 162.51 ×
    // 5e-5 ≈ 0.0081, while 0.01 still allows 5e-5, because max(1, 0.01) is 1.
    EXPECT_NEAR(a, b, 5e-5 * std::max(1.0, std::fabs(a))) << what << ": listing " << listing << ", file " << csv;
}

// The expected term order: storage first, and a second recharge package named with its own name in
// parentheses. The totals come last, under "TOTAL IN" and "TOTAL OUT".
const std::vector<std::string> kFlowIn = {"STO-SS", "STO-SY", "CHD", "RCH", "RCH (RCH-2)", "WEL", "TOTAL IN"};
const std::vector<std::string> kFlowOut = {"STO-SS", "STO-SY", "CHD", "RCH", "RCH (RCH-2)", "WEL", "TOTAL OUT"};

}  // namespace

TEST(BudgetCsv, DetectedByItsHeader)
{
    // Each case is one header line and whether it marks a budget file. The first case is the real
    // first line of the flow fixture, cut at its first newline. The others show what is tolerated
    // (a closing comma, spaces after commas, a trailing "\r", no terms at all) and what is not (no
    // percent column, Out before In, a term without suffix, an empty term name, other headers).
    const std::pair<std::string, bool> cases[] = {
        {ReadText(Fixture("flow6.bud.csv")).substr(0, ReadText(Fixture("flow6.bud.csv")).find('\n')), true},
        {"time,STORAGE-CELLBLK(EST)_IN,CND(CND)_IN,STORAGE-CELLBLK(EST)_OUT,CND(CND)_OUT,TOTAL_IN,TOTAL_OUT,"
         "PERCENT_DIFFERENCE",
         true},
        {"time,RAINFALL_IN,RAINFALL_OUT,TOTAL_IN,TOTAL_OUT,PERCENT_DIFFERENCE", true},
        {"time,RAINFALL_IN,RAINFALL_OUT,TOTAL_IN,TOTAL_OUT,PERCENT_DIFFERENCE,", true},  // a closing comma
        {"TIME, GWF_IN, GWF_OUT, TOTAL_IN, TOTAL_OUT, PERCENT_DIFFERENCE\r", true},
        {"time,TOTAL_IN,TOTAL_OUT,PERCENT_DIFFERENCE", true},  // a budget without terms
        {"time,RAINFALL_IN,RAINFALL_OUT,TOTAL_IN,TOTAL_OUT", false},
        {"time,RAINFALL_OUT,RAINFALL_IN,TOTAL_IN,TOTAL_OUT,PERCENT_DIFFERENCE", false},  // Out before In
        {"time,RAINFALL,TOTAL_IN,TOTAL_OUT,PERCENT_DIFFERENCE", false},
        {"time,_IN,_OUT,TOTAL_IN,TOTAL_OUT,PERCENT_DIFFERENCE", false},
        {"totim,kstp,kper,zone,STO-SS-IN,STO-SS-OUT", false},
        {"  VOLUME BUDGET FOR ENTIRE MODEL AT END OF TIME STEP    1, STRESS PERIOD   1", false},
        {"", false},
    };
    // On failure the header text is printed, so the case is easy to find.
    for (const auto& [line, expected] : cases) EXPECT_EQ(IsAquilexBudgetCsv(line), expected) << line;

    // Files: by their first line alone; a listing, a zone-budget file or a missing file are none.
    EXPECT_TRUE(IsAquilexBudgetCsvFile(Fixture("flow6.lak.bud.csv")));
    EXPECT_TRUE(IsAquilexBudgetCsvFile(Fixture("gwt6.bud.csv")));
    EXPECT_FALSE(IsAquilexBudgetCsvFile(Fixture("flow6.lst")));
    EXPECT_FALSE(IsAquilexBudgetCsvFile(Fixture("zbud6.csv")));
    EXPECT_FALSE(IsAquilexBudgetCsvFile(Fixture("no such file.csv")));

    // A budget file opened under another source is known for an "AQUILEX 6" file.
    for (int source : {0, 1, 6, 8}) EXPECT_EQ(SniffOtherBudgetSource(Fixture("flow6.bud.csv"), source), 2) << source;
    // Opened under source 2 itself the result is -1, and the zone-budget file under source 2 gives
    // 0.
    EXPECT_EQ(SniffOtherBudgetSource(Fixture("flow6.bud.csv"), 2), -1);
    EXPECT_EQ(SniffOtherBudgetSource(Fixture("zbud6.csv"), 2), 0);
}

TEST(BudgetCsv, ModelBudgetWithTwoRechargePackages)
{
    TBudgetFile file;
    int asked = 0;
    ReadCsv(file, Fixture("flow6.bud.csv"), asked);
    // A unit stated by a file beside it means the callback is never called.
    EXPECT_EQ(asked, 0);  // the listing beside it states the unit
    EXPECT_EQ(file.TimeUnit, "DAYS");
    // The files hold only a time column. The stress period and time step parts of the keys are
    // empty, and the time (1, then 3.5) tells the budgets apart.
    ASSERT_EQ(Keys(file.Budgets), (std::vector<std::string>{"RATES|||1", "RATES|||3.5"}));

    const TBudget& first = *file.Budgets[0];
    // Values are kept as the text the file holds, "0.1000000000000000E-01" included; the number
    // comes out only through NumericValue, as the next lines check.
    EXPECT_EQ(ItemsOf(first.InItems), (Items{{"STO-SS", "0.000000000000000"},
                                             {"STO-SY", "12.50000000000000"},
                                             {"CHD", "100.0000000000000"},
                                             {"RCH", "50.00000000000000"},
                                             {"RCH (RCH-2)", "0.1000000000000000E-01"},
                                             {"WEL", "0.000000000000000"},
                                             {"TOTAL IN", "162.5100000000000"}}));
    EXPECT_EQ(Names(first.OutItems), kFlowOut);
    EXPECT_EQ(first.FindOutItem("WEL")->Value, "100.0000000000000");
    EXPECT_EQ(first.FindOutItem("TOTAL OUT")->Value, "162.5000000000000");
    EXPECT_DOUBLE_EQ(first.FindInItem("RCH (RCH-2)")->NumericValue(), 0.01);
    // The file has no IN - OUT column. The reader takes TOTAL IN − TOTAL OUT = 162.51 − 162.5 and
    // writes it short, as "0.01". The second step's totals are equal, so it gets "0".
    EXPECT_EQ(first.InMinusOut, "0.01");  // computed from the totals
    // The PERCENT_DIFFERENCE text is copied unchanged.
    EXPECT_EQ(first.PercentDiscrepancy, "0.6153656810554078E-02");
    // With no stress period or time step, the caption names only the time.
    EXPECT_EQ(first.TimeStepCaption(), "Time: 1");

    const TBudget& second = *file.Budgets[1];
    EXPECT_EQ(Names(second.InItems), kFlowIn);
    EXPECT_EQ(second.FindInItem("RCH (RCH-2)")->Value, "0.2000000000000000E-01");
    EXPECT_EQ(second.FindOutItem("CHD")->Value, "64.02000000000000");
    EXPECT_EQ(second.InMinusOut, "0");
    EXPECT_EQ(second.TimeStepCaption(), "Time: 3.5");

    // Saved with empty stress period and time step columns, the values as printed.
    const std::string text =
        BudgetExportText(file.Budgets, BudgetZones(file.Budgets), {"", "", "IN - OUT", "Percent Discrepancy"});
    // The export uses CRLF line ends and puts the zone name on its own line before the
    // tab-separated headings. Passing empty captions as the first two names still leaves empty
    // stress period and time step columns.
    EXPECT_NE(text.find("\r\nRATES\r\nStress Period\tTime Step\tTime\tIn: STO-SS\tIn: STO-SY\tIn: CHD\tIn: RCH\t"
                        "In: RCH (RCH-2)\tIn: WEL\tIn: TOTAL IN\tOut: STO-SS\t"),
              std::string::npos)
        << text;
    // The second budget's row: two empty columns, the time 3.5, then the first In value as
    // printed.
    EXPECT_NE(text.find("\r\n\t\t3.5\t0.000000000000000\t20.00000000000000\t"), std::string::npos) << text;
    // The row ends with TOTAL OUT, the computed IN - OUT of "0", and the percent text.
    EXPECT_NE(text.find("\t165.0200000000000\t0\t0.000000000000000\r\n"), std::string::npos) << text;
}

TEST(BudgetCsv, TransportAndPackageBudgets)
{
    {
        // The transport listing beside the file states no unit: asked once.
        TBudgetFile file;
        int asked = 0;
        ReadCsv(file, Fixture("gwt6.bud.csv"), asked, "YEARS");
        // With no unit beside the transport file, the callback is asked exactly once, and its
        // answer becomes the file's unit.
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(file.TimeUnit, "YEARS");
        ASSERT_EQ(Keys(file.Budgets), (std::vector<std::string>{"RATES|||10", "RATES|||20"}));
        EXPECT_EQ(Names(file.Budgets[0]->InItems), (std::vector<std::string>{"STORAGE-AQUEOUS", "DECAY-AQUEOUS", "SSM",
                                                                             "SRC", "SRC (SRC-2)", "CNC", "TOTAL IN"}));
        EXPECT_EQ(file.Budgets[1]->FindOutItem("CNC")->Value, "3.202000000000000");
        EXPECT_EQ(file.Budgets[0]->FindInItem("SRC (SRC-2)")->Value, "0.1500000000000000E-02");
    }
    {
        // A package's budget: one zone named by the file, the package's own terms.
        TBudgetFile file;
        int asked = 0;
        ReadCsv(file, Fixture("flow6.lak.bud.csv"), asked);
        EXPECT_EQ(asked, 0);
        EXPECT_EQ(file.TimeUnit, "DAYS");
        // A package budget has a single zone, titled with the file's own name instead of "RATES".
        ASSERT_EQ(BudgetZones(file.Budgets), (std::vector<std::string>{"flow6.lak.bud.csv"}));
        ASSERT_EQ(file.Budgets.size(), 2u);
        // The package's terms come in the column order of the file, totals last, each value kept
        // as written.
        EXPECT_EQ(ItemsOf(file.Budgets[0]->InItems), (Items{{"GWF", "40.00000000000000"},
                                                            {"RAINFALL", "3.250000000000000"},
                                                            {"EVAPORATION", "0.000000000000000"},
                                                            {"RUNOFF", "7.500000000000000"},
                                                            {"EXT-INFLOW", "0.000000000000000"},
                                                            {"WITHDRAWAL", "0.000000000000000"},
                                                            {"EXT-OUTFLOW", "0.000000000000000"},
                                                            {"STORAGE", "0.000000000000000"},
                                                            {"CONSTANT", "0.000000000000000"},
                                                            {"TOTAL IN", "50.75000000000000"}}));
        EXPECT_EQ(file.Budgets[1]->FindOutItem("EXT-OUTFLOW")->Value, "30.25000000000000");
        EXPECT_EQ(file.Budgets[1]->Time, "3.5");
    }
}

TEST(BudgetCsv, ListingAndBudgetFileGiveEqualTermsAndRates)
{
    // Each case pairs a budget file with the listing of the same run and the marker that listing
    // is read under. The titles differ for the lake package: the listing names its block, the
    // file's budget takes the file name.
    struct Case {
        const char* csv;
        const char* listing;
        std::string_view marker;
        const char* listingTitle;
        const char* csvTitle;
    } cases[] = {
        {"flow6.bud.csv", "flow6.lst", kAquilex6Marker, "RATES", "RATES"},
        {"flow6.lak.bud.csv", "flow6.lst", kAquilex6Marker, "Lake Budget Rates", "flow6.lak.bud.csv"},
        {"gwt6.bud.csv", "gwt6.lst", kMarevaMarker, "RATES", "RATES"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.csv);
        // The listing reader writes its filtered copy beside the listing.
        ScratchDir dir("budgetcsv");
        // The listing is copied into a scratch directory, so the filtered copy its reader writes
        // lands there and not beside the fixture.
        const std::string listingPath = dir.File(c.listing);
        fs::copy_file(Fixture(c.listing), listingPath);
        TBudgetFile listing;
        // The unit is answered "DAYS" here without counting; this test only compares terms and
        // rates.
        ReadAquilexListing(listing, listingPath, c.marker, [] { return std::string("DAYS"); });
        TBudgetFile csv;
        int asked = 0;
        ReadCsv(csv, Fixture(c.csv), asked);

        const auto printed = WithTitle(listing.Budgets, c.listingTitle);
        const auto read = WithTitle(csv.Budgets, c.csvTitle);
        // Each fixture run has two time steps; the second assertion makes the index pairing below
        // valid.
        ASSERT_EQ(printed.size(), 2u);
        ASSERT_EQ(read.size(), printed.size());
        for (std::size_t i = 0; i < read.size(); ++i) {
            SCOPED_TRACE("time step " + std::to_string(i + 1));
            const TBudget& p = *printed[i];
            const TBudget& r = *read[i];
            ASSERT_EQ(Names(r.InItems), Names(p.InItems));
            ASSERT_EQ(Names(r.OutItems), Names(p.OutItems));
            // Rates are paired by position. That is sound only because the name lists were
            // asserted equal just above.
            for (std::size_t k = 0; k < p.InItems.size(); ++k)
                ExpectSameRate(p.InItems[k].Value.str(), r.InItems[k].Value.str(), "In: " + p.InItems[k].Name.str());
            for (std::size_t k = 0; k < p.OutItems.size(); ++k)
                ExpectSameRate(p.OutItems[k].Value.str(), r.OutItems[k].Value.str(),
                               "Out: " + p.OutItems[k].Name.str());
            ExpectSameRate(p.InMinusOut, r.InMinusOut, "IN - OUT");
            // The listing prints the percent discrepancy with two decimals.
            EXPECT_NEAR(Number(p.PercentDiscrepancy), Number(r.PercentDiscrepancy), 0.005);
            // Times are compared as numbers, because the two sources write them in different text.
            EXPECT_DOUBLE_EQ(Number(p.Time), Number(r.Time));
        }
    }
}

TEST(BudgetCsv, DamagedRowNamesFileLineAndColumn)
{
    // Eight columns: time, two terms In, the same two Out, the totals, and the percent. Column
    // numbers in the messages count from 1 in this order.
    const std::string header =
        "time,CHD(CHD-1)_IN,RCH(RCH-1)_IN,CHD(CHD-1)_OUT,RCH(RCH-1)_OUT,TOTAL_IN,TOTAL_OUT,PERCENT_DIFFERENCE\n";
    const std::string good =
        "1.000000000000000,5.000000000000000,2.000000000000000,7.000000000000000,"
        "0.000000000000000,7.000000000000000,7.000000000000000,0.000000000000000\n";
    // `where` and `column` are looked for in the error message; a null `column` means the value
    // lies past the header and has no name.
    struct Case {
        const char* row;
        const char* where;   // line and column
        const char* column;  // the column's header name
    } cases[] = {
        // A value missing at the end, and one left empty between two commas.
        {"2.0,5.0,2.0,7.0,0.0,7.0,7.0", "line 3, column 8", "\"PERCENT_DIFFERENCE\""},
        {"2.0,5.0,,7.0,0.0,7.0,7.0,0.0", "line 3, column 3", "\"RCH(RCH-1)_IN\""},
        // Text where a number belongs.
        {"2.0,5.0,2.0,7.0,0.0,7.0x,7.0,0.0", "line 3, column 6", "\"TOTAL_IN\""},
        {"two,5.0,2.0,7.0,0.0,7.0,7.0,0.0", "line 3, column 1", "\"time\""},
        {"2.0,5.0,2.0,seven,0.0,7.0,7.0,0.0", "line 3, column 4", "\"CHD(CHD-1)_OUT\""},
        // A value beyond the header's columns.
        {"2.0,5.0,2.0,7.0,0.0,7.0,7.0,0.0,9.0", "line 3, column 9", nullptr},
    };
    ScratchDir dir("budgetcsv_damaged");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const std::string path = dir.File("model.bud.csv");
        WriteText(path, header + good + c.row + "\n" + good);
        TBudgetFile file;
        int asked = 0;
        try {
            ReadCsv(file, path, asked);
            // Reading must end in EConvertError; returning normally fails the case, and any other
            // exception type escapes the test.
            ADD_FAILURE() << "no error";
        } catch (const EConvertError& e) {
            const std::string message = e.what();
            // The path appears in the message in double quotes.
            EXPECT_NE(message.find("\"" + path + "\""), std::string::npos) << message;
            EXPECT_NE(message.find(c.where), std::string::npos) << message;
            if (c.column) {
                EXPECT_NE(message.find(c.column), std::string::npos) << message;
            }
        }
        // The rows before the damaged one stay read.
        ASSERT_EQ(file.Budgets.size(), 1u);
        EXPECT_EQ(file.Budgets[0]->Time, "1");
    }
}

TEST(BudgetCsv, NumbersAsTheModelWritesThem)
{
    // Negative values, exponents with and without their letter (three-digit
    // exponents), and blank lines at the end.
    ScratchDir dir("budgetcsv_numbers");
    const std::string path = dir.File("run.bud.csv");
    WriteText(path,
              "time,GWF_IN,GWF_OUT,TOTAL_IN,TOTAL_OUT,PERCENT_DIFFERENCE\r\n"
              "-3.5E+05,0.1234567890123457-100,0.2500000000000000E+03,0.1234567890123457+101,250.0000000000000,"
              "NaN\r\n\r\n\r\n");
    TBudgetFile file;
    int asked = 0;
    // With no listing beside the file the callback is asked once. An empty answer leaves the unit
    // empty and is not asked again.
    ReadCsv(file, path, asked, "");
    EXPECT_EQ(asked, 1);  // no listing beside it
    EXPECT_EQ(file.TimeUnit, "");
    ASSERT_EQ(file.Budgets.size(), 1u);
    const TBudget& b = *file.Budgets[0];
    // Without zones the budget takes the file name as its title.
    EXPECT_EQ(b.Title, "run.bud.csv");
    // The time "-3.5E+05" is stored in short form as "-350000", while term values stay as written,
    // as the next line checks.
    EXPECT_EQ(b.Time, "-350000");
    EXPECT_EQ(b.FindOutItem("GWF")->Value, "0.2500000000000000E+03");
    // Exponents without a letter are kept in a form the charts read.
    EXPECT_DOUBLE_EQ(b.FindInItem("GWF")->NumericValue(), 0.1234567890123457e-100);
    EXPECT_DOUBLE_EQ(b.FindInItem("TOTAL IN")->NumericValue(), 0.1234567890123457e101);
    // A non-numeric percent such as "NaN" is kept as text and raises no error.
    EXPECT_EQ(b.PercentDiscrepancy, "NaN");
}
