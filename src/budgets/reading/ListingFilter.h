#pragma once
// The filtered copy of a flow-model listing: only the budget blocks (from a
// marker line through the next time-summary line) and the time-unit line are
// kept, so the budget readers search megabytes instead of gigabytes.

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "common/Feedback.h"

namespace quillon {

class TListingFeed;

// The header of the stream package's flow table (blanks as printed).
inline constexpr std::string_view kStreamFlowHeader =
    "LAYER      ROW     COLUMN     STREAM    REACH      FLOW INTO    FLOW INTO      FLOW OUT OF";

// The package markers whose blocks the filter keeps besides the main marker.
const std::vector<std::string_view>& AquilexBlockMarkers();

// The copies go to the user's cache folder (CacheFolder()), never beside the
// model, whose folder may take no new files and where a copy would stay
// behind after a crash. Their names tell them from any other file and say
// which run of the program wrote them:
// "quillon-listing-<process id>-<listing's name without extension>.temp".
inline constexpr std::string_view kFilteredCopyPrefix = "quillon-listing-";
std::string FilteredCopyName(const std::string& listing, const std::string& folder, std::int64_t processId);
// The process id in the file name of one of our copies; -1 for any other name.
std::int64_t FilteredCopyOwner(std::string_view fileName);

// Creates an empty file for the copy under a name no file has yet, so that no
// file is ever overwritten: FilteredCopyName(listing, CacheFolder(), this
// process) when that is free, else the same with ".1.temp", ".2.temp", ...
// Returns the name; raises EInOutError when no name can be had.
std::string ClaimFilteredCopyName(const std::string& listing);

// Deletes the copies in `folder` left by runs of the program that are no
// longer running (a crash, a killed process); those of a running one, and
// every other file, stay. Returns the names deleted.
std::vector<std::string> RemoveStaleFilteredCopies(const std::string& folder);

// The listing is read in blocks of this size.
constexpr std::size_t kListingBlockSize = 4 << 20;

// Reads the listing once and writes the kept lines to copyName, whole or not
// at all. Returns the block markers (the main one and the package ones) that
// occur in the listing. Raises EInOutError, ECancelled, or EAssertionFailed
// for a line longer than 16 MiB. With a feed, the kept lines also go to it as
// they are written (its Close is the caller's), and a stopped feed stops the
// filter (ECancelled).
std::vector<std::string> WriteFilteredListing(const std::string& listing, const std::string& copyName,
                                              std::string_view marker, const Feedback* feedback = nullptr,
                                              std::size_t blockSize = kListingBlockSize, TListingFeed* feed = nullptr);

// Owns the copy on disk: a new copy deletes the previous one, and the copy is
// deleted when its owner is destroyed.
class TFilteredListingCopy {
public:
    TFilteredListingCopy() = default;
    ~TFilteredListingCopy();
    TFilteredListingCopy(const TFilteredListingCopy&) = delete;
    TFilteredListingCopy& operator=(const TFilteredListingCopy&) = delete;

    // Deletes the previous copy, then writes the copy of listing under a name
    // of its own (ClaimFilteredCopyName) on a thread of its own: the kept
    // lines come through the returned feed as they are written
    // (TLineReader::OpenFeed), FileName() names the copy at once. Finish
    // waits for the copy and raises what stopped it (the copy is then
    // deleted); Delete stops it first. Only the copies written here are
    // ever deleted.
    std::shared_ptr<TListingFeed> Start(const std::string& listing, std::string_view marker);
    void Finish();
    void Delete();
    const std::string& FileName() const { return m_fileName; }
    // Whether a block of this marker was copied (waits for the copy): readers
    // skip the search for blocks the listing does not print (a search of the
    // copy per kind of package would read it a dozen times).
    bool Holds(std::string_view marker);

private:
    std::string ClaimName(const std::string& listing);

    std::string m_fileName;
    std::vector<std::string> m_foundMarkers;
    // The copy being made by Start.
    std::shared_ptr<TListingFeed> m_feed;
    std::exception_ptr m_error;
    std::thread m_writer;
};

}  // namespace quillon
