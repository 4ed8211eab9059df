/*
 * Whole-file reads for each hydrograph kind fill THydroData. Each read creates one series per
 * place (and variable) with the table's title lines, then adds points per record. Binary array
 * reads take only the wanted cells' values from each record, and both binary and formatted head
 * reads leave the table rows to FinishPointTable. The observation, Velda, Kelvo, Qx6 and
 * time-table reads pass callbacks to their file readers and write a table line per record as they
 * go. Where a file reader reports a cancel, it becomes ECancelled. The append readers also use the
 * cell, formatted and Qx6 helpers.
 */
#include "hydrographs/reading/HydrographExtract.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "arrays/ArrayStream.h"
#include "arrays/FormattedArrays.h"
#include "arrays/HeadArrays.h"
#include "arrays/KelvoData.h"
#include "arrays/Qx6ObsOutputFile.h"
#include "arrays/TimeTable.h"
#include "common/Errors.h"
#include "common/NumberText.h"

namespace quillon {

std::string TableNumber(double value, int realSize)
{
    // realSize 0 is used for values read from text; the text comes with '.', which is swapped for
    // the program's separator, so "1.5" becomes "1,5" when the separator is ','.
    std::string text = StoredNumberText(value, realSize);
    const char separator = DecimalSeparator();
    if (separator != '.') std::replace(text.begin(), text.end(), '.', separator);
    return text;
}

std::string CellTitle(const std::string& column, const std::string& row, const std::string& layer)
{
    return "(" + column + "," + row + "," + layer + ")";
}

double SecondsPerUnit(int unitIndex)
{
    // Seconds, minutes, hours, days, weeks, twelfth-years and years of 365.25 days. Any index
    // outside 0 to 6 gives 1, so times stay in seconds.
    static constexpr double kSeconds[] = {1, 60, 3600, 86400, 604800, 2629800, 31557600};
    return unitIndex >= 0 && unitIndex < 7 ? kSeconds[unitIndex] : 1;
}

void StartCellSeries(THydroData& data, const std::vector<std::string>& titles)
{
    std::string names = "Time";
    for (std::size_t i = 0; i < titles.size(); ++i) {
        // The colour index equals the series' position, so series added after existing ones
        // continue the colour sequence.
        data.Series.push_back(THydroSeries{titles[i], static_cast<int>(data.Series.size()), {}, {}});
        names += "\t" + titles[i];
    }
    // Two title lines: a caption line, then "Time" and the cell titles.
    data.Table.push_back("\t(Column,Row,Layer)");
    data.Table.push_back(std::move(names));
}

void FinishPointTable(THydroData& data)
{
    if (data.Series.empty()) return;
    const THydroSeries& first = data.Series.front();
    // Writes one line per point of the first series, matched to the other series by index, not by
    // time; shorter series get " ".
    for (std::size_t r = 0; r < first.X.size(); ++r) {
        std::string line = TableNumber(first.X[r], data.TimeRealSize);
        for (const THydroSeries& s : data.Series)
            line += "\t" + (r < s.Y.size() ? TableNumber(s.Y[r], data.RealSize) : " ");
        data.Table.push_back(std::move(line));
    }
}

void PickRecordPoints(TArrayStream& stream, const TArrayRecordHeader& h, const std::vector<THydroCell>& cells,
                      THydroData& data, bool outsideIsError)
{
    std::vector<TArrayCell> wanted;
    std::vector<std::size_t> owners;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const THydroCell& c = cells[i];
        // A positive FirstNode marks an unstructured record: the cell's column is a node number,
        // kept when it lies between FirstNode and h.RowCount. Its offset from FirstNode is the
        // index in the record, so FirstNode 101 and column 105 give index 4.
        if (h.FirstNode > 0) {
            // Unstructured: the column is the node number.
            if (c.Column >= h.FirstNode && c.Column <= h.RowCount) {
                wanted.push_back({0, c.Column - h.FirstNode});
                owners.push_back(i);
            }
            continue;
        }
        int row;
        // With a negative layer the record's rows stand for layers, so the cell's layer picks the
        // row. Otherwise only cells of the record's layer are taken, by their row.
        if (h.Layer < 0)
            row = c.Layer - 1;
        else if (c.Layer == h.Layer)
            row = c.Row - 1;
        else
            continue;
        // When out-of-grid cells are not errors, cells beyond the columns, or beyond the rows of a
        // one-layer record, are dropped. Otherwise they go on to PickArrayValues.
        if (!outsideIsError && (c.Column > h.ColCount || (h.Layer >= 0 && c.Row > h.RowCount))) continue;
        wanted.push_back({row, c.Column - 1});
        owners.push_back(i);
    }
    // Even with nothing wanted, the values must be skipped so the stream lands on the next header.
    if (wanted.empty()) {
        SkipArrayValues(stream, h);
        return;
    }
    std::vector<double> picked;
    PickArrayValues(stream, h, wanted, picked);
    // owners maps picked value k back to its cell. Series index i must be cell i's series, as
    // StartCellSeries creates them in cell order.
    for (std::size_t k = 0; k < wanted.size(); ++k) {
        THydroSeries& s = data.Series[owners[k]];
        s.X.push_back(h.TotalTime);
        s.Y.push_back(picked[k]);
    }
}

