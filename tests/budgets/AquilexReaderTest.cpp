/*
 * Tests ReadAquilexListing, which reads budget blocks out of a listing through a filtered copy it
 * writes, and the filter and cleanup calls behind that copy. The reading tests check block order
 * and items, the time-unit question, cut-off input and garbage. AquilexRun copies a fixture into a
 * scratch folder and points the cache folder at another scratch folder, so each copy lands where
 * CacheFile predicts. The ListingFilter tests cover where the copy goes, what it keeps, when it is
 * deleted, and that line endings and read block sizes never change its bytes. They also call
 * WriteFilteredListing and RemoveStaleFilteredCopies directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#if !defined(_WIN32)
#include <unistd.h>
#endif

#include "BudgetTestUtil.h"
#include "budgets/reading/AquilexReader.h"
#include "budgets/reading/ListingFilter.h"
#include "common/Errors.h"

using namespace quillon;
using namespace budgettest;

namespace {

// Reads a copy of the fixture in a scratch folder, with a cache folder of
// its own for the filtered copy.
struct AquilexRun {
    // The listing may be given a name other than model.lst, so a test can call it model.temp and
    // check that the copy never lands on it.
    explicit AquilexRun(const std::string& fixture, const std::string& name = "model.lst")
        : dir("aquilex"), listing(dir.File(name))
    {
        fs::copy_file(Fixture(fixture), listing);
    }
    // The name our copy of a listing named `stem`.* gets in the cache folder.
    std::string CacheFile(const std::string& name) const
    {
        // The expected copy name is the cache folder plus "quillon-listing-", this process's id,
        // "-" and the name; for process 7 and "model.temp" that is quillon-listing-7-model.temp,
        // as FilteredCopyName builds it below.
        return cacheDir.File("quillon-listing-" + std::to_string(CurrentProcessId()) + "-" + name);
    }
    void Read(TTimeUnitQuery ask = nullptr, std::string_view marker = kAquilexMarker)
    {
        // Cleared first so each read starts from an empty budget file, which lets one test read
        // the same run several times.
        file.Clear();
        ReadAquilexListing(file, listing, marker, ask);
    }
    ScratchDir dir;
    ScratchDir cacheDir;
    // Declared after cacheDir because it is built from cacheDir.Path(); listing likewise depends
    // on dir being declared before it.
    CacheFolderAt cache{cacheDir.Path()};
    std::string listing;
    TBudgetFile file;
};

}  // namespace

TEST(AquilexReader, ReadsEveryBlockInOrder)
{
    AquilexRun run("aquilex.lst");
    // Counts calls to the unit callback; a listing that states its own unit must not call it.
    int asked = 0;
    run.Read([&] {
        ++asked;
        return std::string("SECONDS");
    });
    EXPECT_EQ(asked, 0);  // the listing states its unit (DAYS)

    // Blocks come in the listing's order, cumulative before rates at each time. The last field is
    // the total time printed after the block (10, then 25.5).
    EXPECT_EQ(Keys(run.file.Budgets), (std::vector<std::string>{
                                          "CUMULATIVE|1|1|10",
                                          "RATES|1|1|10",
                                          "CUMULATIVE|2|3|25.5",
                                          "RATES|2|3|25.5",
                                          "Stream Flow|0|1|10",
                                          "Stream-Aquifer|0|1|10",
                                          "Stream Flow|0|2|25.5",
                                          "Stream-Aquifer|0|2|25.5",
                                          "UZF Cumulative Budget|1|1,|10",
                                          "UZF Budget Rates|1|1,|10",
                                          "UZF Cumulative Budget|2|3,|25.5",
                                          "UZF Budget Rates|2|3,|25.5",
                                          "SWI Cumulative Budget Zone 1|1|1|10",
                                          "SWI Budget Rates Zone 1|1|1|10",
                                          "SWI Cumulative Budget Zone 1|2|3|25.5",
                                          "SWI Budget Rates Zone 1|2|3|25.5",
                                          "SWI Cumulative Budget Zone 2|1|1|10",
                                          "SWI Budget Rates Zone 2|1|1|10",
                                          "SWI Cumulative Budget Zone 2|2|3|25.5",
                                          "SWI Budget Rates Zone 2|2|3|25.5",
                                          "Stream Unsat Zone Cum Bud|1|1,|10",
                                          "Stream Unsat Zone Bud Rates|1|1,|10",
                                      }));

    const auto& b = run.file.Budgets;
    // Main budget: the carriage-control "0" is gone, totals stay as items.
    EXPECT_EQ(ItemsOf(b[0]->InItems),
              (Items{{"STORAGE", "0.0000"}, {"CONSTANT HEAD", "1234.5678"}, {"TOTAL IN", "1234.5678"}}));
    EXPECT_EQ(ItemsOf(b[1]->OutItems),
              (Items{{"STORAGE", "10.0000"}, {"CONSTANT HEAD", "113.4500"}, {"TOTAL OUT", "123.4500"}}));
    EXPECT_EQ(b[0]->InMinusOut, "7.8000E-02");
    EXPECT_EQ(b[1]->InMinusOut, "6.8000E-03");
    EXPECT_EQ(b[3]->PercentDiscrepancy, "0.41");

    // Stream-flow table: three items per row, ended by the "1" line.
    EXPECT_EQ(ItemsOf(b[4]->InItems), (Items{{"Segment: 1; Reach: 1; FLOW INTO STREAM REACH", "10.000"},
                                             {"Segment: 1; Reach: 2; FLOW INTO STREAM REACH", "7.5000"}}));
    EXPECT_EQ(ItemsOf(b[4]->OutItems), (Items{{"Segment: 1; Reach: 1; FLOW OUT OF STREAM REACH", "7.5000"},
                                              {"Segment: 1; Reach: 2; FLOW OUT OF STREAM REACH", "8.7500"}}));
    EXPECT_EQ(ItemsOf(b[5]->InItems), (Items{{"Segment: 1; Reach: 1; FLOW INTO AQUIFER", "-2.5000"},
                                             {"Segment: 1; Reach: 2; FLOW INTO AQUIFER", "1.2500"}}));
    EXPECT_TRUE(b[5]->OutItems.empty());
    EXPECT_EQ(b[4]->InMinusOut, "0");

    // Unsaturated-zone package with its storage change.
    EXPECT_EQ(ItemsOf(b[8]->OutItems),
              (Items{{"GW DISCHARGE", "100.0000"}, {"TOTAL OUT", "400.0000"}, {"STORAGE CHANGE", "100.0000"}}));
    EXPECT_EQ(ItemsOf(b[9]->OutItems),
              (Items{{"GW DISCHARGE", "10.0000"}, {"TOTAL OUT", "40.0000"}, {"STORAGE CHANGE", "10.0000"}}));
    EXPECT_EQ(b[9]->InMinusOut, "10.0000");
    EXPECT_EQ(b[9]->PercentDiscrepancy, "0.01");

    // SWI zone 2 at the second time.
    EXPECT_EQ(ItemsOf(b[18]->InItems), (Items{{"BOUNDARIES", "4.0000"}}));
    EXPECT_EQ(b[18]->PercentDiscrepancy, "13.33");
    EXPECT_EQ(b[19]->PercentDiscrepancy, "28.57");

    // Beneath streams: in rates keep all their text, the TOTAL OUT line is the out side.
    EXPECT_EQ(ItemsOf(b[21]->InItems), (Items{{"STREAM LEAKAGE", "8.0000 PER STEP"}, {"TOTAL IN", "8.0000"}}));
    EXPECT_EQ(ItemsOf(b[21]->OutItems), (Items{{"TOTAL OUT", "6.0000"}}));
    EXPECT_EQ(b[20]->InMinusOut, "20.0000");
    EXPECT_EQ(b[21]->PercentDiscrepancy, "28.57");
}

// A listing without a unit line makes each read ask exactly once, and the answer decides whether
// times are filled in.
TEST(AquilexReader, AsksForTheTimeUnitOnceWhenTheListingHasNone)
{
    AquilexRun run("aquilex_nounit.lst");
    int asked = 0;
    run.Read([&] {
        ++asked;
        return std::string("UNDEFINED");
    });
    EXPECT_EQ(asked, 1);
    // "UNDEFINED" is not taken as a unit, so both budgets keep an empty time.
    ASSERT_EQ(run.file.Budgets.size(), 2u);
    for (const auto& b : run.file.Budgets) EXPECT_EQ(b->Time, "");

    asked = 0;
    run.Read([&] {
        ++asked;
        return std::string("HOURS");
    });
    EXPECT_EQ(asked, 1);
    // The listing prints "TOTAL SIMULATION TIME" instead of "TOTAL TIME".
    EXPECT_EQ(run.file.Budgets[0]->Time, "240");
    // With no callback there is no unit, so the time found on the second read is not kept.
    run.Read(nullptr);  // no one to ask: no unit, no times
    EXPECT_EQ(run.file.Budgets[0]->Time, "");
}

// The cut falls 60 bytes past the OUT: heading that follows the step-3 main budget's header, so
// the file ends mid-budget.
TEST(AquilexReader, ListingCutInsideABudgetKeepsEarlierBudgets)
{
    AquilexRun run("aquilex.lst");
    std::string text = ReadText(run.listing);
    // Cut inside the OUT: section of the second main budget.
    auto cut = text.find("          OUT:", text.find("TIME STEP    3, STRESS PERIOD"));
    ASSERT_NE(cut, std::string::npos);
    WriteText(run.listing, text.substr(0, cut + 60));
    run.Read();
    // Every budget before the cut whole; the second step's, cut inside its OUT:
    // part, with its IN: part as printed and no OUT: items. Its time (printed
    // after the budget) was never reached, nor that of the step's other
    // budgets.
    const std::vector<std::string> keys = Keys(run.file.Budgets);
    // Of the 22 keys, 18 remain. Those of the cut time step end in an empty time field because the
    // time line after them was never read.
    ASSERT_EQ(keys.size(), 18u);
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 8),
              (std::vector<std::string>{"CUMULATIVE|1|1|10", "RATES|1|1|10", "CUMULATIVE|2|3|", "RATES|2|3|",
                                        "Stream Flow|0|1|10", "Stream-Aquifer|0|1|10", "Stream Flow|0|2|",
                                        "Stream-Aquifer|0|2|"}));
    EXPECT_EQ(ItemsOf(run.file.Budgets[1]->OutItems),
              (Items{{"STORAGE", "10.0000"}, {"CONSTANT HEAD", "113.4500"}, {"TOTAL OUT", "123.4500"}}));
    const TBudget& halfRead = *run.file.Budgets[2];
    EXPECT_EQ(ItemsOf(halfRead.InItems),
              (Items{{"STORAGE", "5.0000"}, {"CONSTANT HEAD", "2469.1356"}, {"TOTAL IN", "2474.1356"}}));
    // The half-read budget keeps its whole IN: side but has no out items.
    EXPECT_TRUE(ItemsOf(halfRead.OutItems).empty());
    EXPECT_EQ(ItemsOf(run.file.Budgets[3]->InItems),
              (Items{{"STORAGE", "0.5000"}, {"CONSTANT HEAD", "123.4568"}, {"TOTAL IN", "123.9568"}}));
    EXPECT_TRUE(ItemsOf(run.file.Budgets[3]->OutItems).empty());
}

// About 200 KB of mixed byte values with no block marker: the read ends with no budgets rather
// than an error.
TEST(AquilexReader, GarbageAndBinaryFilesYieldNoBudgets)
{
    ScratchDir dir("aquilex_garbage");
    std::string path = dir.File("garbage.bin");
    std::string bytes;
    for (int i = 0; i < 200000; ++i) bytes += char((i * 7919) % 256);
    WriteText(path, bytes);
    TBudgetFile file;
    ReadAquilexListing(file, path, kAquilexMarker, [] { return std::string("DAYS"); });
    EXPECT_TRUE(file.Budgets.empty());
}

// The copy lives in the cache folder, never beside the listing. It drops head arrays and
// cell-by-cell lines but keeps the unit line and the time lines, and it is removed when its
// TBudgetFile goes out of scope.
TEST(ListingFilter, CopyKeepsOnlyBudgetBlocksAndIsDeletedByItsOwner)
{
    AquilexRun run("aquilex.lst");
    std::string copy;
    {
        TBudgetFile file;
        ReadAquilexListing(file, run.listing, kAquilexMarker, nullptr);
        copy = file.FilteredCopy.FileName();
        EXPECT_EQ(copy, run.CacheFile("model.temp"));
        // Nothing beside the model.
        EXPECT_EQ(std::distance(fs::directory_iterator(run.dir.Path()), fs::directory_iterator()), 1);
        std::string text = ReadText(copy);
        EXPECT_EQ(text.find("HEAD IN LAYER"), std::string::npos);
        EXPECT_EQ(text.find("CELL-BY-CELL FLOW BUDGET FOR"), std::string::npos);
        EXPECT_NE(text.find("MODEL TIME UNIT IS DAYS"), std::string::npos);
        EXPECT_NE(text.find("TOTAL TIME"), std::string::npos);
        EXPECT_LT(text.size(), ReadText(run.listing).size());
    }
    // The closing brace destroyed the TBudgetFile, which deleted its copy but not the listing it
    // came from.
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_TRUE(fs::exists(run.listing));
}

// A listing that is itself named model.temp is read unchanged, because the copy's prefixed name in
// the cache folder cannot be the listing.
TEST(ListingFilter, ListingNamedTempIsNeverOverwritten)
{
    AquilexRun run("aquilex.lst", "model.temp");
    std::string original = ReadText(run.listing);
    run.Read();
    EXPECT_EQ(ReadText(run.listing), original);
    EXPECT_EQ(run.file.FilteredCopy.FileName(), run.CacheFile("model.temp"));
    EXPECT_EQ(run.file.Budgets.size(), 22u);
    // In the folder given, joined as the system joins paths.
    EXPECT_EQ(FilteredCopyName("/a/b.LST", "/c", 7), (fs::path("/c") / "quillon-listing-7-b.temp").string());
    EXPECT_EQ(FilteredCopyName("/a/output", "/c", 7), (fs::path("/c") / "quillon-listing-7-output.temp").string());
}

// Reading the copy as a listing treats its whole name as the stem, so the new copy gets the prefix
// twice and the first copy is still there afterwards.
TEST(ListingFilter, ReadingThePreviousCopyAsAListingKeepsIt)
{
    AquilexRun run("aquilex.lst");
    run.Read();
    std::string copy = run.file.FilteredCopy.FileName();
    run.file.Clear();
    ReadAquilexListing(run.file, copy, kAquilexMarker, nullptr);
    EXPECT_TRUE(fs::exists(copy));
    EXPECT_EQ(run.file.Budgets.size(), 22u);
    EXPECT_EQ(run.file.FilteredCopy.FileName(),
              run.CacheFile("quillon-listing-" + std::to_string(CurrentProcessId()) + "-model.temp"));
}

// A callback that always reports a cancel makes the read throw ECancelled, and the listing's
// folder still holds only the listing.
TEST(ListingFilter, CancelLeavesNoCopy)
{
    AquilexRun run("aquilex.lst");
    Feedback feedback;
    feedback.cancelled = [] { return true; };
    EXPECT_THROW(ReadAquilexListing(run.file, run.listing, kAquilexMarker, nullptr, &feedback), ECancelled);
    EXPECT_FALSE(fs::exists(run.dir.File("model.temp")));
    EXPECT_EQ(std::distance(fs::directory_iterator(run.dir.Path()), fs::directory_iterator()), 1);
}

// Budget blocks are kept from their heading through their time line, and the unit line is kept
// too. Lines outside blocks, such as "x", the noise and a "BUDGET FOR" line that starts no block,
// are dropped.
TEST(ListingFilter, KeepsBlocksThroughTheirTimeLineWhateverTheLineEnds)
{
    const std::string header(kStreamFlowHeader);
    for (std::string end : {"\n", "\r\n", "\r"}) {
        SCOPED_TRACE(end == "\n" ? "LF" : end == "\r" ? "CR" : "CRLF");
        // Noise that pushes the stream table's header across a block boundary of the reader (8 MiB).
        std::string noise;
        std::string noiseLine = "   99.1234   98.4321   97.5555   96.0000   95.9999   94.1234   93.0000" + end;
        while (noise.size() + noiseLine.size() < (8u << 20) - 40) noise += noiseLine;
        std::string text = "x" + end + "  VOLUMETRIC BUDGET FOR ENTIRE MODEL ... TOTAL TIME 1" + end + "noise" + end +
                           noise + " " + header + end + " row 1" + end + " TOTAL SIMULATION TIME 5" + end +
                           "more noise BUDGET FOR nothing" + end + " MODEL TIME UNIT IS DAYS" + end +
                           "  SFR-1 BUDGET FOR ENTIRE MODEL AT END OF TIME STEP 1" + end + "tail";
        ScratchDir dir("filter_ends");
        std::string listing = dir.File("l.lst");
        WriteText(listing, text);
        std::string copy = dir.File("l.temp");
        WriteFilteredListing(listing, copy, kAquilexMarker);
        // The last line ("tail") ends with a line feed in the copy whatever ending the other lines
        // use.
        std::string expected = "  VOLUMETRIC BUDGET FOR ENTIRE MODEL ... TOTAL TIME 1" + end + " " + header + end +
                               " row 1" + end + " TOTAL SIMULATION TIME 5" + end + " MODEL TIME UNIT IS DAYS" + end +
                               "  SFR-1 BUDGET FOR ENTIRE MODEL AT END OF TIME STEP 1" + end + "tail\n";
        EXPECT_EQ(ReadText(copy), expected);
    }
}

// Every copy must equal the reference, which is read in one block of text.size() + 1 bytes.
TEST(ListingFilter, TheCopyIsTheSameWhateverTheReadBlocks)
{
    // Every line ending, lines longer than the room kept for an unfinished
    // line (64 KiB) inside and outside blocks, and a CR as the last byte: read
    // in blocks of awkward sizes, the copy is the one read in one piece.
    auto listingText = [](bool longLines) {
        const std::string longLine(100000, 'x');
        const char* ends[] = {"\n", "\r\n", "\r"};
        std::string text;
        for (int k = 0; k < 30; ++k) {
            const std::string end = ends[k % 3];
            text += "noise " + std::to_string(k) + end;
            if (longLines && k % 4 == 0) text += longLine + end;
            text += "  VOLUMETRIC BUDGET FOR ENTIRE MODEL AT END OF TIME STEP " + std::to_string(k) + end;
            if (longLines && k % 5 == 0) text += "  " + longLine + " inside" + end;
            text += "   STORAGE = 1.0   STORAGE = 2.0" + end + " TOTAL TIME " + std::to_string(k) + end;
        }
        return text + " MODEL TIME UNIT IS DAYS\r";
    };
    struct Case {
        bool longLines;
        std::vector<std::size_t> blocks;
    } cases[] = {{false, {1, 2, 3, 7, 64}}, {true, {4096, 65535, 65536, 65537, 99999, 100001, 262144}}};
    for (const Case& c : cases) {
        ScratchDir dir("filter_blocks");
        const std::string text = listingText(c.longLines);
        const std::string listing = dir.File("l.lst");
        WriteText(listing, text);
        const std::string whole = dir.File("whole.temp");
        WriteFilteredListing(listing, whole, kAquilexMarker, nullptr, text.size() + 1);
        const std::string reference = ReadText(whole);
        // The reference itself keeps the last step, drops every noise line, and holds a long line
        // inside a block only in the long-line case.
        EXPECT_NE(reference.find("TIME STEP 29"), std::string::npos);
        EXPECT_EQ(reference.find("noise"), std::string::npos);
        EXPECT_EQ(reference.find(std::string(1000, 'x') + " inside") != std::string::npos, c.longLines);
        for (std::size_t block : c.blocks) {
            const std::string copy = dir.File("l.temp");
            WriteFilteredListing(listing, copy, kAquilexMarker, nullptr, block);
            EXPECT_EQ(ReadText(copy), reference) << "blocks of " << block;
        }
    }
}

// One file sits beside the listing with the copy's plain name and one in the cache folder with its
// prefixed name. The copy takes the next numbered name (model.1.temp), and neither file is changed
// or deleted.
TEST(ListingFilter, AUsersOwnTempFileIsNeitherOverwrittenNorDeleted)
{
    AquilexRun run("aquilex.lst");
    const std::string users = run.dir.File("model.temp");
    // A file where the copy would go (another window's copy of a listing of
    // the same name, say).
    const std::string usersOther = run.CacheFile("model.temp");
    WriteText(users, "the user's own notes\n");
    WriteText(usersOther, "more notes\n");
    std::string copy;
    {
        TBudgetFile file;
        ReadAquilexListing(file, run.listing, kAquilexMarker, nullptr);
        copy = file.FilteredCopy.FileName();
        EXPECT_EQ(copy, run.CacheFile("model.1.temp"));
        EXPECT_EQ(file.Budgets.size(), 22u);
        // A second read replaces only the copy it wrote.
        file.Clear();
        // Reading again through the same TBudgetFile reuses the numbered name it already owns
        // instead of taking model.2.temp.
        ReadAquilexListing(file, run.listing, kAquilexMarker, nullptr);
        EXPECT_EQ(file.FilteredCopy.FileName(), copy);
        EXPECT_EQ(ReadText(users), "the user's own notes\n");
    }
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_EQ(ReadText(users), "the user's own notes\n");
    EXPECT_EQ(ReadText(usersOther), "more notes\n");
}

// A listing folder that cannot be written to changes nothing, since the copy still goes to the
// cache folder. The test is skipped where folder permissions do not stop new files or the user
// ignores them.
TEST(ListingFilter, AReadOnlyFolderGetsItsCopyInTheCacheFolder)
{
#if defined(_WIN32)
    GTEST_SKIP() << "a folder's permissions do not stop new files on Windows";
#else
    if (::geteuid() == 0) GTEST_SKIP() << "the superuser writes into read-only folders";
#endif
    AquilexRun run("aquilex.lst");
    fs::permissions(run.dir.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    std::string copy;
    {
        TBudgetFile file;
        ReadAquilexListing(file, run.listing, kAquilexMarker, nullptr);
        copy = file.FilteredCopy.FileName();
        EXPECT_EQ(copy, run.CacheFile("model.temp"));
        EXPECT_EQ(file.Budgets.size(), 22u);
    }
    EXPECT_FALSE(fs::exists(copy));
    // Restores write permission on the scratch folder after the checks.
    fs::permissions(run.dir.Path(), fs::perms::owner_all);
}

// A copy is removed only if its name has the prefix, a numeric process id of no running process
// and a .temp ending, numbered ones included. Copies of this process and of a running parent are
// kept, as are other names.
TEST(ListingFilter, CopiesLeftByRunsThatEndedAreRemovedAndNothingElse)
{
    ScratchDir cache("stale");
    const std::string self = std::to_string(CurrentProcessId());
    // Far above any process id a system hands out.
    const std::string gone = "2147483000";
    struct Case {
        std::string name;
        bool removed;
    };
    std::vector<Case> cases = {
        {"quillon-listing-" + gone + "-model.temp", true},
        {"quillon-listing-" + gone + "-model.3.temp", true},
        {"quillon-listing-" + self + "-model.temp", false},  // this run's
        {"quillon-listing-x1-model.temp", false},            // not one of ours
        {"quillon-listing-" + gone + "-model.lst", false},
        {"model.temp", false},
        {"notes.txt", false},
    };
#if !defined(_WIN32)
    cases.push_back({"quillon-listing-" + std::to_string(::getppid()) + "-model.temp", false});  // a running one's
#endif
    for (const Case& c : cases) WriteText(cache.File(c.name), "kept blocks\n");
    std::vector<std::string> expected;
    for (const Case& c : cases)
        if (c.removed) expected.push_back(cache.File(c.name));
    // Returns the paths it removed; both lists are sorted because the folder's listing order is
    // not fixed.
    std::vector<std::string> removed = RemoveStaleFilteredCopies(Utf8FromPath(cache.Path()));
    std::sort(removed.begin(), removed.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(removed, expected);
    for (const Case& c : cases) EXPECT_EQ(fs::exists(cache.File(c.name)), !c.removed) << c.name;
}

// A lake budget printed between the whole-model budget and its TOTAL TIME line still gets that
// line's time. In the DAYS column of the time line the value is 1, so all four keys end in 1.
TEST(ListingFilter, APackageBlockPrintedInsideAnotherIsStillRead)
{
    // The lake budget follows the whole-model budget before the time summary.
    const std::string block =
        "           IN:                                      IN:\n"
        "                STORAGE =         1.0000                STORAGE =         0.5000\n"
        "          OUT:                                     OUT:\n"
        "                STORAGE =         1.0000                STORAGE =         0.5000\n"
        "               IN - OUT =         0.0000               IN - OUT =         0.0000\n"
        "    PERCENT DISCREPANCY =           0.00    PERCENT DISCREPANCY =           0.00\n";
    const std::string text =
        " MODEL TIME UNIT IS DAYS\n"
        "  VOLUMETRIC BUDGET FOR ENTIRE MODEL AT END OF TIME STEP    1 IN STRESS PERIOD    1\n\n" +
        block + "  LAK-1 BUDGET FOR ENTIRE MODEL AT END OF TIME STEP    1, STRESS PERIOD   1\n\n\n\n\n" + block +
        "         TOTAL TIME      86400  1440  24  1  0.00274\n";
    ScratchDir dir("inside");
    WriteText(dir.File("model.lst"), text);
    TBudgetFile file;
    ReadAquilexListing(file, dir.File("model.lst"), kAquilexMarker, nullptr);
    EXPECT_EQ(Keys(file.Budgets),
              (std::vector<std::string>{"CUMULATIVE|1|1|1", "RATES|1|1|1", "Lake Cumulative Budget|1|1,|1",
                                        "Lake Budget Rates|1|1,|1"}));
    // The copy holds the lake block's heading but no stream heading, since none appears in the
    // text.
    EXPECT_TRUE(file.FilteredCopy.Holds("LAK-1 BUDGET FOR ENTIRE MODEL AT END OF TIME STEP"));
    EXPECT_FALSE(file.FilteredCopy.Holds("SFR-1 BUDGET FOR ENTIRE MODEL AT END OF TIME STEP"));
}
