#include <gtest/gtest.h>

#include <algorithm>

#include "TestSupport.h"
#include "common/Errors.h"
#include "piper/PiperTestMetrics.h"
#include "piper/model/PiperRows.h"
#include "piper/model/PiperScene.h"

using namespace quillon;
using quillon::testing::HalfHeightMetrics;

namespace {

using Prim = TPiperPrimitive;

class PiperSceneTest : public ::testing::Test {
protected:
    TPiperScene Build(int w = 1000, int h = 700, double k = 1, bool dragging = false, bool exporting = false)
    {
        TPiperDrawInput in;
        in.width = w;
        in.height = h;
        in.scale = k;
        in.printScaled = k != 1;
        in.dragging = dragging;
        in.imageExport = exporting;
        in.settings = &settings;
        in.samples = &samples;
        in.tds = PiperTdsRange(samples);
        return BuildPiperScene(in, metrics);
    }
    void AddSample(std::array<double, 8> f, double tds, int symbol = psCircle, int color = 0x0000FF)
    {
        TPiperSample s;
        s.Valid = true;
        std::copy(f.begin(), f.end(), s.Values.begin());
        s.Values[8] = tds;
        s.Symbol = symbol;
        s.Color = color;
        samples.push_back(s);
    }
    static std::vector<const Prim*> Of(const TPiperScene& scene, Prim::Kind kind)
    {
        std::vector<const Prim*> out;
        for (const Prim& p : scene.items)
            if (p.kind == kind) out.push_back(&p);
        return out;
    }
    static const Prim* TextAt(const TPiperScene& scene, const std::string& text, int nth = 0)
    {
        for (const Prim& p : scene.items)
            if (p.kind == Prim::Text && p.text == text && nth-- == 0) return &p;
        return nullptr;
    }

    TPiperSettings settings;
    std::vector<TPiperSample> samples;
    HalfHeightMetrics metrics;
};

TEST_F(PiperSceneTest, PlainDrawingHasOutlinesArrowsAndNoLegend)
{
    AddSample({1, 0, 0, 0, 0, 1, 0, 0}, 100);
    const TPiperScene scene = Build();
    EXPECT_EQ(scene.layout.S, 280);
    EXPECT_EQ(scene.layout.Yb, 615);
    const auto outlines = Of(scene, Prim::Polyline);
    ASSERT_EQ(outlines.size(), 3u);
    EXPECT_EQ(outlines[0]->points, (std::vector<TPiperPoint>{{180, 615}, {460, 615}, {320, 373}, {180, 615}}));
    EXPECT_EQ(outlines[2]->points.size(), 5u);
    // Eight arrows: a line and a filled head each; no grid without grid lines.
    const auto lines = Of(scene, Prim::Line);
    EXPECT_EQ(lines.size(), 8u);
    EXPECT_TRUE(std::none_of(lines.begin(), lines.end(), [](const Prim* p) { return p->dashed; }));
    EXPECT_EQ(std::count_if(scene.items.begin(), scene.items.end(),
                            [](const Prim& p) { return p.kind == Prim::Polygon && p.filled && p.brushColor == 0; }),
              8);
    // One sample: a black circle (All Black) at CL, AL and DL.
    const auto circles = Of(scene, Prim::Ellipse);
    ASSERT_EQ(circles.size(), 3u);
    EXPECT_EQ(circles[0]->points[0], (TPiperPoint{176, 611}));
    EXPECT_EQ(circles[1]->points[0], (TPiperPoint{536, 611}));
    EXPECT_EQ(circles[2]->points[0], (TPiperPoint{356, 300}));
    EXPECT_EQ(circles[0]->penColor, 0);
    // No legend: no "EXPLANATION", nothing to drag.
    EXPECT_FALSE(scene.legendDrawn);
    EXPECT_EQ(TextAt(scene, "EXPLANATION"), nullptr);
    EXPECT_EQ(TextAt(scene, "100"), nullptr);
}

TEST_F(PiperSceneTest, InvalidAndOutOfRangeSamplesAreLeftOut)
{
    AddSample({1, 0, 0, 0, 0, 1, 0, 0}, 100);
    AddSample({1.5, -0.5, 0, 0, 0, 1, 0, 0}, 100);
    AddSample({0, 0, 1, 0, 0, 0, 1, 0}, 100);
    samples.back().Valid = false;
    EXPECT_EQ(Of(Build(), Prim::Ellipse).size(), 3u);
    // A canvas too small for the figure still draws it all: the one sample in
    // each of the three parts, and the legend's circles of the smallest and
    // the largest TDS (both 100).
    settings.ProportionalSymbols = true;
    settings.ShowNumbers = true;
    for (const TPiperScene& small : {Build(10, 10), Build(0, 0, 2)}) {
        EXPECT_EQ(Of(small, Prim::Ellipse).size(), 5u);
        EXPECT_NE(TextAt(small, "100"), nullptr);
        EXPECT_NE(TextAt(small, "100", 1), nullptr);
    }
}

TEST_F(PiperSceneTest, GridLinesFollowTheSpacing)
{
    settings.GridLines = true;
    for (int n : {1, 3, 4, 9, 19}) {
        settings.GridLineCount = n;
        const TPiperScene scene = Build();
        const auto lines = Of(scene, Prim::Line);
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const Prim* p) { return p->dashed; }), 8 * n) << n;
    }
}

