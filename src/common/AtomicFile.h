#pragma once
// Files the program writes are complete or absent: the content goes to a
// temporary file beside the target, which replaces the target only when
// everything was written.

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quillon {

class TAtomicFile {
public:
    // Opens a temporary file beside `path`. Raises EInOutError when the
    // folder is missing or not writable.
    explicit TAtomicFile(std::string path);
    // An uncommitted file is removed.
    ~TAtomicFile();
    TAtomicFile(const TAtomicFile&) = delete;
    TAtomicFile& operator=(const TAtomicFile&) = delete;

    void Write(std::string_view bytes);
    void Write(const void* data, size_t size);
    // Flushes, closes and renames over the target. Raises EInOutError on a
    // write failure (disk full), leaving no partial file.
    void Commit();
    const std::string& Path() const { return m_path; }

private:
    friend void CommitTogether(const std::vector<TAtomicFile*>& files);
    // Flushes and closes the temporary; a write failure removes it and raises.
    void Close();
    void Fail(const std::string& what, int code);
    std::string m_path;
    std::string m_tempPath;
    std::unique_ptr<char[]> m_buffer;  // the stream's, outlives it
    std::FILE* m_file = nullptr;
    bool m_committed = false;
};

// Several outputs of one command: each is written whole to its temporary
// first, then all replace their targets together. When one cannot (a write
// failure, a target that cannot be replaced), the targets replaced before it
// get their old content back and the error is raised: the user's files are
// either all new or all as they were.
void CommitTogether(const std::vector<TAtomicFile*>& files);

// Writes the whole text to `path` atomically.
void WriteWholeFile(const std::string& path, std::string_view bytes);

}  // namespace quillon
