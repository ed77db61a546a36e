#pragma once
// File-name masks with '*' and '?' for listings where the platform offers no search (inside a
// container): splitting a mask list ("*.jkl;*.mox") and matching names.

#include "level/base/StringList.h"

#include <memory>
#include <string>
#include <string_view>

namespace mox {

// Matches a name against one mask, case-sensitive (the callers upper-case both sides). '*'
// matches any run, '?' one character (at the end of the name it matches nothing); stars right
// before a '?' do nothing, so '*?' matches as '?' does.
bool WildcardMatch(std::string_view mask, std::string_view name);

// The masks of a mask list cut at each ';', upper-cased; an empty piece between two ';' gives an
// empty mask, a trailing ';' adds nothing, an empty list gives one empty mask.
std::unique_ptr<TStringList> SplitMasks(std::string_view maskList);

class TWildCardMask {
public:
  // Replaces Masks by SplitMasks of the text.
  void SetMask(std::string_view maskList);
  // Upper-cases the name; true when any mask matches.
  bool Matches(std::string_view name) const;

  TStringList Masks;
};

} // namespace mox
