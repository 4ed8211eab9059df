/*
 * Makes a filtered copy of a model listing and writes it to an atomic file or hands it to a
 * TListingFeed. The copy holds each line with the time unit text, plus every block running from a
 * line with a block marker through the line with a total-time text. WriteFilteredListing reads the
 * listing in blocks through TReadAhead, joins each unfinished last line onto the next block and
 * passes only whole lines to Filter, whose state carries over from call to call. Copy names embed
 * the process id, which lets copies left by ended processes be found and removed.
 * TFilteredListingCopy runs the writing on its own thread and joins it before its results are
 * read.
 */
#include "budgets/reading/ListingFilter.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

#include "budgets/reading/BlockFeedback.h"
#include "budgets/reading/LineScan.h"
#include "budgets/reading/ListingFeed.h"
#include "budgets/reading/MultiSearch.h"
#include "budgets/reading/ReadAhead.h"
#include "common/AtomicFile.h"
#include "common/Errors.h"
#include "common/FileAccess.h"
#include "common/TextUtil.h"

namespace quillon {

namespace {

constexpr std::string_view kTimeUnitMarker = "MODEL TIME UNIT IS";
constexpr std::string_view kBudgetAnchor = "BUDGET FOR";
// Unfinished lines up to this size are copied into the space just before the next block, which
// TReadAhead is given as its gap; longer ones collect in a separate buffer.
constexpr std::size_t kGapSize = 64 << 10;
constexpr std::size_t kMaxLineSize = 32 << 20;
// Feeding a reader, the filter reads smaller blocks: the chunks handed over
// are in memory meanwhile.
constexpr std::size_t kFeedBlockSize = 2 << 20;

class Filter {
public:
    // Anchors sets m_firstEnd while m_search is built; this works because m_firstEnd is declared,
    // and so initialised, before m_search. m_starts holds the requested marker at index 0 and then
    // the fixed block markers, with m_found parallel to it.
    Filter(std::string_view marker, TAtomicFile& out, TListingFeed* feed)
        : m_out(out), m_feed(feed), m_search(Anchors(marker))
    {
        m_starts.push_back(marker);
        for (auto m : AquilexBlockMarkers()) m_starts.push_back(m);
        m_found.assign(m_starts.size(), false);
    }

    // The block markers that started at least one block.
    std::vector<std::string> FoundMarkers() const
    {
        std::vector<std::string> found;
        for (std::size_t k = 0; k < m_starts.size(); ++k)
            if (m_found[k]) found.emplace_back(m_starts[k]);
        return found;
    }

    // Processes whole lines text[0, size).
    void Process(const char* text, std::size_t size)
    {
        m_text = text;
        m_size = size;
        std::size_t keepFrom = 0;  // where the kept part of a block starts
        std::size_t cursor = 0;
        for (;;) {
            int which = -1;
            std::size_t hit = m_search.Find(text, size, cursor, which);
            if (hit == TMultiSearch::npos) {
                // A block still open at the end of this region is kept up to its end; m_inBlock
                // stays set, so the next call keeps from its byte 0.
                if (m_inBlock) Keep(keepFrom, size);
                return;
            }
            if (m_inBlock) {
                // An index from m_firstEnd on is an end text: the block closes after that whole
                // line, CR LF included.
                if (which >= m_firstEnd) {
                    std::size_t end = LineEndAfter(hit);
                    Keep(keepFrom, end);
                    m_inBlock = false;
                    cursor = end;
                } else {
                    // A block that starts inside another is copied with it;
                    // note its marker all the same.
                    std::size_t start = LineStartBefore(hit, 0);
                    NoteMarkers(std::string_view(text + start, LineEndAfter(hit) - start));
                    // The search goes on from hit + 1 rather than the line end, so an end text
                    // later on the same line is still found.
                    cursor = hit + 1;
                }
                continue;
            }
            // The start is not sought before cursor, so bytes already handled are not kept a
            // second time.
            std::size_t start = LineStartBefore(hit, cursor);
            std::size_t end = LineEndAfter(hit);
            std::string_view line(text + start, end - start);
            if (NoteMarkers(line)) {
                // The same line may also end the block: search it again inside the block.
                m_inBlock = true;
                keepFrom = start;
                cursor = start;
                continue;
            }
            // A line that matched only the broad budget anchor and holds no marker is passed over.
            if (line.find(kTimeUnitMarker) != std::string_view::npos) Keep(start, end);
            cursor = end;
        }
    }

