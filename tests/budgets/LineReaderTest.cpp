/*
 * Tests for `TLineReader`, which indexes a text file into lines and 16 MiB chunks. `GetLine`
 * returns a line by index and throws `EAssertionFailed` for an index outside the file. `FindLine`
 * returns the first line at or after a start index that contains a text, and -1 when none does.
 * Opening a missing file or one with an over-long line throws `EInOutError`, and cancelling
 * through a `Feedback` throws `ECancelled`; in both cases the reader is left empty. Opening the
 * same name again does nothing until `Clear`.
 */
#include <gtest/gtest.h>

#include <string>

#include "BudgetTestUtil.h"
#include "budgets/reading/LineReader.h"
#include "common/Errors.h"

using namespace quillon;
using namespace budgettest;

namespace {
// 16 MiB, which is 16 × 1024 × 1024 bytes: the chunk mark.
constexpr std::int64_t kMiB16 = 16777216;
}

TEST(LineReader, SplitsCrLfAndCrLfLinesAndLastLineWithoutEnd)
{
    ScratchDir dir("lr_small");
    std::string path = dir.File("mixed.txt");
    // LF, CR LF and a lone CR each end a line. "four\r\r\n" gives "four" and then an empty line.
    // The unterminated "six" still counts as a line, which makes 6.
    WriteText(path, "one\ntwo\r\nthree\rfour\r\r\nsix");
    TLineReader r;
    r.OpenFile(path);
    ASSERT_EQ(r.LineCount(), 6);
    const char* expected[] = {"one", "two", "three", "four", "", "six"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(r.GetLine(i), expected[i]) << i;
    EXPECT_EQ(r.ChunkStarts().Count(), 1);
    EXPECT_THROW(r.GetLine(6), EAssertionFailed);
    EXPECT_THROW(r.GetLine(-1), EAssertionFailed);

    EXPECT_EQ(r.FindLine("f", 0), 3);
    EXPECT_EQ(r.FindLine("o", 2), 3);
    EXPECT_EQ(r.FindLine("o", -5), 0);             // never searches before line 0
    EXPECT_EQ(r.FindLine("six", 6), -1);           // beyond the last line
    EXPECT_EQ(r.FindLine("SIX", 0), -1);           // case-sensitive
    // Line ends are not part of any line, so a text spanning two lines is never found.
    EXPECT_EQ(r.FindLine("two\r\nthree", 0), -1);  // never across lines

    r.Clear();
    EXPECT_EQ(r.LineCount(), 0);
    EXPECT_TRUE(r.FileName().empty());
    EXPECT_EQ(r.ChunkIndex(), -1);
}

// An empty file still has one chunk, counting 0 lines. Searching even for an empty text finds
// nothing, because there are no lines.
TEST(LineReader, EmptyFileHasOneChunkOfNoLines)
{
    ScratchDir dir("lr_empty");
    std::string path = dir.File("empty.txt");
    WriteText(path, "");
    TLineReader r;
    r.OpenFile(path);
    EXPECT_EQ(r.LineCount(), 0);
    ASSERT_EQ(r.ChunkLineCounts().Count(), 1);
    EXPECT_EQ(r.ChunkLineCounts().Int64Values(0), 0);
    EXPECT_EQ(r.FindLine("", 0), -1);
}

TEST(LineReader, MissingFileRaisesFileNotFound)
{
    TLineReader r;
    try {
        r.OpenFile("/nonexistent/quillon/listing.lst");
        FAIL() << "no exception";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.ErrorCode, 2);
        // The error message names the file that could not be opened.
        EXPECT_NE(std::string(e.what()).find("listing.lst"), std::string::npos);
    }
    EXPECT_EQ(r.LineCount(), 0);
}

// A file of exactly 16 MiB fits in one chunk, and without a line end it is a single line.
TEST(LineReader, FileOfExactlySixteenMiBWithoutLineEndIsOneLine)
{
    ScratchDir dir("lr_16mib");
    std::string path = dir.File("one_line.txt");
    WriteText(path, std::string(std::size_t(kMiB16), 'x'));
    TLineReader r;
    r.OpenFile(path);
    ASSERT_EQ(r.ChunkStarts().Count(), 1);
    EXPECT_EQ(r.LineCount(), 1);
    EXPECT_EQ(r.GetLine(0).size(), std::size_t(kMiB16));
}

// Lines "line N" padded to 100 bytes including the line end, so that the
// 16 MiB mark falls inside a line.
static std::string NumberedLines(int count, const std::string& end)
{
    // Every line is 100 bytes including its end, so line i starts at byte i × 100.
    std::string text;
    text.reserve(std::size_t(count) * 100);
    for (int i = 0; i < count; ++i) {
        std::string line = "line " + std::to_string(i);
        line.resize(100 - end.size(), '.');
        text += line + end;
    }
    return text;
}

