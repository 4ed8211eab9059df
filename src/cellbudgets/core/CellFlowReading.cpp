/*
 * Lists the budget terms of a cell-by-cell budget file and gathers chosen cells' values per term
 * over the file's records, for either file format. ScanCellFlows and ReadCellFlows pull records
 * through a RecordSource: OldSource over the old-format library, or NewSource over an array
 * stream. The scan gives each term a data set of record numbers, and ReadCellFlows turns those
 * numbers back into the data sets each record feeds. Both count records from 0 and skip
 * "Flow-ja-face" records without counting them, so their numbers agree. TCellFlowFollower repeats
 * both steps on records appended after a stored TCellFlowPlace.
 */
#include "cellbudgets/core/CellFlowReading.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>
#include <tuple>

#include "arrays/ArrayStream.h"
#include "arrays/BudgetRecordPick.h"
#include "arrays/BudgetRecords.h"
#include "common/Errors.h"
#include "common/TextUtil.h"
#include "platform/core/Budget96.h"

namespace quillon {

namespace {

// The messages name the file and what is wrong with it; the reader's own
// reason follows an unreadable one.
std::string EmptyFile(const std::string& path)
{
    return "\"" + path + "\" is empty: it holds no budget.";
}
std::string Unreadable(const std::string& path)
{
    return "\"" + path + "\" cannot be read as a budget file of the chosen model.";
}

// Each derived face (the second name) is the first face read at the neighbouring cell, negated.
// NeighbourCell relies on the order column, row, layer of these three entries.
struct Face {
    const char* name;
    const char* opposite;
};
constexpr Face kFaces[3] = {{"Flow Right Face", "Flow Left Face"},
                            {"Flow Front Face", "Flow Back Face"},
                            {"Flow Lower Face", "Flow Upper Face"}};

// Trims first, so a label padded with blanks to its fixed width still matches.
bool IsFlowJaFace(std::string_view label)
{
    return EqualsNoCase(Trim(label), "FLOW-JA-FACE");
}

// One record after another, from either kind of file, with the values of
// chosen cells.
class RecordSource {
public:
    // ScanCellFlows and ReadCellFlows delete sources through the base pointer, so ~OldSource runs
    // and closes the old library.
    virtual ~RecordSource() = default;
    // IERR as the old-format library gives it: 0 a record, 1 the end.
    virtual int Next(std::string& label, double& time) = 0;
    // The current record's value at a 1-based cell, as a 4-byte real.
    virtual float Value(int col, int row, int layer) = 0;
    // Byte position and file size, as handed to the progress callback.
    virtual std::int64_t Position() const = 0;
    virtual std::int64_t Size() const = 0;
    // NewSource::Next never returns an error code, so NewSource keeps this empty default.
    virtual std::string ErrorText() const { return {}; }
};

class OldSource : public RecordSource {
public:
    // IERR of the open.
    int Open(const std::string& path, int& cols, int& rows, int& layers)
    {
        int ierr = 0;
        m_lib.OpenBudgetFile96(ierr, cols, rows, layers, path);
        return ierr;
    }
    ~OldSource() override { m_lib.CloseBudgetFile96(); }
    int Next(std::string& label, double& time) override
    {
        // Starts at -1, so a record for which the library sets no time reads as one without a time
        // (time < 0).
        float t = -1;
        int step = 0, period = 0, ierr = 0;
        // The label buffer is sized to 16 blanks before the library writes into it.
        label.assign(16, ' ');
        m_lib.ReadArray96(t, step, period, ierr, label);
        time = t;
        return ierr;
    }
    float Value(int col, int row, int layer) override
    {
        float v = 0;
        // The library takes layer, row, column, the reverse of this interface's order.
        m_lib.GetValue96(layer, row, col, v);
        return v;
    }
    std::int64_t Position() const override { return m_lib.Position(); }
    std::int64_t Size() const override { return m_lib.Size(); }
    std::string ErrorText() const override { return m_lib.ErrorText(); }

private:
    TBudgetFile96 m_lib;
};

class NewSource : public RecordSource {
public:
    // Precision is asked for only when the file has bytes; an empty file leaves m_double false and
    // Empty() true.
    NewSource(const std::string& path, const TBudgetPrecisionPrompt& precision) : m_stream(path)
    {
        m_double = m_stream.Size() > 0 && GetBudgetPrecision(m_stream, precision);
    }
    // A file whose precision is known, from `place` on.
    NewSource(const std::string& path, bool doublePrecision, const TCellFlowPlace& place)
        : m_stream(path), m_double(doublePrecision)
    {
        // The 8-byte reader and the picker take their grid from m_record, so the grid of the
        // record before the offset is restored here.
        m_record.ColCount = place.ColCount;
        m_record.RowCount = place.RowCount;
        m_record.LayerCount = place.LayerCount;
        // An offset past the end leaves the stream unmoved; ReadAppended compares the size itself
        // and returns before reading.
        if (place.Offset <= m_stream.Size()) m_stream.Seek(place.Offset);
    }
    bool Empty() const { return m_stream.Size() == 0; }
    bool DoublePrecision() const { return m_double; }
    // The place after the record just read.
    void Mark(TCellFlowPlace& place) const
    {
        // Stores the offset together with the grid the next record's read starts from; together
        // they let a new NewSource resume exactly here.
        place.Offset = m_stream.Position();
        place.ColCount = m_record.ColCount;
        place.RowCount = m_record.RowCount;
        place.LayerCount = m_record.LayerCount;
    }
    // The cells whose values Next picks (1-based col, row, layer).
    void SetCells(const std::vector<TCellFlowCell>& cells)
    {
        m_cells.clear();
        m_index.clear();
        for (const TCellFlowCell& c : cells) {
            // A cell asked for twice keeps its first slot, and 1-based input becomes 0-based here.
            // m_index maps (layer, row, column) to the same slot in m_cells and in m_pick's Inside
            // and Values.
            if (m_index.emplace(Key(c.Col, c.Row, c.Layer), m_cells.size()).second)
                m_cells.push_back({c.Layer - 1, c.Row - 1, c.Col - 1});
        }
        // From here Next reads only the chosen cells' values. Without SetCells, Next reads headers
        // only and every Value call throws.
        m_picking = true;
    }
    TBudgetRecord& Record() { return m_record; }
    int Next(std::string& label, double& time) override
    {
        // The grid the previous record left in m_record, or the one seeded before the first read.
        // The layer count may be negative, so its magnitude is passed.
        const int gc = m_record.ColCount, gr = m_record.RowCount, gl = std::abs(m_record.LayerCount);
        int eof;
        if (m_picking)
            eof = PickBudgetValues(m_stream, m_double ? 8 : 4, m_record, gc, gr, gl, m_cells, m_pick);
        else
            eof = m_double ? ReadDoublePrecisionBudget(m_stream, false, m_record, gc, gr, gl)
                           : ReadSinglePrecisionBudget(m_stream, false, m_record);
        // Any nonzero reader result becomes 1, the end code OldSource's library uses, so callers
        // test both formats alike.
        if (eof) return 1;
        label = m_record.Label;
        // Rounded to a 4-byte real, as OldSource's time is, so both formats give the same times.
        time = static_cast<float>(m_record.TotalTime);
        return 0;
    }
    float Value(int col, int row, int layer) override
    {
        auto it = m_index.find(Key(col, row, layer));
        // A value is returned only if SetCells listed the cell and the picker marked it inside
        // this record's array; any other cell throws.
        if (it != m_index.end() && m_pick.Inside[it->second]) return static_cast<float>(m_pick.Values[it->second]);
        throw ERangeError("Range check error: cell (column " + std::to_string(col) + ", row " + std::to_string(row) +
                          ", layer " + std::to_string(layer) + ") lies outside " + m_stream.Where() + ", which has " +
                          std::to_string(m_record.ColCount) + " columns, " + std::to_string(m_record.RowCount) +
                          " rows and " + std::to_string(std::abs(m_record.LayerCount)) + " layers");
    }
    std::int64_t Position() const override { return m_stream.Position(); }
    std::int64_t Size() const override { return m_stream.Size(); }

private:
    // Ordered layer, row, column, the same order m_cells stores.
    static std::tuple<int, int, int> Key(int col, int row, int layer) { return {layer, row, col}; }
    TArrayStream m_stream;
    std::map<std::tuple<int, int, int>, std::size_t> m_index;
    bool m_double = false;
    bool m_picking = false;
    TBudgetRecord m_record;
    std::vector<TBudgetCell> m_cells;
    TBudgetPick m_pick;
};

// Names compare case-insensitively. An unknown name gets a new, empty data set at the end, so data
// sets keep the order in which their terms first appear.
TCellFlowDataSet& DataSetNamed(std::vector<TCellFlowDataSet>& sets, const std::string& name)
{
    for (TCellFlowDataSet& d : sets)
        if (EqualsNoCase(d.Name, name)) return d;
    sets.push_back({name, {}});
    return sets.back();
}

// Lists record k under its term and, for a face, under the opposite face.
void ListRecord(std::vector<TCellFlowDataSet>& sets, const std::string& label, int k)
{
    // Example: k = 3 with label "FLOW RIGHT FACE" lists 3 under "Flow Right Face" and -4 under
    // "Flow Left Face". The + 1 keeps record 0's negated entry (-1) apart from 0.
    const std::string name = TrimCopy(TitleCaseLabel(label));
    DataSetNamed(sets, name).Records.Add(k);
    const std::string opposite = OppositeFace(name);
    if (!opposite.empty()) DataSetNamed(sets, opposite).Records.Add(-(k + 1));
}

// The cells to pick: those asked for and the neighbours of derived faces.
std::vector<TCellFlowCell> NeededCells(const std::vector<TCellFlowCell>& cells)
{
    // Example: cell (column 1, row 2, layer 1) adds (1, 1, 1) for the back face. Its left and
    // upper neighbours have a 0 index and are dropped. Duplicates are kept here and removed by
    // SetCells.
    std::vector<TCellFlowCell> needed = cells;
    for (const TCellFlowCell& c : cells)
        for (const Face& f : kFaces) {
            TCellFlowCell n = c;
            NeighbourCell(f.opposite, n.Col, n.Row, n.Layer);
            if (n.Col >= 1 && n.Row >= 1 && n.Layer >= 1) needed.push_back(n);
        }
    return needed;
}

// Adds the current record's values at `cells` to data set `d` (negated: the
// opposite face, taken at the neighbouring cell).
void AddRecordPoints(RecordSource& source, const TCellFlowDataSet& dataSet, std::size_t d, bool negated,
                     const std::vector<TCellFlowCell>& cells, double time, TCellFlowRead& read)
{
    for (std::size_t c = 0; c < cells.size(); ++c) {
        double y;
        if (!negated) {
            y = source.Value(cells[c].Col, cells[c].Row, cells[c].Layer);
        } else {
            TCellFlowCell n = cells[c];
            // dataSet.Name is the derived face, so NeighbourCell moves to the cell whose first
            // face it mirrors. A neighbour beyond the grid's low edge gives 0.
            NeighbourCell(dataSet.Name, n.Col, n.Row, n.Layer);
            y = (n.Col < 1 || n.Row < 1 || n.Layer < 1) ? 0.0 : -source.Value(n.Col, n.Row, n.Layer);
        }
        TCellFlowPoints& p = read.Points[d][c];
        // A record without a time plots at its position among this cell's points (1, 2, 3...). The
        // axis title follows the last point added.
        if (time >= 0) {
            p.X.push_back(time);
            read.BottomAxisTitle = "Time";
        } else {
            p.X.push_back(static_cast<double>(p.X.size() + 1));
            read.BottomAxisTitle = "Stored Time Step";
        }
        p.Y.push_back(y);
    }
}

}  // namespace

std::string TitleCaseLabel(std::string_view label)
{
    std::string out(label);
    // Tests the preceding character of the unchanged input, so each word keeps its first character
    // as given. Example: "FLOW-JA-FACE" becomes "Flow-ja-face".
    for (std::size_t i = 1; i < out.size(); ++i)
        if (label[i - 1] != ' ') out[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(out[i])));
    return out;
}

