#include "arrays/VeldaObservations.h"

#include <cmath>
#include <limits>

#include "arrays/TextLines.h"
#include "common/Errors.h"
#include "common/NumberText.h"
#include "common/TextUtil.h"

namespace quillon {

namespace {

constexpr std::string_view kListingHeading = "O  B  S  E  R  V  A  T  I  O  N     N  O  D  E     D  A  T  A";
constexpr std::string_view kSeparator21 = "## =================";
const std::string kDashes21 = "##" + std::string(35, ' ') + "----------";
constexpr std::string_view kTimeStep21 = "##       Time Step";

std::string LineWhere(int index, const std::string& fileName)
{
    return "line " + std::to_string(index + 1) + " of \"" + fileName + "\"";
}

// Times and values may carry a "D" exponent.
double VeldaNumber(std::string_view text, int lineIndex, const std::string& fileName)
{
    std::string t(text);
    if (auto p = t.find('D'); p != std::string::npos) t[p] = 'E';
    if (auto p = t.find('d'); p != std::string::npos) t[p] = 'e';
    try {
        return InternationalStrToFloat(t);
    } catch (const EConvertError&) {
        throw EConvertError("'" + std::string(text) + "' is not a valid floating point value in " +
                            LineWhere(lineIndex, fileName));
    }
}

std::vector<std::string> NodesOfLine(const std::string& line)
{
    std::vector<std::string> nodes;
    std::string s = line;
    std::string token;
    while (s.find("NODE") != std::string::npos) {
        SplitOffToken(s, "NODE", token, "NODE");
        nodes.push_back(token);
    }
    return nodes;
}

// Adds the blank-separated names after `marker` that are not there yet.
void AddVariables(std::string_view line, std::string_view marker, std::vector<std::string>& variables)
{
    std::size_t at = line.find(marker);
    if (at == std::string_view::npos) return;
    for (std::string_view name : SplitWords(line.substr(at + marker.size()))) {
        bool present = false;
        for (const auto& v : variables) present = present || EqualsNoCase(v, name);
        if (!present) variables.emplace_back(name);
    }
}

void FinishVariables(TVeldaObservations& result)
{
    for (std::size_t i = 0; i < result.Variables.size(); ++i)
        if (EqualsNoCase(result.Variables[i], "Pressure")) {
            result.PressureIndex = static_cast<int>(i);
            result.EquivalentHeadIndex = static_cast<int>(result.Variables.size());
            result.Variables.emplace_back(kEquivalentHead);
            return;
        }
}

// The last coordinate of each parenthesised group, as text: after the second
// comma, or after the only one.
std::vector<std::string> ElevationTexts(std::string_view text)
{
    std::vector<std::string> out;
    for (std::size_t open = text.find('('); open != std::string_view::npos; open = text.find('(', open + 1)) {
        std::size_t close = text.find(')', open);
        std::string_view group = text.substr(open + 1, close == std::string_view::npos ? close : close - open - 1);
        std::size_t c1 = group.find(',');
        std::size_t c2 = c1 == std::string_view::npos ? c1 : group.find(',', c1 + 1);
        std::size_t from = c2 != std::string_view::npos ? c2 + 1 : (c1 != std::string_view::npos ? c1 + 1 : 0);
        out.emplace_back(Trim(group.substr(from)));
    }
    return out;
}

// Fills a record from the fields of one data line (or joined lines): time
// step, time, then one value per node and variable.
void AddRecord(const std::vector<std::string_view>& fields, int nodeCount, const TVeldaObservations& result,
               TVeldaBlock& block, int lineIndex, const std::string& fileName)
{
    TVeldaRecord record;
    record.TimeStep = std::string(fields[0]);
    record.Time = VeldaNumber(fields[1], lineIndex, fileName);
    const std::size_t variables = result.Variables.size();
    const std::size_t needed =
        static_cast<std::size_t>(nodeCount) * (variables - (result.EquivalentHeadIndex >= 0 ? 1 : 0));
    if (fields.size() - 2 < needed)
        throw EInOutError(LineWhere(lineIndex, fileName) + " holds " + std::to_string(fields.size() - 2) +
                              " values where " + std::to_string(needed) + " are needed.",
                          100);
    record.Values.reserve(static_cast<std::size_t>(nodeCount) * variables);
    std::size_t k = 2;
    for (int n = 0; n < nodeCount; ++n)
        for (std::size_t v = 0; v < variables; ++v) {
            if (static_cast<int>(v) == result.EquivalentHeadIndex)
                record.Values.push_back(std::numeric_limits<double>::quiet_NaN());
            else
                record.Values.push_back(VeldaNumber(fields[k++], lineIndex, fileName));
        }
    block.Records.push_back(std::move(record));
}

bool Cancelled(FeedbackThrottle& throttle, int done, int total)
{
    try {
        throttle.step(done, total);
    } catch (const ECancelled&) {
        return true;
    }
    return false;
}

}  // namespace

int FindLineContaining(std::string_view text, int start, const std::vector<std::string>& lines,
                       const Feedback* feedback)
{
    if (start < 0) start = 0;
    FeedbackThrottle throttle(feedback);
    const int count = static_cast<int>(lines.size());
    for (int i = start; i < count; ++i) {
        if (lines[static_cast<std::size_t>(i)].find(text) != std::string::npos) return i;
        if (Cancelled(throttle, i, count)) return i;
    }
    return -1;
}

void SplitOffToken(std::string& S, std::string_view Marker, std::string& Token, std::string_view Terminator)
{
    if (!Marker.empty()) {
        std::size_t at = S.find(Marker);
        if (at != std::string::npos) S.erase(0, at + Marker.size());
    }
    Token = S;
    if (!Terminator.empty()) {
        std::size_t at = Token.find(Terminator);
        if (at != std::string::npos) Token.resize(at);
        S.erase(0, Token.size());
    }
    Token = TrimCopy(Token);
    S = TrimCopy(S);
}

TVeldaCoordArray ParseVeldaCoordinates(std::string_view text)
{
    TVeldaCoordArray coords;
    for (std::size_t open = text.find('('); open != std::string_view::npos; open = text.find('(', open + 1)) {
        std::size_t close = text.find(')', open);
        std::string_view group = text.substr(open + 1, close == std::string_view::npos ? close : close - open - 1);
        std::vector<std::string_view> fields = SplitWords(group, true);
        if (fields.size() != 2 && fields.size() != 3)
            throw EAssertionFailed("Assertion failure: the coordinate group \"(" + std::string(group) + ")\" holds " +
                                   std::to_string(fields.size()) + " values instead of 2 or 3.");
        TVeldaCoord c;
        c.X = ModelStrToFloat(fields[0]);
        c.Y = ModelStrToFloat(fields[1]);
        c.Is3D = fields.size() == 3;
        if (c.Is3D) c.Z = ModelStrToFloat(fields[2]);
        if (!coords.empty() && coords.back().Is3D != c.Is3D)
            throw EAssertionFailed("Assertion failure: the coordinate group \"(" + std::string(group) +
                                   ")\" mixes two- and three-dimensional coordinates.");
        coords.push_back(c);
    }
    return coords;
}

void ReadVeldaListingFile(const std::string& fileName, TVeldaObservations& result, const Feedback* feedback)
{
    result = TVeldaObservations{};
    const std::vector<std::string> lines = LoadTextLines(fileName);
    const int heading = FindLineContaining(kListingHeading, 0, lines);
    if (heading < 0) return;

    // First pass: the nodes of every block and the variables.
    struct BlockLines {
        int timeStepLine;
    };
    std::vector<BlockLines> found;
    for (int nodeLine = FindLineContaining("NODE", heading + 1, lines); nodeLine >= 0;
         nodeLine = FindLineContaining("NODE", nodeLine + 1, lines)) {
        int titles = FindLineContaining("TIME STEP", nodeLine + 1, lines);
        if (titles < 0) break;
        std::vector<std::string> nodes = NodesOfLine(lines[static_cast<std::size_t>(nodeLine)]);
        TVeldaBlock block;
        block.FirstNode = static_cast<int>(result.Nodes.size());
        block.NodeCount = static_cast<int>(nodes.size());
        result.Nodes.insert(result.Nodes.end(), nodes.begin(), nodes.end());
        AddVariables(lines[static_cast<std::size_t>(titles)], "TIME(SEC)", result.Variables);
        result.Blocks.push_back(std::move(block));
        found.push_back({titles});
        nodeLine = titles;  // the block's data lines hold no nodes
    }
    if (result.Nodes.empty()) {
        result.Blocks.clear();
        return;
    }
    FinishVariables(result);
    result.Found = true;

    // Second pass: the records of each block, up to an empty line or a "1".
    FeedbackThrottle throttle(feedback);
    const int count = static_cast<int>(lines.size());
    for (std::size_t b = 0; b < result.Blocks.size(); ++b) {
        TVeldaBlock& block = result.Blocks[b];
        for (int i = found[b].timeStepLine + 1; i < count; ++i) {
            std::string_view trimmed = Trim(lines[static_cast<std::size_t>(i)]);
            if (trimmed.empty() || trimmed == "1") break;
            if (Cancelled(throttle, i, count)) {
                result.Cancelled = true;
                return;
            }
            std::vector<std::string_view> fields = SplitWords(lines[static_cast<std::size_t>(i)]);
            if (fields.size() < 2) continue;
            AddRecord(fields, block.NodeCount, result, block, i, fileName);
        }
    }
}

void ReadVeldaObservationFile(const std::string& fileName, TVeldaObservations& result, const Feedback* feedback)
{
    result = TVeldaObservations{};
    const std::vector<std::string> lines = LoadTextLines(fileName);
    const int t = FindLineContaining("## Time Step", 0, lines);
    if (t < 4) return;  // the nodes stand four lines above the titles
    result.Nodes = NodesOfLine(lines[static_cast<std::size_t>(t - 4)]);
    result.Elevations = ElevationTexts(lines[static_cast<std::size_t>(t - 2)]);
    result.Elevations.resize(result.Nodes.size());
    AddVariables(lines[static_cast<std::size_t>(t)], "Time (sec)", result.Variables);
    FinishVariables(result);
    result.Found = true;
    result.Blocks.push_back(TVeldaBlock{0, static_cast<int>(result.Nodes.size()), {}});
    TVeldaBlock& block = result.Blocks.back();

    FeedbackThrottle throttle(feedback);
    const int count = static_cast<int>(lines.size());
    for (int i = t + 1; i < count; ++i) {
        const std::string& line = lines[static_cast<std::size_t>(i)];
        if (line.find("OBSERVATION OUTPUT IS COMPLETE") != std::string::npos) break;
        if (Cancelled(throttle, i, count)) {
            result.Cancelled = true;
            return;
        }
        std::vector<std::string_view> fields = SplitWords(line);
        if (fields.size() < 2) continue;
        AddRecord(fields, block.NodeCount, result, block, i, fileName);
    }
}

void ReadVelda21ObservationFile(const std::string& fileName, TVeldaObservations& result, const Feedback* feedback)
{
    result = TVeldaObservations{};
    const std::vector<std::string> lines = LoadTextLines(fileName);
    int s1 = FindLineContaining(kSeparator21, 0, lines);
    int s2 = s1 < 0 ? -1 : FindLineContaining(kSeparator21, s1 + 1, lines);
    int s3 = s2 < 0 ? -1 : FindLineContaining(kSeparator21, s2 + 1, lines);
    int d = s3 < 0 ? -1 : FindLineContaining(kDashes21, s3 + 3, lines);
    int f = d < 0 ? -1 : FindLineContaining(kDashes21, d + 2, lines);
    int h = d < 0 ? -1 : FindLineContaining(kTimeStep21, d, lines);
    if (f < 0 || h < 0) return;
    const int k = d - s3 - 2;  // name lines, and lines per record
    if (k < 1) return;
    if (f - d - 1 != k)
        throw EAssertionFailed("Assertion failure: " + std::to_string(k) + " name lines but " +
                               std::to_string(f - d - 1) + " coordinate lines in \"" + fileName + "\".");
    auto joined = [&](int from, int to) {  // lines [from, to) without their first two characters
        std::string text;
        for (int i = from; i < to; ++i) {
            const std::string& line = lines[static_cast<std::size_t>(i)];
            text += ' ';
            if (line.size() > 2) text.append(line, 2, std::string::npos);
        }
        return text;
    };
    const std::string names = joined(s3 + 2, d);
    for (std::string_view name : SplitWords(names)) result.Nodes.emplace_back(name);
    std::string coordinates = joined(d + 1, f);
    result.Coordinates = ParseVeldaCoordinates(coordinates);
    result.Elevations = ElevationTexts(coordinates);
    result.Elevations.resize(result.Nodes.size());
    AddVariables(lines[static_cast<std::size_t>(h)], "Time (sec)", result.Variables);
    FinishVariables(result);
    result.Found = true;
    result.Blocks.push_back(TVeldaBlock{0, static_cast<int>(result.Nodes.size()), {}});
    TVeldaBlock& block = result.Blocks.back();

    FeedbackThrottle throttle(feedback);
    const int count = static_cast<int>(lines.size());
    for (int i = h + 1; i + k <= count; i += k) {
        if (Cancelled(throttle, i, count)) {
            result.Cancelled = true;
            return;
        }
        std::string record;
        for (int j = i; j < i + k; ++j) (record += ' ') += lines[static_cast<std::size_t>(j)];
        std::vector<std::string_view> fields = SplitWords(record);
        if (fields.size() < 2) continue;
        AddRecord(fields, block.NodeCount, result, block, i, fileName);
    }
}

}  // namespace quillon
