/*
 * Checks how the precision of a budget file is detected from its first records. `ExpectPrecision`
 * runs `BudgetFileIsDoublePrecision` on a stream built by `ArrayFileWriter`. It expects either the
 * given answer or an `EPrecisionReadError` carrying `kPrecisionReadMessage`, and in every case the
 * stream must be back at position 0. The decision table covers typical files, single-record files,
 * special first labels, a file that fits both readings and files that fit neither.
 * `GetBudgetPrecision` is then tested: it should consult its prompt exactly once, and only for an
 * undecided file, and show the notice that matches the user's choice.
 */
#include <gtest/gtest.h>

#include "arrays/ArrayFileWriter.h"
#include "arrays/BudgetPrecision.h"
#include "arrays/HeadArrays.h"
#include "common/Errors.h"

using namespace quillon;
using namespace quillon::testing;

namespace {

// The flow model's usual first terms: full arrays, then a list record.
ArrayFileWriter ClassicFile(int w)
{
    // `w` is the byte width of each real value; only 4 and 8 are used. The same records therefore
    // give a single-precision or a double-precision file.
    ArrayFileWriter f(w);
    BudgetHeader h{.cols = 3, .rows = 2, .layers = 1};
    h.label = R16("STORAGE");
    f.FullBudget(h, {1, 2, 3, 4, 5, 6});
    h.label = R16("CONSTANT HEAD");
    // A list record of (cell number, value) pairs on the same 3 x 2 x 1 grid.
    f.Method2(h, {{1, 0.5}, {6, -0.5}});
    // The label is given here as a full 16-character literal.
    h.label = "FLOW RIGHT FACE ";
    f.FullBudget(h, {1, 2, 3, 4, 5, 6});
    return f;
}

// "undecided" stands for EPrecisionReadError.
enum Expect { Single, Double, Undecided };

// `Undecided` files must raise exactly `EPrecisionReadError` with the shared message. Any other
// exception escapes the test and fails it.
void ExpectPrecision(const ArrayFileWriter& f, Expect expected)
{
    TArrayStream s = f.Stream();
    if (expected == Undecided) {
        try {
            BudgetFileIsDoublePrecision(s);
            ADD_FAILURE() << "no EPrecisionReadError";
        } catch (const EPrecisionReadError& e) {
            EXPECT_EQ(e.what(), kPrecisionReadMessage);
        }
    } else {
        EXPECT_EQ(BudgetFileIsDoublePrecision(s), expected == Double);
    }
    // Detection reads ahead but must rewind, since the record reader that follows starts at byte
    // 0.
    EXPECT_EQ(s.Position(), 0);
}

// A file that both readings accept for two records, with a known pair in the
// 8-byte reading: the first 8-byte record's data holds, 44 bytes in, what the
// 4-byte reading takes for a second header.
ArrayFileWriter FitsBothWays()
{
    // A 4-byte header alone, with no values, kept only for its bytes.
    ArrayFileWriter inner(4);
    inner.FullBudget({.label = "FLOW FRONT FACE ", .cols = 1, .rows = 1, .layers = 0}, {});
    ArrayFileWriter f(8);
    f.FullBudget({.label = "FLOW RIGHT FACE ", .cols = 1, .rows = 1, .layers = 11}, {});
    // These appended bytes become part of the first 8-byte record's data. The 4-byte reading
    // therefore meets the `inner` header after 44 zero bytes and accepts a second record there.
    f.bytes += std::string(44, '\0') + inner.bytes + std::string(8, '\0');
    f.FullBudget({.label = "FLOW FRONT FACE ", .cols = 1, .rows = 1, .layers = 1}, {7});
    return f;
}

}  // namespace

