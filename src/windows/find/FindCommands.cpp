/*
 * Binds the FindSearch searches to the main window and the global Level. ApplyFind passes the main
 * window's selection of the kind to the search and, in Focus mode, goes to the first match.
 * RunFindNext starts from the current item and goes to the match the search returns. Every
 * function returns false when there is no level; the Find Next ones then also show "No more
 * hits!".
 */
#include "windows/find/FindCommands.h"

#include "editor/main/MoxMain.h"
#include "level/base/Messages.h"
#include "level/model/Level.h"

namespace mox {

namespace {

constexpr char kBoxCaption[] = "MOX";

bool NoMoreHits() {
  MsgBox("No more hits!", kBoxCaption, MB_OK);
  return false;
}

} // namespace

bool NoHits() {
  MsgBox("No hits!", kBoxCaption, MB_OK);
  return false;
}

bool ApplyFind(TMoxMain& main, const TSectorFindInfo& info, TFindResult mode) {
  int first = -1;
  // No level counts as no match. `first` is filled by the search and is used only in Focus mode.
  if (!Level || !FindSectors(*Level, info, mode, main.SCSel, first)) return false;
  if (mode == TFindResult::Focus) main.GotoSector(first);
  return true;
}

bool ApplyFind(TMoxMain& main, const TSurfFindInfo& info, TFindResult mode) {
  int sc = -1, sf = -1;
  // A surface is reached through its sector and surface index, so the search fills both.
  if (!Level || !FindSurfaces(*Level, info, mode, main.SFSel, sc, sf)) return false;
  if (mode == TFindResult::Focus) main.GotoSurface(sc, sf);
  return true;
}

bool ApplyFind(TMoxMain& main, const TThingFindInfo& info, TFindResult mode) {
  int first = -1;
  if (!Level || !FindThings(*Level, info, mode, main.THSel, first)) return false;
  if (mode == TFindResult::Focus) main.GotoThing(first);
  return true;
}

bool RunFindNext(TMoxMain& main, const TSectorFindInfo& info) {
  // A negative index from the search means no further match.
  const int sc = Level ? FindNextSector(*Level, main.CurSC, info) : -1;
  if (sc < 0) return NoMoreHits();
  main.GotoSector(sc);
  return true;
}

bool RunFindNext(TMoxMain& main, const TSurfFindInfo& info) {
  int sc = -1;
  // FindNextSurface returns the surface index and writes its sector into sc.
  const int sf = Level ? FindNextSurface(*Level, main.CurSC, main.CurSF, info, sc) : -1;
  if (sf < 0) return NoMoreHits();
  main.GotoSurface(sc, sf);
  return true;
}

bool RunFindNext(TMoxMain& main, const TThingFindInfo& info) {
  const int th = Level ? FindNextThing(*Level, main.CurTH, info) : -1;
  if (th < 0) return NoMoreHits();
  main.GotoThing(th);
  return true;
}

bool RunFindNextOfMode(TMoxMain& main, const TSectorFindInfo& sectors, const TSurfFindInfo& surfaces,
                 const TThingFindInfo& things) {
  // MapMode 0, 1 and 3 pick sectors, surfaces and things; mode 2 and any other return false
  // without a message.
  switch (main.MapMode) {
  case 0:
    return RunFindNext(main, sectors);
  case 1:
    return RunFindNext(main, surfaces);
  case 3:
    return RunFindNext(main, things);
  default:
    return false;
  }
}

} // namespace mox