namespace {

// Goes through the records of a binary array file, reading only the headers
// and the values of the wanted cells.
void PickRecords(TArrayStream& stream, const TArrayFileLayout& layout, const std::vector<THydroCell>& cells,
                 THydroData& data, const Feedback* feedback, bool outsideIsError)
{
    // Progress is reported as byte position out of file size.
    FeedbackThrottle throttle(feedback);
    TArrayRecordHeader h;
    while (!stream.AtEnd()) {
        throttle.step(stream.Position(), stream.Size());
        ReadArrayHeader(stream, layout, h);
        PickRecordPoints(stream, h, cells, data, outsideIsError);
    }
}

}  // namespace

namespace {

// A text file (a listing, a formatted array) through a binary kind.
void RefuseText(TArrayStream& stream)
{
    // A text file given as a binary kind is refused with I/O error code 100 before any layout
    // detection.
    if (LooksLikeText(stream))
        throw EInOutError(
            "\"" + stream.FileName() + "\" is not a binary head, drawdown or concentration file: it holds text.", 100);
}

}  // namespace

void ExtractBinaryHeads(const std::string& path, const std::vector<THydroCell>& cells, THydroData& data,
                        const Feedback* feedback)
{
    TArrayStream stream(path);
    RefuseText(stream);
    const TArrayFileLayout layout = DetectArrayFileLayout(stream, false);
    // Head files keep their times at the same real size as their values.
    data.RealSize = data.TimeRealSize = layout.RealSize;
    PickRecords(stream, layout, cells, data, feedback, true);
}

void ExtractConcentrations(const std::string& path, const std::vector<THydroCell>& cells, THydroData& data,
                           const Feedback* feedback)
{
    TArrayStream stream(path);
    RefuseText(stream);
    const TArrayFileLayout layout = DetectArrayFileLayout(stream, true);
    data.RealSize = layout.RealSize;
    data.TimeRealSize = 4;  // concentration files keep their times as 4-byte reals
    PickRecords(stream, layout, cells, data, feedback, false);
}

void AddFormattedRecordPoints(const TFormattedArrayHeader& h, const TAquilexDoubleArray& values,
                              const std::vector<THydroCell>& cells, THydroData& data)
{
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const THydroCell& c = cells[i];
        double v;
        // Uses the same selection as PickRecordPoints but with no node or bounds tests; the cell's
        // 1-based place is indexed directly into values.
        if (h.Layer < 0)
            v = values.At(c.Layer - 1, c.Column - 1);
        else if (c.Layer == h.Layer)
            v = values.At(c.Row - 1, c.Column - 1);
        else
            continue;
        data.Series[i].X.push_back(h.TotalTime);
        data.Series[i].Y.push_back(v);
    }
}

