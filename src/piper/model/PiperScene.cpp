// The drawing of a Piper diagram, step by step: title and layout, outlines,
// grid lines, arrows, sample symbols, labels and numbers, legend.

#include "piper/model/PiperScene.h"

#include <climits>
#include <cmath>
#include <numbers>

#include "common/Errors.h"
#include "common/NumberText.h"

namespace quillon {

namespace {

// Same rounding and int clamping as the geometry's Rnd: nearest integer, with NaN as 0.
int Rnd(double v)
{
    // Held within int (NaN as 0): a conversion of anything outside is undefined.
    const double r = std::nearbyint(v);
    if (!(r > -2147483648.0)) return r < 0 ? INT_MIN : 0;
    return r < 2147483647.0 ? static_cast<int>(r) : INT_MAX;
}

// Builds one drawing; the fixed lengths are scaled once at the start.
class SceneBuilder {
public:
    // k is 1 unless print scaling is on; the fonts and the gap are scaled once here, and every
    // later length goes through Sc. L is the label box height, taken as an absolute value because
    // a font Height may be negative: a Height of −16 gives L 24.
    SceneBuilder(const TPiperDrawInput& in, const TPiperTextMetrics& metrics)
        : in(in), s(*in.settings), metrics(metrics), k(in.printScaled ? in.scale : 1.0)
    {
        titleFont = in.printScaled ? s.TitleFont.Scaled(k) : s.TitleFont;
        labelFont = in.printScaled ? s.LabelFont.Scaled(k) : s.LabelFont;
        fh = labelFont.PixelHeight();
        L = std::abs(labelFont.Height * 3 / 2);
        gap = Sc(6);
    }

    // TitleAndLayout must run first because every later step reads lay; items are appended in this
    // order. The scene is moved out, so a builder builds only once.
    TPiperScene Build()
    {
        QUILLON_CHECK(s.ColorMethod >= pcmAllBlack && s.ColorMethod <= pcmSetIndividually);
        scene.scale = k;
        TitleAndLayout();
        Outlines();
        if (s.GridLines) GridLines();
        Arrows();
        Symbols();
        Labels();
        if (s.ShowNumbers) Numbers();
        Legend();
        return std::move(scene);
    }

private:
    // Scales a length and rounds it: with k 4.17, Sc(6) is 25.
    int Sc(double v) const { return Rnd(v * k); }

    void Text(int x, int y, const std::string& text, const TPiperFont& font, double angle = 0)
    {
        TPiperPrimitive p;
        p.kind = TPiperPrimitive::Text;
        p.points = {{x, y}};
        p.text = text;
        p.font = font;
        p.penColor = font.Color;
        p.angle = angle;
        scene.items.push_back(std::move(p));
    }

    void Line(TPiperPoint a, TPiperPoint b, int width, bool dashed = false)
    {
        TPiperPrimitive p;
        p.kind = TPiperPrimitive::Line;
        p.points = {a, b};
        p.penWidth = width;
        p.dashed = dashed;
        scene.items.push_back(std::move(p));
    }

    static TPiperFont Small(const TPiperFont& f)
    {
        TPiperFont small = f;
        // Integer arithmetic truncates toward zero: a Height of −15 becomes −11.
        small.Height = f.Height * 3 / 4;
        small.Size = f.Size * 3 / 4;
        return small;
    }

    // Sums the pieces' widths in the same fonts that MarkupText uses, so a box centred on this
    // width fits the drawn text.
    int MarkupWidth(const std::string& text) const
    {
        int w = 0;
        for (const TMarkupPiece& piece : SplitLabelMarkup(text))
            w += metrics.TextWidth(piece.kind ? Small(labelFont) : labelFont, piece.text);
        return w;
    }

