// The program's own scanner SScanF, through which the text formats read their numbers.

#include "level/base/Exceptions.h"
#include "level/base/TextUtils.h"

namespace mox {

namespace {

constexpr size_t kMaxToken = kScanTokenCut;

[[noreturn]] void WrongType() {
  throw EConvertError("Invalid parameter type");
}

// Stores an integer result into any of the integer kinds.
void StoreInt(const TScanVar& v, uint32_t bits) {
  switch (v.kind()) {
  case TScanVar::Kind::Byte:
    *static_cast<uint8_t*>(v.ptr()) = static_cast<uint8_t>(bits);
    break;
  case TScanVar::Kind::Int:
    *static_cast<int32_t*>(v.ptr()) = static_cast<int32_t>(bits);
    break;
  case TScanVar::Kind::Dword:
    *static_cast<uint32_t*>(v.ptr()) = bits;
    break;
  default:
    WrongType();
  }
}

void StoreFloat(const TScanVar& v, double d, float f, bool single) {
  switch (v.kind()) {
  case TScanVar::Kind::Double:
    *static_cast<double*>(v.ptr()) = single ? static_cast<double>(f) : d;
    break;
  case TScanVar::Kind::Single:
    *static_cast<float*>(v.ptr()) = single ? f : static_cast<float>(d);
    break;
  default:
    WrongType();
  }
}

// Decimal digits only (an optional '+'), 0 to 4294967295.
bool ValUnsigned(std::string_view s, uint32_t& d) {
  d = 0;
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  unsigned long long v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<unsigned>(c - '0');
    if (v > 4294967295ULL) return false;
  }
  d = static_cast<uint32_t>(v);
  return true;
}

// Converts the token by the letter and stores it; false when the conversion fails.
bool Convert(char letter, std::string_view token, const TScanVar& var) {
  switch (letter) {
  case 'b':
  case 'B': {
    int32_t i = 0;
    bool ok = ValInt(token, i);
    StoreInt(var, static_cast<uint8_t>(i));
    return ok;
  }
  case 'c':
  case 'C':
    if (var.kind() != TScanVar::Kind::Char) WrongType();
    *static_cast<char*>(var.ptr()) = token[0];
    return true;
  case 'f':
  case 'F': {
    double d = 0;
    bool ok = ValDouble(token, d);
    StoreFloat(var, d, 0.0f, false);
    return ok;
  }
  case 'l':
  case 'L': {
    float f = 0;
    bool ok = ValSingle(token, f);
    StoreFloat(var, 0.0, f, true);
    return ok;
  }
  case 's':
  case 'S':
    if (var.kind() != TScanVar::Kind::Str) WrongType();
    static_cast<std::string*>(var.ptr())->assign(token);
    return true;
  case 'u':
  case 'U': {
    uint32_t d = 0;
    bool ok = ValUnsigned(token, d);
    StoreInt(var, d);
    return ok;
  }
  case 'x':
  case 'X': {
    int32_t i = 0;
    bool ok = ValHex(token, i);
    StoreInt(var, static_cast<uint32_t>(i));
    return ok;
  }
  case 'd':
  case 'D': {
    int32_t i = 0;
    bool ok = ValInt(token, i);
    StoreInt(var, static_cast<uint32_t>(i));
    return ok;
  }
  default:
    return false;
  }
}

// A plain number at the start of s converted where it stands (see TakePlainDouble), when the
// letter stores it into a variable of its own kind: its length, or 0 when the token must take
// the full road.
size_t TakePlain(char letter, std::string_view s, const TScanVar& var) {
  switch (letter) {
  case 'f':
  case 'F':
    return var.kind() == TScanVar::Kind::Double
               ? TakePlainDouble(s, *static_cast<double*>(var.ptr()))
               : 0;
  case 'l':
  case 'L':
    return var.kind() == TScanVar::Kind::Single
               ? TakePlainSingle(s, *static_cast<float*>(var.ptr()))
               : 0;
  case 'd':
  case 'D':
    return var.kind() == TScanVar::Kind::Int ? TakePlainInt(s, *static_cast<int32_t*>(var.ptr()))
                                             : 0;
  case 'x':
  case 'X':
    return var.kind() == TScanVar::Kind::Int ? TakePlainHex(s, *static_cast<int32_t*>(var.ptr()))
                                             : 0;
  default:
    return 0;
  }
}

// The literal's words, separated in the input by blanks as in the literal, where a run of blanks
// in the literal stands for any run of blanks (spaces and tabs): the first match from `from` on,
// its end in `end`. Words are separated by blanks and tabs alike on every line read.
size_t FindLiteral(std::string_view input, std::string_view literal, size_t from, size_t& end) {
  size_t blank = 0;
  while (blank < literal.size() && !IsBlank(literal[blank]))
    ++blank;
  const std::string_view first = literal.substr(0, blank);
  for (size_t at = input.find(first, from); at != std::string_view::npos;
       at = input.find(first, at + 1)) {
    size_t i = at + first.size(), k = blank;
    while (k < literal.size()) {
      if (IsBlank(literal[k])) {
        if (i >= input.size() || !IsBlank(input[i])) break;
        while (k < literal.size() && IsBlank(literal[k]))
          ++k;
        while (i < input.size() && IsBlank(input[i]))
          ++i;
      } else {
        if (i >= input.size() || input[i] != literal[k]) break;
        ++i;
        ++k;
      }
    }
    if (k == literal.size()) {
      end = i;
      return at;
    }
  }
  return std::string_view::npos;
}

} // namespace

bool SScanFArgs(std::string_view input, std::string_view format, std::span<const TScanVar> vars) {
  bool result = true;
  size_t pos = 0;     // current position in the input
  size_t litFrom = 0; // start of the format text since the previous conversion
  size_t nextVar = 0;
  while (true) {
    // Formats are short and their literals mostly a blank: plain loops beat the library's
    // searches here.
    size_t pct = litFrom;
    while (pct < format.size() && format[pct] != '%')
      ++pct;
    if (pct == format.size()) break;
    char letter = pct + 1 < format.size() ? format[pct + 1] : '\0';
    size_t litStart = litFrom, litEnd = pct;
    while (litStart < litEnd && IsBlank(format[litStart]))
      ++litStart;
    while (litEnd > litStart && IsBlank(format[litEnd - 1]))
      --litEnd;
    std::string_view literal = format.substr(litStart, litEnd - litStart);
    litFrom = pct + 2 < format.size() ? pct + 2 : format.size();
    if (pos >= input.size()) break;
    if (nextVar >= vars.size()) throw EConvertError("Not enough parameters");
    const TScanVar& var = vars[nextVar++];
    if (!literal.empty()) {
      if (literal.size() > kMaxToken) literal = literal.substr(0, kMaxToken);
      size_t end = 0;
      if (FindLiteral(input, literal, pos, end) == std::string_view::npos) continue;
      pos = end;
    }
    while (pos < input.size() && IsBlank(input[pos]))
      ++pos;
    if (const size_t n = TakePlain(letter, input.substr(pos), var)) {
      pos += n;
      continue;
    }
    size_t end = pos;
    while (end < input.size() && !IsBlank(input[end]))
      ++end;
    std::string_view token = input.substr(pos, end - pos);
    pos = end;
    // Only blanks were left: the input has ended.
    if (token.empty()) break;
    if (token.size() > kMaxToken) token = token.substr(0, kMaxToken);
    if (!Convert(letter, token, var)) result = false;
  }
  return result;
}

} // namespace mox
