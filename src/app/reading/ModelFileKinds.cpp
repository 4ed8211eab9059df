/*
 * Works out which chart window, and which data source in it, can read a file, by looking only at
 * the file's first 4 MiB and last 1 MiB. DetectModelFileKind reads those two ends once and settles
 * calibration and Piper files by their names. Otherwise it sends a text head to AddTextReadings
 * and any other head to AddBinaryReadings. Each tries the windows' own sniffers in a fixed order
 * and appends readings through AddOnce, so a window appears at most once, best guess first. When
 * nothing fits, LooksLike describes the bytes so that a message can say what the file seems to be.
 */
#include "app/reading/ModelFileKinds.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "arrays/ArrayStream.h"
#include "arrays/BudgetPrecision.h"
#include "arrays/HeadArrays.h"
#include "arrays/Qx6ObsOutputFile.h"
#include "arrays/TextLines.h"
#include "budgets/reading/SourceSniff.h"
#include "calibration/reading/FileKinds.h"
#include "common/Errors.h"
#include "common/FileAccess.h"
#include "common/NumberText.h"
#include "common/TextUtil.h"
#include "farm/reading/FarmReaders.h"
#include "hydrographs/reading/HydrographData.h"
#include "lakes/reading/LakeSniff.h"
#include "platform/core/Budget96.h"

