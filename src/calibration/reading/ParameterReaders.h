#pragma once
// Readers of the parameter-value files: values per estimation iteration
// ("._b" of the flow model's parameter-estimation process, "._pa") and the
// final estimates with their confidence intervals, reasonable ranges and
// coefficients of variation ("._pc", old and new layout).
//
// Each fills the caller's data as it goes. "._b" lines that do not convert
// are skipped; in "._pa" and "._pc" a bad line raises EInOutError 106 naming
// the file, the line and what was expected.

#include <string>
#include <string_view>
#include <vector>

namespace quillon {

// "._b": one parameter value of one iteration, in file order.
struct TBValue {
    std::string Name;
    bool Shown = false;  // the parameter is shown by default (its first integer is > 0)
    double Value = 0;
};
void ReadBFile(const std::string& fileName, std::vector<TBValue>& values);
// One line of a "._b" file; false for title, header and damaged lines.
bool ReadBLine(std::string_view line, TBValue& value);

// "._pa": the values of each parameter over the iterations.
struct TPaParameter {
    std::string Name;
    std::vector<int> Iterations;
    std::vector<double> Values;
};
void ReadPaFile(const std::string& fileName, std::vector<TPaParameter>& parameters);

// "._pc": one estimated parameter.
struct TPcRecord {
    std::string Name;
    double Estimate = 0;
    double LowerConfidence = 0;
    double UpperConfidence = 0;
    double LowerReasonable = 0;
    double UpperReasonable = 0;
    double CvRegression = 0;  // new layout only
    double CvNative = 0;      // new layout only
};
// `variant` 0: old layout (no header); 1: a header line.
void ReadPcFile(const std::string& fileName, int variant, std::vector<TPcRecord>& records);

}  // namespace quillon
