#include "platform/core/Discretization.h"

#include <cctype>
#include <algorithm>
#include <optional>
#include <string_view>

#include "common/Errors.h"
#include "common/FileAccess.h"
#include "common/NumberText.h"
#include "common/TextUtil.h"

namespace quillon {

namespace {

constexpr std::uintmax_t kMaxFileSize = std::uintmax_t(1) << 30;

// Thrown inside the parser; becomes ReadStressPeriods' failure.
struct DisError {
    std::string text;
};

bool ParseReal(std::string_view text, double& value)
{
    // Fortran writes "1.0D0" and "1.0+01" as well as "1.0E+01".
    return TryModelStrToFloat(text, value);
}

class DisParser {
public:
    DisParser(const std::string& text, bool freeFormat) : m_text(text), m_free(freeFormat), m_lineTotal(LineTotal(text))
    {
    }

    std::vector<TStressPeriod> Parse()
    {
        std::string_view header = NextLine("the dimensions line");
        int nlay = 0, nrow = 0, ncol = 0, nper = 0;
        if (!ParseHeader(header, m_free, nlay, nrow, ncol, nper)) Fail("cannot read NLAY NROW NCOL NPER");
        if (nlay < 1 || nrow < 1 || ncol < 1 || nper < 1) Fail("NLAY, NROW, NCOL and NPER must be positive");
        // Every layer has at least the control line of its BOTM array, so a
        // count the file cannot hold is refused before anything is sized by it.
        if (nlay > RemainingLines()) Fail("NLAY " + std::to_string(nlay) + " is more layers than the file has lines");
        int bottoms = nlay;
        ReadIntegers(nlay, 2, 40, "LAYCBD", [&](int i, int laycbd) {
            if (laycbd != 0 && i < nlay - 1) ++bottoms;  // a bed below the lowest layer is ignored
        });
        SkipArray(1, ncol, "DELR");
        SkipArray(1, nrow, "DELC");
        SkipArray(nrow, ncol, "TOP");
        for (int i = 0; i < bottoms; ++i) SkipArray(nrow, ncol, "BOTM");
        // One line per period: never more periods than lines left.
        if (nper > RemainingLines()) Fail("fewer stress-period lines than NPER");
        std::vector<TStressPeriod> periods;
        periods.reserve(nper);
        for (int p = 0; p < nper; ++p) periods.push_back(ReadPeriod(p + 1));
        return periods;
    }

    static bool ParseHeader(std::string_view line, bool freeFormat, int& nlay, int& nrow, int& ncol, int& nper)
    {
        int v[4];
        if (freeFormat) {
            auto words = SplitWords(line, true);
            if (words.size() < 4) return false;
            for (int i = 0; i < 4; ++i)
                if (!TryStrToInt(words[i], v[i])) return false;
        } else {
            for (int i = 0; i < 4; ++i)
                if (!TryStrToInt(Field(line, i * 10, 10), v[i])) return false;
        }
        nlay = v[0], nrow = v[1], ncol = v[2], nper = v[3];
        return true;
    }

    [[noreturn]] void Fail(const std::string& what) const
    {
        throw DisError{what + " (line " + std::to_string(m_lineNumber) + ")"};
    }

private:
    static std::string_view Field(std::string_view line, std::size_t start, std::size_t width)
    {
        if (start >= line.size()) return {};
        return line.substr(start, width);
    }

    std::string_view NextLine(const char* what)
    {
        for (;;) {
            if (m_pos >= m_text.size()) Fail(std::string("end of file before ") + what);
            std::size_t end = m_text.find_first_of("\r\n", m_pos);
            if (end == std::string::npos) end = m_text.size();
            std::string_view line(m_text.data() + m_pos, end - m_pos);
            m_pos = end;
            if (m_pos < m_text.size() && m_text[m_pos] == '\r') ++m_pos;
            if (m_pos < m_text.size() && m_text[m_pos] == '\n') ++m_pos;
            ++m_lineNumber;
            if (!line.empty() && line[0] == '#') continue;
            return line;
        }
    }

