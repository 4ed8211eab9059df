/*
 * Maps the lake window's graph numbers to values of the parsed lake records and turns those
 * records into the tab-delimited text of "Save data". For the flow-model listing, a graph number
 * indexes StrSetAquilexStrings: 0–2 read the stage/volume tables, 3–5 a per-time value through
 * LakeTimeGraphValue, and 6–21 a per-lake value through LakeGraphValue. For the transport budgets,
 * 0 is lake volume and 1–9 pick one solute field. Gage files get their graph list from their
 * header columns, and profile gages are resampled onto merged depth levels by GageDepths,
 * GageDefaultDepth and GageValueAtDepth. Every export writes numbers through Num, so a NaN leaves
 * an empty cell.
 */
#include "lakes/reading/LakeExport.h"

#include <algorithm>
#include <cmath>

#include "common/NumberText.h"
#include "common/TextUtil.h"

namespace quillon {

// The index of each name is the graph number the other functions take: 0–2 come from the
// stage/volume tables, 3–5 from per-time values and 6–21 from per-lake values, matching
// LakeGraphValue case by case.
const std::vector<std::string>& StrSetAquilexStrings()
{
    static const std::vector<std::string> list = {"Stage vs. Volume",
                                                  "Stage vs. Area",
                                                  "Volume vs. Area",
                                                  "Connected Lakes vs. Time",
                                                  "Dry Lake Cells vs. Time",
                                                  "Total Lake Area vs. Time",
                                                  "Stage vs. Time",
                                                  "Precipitation Rate vs. Time",
                                                  "Evaporation Rate vs. Time",
                                                  "Runoff Rate vs. Time",
                                                  "Ground-Water Inflow Rate vs. Time",
                                                  "Ground-Water Outflow Rate vs. Time",
                                                  "Surface-Water Inflow Rate vs. Time",
                                                  "Surface-Water Outflow Rate vs. Time",
                                                  "Water Use Rate vs. Time",
                                                  "Connected Lake Influx Rate vs. Time",
                                                  "Volume vs. Time",
                                                  "Surface Area vs. Time",
                                                  "Stage Change vs. Time",
                                                  "Cumulative Stage Change vs. Time",
                                                  "Volume Change vs. Time",
                                                  "Percent Discrepancy vs. Time"};
    return list;
}

// Entry 0 exports each lake's volume, and entry g from 1 to 9 exports solute field g - 1 of every
// solute, so the ten names cover the volume plus the nine solute fields.
const std::vector<std::string>& StrSetPelixStrings()
{
    static const std::vector<std::string> list = {"Lake Volume",
                                                  "Concentration",
                                                  "Precipitation Solute Mass In",
                                                  "Stream Solute Mass In",
                                                  "Stream Solute Mass Out",
                                                  "Net Solute  Withdrawal",
                                                  "Runoff Solute Mass In",
                                                  "Ground-Water Solute Mass In",
                                                  "Ground-Water Solute Mass Out",
                                                  "Solute Mass In Lake"};
    return list;
}

// Graph numbers outside 6–21 return kUnprinted, the same marker an unprinted listing value holds,
// so a caller cannot tell the two apart from the result.
double LakeGraphValue(const TLakeData& lake, int graph)
{
    switch (graph) {
        case 6:
            return lake.Stage;
        case 7:
            return lake.Precipitation;
        case 8:
            return lake.Evaporation;
        case 9:
            return lake.Runoff;
        case 10:
            return lake.GroundWaterInflow;
        case 11:
            return lake.GroundWaterOutflow;
        case 12:
            return lake.SurfaceWaterInflow;
        case 13:
            return lake.SurfaceWaterOutflow;
        case 14:
            return lake.WaterUse;
        case 15:
            return lake.ConnectedLakeInflow;
        case 16:
            return lake.Volume;
        case 17:
            return lake.SurfaceArea;
        case 18:
            return lake.StageChange;
        case 19:
            return lake.CumulativeStageChange;
        case 20:
            return lake.VolumeChange;
        case 21:
            return lake.PercentDiscrepancy;
        default:
            return kUnprinted;
    }
}

// Only the flux graphs, 7 (precipitation) through 15 (connected lake influx), are rates; stage,
// volume, area, the changes and the discrepancy (6 and 16–21) are not.
bool LakeGraphIsRate(int graph)
{
    return graph >= 7 && graph <= 15;
}

// Example: with no printed lengths and times 10 and 25, index 0 gives 10 and index 1 gives 15. A
// printed length of 0 or NaN also falls back to the difference. at() throws std::out_of_range for
// an index past the end.
double LakeStepLength(const std::vector<TLakesTime>& times, std::size_t index)
{
    const TLakesTime& t = times.at(index);
    if (std::isfinite(t.TimeStepLength) && t.TimeStepLength > 0) return t.TimeStepLength;
    return index == 0 ? t.Time : t.Time - times[index - 1].Time;
}

// The integer counts convert to double, and kUnprintedInt converts exactly to kUnprinted, so an
// unprinted count reads like any other unprinted value.
double LakeTimeGraphValue(const TLakesTime& time, int graph)
{
    switch (graph) {
        case 3:
            return time.ConnectedLakes;
        case 4:
            return time.DryLakeCells;
        case 5:
            return time.TotalLakeArea;
        default:
            return kUnprinted;
    }
}

namespace {

// Only NaN becomes an empty cell; every other value, kUnprinted included, is written in the
// general format.
std::string Num(double v)
{
    return std::isnan(v) ? std::string() : FloatToStrG15(v);
}

// Indexed by graph - 6, so entry k names graph k + 6, in the same order as LakeGraphValue's cases.
const char* const kValueNames[16] = {"Stage",        "Precipitation",
                                     "Evaporation",  "Runoff",
                                     "GW_Inflow",    "GW_Outflow",
                                     "SW_Inflow",    "SW_Outflow",
                                     "WaterUse",     "ConnectedLakeInflow",
                                     "Volume",       "SurfaceArea",
                                     "StageChange",  "CumulativeStageChange",
                                     "VolumeChange", "PercentDiscrepancy"};

}  // namespace

// Graph numbers outside 0–21 return an empty string. Values are written as read; rate graphs are
// not divided by the step length here.
std::string LakeExportText(const TLakeListing& listing, int graph)
{
    std::string out;
    auto line = [&](const std::string& text) {
        out += text;
        out += kLineEnd;
    };
    // One block per lake, separated by a blank line: "Lake n", the two-column header, then the
    // rows. A row read with only two columns has Area -1, which graphs 1 and 2 write as -1.
    if (graph >= 0 && graph <= 2) {
        static const char* const headers[3] = {"Volume\tStage", "Stage\tArea", "Volume\tArea"};
        bool firstLake = true;
        for (const TStageVolumeTable& table : listing.StageVolume) {
            if (!firstLake) line("");
            firstLake = false;
            line("Lake " + std::to_string(table.LakeNumber));
            line(headers[graph]);
            for (const TStageVolume& r : table.Rows) {
                // Graph 0 writes volume first and stage second, in the order of its header.
                if (graph == 0)
                    line(Num(r.Volume) + "\t" + Num(r.Stage));
                else if (graph == 1)
                    line(Num(r.Stage) + "\t" + Num(r.Area));
                else
                    line(Num(r.Volume) + "\t" + Num(r.Area));
            }
        }
    } else if (graph >= 3 && graph <= 5) {
        static const char* const headers[3] = {"Time\tConnected Lakes", "Time\tDry Lake Cells",
                                               "Time\tTotal Lake Area"};
        // Here a blank line separates the header from the rows, unlike the per-lake layouts.
        line(headers[graph - 3]);
        line("");
        for (const TLakesTime& t : listing.Times) line(Num(t.Time) + "\t" + Num(LakeTimeGraphValue(t, graph)));
    } else if (graph >= 6 && graph <= 21) {
        // Columns are named from the first time's lakes, and each later row writes its own lakes
        // in order, so columns line up only while every time lists the same lakes in the same
        // order. An empty listing gives the name line and a bare "Time" header.
        line(kValueNames[graph - 6]);
        std::string header = "Time";
        if (!listing.Times.empty())
            for (const TLakeData& lake : listing.Times.front().Lakes)
                header += "\tLake " + std::to_string(lake.LakeNumber);
        line(header);
        for (const TLakesTime& t : listing.Times) {
            std::string text = Num(t.Time);
            for (const TLakeData& lake : t.Lakes) text += "\t" + Num(LakeGraphValue(lake, graph));
            line(text);
        }
    }
    return out;
}

std::string PelixExportText(const std::vector<TPelixLakeTime>& times, int graph)
{
    std::string out;
    auto line = [&](const std::string& text) {
        out += text;
        out += kLineEnd;
    };
    // An out-of-range graph returns empty text before any header is written.
    if (graph < 0 || graph >= int(StrSetPelixStrings().size())) return out;
    std::string header = "Time";
    // Graph 0 gives one column per lake; each lake holds one volume per time, however many solutes
    // it has.
    if (graph == 0) {
        line(StrSetPelixStrings()[0]);
        if (!times.empty())
            for (const TPelixLakeData& lake : times.front().Lakes)
                header += "\tLake " + std::to_string(lake.LakeNumber);
        line(header);
        for (const TPelixLakeTime& t : times) {
            std::string text = Num(t.Time);
            for (const TPelixLakeData& lake : t.Lakes) text += "\t" + Num(lake.LakeVolume);
            line(text);
        }
        return out;
    }
    // Other graphs give one column per lake and solute, named from the first time: a lake 3 with
    // two solutes yields "Lake 3; Solute 1" and "Lake 3; Solute 2". The value written is solute
    // field graph - 1.
    if (!times.empty())
        for (const TPelixLakeData& lake : times.front().Lakes)
            for (std::size_t s = 0; s < lake.Solutes.size(); ++s)
                header += "\tLake " + std::to_string(lake.LakeNumber) + "; Solute " + std::to_string(s + 1);
    line(header);
    for (const TPelixLakeTime& t : times) {
        std::string text = Num(t.Time);
        for (const TPelixLakeData& lake : t.Lakes)
            for (const TPelixLakeSoluteData& s : lake.Solutes) text += "\t" + Num(s.Values[graph - 1]);
        line(text);
    }
    return out;
}

std::string GageExportText(const TGageFile& gage)
{
    // Each row has exactly one cell per header name: short value vectors are padded with empty
    // cells and values past the last name are dropped.
    std::string out = "Time";
    for (const std::string& name : gage.Names) out += "\t" + name;
    out += kLineEnd;
    auto row = [&](double time, const std::vector<double>& values) {
        out += Num(time);
        for (std::size_t c = 0; c < gage.Names.size(); ++c)
            out += "\t" + (c < values.size() ? Num(values[c]) : std::string());
        out += kLineEnd;
    };
    for (const TGageLakeTime& t : gage.Times) {
        // The time's own line; a profile's depth rows follow (its first one
        // is the time's line itself when that line holds a depth).
        const bool firstIsLine =
            gage.Profile && !t.Depths.empty() && gage.DepthColumn >= 0 &&
            t.Values.size() > std::size_t(gage.DepthColumn) &&
            t.Values[std::size_t(gage.DepthColumn)] == t.Depths.front()[std::size_t(gage.DepthColumn)];
        // Example: a line at depth 0.5 followed by depth rows at 0.5 and 1.0 exports 0.5 once and
        // then 1.0. Without a depth column, or without rows, every depth row follows the line.
        row(t.Time, t.Values);
        for (std::size_t r = firstIsLine ? 1 : 0; r < t.Depths.size(); ++r) row(t.Time, t.Depths[r]);
    }
    return out;
}

}  // namespace quillon