bool ExtractFormattedHeads(const std::string& path, const std::vector<THydroCell>& cells, THydroData& data,
                           const Feedback* feedback)
{
    {
        // The scope closes the binary stream before the file is opened again as text. An empty
        // file passes this test and then reads as end of file.
        TArrayStream stream(path);
        if (stream.Size() > 0 && !LooksLikeText(stream))
            throw EInOutError("\"" + path + "\" is not a formatted (text) array file.", 100);
    }
    TFormattedArrayReader reader(path);
    TFormattedArrayHeader h;
    TAquilexDoubleArray values;
    for (;;) {
        switch (reader.ReadRecord(h, values, feedback)) {
            case TFormattedRecord::EndOfFile:
                return true;
            case TFormattedRecord::NotHeadOrDrawdown:
                // Returns false on an array that is not heads or drawdown; points added before it
                // stay in data.
                return false;
            case TFormattedRecord::Read:
                break;
        }
        AddFormattedRecordPoints(h, values, cells, data);
    }
}

bool ExtractMt3dObservations(const std::string& path, THydroData& data, const Feedback* feedback,
                             const std::function<void(const std::vector<TObservationCell>&)>& cells)
{
    TCellObservations result;
    TCellObservationSink sink;
    // The caller sees the file's cells first, then one "(column,row,layer)" series is created per
    // cell.
    sink.header = [&](const TCellObservations& h) {
        if (cells) cells(h.Cells);
        std::vector<std::string> titles;
        for (const TObservationCell& c : h.Cells)
            titles.push_back(CellTitle(std::to_string(c.Column), std::to_string(c.Row), std::to_string(c.Layer)));
        StartCellSeries(data, titles);
    };
    sink.record = [&](const TObservationRecord& r) {
        // Record tables use realSize 0; values beyond the series count go into neither the series
        // nor the line.
        std::string line = TableNumber(r.Time);
        for (std::size_t i = 0; i < r.Values.size() && i < data.Series.size(); ++i) {
            data.Series[i].X.push_back(r.Time);
            data.Series[i].Y.push_back(r.Values[i]);
            line += "\t" + TableNumber(r.Values[i]);
        }
        data.Table.push_back(std::move(line));
    };
    ReadMt3dObservationFile(path, result, feedback, sink);
    if (result.Cancelled) throw ECancelled();
    // A file the reader reports as empty returns false even without an error.
    return !result.Empty;
}

void ExtractTransixObservations(const std::string& path, THydroData& data, const Feedback* feedback,
                                const std::function<void(const std::vector<TObservationCell>&)>& cells)
{
    TCellObservations result;
    TCellObservationSink sink;
    sink.header = [&](const TCellObservations& h) {
        if (cells) cells(h.Cells);
        std::string names = "Time";
        for (std::size_t i = 0; i < h.Cells.size(); ++i) {
            const TObservationCell& c = h.Cells[i];
            const std::string title =
                CellTitle(std::to_string(c.Column), std::to_string(c.Row), std::to_string(c.Layer));
            // Head and concentration of one place share its colour.
            data.Series.push_back(THydroSeries{title, static_cast<int>(i), {}, {}});
            // Two series per place, head then concentration, so record value j lands in series j
            // and the values are taken as pairs by place.
            data.Series.push_back(THydroSeries{title, static_cast<int>(i), {}, {}});
            // Two header fields per place, matching the two value columns it gets.
            names += "\tH & C AT\t" + title;
        }
        data.Table.push_back("\tHead and Concentration at (Column,Row,Layer)");
        data.Table.push_back(std::move(names));
    };
    sink.record = [&](const TObservationRecord& r) {
        std::string line = TableNumber(r.Time);
        for (std::size_t i = 0; i < r.Values.size() && i < data.Series.size(); ++i) {
            data.Series[i].X.push_back(r.Time);
            data.Series[i].Y.push_back(r.Values[i]);
            line += "\t" + TableNumber(r.Values[i]);
        }
        data.Table.push_back(std::move(line));
    };
    ReadTransixObservationFile(path, result, feedback, sink);
    // Unlike the MT3DMS read, returns nothing, so an empty file raises no signal here.
    if (result.Cancelled) throw ECancelled();
}

