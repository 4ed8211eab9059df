#pragma once
// Measured values to set beside simulated hydrographs: a table, text or CSV,
// one row per measurement — a well name or a cell (layer, row and column in
// the order the header gives them), a model time or a date, and the value.
// The header names the columns: NAME (or WELL, OBSNAME, SITE, ID); LAYER,
// ROW, COLUMN (or COL); TIME (or TOTIM); DATE; VALUE (or HEAD, OBSERVED,
// MEASURED, CONCENTRATION). Lines starting with "#" are comments.

#include <stdexcept>
#include <string>
#include <vector>

namespace quillon {

class EMeasuredValuesError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TMeasurement {
    std::string Name;  // empty in tables by cell
    int Layer = 0, Row = 0, Column = 0;
    double Time = 0;   // model time (tables with a time column)
    std::string Date;  // the date as written (tables with a date column)
    double Value = 0;
};

struct TMeasuredValues {
    bool ByCell = false;
    bool ByDate = false;
    std::vector<TMeasurement> Rows;
};

// Reads the table; EMeasuredValuesError naming the file and line when its
// header lacks a needed column or a row does not read.
TMeasuredValues ReadMeasuredValues(const std::string& fileName);

// How measurements fit a simulated series: residuals are measured minus
// simulated, the simulated value interpolated linearly to the measurement's
// time; measurements outside the simulated times are not counted.
struct TFitStatistics {
    int Count = 0;
    double MeanError = 0;
    double MeanAbsoluteError = 0;
    double RootMeanSquareError = 0;
};
TFitStatistics FitStatistics(const std::vector<double>& simulatedTimes, const std::vector<double>& simulated,
                             const std::vector<double>& times, const std::vector<double>& measured);

}  // namespace quillon
