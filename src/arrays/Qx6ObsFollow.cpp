/*
 * Follows the observation utility's output while it is still being written. Start runs on the
 * first call that finds a whole header. It settles the text or binary form, reports the names once
 * and sets m_offset just past the header. Each later ReadAppended call reopens the file at
 * m_offset and passes on only complete lines or records. m_offset moves past each step only after
 * that step is handed to the callback, so a part-written tail is read again next time. In the text
 * form a blank line sets m_ended, and after that every call returns 0.
 */
#include "arrays/Qx6ObsFollow.h"

#include <algorithm>

#include "arrays/ArrayStream.h"
#include "arrays/Qx6ObsOutputFile.h"
#include "common/Errors.h"
#include "common/FileAccess.h"
#include "common/TextUtil.h"

namespace quillon {

std::string WholeLinesFrom(const std::string& fileName, std::int64_t offset)
{
    TInputFile file(fileName);
    // An offset at or past the end gives an empty result, not an error.
    if (file.Size() <= offset) return {};
    std::string bytes(static_cast<std::size_t>(file.Size() - offset), '\0');
    // The size that ReadAt returns trims the buffer if the read came up short.
    bytes.resize(file.ReadAt(offset, bytes.data(), bytes.size()));
    const std::size_t end = bytes.rfind('\n');
    // Everything after the last newline is cut, and text without any newline yields nothing.
    bytes.resize(end == std::string::npos ? 0 : end + 1);
    return bytes;
}

std::size_t TQx6ObsFollower::ReadAppended(const std::function<void(const std::vector<std::string>&)>& names,
                                          const std::function<void(double, const TDoubleArray&)>& step)
{
    if (m_ended) return 0;
    // Until the header is whole, each call returns 0 and tries again next time.
    if (!m_started && !Start(names)) return 0;
    return m_binary ? BinarySteps(step) : TextSteps(step);
}

bool TQx6ObsFollower::Start(const std::function<void(const std::vector<std::string>&)>& names)
{
    // The binary form's mark and name length take 15 bytes.
    if (GlanceAtFile(m_fileName, 0).size < 15) return false;
    std::vector<std::string> list;
    m_binary = Qx6OutputIsBinary(m_fileName);
    if (m_binary) {
        try {
            TQx6ObsOutputFile file(m_fileName, true);
            for (int i = 0; i < file.ObservationCount(); ++i) list.push_back(file.ObservationNames(i));
            m_offset = file.DataStart();
        } catch (const EInOutError&) {
            return false;  // the header is still being written
        } catch (const ERangeError&) {
            return false;
        }
    } else {
        const std::string text = WholeLinesFrom(m_fileName, 0);
        // No complete first line has been written yet.
        if (text.empty()) return false;
        const std::size_t end = text.find('\n');
        std::string_view line(text.data(), end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::vector<std::string> fields = SplitDelimitedText(line);
        // The first field is the time column's heading, so it is skipped. Names are upper-cased
        // just as TQx6ObsOutputFile does it.
        for (std::size_t i = 1; i < fields.size(); ++i) list.push_back(UpperCase(fields[i]));
        m_offset = static_cast<std::int64_t>(end + 1);
        m_line = 1;
    }
    m_count = list.size();
    m_started = true;
    if (names) names(list);
    return true;
}

std::size_t TQx6ObsFollower::TextSteps(const std::function<void(double, const TDoubleArray&)>& step)
{
    const std::string text = WholeLinesFrom(m_fileName, m_offset);
    const std::int64_t base = m_offset;
    std::size_t records = 0, from = 0;
    double time;
    TDoubleArray values;
    while (from < text.size()) {
        const std::size_t end = text.find('\n', from);
        // find never returns npos here, because WholeLinesFrom always returns text that ends in a
        // newline.
        std::string_view line(text.data() + from, end - from);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        ++m_line;
        if (Trim(line).empty()) {
            m_ended = true;  // the whole-file read stops at an empty line
            break;
        }
        // ParseQx6TextStep appends to values, so the vector has to be cleared for each line.
        values.clear();
        ParseQx6TextStep(line, m_count, "line " + std::to_string(m_line) + " of \"" + m_fileName + "\"", time, values);
        step(time, values);
        from = end + 1;
        m_offset = base + static_cast<std::int64_t>(from);
        ++records;
    }
    return records;
}

std::size_t TQx6ObsFollower::BinarySteps(const std::function<void(double, const TDoubleArray&)>& step)
{
    TArrayStream stream(m_fileName);
    // Each record is a time followed by one 8-byte real per observation; 3 observations give 32
    // bytes.
    const std::int64_t recordBytes = static_cast<std::int64_t>(m_count + 1) * 8;
    // The clamp keeps the seek inside the file if it is now shorter than the offset already taken.
    stream.Seek(std::min(m_offset, stream.Size()));
    std::size_t records = 0;
    TDoubleArray values(m_count);
    // A record that is only partly written stays for the next call.
    while (stream.Remaining() >= recordBytes) {
        const double time = stream.ReadDouble();
        stream.Read(values.data(), m_count * 8);
        step(time, values);
        m_offset = stream.Position();
        ++records;
    }
    return records;
}

}  // namespace quillon
