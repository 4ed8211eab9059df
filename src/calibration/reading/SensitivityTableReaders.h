#pragma once
// Readers of the sensitivity tables drawn as line charts: dimensionless,
// one-percent and prediction scaled sensitivities and DFBetas ("._sd",
// "._s1", "._rb", "._sppp", "._spsp", "._sppr", "._spsr"): a header naming
// the parameters, then one row per observation or prediction with its plot
// symbol and one value per parameter. Also the parameter order that a
// composite-scaled-sensitivity file ("._sc") gives these charts.
//
// As the other calibration readers, each fills the caller's data as it goes
// and raises EInOutError 106 (naming file and line) at the first line it
// cannot read.

#include <string>
#include <vector>

namespace quillon {

struct TSdRow {
    std::string Name;  // the name field, trimmed (quotes removed)
    int PlotSymbol = 1;
    std::vector<double> Values;  // one per parameter
};

struct TSdData {
    std::vector<std::string> Parameters;  // trimmed, upper-cased
    std::vector<TSdRow> Rows;
};

// `kind` is the file kind (fkSd ...), `variant` 0 (fixed columns) or 1
// (quoted header).
void ReadSdFile(const std::string& fileName, int kind, int variant, TSdData& data);

// Variant 0 header: from character 22 on, 15 characters per parameter name.
std::vector<std::string> SdHeaderNames(std::string_view line, int variant);

// The parameter names of the first block of a "._sc" file, in file order
// (upper-cased, at most 12 characters).
std::vector<std::string> ReadScParameterOrder(const std::string& scFile);

}  // namespace quillon
