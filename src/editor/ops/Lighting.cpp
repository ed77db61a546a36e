#include "editor/ops/Lighting.h"

#include "level/base/MathUtils.h"
#include "level/base/Progress.h"
#include "level/model/Level.h"
#include "level/model/LevelHooks.h"

#include <cmath>
#include <vector>

namespace mox {

bool PointInBox(const TVector& p, const TVector& a, const TVector& b) {
  const auto within = [](double v, double e1, double e2) {
    return (e1 < e2 ? e1 : e2) <= v && v <= (e1 > e2 ? e1 : e2);
  };
  return within(p.x, a.x, b.x) && within(p.y, a.y, b.y) && within(p.z, a.z, b.z);
}

bool BoxesOverlap(const TSectorBox& a, const TSectorBox& b) {
  return a.x2 >= b.x1 && a.x1 <= b.x2 && a.y2 >= b.y1 && a.y1 <= b.y2 && a.z2 >= b.z1 &&
         a.z1 <= b.z2;
}

namespace {

constexpr double kBoxStart = 999999999.0;

TSectorBox EmptyBox() {
  TSectorBox box;
  box.x1 = box.y1 = box.z1 = kBoxStart;
  box.x2 = box.y2 = box.z2 = -kBoxStart;
  return box;
}

TSectorBox PointBox(const TVector& p) {
  return TSectorBox{p.x, p.y, p.z, p.x, p.y, p.z};
}

void Widen(TSectorBox& box, const TSectorBox& part) {
  box.x1 = MinD(box.x1, part.x1);
  box.y1 = MinD(box.y1, part.y1);
  box.z1 = MinD(box.z1, part.z1);
  box.x2 = MaxD(box.x2, part.x2);
  box.y2 = MaxD(box.y2, part.y2);
  box.z2 = MaxD(box.z2, part.z2);
}

} // namespace

TSectorBox BoxFromSegment(const TVector& a, const TVector& b) {
  TSectorBox box = PointBox(a);
  Widen(box, PointBox(b));
  return box;
}

TSectorBox SurfaceBox(const TJKSurface& surface) {
  TSectorBox box = EmptyBox();
  for (const TVertex* v : *surface.Vertices)
    Widen(box, PointBox(v->AsVector()));
  return box;
}

bool IsPointInsidePolygon(const TJKSurface& surface, const TVector& p) {
  const int n = surface.VertexCount();
  for (int i = 0; i < n; ++i) {
    const TVector a = surface.Vertices->GetItem(i)->AsVector();
    const TVector b = surface.Vertices->GetItem(NextIdx(i, n))->AsVector();
    const TVector edgeNormal =
        CrossProduct(surface.normal, TVector{b.x - a.x, b.y - a.y, b.z - a.z});
    if (DotProduct(edgeNormal, TVector{p.x - a.x, p.y - a.y, p.z - a.z}) < -0.0001) return false;
  }
  return true;
}

namespace {

// A light lights a surface only when it lies more than this in front of the surface's plane.
constexpr double kFacing = 0.001;
// A shadow's crossing point within 0.01 of the light or of the corner does not count.
constexpr double kNearSquared = 0.0001;
// Light flag bit 0: the light casts no shadows.
constexpr int kNoShadows = 0x1;

double DistanceSquared(const TVector& a, const TVector& b) {
  const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return dx * dx + dy * dy + dz * dz;
}

// The box a light reaches: every corner it lights and every segment of its shadow test lie in it.
TSectorBox ReachBox(const TMoxLight& light) {
  TSectorBox box;
  box.x1 = light.X - light.Range;
  box.y1 = light.Y - light.Range;
  box.z1 = light.Z - light.Range;
  box.x2 = light.X + light.Range;
  box.y2 = light.Y + light.Range;
  box.z2 = light.Z + light.Range;
  return box;
}

// One calculation: the surfaces' boxes and plane values by their running number (the surface's
// mark), each sector's box around its surfaces' boxes, and for each light the sectors its reach
// box meets. A surface can only block a segment that its box overlaps, and it lies in its
// sector's box, so the sectors outside a light's reach are never asked.
class TLightingRun {
public:
  explicit TLightingRun(TJKLevel& level) : level_(level) {
    const int nSectors = level.sectors.Count();
    sectorBoxes_.assign(static_cast<size_t>(nSectors), EmptyBox());
    int mark = 0;
    for (int sc = 0; sc < nSectors; ++sc) {
      for (TJKSurface* s : level.sectors[sc]->surfaces) {
        s->mark = mark++;
        surfaces_.push_back({SurfaceBox(*s), s->CalcD()});
        Widen(sectorBoxes_[static_cast<size_t>(sc)], surfaces_.back().Box);
      }
    }
    reach_.resize(static_cast<size_t>(level.Lights.Count()));
    for (int li = 0; li < level.Lights.Count(); ++li) {
      TMoxLight& light = *level.Lights[li];
      light.sectorNum = FindSectorAt(&level, light.X, light.Y, light.Z);
      const TSectorBox box = ReachBox(light);
      for (int sc = 0; sc < nSectors; ++sc)
        if (BoxesOverlap(sectorBoxes_[static_cast<size_t>(sc)], box))
          reach_[static_cast<size_t>(li)].push_back(sc);
    }
  }