namespace quillon {

namespace {

using namespace std::literals;

// The windows' data-source lists, as each window captions them.
const char* const kBudgetSourceNames[10] = {"SECTAB", "AQUILEX", "AQUILEX 6", "PELIX or TRANSIX", "VELDA 09.97",
                                            "VELDA",  "MT3D",    "KORVA",     "MAREVA-2000",      "BRISKA"};
// Parallel to kBudgetSourceNames: index i of both tables describes the same Water Budgets source,
// so the two must keep the same order and length.
const char* const kBudgetWhat[10] = {"zone budgets",
                                     "volumetric budgets",
                                     "volumetric budgets",
                                     "solute budgets",
                                     "fluid, solute and energy budgets",
                                     "fluid and solute budgets",
                                     "mass budgets",
                                     "global flow balances",
                                     "mass budgets",
                                     "volumetric budgets"};
// Indexed by the Lakes window's data source 0 to 3, the same indexes AddTextReadings checks in
// TLakeMarks::Found.
const char* const kLakeSourceNames[4] = {"AQUILEX", "TRANSIX or PELIX", "Gage file",
                                         "Observation CSV (newest version)"};
const char* const kLakeWhat[4] = {"lake budgets", "lake solute budgets", "gage or unsaturated-zone tables",
                                  "observations"};
// The hydrograph window's kinds, by their index there.
enum : int {
    // Each value is stored as the reading's Source and also indexes kHydrographKindCaptions, so it
    // must equal the window's own index for that kind.
    hydHeads = 0,
    hydMt3dObservations = 1,
    hydConcentrations = 2,
    hydTransix = 3,
    hydVelda0997 = 4,
    hydVelda2D3D = 5,
    hydVelda21 = 6,
    hydKelvo = 7,
    hydQx6 = 8,
    hydTimeTable = 9
};

// source must lie in 0 to 9, since it indexes both budget tables.
TModelFileReading Budgets(int source)
{
    return {ModelWindow::WaterBudgets, source, kBudgetSourceNames[source], kBudgetWhat[source]};
}
// source must lie in 0 to 3, since it indexes both lake tables.
TModelFileReading Lakes(int source)
{
    return {ModelWindow::Lakes, source, kLakeSourceNames[source], kLakeWhat[source]};
}
// The caption comes from the hydrograph window's own table; the caller supplies the phrase for
// What.
TModelFileReading Hydrographs(int kind, std::string what)
{
    return {ModelWindow::Hydrographs, kind, kHydrographKindCaptions[kind], std::move(what)};
}

// Callers add readings from most to least confident, so keeping the first one per window drops a
// later, weaker guess for that same window.
void AddOnce(std::vector<TModelFileReading>& readings, const TModelFileReading& reading)
{
    for (const TModelFileReading& r : readings)
        if (r.Window == reading.Window) return;  // one reading per window: the most telling
    readings.push_back(reading);
}

// The bytes at both ends of the file: all of it when small.
struct FileEnds {
    // The whole file's size, even when Head and Tail together hold less of it.
    std::int64_t Size = 0;
    std::string Head;
    std::string Tail;  // empty when the head holds the whole file
};

// Uses two positioned reads and never touches the middle. A 10 MiB file gives a 4 MiB head and the
// last 1 MiB as tail; a 4.5 MiB file gives a 0.5 MiB tail that does not overlap the head; a 3 MiB
// file is all head with an empty tail.
FileEnds ReadEnds(const std::string& fileName)
{
    TInputFile file(fileName);
    FileEnds ends;
    ends.Size = file.Size();
    ends.Head.resize(static_cast<std::size_t>(std::min<std::int64_t>(ends.Size, kKindHeadBytes)));
    // Shrinks to the count ReadAt returned, so a short read leaves a shorter head rather than
    // trailing zero bytes.
    ends.Head.resize(file.ReadAt(0, ends.Head.data(), ends.Head.size()));
    const std::int64_t rest = ends.Size - static_cast<std::int64_t>(ends.Head.size());
    if (rest > 0) {
        const std::int64_t tail = std::min<std::int64_t>(rest, kKindTailBytes);
        ends.Tail.resize(static_cast<std::size_t>(tail));
        ends.Tail.resize(file.ReadAt(ends.Size - tail, ends.Tail.data(), ends.Tail.size()));
        // From the first whole line on.
        const std::size_t lineEnd = ends.Tail.find('\n');
        // A tail with no newline at all is emptied, since no whole line can be taken from it.
        ends.Tail.erase(0, lineEnd == std::string::npos ? ends.Tail.size() : lineEnd + 1);
    }
    return ends;
}

// Text as the windows' readers take it: no NUL nor other control character
// than tab, line ends, form feed and the old end-of-file mark.
bool IsText(std::string_view bytes)
{
    // Only the first 4096 bytes are checked, so control bytes further on do not stop a file from
    // counting as text.
    const std::string_view start = bytes.substr(0, 4096);
    return std::none_of(start.begin(), start.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 && u != '\t' && u != '\n' && u != '\r' && u != '\f' && u != 0x1a;
    });
}

// Dropping a trailing '\r' makes CRLF and LF files give the same lines. A last line without a
// newline is still returned, and text ending in '\n' yields no empty last line. The views point
// into text, which must outlive them.
std::vector<std::string_view> FirstLines(std::string_view text, std::size_t count)
{
    std::vector<std::string_view> lines;
    std::size_t at = 0;
    while (lines.size() < count && at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

// Goes by the program's own model number parsing; the parsed value itself is thrown away.
bool IsNumberWord(std::string_view word)
{
    double value = 0;
    return TryModelStrToFloat(word, value);
}

// Compares without regard to letter case.
bool HasWord(const std::vector<std::string_view>& words, std::string_view wanted)
{
    return std::any_of(words.begin(), words.end(), [&](std::string_view w) { return EqualsNoCase(w, wanted); });
}

// The farm process's tables are named by their files.
bool HasFarmBudgetName(const std::string& fileName)
{
    // With no path separator, find_last_of gives npos, and npos + 1 wraps to 0, so the whole name
    // is used.
    std::string name = fileName.substr(fileName.find_last_of("/\\") + 1);
    name = UpperCase(name);
    return name.rfind("FB_DETAILS", 0) == 0 || name.rfind("FB_COMPACT", 0) == 0 || name.rfind("FDS", 0) == 0 ||
           name.find("_FB_DETAILS") != std::string::npos || name.find("_FB_COMPACT") != std::string::npos;
}

// The farm window's kinds. A farm budget or demand-supply header tells
// itself; other farm-process and stream tables print the stress period and
// time step first ("PER STP", after the start date in newer versions).
void AddFarmReading(const std::string& fileName, const std::vector<std::string_view>& header,
                    std::vector<TModelFileReading>& readings)
{
    // A header that starts with a number is considered only when the file name marks a farm
    // budget. The detector then gets Budget as its hint, and any other header gets Table. The
    // third kind also needs both PER and STP among the header words.
    if (header.empty()) return;
    const bool numbers = IsNumberWord(header.front());
    if (numbers && !HasFarmBudgetName(fileName)) return;
    const FarmFileKind kind = DetectFarmFileKind(fileName, numbers ? FarmFileKind::Budget : FarmFileKind::Table);
    if (kind == FarmFileKind::Budget)
        AddOnce(readings, {ModelWindow::Farm, 1, "FB_DETAILS.OUT, FB_COMPACT.OUT", "farm budgets"});
    else if (kind == FarmFileKind::DemandSupply)
        AddOnce(readings, {ModelWindow::Farm, 2, "FDS.OUT", "farm demand and supply"});
    else if (HasWord(header, "PER") && HasWord(header, "STP"))
        AddOnce(readings, {ModelWindow::Farm, 3, "Farm-well, delivery, water-use, land-use and stream tables",
                           "farm or stream tables"});
}

// A header line with a time column ("TIME", "TOTIM") over a line of numbers.
bool IsTimeTable(const std::vector<std::string_view>& lines)
{
    if (lines.empty()) return false;
    const std::vector<std::string_view> header = SplitWords(lines.front(), true);
    if (!HasWord(header, "TIME") && !HasWord(header, "TOTIM")) return false;
    for (std::size_t i = 1; i < lines.size() && i < 5; ++i) {
        const std::vector<std::string_view> words = SplitWords(lines[i], true);
        if (!words.empty() && IsNumberWord(words.front())) return true;
    }
    return false;
}

// The order matters. Comma-separated budgets, observation CSV and formatted arrays each end the
// search when found. Listing budgets, lake tables and hydrograph headings are then gathered, so
// several windows may be offered. Farm and time tables are tried only when nothing else matched.
void AddTextReadings(const std::string& fileName, const FileEnds& ends, TModelFileKind& kind)
{
    std::vector<TModelFileReading>& readings = kind.Readings;
    const std::vector<std::string_view> lines = FirstLines(ends.Head, 20);
    const std::string_view firstLine = lines.empty() ? std::string_view() : lines.front();

    // Comma-separated budgets, told by their header before the observation
    // output whose header also begins with the time.
    if (const std::vector<int> csv = BudgetSourcesInText({}, firstLine); !csv.empty()) {
        // Only the first matching source is offered, judged on the first line alone.
        AddOnce(readings, Budgets(csv.front()));
        return;
    }
    // The newest version's observation output as text.
    if (IsObservationCsvHeader(firstLine)) {
        AddOnce(readings, Hydrographs(hydQx6, "observations"));
        return;
    }
    // A formatted array holds its label where a binary one has numbers.
    {
        // IsBinaryArrayFile decides on the first 4096 bytes only. Files smaller than 58 bytes
        // never take this branch.
        TArrayStream stream(fileName + " (start)", ends.Head.substr(0, 4096));
        if (ends.Size >= 58 && !IsBinaryArrayFile(stream)) {
            AddOnce(readings, Hydrographs(hydHeads, "formatted heads or drawdowns"));
            return;
        }
    }

    // Listings: the markers of budgets and lake tables, at the start or the end.
    std::vector<int> budgets = BudgetSourcesInText(ends.Head, firstLine);
    // Tail sources are appended after the head's, without duplicates, so markers near the start
    // rank first.
    for (int source : BudgetSourcesInText(ends.Tail, {}))
        if (std::find(budgets.begin(), budgets.end(), source) == budgets.end()) budgets.push_back(source);
    TLakeMarks lakes;
    for (const std::string* part : {&ends.Head, &ends.Tail}) {
        // Tail line numbers are shifted by 1 << 20 (1,048,576), so NoteLine treats them as lines
        // far into the file, never as the first lines.
        TTextLineReader reader(fileName, *part);
        std::string_view line;
        // The tail's lines are no first lines.
        const std::int64_t offset = part == &ends.Tail ? 1 << 20 : 0;
        while (reader.ReadLine(line)) lakes.NoteLine(line, reader.LineNumber() + offset);
    }
    // A file with budget markers is called a "listing" in questions, whatever else it holds.
    if (!budgets.empty()) {
        AddOnce(readings, Budgets(budgets.front()));
        kind.Noun = "listing";
    }
    // Lake sources are offered in the order gage tables, lake budgets, lake solute budgets. Source
    // 3, the observation CSV, is never added here.
    for (int source : {2, 0, 1})
        if (lakes.Found[source]) AddOnce(readings, Lakes(source));

    // Observation outputs of the hydrograph window, by their headings.
    const std::string_view head = ends.Head;
    auto inHead = [&](std::string_view marker) { return head.find(marker) != std::string_view::npos; };
    // At most one hydrograph kind is added: the first heading matched in this order. The two "##"
    // cases also need the first line itself to start with "##".
    if (inHead("O  B  S  E  R  V  A  T  I  O  N     N  O  D  E     D  A  T  A"))
        AddOnce(readings, Hydrographs(hydVelda0997, "observation node data"));
    else if (firstLine.find("LOCATION OF OBSERVATION POINTS") != std::string_view::npos)
        AddOnce(readings, Hydrographs(hydMt3dObservations, "transport observations"));
    else if (lines.size() >= 3 && lines[2].find("H & C AT") != std::string_view::npos)
        AddOnce(readings, Hydrographs(hydTransix, "transport observations"));
    else if (StartsWithNoCase(firstLine, "##") && inHead("## OBSERVATION POINTS"))
        AddOnce(readings, Hydrographs(hydVelda21, "observations"));
    else if (StartsWithNoCase(firstLine, "##") && inHead("## Time Step"))
        AddOnce(readings, Hydrographs(hydVelda2D3D, "observations"));
    // Any listing, lake or hydrograph reading ends the search here, so the looser farm and
    // time-table tests apply only to files nothing else claimed.
    if (!readings.empty()) return;

    // Tables.
    std::size_t first = 0;
    while (first < lines.size() && Trim(lines[first]).empty()) ++first;
    // Leading blank lines are skipped, so a header below empty lines is still found.
    const std::vector<std::string_view> rest(lines.begin() + static_cast<std::ptrdiff_t>(first), lines.end());
    if (!rest.empty()) AddFarmReading(fileName, SplitWords(rest.front(), false), readings);
    // Checked only when the farm test added nothing.
    if (readings.empty() && IsTimeTable(rest)) AddOnce(readings, Hydrographs(hydTimeTable, "a time table"));
}

// The hydrograph package's binary output: a count of hydrographs (negative
// for 8-byte reals), the time unit, a word, then a 20-character label each.
bool IsKelvoFile(const FileEnds& ends)
{
    // The count is taken as a native little-endian int32. Zero, or a magnitude over a million,
    // rules the file out.
    if (ends.Head.size() < 32) return false;
    std::int32_t count = 0;
    std::memcpy(&count, ends.Head.data(), 4);
    if (count == 0 || count < -1000000 || count > 1000000) return false;
    const std::int64_t labels = std::abs(static_cast<std::int64_t>(count));
    // A 12-byte start plus 20 bytes per label must fit in the file: a count of -3 needs at least
    // 72 bytes.
    if (12 + labels * 20 > ends.Size) return false;
    const std::string_view text =
        std::string_view(ends.Head).substr(12, static_cast<std::size_t>(std::min<std::int64_t>(labels, 50) * 20));
    // A label area made only of NUL bytes is rejected. Every other byte must be NUL or printable
    // ASCII.
    if (text.find_first_not_of('\0') == std::string_view::npos) return false;
    return std::all_of(text.begin(), text.end(), [](char c) { return c == 0 || (c >= 0x20 && c <= 0x7e); });
}

// A binary array file's first label, read with its layout; empty when the
// file is not laid out as one.
std::string FirstArrayLabel(TArrayStream& stream, bool concentration)
{
    // Any exception from layout detection or header reading means "not an array file" and gives an
    // empty label. The stream is rewound to 0 in both cases, which also resets its record count,
    // so the next probe starts fresh.
    try {
        const TArrayFileLayout layout = DetectArrayFileLayout(stream, concentration);
        TArrayRecordHeader header;
        ReadArrayHeader(stream, layout, header);
        stream.Seek(0);
        return header.Label;
    } catch (const std::exception&) {
        stream.Seek(0);
        return {};
    }
}

// The probes run in a fixed order: observation-utility binary, array labels (heads), concentration
// labels, newer budget layout, older budget layout, then the hydrograph package. The first match
// returns.
void AddBinaryReadings(const std::string& fileName, const FileEnds& ends, TModelFileKind& kind)
{
    std::vector<TModelFileReading>& readings = kind.Readings;
    try {
        // Qx6OutputIsBinary may throw on other files; that counts as a no.
        if (Qx6OutputIsBinary(fileName)) {
            AddOnce(readings, Hydrographs(hydQx6, "observations"));
            return;
        }
    } catch (const std::exception&) {
        // Not the observation utility's output.
    }
    TArrayStream stream(fileName);
    const std::string label = FirstArrayLabel(stream, false);
    if (!label.empty() && IsArrayLabel(label)) {
        AddOnce(readings, Hydrographs(hydHeads, "heads or drawdowns"));
        return;
    }
    // The second pass reads with the concentration layout, and the trimmed label must equal
    // "CONCENTRATION" exactly.
    if (Trim(FirstArrayLabel(stream, true)) == "CONCENTRATION") {
        AddOnce(readings, Hydrographs(hydConcentrations, "concentrations"));
        return;
    }
    try {
        // Called only for whether it throws; its precision result is not used here. Bytes 8 to 23
        // of the head are then searched for "ZETA".
        BudgetFileIsDoublePrecision(stream);
        const bool zeta = ends.Head.size() >= 24 && ends.Head.substr(8, 16).find("ZETA") != std::string::npos;
        AddOnce(readings, {ModelWindow::CellFlows, 1, "AQUILEX-2000 (Version 1.2 or later)",
                           zeta ? "zeta surfaces" : "cell-by-cell budgets"});
        return;
    } catch (const std::exception&) {
        // Not the newer budget layout.
    }
    {
        // The older layout counts only when opening and reading the first array both give kOk and
        // the label is not an array label, so head files read here are not taken as budgets.
        TBudgetFile96 old;
        int ierr = 0, cols = 0, rows = 0, layers = 0;
        old.OpenBudgetFile96(ierr, cols, rows, layers, fileName);
        if (ierr == TBudgetFile96::kOk) {
            float time = 0;
            int step = 0, period = 0;
            std::string label;
            old.ReadArray96(time, step, period, ierr, label);
            old.CloseBudgetFile96();
            if (ierr == TBudgetFile96::kOk && !IsArrayLabel(label)) {
                AddOnce(readings, {ModelWindow::CellFlows, 0, "AQUILEX (DE96 or ZI2D Version 1.1 or earlier)",
                                   "cell-by-cell budgets"});
                return;
            }
        }
    }
    // Last resort, after every array and budget layout has failed.
    if (IsKelvoFile(ends)) AddOnce(readings, Hydrographs(hydKelvo, "hydrographs"));
}

// Called only when no reading fits. It reports an empty file, a known signature, binary data, or
// the first non-blank line of up to 50, cut to 60 bytes with an ellipsis.
std::string LooksLike(const FileEnds& ends)
{
    const std::string_view head = ends.Head;
    if (ends.Size == 0) return "an empty file";
    struct Signature {
        std::string_view bytes;
        const char* looks;
    };
    static constexpr Signature kSignatures[] = {
        {"\x89PNG"sv, "a PNG image"},
        {"\xff\xd8\xff"sv, "a JPEG image"},
        {"GIF8"sv, "a GIF image"},
        {"%PDF"sv, "a PDF document"},
        {"PK\x03\x04"sv, "a ZIP archive"},
        {"\x1f\x8b"sv, "a gzip archive"},
        {"\x7f"
         "ELF"sv,
         "a program"},
        {"{\\rtf"sv, "a rich-text document"},
        {"II*\0"sv, "a TIFF image"},
        {"MM\0*"sv, "a TIFF image"},
        {"<svg"sv, "an SVG image"},
        {"\xd0\xcf\x11\xe0"sv, "an office document"},
    };
    // Prefix comparison; the first matching signature wins.
    for (const Signature& s : kSignatures)
        if (head.substr(0, s.bytes.size()) == s.bytes) return s.looks;
    if (!IsText(head)) {
        // Two-letter marks, for binary files only: text may well begin so.
        if (head.substr(0, 2) == "BM" && ends.Size > 54) return "a bitmap image";
        if (head.substr(0, 2) == "MZ") return "a program";
        return "binary data";
    }
    // A text file whose first 50 lines are all blank is reported as "blank text".
    const std::vector<std::string_view> lines = FirstLines(head, 50);
    for (std::string_view line : lines) {
        const std::string_view text = Trim(line);
        if (text.empty()) continue;
        std::string shown(text.substr(0, 60));
        if (text.size() > 60) shown += "…";
        return "text beginning \"" + shown + "\"";
    }
    return "blank text";
}

}  // namespace

// The trailing empty return is reached only for a value outside the enum.
std::string ModelWindowName(ModelWindow window)
{
    switch (window) {
        case ModelWindow::Calibration:
            return "Calibration Plots";
        case ModelWindow::WaterBudgets:
            return "Water Budgets";
        case ModelWindow::Hydrographs:
            return "Hydrographs";
        case ModelWindow::Lakes:
            return "Lakes";
        case ModelWindow::Piper:
            return "Piper Diagram";
        case ModelWindow::CellFlows:
            return "Cell Water Budgets";
        case ModelWindow::Farm:
            return "Farm Budgets";
    }
    return {};
}

// Errors from opening the file in ReadEnds propagate to the caller. An empty file skips every
// probe and is described as "an empty file".
TModelFileKind DetectModelFileKind(const std::string& fileName)
{
    TModelFileKind kind;
    const FileEnds ends = ReadEnds(fileName);
    // Files told by their names: the calibration program's data-exchange
    // files and the Piper window's own data file.
    if (CalibrationFileKind(fileName) != 0 && ends.Size > 0) {
        kind.Readings.push_back({ModelWindow::Calibration, -1, {}, "calibration results"});
        return kind;
    }
    if (EqualsNoCase(ExtractFileExt(fileName), ".pgr") && ends.Size > 0) {
        kind.Readings.push_back({ModelWindow::Piper, -1, {}, "water analyses"});
        return kind;
    }
    if (ends.Size > 0) {
        if (IsText(ends.Head))
            AddTextReadings(fileName, ends, kind);
        else
            AddBinaryReadings(fileName, ends, kind);
    }
    // LooksLike is filled only when no window claimed the file.
    if (kind.Readings.empty()) kind.LooksLike = LooksLike(ends);
    return kind;
}

}  // namespace quillon
