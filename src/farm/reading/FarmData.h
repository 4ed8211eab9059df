#pragma once
// The tables of the flow model's farm process: farm budgets (per farm and
// time, In, Out, In - Out and discrepancy columns), farm demand-supply
// tables and other per-ID tables (farm wells, water use per subregion,
// deliveries), read into rows per farm.

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace quillon {

// A farm file that does not have the expected layout; the message names the file and line.
class EFarmFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline const double kFarmMissing = std::numeric_limits<double>::quiet_NaN();

// The kinds of file the farm window reads.
enum class FarmFileKind { Budget = 0, DemandSupply = 1, Table = 2 };

enum class FarmColumnKind { In = 0, Out = 1, InMinusOut = 2, Discrepancy = 3 };
inline constexpr int kFarmColumnKinds = 4;

struct TDetailedFarmBudgetItem {
    double Time = 0;
    std::string Date;                              // the start date printed by newer files; empty otherwise
    std::vector<double> Values[kFarmColumnKinds];  // In, Out, In - Out, discrepancy
};

struct TDetailedFarmBudget {
    int FarmNumber = 0;
    std::vector<TDetailedFarmBudgetItem> Items;
    // Tables: what names the series ("FARM-WELL-ID 101", "SEG 3 RCH 2");
    // empty for farm budgets and for tables without an ID column.
    std::string Label;
};

// How the column kinds of a farm budget file were found.
enum class FarmLayoutSource { Header, ParentFile, ColumnCount, Generic };

struct TFarmBudgetFile {
    std::string TimeUnit;  // header word 2: the bottom axis reads "Time (...)"
    std::vector<std::string> Names[kFarmColumnKinds];
    std::vector<TDetailedFarmBudget> Farms;  // in order of first appearance
    FarmLayoutSource Layout = FarmLayoutSource::Header;
    std::string LayoutFile;  // the parent file whose header was used
    bool HasDates = false;
    // Per-ID tables (farm wells, subregions ...): every column counts as In.
    bool Table = false;
    std::string IdName = "Farm";  // tables: the key columns' names; empty when there is none

    int FarmIndex(int number) const;
    void Clear() { *this = TFarmBudgetFile(); }
};

struct TFarmSupplyDeficiencyItem {
    double Time = 0;
    std::vector<double> InitialValues;
    std::vector<double> FinalValues;
    double OnFarmEfficiency = kFarmMissing;  // missing when the file writes a flag value
    double DeficiencyFlag = kFarmMissing;
};

struct TFarmSupplyDeficiency {
    int FarmNumber = 0;
    std::vector<TFarmSupplyDeficiencyItem> Items;
};

struct TFarmDemandSupplyFile {
    std::string TimeUnit;
    // A file without a header takes it from a demand-supply file beside it.
    FarmLayoutSource Layout = FarmLayoutSource::Header;
    std::string LayoutFile;
    std::vector<std::string> InitialNames;
    std::vector<std::string> FinalNames;
    std::vector<TFarmSupplyDeficiency> Farms;

    int FarmIndex(int number) const;
    void Clear() { *this = TFarmDemandSupplyFile(); }
};

}  // namespace quillon
