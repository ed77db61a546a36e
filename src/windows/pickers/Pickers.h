#pragma once
// The call API of the pickers: the flag editor, the surface mode picker and the resource picker
// as the item editor, the find dialogs, the main window and the automation service open them.
// The Qt dialogs implement it (TPickerDialogs) and are installed at start-up; until then, and
// in tests that install a fake, every call answers "cancelled" with the value it was given.

#include "level/model/ValueRanges.h"

#include <cstdint>
#include <string>

namespace mox {

// The kinds of flag word the flag editor names bit by bit.
enum class TFlagKind { Sector, Surface, Adjoin, Thing, Face, Light };

// The kinds of name the resource picker offers, one per entry point.
enum class TResKind {
  Template, // every template of the template library
  Thing,    // the templates whose names begin with neither "+" nor "_"
  Model3DO,
  CMP,
  Wav,
  MAT,
  COG,
  AI,
  KEY,
  SND,
  PUP,
  SPR,
  PAR,
  PER,
  Cutscene,
  Layer
};

// The outcome of a pick: Value is what the dialog returns (the new value on OK; on Cancel the
// value given, or for a mode the mode limited to the picker's range), Accepted whether the user
// ended it with OK.
template <class T> struct TPicked {
  T Value{};
  bool Accepted = false;
};

class IPickers {
public:
  virtual ~IPickers() = default;
  // The flag editor on a flag word of that kind.
  virtual TPicked<int32_t> EditFlags(TFlagKind kind, int32_t flags) = 0;
  // The mode picker on a surface's geometry, lighting or texturing mode.
  virtual TPicked<int> PickMode(TSurfaceMode kind, int mode) = 0;
  // The resource picker for a name of that kind, starting from the current name.
  virtual TPicked<std::string> PickResource(TResKind kind, const std::string& current) = 0;
  // A value of COG type cogType among the level's placed COGs. On OK with a value named:
  // cogIndex := the COG's position, valueIndex := the value's position among all of that COG's
  // values, and true when both are 0 or above. Cancelled: false, the indices left as they were.
  // A cogIndex other than -1 preselects that COG and the listed value at valueIndex.
  virtual bool PickCOGValue(int& cogIndex, int& valueIndex, int cogType) = 0;
  // The next resource pick offers a colormap choice preset to name (for material previews).
  virtual void SetCMP(const std::string& name) = 0;
};

// The installed pickers (not owned); none restores the one that cancels every call.
void SetPickers(IPickers* pickers);
IPickers& Pickers();

} // namespace mox
