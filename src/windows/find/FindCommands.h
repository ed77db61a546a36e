#pragma once
// The find dialogs' searches on the running editor: a search applies its result mode to the main
// window's multiselection of its kind or goes to the first match, and Find Next goes from the
// current item to the next match; each tells the user when nothing was found. Plain C++.

#include "windows/find/FindSearch.h"

namespace mox {

class TMoxMain;

// The search over the global level: matches added to or taken out of the multiselection of the
// kind, or the first match made the current item through GotoSector (GotoSurface, GotoThing).
// False when nothing matched.
bool ApplyFind(TMoxMain& main, const TSectorFindInfo& info, TFindResult mode);
bool ApplyFind(TMoxMain& main, const TSurfFindInfo& info, TFindResult mode);
bool ApplyFind(TMoxMain& main, const TThingFindInfo& info, TFindResult mode);
// Tells the user that a search found nothing ("No hits!"); false.
bool NoHits();
// ApplyFind, and "No hits!" when nothing matched.
template <class TInfo> bool RunFind(TMoxMain& main, const TInfo& info, TFindResult mode) {
  return ApplyFind(main, info, mode) || NoHits();
}

// The first match after the current item (CurSC; CurSC and CurSF; CurTH) becomes the current
// item through the Goto operation of its kind. False, after the message "No more hits!", when
// there is none; the current item then stays.
bool RunFindNext(TMoxMain& main, const TSectorFindInfo& info);
bool RunFindNext(TMoxMain& main, const TSurfFindInfo& info);
bool RunFindNext(TMoxMain& main, const TThingFindInfo& info);

// Find Next of the edit mode: sectors, surfaces or things; other modes do nothing (false).
bool RunFindNextOfMode(TMoxMain& main, const TSectorFindInfo& sectors, const TSurfFindInfo& surfaces,
                 const TThingFindInfo& things);

} // namespace mox
