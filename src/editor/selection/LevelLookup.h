#pragma once
// Safe look-ups of the global level by position: counts are 0 and items are none when there is
// no level or the position is outside it, so stale selection entries never raise.

#include "level/model/Level.h"
#include "level/model/Light.h"
#include "level/model/Sector.h"
#include "level/model/Surface.h"
#include "level/model/Thing.h"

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