TEST_F(PiperSceneTest, LabelsCarrySubscriptsAndCharges)
{
    TPiperScene scene = Build();
    // "Ca$" below the cation triangle: reference (320, 623), width 6 + 6 + 8,
    // box left 310, top 623 + 6 + 19 div 3.
    const Prim* c = TextAt(scene, "C");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->points[0], (TPiperPoint{310, 635}));
    const Prim* charge = TextAt(scene, "2+");
    ASSERT_NE(charge, nullptr);
    EXPECT_EQ(charge->points[0], (TPiperPoint{322, 629}));
    EXPECT_EQ(charge->font.Height, -9);
    // "Mg$" along CL-CA, rotated +60 about M = (250, 494).
    const Prim* m = TextAt(scene, "M");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->points[0], (TPiperPoint{213, 484}));
    EXPECT_DOUBLE_EQ(m->angle, 60);
    const Prim* g = TextAt(scene, "g");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->points[0], (TPiperPoint{216, 479}));
    // The "2+" of "Mg$" is the second one drawn: advance 12, then raised.
    const Prim* mgCharge = TextAt(scene, "2+", 1);
    ASSERT_NE(mgCharge, nullptr);
    EXPECT_EQ(mgCharge->points[0], (TPiperPoint{213, 471}));
    // Subscript digits in "SO4!" and "CO3!" are drawn small.
    const Prim* three = TextAt(scene, "3");
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->font.Height, -9);

    // With numbers the horizontal labels move down by L div 3 + TH = 22 (and Yb is 601).
    settings.ShowNumbers = true;
    scene = Build();
    ASSERT_NE(TextAt(scene, "C"), nullptr);
    EXPECT_EQ(TextAt(scene, "C")->points[0].y, 601 + 8 + 22 + 6 + 6);
    // Sixteen corner numbers: "100" below CL, centred.
    int zeros = 0, hundreds = 0;
    for (const Prim& p : scene.items) {
        zeros += p.kind == Prim::Text && p.text == "0";
        hundreds += p.kind == Prim::Text && p.text == "100";
    }
    EXPECT_EQ(zeros, 8);
    EXPECT_EQ(hundreds, 8);
    EXPECT_EQ(TextAt(scene, "100")->points[0], (TPiperPoint{scene.layout.CL.x - 9, scene.layout.CL.y + 12}));
}

TEST_F(PiperSceneTest, LegendRowsRectangleAndDragOutline)
{
    settings.ColorMethod = pcmSetIndividually;
    settings.Legend = {{"Wells", {0x00FF00, psSquare}}};
    TPiperScene scene = Build();
    ASSERT_TRUE(scene.legendDrawn);
    const Prim* title = TextAt(scene, "EXPLANATION");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->points[0], (TPiperPoint{20, 62}));  // legend top 20 below the title bottom 42
    const Prim* text = TextAt(scene, "Wells");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->points[0], (TPiperPoint{43, 82}));
    ASSERT_EQ(scene.legendItemRects.size(), 1u);
    EXPECT_EQ(scene.legendItemRects[0], (TPiperRect{16, 81, 77, 100}));
    // At least as wide as "_EXPLANATION".
    EXPECT_EQ(scene.legendRect, (TPiperRect{16, 62, 88, 100}));
    const auto squares = Of(scene, Prim::Rectangle);
    ASSERT_EQ(squares.size(), 1u);
    EXPECT_EQ(squares[0]->points, (std::vector<TPiperPoint>{{20, 86}, {28, 94}}));
    EXPECT_EQ(squares[0]->brushColor, 0x00FF00);
    EXPECT_TRUE(Of(scene, Prim::HollowRectangle).empty());
    // The outline shows while dragging on the screen only.
    EXPECT_EQ(Of(Build(1000, 700, 1, true), Prim::HollowRectangle).size(), 1u);
    EXPECT_TRUE(Of(Build(1000, 700, 1, true, true), Prim::HollowRectangle).empty());
    EXPECT_TRUE(Of(Build(2000, 1400, 2, true), Prim::HollowRectangle).empty());
}

