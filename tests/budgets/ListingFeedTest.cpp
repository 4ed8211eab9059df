/*
 * Checks that a line reader fed by a listing feed, while another thread is still adding lines,
 * gives the same lines, searches and line count as a reader of the finished file. A filter thread
 * calls Add with pieces that end on line ends and then calls Close, or calls Fail, or sees Stopped
 * and quits once the reader gives up. The reader, opened with OpenFeed on the path of the copy,
 * blocks for lines not yet added and rereads from that file the lines the feed has released.
 * Further tests cover the line size limit, an error or a cancel passed between the threads, and
 * the filtered-copy path through the Aquilex reader.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "BudgetTestUtil.h"
#include "budgets/reading/AquilexReader.h"
#include "budgets/reading/LineReader.h"
#include "budgets/reading/ListingFeed.h"
#include "budgets/reading/ListingFilter.h"
#include "common/Errors.h"

using namespace quillon;
using namespace budgettest;

namespace {

// Lines of many lengths (empty ones, and one of 6 MiB, longer than a chunk)
// with the given line ends ("" mixes LF, CR LF and CR); every 97th holds "MARK".
std::string VariedLines(const std::string& end)
{
    // The fixed seed makes every run build the same text, so a failing line number points at the
    // same line again.
    const char* mixed[] = {"\n", "\r\n", "\r"};
    std::mt19937 random(7);
    std::string text;
    // The loop stops on size, not on a line count, so the number of lines depends on the random
    // padding; MARK lines fall at i = 0, 97, 194 and so on.
    for (int i = 0; text.size() < (16u << 20); ++i) {
        std::string line = "line " + std::to_string(i) + (i % 97 == 0 ? " MARK " : " ");
        line.resize(line.size() + random() % 300, 'x');
        if (i % 50 == 7) line.clear();
        if (i == 20000) line.assign(6u << 20, 'y');
        // An empty end picks LF, CR LF or CR anew for each line; any other end is used for every
        // line.
        text += line + (end.empty() ? mixed[random() % 3] : end);
    }
    return text;
}

// The offsets just after each line end of text (a CR LF pair is one).
std::vector<std::size_t> LineEnds(const std::string& text)
{
    std::vector<std::size_t> ends;
    // A CR counts as an end only when no LF follows it; for VariedLines text the last offset
    // always equals text.size(), since every line gets an end.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
            ends.push_back(i + 1);
    return ends;
}

}  // namespace

TEST(ListingFeed, TheReaderSeesTheLinesOfTheWholeFileWhateverThePiecesAndChunks)
{
    // Chunks of the usual size, and of a few kilobytes (many cuts between lines).
    for (const auto& [end, chunkTarget] : {std::pair<std::string, std::size_t>{"\n", TListingFeed::kChunkTarget},
                                           {"\r\n", TListingFeed::kChunkTarget},
                                           {"", TListingFeed::kChunkTarget},
                                           {"\r\n", 4099},
                                           {"", 4099}}) {
        SCOPED_TRACE((end == "\n" ? "LF " : end == "\r\n" ? "CR LF " : "mixed ") + std::to_string(chunkTarget));
        ScratchDir dir("feed");
        const std::string path = dir.File("copy.temp");
        const std::string text = VariedLines(end);
        WriteText(path, text);  // as the filter writes it before the feed ends
        // Reference reader of the finished file; each answer of the feed reader is compared with
        // it.
        TLineReader whole;
        whole.OpenFile(path);

        // Shared with the filter thread, which keeps using it until it calls Close.
        auto feed = std::make_shared<TListingFeed>("model.lst", chunkTarget);
        std::thread filter([&] {
            // Pieces of whole lines, of random sizes, as the filter keeps them.
            const std::vector<std::size_t> ends = LineEnds(text);
            std::mt19937 random(11);
            std::size_t from = 0;
            // Each pass moves k forward by 0 to 2999 line ends, clamped to the last one, and adds
            // the bytes from the previous cut to that end. Example: from = 0 and k moving to 5
            // adds ends[5] bytes, then from = ends[5] and k = 6; a move of 0 adds a single line.
            for (std::size_t k = 0; k < ends.size();) {
                k = std::min(ends.size() - 1, k + random() % 3000);
                feed->Add(text.data() + from, ends[k] - from);
                from = ends[k++];
            }
            // Close tells the reader that no more lines come, so LineCount and searches that run
            // past the last line can finish.
            feed->Close();
        });
        TLineReader r;
        // The path is the copy on disk, from which lines the feed has let go are read again.
        r.OpenFeed(path, feed);
        // Searches and lines forward, as the budget readers go.
        for (int line = 0; line >= 0; line = r.FindLine("MARK", line + 1)) {
            ASSERT_EQ(line, whole.FindLine("MARK", line)) << line;
            ASSERT_EQ(r.GetLine(line), whole.GetLine(line));
            std::vector<std::string_view> some, same;
            // When GetLines returns false nothing is compared; when it returns true its 40 lines,
            // or fewer at the end of the file, must match the reference.
            if (r.GetLines(line, line + 40, some)) {
                for (int i = 0; i < 40 && line + i < whole.LineCount(); ++i) same.push_back(whole.GetLine(line + i));
                std::vector<std::string> a(some.begin(), some.end()), b(same.begin(), same.end());
                ASSERT_EQ(a, b) << line;
            }
        }
        EXPECT_EQ(r.LineCount(), whole.LineCount());
        // At least four chunk starts shows the 16 MiB text was read as several chunks, even at the
        // usual chunk size.
        EXPECT_GE(r.ChunkStarts().Count(), 4);
        // Back to lines the feed has let go: read from the copy on disk.
        const int longLine = whole.FindLine("yyy", 0);
        for (int line : {0, 1, longLine - 1, longLine, longLine + 1, whole.LineCount() - 1})
            EXPECT_EQ(r.GetLine(line), whole.GetLine(line)) << line;
        EXPECT_EQ(r.FindLine("yyy", 0), longLine);
        // Joined only after all reads, which had to wait for the filter's lines and its Close.
        filter.join();
    }
}

TEST(ListingFeed, ALineTheLineReaderWouldRefuseIsRefused)
{
    TListingFeed feed("model.lst");
    // kMaxChunk - 1 bytes plus the LF make a line of exactly kMaxChunk bytes, which is taken; the
    // line below is one byte longer.
    const std::string fits = std::string(TListingFeed::kMaxChunk - 1, 'x') + "\n";
    feed.Add("a\n", 2);
    feed.Add(fits.data(), fits.size());
    const std::string tooLong = std::string(TListingFeed::kMaxChunk, 'x') + "\n";
    try {
        feed.Add(tooLong.data(), tooLong.size());
        FAIL() << "a line of 32 MiB was taken";
    } catch (const EInOutError& e) {
        // The message names the feed by the name given to its constructor.
        EXPECT_NE(std::string(e.what()).find("\"model.lst\" holds a line of more than 16 MiB"), std::string::npos);
    }
}

TEST(ListingFeed, TheFiltersErrorComesOutOfTheCallThatWaits)
{
    auto feed = std::make_shared<TListingFeed>();
    feed->Add("one\ntwo\n", 8);
    // Fail stores the error instead of throwing it; neither added line holds "three", so FindLine
    // waits for more lines and gets the stored error.
    feed->Fail(std::make_exception_ptr(EInOutError("disk full", 28)));
    TLineReader r;
    r.OpenFeed("copy.temp", feed);
    EXPECT_THROW(r.FindLine("three", 0), EInOutError);
}

TEST(ListingFeed, AFilterRunningAheadWaitsAndStopsWhenTheReaderGivesUp)
{
    auto feed = std::make_shared<TListingFeed>();
    const std::string line(1000, 'x');
    std::atomic<int> added{0};
    std::thread filter([&] {
        // Adds 1001-byte lines until 100000 are added or Stopped turns true; the temporary string
        // lives until Add returns.
        for (int i = 0; i < 100000 && !feed->Stopped(); ++i, ++added) feed->Add((line + "\n").data(), line.size() + 1);
        feed->Close();
    });
    // Nobody reads: the filter keeps no more than a few chunks, then waits.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Fewer than 30000 lines in 300 ms shows Add blocked once the feed held its few chunks.
    EXPECT_LT(added.load(), 30000);
    Feedback feedback;
    feedback.cancelled = [] { return true; };
    TLineReader r;
    r.SetFeedback(&feedback);
    r.OpenFeed("copy.temp", feed);
    // The feedback reports cancelled at once, so the search throws ECancelled instead of waiting
    // for lines.
    EXPECT_THROW(r.FindLine("z", 0), ECancelled);
    // Stop releases the blocked Add and makes the loop's Stopped check end it; without it the join
    // below would not return.
    feed->Stop();
    filter.join();  // released
    EXPECT_TRUE(feed->Stopped());
}

namespace {

struct BigListing {
    // Repeats the whole fixture until the text reaches size bytes, 14 MiB by default. listing is
    // set from dir in the initializer list, which needs dir declared before listing.
    explicit BigListing(std::size_t size = 14u << 20) : listing(dir.File("big.lst"))
    {
        const std::string one = ReadText(Fixture("aquilex.lst"));
        std::string text;
        while (text.size() < size) text += one;
        WriteText(listing, text);
    }
    ScratchDir dir;
    ScratchDir cacheDir;
    // Initialized from cacheDir, declared just before it; a failed read must leave cacheDir empty.
    CacheFolderAt cache{cacheDir.Path()};
    std::string listing;
};

// Flattens budgets into their keys and then name=value for each in and out item, so two reads
// compare with one vector equality.
std::vector<std::string> Everything(const TBudgetList& budgets)
{
    std::vector<std::string> all = Keys(budgets);
    for (const auto& b : budgets)
        for (const auto* side : {&b->InItems, &b->OutItems})
            for (const auto& [name, value] : ItemsOf(*side)) all.push_back(name + "=" + value);
    return all;
}

}  // namespace

TEST(ListingFeed, AListingReadWhileItIsFilteredGivesWhatItsWholeCopyGives)
{
    BigListing big;
    TBudgetFile file;
    ReadAquilexListing(file, big.listing, kAquilexMarker, nullptr);
    EXPECT_GE(file.LineReader.ChunkStarts().Count(), 3);
    ASSERT_GT(file.Budgets.size(), 1000u);

    TBudgetFile again;
    // The finished filtered copy, read straight from disk, is the reference for the budgets read
    // while filtering.
    again.LineReader.OpenFile(file.FilteredCopy.FileName());
    ReadAquilexBudgets(again, kAquilexMarker, nullptr);
    EXPECT_EQ(Everything(file.Budgets), Everything(again.Budgets));
    EXPECT_TRUE(file.FilteredCopy.Holds("VOLUMETRIC SWI ZONE BUDGET FOR ENTIRE MODEL"));
    EXPECT_FALSE(file.FilteredCopy.Holds("LAK-1 BUDGET FOR ENTIRE MODEL AT END OF TIME STEP"));
}

TEST(ListingFeed, WhatStopsTheFilterStopsTheReadAndLeavesNoCopy)
{
    BigListing big;
    // A line of 40 MiB inside a budget block, well after the first budgets.
    std::string text = ReadText(big.listing);
    text += "\n VOLUMETRIC BUDGET FOR ENTIRE MODEL AT END OF TIME STEP    1, STRESS PERIOD   9\n";
    // A 40 MiB line inside a budget block makes the read throw EAssertionFailed.
    text += std::string(40u << 20, 'z') + "\n";
    WriteText(big.listing, text);
    TBudgetFile file;
    EXPECT_THROW(ReadAquilexListing(file, big.listing, kAquilexMarker, nullptr), EAssertionFailed);
    // After the failure no copy name is kept, the cache folder holds no file and the line reader
    // holds no lines.
    EXPECT_TRUE(file.FilteredCopy.FileName().empty());
    EXPECT_TRUE(fs::is_empty(big.cacheDir.Path()));
    EXPECT_EQ(file.LineReader.LineCount(), 0);

    // The next read of a sound listing goes as usual.
    WriteText(big.listing, ReadText(Fixture("aquilex.lst")));
    // Clear resets the same TBudgetFile so it can read a second listing.
    file.Clear();
    ReadAquilexListing(file, big.listing, kAquilexMarker, nullptr);
    EXPECT_FALSE(file.Budgets.empty());
}

TEST(ListingFeed, ACopyNobodyReadsIsStillMadeWhole)
{
    BigListing big(30u << 20);  // more chunks than the feed keeps for a reader
    TFilteredListingCopy copy;
    std::shared_ptr<TListingFeed> feed = copy.Start(big.listing, kAquilexMarker);
    EXPECT_TRUE(copy.Holds("VOLUMETRIC SWI ZONE BUDGET FOR ENTIRE MODEL"));  // waits for the whole copy
    TLineReader whole;
    whole.OpenFile(copy.FileName());
    EXPECT_GT(whole.LineCount(), 100000);
    // CopySize reports exactly the number of bytes in the finished copy on disk.
    EXPECT_EQ(feed->CopySize(), std::int64_t(ReadText(copy.FileName()).size()));
}