    // A listing whose last line has no line end: end the copy's last line.
    void Finish()
    {
        // Only when something was kept and its last byte is neither CR nor LF.
        if (m_keptAny && !IsLineEndByte(m_lastKept)) Keep("\n", 0, 1);
    }

private:
    // Texts whose lines may start a block or hold the time unit (every budget
    // marker holds "BUDGET FOR"), then the texts that end a block.
    std::vector<std::string_view> Anchors(std::string_view marker)
    {
        // Markers that hold the budget anchor are found through it, so only the others are
        // searched for themselves.
        std::vector<std::string_view> anchors = {kBudgetAnchor, kTimeUnitMarker};
        std::vector<std::string_view> starts = AquilexBlockMarkers();
        starts.push_back(marker);
        for (auto m : starts)
            if (!m.empty() && m.find(kBudgetAnchor) == std::string_view::npos) anchors.push_back(m);
        m_firstEnd = int(anchors.size());
        anchors.push_back("TOTAL TIME");
        anchors.push_back("TOTAL SIMULATION TIME");
        return anchors;
    }
    // Whether the line holds a block marker; each one held is noted.
    bool NoteMarkers(std::string_view line)
    {
        // Every marker is checked, not just the first one found, so each one on the line is noted.
        bool starts = false;
        for (std::size_t k = 0; k < m_starts.size(); ++k)
            if (line.find(m_starts[k]) != std::string_view::npos) {
                starts = true;
                m_found[k] = true;
            }
        return starts;
    }
    std::size_t LineStartBefore(std::size_t at, std::size_t floor) const
    {
        while (at > floor && !IsLineEndByte(m_text[at - 1])) --at;
        return at;
    }
    // Just after the line end of the line holding `at` (or the region's end).
    std::size_t LineEndAfter(std::size_t at) const
    {
        while (at < m_size && !IsLineEndByte(m_text[at])) ++at;
        if (at == m_size) return at;
        if (m_text[at] == '\r' && at + 1 < m_size && m_text[at + 1] == '\n') return at + 2;
        return at + 1;
    }
    void Keep(std::size_t from, std::size_t to) { Keep(m_text, from, to); }
    // A feed writes the copy itself, a chunk at a time.
    void Keep(const char* text, std::size_t from, std::size_t to)
    {
        // An empty range writes nothing and leaves m_lastKept as it was; Finish relies on
        // m_lastKept to decide on the final LF.
        if (to <= from) return;
        if (m_feed)
            m_feed->Add(text + from, to - from);
        else
            m_out.Write(text + from, to - from);
        m_keptAny = true;
        m_lastKept = text[to - 1];
    }