    // The lines of the text as NextLine splits them (CR LF, LF or CR ends a
    // line), counted once.
    static std::int64_t LineTotal(const std::string& text)
    {
        std::int64_t n = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\r') {
                if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
                ++n;
            } else if (text[i] == '\n') {
                ++n;
            }
        }
        if (!text.empty() && text.back() != '\n' && text.back() != '\r') ++n;
        return n;
    }

    std::int64_t RemainingLines() const { return m_lineTotal - m_lineNumber; }

    // count integers: free (list-directed, any number of lines) or fixed
    // fields of the given width, perLine to a line; each is handed to `take`
    // with its 0-based index as it is read (nothing is kept).
    template <class Take>
    void ReadIntegers(int count, int width, int perLine, const char* what, Take take)
    {
        int read = 0;
        while (read < count) {
            std::string_view line = NextLine(what);
            if (m_free) {
                for (auto w : SplitWords(line, true)) {
                    if (read == count) break;
                    int v = 0;
                    if (!TryStrToInt(w, v)) Fail(std::string("cannot read ") + what);
                    take(read++, v);
                }
            } else {
                for (int i = 0; i < perLine && read < count; ++i) {
                    std::string_view f = Trim(Field(line, std::size_t(i * width), std::size_t(width)));
                    int v = 0;
                    if (!f.empty() && !TryStrToInt(f, v)) Fail(std::string("cannot read ") + what);
                    take(read++, v);
                }
            }
        }
    }

    // Skips one array of rows x cols values after its control line.
    void SkipArray(int rows, int cols, const char* what)
    {
        std::string_view control = NextLine(what);
        std::string format;
        bool inlineData = false;
        auto words = SplitWords(control);
        std::string first = words.empty() ? std::string() : UpperCase(words[0]);
        double c = 0;
        if (first == "CONSTANT") {
            if (words.size() < 2 || !ParseReal(words[1], c)) Fail(std::string("cannot read the constant of ") + what);
        } else if (first == "INTERNAL") {
            if (words.size() < 3 || !ParseReal(words[1], c))
                Fail(std::string("cannot read the control line of ") + what);
            format = std::string(words[2]);
            inlineData = true;
        } else if (first == "EXTERNAL" || first == "OPEN/CLOSE") {
            // The values are in another file.
        } else {
            int locat = 0;
            std::string_view locatText = Trim(Field(control, 0, 10));
            if (!TryStrToInt(locatText, locat)) Fail(std::string("cannot read the control line of ") + what);
            std::string_view cnst = Trim(Field(control, 10, 10));
            if (!cnst.empty() && !ParseReal(cnst, c)) Fail(std::string("cannot read the control line of ") + what);
            if (locat < 0) Fail(std::string("binary array data cannot be skipped in ") + what);
            if (locat > 0) {
                inlineData = true;
                format = std::string(Trim(Field(control, 20, 20)));
            }
        }
        if (!inlineData) return;
        int perLine = 0, width = 0;
        if (!ParseFormat(format, perLine, width)) {
            // List-directed: values over as many lines as they need.
            std::int64_t left = std::int64_t(rows) * cols;
            while (left > 0) {
                std::string_view line = NextLine(what);
                for (auto w : SplitWords(line, true)) {
                    std::int64_t n = 1;
                    if (auto star = w.find('*'); star != std::string_view::npos) {
                        int repeat = 0;
                        if (!TryStrToInt(w.substr(0, star), repeat) || repeat < 1)
                            Fail(std::string("bad value in ") + what);
                        n = repeat;
                    } else {
                        double v;
                        if (!ParseReal(w, v)) Fail(std::string("bad value in ") + what);
                    }
                    left -= n;
                    if (left <= 0) break;
                }
            }
            return;
        }
        // Each row starts on a new line, perLine values to a line.
        std::int64_t linesPerRow = (std::int64_t(cols) + perLine - 1) / perLine;
        std::int64_t lines = linesPerRow * rows;
        if (lines > RemainingLines()) Fail(std::string("the file ends inside ") + what);
        for (std::int64_t i = 0; i < lines; ++i) NextLine(what);
    }

