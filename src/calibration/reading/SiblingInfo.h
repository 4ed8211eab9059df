#pragma once
// Information that charts take from a run's other files: the group names of
// the plot symbols ("._gm" for observations, "._gmp" for predictions) and
// the standard error of the regression ("._ss", "._dm", or a flow-model
// "global" or "list" file the user picks).

#include <map>
#include <optional>
#include <string>

namespace quillon {

// Plot symbol -> group name, in ascending symbol order. Empty when the file
// is missing, or when one symbol is given two different names (letter case
// aside): the charts then label symbols by number only.
std::map<int, std::string> ReadPlotSymbolGroups(const std::string& groupFile);

// The second reading: per key the first plot symbol and group name seen,
// from lines of exactly three fields. The key is the plot-symbol text or the
// group name.
struct TGroupEntry {
    std::string PlotSymbol;
    std::string GroupName;
};
std::map<std::string, TGroupEntry> ReadGroupsByKey(const std::string& groupFile, bool keyIsGroupName);

// Automatic lookup for a file of a run: root + "._ss", then root + "._dm".
// Returns the value's text, or nothing when neither holds it.
std::optional<std::string> FindStandardError(const std::string& root);
// The value after "STANDARD ERROR OF THE REGRESSION:" in one "._ss" line, or
// after "\"STANDARD ERROR OF THE REGRESSION: \"" in a "._dm" line, counted
// from where the label stands (real files indent it).
std::optional<std::string> StandardErrorInSsLine(const std::string& line);
std::optional<std::string> StandardErrorInDmLine(const std::string& line);

// Manual lookup in a file the user chose: variant 0 or 2 reads a "global"
// or "list" file (the text after the first "="), variant 1 a "._dm" file
// (the text after the quote that closes the label).
std::optional<std::string> ReadStandardErrorFromFile(const std::string& fileName, int variant);

}  // namespace quillon
