#pragma once
// Turns cell-by-cell budget and zeta files into text: one output per chosen
// budget term, either every cell as formatted arrays (the layout the program
// reads back as a formatted array file) or the time series of chosen cells as
// a tab-separated table. Outputs are written whole or not at all.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "arrays/BudgetPrecision.h"

namespace quillon {

// The budget terms of one file: those of its first time step (trimmed
// labels, in file order), and the grid size left by the last header read
// (the layer count may be negative).
struct TFileTerms {
    std::string File;
    std::vector<std::string> Terms;
    int ColCount = 0;
    int RowCount = 0;
    int LayerCount = 0;
};

// What the chosen files hold: each existing file with its own terms, and
// the list of every file's terms, each once (any case), in order of first
// appearance (the rows of the export grid).
struct TTermScan {
    std::vector<TFileTerms> Files;
    std::vector<std::string> Terms;
};

// Missing files are skipped. A file's scan stops at the first label
// (trimmed, any case) it already listed.
TTermScan ScanBudgetTerms(const std::vector<std::string>& files, const TBudgetPrecisionPrompt& precision);

// A row of the export grid.
struct TExportTerm {
    std::string Term;
    bool Checked = false;
    std::string Extension;  // as typed
};

// A chosen cell, 1-based.
struct TCellLocation {
    int Layer = 1;
    int Row = 1;
    int Column = 1;
};

struct TConvertRequest {
    // The files in order, each with its own terms and grid size (the size
    // is given to the 8-byte reader), as the term scan found them.
    std::vector<TFileTerms> Files;
    // The rows of the export grid; a file gets an output for each checked
    // row that is one of its own terms.
    std::vector<TExportTerm> Terms;
    bool AllCells = true;
    std::vector<TCellLocation> Cells;  // "Selected cells"
};

// The output of term row `row` (0-based) for `input`: the input's extension
// replaced by `extension` (".F" + the row number when blank; a "." put in
// front when missing).
std::string ConvertOutputName(const std::string& input, const std::string& extension, int row);

// Progress of one file: `position` of `maximum`, both scaled so the maximum
// fits a 32-bit integer (bytes divided by 1, 1024, 1024^2 ...).
using TConvertProgress = std::function<void(std::int64_t position, std::int64_t maximum)>;
// The divisor for a file of `size` bytes.
std::int64_t ProgressDivisor(std::int64_t size);

// Converts every existing file of the request in order. The outputs of one
// file replace the files of their names together, once the whole input was
// read. An error ends the conversion: the outputs of the file being
// converted are discarded, the files they would have replaced stay as they
// were (earlier files' outputs stay), and the error names the file and
// record. Returns the outputs written.
std::vector<std::string> ConvertBudgetFiles(const TConvertRequest& request, const TBudgetPrecisionPrompt& precision,
                                            const TConvertProgress& progress = {});

// The text of one record's "All cells" output and the header and line of a
// "Selected cells" table (exposed for tests and the benchmark).
// `drain`, when given, takes the text so far whenever it grows past a
// megabyte (and clears it), so a huge record never sits whole in memory.
struct TBudgetRecord;
void AppendAllCellsRecord(std::string& out, const TBudgetRecord& record,
                          const std::function<void(std::string&)>& drain = {});
std::string SelectedCellsHeader(const std::string& term, const std::vector<TCellLocation>& cells);
void AppendSelectedCellsLine(std::string& out, const TBudgetRecord& record, const std::vector<TCellLocation>& cells,
                             const std::vector<double>& values);

}  // namespace quillon
