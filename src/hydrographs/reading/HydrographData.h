#pragma once
// What a hydrograph read produces: one series per place (and variable), in
// creation order, and the table of the same numbers as text lines.

#include <string>
#include <vector>

namespace quillon {

// The kinds of file the hydrograph window reads, as its "Data" choice names
// them, in the choice's order.
inline constexpr const char* kHydrographKindCaptions[10] = {"AQUILEX head or drawdown file",
                                                            "MT3DMS Observations",
                                                            "MT3DMS Concentrations",
                                                            "TRANSIX and PELIX Observations",
                                                            "VELDA 09.97",
                                                            "VELDA 2D/3D",
                                                            "VELDA 2.1, 2.2, or 3.0",
                                                            "AQUILEX Kelvo package",
                                                            "AQUILEX 6 Obs Utility output",
                                                            "Time table (text)"};

struct THydroSeries {
    std::string Title;
    int ColorIndex = 0;  // entry of the series colour table (taken mod 19)
    std::vector<double> X;
    std::vector<double> Y;
};

struct THydroData {
    std::vector<THydroSeries> Series;
    // 4 or 8 when the values were read as 4- or 8-byte reals (binary files):
    // they are written in the shortest form that reads back the same.
    int RealSize = 0;
    int TimeRealSize = 0;            // the same for the times
    std::vector<std::string> Table;  // tab-separated, without line ends
    void Clear()
    {
        Series.clear();
        Table.clear();
        RealSize = 0;
        TimeRealSize = 0;
    }
};

// A cell of the cell grid, 1-based as typed.
struct THydroCell {
    int Column = 1;
    int Row = 1;
    int Layer = 1;
};

// The kinds of the "Data" choice, by index.
enum THydroKind {
    hkHeads = 0,
    hkMt3dObservations = 1,
    hkConcentrations = 2,
    hkTransix = 3,
    hkVelda0997 = 4,
    hkVelda2D3D = 5,
    hkVelda21 = 6,
    hkKelvo = 7,
    hkQx6 = 8,
    hkTimeTable = 9
};

// A number of a table: general format, up to 15 significant digits, the
// program's decimal separator.
std::string TableNumber(double value, int realSize = 0);

}  // namespace quillon
