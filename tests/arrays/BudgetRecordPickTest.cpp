#include <gtest/gtest.h>

#include "arrays/ArrayFileWriter.h"
#include "arrays/BudgetRecordPick.h"
#include "common/Errors.h"

using namespace quillon;
using namespace quillon::testing;

namespace {

// Every cell of a layers x rows x cols array, and a few just outside it.
std::vector<TBudgetCell> AllCellsAndBeyond(int layers, int rows, int cols)
{
    std::vector<TBudgetCell> cells;
    for (int l = 0; l < layers; ++l)
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) cells.push_back({l, r, c});
    cells.push_back({layers, 0, 0});
    cells.push_back({0, rows, 0});
    cells.push_back({0, 0, cols});
    cells.push_back({-1, 0, 0});
    cells.push_back(cells.front());  // asked twice
    return cells;
}

// Reads the file record by record both ways: the pick must give what the
// full read stores at each cell, and leave the stream at the same place.
void ExpectPickMatchesFullRead(const ArrayFileWriter& file, int gridCols = 0, int gridRows = 0, int gridLayers = 0)
{
    TArrayStream full = file.Stream("full.cbc");
    TArrayStream picked = file.Stream("picked.cbc");
    TBudgetRecord a, b;
    a.ColCount = b.ColCount = gridCols;
    a.RowCount = b.RowCount = gridRows;
    a.LayerCount = b.LayerCount = gridLayers;
    int records = 0;
    for (;;) {
        const int gc = a.ColCount, gr = a.RowCount, gl = std::abs(a.LayerCount);
        const int eofA = file.w == 8 ? ReadDoublePrecisionBudget(full, true, a, gc, gr, gl)
                                     : ReadSinglePrecisionBudget(full, true, a);
        const T3DTAquilexArray& v = a.Values;
        const auto cells =
            AllCellsAndBeyond(std::max(v.LayerCount(), 1), std::max(v.RowCount(), 1), std::max(v.ColCount(), 1));
        TBudgetPick pick;
        const int eofB = PickBudgetValues(picked, file.w, b, gc, gr, gl, cells, pick);
        ASSERT_EQ(eofA, eofB);
        if (eofA) break;
        ++records;
        SCOPED_TRACE("record " + std::to_string(records) + " method " + std::to_string(a.Method));
        EXPECT_EQ(b.Values.CellCount(), 0) << "the pick builds no array";
        EXPECT_EQ(full.Position(), picked.Position());
        EXPECT_EQ(a.Label, b.Label);
        EXPECT_EQ(a.TotalTime, b.TotalTime);
        EXPECT_EQ(a.ColCount, b.ColCount);
        EXPECT_EQ(a.LayerCount, b.LayerCount);
        ASSERT_EQ(pick.Values.size(), cells.size());
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const TBudgetCell& c = cells[i];
            const bool inside = v.Contains(c.Layer, c.Row, c.Col);
            EXPECT_EQ(bool(pick.Inside[i]), inside) << i;
            EXPECT_EQ(pick.Values[i], inside ? v(c.Layer, c.Row, c.Col) : 0.0)
                << "cell " << c.Layer << "," << c.Row << "," << c.Col;
        }
    }
    EXPECT_GT(records, 0);
}

}  // namespace

