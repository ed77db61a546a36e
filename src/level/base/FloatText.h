#pragma once
// Decimal text of doubles without the C locale, shared by the program's formatters.

#include <string>

namespace mox {

// x rounded to `decimals` places, half away from zero, the decision taken on the value's
// expansion to 18 significant digits. trimZeros drops trailing zeros after the point (and the
// point with them); leadingZero writes "0" before the point when the integer part is 0. A value
// that rounds to zero is "0" (or "0.00" untrimmed), never negative. Non-finite values give "NAN",
// "INF" or "-INF"; magnitudes of 1e18 and more the general format with 15 significant digits.
std::string FixedText(double x, int decimals, bool trimZeros, bool leadingZero);
// The same, appended to out.
void AppendFixed(std::string& out, double x, int decimals, bool trimZeros, bool leadingZero);
// The same, written at p for decimals from 0 to 6, where there is room for 48 characters;
// returns the end of the text.
char* WriteFixed(char* p, double x, int decimals, bool trimZeros, bool leadingZero);
// SPrintF's %.Nf for decimals from 1 to 6 (and its %f with 2): x rounded to at most `decimals`
// places, without trailing zeros and without a "0" before the point; "0" for zero. Written at p,
// where there is room for 48 characters; returns the end of the text.
inline char* WriteDecimals(char* p, double x, int decimals) {
  return WriteFixed(p, x, decimals, true, false);
}

// The general format with `precision` significant digits ("1.5", "1E+20"), readable by ValDouble.
std::string GeneralText(double x, int precision);

// The scientific format with `precision` significant digits and an exponent of at least three
// digits ("-1.50000000000000E+003").
std::string ScientificText(double x, int precision);

// Decimal text of an integer (appended to out).
std::string IntText(long long v);
void AppendInt(std::string& out, long long v);
// Written at p, where there is room for 24 characters; returns the end of the text.
char* WriteInt(char* p, long long v);
std::string UIntText(unsigned long long v);
// Upper-case hexadecimal of an integer; negatives in the 32-bit range as their two's complement.
std::string HexText(long long v);
void AppendHex(std::string& out, long long v);
char* WriteHex(char* p, long long v); // room for 24 characters

} // namespace mox