    // Label markup along a base line at `angle` from the box's top-left.
    void MarkupText(TPiperPoint start, const std::string& text, double angle)
    {
        const double a = angle * std::numbers::pi / 180.0;
        // The shift is half the font's pixel height, turned perpendicular to the base line: at
        // angle 0 with fh 16 it is (0, 8), so digits drop 8 pixels and charges rise 8.
        const int shiftX = Rnd(std::sin(a) * fh / 2.0), shiftY = Rnd(std::cos(a) * fh / 2.0);
        int adv = 0;
        for (const TMarkupPiece& piece : SplitLabelMarkup(text)) {
            const TPiperFont font = piece.kind ? Small(labelFont) : labelFont;
            // Each piece starts adv pixels along the base line; y is subtracted because screen y
            // grows downward.
            int x = start.x + Rnd(std::cos(a) * adv), y = start.y - Rnd(std::sin(a) * adv);
            if (piece.kind == 1) x += shiftX, y += shiftY;
            if (piece.kind == 2) x -= shiftX, y -= shiftY;
            Text(x, y, piece.text, font, angle);
            adv += metrics.TextWidth(font, piece.text);
        }
    }

    void TitleAndLayout()
    {
        const int m = Sc(s.Margin);
        // The title height T goes to the layout even when the title is empty and not drawn; "Ca"
        // sets the label line height, and the widths of "0" and "100" reserve side room for the
        // numbers.
        const int tw = metrics.TextWidth(titleFont, s.Title), T = metrics.TextHeight(titleFont, s.Title);
        if (!s.Title.empty()) Text((in.width - tw) / 2, m, s.Title, titleFont);
        const int TH = metrics.TextHeight(labelFont, "Ca");
        scene.layout = ComputePiperLayout(in.width, in.height, m, Sc(s.InteriorMargin), T, TH, s.ShowNumbers,
                                          metrics.TextWidth(labelFont, "0"), metrics.TextWidth(labelFont, "100"), gap);
        lay = scene.layout;
    }

    void Outlines()
    {
        const int w = Sc(s.LineThickness);
        auto poly = [&](std::vector<TPiperPoint> pts) {
            TPiperPrimitive p;
            p.kind = TPiperPrimitive::Polyline;
            p.points = std::move(pts);
            p.penWidth = w;
            scene.items.push_back(std::move(p));
        };
        // Each outline repeats its first point to close the shape.
        poly({lay.CL, lay.CR, lay.CA, lay.CL});
        poly({lay.AR, lay.AA, lay.AL, lay.AR});
        poly({lay.DB, lay.DL, lay.DT, lay.DR, lay.DB});
    }

    void GridLines()
    {
        // Grid lines are dashed and one pixel wide at every scale.
        for (const auto& line : PiperGridLines(lay, s.GridLineCount)) Line(line[0], line[1], 1, true);
    }

    void Arrows()
    {
        const int pen = Sc(1);
        // The offset, head length and pen all scale with k, from 10, 5 and 1 before scaling.
        for (const TPiperArrow& arrow : PiperArrows(lay, Sc(10), Sc(5))) {
            Line(arrow.start, arrow.tip, pen);
            TPiperPrimitive head;
            head.kind = TPiperPrimitive::Polygon;
            head.points = {arrow.head.begin(), arrow.head.end()};
            head.filled = true;
            head.penWidth = pen;
            scene.items.push_back(std::move(head));
        }
    }

    // Used for legend rows: all black, the symbol's shared colour, or the item's own colour.
    int ColorOf(int symbol, int ownColor) const
    {
        switch (s.ColorMethod) {
            case pcmAllBlack:
                return 0;
            case pcmLinkedToSymbol:
                return s.SymbolColors[symbol];
            default:
                return ownColor;
        }
    }

    void Symbol(int symbol, TPiperPoint c, int r, int color)
    {
        for (TPiperPrimitive& p : PiperSymbolShape(symbol, c.x, c.y, r, color)) scene.items.push_back(std::move(p));
    }

    void Symbols()
    {
        if (!in.samples) return;
        for (const TPiperSample& sample : *in.samples) {
            if (!sample.Valid) continue;
            const auto points = PiperSamplePoints(lay, sample);
            if (!points) continue;
            QUILLON_CHECK(sample.Symbol >= 0 && sample.Symbol < kPiperSymbolCount);
            // Here any colour method but all black takes the sample's own colour.
            const int color = s.ColorMethod == pcmAllBlack ? 0 : sample.Color;
            // The radius is worked out in unscaled units and scaled afterward, so with k 2 a
            // radius of 6 becomes 12.
            const int r = Rnd(PiperSymbolRadius(s, in.tds, sample.TDS()) * k);
            for (const TPiperPoint& p : *points) Symbol(sample.Symbol, p, r, color);
        }
    }

