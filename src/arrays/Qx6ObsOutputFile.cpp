/*
 * Reads the observation utility's output in either its binary form or its comma-separated text
 * form. Qx6OutputIsBinary tells the two apart. The constructor reads the header names, and in the
 * binary form it also records where the data starts. ReadNextTimeStep then yields one step per
 * call until the data ends, after which m_more stays false. SplitDelimitedText and
 * ParseQx6TextStep are also used by TQx6ObsFollower, so text parsed through either path produces
 * the same fields and errors.
 */
#include "arrays/Qx6ObsOutputFile.h"

#include <algorithm>
#include <cstdio>

#include "arrays/ArrayStream.h"
#include "arrays/TextLines.h"
#include "common/Errors.h"
#include "common/NumberText.h"
#include "common/TextUtil.h"

namespace quillon {

namespace {
inline bool IsBlank(char c)
{
    // Every byte up to space, including NUL and other control bytes, counts as blank. The unsigned
    // cast keeps bytes from 0x80 up out of this test.
    return static_cast<unsigned char>(c) <= ' ';
}
}  // namespace

// Fields are separated by a comma, by blanks, or by both. For example, a, "b""c" , gives three
// fields: a, then b"c, then an empty one. Also, a,,b gives a, an empty field and b, because the
// second comma starts a field of zero length.
std::vector<std::string> SplitDelimitedText(std::string_view line)
{
    std::vector<std::string> fields;
    std::size_t i = 0, n = line.size();
    while (i < n && IsBlank(line[i])) ++i;
    while (i < n) {
        std::string field;
        if (line[i] == '"') {
            // A quoted field; "" inside stands for one quote.
            ++i;
            // A quote that is never closed takes in the rest of the line.
            while (i < n) {
                if (line[i] == '"') {
                    if (i + 1 < n && line[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += line[i++];
            }
        } else {
            std::size_t start = i;
            while (i < n && !IsBlank(line[i]) && line[i] != ',') ++i;
            field.assign(line.substr(start, i - start));
        }
        fields.push_back(std::move(field));
        while (i < n && IsBlank(line[i])) ++i;
        if (i < n && line[i] == ',') {
            // A comma at the very end of the line still produces one last empty field.
            if (i + 1 == n) fields.emplace_back();
            ++i;
            while (i < n && IsBlank(line[i])) ++i;
        }
    }
    return fields;
}

bool Qx6OutputIsBinary(const std::string& fileName)
{
    TArrayStream s(fileName);
    char head[64] = {};
    // At most 64 bytes are examined, and an empty file counts as text.
    const std::size_t n = static_cast<std::size_t>(std::min<std::int64_t>(s.Size(), sizeof head));
    s.Read(head, n);
    if (n >= 4 && std::string_view(head, 4) == "cont") return true;
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(head[i]);
        // Tab, CR and LF are the only control bytes allowed in the text form.
        if (c < 0x20 && c != '\t' && c != '\r' && c != '\n')
            throw EQx6ReadError("\"" + fileName +
                                "\" is neither the observation utility's binary output (which begins with \"cont\") "
                                "nor its comma-separated text.");
    }
    return false;
}

TQx6ObsOutputFile::TQx6ObsOutputFile(const std::string& fileName, bool binary) : m_fileName(fileName), m_binary(binary)
{
    if (binary) {
        m_stream = std::make_unique<TArrayStream>(fileName);
        TArrayStream& s = *m_stream;
        char head[15] = {};
        if (s.Size() < 15) throw EQx6ReadError("Error reading the header of " + fileName + ".");
        s.Read(head, 15);
        // The 15-byte head holds "cont" at byte 0, "double" at byte 5, and the name length as text
        // in bytes 11 to 14.
        if (std::string_view(head, 4) != "cont" || std::string_view(head + 5, 6) != "double")
            throw EQx6ReadError("Error reading the header of " + fileName + ".");
        int nameLength;
        std::string_view lengthText = Trim(std::string_view(head + 11, 4));
        if (!TryStrToInt(lengthText, nameLength))
            throw EConvertError("'" + std::string(lengthText) +
                                "' is not a valid integer value (the name length in the header of " + fileName + ")");
        // The observation count is an int32 at byte 100.
        s.Seek(std::min<std::int64_t>(100, s.Size()));
        s.Require(4);
        std::int64_t count = s.ReadInt32();
        // Using a minimum name length of 1 still bounds the count by the bytes that remain when
        // names are zero characters long.
        if (nameLength < 0 || count < 0 || SizeProduct(count, std::max(nameLength, 1)) > s.Remaining())
            s.Damaged("it declares " + std::to_string(count) + " observations with names of " +
                      std::to_string(nameLength) + " characters");
        std::string name(static_cast<std::size_t>(nameLength), ' ');
        for (std::int64_t i = 0; i < count; ++i) {
            s.Read(name.data(), name.size());
            m_names.push_back(UpperCase(Trim(name)));
        }
        m_dataStart = s.Position();
    } else {
        m_text = std::make_unique<TTextLineReader>(fileName);
        std::string_view line;
        if (m_text->ReadLine(line)) {
            std::vector<std::string> fields = SplitDelimitedText(line);
            // Field 0 is the time heading and is skipped.
            for (std::size_t i = 1; i < fields.size(); ++i) m_names.push_back(UpperCase(fields[i]));
        }
    }
}

TQx6ObsOutputFile::~TQx6ObsOutputFile() = default;

const std::string& TQx6ObsOutputFile::ObservationNames(int i) const
{
    if (i < 0 || i >= ObservationCount()) throw EListError("List index out of bounds (" + std::to_string(i) + ")");
    return m_names[static_cast<std::size_t>(i)];
}

bool TQx6ObsOutputFile::ReadNextTimeStep(double& Time, TDoubleArray& Values)
{
    // Values is cleared first, so a false return always leaves it empty.
    Values.clear();
    if (!m_more) return false;
    return m_binary ? ReadBinaryStep(Time, Values) : ReadTextStep(Time, Values);
}

bool TQx6ObsOutputFile::ReadBinaryStep(double& time, TDoubleArray& values)
{
    TArrayStream& s = *m_stream;
    if (s.AtEnd()) {
        m_more = false;
        return false;
    }
    s.BeginRecord();
    std::size_t n = m_names.size();
    // A whole record must remain: one time and n values, each 8 bytes.
    s.Require(static_cast<std::int64_t>(n + 1) * 8);
    time = s.ReadDouble();
    values.resize(n);
    s.Read(values.data(), n * 8);
    return true;
}

bool TQx6ObsOutputFile::ReadTextStep(double& time, TDoubleArray& values)
{
    std::string_view line;
    // Both the end of the file and a blank line end the steps, just as TQx6ObsFollower stops at a
    // blank line.
    if (!m_text->ReadLine(line) || Trim(line).empty()) {
        m_more = false;
        return false;
    }
    ParseQx6TextStep(line, m_names.size(), m_text->Where(), time, values);
    return true;
}

void ParseQx6TextStep(std::string_view line, std::size_t count, const std::string& where, double& time,
                      TDoubleArray& values)
{
    std::vector<std::string> fields = SplitDelimitedText(line);
    const std::size_t n = count;
    if (fields.size() != n + 1) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "\", the number of observation values is %d instead of %d",
                      static_cast<int>(fields.size()) - 1, static_cast<int>(n));
        throw EAssertionFailed("In the line \"" + std::string(line) + buffer);
    }
    auto number = [&](const std::string& text) {
        double v;
        if (!TryModelStrToFloat(text, v))
            throw EConvertError("'" + text + "' is not a valid floating point value in " + where);
        return v;
    };
    time = number(fields[0]);
    values.reserve(n);
    // Values are appended to whatever values already holds, so callers clear it before each line.
    for (std::size_t i = 1; i <= n; ++i) values.push_back(number(fields[i]));
}

}  // namespace quillon
