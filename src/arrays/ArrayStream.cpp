/*
 * Implements TArrayStream over either an open file or a string in memory. Every read first checks
 * the remaining length, so a short file raises EInOutError naming the record. Bytes come from the
 * buffer when they lie within it; otherwise Fill reloads it at the current position, and large
 * reads go straight to the caller. For memory streams the buffer is the whole content, so Fill is
 * never reached. Seek and Skip only move the position.
 */
#include "arrays/ArrayStream.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>

#include "common/Errors.h"
#include "common/FileAccess.h"

// Integers and reals are copied byte for byte into native types, so a big-endian build is refused
// at compile time.
static_assert(std::endian::native == std::endian::little, "binary model files are read as little-endian");

namespace quillon {

namespace {
// The size of a fill after a jump or the first fill.
constexpr std::size_t kSmallChunk = 512;          // after a jump: a header or two
// The most a sequential fill grows to, and the buffer's size cap.
constexpr std::size_t kLargeChunk = 1024 * 1024;  // while reading on
// File reads of this many bytes or more skip the buffer.
constexpr std::size_t kDirectRead = 64 * 1024;    // larger reads bypass the buffer
}  // namespace

// The buffer is allocated on the first Fill; construction only opens the file and reads its size.
TArrayStream::TArrayStream(const std::string& fileName) : m_name(fileName)
{
    m_file = std::make_unique<TInputFile>(fileName);
    m_size = m_file->Size();
    m_chunk = kSmallChunk;
}

// The buffer points into m_memory itself, so the content must not change while the stream lives.
TArrayStream::TArrayStream(std::string name, std::string bytes)
    : m_name(std::move(name)), m_memory(std::move(bytes)), m_inMemory(true)
{
    m_size = static_cast<std::int64_t>(m_memory.size());
    m_buf = m_memory.data();
    m_bufStart = 0;
    m_bufLen = m_memory.size();
}

TArrayStream::~TArrayStream() = default;

std::string TArrayStream::Where() const
{
    // m_record is 0 before the first BeginRecord or after Seek(0).
    if (m_record <= 0) return "\"" + m_name + "\"";
    return "record " + std::to_string(m_record) + " of \"" + m_name + "\"";
}

void TArrayStream::Truncated(std::int64_t needed) const
{
    std::string where = m_record > 0 ? "in record " + std::to_string(m_record) + " of " : "in ";
    throw EInOutError("Unexpected end of file " + where + "\"" + m_name + "\": " + std::to_string(needed) +
                          " bytes needed at position " + std::to_string(m_pos) + ", " + std::to_string(Remaining()) +
                          " remain.",
                      100);
}

void TArrayStream::Damaged(const std::string& what) const
{
    std::string where = m_record > 0 ? "Record " + std::to_string(m_record) + " of " : "The header of ";
    throw ERangeError(where + "\"" + m_name + "\" is damaged: " + what + ".");
}

void TArrayStream::Require(std::int64_t count) const
{
    if (count < 0 || count > Remaining()) Truncated(count);
}

void TArrayStream::Seek(std::int64_t position)
{
    // Positions before 0 or past the end raise the truncation error, reporting the distance from
    // the current position. Seeking exactly to the end is allowed. Going back to 0 restarts the
    // record count, so a re-read numbers its records from 1 again.
    if (position < 0 || position > m_size) Truncated(position - m_pos);
    if (position == 0) m_record = 0;
    m_pos = position;
}

void TArrayStream::Skip(std::int64_t count)
{
    Require(count);
    m_pos += count;
}

void TArrayStream::ReadFile(std::int64_t offset, void* destination, std::size_t count)
{
    if (m_file->ReadAt(offset, destination, count) < count)
        throw EInOutError("Cannot read " + Where() + ": the file changed or could not be read.", 100);
}

void TArrayStream::Fill(std::size_t minimum)
{
    // Sized once, to the smaller of 1 MiB and the file size.
    if (m_buffer.empty()) m_buffer.resize(std::size_t(std::min<std::int64_t>(kLargeChunk, m_size)));
    // Reads that follow the buffer's end are taken as a sequential pass and
    // get ever larger chunks; a jump starts small again.
    bool sequential = m_bufLen > 0 && m_pos == m_bufStart + static_cast<std::int64_t>(m_bufLen);
    // A pass from 0 fills 512, 1024, 2048 ... bytes, up to 1 MiB; any read elsewhere drops back to
    // 512.
    m_chunk = sequential ? std::min(m_chunk * 2, kLargeChunk) : kSmallChunk;
    // Never less than the current read needs, and never past the end of the file.
    std::size_t want = std::max(m_chunk, minimum);
    want = static_cast<std::size_t>(std::min<std::int64_t>(want, Remaining()));
    ReadFile(m_pos, m_buffer.data(), want);
    m_buf = m_buffer.data();
    m_bufStart = m_pos;
    m_bufLen = want;
}

void TArrayStream::Read(void* destination, std::size_t count)
{
    if (count == 0) return;
    Require(static_cast<std::int64_t>(count));
    char* out = static_cast<char*>(destination);
    // Large blocks go straight from the file to the caller.
    if (count >= kDirectRead && !m_inMemory) {
        ReadFile(m_pos, out, count);
        m_pos += static_cast<std::int64_t>(count);
        return;
    }
    // Whatever the buffer already holds.
    if (m_pos >= m_bufStart && m_pos < m_bufStart + static_cast<std::int64_t>(m_bufLen)) {
        std::size_t offset = static_cast<std::size_t>(m_pos - m_bufStart);
        std::size_t n = std::min(count, m_bufLen - offset);
        std::memcpy(out, m_buf + offset, n);
        out += n;
        count -= n;
        m_pos += static_cast<std::int64_t>(n);
    }
    if (count == 0) return;
    Fill(count);
    std::memcpy(out, m_buf + (m_pos - m_bufStart), count);
    m_pos += static_cast<std::int64_t>(count);
}

// Uses the buffer only when it already holds every requested byte; otherwise one positioned read
// leaves the buffer and its chunk growth as they were.
void TArrayStream::ReadSparse(void* destination, std::size_t count)
{
    Require(static_cast<std::int64_t>(count));
    if (m_inMemory || (m_pos >= m_bufStart &&
                       m_pos + static_cast<std::int64_t>(count) <= m_bufStart + static_cast<std::int64_t>(m_bufLen))) {
        Read(destination, count);
        return;
    }
    ReadFile(m_pos, destination, count);
    m_pos += static_cast<std::int64_t>(count);
}

std::int32_t TArrayStream::ReadInt32()
{
    std::int32_t v;
    Read(&v, sizeof v);
    return v;
}

float TArrayStream::ReadSingle()
{
    float v;
    Read(&v, sizeof v);
    return v;
}

double TArrayStream::ReadDouble()
{
    double v;
    Read(&v, sizeof v);
    return v;
}

// Any width other than 8 is read as a 4-byte single.
double TArrayStream::ReadReal(int width)
{
    return width == 8 ? ReadDouble() : static_cast<double>(ReadSingle());
}

std::string TArrayStream::ReadLabel()
{
    // Padding blanks are kept; callers trim where they compare.
    std::string label(16, ' ');
    Read(label.data(), 16);
    return label;
}

}  // namespace quillon