// Each case builds its file lazily and names itself in the trace, so a failing row is identified.
TEST(BudgetPrecision, DecisionTable)
{
    struct Case {
        const char* name;
        std::function<ArrayFileWriter()> make;
        Expect expected;
    };
    std::vector<Case> cases = {
        {"classic single", [] { return ClassicFile(4); }, Single},
        {"classic double", [] { return ClassicFile(8); }, Double},
        {"one 8-byte record",
         [] {
             ArrayFileWriter f(8);
             f.Method01({.label = R16("STORAGE"), .cols = 5, .rows = 1, .layers = 1}, 1, {1, 2, 3, 4, 5});
             return f;
         },
         Double},
        {"one 4-byte full record",
         [] {
             ArrayFileWriter f(4);
             f.FullBudget({.label = R16("STORAGE"), .cols = 5, .rows = 1, .layers = 1}, {1, 2, 3, 4, 5});
             return f;
         },
         Single},
        {"FLOW-JA-FACE first, any second label",
         [] {
             ArrayFileWriter f(8);
             f.Method01({.label = R16("FLOW-JA-FACE"), .cols = 7, .rows = 1, .layers = 1}, 1, {1, 2, 3, 4, 5, 6, 7});
             f.Method6({.label = R16("WEL"), .cols = 4, .rows = 1, .layers = 1}, {}, {{2, 1, -3, {}}});
             return f;
         },
         Double},
        {"two ZETASRF 1 records",
         [] {
             ArrayFileWriter f(8);
             BudgetHeader h{.label = R16("ZETASRF  1"), .cols = 2, .rows = 2, .layers = 1};
             f.FullBudget(h, {1, 2, 3, 4});
             h.period = 2;
             f.FullBudget(h, {1, 2, 3, 4});
             return f;
         },
         Double},
        {"both readings fit, known pair", [] { return FitsBothWays(); }, Undecided},
        {"nothing fits",
         [] {
             ArrayFileWriter f(4);
             // Negative integers around a 16-character label: a start that neither reading accepts
             // as a header.
             f.Int(0).Int(-5).Text16("GARBAGE").Int(-1).Int(-1).Int(-1);
             return f;
         },
         Undecided},
        {"empty file", [] { return ArrayFileWriter(4); }, Undecided},
    };
    // `SCOPED_TRACE` adds `c.name` to every failure reported inside this iteration.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectPrecision(c.make(), c.expected);
    }
}

// The prompt's chooser counts its calls. The notice sink records every text shown, so both "asked
// once" and "what was said" can be checked.
TEST(BudgetPrecision, AskingTheUserOnlyWhenUndecided)
{
    struct Case {
        TBudgetPrecisionChoice choice;
        bool isDouble;
        std::string notice;
    };
    // Notice texts are compared exactly, so any change of wording in the shown messages must be
    // made here too.
    const std::string guess =
        "Usually the file will be single precision so that is what we'll try. However, if you encounter an error, the "
        "file may be double precision.";
    const std::string explanation =
        "Single precision means that each real number in the file is stored using 4 bytes. Double precision means "
        "that each real number is stored using 8 bytes. There are two versions of AQUILEX-2005 distributed by the "
        "VARNOK. Qx2005.exe saves results in single precision format. Qx2005dbl.exe saves results in double "
        "precision format.";
    // Single and Double show nothing. `DontKnow` falls back to single precision with the guess.
    // `Huh` shows the explanation followed by the guess as one text, then also reads single.
    std::vector<Case> cases = {
        {TBudgetPrecisionChoice::Single, false, ""},
        {TBudgetPrecisionChoice::Double, true, ""},
        {TBudgetPrecisionChoice::DontKnow, false, guess},
        {TBudgetPrecisionChoice::Huh, false, explanation + guess},
    };
    // Both first readings fit, and the file is cut in its fourth record, so
    // that neither precision reads it through to its end.
    ArrayFileWriter undecided = FitsBothWays();
    // `CutLast(4)` trims the end of the appended WELLS record, so the full reads fail and
    // detection stays undecided.
    undecided.FullBudget({.label = R16("WELLS"), .cols = 2, .rows = 1, .layers = 1}, {1, 2}).CutLast(4);
    for (const Case& c : cases) {
        int asked = 0;
        std::vector<std::string> shown;
        TBudgetPrecisionPrompt prompt{[&] {
                                          ++asked;
                                          return c.choice;
                                      },
                                      [&](const std::string& text) { shown.push_back(text); }};
        TArrayStream s = undecided.Stream();
        EXPECT_EQ(GetBudgetPrecision(s, prompt), c.isDouble);
        EXPECT_EQ(asked, 1);
        // An empty `notice` means no text at all may be shown, not an empty string.
        EXPECT_EQ(shown, c.notice.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.notice});
        // Prompting must not leave the stream moved, just as detection alone does not.
        EXPECT_EQ(s.Position(), 0);
    }

    // A decided file asks nothing; other errors pass through.
    int asked = 0;
    // A null notice sink is passed; no prompt is expected on this path.
    TBudgetPrecisionPrompt prompt{[&] {
                                      ++asked;
                                      return TBudgetPrecisionChoice::Single;
                                  },
                                  nullptr};
    TArrayStream d = ClassicFile(8).Stream();
    // The classic file written with 8-byte reals is decided as double without calling the chooser.
    EXPECT_TRUE(GetBudgetPrecision(d, prompt));
    // Starting 8 bytes into the file makes the reader see a broken record. That error is
    // `EAssertionFailed` and must pass through, not turn into a prompt.
    d.Seek(8);
    EXPECT_THROW(GetBudgetPrecision(d, prompt), EAssertionFailed);
    // Neither call may have asked, whether it decided or failed.
    EXPECT_EQ(asked, 0);
}
