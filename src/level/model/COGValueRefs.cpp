// The COG values that refer to level objects (sectors, surfaces and things): their file and
// editor texts, and the look-up of the objects by number.

#include "level/base/Messages.h"
#include "level/base/TextUtils.h"
#include "level/model/Level.h"
#include "level/model/Values.h"

namespace mox {

namespace {

const TJKLevel* GlobalLevel() {
  return Level.get();
}

} // namespace

std::string TCOGValue::AsString() const {
  // A text kept as read is returned unchanged, whatever obj holds.
  if (asRead) return String;
  switch (cogtype) {
  case ctSector:
    return obj ? std::to_string(static_cast<const TJKSector*>(obj)->num) : "-1";
  case ctThing:
    return obj ? std::to_string(static_cast<const TThing*>(obj)->num) : "-1";
  case ctSurface: {
    if (!obj) return "-1";
    const auto* sf = static_cast<const TJKSurface*>(obj);
    const TJKSector* sc = sf->sector;
    if (!sc || !sc->level) return "-1";
    // A surface's file text is the level's global number for its sector number and index within
    // the sector. A surface without a sector or a level gives "-1".
    return std::to_string(sc->level->GetGlobalSFN(sc->num, sf->num));
  }
  default:
    return TValue::AsString();
  }
}

std::string TCOGValue::AsMoxString() const {
  // The editor text names a surface by two numbers, sector then index: sector 4, surface 2 gives
  // "4 2". All other values use the file text.
  if (asRead || cogtype != ctSurface) return AsString();
  if (!obj) return "-1";
  const auto* sf = static_cast<const TJKSurface*>(obj);
  if (!sf->sector) return "-1";
  return std::to_string(sf->sector->num) + " " + std::to_string(sf->num);
}

bool TCOGValue::MoxVal(std::string_view text) {
  if (!IsReference()) return Val(text);
  const TJKLevel* lev = GlobalLevel();
  if (!lev) return false;
  return MoxVal(text, *lev);
}

bool TCOGValue::MoxVal(std::string_view text, const TJKLevel& lev) {
  if (!IsReference()) return Val(text);
  std::string word;
  // pos is where the second word starts; only a surface reads it.
  int pos = GetWordFrom(text, 1, word);
  int32_t n = 0;
  if (word.empty() || !ValInt(word, n)) return false;
  // Any negative number clears the reference and succeeds, without reading a second word.
  if (n < 0) {
    obj = nullptr;
    asRead = false;
    return true;
  }
  if (cogtype == ctSector || cogtype == ctThing) {
    void* found = cogtype == ctSector ? static_cast<void*>(lev.GetSectorN(n))
                                      : static_cast<void*>(lev.GetThingN(n));
    if (!found) return false;
    obj = found;
    asRead = false;
    return true;
  }
  const TJKSector* sc = lev.GetSectorN(n);
  // Each failing path returns before obj or asRead changes, so a failed parse leaves the old
  // reference in place.
  if (!sc) return false;
  GetWordFrom(text, pos, word);
  int32_t s = 0;
  if (word.empty() || !ValInt(word, s)) return false;
  // The index must lie within the sector's own surface list.
  if (s < 0 || s >= sc->surfaces.Count()) return false;
  obj = sc->surfaces.GetItem(s);
  asRead = false;
  return true;
}

void TCOGValue::Resolve() {
  if (!IsReference()) return;
  // A text kept as read names no object the editor knows.
  if (asRead) {
    obj = nullptr;
    return;
  }
  if (const TJKLevel* lev = GlobalLevel()) {
    Resolve(*lev);
  } else {
    obj = nullptr;
    // An Int of -1 means no reference, so it is not warned about.
    if (Int != -1)
      PanMessageFmt(mkWarning, "Cog parameter resolution failed: no %s num: %d",
                    GetCOGTypeName(cogtype), Int);
  }
}

void TCOGValue::Resolve(const TJKLevel& lev) {
  if (asRead) {
    if (IsReference()) obj = nullptr;
    return;
  }
  switch (cogtype) {
  case ctSector:
    obj = lev.GetSectorN(Int);
    break;
  case ctSurface:
    obj = lev.GetSurfaceN(Int);
    break;
  case ctThing:
    obj = lev.GetThingN(Int);
    break;
  default:
    // Types that are not references keep obj as it is and never warn.
    return;
  }
  // A number that names nothing leaves obj null; the warning is the only report.
  if (!obj && Int != -1)
    PanMessageFmt(mkWarning, "Cog parameter resolution failed: no %s num: %d",
                  GetCOGTypeName(cogtype), Int);
}

} // namespace mox
