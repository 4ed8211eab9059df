#pragma once
// A file opened for unbuffered big reads, closed on every path out.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace quillon {

// A buffer for big reads, uninitialised, on large pages where the system
// offers them (the kernel copies into those markedly faster).
struct FreeReadBuffer {
    void operator()(char* p) const { std::free(p); }
};
using TReadBuffer = std::unique_ptr<char[], FreeReadBuffer>;
// capacity is rounded up to what was allocated.
TReadBuffer AllocateReadBuffer(std::size_t& capacity);

class TReadFile {
public:
    // Raises EInOutError (code 2 when missing) naming the file.
    explicit TReadFile(const std::string& fileName);
    ~TReadFile();
    TReadFile(const TReadFile&) = delete;
    TReadFile& operator=(const TReadFile&) = delete;

    std::int64_t Size() const { return m_size; }
    void Seek(std::int64_t offset);
    // Reads up to size bytes; returns the count read (0 at the end).
    std::size_t Read(void* buffer, std::size_t size);
    // Reads exactly size bytes or raises "Read beyond end of file" (code 100).
    void ReadExact(void* buffer, std::size_t size);

private:
    std::string m_fileName;
    std::FILE* m_file = nullptr;
    std::int64_t m_size = 0;
};

}  // namespace quillon
