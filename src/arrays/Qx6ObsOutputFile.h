#pragma once
// Output of the AQUILEX 6 observation utility, binary ("cont" ... "double",
// names, then time records of 8-byte reals) or comma-separated text (a title
// line of names, then one line per time).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "arrays/ArrayTypes.h"

namespace quillon {

class TArrayStream;
class TTextLineReader;

class TQx6ObsOutputFile {
public:
    // Opens the file and reads its header. The text form's numbers are read
    // with "." as the decimal separator, as the utility always writes them. Raises EQx6ReadError ("Error
    // reading the header of <file>.") for a binary file without "cont" and
    // "double", EConvertError for a name length that is not an integer,
    // EInOutError for a missing file or a header cut short.
    TQx6ObsOutputFile(const std::string& fileName, bool binary);
    ~TQx6ObsOutputFile();

    int ObservationCount() const { return static_cast<int>(m_names.size()); }
    const std::string& ObservationNames(int i) const;
    bool Binary() const { return m_binary; }
    // Binary form: where the first time record starts.
    std::int64_t DataStart() const { return m_dataStart; }

    // Reads the next time step: true with Time and Values (N entries; the
    // array is emptied first), false at the end of the data. A record cut
    // short raises EInOutError naming the file and the time step; a text line
    // with the wrong number of values raises EAssertionFailed with the
    // program's message.
    bool ReadNextTimeStep(double& Time, TDoubleArray& Values);

private:
    bool ReadBinaryStep(double& time, TDoubleArray& values);
    bool ReadTextStep(double& time, TDoubleArray& values);

    std::string m_fileName;
    bool m_binary;
    std::unique_ptr<TArrayStream> m_stream;
    std::unique_ptr<TTextLineReader> m_text;
    std::vector<std::string> m_names;
    bool m_more = true;
    std::int64_t m_dataStart = 0;
};

// One time line of the text form holding `count` values: the time and the
// values (appended to `values`). `where` ("line 12 of "obs.csv"") names the
// line in errors: EAssertionFailed with the program's message for a wrong
// number of values, EConvertError for a field that is not a number.
void ParseQx6TextStep(std::string_view line, std::size_t count, const std::string& where, double& time,
                      TDoubleArray& values);

// The form of an observation utility output file by its first bytes: binary
// when it begins with "cont", text when its first bytes are text. Raises
// EQx6ReadError naming the file when it is neither (or cannot be opened:
// EInOutError).
bool Qx6OutputIsBinary(const std::string& fileName);

// Splits a line as the utility's text output is read: at commas and blanks,
// a field in double quotes keeping either; two commas in a row give an empty
// field, as does a comma that ends the line.
std::vector<std::string> SplitDelimitedText(std::string_view line);

}  // namespace quillon