  // Lights every corner of sector k.
  void LightSector(int k) {
    const TJKSector& sector = *level_.sectors[k];
    for (int li = 0; li < level_.Lights.Count(); ++li) {
      const TMoxLight& light = *level_.Lights[li];
      // A light that reaches no point of the sector's box lights none of its corners.
      if (!BoxesOverlap(sectorBoxes_[static_cast<size_t>(k)], ReachBox(light))) continue;
      const TVector L{light.X, light.Y, light.Z};
      const bool shadows = light.sectorNum != k && (light.Flags & kNoShadows) == 0;
      for (TJKSurface* s : sector.surfaces) {
        if (s->VertexCount() == 0) continue;
        const TVector c = s->Vertices->GetItem(0)->AsVector();
        if (DotProduct(s->normal, TVector{L.x - c.x, L.y - c.y, L.z - c.z}) < kFacing) continue;
        for (int i = 0; i < s->VertexCount(); ++i) {
          const TVector v = s->Vertices->GetItem(i)->AsVector();
          const double dist = std::sqrt(DistanceSquared(L, v));
          if (!(dist < light.Range)) continue;
          if (shadows && Blocked(li, L, v, k, s)) continue;
          const double f =
              (light.Range - dist) / light.Range * ((light.Range - dist) / light.Range);
          TTXVertex* tv = s->TXVertices->GetItem(i);
          const double colour = f * light.RGBIntensity;
          tv->Intensity = static_cast<float>(tv->Intensity + f * light.Intensity);
          tv->R = static_cast<float>(tv->R + colour * light.R);
          tv->G = static_cast<float>(tv->G + colour * light.G);
          tv->B = static_cast<float>(tv->B + colour * light.B);
        }
      }
    }
  }

private:
  struct TSurfaceCache {
    TSectorBox Box;
    double D;
  };

  // Whether a solid surface lies between light li at L and the corner v of surface lit in
  // sector k: the light's own sector is asked first, then sector k, then the others.
  bool Blocked(int li, const TVector& L, const TVector& v, int k, const TJKSurface* lit) const {
    const TSectorBox segment = BoxFromSegment(L, v);
    const int own = level_.Lights[li]->sectorNum;
    if (own >= 0 && SectorBlocks(own, L, v, segment, lit)) return true;
    if (own != k && SectorBlocks(k, L, v, segment, lit)) return true;
    for (int sc : reach_[static_cast<size_t>(li)])
      if (sc != own && sc != k && SectorBlocks(sc, L, v, segment, lit)) return true;
    return false;
  }