namespace quillon {

// Entries come in order: all time series, then all AtDepth, then all Profile. Example: with
// DepthColumn 0 and three names, columns 1 and 2 each get an AtDepth entry and then a Profile
// entry. A non-profile gage gets one time series per name.
std::vector<TGageGraph> GageGraphTypes(const TGageFile& gage)
{
    std::vector<TGageGraph> graphs;
    // A profile gage lists time series only if some time line holds a non-NaN value; a non-profile
    // gage always lists them.
    bool timeAlone = gage.Profile;  // time lines carry no values of their own
    for (const TGageLakeTime& t : gage.Times)
        for (double v : t.Values)
            if (!std::isnan(v)) timeAlone = false;
    if (!timeAlone)
        for (std::size_t c = 0; c < gage.Names.size(); ++c)
            graphs.push_back({TGageGraph::TimeSeries, int(c), gage.Names[c] + " vs. Time"});
    // Only columns after the depth column get depth graphs; the depth column and any columns
    // before it do not.
    if (gage.Profile && gage.DepthColumn >= 0) {
        for (std::size_t c = std::size_t(gage.DepthColumn) + 1; c < gage.Names.size(); ++c)
            graphs.push_back({TGageGraph::AtDepth, int(c), gage.Names[c] + " at Depth vs. Time"});
        for (std::size_t c = std::size_t(gage.DepthColumn) + 1; c < gage.Names.size(); ++c)
            graphs.push_back({TGageGraph::Profile, int(c), gage.Names[c] + " vs. Depth"});
    }
    return graphs;
}

namespace {

// The depths of one time's rows, ascending.
std::vector<double> RowDepths(const TGageFile& gage, const TGageLakeTime& t)
{
    // Requires DepthColumn >= 0 and every depth row long enough to hold it; rows whose depth is
    // NaN are left out.
    std::vector<double> depths;
    for (const auto& row : t.Depths) {
        const double d = row[std::size_t(gage.DepthColumn)];
        if (!std::isnan(d)) depths.push_back(d);
    }
    std::sort(depths.begin(), depths.end());
    return depths;
}

// Taken by value so nth_element does not reorder the caller's vector. An empty vector gives 0; an
// even count gives the upper middle value, e.g. {1, 2, 3, 4} gives 3.
double Median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
    return v[v.size() / 2];
}

}  // namespace

