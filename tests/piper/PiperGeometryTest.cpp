#include <gtest/gtest.h>

#include <cmath>

#include "piper/model/PiperScene.h"

using namespace quillon;

namespace {

// 1000 x 700, margin 20, interior margin 80, title height 22, TH 16:
// Y0 = 62, V = 554, R = 960, u = 69, S = 280, h = 242, Yb = 615.
TPiperLayout Standard()
{
    return ComputePiperLayout(1000, 700, 20, 80, 22, 16, false, 6, 18, 6);
}

TPiperSample Sample(std::array<double, 8> fractions, double tds = 100)
{
    TPiperSample s;
    s.Valid = true;
    for (int i = 0; i < 8; ++i) s.Values[i] = fractions[i];
    s.Values[8] = tds;
    return s;
}

TEST(PiperLayoutTest, CornersFollowFromCanvasAndSettings)
{
    const TPiperLayout l = Standard();
    EXPECT_EQ(l.u, 69);
    EXPECT_EQ(l.S, 280);
    EXPECT_EQ(l.h, 242);
    EXPECT_EQ(l.Y0, 62);
    EXPECT_EQ(l.titleBottom, 42);
    EXPECT_EQ(l.Yb, 615);
    EXPECT_EQ(l.CL, (TPiperPoint{180, 615}));
    EXPECT_EQ(l.CR, (TPiperPoint{460, 615}));
    EXPECT_EQ(l.CA, (TPiperPoint{320, 373}));
    EXPECT_EQ(l.AL, (TPiperPoint{540, 615}));
    EXPECT_EQ(l.AR, (TPiperPoint{820, 615}));
    EXPECT_EQ(l.AA, (TPiperPoint{680, 373}));
    EXPECT_EQ(l.DB, (TPiperPoint{500, 546}));
    EXPECT_EQ(l.DL, (TPiperPoint{360, 304}));
    EXPECT_EQ(l.DR, (TPiperPoint{640, 304}));
    EXPECT_EQ(l.DT, (TPiperPoint{500, 62}));
}

TEST(PiperLayoutTest, NumbersMoveTheFigureDownAndShrinkIt)
{
    // V = 554 - 32 = 522, R = 960 - (6 + 18 + 12) = 924: S = round(453 / 2 / s) = 262.
    const TPiperLayout l = ComputePiperLayout(1000, 700, 20, 80, 22, 16, true, 6, 18, 6);
    EXPECT_EQ(l.S, 262);
    EXPECT_EQ(l.h, 227);
    EXPECT_EQ(l.Yb, 62 + 2 * 227 + 69 + 16);
    EXPECT_EQ(l.DT.y, l.Yb - 69 - 2 * 227);
    // A narrow canvas is limited by its width: (R - f) div 2.
    const TPiperLayout narrow = ComputePiperLayout(401, 700, 20, 80, 22, 16, false, 6, 18, 6);
    EXPECT_EQ(narrow.S, (361 - 80) / 2);
}

TEST(PiperSamplePointsTest, PureWatersLandOnTheCorners)
{
    const TPiperLayout l = Standard();
    struct Case {
        const char* name;
        std::array<double, 8> fractions;
        std::array<TPiperPoint, 3> expected;
    };
    const Case cases[] = {
        {"Ca-HCO3", {1, 0, 0, 0, 0, 1, 0, 0}, {l.CL, l.AL, l.DL}},
        {"Na-Cl", {0, 0, 1, 0, 0, 0, 1, 0}, {l.CR, l.AR, l.DR}},
        {"K-CO3", {0, 0, 0, 1, 1, 0, 0, 0}, {l.CR, l.AL, l.DB}},
        {"Mg-SO4", {0, 1, 0, 0, 0, 0, 0, 1}, {l.CA, l.AA, l.DT}},
        // Ca = Mg = 0.5: the middle of CL-CA.
        {"Ca-Mg", {0.5, 0.5, 0, 0, 0, 1, 0, 0}, {TPiperPoint{250, 494}, l.AL, l.DL}},
        // Quarters: y = 615 - round(60.5) = 555 (half to even).
        {"quarters",
         {.25, .25, .25, .25, .25, .25, .25, .25},
         {TPiperPoint{355, 555}, TPiperPoint{645, 555}, TPiperPoint{500, 304}}},
    };
    for (const Case& c : cases) {
        const auto points = PiperSamplePoints(l, Sample(c.fractions));
        ASSERT_TRUE(points.has_value()) << c.name;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ((*points)[i], c.expected[i]) << c.name << " point " << i;
        }
    }
    // The diamond's bottom corner: p = 0 and q = 0 (all Na + K, all CO3 + HCO3).
    const auto bottom = PiperSamplePoints(l, Sample({0, 0, 0.5, 0.5, 0.5, 0.5, 0, 0}));
    ASSERT_TRUE(bottom);
    EXPECT_EQ((*bottom)[2], l.DB);
}