bool ExtractVelda(int kind, const std::string& path, const TVeldaReadOptions& options, THydroData& data,
                  const Feedback* feedback, const std::function<std::vector<double>(const TVeldaObservations&)>& header)
{
    TVeldaObservations result;
    std::size_t variables = 0;
    int pressure = -1, equivalent = -1;
    std::vector<double> elevations;
    std::vector<int> firstNodes;
    std::vector<std::size_t> recordsOfBlock;
    TVeldaSink sink;
    sink.header = [&](const TVeldaObservations& h) {
        variables = h.Variables.size();
        pressure = h.PressureIndex;
        equivalent = h.EquivalentHeadIndex;
        // The caller's elevations are padded with 0, or cut, to one per node so they can be
        // indexed by node below.
        elevations = header ? header(h) : std::vector<double>();
        elevations.resize(h.Nodes.size(), 0.0);
        for (const TVeldaBlock& b : h.Blocks) firstNodes.push_back(b.FirstNode);
        recordsOfBlock.assign(h.Blocks.size(), 0);
        // The wording and spacing of the first two titles depend on the kind.
        std::string titles =
            kind == hkVelda0997 ? " TIME STEP\tTIME(" + options.unit + ")" : " Time Step\tTime (" + options.unit + ")";
        for (std::size_t n = 0; n < h.Nodes.size(); ++n)
            for (std::size_t v = 0; v < variables; ++v) {
                // Series are ordered node first, then variable: node n, variable v is series
                // n*variables+v, titled with the node's name.
                data.Series.push_back(THydroSeries{h.Nodes[n], static_cast<int>(data.Series.size()), {}, {}});
                titles += "\t" + h.Variables[v] + " Node " + h.Nodes[n];
            }
        data.Table.push_back(std::move(titles));
        if (kind == hkVelda21 && !h.Coordinates.empty()) {
            // Each coordinate line holds one value per series column, blank for nodes beyond the
            // coordinates; the leading " X \t " fills the time step and time columns.
            auto coordinateLine = [&](const char* name, double TVeldaCoord::*member) {
                std::string line = std::string(" ") + name + " \t ";
                for (std::size_t n = 0; n < h.Nodes.size(); ++n)
                    for (std::size_t v = 0; v < variables; ++v)
                        line += "\t" + (n < h.Coordinates.size() ? TableNumber(h.Coordinates[n].*member) : "");
                data.Table.push_back(std::move(line));
            };
            coordinateLine("X", &TVeldaCoord::X);
            coordinateLine("Y", &TVeldaCoord::Y);
            // A Z line is written only when the first coordinate is 3D.
            if (h.Coordinates.front().Is3D) coordinateLine("Z", &TVeldaCoord::Z);
        }
    };
    std::size_t firstRecordLine = 0;  // after the title and coordinate lines
    sink.record = [&](int block, const TVeldaRecord& r) {
        // 0 marks "not yet set"; the table already holds the titles line, so the real value is
        // never 0.
        if (firstRecordLine == 0) firstRecordLine = data.Table.size();
        // Converts seconds to the chosen unit: with 86400 seconds per unit, 172800 s becomes 2.
        const double time = r.Time / options.secondsPerUnit;
        const std::size_t firstSeries =
            static_cast<std::size_t>(firstNodes[static_cast<std::size_t>(block)]) * variables;
        std::string line;
        for (std::size_t j = 0; j < r.Values.size(); ++j) {
            const std::size_t node = (firstSeries + j) / variables;
            const std::size_t v = j % variables;
            double value = r.Values[j];
            // The equivalent-head variable is replaced by the same node's pressure over density
            // and gravity plus elevation. Pressure 98100, density 1000, gravity 9.81 and elevation
            // 5 give 15.
            if (static_cast<int>(v) == equivalent && pressure >= 0) {
                const double p = r.Values[j - v + static_cast<std::size_t>(pressure)];
                value = p / options.density / options.gravity + elevations[node];
            }
            THydroSeries& s = data.Series[firstSeries + j];
            s.X.push_back(time);
            s.Y.push_back(value);
            line += "\t" + TableNumber(value);
        }
        // The n-th record line of every later block extends the n-th line of the first.
        std::size_t& n = recordsOfBlock[static_cast<std::size_t>(block)];
        const std::size_t at = firstRecordLine + n++;
        // A later block extends the first block's line for the same record number. With no such
        // line it starts its own line, as block 0 always does.
        if (block > 0 && at < data.Table.size())
            data.Table[at] += line;
        else
            data.Table.push_back(r.TimeStep + "\t" + TableNumber(time) + line);
    };
    switch (kind) {
        case hkVelda0997:
            ReadVeldaListingFile(path, result, feedback, sink);
            break;
        case hkVelda2D3D:
            ReadVeldaObservationFile(path, result, feedback, sink);
            break;
        // hkVelda21 and any other kind read the 2.1/2.2/3.0 file form.
        default:
            ReadVelda21ObservationFile(path, result, feedback, sink);
            break;
    }
    if (result.Cancelled) throw ECancelled();
    return result.Found;
}