TEST(LineReader, ChunkBoundaryInsideALineKeepsLineNumbersRunning)
{
    for (std::string end : {"\n", "\r\n", "\r"}) {
        SCOPED_TRACE(end == "\n" ? "LF" : end == "\r" ? "CR" : "CRLF");
        ScratchDir dir("lr_boundary");
        std::string path = dir.File("lines.txt");
        // 170,000 × 100 = 17,000,000 bytes, which is just over one 16,777,216-byte chunk.
        int count = 170000;  // 17,000,000 bytes: two chunks
        WriteText(path, NumberedLines(count, end));
        TLineReader r;
        r.OpenFile(path);
        ASSERT_EQ(r.ChunkStarts().Count(), 2);
        EXPECT_EQ(r.LineCount(), count);
        // The mark (16,777,216) lies inside line 167772; the first chunk ends after it.
        EXPECT_EQ(r.ChunkStarts().Int64Values(1), 167773LL * 100);
        EXPECT_EQ(r.ChunkLineCounts().Int64Values(0), 167773);
        for (int i : {0, 167771, 167772, 167773, 167774, count - 1}) {
            std::string_view line = r.GetLine(i);
            EXPECT_EQ(line.substr(0, line.find('.')), "line " + std::to_string(i)) << i;
            EXPECT_EQ(line.size(), 100 - end.size());
        }
        EXPECT_EQ(r.FindLine("line 167773.", 10), 167773);
        // The search only runs forward, so a line before the start index is never found, even
        // across chunks.
        EXPECT_EQ(r.FindLine("line 5.", 167773), -1);
        EXPECT_EQ(r.FindLine("line 169999", 100), count - 1);
    }
}

TEST(LineReader, CrLfPairAtTheMarkIsNotSplitIntoAnEmptyLine)
{
    ScratchDir dir("lr_crlf_mark");
    std::string path = dir.File("crlf.txt");
    // The CR of a CR LF pair sits exactly on the 16 MiB mark.
    std::string text(std::size_t(kMiB16), 'a');
    // The 16 MiB of 'a' fill bytes 0 to 16,777,215, so the CR is at offset 16,777,216. Splitting
    // it from its LF would create an extra empty line and make the count 3.
    text += "\r\nnext line\r\n";
    WriteText(path, text);
    TLineReader r;
    r.OpenFile(path);
    EXPECT_EQ(r.LineCount(), 2);
    EXPECT_EQ(r.GetLine(1), "next line");
}

// A line of 40 MiB is no listing's: the file is refused when it is indexed,
// with the limit the reader keeps, not as an internal error at the first
// search.
TEST(LineReader, ALineLongerThan16MiBRefusesTheFile)
{
    ScratchDir dir("lr_long");
    std::string path = dir.File("long.txt");
    // The 40 MiB run of 'z' is one line, longer than a chunk.
    WriteText(path, "short\n" + std::string(40 << 20, 'z') + "\nend\n");
    TLineReader r;
    try {
        r.OpenFile(path);
        FAIL() << "no exception";
    } catch (const EInOutError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "\"" + path + "\" holds a line of more than 16 MiB: it is not a text file this program reads.");
    }
    EXPECT_EQ(r.LineCount(), 0);
}

TEST(LineReader, ReopeningTheSameNameIsANoOpUntilCleared)
{
    ScratchDir dir("lr_reopen");
    std::string path = dir.File("a.txt");
    WriteText(path, "a\nb\n");
    TLineReader r;
    r.OpenFile(path);
    WriteText(path, "a\nb\nc\n");
    // The file grows to three lines, but reopening the same name keeps the old index of two lines.
    // Only after `Clear` is the file read again.
    r.OpenFile(path);
    EXPECT_EQ(r.LineCount(), 2);
    r.Clear();
    r.OpenFile(path);
    EXPECT_EQ(r.LineCount(), 3);
}

TEST(LineReader, CancelledIndexingLeavesTheReaderEmpty)
{
    ScratchDir dir("lr_cancel");
    std::string path = dir.File("a.txt");
    WriteText(path, NumberedLines(1000, "\n"));
    Feedback feedback;
    // A feedback that always reports cancelled stops the indexing and leaves no lines and no file
    // name.
    feedback.cancelled = [] { return true; };
    TLineReader r;
    EXPECT_THROW(r.OpenFile(path, &feedback), ECancelled);
    EXPECT_EQ(r.LineCount(), 0);
    EXPECT_TRUE(r.FileName().empty());

    std::int64_t last = -1, total = -1;
    feedback.cancelled = [] { return false; };
    feedback.progress = [&](std::int64_t done, std::int64_t all) { last = done, total = all; };
    r.OpenFile(path, &feedback);
    EXPECT_EQ(r.LineCount(), 1000);
    // The progress total is the file size, 1000 × 100 bytes, and the last report equals it.
    EXPECT_EQ(total, 100000);
    EXPECT_EQ(last, total);
}
