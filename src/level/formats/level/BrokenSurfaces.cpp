#include "level/formats/level/BrokenSurfaces.h"

#include "level/base/Messages.h"
#include "level/base/TextUtils.h"
#include "level/model/Level.h"

#include <algorithm>

namespace mox {

namespace {

// Whether v is one of the sector's vertices: its position number first, the list as a fallback
// for numbers not renumbered yet.
bool OwnsVertex(const TJKSector& sector, const TVertex* v) {
  const int n = v->num;
  if (n >= 0 && n < sector.vertices.Count() && sector.vertices.GetItem(n) == v) return true;
  return sector.vertices.IndexOf(v) >= 0;
}

} // namespace

std::string DroppedSurfaceText(const std::string& owner, int surface, const std::string& reason) {
  return Format("%s surface %d %s: the surface was dropped", owner, surface, reason);
}

void DropBrokenSurfaces(TBrokenSurfaces& broken, TJKLevel* level) {
  if (broken.empty()) return;
  std::vector<const TJKSurface*> gone;
  gone.reserve(broken.size());
  for (const TBrokenSurface& b : broken)
    gone.push_back(b.Surface);
  std::sort(gone.begin(), gone.end());
  const auto isGone = [&gone](const TJKSurface* s) {
    return std::binary_search(gone.begin(), gone.end(), s);
  };
  // No surface may keep pointing at one that goes, whether or not the link is returned.
  if (level)
    for (TJKSector* sec : level->sectors)
      for (TJKSurface* s : sec->surfaces)
        if (s->Adjoin && isGone(s->Adjoin)) s->Adjoin = nullptr;
  for (TBrokenSurface& b : broken) {
    TJKSurface* s = b.Surface;
    if (s->Adjoin && s->Adjoin->Adjoin == s) s->Adjoin->Adjoin = nullptr;
    s->Adjoin = nullptr;
    if (s->sector) s->sector->surfaces.Remove(s);
    PanMessage(mkWarning, b.Message);
  }
  broken.clear();
}

std::string SurfaceFault(const TJKSector& sector, const TJKSurface& surface) {
  const int n = surface.VertexCount();
  if (n < 3) return Format("has only %d corners", n);
  for (int i = 0; i < n; ++i)
    if (!OwnsVertex(sector, surface.Vertices->GetItem(i)))
      return Format("has corner %d on a vertex that is not one of its sector's", i);
  return {};
}

} // namespace mox
