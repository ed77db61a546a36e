#pragma once
// The program's own text and number layer: the formatter and scanner through which every number
// of every text format is written and read, the blank-separated word helpers of the readers,
// number conversions that report success instead of raising, and timing helpers. Nothing here
// depends on the C locale: the decimal point is always '.'.

#include "level/base/MathUtils.h"

#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace mox {

// One argument of SPrintF or Format: an integer, a string or a float.
class TFmtArg {
public:
  enum class Kind { Int, Str, Float };

  template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char>) TFmtArg(T v)
      : kind_(Kind::Int), int_(static_cast<long long>(v)) {}
  template <std::floating_point T>
  TFmtArg(T v) : kind_(Kind::Float), float_(static_cast<double>(v)) {}
  TFmtArg(const char* s) : kind_(Kind::Str), str_(s ? s : "") {}
  TFmtArg(const std::string& s) : kind_(Kind::Str), str_(s) {}
  TFmtArg(std::string_view s) : kind_(Kind::Str), str_(s) {}

  Kind kind() const { return kind_; }
  long long AsInt() const { return int_; }
  double AsFloat() const { return float_; }
  std::string_view AsStr() const { return str_; }

private:
  Kind kind_;
  long long int_ = 0;
  double float_ = 0.0;
  std::string_view str_;
};

// The program's formatter: %d, %x (upper case, negatives as 32-bit two's complement), %s, %f and
// %.Nf (at most N decimals for N = 1..6, else at most 2; no trailing zeros, no digit before the
// point below 1, "0" for zero). A wrong argument type raises EConvertError "Invalid parameter
// type"; a missing one "Not enough parameters".
std::string SPrintFArgs(std::string_view format, std::span<const TFmtArg> args);
template <class... A> std::string SPrintF(std::string_view format, const A&... args) {
  if constexpr (sizeof...(A) == 0) {
    return SPrintFArgs(format, {});
  } else {
    const TFmtArg list[] = {TFmtArg(args)...};
    return SPrintFArgs(format, list);
  }
}
// SPrintF appending to out, for writers that build their text in one buffer.
void SPrintFAppend(std::string& out, std::string_view format, std::span<const TFmtArg> args);
template <class... A> void SPrintFTo(std::string& out, std::string_view format, const A&... args) {
  if constexpr (sizeof...(A) == 0) {
    SPrintFAppend(out, format, {});
  } else {
    const TFmtArg list[] = {TFmtArg(args)...};
    SPrintFAppend(out, format, list);
  }
}

// The general-purpose formatter in the style of the platform's Format: "%" [index ":"] ["-"]
// [width] ["." precision] type, with the types d, u, x, s, f, e, g, n and "%%"; '*' takes a width
// or precision from the arguments. %f, %e, %g and %n use '.' as the point (%f and %n: precision
// 2 by default; %n with ',' thousands separators). Raises EConvertError on a bad format or an
// argument of the wrong type.
std::string FormatArgs(std::string_view format, std::span<const TFmtArg> args);
template <class... A> std::string Format(std::string_view format, const A&... args) {
  if constexpr (sizeof...(A) == 0) {
    return FormatArgs(format, {});
  } else {
    const TFmtArg list[] = {TFmtArg(args)...};
    return FormatArgs(format, list);
  }
}

// One variable of SScanF: refers to the variable the scanner stores into.
// %b takes a uint8_t, %c a char, %f a double, %l a float, %s a std::string, %u a uint32_t, %x
// and %d an int32_t. Integer conversions may also store into any of the integer kinds (as their
// bit pattern) and float conversions into either float kind; any other pairing raises
// EConvertError "Invalid parameter type".
class TScanVar {
public:
  enum class Kind { Byte, Char, Int, Dword, Single, Double, Str };

