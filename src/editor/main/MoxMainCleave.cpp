// The main window's cleave command: the plane cuts the sectors, the surfaces or the current edge
// of the edit mode.

#include "editor/main/MoxMain.h"
#include "editor/ops/Cleave.h"
#include "editor/selection/Selection.h"
#include "editor/undo/Undo.h"
#include "level/model/Level.h"

namespace mox {

void TMoxMain::CleaveByPlane(const TVector& N, const TVector& P) {
  if (!Level) return;
  PurgeMultiselection();
  const bool valid = IsCurrentValid();
  TJKLevel& level = *Level;
  // New sectors and surfaces go to the ends of their lists, so the selected positions stay valid
  // while the selection is worked through.
  switch (MapMode) {
  case mmSector: {
    TUndoScope undo("Cleave sector(s)");
    if (valid) SCSel.AddSC(CurSC);
    for (int i = 0; i < SCSel.Count(); ++i)
      CleaveSector(level.sectors.GetItem(SCSel.GetSC(i)), N, P);
    SCSel.Clear();
    break;
  }
  case mmSurface: {
    TUndoScope undo("Cleave surface(s)");
    if (valid) SFSel.AddSF(CurSC, CurSF);
    for (int i = 0; i < SFSel.Count(); ++i) {
      int sc, sf;
      SFSel.GetSCSF(i, sc, sf);
      CleaveSurface(level.sectors.GetItem(sc)->surfaces.GetItem(sf), N, P);
    }
    SFSel.Clear();
    break;
  }
  case mmEdge: {
    TUndoScope undo("Cleave Edge");
    if (valid) CleaveEdge(level.sectors.GetItem(CurSC)->surfaces.GetItem(CurSF), CurED, N, P);
    break;
  }
  default:
    break;
  }
}

} // namespace mox
