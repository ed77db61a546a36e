#pragma once
// The project writer walks a level sector by sector, through objects that lie wherever the
// memory gave them (after a level was freed, a new one's objects are scattered over the blocks
// it gave back). Waiting for each in turn costs more than writing it, so the walk asks for the
// objects of the sectors it reaches next a few sectors ahead, one link of the chain from sector to
// texture vertices a sector at a time: sector objects four sectors ahead, their lists three,
// the vertices and surfaces those lists name two, the surfaces' corner lists and texture
// vertices one, and the corner lists' items for the sector at hand.

#include "level/model/Sector.h"

#include <cstddef>

namespace mox {

class TSectorPrefetch {
public:
  explicit TSectorPrefetch(const TSectors& sectors) : sectors_(sectors), n_(sectors.Count()) {}

  // The walk comes to sector i.
  void At(int i) const {
    if (i + 4 < n_) Ask(sectors_.GetItem(i + 4), sizeof(TJKSector));
    if (i + 3 < n_) {
      const TJKSector* s = sectors_.GetItem(i + 3);
      Ask(s->vertices.Items().data(), s->vertices.Items().size() * sizeof(void*));
      Ask(s->surfaces.Items().data(), s->surfaces.Items().size() * sizeof(void*));
    }
    if (i + 2 < n_) {
      const TJKSector* s = sectors_.GetItem(i + 2);
      for (const TVertex* v : s->vertices.Items())
        Ask(v, sizeof(TJKVertex));
      for (const TPolygon* p : s->surfaces.Items())
        Ask(p, sizeof(TJKSurface));
    }
    if (i + 1 < n_)
      for (const TJKSurface* surf : sectors_.GetItem(i + 1)->surfaces) {
        Ask(surf->Vertices.get(), sizeof(TVertices));
        Ask(*surf->TXVertices->begin(), surf->TXVertices->Count() * sizeof(TTXVertex));
      }
    for (const TJKSurface* surf : sectors_.GetItem(i)->surfaces)
      Ask(surf->Vertices->Items().data(), surf->Vertices->Items().size() * sizeof(void*));
  }

private:
  // Asks for the cache lines of `size` bytes from p (no more than four of them).
  static void Ask(const void* p, std::size_t size) {
    const char* c = static_cast<const char*>(p);
    for (std::size_t at = 0; at < size && at < 256; at += 64)
      __builtin_prefetch(c + at);
  }

  const TSectors& sectors_;
  int n_;
};

} // namespace mox
