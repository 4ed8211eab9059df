#pragma once
// The program's one door to the file system for reading and writing model
// files: paths are UTF-8 everywhere (wide characters on Windows, so names
// with accents and non-Latin letters open), sizes and offsets are 64-bit,
// and reads are positioned. Readers use this and never a platform call.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace quillon {

// A file opened read-only for positioned reads; closed on every path out.
class TInputFile {
public:
    // Raises EInOutError naming the file: code 2 when it does not exist, 5
    // when it may not be read, 0 for anything else (a folder, say).
    explicit TInputFile(const std::string& fileName);
    ~TInputFile();
    TInputFile(const TInputFile&) = delete;
    TInputFile& operator=(const TInputFile&) = delete;

    const std::string& FileName() const { return m_fileName; }
    std::int64_t Size() const { return m_size; }
    // Reads up to `count` bytes at `offset`; returns the count read, short
    // only at the end of the file. Raises EInOutError (code 100) on a read error.
    std::size_t ReadAt(std::int64_t offset, void* destination, std::size_t count);

private:
    std::string m_fileName;
    std::int64_t m_size = 0;
#if defined(_WIN32)
    void* m_handle = nullptr;
#else
    int m_fd = -1;
#endif
};

// A glance at a file being written by another program: whether it is there,
// its size and its first bytes (at most `headBytes`). The file is opened for
// shared reading and closed again before this returns, so the writer may go
// on writing, renaming or deleting it.
struct TFileGlance {
    bool exists = false;
    bool readable = false;  // false: size and head tell nothing this time
    std::int64_t size = 0;
    std::string head;
};
TFileGlance GlanceAtFile(const std::string& fileName, std::size_t headBytes);

// The size of a text file another program writes when it ends with a whole
// line (or is empty); -1 while a line is still being written. EInOutError as
// TInputFile.
std::int64_t SizeAtWholeLine(const std::string& fileName);

// The whole content of a (small) file; EInOutError as TInputFile.
std::string ReadWholeFileText(const std::string& fileName);

// fopen with a UTF-8 name; nullptr (errno set) when it fails.
std::FILE* OpenFileStream(const std::string& fileName, const char* mode);
// Replaces `target` by `source` in one step, flushed through to the disk
// where the system offers it; false with `error` set when it fails.
bool ReplaceFileWith(const std::string& source, const std::string& target, std::string& error);
bool RemoveFileNamed(const std::string& fileName);
bool FileExistsNamed(const std::string& fileName);
bool IsRegularFileNamed(const std::string& fileName);
// Whether two names lead to one file (false when either does not exist).
bool SameFileNamed(const std::string& a, const std::string& b);

// A regular file of a folder: its UTF-8 name, and its path on the folder as
// given.
struct TFolderEntry {
    std::string name;
    std::string path;
};
// The regular files in the folder of `fileName` (the current folder when it
// names none), in the order the system lists them; none when the folder
// cannot be listed. The way to the sibling files of a run, whatever letters
// the folder's name holds.
std::vector<TFolderEntry> RegularFilesBeside(const std::string& fileName);
// Between UTF-8 names and std::filesystem paths (which take the system's
// code page from a plain string on Windows).
std::filesystem::path PathFromUtf8(const std::string& fileName);
std::string Utf8FromPath(const std::filesystem::path& path);

// The user's cache folder, where the program keeps files it makes for itself
// (the filtered copy of a listing): set once at start (from the desktop's
// cache location); the system's temporary folder while none is set. The
// folder is created when asked for; empty when neither can be had.
void SetCacheFolder(const std::string& folder);
std::string CacheFolder();

// This process's id, and whether a process with that id is running (a file
// named after a process that is gone was left behind).
std::int64_t CurrentProcessId();
bool ProcessRunning(std::int64_t processId);

// A buffer for big reads, uninitialised, on large pages where the system
// offers them (the kernel copies into those markedly faster).
struct FreeReadBuffer {
    void operator()(char* p) const;
};
using TReadBuffer = std::unique_ptr<char[], FreeReadBuffer>;
// `capacity` is rounded up to what was allocated.
TReadBuffer AllocateReadBuffer(std::size_t& capacity);

// A desktop program on Windows starts without a console: when it was started
// from one and its standard output or error lead nowhere (not redirected to a
// file or a pipe), they are connected to that console. Nothing elsewhere.
void AttachParentConsole();

}  // namespace quillon
