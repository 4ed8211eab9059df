/*
 * Keeps its own position over a TInputFile, so each Read reads at that position and advances it by
 * the count read.
 */
#include "budgets/reading/ReadFile.h"

#include <algorithm>

#include "common/Errors.h"

namespace quillon {

std::size_t TReadFile::Read(void* buffer, std::size_t size)
{
    // Seek only sets m_pos, and the next read starts there.
    const std::size_t n = m_file.ReadAt(m_pos, buffer, size);
    m_pos += std::int64_t(n);
    return n;
}

void TReadFile::ReadExact(void* buffer, std::size_t size)
{
    if (Read(buffer, size) < size) throw EInOutError("Read beyond end of file \"" + m_file.FileName() + "\"", 100);
}

std::string ReadFileHead(const std::string& fileName, std::size_t maxBytes)
{
    TReadFile file(fileName);
    // The size is capped at the file size, so ReadExact does not fail on a short file.
    std::string head(std::size_t(std::min<std::int64_t>(file.Size(), std::int64_t(maxBytes))), '\0');
    file.ReadExact(head.data(), head.size());
    return head;
}

std::string ReadFirstLine(const std::string& fileName, std::size_t maxBytes)
{
    TReadFile file(fileName);
    constexpr std::size_t kStep = 64 << 10;
    std::string line;
    while (line.size() < maxBytes) {
        const std::size_t at = line.size();
        // The string grows by up to 64 KiB and is cut back to what was read, so only the new bytes
        // are searched for a line end.
        line.resize(std::min(maxBytes, at + kStep));
        line.resize(at + file.Read(line.data() + at, line.size() - at));
        if (const std::size_t end = line.find_first_of("\r\n", at); end != std::string::npos)
            return line.substr(0, end);
        // A read of nothing means the end of the file, and the text read so far is returned as the
        // line.
        if (line.size() == at) break;  // the end of the file
    }
    return line;
}

}  // namespace quillon