std::string OppositeFace(std::string_view name)
{
    for (const Face& f : kFaces)
        if (EqualsNoCase(name, f.name)) return f.opposite;
    return {};
}

void NeighbourCell(std::string_view name, int& col, int& row, int& layer)
{
    // Any name other than the three derived faces leaves the cell unchanged.
    if (EqualsNoCase(name, kFaces[0].opposite))
        --col;
    else if (EqualsNoCase(name, kFaces[1].opposite))
        --row;
    else if (EqualsNoCase(name, kFaces[2].opposite))
        --layer;
}

void ScanCellFlows(const std::string& path, TCellBudgetFormat format, const TBudgetPrecisionPrompt& precision,
                   const TCellFlowProgress& progress, TCellFlowScan& scan)
{
    // Cleared first, so on any early return Ok stays false and nothing from an earlier scan
    // remains.
    scan = TCellFlowScan{};
    std::unique_ptr<RecordSource> source;
    if (format == TCellBudgetFormat::Old96) {
        auto old = std::make_unique<OldSource>();
        // The old library gives the grid when the file is opened; new-format dimensions are taken
        // from each record in the loop below.
        const int ierr = old->Open(path, scan.ColCount, scan.RowCount, scan.LayerCount);
        if (ierr != 0) {
            // Open errors beep. An empty file gets its own message and no library text.
            scan.Message = {ierr == TBudgetFile96::kEmpty ? EmptyFile(path) : Unreadable(path), true};
            if (ierr != TBudgetFile96::kEmpty && !old->ErrorText().empty())
                scan.Message.Text += "\n\n" + old->ErrorText();
            return;
        }
        source = std::move(old);
    } else {
        auto fresh = std::make_unique<NewSource>(path, precision);
        // An empty file has nothing to scan, and no precision to ask for.
        if (fresh->Empty()) {
            scan.Message = {EmptyFile(path), true};
            return;
        }
        source = std::move(fresh);
    }
    // Non-null only for the new format, which alone has a place, per-record dimensions, precision
    // and progress here.
    auto* fresh = dynamic_cast<NewSource*>(source.get());
    int k = 0;
    for (;;) {
        std::string label;
        double time;
        const int ierr = source->Next(label, time);
        if (fresh) {
            // Updated before the end test, so the dimensions are those the reader last left, even
            // when the loop ends.
            scan.ColCount = fresh->Record().ColCount;
            scan.RowCount = fresh->Record().RowCount;
            scan.LayerCount = fresh->Record().LayerCount;
            if (progress) progress(source->Position(), source->Size());
        }
        if (ierr == 1) break;
        if (ierr != 0) {
            // Errors met while reading records do not beep, unlike open errors.
            scan.Message = {ierr == TBudgetFile96::kEmpty ? EmptyFile(path) : Unreadable(path), false};
            if (ierr != TBudgetFile96::kEmpty && !source->ErrorText().empty())
                scan.Message.Text += "\n\n" + source->ErrorText();
            return;
        }
        // Marked before the "Flow-ja-face" test, so Place.Offset moves past such records while
        // Place.Records does not count them.
        if (fresh) fresh->Mark(scan.Place);
        if (IsFlowJaFace(label)) continue;
        ListRecord(scan.DataSets, label, k);
        // k counts the listed records; Place.Records stays 0 for a file that holds only skipped
        // records.
        scan.Place.Records = ++k;
    }
    if (fresh) scan.DoublePrecision = fresh->DoublePrecision();
    scan.Ok = true;
}