    void Labels()
    {
        // Labels start 8 below the baseline, plus room for a number row when numbers are shown.
        const int below = Sc(8) + (s.ShowNumbers ? L / 3 + lay.TH : 0);
        auto horizontal = [&](TPiperPoint left, TPiperPoint right, const char* ion, const char* word) {
            const int x = (left.x + right.x) / 2, y = lay.Yb + below;
            const TPiperRect box = PiperLabelBox(x, y, MarkupWidth(ion), L, gap, TLabelPlacement::BelowCentred);
            MarkupText({box.left, box.top}, ion, 0);
            // The word line sits one text height below the ion line.
            const int y2 = y + metrics.TextHeight(labelFont, word);
            const TPiperRect box2 = PiperLabelBox(x, y2, MarkupWidth(word), L, gap, TLabelPlacement::BelowCentred);
            MarkupText({box2.left, box2.top}, word, 0);
        };
        horizontal(lay.CL, lay.CR, "Ca$", "CATIONS");
        horizontal(lay.AL, lay.AR, "Cl@", "ANIONS");

        struct Side {
            TPiperPoint a, b;
            const char* text;
            double angle;
        };
        // Rising sides take 60° and falling sides −60°, so each label runs along its side.
        const Side sides[] = {{lay.CL, lay.CA, "Mg$", 60},          {lay.CA, lay.CR, "Na# + K#", -60},
                              {lay.AL, lay.AA, "CO3! + HCO3@", 60}, {lay.AA, lay.AR, "SO4!", -60},
                              {lay.DL, lay.DT, "SO4! + Cl@", 60},   {lay.DT, lay.DR, "Ca$ + Mg$", -60}};
        for (const Side& side : sides) {
            const TPiperPoint M{(side.a.x + side.b.x) / 2, (side.a.y + side.b.y) / 2};
            TPiperRect box = PiperLabelBox(M.x, M.y, MarkupWidth(side.text), L, gap, TLabelPlacement::AboveCentred);
            // The diamond's top-right label rises a further half line, and every side label rises
            // by Sc(15), before the box corner is turned about the side's midpoint.
            if (std::string(side.text) == "Ca$ + Mg$") box.top -= lay.TH / 2;
            box.top -= Sc(15);
            MarkupText(RotatedLabelStart(M, box.left, box.top, side.angle), side.text, side.angle);
        }
    }

    void Number(TPiperPoint at, const char* text, TLabelPlacement placement)
    {
        const TPiperRect box = PiperLabelBox(at.x, at.y, metrics.TextWidth(labelFont, text), L, gap, placement);
        Text(box.left, box.top, text, labelFont);
    }

    void Numbers()
    {
        using P = TLabelPlacement;
        // Apex numbers move a quarter line to either side of the apex, so the two numbers at one
        // apex sit apart.
        const int q = lay.TH / 4;
        Number(lay.CL, "100", P::BelowCentred);
        Number(lay.CL, "0", P::LeftOf);
        Number(lay.CR, "0", P::BelowRight);
        Number(lay.CR, "100", P::RightOf);
        Number({lay.CA.x - q, lay.CA.y}, "100", P::AboveRight);
        Number({lay.CA.x + q, lay.CA.y}, "0", P::AboveLeft);
        Number(lay.AL, "0", P::BelowCentred);
        Number(lay.AL, "100", P::LeftOf);
        Number(lay.AR, "100", P::BelowRight);
        Number(lay.AR, "0", P::RightOf);
        Number({lay.AA.x - q, lay.AA.y}, "0", P::AboveRight);
        Number({lay.AA.x + q, lay.AA.y}, "100", P::AboveLeft);
        Number(lay.DT, "100", P::AboveCentred);
        Number(lay.DB, "100", P::BelowCentred);
        Number(lay.DL, "0", P::LeftOf);
        Number(lay.DR, "0", P::RightOf);
    }

