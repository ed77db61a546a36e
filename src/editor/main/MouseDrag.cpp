// Dragging the current and selected items of the edit mode with the mouse: one undo record for
// the whole drag, its own whatever records open while it lasts, and the offset snapped so that the
// current item's reference point lands on a level vertex (Shift) or on a grid point seen along the
// grid normal.

#include "editor/main/MoxMain.h"
#include "editor/render/Renderer.h"
#include "editor/selection/LevelLookup.h"
#include "editor/selection/Selection.h"
#include "editor/undo/Undo.h"
#include "level/geometry/SectorQueries.h"
#include "level/model/Values.h"
#include "level/resources/Settings.h"

namespace mox {

namespace {

// The point of the current item that the snapping places; false when the item does not exist.
bool ReferencePoint(const TMoxMain& m, TVector& R) {
  switch (m.MapMode) {
  case mmSector: {
    const TJKSector* s = SectorAt(m.CurSC);
    if (!s || s->vertices.Count() == 0) return false;
    R = s->vertices.GetItem(0)->AsVector();
    return true;
  }
  case mmSurface: {
    const TJKSurface* f = SurfaceAt(m.CurSC, m.CurSF);
    if (!f || f->VertexCount() == 0) return false;
    R = f->Vertices->GetItem(0)->AsVector();
    return true;
  }
  case mmVertex: {
    const TJKVertex* v = VertexAt(m.CurSC, m.CurVX);
    if (!v) return false;
    R = v->AsVector();
    return true;
  }
  case mmEdge: {
    const TJKSurface* f = SurfaceAt(m.CurSC, m.CurSF);
    if (!f || m.CurED < 0 || m.CurED >= f->VertexCount()) return false;
    R = f->Vertices->GetItem(m.CurED)->AsVector();
    return true;
  }
  case mmThing:
  case mmFrame: {
    const TThing* t = ThingAt(m.CurTH);
    if (!t) return false;
    R = TVector{t->X, t->Y, t->Z};
    if (m.MapMode == mmFrame && m.CurFR >= 0 && m.CurFR < t->vals.Count()) {
      double pch, yaw, rol;
      t->vals.GetItem(m.CurFR)->GetFrame(R.x, R.y, R.z, pch, yaw, rol);
    }
    return true;
  }
  case mmLight: {
    if (m.CurLT < 0 || m.CurLT >= LightCount()) return false;
    const TMoxLight* l = Level->Lights.GetItem(m.CurLT);
    R = TVector{l->X, l->Y, l->Z};
    return true;
  }
  default:
    return false;
  }
}

} // namespace

void TMoxMain::StartDrag(int X, int Y) {
  if (!Renderer) return;
  double x, y, z;
  if (!Renderer->GetGridAt(X, Y, x, y, z)) return;
  SetMouseMode(moDrag);
  DragStart = TVector{x, y, z};
  DragRefused = false;
  DragTextures = TTexKeeper();
  static const char* const kNames[] = {"Drag sector(s)", "Drag surface(s)", "Drag vertices",
                                       "Drag thing(s)",  "Drag edge(s)",    "Drag light(s)",
                                       "Drag frame(s)"};
  DragUndoName = MapMode >= mmSector && MapMode <= mmFrame ? kNames[MapMode] : "";
  if (!DragUndoName.empty()) DragUndo.Start(DragUndoName);
}

void TMoxMain::EndDrag() {
  DragUndo.Release();
  DragUndoName.clear();
  DragTextures = TTexKeeper();
}

void TMoxMain::DragMove(int X, int Y, bool shift) {
  if (!Renderer || !Level || DragRefused) return;
  TRenderer& r = *Renderer;
  TVector G;
  if (!r.GetGridAt(X, Y, G.x, G.y, G.z)) return;
  TVector d = VectorSub(G, DragStart);
  TVector R;
  if (ReferencePoint(*this, R)) {
    const TVector M = VectorAdd(R, d);
    if (shift) {
      TVector V;
      if (SnapToVertex(Level.get(), 0.2, M.x, M.y, M.z, V.x, V.y, V.z)) d = VectorSub(V, R);
    } else if (GridSnap) {
      // Along the grid normal onto the grid plane, to the nearest grid point there, and back up
      // by the same height: the point keeps its height above the grid.
      const TVector& n = r.GridNormal;
      TVector Q;
      if (LinePlaneIntersect(n, DotProduct(n, TVector{r.GridX, r.GridY, r.GridZ}), M,
                             VectorAdd(M, n), Q)) {
        TVector S;
        r.SnapToGrid(Q.x, Q.y, Q.z, S.x, S.y, S.z);
        d = VectorAdd(d, VectorSub(S, Q));
      }
    }
  }
  // A move that changes nothing records nothing.
  if (d.x == 0 && d.y == 0 && d.z == 0) return;
  // A move whose result would not be finite is refused once, and the rest of the drag with it.
  if (!MoveKeepsFinite(d)) {
    DragRefused = true;
    return;
  }
  // The drag's changes go into its own record, which opens with its first move; a record lost
  // meanwhile (undone, or the buffer emptied) opens anew for the rest of the drag, and so does
  // one whose objects a newer record, a plug-in's, has recorded too. Where the record was lost,
  // the textures are kept from there on: an undo may have put other surfaces in place.
  if (DragUndo.Started() && !DragUndo.Record()) DragTextures = TTexKeeper();
  {
    TUndoInto into(&DragUndo);
    MoveSelectionBy(d, &DragTextures);
  }
  DragStart = VectorAdd(DragStart, d);
  view_.Invalidate();
}

} // namespace mox
