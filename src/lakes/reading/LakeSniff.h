#pragma once
// A quick look at the start of a file for the marks of the kinds the lake
// window reads, so that a file opened under the wrong data source can name the
// right one.

#include <cstdint>
#include <string>
#include <string_view>

namespace quillon {

// The data source (0 AQUILEX listing, 1 TRANSIX or PELIX listing, 2 gage
// file, 3 observation CSV of the newest version) whose marks the first
// megabytes of the file hold, other than `current`; -1 when there is none,
// when the file holds the marks of `current` itself, or when it cannot be read.
int SniffOtherLakeSource(const std::string& fileName, int current);

// A first line "time,NAME1,NAME2,…" (the time word any letter case, names
// possibly quoted): the newest version's observation output as text.
bool IsObservationCsvHeader(std::string_view line);

// The marks of the lake window's sources met so far, line by line: a lake
// stage/volume table (AQUILEX), lake solute budgets (TRANSIX or PELIX), a
// gage header in the first ten lines, an observation CSV header first.
struct TLakeMarks {
    bool Found[4] = {};
    // `lineNumber` counts from 1.
    void NoteLine(std::string_view line, std::int64_t lineNumber);
};

}  // namespace quillon
