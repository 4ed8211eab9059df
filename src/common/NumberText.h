#pragma once
// Number text: reading numbers as the models print them and as users type
// them, and the one general number format used by every export.

#include <cstdint>
#include <string>
#include <string_view>

namespace quillon {

// The program's decimal separator, filled from the system locale at start
// (tests set it explicitly). Only '.' and ',' are meaningful.
char DecimalSeparator();
void SetDecimalSeparator(char separator);

// Reads a number printed by a model: blanks trimmed, "INF"/"-INF" as
// +-1.7e308, the exponent letter D, exponents printed without a letter
// (1.234-105). Raises EConvertError with the text in its message.
double ModelStrToFloat(std::string_view text);
// As ModelStrToFloat, but returns false instead of raising.
bool TryModelStrToFloat(std::string_view text, double& value);

// The digits `mantissa` (of which `significantDigits` count) times
// 10^scale, when one multiplication or division gives it correctly rounded:
// at most 15 significant digits and |scale| <= 22 (the classic fast path of
// reading decimal text). False otherwise: read the text the general way.
bool ExactDecimal(std::uint64_t mantissa, int significantDigits, int scale, bool negative, double& value);

// Reads a number typed by the user, with either decimal separator.
// Raises EConvertError.
double InternationalStrToFloat(std::string_view text);

// The platform's plain text-to-real conversion with the program's decimal
// separator: optional sign, optional exponent with E, surrounding blanks
// allowed. Returns false for anything else.
bool TextToFloat(std::string_view text, double& value);
double StrToFloat(std::string_view text);
// Integer text (optional sign, surrounding blanks). Raises EConvertError.
int StrToInt(std::string_view text);
bool TryStrToInt(std::string_view text, int& value);

// General format with up to 15 significant digits: no trailing zeros, plain
// notation for 0 and 1e-5 <= |v| < 1e15, otherwise scientific with "E", a sign
// only for negative exponents and no leading zeros ("2.5E20", "-3.25E-7").
std::string FloatToStrG15(double value);
// General format with the given number of significant digits (same rules).
std::string FloatToStrGeneral(double value, int precision);

// The shortest text in the general format's style that reads back to the
// same 8-byte value ("-86.694836"), or, for a value read as a 4-byte real,
// to the same 4-byte value ("98.60511" rather than "98.605110168457").
std::string FloatToStrShortest(double value);
std::string SingleToStrShortest(double value);
// A value as stored: `realSize` 4 or 8 gives the shortest form of a 4- or
// 8-byte real; anything else the general format with 15 digits.
std::string StoredNumberText(double value, int realSize);

// C-style "%<width>.<precision>g".
std::string FormatG(double value, int width, int precision);

}  // namespace quillon
