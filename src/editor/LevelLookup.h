#pragma once
// Safe look-ups of the global level by position: counts are 0 and items are none when there is
// no level or the position is outside it, so stale selection entries never raise.

#include "level/Level.h"
#include "level/Light.h"
#include "level/Sector.h"
#include "level/Surface.h"
#include "level/Thing.h"

namespace mox {

inline int SectorCount() {
  return Level ? Level->sectors.Count() : 0;
}
inline int ThingCount() {
  return Level ? Level->Things.Count() : 0;
}
inline int LightCount() {
  return Level ? Level->Lights.Count() : 0;
}

inline TJKSector* SectorAt(int sc) {
  return sc >= 0 && sc < SectorCount() ? Level->sectors.GetItem(sc) : nullptr;
}
inline TJKSurface* SurfaceAt(int sc, int sf) {
  TJKSector* s = SectorAt(sc);
  return s && sf >= 0 && sf < s->surfaces.Count() ? s->surfaces.GetItem(sf) : nullptr;
}
inline TJKVertex* VertexAt(int sc, int vx) {
  TJKSector* s = SectorAt(sc);
  return s && vx >= 0 && vx < s->vertices.Count() ? s->vertices.GetItem(vx) : nullptr;
}
inline TThing* ThingAt(int th) {
  return th >= 0 && th < ThingCount() ? Level->Things.GetItem(th) : nullptr;
}

} // namespace mox
