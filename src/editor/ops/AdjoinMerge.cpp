#include "editor/ops/AdjoinMerge.h"

#include "editor/ops/Delete.h"
#include "editor/undo/Undo.h"
#include "level/base/Messages.h"
#include "level/geometry/SectorBuild.h"
#include "level/geometry/SectorQueries.h"
#include "level/geometry/TextureMapping.h"
#include "level/model/Level.h"
#include "level/model/LevelHooks.h"

#include <algorithm>
#include <string>
#include <vector>

namespace mox {

namespace {

TVector Minus(const TVector& a, const TVector& b) {
  return TVector{a.x - b.x, a.y - b.y, a.z - b.z};
}

// The corners of a surface that are not on a straight edge and do not lie on their predecessor.
std::vector<TVector> CornersOf(const TJKSurface* s) {
  std::vector<TVector> corners;
  const int n = s->VertexCount();
  for (int i = 0; i < n; ++i) {
    const TVector c = s->GetVertex(i)->AsVector();
    TVector d1 = Minus(c, s->GetVertex(PrevIdx(i, n))->AsVector());
    if (!Normalize(d1)) continue;
    TVector d2 = Minus(s->GetVertex(NextIdx(i, n))->AsVector(), c);
    Normalize(d2);
    if (IsCloseVector(d1, d2)) continue;
    corners.push_back(c);
  }
  return corners;
}

// The box around a surface's corners.
struct TBounds {
  TVector lo, hi;
};

TBounds BoundsOf(const TJKSurface* s) {
  TBounds b{s->GetVertex(0)->AsVector(), s->GetVertex(0)->AsVector()};
  for (int i = 1; i < s->VertexCount(); ++i) {
    const TVector c = s->GetVertex(i)->AsVector();
    b.lo = TVector{std::min(b.lo.x, c.x), std::min(b.lo.y, c.y), std::min(b.lo.z, c.z)};
    b.hi = TVector{std::max(b.hi.x, c.x), std::max(b.hi.y, c.y), std::max(b.hi.z, c.z)};
  }
  return b;
}

// Whether two boxes meet, within the tolerance of the corner comparison. The corners that a
// match compares lie in both surfaces' boxes, so the boxes of two matching surfaces always meet.
bool BoundsMeet(const TBounds& a, const TBounds& b) {
  constexpr double e = 1e-4;
  return a.lo.x <= b.hi.x + e && b.lo.x <= a.hi.x + e && a.lo.y <= b.hi.y + e &&
         b.lo.y <= a.hi.y + e && a.lo.z <= b.hi.z + e && b.lo.z <= a.hi.z + e;
}

// The first surface among the sectors from position first on that matches s and has no adjoin.
// The boxes sort out the surfaces that cannot match before the full comparison.
TJKSurface* FindMatchFrom(TJKSurface* s, int first) {
  TJKLevel* level = s->sector->level;
  if (!level || s->VertexCount() == 0) return nullptr;
  const TBounds bs = BoundsOf(s);
  for (int i = std::max(first, 0); i < level->sectors.Count(); ++i)
    for (TJKSurface* t : level->sectors.GetItem(i)->surfaces)
      if (t != s && !t->Adjoin && t->VertexCount() > 0 && BoundsMeet(bs, BoundsOf(t)) &&
          SurfacesMatch(s, t))
        return t;
  return nullptr;
}

void RemoveSurface(TJKSurface* s) {
  s->sector->surfaces.Remove(s);
}

bool UsedBySurface(const TJKSector* sector, const TVertex* v) {
  for (const TJKSurface* s : sector->surfaces)
    if (s->Vertices->IndexOf(v) >= 0) return true;
  return false;
}

// One corner of a merged outline: its vertex and the texture vertex it keeps.
struct TMergedCorner {
  TJKVertex* v;
  const TTXVertex* tx;
};

// The outline of b merged into a along their shared edge: b's far side inserted between the
// ends of the edge, then spikes (whose vertices go to `spikes`) and repeated corners removed
// until nothing changes. The result is the Error text of a refusal, or empty when the merged
// surface keeps the rules the consistency checker tests (at most 24 corners, flat, convex, and
// facing into the sector as a does: a wrong turn makes the normal of the first corners point
// out). Nothing changes.
std::string MergedOutline(const TJKSurface* a, const TJKSurface* b, int ia, int ib,
                          std::vector<TMergedCorner>& out, std::vector<TJKVertex*>& spikes) {
  if ((a->Adjoin != nullptr) != (b->Adjoin != nullptr))
    return "Can't merge - one surface is adjoined, the other isn't";
  int unshared = 0;
  for (int i = 0; i < a->VertexCount(); ++i)
    if (b->Vertices->IndexOf(a->GetVertex(i)) < 0) ++unshared;
  for (int i = 0; i < b->VertexCount(); ++i)
    if (a->Vertices->IndexOf(b->GetVertex(i)) < 0) ++unshared;
  if (unshared > kMaxSurfaceVertices - 2)
    return "Can't merge surfaces - resulting surface is >24 vertices";

  out.clear();
  for (int i = 0; i < a->VertexCount(); ++i)
    out.push_back({a->GetVertex(i), a->TXVertices->GetItem(i)});
  const auto at = static_cast<std::ptrdiff_t>(a->NextVx(ia));
  for (int j = b->PrevVx(ib); j != b->NextVx(ib); j = b->PrevVx(j))
    out.insert(out.begin() + at, {b->GetVertex(j), b->TXVertices->GetItem(j)});
  for (bool changed = true; changed;) {
    changed = false;
    for (int i = static_cast<int>(out.size()) - 1; i >= 0 && !out.empty(); --i) {
      const int n = static_cast<int>(out.size());
      if (out[static_cast<size_t>(PrevIdx(i, n))].v != out[static_cast<size_t>(NextIdx(i, n))].v)
        continue;
      spikes.push_back(out[static_cast<size_t>(i)].v);
      out.erase(out.begin() + i);
      changed = true;
    }
    for (int i = static_cast<int>(out.size()) - 1; i >= 0 && !out.empty(); --i) {
      const int n = static_cast<int>(out.size());
      if (out[static_cast<size_t>(i)].v != out[static_cast<size_t>(NextIdx(i, n))].v) continue;
      out.erase(out.begin() + i);
      changed = true;
    }
  }
  if (out.size() < 3) return "Can't merge surfaces - resulting surface has less than 3 vertices";
  std::vector<TVector> corners;
  for (const TMergedCorner& c : out)
    corners.push_back(c.v->AsVector());
  TVector normal;
  CalcPolygonNormal(corners.data(), static_cast<int>(corners.size()), normal);
  if (!IsPolygonPlanar(corners, normal))
    return "Can't merge surfaces - resulting surface is not planar";
  if (!IsPolygonConvex(corners, normal) || !(DotProduct(normal, a->normal) > 0))
    return "Can't merge surfaces - resulting surface is not convex";
  return {};
}

TJKSurface* MergeSurfacesImpl(TJKSurface* a, TJKSurface* b, int ia, int ib, bool withPartners) {
  TJKSector* sector = a->sector;
  // Worked out before anything changes, so a refused merge leaves the level untouched.
  std::vector<TMergedCorner> out;
  std::vector<TJKVertex*> spikes;
  if (const std::string refusal = MergedOutline(a, b, ia, ib, out, spikes); !refusal.empty()) {
    PanMessage(mkError, refusal);
    return nullptr;
  }

  hooks::SaveUndoForSector(sector, ucChanged, uwAll);
  // a's texture stays where it was: the corners taken from b are mapped by a's frame.
  const TTexFrame frame = SaveTexFrame(a, 0);
  std::vector<TTXVertex> txs;
  for (const TMergedCorner& c : out)
    txs.push_back(*c.tx);
  while (a->VertexCount() > 0)
    a->DeleteVertex(a->VertexCount() - 1);
  for (size_t i = 0; i < out.size(); ++i) {
    a->AddVertex(out[i].v);
    a->TXVertices->GetItem(static_cast<int>(i))->Assign(txs[i]);
  }
  // The texture is put back whole; the merged surface needs only its new normal.
  RestoreTexFrame(a, frame);
  a->ReCalc();

  TJKSurface* a2 = a->Adjoin;
  TJKSurface* b2 = b->Adjoin;
  if (withPartners && a2 && b2) {
    hooks::SaveUndoForSector(a2->sector, ucChanged, uwAll);
    hooks::SaveUndoForSector(b2->sector, ucChanged, uwAll);
    SetUnadjoinedDefaults(a);
    SetUnadjoinedDefaults(b);
    bool relinked = false;
    int ja = 0, jb = 0;
    if (a2->sector == b2->sector && FindCommonEdge(a2, b2, ja, jb)) {
      SetUnadjoinedDefaults(a2);
      SetUnadjoinedDefaults(b2);
      MergeSurfacesImpl(a2, b2, ja, jb, false);
      if (SurfacesMatch(a, a2)) {
        LinkAdjoin(a, a2);
        hooks::SectorChanged(a2->sector);
        relinked = true;
      }
    }
    if (!relinked) {
      // No partner pair to link again: neither side keeps a link to a mismatched surface.
      a->Adjoin = nullptr;
      a2->Adjoin = nullptr;
      SetUnadjoinedDefaults(a2);
      hooks::SectorChanged(a2->sector);
    }
  }

  if (sector->level) ClearSurfaceRefs(*sector->level, b);
  RemoveSurface(b);
  // The vertices of removed spikes go only now that no surface (b included) can draw them.
  for (TJKVertex* v : spikes)
    if (sector->vertices.IndexOf(v) >= 0 && !UsedBySurface(sector, v)) sector->vertices.Remove(v);
  sector->Renumber();
  hooks::SectorChanged(sector);
  return a;
}

} // namespace

bool SurfacesMatch(const TJKSurface* a, const TJKSurface* b) {
  if (!a || !b) return false;
  const std::vector<TVector> ca = CornersOf(a);
  const std::vector<TVector> cb = CornersOf(b);
  const int n = static_cast<int>(ca.size());
  if (n == 0 || static_cast<int>(cb.size()) != n) return false;
  int j = -1;
  for (int k = 0; k < n; ++k)
    if (IsCloseVector(cb[static_cast<size_t>(k)], ca[0])) {
      j = k;
      break;
    }
  if (j < 0) return false;
  for (int i = 1; i < n; ++i) {
    j = PrevIdx(j, n);
    if (!IsCloseVector(ca[static_cast<size_t>(i)], cb[static_cast<size_t>(j)])) return false;
  }
  return true;
}

bool AdjoinSurface(TJKSurface* s) {
  if (s->Adjoin) return false;
  TJKSurface* t = FindMatchFrom(s, 0);
  if (!t) return false;
  hooks::SaveUndoForSector(s->sector, ucChanged, uwValues);
  hooks::SaveUndoForSector(t->sector, ucChanged, uwValues);
  LinkAdjoin(s, t);
  hooks::SectorChanged(s->sector);
  hooks::SectorChanged(t->sector);
  return true;
}

bool AdjoinSurfaceFrom(TJKSurface* s, int first) {
  if (s->Adjoin) return false;
  TJKSurface* t = FindMatchFrom(s, first);
  if (!t) return false;
  LinkAdjoin(s, t);
  return true;
}

bool UnadjoinSurface(TJKSurface* s) {
  TJKSurface* t = s->Adjoin;
  if (!t) return false;
  if (t->Adjoin != s) {
    hooks::SaveUndoForSector(s->sector, ucChanged, uwValues);
    PanMessage(mkWarning, SPrintF("Incorrect reverse adjoin SC %d SF %d", s->sector->num,
                                  s->sector->surfaces.IndexOf(s)));
    SetUnadjoinedDefaults(s);
    s->Adjoin = nullptr;
    hooks::SectorChanged(s->sector);
    return true;
  }
  hooks::SaveUndoForSector(s->sector, ucChanged, uwValues);
  hooks::SaveUndoForSector(t->sector, ucChanged, uwValues);
  SetUnadjoinedDefaults(s);
  SetUnadjoinedDefaults(t);
  t->Adjoin = nullptr;
  s->Adjoin = nullptr;
  hooks::SectorChanged(t->sector);
  hooks::SectorChanged(s->sector);
  return true;
}

bool AdjoinSectors(TJKSector* a, TJKSector* b) {
  bool linked = false;
  for (TJKSurface* s : a->surfaces) {
    if (s->Adjoin) continue;
    for (TJKSurface* t : b->surfaces) {
      if (t == s || t->Adjoin || !SurfacesMatch(s, t)) continue;
      hooks::SaveUndoForSector(a, ucChanged, uwValues);
      hooks::SaveUndoForSector(b, ucChanged, uwValues);
      LinkAdjoin(s, t);
      linked = true;
      break;
    }
  }
  if (linked) {
    hooks::SectorChanged(a);
    hooks::SectorChanged(b);
  }
  return linked;
}

bool UnadjoinSectors(TJKSector* a, TJKSector* b) {
  bool removed = false;
  for (TJKSurface* s : a->surfaces)
    if (s->Adjoin && s->Adjoin->sector == b && UnadjoinSurface(s)) removed = true;
  return removed;
}

bool FindCommonEdge(const TJKSurface* a, const TJKSurface* b, int& ia, int& ib) {
  for (int i = 0; i < a->VertexCount(); ++i) {
    const int j = b->Vertices->IndexOf(a->GetVertex(i));
    if (j < 0) continue;
    if (a->GetVertex(a->NextVx(i)) == b->GetVertex(b->PrevVx(j))) {
      ia = i;
      ib = b->PrevVx(j);
      return true;
    }
  }
  return false;
}

std::string MergeRefusal(const TJKSurface* a, const TJKSurface* b, int ia, int ib) {
  std::vector<TMergedCorner> out;
  std::vector<TJKVertex*> spikes;
  return MergedOutline(a, b, ia, ib, out, spikes);
}

TJKSurface* MergeSurfacesAt(TJKSurface* a, TJKSurface* b, int ia, int ib) {
  return MergeSurfacesImpl(a, b, ia, ib, true);
}

TJKSurface* MergeSurfaces(TJKSurface* a, TJKSurface* b) {
  int ia = 0, ib = 0;
  if (!FindCommonEdge(a, b, ia, ib)) return nullptr;
  return MergeSurfacesAt(a, b, ia, ib);
}

bool MergeAtEdge(TJKSurface* s, int e) {
  const TVertex* p = s->GetVertex(e);
  const TVertex* q = s->GetVertex(s->NextVx(e));
  TJKSurface* other = nullptr;
  int at = -1;
  for (TJKSurface* o : s->sector->surfaces) {
    if (o == s) continue;
    for (int i = 0; i < o->VertexCount(); ++i) {
      if (o->GetVertex(i) != q || o->GetVertex(o->NextVx(i)) != p) continue;
      if (other && other != o) {
        PanMessage(mkError, "The edge is common to more than one surface");
        return false;
      }
      other = o;
      at = i;
      break;
    }
  }
  if (!other) {
    PanMessage(mkError, "The edge belongs to just one surface");
    return false;
  }
  return MergeSurfacesAt(s, other, e, at) != nullptr;
}

TJKSector* MergeSectors(TJKSector* a, TJKSector* b) {
  if (a == b) return nullptr;
  std::vector<TJKSurface*> own;      // the surfaces of a that face b
  std::vector<TJKSurface*> partners; // their partners in b
  for (TJKSurface* s : a->surfaces)
    if (s->Adjoin && s->Adjoin->sector == b && SurfacesMatch(s, s->Adjoin)) {
      own.push_back(s);
      partners.push_back(s->Adjoin);
    }
  if (own.empty()) return nullptr;
  TJKLevel& level = *a->level;
  const auto isPartner = [&](const TJKSurface* t) {
    return std::find(partners.begin(), partners.end(), t) != partners.end();
  };

  hooks::SaveUndoForSector(a, ucChanged, uwAll);
  hooks::SaveUndoForSector(b, ucDeleted, uwAll);
  // Every other sector joined to a or b is restored with its flags when the merge is undone.
  for (TJKSector* s : {a, b})
    for (TJKSurface* f : s->surfaces)
      if (f->Adjoin && f->Adjoin->sector != a && f->Adjoin->sector != b)
        hooks::SaveUndoForSector(f->Adjoin->sector, ucChanged, uwValues);

  for (int i = b->surfaces.Count() - 1; i >= 0; --i) {
    TJKSurface* t = b->surfaces.GetItem(i);
    if (isPartner(t)) continue;
    for (int k = 0; k < t->VertexCount(); ++k) {
      const TJKVertex* v = t->GetVertex(k);
      t->Vertices->SetItem(k, a->AddVertex(v->x, v->y, v->z));
    }
    t->sector = a;
    a->surfaces.Add(b->surfaces.Extract(i));
  }
  // The things that stood in b stand in the merged sector.
  for (TThing* thing : level.Things)
    if (thing->Sec == b) {
      hooks::SaveUndoForThing(thing, ucChanged);
      thing->Sec = a;
    }
  ClearSectorRefs(level, b, 0);
  for (TJKSurface* s : own)
    ClearSurfaceRefs(level, s);
  for (TJKSurface* s : partners)
    ClearSurfaceRefs(level, s);
  for (TJKSurface* s : own)
    RemoveSurface(s);

  a->Renumber();
  hooks::SectorChanged(a);
  std::unique_ptr<TJKSector> gone = level.sectors.Take(level.sectors.IndexOf(b));
  hooks::SectorDeleted(b);
  gone.reset();
  level.RenumSecs();
  return a;
}

} // namespace mox
