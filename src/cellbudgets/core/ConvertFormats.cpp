/*
 * Formats integers, general reals and scientific reals into a growing string, each right-aligned
 * in a field of given width, without printf. Text longer than the width is kept whole, not cut.
 */
#include "cellbudgets/core/ConvertFormats.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "common/NumberText.h"

namespace quillon {

namespace {

void AppendPadded(std::string& out, const char* text, std::size_t length, int width)
{
    if (static_cast<int>(length) < width) out.append(static_cast<std::size_t>(width) - length, ' ');
    out.append(text, length);
}

}  // namespace

void AppendInt(std::string& out, long long value, int width)
{
    // 24 characters hold any long long in decimal, sign included.
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    AppendPadded(out, buffer, static_cast<std::size_t>(result.ptr - buffer), width);
}

void AppendGeneral(std::string& out, double value, int width)
{
    const std::string text = FloatToStrG15(value);
    AppendPadded(out, text.data(), text.size(), width);
}

void AppendSci(std::string& out, double value, int decimals, int width)
{
    if (!std::isfinite(value)) {
        const char* text = std::isnan(value) ? "NAN" : (value < 0 ? "-INF" : "INF");
        AppendPadded(out, text, std::strlen(text), width);
        return;
    }
    // to_chars gives "d.ddde+XX"; the exponent is rewritten with "E" and at
    // least three digits.
    char buffer[48];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, decimals);
    char* end = result.ptr;
    // In scientific format, to_chars always writes an 'e' for a finite value; non-finite values
    // have already returned above.
    char* e = static_cast<char*>(std::memchr(buffer, 'e', static_cast<std::size_t>(end - buffer)));
    char text[56];
    std::size_t n = 0;
    const std::size_t mantissa = static_cast<std::size_t>(e - buffer);
    std::memcpy(text, buffer, mantissa);
    const char separator = DecimalSeparator();
    if (separator != '.')
        for (std::size_t i = 0; i < mantissa; ++i)
            if (text[i] == '.') text[i] = separator;
    n = mantissa;
    text[n++] = 'E';
    text[n++] = e[1];  // the exponent's sign
    const char* digits = e + 2;
    const std::size_t count = static_cast<std::size_t>(end - digits);
    // Pads the exponent with zeros to three digits: "1.2345670e+02" becomes "1.2345670E+002". A
    // three-digit exponent is copied as it is.
    for (std::size_t i = count; i < 3; ++i) text[n++] = '0';
    std::memcpy(text + n, digits, count);
    n += count;
    AppendPadded(out, text, n, width);
}

}  // namespace quillon
