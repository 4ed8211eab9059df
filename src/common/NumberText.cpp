#include "common/NumberText.h"

#include <array>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "common/Errors.h"

namespace quillon {

namespace {

std::atomic<char> g_decimalSeparator{'.'};

inline bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string_view TrimView(std::string_view s)
{
    size_t b = 0, e = s.size();
    while (b < e && IsBlankOrControl(s[b])) ++b;
    while (e > b && IsBlankOrControl(s[e - 1])) --e;
    return s.substr(b, e - b);
}

inline char Upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

// Converts already-normalised text in which the program's decimal separator
// stands for the decimal point. Leading '+' is allowed, nothing else around.
bool ConvertNormalised(char* buf, size_t len, double& value)
{
    if (len == 0) return false;
    char sep = g_decimalSeparator.load(std::memory_order_relaxed);
    if (sep != '.') {
        // from_chars knows only '.', and a '.' here is not a decimal point.
        for (size_t i = 0; i < len; ++i) {
            if (buf[i] == '.') return false;
            if (buf[i] == sep) { buf[i] = '.'; break; }
        }
    }
    const char* first = buf;
    const char* last = buf + len;
    if (*first == '+') {
        ++first;
        if (first == last || *first == '-' || *first == '+') return false;
    }
    // from_chars would also take "inf" and "nan", which the platform does not.
    {
        const char* d = (*first == '-') ? first + 1 : first;
        if (d == last || !((*d >= '0' && *d <= '9') || *d == '.')) return false;
    }
    auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (ptr != last) return false;
    if (ec == std::errc::result_out_of_range) {
        // Underflow reads as zero; overflow as the infinity of its sign, as the platform's conversion does.
        double probe = std::strtod(std::string(first, last).c_str(), nullptr);
        value = probe;
        return true;
    }
    return ec == std::errc();
}

constexpr size_t kMaxNumberText = 128;

}  // namespace

char DecimalSeparator() { return g_decimalSeparator.load(std::memory_order_relaxed); }
void SetDecimalSeparator(char separator) { g_decimalSeparator.store(separator, std::memory_order_relaxed); }

bool TryModelStrToFloat(std::string_view text, double& value)
{
    std::string_view t = TrimView(text);
    if (t.empty()) return false;
    if (t.size() >= 4 && t[0] == '-' && Upper(t[1]) == 'I' && Upper(t[2]) == 'N' && Upper(t[3]) == 'F') {
        value = -1.7e308;
        return true;
    }
    if (t.size() >= 3 && Upper(t[0]) == 'I' && Upper(t[1]) == 'N' && Upper(t[2]) == 'F') {
        value = 1.7e308;
        return true;
    }
    if (t.size() > kMaxNumberText) return false;

    // Room for the two 'E's that may be inserted.
    std::array<char, kMaxNumberText + 4> buf;
    size_t n = 0;
    bool sawLowerD = false, sawUpperD = false, sawDot = false;
    bool plusDone = false, minusDone = false;
    char sep = g_decimalSeparator.load(std::memory_order_relaxed);
    for (size_t i = 0; i < t.size(); ++i) {
        char c = t[i];
        if (c == 'd' && !sawLowerD) { c = 'e'; sawLowerD = true; }
        else if (c == 'D' && !sawUpperD) { c = 'E'; sawUpperD = true; }
        else if (c == '.' && !sawDot) { sawDot = true; if (sep != '.') c = sep; }
        if (i > 0 && ((c == '+' && !plusDone) || (c == '-' && !minusDone))) {
            if (c == '+') plusDone = true; else minusDone = true;
            char prev = buf[n - 1];
            if (prev != 'e' && prev != 'E') buf[n++] = 'E';
        }
        buf[n++] = c;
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
    std::string s(text);
    char sep = g_decimalSeparator.load(std::memory_order_relaxed);
    if (sep == '.') {
        if (auto p = s.find(','); p != std::string::npos) s[p] = '.';
    } else if (sep == ',') {
        if (auto p = s.find('.'); p != std::string::npos) s[p] = ',';
    }
    std::string_view t = TrimView(s);
    std::string work(t);
    if (work.size() > 1) {
        for (size_t i = 1; i < work.size(); ++i) {
            char c = work[i];
            if ((c == '+' || c == '-')) {
                char prev = work[i - 1];
                if (prev != 'E' && prev != 'e') {
                    work.insert(work.begin() + static_cast<std::ptrdiff_t>(i), 'E');
                    break;
                }
            }
        }
    }
    double value;
    if (!ConvertNormalised(work.data(), work.size(), value))
        throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
    return value;
}

bool TextToFloat(std::string_view text, double& value)
{
    std::string_view t = TrimView(text);
    if (t.empty() || t.size() > kMaxNumberText) return false;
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
    if (!t.empty() && t[0] == '+') {
        t.remove_prefix(1);
        if (t.empty() || t[0] == '-') return false;
    }
    if (t.empty()) return false;
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    return ec == std::errc() && ptr == t.data() + t.size();
}

int StrToInt(std::string_view text)
{
    int value;
    if (!TryStrToInt(text, value)) throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
    return value;
}

std::string FloatToStrGeneral(double value, int precision)
{
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    if (value == 0) return "0";
    if (precision < 1) precision = 1;
    if (precision > 17) precision = 17;
    // d.ddddde±XX, rounded to the wanted digits.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, precision - 1);
    std::string_view sci(buf, static_cast<size_t>(res.ptr - buf));
    bool negative = sci.front() == '-';
    if (negative) sci.remove_prefix(1);
    size_t ePos = sci.find('e');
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
    if (exponent >= precision || exponent < -5) {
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

std::string FloatToStrG15(double value) { return FloatToStrGeneral(value, 15); }

std::string FormatG(double value, int width, int precision)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%*.*g", width, precision, value);
    return buf;
}

}  // namespace quillon
