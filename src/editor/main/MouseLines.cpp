// The two lines drawn with the mouse on the grid plane: the cleave line, whose plane (through
// the line and the grid normal) cleaves the items of the edit mode, and the create-sector line,
// along which a copy of the current prefab shape is placed. Both end in the idle mode whatever
// happens at the end.

#include "editor/main/MoxMain.h"
#include "editor/render/Renderer.h"
#include "editor/selection/LevelLookup.h"
#include "editor/undo/Undo.h"
#include "level/base/Messages.h"
#include "level/formats/level/WriteGuards.h"
#include "level/geometry/SectorBuild.h"
#include "level/geometry/SectorQueries.h"
#include "level/model/Level.h"
#include "level/model/LevelHooks.h"
#include "level/model/Shapes.h"

namespace mox {

namespace {

// Ends a line when it goes out of scope, also when the line's operation raised.
class TLineEnd {
public:
  TLineEnd(TMoxMain& main, bool& active) : main_(main), active_(active) {}
  ~TLineEnd() {
    active_ = false;
    main_.LineShown = false;
    main_.SetMouseMode(moIdle);
    main_.View().Invalidate();
  }
  TLineEnd(const TLineEnd&) = delete;
  TLineEnd& operator=(const TLineEnd&) = delete;

private:
  TMoxMain& main_;
  bool& active_;
};

// The grid point under the pixel, snapped: with Shift onto the nearest level vertex within 0.2
// when there is one, else onto the grid when GridSnap is on. False when the view ray misses the
// grid plane.
bool SnappedGridPoint(TMoxMain& m, int X, int Y, bool shift, TVector& P) {
  if (!m.Renderer || !m.Renderer->GetGridAt(X, Y, P.x, P.y, P.z)) return false;
  if (shift) {
    TVector V;
    if (SnapToVertex(Level.get(), 0.2, P.x, P.y, P.z, V.x, V.y, V.z)) P = V;
  } else if (m.GridSnap) {
    m.Renderer->SnapToGrid(P.x, P.y, P.z, P.x, P.y, P.z);
  }
  return true;
}

// Starts the line of `mode` at the pixel: a line of that kind already started is wiped first;
// off the map or off the grid plane nothing more happens.
void StartLine(TMoxMain& m, int mode, bool& active, int X, int Y, bool shift) {
  if (active) {
    m.LineShown = false;
    m.View().InvalidateOverlay();
  }
  int w = 0, h = 0;
  m.View().ClientSize(w, h);
  TVector P;
  if (X < 0 || Y < 0 || X >= w || Y >= h || !SnappedGridPoint(m, X, Y, shift, P)) return;
  m.LineStart = m.LineEnd = P;
  m.Renderer->ProjectPoint(P.x, P.y, P.z, m.LineStartX, m.LineStartY);
  m.LineEndX = m.LineStartX;
  m.LineEndY = m.LineStartY;
  m.LineShown = true;
  m.SetMouseMode(mode);
  active = true;
  m.View().InvalidateOverlay();
}

// Moves the line's end to the pixel; off the grid plane the line is hidden until the next move.
void MoveLine(TMoxMain& m, bool active, int X, int Y, bool shift) {
  if (!active) return;
  TVector P;
  m.LineShown = SnappedGridPoint(m, X, Y, shift, P);
  if (m.LineShown) {
    m.LineEnd = P;
    m.Renderer->ProjectPoint(P.x, P.y, P.z, m.LineEndX, m.LineEndY);
  }
  m.View().InvalidateOverlay();
}

} // namespace

void TMoxMain::StartCleave(int X, int Y, bool shift) {
  StartLine(*this, moCleave, CleaveActive, X, Y, shift);
}

void TMoxMain::CleaveMove(int X, int Y, bool shift) {
  MoveLine(*this, CleaveActive, X, Y, shift);
}

void TMoxMain::EndCleave(int X, int Y, bool shift) {
  const bool active = CleaveActive;
  TLineEnd end(*this, CleaveActive);
  TVector E;
  if (!active || !SnappedGridPoint(*this, X, Y, shift, E)) return;
  if (IsCloseVector(E, LineStart)) return;
  TVector n = CrossProduct(Renderer->GridNormal, VectorSub(E, LineStart));
  if (!Normalize(n)) return;
  CleaveByPlane(n, LineStart);
}

void TMoxMain::StartCreateSector(int X, int Y, bool shift) {
  StartLine(*this, moCreateSector, CreateActive, X, Y, shift);
}

void TMoxMain::CreateSectorMove(int X, int Y, bool shift) {
  MoveLine(*this, CreateActive, X, Y, shift);
}

void TMoxMain::EndCreateSector(int X, int Y, bool shift) {
  const bool active = CreateActive;
  TLineEnd end(*this, CreateActive);
  TVector E;
  if (!active || !Level || !SnappedGridPoint(*this, X, Y, shift, E)) return;
  TJKSector* shape = Parts.GetCurShape ? Parts.GetCurShape() : nullptr;
  if (!shape && ShapeList && ShapeList->Count() > 0) shape = GetShape(0);
  if (!shape) return;

  const TRenderer& r = *Renderer;
  const TVector N = r.GridNormal;
  const TVector D = VectorSub(E, LineStart);
  const TSectorBox box = CalcSectorBox(shape);
  const double w = box.x2 - box.x1;
  // A click, a shape without x extent, or a line along the grid normal: the shape at its own
  // size along the grid's x axis.
  TVector Xa = r.GridXAxis;
  const double length = VectorLength(D);
  if (length >= 0.1 && w >= 1e-4 && VectorLength(CrossProduct(N, D)) >= 1e-4 * length)
    Xa = VectorScale(D, 1.0 / w);
  const double s = VectorLength(Xa);
  const TVector Za = VectorScale(N, s);
  TVector Yn = CrossProduct(Za, Xa);
  Normalize(Yn);
  const TVector Ya = VectorScale(Yn, s);

  TUndoScope undo("Create sector");
  std::unique_ptr<TJKSector> made = Level->NewSector();
  CopySectorTransformed(shape, made.get(), TVector{}, Xa, Ya, Za, LineStart);
  const TJKSector* current = SectorAt(CurSC);
  if (current) made->Assign(*current);
  if (const std::string fault = SectorGeometryFault(*made, Level->sectors.Count());
      !fault.empty()) {
    PanMessage(mkError, "Can't create a sector - " + fault);
    return;
  }
  if (!current) made->Layer = NamedNewLayer(made->Layer);
  TJKSector* sector = Level->sectors.Add(std::move(made));
  Level->RenumSecs();
  SaveUndoForSector(sector, ucCreated, uwAll);
  hooks::SectorAdded(sector);
  SetCurSC(Level->sectors.Count() - 1);
}

} // namespace mox
