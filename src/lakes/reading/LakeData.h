#pragma once
// What the lake window reads: stage/volume tables and lake budgets of the
// flow model's listing, lake solute budgets of the transport models, and
// gage tables (stream, lake and unsaturated-zone gages).

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace quillon {

// A value the listing did not print.
inline constexpr double kUnprinted = -2147483647.0;
inline constexpr int kUnprintedInt = -2147483647;
// A value missing from a gage line (shown as a gap).
inline const double kMissing = std::numeric_limits<double>::quiet_NaN();

// A lake or gage file that does not have the expected layout. The message
// names the file and the line.
class ELakeFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TStageVolume {
    double Stage = 0;
    double Volume = 0;
    double Area = -1;  // -1: the row had only two columns
};

struct TStageVolumeTable {
    int LakeNumber = 0;
    std::vector<TStageVolume> Rows;
};

struct TLakeData {
    int LakeNumber = 0;
    double Stage = kUnprinted;
    double Precipitation = kUnprinted;
    double Evaporation = kUnprinted;
    double Runoff = kUnprinted;
    double GroundWaterInflow = kUnprinted;
    double GroundWaterOutflow = kUnprinted;
    double SurfaceWaterInflow = kUnprinted;
    double SurfaceWaterOutflow = kUnprinted;
    double WaterUse = 0;
    double ConnectedLakeInflow = kUnprinted;
    double Volume = kUnprinted;
    double VolumeChange = kUnprinted;
    double SurfaceArea = kUnprinted;
    double StageChange = kUnprinted;
    double CumulativeStageChange = kUnprinted;
    double PercentDiscrepancy = kUnprinted;
};

struct TLakesTime {
    std::vector<TLakeData> Lakes;
    double Time = 0;
    // Unprinted in a record: a gap in charts, never 0.
    int ConnectedLakes = kUnprintedInt;
    int DryLakeCells = kUnprintedInt;
    double TotalLakeArea = kUnprinted;
    // The "TIME STEP LENGTH" printed with the record; NaN when not printed.
    double TimeStepLength = std::numeric_limits<double>::quiet_NaN();
    // The stress period and time step printed on that line; 0 when not printed.
    int StressPeriod = 0;
    int TimeStep = 0;
};

struct TLakeListing {
    std::vector<TStageVolumeTable> StageVolume;
    std::vector<TLakesTime> Times;
    void Clear()
    {
        StageVolume.clear();
        Times.clear();
    }
};

// The nine solute fields of a lake solute budget, in printed order.
inline constexpr int kPelixSoluteFields = 9;
struct TPelixLakeSoluteData {
    double Values[kPelixSoluteFields] = {};
};

struct TPelixLakeData {
    int LakeNumber = 0;
    double LakeVolume = 0;
    std::vector<TPelixLakeSoluteData> Solutes;
};

struct TPelixLakeTime {
    std::vector<TPelixLakeData> Lakes;
    double Time = 0;
};

// One time of a gage file: the values of its line and, for profile gages,
// the depth rows printed under it.
struct TGageLakeTime {
    double Time = 0;
    std::vector<double> Values;               // after the time, in header order; NaN when missing
    std::vector<std::vector<double>> Depths;  // profile rows, right-aligned to the header names
};

struct TGageFile {
    // What the gage is, from the line above the header ("GAGE No. 1: K,I,J
    // Coord. = 1, 12, 7; STREAM SEGMENT NO. 3, REACH NO. 2"); empty when none.
    std::string Identity;
    std::vector<std::string> Names;  // column names after the time word
    bool HasLayer = false;
    // Profile gages: records carry depth rows. DepthColumn is the header
    // column that holds the depth (right-aligned rows); -1 when none.
    bool Profile = false;
    int DepthColumn = -1;
    int ProfileWidth = 0;  // values per depth row
    std::vector<TGageLakeTime> Times;
    void Clear() { *this = TGageFile(); }
};

}  // namespace quillon
