#include "level/base/FloatText.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace mox {

namespace {

// The 18 significant digits of |x| and the position of the decimal point in them: |x| is
// 0.d1d2...d18 times 10^point. x must be finite and non-zero.
void Digits18(double x, std::string& digits, int& point) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific, 17);
  std::string_view text(buf, r.ptr - buf);
  size_t e = text.find('e');
  digits.clear();
  for (size_t i = 0; i < e; ++i)
    if (text[i] != '.') digits += text[i];
  int exp = 0;
  std::string_view es = text.substr(e + 1);
  if (!es.empty() && es[0] == '+') es.remove_prefix(1);
  std::from_chars(es.data(), es.data() + es.size(), exp);
  point = exp + 1;
}

std::string NonFinite(double x) {
  if (std::isnan(x)) return "NAN";
  return x < 0 ? "-INF" : "INF";
}

} // namespace

void AppendInt(std::string& out, long long v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, static_cast<size_t>(r.ptr - buf));
}

std::string IntText(long long v) {
  std::string s;
  AppendInt(s, v);
  return s;
}

std::string UIntText(unsigned long long v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::string GeneralText(double x, int precision) {
  if (!std::isfinite(x)) return NonFinite(x);
  if (precision < 1) precision = 1;
  if (precision > 17) precision = 17;
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, precision);
  std::string s(buf, r.ptr);
  for (char& c : s)
    if (c == 'e') c = 'E';
  return s;
}

std::string ScientificText(double x, int precision) {
  if (!std::isfinite(x)) return NonFinite(x);
  if (precision < 1) precision = 1;
  if (precision > 18) precision = 18;
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, precision - 1);
  std::string s(buf, r.ptr);
  size_t e = s.find('e');
  std::string mant = s.substr(0, e);
  char sign = s[e + 1];
  std::string exp = s.substr(e + 2);
  while (exp.size() < 3)
    exp.insert(exp.begin(), '0');
  return mant + 'E' + sign + exp;
}

