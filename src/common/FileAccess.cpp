/*
 * Implements the file layer twice: once over Win32 calls with UTF-8 names widened to UTF-16, and
 * once over POSIX calls. The path, cache-folder and glance helpers below are shared by both.
 * TInputFile owns one handle or descriptor from construction to destruction and reads only at
 * explicit offsets, so no seek position is shared between reads. Failures leave as EInOutError
 * through CannotOpen and ReadFailed, carrying the system's message. ReadWholeFileText,
 * GlanceAtFile and SizeAtWholeLine each open, read and close a TInputFile within one call. The
 * only shared state is the cache folder name, which SetCacheFolder writes and CacheFolder reads.
 */
#include "common/FileAccess.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "common/Errors.h"

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/mman.h>
#endif
#endif

namespace quillon {

namespace {

[[noreturn]] void CannotOpen(const std::string& fileName, const std::string& why, int code)
{
    throw EInOutError("Cannot open file \"" + fileName + "\". " + why, code);
}

[[noreturn]] void ReadFailed(const std::string& fileName, const std::string& why)
{
    // Every read failure carries code 100, whatever the system's reason was.
    throw EInOutError("Read error on file \"" + fileName + "\". " + why, 100);
}

}  // namespace

#if defined(_WIN32)

namespace {

std::wstring Wide(const std::string& utf8)
{
    if (utf8.empty()) return {};
    // The first call only measures the UTF-16 length, and the second call fills the string. An
    // empty name returns earlier, so a zero-byte conversion is never requested.
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring wide(size_t(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), n);
    return wide;
}

std::string SystemMessage(DWORD code)
{
    char* text = nullptr;
    FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    // The system allocates the text, which is freed with LocalFree. When the system has no text
    // for the code, a message naming the number is used. Trailing line breaks are then stripped so
    // the text fits inside a one-line error.
    std::string message = text ? text : "Windows error " + std::to_string(code);
    if (text) LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
    return message;
}

}  // namespace

TInputFile::TInputFile(const std::string& fileName) : m_fileName(fileName)
{
    // Sharing read, write and delete lets another program keep writing, renaming or deleting the
    // file while it is being read. Sequential scan asks for read-ahead.
    HANDLE h = CreateFileW(Wide(fileName).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD err = GetLastError();
        // Not-found and path-not-found both give code 2, access denied gives 5, and every other
        // error gives 0.
        const int code = err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND ? 2
                         : err == ERROR_ACCESS_DENIED                               ? 5
                                                                                    : 0;
        CannotOpen(fileName, SystemMessage(err), code);
    }
    m_handle = h;
    LARGE_INTEGER size{};
    // Anything other than a disk file, such as a pipe or a console, is refused. The handle is
    // closed and cleared before raising, because a constructor that throws gets no destructor
    // call.
    if (GetFileType(h) != FILE_TYPE_DISK || !GetFileSizeEx(h, &size)) {
        CloseHandle(h);
        m_handle = nullptr;
        CannotOpen(fileName, "Not a regular file", 0);
    }
    m_size = size.QuadPart;
}

TInputFile::~TInputFile()
{
    if (m_handle) CloseHandle(static_cast<HANDLE>(m_handle));
}

std::size_t TInputFile::ReadAt(std::int64_t offset, void* destination, std::size_t count)
{
    char* out = static_cast<char*>(destination);
    std::size_t done = 0;
    while (done < count) {
        OVERLAPPED at{};
        const std::int64_t where = offset + std::int64_t(done);
        // The 64-bit offset is split into halves. For example, 5 GiB gives OffsetHigh 1 and Offset
        // 1073741824.
        at.Offset = DWORD(std::uint64_t(where) & 0xFFFFFFFFu);
        at.OffsetHigh = DWORD(std::uint64_t(where) >> 32);
        // ReadFile takes a 32-bit count, so the read goes in pieces of at most 1 GiB; a 3 GiB
        // request takes three calls.
        const DWORD ask = DWORD(std::min<std::size_t>(count - done, 1u << 30));
        DWORD got = 0;
        if (!ReadFile(static_cast<HANDLE>(m_handle), out + done, ask, &got, &at)) {
            const DWORD err = GetLastError();
            // Reading at or past the end stops the loop, and the short count is returned.
            if (err == ERROR_HANDLE_EOF) break;
            ReadFailed(m_fileName, SystemMessage(err));
        }
        if (got == 0) break;
        done += got;
    }
    return done;
}

std::FILE* OpenFileStream(const std::string& fileName, const char* mode)
{
    const std::string m = mode;
    if (m.find('x') == std::string::npos) return _wfopen(Wide(fileName).c_str(), Wide(m).c_str());
    // Exclusive creation: not every C runtime knows fopen's "x".
    const int fd = _wopen(Wide(fileName).c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0) return nullptr;
    std::FILE* f = _fdopen(fd, "wb");
    // If the stream cannot be made, the descriptor is closed so it does not stay open.
    if (!f) _close(fd);
    return f;
}

bool ReplaceFileWith(const std::string& source, const std::string& target, std::string& error)
{
    // The existing target is replaced, and the call returns only after the move has been written
    // through to the disk.
    if (MoveFileExW(Wide(source).c_str(), Wide(target).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    error = SystemMessage(GetLastError());
    return false;
}

bool RemoveFileNamed(const std::string& fileName)
{
    return DeleteFileW(Wide(fileName).c_str()) != 0;
}

bool FileExistsNamed(const std::string& fileName)
{
    return GetFileAttributesW(Wide(fileName).c_str()) != INVALID_FILE_ATTRIBUTES;
}

void FreeReadBuffer::operator()(char* p) const
{
    _aligned_free(p);
}

TReadBuffer AllocateReadBuffer(std::size_t& capacity)
{
    void* p = _aligned_malloc(capacity, 4096);
    if (!p) throw std::bad_alloc();
    return TReadBuffer(static_cast<char*>(p));
}

std::int64_t CurrentProcessId()
{
    return static_cast<std::int64_t>(GetCurrentProcessId());
}

bool ProcessRunning(std::int64_t processId)
{
    // Ids outside the unsigned 32-bit range cannot name a Windows process.
    if (processId <= 0 || processId > 0xFFFFFFFFLL) return false;
    const HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(processId));
    // Denied: it is there, but belongs to someone else.
    if (!h) return GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    // A process that has exited can still be opened while a handle to it exists, so its exit code
    // is what tells it apart from a running one.
    const bool running = GetExitCodeProcess(h, &code) && code == STILL_ACTIVE;
    CloseHandle(h);
    return running;
}

void AttachParentConsole()
{
    // A standard handle counts as unconnected when it is missing or its type is unknown.
    const auto unconnected = [](DWORD which) {
        const HANDLE h = GetStdHandle(which);
        return h == nullptr || h == INVALID_HANDLE_VALUE || GetFileType(h) == FILE_TYPE_UNKNOWN;
    };
    const bool out = unconnected(STD_OUTPUT_HANDLE), err = unconnected(STD_ERROR_HANDLE);
    if (!out && !err) return;
    // Nothing is changed when both handles lead somewhere, or when there is no parent console to
    // attach to.
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    // Unbuffered, so lines appear at once among the console's own output.
    if (out && std::freopen("CONOUT$", "w", stdout)) std::setvbuf(stdout, nullptr, _IONBF, 0);
    if (err && std::freopen("CONOUT$", "w", stderr)) std::setvbuf(stderr, nullptr, _IONBF, 0);
}

#else  // POSIX

TInputFile::TInputFile(const std::string& fileName) : m_fileName(fileName)
{
    // O_CLOEXEC keeps the descriptor out of any child process.
    m_fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0) {
        const int err = errno;
        CannotOpen(fileName, std::strerror(err), err == ENOENT ? 2 : err == EACCES ? 5 : 0);
    }
    struct stat st {};
    if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(m_fd);
        m_fd = -1;
        CannotOpen(fileName, "Not a regular file", 0);
    }
    m_size = static_cast<std::int64_t>(st.st_size);
}

