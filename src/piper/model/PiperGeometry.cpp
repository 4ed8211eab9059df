// Positions of the Piper diagram: layout, sample points, grid lines, arrows,
// symbol shapes and label boxes, all in integer pixels.

#include <climits>
#include <cmath>
#include <numbers>

#include "common/Errors.h"
#include "piper/model/PiperScene.h"

namespace quillon {

namespace {

// A triangle side of length S runs S × kC across and S × kS up; the layout and the plotting below
// build on these two factors.
constexpr double kC = 0.5;               // cos 60°
const double kS = std::sqrt(3.0) / 2.0;  // sin 60°
constexpr double kDeg = std::numbers::pi / 180.0;

// Nearest integer, halves to even.
int Rnd(double v)
{
    // Held within int (NaN as 0): a conversion of anything outside is undefined.
    const double r = std::nearbyint(v);
    // The negated test also catches NaN, which fails r < 0 and gives 0; anything at or below
    // −2147483648 gives INT_MIN.
    if (!(r > -2147483648.0)) return r < 0 ? INT_MIN : 0;
    return r < 2147483647.0 ? static_cast<int>(r) : INT_MAX;
}

// Derived fractions may miss [0, 1] by rounding of sums that passed the
// table's test; such a value counts as the bound it touches.
constexpr double kFractionTolerance = 1e-6;
// Clamps v in place when it passes: −5e-7 becomes 0 and 1.0000005 becomes 1, while 1.00001 fails.
bool InUnitRange(double& v)
{
    if (!(v >= -kFractionTolerance && v <= 1 + kFractionTolerance)) return false;  // NaN too
    if (v < 0) v = 0;
    if (v > 1) v = 1;
    return true;
}

}  // namespace

// The vertical room V must hold two triangle heights plus u, so S = (V − u) / (2 sin 60°); the
// horizontal room R must hold two sides plus f, so S = (R − f) / 2; the smaller wins. For W 1000,
// H 700, margin 10, f 40, title 20, TH 15 and no numbers: Y0 40, V 590, R 980, u 35, S = min(320,
// 470) = 320, h 277, Yb 629.
TPiperLayout ComputePiperLayout(int W, int H, int margin, int interiorMargin, int titleHeight, int TH, bool showNumbers,
                                int width0, int width100, int gap)
{
    TPiperLayout l;
    const int m = margin, f = interiorMargin;
    l.titleBottom = titleHeight + m;
    l.Y0 = titleHeight + 2 * m;
    l.TH = TH;
    int V = H - m - 4 * TH - l.Y0;
    int R = W - 2 * m;
    if (showNumbers) {
        V -= 2 * TH;
        R -= width0 + width100 + 2 * gap;
    }
    l.u = Rnd(f * kS);
    l.S = std::min(Rnd((V - l.u) / 2.0 / kS), (R - f) / 2);
    l.h = Rnd(l.S * kS);
    // DT lands at Yb − u − 2h, which is exactly Y0, or Y0 + TH when the numbers need a line above
    // it.
    l.Yb = l.Y0 + 2 * l.h + l.u + (showNumbers ? TH : 0);
    const int S = l.S, h = l.h, Yb = l.Yb, u = l.u;
    // The cation triangle ends at (W − f)/2 and the anion triangle starts at (W + f)/2, with the
    // diamond centred on W/2 above them; in the example CL 160, CR 480, AL 520, AR 840, DB (500,
    // 594).
    l.CR = {(W - f) / 2, Yb};
    l.CL = {l.CR.x - S, Yb};
    l.CA = {l.CR.x - S / 2, Yb - h};
    l.AL = {(W + f) / 2, Yb};
    l.AR = {l.AL.x + S, Yb};
    l.AA = {l.AL.x + S / 2, Yb - h};
    l.DB = {W / 2, Yb - u};
    l.DL = {W / 2 - S / 2, Yb - u - h};
    l.DR = {W / 2 + S / 2, Yb - u - h};
    l.DT = {W / 2, Yb - u - 2 * h};
    return l;
}

// Any derived fraction outside [0, 1] beyond the tolerance drops all three points of the sample;
// each term is rounded on its own, so a point may sit a pixel off.
std::optional<std::array<TPiperPoint, 3>> PiperSamplePoints(const TPiperLayout& l, const TPiperSample& s)
{
    double oneMinusCa = 1 - s.Ca(), naK = s.Na() + s.K(), mg = s.Mg();
    double oneMinusCarb = 1 - (s.CO3() + s.HCO3()), cl = s.Cl(), so4 = s.SO4();
    double p = 1 - (s.Na() + s.K()), q = 1 - (s.CO3() + s.HCO3());
    for (double* v : {&oneMinusCa, &naK, &mg, &oneMinusCarb, &cl, &so4, &p, &q})
        if (!InUnitRange(*v)) return std::nullopt;
    const int S = l.S, h = l.h;
    std::array<TPiperPoint, 3> pts;
    // With S 320, h 277 and CL (160, 629), Ca 0.5, Mg 0.2 and Na + K 0.3 give x 160 + 80 + 48 =
    // 288 and y 629 − 55 = 574.
    pts[0] = {l.CL.x + Rnd(S * oneMinusCa * kC) + Rnd(S * naK * kC), l.CL.y - Rnd(h * mg)};
    pts[1] = {l.AL.x + Rnd(S * oneMinusCarb * kC) + Rnd(S * cl * kC), l.AL.y - Rnd(h * so4)};
    // q moves the diamond point right and p moves it left, both move it up; for p = q = 0.5 and S
    // 320, x stays DB.x and y is DB.y − 278, one pixel above the side corners at DB.y − 277.
    pts[2] = {l.DB.x + Rnd(S * q * kC) - Rnd(S * p * kC), l.DB.y - Rnd(S * q * kS) - Rnd(S * p * kS)};
    return pts;
}

TPiperPoint GridPoint(TPiperPoint a, TPiperPoint b, int i, int n)
{
    // Truncating division puts the point at i / (n + 1) of the way from a to b: for x from 160 to
    // 320 with n 2, i 1 gives 213.
    return {a.x + i * (b.x - a.x) / (n + 1), a.y + i * (b.y - a.y) / (n + 1)};
}

// Each i adds eight lines, so n lines per direction give 8n in all; n of zero or less gives none.
std::vector<std::array<TPiperPoint, 2>> PiperGridLines(const TPiperLayout& l, int n)
{
    std::vector<std::array<TPiperPoint, 2>> lines;
    if (n <= 0) return lines;
    auto P = [n](TPiperPoint a, TPiperPoint b, int i) { return GridPoint(a, b, i, n); };
    const TPiperPoint triangles[2][3] = {{l.CL, l.CR, l.CA}, {l.AL, l.AR, l.AA}};
    for (int i = 1; i <= n; ++i) {
        for (const auto& t : triangles) {
            const TPiperPoint L = t[0], R = t[1], A = t[2];
            // Points at the same fraction from a shared corner give lines parallel to the third
            // side: these three run parallel to the base, the right side and the left side.
            lines.push_back({P(L, A, i), P(R, A, i)});
            lines.push_back({P(L, A, i), P(L, R, i)});
            lines.push_back({P(R, A, i), P(R, L, i)});
        }
        // Points at one fraction along two opposite diamond sides join into lines parallel to the
        // other pair of sides.
        lines.push_back({P(l.DB, l.DL, i), P(l.DR, l.DT, i)});
        lines.push_back({P(l.DB, l.DR, i), P(l.DL, l.DT, i)});
    }
    return lines;
}

// Each shaft is 2a long, a being a fifth of the diamond side; it runs parallel to its side and is
// set b outward from it. Arrows 7 and 8 lie b below the bases, pointing left and right. For S 320:
// ca 32, sa 55, ra 64.
std::array<TPiperArrow, 8> PiperArrows(const TPiperLayout& l, int b, int headLength)
{
    const double a = 0.2 * std::hypot(double(l.DT.x - l.DL.x), double(l.DT.y - l.DL.y));
    const int ca = Rnd(kC * a), sa = Rnd(kS * a), sb = Rnd(kS * b), cb = Rnd(kC * b), ra = Rnd(a);
    auto mid = [](TPiperPoint p, TPiperPoint q) { return TPiperPoint{(p.x + q.x) / 2, (p.y + q.y) / 2}; };
    auto rising = [&](TPiperPoint M) {  // arrows 1 and 3
        return std::pair<TPiperPoint, TPiperPoint>{{M.x - ca - sb, M.y + sa - cb}, {M.x + ca - sb, M.y - sa - cb}};
    };
    auto falling = [&](TPiperPoint M) {  // arrows 2 and 6
        return std::pair<TPiperPoint, TPiperPoint>{{M.x + ca + sb, M.y + sa - cb}, {M.x - ca + sb, M.y - sa - cb}};
    };
    std::array<std::pair<TPiperPoint, TPiperPoint>, 8> ends;
    ends[0] = rising(mid(l.DL, l.DT));
    ends[1] = falling(mid(l.DT, l.DR));
    ends[2] = rising(mid(l.CL, l.CA));
    const TPiperPoint m4 = mid(l.CA, l.CR);
    ends[3] = {{m4.x - ca + sb, m4.y - sa - cb}, {m4.x + ca + sb, m4.y + sa - cb}};
    const TPiperPoint m5 = mid(l.AL, l.AA);
    ends[4] = {{m5.x + ca - sb, m5.y - sa - cb}, {m5.x - ca - sb, m5.y + sa - cb}};
    ends[5] = falling(mid(l.AA, l.AR));
    const TPiperPoint m7 = mid(l.CL, l.CR), m8 = mid(l.AL, l.AR);
    ends[6] = {{m7.x + ra, l.Yb + b}, {m7.x - ra, l.Yb + b}};
    ends[7] = {{m8.x - ra, l.Yb + b}, {m8.x + ra, l.Yb + b}};
    std::array<TPiperArrow, 8> arrows;
    for (int i = 0; i < 8; ++i) {
        const auto [start, tip] = ends[i];
        // The head's back corners lie headLength from the tip, 30° either side of the reversed
        // shaft, in screen coordinates where y grows downward.
        const double theta = std::atan2(double(tip.y - start.y), double(tip.x - start.x));
        const double d = 30 * kDeg;
        arrows[i].start = start;
        arrows[i].tip = tip;
        arrows[i].head = {
            tip,
            TPiperPoint{tip.x - Rnd(headLength * std::cos(theta - d)), tip.y - Rnd(headLength * std::sin(theta - d))},
            TPiperPoint{tip.x - Rnd(headLength * std::cos(theta + d)), tip.y - Rnd(headLength * std::sin(theta + d))}};
    }
    return arrows;
}

std::vector<TPiperPrimitive> PiperSymbolShape(int symbol, int x, int y, int r, int color)
{
    QUILLON_CHECK(symbol >= 0 && symbol < kPiperSymbolCount);
    TPiperPrimitive p;
    p.penColor = color;
    p.penWidth = 1;
    // Open symbols take the background fill; solid ones are filled in the pen colour.
    if (PiperSymbolIsOpen(symbol)) {
        p.background = true;
    } else {
        p.filled = true;
        p.brushColor = color;
    }
    const double c30 = std::cos(30 * kDeg), s30 = std::sin(30 * kDeg);
    switch (symbol) {
        case psCircle:
        case psOpenCircle:
            p.kind = TPiperPrimitive::Ellipse;
            p.points = {{x - r, y - r}, {x + r, y + r}};
            return {p};
        case psSquare:
        case psOpenSquare:
            p.kind = TPiperPrimitive::Rectangle;
            p.points = {{x - r, y - r}, {x + r, y + r}};
            return {p};
        case psTriangle:
        case psOpenTriangle:
            p.kind = TPiperPrimitive::Polygon;
            // For r 6 the lower corners are (x ± 5, y + 3).
            p.points = {{x, y - r}, {x + Rnd(r * c30), y + Rnd(r * s30)}, {x - Rnd(r * c30), y + Rnd(r * s30)}};
            return {p};
        case psInvertedTriangle:
        case psOpenInvertedTriangle:
            p.kind = TPiperPrimitive::Polygon;
            p.points = {{x, y + r}, {x + Rnd(r * c30), y - Rnd(r * s30)}, {x - Rnd(r * c30), y - Rnd(r * s30)}};
            return {p};
        case psStar:
        case psOpenStar: {
            const double s18 = std::sin(18 * kDeg), c18 = std::cos(18 * kDeg), s36 = std::sin(36 * kDeg);
            const double c36 = std::cos(36 * kDeg), c54 = std::cos(54 * kDeg), s54 = std::sin(54 * kDeg);
            // Ten vertices alternate between radius r and ri ≈ 0.382 r, going clockwise from the
            // top point.
            const double ri = r * s18 / c36;
            p.kind = TPiperPrimitive::Polygon;
            p.points = {{x, y - r},
                        {x + Rnd(ri * s36), y - Rnd(r * s18)},
                        {x + Rnd(r * c18), y - Rnd(r * s18)},
                        {x + Rnd(ri * c18), y + Rnd(ri * s18)},
                        {x + Rnd(r * c54), y + Rnd(r * s54)},
                        {x, y + Rnd(ri)},
                        {x - Rnd(r * c54), y + Rnd(r * s54)},
                        {x - Rnd(ri * c18), y + Rnd(ri * s18)},
                        {x - Rnd(r * c18), y - Rnd(r * s18)},
                        {x - Rnd(ri * s36), y - Rnd(r * s18)}};
            return {p};
        }
        case psCross: {
            // Bars are 2r long and 2t thick; r 6 gives a thickness of 4, and r 2 still gives 2
            // through the floor of 1.
            const int t = std::max(r / 3, 1);
            p.kind = TPiperPrimitive::Rectangle;
            TPiperPrimitive q = p;
            p.points = {{x - r, y - t}, {x + r, y + t}};
            q.points = {{x - t, y - r}, {x + t, y + r}};
            return {p, q};
        }
        case psX: {
            p.kind = TPiperPrimitive::Line;
            p.filled = false;
            p.penWidth = 2;  // never scaled
            TPiperPrimitive q = p;
            p.points = {{x - r, y - r}, {x + r, y + r}};
            q.points = {{x - r, y + r}, {x + r, y - r}};
            return {p, q};
        }
    }
    return {};
}

double PiperSymbolRadius(const TPiperSettings& s, const TTdsRange& tds, double sampleTds)
{
    // Linear between the TDS bounds: a range of 100 to 500, sizes 3 to 9 and a TDS of 300 give 6;
    // a one-value range gives the minimum instead of dividing by zero.
    if (!s.ProportionalSymbols) return s.SymbolSize;
    if (tds.Largest == tds.Smallest) return s.MinSymbolSize;
    return (sampleTds - tds.Smallest) / (tds.Largest - tds.Smallest) * (s.MaxSymbolSize - s.MinSymbolSize) +
           s.MinSymbolSize;
}

// wt and L are the box's width and height and g is the gap; for x 320, y 600, wt 60, L 21, g 6,
// BelowCentred gives the box (290, 613) to (350, 634).
TPiperRect PiperLabelBox(int x, int y, int wt, int L, int g, TLabelPlacement placement)
{
    int left = 0, top = 0;
    switch (placement) {
        case TLabelPlacement::BelowCentred:
            left = x - wt / 2, top = y + g + L / 3;
            break;
        case TLabelPlacement::BelowRight:
            left = x - wt, top = y + g + L / 3;
            break;
        case TLabelPlacement::AboveLeft:
            left = x, top = y - L - g / 2;
            break;
        case TLabelPlacement::AboveCentred:
            left = x - wt / 2, top = y - L - g / 2;
            break;
        case TLabelPlacement::AboveRight:
            left = x - wt, top = y - L - g / 2;
            break;
        case TLabelPlacement::RightOf:
            left = x + g, top = y - L / 3;
            break;
        case TLabelPlacement::LeftOf:
            left = x - wt - g, top = y - L / 3;
            break;
    }
    return {left, top, left + wt, top + L};
}

// Rotates (left, top) about M by angle degrees, anticlockwise on screen because dy flips y: a
// top-left at (M.x − 30, M.y − 20) turned 60° lands at (M.x − 32, M.y + 16).
TPiperPoint RotatedLabelStart(TPiperPoint M, int left, int top, double angle)
{
    const double dx = left - M.x, dy = M.y - top;
    const double dist = std::sqrt(dx * dx + dy * dy), phi = std::atan2(dy, dx);
    const double a = angle * kDeg;
    return {M.x + Rnd(std::cos(phi + a) * dist), M.y - Rnd(std::sin(phi + a) * dist)};
}

// One piece per byte, with UTF-8 continuation bytes joining the piece before them; kind 2 is a
// charge and kind 1 a digit, so "SO4!" gives S, O, 4 (kind 1) and 2- (kind 2).
std::vector<TMarkupPiece> SplitLabelMarkup(const std::string& text)
{
    std::vector<TMarkupPiece> pieces;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char ch = static_cast<unsigned char>(text[i]);
        if ((ch & 0xC0) == 0x80 && !pieces.empty()) {  // rest of a multi-byte character
            pieces.back().text += text[i];
            continue;
        }
        switch (ch) {
            case '$':
                pieces.push_back({"2+", 2});
                break;
            case '#':
                pieces.push_back({"+", 2});
                break;
            case '!':
                pieces.push_back({"2-", 2});
                break;
            case '@':
                pieces.push_back({"-", 2});
                break;
            default:
                pieces.push_back({std::string(1, text[i]), ch >= '0' && ch <= '9' ? 1 : 0});
        }
    }
    return pieces;
}

}  // namespace quillon
