// The program's own formatter SPrintF, used for every number with decimals in the text formats.

#include "level/base/Exceptions.h"
#include "level/base/FloatText.h"
#include "level/base/TextUtils.h"

#include <cstdint>
#include <cstring>

namespace mox {

namespace {

const char kHexDigits[] = "0123456789ABCDEF";

} // namespace

// Upper-case hexadecimal; negatives in the 32-bit range as their two's complement.
char* WriteHex(char* p, long long v) {
  unsigned long long u;
  if (v < 0 && v >= INT32_MIN)
    u = static_cast<uint32_t>(static_cast<int32_t>(v));
  else
    u = static_cast<unsigned long long>(v);
  char buf[16];
  char* d = buf + sizeof buf;
  do {
    *--d = kHexDigits[u & 0xF];
    u >>= 4;
  } while (u != 0);
  const size_t n = static_cast<size_t>(buf + sizeof buf - d);
  std::memcpy(p, d, n);
  return p + n;
}

void AppendHex(std::string& out, long long v) {
  char buf[24];
  out.append(buf, static_cast<size_t>(WriteHex(buf, v) - buf));
}

std::string HexText(long long v) {
  std::string s;
  AppendHex(s, v);
  return s;
}

std::string SPrintFArgs(std::string_view format, std::span<const TFmtArg> args) {
  std::string out;
  SPrintFAppend(out, format, args);
  return out;
}

void SPrintFAppend(std::string& out, std::string_view format, std::span<const TFmtArg> args) {
  // The text is built in a buffer on the stack and appended in one piece (or a few, for a long
  // text): every conversion writes at most 48 characters.
  constexpr size_t kRoom = 48;
  char buf[512];
  char* p = buf;
  char* const limit = buf + sizeof buf - kRoom;
  auto flush = [&] {
    out.append(buf, static_cast<size_t>(p - buf));
    p = buf;
  };
  auto text = [&](std::string_view t) {
    if (p + t.size() > limit) {
      flush();
      out.append(t);
      return;
    }
    // Most literals are a blank or a tab: a loop beats a call for them.
    for (char c : t)
      *p++ = c;
  };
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
    if (format[i] != '%') {
      // The literal run up to the next conversion goes in one piece.
      size_t end = i + 1;
      while (end < n && format[end] != '%')
        ++end;
      text(format.substr(i, end - i));
      i = end;
      continue;
    }
    ++i;
    // A '%' that ends the format converts nothing.
    if (i >= n) break;
    if (p > limit) flush();
    char letter = format[i++];
    switch (letter) {
    case 'd':
    case 'D':
      p = WriteInt(p, take(TFmtArg::Kind::Int, false).AsInt());
      break;
    case 'x':
    case 'X':
      p = WriteHex(p, take(TFmtArg::Kind::Int, false).AsInt());
      break;
    case 's':
    case 'S':
      text(take(TFmtArg::Kind::Str, false).AsStr());
      break;
    case 'f':
    case 'F':
      p = WriteDecimals(p, take(TFmtArg::Kind::Float, false).AsFloat(), 2);
      break;
    case '.':
      if (i < n && format[i] >= '0' && format[i] <= '9') {
        int digits = format[i++] - '0';
        // The character after the digit is the conversion letter; it is not looked at.
        if (i < n) ++i;
        int decimals = (digits >= 1 && digits <= 6) ? digits : 2;
        p = WriteDecimals(p, take(TFmtArg::Kind::Float, false).AsFloat(), decimals);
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
  flush();
}

} // namespace mox
