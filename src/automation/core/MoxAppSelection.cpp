// The application object's current items and multiselections. Items a client selects are
// checked against the level first; the selections' own codes refuse what they cannot hold.

#include "automation/core/EditorReach.h"
#include "automation/core/MoxApp.h"
#include "editor/main/MoxMain.h"
#include "level/base/Exceptions.h"
#include "level/model/Level.h"

namespace mox {

namespace {

// The multiselection of a kind (0 to 6), or none.
TMultisel* MultiselOf(TMoxMain& main, int kind) {
  // Kind 0 maps to SCSel, 1 SFSel, 2 VXSel, 3 THSel, 4 EDSel, 5 LTSel and 6 FRSel; for any other
  // kind the null result makes callers count 0 or change nothing.
  switch (kind) {
  case 0:
    return &main.SCSel;
  case 1:
    return &main.SFSel;
  case 2:
    return &main.VXSel;
  case 3:
    return &main.THSel;
  case 4:
    return &main.EDSel;
  case 5:
    return &main.LTSel;
  case 6:
    return &main.FRSel;
  default:
    return nullptr;
  }
}

// Part 1, 2 or 3 of an entry's parts, any other 0.
int PartOf(int part, int first, int second, int third = 0) {
  // For example, GetSelectedEDop(n, 3) returns ed, while part 3 of a two-part entry such as SF
  // returns the default third of 0, as does part 0 or 4.
  switch (part) {
  case 1:
    return first;
  case 2:
    return second;
  case 3:
    return third;
  default:
    return 0;
  }
}

// A find whose item the selection's code cannot name: no entry holds it.
template <class F> int FindOrNone(F find) {
  // Only EListError becomes -1; any other exception from the find passes to the caller.
  try {
    return find();
  } catch (const EListError&) {
    return -1;
  }
}

// Each raises the list's error for a position outside the level.
TJKSector* CheckedSector(int sc) {
  // Callers use the returned pointer only to make the out-of-range index raise before anything is
  // selected.
  return EditorLevel().sectors[sc];
}
TJKSurface* CheckedSurface(int sc, int sf) {
  return CheckedSector(sc)->surfaces[sf];
}
TThing* CheckedThing(int th) {
  return EditorLevel().Things[th];
}

} // namespace

// ---- current items ----

void TMOXApp::GetCurSF(int& sc, int& sf) {
  // CheckAlive comes first in each entry point, so no editor state is read for an object that is
  // no longer alive.
  CheckAlive();
  const TMoxMain& main = EditorMain();
  sc = main.CurSC;
  sf = main.CurSF;
}

void TMOXApp::SetCurSF(int sc, int sf) {
  CheckAlive();
  EditorMain().SetCurSF(sc, sf);
}

void TMOXApp::GetCurVX(int& sc, int& vx) {
  CheckAlive();
  const TMoxMain& main = EditorMain();
  sc = main.CurSC;
  vx = main.CurVX;
}

void TMOXApp::SetCurVX(int sc, int vx) {
  CheckAlive();
  EditorMain().SetCurVX(sc, vx);
}

void TMOXApp::GetCurED(int& sc, int& sf, int& ed) {
  CheckAlive();
  const TMoxMain& main = EditorMain();
  sc = main.CurSC;
  sf = main.CurSF;
  ed = main.CurED;
}

void TMOXApp::SetCurED(int sc, int sf, int ed) {
  CheckAlive();
  EditorMain().SetCurED(sc, sf, ed);
}

void TMOXApp::GetCurFR(int& th, int& fr) {
  CheckAlive();
  const TMoxMain& main = EditorMain();
  th = main.CurTH;
  fr = main.CurFR;
}

void TMOXApp::SetCurFR(int th, int fr) {
  CheckAlive();
  EditorMain().SetCurFR(th, fr);
}

// ---- multiselections ----

int TMOXApp::NMultiSelected(int kind) {
  CheckAlive();
  const TMultisel* sel = MultiselOf(EditorMain(), kind);
  // An unknown kind counts as 0 rather than raising.
  return sel ? sel->Count() : 0;
}

void TMOXApp::ClearMultiselection(int kind) {
  CheckAlive();
  TMoxMain& main = EditorMain();
  // The view is invalidated even when the kind is unknown and nothing was cleared.
  if (TMultisel* sel = MultiselOf(main, kind)) sel->Clear();
  main.View().Invalidate();
}

void TMOXApp::RemoveFromMultiselection(int kind, int n) {
  CheckAlive();
  TMoxMain& main = EditorMain();
  // n goes unchecked to DeleteN, and the view is invalidated whether or not an entry was removed.
  if (TMultisel* sel = MultiselOf(main, kind)) sel->DeleteN(n);
  main.View().Invalidate();
}

int TMOXApp::GetSelectedSC(int n) {
  CheckAlive();
  return EditorMain().SCSel.GetSC(n);
}

int TMOXApp::GetSelectedTH(int n) {
  CheckAlive();
  return EditorMain().THSel.GetTH(n);
}

int TMOXApp::GetSelectedLT(int n) {
  CheckAlive();
  return EditorMain().LTSel.GetLT(n);
}

void TMOXApp::GetSelectedSF(int n, int& sc, int& sf) {
  CheckAlive();
  EditorMain().SFSel.GetSCSF(n, sc, sf);
}

void TMOXApp::GetSelectedED(int n, int& sc, int& sf, int& ed) {
  CheckAlive();
  EditorMain().EDSel.GetSCSFED(n, sc, sf, ed);
}

void TMOXApp::GetSelectedVX(int n, int& sc, int& vx) {
  CheckAlive();
  EditorMain().VXSel.GetSCVX(n, sc, vx);
}

void TMOXApp::GetSelectedFR(int n, int& th, int& fr) {
  CheckAlive();
  EditorMain().FRSel.GetTHFR(n, th, fr);
}

int TMOXApp::GetSelectedSFop(int n, int part) {
  int sc = 0, sf = 0;
  // CheckAlive runs inside GetSelectedSF, so the *op forms need no call of their own.
  GetSelectedSF(n, sc, sf);
  return PartOf(part, sc, sf);
}

int TMOXApp::GetSelectedEDop(int n, int part) {
  int sc = 0, sf = 0, ed = 0;
  GetSelectedED(n, sc, sf, ed);
  return PartOf(part, sc, sf, ed);
}

int TMOXApp::GetSelectedVXop(int n, int part) {
  int sc = 0, vx = 0;
  GetSelectedVX(n, sc, vx);
  return PartOf(part, sc, vx);
}

int TMOXApp::GetSelectedFRop(int n, int part) {
  int th = 0, fr = 0;
  GetSelectedFR(n, th, fr);
  return PartOf(part, th, fr);
}

int TMOXApp::SelectSC(int sc) {
  CheckAlive();
  TMoxMain& main = EditorMain();
  // The check runs before AddSC, so an out-of-range sector raises and the selection stays as it
  // was.
  CheckedSector(sc);
  return main.SCSel.AddSC(sc);
}

int TMOXApp::SelectSF(int sc, int sf) {
  CheckAlive();
  TMoxMain& main = EditorMain();
  CheckedSurface(sc, sf);
  return main.SFSel.AddSF(sc, sf);
}

int TMOXApp::SelectED(int sc, int sf, int ed) {
  CheckAlive();
  TMoxMain& main = EditorMain();
  // An edge is named by the corner it starts at.
  if (ed < 0 || ed >= CheckedSurface(sc, sf)->VertexCount())
    RaiseListError("Edge Index is out of bounds: %d", ed);
  // The index is now in range; for example, a surface with 4 vertices takes edges 0 to 3, and 4
  // raises.
  return main.EDSel.AddED(sc, sf, ed);
}

int TMOXApp::SelectVX(int sc, int vx) {
  CheckAlive();
  TMoxMain& main = EditorMain();
  // The vertex is fetched and discarded only so that an out-of-range vx raises through the list.
  static_cast<void>(CheckedSector(sc)->vertices[vx]);
  return main.VXSel.AddVX(sc, vx);
}

int TMOXApp::SelectTH(int th) {
  CheckAlive();
  TMoxMain& main = EditorMain();
  CheckedThing(th);
  return main.THSel.AddTH(th);
}

int TMOXApp::SelectFR(int th, int fr) {
  CheckAlive();
  TMoxMain& main = EditorMain();
  const TThing* thing = CheckedThing(th);
  // A frame of -1 returns -1 and adds nothing, but only after the thing has been checked, so a bad
  // th still raises.
  if (fr == -1) return -1;
  // A frame is named by the position of its value among the thing's values.
  if (fr < 0 || fr >= thing->vals.Count()) RaiseListError("Frame Index is out of bounds: %d", fr);
  return main.FRSel.AddFR(th, fr);
}

int TMOXApp::SelectLT(int lt) {
  CheckAlive();
  TMoxMain& main = EditorMain();
  // As with vertices, the light is fetched only for the list's out-of-range error.
  static_cast<void>(EditorLevel().Lights[lt]);
  return main.LTSel.AddLT(lt);
}

int TMOXApp::FindSelectedSC(int sc) {
  CheckAlive();
  // Unlike the SF, ED, VX and FR finds, this one is not wrapped in FindOrNone, so an EListError
  // from FindSC reaches the caller.
  return EditorMain().SCSel.FindSC(sc);
}

int TMOXApp::FindSelectedSF(int sc, int sf) {
  CheckAlive();
  const TMoxMain& main = EditorMain();
  // An EListError from FindSF becomes -1, the same answer as for an entry that is not selected.
  return FindOrNone([&] { return main.SFSel.FindSF(sc, sf); });
}

int TMOXApp::FindSelectedED(int sc, int sf, int ed) {
  CheckAlive();
  const TMoxMain& main = EditorMain();
  return FindOrNone([&] { return main.EDSel.FindED(sc, sf, ed); });
}

int TMOXApp::FindSelectedVX(int sc, int vx) {
  CheckAlive();
  const TMoxMain& main = EditorMain();
  return FindOrNone([&] { return main.VXSel.FindVX(sc, vx); });
}

int TMOXApp::FindSelectedTH(int th) {
  CheckAlive();
  // Not wrapped either, so an EListError from FindTH reaches the caller.
  return EditorMain().THSel.FindTH(th);
}

int TMOXApp::FindSelectedFR(int th, int fr) {
  CheckAlive();
  const TMoxMain& main = EditorMain();
  // A pair that FindFR cannot name yields -1 through FindOrNone.
  return FindOrNone([&] { return main.FRSel.FindFR(th, fr); });
}

int TMOXApp::FindSelectedLT(int lt) {
  CheckAlive();
  // Not wrapped, like the SC and TH finds, so an EListError from FindLT is raised to the caller.
  return EditorMain().LTSel.FindLT(lt);
}

} // namespace mox
