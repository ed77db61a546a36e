/*
 * TConsistency keeps the findings of the last check as lines of text, each paired with the item it
 * names. Check and CheckResources empty the list, note which level was checked, and let
 * RunLevelChecks or RunResourceChecks fill it through AddError. Because the object watches level
 * clears from construction to destruction, the lines vanish when that level is emptied. Goto looks
 * an item up again in the level passed at call time and hands its current position to one of the
 * installed targets.
 */
#include "windows/consistency/Consistency.h"

#include "level/base/Messages.h"
#include "level/base/TextUtils.h"
#include "level/model/Level.h"

namespace mox {

// With message "The face is not planar" and a Surface item with Num 12 and SubNum 3, the line is
// "The face is not planar; surface 12,3". A None item returns the message alone.
std::string TConsistency::LineText(const std::string& message, const TConsistencyItem& item) {
  switch (item.Kind) {
  case TConsistencyKind::Sector:
    return Format("%s; sector %d", message, item.Num);
  case TConsistencyKind::Surface:
    return Format("%s; surface %d,%d", message, item.Num, item.SubNum);
  case TConsistencyKind::Thing:
    return Format("%s; thing %d", message, item.Num);
  case TConsistencyKind::Cog:
    return Format("%s; Cog %d", message, item.Num);
  case TConsistencyKind::None:
    break;
  }
  return message;
}

// The watch is registered here and removed in the destructor, so the watch list never keeps this
// object after it is gone.
TConsistency::TConsistency() {
  AddLevelClearWatch(this);
}

TConsistency::~TConsistency() {
  RemoveLevelClearWatch(this);
}

// A clear of some other level, or a null one, leaves the lines alone. OnLevelCleared runs after
// the list is empty, so a window refreshing from it shows nothing.
void TConsistency::LevelClearing(TJKLevel* level) {
  if (!level || level != checked_) return;
  checked_ = nullptr;
  lines_.clear();
  if (OnLevelCleared) OnLevelCleared();
}

void TConsistency::AddError(const std::string& message, const TConsistencyItem& item) {
  lines_.push_back({LineText(message, item), item});
}

// The list is cleared first, so a second check replaces the earlier lines instead of adding to
// them.
void TConsistency::Check(const TJKLevel& level) {
  ClearErrors();
  checked_ = &level;
  RunLevelChecks(level, *this);
}

void TConsistency::CheckResources(const TJKLevel& level, const TResourceLookup& lookup) {
  ClearErrors();
  checked_ = &level;
  RunResourceChecks(level, lookup, *this);
}

// A negative i, such as the -1 of a list with no selected row, gives false.
bool TConsistency::HasItem(int i) const {
  return i >= 0 && i < Count() && Line(i).Item.Kind != TConsistencyKind::None;
}

namespace {

void NotFound(const char* text) {
  MsgBox(text, "Error", MB_OK | MB_ICONERROR);
}

// The position of the surface of that identity in the sector, or -1.
int SurfaceIndex(const TJKSector& sector, std::uintptr_t ref) {
  // The stored identity is only compared with the live pointers and is never followed.
  for (int i = 0; i < sector.surfaces.Count(); ++i)
    if (reinterpret_cast<std::uintptr_t>(sector.surfaces[i]) == ref) return i;
  return -1;
}

int CogIndex(const TJKLevel& level, std::uintptr_t ref) {
  for (int i = 0; i < level.Cogs.Count(); ++i)
    if (reinterpret_cast<std::uintptr_t>(level.Cogs[i]) == ref) return i;
  return -1;
}

// A target that is not installed is skipped, so Goto does nothing for it.
template <class F, class... A> void Call(const F& f, A... args) {
  if (f) f(args...);
}

} // namespace

// Sectors and things are found again by ID, and COGs by identity, so an edit made after the check
// that shifts positions still leads to the right index.
void TConsistency::Goto(int i, const TJKLevel& level, const TConsistencyGoto& target) const {
  if (!HasItem(i)) return;
  const TConsistencyItem& item = Line(i).Item;
  switch (item.Kind) {
  case TConsistencyKind::Sector: {
    const int sc = level.GetSectorByID(item.ID);
    if (sc < 0) return NotFound("Sector not found");
    Call(target.GotoSector, sc);
    break;
  }
  case TConsistencyKind::Surface: {
    const int sc = level.GetSectorByID(item.ID);
    // Testing sc < 0 first keeps sectors from being indexed with -1.
    const int sf = sc < 0 ? -1 : SurfaceIndex(*level.sectors[sc], item.Ref);
    if (sf < 0) return NotFound("Surface not found");
    Call(target.GotoSurface, sc, sf);
    break;
  }
  case TConsistencyKind::Thing: {
    const int th = level.GetThingByID(item.ID);
    if (th < 0) return NotFound("Thing not found");
    Call(target.GotoThing, th);
    break;
  }
  case TConsistencyKind::Cog: {
    const int cog = CogIndex(level, item.Ref);
    if (cog < 0) return NotFound("Cog not found");
    Call(target.GotoCog, cog);
    break;
  }
  case TConsistencyKind::None:
    break;
  }
}

} // namespace mox
