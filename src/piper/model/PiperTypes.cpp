/*
 * Lookup tables and small conversions behind the Piper settings: symbol names and default colours
 * in TPiperSymbol order, case-blind name lookup, font scaling, and the mapping between grid
 * spacing choices and grid line counts.
 */
#include "piper/model/PiperTypes.h"

#include <cmath>

#include "common/TextUtil.h"

namespace quillon {

// Built once on first call and returned by reference; the order must match TPiperSymbol, since
// PiperSymbolIndex returns positions in this array.
const std::array<std::string, kPiperSymbolCount>& PiperSymbolNames()
{
    static const std::array<std::string, kPiperSymbolCount> names = {"Circle",
                                                                     "Open Circle",
                                                                     "Square",
                                                                     "Open Square",
                                                                     "Triangle",
                                                                     "Open Triangle",
                                                                     "Inverted Triangle",
                                                                     "Open Inverted Triangle",
                                                                     "Star",
                                                                     "Open Star",
                                                                     "Cross",
                                                                     "X"};
    return names;
}

const std::array<int, kPiperSymbolCount>& PiperDefaultSymbolColors()
{
    // 0x00BBGGRR: black, maroon, green, olive, navy, purple, teal, fuchsia,
    // blue, red, lime, aqua.
    static const std::array<int, kPiperSymbolCount> colors = {0x000000, 0x000080, 0x008000, 0x008080,
                                                              0x800000, 0x800080, 0x808000, 0xFF00FF,
                                                              0xFF0000, 0x0000FF, 0x00FF00, 0xFFFF00};
    return colors;
}

// Linear scan that returns the first matching position, whatever the case of the name.
int PiperSymbolIndex(const std::string& name)
{
    const auto& names = PiperSymbolNames();
    for (int i = 0; i < kPiperSymbolCount; ++i)
        if (EqualsNoCase(names[i], name)) return i;
    return -1;
}

bool PiperSymbolIsOpen(int symbol)
{
    return symbol == psOpenCircle || symbol == psOpenSquare || symbol == psOpenTriangle ||
           symbol == psOpenInvertedTriangle || symbol == psOpenStar;
}

// std::nearbyint in the default rounding mode sends halves to the even neighbour: Height -13
// scaled by 1.5 is -19.5, which becomes -20; Size 10 becomes 15.
TPiperFont TPiperFont::Scaled(double factor) const
{
    TPiperFont f = *this;
    f.Height = static_cast<int>(std::nearbyint(Height * factor));
    f.Size = static_cast<int>(std::nearbyint(Size * factor));
    return f;
}

// Each count is the number of interior lines at that spacing, 100 / spacing - 1: index 1 (10 %)
// gives 9.
int GridLineCountOfSpacing(int spacingIndex)
{
    static const int counts[] = {19, 9, 4, 3, 1};
    return spacingIndex >= 0 && spacingIndex < 5 ? counts[spacingIndex] : -1;
}

// Inverse search over the five choices; a count not in the table, such as 2, gives -1.
int SpacingOfGridLineCount(int count)
{
    for (int i = 0; i < 5; ++i)
        if (GridLineCountOfSpacing(i) == count) return i;
    return -1;
}

}  // namespace quillon
