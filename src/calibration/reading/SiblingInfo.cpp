/*
 * Reads what charts need from a run's other files. The two group readers skip the header line and
 * split each later line into quoted fields. The standard-error finders search each line for a
 * label and return the text after it, unparsed. FindStandardError tries the "._ss" sibling and
 * then the "._dm" one, found through FindSibling, while ReadStandardErrorFromFile searches a file
 * named by the caller.
 */
#include "calibration/reading/SiblingInfo.h"

#include <filesystem>

#include "arrays/TextLines.h"
#include "calibration/reading/DataExchange.h"
#include "calibration/reading/SiblingFiles.h"
#include "common/NumberText.h"
#include "common/TextUtil.h"

namespace quillon {

namespace {

constexpr std::string_view kSsLabel = "STANDARD ERROR OF THE REGRESSION:";
// The "._dm" label includes its quotes and the blank inside them, so the value is the text after
// the closing quote.
constexpr std::string_view kDmLabel = "\"STANDARD ERROR OF THE REGRESSION: \"";

// An empty path gives false, and the error_code overload turns filesystem errors into false
// instead of an exception.
bool Exists(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

}  // namespace

std::map<int, std::string> ReadPlotSymbolGroups(const std::string& groupFile)
{
    std::map<int, std::string> groups;
    if (!Exists(groupFile)) return groups;
    TTextLineReader reader(groupFile);
    std::string_view line;
    reader.ReadLine(line);  // header
    while (reader.ReadLine(line)) {
        const std::vector<std::string> fields = SplitQuoted(line);
        if (fields.empty()) continue;
        const TReadPlace place{groupFile, reader.LineNumber()};
        const std::string& name = fields[0];
        const int symbol = ReadPlotSymbol(FieldAt(fields, 2, place, "a plot symbol"), place);
        auto [it, added] = groups.emplace(symbol, name);
        // The same symbol named again in another letter case keeps its first name. A different
        // name discards the whole map, not just that symbol.
        if (!added && !EqualsNoCase(it->second, name)) return {};
    }
    return groups;
}

std::map<std::string, TGroupEntry> ReadGroupsByKey(const std::string& groupFile, bool keyIsGroupName)
{
    std::map<std::string, TGroupEntry> groups;
    if (!Exists(groupFile)) return groups;
    TTextLineReader reader(groupFile);
    std::string_view line;
    reader.ReadLine(line);
    while (reader.ReadLine(line)) {
        const std::vector<std::string> fields = SplitQuoted(line);
        // Lines with any other field count are skipped. The entry is always {third field, first
        // field}, emplace keeps the first entry per key, and the symbol text is not checked.
        if (fields.size() != 3) continue;
        groups.emplace(keyIsGroupName ? fields[0] : fields[2], TGroupEntry{fields[2], fields[0]});
    }
    return groups;
}

std::optional<std::string> StandardErrorInSsLine(const std::string& line)
{
    const size_t at = line.find(kSsLabel);
    if (at == std::string::npos) return std::nullopt;
    // The result may be an empty string when nothing follows the label. It still counts as found,
    // so FindStandardError stops at that line.
    return TrimCopy(std::string_view(line).substr(at + kSsLabel.size()));
}

std::optional<std::string> StandardErrorInDmLine(const std::string& line)
{
    const size_t at = line.find(kDmLabel);
    if (at == std::string::npos) return std::nullopt;
    return TrimCopy(std::string_view(line).substr(at + kDmLabel.size()));
}

std::optional<std::string> FindStandardError(const std::string& root)
{
    const std::pair<const char*, std::optional<std::string> (*)(const std::string&)> sources[] = {
        {"._ss", &StandardErrorInSsLine}, {"._dm", &StandardErrorInDmLine}};
    // The first line holding the label ends the search, so "._dm" is read only when "._ss" is
    // missing or has no such line.
    for (auto [ext, find] : sources) {
        const std::string path = FindSibling(root, ext);
        if (path.empty()) continue;
        TTextLineReader reader(path);
        std::string_view line;
        while (reader.ReadLine(line))
            if (auto value = find(std::string(line))) return value;
    }
    return std::nullopt;
}

std::optional<std::string> ReadStandardErrorFromFile(const std::string& fileName, int variant)
{
    TTextLineReader reader(fileName);
    std::string_view line;
    while (reader.ReadLine(line)) {
        if (line.find("STANDARD ERROR OF THE REGRESSION") == std::string_view::npos) continue;
        size_t at;
        if (variant == 1) {
            // Searching from index 2 passes over an opening quote at the start, so `"STANDARD
            // ERROR OF THE REGRESSION: " 0.5` yields "0.5". Other variants take the text after the
            // first '='. Lines with the phrase but no delimiter are skipped.
            at = line.size() > 2 ? line.find('"', 2) : std::string_view::npos;
        } else {
            at = line.find('=');
        }
        if (at == std::string_view::npos) continue;
        return TrimCopy(line.substr(at + 1));
    }
    return std::nullopt;
}

}  // namespace quillon