TInputFile::~TInputFile()
{
    if (m_fd >= 0) ::close(m_fd);
}

std::size_t TInputFile::ReadAt(std::int64_t offset, void* destination, std::size_t count)
{
    char* out = static_cast<char*>(destination);
    std::size_t done = 0;
    while (done < count) {
        // pread leaves the file position alone and may return fewer bytes than asked, so the loop
        // continues from where it got to. An interruption by a signal (EINTR) is retried, and zero
        // means end of file.
        const ssize_t got = ::pread(m_fd, out + done, count - done, static_cast<off_t>(offset + std::int64_t(done)));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) ReadFailed(m_fileName, std::strerror(errno));
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

std::FILE* OpenFileStream(const std::string& fileName, const char* mode)
{
    return std::fopen(fileName.c_str(), mode);
}

bool ReplaceFileWith(const std::string& source, const std::string& target, std::string& error)
{
    // rename replaces an existing target in one step; errno's text becomes the error.
    if (std::rename(source.c_str(), target.c_str()) == 0) return true;
    error = std::strerror(errno);
    return false;
}

bool RemoveFileNamed(const std::string& fileName)
{
    return std::remove(fileName.c_str()) == 0;
}

bool FileExistsNamed(const std::string& fileName)
{
    struct stat st {};
    return ::stat(fileName.c_str(), &st) == 0;
}

void FreeReadBuffer::operator()(char* p) const
{
    std::free(p);
}

void AttachParentConsole() {}

std::int64_t CurrentProcessId()
{
    return static_cast<std::int64_t>(::getpid());
}

bool ProcessRunning(std::int64_t processId)
{
    // Rejects ids that change value when narrowed to pid_t.
    if (processId <= 0 || processId != static_cast<pid_t>(processId)) return false;
    // Denied: it is there, but belongs to someone else.
    return ::kill(static_cast<pid_t>(processId), 0) == 0 || errno == EPERM;
}

TReadBuffer AllocateReadBuffer(std::size_t& capacity)
{
#if defined(__linux__)
    constexpr std::size_t kHuge = 2 << 20;
    // Requests below 2 MiB use plain malloc, and capacity is left unchanged.
    if (capacity < kHuge) {
        void* p = std::malloc(capacity);
        if (!p) throw std::bad_alloc();
        return TReadBuffer(static_cast<char*>(p));
    }
    // Larger requests are rounded up to whole 2 MiB pages, and the caller sees the new capacity.
    // For example, 2500000 becomes 4194304, while the arena's 4 MiB block stays 4 MiB.
    capacity = (capacity + kHuge - 1) / kHuge * kHuge;
    void* p = std::aligned_alloc(kHuge, capacity);
    if (!p) throw std::bad_alloc();
    // A hint only: if it is refused, the memory is still usable on ordinary pages.
    madvise(p, capacity, MADV_HUGEPAGE);
#else
    void* p = std::malloc(capacity);
    if (!p) throw std::bad_alloc();
#endif
    return TReadBuffer(static_cast<char*>(p));
}

#endif

std::filesystem::path PathFromUtf8(const std::string& fileName)
{
    // Built from a u8string so the bytes are taken as UTF-8 and not in the system's code page.
    return std::filesystem::path(std::u8string(fileName.begin(), fileName.end()));
}

std::string Utf8FromPath(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

namespace {
// Empty until SetCacheFolder is called; CacheFolder then falls back to the temporary folder.
std::string g_cacheFolder;
}  // namespace

void SetCacheFolder(const std::string& folder)
{
    g_cacheFolder = folder;
}

std::string CacheFolder()
{
    std::error_code ec;
    std::filesystem::path folder = PathFromUtf8(g_cacheFolder);
    if (g_cacheFolder.empty()) {
        // Uses the system's temporary folder; if that cannot be found, the result is empty.
        folder = std::filesystem::temp_directory_path(ec);
        if (ec) return {};
    }
    // The error_code overloads keep every failure from throwing. A folder that cannot be created
    // is detected by the is_directory check.
    std::filesystem::create_directories(folder, ec);
    if (!std::filesystem::is_directory(folder, ec)) return {};
    return Utf8FromPath(folder);
}

bool IsRegularFileNamed(const std::string& fileName)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(PathFromUtf8(fileName), ec);
}

bool SameFileNamed(const std::string& a, const std::string& b)
{
    std::error_code ec;
    return std::filesystem::equivalent(PathFromUtf8(a), PathFromUtf8(b), ec);
}

std::vector<TFolderEntry> RegularFilesBeside(const std::string& fileName)
{
    namespace fs = std::filesystem;
    const fs::path self = PathFromUtf8(fileName);
    const fs::path folder = self.parent_path();
    std::vector<TFolderEntry> entries;
    std::error_code ec;
    // A listing error ends the loop and keeps the entries found so far.
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code fileEc;
        // Entries that are not regular files, or whose type cannot be read, are skipped.
        if (!it->is_regular_file(fileEc)) continue;
        const fs::path name = it->path().filename();
        // The path joins the folder as given. For "run.lst" with no folder, the path is just the
        // sibling's name.
        entries.push_back({Utf8FromPath(name), Utf8FromPath(folder / name)});
    }
    return entries;
}

