/*
 * Tests the single- and double-precision budget record readers. For each record type the tests
 * check the header fields they fill, how each compact storage method spreads values over the 3D
 * array, and that a read without values stops at the same byte. They also cover auxiliary arrays
 * for method 6, compaction records sized from the model grid, and errors that name the record
 * number and file. `ReadRecord` hides the reader choice. Only the 8-byte reader takes the grid
 * columns, rows and layers, which compact records use. Most tests prepend or append a known record
 * to prove the reader ended exactly where the next record starts.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "arrays/ArrayFileWriter.h"
#include "arrays/BudgetRecords.h"
#include "common/Errors.h"

using namespace quillon;
using namespace quillon::testing;

namespace {

// `gc`, `gr` and `gl` are the model grid's columns, rows and layers. They reach only the
// double-precision reader; the 4-byte reader is called without them.
int ReadRecord(int w, TArrayStream& s, bool values, TBudgetRecord& r, int gc = 0, int gr = 0, int gl = 0)
{
    return w == 8 ? ReadDoublePrecisionBudget(s, values, r, gc, gr, gl) : ReadSinglePrecisionBudget(s, values, r);
}

}  // namespace

TEST(BudgetRecords, FullArrayHasNoTimesAndEndOfFileChangesNothing)
{
    for (int w : {4, 8}) {
        ArrayFileWriter f(w);
        f.FullBudget({.step = 2, .period = 5, .label = "FLOW RIGHT FACE ", .cols = 3, .rows = 2, .layers = 2},
                     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
        TArrayStream s = f.Stream();
        TBudgetRecord r;
        ASSERT_EQ(ReadRecord(w, s, true, r), 0);
        EXPECT_EQ(r.TimeStep, 2);
        EXPECT_EQ(r.StressPeriod, 5);
        EXPECT_EQ(r.Label, "FLOW RIGHT FACE ");
        EXPECT_EQ(r.LayerCount, 2);
        // Full-array records carry no times, and the reader reports both as -1.
        EXPECT_EQ(r.PeriodTime, -1.0);
        EXPECT_EQ(r.TotalTime, -1.0);
        // `Values` is (layer, row, column), counted from 0. On this 3 x 2 x 2 array, (1, 0, 2) is
        // flat index 1*6 + 0*3 + 2 = 8, which holds the written value 9.
        EXPECT_DOUBLE_EQ(r.Values(1, 0, 2), 9);
        // (1, 1, 2) is flat index 6 + 3 + 2 = 11, the last written value, 12.
        EXPECT_DOUBLE_EQ(r.Values(1, 1, 2), 12);
        EXPECT_TRUE(s.AtEnd());

        // Reading past the end returns 1 and must leave the previous record untouched: label, step
        // and values.
        TBudgetRecord before = r;
        EXPECT_EQ(ReadRecord(w, s, true, r), 1);
        EXPECT_EQ(r.Label, before.Label);
        EXPECT_EQ(r.TimeStep, before.TimeStep);
        EXPECT_EQ(r.Values.values(), before.Values.values());
    }
}

// One compact record per storage method, on a grid of 2 layers, 2 rows, 3 columns
// (cell numbers 1..12, layer 2 starting at 7).
TEST(BudgetRecords, StorageMethodsFillTheArrayAsTheyShould)
{
    // Shared header for the storage-method cases: 3 columns, 2 rows, 2 layers, with period time 5
    // and total time 15.
    const BudgetHeader h{.step = 1,
                         .period = 1,
                         .label = R16("WELLS"),
                         .cols = 3,
                         .rows = 2,
                         .layers = 2,
                         .periodTime = 5,
                         .totalTime = 15};
    struct Case {
        const char* name;
        int w;
        std::function<void(ArrayFileWriter&)> write;
        // Expected values are flat, layer by layer and row by row, so cell number n is index n -
        // 1.
        std::vector<double> expected;  // layer by layer, row by row
    };
    std::vector<Case> cases = {
        {"method 0",
         4,
         [&](ArrayFileWriter& f) {
             f.Method01(h, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
         },
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"method 1",
         8,
         [&](ArrayFileWriter& f) {
             f.Method01(h, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
         },
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        // Two entries for one cell add up; cell 0 and cell 13 lie outside and are skipped.
        {"method 2",
         4,
         [&](ArrayFileWriter& f) {
             // Cell 5 gets 1.5 + 2.0 = 3.5 at index 4. Cell 12 gets -4 at index 11.
             f.Method2(h, {{5, 1.5}, {5, 2.0}, {0, 99}, {13, 99}, {12, -4}});
         },
         {0, 0, 0, 0, 3.5, 0, 0, 0, 0, 0, 0, -4}},
        // Each value goes to the layer its indicator names.
        {"method 3",
         8,
         [&](ArrayFileWriter& f) {
             // One layer indicator per cell of a layer. The first value, 1, belongs to cell 1 of
             // layer 2 and goes to index 6. The second value, 2, stays in layer 1 at index 1.
             f.Method3(h, {2, 1, 1, 2, 2, 1}, {1, 2, 3, 4, 5, 6});
         },
         {0, 2, 3, 0, 0, 6, 1, 0, 0, 4, 5, 0}},
        // Layer 1 only; the other layers stay 0.
        {"method 4",
         4,
         [&](ArrayFileWriter& f) {
             f.Method4(h, {1, 2, 3, 4, 5, 6});
         },
         {1, 2, 3, 4, 5, 6, 0, 0, 0, 0, 0, 0}},
        // The first of the entry's values counts; the others are read past.
        {"method 5",
         8,
         [&](ArrayFileWriter& f) {
             // Only the first value of each entry counts. Cell 2 gets 7 + 1 = 8 at index 1, cell
             // 20 lies outside and is skipped, and cell 8 gets -3 at index 7.
             f.Method5(h, {"IFACE", "CONC"},
                       {{2, {7, 100, 200}}, {2, {1, 100, 200}}, {20, {5, 5, 5}}, {8, {-3, 1, 1}}});
         },
         {0, 7 + 1, 0, 0, 0, 0, 0, -3, 0, 0, 0, 0}},
        {"method 6",
         8,
         [&](ArrayFileWriter& f) {
             // Cell 3 gets 2.5 + 0.5 = 3 at index 2. Cell 10 gets -1 at index 9. The entries'
             // second numbers play no part in the main array.
             f.Method6(h, {"AUX1"}, {{3, 30, 2.5, {9}}, {3, 31, 0.5, {9}}, {10, 1, -1, {9}}});
         },
         {0, 0, 3, 0, 0, 0, 0, 0, 0, -1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArrayFileWriter f(c.w);
        c.write(f);
        // A trailing one-cell record. Reading it next proves the tested record consumed exactly
        // its own bytes.
        f.FullBudget({.label = R16("NEXT"), .cols = 1, .rows = 1, .layers = 1}, {42});
        TArrayStream s = f.Stream();
        TBudgetRecord r;
        // Grid 3, 2, 2 matches the header; the 4-byte reader ignores it.
        ASSERT_EQ(ReadRecord(c.w, s, true, r, 3, 2, 2), 0);
        // Compact records report their layer count negated: 2 layers read as -2.
        EXPECT_EQ(r.LayerCount, -2);
        EXPECT_DOUBLE_EQ(r.PeriodTime, 5);
        EXPECT_DOUBLE_EQ(r.TotalTime, 15);
        ASSERT_EQ(r.Values.LayerCount(), 2);
        EXPECT_EQ(r.Values.values(), c.expected);
        std::int64_t next = s.Position();
        ReadRecord(c.w, s, true, r);
        EXPECT_EQ(r.Label, R16("NEXT"));  // the record ended where it should

        // Without values: same end position, array untouched.
        TArrayStream t = f.Stream();
        // This array is pre-filled with a sentinel 77 so the test can see that a headers-only read
        // never resizes or writes it.
        TBudgetRecord headersOnly;
        headersOnly.Values.SetSize(1, 1, 1);
        headersOnly.Values(0, 0, 0) = 77;
        ASSERT_EQ(ReadRecord(c.w, t, false, headersOnly, 3, 2, 2), 0);
        EXPECT_EQ(t.Position(), next);
        EXPECT_EQ(headersOnly.Values.CellCount(), 1);
        EXPECT_EQ(headersOnly.Values(0, 0, 0), 77);
        // Times are still read from the compact header when values are skipped.
        EXPECT_DOUBLE_EQ(headersOnly.TotalTime, 15);
    }
}

TEST(BudgetRecords, AuxiliaryValuesOnlyWhenAskedFor)
{
    ArrayFileWriter f(8);
    // Both entries hit cell 2, so the main value sums to 1 + 1 = 2.
    f.Method6({.cols = 2, .rows = 1, .layers = 1}, {"AUX1", "AUX2"}, {{2, 0, 1, {10, 20}}, {2, 0, 1, {5, 6}}});
    TArrayStream s = f.Stream();
    TBudgetRecord r;
    TAuxArrays aux;
    // Auxiliary arrays are filled only when a `TAuxArrays` pointer is passed.
    ReadDoublePrecisionBudget(s, true, r, 0, 0, 0, &aux);
    ASSERT_EQ(aux.size(), 2u);
    EXPECT_EQ(aux[0].Name, "AUX1");
    // AUX2 for cell 2 sums 20 + 6 = 26, at flat index 1.
    EXPECT_EQ(aux[1].Values.values(), (std::vector<double>{0, 26}));
    EXPECT_EQ(r.Values.values(), (std::vector<double>{0, 2}));
}

// A compaction record's header describes interbed cells rather than the grid. The reader takes its
// array shape from the grid arguments instead.
TEST(BudgetRecords, CompactionRecordsAreSizedFromTheGrid)
{
    // Header: 4 interbed cells in one row; the grid has 2 layers of 3 x 2.
    ArrayFileWriter f(8);
    BudgetHeader h{.label = R16("CSUB-ELASTIC"), .cols = 4, .rows = 1, .layers = 1};
    // On grid 2 columns x 3 rows x 2 layers, cell 12 is flat index 11 = 1*6 + 2*2 + 1, that is (1,
    // 2, 1). Cell 8 is index 7 = 6 + 0 + 1, that is (1, 0, 1).
    f.Method6(h, {}, {{1, 1, 0.5, {}}, {12, 2, 1.5, {}}, {8, 3, 2.5, {}}});
    TArrayStream s = f.Stream();
    TBudgetRecord r;
    // Argument order is columns, rows, layers: 2, 3, 2.
    ReadDoublePrecisionBudget(s, true, r, 2, 3, 2);
    EXPECT_EQ(r.ColCount, 2);
    EXPECT_EQ(r.RowCount, 3);
    EXPECT_EQ(r.LayerCount, 2);
    ASSERT_EQ(r.Values.LayerCount(), 2);
    EXPECT_DOUBLE_EQ(r.Values(0, 0, 0), 0.5);
    EXPECT_DOUBLE_EQ(r.Values(1, 2, 1), 1.5);
    EXPECT_DOUBLE_EQ(r.Values(1, 0, 1), 2.5);

    // A grid too small for the record, or none at all, fails the internal checks.
    for (auto grid : {std::array<int, 3>{1, 1, 1}, std::array<int, 3>{0, 3, 2}}) {
        TArrayStream t = f.Stream("csub.cbc");
        std::string msg =
            MessageOf<EAssertionFailed>([&] { ReadDoublePrecisionBudget(t, true, r, grid[0], grid[1], grid[2]); });
        EXPECT_NE(msg.find("Assertion failure"), std::string::npos);
        // The message names record 1 and the file given to `Stream`.
        EXPECT_NE(msg.find("record 1 of \"csub.cbc\""), std::string::npos) << msg;
    }
}

// Each case is preceded by a valid 1 x 1 x 1 full record, so the fault must be reported against
// record 2.
TEST(BudgetRecords, InternalChecksAndRangeErrors)
{
    BudgetHeader h{.label = R16("WELLS"), .cols = 2, .rows = 2, .layers = 2};
    struct Case {
        const char* name;
        int w;
        std::function<void(ArrayFileWriter&)> write;
        bool assertion;  // EAssertionFailed, else ERangeError
    };
    // `assertion` picks the expected exception: `EAssertionFailed` for broken internal structure,
    // `ERangeError` for values out of range.
    std::vector<Case> cases = {
        {"method 6 cell outside the grid", 8,
         [&](ArrayFileWriter& f) {
             f.Method6(h, {}, {{9, 1, 1, {}}});
         },
         true},
        {"method 6 cell 0", 8,
         [&](ArrayFileWriter& f) {
             f.Method6(h, {}, {{0, 1, 1, {}}});
         },
         true},
        {"method 6 in a 4-byte file", 4, [&](ArrayFileWriter& f) { f.Compact(h, 6); }, true},
        {"method 7", 8, [&](ArrayFileWriter& f) { f.Compact(h, 7); }, true},
        {"negative method", 4, [&](ArrayFileWriter& f) { f.Compact(h, -1); }, true},
        {"value count above 20", 8,
         [&](ArrayFileWriter& f) { f.Compact(h, 6).Text16("A").Text16("B").Text16("C").Text16("D").Int(21).Int(0); },
         true},
        {"method 3 layer 3 of 2", 4,
         [&](ArrayFileWriter& f) {
             f.Method3(h, {1, 3, 1, 1}, {1, 2, 3, 4});
         },
         false},
        {"negative columns", 4, [&](ArrayFileWriter& f) { f.Method2({.cols = -2, .rows = 2, .layers = 1}, {}); },
         false},
        // 2e9 x 2e9 cells claimed by a list record with a single entry.
        {"absurd list grid", 8,
         [&](ArrayFileWriter& f) {
             // The claimed cell count, 2e9 x 2e9, is far beyond 32-bit range. The reader must
             // refuse it with `ERangeError` before using it.
             f.Method2({.cols = 2000000000, .rows = 2000000000, .layers = 1}, {{1, 1}});
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArrayFileWriter f(c.w);
        f.FullBudget({.cols = 1, .rows = 1, .layers = 1}, {1});
        c.write(f);
        TArrayStream s = f.Stream("bad.cbc");
        TBudgetRecord r;
        // Reads the good first record so the next call starts at the bad one.
        ReadRecord(c.w, s, true, r, 2, 2, 2);
        std::string msg = c.assertion ? MessageOf<EAssertionFailed>([&] { ReadRecord(c.w, s, true, r, 2, 2, 2); })
                                      : MessageOf<ERangeError>([&] { ReadRecord(c.w, s, true, r, 2, 2, 2); });
        // Searching for "ecord 2" matches both the lowercase "record" in assertion messages and
        // the capitalised "Record" that range-error messages begin with.
        EXPECT_NE(msg.find("ecord 2 of \"bad.cbc\""), std::string::npos) << msg;
    }
}

// Every kind of record, cut at several places, and headers whose counts
// exceed the file: an input/output error naming file and record, never a
// huge allocation.
TEST(BudgetRecords, TruncatedAndOverlongRecordsGiveClearErrors)
{
    // Every storage method is written on the same 3 x 2 x 2 header, so one grid argument fits all.
    BudgetHeader h{.label = R16("TERM"), .cols = 3, .rows = 2, .layers = 2};
    std::vector<std::pair<const char*, std::function<void(ArrayFileWriter&)>>> records = {
        {"full", [&](ArrayFileWriter& f) { f.FullBudget(h, std::vector<double>(12, 1)); }},
        {"method 1", [&](ArrayFileWriter& f) { f.Method01(h, 1, std::vector<double>(12, 1)); }},
        {"method 2",
         [&](ArrayFileWriter& f) {
             f.Method2(h, {{1, 1}, {2, 2}, {3, 3}});
         }},
        {"method 3",
         [&](ArrayFileWriter& f) {
             f.Method3(h, {1, 1, 1, 2, 2, 2}, {1, 2, 3, 4, 5, 6});
         }},
        {"method 4",
         [&](ArrayFileWriter& f) {
             f.Method4(h, {1, 2, 3, 4, 5, 6});
         }},
        {"method 5",
         [&](ArrayFileWriter& f) {
             f.Method5(h, {"X"}, {{1, {1, 2}}, {2, {3, 4}}});
         }},
        {"method 6",
         [&](ArrayFileWriter& f) {
             f.Method6(h, {"A"}, {{1, 1, 1, {2}}, {2, 2, 3, {4}}});
         }},
    };
    for (int w : {4, 8}) {
        for (const auto& [name, write] : records) {
            // Method 6 is skipped for 4-byte files, where it is itself an error rather than a cut
            // record.
            if (w == 4 && std::string(name) == "method 6") continue;
            ArrayFileWriter whole(w);
            whole.FullBudget({.cols = 1, .rows = 1, .layers = 1}, {1});
            // `start` and `length` delimit the record under test, so each cut removes bytes only
            // from it, never from the intact first record.
            std::size_t start = whole.bytes.size();
            write(whole);
            std::size_t length = whole.bytes.size() - start;
            // Cuts of 1 and 5 bytes, half the record, and all but 20 bytes, so the file ends in
            // different parts of the record.
            for (std::size_t cut : {std::size_t(1), std::size_t(5), length / 2, length - 20}) {
                SCOPED_TRACE(std::string(name) + " w=" + std::to_string(w) + " cut " + std::to_string(cut));
                for (bool values : {true, false}) {
                    ArrayFileWriter f = whole;
                    f.CutLast(cut);
                    TArrayStream s = f.Stream("cut.cbc");
                    TBudgetRecord r;
                    // The leading one-cell record must still read normally.
                    ASSERT_EQ(ReadRecord(w, s, values, r, 3, 2, 2), 0);
                    try {
                        ReadRecord(w, s, values, r, 3, 2, 2);
                        ADD_FAILURE() << "no error";
                    } catch (const EInOutError& e) {
                        // A truncated record is an input/output error with code 100, and its
                        // message names record 2 and the file.
                        EXPECT_EQ(e.ErrorCode, 100);
                        EXPECT_NE(std::string(e.what()).find("record 2 of \"cut.cbc\""), std::string::npos) << e.what();
                    }
                }
            }
        }
    }
    // List counts and value counts far beyond the file: the header is
    // damaged, the file was not cut.
    ArrayFileWriter list(8);
    // A method-2 list count of one billion in a file that ends right after it.
    list.Compact(h, 2).Int(1000000000);
    ArrayFileWriter names(8);
    // Method 5 declaring 100,000,000 value names.
    names.Compact(h, 5).Int(100000000).Int(1);
    ArrayFileWriter entries(8);
    // Method 6 with four names, one value and a 2e9 entry count.
    entries.Compact(h, 6).Text16("A").Text16("B").Text16("C").Text16("D").Int(1).Int(2000000000);
    for (ArrayFileWriter* f : {&list, &names, &entries}) {
        for (bool values : {true, false}) {
            TArrayStream s = f->Stream("long.cbc");
            TBudgetRecord r;
            const std::string msg = MessageOf<ERangeError>([&] { ReadDoublePrecisionBudget(s, values, r, 3, 2, 2); });
            // Counts this far beyond the file are reported as a damaged header through
            // `ERangeError`, not as a cut file through `EInOutError`.
            EXPECT_NE(msg.find("Record 1 of \"long.cbc\" is damaged: it declares "), std::string::npos) << msg;
        }
    }
}