  TScanVar(uint8_t& v) : kind_(Kind::Byte), ptr_(&v) {}
  TScanVar(char& v) : kind_(Kind::Char), ptr_(&v) {}
  TScanVar(int32_t& v) : kind_(Kind::Int), ptr_(&v) {}
  TScanVar(uint32_t& v) : kind_(Kind::Dword), ptr_(&v) {}
  TScanVar(float& v) : kind_(Kind::Single), ptr_(&v) {}
  TScanVar(double& v) : kind_(Kind::Double), ptr_(&v) {}
  TScanVar(std::string& v) : kind_(Kind::Str), ptr_(&v) {}

  Kind kind() const { return kind_; }
  void* ptr() const { return ptr_; }

private:
  Kind kind_;
  void* ptr_;
};

// SScanF cuts every token and literal to this many characters.
inline constexpr size_t kScanTokenCut = 98;

// The program's scanner. For each conversion of the format: the format text before it (trimmed
// of blanks) is searched ahead in the input; then the next blank-separated token is converted by
// the letter (b, c, f, l, s, u, x, d) and stored. An empty rest of input ends the scan; a literal
// not found skips the conversion; a failed conversion makes the result false, still stores what
// it produced, and the scan goes on. Too few variables raise EConvertError "Not enough
// parameters".
bool SScanFArgs(std::string_view input, std::string_view format, std::span<const TScanVar> vars);
template <class... V> bool SScanF(std::string_view input, std::string_view format, V&... vars) {
  if constexpr (sizeof...(V) == 0) {
    return SScanFArgs(input, format, {});
  } else {
    const TScanVar list[] = {TScanVar(vars)...};
    return SScanFArgs(input, format, list);
  }
}
template <class... V>
bool SScanFStr(const std::string& input, std::string_view format, V&... vars) {
  return SScanF(input, format, vars...);
}

// Word helpers. Positions are 1-based; blanks are the space and the tab character.
inline bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}
// s without its leading and trailing blanks.
std::string_view TrimBlanks(std::string_view s);
// s padded with spaces on the right to width characters; a longer s is unchanged.
std::string PadRight(std::string_view s, int width);
// pos >= 0: the first position from pos on that holds a blank, or the position just past the
// end; pos < 0: looking backwards from -pos, the first position that holds a blank, or 1.
int ScanToBlank(std::string_view s, int pos);
// The same for a non-blank character.
int ScanToNonBlank(std::string_view s, int pos);
// The n-th blank-separated word of s (n from 1), upper-cased; empty when s has fewer words.
std::string GetWord(std::string_view s, int n);
// Cuts s before its first '#'.
void StripComment(std::string& s);
// Skips blanks from pos, takes the word up to the next blank or the end and returns the position
// after it; an empty s gives an empty word and 1; past the end gives an empty word.
int GetWordFrom(std::string_view s, int pos, std::string& word);
// The same on a character buffer: skips blanks, copies the token and returns the rest of the
// buffer after it.
std::string_view GetToken(std::string_view source, std::string& dest);
// The same without a copy: skips blanks, returns the token as a view and moves s past it.
std::string_view TakeToken(std::string_view& s);
// Every blank-separated word of s, as views into s (out is emptied first).
void SplitWords(std::string_view s, std::vector<std::string_view>& out);
// Goes through the blank-separated words of a text one after the other. Each conversion takes the
// next word and converts it as the Val... function of its name does, a missing word (the text
// has no more) as the empty text, giving 0 and true; a plain number is converted where it stands,
// so that its characters are read once. Words longer than `cut` characters are cut to it first.
class TWordReader {
public:
  explicit TWordReader(std::string_view s, size_t cut = std::string_view::npos)
      : rest_(s), cut_(cut) {}
  // The next word, empty when there is none.
  std::string_view Word() { return TakeToken(rest_).substr(0, cut_); }
  // True when no word is left.
  bool AtEnd() {
    SkipBlanks();
    return rest_.empty();
  }
  bool Int(int32_t& i);
  bool Hex(int32_t& i);
  bool Single(float& f);
  bool Double(double& d);

private:
  void SkipBlanks() {
    while (!rest_.empty() && IsBlank(rest_.front()))
      rest_.remove_prefix(1);
  }
  // The next word by the quick road where it serves, else by the full conversion.
  template <class T>
  bool Convert(T& value, size_t (*plain)(std::string_view, T&), bool (*full)(std::string_view, T&));

