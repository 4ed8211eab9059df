/*
 * Converts between text and doubles under one program-wide decimal separator held in an atomic.
 * The floating-point readers trim blanks, reject text over 128 characters and copy it into a stack
 * buffer, where ConvertNormalised turns the separator back into '.' before std::from_chars reads
 * it. The model reader first tries a direct digits-times-power-of-ten path, and otherwise rewrites
 * D exponents, letterless exponents and the point in one pass before the same conversion. Writers
 * take std::to_chars scientific digits, shortest or rounded to a precision, and lay them out by
 * GeneralFromScientific in plain or E notation with the program's separator.
 */
#include "common/NumberText.h"

#include <array>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "common/Errors.h"

namespace quillon {

namespace {

// A single char read and written with relaxed order: no other data is published through it.
std::atomic<char> g_decimalSeparator{'.'};

inline bool IsBlankOrControl(char c)
{
    // Every byte at or below the space counts, so tabs, line ends and other control characters are
    // trimmed too; the unsigned cast keeps bytes above 127 from counting.
    return static_cast<unsigned char>(c) <= ' ';
}

std::string_view TrimView(std::string_view s)
{
    size_t b = 0, e = s.size();
    while (b < e && IsBlankOrControl(s[b])) ++b;
    while (e > b && IsBlankOrControl(s[e - 1])) --e;
    return s.substr(b, e - b);
}

inline char Upper(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

// Converts already-normalised text in which the program's decimal separator
// stands for the decimal point. Leading '+' is allowed, nothing else around.
// Text with '.' as the decimal point.
bool ConvertPlain(const char* first, const char* last, double& value)
{
    // Empty text is not a number.
    if (first == last) return false;
    // from_chars takes no leading '+', so it is skipped here; a second sign after it is refused.
    if (*first == '+') {
        ++first;
        if (first == last || *first == '-' || *first == '+') return false;
    }
    // from_chars would also take "inf" and "nan", which the platform does not.
    {
        // After an optional '-' the text must start with a digit or '.', which also refuses
        // leading blanks and a bare exponent such as "e5".
        const char* d = (*first == '-') ? first + 1 : first;
        if (d == last || !((*d >= '0' && *d <= '9') || *d == '.')) return false;
    }
    auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    // The whole text must be consumed: "1.5x" fails even though "1.5" would read.
    if (ptr != last) return false;
    if (ec == std::errc::result_out_of_range) [[unlikely]] {
        // Underflow reads as zero; overflow as the infinity of its sign, as the platform's conversion does.
        double probe = std::strtod(std::string(first, last).c_str(), nullptr);
        value = probe;
        return true;
    }
    return ec == std::errc();
}

bool ConvertNormalised(char* buf, size_t len, double& value)
{
    char sep = g_decimalSeparator.load(std::memory_order_relaxed);
    // With ',' as separator, "1,5" becomes "1.5" and reads as 1.5, while "1.5" is refused. Only
    // the first separator is rewritten, so a second one stops from_chars early and the conversion
    // fails. The buffer is changed in place.
    if (sep != '.') {
        // from_chars knows only '.', and a '.' here is not a decimal point.
        for (size_t i = 0; i < len; ++i) {
            if (buf[i] == '.') return false;
            if (buf[i] == sep) {
                buf[i] = '.';
                break;
            }
        }
    }
    return ConvertPlain(buf, buf + len, value);
}

// Longest text any floating-point reader here accepts; the stack buffers are sized from it.
constexpr size_t kMaxNumberText = 128;

}  // namespace

char DecimalSeparator()
{
    return g_decimalSeparator.load(std::memory_order_relaxed);
}
void SetDecimalSeparator(char separator)
{
    g_decimalSeparator.store(separator, std::memory_order_relaxed);
}

namespace {

// Characters that may need rewriting before conversion.
constexpr std::array<bool, 256> MakeSpecialTable()
{
    std::array<bool, 256> t{};
    t['d'] = t['D'] = t['+'] = t['-'] = t['.'] = true;
    return t;
}
// Only these bytes need rewriting in TryModelStrToFloat; every other byte is copied as it is.
constexpr std::array<bool, 256> kSpecial = MakeSpecialTable();

}  // namespace

bool ExactDecimal(std::uint64_t mantissa, int significantDigits, int scale, bool negative, double& value)
{
    // A mantissa of at most 15 digits and a power of ten up to 10^22 are both
    // exact in a double.
    static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    // Leading zeros are not counted as significant, so "0.000123" (three digits, scale -6) passes.
    // Example: mantissa 12345 with scale -2 gives 12345 / 100 = 123.45, a single correctly rounded
    // division.
    if (significantDigits > 15 || scale < -22 || scale > 22) return false;
    const double v = static_cast<double>(mantissa);
    value = scale < 0 ? v / kPow10[-scale] : v * kPow10[scale];
    if (negative) value = -value;
    return true;
}

// The common case read directly (ExactDecimal). Anything of another shape or
// size returns false and goes the general way.
bool FastModelNumber(std::string_view t, char sep, double& value)
{
    const char* p = t.data();
    const char* end = p + t.size();
    bool negative = false;
    // The text is non-empty here, because TryModelStrToFloat returns earlier on empty text.
    if (*p == '-' || *p == '+') negative = *p++ == '-';
    std::uint64_t mantissa = 0;
    int digits = 0, fractionDigits = 0, significant = 0;
    for (; p != end && *p >= '0' && *p <= '9'; ++p, ++digits) {
        // Zeros before the first non-zero digit do not count, so the 15-digit limit applies to
        // real digits. A mantissa whose digits would overflow 64 bits is always refused by
        // ExactDecimal's digit limit.
        if (mantissa || *p != '0') ++significant;
        mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
    }
    // Both '.' and the program's separator are taken as the point.
    if (p != end && (*p == '.' || *p == sep)) {
        for (++p; p != end && *p >= '0' && *p <= '9'; ++p, ++digits, ++fractionDigits) {
            if (mantissa || *p != '0') ++significant;
            mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
        }
    }
    // Text without any digit, such as "." or "-", is left to the general path.
    if (digits == 0) return false;
    int exponent = 0;
    if (p != end) {
        // An exponent letter (E or D, any case) with an optional sign, or a
        // sign alone as the models print three-digit exponents.
        const char c = *p;
        if (c == 'e' || c == 'E' || c == 'd' || c == 'D')
            ++p;
        else if (c != '+' && c != '-')
            return false;
        bool negativeExponent = false;
        if (p != end && (*p == '+' || *p == '-')) negativeExponent = *p++ == '-';
        // An exponent letter or sign with no digits after it is refused.
        if (p == end) return false;
        for (; p != end && *p >= '0' && *p <= '9'; ++p) {
            exponent = exponent * 10 + (*p - '0');
            // The cap keeps the int from overflowing; anything over 22 is refused by ExactDecimal
            // anyway.
            if (exponent > 999) return false;
        }
        if (p != end) return false;
        if (negativeExponent) exponent = -exponent;
    }
    // "-12.50D+1" gives mantissa 1250, two fraction digits and exponent 1, so scale -1 and 1250 /
    // 10 = 125, negated to -125. "1.234-105" reaches scale -108 and falls to the general path.
    return ExactDecimal(mantissa, significant, exponent - fractionDigits, negative, value);
}

bool TryModelStrToFloat(std::string_view text, double& value)
{
    std::string_view t = TrimView(text);
    if (t.empty()) return false;
    const char c0 = t[0];
    // Only the first three letters after an optional '-' are compared, so "Infinity" also reads as
    // 1.7e308. "+INF" is not matched here and is refused later.
    if ((c0 == '-' || c0 == 'I' || c0 == 'i') && t.size() >= 3) {
        if (t.size() >= 4 && c0 == '-' && Upper(t[1]) == 'I' && Upper(t[2]) == 'N' && Upper(t[3]) == 'F') {
            value = -1.7e308;
            return true;
        }
        if (Upper(c0) == 'I' && Upper(t[1]) == 'N' && Upper(t[2]) == 'F') {
            value = 1.7e308;
            return true;
        }
    }
    if (t.size() > kMaxNumberText) return false;

    const char sep = g_decimalSeparator.load(std::memory_order_relaxed);
    if (FastModelNumber(t, sep, value)) return true;
    // One pass: digits are copied as they are; the few special characters
    // are rewritten (D exponents, the separator, exponents without a letter).
    std::array<char, kMaxNumberText + 4> buf;  // room for two inserted 'E's
    char* b = buf.data();
    size_t n = 0;
    // Only the first 'd', 'D' and '.' are rewritten; later ones are copied as they are, and the
    // conversion then refuses the text.
    bool sawLowerD = false, sawUpperD = false, sawDot = false, plusDone = false, minusDone = false;
    for (size_t i = 0; i < t.size(); ++i) {
        char c = t[i];
        if (!kSpecial[static_cast<unsigned char>(c)]) [[likely]] {
            b[n++] = c;
            continue;
        }
        switch (c) {
            case 'd':
                if (!sawLowerD) c = 'e', sawLowerD = true;
                break;
            case 'D':
                if (!sawUpperD) c = 'E', sawUpperD = true;
                break;
            case '.':
                // The point becomes the separator so that ConvertNormalised, which expects the
                // separator, turns it back into '.'.
                if (!sawDot) c = sep, sawDot = true;
                break;
            default: {  // '+' or '-'
                bool& done = c == '+' ? plusDone : minusDone;
                // A sign after the first character that does not follow an exponent letter gets an
                // 'E' before it: "1.234-105" becomes "1.234E-105". The check sees 'D' already
                // rewritten, so "1.5D-3" gets no extra 'E'. Each sign kind is handled once; a
                // later one is copied unchanged.
                if (i > 0 && !done && b[n - 1] != 'e' && b[n - 1] != 'E') b[n++] = 'E';
                if (i > 0) done = true;
            }
        }
        b[n++] = c;
    }
    return ConvertNormalised(buf.data(), n, value);
}

double ModelStrToFloat(std::string_view text)
{
    double value;
    if (!TryModelStrToFloat(text, value))
        throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
    return value;
}

double InternationalStrToFloat(std::string_view text)
{
    auto fail = [&]() -> double {
        throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
    };
    if (text.size() > kMaxNumberText) fail();
    std::array<char, kMaxNumberText + 2> buf;
    // The untrimmed text is copied; trimming happens after the separator swap.
    std::memcpy(buf.data(), text.data(), text.size());
    char sep = g_decimalSeparator.load(std::memory_order_relaxed);
    const char from = sep == '.' ? ',' : '.';
    // Only the first occurrence of the other separator is swapped: with '.' as separator, "1,5"
    // becomes "1.5"; with ',', "1.5" becomes "1,5".
    if (void* p = std::memchr(buf.data(), from, text.size())) *static_cast<char*>(p) = sep;
    std::string_view t = TrimView(std::string_view(buf.data(), text.size()));
    size_t offset = static_cast<size_t>(t.data() - buf.data());
    char* work = buf.data() + offset;
    size_t n = t.size();
    // Only the first sign that does not follow an exponent letter gets an 'E' inserted before it;
    // the tail moves one byte right, which fits because the buffer has two spare bytes and the
    // trimmed text starts no later than the copy.
    for (size_t i = 1; i < n; ++i) {
        char c = work[i];
        if ((c == '+' || c == '-') && work[i - 1] != 'E' && work[i - 1] != 'e') {
            std::memmove(work + i + 1, work + i, n - i);
            work[i] = 'E';
            ++n;
            break;
        }
    }
    double value;
    // Unlike the model reader there is no D exponent and no INF handling here.
    if (!ConvertNormalised(work, n, value)) fail();
    return value;
}

bool TextToFloat(std::string_view text, double& value)
{
    std::string_view t = TrimView(text);
    if (t.empty() || t.size() > kMaxNumberText) return false;
    // A copy is needed because ConvertNormalised writes the separator into the buffer.
    std::array<char, kMaxNumberText> buf;
    std::memcpy(buf.data(), t.data(), t.size());
    return ConvertNormalised(buf.data(), t.size(), value);
}

double StrToFloat(std::string_view text)
{
    double value;
    if (!TextToFloat(text, value))
        throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
    return value;
}

bool TryStrToInt(std::string_view text, int& value)
{
    std::string_view t = TrimView(text);
    // A '+' is dropped because from_chars refuses it; "+-5" stays invalid.
    if (!t.empty() && t[0] == '+') {
        t.remove_prefix(1);
        if (t.empty() || t[0] == '-') return false;
    }
    if (t.empty()) return false;
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    // Overflowing values give result_out_of_range and are refused, as is anything left after the
    // digits.
    return ec == std::errc() && ptr == t.data() + t.size();
}

int StrToInt(std::string_view text)
{
    int value;
    if (!TryStrToInt(text, value)) throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
    return value;
}

namespace {

// Writes "d.ddddde±XX" (to_chars' scientific form, the sign taken off) in
// the general format's style; `plainBelow` is the exponent from which on
// the number is written in scientific notation.
std::string GeneralFromScientific(std::string_view sci, bool negative, int plainBelow)
{
    // The scientific text looks like "1.2345e+03": the point is dropped from the digits and the
    // exponent is read after skipping '+', which from_chars does not accept.
    const size_t ePos = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, ePos))
        if (c != '.') digits += c;
    int exponent = 0;
    std::string_view expText = sci.substr(ePos + 1);
    if (expText.front() == '+') expText.remove_prefix(1);
    std::from_chars(expText.data(), expText.data() + expText.size(), exponent);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    const char sep = g_decimalSeparator.load(std::memory_order_relaxed);
    std::string out;
    if (negative) out += '-';
    // Scientific when the exponent reaches plainBelow or is below -5, as %g does. With plainBelow
    // 15, "2.5e+20" gives digits "25" and exponent 20, written "2.5E20".
    if (exponent >= plainBelow || exponent < -5) {
        out += digits[0];
        if (digits.size() > 1) {
            out += sep;
            out.append(digits, 1);
        }
        out += 'E';
        if (exponent < 0) out += '-';
        out += std::to_string(std::abs(exponent));
    } else if (exponent < 0) {
        out += '0';
        out += sep;
        out.append(static_cast<size_t>(-exponent - 1), '0');
        out += digits;
    } else {
        // An exponent of n leaves n+1 integer digits: "1.2e+03" pads to "1200", while "1.2345e+01"
        // splits into "12.345".
        size_t intDigits = static_cast<size_t>(exponent) + 1;
        if (digits.size() <= intDigits) {
            out += digits;
            out.append(intDigits - digits.size(), '0');
        } else {
            out.append(digits, 0, intDigits);
            out += sep;
            out.append(digits, intDigits);
        }
    }
    return out;
}

template <class Real>
std::string Shortest(Real value)
{
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    // Also catches -0, which would otherwise print with a sign.
    if (value == 0) return "0";
    char buf[64];
    // Without a precision, to_chars gives the fewest digits that read back to the same value of
    // Real's type, so a float yields float-length digits.
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    std::string_view sci(buf, static_cast<size_t>(res.ptr - buf));
    const bool negative = sci.front() == '-';
    if (negative) sci.remove_prefix(1);
    return GeneralFromScientific(sci, negative, 15);
}

}  // namespace

