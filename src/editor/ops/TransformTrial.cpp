/*
 * Tests, before a move, rotation, scale or flip, whether the level would still be writable. A Plan
 * function fills a TTransformTrial with the vertices to move, the sectors to recalculate, the
 * texture scales to divide and the loose points of things, frames and lights. Fault then applies
 * the point map to the real level and checks every derived number. It also reports vertex pairs
 * that the change would bring near enough for the JKL to write them as one. A TTrialRestore puts
 * every changed value back when Fault returns, so planning must come first and Fault last.
 */
#include "editor/ops/TransformTrial.h"

#include "level/base/Messages.h"
#include "level/formats/level/WriteGuards.h"
#include "level/geometry/SectorQueries.h"
#include "level/geometry/TextureMapping.h"
#include "level/model/Level.h"

#include <algorithm>
#include <cmath>

namespace mox {

namespace {

// Whether the files can hold the vector: each coordinate reads back finite from its written text.
bool Finite(const TVector& v) {
  return IsWritableNumber(v.x) && IsWritableNumber(v.y) && IsWritableNumber(v.z);
}

// The values a trial changed, put back in the reverse order of their change when it ends, however
// it ends.
class TTrialRestore {
public:
  TTrialRestore() = default;
  TTrialRestore(const TTrialRestore&) = delete;
  TTrialRestore& operator=(const TTrialRestore&) = delete;
  // All surfaces' coordinates sit in one flat uvs_ list, so walking the surfaces backwards steps
  // the offset back by each surface's count. Example: surfaces with 3 and 4 coordinates give 7
  // entries; the second surface reads 3..6 and the first reads 0..2. This depends on the counts
  // not changing between Surface() and here.
  ~TTrialRestore() {
    size_t uv = uvs_.size();
    for (auto it = surfaces_.rbegin(); it != surfaces_.rend(); ++it) {
      TJKSurface* f = it->first;
      f->normal = it->second;
      uv -= static_cast<size_t>(f->TXVertices->Count());
      size_t k = uv;
      for (TTXVertex* t : *f->TXVertices) {
        t->u = uvs_[k].first;
        t->v = uvs_[k].second;
        ++k;
      }
    }
    for (auto it = scales_.rbegin(); it != scales_.rend(); ++it) {
      it->surface->UScale = it->u;
      it->surface->VScale = it->v;
    }
    // Restoring in reverse order means that a value saved twice ends with its earliest, original
    // copy.
    for (auto it = vertices_.rbegin(); it != vertices_.rend(); ++it) {
      it->first->x = it->second.x;
      it->first->y = it->second.y;
      it->first->z = it->second.z;
    }
  }

