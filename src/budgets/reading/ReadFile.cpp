#include "budgets/reading/ReadFile.h"

#include "common/Errors.h"

namespace quillon {

std::size_t TReadFile::Read(void* buffer, std::size_t size)
{
    const std::size_t n = m_file.ReadAt(m_pos, buffer, size);
    m_pos += std::int64_t(n);
    return n;
}

void TReadFile::ReadExact(void* buffer, std::size_t size)
{
    if (Read(buffer, size) < size) throw EInOutError("Read beyond end of file \"" + m_file.FileName() + "\"", 100);
}

}  // namespace quillon