TEST(PiperSamplePointsTest, FractionsOutsideTheUnitRangeAreNotPlaced)
{
    const TPiperLayout l = Standard();
    // Sums pass, but single entries are negative or above 1.
    EXPECT_FALSE(PiperSamplePoints(l, Sample({1.2, -0.2, 0, 0, 0, 1, 0, 0})));
    EXPECT_FALSE(PiperSamplePoints(l, Sample({1, 0, 0, 0, 0, 1.5, 0, -0.5})));
    EXPECT_FALSE(PiperSamplePoints(l, Sample({1, 0, 0, 0, 0, 1, std::nan(""), 0})));
    // Rounding of sums that passed the table's test is tolerated.
    EXPECT_TRUE(PiperSamplePoints(l, Sample({0, 0, 0.3, 0.7000000001, 0, 0, 1, 0})));
}

TEST(PiperGridTest, LinesPerSpacingAndIntegerSteps)
{
    const TPiperLayout l = Standard();
    for (int n : {1, 3, 4, 9, 19}) {
        // Three families in each triangle and two in the diamond.
        EXPECT_EQ(PiperGridLines(l, n).size(), size_t(8 * n)) << n;
    }
    const auto one = PiperGridLines(l, 1);
    // First line: across the cation triangle at half height.
    EXPECT_EQ(one[0][0], (TPiperPoint{250, 494}));
    EXPECT_EQ(one[0][1], (TPiperPoint{390, 494}));
    // Integer division truncates toward zero: -242 / 4 = -60.
    EXPECT_EQ(GridPoint(l.CL, l.CA, 1, 3), (TPiperPoint{215, 555}));
    EXPECT_EQ(GridPoint(l.CR, l.CL, 3, 3), (TPiperPoint{250, 615}));
}

TEST(PiperArrowsTest, ArrowsStandOutsideAndPointTheRightWay)
{
    const TPiperLayout l = Standard();
    const auto arrows = PiperArrows(l, 10, 5);
    // a = 0.2 * |DL DT| = 55.92: round(c a) = 28, round(s a) = 48, round(s b) = 9, round(c b) = 5.
    EXPECT_EQ(arrows[0].start, (TPiperPoint{393, 226}));
    EXPECT_EQ(arrows[0].tip, (TPiperPoint{449, 130}));
    // Base of the cation triangle: toward CL, b below the base line.
    EXPECT_EQ(arrows[6].start, (TPiperPoint{376, 625}));
    EXPECT_EQ(arrows[6].tip, (TPiperPoint{264, 625}));
    EXPECT_EQ(arrows[6].head[1], (TPiperPoint{268, 623}));
    EXPECT_EQ(arrows[6].head[2], (TPiperPoint{268, 627}));
    // Base of the anion triangle: toward AR.
    EXPECT_GT(arrows[7].tip.x, arrows[7].start.x);
    // Each tip points toward the named corner.
    auto closer = [](const TPiperArrow& a, TPiperPoint corner) {
        auto d2 = [&](TPiperPoint p) {
            return (p.x - corner.x) * (p.x - corner.x) + (p.y - corner.y) * (p.y - corner.y);
        };
        return d2(a.tip) < d2(a.start);
    };
    EXPECT_TRUE(closer(arrows[0], l.DT));
    EXPECT_TRUE(closer(arrows[1], l.DT));
    EXPECT_TRUE(closer(arrows[2], l.CA));
    EXPECT_TRUE(closer(arrows[3], l.CR));
    EXPECT_TRUE(closer(arrows[4], l.AL));
    EXPECT_TRUE(closer(arrows[5], l.AA));
    // Outside: the side arrows of the diamond stand above its upper sides.
    EXPECT_LT(arrows[0].start.x, (l.DL.x + l.DT.x) / 2);
    EXPECT_GT(arrows[1].start.x, (l.DT.x + l.DR.x) / 2);
}