void ReadCellFlows(const std::string& path, TCellBudgetFormat format, const std::vector<TCellFlowDataSet>& dataSets,
                   const std::vector<TCellFlowCell>& cells, int gridCols, int gridRows, int gridLayers,
                   const TBudgetPrecisionPrompt& precision, const TCellFlowProgress& progress, TCellFlowRead& read)
{
    // Points are sized before the open, so even a failed old-format open leaves a [data set][cell]
    // grid of empty series.
    read = TCellFlowRead{};
    read.Points.assign(dataSets.size(), std::vector<TCellFlowPoints>(cells.size()));

    std::unique_ptr<RecordSource> source;
    NewSource* fresh = nullptr;
    if (format == TCellBudgetFormat::Old96) {
        auto old = std::make_unique<OldSource>();
        int cols, rows, layers;
        // An open error ends the update without a message.
        if (old->Open(path, cols, rows, layers) != 0) return;
        source = std::move(old);
    } else {
        auto made = std::make_unique<NewSource>(path, precision);
        // The caller's grid seeds the first read, because the 8-byte reader and the picker take
        // their grid from m_record.
        made->Record().ColCount = gridCols;
        made->Record().RowCount = gridRows;
        made->Record().LayerCount = gridLayers;
        made->SetCells(NeededCells(cells));
        // Marks the start, so Place is set even when no record is read.
        made->Mark(read.Place);
        fresh = made.get();
        source = std::move(made);
    }

    // Which data sets each record number feeds, and whether negated.
    std::vector<std::vector<std::pair<std::size_t, bool>>> byRecord;
    // Inverts the data sets' record lists. Example: entry 3 puts (d, false) at byRecord[3], and
    // entry -4 puts (d, true) there too.
    for (std::size_t d = 0; d < dataSets.size(); ++d)
        for (int entry : dataSets[d].Records.values()) {
            const bool negated = entry < 0;
            const std::size_t k = static_cast<std::size_t>(negated ? -(entry + 1) : entry);
            if (byRecord.size() <= k) byRecord.resize(k + 1);
            byRecord[k].emplace_back(d, negated);
        }

    double lastTime = -1.0;
    std::size_t k = 0;
    for (;;) {
        std::string label;
        double time = -1;
        const int ierr = source->Next(label, time);
        if (progress) progress(source->Position(), source->Size());
        // Skipped before counting, as ScanCellFlows does, so k here names the same record as the
        // scan's numbers.
        if (ierr == 0 && IsFlowJaFace(label)) {
            if (fresh) fresh->Mark(read.Place);
            continue;
        }
        // A record without a time takes the last time seen. Before any time is seen, lastTime is
        // -1 and AddRecordPoints plots by position.
        if (time >= 0)
            lastTime = time;
        else
            time = lastTime;
        if (ierr == 1) break;
        if (ierr != 0) {
            read.Message = {ierr == TBudgetFile96::kEmpty ? EmptyFile(path) : Unreadable(path), false};
            if (ierr != TBudgetFile96::kEmpty && !source->ErrorText().empty())
                read.Message.Text += "\n\n" + source->ErrorText();
            // Breaks rather than returns, so the points gathered so far stay in read.
            break;
        }
        // A record listed by no data set is still read but adds nothing.
        if (k < byRecord.size())
            for (const auto& [d, negated] : byRecord[k])
                AddRecordPoints(*source, dataSets[d], d, negated, cells, time, read);
        ++k;
        // Place moves only after a counted record has been read whole, so a follower started from
        // it continues with record k.
        if (fresh) {
            fresh->Mark(read.Place);
            read.Place.Records = static_cast<int>(k);
            read.Place.LastTime = lastTime;
        }
    }
}

