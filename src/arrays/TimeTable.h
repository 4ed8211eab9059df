#pragma once
// A general time table in text: whitespace- or comma-separated columns under
// one or two header lines (names, then optionally units). The time column is
// found by its name ("TIME", "TOTIM", any case) or taken as the first. When
// a column names a place (node, well, reach, segment, gage) and holds whole
// numbers, each of its ids gets its own series of every other quantity.
// This opens the transport model's mass summaries, stream observation
// tables, gage-like tables and the like.

#include <functional>
#include <string>
#include <vector>

#include "common/Feedback.h"

namespace quillon {

struct TTimeTableHeader {
    std::vector<std::string> Names;  // one per column
    int TimeColumn = 0;
    int IdColumn = -1;  // the place-id column, or -1
};

// Streams the file: `header` once the columns are known, then `row` with
// the numbers of each data line (one per column). Blank lines are passed
// over; the data ends at the first line whose time is not a number. A value
// that is not a number raises EConvertError naming the file and line; a file
// without a header line and data raises EInOutError. The cancel test stops
// the read (ECancelled).
void ReadTimeTable(const std::string& fileName, const std::function<void(const TTimeTableHeader&)>& header,
                   const std::function<void(const std::vector<double>&)>& row, const Feedback* feedback = nullptr);

}  // namespace quillon
