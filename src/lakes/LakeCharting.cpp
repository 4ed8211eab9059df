/*
 * Fills the lake window's chart from records already read. BuildLakeChart resets the chart and
 * then hands it to one builder per data source. Each builder sets the axis titles and adds line
 * series through a SeriesMaker, which gives every new series the next colour of kCycle. Unprinted
 * values become NaN, so they are drawn as gaps. The legend is shown only when the chart holds two
 * or more series.
 */
#include "lakes/LakeCharting.h"

#include <cmath>

#include "lakes/reading/LakeExport.h"

namespace quillon {

namespace {

// The cycle NextLakeColor walks. Its last entry, aqua, wraps back to black.
const QColor kCycle[] = {
    QColor(0, 0, 0),   QColor(0, 0, 255),   QColor(128, 128, 128), QColor(255, 0, 255), QColor(0, 128, 0),
    QColor(0, 255, 0), QColor(128, 0, 0),   QColor(0, 0, 128),     QColor(128, 128, 0), QColor(128, 0, 128),
    QColor(255, 0, 0), QColor(0, 128, 128), QColor(255, 255, 0),   QColor(0, 255, 255),
};

// A printed value as charted: unprinted values and the "no area" mark are gaps.
double Charted(double v)
{
    // kUnprinted and NaN both become NaN; any other value is charted as it is.
    if (std::isnan(v) || v == kUnprinted) return std::nan("");
    return v;
}

// One SeriesMaker is made per build, so colours start over for each chart. A series forced to
// black also moves the cycle to black, so the next ordinary series is blue.
class SeriesMaker {
public:
    explicit SeriesMaker(ChartModel& chart) : m_chart(chart) {}
    ChartSeries& make(const QString& title, bool black = false)
    {
        ChartSeries& s = m_chart.addSeries(SeriesKind::Line);
        s.title = title;
        m_color = black ? QColor(0, 0, 0) : NextLakeColor(m_color);
        s.color = m_color;
        s.penColor = m_color;
        s.areaColor = m_color;
        s.markerVisible = true;
        return s;
    }

private:
    ChartModel& m_chart;
    QColor m_color = QColor(0, 255, 255);  // aqua: the first series is black
};

QString LakeTitle(int n)
{
    return QStringLiteral("Lake %1").arg(n);
}

// Graphs 0–2 plot the stage/volume tables against volume or area. Graphs 3–5 give one black series
// over time for the whole listing. Graphs 6–21 give one series per lake over time. Any other
// left-axis title is the entry's text with " vs. Time" removed, in capitals.
void BuildAquilex(ChartModel& chart, const TLakeListing& listing, int graph, const QString& entry)
{
    ChartAxis& bottom = chart.bottomAxis();
    ChartAxis& left = chart.leftAxis();
    bottom.title =
        graph == 0 ? QStringLiteral("VOLUME") : (graph <= 2 ? QStringLiteral("AREA") : QStringLiteral("TIME"));
    if (graph == 0 || graph == 1 || graph == 6)
        left.title = QStringLiteral("STAGE");
    else if (graph == 2 || graph == 16)
        left.title = QStringLiteral("VOLUME");
    else
        left.title = QString(entry).remove(QStringLiteral(" vs. Time")).toUpper();
    SeriesMaker maker(chart);
    if (graph >= 0 && graph <= 2) {
        for (const TStageVolumeTable& table : listing.StageVolume) {
            ChartSeries& s = maker.make(LakeTitle(table.LakeNumber));
            for (const TStageVolume& r : table.Rows) {
                // An area of -1 becomes NaN. The y value is set to NaN too, so the point is a gap
                // on both axes.
                const double area = r.Area == -1 ? std::nan("") : r.Area;
                if (graph == 0)
                    s.addXY(r.Volume, r.Stage);
                else if (graph == 1)
                    s.addXY(area, std::isnan(area) ? area : r.Stage);  // no area: a gap
                else
                    s.addXY(area, std::isnan(area) ? area : r.Volume);
            }
        }
    } else if (graph >= 3 && graph <= 5) {
        static const char* const titles[3] = {"Connected Lakes", "Dry Lake Cells", "Total Lake Area"};
        // titles[graph - 3] is within range because this branch handles only graphs 3 to 5.
        ChartSeries& s = maker.make(QString::fromLatin1(titles[graph - 3]), true);
        for (const TLakesTime& t : listing.Times) s.addXY(t.Time, Charted(LakeTimeGraphValue(t, graph)));
    } else if (graph >= 6 && graph <= 21 && !listing.Times.empty()) {
        // The series are those of the lakes in the first time record; a lake that first appears
        // later gets no series.
        const TLakesTime& first = listing.Times.front();
        for (std::size_t l = 0; l < first.Lakes.size(); ++l) {
            const int number = first.Lakes[l].LakeNumber;
            ChartSeries& s = maker.make(LakeTitle(number));
            for (std::size_t i = 0; i < listing.Times.size(); ++i) {
                const TLakesTime& t = listing.Times[i];
                // The lake of the same number in this record.
                const TLakeData* lake = l < t.Lakes.size() && t.Lakes[l].LakeNumber == number ? &t.Lakes[l] : nullptr;
                for (std::size_t k = 0; !lake && k < t.Lakes.size(); ++k)
                    if (t.Lakes[k].LakeNumber == number) lake = &t.Lakes[k];
                // A record without this lake adds no point to the series, which is not the same as
                // adding a gap.
                if (!lake) continue;
                double v = Charted(LakeGraphValue(*lake, graph));
                if (LakeGraphIsRate(graph)) {
                    const double dt = LakeStepLength(listing.Times, i);
                    // Rate graphs divide the record's value by the length of its step.
                    v = dt != 0 ? v / dt : std::nan("");  // two records of one time: no rate
                }
                s.addXY(t.Time, v);
            }
        }
    }
}

// Graph 0 gives one volume series per lake. Any other graph g gives, for each lake and each solute
// of the first record, the solute's value g − 1 over time.
void BuildPelix(ChartModel& chart, const std::vector<TPelixLakeTime>& times, int graph, const QString& entry)
{
    chart.bottomAxis().title = QStringLiteral("TIME");
    chart.leftAxis().title = entry.toUpper();
    if (times.empty()) return;
    SeriesMaker maker(chart);
    for (const TPelixLakeData& lake : times.front().Lakes) {
        auto find = [&](const TPelixLakeTime& t) -> const TPelixLakeData* {
            for (const TPelixLakeData& l : t.Lakes)
                if (l.LakeNumber == lake.LakeNumber) return &l;
            return nullptr;
        };
        if (graph == 0) {
            ChartSeries& s = maker.make(LakeTitle(lake.LakeNumber));
            for (const TPelixLakeTime& t : times)
                if (const TPelixLakeData* l = find(t)) s.addXY(t.Time, l->LakeVolume);
            continue;
        }
        for (std::size_t m = 0; m < lake.Solutes.size(); ++m) {
            ChartSeries& s = maker.make(LakeTitle(lake.LakeNumber) + QStringLiteral("; Solute %1").arg(m + 1));
            for (const TPelixLakeTime& t : times)
                if (const TPelixLakeData* l = find(t); l && m < l->Solutes.size())
                    s.addXY(t.Time, l->Solutes[m].Values[graph - 1]);
        }
    }
}

void BuildGage(ChartModel& chart, const TGageFile& gage, int graph, const QString& entry, int pick, bool observations)
{
    const auto graphs = GageGraphTypes(gage);
    if (!gage.Identity.empty()) chart.addTitle(QString::fromStdString(gage.Identity));
    chart.bottomAxis().title = QStringLiteral("TIME");
    // The left title is the entry's text before its first "vs". Without a "vs", indexOf returns
    // -1, and left(-1) keeps the whole text.
    chart.leftAxis().title = entry.left(entry.indexOf(QStringLiteral("vs"))).trimmed().toUpper();
    // When the graph index is out of range, the titles are set but no series is made.
    if (graph < 0 || graph >= int(graphs.size())) return;
    const TGageGraph& g = graphs[std::size_t(graph)];
    SeriesMaker maker(chart);
    // Observation output: the series is the observation of that name.
    ChartSeries& s = maker.make(observations && std::size_t(g.column) < gage.Names.size()
                                    ? QString::fromStdString(gage.Names[std::size_t(g.column)])
                                    : QStringLiteral("Gage"));
    const std::size_t c = std::size_t(g.column);
    switch (g.kind) {
        case TGageGraph::TimeSeries:
            // A time whose row lacks the column gets NaN, which is drawn as a gap.
            for (const TGageLakeTime& t : gage.Times) s.addXY(t.Time, c < t.Values.size() ? t.Values[c] : std::nan(""));
            break;
        case TGageGraph::AtDepth: {
            const auto depths = GageDepths(gage);
            // When the chosen depth is out of range, the series is left empty.
            if (pick < 0 || pick >= int(depths.size())) break;
            const double depth = depths[std::size_t(pick)];
            chart.addTitle(QStringLiteral("Depth %1").arg(depth));
            for (const TGageLakeTime& t : gage.Times) s.addXY(t.Time, GageValueAtDepth(gage, t, g.column, depth));
            break;
        }
        case TGageGraph::Profile: {
            if (pick < 0 || pick >= int(gage.Times.size())) break;
            const TGageLakeTime& t = gage.Times[std::size_t(pick)];
            chart.addTitle(QStringLiteral("Time %1").arg(t.Time));
            // A profile plots one time step: x is the depth column and y the graph's column, one
            // point per depth row.
            chart.bottomAxis().title = QString::fromStdString(gage.Names[std::size_t(gage.DepthColumn)]).toUpper();
            for (const auto& row : t.Depths) s.addXY(row[std::size_t(gage.DepthColumn)], row[c]);
            break;
        }
    }
}

}  // namespace

// Matches colours by rgb(). For example, blue is followed by gray, and aqua is followed by black
// through the modulo. Any colour not in the cycle gives aqua, so the next call after it gives
// black.
QColor NextLakeColor(const QColor& color)
{
    const int n = int(std::size(kCycle));
    for (int i = 0; i < n; ++i)
        if (kCycle[i].rgb() == color.rgb()) return kCycle[(i + 1) % n];
    return QColor(0, 255, 255);
}

void BuildLakeChart(ChartModel& chart, const LakeChartData& data, const LakeChartRequest& request)
{
    ChartUpdate update(chart);
    chart.removeAllSeries();
    chart.clearTitle();
    chart.addTitle(request.fileTitle);
    // Both axes go back to automatic ranges on every rebuild.
    chart.bottomAxis().setAutomatic();
    chart.leftAxis().setAutomatic();
    switch (request.dataSource) {
        case lsAquilex:
            // When the records for the chosen source are null, the chart keeps only its file
            // title.
            if (data.listing) BuildAquilex(chart, *data.listing, request.graph, request.graphEntry);
            break;
        case lsPelix:
            if (data.pelix) BuildPelix(chart, *data.pelix, request.graph, request.graphEntry);
            break;
        case lsGage:
            if (data.gage) BuildGage(chart, *data.gage, request.graph, request.graphEntry, request.pick, false);
            break;
        case lsObsCsv:
            if (data.gage) BuildGage(chart, *data.gage, request.graph, request.graphEntry, request.pick, true);
            break;
    }
    // The legend is hidden when there is only one series or none.
    chart.legend().visible = chart.seriesCount() >= 2;
}

}  // namespace quillon
