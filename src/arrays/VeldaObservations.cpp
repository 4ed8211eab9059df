/*
 * Reads node observation output in three text layouts into TVeldaObservations. The listing layout
 * has repeated blocks of node lines, a titles line and data lines. The observation layout has one
 * titles line and one record per line. The third layout is set off by separators, and its records
 * span several lines. Each reader first fixes Nodes and Variables, with FinishVariables adding a
 * derived equivalent-head slot after a Pressure column. It then sets Found, calls sink.header, and
 * turns data lines into records through AddRecord, which gives them to sink.record or stores them
 * in the block. A cancel ends a read quietly with Cancelled set.
 */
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
    // index is 0-based, as TLineScan::Index gives it, while messages count from 1.
    return "line " + std::to_string(index + 1) + " of \"" + fileName + "\"";
}

// Times and values may carry a "D" exponent.
double VeldaNumber(std::string_view text, int lineIndex, const std::string& fileName)
{
    std::string t(text);
    // Only the first D and the first d are changed, e.g. "1.25D+02" becomes "1.25E+02".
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
    // Each round drops the text up to and past the next NODE and takes what follows up to the next
    // NODE as a name; the last name takes all that is left. For example, "NODE 12  NODE 40" gives
    // "12" and "40".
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
        // Names are compared without case, so "pressure" after "Pressure" adds nothing.
        for (const auto& v : variables) present = present || EqualsNoCase(v, name);
        if (!present) variables.emplace_back(name);
    }
}

void FinishVariables(TVeldaObservations& result)
{
    // Only the first Pressure counts. The equivalent-head name is appended last, so it is never
    // read from the file, and AddRecord leaves NaN in its slot.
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
        // A group with no ')' runs to the end of the text.
        std::string_view group = text.substr(open + 1, close == std::string_view::npos ? close : close - open - 1);
        std::size_t c1 = group.find(',');
        std::size_t c2 = c1 == std::string_view::npos ? c1 : group.find(',', c1 + 1);
        // A group with no comma is taken whole. "(1, 2, -30)" gives "-30", and "(5, -12)" gives
        // "-12".
        std::size_t from = c2 != std::string_view::npos ? c2 + 1 : (c1 != std::string_view::npos ? c1 + 1 : 0);
        out.emplace_back(Trim(group.substr(from)));
    }
    return out;
}

// Fills a record from the fields of one data line (or joined lines): time
// step, time, then one value per node and variable.
void AddRecord(const std::vector<std::string_view>& fields, int nodeCount, const TVeldaObservations& result,
               TVeldaBlock& block, int lineIndex, const std::string& fileName, const TVeldaSink& sink, int blockIndex)
{
    TVeldaRecord record;
    // Callers pass at least two fields; with fewer, fields.size() - 2 below would wrap.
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
    // Values run node by node, each node's variables in order. Fields past those needed are passed
    // over.
    std::size_t k = 2;
    for (int n = 0; n < nodeCount; ++n)
        for (std::size_t v = 0; v < variables; ++v) {
            if (static_cast<int>(v) == result.EquivalentHeadIndex)
                record.Values.push_back(std::numeric_limits<double>::quiet_NaN());
            else
                record.Values.push_back(VeldaNumber(fields[k++], lineIndex, fileName));
        }
    // With a record sink, nothing is kept in the block.
    if (sink.record)
        sink.record(blockIndex, record);
    else
        block.Records.push_back(std::move(record));
}

// Values needed on a data line of `nodeCount` nodes.
std::size_t ValuesNeeded(int nodeCount, const TVeldaObservations& result)
{
    return static_cast<std::size_t>(nodeCount) * (result.Variables.size() - (result.EquivalentHeadIndex >= 0 ? 1 : 0));
}

