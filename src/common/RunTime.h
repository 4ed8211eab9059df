#pragma once
// What a run's files tell of its time. The unit: a listing's "MODEL TIME
// UNIT IS DAYS". The calendar start: a listing's
// "START_DATE 4/23/1901", the newest version's "START_DATE_TIME" (its time
// discretization options, echoed in the simulation listing), and a name
// file's header comment "start_datetime:1/1/1970". The text is returned as
// printed; the chart layer reads it as a date.

#include <string>
#include <string_view>
#include <vector>

namespace quillon {

// The start date the text prints (the first one), with its time of day where
// one follows it ("4/23/1901", "2000-01-01T00:00:00", "1/1/1970 06:00:00");
// empty when it prints none.
std::string StartDateInText(std::string_view text);

// The time unit the text states ("DAYS"), empty when it states none.
std::string TimeUnitInText(std::string_view text);

// The time unit of a model output: stated in the head of the file itself,
// else in the head of a listing of the same run beside it; empty when none
// states one.
std::string TimeUnitOfRun(const std::string& fileName);

// The unit and the start date of a model output (empty where none is found),
// looked for as TimeUnitOfRun and StartDateOfRun do, each file read once.
struct TRunTime {
    std::string Unit;
    std::string StartDate;
};
TRunTime RunTimeOf(const std::string& fileName, bool wantUnit = true, bool wantStart = true);

// The start date of a model output: printed in the head of the file itself,
// else in the head of a listing, name file or time-discretization file of
// the same run beside it (the same name up to its first dot, or the
// simulation's "mfsim" files); empty when none prints one or none can be read.
std::string StartDateOfRun(const std::string& fileName);

// A time a model printed results at, with its stress period and time step;
// `stepLength` is the length of that step where printed (NaN otherwise).
struct TPeriodTime {
    double time = 0;
    int period = 0;
    int step = 0;
    double stepLength = 0;
};
struct TPeriodStart {
    double time = 0;
    int period = 0;
};
// Where each stress period of `times` (in the order printed) starts: the
// end of its first step less that step's length where the first step is
// printed with its length; else the last time printed in the period before
// (0 for the first period, which starts the run); else its first time printed.
std::vector<TPeriodStart> StressPeriodStarts(const std::vector<TPeriodTime>& times);

}  // namespace quillon
