#include "level/model/Surface.h"

#include "level/model/JKVertex.h"
#include "level/model/Level.h"
#include "level/model/Sector.h"

#include <utility>

namespace mox {

TJKSurface::TJKSurface(TJKSector* owner) : sector(owner) {}

namespace {

void UnlinkFrom(const TSurfaces& surfaces, const TJKSurface* gone) {
  for (TJKSurface* s : surfaces)
    if (s->Adjoin == gone) s->Adjoin = nullptr;
}

} // namespace

TJKSurface::~TJKSurface() {
  if (sector && sector->level && sector->level->FreeingAll) return;
  if (Adjoin && Adjoin != this && Adjoin->Adjoin == this) Adjoin->Adjoin = nullptr;
  // A one-sided adjoin from any other surface of the level must not dangle either. A list that
  // frees its items takes them out first, so the surfaces and sectors being freed with this one
  // are no longer listed here.
  if (!sector) return;
  UnlinkFrom(sector->surfaces, this);
  if (sector->level)
    for (const TJKSector* other : sector->level->sectors)
      if (other != sector) UnlinkFrom(other->surfaces, this);
}

std::unique_ptr<TVertices> TJKSurface::SetVXs(std::unique_ptr<TVertices> list) {
  // A surface always has a corner list, so a missing one becomes an empty list.
  if (!list) list = std::make_unique<TVertices>();
  std::swap(Vertices, list);
  return list;
}

void TJKSurface::Assign(const TJKSurface& src) {
  if (src.AdjoinFlags != 0) AdjoinFlags = src.AdjoinFlags;
  if (src.SurfFlags != 0) SurfFlags = src.SurfFlags;
  if (src.FaceFlags != 0) FaceFlags = src.FaceFlags;
  if (src.Geo != 0) Geo = src.Geo;
  if (!src.Material.empty()) Material = src.Material;
  Light = src.Light;
  Tex = src.Tex;
  ExtraLight = src.ExtraLight;
  UScale = src.UScale;
  VScale = src.VScale;
}

void TJKSurface::CheckIfFloor() {
  constexpr double kCos45 = 0.70710678118654752440;
  const double z = normal.z;
  if (z > kCos45 && z <= 1.0)
    SurfFlags |= 1;
  else
    SurfFlags &= ~1;
}

TJKVertex* TJKSurface::GetVertex(int i) const {
  return static_cast<TJKVertex*>(Vertices->GetItem(i));
}

} // namespace mox
