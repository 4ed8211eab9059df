#pragma once
// The graph lists of the lake window, the value each graph takes from the
// records, and the tab-delimited text written by "Save data".

#include <string>
#include <vector>

#include "lakes/reading/LakeData.h"

namespace quillon {

// "Stage vs. Volume" ... "Percent Discrepancy vs. Time" (22 entries).
const std::vector<std::string>& StrSetAquilexStrings();
// "Lake Volume", "Concentration" ... "Solute Mass In Lake" (10 entries).
const std::vector<std::string>& StrSetPelixStrings();

// Graphs 6-21 of the flow-model listing: the value of a lake at one time.
double LakeGraphValue(const TLakeData& lake, int graph);
// Graphs 7-15 are rates: the value is divided by the time-step length.
bool LakeGraphIsRate(int graph);
// The length of time step `index`: the printed "TIME STEP LENGTH" when there
// is one, else its time minus the time before (the first: its own time).
double LakeStepLength(const std::vector<TLakesTime>& times, std::size_t index);
// Graphs 3-5: connected lakes, dry lake cells, total lake area.
double LakeTimeGraphValue(const TLakesTime& time, int graph);

// The text of "Save data" for the graph selected. Numbers in the general
// format, tab-separated, CR LF line ends.
std::string LakeExportText(const TLakeListing& listing, int graph);
std::string PelixExportText(const std::vector<TPelixLakeTime>& times, int graph);
// Gage files: "Time" and every column, one line per time; profile gages add
// one line per depth row under its time.
std::string GageExportText(const TGageFile& gage);

}  // namespace quillon

namespace quillon {

// The graph types of a gage file: each column against time; for profile
// gages also each profile column at a chosen depth against time, and its
// profile (value against depth) at a chosen time.
struct TGageGraph {
    enum Kind { TimeSeries, AtDepth, Profile } kind = TimeSeries;
    int column = 0;
    std::string entry;  // "Stage vs. Time", "Water-Content at Depth vs. Time", "Water-Content vs. Depth"
};
std::vector<TGageGraph> GageGraphTypes(const TGageFile& gage);
// The levels of a profile gage, ascending: the depths its rows are printed
// at, where depths that shift a little from time to time (less than half
// the spacing of the rows) make one level at their mean.
std::vector<double> GageDepths(const TGageFile& gage);
// The index in `depths` of the level to show first: the shallowest one
// inside the profile at the most times (-1 when there is none).
int GageDefaultDepth(const TGageFile& gage, const std::vector<double>& depths);
// A profile column at `depth` in one time's rows: the row of that depth, or
// linear interpolation between the rows around it; NaN outside them.
double GageValueAtDepth(const TGageFile& gage, const TGageLakeTime& time, int column, double depth);

}  // namespace quillon