  std::string_view rest_;
  size_t cut_;
};
// Reads the values of a line as SScanF reads them with a pattern made of conversions separated by
// blanks only ("%s %x %d %f %l ..."), without interpreting a pattern: each value takes the next
// word, cut as SScanF cuts it, and converts it by the scanner's own conversion (a number that
// fails gives 0 and makes Ok false); once the words run out, the values left keep what they
// hold.
class TScanWords {
public:
  explicit TScanWords(std::string_view s) : words_(s, kScanTokenCut) {}
  TScanWords& Skip() {
    words_.Word();
    return *this;
  }
  TScanWords& Str(std::string& v) {
    ++wanted_;
    if (!words_.AtEnd()) {
      v.assign(words_.Word());
      ++found_;
    }
    return *this;
  }
  TScanWords& Int(int32_t& v) { return Take(v, &TWordReader::Int); }
  TScanWords& Hex(int32_t& v) { return Take(v, &TWordReader::Hex); }
  TScanWords& Double(double& v) { return Take(v, &TWordReader::Double); }
  TScanWords& Single(float& v) { return Take(v, &TWordReader::Single); }
  // False when a value was no number.
  bool Ok() const { return ok_; }
  // The values read so far, and of those the ones that found a word.
  int Wanted() const { return wanted_; }
  int Found() const { return found_; }

private:
  template <class T> TScanWords& Take(T& v, bool (TWordReader::*convert)(T&)) {
    ++wanted_;
    if (words_.AtEnd()) return *this;
    ++found_;
    if (!(words_.*convert)(v)) ok_ = false;
    return *this;
  }

  TWordReader words_;
  bool ok_ = true;
  int wanted_ = 0;
  int found_ = 0;
};

// The value of a hexadecimal digit (either case), or -1.
int HexDigit(char c);

// Number conversions: true on success. An empty text gives 0 and true.
// Signed 32-bit integer: leading blanks, a sign and a "$" hexadecimal prefix allowed.
bool ValInt(std::string_view s, int32_t& i);
// Hexadecimal with an optional "0x"/"0X" prefix, as a 32-bit pattern.
bool ValHex(std::string_view s, int32_t& i);
// Unsigned 32-bit decimal; -2147483648..-1 give their 32-bit pattern.
bool ValDword(std::string_view s, uint32_t& d);
// Decimal float text with '.' as the point (leading blanks, a sign and an exponent allowed).
bool ValSingle(std::string_view s, float& f);
bool ValDouble(std::string_view s, double& d);
// The quick road of the conversions above for the plain forms numbers mostly take in files,
// for readers that go through a line word by word: a number at the start of s that runs up to a
// blank or the end of s and is [sign] digits [. digits] with at most 15 digits (a float), [sign]
// and at most 9 digits (an integer), or an optional "0x" and at most 8 hexadecimal digits. The
// length of the number, with the value stored as ValDouble, ValSingle, ValInt or ValHex would
// store it; 0, with nothing stored, for every other text.
size_t TakePlainDouble(std::string_view s, double& d);
size_t TakePlainSingle(std::string_view s, float& f);
size_t TakePlainInt(std::string_view s, int32_t& i);
size_t TakePlainHex(std::string_view s, int32_t& i);
std::string DwordToStr(uint32_t d);
// x with at most 6 decimals by the formatter's float rules; "0" for zero.
std::string FloatToStr6(double x);
// Lenient readers of half-typed numbers: "-" alone is 0; StrToDoubleLax drops one trailing '.'
// (so "3." is 3 and "-." is 0).
bool StrToIntLax(std::string_view s, int32_t& value);
bool StrToDoubleLax(std::string_view s, double& value);

// Timing. The time of day in milliseconds.
int GetMSecs();
// stop - start, plus 86400000 when stop < start (one midnight wrap).
int MSecsBetween(int start, int stop);
// "1 hours 2 mins 3 secs 4 ms"; "0 ms" for 0.
std::string DurationText(int ms);

} // namespace mox
