// Text-to-number conversions that report success instead of raising, without the C locale.

#include "level/base/FloatText.h"
#include "level/base/StringList.h"
#include "level/base/TextUtils.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace mox {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

namespace {

std::string_view SkipBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front()))
    s.remove_prefix(1);
  return s;
}

// Skips leading blanks and an optional sign; true for a minus sign.
bool TakeSign(std::string_view& s) {
  s = SkipBlanks(s);
  const bool negative = !s.empty() && s[0] == '-';
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) s.remove_prefix(1);
  return negative;
}

// Unsigned digits of the given base, all of s, at most `limit`.
bool Digits(std::string_view s, unsigned base, unsigned long long limit, unsigned long long& v) {
  v = 0;
  if (s.empty()) return false;
  for (char c : s) {
    int d = base == 16 ? HexDigit(c) : ((c >= '0' && c <= '9') ? c - '0' : -1);
    if (d < 0) return false;
    v = v * base + static_cast<unsigned>(d);
    if (v > limit) return false;
  }
  return true;
}

// Decimal digits only, all of s, at most `limit`.
bool DecimalDigits(std::string_view s, unsigned long long limit, unsigned long long& v) {
  // Up to 19 digits the value cannot overflow on the way; longer texts take the checked loop.
  if (s.empty() || s.size() > 19) return Digits(s, 10, limit, v);
  v = 0;
  for (char c : s) {
    const unsigned d = static_cast<unsigned char>(c - '0');
    if (d >= 10) return false;
    v = v * 10 + d;
  }
  return v <= limit;
}

constexpr double kExactPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                  1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// A decimal float: [sign] digits [. digits] [e [sign] digits] with at least one mantissa digit,
// or NAN / INF (any case), as the formatter writes non-finite values.
// The form numbers mostly take in the level files, [sign] digits [. digits] with at most 15
// digits, at the start of s and followed by a blank or the end of s: the digits as an integer
// and the power of ten are both exact, so one division gives the correctly rounded value, as the
// full conversion does. Returns the number's length with the value stored, or 0 with nothing
// stored for every other text.
template <class F> size_t TakePlainDecimal(std::string_view s, F& out) {
  const char* p = s.data();
  const char* const end = p + s.size();
  const bool negative = p < end && *p == '-';
  if (p < end && (*p == '-' || *p == '+')) ++p;
  uint64_t mantissa = 0;
  const char* const first = p;
  while (p < end && static_cast<unsigned char>(*p - '0') < 10)
    mantissa = mantissa * 10 + static_cast<unsigned>(*p++ - '0');
  int digits = static_cast<int>(p - first);
  int fracDigits = 0;
  if (p < end && *p == '.') {
    const char* const point = ++p;
    while (p < end && static_cast<unsigned char>(*p - '0') < 10)
      mantissa = mantissa * 10 + static_cast<unsigned>(*p++ - '0');
    fracDigits = static_cast<int>(p - point);
    digits += fracDigits;
  }
  if ((p != end && !IsBlank(*p)) || digits == 0 || digits > 15) return 0;
  F v;
  if constexpr (sizeof(F) == sizeof(double)) {
    v = static_cast<double>(mantissa) / kExactPow10[fracDigits];
  } else {
    if (mantissa > (1u << 24) || fracDigits > 10) return 0;
    v = static_cast<float>(mantissa) / static_cast<float>(kExactPow10[fracDigits]);
  }
  out = negative ? -v : v;
  return static_cast<size_t>(p - s.data());
}

template <class F> bool ValFloat(std::string_view s, F& out) {
  out = 0;
  if (s.empty()) return true;
  if (F v; TakePlainDecimal(s, v) == s.size()) {
    out = v;
    return true;
  }
  const bool negative = TakeSign(s);
  if (s.empty()) return false;
  const char first = s[0];
  const bool word = first == 'N' || first == 'n' || first == 'I' || first == 'i';
  if (word && (SameText(s, "NAN") || SameText(s, "INF"))) {
    out = SameText(s, "NAN") ? std::numeric_limits<F>::quiet_NaN()
                             : std::numeric_limits<F>::infinity();
    if (negative) out = -out;
    return true;
  }
  // Check the pattern first: from_chars alone would also take "infinity" or a hexadecimal form.
  size_t k = 0;
  int intDigits = 0, fracDigits = 0, firstNonZero = 0;
  bool seenNonZero = false;
  int leadPos = 0;       // decimal exponent of the first non-zero digit, relative to the point
  uint64_t mantissa = 0; // the digits as one integer while there are at most 15 of them
  while (k < s.size() && s[k] >= '0' && s[k] <= '9') {
    if (!seenNonZero && s[k] != '0') seenNonZero = true;
    if (seenNonZero) ++firstNonZero;
    mantissa = mantissa * 10 + static_cast<unsigned>(s[k] - '0');
    ++intDigits;
    ++k;
    if (intDigits > 15) mantissa = 0;
  }
  leadPos = firstNonZero - 1;
  if (k < s.size() && s[k] == '.') {
    ++k;
    int zeros = 0;
    while (k < s.size() && s[k] >= '0' && s[k] <= '9') {
      if (!seenNonZero) {
        if (s[k] != '0') {
          seenNonZero = true;
          leadPos = -(zeros + 1);
        } else {
          ++zeros;
        }
      }
      if (intDigits + fracDigits < 15) mantissa = mantissa * 10 + static_cast<unsigned>(s[k] - '0');
      ++fracDigits;
      ++k;
    }
  }
  if (intDigits + fracDigits == 0) return false;
  long long exp = 0;
  if (k < s.size() && (s[k] == 'e' || s[k] == 'E')) {
    ++k;
    bool expNeg = false;
    if (k < s.size() && (s[k] == '+' || s[k] == '-')) {
      expNeg = s[k] == '-';
      ++k;
    }
    if (k >= s.size()) return false;
    while (k < s.size() && s[k] >= '0' && s[k] <= '9') {
      if (exp < 100000) exp = exp * 10 + (s[k] - '0');
      ++k;
    }
    if (expNeg) exp = -exp;
  }
  if (k != s.size()) return false;
  F v = 0;
  // Few digits and no exponent: the digits as an integer and the power of ten are both exact,
  // so one division gives the correctly rounded value, as the full conversion does.
  if (exp == 0 && intDigits + fracDigits <= 15) {
    if constexpr (sizeof(F) == sizeof(double)) {
      if (fracDigits <= 22) {
        v = static_cast<double>(mantissa) / kExactPow10[fracDigits];
        out = negative ? -v : v;
        return true;
      }
    } else {
      if (mantissa <= (1u << 24) && fracDigits <= 10) {
        v = static_cast<float>(mantissa) / static_cast<float>(kExactPow10[fracDigits]);
        out = negative ? -v : v;
        return true;
      }
    }
  }
  auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) {
    // Too small to represent reads as 0; too large fails.
    if (!seenNonZero || leadPos + exp < 0) {
      out = 0;
      return true;
    }
    return false;
  }
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
  out = negative ? -v : v;
  return true;
}

} // namespace

