#pragma once
// Budgets of the SECTAB zone-budget program, both output versions, and the
// cumulative volumes derived for the older one.

#include <string>
#include <vector>

#include "budgets/reading/BudgetFile.h"

namespace quillon {

inline constexpr const char* kInvalidStepMessage =
    "Invalid stress period or time step; cumulative volumes can not be calculated.";
inline constexpr const char* kIncompleteBudgetMessage =
    "Incomplete budget data; cumulative volumes can not be calculated.";

// Stress periods of the run, with per time step whether a budget was found
// and the elapsed time at its end.
struct TStressPeriodTable {
    struct Period {
        float Length = 0;
        int StepCount = 0;
        float Multiplier = 1;
        std::vector<bool> Found;
        std::vector<double> Elapsed;
    };
    std::vector<Period> Periods;
    // Length of step s (1-based) of period p (1-based).
    double StepLength(int p, int s) const;
};

// Reads the file already indexed by file.LineReader. For older-format files
// with more than one budget per zone, selectDiscretization is asked for the
// discretization file (nothing: no cumulative volumes). Returns the error
// message to show with a beep ("" when none): kInvalidStepMessage or
// kIncompleteBudgetMessage. table receives the stress periods read.
std::string ReadSectabListing(TBudgetFile& file, const TDiscretizationFileQuery& selectDiscretization,
                              TStressPeriodTable* table = nullptr);

// The cumulative-volume step alone, on budgets already read.
std::string AddSectabCumulativeVolumes(TBudgetList& budgets, const TDiscretizationFileQuery& selectDiscretization,
                                       TStressPeriodTable& table);

}  // namespace quillon
