/*
 * Converts cell-by-cell budget files into text files, one output per checked term, holding either
 * every cell of each record or a table of chosen cells over time. ScanBudgetTerms first reads each
 * file's record headers to list its terms and grid. ConvertBudgetFiles then takes that per-file
 * result with the user's choices and hands each existing file to ConvertOneFile. That function
 * reads every record and routes it by label to an output's text buffer. It flushes buffers to
 * their atomic files past a size threshold and commits all of a file's outputs together at the
 * end.
 */
#include "cellbudgets/core/FlowConverter.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "arrays/BudgetRecordPick.h"
#include "arrays/BudgetRecords.h"
#include "cellbudgets/core/ConvertFormats.h"
#include "common/FileAccess.h"
#include "common/AtomicFile.h"
#include "common/Errors.h"
#include "common/TextUtil.h"

namespace quillon {

namespace {

// 1 MiB: a text buffer at or above this size is written to its file and cleared, which bounds
// memory during large conversions.
constexpr std::size_t kDrainSize = 1 << 20;

bool FileExists(const std::string& path)
{
    return IsRegularFileNamed(path);
}

// Reads the next record; the grid size handed to the 8-byte reader is what
// the previous header left in `record`.
int ReadRecord(TArrayStream& stream, bool doublePrecision, bool readValues, TBudgetRecord& record)
{
    if (!doublePrecision) return ReadSinglePrecisionBudget(stream, readValues, record);
    return ReadDoublePrecisionBudget(stream, readValues, record, record.ColCount, record.RowCount,
                                     std::abs(record.LayerCount));
}

bool DecidePrecision(TArrayStream& stream, const TBudgetPrecisionPrompt& precision)
{
    // An empty file has nothing to tell and nothing to ask about.
    return stream.Size() > 0 && GetBudgetPrecision(stream, precision);
}

}  // namespace

TTermScan ScanBudgetTerms(const std::vector<std::string>& files, const TBudgetPrecisionPrompt& precision)
{
    TTermScan scan;
    std::set<std::string> listed;  // upper-case terms of any file
    for (const std::string& file : files) {
        // Missing files are skipped and get no entry in scan.Files.
        if (!FileExists(file)) continue;
        TFileTerms own{file, {}, 0, 0, 0};
        TBudgetRecord record;
        TArrayStream stream(file);
        const bool doublePrecision = DecidePrecision(stream, precision);
        std::set<std::string> seen;  // upper-case terms of this file
        // Reads headers only and stops at the first term seen again (case and surrounding blanks
        // ignored), so the terms come from the records before the first repeat. A term already
        // listed from an earlier file keeps that file's spelling in scan.Terms.
        while (ReadRecord(stream, doublePrecision, false, record) == 0) {
            const std::string term = TrimCopy(record.Label);
            const std::string upper = UpperCase(term);
            if (!seen.insert(upper).second) break;
            own.Terms.push_back(term);
            if (listed.insert(upper).second) scan.Terms.push_back(term);
        }
        // The grid the reader last left in record.
        own.ColCount = record.ColCount;
        own.RowCount = record.RowCount;
        own.LayerCount = record.LayerCount;
        scan.Files.push_back(std::move(own));
    }
    return scan;
}

std::string ConvertOutputName(const std::string& input, const std::string& extension, int row)
{
    // A blank extension becomes ".F" plus the 1-based row, so row 2 gives ".F3". A dot is added
    // when missing, so "txt" gives ".txt".
    std::string ext = TrimCopy(extension).empty() ? ".F" + std::to_string(row + 1) : extension;
    if (ext.front() != '.') ext.insert(ext.begin(), '.');
    return ChangeFileExt(input, ext);
}

std::int64_t ProgressDivisor(std::int64_t size)
{
    // Multiplies by 1024 until the scaled size fits an int32. Example: 5 GiB (5,368,709,120 bytes)
    // gives 1024 and a maximum of 5,242,880.
    std::int64_t f = 1;
    while (size / f > INT32_MAX) f *= 1024;
    return f;
}

void AppendAllCellsRecord(std::string& out, const TBudgetRecord& record, const std::function<void(std::string&)>& drain)
{
    const int layers = std::abs(record.LayerCount);
    const int rows = record.RowCount, cols = record.ColCount;
    const T3DTAquilexArray& v = record.Values;
    // plain means the values array has the record's row and column counts and enough layers, so a
    // row is read through a pointer. Otherwise each cell is checked, and one outside the array
    // writes 0.
    const bool plain = v.LayerCount() >= layers && v.RowCount() == rows && v.ColCount() == cols;
    for (int layer = 0; layer < layers; ++layer) {
        // Each layer opens with a header line: step, period, both times, label, grid size and the
        // 1-based layer.
        out.push_back(' ');
        AppendInt(out, record.TimeStep, 5);
        AppendInt(out, record.StressPeriod, 5);
        out.push_back(' ');
        AppendGeneral(out, record.PeriodTime, 14);
        out.push_back(' ');
        AppendGeneral(out, record.TotalTime, 14);
        out.push_back(' ');
        out += record.Label;
        AppendInt(out, cols, 6);
        AppendInt(out, rows, 6);
        AppendInt(out, layer + 1, 6);
        out += " (10(1X1PE13.5))\r\n";
        for (int row = 0; row < rows; ++row) {
            const double* values =
                plain ? v.values().data() + (static_cast<std::size_t>(layer) * rows + row) * cols : nullptr;
            for (int col = 0; col < cols; ++col) {
                const double value = plain ? values[col] : (v.Contains(layer, row, col) ? v(layer, row, col) : 0.0);
                AppendArrayValue(out, value);
                // Ten values per line, with a break at the end of each row: 25 columns give lines
                // of 10, 10 and 5 values.
                if ((col + 1) % 10 == 0 || col == cols - 1) out += "\r\n";
            }
            // Drained only between rows, once the buffer reaches kDrainSize.
            if (drain && out.size() >= kDrainSize) drain(out);
        }
    }
}

std::string SelectedCellsHeader(const std::string& term, const std::vector<TCellLocation>& cells)
{
    std::string out = term + "\t(Layer, Row, Column)\r\nStress Period \tTime Step \tTotal Time ";
    for (const TCellLocation& c : cells)
        out += "\t( " + std::to_string(c.Layer) + ", " + std::to_string(c.Row) + ", " + std::to_string(c.Column) + ")";
    out += "\r\n";
    return out;
}

void AppendSelectedCellsLine(std::string& out, const TBudgetRecord& record, const std::vector<TCellLocation>& cells,
                             const std::vector<double>& values)
{
    AppendInt(out, record.StressPeriod, 13);
    out += " \t";
    AppendInt(out, record.TimeStep, 9);
    out += " \t";
    AppendSci(out, record.TotalTime, 7, 13);
    out.push_back(' ');
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const TCellLocation& c = cells[i];
        // Checked against this record's grid. A cell outside it writes "Invalid location" in place
        // of its value; values[i] belongs to cells[i].
        if (c.Column < 1 || c.Row < 1 || c.Layer < 1 || c.Column > record.ColCount || c.Row > record.RowCount ||
            c.Layer > std::abs(record.LayerCount)) {
            out += "\tInvalid location";
            continue;
        }
        out.push_back('\t');
        AppendSci(out, values[i], 7, 13);
        out.push_back(' ');
    }
    out += "\r\n";
}

