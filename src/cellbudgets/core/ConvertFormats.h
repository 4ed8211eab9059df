#pragma once
// The number formats of the converter's text outputs, written straight into
// a character buffer (a conversion formats hundreds of millions of values).
//
//   AppendInt(out, v, 5)       "%5d"
//   AppendGeneral(out, v, 14)  "%14g": up to 15 significant digits, no
//                              trailing zeros, right-aligned
//   AppendSci(out, v, 7, 13)   "%13.7e": 7 decimals, "E", a sign and at
//                              least three exponent digits (1.2345670E+002)
//
// All use the program's decimal separator.

#include <string>

namespace quillon {

void AppendInt(std::string& out, long long value, int width);
void AppendGeneral(std::string& out, double value, int width);
void AppendSci(std::string& out, double value, int decimals, int width);

// " %13.7e" for values >= 0, " %13.6e" for negative ones: every value takes
// 15 characters, the blank included.
inline void AppendArrayValue(std::string& out, double value)
{
    out.push_back(' ');
    AppendSci(out, value, value < 0 ? 6 : 7, 13);
}

}  // namespace quillon
