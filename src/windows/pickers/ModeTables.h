#pragma once
// The surface modes the mode picker offers: each picker's caption and item texts, and how a
// given mode is brought into the picker's range.

#include "windows/pickers/Pickers.h"

#include <span>
#include <string>

namespace mox {

struct TModeTable {
  const char* Caption;
  // The item texts, index 0 first; the last items repeat the one before them, as the game's
  // higher modes draw like it.
  std::span<const char* const> Items;
};

const TModeTable& ModeTable(TSurfaceMode kind);

// The mode limited to the index of the picker's last item; a negative mode stays as it is (and
// selects no item).
int LimitMode(TSurfaceMode kind, int mode);

} // namespace mox