  void Vertex(TJKVertex* v) { vertices_.emplace_back(v, v->AsVector()); }
  void Scale(TJKSurface* f) { scales_.push_back({f, f->UScale, f->VScale}); }
  void Surface(TJKSurface* f) {
    surfaces_.emplace_back(f, f->normal);
    for (const TTXVertex* t : *f->TXVertices)
      uvs_.emplace_back(t->u, t->v);
  }

private:
  struct TScales {
    TJKSurface* surface;
    float u, v;
  };
  std::vector<std::pair<TJKVertex*, TVector>> vertices_;
  std::vector<TScales> scales_;
  std::vector<std::pair<TJKSurface*, TVector>> surfaces_;
  std::vector<std::pair<float, float>> uvs_;
};

// The current sector (a negative position: none) and then the selected ones.
template <class Each>
void ForSectors(const TJKLevel& level, const TSCMultiSel& sel, int cursc, const Each& each) {
  // A sector that is both current and selected is visited twice; the trial's sets drop the repeat.
  if (cursc >= 0) each(level.sectors.GetItem(cursc));
  for (int i = 0; i < sel.Count(); ++i)
    each(level.sectors.GetItem(sel.GetSC(i)));
}

// Only the positions are tested; the frame angles are read and not checked.
void ThingPoints(TTransformTrial& trial, const TThing* t, bool frames) {
  trial.Point(TVector{t->X, t->Y, t->Z});
  if (!frames) return;
  for (const TTplValue* v : t->vals) {
    if (v->tpltype != ptFrame) continue;
    TVector p;
    double pch, yaw, rol;
    v->GetFrame(p.x, p.y, p.z, pch, yaw, rol);
    trial.Point(p);
  }
}

} // namespace

// ---- point maps ----

TPointMap Translation(const TVector& d) {
  return [d](const TVector& p) { return TVector{p.x + d.x, p.y + d.y, p.z + d.z}; };
}

TPointMap RotationAbout(const TVector& c, int axis, double degrees) {
  TMatrix m{};
  AxisRotation(m, axis, degrees);
  // The point is moved to the centre, turned, and moved back, so c itself maps to c.
  return [c, m](const TVector& p) {
    TVector q{p.x - c.x, p.y - c.y, p.z - c.z};
    MatrixMulVector(m, q);
    return TVector{c.x + q.x, c.y + q.y, c.z + q.z};
  };
}

TPointMap ScalingAbout(const TVector& c, double factor) {
  // Example: with c = (1,1,1) and factor 2, the point (2,1,1) maps to (3,1,1).
  return [c, factor](const TVector& p) {
    return TVector{c.x + (p.x - c.x) * factor, c.y + (p.y - c.y) * factor,
                   c.z + (p.z - c.z) * factor};
  };
}

TPointMap MirrorAbout(int axis, const TVector& c) {
  // Axis 0 is x, 1 is y and any other value is z. Example: c.x = 5 reflects p.x = 7 to 3.
  return [axis, c](const TVector& p) {
    TVector q = p;
    if (axis == 0)
      q.x = 2 * c.x - p.x;
    else if (axis == 1)
      q.y = 2 * c.y - p.y;
    else
      q.z = 2 * c.z - p.z;
    return q;
  };
}

// ---- the trial ----

TTransformTrial::TTransformTrial(TPointMap map, double lengthFactor, bool wholeSurfacesMove)
    : map_(std::move(map)), lengthFactor_(lengthFactor), wholeSurfacesMove_(wholeSurfacesMove) {}

void TTransformTrial::Vertex(TJKVertex* v) {
  // The set drops repeats while the vector keeps first-seen order, which both the move and the
  // restore follow.
  if (vertexSet_.insert(v).second) vertices_.push_back(v);
}

void TTransformTrial::Corners(const TJKSurface* surface) {
  for (int i = 0; i < surface->VertexCount(); ++i)
    Vertex(surface->GetVertex(i));
}

// A portal's adjoining surface gets its corners moved too, and its sector joins the recalculation
// so the neighbour's surfaces follow.
void TTransformTrial::SectorAndPortals(TJKSector* sector) {
  for (TJKVertex* v : sector->vertices)
    Vertex(v);
  Recalc(sector);
  for (const TJKSurface* f : sector->surfaces) {
    if (!f->Adjoin) continue;
    Corners(f->Adjoin);
    Recalc(f->Adjoin->sector);
  }
}

void TTransformTrial::Recalc(TJKSector* sector, bool normalsOnly) {
  if (recalcSet_.insert(sector).second) recalc_.push_back(sector);
  // The normals-only mark stays once it is set, even if the sector is later added without it.
  if (normalsOnly) normalsOnly_.insert(sector);
}

void TTransformTrial::DivideTextureScale(TJKSurface* surface, double factor) {
  // Only the first factor for a surface counts, so a portal surface reached from two scaled
  // sectors is divided once.
  if (scaleSet_.insert(surface).second) scales_.emplace_back(surface, factor);
}

void TTransformTrial::Point(const TVector& p) {
  points_.push_back(p);
}

// Returns an empty string when every check passes, otherwise the first fault as text. The loose
// points are only mapped and tested, never written.
std::string TTransformTrial::Fault() {
  const auto notFinite = [](const char* what) {
    return std::string("the ") + what + " would not be finite";
  };
  for (const TVector& p : points_)
    if (!Finite(map_(p))) return notFinite("positions");
  // Vertices of a sector that the JKL writes as one already (a door closed to its floor) stay
  // so; only a pair that the change brings that near, at one place or not, is its fault: the
  // level would come back from the JKL with a vertex less.
  std::vector<std::pair<TJKSector*, std::vector<std::pair<int, int>>>> joined;
  // The pairs already joined are taken before anything moves, one entry per sector that owns a
  // moved vertex; vertices with no sector are skipped.
  std::unordered_set<const TJKSector*> moved;
  for (TJKVertex* v : vertices_)
    if (v->Sector && moved.insert(v->Sector).second)
      joined.emplace_back(v->Sector, JoinedVertexPairs(v->Sector, true));
  // This is destroyed on every return below, including after the final joined-pair check, so that
  // check still sees the moved level.
  TTrialRestore restore;
  // The textures as they are before anything moves, as the operations keep them.
  TTexKeeper keeper(lengthFactor_);
  for (const TJKSector* s : recalc_)
    if (normalsOnly_.count(s) == 0) keeper.Keep(s);
  for (TJKVertex* v : vertices_) {
    // The vertex is saved before it is written, so an early return still undoes the vertices
    // already moved.
    restore.Vertex(v);
    const TVector p = map_(v->AsVector());
    if (!Finite(p)) return notFinite("vertex coordinates");
    v->x = p.x;
    v->y = p.y;
    v->z = p.z;
  }
  for (const auto& [f, factor] : scales_) {
    restore.Scale(f);
    // As the scaling stores them: singles.
    f->UScale = static_cast<float>(f->UScale / factor);
    f->VScale = static_cast<float>(f->VScale / factor);
    if (!IsWritableNumber(f->UScale) || !IsWritableNumber(f->VScale))
      return notFinite("texture scales");
  }
  for (TJKSector* s : recalc_) {
    const bool normalsOnly = normalsOnly_.count(s) != 0;
    for (TJKSurface* f : s->surfaces) {
      restore.Surface(f);
      if (normalsOnly) {
        f->ReCalc();
      } else {
        // A surface counts as moving whole only when the trial allows it and every one of its
        // corners is in the moved set. Example: a triangle with 2 of its 3 corners moved gives
        // false.
        bool whole = wholeSurfacesMove_;
        for (int i = 0; i < f->VertexCount() && whole; ++i)
          whole = vertexSet_.count(f->GetVertex(i)) != 0;
        keeper.Recalc(f, whole);
      }
      if (!Finite(f->normal)) return notFinite("surface normals");
      for (const TTXVertex* t : *f->TXVertices)
        if (!IsWritableNumber(t->u) || !IsWritableNumber(t->v))
          return notFinite("texture coordinates");
    }
    // The JKL gives each sector its centre and radius.
    TVector c;
    double r = 0;
    // The radius starts at 0 so it is defined even if the call leaves it unset.
    CalcSectorCenterRadius(s, c.x, c.y, c.z, r);
    if (!Finite(c) || !IsWritableNumber(r)) return notFinite("sector centres or radii");
  }
  for (const auto& [s, before] : joined)
    for (const auto& pair : JoinedVertexPairs(s, true))
      if (!std::binary_search(before.begin(), before.end(), pair)) {
        // A sector attached to a level is named by its position there, otherwise by its own num.
        const int n = s->level ? s->level->sectors.IndexOf(s) : s->num;
        return Format("sector %d vertices %d and %d would lie within %s of each other: the JKL "
                      "would write them as one vertex",
                      n, pair.first, pair.second, kJklJoinDistanceText);
      }
  // Reaching this point means no fault was found; the restore still runs here.
  return {};
}

// ---- trials of the operations ----

void PlanSectors(TTransformTrial& trial, const TJKLevel& level, const TSCMultiSel& sel, int cursc) {
  ForSectors(level, sel, cursc, [&](TJKSector* s) { trial.SectorAndPortals(s); });
}

void PlanSurfaces(TTransformTrial& trial, const TJKLevel& level, const TSFMultiSel& sel, int cursc,
                  int cursf) {
  // A surface moves its own corners and, when it is a portal, its adjoin's corners, so both sides
  // stay together.
  const auto plan = [&](TJKSurface* f) {
    trial.Corners(f);
    trial.Recalc(f->sector);
    if (!f->Adjoin) return;
    trial.Corners(f->Adjoin);
    trial.Recalc(f->Adjoin->sector);
  };
  if (cursc >= 0) plan(level.sectors.GetItem(cursc)->surfaces.GetItem(cursf));
  for (int i = 0; i < sel.Count(); ++i) {
    int sc, sf;
    sel.GetSCSF(i, sc, sf);
    plan(level.sectors.GetItem(sc)->surfaces.GetItem(sf));
  }
}

void PlanEdges(TTransformTrial& trial, const TJKLevel& level, const TEDMultiSel& sel, int cursc,
               int cursf, int cured) {
  // An edge runs from corner ed to the corner NextVx gives, and both of its vertices move.
  const auto plan = [&](TJKSurface* f, int ed) {
    trial.Vertex(f->GetVertex(ed));
    trial.Vertex(f->GetVertex(f->NextVx(ed)));
    trial.Recalc(f->sector);
  };
  if (cursc >= 0) plan(level.sectors.GetItem(cursc)->surfaces.GetItem(cursf), cured);
  for (int i = 0; i < sel.Count(); ++i) {
    int sc, sf, ed;
    sel.GetSCSFED(i, sc, sf, ed);
    plan(level.sectors.GetItem(sc)->surfaces.GetItem(sf), ed);
  }
}

void PlanVertices(TTransformTrial& trial, const TJKLevel& level, const TVXMultiSel& sel, int cursc,
                  int curvx) {
  const auto plan = [&](TJKVertex* v) {
    trial.Vertex(v);
    trial.Recalc(v->Sector);
  };
  if (cursc >= 0) plan(level.sectors.GetItem(cursc)->vertices.GetItem(curvx));
  for (int i = 0; i < sel.Count(); ++i) {
    int sc, vx;
    sel.GetSCVX(i, sc, vx);
    plan(level.sectors.GetItem(sc)->vertices.GetItem(vx));
  }
}

void PlanThings(TTransformTrial& trial, const TJKLevel& level, const TTHMultiSel& sel, int curth,
                bool moveFrames) {
  // A negative current thing means none, and only the selection is planned.
  if (curth >= 0) ThingPoints(trial, level.Things.GetItem(curth), moveFrames);
  for (int i = 0; i < sel.Count(); ++i)
    ThingPoints(trial, level.Things.GetItem(sel.GetTH(i)), moveFrames);
}

void PlanFrames(TTransformTrial& trial, const TJKLevel& level, const TFRMultiSel& sel, int curth,
                int curfr) {
  const auto plan = [&](int th, int fr) {
    // A negative frame position means none, for the current frame and the selected ones alike.
    if (fr < 0) return;
    TVector p;
    double pch, yaw, rol;
    level.Things.GetItem(th)->vals.GetItem(fr)->GetFrame(p.x, p.y, p.z, pch, yaw, rol);
    trial.Point(p);
  };
  plan(curth, curfr);
  for (int i = 0; i < sel.Count(); ++i) {
    int th, fr;
    sel.GetTHFR(i, th, fr);
    plan(th, fr);
  }
}

void PlanLights(TTransformTrial& trial, const TJKLevel& level, const TLTMultiSel& sel, int curlt) {
  const auto plan = [&](int lt) {
    const TMoxLight* l = level.Lights.GetItem(lt);
    trial.Point(TVector{l->X, l->Y, l->Z});
  };
  if (curlt >= 0) plan(curlt);
  for (int i = 0; i < sel.Count(); ++i)
    plan(sel.GetLT(i));
}

void PlanScaleSectors(TTransformTrial& trial, const TJKLevel& level, const TSCMultiSel& sel,
                      int cursc, bool scaleTextures, double factor) {
  // When textures are scaled, every surface and its adjoin get the factor, so both sides of a
  // portal keep matching scales.
  ForSectors(level, sel, cursc, [&](TJKSector* s) {
    trial.SectorAndPortals(s);
    if (!scaleTextures) return;
    for (TJKSurface* f : s->surfaces) {
      trial.DivideTextureScale(f, factor);
      if (f->Adjoin) trial.DivideTextureScale(f->Adjoin, factor);
    }
  });
}

void PlanFlipSectors(TTransformTrial& trial, const TJKLevel& level, const TSCMultiSel& sel) {
  // A flip uses no current sector and recalculates normals only, so texture coordinates are not
  // kept. The adjoining sectors are not added.
  ForSectors(level, sel, -1, [&](TJKSector* s) {
    for (TJKVertex* v : s->vertices)
      trial.Vertex(v);
    trial.Recalc(s, true);
  });
}

void PlanFlipThings(TTransformTrial& trial, const TJKLevel& level, const TTHMultiSel& sel) {
  // Things are flipped without their frames.
  PlanThings(trial, level, sel, -1, false);
}

bool RotateKeepsFinite(const TJKLevel& level, const TSCMultiSel& sel, int cursc, int axis,
                       double degrees) {
  // With no current sector there is no centre to turn about, so nothing is tested.
  if (cursc < 0) return true;
  TVector c;
  CalcSectorCenter(level.sectors.GetItem(cursc), c.x, c.y, c.z);
  TTransformTrial trial(RotationAbout(c, axis, degrees));
  PlanSectors(trial, level, sel, cursc);
  return TrialKeepsFinite(trial, "rotate");
}

bool ScaleKeepsFinite(const TJKLevel& level, const TSCMultiSel& sel, int cursc, bool scaleTextures,
                      double factor) {
  if (cursc < 0) return true;
  TVector c;
  CalcSectorCenter(level.sectors.GetItem(cursc), c.x, c.y, c.z);
  // The factor is also given as the length factor the texture keeper uses.
  TTransformTrial trial(ScalingAbout(c, factor), factor);
  PlanScaleSectors(trial, level, sel, cursc, scaleTextures, factor);
  return TrialKeepsFinite(trial, "scale");
}

bool TrialKeepsFinite(TTransformTrial& trial, const char* verb) {
  const std::string fault = trial.Fault();
  if (fault.empty()) return true;
  // Example message: "Can't rotate - the positions would not be finite".
  PanMessage(mkError, std::string("Can't ") + verb + " - " + fault);
  return false;
}

} // namespace mox