std::string ReadWholeFileText(const std::string& fileName)
{
    TInputFile file(fileName);
    std::string text(static_cast<std::size_t>(file.Size()), '\0');
    // Shrunk to the count actually read, in case the file got shorter after its size was taken.
    text.resize(file.ReadAt(0, text.data(), text.size()));
    return text;
}

TFileGlance GlanceAtFile(const std::string& fileName, std::size_t headBytes)
{
    TFileGlance glance;
    // A missing file, or anything that is not a regular file, returns all fields false or empty
    // without raising.
    if (!IsRegularFileNamed(fileName)) return glance;
    try {
        TInputFile file(fileName);
        glance.exists = true;
        glance.size = file.Size();
        // The head is at most headBytes and at most the file's size; it is then cut to what was
        // read.
        glance.head.resize(static_cast<std::size_t>(std::min<std::int64_t>(file.Size(), std::int64_t(headBytes))));
        glance.head.resize(file.ReadAt(0, glance.head.data(), glance.head.size()));
        glance.readable = true;
    } catch (const std::exception&) {
        // Gone between the two looks, or locked for a moment: the next glance tells.
        glance.exists = FileExistsNamed(fileName);
    }
    return glance;
}

std::int64_t SizeAtWholeLine(const std::string& fileName)
{
    TInputFile file(fileName);
    // An empty file counts as ending on a whole line.
    if (file.Size() == 0) return 0;
    char last = 0;
    // If the last byte cannot be read, the file shrank in the meantime, and the result is -1 as
    // for a partly written line.
    if (file.ReadAt(file.Size() - 1, &last, 1) != 1) return -1;
    return last == '\n' ? file.Size() : -1;
}

}  // namespace quillon
