/*
 * Finds where a listing that is still growing can be cut so that only whole budgets lie before the
 * cut, and reads the bytes appended since the previous cut as a listing of their own.
 * WholeBudgetsEnd scans forward from an offset for the last complete time-summary line.
 * WholeReadEnd runs it over ever larger windows at the file's end, then checks the bytes after the
 * cut for an opened block. ReadAppendedBudgets copies the bytes up to the cut into a part file
 * with CopyListingPart and hands that file to the AQUILEX reader.
 */
#include "budgets/reading/ListingFollow.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "budgets/reading/AquilexReader.h"
#include "budgets/reading/ListingFilter.h"
#include "common/AtomicFile.h"
#include "common/FileAccess.h"

namespace quillon {

namespace {

constexpr std::size_t kBlock = 1 << 20;

bool HoldsTimeSummary(std::string_view line)
{
    return line.find("TOTAL TIME") != std::string_view::npos ||
           line.find("TOTAL SIMULATION TIME") != std::string_view::npos;
}

}  // namespace

std::int64_t WholeBudgetsEnd(const std::string& listing, std::int64_t from)
{
    TInputFile file(listing);
    const std::int64_t size = file.Size();
    std::int64_t end = from;
    std::string carry;  // the start of a line that runs into the next block
    std::vector<char> block(kBlock);
    for (std::int64_t at = from; at < size;) {
        const std::size_t got =
            file.ReadAt(at, block.data(), static_cast<std::size_t>(std::min<std::int64_t>(kBlock, size - at)));
        if (got == 0) break;
        std::string_view text(block.data(), got);
        std::size_t lineStart = 0;
        // Only lines ended by '\n' are tested, so a line the model is still writing never moves
        // the cut; a line split between two blocks is joined in carry before the test.
        for (std::size_t nl = text.find('\n'); nl != std::string_view::npos; nl = text.find('\n', lineStart)) {
            std::string_view line = text.substr(lineStart, nl - lineStart);
            if (!carry.empty()) {
                carry.append(line);
                line = carry;
            }
            // The offset counts from this block's start even for a carried line, because its
            // newline lies in this block.
            if (HoldsTimeSummary(line)) end = at + static_cast<std::int64_t>(nl) + 1;
            carry.clear();
            lineStart = nl + 1;
        }
        carry.append(text.substr(lineStart));
        at += static_cast<std::int64_t>(got);
    }
    return end;
}

std::int64_t WholeReadEnd(const std::string& listing, std::string_view marker)
{
    const std::int64_t size = TInputFile(listing).Size();
    std::int64_t end = 0;
    // The window doubles from 1 MiB until it holds a time summary. For a 5 MiB listing whose last
    // summary ends near 2 MiB, windows of 1, 2 and 4 MiB start at 4, 3 and 1 MiB, and the third
    // finds it. With no summary anywhere, end stays 0 and the whole file is the tail.
    for (std::int64_t window = kBlock;; window *= 2) {
        const std::int64_t start = std::max<std::int64_t>(0, size - window);
        end = WholeBudgetsEnd(listing, start);
        if (end > start || start == 0) break;
    }
    constexpr std::int64_t kMostTail = 64 << 20;
    // A tail of more than 64 MiB is not read at all.
    if (size - end > kMostTail) return -1;
    TInputFile file(listing);
    std::string tail(static_cast<std::size_t>(size - end), '\0');
    // A short read shrinks tail to the bytes actually got.
    tail.resize(file.ReadAt(end, tail.data(), tail.size()));
    if (tail.find(marker) != std::string::npos || tail.find(kStreamFlowHeader) != std::string::npos) return -1;
    for (std::string_view m : AquilexBlockMarkers())
        if (tail.find(m) != std::string::npos) return -1;
    return end;
}

void CopyListingPart(const std::string& listing, std::int64_t from, std::int64_t to, const std::string& piece)
{
    TInputFile file(listing);
    std::string bytes(static_cast<std::size_t>(std::max<std::int64_t>(0, to - from)), '\0');
    bytes.resize(file.ReadAt(from, bytes.data(), bytes.size()));
    WriteWholeFile(piece, bytes);
}

std::int64_t ReadAppendedBudgets(TBudgetFile& part, const std::string& listing, std::int64_t from,
                                 const std::string& partName, std::string_view marker, const std::string& timeUnit)
{
    const std::int64_t end = WholeBudgetsEnd(listing, from);
    // Nothing whole was added: no part file is written and the next read starts again at from.
    if (end == from) return from;
    CopyListingPart(listing, from, end, partName);
    // The part is read once: it goes however the read ends.
    struct Remove {
        const std::string& name;
        ~Remove() { RemoveFileNamed(name); }
    } remove{partName};
    // The time-unit query answers with the unit given, copied into the lambda, so the part, which
    // starts at from, still gets the unit printed at the listing's start.
    ReadAquilexListing(part, partName, marker, [timeUnit] { return timeUnit; });
    return end;
}

}  // namespace quillon
