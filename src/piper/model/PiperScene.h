#pragma once
// The Piper diagram as a list of drawing primitives, built from the canvas
// size, the settings and the samples. Nothing here draws: a painter renders
// the scene on the screen, a printer page, a bitmap or a metafile, and tests
// check positions against hand-computed ones.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "piper/model/PiperTypes.h"

namespace quillon {

struct TPiperPoint {
    int x = 0;
    int y = 0;
    bool operator==(const TPiperPoint&) const = default;
};
struct TPiperRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const TPiperRect&) const = default;
    bool Contains(TPiperPoint p) const { return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom; }
};

// Text sizes as the platform reports them for a font.
class TPiperTextMetrics {
public:
    virtual ~TPiperTextMetrics() = default;
    virtual int TextWidth(const TPiperFont& font, const std::string& text) const = 0;
    virtual int TextHeight(const TPiperFont& font, const std::string& text) const = 0;
};

struct TPiperPrimitive {
    enum Kind { Line, Polyline, Polygon, Ellipse, Rectangle, Text, HollowRectangle };
    Kind kind = Line;
    std::vector<TPiperPoint> points;  // Line: 2; Polyline/Polygon: corners; Ellipse/Rectangle: 2 (box)
    int penColor = 0;
    int penWidth = 1;
    bool dashed = false;
    bool filled = false;      // brush of brushColor; else no fill
    bool background = false;  // brush of the surface's background colour (open symbols)
    int brushColor = 0;
    bool noPen = false;
    // Text: top-left at points[0], rotated by angle degrees counter-clockwise.
    std::string text;
    TPiperFont font;
    double angle = 0;
};

// Layout results of a drawing.
struct TPiperLayout {
    int S = 0, h = 0, u = 0, Yb = 0, Y0 = 0;
    int titleBottom = 0;
    int TH = 0;
    TPiperPoint CL, CR, CA, AL, AR, AA, DB, DL, DR, DT;
};

// Everything one drawing needs.
struct TPiperDrawInput {
    int width = 0;
    int height = 0;
    double scale = 1;  // k: 1 except when print-scaled
    bool imageExport = false;
    bool printScaled = false;
    bool dragging = false;
    const TPiperSettings* settings = nullptr;
    const std::vector<TPiperSample>* samples = nullptr;
    TTdsRange tds;
};

struct TPiperScene {
    std::vector<TPiperPrimitive> items;
    TPiperLayout layout;
    bool legendDrawn = false;
    TPiperRect legendRect;
    // The legend items' rectangles as drawn (same order as the settings).
    std::vector<TPiperRect> legendItemRects;
    double scale = 1;
};

// Layout of step 1 from the measured sizes: title height T, label text
// height TH, widths of "0" and "100", and the (scaled) lengths.
TPiperLayout ComputePiperLayout(int W, int H, int margin, int interiorMargin, int titleHeight, int TH, bool showNumbers,
                                int width0, int width100, int gap);

// The three points of a sample (cation, anion, diamond), or nothing when one
// of its derived fractions lies outside [0, 1].
std::optional<std::array<TPiperPoint, 3>> PiperSamplePoints(const TPiperLayout& layout, const TPiperSample& sample);

// P(A->B, i) of the grid: i of n+1 steps from A to B, integer arithmetic.
TPiperPoint GridPoint(TPiperPoint a, TPiperPoint b, int i, int n);
// The dashed grid lines: 3 per step in each triangle, 2 per step in the diamond.
std::vector<std::array<TPiperPoint, 2>> PiperGridLines(const TPiperLayout& layout, int n);

struct TPiperArrow {
    TPiperPoint start, tip;
    std::array<TPiperPoint, 3> head;
};
// The eight direction arrows; `offset` b and `headLength` already scaled.
std::array<TPiperArrow, 8> PiperArrows(const TPiperLayout& layout, int offset, int headLength);

// The shape of a symbol at (x, y) with radius r, as primitives.
std::vector<TPiperPrimitive> PiperSymbolShape(int symbol, int x, int y, int r, int color);

// Radius (real, before scaling) of a sample's symbols.
double PiperSymbolRadius(const TPiperSettings& settings, const TTdsRange& tds, double sampleTds);

enum class TLabelPlacement { BelowCentred, BelowRight, AboveLeft, AboveCentred, AboveRight, RightOf, LeftOf };
// The box of a label of width wt and line height L placed against (x, y) with gap g.
TPiperRect PiperLabelBox(int x, int y, int wt, int L, int g, TLabelPlacement placement);
// Start of a text whose unrotated box has top-left (left, top), rotated by
// angle degrees counter-clockwise about M.
TPiperPoint RotatedLabelStart(TPiperPoint M, int left, int top, double angle);

// One piece of label markup: a character or the replacement of a charge
// marker, its kind (0 normal, 1 subscript digit, 2 superscript charge).
struct TMarkupPiece {
    std::string text;
    int kind = 0;
};
std::vector<TMarkupPiece> SplitLabelMarkup(const std::string& text);

// Draws the whole diagram in the drawing order.
TPiperScene BuildPiperScene(const TPiperDrawInput& input, const TPiperTextMetrics& metrics);

}  // namespace quillon
