#pragma once
// A file opened for unbuffered big sequential reads, closed on every path out.

#include <cstdint>
#include <string>

#include "common/FileAccess.h"

namespace quillon {

class TReadFile {
public:
    // Raises EInOutError (code 2 when missing) naming the file.
    explicit TReadFile(const std::string& fileName) : m_file(fileName) {}

    std::int64_t Size() const { return m_file.Size(); }
    void Seek(std::int64_t offset) { m_pos = offset; }
    // Reads up to size bytes; returns the count read (0 at the end).
    std::size_t Read(void* buffer, std::size_t size);
    // Reads exactly size bytes or raises "Read beyond end of file" (code 100).
    void ReadExact(void* buffer, std::size_t size);

private:
    TInputFile m_file;
    std::int64_t m_pos = 0;
};

// The first bytes of a file, at most `maxBytes`. Raises EInOutError.
std::string ReadFileHead(const std::string& fileName, std::size_t maxBytes);
// The first line of a file without its line end, read no further than that
// end (at most `maxBytes`). Raises EInOutError.
std::string ReadFirstLine(const std::string& fileName, std::size_t maxBytes);

}  // namespace quillon
