#include "level/formats/level/Adjoin.h"

#include "level/base/Messages.h"
#include "level/base/TextUtils.h"
#include "level/model/Level.h"

namespace mox {

namespace {

// Drops the adjoin of s to itself, or warns of a one-sided one; i and k are the numbers of s's
// sector and of s in it.
void CheckAdjoin(const TJKLevel& level, TJKSurface* s, int i, int k) {
  if (s->Adjoin == s) {
    s->Adjoin = nullptr;
    PanMessage(mkWarning,
               Format("Sector %d, surface %d adjoins itself; the adjoin is dropped", i, k));
  } else if (s->Adjoin->Adjoin != s) {
    const TJKSurface* to = s->Adjoin;
    const int toSector = level.sectors.IndexOf(to->sector);
    PanMessage(mkWarning,
               Format("Sector %d, surface %d has a one-sided adjoin to sector %d, surface %d", i, k,
                      toSector, to->sector ? to->sector->surfaces.IndexOf(to) : -1));
  }
}

} // namespace

void WarnOneSidedAdjoins(TJKLevel& level) {
  for (int i = 0; i < level.sectors.Count(); ++i) {
    const TJKSector* sec = level.sectors.GetItem(i);
    for (int k = 0; k < sec->surfaces.Count(); ++k)
      if (TJKSurface* s = sec->surfaces.GetItem(k); s->Adjoin) CheckAdjoin(level, s, i, k);
  }
}

void WarnOneSidedAdjoins(TJKLevel& level, std::span<TJKSurface* const> surfaces) {
  for (TJKSurface* s : surfaces)
    if (s->Adjoin) CheckAdjoin(level, s, s->sector->num, s->num);
}

} // namespace mox
