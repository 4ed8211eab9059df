/*
 * Checks the old-format budget reader TBudgetFile96 against files built byte by byte with
 * Writer96. OpenBudgetFile96 reports an error code and the grid size. Each ReadArray96 call then
 * reads the next term's step, period and label, after which GetValue96 fetches one value of that
 * term by layer, row and column. Unframed, damaged, cut, empty and missing files must each give
 * their own error code and a message.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "common/Errors.h"
#include "platform/Budget96Writer.h"
#include "platform/core/Budget96.h"

using namespace quillon;
using namespace quillon::testing;
namespace fs = std::filesystem;

TEST(Budget96, ReadsTermsAndValuesOfFramedRecords)
{
    Writer96 w;
    // Both arrays hold 24 values for 4 columns, 3 rows and 2 layers. a holds i + 0.5 and b holds
    // −i, so any value fetched from the wrong place or term shows up.
    std::vector<float> a(2 * 3 * 4), b(2 * 3 * 4);
    for (std::size_t i = 0; i < a.size(); ++i) {
        a[i] = static_cast<float>(i) + 0.5f;
        b[i] = -static_cast<float>(i);
    }
    w.Term(1, 1, "   CONSTANT HEAD", 4, 3, 2, a).Term(1, 1, "FLOW RIGHT FACE ", 4, 3, 2, b);
    w.Term(2, 3, "   CONSTANT HEAD", 4, 3, 2, b);
    const std::string path = w.Save("quillon_old.bud");

    TBudgetFile96 lib;
    int ierr = -1, cols = 0, rows = 0, layers = 0;
    lib.OpenBudgetFile96(ierr, cols, rows, layers, path);
    ASSERT_EQ(ierr, 0) << lib.ErrorText();
    EXPECT_EQ(cols, 4);
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(layers, 2);

    struct Expect {
        const char* label;
        int step, period;
        const std::vector<float>* values;
    } expected[] = {{"   CONSTANT HEAD", 1, 1, &a}, {"FLOW RIGHT FACE ", 1, 1, &b}, {"   CONSTANT HEAD", 2, 3, &b}};
    for (const Expect& e : expected) {
        float time = 0;
        int step = 0, period = 0;
        std::string label(16, ' ');
        lib.ReadArray96(time, step, period, ierr, label);
        ASSERT_EQ(ierr, 0) << lib.ErrorText();
        EXPECT_EQ(label, e.label);
        EXPECT_EQ(step, e.step);
        EXPECT_EQ(period, e.period);
        EXPECT_LT(time, 0.0f);  // not stored
        // (layer 2, row 3, column 4) is the last value, (1, 2, 1) the fifth.
        float v = 0;
        // Values are stored as index ((layer−1)·3 + (row−1))·4 + (column−1). (2,3,4) gives
        // (3+2)·4+3 = 23, the last of the 24, and (1,2,1) gives 4.
        lib.GetValue96(2, 3, 4, v);
        EXPECT_EQ(v, e.values->back());
        lib.GetValue96(1, 2, 1, v);
        EXPECT_EQ(v, (*e.values)[4]);
        // Layer 3 lies outside the 2 layers and throws instead of returning a value.
        EXPECT_THROW(lib.GetValue96(3, 1, 1, v), ERangeError);
    }
    float time;
    int step, period;
    std::string label;
    // A read after the three terms reports end of file rather than damage.
    lib.ReadArray96(time, step, period, ierr, label);
    EXPECT_EQ(ierr, TBudgetFile96::kEndOfFile);
    lib.CloseBudgetFile96();
    fs::remove(path);
}

TEST(Budget96, RefusesFilesItCannotFrame)
{
    Writer96 good;
    good.Term(1, 1, "         STORAGE", 2, 2, 1, {1, 2, 3, 4}).Term(1, 1, "   CONSTANT HEAD", 2, 2, 1, {5, 6, 7, 8});

    // A new-format file (no markers), a wrong closing marker, and a file
    // cut inside its second term.
    std::string unframed;
    // Two ints, the label, then the grid size 2, 2, 1 and four values, all written with no marker
    // around them.
    for (int v : {1, 1}) unframed.append(reinterpret_cast<const char*>(&v), 4);
    unframed += "         STORAGE";
    for (int v : {2, 2, 1, 0, 0, 0, 0}) unframed.append(reinterpret_cast<const char*>(&v), 4);
    // The two copies start from the good file so that each differs from it in one way only.
    Writer96 badMarker = good;
    badMarker.bytes[4 + 36] = 35;
    Writer96 cut = good;
    // Dropping the last 6 bytes leaves the first term whole, so it still reads, while the second
    // read reports damage at record 4.
    cut.bytes.resize(cut.bytes.size() - 6);

    TBudgetFile96 lib;
    int ierr = -1, cols, rows, layers;
    Writer96 plain;
    plain.bytes = unframed;
    // Both files are refused at open time, and the message names the file's path.
    for (const auto& [name, file] : {std::pair{"unframed", plain}, std::pair{"marker", badMarker}}) {
        SCOPED_TRACE(name);
        const std::string path = file.Save(std::string("quillon_old_") + name + ".bud");
        lib.OpenBudgetFile96(ierr, cols, rows, layers, path);
        EXPECT_EQ(ierr, TBudgetFile96::kDamaged);
        EXPECT_NE(lib.ErrorText().find("is not an old-format budget file"), std::string::npos) << lib.ErrorText();
        EXPECT_NE(lib.ErrorText().find(path), std::string::npos);
        fs::remove(path);
    }

    const std::string path = cut.Save("quillon_old_cut.bud");
    lib.OpenBudgetFile96(ierr, cols, rows, layers, path);
    ASSERT_EQ(ierr, 0);
    float time;
    int step, period;
    std::string label;
    lib.ReadArray96(time, step, period, ierr, label);
    EXPECT_EQ(ierr, 0);
    lib.ReadArray96(time, step, period, ierr, label);
    EXPECT_EQ(ierr, TBudgetFile96::kDamaged);
    EXPECT_NE(lib.ErrorText().find("record 4"), std::string::npos) << lib.ErrorText();
    lib.CloseBudgetFile96();
    fs::remove(path);

    // A writer with no terms saves an empty file, which gives kEmpty. A path that does not exist
    // gives kCannotOpen.
    const std::string empty = Writer96{}.Save("quillon_old_empty.bud");
    lib.OpenBudgetFile96(ierr, cols, rows, layers, empty);
    EXPECT_EQ(ierr, TBudgetFile96::kEmpty);
    lib.OpenBudgetFile96(ierr, cols, rows, layers, empty + ".missing");
    EXPECT_EQ(ierr, TBudgetFile96::kCannotOpen);
    fs::remove(empty);
}

// A 52-byte file whose one term declares a grid of 2147483647 columns, rows
// and layers over no values: the grid's bytes (far past 64 bits) are not the
// record's, so the file is refused, not taken as valid.
TEST(Budget96, RefusesAGridWhoseBytesAreNotTheRecords)
{
    const int huge = 2147483647;
    Writer96 w;
    w.Term(1, 1, "         STORAGE", huge, huge, huge, {});
    ASSERT_EQ(w.bytes.size(), 52u);
    const std::string path = w.Save("quillon_old_huge_grid.bud");
    TBudgetFile96 lib;
    int ierr = -1, cols = 0, rows = 0, layers = 0;
    lib.OpenBudgetFile96(ierr, cols, rows, layers, path);
    // The file is refused when opened, before any term is read.
    EXPECT_EQ(ierr, TBudgetFile96::kDamaged);
    EXPECT_NE(lib.ErrorText().find("are not framed by their markers"), std::string::npos) << lib.ErrorText();
    fs::remove(path);
}
