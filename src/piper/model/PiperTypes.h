#pragma once
// The plain data of a Piper diagram: symbols, drawing settings, fonts,
// samples and legend items. Colours are the platform's integer colour values
// (0x00BBGGRR), as the table and the data file hold them.

#include <array>
#include <string>
#include <vector>

namespace quillon {

constexpr int kPiperSymbolCount = 12;

enum TPiperSymbol {
    psCircle,
    psOpenCircle,
    psSquare,
    psOpenSquare,
    psTriangle,
    psOpenTriangle,
    psInvertedTriangle,
    psOpenInvertedTriangle,
    psStar,
    psOpenStar,
    psCross,
    psX
};

// Names as the table's pick list shows them, in symbol order.
const std::array<std::string, kPiperSymbolCount>& PiperSymbolNames();
// Default symbol colours: black, maroon, green, olive, navy, purple, teal,
// fuchsia, blue, red, lime, aqua.
const std::array<int, kPiperSymbolCount>& PiperDefaultSymbolColors();
// Position of a symbol name, ignoring case; -1 when it names none.
int PiperSymbolIndex(const std::string& name);
bool PiperSymbolIsOpen(int symbol);

enum TPiperColorMethod { pcmAllBlack = 0, pcmLinkedToSymbol = 1, pcmSetIndividually = 2 };
enum TPiperDataType { pdtProportions = 0, pdtPercents = 1, pdtMeqPerL = 2, pdtMgPerL = 3 };

// A font as the data file stores it. Height is the platform's font height in
// pixels (negative: the character height without internal leading); Size
// is in points.
struct TPiperFont {
    int Charset = 1;
    int Color = 0;
    int Height = -13;
    std::string Name = "Times New Roman";
    int Pitch = 0;
    int Size = 10;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;

    int PixelHeight() const { return Height < 0 ? -Height : Height; }
    // A copy whose pixel height is multiplied by `factor` (rounded), sign kept.
    TPiperFont Scaled(double factor) const;
    bool operator==(const TPiperFont&) const = default;
};

// One item of the legend: the explanation text with its colour and symbol.
// The bounding rectangle is written while drawing and used for hit tests.
struct TLegendObject {
    int Color = 0;
    int Symbol = 0;
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
};
struct TLegendItem {
    std::string Text;
    TLegendObject Object;
};

struct TPiperSettings {
    std::string Title;
    TPiperFont TitleFont{1, 0, -19, "Times New Roman", 0, 14};
    TPiperFont LabelFont;
    int Margin = 20;
    int InteriorMargin = 80;
    int LineThickness = 1;
    int SymbolSize = 4;
    bool ProportionalSymbols = false;
    int MinSymbolSize = 4;
    int MaxSymbolSize = 6;
    bool GridLines = false;
    int GridLineCount = 1;
    bool ShowNumbers = false;
    int ColorMethod = pcmAllBlack;
    int LegendLeft = 20;
    int LegendTop = 20;
    std::array<int, kPiperSymbolCount> SymbolColors = PiperDefaultSymbolColors();
    std::vector<TLegendItem> Legend;
};

// One analysis as the drawing consumes it: fractions Ca, Mg, Na, K, CO3,
// HCO3, Cl, SO4 and TDS, the symbol and the colour.
struct TPiperSample {
    bool Valid = false;
    std::array<double, 9> Values{};
    int Symbol = 0;
    int Color = 0;
    double Ca() const { return Values[0]; }
    double Mg() const { return Values[1]; }
    double Na() const { return Values[2]; }
    double K() const { return Values[3]; }
    double CO3() const { return Values[4]; }
    double HCO3() const { return Values[5]; }
    double Cl() const { return Values[6]; }
    double SO4() const { return Values[7]; }
    double TDS() const { return Values[8]; }
};

struct TTdsRange {
    double Smallest = 0;
    double Largest = 1;
};

// Grid line count of a spacing choice (5 %, 10 %, 20 %, 25 %, 50 %), and back
// (-1 for a count that has no choice).
int GridLineCountOfSpacing(int spacingIndex);
int SpacingOfGridLineCount(int count);

}  // namespace quillon