std::vector<double> GageDepths(const TGageFile& gage)
{
    std::vector<double> all;
    // A gage without a depth column has no levels.
    if (gage.DepthColumn < 0) return all;
    // The closest spacing of the rows within one time's profile.
    std::vector<double> spacings;
    for (const TGageLakeTime& t : gage.Times) {
        const std::vector<double> rows = RowDepths(gage, t);
        double closest = 0;
        // Equal neighbouring depths are skipped, so the closest spacing is always positive; a time
        // with fewer than two distinct depths adds no spacing.
        for (std::size_t i = 1; i < rows.size(); ++i)
            if (rows[i] > rows[i - 1] && (closest == 0 || rows[i] - rows[i - 1] < closest))
                closest = rows[i] - rows[i - 1];
        if (closest > 0) spacings.push_back(closest);
        all.insert(all.end(), rows.begin(), rows.end());
    }
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    // The rows of the times shift a little from time to time: depths closer
    // than half the spacing are one level, at the mean of its depths.
    const double merge = Median(spacings) / 2;
    std::vector<double> levels;
    std::size_t first = 0;
    // A group grows while depths stay within merge of the group's first depth, not of the previous
    // one, so no group spans merge or more. Example: spacing 1.0 gives merge 0.5, and depths 1.0,
    // 1.1, 2.0, 2.05 become levels 1.05 and 2.025. An empty input gives no levels.
    for (std::size_t i = 1; i <= all.size(); ++i)
        if (i == all.size() || all[i] - all[first] >= merge || merge <= 0) {
            double sum = 0;
            for (std::size_t k = first; k < i; ++k) sum += all[k];
            levels.push_back(sum / double(i - first));
            first = i;
        }
    return levels;
}

