#pragma once
// Readers of the prediction files of a run: the importance statistics of
// parameters and observations to predictions ("._ppr", "._opr", "._ppa",
// "._opa" and their "_abschg" forms), the parameter groups of the
// importance program (".#OPR-PPR"), linear confidence and prediction
// intervals ("._linp"), nonlinear intervals ("._intconf", "._intpred") and
// the name lists of predictions ("._p") and parameters ("._paopt").
//
// As the other calibration readers, each fills the caller's data as it goes
// and raises EInOutError 106 (naming file and line) at the first line it
// cannot read, so that what was read before can still be drawn.

#include <string>
#include <vector>

namespace quillon {

// An importance table: the header names the row column and the value
// columns; each row has a name (at most 12 characters) and one value per
// value column.
struct TImportanceRow {
    std::string Name;
    std::vector<double> Values;
};
struct TImportanceData {
    std::string RowColumn;
    std::vector<std::string> Columns;
    std::vector<TImportanceRow> Rows;
};
void ReadImportanceFile(const std::string& fileName, TImportanceData& data);

// Groups of parameters named in ".#OPR-PPR" after "PARAMETER GROUPS FOR PPR
// STATISTIC:". Empty when the file or the block is missing.
struct TParameterGroup {
    std::string Name;
    std::vector<std::string> Parameters;
};
std::vector<TParameterGroup> ReadParameterGroups(const std::string& fileName);

// The six sections of a "._linp" file, in file order.
constexpr int LinpSectionCount = 6;
// The title line of section s, as printed (with its quotes).
const char* LinpSectionTitle(int section);
// 0 individual, 1 simultaneous, 2 undefined number; plus 3 for prediction intervals.
int LinpSection(int intervalKind, bool predictionIntervals);

struct TLinpRow {
    std::string Name;
    double Predicted = 0;
    double Lower = 0;
    double Upper = 0;
    double StandardDeviation = 0;
    int PlotSymbol = 1;
};
// The rows of one section; reading stops at the first section after it.
void ReadLinpSection(const std::string& fileName, int section, std::vector<TLinpRow>& rows);

// One nonlinear interval: a row gives its upper (k > 0) or lower (k < 0)
// limit; the record is complete when both rows have been read.
struct TNonLinConfInt {
    std::string Name;
    bool Converged = true;  // every row of the record said "YES"
    double Value = 0;
    double Lower = 0;
    double Upper = 0;
    bool Simultaneous = false;
    double DeviationUpper = 0;
    double DeviationLower = 0;
};
struct TNonLinearData {
    std::vector<TNonLinConfInt> Records;
    bool LastSimultaneous = false;  // the flag of the last row read
    bool AnyRow = false;
};
// Rows from line `firstLine` (1-based; 4 after the three header lines) into
// `data`: a row whose position lies beyond the records read so far makes a
// new record, any other row completes its record (same name and value).
void ReadNonLinearIntervals(const std::string& fileName, TNonLinearData& data, int firstLine = 4);

// "._p": prediction names (field 2 of each line after the first that has at
// least 3 fields). "._paopt": parameter names (field 0, at least 4 fields).
// Empty when the file is missing.
std::vector<std::string> ReadPredictionNames(const std::string& fileName);
std::vector<std::string> ReadParameterNames(const std::string& fileName);

}  // namespace quillon