bool ValInt(std::string_view s, int32_t& i) {
  i = 0;
  if (s.empty()) return true;
  const bool negative = TakeSign(s);
  unsigned long long v = 0;
  if (!s.empty() && s[0] == '$') {
    // Hexadecimal gives the 32-bit pattern.
    if (!Digits(s.substr(1), 16, 0xFFFFFFFFULL, v)) return false;
    uint32_t u = static_cast<uint32_t>(v);
    if (negative) u = 0u - u;
    i = static_cast<int32_t>(u);
    return true;
  }
  if (!DecimalDigits(s, negative ? 2147483648ULL : 2147483647ULL, v)) return false;
  i = negative ? static_cast<int32_t>(-static_cast<long long>(v)) : static_cast<int32_t>(v);
  return true;
}

bool ValHex(std::string_view s, int32_t& i) {
  i = 0;
  if (s.empty()) return true;
  if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) s.remove_prefix(2);
  unsigned long long v = 0;
  if (!Digits(s, 16, 0xFFFFFFFFULL, v)) return false;
  i = static_cast<int32_t>(static_cast<uint32_t>(v));
  return true;
}

bool ValDword(std::string_view s, uint32_t& d) {
  d = 0;
  if (s.empty()) return true;
  const bool negative = TakeSign(s);
  unsigned long long v = 0;
  if (!Digits(s, 10, negative ? 2147483648ULL : 4294967295ULL, v)) return false;
  d = negative ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
  return true;
}

bool ValSingle(std::string_view s, float& f) {
  return ValFloat(s, f);
}
bool ValDouble(std::string_view s, double& d) {
  return ValFloat(s, d);
}

size_t TakePlainDouble(std::string_view s, double& d) {
  return TakePlainDecimal(s, d);
}
size_t TakePlainSingle(std::string_view s, float& f) {
  return TakePlainDecimal(s, f);
}

size_t TakePlainInt(std::string_view s, int32_t& i) {
  const char* p = s.data();
  const char* const end = p + s.size();
  const bool negative = p < end && *p == '-';
  if (p < end && (*p == '-' || *p == '+')) ++p;
  const char* const first = p;
  // Up to ten digits are read, so that a tenth one is seen, which makes the text no quick case.
  int64_t v = 0;
  while (p < end && p - first < 10 && static_cast<unsigned char>(*p - '0') < 10)
    v = v * 10 + (*p++ - '0');
  if (p == first || p - first > 9 || (p != end && !IsBlank(*p))) return 0;
  i = static_cast<int32_t>(negative ? -v : v);
  return static_cast<size_t>(p - s.data());
}

size_t TakePlainHex(std::string_view s, int32_t& i) {
  const char* p = s.data();
  const char* const end = p + s.size();
  if (end - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) p += 2;
  const char* const first = p;
  uint32_t v = 0;
  int d = 0;
  while (p < end && p - first < 9 && (d = HexDigit(*p)) >= 0) {
    v = v * 16 + static_cast<uint32_t>(d);
    ++p;
  }
  if (p == first || p - first > 8 || (p != end && !IsBlank(*p))) return 0;
  i = static_cast<int32_t>(v);
  return static_cast<size_t>(p - s.data());
}

std::string DwordToStr(uint32_t d) {
  return UIntText(d);
}

std::string FloatToStr6(double x) {
  return FixedText(x, 6, true, false);
}

bool StrToIntLax(std::string_view s, int32_t& value) {
  if (s == "-") {
    value = 0;
    return true;
  }
  return ValInt(s, value);
}

bool StrToDoubleLax(std::string_view s, double& value) {
  if (s == "-") {
    value = 0.0;
    return true;
  }
  if (!s.empty() && s.back() == '.') s.remove_suffix(1);
  // "-." is a negative fraction on its way ("-.5" is how the editor shows one).
  if (s == "-") {
    value = 0.0;
    return true;
  }
  return ValDouble(s, value);
}

} // namespace mox
