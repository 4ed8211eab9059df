/*
 * Writes a file through a temporary beside it, and renames that temporary over the target only
 * after it has been flushed and closed without error. The constructor creates the temporary
 * exclusively. Write appends through a large stdio buffer, and Commit closes and renames. A
 * destructor without a Commit deletes the temporary. Fail is the common error exit: it closes and
 * deletes the temporary and raises EInOutError with the system's text. CommitTogether closes every
 * file before renaming any, and moves existing targets aside so that a failure can restore them.
 */
#include "common/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "common/Errors.h"
#include "common/FileAccess.h"

namespace quillon {

TAtomicFile::TAtomicFile(std::string path) : m_path(std::move(path))
{
    std::random_device rd;
    // Up to 16 random names are tried. Only a name clash (EEXIST) leads to another try; any other
    // failure, such as a missing folder, stops the loop at once.
    for (int attempt = 0; attempt < 16 && !m_file; ++attempt) {
        m_tempPath = m_path + ".tmp" + std::to_string(rd() % 1000000);
        // "x": never reuse a file that happens to exist.
        m_file = OpenFileStream(m_tempPath, "wbx");
        if (!m_file && errno != EEXIST) break;
    }
    if (!m_file) {
        // errno is saved before the message is built, because building it may change errno. ENOENT
        // gives code 3 and every other failure gives code 5.
        int err = errno;
        throw EInOutError("Cannot create file \"" + m_path + "\". " + std::strerror(err), err == ENOENT ? 3 : 5);
    }
    // Writers hand over a few KB at a time; a large buffer saves a system call each.
    constexpr std::size_t kBufferSize = 256 << 10;
    m_buffer = std::make_unique_for_overwrite<char[]>(kBufferSize);
    // The buffer is a member, so it is freed only after the destructor body has closed the stream
    // that uses it.
    std::setvbuf(m_file, m_buffer.get(), _IOFBF, kBufferSize);
}

TAtomicFile::~TAtomicFile()
{
    if (m_file) std::fclose(m_file);
    // After a Commit the temporary name has already been renamed away; before that, the partial
    // temporary is deleted.
    if (!m_committed) RemoveFileNamed(m_tempPath);
}

void TAtomicFile::Fail(const std::string& what, int code)
{
    // errno is read first because fclose and remove may overwrite it.
    int err = errno;
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    RemoveFileNamed(m_tempPath);
    throw EInOutError(what + " \"" + m_path + "\". " + std::strerror(err), code);
}

void TAtomicFile::Write(const void* data, size_t size)
{
    if (!m_file) throw EInOutError("File not open \"" + m_path + "\"", 103);
    if (size && std::fwrite(data, 1, size, m_file) != size) Fail("Disk write error on file", 101);
}

void TAtomicFile::Write(std::string_view bytes) { Write(bytes.data(), bytes.size()); }

void TAtomicFile::Close()
{
    if (!m_file) throw EInOutError("File not open \"" + m_path + "\"", 103);
    if (std::fflush(m_file) != 0) Fail("Disk write error on file", 101);
    if (std::fclose(m_file) != 0) {
        // Cleared before Fail so that Fail does not close the stream a second time.
        m_file = nullptr;
        Fail("Disk write error on file", 101);
    }
    m_file = nullptr;
}

void TAtomicFile::Commit()
{
    Close();
    std::string error;
    if (!ReplaceFileWith(m_tempPath, m_path, error)) {
        // The fully written temporary is dropped, and the target keeps its old content.
        RemoveFileNamed(m_tempPath);
        throw EInOutError("Cannot write file \"" + m_path + "\". " + error, 5);
    }
    m_committed = true;
}

namespace {

// A name beside `path` that no file has, for the old content while targets are replaced.
std::string FreeNameBeside(const std::string& path)
{
    std::random_device rd;
    std::string name;
    do name = path + ".old" + std::to_string(rd() % 1000000);
    while (FileExistsNamed(name));
    return name;
}

}  // namespace

void CommitTogether(const std::vector<TAtomicFile*>& files)
{
    // Everything written first: a write failure replaces nothing.
    for (TAtomicFile* f : files) f->Close();
    struct Replaced {
        const std::string& target;
        std::string old;  // where the old content waits; empty when there was none
    };
    std::vector<Replaced> replaced;
    const auto putBack = [&replaced] {
        // Undoes in reverse order. A target that had no old content is deleted, and any other
        // target gets its .old copy moved back.
        for (auto it = replaced.rbegin(); it != replaced.rend(); ++it) {
            std::string ignored;
            if (it->old.empty())
                RemoveFileNamed(it->target);
            else
                ReplaceFileWith(it->old, it->target, ignored);
        }
    };
    for (TAtomicFile* f : files) {
        Replaced r{f->m_path, {}};
        std::string error;
        bool done = true;
        if (IsRegularFileNamed(f->m_path)) {
            r.old = FreeNameBeside(f->m_path);
            // The current target moves to a free .old name rather than being overwritten, so that
            // it can be restored if a later file fails.
            done = ReplaceFileWith(f->m_path, r.old, error);
            if (!done) r.old.clear();
        }
        if (done && !ReplaceFileWith(f->m_tempPath, f->m_path, error)) {
            done = false;
            std::string ignored;
            // The target was already moved aside, so it is put back before the whole set is
            // unwound.
            if (!r.old.empty()) ReplaceFileWith(r.old, f->m_path, ignored);
        }
        if (!done) {
            putBack();
            throw EInOutError("Cannot write file \"" + f->m_path + "\". " + error, 5);
        }
        f->m_committed = true;
        replaced.push_back(std::move(r));
    }
    // All files have succeeded, so the moved-aside copies are no longer needed.
    for (const Replaced& r : replaced)
        if (!r.old.empty()) RemoveFileNamed(r.old);
}

void WriteWholeFile(const std::string& path, std::string_view bytes)
{
    TAtomicFile f(path);
    f.Write(bytes);
    f.Commit();
}

}  // namespace quillon
