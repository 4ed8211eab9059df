#pragma once
// Readers of the model-fit files: simulated against observed values and
// residuals ("._os", "._ww", "._ws"), normal-probability files ("._nm",
// "._rd", "._rg"), sums of squared weighted residuals per iteration
// ("._ss"), residual analysis ("._rdadv") and residuals in space and time
// ("._xyztwr").
//
// Each reader fills the data it is given as it goes and raises EInOutError
// (106 for text that is not what the layout needs, naming file and line) at
// the first line it cannot read, so the caller keeps what was read before.

#include <optional>
#include <string>
#include <vector>

namespace quillon {

struct TFitPoint {
    double X = 0;
    double Y = 0;
    int PlotSymbol = 1;
    std::string Name;  // at most 14 characters
};

// "._os", "._ww", "._ws". Variant 2 ("._os" only) has no plot-symbol column:
// every point gets symbol 1. Reading ends at a line without a name.
void ReadScatterFile(const std::string& fileName, int variant, std::vector<TFitPoint>& points);

// "._nm": weighted residual (X), standard normal number (Y), plot symbol,
// name; a header in variants 1 and 2.
void ReadNormalProbabilityFile(const std::string& fileName, int variant, std::vector<TFitPoint>& points);

// "._rd", "._rg": columns found in the header lines (any line containing
// "ORDERED"); sets of points separated by blank lines.
struct TDeviateData {
    std::string XTitle;  // the header's first name, upper-cased
    std::string YTitle;  // its second
    std::vector<std::vector<TFitPoint>> Sets;
};
void ReadDeviateFile(const std::string& fileName, TDeviateData& data);

// "._ss": one series per kind of sum, its values in iteration order.
struct TSsSeries {
    std::string Title;       // title case
    bool RightAxis = false;  // "# Observations Included"
    std::vector<double> Values;
};
struct TSsData {
    std::vector<TSsSeries> Series;
    std::optional<std::string> StandardError;
};
void ReadSsFile(const std::string& fileName, int variant, TSsData& data);
// Lower case, then upper case for the first character and every character
// after a blank or a hyphen.
std::string TitleCase(const std::string& text);

// "._rdadv": six reals, then the name and the plot symbol.
struct TRdadvRecord {
    double C[6] = {0, 0, 0, 0, 0, 0};
    std::string Name;
    int PlotSymbol = 1;
};
void ReadRdadvFile(const std::string& fileName, std::vector<TRdadvRecord>& records);

// "._xyztwr": X, Y, Z, time, weighted residual, residual, plot symbol, name.
struct TXyztwrRecord {
    double Values[6] = {0, 0, 0, 0, 0, 0};  // in the order of XyztwrQuantityNames()
    int PlotSymbol = 1;
    std::string Name;
};
// "X", "Y", "Z", "Time", "Weighted Residuals", "Residuals".
const std::vector<std::string>& XyztwrQuantityNames();
void ReadXyztwrFile(const std::string& fileName, std::vector<TXyztwrRecord>& records);

}  // namespace quillon
