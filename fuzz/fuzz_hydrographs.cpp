// The hydrograph window's reading on arbitrary bytes: every kind of its
// "Data" choice for a few cells (the first, a far one, one on layer 0), the
// general time table and the cell-locations file.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "hydrographs/reading/CellLocations.h"
#include "hydrographs/reading/HydrographExtract.h"

using namespace quillon;
using fuzz::Guarded;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::InputFile(data, size, "input.hyd");
    const std::vector<THydroCell> cells{{1, 1, 1}, {40, 30, 3}, {2, 2, 0}};
    const std::vector<std::string> titles{"(1,1,1)", "(40,30,3)", "(2,2,0)"};
    // The cell kinds get a series per cell before the read, as the window
    // makes them, and the point table after it.
    auto cellKind = [&](auto read) {
        Guarded([&] {
            THydroData d;
            StartCellSeries(d, titles);
            read(d);
            FinishPointTable(d);
        });
    };
    auto otherKind = [&](auto read) {
        Guarded([&] {
            THydroData d;
            read(d);
        });
    };
    const auto ignore = [](const auto&) {};
    cellKind([&](THydroData& d) { ExtractBinaryHeads(path, cells, d, nullptr); });
    cellKind([&](THydroData& d) { ExtractFormattedHeads(path, cells, d, nullptr); });
    cellKind([&](THydroData& d) { ExtractConcentrations(path, cells, d, nullptr); });
    otherKind([&](THydroData& d) { ExtractMt3dObservations(path, d, nullptr, ignore); });
    otherKind([&](THydroData& d) { ExtractTransixObservations(path, d, nullptr, ignore); });
    for (int kind : {hkVelda0997, hkVelda2D3D, hkVelda21})
        otherKind([&](THydroData& d) {
            ExtractVelda(kind, path, {}, d, nullptr, [](const TVeldaObservations&) { return std::vector<double>(); });
        });
    otherKind([&](THydroData& d) {
        std::vector<std::string> labels;
        ExtractKelvo(path, d, labels);
    });
    otherKind([&](THydroData& d) { ExtractQx6(path, d, nullptr, ignore); });
    otherKind([&](THydroData& d) { ExtractTimeTable(path, d, nullptr, ignore); });
    Guarded([&] {
        const TCellLocations locations =
            ParseCellLocations(std::string_view(reinterpret_cast<const char*>(data), size));
        // The window gives every cell a grid row below the caption row.
        if (locations.Count && *locations.Count > 0) {
            std::vector<TCellLocationRow> grid(static_cast<std::size_t>(*locations.Count + 1));
            (void)grid;
        }
    });
    return 0;
}