// Streams a file's lines, reporting progress and asking the cancel test
// (ECancelled) as it goes; `index` is the 0-based number of the line.
class TLineScan {
public:
    TLineScan(const std::string& fileName, const Feedback* feedback) : m_reader(fileName), m_throttle(feedback) {}
    // Next must be called before Line. The view lasts until the following Next, and the progress
    // step may raise ECancelled after the line is read.
    bool Next()
    {
        if (!m_reader.ReadLine(m_line)) return false;
        ++m_index;
        m_throttle.step(m_reader.Position(), m_reader.Size());
        return true;
    }
    std::string_view Line() const { return m_line; }
    bool Contains(std::string_view text) const { return m_line.find(text) != std::string_view::npos; }
    int Index() const { return m_index; }

private:
    TTextLineReader m_reader;
    FeedbackThrottle m_throttle;
    std::string_view m_line;
    int m_index = -1;
};

// Runs `read`; a cancel ends it quietly with the flag set.
template <class F>
void CancelQuietly(TVeldaObservations& result, F&& read)
{
    try {
        // Only ECancelled is caught; other errors pass on, and result keeps whatever was filled
        // before the cancel.
        read();
    } catch (const ECancelled&) {
        result.Cancelled = true;
    }
}

[[maybe_unused]] bool Cancelled(FeedbackThrottle& throttle, int done, int total)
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
    // A negative start searches from the first line. -1 means no line from start on holds text.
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
    // A Marker that is empty or absent leaves S as it is.
    if (!Marker.empty()) {
        std::size_t at = S.find(Marker);
        if (at != std::string::npos) S.erase(0, at + Marker.size());
    }
    Token = S;
    // If Terminator is found, Token ends before it and S starts at it. If it is not found, Token
    // takes all of S and S is emptied. If it is empty, Token is a copy of S, which stays as it is.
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
        // Every group must hold 2 or 3 fields, and all groups the same count, else
        // EAssertionFailed is raised.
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

void ReadVeldaListingFile(const std::string& fileName, TVeldaObservations& result, const Feedback* feedback,
                          const TVeldaSink& sink)
{
    // The result is reset so that a failed or cancelled read leaves nothing from an earlier one.
    result = TVeldaObservations{};
    // The blocks as found: a node line (continued on following "NODE" lines),
    // then the "TIME STEP" line of titles, then the data lines up to an empty
    // line or a "1". Two passes, as the variables of every block must be
    // known before the first record is split into its slots.
    enum class State { Heading, SeekNode, InNodes, Data };
    auto scan = [&](bool firstPass) {
        TLineScan lines(fileName, feedback);
        State state = State::Heading;
        int block = -1;
        std::vector<std::string_view> pending;  // fields of a data line continued on the next
        std::string joined;
        int pendingLine = 0;
        while (lines.Next()) {
            const std::string_view line = lines.Line();
            switch (state) {
                case State::Heading:
                    // The heading is looked for only once; later blocks start from SeekNode.
                    if (lines.Contains(kListingHeading)) state = State::SeekNode;
                    break;
                case State::SeekNode:
                    if (!lines.Contains("NODE")) break;
                    ++block;
                    // The block is given the number of nodes found so far, so its nodes follow
                    // those of earlier blocks in Nodes. The second pass only counts blocks, which
                    // matches the first pass because both read the same lines.
                    if (firstPass) result.Blocks.push_back(TVeldaBlock{static_cast<int>(result.Nodes.size()), 0, {}});
                    // The NODE line that opens a block is itself read as a node line below.
                    [[fallthrough]];
                case State::InNodes:
                    if (lines.Contains("TIME STEP")) {
                        if (firstPass) AddVariables(line, "TIME(SEC)", result.Variables);
                        state = State::Data;
                        joined.clear();
                    } else if (lines.Contains("NODE")) {
                        if (firstPass) {
                            std::vector<std::string> nodes = NodesOfLine(std::string(line));
                            result.Nodes.insert(result.Nodes.end(), nodes.begin(), nodes.end());
                            result.Blocks.back().NodeCount += static_cast<int>(nodes.size());
                        }
                        state = State::InNodes;
                    }
                    break;
                case State::Data: {
                    const std::string_view trimmed = Trim(line);
                    // A blank line or a lone "1" closes the block, and later lines are passed over
                    // until the next NODE line.
                    if (trimmed.empty() || trimmed == "1") {
                        // A record left short before the end of its block.
                        if (!firstPass && !joined.empty()) {
                            TVeldaBlock& b = result.Blocks[static_cast<std::size_t>(block)];
                            AddRecord(SplitWords(joined), b.NodeCount, result, b, pendingLine, fileName, sink, block);
                        }
                        joined.clear();
                        state = State::SeekNode;
                        break;
                    }
                    if (firstPass) break;
                    TVeldaBlock& b = result.Blocks[static_cast<std::size_t>(block)];
                    // A line too short for the block's values goes on on the next.
                    if (joined.empty()) pendingLine = lines.Index();
                    (joined += ' ') += line;
                    pending = SplitWords(joined);
                    // A continued text with fewer than two fields is dropped rather than read as a
                    // record.
                    if (pending.size() < 2) {
                        joined.clear();
                        break;
                    }
                    // For example, a block of 3 nodes with 2 read variables and no Pressure needs
                    // 6 values. A line holding the step, the time and 4 values waits for the next
                    // line's 2.
                    if (pending.size() - 2 < ValuesNeeded(b.NodeCount, result)) break;
                    AddRecord(pending, b.NodeCount, result, b, pendingLine, fileName, sink, block);
                    joined.clear();
                    break;
                }
            }
        }
        // A record still short at the end of the file raises the same error.
        if (!firstPass && !joined.empty() && block >= 0) {
            pending = SplitWords(joined);
            TVeldaBlock& b = result.Blocks[static_cast<std::size_t>(block)];
            AddRecord(pending, b.NodeCount, result, b, pendingLine, fileName, sink, block);
        }
    };
    CancelQuietly(result, [&] { scan(true); });
    if (result.Cancelled) return;
    // Without nodes, no record is read: Found stays false and the blocks are cleared.
    if (result.Nodes.empty()) {
        result.Blocks.clear();
        return;
    }
    FinishVariables(result);
    result.Found = true;
    // The header goes out before any record, with the variables complete.
    if (sink.header) sink.header(result);
    CancelQuietly(result, [&] { scan(false); });
}

