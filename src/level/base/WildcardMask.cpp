#include "level/base/WildcardMask.h"

#include <algorithm>

namespace mox {

namespace {
constexpr size_t MaxLiteralToken = 100;
}

std::string NextWildcardToken(std::string_view mask, size_t& pos) {
  if (pos >= mask.size()) return {};
  if (mask[pos] == '*' || mask[pos] == '?') return std::string(1, mask[pos++]);
  const size_t start = pos;
  while (pos < mask.size() && mask[pos] != '*' && mask[pos] != '?' && pos - start < MaxLiteralToken)
    ++pos;
  return std::string(mask.substr(start, pos - start));
}

// '*' matches any run of characters, trying longer runs when the rest of the mask fails (so
// '*.MAT' also matches 'X.MAT.MAT'); '?' matches one character, or nothing once the name is used
// up. Only the last '*' needs to be retried: a later one covers every longer run of an earlier.
bool WildcardMatch(std::string_view mask, std::string_view name) {
  size_t m = 0, n = 0;
  size_t starMask = std::string_view::npos, starName = 0;
  for (;;) {
    if (m < mask.size()) {
      const char c = mask[m];
      if (c == '*') {
        starMask = ++m;
        starName = n;
        continue;
      }
      if (c == '?') {
        if (n < name.size()) ++n;
        ++m;
        continue;
      }
      if (n < name.size() && name[n] == c) {
        ++m;
        ++n;
        continue;
      }
    } else if (n == name.size()) {
      return true;
    }
    if (starMask == std::string_view::npos || starName >= name.size()) return false;
    n = ++starName;
    m = starMask;
  }
}

std::unique_ptr<TStringList> SplitMasks(std::string_view maskList) {
  auto list = std::make_unique<TStringList>();
  size_t start = 0;
  for (;;) {
    const size_t semi = maskList.find(';', start);
    if (semi == std::string_view::npos) {
      // A trailing ';' adds nothing; an empty list still gives one empty mask.
      if (start < maskList.size() || list->Empty()) list->Add(UpperCase(maskList.substr(start)));
      break;
    }
    list->Add(UpperCase(maskList.substr(start, semi - start)));
    start = semi + 1;
  }
  return list;
}

void TWildCardMask::SetMask(std::string_view maskList) {
  auto masks = SplitMasks(maskList);
  Masks.Clear();
  for (const auto& e : *masks)
    Masks.Add(e.str);
}

bool TWildCardMask::Matches(std::string_view name) const {
  const std::string upper = UpperCase(name);
  return std::any_of(Masks.begin(), Masks.end(),
                     [&](const TStringList::Entry& e) { return WildcardMatch(e.str, upper); });
}

} // namespace mox