TEST(BudgetRecordPick, GivesWhatTheFullReadStoresForEveryMethod)
{
    for (int w : {4, 8}) {
        SCOPED_TRACE(w);
        ArrayFileWriter f(w);
        BudgetHeader h{1, 1, "FLOW RIGHT FACE ", 4, 3, 2, 1.0, 0.5, 3.25};
        std::vector<double> full;
        for (int i = 0; i < 24; ++i) full.push_back(i * 1.5 - 7);
        f.FullBudget(h, full);
        f.Method01(h, 1, full);
        f.Method2(h, {{5, 4.0}, {5, 0.5}, {24, -1.25}, {0, 99.0}, {25, 99.0}, {-3, 1.0}});
        f.Method2(h, {});
        std::vector<int> layers(12, 1);
        layers[3] = 2;
        layers[11] = 2;
        f.Method3(h, layers, std::vector<double>(full.begin(), full.begin() + 12));
        f.Method4(h, std::vector<double>(full.begin() + 12, full.end()));
        f.Method5(h, {"IFACE", "CONC"}, {{7, {2.0, 9.0, 9.0}}, {7, {3.0, 9.0, 9.0}}, {30, {1.0, 1.0, 1.0}}});
        if (w == 8) {
            f.Method6(h, {"AUX"}, {{24, 1, -2.0, {5.0}}, {24, 1, -0.5, {5.0}}, {1, 3, 8.0, {1.0}}});
            f.Method6(h, {}, {});
        }
        ExpectPickMatchesFullRead(f);
    }
}

TEST(BudgetRecordPick, CompactionListsAreNumberedOnTheModelGrid)
{
    // A compaction list whose header is smaller than the model grid: the
    // grid left by the previous record decides where its cells lie.
    ArrayFileWriter f(8);
    f.FullBudget({1, 1, "          STO-SS", 3, 2, 2}, std::vector<double>(12, 1.0));
    f.Method6({1, 1, "    CSUB-ELASTIC", 5, 1, 1, 1, 0, 1}, {}, {{12, 12, 4.0, {}}, {7, 7, -1.0, {}}});
    ExpectPickMatchesFullRead(f);
}

TEST(BudgetRecordPick, RaisesWhatTheFullReadRaises)
{
    // A method-6 entry outside the grid is an internal-check error, even
    // when no chosen cell is near it.
    ArrayFileWriter f(8);
    f.Method6({1, 1, "             WEL", 3, 2, 1, 1, 0, 1}, {}, {{1, 1, 1.0, {}}, {7, 7, 1.0, {}}});
    TArrayStream s = f.Stream();
    TBudgetRecord r;
    TBudgetPick pick;
    EXPECT_THROW(PickBudgetValues(s, 8, r, 3, 2, 1, {{0, 0, 0}}, pick), EAssertionFailed);

    // A method-3 layer number outside the record's layers at a chosen cell.
    ArrayFileWriter g(4);
    g.Method3({1, 1, "        RECHARGE", 2, 1, 2}, {1, 3}, {1.0, 2.0});
    TArrayStream t = g.Stream();
    EXPECT_THROW(PickBudgetValues(t, 4, r, 0, 0, 0, {{0, 0, 1}}, pick), ERangeError);

    // A list record whose header claims a grid no model has: refused as the
    // full read refuses it (its cell numbers once overflowed the index).
    ArrayFileWriter huge(4);
    huge.Method2({1, 1, "FLOW FRONT FACE ", 1 << 30, 1 << 30, 1 << 20}, {{1, 1.0}});
    for (bool full : {true, false}) {
        TArrayStream h = huge.Stream("huge.cbc");
        const auto read = [&] {
            full ? ReadSinglePrecisionBudget(h, true, r) : PickBudgetValues(h, 4, r, 0, 0, 0, {{5, 7, 9}}, pick);
        };
        EXPECT_THROW(read(), ERangeError) << (full ? "full read" : "pick");
    }

    // A record cut short, at the end of the file, and after it.
    ArrayFileWriter cut(4);
    cut.FullBudget({1, 1, "FLOW RIGHT FACE ", 3, 2, 1}, {1, 2, 3, 4, 5, 6}).CutLast(2);
    TArrayStream u = cut.Stream();
    EXPECT_THROW(PickBudgetValues(u, 4, r, 0, 0, 0, {{0, 1, 2}}, pick), EInOutError);
    TArrayStream empty("empty.cbc", "");
    pick.Values = {42.0};
    EXPECT_EQ(PickBudgetValues(empty, 4, r, 0, 0, 0, {{0, 0, 0}}, pick), 1);
    EXPECT_EQ(pick.Values, std::vector<double>{42.0});
}
