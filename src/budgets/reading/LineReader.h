#pragma once
// Indexes a text file once in chunks of about 16 MiB and returns any line by
// its 0-based number, keeping only one chunk in memory. Budget readers work
// by line numbers: they search forward for a marker and read lines at fixed
// distances from it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "budgets/reading/BlockFeedback.h"
#include "budgets/reading/ListingFeed.h"
#include "budgets/reading/ReadFile.h"
#include "common/Feedback.h"
#include "common/NumberLists.h"

namespace quillon {

class TLineReader {
public:
    static constexpr std::int64_t kChunkSize = 16777216;  // 16 MiB
    // A chunk ends at the first line end after 16 MiB; one that would run
    // past this holds a line of more than 16 MiB, and OpenFile refuses the
    // file (EInOutError).
    static constexpr std::int64_t kMaxChunkSize = 33554431;  // 2^25 - 1

    // Indexes the file; nothing is done when it is the file already indexed.
    // Raises EInOutError when the file cannot be opened or read, or holds a
    // line of more than 16 MiB; ECancelled when the feedback asks to stop
    // (the reader is then empty).
    void OpenFile(const std::string& fileName, const Feedback* feedback = nullptr);
    // Reads the filtered copy `fileName` while it is being made: its lines
    // come from the feed as the filter hands them over, and a search or a
    // line past them waits for more. Once the feed has ended, the copy on
    // disk is read as any file. The filter's error comes out of the call that
    // waited; ECancelled when the search feedback asks to stop meanwhile.
    void OpenFeed(const std::string& fileName, std::shared_ptr<TListingFeed> feed);
    // Forgets the file, and the search feedback too: its owner may be gone.
    void Clear();
    // Frees the chunk in memory (the index stays): a reader done with the
    // file gives its megabytes back; a later line loads its chunk again.
    void ReleaseChunk();
    // All lines of the file (for a feed: waits for its end).
    int LineCount();
    // The text of a line without its line end. The view stays valid until a
    // line of another chunk is fetched: copy it when keeping it longer.
    std::string_view GetLine(int index);
    // Lines [from, to) at once, when they all lie in the chunk of `from`
    // (false otherwise: fetch them one by one). The views stay valid as
    // GetLine's do.
    bool GetLines(int from, int to, std::vector<std::string_view>& lines);
    // The first line at or after fromLine (never negative) containing marker
    // (case-sensitive), or -1.
    int FindLine(std::string_view marker, int fromLine);

    const std::string& FileName() const { return m_fileName; }
    const TInt64List& ChunkStarts() const { return m_chunkStarts; }
    const TInt64List& ChunkLineCounts() const { return m_chunkLineCounts; }
    int ChunkFirstLine() const { return m_chunkFirstLine; }
    int ChunkIndex() const { return m_chunkIndex; }
    // Progress and cancel while searches load chunks (optional). The owner
    // of the feedback must take it back (SetFeedback(nullptr) or Clear())
    // before it goes: TScopedSearchFeedback does so on every path out.
    void SetFeedback(const Feedback* feedback)
    {
        m_feedback = feedback;
        m_progress = BlockFeedback(feedback);
    }
    const Feedback* SearchFeedback() const { return m_feedback; }

private:
    void ClearIndex();
    void LoadChunkOf(int index);
    void LoadChunk(int chunk);
    // For a feed: takes the next chunk into the index; false at the end.
    bool PullChunk();
    // For a feed: pulls chunks until `count` lines are known or the end.
    void WaitLines(int count);
    // Byte offset in the chunk of the start of its line `line` (0-based in
    // the chunk), found by walking from the line last located.
    std::size_t LineOffset(int line);
    [[noreturn]] void RaiseInternal(const std::string& what) const;

    TInt64List m_chunkStarts;
    TInt64List m_chunkLineCounts;
    std::vector<int> m_chunkFirstLines;  // running sums of the counts
    // Bytes of the chunk in memory. The buffer is kept between chunks and
    // never cleared: filling or copying 16 MiB per chunk would cost as much
    // as reading it.
    TReadBuffer m_buffer;
    // The chunk's text: in m_buffer, or a chunk the feed handed over.
    const char* m_text = nullptr;
    std::shared_ptr<const TFeedChunk> m_fedChunk;
    std::shared_ptr<TListingFeed> m_feed;
    bool m_feedOpen = false;  // more chunks may come
    std::size_t m_capacity = 0;
    std::size_t m_chunkSize = 0;
    // The last line located in the chunk and its start: lines are found by
    // walking from here, so no per-line index of the chunk is built.
    int m_cursorLine = 0;
    std::size_t m_cursorOffset = 0;
    // The lines the last two searches found in the chunk (line -1: none):
    // readers go back to them for the lines between two markers, and from
    // there forward is quicker than back from the cursor.
    struct Place {
        int line = -1;
        std::size_t offset = 0;
    };
    Place m_found[2];
    std::string m_fileName;
    std::int64_t m_fileSize = 0;
    int m_lineCount = 0;
    int m_chunkFirstLine = -1;
    int m_chunkIndex = -1;
    const Feedback* m_feedback = nullptr;
    // Its reports, at most every 200 ms (each may let the window's events
    // go round); every chunk asks whether to stop.
    BlockFeedback m_progress{nullptr};
};

// Lends a feedback to a line reader's searches for one scope.
class TScopedSearchFeedback {
public:
    TScopedSearchFeedback(TLineReader& reader, const Feedback* feedback) : m_reader(reader)
    {
        m_reader.SetFeedback(feedback);
    }
    ~TScopedSearchFeedback() { m_reader.SetFeedback(nullptr); }
    TScopedSearchFeedback(const TScopedSearchFeedback&) = delete;
    TScopedSearchFeedback& operator=(const TScopedSearchFeedback&) = delete;

private:
    TLineReader& m_reader;
};

}  // namespace quillon
