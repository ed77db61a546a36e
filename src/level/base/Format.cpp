// The general-purpose formatter in the style of the platform's Format, for texts that are not
// numbers of the level formats: messages, zero-filled counters and the like.

#include "level/base/Exceptions.h"
#include "level/base/FloatText.h"
#include "level/base/TextUtils.h"

#include <cstdint>

namespace mox {

namespace {

// Walks the format once from left to right: i_ is the read position in the format and next_ the
// index of the next argument. Plain characters are copied, "%%" gives '%', and every other '%'
// hands over to Conversion, which reads the flag, width, index, precision and type and takes the
// arguments it needs.
class TFormatter {
public:
  TFormatter(std::string_view format, std::span<const TFmtArg> args)
      : format_(format), args_(args) {}

  std::string Run() {
    std::string out;
    while (i_ < format_.size()) {
      char c = format_[i_++];
      if (c != '%') {
        out += c;
        continue;
      }
      if (i_ < format_.size() && format_[i_] == '%') {
        out += '%';
        ++i_;
        continue;
      }
      out += Conversion();
    }
    return out;
  }

private:
  // Every malformed conversion, missing argument or argument of the wrong kind ends here, and the
  // message quotes the whole format.
  [[noreturn]] void Fail() const {
    throw EConvertError("Format '" + std::string(format_) +
                        "' invalid or incompatible with argument");
  }

  const TFmtArg& Next() {
    if (next_ >= args_.size()) Fail();
    // next_ may have been moved by an "index:" prefix, so later conversions continue from that
    // argument.
    return args_[next_++];
  }

  // A number of the format or '*' (taken from the arguments); -1 when there is none.
  int Number() {
    if (i_ < format_.size() && format_[i_] == '*') {
      ++i_;
      const TFmtArg& a = Next();
      if (a.kind() != TFmtArg::Kind::Int) Fail();
      long long v = a.AsInt();
      // A negative '*' value means no width or precision (-1), and a value above 100000 is capped.
      // Literal digits above 100000 fail instead (see below).
      return v < 0 ? -1 : (v > 100000 ? 100000 : static_cast<int>(v));
    }
    int v = -1;
    while (i_ < format_.size() && format_[i_] >= '0' && format_[i_] <= '9') {
      // v starts at -1 so that "no digits" can be told apart from an explicit 0; a leading '0' is
      // just a digit here, not a fill flag.
      v = (v < 0 ? 0 : v) * 10 + (format_[i_++] - '0');
      if (v > 100000) Fail();
    }
    return v;
  }

  std::string Conversion() {
    bool left = false;
    if (i_ < format_.size() && format_[i_] == '-') {
      left = true;
      ++i_;
    }
    int width = Number();
    // The number before ':' becomes the argument index, and the flag and width are read again
    // after it. For "%-1:5s": left=true and width=1, then next_=1, left=false and width=5.
    if (i_ < format_.size() && format_[i_] == ':') {
      // What came before the ':' was an argument index.
      ++i_;
      if (width < 0) Fail();
      next_ = static_cast<size_t>(width);
      left = false;
      if (i_ < format_.size() && format_[i_] == '-') {
        left = true;
        ++i_;
      }
      width = Number();
    }
    int prec = -1;
    if (i_ < format_.size() && format_[i_] == '.') {
      ++i_;
      prec = Number();
      // A '.' with no digits after it means precision 0.
      if (prec < 0) prec = 0;
    }
    if (i_ >= format_.size()) Fail();
    char type = format_[i_++];
    // Upper-case types behave like lower-case ones, so "%D" is "%d".
    if (type >= 'A' && type <= 'Z') type = static_cast<char>(type - 'A' + 'a');
    std::string text;
    switch (type) {
    case 'd':
    case 'u':
    case 'x': {
      const TFmtArg& a = Next();
      if (a.kind() != TFmtArg::Kind::Int) Fail();
      long long v = a.AsInt();
      bool negative = false;
      std::string digits;
      if (type == 'x') {
        digits = HexText(v);
      } else if (type == 'u') {
        // Negatives in the 32-bit range print as their 32-bit unsigned value (-1 gives
        // "4294967295"); smaller ones print as a 64-bit value.
        digits = (v < 0 && v >= INT32_MIN) ? UIntText(static_cast<uint32_t>(v))
                                           : UIntText(static_cast<unsigned long long>(v));
      } else {
        negative = v < 0;
        // Negating in unsigned arithmetic keeps the most negative long long from overflowing.
        digits = negative ? UIntText(0ULL - static_cast<unsigned long long>(v)) : UIntText(v);
      }
      // Precision pads the digits with zeros after the sign: "%.4d" of -7 gives "-0007".
      if (prec > 0 && static_cast<int>(digits.size()) < prec)
        digits.insert(0, prec - digits.size(), '0');
      text = negative ? "-" + digits : digits;
      break;
    }
    case 's': {
      const TFmtArg& a = Next();
      if (a.kind() != TFmtArg::Kind::Str) Fail();
      text = a.AsStr();
      if (prec >= 0 && static_cast<int>(text.size()) > prec) text.resize(prec);
      break;
    }
    case 'f':
    case 'n': {
      const TFmtArg& a = Next();
      if (a.kind() != TFmtArg::Kind::Float) Fail();
      // Two decimals by default, at most 18, rounded half away from zero, untrimmed and with a "0"
      // before the point.
      text = FixedText(a.AsFloat(), prec < 0 ? 2 : (prec > 18 ? 18 : prec), false, true);
      if (type == 'n') text = Grouped(text);
      break;
    }
    case 'e': {
      const TFmtArg& a = Next();
      if (a.kind() != TFmtArg::Kind::Float) Fail();
      text = ScientificText(a.AsFloat(), prec < 0 ? 15 : prec);
      break;
    }
    case 'g': {
      const TFmtArg& a = Next();
      if (a.kind() != TFmtArg::Kind::Float) Fail();
      // A precision of 0 or none falls back to 15 significant digits.
      text = GeneralText(a.AsFloat(), prec <= 0 ? 15 : prec);
      break;
    }
    default:
      Fail();
    }
    // The width only pads with spaces and never cuts the text.
    if (width > 0 && static_cast<int>(text.size()) < width) {
      if (left)
        text.append(width - text.size(), ' ');
      else
        text.insert(0, width - text.size(), ' ');
    }
    return text;
  }

  // Inserts ',' between the thousands of the integer part.
  static std::string Grouped(const std::string& text) {
    size_t start = (!text.empty() && text[0] == '-') ? 1 : 0;
    size_t end = text.find('.');
    if (end == std::string::npos) end = text.size();
    // An integer part of three digits or fewer, or one that holds a non-digit such as "INF" or
    // "NAN", is returned unchanged.
    if (end - start <= 3 || text.find_first_not_of("0123456789", start) < end) return text;
    std::string out = text.substr(0, start);
    for (size_t k = start; k < end; ++k) {
      // A comma goes before each digit with a multiple of three digits after it: "-1234567.50"
      // becomes "-1,234,567.50".
      if (k > start && (end - k) % 3 == 0) out += ',';
      out += text[k];
    }
    out += text.substr(end);
    return out;
  }

  std::string_view format_;
  std::span<const TFmtArg> args_;
  size_t i_ = 0;
  size_t next_ = 0;
};

} // namespace

std::string FormatArgs(std::string_view format, std::span<const TFmtArg> args) {
  return TFormatter(format, args).Run();
}

} // namespace mox