    // "(10F8.0)", "(7E12.4)", "(20G10.3)", "(1X,10F8.0)": values per line and
    // field width. False for "(FREE)" and anything not understood.
    static bool ParseFormat(const std::string& format, int& perLine, int& width)
    {
        std::string f = UpperCase(Trim(format));
        if (f.empty() || f.find("FREE") != std::string::npos) return false;
        for (std::size_t i = 0; i < f.size(); ++i) {
            char k = f[i];
            if (k != 'F' && k != 'E' && k != 'G' && k != 'D' && k != 'I') continue;
            std::size_t j = i + 1;
            if (k == 'E' && j < f.size() && (f[j] == 'S' || f[j] == 'N')) ++j;  // ES, EN
            if (j >= f.size() || !std::isdigit(static_cast<unsigned char>(f[j]))) continue;
            // Digits are capped so that a damaged format cannot overflow.
            int w = 0;
            while (j < f.size() && std::isdigit(static_cast<unsigned char>(f[j])))
                w = std::min(w * 10 + (f[j++] - '0'), 1000000);
            std::size_t b = i;
            while (b > 0 && std::isdigit(static_cast<unsigned char>(f[b - 1]))) --b;
            int repeat = b < i ? 0 : 1;
            for (std::size_t d = b; d < i; ++d) repeat = std::min(repeat * 10 + (f[d] - '0'), 1000000);
            if (w < 1 || repeat < 1) return false;
            perLine = repeat;
            width = w;
            return true;
        }
        return false;
    }

    TStressPeriod ReadPeriod(int number)
    {
        std::string_view line = NextLine("the stress periods");
        auto words = SplitWords(line, true);
        double length = 0, multiplier = 0;
        int steps = 0;
        if (words.size() < 3 || !ParseReal(words[0], length) || !TryStrToInt(words[1], steps) ||
            !ParseReal(words[2], multiplier))
            Fail("cannot read stress period " + std::to_string(number));
        if (words.size() >= 4) {
            std::string kind = UpperCase(words[3]);
            if (kind != "SS" && kind != "TR") Fail("stress period " + std::to_string(number) + " is neither SS nor TR");
        }
        if (steps < 1 || length < 0 || multiplier <= 0)
            Fail("stress period " + std::to_string(number) + " has an impossible length, step count or multiplier");
        return {float(length), steps, float(multiplier)};
    }

    const std::string& m_text;
    bool m_free;
    std::int64_t m_lineTotal;
    std::size_t m_pos = 0;
    std::int64_t m_lineNumber = 0;
};

}  // namespace

bool TStressPeriodReader::ReadStressPeriods(const std::string& fileName, int& periodCount)
{
    m_periods.clear();
    m_error.clear();
    std::string text;
    try {
        TInputFile in(fileName);
        // Discretization files hold at most a few arrays of the grid; a file
        // this big is not one, and is not read into memory.
        if (in.Size() > std::int64_t(kMaxFileSize)) {
            m_error = "\"" + fileName + "\" is too large for a discretization file";
            return false;
        }
        text.resize(std::size_t(in.Size()));
        text.resize(in.ReadAt(0, text.data(), text.size()));
    } catch (const EInOutError&) {
        m_error = "Cannot open file \"" + fileName + "\"";
        return false;
    }
    // Free format unless the dimensions line reads only as fixed fields; when
    // both readings agree the rest decides.
    std::string firstError;
    for (bool freeFormat : {true, false}) {
        try {
            m_periods = DisParser(text, freeFormat).Parse();
            periodCount = int(m_periods.size());
            return true;
        } catch (const DisError& e) {
            if (firstError.empty()) firstError = e.text;
        }
    }
    m_error = "\"" + fileName + "\" is not a discretization file: " + firstError;
    return false;
}

void TStressPeriodReader::GetStressPeriod(int period, float& length, int& stepCount, float& multiplier) const
{
    if (period < 1 || period > int(m_periods.size()))
        throw EListError("Stress period " + std::to_string(period) + " out of range");
    const auto& p = m_periods[std::size_t(period - 1)];
    length = p.Length;
    stepCount = p.StepCount;
    multiplier = p.Multiplier;
}

void TStressPeriodReader::DeAllocateStressPeriods()
{
    m_periods.clear();
    m_periods.shrink_to_fit();
}

}  // namespace quillon
