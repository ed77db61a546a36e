#include "level/model/Sector.h"

#include "level/model/Level.h"

#include "level/base/MathUtils.h"

namespace mox {

TJKSector::TJKSector(TJKLevel* owner) : level(owner) {
  surfaces.VXList = &vertices;
}

TJKSector::~TJKSector() {
  // Links between this sector's own surfaces go first, so that no surface being freed looks at
  // one already freed; the surfaces then unlink their mirrors in other sectors.
  if (!level || !level->FreeingAll)
    for (TJKSurface* s : surfaces)
      if (s->Adjoin && surfaces.IndexOf(s->Adjoin) >= 0) s->Adjoin = nullptr;
  // Surfaces refer to the vertices, so they go before them.
  surfaces.Clear();
  vertices.Clear();
}

TJKVertex* TJKSector::NewVertex() {
  auto v = std::make_unique<TJKVertex>();
  v->Sector = this;
  return vertices.Add(std::move(v));
}

std::unique_ptr<TJKSurface> TJKSector::NewSurface() {
  return std::make_unique<TJKSurface>(this);
}

void TJKSector::Renumber() {
  for (int i = 0; i < vertices.Count(); ++i)
    vertices.GetItem(i)->num = i;
  for (int i = 0; i < surfaces.Count(); ++i)
    surfaces.GetItem(i)->num = i;
}

int TJKSector::FindVX(double x, double y, double z) const {
  for (int i = 0; i < vertices.Count(); ++i) {
    const TJKVertex* v = vertices.GetItem(i);
    if (IsClose(v->x, x) && IsClose(v->y, y) && IsClose(v->z, z)) return i;
  }
  return -1;
}

TJKVertex* TJKSector::AddVertex(double x, double y, double z) {
  const int i = FindVX(x, y, z);
  if (i >= 0) return vertices.GetItem(i);
  TJKVertex* v = NewVertex();
  v->x = x;
  v->y = y;
  v->z = z;
  return v;
}

void TJKSector::Assign(const TJKSector& src) {
  Flags = src.Flags;
  Ambient = src.Ambient;
  ExtraLight = src.ExtraLight;
  ColorMap = src.ColorMap;
  Tint = src.Tint;
  Sound = src.Sound;
  Volume = src.Volume;
  Layer = src.Layer;
}

} // namespace mox
