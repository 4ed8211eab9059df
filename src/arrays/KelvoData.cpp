/*
 * Reads a hydrograph file into labels, times and a [label][record] value table. The header's
 * signed count gives both the number of hydrographs and the real size. ReadKelvoFile builds
 * everything in locals and moves it into the members only at the end, so the accessors see either
 * an empty object or one whole file. Labels and Times check their index; Values does not.
 */
#include "arrays/KelvoData.h"

#include <cstdlib>
#include <cstring>

#include "arrays/ArrayStream.h"
#include "common/Errors.h"
#include "common/TextUtil.h"

namespace quillon {

void TKelvoData::ReadKelvoFile(const std::string& fileName)
{
    // The members are emptied first, so if the read fails part way they stay empty rather than
    // keeping the previous file.
    m_labels.clear();
    m_times.clear();
    m_values.SetSize(0, 0);
    TArrayStream stream(fileName);
    stream.Require(12);
    std::int64_t count = stream.ReadInt32();
    // The sign carries the precision: a count of -3 means 3 hydrographs with 8-byte reals, and +3
    // means 3 with 4-byte reals.
    m_double = count < 0;
    count = std::llabs(count);
    const int w = m_double ? 8 : 4;
    m_timeUnit = stream.ReadInt32();
    stream.ReadInt32();  // not used
    // Each label takes 20 bytes, so a count of 5 needs 100 bytes after the 12-byte header.
    if (SizeProduct(count, 20) > stream.Remaining())
        stream.Damaged("it declares " + std::to_string(count) + " hydrographs, more than the file can hold");
    std::vector<std::string> labels;
    labels.reserve(static_cast<std::size_t>(count));
    // Labels are text: a count too large takes the first time row for one.
    auto isText = [](std::string_view t) {
        // A label made only of NUL bytes has no text and is rejected.
        std::size_t end = t.find_last_not_of('\0');  // NUL padding may follow the text
        if (end == std::string_view::npos) return false;
        for (char c : t.substr(0, end + 1))
            if (c < 0x20 || c > 0x7e) return false;
        return true;
    };
    for (std::int64_t i = 0; i < count; ++i) {
        char text[20];
        stream.Read(text, 20);
        if (!isText(std::string_view(text, 20)))
            stream.Damaged("its label " + std::to_string(i + 1) + " of " + std::to_string(count) +
                           " is not text, so the hydrograph count does not match the file");
        labels.push_back(TrimCopy(std::string_view(text, 20)));
    }
    // One record is a time followed by one real per hydrograph; for example 3 hydrographs of
    // 4-byte reals give 16-byte records. A trailing part record is dropped by the division.
    const std::int64_t recordSize = (count + 1) * w;
    const std::int64_t records = stream.Remaining() / recordSize;
    // A count too small leaves the last label where the first time should be.
    if (stream.Remaining() >= 20) {
        char next[20];
        // The 20 bytes are only peeked at, and the seek puts the stream back at the first record.
        stream.ReadSparse(next, 20);
        stream.Seek(stream.Position() - 20);
        bool letters = false;
        // At least one letter is required, so printable bytes without letters do not count as a
        // stray label.
        for (char c : next) letters = letters || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (isText(std::string_view(next, 20)) && letters)
            stream.Damaged("text follows its " + std::to_string(count) +
                           " hydrograph labels, so the hydrograph count does not match the file");
    }
    TDoubleArray times(static_cast<std::size_t>(records));
    TAquilexDoubleArray values;
    // This check comes before the narrowing casts to int below.
    if (records > INT32_MAX) stream.Damaged("it holds " + std::to_string(records) + " time rows");
    values.SetSize(static_cast<int>(count), static_cast<int>(records));
    std::vector<char> record(static_cast<std::size_t>(recordSize));
    for (std::int64_t k = 0; k < records; ++k) {
        stream.Read(record.data(), record.size());
        auto real = [&](std::int64_t j) {
            // Copying with memcpy avoids an unaligned read inside the byte buffer.
            const char* p = record.data() + j * w;
            if (w == 8) {
                double d;
                std::memcpy(&d, p, 8);
                return d;
            }
            float f;
            std::memcpy(&f, p, 4);
            return static_cast<double>(f);
        };
        times[static_cast<std::size_t>(k)] = real(0);
        for (std::int64_t i = 0; i < count; ++i) values(static_cast<int>(i), static_cast<int>(k)) = real(i + 1);
    }
    m_labels = std::move(labels);
    m_times = std::move(times);
    m_values = std::move(values);
}

const std::string& TKelvoData::Labels(int i) const
{
    if (i < 0 || i >= LabelCount()) throw EListError("List index out of bounds (" + std::to_string(i) + ")");
    return m_labels[static_cast<std::size_t>(i)];
}

double TKelvoData::Times(int k) const
{
    if (k < 0 || k >= TimeCount()) throw EListError("List index out of bounds (" + std::to_string(k) + ")");
    return m_times[static_cast<std::size_t>(k)];
}

}  // namespace quillon