void ExtractKelvo(const std::string& path, THydroData& data, std::vector<std::string>& labels)
{
    TKelvoData kelvo;
    kelvo.ReadKelvoFile(path);
    labels.clear();
    // The Kelvo table is in long form: one line per label and time, with every label sharing the
    // same times.
    data.Table.push_back("Observation Name\tTime\tValue");
    for (int i = 0; i < kelvo.LabelCount(); ++i) {
        labels.push_back(kelvo.Labels(i));
        // The colour index is the label's index.
        THydroSeries s{kelvo.Labels(i), i, {}, {}};
        s.X.reserve(static_cast<std::size_t>(kelvo.TimeCount()));
        s.Y.reserve(static_cast<std::size_t>(kelvo.TimeCount()));
        for (int k = 0; k < kelvo.TimeCount(); ++k) {
            s.X.push_back(kelvo.Times(k));
            s.Y.push_back(kelvo.Values(i, k));
            data.Table.push_back(kelvo.Labels(i) + "\t" + TableNumber(kelvo.Times(k)) + "\t" +
                                 TableNumber(kelvo.Values(i, k)));
        }
        data.Series.push_back(std::move(s));
    }
}

void StartQx6Series(THydroData& data, const std::vector<std::string>& names)
{
    std::string titles = "Time";
    for (const std::string& name : names) {
        data.Series.push_back(THydroSeries{name, static_cast<int>(data.Series.size()), {}, {}});
        titles += "\t" + name;
    }
    data.Table.push_back(std::move(titles));
}

void AddQx6TimeStep(THydroData& data, double time, const TDoubleArray& values)
{
    // Each step must bring one value per series, so StartQx6Series must have run first with the
    // file's names.
    QUILLON_CHECK(values.size() == data.Series.size());
    std::string line = TableNumber(time);
    for (std::size_t i = 0; i < values.size(); ++i) {
        data.Series[i].X.push_back(time);
        data.Series[i].Y.push_back(values[i]);
        line += "\t" + TableNumber(values[i]);
    }
    data.Table.push_back(std::move(line));
}

