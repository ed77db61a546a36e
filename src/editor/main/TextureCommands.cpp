// The main window's texture commands: scaling, shifting, turning, straightening and stitching
// the textures of the current and selected surfaces.

#include "editor/main/MoxMain.h"
#include "editor/main/PreviewLink.h"
#include "editor/ops/Texturing.h"
#include "editor/selection/LevelLookup.h"
#include "editor/selection/Selection.h"
#include "editor/undo/Undo.h"
#include "level/base/Messages.h"
#include "level/model/Level.h"
#include "level/resources/Settings.h"

namespace mox {

namespace {

// A missing preview counts as not live, the same as an inactive one.
bool PreviewLive(IPreview3D* preview) {
  return preview && preview->IsActive();
}

// Runs f on the current surface and every selected one, each once, inside an undo record.
template <class F> void ForSelectedSurfaces(TMoxMain& m, const char* name, F f) {
  // Purges the multiselection first, so only surfaces that still exist are looked up.
  m.PurgeMultiselection();
  if (!SurfaceAt(m.CurSC, m.CurSF)) return;
  TUndoScope undo(name);
  // The current surface is added to SFSel through AddSF, and current holds that entry, so the loop
  // reaches the current surface along with the selected ones.
  TAddedEntry current(m.SFSel, m.SFSel.AddSF(m.CurSC, m.CurSF));
  for (int i = 0; i < m.SFSel.Count(); ++i) {
    int sc, sf;
    m.SFSel.GetSCSF(i, sc, sf);
    if (TJKSurface* s = SurfaceAt(sc, sf)) f(s);
  }
}

} // namespace

void TMoxMain::ScaleTexture(int direction) {
  // The mode switches even when the command then stops because the preview is not live.
  if (MapMode != mmSurface) SetMapMode(mmSurface);
  // Only directions 2 and 3 scale. The !(x > 0) test also rejects a step of zero or NaN, which
  // would otherwise divide by zero below.
  if (!PreviewLive(Preview()) || (direction != 2 && direction != 3) || !(TXScaleStep > 0)) return;
  // With TXScaleStep 2, direction 2 scales by 2 and direction 3 by 0.5.
  const double factor = direction == 2 ? TXScaleStep : 1.0 / TXScaleStep;
  ForSelectedSurfaces(*this, "Scale texture",
                      [&](TJKSurface* s) { ScaleSurfaceTexture(s, factor); });
  View().Invalidate();
}

void TMoxMain::ShiftTexture(int direction) {
  if (MapMode != mmSurface) SetMapMode(mmSurface);
  if (!PreviewLive(Preview())) return;
  double du = 0, dv = 0;
  // Directions 0 and 1 move along u by +TxStep and −TxStep. Directions 2 and 3 move along v by
  // −TxStep and +TxStep.
  switch (direction) {
  case 0:
    du = TxStep;
    break;
  case 1:
    du = -TxStep;
    break;
  case 2:
    dv = -TxStep;
    break;
  case 3:
    dv = TxStep;
    break;
  default:
    return;
  }
  ForSelectedSurfaces(*this, "Shift texture",
                      [&](TJKSurface* s) { ShiftSurfaceTexture(s, du, dv); });
  View().Invalidate();
}

void TMoxMain::RotateTexture(int direction) {
  if (!PreviewLive(Preview()) || (direction != 0 && direction != 1)) return;
  if (MapMode != mmSurface && MapMode != mmEdge) SetMapMode(mmSurface);
  TJKSurface* s = SurfaceAt(CurSC, CurSF);
  if (!s) return;
  // In edge mode the texture turns about the current edge's corner, otherwise about corner 0.
  const int corner = MapMode == mmEdge ? CurED : 0;
  {
    TUndoScope undo("Rotate texture");
    RotateSurfaceTexture(s, corner, direction == 0 ? -TXRotStep : TXRotStep);
  }
  View().Invalidate();
}

// Straightening does not depend on the preview. Outside surface and edge mode it does nothing and
// does not repaint.
void TMoxMain::StraightenSurfaces(bool zeroOffset, bool rotate90) {
  if (MapMode == mmSurface) {
    ForSelectedSurfaces(*this, "Straighten surfaces", [&](TJKSurface* s) {
      StraightenSurfaceTexture(s, 0, false, zeroOffset, rotate90);
    });
  } else if (MapMode == mmEdge) {
    PurgeMultiselection();
    if (!SurfaceAt(CurSC, CurSF)) return;
    TUndoScope undo("Straighten surfaces");
    // In edge mode each selected edge straightens its own surface at that edge, with the current
    // edge included the same way.
    TAddedEntry current(EDSel, EDSel.AddED(CurSC, CurSF, CurED));
    for (int i = 0; i < EDSel.Count(); ++i) {
      int sc, sf, ed;
      EDSel.GetSCSFED(i, sc, sf, ed);
      if (TJKSurface* s = SurfaceAt(sc, sf))
        StraightenSurfaceTexture(s, ed, true, zeroOffset, rotate90);
    }
  } else {
    return;
  }
  View().Invalidate();
}

void TMoxMain::StartStitch() {
  if (MapMode != mmSurface) return;
  // Either pointer may be null when nothing is current. StitchSurface checks the surface before
  // using it.
  StitchStartSector = SectorAt(CurSC);
  StitchStartSurface = SurfaceAt(CurSC, CurSF);
}

void TMoxMain::StitchSurface() {
  if (MapMode != mmSurface || !Level) return;
  if (!StitchStartSurface) {
    PanMessage(mkError, "No start surface was set for stitching");
    return;
  }
  // The start is only looked at once it is known to be in the level.
  if (Level->sectors.IndexOf(StitchStartSector) < 0 ||
      StitchStartSector->surfaces.IndexOf(StitchStartSurface) < 0) {
    PanMessage(mkError, "The stitching start surface was deleted");
    return;
  }
  TJKSurface* target = SurfaceAt(CurSC, CurSF);
  if (!target) return;
  {
    TUndoScope undo("Stitch surfaces");
    StitchSurfaces(StitchStartSurface, target);
  }
  // The target becomes the new start, so repeated stitches chain from surface to surface.
  StartStitch();
  View().Invalidate();
}

} // namespace mox
