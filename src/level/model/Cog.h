#pragma once
// A COG script placed in the level, with the values of its symbols.

#include "level/base/OwnedList.h"
#include "level/model/ItemSerial.h"
#include "level/model/Values.h"

#include <string>

namespace mox {

class TCOG {
public:
  TCOG() = default;
  TCOG(const TCOG&) = delete;
  TCOG& operator=(const TCOG&) = delete;

  std::string FileName; // the script's file name
  TCOGValues vals;      // its symbol values; owned
  // The COG's identity: every COG takes a serial of its own.
  const TItemSerial Serial = NewItemSerial();
};

inline constexpr const char* kCOGIndexError = "COG Index is out of bounds: %d";

// The placed COG scripts of a level; the list owns them.
class TCOGs : public TOwnedList<TCOG> {
public:
  TCOGs() : TOwnedList(kCOGIndexError) {}
};

} // namespace mox
