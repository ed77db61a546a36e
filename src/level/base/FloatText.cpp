#include "level/base/FloatText.h"

#include <charconv>
#include <cstdint>
#include <cmath>
#include <cstdlib>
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
  out.append(buf, r.ptr);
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
  if (intPart.empty() && (leadingZero || fracPart.empty())) intPart = "0";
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

// The fast road of AppendFixed: |x| scaled by 10^decimals is below 2^32, so the product is
// within 2^-21 of the exact scaled value, and its rounding is decided by the product alone
// unless its fraction lies within 1e-5 of one half. Then the result is the same as the one of
// the exact decimal expansion. False (and nothing appended) where the road does not apply.
bool AppendFixedFast(std::string& out, double x, int decimals, bool trimZeros, bool leadingZero) {
  if (decimals > 9) return false;
  const double m = std::fabs(x) * kPow10[decimals];
  if (!(m < 4294967296.0)) return false;
  const double whole = std::floor(m);
  const double frac = m - whole; // exact: whole and m are within a factor of two, or whole is 0
  uint64_t r = static_cast<uint64_t>(whole);
  if (frac != 0.0) {
    if (std::fabs(frac - 0.5) <= 1e-5) return false;
    if (frac > 0.5) ++r;
  }
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, r).ptr;
  const int n = static_cast<int>(end - digits);
  // The integer part holds the digits before the last `decimals` ones.
  const int intDigits = n - decimals;
  int fracEnd = decimals; // fraction digits written, before trimming
  char fracBuf[16];
  for (int k = 0; k < decimals; ++k) {
    const int at = intDigits + k; // position in digits; negative positions are leading zeros
    fracBuf[k] = at < 0 ? '0' : digits[at];
  }
  if (trimZeros)
    while (fracEnd > 0 && fracBuf[fracEnd - 1] == '0')
      --fracEnd;
  if (r != 0 && x < 0) out += '-';
  if (intDigits > 0 && !(intDigits == 1 && digits[0] == '0'))
    out.append(digits, static_cast<size_t>(intDigits));
  else if (leadingZero || fracEnd == 0)
    out += '0';
  if (fracEnd > 0) {
    out += '.';
    out.append(fracBuf, static_cast<size_t>(fracEnd));
  }
  return true;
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
  if (AppendFixedFast(out, x, decimals, trimZeros, leadingZero)) return;
  out += FixedTextExact(x, decimals, trimZeros, leadingZero);
}

std::string FixedText(double x, int decimals, bool trimZeros, bool leadingZero) {
  std::string s;
  AppendFixed(s, x, decimals, trimZeros, leadingZero);
  return s;
}

} // namespace mox
