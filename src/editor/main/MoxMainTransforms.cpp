// The main window's transform commands: raise and lower, and the Tools window's translate,
// rotate, scale and flip, each acting on the current item and the multiselection of the mode.

#include "editor/main/MoxMain.h"
#include "editor/ops/TransformTrial.h"
#include "editor/ops/Transforms.h"
#include "editor/render/Renderer.h"
#include "editor/selection/Selection.h"
#include "editor/undo/Undo.h"
#include "level/geometry/SectorQueries.h"
#include "level/model/Level.h"
#include "level/resources/Settings.h"

namespace mox {

namespace {

// The current item's position for an operation that takes a negative one as none.
int OrNone(bool valid, int position) {
  return valid ? position : -1;
}

} // namespace

// Returns whether translating the mode's items by d keeps every result finite. It plans the same
// items that MoveSelectionBy would move into a trial of Translation(d), then lets TrialKeepsFinite
// judge it. With no level there is nothing to break, so the answer is true.
bool TMoxMain::MoveKeepsFinite(const TVector& d) {
  if (!Level) return true;
  PurgeMultiselection();
  const bool valid = IsCurrentValid();
  const TJKLevel& level = *Level;
  TTransformTrial trial(Translation(d));
  switch (MapMode) {
  case mmSector:
    PlanSectors(trial, level, SCSel, OrNone(valid, CurSC));
    break;
  case mmSurface:
    PlanSurfaces(trial, level, SFSel, OrNone(valid, CurSC), CurSF);
    break;
  case mmVertex:
    PlanVertices(trial, level, VXSel, OrNone(valid, CurSC), CurVX);
    break;
  case mmEdge:
    PlanEdges(trial, level, EDSel, OrNone(valid, CurSC), CurSF, CurED);
    break;
  case mmThing:
    PlanThings(trial, level, THSel, OrNone(valid, CurTH), MoveFrames);
    break;
  case mmFrame:
    // Frame mode passes CurTH as it stands, without OrNone, so it plans nothing unless the current
    // item is valid.
    if (!valid) break;
    // Frame −1 stands for the thing itself. It is planned with frame movement off (false), to
    // match TranslateThing in MoveSelectionBy, which moves the thing alone.
    if (CurFR == -1)
      PlanThings(trial, level, TTHMultiSel(), CurTH, false);
    else
      PlanFrames(trial, level, FRSel, CurTH, CurFR);
    break;
  case mmLight:
    PlanLights(trial, level, LTSel, OrNone(valid, CurLT));
    break;
  default:
    break;
  }
  return TrialKeepsFinite(trial, "move");
}

// Returns false only without a level or in a mode that has no translate; every listed mode returns
// true, even when nothing was valid to move. Only the geometry modes take textures.
bool TMoxMain::MoveSelectionBy(const TVector& d, TTexKeeper* textures) {
  if (!Level) return false;
  PurgeMultiselection();
  const bool valid = IsCurrentValid();
  TJKLevel& level = *Level;
  switch (MapMode) {
  case mmSector:
    TranslateSectors(level, SCSel, OrNone(valid, CurSC), d, textures);
    return true;
  case mmSurface:
    TranslateSurfaces(level, SFSel, OrNone(valid, CurSC), CurSF, d, textures);
    return true;
  case mmVertex:
    TranslateVertices(level, VXSel, OrNone(valid, CurSC), CurVX, d, textures);
    return true;
  case mmEdge:
    TranslateEdges(level, EDSel, OrNone(valid, CurSC), CurSF, CurED, d, textures);
    return true;
  case mmThing:
    TranslateThings(level, THSel, OrNone(valid, CurTH), d, MoveFrames);
    return true;
  case mmFrame:
    // The thing itself (frame −1) moves alone; its frames stay.
    if (!valid) return true;
    if (CurFR == -1)
      TranslateThing(level, CurTH, d);
    else
      TranslateFrames(level, FRSel, CurTH, CurFR, d);
    return true;
  case mmLight:
    TranslateLights(level, LTSel, OrNone(valid, CurLT), d);
    return true;
  default:
    return false;
  }
}

void TMoxMain::RaiseLowerSelection(int direction) {
  if (!Renderer || !Level) return;
  // Direction 0 steps along the grid normal and any other value steps against it. For example,
  // with PerpStep 0.5, normal (0,0,1) and direction 1, d is (0,0,−0.5).
  const double step = direction == 0 ? PerpStep : -PerpStep;
  const TVector n = Renderer->GridNormal;
  const TVector d{n.x * step, n.y * step, n.z * step};
  // The names are indexed directly by MapMode. Their order must follow the mode values from
  // mmSector through mmFrame, which is the range the check below allows.
  static const char* const kNames[] = {
      "Translate Sector(s)", "Translate surface(s)", "Translate vertices", "Translate thing(s)",
      "Translate Edge(s)",   "Translate light(s)",   "Translate frame(s)"};
  // A move whose result would not be finite is refused before its record is opened.
  if (MapMode >= mmSector && MapMode <= mmFrame && MoveKeepsFinite(d)) {
    TUndoScope undo(kNames[MapMode]);
    MoveSelectionBy(d);
  }
  // The view repaints even when the move was refused or the mode has no name.
  View().Invalidate();
}

void TMoxMain::TranslateSelection(double dx, double dy, double dz) {
  if (!Level) return;
  PurgeMultiselection();
  const bool valid = IsCurrentValid();
  const TVector d{dx, dy, dz};
  // Only sector and surface modes are checked and moved here. Any other mode just repaints. A
  // refused move returns before any undo record exists.
  if ((MapMode == mmSector || MapMode == mmSurface) && !MoveKeepsFinite(d)) {
    View().Invalidate();
    return;
  }
  if (MapMode == mmSector) {
    TUndoScope undo("Translate sectors");
    TranslateSectors(*Level, SCSel, OrNone(valid, CurSC), d);
  } else if (MapMode == mmSurface) {
    TUndoScope undo("Translate surfaces");
    TranslateSurfaces(*Level, SFSel, OrNone(valid, CurSC), CurSF, d);
  }
  View().Invalidate();
}

void TMoxMain::RotateSelection(int axis, double degrees) {
  if (!Level) return;
  PurgeMultiselection();
  // Rotation needs a valid current sector, because CurSC is passed without OrNone. The finiteness
  // check runs before the undo scope opens, so a refused rotation leaves no record.
  if (MapMode == mmSector && IsCurrentValid() &&
      RotateKeepsFinite(*Level, SCSel, CurSC, axis, degrees)) {
    TUndoScope undo("Rotate sector(s)");
    RotateSectors(*Level, SCSel, CurSC, axis, degrees);
  }
  View().Invalidate();
}

void TMoxMain::ScaleSelection(bool scaleTextures, double factor) {
  if (!Level) return;
  PurgeMultiselection();
  // Because of short-circuit order, ScaleKeepsFinite runs only on a factor that CheckScaleFactor
  // has accepted.
  if (MapMode == mmSector && IsCurrentValid() && CheckScaleFactor(factor) &&
      ScaleKeepsFinite(*Level, SCSel, CurSC, scaleTextures, factor)) {
    TUndoScope undo("Scale sector(s)");
    ScaleSectors(*Level, SCSel, CurSC, scaleTextures, factor);
  }
  View().Invalidate();
}

void TMoxMain::FlipSelection(int axis) {
  if (!Level) return;
  PurgeMultiselection();
  if (!IsCurrentValid()) return;
  TJKLevel& level = *Level;
  if (MapMode == mmSector) {
    // The mirror point is the current sector's centre. The trial uses the same axis and point as
    // FlipSectors, so the check matches the real flip.
    TVector c;
    CalcSectorCenter(level.sectors.GetItem(CurSC), c.x, c.y, c.z);
    // AddSC's result is handed to DeleteN after the flip. This takes back out what was added just
    // for this command, so the multiselection ends as it began, whether or not the flip ran.
    const int added = SCSel.AddSC(CurSC);
    TTransformTrial trial(MirrorAbout(axis, c));
    PlanFlipSectors(trial, level, SCSel);
    if (TrialKeepsFinite(trial, "flip")) {
      TUndoScope undo("Flip Sectors");
      FlipSectors(level, SCSel, axis, c);
    }
    SCSel.DeleteN(added);
  } else if (MapMode == mmThing) {
    // Things mirror about the current thing's own position, with the same temporary addition to
    // THSel as the sectors get.
    const TThing* t = level.Things.GetItem(CurTH);
    const TVector c{t->X, t->Y, t->Z};
    const int added = THSel.AddTH(CurTH);
    TTransformTrial trial(MirrorAbout(axis, c));
    PlanFlipThings(trial, level, THSel);
    if (TrialKeepsFinite(trial, "flip")) {
      TUndoScope undo("Flip thing(s)");
      FlipThings(level, THSel, axis, c);
    }
    THSel.DeleteN(added);
  }
  View().Invalidate();
}

} // namespace mox