void ReadVeldaObservationFile(const std::string& fileName, TVeldaObservations& result, const Feedback* feedback,
                              const TVeldaSink& sink)
{
    result = TVeldaObservations{};
    CancelQuietly(result, [&] {
        TLineScan lines(fileName, feedback);
        // The nodes stand four lines above the titles, the coordinates two.
        std::vector<std::string> last(4);
        bool titles = false;
        while (lines.Next()) {
            const std::string_view line = lines.Line();
            if (!titles) {
                // Titles found before index 4 are stored like any other line.
                if (lines.Contains("## Time Step") && lines.Index() >= 4) {
                    const int i = lines.Index();
                    result.Nodes = NodesOfLine(last[static_cast<std::size_t>((i - 4) % 4)]);
                    result.Elevations = ElevationTexts(last[static_cast<std::size_t>((i - 2) % 4)]);
                    // Elevations are padded or cut to one per node.
                    result.Elevations.resize(result.Nodes.size());
                    AddVariables(line, "Time (sec)", result.Variables);
                    FinishVariables(result);
                    result.Found = true;
                    // One block holds every node, so each record spans all of them.
                    result.Blocks.push_back(TVeldaBlock{0, static_cast<int>(result.Nodes.size()), {}});
                    if (sink.header) sink.header(result);
                    titles = true;
                } else {
                    last[static_cast<std::size_t>(lines.Index() % 4)].assign(line);
                }
                continue;
            }
            if (lines.Contains("OBSERVATION OUTPUT IS COMPLETE")) break;
            std::vector<std::string_view> fields = SplitWords(line);
            // Lines with fewer than two fields are passed over; a data line with too few values
            // raises EInOutError in AddRecord.
            if (fields.size() < 2) continue;
            AddRecord(fields, result.Blocks[0].NodeCount, result, result.Blocks[0], lines.Index(), fileName, sink, 0);
        }
    });
}