TEST(PiperSymbolShapeTest, ShapesAndFill)
{
    const int red = 0x0000FF;
    auto tri = PiperSymbolShape(psTriangle, 100, 100, 4, red);
    ASSERT_EQ(tri.size(), 1u);
    EXPECT_EQ(tri[0].points, (std::vector<TPiperPoint>{{100, 96}, {103, 102}, {97, 102}}));
    EXPECT_TRUE(tri[0].filled);
    auto inv = PiperSymbolShape(psOpenInvertedTriangle, 100, 100, 4, red);
    EXPECT_EQ(inv[0].points, (std::vector<TPiperPoint>{{100, 104}, {103, 98}, {97, 98}}));
    EXPECT_TRUE(inv[0].background);
    EXPECT_FALSE(inv[0].filled);
    auto star = PiperSymbolShape(psStar, 0, 0, 10, red);
    ASSERT_EQ(star[0].points.size(), 10u);
    EXPECT_EQ(star[0].points[0], (TPiperPoint{0, -10}));
    EXPECT_EQ(star[0].points[2], (TPiperPoint{10, -3}));  // r cos 18, r sin 18
    EXPECT_EQ(star[0].points[5], (TPiperPoint{0, 4}));    // ri = r sin 18 / cos 36 = 3.82
    auto cross = PiperSymbolShape(psCross, 50, 50, 6, red);
    ASSERT_EQ(cross.size(), 2u);
    EXPECT_EQ(cross[0].points, (std::vector<TPiperPoint>{{44, 48}, {56, 52}}));
    EXPECT_EQ(cross[1].points, (std::vector<TPiperPoint>{{48, 44}, {52, 56}}));
    // A tiny cross keeps arms one pixel thick.
    EXPECT_EQ(PiperSymbolShape(psCross, 0, 0, 2, red)[0].points[0], (TPiperPoint{-2, -1}));
    auto x = PiperSymbolShape(psX, 0, 0, 5, red);
    ASSERT_EQ(x.size(), 2u);
    EXPECT_EQ(x[0].penWidth, 2);
    EXPECT_EQ(x[0].kind, TPiperPrimitive::Line);
    auto circle = PiperSymbolShape(psOpenCircle, 10, 20, 3, red);
    EXPECT_EQ(circle[0].kind, TPiperPrimitive::Ellipse);
    EXPECT_EQ(circle[0].points, (std::vector<TPiperPoint>{{7, 17}, {13, 23}}));
    EXPECT_EQ(circle[0].penColor, red);
}

TEST(PiperLabelTest, BoxesRotationAndMarkup)
{
    using P = TLabelPlacement;
    const struct {
        P placement;
        TPiperRect box;
    } cases[] = {
        {P::BelowCentred, {85, 62, 115, 81}}, {P::BelowRight, {70, 62, 100, 81}}, {P::AboveLeft, {100, 28, 130, 47}},
        {P::AboveCentred, {85, 28, 115, 47}}, {P::AboveRight, {70, 28, 100, 47}}, {P::RightOf, {106, 44, 136, 63}},
        {P::LeftOf, {64, 44, 94, 63}},
    };
    for (const auto& c : cases) EXPECT_EQ(PiperLabelBox(100, 50, 30, 19, 6, c.placement), c.box);

    EXPECT_EQ(RotatedLabelStart({0, 0}, -10, -20, 0), (TPiperPoint{-10, -20}));
    EXPECT_EQ(RotatedLabelStart({0, 0}, -10, -20, 90), (TPiperPoint{-20, 10}));
    EXPECT_EQ(RotatedLabelStart({100, 100}, 90, 80, -90), (TPiperPoint{120, 90}));

    const auto pieces = SplitLabelMarkup("CO3! + Na#@$");
    std::string joined;
    std::string kinds;
    for (const auto& p : pieces) {
        joined += p.text + "|";
        kinds += char('0' + p.kind);
    }
    EXPECT_EQ(joined, "C|O|3|2-| |+| |N|a|+|-|2+|");
    EXPECT_EQ(kinds, "001200000222");
}

}  // namespace
