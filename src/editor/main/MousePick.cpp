// Choosing items in the map with the mouse: the pick at a pixel, which offers the renderer every
// item of the edit mode on a visible layer and makes a hit current (stepping through the hits
// on repeated clicks), and the selection rectangle.

#include "editor/main/MoxMain.h"
#include "editor/render/Renderer.h"
#include "editor/selection/Selection.h"
#include "level/model/Level.h"
#include "level/model/LevelHooks.h"
#include "level/model/Values.h"

namespace mox {

namespace {

// Whether the view is the one the last pick looked through.
bool SameView(const TPickState& pick, const TRenderer& r) {
  const auto same = [](const TVector& a, const TVector& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
  };
  return same(pick.CamT, TVector{r.CamX, r.CamY, r.CamZ}) && same(pick.CamXAxis, r.CamXAxis) &&
         same(pick.CamZAxis, r.CamZAxis) && pick.Scale == r.Scale;
}

// Whether every hit names a candidate of the table.
bool HitsInTable(const TIntList& hits, const TPickState& pick) {
  for (int i = 0; i < hits.Count(); ++i) {
    const int id = hits.GetInt(i);
    if (id < 0 || id >= static_cast<int>(pick.Candidates.size())) return false;
  }
  return true;
}

// One item of an edit mode as the pick and the rectangle see it: its key, and the geometry
// that stands for it (a whole sector, a polygon, a line, or a point).
struct TModeItem {
  TPickCandidate Key;
  const TJKSector* Sector = nullptr;
  const TPolygon* Polygon = nullptr;
  const TVertex* From = nullptr;
  const TVertex* To = nullptr;
  TVector Point;
  bool IsThing = false; // in frame mode, the thing itself rather than one of its frames
};

// Calls f for every item of the mode on a visible layer, in list order (sectors ascending, and
// within a sector its surfaces, vertices or corners ascending; in frame mode each thing, then
// its values of the frame type).
template <class F> void ForEachModeItem(const TJKLevel& level, int mode, F&& f) {
  const TSectors& secs = level.sectors;
  TModeItem item;
  const auto point = [&item](int a, int b, double x, double y, double z) {
    item.Key = TPickCandidate{a, b, 0};
    item.Point = TVector{x, y, z};
  };
  switch (mode) {
  case mmSector:
  case mmSurface:
  case mmVertex:
  case mmEdge:
    for (int sc = 0; sc < secs.Count(); ++sc) {
      const TJKSector* s = secs.GetItem(sc);
      if (!hooks::IsLayerVisible(s->Layer)) continue;
      if (mode == mmSector) {
        item.Key = TPickCandidate{sc, 0, 0};
        item.Sector = s;
        f(item);
      } else if (mode == mmVertex) {
        for (int vx = 0; vx < s->vertices.Count(); ++vx) {
          const TJKVertex* v = s->vertices.GetItem(vx);
          point(sc, vx, v->x, v->y, v->z);
          f(item);
        }
      } else {
        for (int sf = 0; sf < s->surfaces.Count(); ++sf) {
          const TJKSurface* p = s->surfaces.GetItem(sf);
          if (mode == mmSurface) {
            item.Key = TPickCandidate{sc, sf, 0};
            item.Polygon = p;
            f(item);
            continue;
          }
          for (int i = 0; i < p->VertexCount(); ++i) {
            item.Key = TPickCandidate{sc, sf, i};
            item.From = p->Vertices->GetItem(i);
            item.To = p->Vertices->GetItem(p->NextVx(i));
            f(item);
          }
        }
      }
    }
    break;
  case mmThing:
  case mmFrame:
    for (int th = 0; th < level.Things.Count(); ++th) {
      const TThing* t = level.Things.GetItem(th);
      if (!hooks::IsLayerVisible(t->layer)) continue;
      point(th, -1, t->X, t->Y, t->Z);
      item.IsThing = true;
      f(item);
      item.IsThing = false;
      if (mode != mmFrame) continue;
      for (int v = 0; v < t->vals.Count(); ++v) {
        const TTplValue* value = t->vals.GetItem(v);
        if (value->vtype != vtFrame) continue;
        double x, y, z, pch, yaw, rol;
        value->GetFrame(x, y, z, pch, yaw, rol);
        point(th, v, x, y, z);
        f(item);
      }
    }
    break;
  case mmLight:
    for (int lt = 0; lt < level.Lights.Count(); ++lt) {
      const TMoxLight* l = level.Lights.GetItem(lt);
      if (!hooks::IsLayerVisible(l->Layer)) continue;
      point(lt, 0, l->X, l->Y, l->Z);
      f(item);
    }
    break;
  default:
    break;
  }
}

// Offers the renderer every item of the mode on a visible layer; each candidate's ID is its
// index in the table.
void OfferCandidates(TRenderer& r, const TJKLevel& level, int mode,
                     std::vector<TPickCandidate>& table) {
  table.clear();
  if (mode == mmSector) table.reserve(static_cast<std::size_t>(level.sectors.Count()));
  ForEachModeItem(level, mode, [&](const TModeItem& item) {
    const int id = static_cast<int>(table.size());
    table.push_back(item.Key);
    if (item.Sector)
      r.PickPolygons(item.Sector->surfaces, id);
    else if (item.Polygon)
      r.PickPolygon(*item.Polygon, id);
    else if (item.From)
      r.PickLine(*item.From, *item.To, id);
    else
      r.PickVertex(item.Point.x, item.Point.y, item.Point.z, id);
  });
}

// Whether the item lies wholly inside the renderer's selection rectangle: a sector with all its
// vertices, a surface with all its corners (an item without any is not inside), an edge with
// both ends, a point.
bool InsideRect(const TRenderer& r, const TModeItem& item) {
  if (item.Sector) {
    const TJKVertices& vs = item.Sector->vertices;
    if (vs.Count() == 0) return false;
    for (int i = 0; i < vs.Count(); ++i) {
      const TJKVertex* v = vs.GetItem(i);
      if (!r.IsPointInRect(v->x, v->y, v->z)) return false;
    }
    return true;
  }
  if (item.Polygon) return item.Polygon->VertexCount() > 0 && r.IsPolygonInRect(*item.Polygon);
  if (item.From) return r.IsLineInRect(*item.From, *item.To);
  return r.IsPointInRect(item.Point.x, item.Point.y, item.Point.z);
}

} // namespace

void TMoxMain::PickAt(int X, int Y) {
  if (!Renderer || !Level) return;
  TRenderer& r = *Renderer;
  const TIntList& hits = r.FSelected;
  const bool again = X == LastPickX && Y == LastPickY && hits.Count() > 0 &&
                     LastPick.Mode == MapMode && SameView(LastPick, r) &&
                     HitsInTable(hits, LastPick);
  if (again) {
    PickIndex = PickIndex < 0 || PickIndex + 1 >= hits.Count() ? 0 : PickIndex + 1;
  } else {
    PickIndex = -1;
    LastPick.Mode = MapMode;
    LastPick.CamT = TVector{r.CamX, r.CamY, r.CamZ};
    LastPick.CamXAxis = r.CamXAxis;
    LastPick.CamZAxis = r.CamZAxis;
    LastPick.Scale = r.Scale;
    r.BeginPick(X, Y);
    r.SetPointSize(4.0);
    OfferCandidates(r, *Level, MapMode, LastPick.Candidates);
    r.EndPick();
    if (hits.Count() > 0) PickIndex = 0;
  }
  if (PickIndex >= 0 && PickIndex < hits.Count() && HitsInTable(hits, LastPick)) {
    const TPickCandidate c = LastPick.Candidates[static_cast<std::size_t>(hits.GetInt(PickIndex))];
    switch (LastPick.Mode) {
    case mmSector:
      SetCurSC(c.A);
      break;
    case mmSurface:
      SetCurSF(c.A, c.B);
      break;
    case mmVertex:
      SetCurVX(c.A, c.B);
      break;
    case mmThing:
      SetCurTH(c.A);
      break;
    case mmEdge:
      SetCurED(c.A, c.B, c.C);
      break;
    case mmLight:
      SetCurLT(c.A);
      break;
    case mmFrame:
      SetCurFR(c.A, c.B);
      break;
    default:
      break;
    }
    view_.Invalidate();
  }
  LastPickX = X;
  LastPickY = Y;
}

// ---- the selection rectangle ----

void TMoxMain::StartRect(int X, int Y) {
  RectStartX = RectEndX = X;
  RectStartY = RectEndY = Y;
  SetMouseMode(moRect);
}

void TMoxMain::RectMove(int X, int Y) {
  RectEndX = X;
  RectEndY = Y;
  view_.InvalidateOverlay();
}

void TMoxMain::EndRectSelect(int X, int Y) {
  RectEndX = X;
  RectEndY = Y;
  if (Renderer && Level) {
    TRenderer& r = *Renderer;
    r.SetSelectionRect(RectStartX, RectStartY, X, Y);
    const int mode = MapMode;
    ForEachModeItem(*Level, mode, [&](const TModeItem& item) {
      // In frame mode only the frames count, not the things themselves.
      if ((mode == mmFrame && item.IsThing) || !InsideRect(r, item)) return;
      const TPickCandidate& k = item.Key;
      switch (mode) {
      case mmSector:
        ToggleSC(k.A);
        break;
      case mmSurface:
        ToggleSF(k.A, k.B);
        break;
      case mmVertex:
        ToggleVX(k.A, k.B);
        break;
      case mmThing:
        ToggleTH(k.A);
        break;
      case mmEdge:
        ToggleED(k.A, k.B, k.C);
        break;
      case mmLight:
        ToggleLT(k.A);
        break;
      case mmFrame:
        ToggleFR(k.A, k.B);
        break;
      default:
        break;
      }
    });
  }
  SetMouseMode(moIdle);
  view_.Invalidate();
}

} // namespace mox
