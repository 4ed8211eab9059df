/*
 * Damages valid budget and head files at random and reads each damaged copy to its end. The test
 * requires that every read finishes or raises one of the program's own error types. A fixed-seed
 * `std::mt19937` drives 1500 variants of each file. Each variant overwrites one to four spots,
 * either with whole extreme 32-bit integers or with single random bytes, and sometimes truncates
 * the file. Head files go through `ArrayFileIsDoublePrecision` and the array readers. Budget files
 * go through `BudgetFileIsDoublePrecision` and the record readers, alternating between reads with
 * and without values. Errors and completions are counted, and any other `std::exception` fails the
 * test.
 */
#include <gtest/gtest.h>

#include <random>

#include "arrays/ArrayFileWriter.h"
#include "arrays/BudgetPrecision.h"
#include "arrays/BudgetRecords.h"
#include "arrays/HeadArrays.h"
#include "common/Errors.h"

using namespace quillon;
using namespace quillon::testing;

// Thousands of damaged copies of valid files (bytes overwritten, files cut):
// every read ends in a record or one of the program's errors, never in a
// crash, a foreign exception or a huge allocation.
TEST(CorruptedArrayFiles, OnlyTheProgramsErrors)
{
    // Written with 8-byte reals and mixing full, list, layer-indicator, named-value and method-6
    // records, so damage can land in each record layout.
    ArrayFileWriter budget(8);
    BudgetHeader h{.label = R16("STORAGE"), .cols = 4, .rows = 3, .layers = 2};
    budget.Method01(h, 1, std::vector<double>(24, 1.5));
    h.label = R16("WELLS");
    budget.Method6(h, {"AUX"}, {{3, 1, 2, {1}}, {24, 2, 3, {1}}});
    budget.Method2(h, {{1, 1}, {5, 2}});
    budget.Method3(h, std::vector<int>(12, 2), std::vector<double>(12, 3));
    budget.Method5(h, {"X"}, {{2, {1, 2}}});
    budget.FullBudget(h, std::vector<double>(24, 2));
    ArrayFileWriter heads(4);
    heads.Head({.cols = 4, .rows = 3}, std::vector<double>(12, 1))
        .Head({.cols = 4, .rows = 3, .layer = -1}, std::vector<double>(12, 2));

    // The fixed seed makes every damaged variant the same on each run, so a failure names a
    // reproducible variant.
    std::mt19937 random(20261213);
    int errors = 0, completed = 0;
    for (const ArrayFileWriter* original : {&budget, &heads}) {
        for (int variant = 0; variant < 1500; ++variant) {
            std::string bytes = original->bytes;
            // One to four damage spots per copy.
            int damage = 1 + static_cast<int>(random() % 4);
            for (int d = 0; d < damage; ++d) {
                std::size_t at = random() % bytes.size();
                // Header-sized damage: whole integers set to extreme values, or single bytes.
                if (random() % 2 && at + 4 <= bytes.size()) {
                    static const std::int32_t extremes[] = {-1, 0, 7, INT32_MAX, INT32_MIN, 1 << 24, -100000};
                    std::int32_t v = extremes[random() % 7];
                    // `at - at % 4` aligns the write to a 4-byte boundary, so the value replaces a
                    // whole integer field. The aligned start never exceeds `at`, so the earlier
                    // bound check still holds.
                    std::memcpy(&bytes[at - at % 4], &v, 4);
                } else {
                    bytes[at] = static_cast<char>(random());
                }
            }
            // About one copy in three is also truncated to a random shorter length.
            if (random() % 3 == 0) bytes.resize(random() % bytes.size());
            try {
                TArrayStream s("damaged.bin", bytes);
                if (original == &heads) {
                    bool dbl = ArrayFileIsDoublePrecision(s);
                    TArrayRecordHeader hh;
                    TAquilexDoubleArray a;
                    while (!s.AtEnd()) dbl ? ReadDoublePrecisionArray(s, hh, a) : ReadSinglePrecisionArray(s, hh, a);
                } else {
                    // Odd variants read values and even ones headers only, so both paths meet
                    // damage.
                    bool values = variant % 2;
                    bool dbl = BudgetFileIsDoublePrecision(s);
                    TBudgetRecord r;
                    // Grid 4, 3, 2 matches the budget file's headers. The loop ends when a reader
                    // reports end of file.
                    while ((dbl ? ReadDoublePrecisionBudget(s, values, r, 4, 3, 2)
                                : ReadSinglePrecisionBudget(s, values, r)) == 0) {
                    }
                }
                ++completed;
            } catch (const EInOutError&) {
                ++errors;
            } catch (const ERangeError&) {
                ++errors;
            } catch (const EAssertionFailed&) {
                ++errors;
            } catch (const EPrecisionReadError&) {
                ++errors;
            } catch (const std::exception& e) {
                ADD_FAILURE() << "foreign exception: " << e.what() << " (variant " << variant << ")";
            }
        }
    }
    // Both outcomes occur, so the damage really reached the readers.
    EXPECT_GT(errors, 0);
    // If nothing completes, or nothing fails, the damage never exercised one of the outcomes.
    EXPECT_GT(completed, 0);
}