namespace {

struct Output {
    std::unique_ptr<TAtomicFile> File;
    std::string Text;
    void Drain()
    {
        File->Write(Text);
        Text.clear();
    }
};

std::string Upper(std::string s)
{
    return UpperCase(s);
}

// Converts one existing file, each checked term it holds to its output; the
// outputs are committed together at the end.
void ConvertOneFile(const TFileTerms& file, const TConvertRequest& request, const TBudgetPrecisionPrompt& precision,
                    const TConvertProgress& progress, std::vector<std::string>& written)
{
    const std::string& input = file.File;
    std::set<std::string> own;  // upper-case terms of the file
    for (const std::string& t : file.Terms) own.insert(Upper(TrimCopy(t)));
    const std::vector<TExportTerm>& terms = request.Terms;
    std::vector<int> outputOf(terms.size(), -1);
    std::vector<Output> outputs;
    std::map<std::string, std::string> usedBy;  // upper-case output path -> term
    for (std::size_t i = 0; i < terms.size(); ++i) {
        // Only checked terms that the file itself holds get an output. outputOf maps a request row
        // to its index in outputs, or -1 for none.
        if (!terms[i].Checked || !own.count(Upper(TrimCopy(terms[i].Term)))) continue;
        const std::string path = ConvertOutputName(input, terms[i].Extension, static_cast<int>(i));
        // Two terms in one file, or the input overwritten while it is read,
        // would lose data: refuse before anything is written.
        if (Upper(path) == Upper(input))
            throw EInOutError("Cannot create file \"" + path + "\": it is the file being converted.", 5);
        // Paths are compared upper-cased, so two names that differ only in case clash.
        auto [it, fresh] = usedBy.emplace(Upper(path), terms[i].Term);
        if (!fresh)
            throw EInOutError("Cannot create file \"" + path + "\": the terms \"" + it->second + "\" and \"" +
                                  terms[i].Term + "\" would both be written to it.",
                              5);
        outputOf[i] = static_cast<int>(outputs.size());
        outputs.push_back(Output{std::make_unique<TAtomicFile>(path), {}});
        // The selected-cells table starts with its header even when no record of the term follows.
        if (!request.AllCells) outputs.back().Text = SelectedCellsHeader(terms[i].Term, request.Cells);
    }
    std::map<std::string, int> rowOf;  // upper-case term -> first row
    // emplace keeps the first row of a term listed more than once, so records go to that row's
    // output only.
    for (std::size_t i = 0; i < terms.size(); ++i) rowOf.emplace(Upper(terms[i].Term), static_cast<int>(i));

    std::vector<TBudgetCell> cells;
    // 0-based layer, row, column in request.Cells order, so pick.Values lines up with
    // request.Cells.
    for (const TCellLocation& c : request.Cells) cells.push_back({c.Layer - 1, c.Row - 1, c.Column - 1});
    TBudgetPick pick;
    TBudgetRecord record;
    // Seeded from the scan's grid, which the picker and the 8-byte reader use for the first
    // record.
    record.ColCount = file.ColCount;
    record.RowCount = file.RowCount;
    record.LayerCount = file.LayerCount;

    TArrayStream stream(input);
    // The precision is decided again for this stream; width is the picker's bytes per value.
    const bool doublePrecision = DecidePrecision(stream, precision);
    const int width = doublePrecision ? 8 : 4;
    const std::int64_t divisor = ProgressDivisor(stream.Size());
    const std::int64_t maximum = stream.Size() / divisor;
    if (progress) progress(0, maximum);
    while (!stream.AtEnd()) {
        if (request.AllCells)
            ReadRecord(stream, doublePrecision, true, record);
        else
            PickBudgetValues(stream, width, record, record.ColCount, record.RowCount, std::abs(record.LayerCount),
                             cells, pick);
        if (progress) progress(stream.Position() / divisor, maximum);
        auto it = rowOf.find(Upper(TrimCopy(record.Label)));
        // Records of unknown or unconverted terms are read and then dropped.
        if (it == rowOf.end() || outputOf[static_cast<std::size_t>(it->second)] < 0) continue;
        Output& out = outputs[static_cast<std::size_t>(outputOf[static_cast<std::size_t>(it->second)])];
        if (request.AllCells)
            AppendAllCellsRecord(out.Text, record, [&out](std::string&) { out.Drain(); });
        else
            AppendSelectedCellsLine(out.Text, record, request.Cells, pick.Values);
        if (out.Text.size() >= kDrainSize) out.Drain();
    }
    std::vector<TAtomicFile*> files;
    for (Output& out : outputs) {
        // Every output is flushed, header-only ones included, before all of them are committed in
        // one step.
        out.Drain();
        files.push_back(out.File.get());
    }
    CommitTogether(files);
    // Paths are added only after the file's outputs are committed.
    for (const TAtomicFile* f : files) written.push_back(f->Path());
}

}  // namespace

std::vector<std::string> ConvertBudgetFiles(const TConvertRequest& request, const TBudgetPrecisionPrompt& precision,
                                            const TConvertProgress& progress)
{
    std::vector<std::string> written;
    for (const TFileTerms& file : request.Files) {
        // A file missing now is skipped. An exception from one file ends the whole run, and then
        // no list is returned.
        if (!FileExists(file.File)) continue;
        ConvertOneFile(file, request, precision, progress, written);
    }
    return written;
}

}  // namespace quillon
