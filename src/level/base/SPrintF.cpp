// The program's own formatter SPrintF, used for every number with decimals in the text formats.

#include "level/base/Exceptions.h"
#include "level/base/FloatText.h"
#include "level/base/TextUtils.h"

#include <cstdint>

namespace mox {

namespace {

const char kHexDigits[] = "0123456789ABCDEF";

} // namespace

// Upper-case hexadecimal; negatives in the 32-bit range as their two's complement.
std::string HexText(long long v) {
  unsigned long long u;
  if (v < 0 && v >= INT32_MIN)
    u = static_cast<uint32_t>(static_cast<int32_t>(v));
  else
    u = static_cast<unsigned long long>(v);
  std::string s;
  do {
    s.insert(s.begin(), kHexDigits[u & 0xF]);
    u >>= 4;
  } while (u != 0);
  return s;
}

std::string SPrintFArgs(std::string_view format, std::span<const TFmtArg> args) {
  std::string out;
  size_t next = 0;
  auto take = [&](TFmtArg::Kind kind, bool anyKind) -> const TFmtArg& {
    if (next >= args.size()) throw EConvertError("Not enough parameters");
    const TFmtArg& a = args[next++];
    if (!anyKind && a.kind() != kind) throw EConvertError("Invalid parameter type");
    return a;
  };
  size_t i = 0;
  const size_t n = format.size();
  while (i < n) {
    char c = format[i++];
    if (c != '%') {
      out += c;
      continue;
    }
    // A '%' that ends the format converts nothing.
    if (i >= n) break;
    char letter = format[i++];
    switch (letter) {
    case 'd':
    case 'D':
      out += IntText(take(TFmtArg::Kind::Int, false).AsInt());
      break;
    case 'x':
    case 'X':
      out += HexText(take(TFmtArg::Kind::Int, false).AsInt());
      break;
    case 's':
    case 'S':
      out += take(TFmtArg::Kind::Str, false).AsStr();
      break;
    case 'f':
    case 'F':
      out += FixedText(take(TFmtArg::Kind::Float, false).AsFloat(), 2, true, false);
      break;
    case '.':
      if (i < n && format[i] >= '0' && format[i] <= '9') {
        int digits = format[i++] - '0';
        // The character after the digit is the conversion letter; it is not looked at.
        if (i < n) ++i;
        int decimals = (digits >= 1 && digits <= 6) ? digits : 2;
        out += FixedText(take(TFmtArg::Kind::Float, false).AsFloat(), decimals, true, false);
      } else {
        take(TFmtArg::Kind::Int, true);
      }
      break;
    default:
      // Any other letter converts nothing but still uses up an argument.
      take(TFmtArg::Kind::Int, true);
      break;
    }
  }
  return out;
}

} // namespace mox
