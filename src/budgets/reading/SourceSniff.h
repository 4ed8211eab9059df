#pragma once
// A quick look at the start of a file for the marker of a kind of budget
// output, so that a file opened under the wrong data source can name the
// right one.

#include <string>
#include <string_view>
#include <vector>

namespace quillon {

// How much of the file is looked at.
inline constexpr std::size_t kSniffBytes = 4 << 20;

// The data source (index of "Read Data From": 0 SECTAB, 1 AQUILEX, 2
// AQUILEX 6, 3 PELIX or TRANSIX, 4 VELDA 09.97, 5 VELDA, 6 MT3D, 7 KORVA,
// 8 MAREVA-2000, 9 BRISKA) whose budget marker the first megabytes of the file
// hold (for comma-separated budget files: whose header is its first line), other than `current`; -1 when there is none,
// when the file holds a marker of `current` itself, or when the file cannot be read.
int SniffOtherBudgetSource(const std::string& fileName, int current);

// Every data source whose budget marker `text` (the start of a file, or any
// stretch of it) holds, most telling first; `firstLine` is the file's first
// line, which tells the comma-separated budget files.
std::vector<int> BudgetSourcesInText(std::string_view text, std::string_view firstLine);

}  // namespace quillon