  bool SectorBlocks(int sc, const TVector& L, const TVector& v, const TSectorBox& segment,
                    const TJKSurface* lit) const {
    if (!BoxesOverlap(sectorBoxes_[static_cast<size_t>(sc)], segment)) return false;
    for (const TJKSurface* t : level_.sectors[sc]->surfaces)
      if (SurfaceBlocks(*t, L, v, segment, lit)) return true;
    return false;
  }

  bool SurfaceBlocks(const TJKSurface& t, const TVector& L, const TVector& v,
                     const TSectorBox& segment, const TJKSurface* lit) const {
    // Portals never block, and a surface never shadows itself.
    if (&t == lit || t.Adjoin) return false;
    const TSurfaceCache& cache = surfaces_[static_cast<size_t>(t.mark)];
    if (!BoxesOverlap(cache.Box, segment)) return false;
    TVector x;
    if (!LinePlaneIntersect(t.normal, cache.D, L, v, x)) return false;
    if (!PointInBox(x, L, v)) return false;
    if (DistanceSquared(x, v) < kNearSquared || DistanceSquared(x, L) < kNearSquared) return false;
    return IsPointInsidePolygon(t, x);
  }

  TJKLevel& level_;
  std::vector<TSurfaceCache> surfaces_;
  std::vector<TSectorBox> sectorBoxes_;
  std::vector<std::vector<int>> reach_; // by light: the sectors its reach box meets
};

// The progress window goes when the calculation ends, also when it ends by an error.
struct TProgressScope {
  TProgressScope(const std::string& text, int steps) {
    Progress.SetMsg(text);
    Progress.Reset(steps);
  }
  ~TProgressScope() { Progress.Hide(); }
  TProgressScope(const TProgressScope&) = delete;
  TProgressScope& operator=(const TProgressScope&) = delete;
};

// The mean of the corners' light, clamped at 0 first, against the mean of the surfaces' extra
// light; a mean over nothing counts as 0.
void SetAmbient(TJKSector& sector) {
  double intensity = 0.0;
  double extra = 0.0;
  int corners = 0;
  for (TJKSurface* s : sector.surfaces) {
    for (TTXVertex* tv : *s->TXVertices) {
      if (tv->Intensity < 0) tv->Intensity = 0;
      intensity += tv->Intensity;
      ++corners;
    }
    extra += s->ExtraLight;
  }
  const double meanIntensity = corners > 0 ? intensity / corners : 0.0;
  const int nSurfaces = sector.surfaces.Count();
  const double meanExtra = nSurfaces > 0 ? extra / nSurfaces : 0.0;
  sector.Ambient = meanIntensity > meanExtra ? meanIntensity : meanExtra;
}

} // namespace

void CalculateLights(TJKLevel& level, bool visibleOnly) {
  std::vector<char> takesPart;
  takesPart.reserve(static_cast<size_t>(level.sectors.Count()));
  for (const TJKSector* sector : level.sectors)
    takesPart.push_back(!visibleOnly || hooks::IsLayerVisible(sector->Layer));

  for (int sc = 0; sc < level.sectors.Count(); ++sc) {
    if (!takesPart[static_cast<size_t>(sc)]) continue;
    for (TJKSurface* s : level.sectors[sc]->surfaces)
      for (TTXVertex* tv : *s->TXVertices)
        tv->Intensity = tv->R = tv->G = tv->B = 0.0f;
  }

  TLightingRun run(level);
  TProgressScope progress("Calculating lights", level.sectors.Count());
  for (int sc = 0; sc < level.sectors.Count(); ++sc) {
    if (!takesPart[static_cast<size_t>(sc)]) continue;
    run.LightSector(sc);
    Progress.Step();
  }
  for (int sc = 0; sc < level.sectors.Count(); ++sc)
    if (takesPart[static_cast<size_t>(sc)]) SetAmbient(*level.sectors[sc]);
}

} // namespace mox
