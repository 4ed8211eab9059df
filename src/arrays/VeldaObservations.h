#pragma once
// Observation output of the VELDA model in its three generations: the
// version 09.97 listing (".d6"), the 2D/3D observation file and the
// observation file of versions 2.1, 2.2 and 3.0 (both ".obs"). Each reader
// returns the nodes, the variables and the time records; the hydrograph
// window copies them into its grids, series and table.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Feedback.h"

namespace quillon {

// Shown after the file's path when a file holds no observation data.
inline constexpr std::string_view kNoObservationNodes = " contains no observation nodes.";
// Appended to the variables when the file has "Pressure"; the file holds no
// values for it (the window derives it from pressure, density, gravity and
// the node's elevation).
inline constexpr std::string_view kEquivalentHead = "Equivalent Head";

struct TVeldaCoord {
    double X = 0;
    double Y = 0;
    double Z = 0;
    bool Is3D = false;
};
using TVeldaCoordArray = std::vector<TVeldaCoord>;

struct TVeldaRecord {
    std::string TimeStep;  // the time-step text as printed
    double Time = 0;       // seconds
    // One slot per node of the block and variable, node by node; the
    // Equivalent Head slots are NaN.
    std::vector<double> Values;
};

// The nodes [FirstNode, FirstNode + NodeCount) and their records. The 09.97
// listing may hold several blocks; the other files have one.
struct TVeldaBlock {
    int FirstNode = 0;
    int NodeCount = 0;
    std::vector<TVeldaRecord> Records;
};

struct TVeldaObservations {
    bool Found = false;  // false: the file holds no observation data (kNoObservationNodes)
    std::vector<std::string> Nodes;
    std::vector<std::string> Elevations;  // 2D/3D and 2.1+: the last coordinate of each node, as text
    TVeldaCoordArray Coordinates;         // 2.1+ only
    std::vector<std::string> Variables;   // unique (without regard to case), in order of first appearance
    int PressureIndex = -1;               // index of "Pressure" in Variables, or -1
    int EquivalentHeadIndex = -1;         // index of kEquivalentHead, or -1
    std::vector<TVeldaBlock> Blocks;
    bool Cancelled = false;
};

// Where a caller takes the results as they are read: `header` once the
// nodes and variables are known, `record` for each time record of a block
// (then the record is not kept in `Blocks`).
struct TVeldaSink {
    std::function<void(const TVeldaObservations& header)> header;
    std::function<void(int block, const TVeldaRecord& record)> record;
};

// The files are streamed line by line (memory stays bounded whatever their
// size); progress is reported and the cancel test asked while searching and
// reading. Each reader fills `result` as it goes (records read before an
// error stay). A line with fewer values than the nodes and variables need
// raises EInOutError naming the file and line; a text that is not a number
// EConvertError; the internal checks (unequal name and coordinate lines,
// malformed coordinate groups) EAssertionFailed. Cancelling stops the read.
void ReadVeldaListingFile(const std::string& fileName, TVeldaObservations& result, const Feedback* feedback = nullptr,
                          const TVeldaSink& sink = {});
void ReadVeldaObservationFile(const std::string& fileName, TVeldaObservations& result,
                              const Feedback* feedback = nullptr, const TVeldaSink& sink = {});
void ReadVelda21ObservationFile(const std::string& fileName, TVeldaObservations& result,
                                const Feedback* feedback = nullptr, const TVeldaSink& sink = {});

// Index of the first line at or after `start` that contains `text`, or -1
// (also when start is past the last line). When the feedback's cancel test
// says stop, the index reached is returned.
int FindLineContaining(std::string_view text, int start, const std::vector<std::string>& lines,
                       const Feedback* feedback = nullptr);

// Token starts as S. With a Marker, everything of S up to and including the
// first Marker is dropped (from both). With a Terminator, Token is cut before
// the first Terminator and S loses Token's characters. Both are then trimmed.
void SplitOffToken(std::string& S, std::string_view Marker, std::string& Token, std::string_view Terminator);

// One entry per "(": "(x, y)" gives a 2D coordinate, "(x, y, z)" a 3D one.
// Other counts, or 2D and 3D groups mixed, fail the internal check.
TVeldaCoordArray ParseVeldaCoordinates(std::string_view text);

}  // namespace quillon
