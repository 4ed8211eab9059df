/*
 * Turns the data table's cell texts into numbers for the diagram and the table. EvaluatePiperRow
 * reads with TextToFloat and converts each group of four to fractions by data type, and
 * PiperSampleOfRow adds the symbol and colour to that result. The red-cell check and the charge
 * balance read the cells again with the international conversion, which rejects empty and
 * non-finite text. The constant tables live in function-local statics, built once on first call.
 */
#include "piper/model/PiperRows.h"

#include <cmath>
#include <limits>

#include "common/Errors.h"
#include "common/NumberText.h"

namespace quillon {

namespace {

// A tolerance of 1e-8 on each side: 0.999999995 passes, 0.9999999 fails.
constexpr double kSumLow = 0.99999999, kSumHigh = 1.00000001;

bool SumPasses(double sum)
{
    return sum >= kSumLow && sum <= kSumHigh;
}

// A fraction of a group: within [0, 1] (NaN is not).
bool IsFraction(double v)
{
    return v >= 0 && v <= 1;
}

// TDS as large as this on either side keeps the spread of any two finite.
const double kLargestTds = std::numeric_limits<double>::max() / 2;
bool TdsPasses(double v)
{
    // NaN fails too, since any comparison with it is false.
    return std::fabs(v) <= kLargestTds;
}

// On a non-finite result, value is still overwritten even though false is returned.
bool ReadInternational(const std::string& text, double& value)
{
    if (text.empty()) return false;
    try {
        value = InternationalStrToFloat(text);
        return std::isfinite(value);
    } catch (const EConvertError&) {
        return false;
    }
}

}  // namespace

const std::array<double, 8>& PiperEquivalentWeights()
{
    static const std::array<double, 8> w = {20.04, 12.155, 22.99, 39.1, 30.005, 61.018, 35.45, 48.03};
    return w;
}

const std::array<std::string, 4>& PiperDataTypeNames()
{
    static const std::array<std::string, 4> names = {"proportions", "percents", "concentrations (meq/l)",
                                                     "concentrations (mg/l)"};
    return names;
}

TPiperRowValues EvaluatePiperRow(const TPiperRowCells& cells, int dataType)
{
    QUILLON_CHECK(dataType >= pdtProportions && dataType <= pdtMgPerL);
    TPiperRowValues r;
    r.Valid = true;
    for (int c = 0; c < 9; ++c) {
        double v = 0;
        // All nine cells are read even after one fails, and each failure stores 0.
        if (cells[c].empty() || !TextToFloat(cells[c], v) || !std::isfinite(v)) {
            v = 0;
            r.Valid = false;
        }
        r.Values[c] = v;
    }
    const auto& weights = PiperEquivalentWeights();
    // A failure stops the loop, so an invalid row may keep its second group unconverted.
    for (int group = 0; group < 2 && r.Valid; ++group) {
        double* v = &r.Values[group * 4];
        const double* w = &weights[group * 4];
        switch (dataType) {
            case pdtPercents:
                for (int i = 0; i < 4; ++i) v[i] /= 100;
                break;
            case pdtMeqPerL:
            case pdtMgPerL: {
                double sum = 0;
                for (int i = 0; i < 4; ++i) {
                    // Under mg/l the division by the equivalent weight turns 40.08 mg/l Ca into 2
                    // meq; Ca 2 and Mg 2 meq with Na and K at 0 normalise to 0.5, 0.5, 0, 0.
                    if (dataType == pdtMgPerL) v[i] /= w[i];
                    sum += v[i];
                }
                if (sum == 0 || !std::isfinite(sum)) {
                    r.Valid = false;
                    break;
                }
                for (int i = 0; i < 4; ++i) v[i] /= sum;
                break;
            }
            default:
                break;
        }
        // Normalised concentrations sum to 1 by construction, so the sum test applies only to the
        // two fraction types.
        if (r.Valid && (dataType == pdtProportions || dataType == pdtPercents))
            r.Valid = SumPasses(v[0] + v[1] + v[2] + v[3]);
        // Each of the four is a fraction of the group, whatever the sum.
        for (int i = 0; i < 4 && r.Valid; ++i) r.Valid = IsFraction(v[i]);
    }
    // TDS is never scaled by the data type.
    if (r.Valid) r.Valid = TdsPasses(r.Values[pcTDS]);
    return r;
}

int PiperColorOfText(const std::string& text)
{
    int color = 0;
    return TryStrToInt(text, color) ? color : 0;
}

TPiperSample PiperSampleOfRow(const TPiperRowCells& cells, int dataType)
{
    const TPiperRowValues values = EvaluatePiperRow(cells, dataType);
    TPiperSample s;
    s.Valid = values.Valid;
    s.Values = values.Values;
    // A negative index from PiperSymbolIndex becomes 0.
    s.Symbol = std::max(PiperSymbolIndex(cells[pcSymbol]), 0);
    s.Color = PiperColorOfText(cells[pcColor]);
    return s;
}

bool PiperCellIsRed(const TPiperRowCells& cells, int column, int dataType)
{
    // Symbol and colour columns are never red.
    if (column < 0 || column > pcTDS) return false;
    double v = 0;
    if (column == pcTDS) return !ReadInternational(cells[column], v) || !TdsPasses(v);
    // A negative concentration makes no fraction.
    if (dataType == pdtMeqPerL || dataType == pdtMgPerL) return !ReadInternational(cells[column], v) || v < 0;
    // For the fraction types, one bad cell or a missed sum reddens all four cells of its group:
    // percents of 50, 30, 15 and 4 sum to 0.99, so each one is red.
    const int first = column < 4 ? 0 : 4;
    double sum = 0;
    for (int c = first; c < first + 4; ++c) {
        if (!ReadInternational(cells[c], v) || !IsFraction(dataType == pdtPercents ? v / 100 : v)) return true;
        sum += dataType == pdtPercents ? v / 100 : v;
    }
    return !SumPasses(sum);
}

TTdsRange PiperTdsRange(const std::vector<TPiperSample>& samples)
{
    TTdsRange range;
    bool found = false;
    for (const TPiperSample& s : samples) {
        if (!s.Valid) continue;
        // The first valid sample seeds both bounds; with no valid sample the default range is
        // returned.
        if (!found) {
            range = {s.TDS(), s.TDS()};
            found = true;
        } else {
            range.Smallest = std::min(range.Smallest, s.TDS());
            range.Largest = std::max(range.Largest, s.TDS());
        }
    }
    return range;
}

std::optional<double> PiperChargeBalance(const TPiperRowCells& cells, int dataType)
{
    if (dataType != pdtMeqPerL && dataType != pdtMgPerL) return std::nullopt;
    double sums[2] = {0, 0};
    for (int c = 0; c < 8; ++c) {
        double v = 0;
        if (!ReadInternational(cells[c], v)) return std::nullopt;
        sums[c / 4] += dataType == pdtMgPerL ? v / PiperEquivalentWeights()[c] : v;
    }
    const double total = sums[0] + sums[1];
    if (total == 0) return std::nullopt;
    // Cations of Ca 2, Mg 1 and Na 1 meq against anions of 3 meq give 100 × 1 ÷ 7 ≈ 14.3.
    return 100 * (sums[0] - sums[1]) / total;
}

const std::array<double, 9>& CarbonatePKTable()
{
    // Entry i matches temperature item i; the tenth item, "Other", has no pK.
    static const std::array<double, 9> pk = {10.63, 10.55, 10.49, 10.43, 10.38, 10.33, 10.29, 10.20, 10.14};
    return pk;
}

const std::array<std::string, 10>& CarbonateTemperatureItems()
{
    static const std::array<std::string, 10> items = {"0", "5", "10", "15", "20", "25", "30", "45", "60", "Other"};
    return items;
}

double CarbonateConcentration(double k, double hco3, double pH, bool milligrams)
{
    // Dividing by 10^(−pH) multiplies by 10^pH: k 1e-10, hco3 2 and pH 8 give 0.02, which is
    // multiplied by 61.018 under mg/l.
    const double result = k * hco3 / std::pow(10.0, -pH);
    return milligrams ? result * kBicarbonateFactor : result;
}

}  // namespace quillon
