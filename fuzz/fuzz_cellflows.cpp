// The cell-flow window's and the converter's reading of cell-by-cell budget,
// zeta and old-format budget files on arbitrary bytes: the scan for the
// data sets, the read of chosen cells (the first, one in the middle, the
// last and one outside the grid) and the converter's term scan, with each
// answer to the precision question.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "cellbudgets/core/CellFlowReading.h"
#include "cellbudgets/core/FlowConverter.h"

using namespace quillon;
using fuzz::Guarded;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::InputFile(data, size, "input.cbc");
    for (TBudgetPrecisionChoice answer : {TBudgetPrecisionChoice::Single, TBudgetPrecisionChoice::Double}) {
        const TBudgetPrecisionPrompt precision{[answer] { return answer; }, [](const std::string&) {}};
        for (TCellBudgetFormat format : {TCellBudgetFormat::New, TCellBudgetFormat::Old96}) {
            TCellFlowScan scan;
            Guarded([&] { ScanCellFlows(path, format, precision, {}, scan); });
            if (scan.DataSets.empty()) continue;
            const int cols = scan.ColCount > 0 ? scan.ColCount : 1;
            const int rows = scan.RowCount > 0 ? scan.RowCount : 1;
            const int layers = scan.LayerCount < 0 ? -scan.LayerCount : (scan.LayerCount > 0 ? scan.LayerCount : 1);
            const std::vector<TCellFlowCell> cells{
                {1, 1, 1}, {(cols + 1) / 2, (rows + 1) / 2, (layers + 1) / 2}, {cols, rows, layers}};
            TCellFlowRead read;
            Guarded([&] { ReadCellFlows(path, format, scan.DataSets, cells, cols, rows, layers, precision, {}, read); });
            TCellFlowRead outside;
            Guarded([&] {
                ReadCellFlows(path, format, scan.DataSets, {{cols + 1, rows, layers}}, cols, rows, layers, precision, {},
                              outside);
            });
        }
        Guarded([&] { ScanBudgetTerms({path}, precision); });
    }
    return 0;
}
