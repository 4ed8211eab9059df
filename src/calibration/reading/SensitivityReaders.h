#pragma once
// Readers of the bar-chart sensitivity files: composite scaled sensitivities
// ("._sc", with and without prior information), leverage ("._so"), Cook's D
// ("._rc") and large parameter correlations ("._pcc"); and the counts of the
// data-manager file ("._dm") that their reference lines use.
//
// As the model-fit readers, each fills the caller's data as it goes and
// raises EInOutError 106 (naming file and line) at the first line it cannot read.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace quillon {

struct TBarValue {
    double Value = 0;
    std::string Name;  // at most 12 characters
};

// "._sc": block 1 (observations), block 2 (with prior information; variant 1 only).
struct TScData {
    std::vector<TBarValue> Block1;
    std::vector<TBarValue> Block2;
};
void ReadScFile(const std::string& fileName, int variant, TScData& data);

// A required column missing from a header: "Quitting: "LEVERAGE" was not
// found in the first line of the file."
class EMissingColumn : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "._so": leverage per observation, with the plot symbol as written.
struct TSoRecord {
    double Value = 0;
    std::string Name;
    std::string PlotSymbol;
};
void ReadSoFile(const std::string& fileName, std::vector<TSoRecord>& records);

// "._rc": Cook's D per observation, in fixed columns (variant 0 or 1).
struct TRcRecord {
    double Value = 0;
    std::string Name;  // at most 12 characters
    int PlotSymbol = 1;
};
void ReadRcFile(const std::string& fileName, int variant, std::vector<TRcRecord>& records);

// "._pcc": parameter pairs with their correlation. A placeholder row
// "NONE NONE 0.0" (no correlation above the limit) sets `none` and adds nothing.
struct TPccRecord {
    std::string Parameter1;
    std::string Parameter2;
    double Correlation = 0;
};
void ReadPccFile(const std::string& fileName, std::vector<TPccRecord>& records, bool& none);

// Numbers of observations and prior items from a data-manager file; nothing
// when the file or either count is missing or not a whole number >= 0.
struct TDmCounts {
    int Observations = 0;
    int Prior = 0;
};
std::optional<TDmCounts> ReadDmCounts(const std::string& dmFile);

}  // namespace quillon