namespace {

// FixedText on the value's expansion to 18 significant digits, for every finite value below
// 1e18 and decimals >= 0.
std::string FixedTextExact(double x, int decimals, bool trimZeros, bool leadingZero) {
  std::string digits;
  int point = 0;
  bool negative = x < 0;
  if (x == 0) {
    digits = "0";
    point = 1;
  } else {
    Digits18(x, digits, point);
  }
  // Keep the digits up to `decimals` places after the point and round on the next one.
  int keep = point + decimals;
  if (keep < 0) {
    digits.clear();
  } else if (keep < static_cast<int>(digits.size())) {
    bool up = digits[keep] >= '5';
    digits.resize(keep);
    if (up) {
      int i = keep - 1;
      while (i >= 0 && digits[i] == '9')
        digits[i--] = '0';
      if (i >= 0) {
        ++digits[i];
      } else {
        digits.insert(digits.begin(), '1');
        ++point;
      }
    }
  }
  // Integer and fraction digits, with zeros where the expansion has none.
  std::string intPart, fracPart;
  for (int i = 0; i < point; ++i)
    intPart += i < static_cast<int>(digits.size()) ? digits[i] : '0';
  for (int i = point; i < point + decimals; ++i)
    fracPart += (i >= 0 && i < static_cast<int>(digits.size())) ? digits[i] : '0';
  size_t nz = intPart.find_first_not_of('0');
  intPart = nz == std::string::npos ? std::string() : intPart.substr(nz);
  if (trimZeros) {
    size_t last = fracPart.find_last_not_of('0');
    fracPart = last == std::string::npos ? std::string() : fracPart.substr(0, last + 1);
  }
  bool zero = intPart.empty() && fracPart.find_first_not_of('0') == std::string::npos;
  if (zero) negative = false;
  if (intPart.empty() && (leadingZero || fracPart.empty())) intPart.assign(1, '0');
  std::string out;
  if (negative) out += '-';
  out += intPart;
  if (!fracPart.empty()) {
    out += '.';
    out += fracPart;
  }
  return out;
}

constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

// The two digits of every number from 0 to 99.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Digits are made in the bytes of a number, the first digit in the lowest byte, and stored at
// once (there is room beyond the text): digits stored byte by byte and read back as a word
// would wait for the stores.

// The D digits (D at most 8) of v < 10^D, zeros in front included.
template <int D> uint64_t DigitBytes(uint64_t v) {
  uint64_t bytes = 0;
  int i = D;
  for (; i >= 2; i -= 2) {
    uint16_t pair;
    std::memcpy(&pair, kDigitPairs + 2 * (v % 100), 2);
    bytes |= static_cast<uint64_t>(pair) << (8 * (i - 2));
    v /= 100;
  }
  if (i == 1) bytes |= '0' + v;
  return bytes;
}

// n bytes '0' in the lowest bytes of a number.
constexpr uint64_t ZeroBytes(int n) {
  return n == 0 ? 0 : 0x3030303030303030ULL >> (8 * (8 - n));
}

// The n digits of v < 10^n (n from 1 to 8), stored at p.
template <int N> char* StoreDigits(char* p, uint64_t v) {
  const uint64_t bytes = DigitBytes<N>(v);
  std::memcpy(p, &bytes, 8);
  return p + N;
}

// The decimal digits of v, without leading zeros ("0" for zero). Most numbers of a level are
// small, and of sizes that repeat from one line to the next.
char* WriteWhole(char* p, uint64_t v) {
  if (v < 10) {
    *p = static_cast<char>('0' + v);
    return p + 1;
  }
  if (v < 100) return StoreDigits<2>(p, v);
  if (v < 1000) return StoreDigits<3>(p, v);
  if (v < 10000) return StoreDigits<4>(p, v);
  if (v < 100000) return StoreDigits<5>(p, v);
  if (v < 1000000) return StoreDigits<6>(p, v);
  return std::to_chars(p, p + 24, v).ptr;
}

// Writes the rounded value r / 10^D (r the value scaled by 10^D) as AppendFixed does.
template <int D>
char* EmitScaled(char* w, uint64_t r, bool negative, bool trimZeros, bool leadingZero) {
  static_assert(D <= 8);
  constexpr uint64_t kScale = [] {
    uint64_t p = 1;
    for (int k = 0; k < D; ++k)
      p *= 10;
    return p;
  }();
  const uint64_t whole = r / kScale;
  // The D digits of the fraction, and the digits kept of them: all, or up to the last that is
  // not a zero. A digit's byte xor '0' is below 16: shifted up by a byte, with 1 in the byte
  // below, the highest bit set lies in the byte of the last digit kept (the lowest for none),
  // and the number is never 0, which a count of its bits could not take.
  uint64_t fracBytes = 0;
  int fd = 0;
  if constexpr (D > 0) {
    fracBytes = DigitBytes<D>(r % kScale);
    int kept = D;
    if constexpr (D < 8)
      kept = (63 - __builtin_clzll(((fracBytes ^ ZeroBytes(D)) << 8) | 1)) / 8;
    else
      kept = 8 - std::countl_zero(fracBytes ^ ZeroBytes(D)) / 8;
    fd = trimZeros ? kept : D;
  }
  *w = '-';
  w += negative && r != 0;
  // No digit before the point for 0 unless asked for, or unless nothing follows the point.
  if (whole != 0)
    w = WriteWhole(w, whole);
  else if (leadingZero || fd == 0)
    *w++ = '0';
  if constexpr (D > 0) {
    *w = '.';
    std::memcpy(w + 1, &fracBytes, 8);
    w += fd + (fd > 0);
  }
  return w;
}

// The fast road of AppendFixed: |x| scaled by 10^decimals is below 2^32, so the product is
// within 2^-21 of the exact scaled value, and its rounding is decided by the product alone
// unless its fraction lies within 1e-5 of one half. Then the result is the same as the one of
// the exact decimal expansion. Null (and nothing written) where the road does not apply.
char* WriteFixedFast(char* w, double x, int decimals, bool trimZeros, bool leadingZero) {
  if (decimals > 8) return nullptr;
  const double m = std::fabs(x) * kPow10[decimals];
  if (!(m < 4294967296.0)) return nullptr;
  // m >= 0: the conversion takes the floor (as a signed number, which converts quicker).
  const auto floor = static_cast<int64_t>(m);
  const double frac = m - static_cast<double>(floor); // exact: m and its floor are close
  auto r = static_cast<uint64_t>(floor);
  // (A fraction of 0 is far from one half.)
  if (std::fabs(frac - 0.5) <= 1e-5) return nullptr;
  r += frac > 0.5;
  const bool negative = x < 0;
  switch (decimals) {
  case 0:
    return EmitScaled<0>(w, r, negative, trimZeros, leadingZero);
  case 1:
    return EmitScaled<1>(w, r, negative, trimZeros, leadingZero);
  case 2:
    return EmitScaled<2>(w, r, negative, trimZeros, leadingZero);
  case 3:
    return EmitScaled<3>(w, r, negative, trimZeros, leadingZero);
  case 4:
    return EmitScaled<4>(w, r, negative, trimZeros, leadingZero);
  case 5:
    return EmitScaled<5>(w, r, negative, trimZeros, leadingZero);
  case 6:
    return EmitScaled<6>(w, r, negative, trimZeros, leadingZero);
  case 7:
    return EmitScaled<7>(w, r, negative, trimZeros, leadingZero);
  default:
    return EmitScaled<8>(w, r, negative, trimZeros, leadingZero);
  }
}

} // namespace

void AppendFixed(std::string& out, double x, int decimals, bool trimZeros, bool leadingZero) {
  if (!std::isfinite(x)) {
    out += NonFinite(x);
    return;
  }
  if (std::fabs(x) >= 1e18) {
    out += GeneralText(x, 15);
    return;
  }
  if (decimals < 0) decimals = 0;
  char buf[48];
  if (char* end = WriteFixedFast(buf, x, decimals, trimZeros, leadingZero)) {
    out.append(buf, static_cast<size_t>(end - buf));
    return;
  }
  out += FixedTextExact(x, decimals, trimZeros, leadingZero);
}

namespace {

// WriteFixed where the fast road does not apply, kept out of the way of the fast road.
[[gnu::noinline]] char* WriteFixedSlow(char* p, double x, int decimals, bool trimZeros,
                                       bool leadingZero) {
  std::string s;
  AppendFixed(s, x, decimals, trimZeros, leadingZero);
  std::memcpy(p, s.data(), s.size());
  return p + s.size();
}

} // namespace

char* WriteFixed(char* p, double x, int decimals, bool trimZeros, bool leadingZero) {
  // The fast road takes no value that is not finite or as large as 1e18.
  if (decimals >= 0)
    if (char* end = WriteFixedFast(p, x, decimals, trimZeros, leadingZero)) return end;
  return WriteFixedSlow(p, x, decimals, trimZeros, leadingZero);
}

char* WriteInt(char* p, long long v) {
  if (v < 0) *p++ = '-';
  return WriteWhole(p, v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v));
}

std::string FixedText(double x, int decimals, bool trimZeros, bool leadingZero) {
  std::string s;
  AppendFixed(s, x, decimals, trimZeros, leadingZero);
  return s;
}

} // namespace mox
