#pragma once
// Reads a text file line by line through a large buffer: lines are slices of
// the buffer (valid until the next call), line ends found with memchr, CR LF
// and LF both accepted. Keeps the line number for messages.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quillon {

class TInputFile;

class TTextLineReader {
public:
    // Opens `fileName`; EInOutError (code 2) when it cannot.
    explicit TTextLineReader(const std::string& fileName);
    // Reads `text` held in memory; `name` stands for the file name in messages.
    TTextLineReader(std::string name, std::string text);
    ~TTextLineReader();
    TTextLineReader(const TTextLineReader&) = delete;
    TTextLineReader& operator=(const TTextLineReader&) = delete;

    // The next line without its line end; false at the end of the file.
    bool ReadLine(std::string_view& line);
    // 1-based number of the line last returned (0 before the first).
    int LineNumber() const { return m_lineNumber; }
    bool AtEnd();
    std::int64_t Position() const { return m_consumed; }
    std::int64_t Size() const { return m_size; }
    std::int64_t Remaining() const { return m_size - m_consumed; }
    const std::string& FileName() const { return m_name; }
    // "line 12 of "obs.mto""
    std::string Where() const;

private:
    bool Refill();

    std::string m_name;
    std::unique_ptr<TInputFile> m_file;
    std::int64_t m_readPos = 0;
    std::vector<char> m_buffer;
    std::size_t m_begin = 0, m_end = 0;
    bool m_eof = false;
    std::int64_t m_size = 0;
    std::int64_t m_consumed = 0;
    int m_lineNumber = 0;
};

// Loads every line of a file (for readers that look back and forth).
std::vector<std::string> LoadTextLines(const std::string& fileName);

}  // namespace quillon
