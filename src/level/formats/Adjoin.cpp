/*
 * Checks that each adjoined surface of the level is adjoined back by its partner. A self-adjoin is
 * cleared with a warning, while a one-sided adjoin is only reported and left as it is.
 */
#include "level/formats/Adjoin.h"

#include "level/base/Messages.h"
#include "level/base/TextUtils.h"
#include "level/model/Level.h"

namespace mox {

void WarnOneSidedAdjoins(TJKLevel& level) {
  for (int i = 0; i < level.sectors.Count(); ++i) {
    const TJKSector* sec = level.sectors.GetItem(i);
    for (int k = 0; k < sec->surfaces.Count(); ++k) {
      TJKSurface* s = sec->surfaces.GetItem(k);
      if (!s->Adjoin) continue;
      if (s->Adjoin == s) {
        // This is dropped before the partner check, since a self-adjoin would pass it:
        // s->Adjoin->Adjoin is s itself.
        s->Adjoin = nullptr;
        PanMessage(mkWarning,
                   Format("Sector %d, surface %d adjoins itself; the adjoin is dropped", i, k));
      } else if (s->Adjoin->Adjoin != s) {
        const TJKSurface* to = s->Adjoin;
        const int toSector = level.sectors.IndexOf(to->sector);
        PanMessage(mkWarning,
                   Format("Sector %d, surface %d has a one-sided adjoin to sector %d, surface %d",
                          i, k, toSector, to->sector ? to->sector->surfaces.IndexOf(to) : -1));
      }
    }
  }
}

} // namespace mox