TEST_F(PiperSceneTest, ColourMethods)
{
    settings.SymbolColors[psSquare] = 0x008000;
    AddSample({1, 0, 0, 0, 0, 1, 0, 0}, 100, psSquare, 0x0000FF);
    settings.Legend = {{"Springs", {0x123456, psSquare}}};
    const struct {
        int method;
        int sampleColor;
        int legendColor;
    } cases[] = {
        {pcmAllBlack, 0, 0}, {pcmLinkedToSymbol, 0x0000FF, 0x008000}, {pcmSetIndividually, 0x0000FF, 0x123456}};
    for (const auto& c : cases) {
        settings.ColorMethod = c.method;
        const TPiperScene scene = Build();
        const auto rects = Of(scene, Prim::Rectangle);
        ASSERT_EQ(rects.size(), 4u);
        EXPECT_EQ(rects[0]->penColor, c.sampleColor) << c.method;
        EXPECT_EQ(rects[3]->brushColor, c.legendColor) << c.method;
    }
    // A colour method the file format does not have is a program error.
    settings.ColorMethod = 3;
    const std::string message = quillon::testing::MessageOf<EAssertionFailed>([&] { Build(); });
    EXPECT_NE(message.find("ColorMethod"), std::string::npos) << message;
}

TEST_F(PiperSceneTest, ProportionalSymbolsWithEqualTdsUseTheMinimumSize)
{
    settings.ProportionalSymbols = true;
    AddSample({1, 0, 0, 0, 0, 1, 0, 0}, 250);
    AddSample({0, 0, 1, 0, 0, 0, 1, 0}, 250);
    TPiperScene scene = Build();
    const auto circles = Of(scene, Prim::Ellipse);
    ASSERT_EQ(circles.size(), 8u);  // six sample symbols, two size rows
    for (int i = 0; i < 6; ++i) EXPECT_EQ(circles[i]->points[1].x - circles[i]->points[0].x, 8) << i;
    EXPECT_EQ(circles[6]->points[1].x - circles[6]->points[0].x, 8);
    EXPECT_EQ(circles[7]->points[1].x - circles[7]->points[0].x, 12);
    EXPECT_NE(TextAt(scene, "250", 0), nullptr);
    EXPECT_NE(TextAt(scene, "250", 1), nullptr);

    // Different TDS: radii spread from 4 to 6.
    samples[1].Values[8] = 750;
    AddSample({0.5, 0.5, 0, 0, 0, 1, 0, 0}, 500);
    scene = Build();
    const auto spread = Of(scene, Prim::Ellipse);
    EXPECT_EQ(spread[0]->points[1].x - spread[0]->points[0].x, 8);
    EXPECT_EQ(spread[3]->points[1].x - spread[3]->points[0].x, 12);
    EXPECT_EQ(spread[6]->points[1].x - spread[6]->points[0].x, 10);
    EXPECT_NE(TextAt(scene, "750"), nullptr);
}

TEST_F(PiperSceneTest, PrintScalingDoublesLengthsButNotTheXPen)
{
    settings.Title = "Wells";
    settings.LineThickness = 2;
    AddSample({1, 0, 0, 0, 0, 1, 0, 0}, 100, psX);
    AddSample({1, 0, 0, 0, 0, 1, 0, 0}, 100, psCircle);
    const TPiperScene screen = Build();
    const TPiperScene page = Build(2000, 1400, 2);
    EXPECT_DOUBLE_EQ(page.scale, 2);
    // Margin 20 -> 40: the title stands at y = margin.
    EXPECT_EQ(TextAt(screen, "Wells")->points[0].y, 20);
    EXPECT_EQ(TextAt(page, "Wells")->points[0].y, 40);
    EXPECT_EQ(TextAt(page, "Wells")->font.Height, -38);
    EXPECT_EQ(TextAt(page, "C")->font.Height, -26);
    EXPECT_EQ(Of(page, Prim::Polyline)[0]->penWidth, 4);
    // Symbol radius 4 -> 8; the X keeps its 2-pixel pen.
    const auto circles = Of(page, Prim::Ellipse);
    ASSERT_FALSE(circles.empty());
    EXPECT_EQ(circles[0]->points[1].x - circles[0]->points[0].x, 16);
    int xLines = 0;
    for (const Prim& p : page.items)
        if (p.kind == Prim::Line && p.penWidth == 2 && p.penColor == 0 && !p.dashed &&
            std::abs(p.points[1].x - p.points[0].x) == 16)
            ++xLines;
    EXPECT_EQ(xLines, 6);
    // Arrow pens scale with k.
    EXPECT_EQ(Of(page, Prim::Line).front()->penWidth, 2);
    EXPECT_EQ(Of(screen, Prim::Line).front()->penWidth, 1);
    // The figure keeps its proportions: twice the side, within the rounding of the text heights.
    EXPECT_NEAR(page.layout.S, 2 * screen.layout.S, 12);
}

}  // namespace