TCellFlowFollower::TCellFlowFollower(std::string path, bool doublePrecision, std::vector<TCellFlowCell> cells,
                                     TCellFlowPlace place)
    : m_path(std::move(path)), m_double(doublePrecision), m_cells(std::move(cells)), m_place(place)
{
}

std::size_t TCellFlowFollower::ReadAppended(TCellFlowScan& scan, TCellFlowRead& read)
{
    // Opening at the stored place restores that place's grid for the next record's read.
    NewSource source(m_path, m_double, m_place);
    // Shorter than what was read: the follower of the file starts over.
    if (source.Size() < m_place.Offset) return 0;
    // Neighbours are picked as well, since face data sets created below may need negated values.
    source.SetCells(NeededCells(m_cells));
    std::size_t added = 0;
    while (source.Position() < source.Size()) {
        std::string label;
        double time = -1;
        try {
            // A break leaves m_place at the last whole record, so the next call reads the
            // unfinished record again from its start.
            if (source.Next(label, time) != 0) break;
        } catch (const EInOutError&) {
            break;  // cut short: the rest of the record is still being written
        } catch (const ERangeError&) {
            break;  // declares more data than the file holds yet
        }
        if (IsFlowJaFace(label)) {
            source.Mark(m_place);
            continue;
        }
        if (time >= 0)
            m_place.LastTime = time;
        else
            time = m_place.LastTime;
        // Same numbering as ScanCellFlows: ListRecord lists k, and for a face it also lists -(k +
        // 1) under the opposite face.
        const int k = m_place.Records;
        ListRecord(scan.DataSets, label, k);
        // Data sets that ListRecord just created get one empty series per cell, which keeps Points
        // [data set][cell] in step with scan.DataSets.
        read.Points.resize(scan.DataSets.size(), std::vector<TCellFlowPoints>(m_cells.size()));
        for (std::size_t d = 0; d < scan.DataSets.size(); ++d) {
            const std::vector<int>& records = scan.DataSets[d].Records.values();
            if (records.empty()) continue;
            // Only the entries ListRecord just appended can end a list with k or -(k + 1), so a
            // record's points go to its term and its opposite face at most. A range error raised
            // here is not caught.
            if (records.back() == k) AddRecordPoints(source, scan.DataSets[d], d, false, m_cells, time, read);
            if (records.back() == -(k + 1)) AddRecordPoints(source, scan.DataSets[d], d, true, m_cells, time, read);
        }
        // Advanced only after the whole record is handled.
        source.Mark(m_place);
        m_place.Records = k + 1;
        scan.ColCount = m_place.ColCount;
        scan.RowCount = m_place.RowCount;
        scan.LayerCount = m_place.LayerCount;
        ++added;
    }
    scan.Place = m_place;
    scan.DoublePrecision = m_double;
    scan.Ok = true;
    read.Place = m_place;
    return added;
}

}  // namespace quillon
