/*
 * Scans the start of a file for the marks of the four lake-window sources and suggests one of
 * them. A separate test for the binary observation output runs first, then each text line goes
 * through TLakeMarks::NoteLine, which only ever sets flags and never clears them. The suggestion
 * prefers the observation output, then the gage file, then the solute budgets, then the
 * stage/volume listing.
 */
#include "lakes/reading/LakeSniff.h"

#include <vector>

#include "arrays/Qx6ObsOutputFile.h"
#include "arrays/TextLines.h"
#include "common/TextUtil.h"

namespace quillon {

namespace {

// 4 << 20 is 4,194,304 bytes. The position is checked before each read, so a line that starts
// below the limit is still read whole.
constexpr std::int64_t kSniffBytes = 4 << 20;

// A gage header: "DATA:" at the start of a line (after blanks and quotes).
bool IsGageHeader(std::string_view line)
{
    // Blanks, tabs and double quotes are skipped, so a quoted header such as "DATA: ..." matches;
    // substr clips at the end, so a short line compares unequal without throwing.
    std::size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '"' || line[i] == '\t')) ++i;
    return line.substr(i, 5) == "DATA:";
}

}  // namespace

bool IsObservationCsvHeader(std::string_view line)
{
    // Lines without a comma are rejected before splitting, and a single field also fails, so a
    // line holding only TIME is not a header.
    if (line.find(',') == std::string_view::npos) return false;
    const std::vector<std::string> fields = SplitDelimitedText(line);
    if (fields.size() < 2) return false;
    // Trimming and upper-casing let " totim " or "Time" match.
    const std::string first = UpperCase(Trim(fields.front()));
    return first == "TIME" || first == "TOTIM";
}

void TLakeMarks::NoteLine(std::string_view line, std::int64_t lineNumber)
{
    if (lineNumber == 1 && IsObservationCsvHeader(line)) Found[3] = true;
    if (line.find("STAGE/VOLUME RELATION FOR LAKE") != std::string_view::npos) Found[0] = true;
    if (line.find("SOLUTE BUDGETS FOR LAKES") != std::string_view::npos) Found[1] = true;
    if (lineNumber <= 10 && IsGageHeader(line)) Found[2] = true;
}

int SniffOtherLakeSource(const std::string& fileName, int current)
{
    TLakeMarks marks;
    try {
        marks.Found[3] = Qx6OutputIsBinary(fileName);
    } catch (...) {
        // Neither form of the observation output: the text is looked at below.
    }
    try {
        TTextLineReader reader(fileName);
        std::string_view line;
        while (reader.Position() < kSniffBytes && reader.ReadLine(line)) marks.NoteLine(line, reader.LineNumber());
    } catch (...) {
        // A read failure discards every mark, including a binary observation output already found.
        return -1;
    }
    // A file that carries the marks of the current source counts as rightly opened even when other
    // marks are present: current 1 with Found[1] and Found[2] set gives -1.
    if (current >= 0 && current < 4 && marks.Found[current]) return -1;
    for (int source : {3, 2, 1, 0})
        if (marks.Found[source]) return source;
    return -1;
}

}  // namespace quillon
