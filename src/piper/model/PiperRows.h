#pragma once
// From the data table's cell texts to the fractions that the diagram plots:
// row evaluation for the four data types, the checks that colour a cell red,
// the TDS range, the charge balance, and the carbonate calculation.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "piper/model/PiperTypes.h"

namespace quillon {

// Table columns.
enum TPiperColumn { pcCa, pcMg, pcNa, pcK, pcCO3, pcHCO3, pcCl, pcSO4, pcTDS, pcSymbol, pcColor, pcColumnCount };
using TPiperRowCells = std::array<std::string, pcColumnCount>;

// Equivalent weights (mg per meq) of Ca, Mg, Na, K, CO3, HCO3, Cl, SO4.
const std::array<double, 8>& PiperEquivalentWeights();
// The data-type captions, in index order.
const std::array<std::string, 4>& PiperDataTypeNames();

// The fractions of one row. The cells are read with the plain conversion
// (the program's decimal separator); an empty or unreadable cell stores 0
// and makes the row invalid. Under proportions and percents each group of
// four must sum to 1 within 1e-8; under the concentration types a group
// summing to zero cannot be converted and makes the row invalid. Under every
// type each of the eight fractions must lie in [0, 1] (so a negative
// concentration makes the row invalid), and TDS within ±DBL_MAX / 2, so that
// the spread of any two is finite.
struct TPiperRowValues {
    bool Valid = false;
    std::array<double, 9> Values{};
};
TPiperRowValues EvaluatePiperRow(const TPiperRowCells& cells, int dataType);

// The sample the drawing uses for a row: values, symbol from the name
// (Circle when the name is none of the list) and colour (black when the
// colour cell is not an integer).
TPiperSample PiperSampleOfRow(const TPiperRowCells& cells, int dataType);

// Whether a cell of columns 0-8 is painted red: an unreadable cell; under
// proportions and percents every cell of a group whose sum misses 1 or that
// holds a value outside [0, 1] (0 to 100); under the concentration types a
// negative value; a TDS outside ±DBL_MAX / 2.
bool PiperCellIsRed(const TPiperRowCells& cells, int column, int dataType);

// Smallest and largest TDS of the valid samples; 0 and 1 when none is valid.
TTdsRange PiperTdsRange(const std::vector<TPiperSample>& samples);

// Percent difference of the cation and anion sums in meq/l,
// 100 × (cations − anions) ÷ (cations + anions); only for the concentration
// types and rows whose eight ion cells all read.
std::optional<double> PiperChargeBalance(const TPiperRowCells& cells, int dataType);

// Colour cell text: the integer, or black (0) when it is not one.
int PiperColorOfText(const std::string& text);

// The carbonate calculator.
constexpr double kBicarbonateFactor = 61.018;
// pK of the bicarbonate equilibrium at 0, 5, 10, 15, 20, 25, 30, 45, 60 °C.
const std::array<double, 9>& CarbonatePKTable();
const std::array<std::string, 10>& CarbonateTemperatureItems();  // ..., "60", "Other"
// [CO3] = K × [HCO3-] ÷ 10^(−pH); under mg/l the result is in mg/l.
double CarbonateConcentration(double k, double hco3, double pH, bool milligrams);

}  // namespace quillon
