#pragma once
// Readers of the lake window: the lake tables of a flow-model listing, the
// lake solute budgets of a transport listing, and gage files. Each fills
// its records in file order; when a file breaks off or does not fit, the
// records read until then stay and ELakeFileError (layout) or EConvertError
// (a number) names the file and the line.

#include <string>
#include <string_view>
#include <vector>

#include "lakes/reading/LakeData.h"

namespace quillon {

class TLineReader;

// Stage/volume tables and time records. Nothing is read from a listing
// without a stage/volume table.
void ReadAquilexLakes(TLineReader& lines, TLakeListing& listing);
// Lake solute budgets, one record per "SOLUTE BUDGETS FOR LAKES".
void ReadPelixLakes(TLineReader& lines, std::vector<TPelixLakeTime>& times);
// A gage file (header with "DATA", or the first line that is not numbers).
void ReadGageFile(const std::string& fileName, TGageFile& gage);
// The newest version's observation output (a lake, stream, well or any
// package's "time,NAME1,NAME2,…" CSV, or its binary form), read by the same
// reader as the hydrograph window's observation utility output: one column
// per observation, after the time.
void ReadObservationCsv(const std::string& fileName, TGageFile& gage);

// Helpers the readers share (exposed for tests).
// Cuts the next value from `text` at `pos`: leading blanks skipped, the value
// ends before the next blank or three characters after an exponent letter,
// so that "1.5E+02-3.0E+00" gives two values. Empty when only blanks remain.
std::string_view CutGageValue(std::string_view text, std::size_t& pos);
// The gage column names of a header text (after "DATA" and the time word),
// with the multi-word names joined by hyphens.
std::vector<std::string> GageColumnNames(std::string_view afterTime);

}  // namespace quillon
