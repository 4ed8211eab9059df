#include "budgets/reading/ReadFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <new>
#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "common/Errors.h"

namespace quillon {

TReadBuffer AllocateReadBuffer(std::size_t& capacity)
{
#if defined(__linux__)
    constexpr std::size_t kHuge = 2 << 20;
    capacity = (capacity + kHuge - 1) / kHuge * kHuge;
    void* p = std::aligned_alloc(kHuge, capacity);
    if (!p) throw std::bad_alloc();
    madvise(p, capacity, MADV_HUGEPAGE);
#else
    void* p = std::malloc(capacity);
    if (!p) throw std::bad_alloc();
#endif
    return TReadBuffer(static_cast<char*>(p));
}

TReadFile::TReadFile(const std::string& fileName) : m_fileName(fileName)
{
    m_file = std::fopen(fileName.c_str(), "rb");
    if (!m_file) {
        int err = errno;
        throw EInOutError("Cannot open file \"" + fileName + "\". " + std::strerror(err), err == ENOENT ? 2 : 5);
    }
    // Reads are big already; stdio's buffer would only add a copy.
    std::setvbuf(m_file, nullptr, _IONBF, 0);
    struct stat st {};
    if (fstat(fileno(m_file), &st) != 0 || !S_ISREG(st.st_mode)) {
        std::fclose(m_file);
        m_file = nullptr;
        throw EInOutError("Cannot open file \"" + fileName + "\". Not a regular file", 5);
    }
    m_size = static_cast<std::int64_t>(st.st_size);
}

TReadFile::~TReadFile()
{
    if (m_file) std::fclose(m_file);
}

void TReadFile::Seek(std::int64_t offset)
{
    if (fseeko(m_file, static_cast<off_t>(offset), SEEK_SET) != 0)
        throw EInOutError("Seek error on file \"" + m_fileName + "\"", 100);
}

std::size_t TReadFile::Read(void* buffer, std::size_t size)
{
    std::size_t n = std::fread(buffer, 1, size, m_file);
    if (n < size && std::ferror(m_file))
        throw EInOutError("Read error on file \"" + m_fileName + "\". " + std::strerror(errno), 100);
    return n;
}

void TReadFile::ReadExact(void* buffer, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        std::size_t n = Read(static_cast<char*>(buffer) + done, size - done);
        if (n == 0) throw EInOutError("Read beyond end of file \"" + m_fileName + "\"", 100);
        done += n;
    }
}

}  // namespace quillon
