#pragma once
// Small numeric helpers shared by the geometry kernel and every file format.

#include <cmath>
#include <cstdint>

namespace mox {

// Coordinates are equal when they differ by less than 1e-4.
inline bool IsClose(double a, double b) {
  return std::fabs(a - b) < 1e-4;
}

// Rounds to 4 decimals, half to even (the default floating-point rounding mode). Works in
// floating point throughout, so no value (not even a non-finite one) is converted to an integer.
inline double Round4(double x) {
  return std::nearbyint(x * 10000.0) * 0.0001;
}

// Rounds to 3 decimals on singles, half to even.
inline float Round3(float x) {
  return std::nearbyint(x * 1000.0f) * 0.001f;
}

inline double MinD(double a, double b) {
  return a < b ? a : b;
}
inline double MaxD(double a, double b) {
  return a > b ? a : b;
}

// Bit 31 of a surface's or sector's flags: the editor's own flag (a surface's texture mirror),
// never written to a JKL.
inline constexpr int32_t kEditorFlagBit = INT32_MIN;

inline int32_t SetFlags(int32_t a, int32_t b) {
  return a | b;
}
inline int32_t ClearFlags(int32_t a, int32_t b) {
  return a & ~b;
}

// Converts a double to an int without undefined behaviour: truncates toward zero, clamps to the
// int range and gives 0 for NaN.
inline int SafeTrunc(double x) {
  if (std::isnan(x)) return 0;
  if (x >= 2147483647.0) return 2147483647;
  if (x <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(x);
}

// Rounds half to even and converts as SafeTrunc does.
inline int SafeRound(double x) {
  return SafeTrunc(std::nearbyint(x));
}

} // namespace mox