std::string FloatToStrGeneral(double value, int precision)
{
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    if (value == 0) return "0";
    if (precision < 1) precision = 1;
    // The clamp keeps to_chars between one and seventeen significant digits.
    if (precision > 17) precision = 17;
    // d.ddddde±XX, rounded to the wanted digits.
    char buf[64];
    // precision-1 digits after the point give exactly precision significant digits, rounded.
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, precision - 1);
    std::string_view sci(buf, static_cast<size_t>(res.ptr - buf));
    const bool negative = sci.front() == '-';
    if (negative) sci.remove_prefix(1);
    // The switch point follows the precision: with 3, 12345 rounds to "1.23e+04", and exponent 4
    // >= 3 gives "1.23E4".
    return GeneralFromScientific(sci, negative, precision);
}

std::string FloatToStrShortest(double value)
{
    return Shortest(value);
}

std::string SingleToStrShortest(double value)
{
    // Doubles beyond a 4-byte real's range stay as they are.
    if (std::isfinite(value) && std::fabs(value) > 3.4028234663852886e38) return Shortest(value);
    return Shortest(static_cast<float>(value));
}

std::string FloatToStrG15(double value)
{
    return FloatToStrGeneral(value, 15);
}

std::string StoredNumberText(double value, int realSize)
{
    if (realSize == 4) return SingleToStrShortest(value);
    if (realSize == 8) return FloatToStrShortest(value);
    return FloatToStrG15(value);
}

std::string FormatG(double value, int width, int precision)
{
    char buf[64];
    // Output longer than 63 characters is cut off by snprintf.
    std::snprintf(buf, sizeof buf, "%*.*g", width, precision, value);
    return buf;
}

}  // namespace quillon
