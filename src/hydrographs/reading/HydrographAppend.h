#pragma once
// Reading a hydrograph file while a model writes it: each step takes only
// the whole records (binary files) or whole lines (text files) written
// since the step before and adds their points to the data; a record or line
// still being written waits for the next step. The file is opened for each
// step and closed again. The points and table lines equal those of a read of
// the whole file (HydrographExtract) once the file is complete.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hydrographs/reading/HydrographData.h"

namespace quillon {

class THydroAppendReader {
public:
    virtual ~THydroAppendReader() = default;
    // Adds what was appended since the last step; returns the number of
    // records (time steps) it held. Errors as the whole-file reads raise them.
    virtual std::size_t ReadAppended(THydroData& data) = 0;
    // The bytes of the file taken so far.
    std::int64_t Offset() const { return m_offset; }

protected:
    std::int64_t m_offset = 0;
};

// Kind 0 (heads, binary or formatted) and kind 2 (concentrations): `data`
// must hold the cells' series and the table's title lines
// (StartCellSeries); FollowPointTable keeps the table's rows.
std::unique_ptr<THydroAppendReader> BinaryArrayAppendReader(const std::string& path, std::vector<THydroCell> cells,
                                                            bool concentration);
std::unique_ptr<THydroAppendReader> FormattedHeadsAppendReader(const std::string& path, std::vector<THydroCell> cells);

// Kind 8, text or binary as the file's first bytes tell: the series and
// the table's title line come with the names (handed to `names` once).
std::unique_ptr<THydroAppendReader> Qx6AppendReader(const std::string& path,
                                                    std::function<void(const std::vector<std::string>&)> names);

// The rows of a point table (FinishPointTable) after a step: the rows from
// the first one that got a value in it are written again (a series of
// another layer may fill a row later than the first series). `rowsBefore`
// holds each series' point count before the step; the table has
// `titleLines` lines before its rows. Returns the index of the first table
// line written.
std::size_t FollowPointTable(THydroData& data, const std::vector<std::size_t>& rowsBefore, std::size_t titleLines);

}  // namespace quillon