    void Legend()
    {
        // Nothing is drawn when symbols are fixed-size and there are no items.
        if (!s.ProportionalSymbols && s.Legend.empty()) return;
        const int z = Sc(s.ProportionalSymbols ? s.MinSymbolSize : s.SymbolSize);
        const int q = Sc(5), e = Sc(15);
        const int x0 = Sc(s.LegendLeft);
        int y = Sc(s.LegendTop) + lay.titleBottom;
        auto rowHeight = [&](const std::string& text) {
            // A row is one symbol diameter plus q tall, or the text height minus 2 plus q when
            // that is larger.
            return q + std::max(2 * z, metrics.TextHeight(labelFont, text) - 2);
        };
        scene.legendDrawn = true;
        // The box starts 4 left of x0 and is as wide as "_EXPLANATION", one character wider than
        // the heading that is drawn.
        TPiperRect rect{x0 - 4, y, x0 - 4 + metrics.TextWidth(labelFont, "_EXPLANATION"), y};
        Text(x0, y, "EXPLANATION", labelFont);
        y += rowHeight("EXPLANATION");
        rect.bottom = y;
        bool first = true;
        auto row = [&](const std::string& text, int symbol, int radius, int color) {
            const int rh = rowHeight(text);
            const TPiperPoint centre{x0 + z, y + rh / 2};
            Symbol(symbol, centre, radius, color);
            const int th = metrics.TextHeight(labelFont, text), tw = metrics.TextWidth(labelFont, text);
            const int tx = x0 + 2 * z + e;
            Text(tx, centre.y - th / 2, text, labelFont);
            const TPiperRect item{x0 - 4, y, tx + tw + 4, y + rh};
            // After the first row, a row can push the box's right edge to 2 past its own.
            rect.right = std::max(rect.right, first ? item.right : item.right + 2);
            rect.bottom = item.bottom;
            first = false;
            y += rh;
            return item;
        };
        for (const TLegendItem& item : s.Legend) {
            QUILLON_CHECK(item.Object.Symbol >= 0 && item.Object.Symbol < kPiperSymbolCount);
            // Only user items get a rectangle in legendItemRects; the two TDS rows added below do
            // not.
            scene.legendItemRects.push_back(
                row(item.Text, item.Object.Symbol, z, ColorOf(item.Object.Symbol, item.Object.Color)));
        }
        if (s.ProportionalSymbols) {
            // A blank row separates the items from the smallest and largest TDS circles, which are
            // drawn at the minimum and maximum sizes.
            y += rowHeight("");
            rect.bottom = y;
            const int circleColor = s.ColorMethod == pcmLinkedToSymbol ? s.SymbolColors[psCircle] : 0;
            row(FloatToStrG15(in.tds.Smallest), psCircle, Sc(s.MinSymbolSize), circleColor);
            row(FloatToStrG15(in.tds.Largest), psCircle, Sc(s.MaxSymbolSize), circleColor);
        }
        scene.legendRect = rect;
        // The outline shows only while dragging on screen, never in print or image export.
        if (in.dragging && !in.printScaled && !in.imageExport) {
            TPiperPrimitive outline;
            outline.kind = TPiperPrimitive::HollowRectangle;
            outline.points = {{rect.left, rect.top}, {rect.right, rect.bottom}};
            scene.items.push_back(std::move(outline));
        }
    }

    const TPiperDrawInput& in;
    const TPiperSettings& s;
    const TPiperTextMetrics& metrics;
    double k;
    TPiperFont titleFont, labelFont;
    int fh = 0, L = 0, gap = 6;
    TPiperLayout lay;
    TPiperScene scene;
};

}  // namespace

TPiperScene BuildPiperScene(const TPiperDrawInput& input, const TPiperTextMetrics& metrics)
{
    QUILLON_CHECK(input.settings != nullptr);
    return SceneBuilder(input, metrics).Build();
}

}  // namespace quillon