void ExtractQx6(const std::string& path, THydroData& data, const Feedback* feedback,
                const std::function<void(const std::vector<std::string>&)>& names)
{
    // Whether to read the file as binary or text is decided from the file itself before it is
    // opened.
    TQx6ObsOutputFile file(path, Qx6OutputIsBinary(path));
    std::vector<std::string> list;
    for (int i = 0; i < file.ObservationCount(); ++i) list.push_back(file.ObservationNames(i));
    StartQx6Series(data, list);
    if (names) names(list);
    FeedbackThrottle throttle(feedback);
    double time;
    TDoubleArray values;
    std::int64_t steps = 0;
    while (file.ReadNextTimeStep(time, values)) {
        // Progress counts steps, with 0 given as the total because it is not known in advance.
        throttle.step(++steps, 0);
        AddQx6TimeStep(data, time, values);
    }
}

void ExtractTimeTable(const std::string& path, THydroData& data, const Feedback* feedback,
                      const std::function<void(const std::vector<std::string>&)>& names)
{
    TTimeTableHeader h;
    std::vector<std::string> titles;
    // Series by (place id, column); without a place column the id is 0.
    std::map<std::pair<long long, int>, std::size_t> index;
    auto header = [&](const TTimeTableHeader& found) {
        h = found;
        std::string line;
        // The title line repeats every column name of the file, including the time and place
        // columns.
        for (std::size_t i = 0; i < h.Names.size(); ++i) line += (i ? "\t" : "") + h.Names[i];
        data.Table.push_back(std::move(line));
        // With a place column no series are made here; they come per (id, column) as rows arrive.
        if (h.IdColumn >= 0) return;
        for (std::size_t i = 0; i < h.Names.size(); ++i) {
            if (static_cast<int>(i) == h.TimeColumn) continue;
            index[{0, static_cast<int>(i)}] = data.Series.size();
            data.Series.push_back(THydroSeries{h.Names[i], static_cast<int>(data.Series.size()), {}, {}});
            titles.push_back(h.Names[i]);
        }
        if (names) names(titles);
    };
    auto row = [&](const std::vector<double>& values) {
        const double time = values[static_cast<std::size_t>(h.TimeColumn)];
        // The id is rounded to the nearest integer, so 3.0000001 and 3 share a series.
        const long long id = h.IdColumn >= 0 ? std::llround(values[static_cast<std::size_t>(h.IdColumn)]) : 0;
        std::string line;
        for (std::size_t i = 0; i < values.size(); ++i) {
            line += (i ? "\t" : "") + TableNumber(values[i]);
            if (static_cast<int>(i) == h.TimeColumn || static_cast<int>(i) == h.IdColumn) continue;
            // The first time an (id, column) pair is seen with a place column, a series titled
            // name, place-column name and id is created, such as "Head Well 7".
            auto [it, fresh] = index.try_emplace({id, static_cast<int>(i)}, data.Series.size());
            if (fresh) {
                const std::string title =
                    h.Names[i] + " " + h.Names[static_cast<std::size_t>(h.IdColumn)] + " " + std::to_string(id);
                data.Series.push_back(THydroSeries{title, static_cast<int>(data.Series.size()), {}, {}});
                titles.push_back(title);
            }
            THydroSeries& s = data.Series[it->second];
            s.X.push_back(time);
            s.Y.push_back(values[i]);
        }
        // The table line keeps every column in file order, time and id included.
        data.Table.push_back(std::move(line));
    };
    // With a place column the series come as the ids do: their titles are
    // handed over once, when the read ends (also by an error or a cancel),
    // not again for every new id.
    auto handOver = [&] {
        if (h.IdColumn >= 0 && names && !titles.empty()) names(titles);
    };
    try {
        ReadTimeTable(path, header, row, feedback);
    } catch (...) {
        handOver();
        throw;
    }
    handOver();
}

}  // namespace quillon
