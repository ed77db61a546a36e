#include "level/base/WildcardMask.h"

#include <algorithm>

namespace mox {

// '*' matches any run of characters, trying longer runs when the rest of the mask fails (so
// '*.MAT' also matches 'X.MAT.MAT'); a '*' directly followed by '?' does nothing, so '*?' is
// '?' (and so does a run of stars before a '?'). '?' matches one character, or nothing once the
// name is used up. Only the last '*' needs to be retried: a later one covers every longer run of an
// earlier.
bool WildcardMatch(std::string_view mask, std::string_view name) {
  size_t m = 0, n = 0;
  size_t starMask = std::string_view::npos, starName = 0;
  for (;;) {
    if (m < mask.size()) {
      const char c = mask[m];
      if (c == '*') {
        size_t after = m + 1;
        while (after < mask.size() && mask[after] == '*')
          ++after;
        if (after < mask.size() && mask[after] == '?') {
          m = after;
          continue;
        }
      }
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