void ReadVelda21ObservationFile(const std::string& fileName, TVeldaObservations& result, const Feedback* feedback,
                                const TVeldaSink& sink)
{
    result = TVeldaObservations{};
    CancelQuietly(result, [&] {
        TLineScan lines(fileName, feedback);
        // Separators, then the name lines (third separator + 2 up to D), the
        // coordinate lines (D + 1 up to F) and the titles H; the header part
        // is kept, the records are streamed K lines at a time.
        int separators = 0, s3 = -1, d = -1, f = -1, k = 0;
        std::vector<std::string> header;  // lines from the third separator on, up to H
        constexpr std::size_t kMaxHeaderLines = 1 << 16;
        // The first two characters of a header line are dropped; a line of two or fewer characters
        // gives nothing.
        auto withoutMarker = [](std::string_view l) { return l.size() > 2 ? l.substr(2) : std::string_view(); };
        auto joined = [&](int from, int to) {
            std::string text;
            for (int i = from; i < to; ++i) (text += ' ') += withoutMarker(header[static_cast<std::size_t>(i - s3)]);
            return text;
        };
        while (lines.Next()) {
            const int i = lines.Index();
            if (separators < 3) {
                if (lines.Contains(kSeparator21) && ++separators == 3) {
                    s3 = i;
                    header.emplace_back(lines.Line());
                }
                continue;
            }
            // A header of more than 65536 lines ends the read with Found left false.
            if (header.size() >= kMaxHeaderLines) return;
            header.emplace_back(lines.Line());
            if (d < 0) {
                // The first dash line at least three lines past the third separator closes the
                // name lines.
                if (i >= s3 + 3 && lines.Contains(kDashes21)) d = i;
                continue;
            }
            if (f < 0 && i >= d + 2 && lines.Contains(kDashes21)) {
                f = i;
                continue;
            }
            if (!lines.Contains(kTimeStep21)) continue;
            // The titles: check the name and coordinate lines, then stream.
            k = d - s3 - 2;
            const int coordinateLines = (f >= 0 ? f : i) - d - 1;
            if (k < 1) return;
            if (coordinateLines != k)
                throw EAssertionFailed("Assertion failure: " + std::to_string(k) + " name lines but " +
                                       std::to_string(coordinateLines) + " coordinate lines in \"" + fileName + "\"" +
                                       (f < 0 ? " (the closing dash line is missing)." : "."));
            const std::string names = joined(s3 + 2, d);
            for (std::string_view name : SplitWords(names)) result.Nodes.emplace_back(name);
            const std::string coordinates = joined(d + 1, d + 1 + k);
            result.Coordinates = ParseVeldaCoordinates(coordinates);
            result.Elevations = ElevationTexts(coordinates);
            result.Elevations.resize(result.Nodes.size());
            AddVariables(lines.Line(), "Time (sec)", result.Variables);
            FinishVariables(result);
            result.Found = true;
            result.Blocks.push_back(TVeldaBlock{0, static_cast<int>(result.Nodes.size()), {}});
            if (sink.header) sink.header(result);
            break;
        }
        // Without a titles line, nothing more is read and Found stays false.
        if (!result.Found) return;
        header.clear();
        header.shrink_to_fit();
        std::string record;
        int inRecord = 0, first = 0;
        while (lines.Next()) {
            // first is the record's first line, which AddRecord's errors name.
            if (inRecord == 0) first = lines.Index();
            (record += ' ') += lines.Line();
            if (++inRecord < k) continue;
            std::vector<std::string_view> fields = SplitWords(record);
            // A joined record of fewer than two fields is skipped.
            if (fields.size() >= 2)
                AddRecord(fields, result.Blocks[0].NodeCount, result, result.Blocks[0], first, fileName, sink, 0);
            record.clear();
            inRecord = 0;
        }
    });
}

}  // namespace quillon
