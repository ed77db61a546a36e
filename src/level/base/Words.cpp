// Blank-separated word helpers of the text readers. Positions are 1-based.

#include "level/base/StringList.h"
#include "level/base/TextUtils.h"

namespace mox {

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front()))
    s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back()))
    s.remove_suffix(1);
  return s;
}

std::string PadRight(std::string_view s, int width) {
  std::string out(s);
  if (width > 0 && out.size() < static_cast<size_t>(width)) out.append(width - out.size(), ' ');
  return out;
}

namespace {

// The search of ScanToBlank (wantBlank) and ScanToNonBlank.
int ScanTo(std::string_view s, int pos, bool wantBlank) {
  const int len = static_cast<int>(s.size());
  if (pos >= 0) {
    if (pos < 1) pos = 1;
    while (pos <= len && IsBlank(s[pos - 1]) != wantBlank)
      ++pos;
    return pos;
  }
  int p = -pos;
  if (p > len) p = len;
  while (p >= 1 && IsBlank(s[p - 1]) != wantBlank)
    --p;
  return p < 1 ? 1 : p;
}

} // namespace

int ScanToBlank(std::string_view s, int pos) {
  return ScanTo(s, pos, true);
}
int ScanToNonBlank(std::string_view s, int pos) {
  return ScanTo(s, pos, false);
}

std::string GetWord(std::string_view s, int n) {
  if (n < 1) return std::string();
  std::string word;
  int pos = 1;
  for (int k = 0; k < n; ++k) {
    pos = GetWordFrom(s, pos, word);
    if (word.empty()) return std::string();
  }
  for (char& c : word)
    c = UpCaseChar(c);
  return word;
}

void StripComment(std::string& s) {
  size_t p = s.find('#');
  if (p != std::string::npos) s.erase(p);
}

int GetWordFrom(std::string_view s, int pos, std::string& word) {
  word.clear();
  if (s.empty()) return 1;
  int start = ScanToNonBlank(s, pos < 1 ? 1 : pos);
  if (start > static_cast<int>(s.size())) return start;
  int end = ScanToBlank(s, start);
  word.assign(s.substr(start - 1, end - start));
  return end;
}

std::string_view TakeToken(std::string_view& s) {
  size_t k = 0;
  while (k < s.size() && IsBlank(s[k]))
    ++k;
  const size_t start = k;
  while (k < s.size() && !IsBlank(s[k]))
    ++k;
  const std::string_view token = s.substr(start, k - start);
  s.remove_prefix(k);
  return token;
}

std::string_view GetToken(std::string_view source, std::string& dest) {
  dest.assign(TakeToken(source));
  return source;
}

void SplitWords(std::string_view s, std::vector<std::string_view>& out) {
  out.clear();
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && IsBlank(s[i]))
      ++i;
    const size_t start = i;
    while (i < s.size() && !IsBlank(s[i]))
      ++i;
    if (i > start) out.push_back(s.substr(start, i - start));
  }
}

template <class T>
bool TWordReader::Convert(T& value, size_t (*plain)(std::string_view, T&),
                          bool (*full)(std::string_view, T&)) {
  SkipBlanks();
  if (const size_t n = plain(rest_, value)) {
    rest_.remove_prefix(n);
    return true;
  }
  return full(Word(), value);
}

bool TWordReader::Int(int32_t& i) {
  return Convert(i, TakePlainInt, ValInt);
}
bool TWordReader::Hex(int32_t& i) {
  return Convert(i, TakePlainHex, ValHex);
}
bool TWordReader::Single(float& f) {
  return Convert(f, TakePlainSingle, ValSingle);
}
bool TWordReader::Double(double& d) {
  return Convert(d, TakePlainDouble, ValDouble);
}

} // namespace mox