    TAtomicFile& m_out;
    TListingFeed* m_feed;
    int m_firstEnd = 0;
    TMultiSearch m_search;
    std::vector<std::string_view> m_starts;
    std::vector<bool> m_found;
    const char* m_text = nullptr;
    std::size_t m_size = 0;
    bool m_inBlock = false;
    bool m_keptAny = false;
    char m_lastKept = '\n';
};

// Offset just after the last line end of buf[0, len) that is surely whole
// (a CR at the very end may still be followed by its LF); 0 when none.
std::size_t WholeLinesEnd(const char* buf, std::size_t len, bool atEof)
{
    // At end of file everything counts as whole, including a last line with no line end.
    // Otherwise, for example, a, b, LF, c, d, CR (len 6) drops the final CR, walks back to just
    // after the LF and returns 3, leaving c, d, CR pending.
    if (atEof) return len;
    std::size_t i = len;
    if (i > 0 && buf[i - 1] == '\r') --i;
    while (i > 0 && !IsLineEndByte(buf[i - 1])) --i;
    return i;
}

}  // namespace

const std::vector<std::string_view>& AquilexBlockMarkers()
{
    static const std::vector<std::string_view> markers = {
        "UNSATURATED ZONE PACKAGE VOLUMETRIC BUDGET FOR  TIME STEP",
        "VOLUMETRIC BUDGET FOR UNSATURATED ZONE BENEATH STREAMS AT END OF TIME STEP",
        kStreamFlowHeader,
        "VOLUMETRIC SWI ZONE BUDGET FOR ENTIRE MODEL",
        "VOLUMETRIC BUDGET FOR AGRICULTURAL FIELDS AT TIME STEP",
        ">>FOR COMPONENT NO.",
        "SFR-1 BUDGET FOR ENTIRE MODEL AT END OF TIME STEP",
        "LAK-1 BUDGET FOR ENTIRE MODEL AT END OF TIME STEP",
        "WATER MOVER BUDGET FOR ENTIRE MODEL AT END OF TIME STEP",
        "MAW-NT_WELL BUDGET FOR ENTIRE MODEL AT END OF TIME STEP",
        "UZF-1 BUDGET FOR ENTIRE MODEL AT END OF TIME STEP",
        "VOLUMETRIC SURFACE WATER BUDGET FOR ENTIRE MODEL",
    };
    return markers;
}

std::string FilteredCopyName(const std::string& listing, const std::string& folder, std::int64_t processId)
{
    const std::string stem = Utf8FromPath(PathFromUtf8(listing).stem());
    const std::string name = std::string(kFilteredCopyPrefix) + std::to_string(processId) + "-" + stem + ".temp";
    return Utf8FromPath(PathFromUtf8(folder) / PathFromUtf8(name));
}

std::int64_t FilteredCopyOwner(std::string_view fileName)
{
    if (!fileName.starts_with(kFilteredCopyPrefix) || !fileName.ends_with(".temp")) return -1;
    fileName.remove_prefix(kFilteredCopyPrefix.size());
    const std::size_t dash = fileName.find('-');
    // Shape: prefix, decimal process id, dash, rest, .temp; anything else gives -1. At most 18
    // digits, so the id fits in int64_t. Example: the prefix then 1234-run.temp gives 1234.
    if (dash == 0 || dash == std::string_view::npos || dash > 18) return -1;
    std::int64_t id = 0;
    for (char c : fileName.substr(0, dash)) {
        if (c < '0' || c > '9') return -1;
        id = id * 10 + (c - '0');
    }
    return id;
}

namespace {

// Creates `name` if no file has that name yet; errno tells why not.
bool CreateNew(const std::string& name)
{
    // Mode wx fails when the file already exists, so an existing file is never taken over.
    std::FILE* f = OpenFileStream(name, "wx");
    if (!f) return false;
    std::fclose(f);
    return true;
}

}  // namespace

std::string ClaimFilteredCopyName(const std::string& listing)
{
    const std::string folder = CacheFolder();
    if (!folder.empty()) {
        const std::string first = FilteredCopyName(listing, folder, CurrentProcessId());
        // The first name without its 5-byte .temp suffix; later tries are stem.1.temp up to
        // stem.999.temp.
        const std::string stem = first.substr(0, first.size() - 5);
        for (int k = 0; k < 1000; ++k) {
            const std::string name = k == 0 ? first : stem + "." + std::to_string(k) + ".temp";
            errno = 0;
            if (CreateNew(name)) return name;
            if (errno != EEXIST) break;
        }
    }
    // Reached with an empty cache folder, with a failure other than a name clash, or with all 1000
    // names taken.
    throw EInOutError(
        "Cannot create a filtered copy of \"" + listing + "\": the cache folder \"" + folder + "\" takes no new files",
        5);
}

std::vector<std::string> RemoveStaleFilteredCopies(const std::string& folder)
{
    std::vector<std::string> removed;
    if (folder.empty()) return removed;
    for (const TFolderEntry& entry : RegularFilesBeside(Utf8FromPath(PathFromUtf8(folder) / "x"))) {
        const std::int64_t owner = FilteredCopyOwner(entry.name);
        // Other files give an owner below 0; copies of this process or of a running one are left
        // alone.
        if (owner < 0 || owner == CurrentProcessId() || ProcessRunning(owner)) continue;
        if (RemoveFileNamed(entry.path)) removed.push_back(entry.path);
    }
    return removed;
}

std::vector<std::string> WriteFilteredListing(const std::string& listing, const std::string& copyName,
                                              std::string_view marker, const Feedback* feedback, std::size_t blockSize,
                                              TListingFeed* feed)
{
    TReadAhead in(listing, feed ? std::min(blockSize, kFeedBlockSize) : blockSize, kGapSize);
    TAtomicFile out(copyName);
    // Declared after out, so it is destroyed first: on every exit, thrown or not, the feed drops
    // the writer that refers to out before out goes away.
    struct WriterGuard {
        TListingFeed* feed;
        ~WriterGuard()
        {
            if (feed) feed->SetWriter(nullptr);
        }
    } writer{feed};
    if (feed) feed->SetWriter([&out](const char* bytes, std::size_t size) { out.Write(bytes, size); });
    Filter filter(marker, out, feed);
    BlockFeedback progress(feedback);
    // The unfinished last line of the blocks so far. Short, it goes into the
    // gap before the next block; a long one collects the blocks until its end.
    std::vector<char> pending;
    std::int64_t done = 0;
    for (;;) {
        const std::span<char> block = in.Next();
        const bool eof = block.empty();
        char* text;
        std::size_t len;
        // A short pending line is copied into the gap just before the block, so line and block
        // form one range; at end of file, or with a long line, the block is appended to pending
        // instead.
        if (!eof && pending.size() <= kGapSize) {
            text = block.data() - pending.size();
            if (!pending.empty()) std::memcpy(text, pending.data(), pending.size());
            len = pending.size() + block.size();
            pending.clear();
        } else {
            pending.insert(pending.end(), block.begin(), block.end());
            text = pending.data();
            len = pending.size();
        }
        const std::size_t whole = WholeLinesEnd(text, len, eof);
        filter.Process(text, whole);
        done += std::int64_t(whole);
        progress.Step(done, in.Size());
        if (feed) {
            // The reader gave up, so the copy is abandoned.
            if (feed->Stopped()) throw ECancelled();
            feed->SetProgress(done, in.Size());
        }
        // When the text was pending itself its processed prefix is erased; otherwise the block's
        // unfinished tail is copied into pending.
        if (text == pending.data())
            pending.erase(pending.begin(), pending.begin() + std::ptrdiff_t(whole));
        else
            pending.assign(text + whole, text + len);
        if (pending.size() >= kMaxLineSize)
            throw EAssertionFailed("Assertion failure (a line of more than 16 MiB near byte " + std::to_string(done) +
                                   ") in ReaderUnit, file \"" + listing + "\"");
        if (eof) break;
    }
    // Finish may add a final LF, Flush then hands over that last chunk and writes it through out,
    // and only after that is the file committed.
    filter.Finish();
    if (feed) feed->Flush();
    out.Commit();
    progress.Finish(in.Size());
    return filter.FoundMarkers();
}

TFilteredListingCopy::~TFilteredListingCopy()
{
    // Stops and joins a running writer before the file is removed.
    Delete();
}

bool TFilteredListingCopy::Holds(std::string_view marker)
{
    // Joins the writer first, since m_foundMarkers is written by that thread.
    Finish();
    for (const std::string& m : m_foundMarkers)
        if (m == marker) return true;
    return false;
}

void TFilteredListingCopy::Delete()
{
    if (m_writer.joinable()) {
        // Stop makes the filter throw ECancelled after its current block, so the join does not
        // wait for the whole listing.
        m_feed->Stop();
        m_writer.join();
    }
    m_feed.reset();
    m_error = nullptr;
    m_foundMarkers.clear();
    if (!m_fileName.empty()) RemoveFileNamed(m_fileName);
    m_fileName.clear();
}

std::string TFilteredListingCopy::ClaimName(const std::string& listing)
{
    // Reading our own previous copy as a listing must not delete it first.
    std::error_code ec;
    // An error from equivalent, such as a missing file, goes to ec and counts as not the same
    // file.
    if (!m_fileName.empty() && std::filesystem::equivalent(PathFromUtf8(m_fileName), PathFromUtf8(listing), ec))
        m_fileName.clear();
    Delete();
    return ClaimFilteredCopyName(listing);
}

std::shared_ptr<TListingFeed> TFilteredListingCopy::Start(const std::string& listing, std::string_view marker)
{
    m_fileName = ClaimName(listing);
    m_feed = std::make_shared<TListingFeed>(listing);
    // The thread takes its own copies of listing, marker and the feed pointer, so the feed
    // outlives a reset of m_feed while the thread runs; m_fileName is set before the thread
    // starts.
    m_writer = std::thread([this, listing, marker = std::string(marker), feed = m_feed] {
        try {
            m_foundMarkers = WriteFilteredListing(listing, m_fileName, marker, nullptr, kListingBlockSize, feed.get());
            feed->Close();
        } catch (...) {
            m_error = std::current_exception();
            // Fail ends the feed, waking a reader blocked in Get, which then rethrows the same
            // error.
            feed->Fail(m_error);
        }
    });
    return m_feed;
}

void TFilteredListingCopy::Finish()
{
    if (!m_writer.joinable()) return;
    m_feed->Drain();  // whoever read from the feed is done with it
    m_writer.join();
    m_feed.reset();
    // exchange takes the error out before Delete clears m_error; it is rethrown after the copy is
    // removed.
    if (std::exception_ptr error = std::exchange(m_error, nullptr)) {
        Delete();
        std::rethrow_exception(error);
    }
}

}  // namespace quillon
