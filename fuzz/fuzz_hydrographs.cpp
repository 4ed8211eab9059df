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
    THydroData d;
    // As the window does: a series per cell before the read.
    auto cellSeries = [&] { d.Clear(), StartCellSeries(d, titles); };
    Guarded([&] { cellSeries(), ExtractBinaryHeads(path, cells, d, nullptr), FinishPointTable(d); });
    Guarded([&] { cellSeries(), ExtractFormattedHeads(path, cells, d, nullptr), FinishPointTable(d); });
    Guarded([&] { cellSeries(), ExtractConcentrations(path, cells, d, nullptr), FinishPointTable(d); });
    Guarded([&] { d.Clear(), ExtractMt3dObservations(path, d, nullptr, [](const auto&) {}); });
    Guarded([&] { d.Clear(), ExtractTransixObservations(path, d, nullptr, [](const auto&) {}); });
    for (int kind : {hkVelda0997, hkVelda2D3D, hkVelda21})
        Guarded([&] {
            d.Clear();
            ExtractVelda(kind, path, {}, d, nullptr, [](const TVeldaObservations&) { return std::vector<double>(); });
        });
    Guarded([&] {
        d.Clear();
        std::vector<std::string> labels;
        ExtractKelvo(path, d, labels);
    });
    Guarded([&] { d.Clear(), ExtractQx6(path, d, nullptr, [](const auto&) {}); });
    Guarded([&] { d.Clear(), ExtractTimeTable(path, d, nullptr, [](const auto&) {}); });
    Guarded([&] { ParseCellLocations(std::string_view(reinterpret_cast<const char*>(data), size)); });
    return 0;
}
