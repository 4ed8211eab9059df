#pragma once
// A read-only little-endian byte stream over a model's binary output file.
// Small reads go through a buffer that starts small after a jump (a header
// scan copies a few hundred bytes per record) and grows while reads stay
// sequential; large blocks and scattered single values are read straight into
// the caller's memory, one positioned read each. (Mapping the file was tried:
// page faults cost more than these reads and the touched pages count as the
// process's memory.) Every short read becomes an error naming the file and
// the record.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quillon {

class TInputFile;

// The product of non-negative sizes, held at 2^62 instead of overflowing, so a
// damaged header cannot wrap a byte count round to something small.
inline std::int64_t SizeProduct(std::int64_t a, std::int64_t b, std::int64_t c = 1, std::int64_t d = 1)
{
    constexpr std::int64_t kCap = std::int64_t(1) << 62;
#if defined(__SIZEOF_INT128__)
    __int128 p = static_cast<__int128>(a) * b;
    if (p > kCap) return kCap;
    p *= c;
    if (p > kCap) return kCap;
    p *= d;
    return p > kCap ? kCap : static_cast<std::int64_t>(p);
#else
    // Compilers without a 128-bit integer: the same cap, by division.
    std::int64_t p = 1;
    for (std::int64_t f : {a, b, c, d}) {
        if (f == 0) return 0;
        const std::int64_t m = f < 0 ? -f : f, q = p < 0 ? -p : p;
        if (q > kCap / m) return (p < 0) != (f < 0) ? -kCap : kCap;
        p *= f;
    }
    return p > kCap ? kCap : p;
#endif
}

class TArrayStream {
public:
    // Opens `fileName` for reading; EInOutError (code 2) when it cannot.
    explicit TArrayStream(const std::string& fileName);
    // A stream over bytes held in memory (tests, fuzzing); `name` stands for
    // the file name in messages.
    TArrayStream(std::string name, std::string bytes);
    ~TArrayStream();
    TArrayStream(const TArrayStream&) = delete;
    TArrayStream& operator=(const TArrayStream&) = delete;

    const std::string& FileName() const { return m_name; }
    std::int64_t Position() const { return m_pos; }
    std::int64_t Size() const { return m_size; }
    std::int64_t Remaining() const { return m_size - m_pos; }
    bool AtEnd() const { return m_pos >= m_size; }

    // Moves to an absolute position within the file. Going back to 0 also
    // restarts the record count.
    void Seek(std::int64_t position);
    // Passes over `count` bytes; a record cut short raises the truncation error.
    void Skip(std::int64_t count);

    void Read(void* destination, std::size_t count);
    // Reads without filling the buffer: for a few scattered values.
    void ReadSparse(void* destination, std::size_t count);
    std::int32_t ReadInt32();
    float ReadSingle();
    double ReadDouble();
    // A real of `width` bytes (4 or 8), widened to double.
    double ReadReal(int width);
    // A 16-byte label, kept with its blanks.
    std::string ReadLabel();

    // Record bookkeeping for messages: readers call BeginRecord at the start
    // of each record; records count from 1.
    void BeginRecord() { ++m_record; }
    int RecordNumber() const { return m_record; }
    // "record 3 of "heads.bhd"" (or just the quoted name before any record).
    std::string Where() const;

    // Raises the truncation error when fewer than `count` bytes remain.
    void Require(std::int64_t count) const;
    [[noreturn]] void Truncated(std::int64_t needed) const;
    // A header value that cannot be right (negative or absurd dimension...).
    [[noreturn]] void Damaged(const std::string& what) const;

private:
    void Fill(std::size_t minimum);
    void ReadFile(std::int64_t offset, void* destination, std::size_t count);

    std::string m_name;
    std::unique_ptr<TInputFile> m_file;
    std::string m_memory;  // whole content when the stream is memory-backed
    bool m_inMemory = false;
    std::int64_t m_size = 0;
    std::int64_t m_pos = 0;
    int m_record = 0;
    // The buffer holds the bytes [m_bufStart, m_bufStart + m_bufLen).
    std::vector<char> m_buffer;
    const char* m_buf = nullptr;
    std::int64_t m_bufStart = 0;
    std::size_t m_bufLen = 0;
    std::size_t m_chunk = 0;
};

}  // namespace quillon