int GageDefaultDepth(const TGageFile& gage, const std::vector<double>& depths)
{
    // The shallowest level inside the profile at most times: its curve is
    // complete where it can be.
    int best = depths.empty() ? -1 : 0, bestCount = -1;
    // Each time with rows contributes the span from its shallowest to its deepest row.
    std::vector<std::pair<double, double>> spans;
    for (const TGageLakeTime& t : gage.Times) {
        const std::vector<double> rows = RowDepths(gage, t);
        if (!rows.empty()) spans.emplace_back(rows.front(), rows.back());
    }
    for (std::size_t i = 0; i < depths.size(); ++i) {
        int count = 0;
        for (const auto& [top, bottom] : spans) count += depths[i] >= top && depths[i] <= bottom ? 1 : 0;
        // The strict comparison keeps the first, and so the shallowest, level on ties; when no
        // time has rows every count is 0 and level 0 wins.
        if (count > bestCount) {
            best = int(i);
            bestCount = count;
        }
    }
    return best;
}

double GageValueAtDepth(const TGageFile& gage, const TGageLakeTime& time, int column, double depth)
{
    if (gage.DepthColumn < 0) return kMissing;
    const std::size_t dc = std::size_t(gage.DepthColumn), vc = std::size_t(column);
    const std::vector<double>* below = nullptr;  // nearest row at or above the depth
    const std::vector<double>* above = nullptr;
    // When the loop ends, `below` is the row of greatest depth less than `depth` and `above` the
    // row of least greater depth; rows with a NaN depth or too short to hold `column` are ignored.
    for (const auto& row : time.Depths) {
        const double d = row[dc];
        if (std::isnan(d) || vc >= row.size()) continue;
        // An exact depth match returns that row's value as it is, even NaN.
        if (d == depth) return row[vc];
        if (d < depth && (!below || d > (*below)[dc])) below = &row;
        if (d > depth && (!above || d < (*above)[dc])) above = &row;
    }
    // A depth shallower than every row or deeper than every row has no bracket and gives NaN.
    if (!below || !above) return kMissing;
    const double d0 = (*below)[dc], d1 = (*above)[dc];
    // Example: rows at depth 1 with value 10 and at depth 3 with value 20 give 15 at depth 2.
    return (*below)[vc] + ((*above)[vc] - (*below)[vc]) * (depth - d0) / (d1 - d0);
}

}  // namespace quillon
