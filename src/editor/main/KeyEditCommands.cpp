// The editing commands that the keys run themselves: adjoin and unadjoin, merge, delete,
// extrude, build, flatten, invert and the deletion of a surface. Each opens its own undo record;
// the operations it calls record into that record and send the change notifications.

#include "editor/main/MoxMain.h"
#include "editor/ops/AdjoinMerge.h"
#include "editor/ops/BuildExtrude.h"
#include "editor/ops/Delete.h"
#include "editor/ops/Flatten.h"
#include "editor/ops/Transforms.h"
#include "editor/selection/LevelLookup.h"
#include "editor/selection/Selection.h"
#include "editor/undo/Undo.h"
#include "level/base/Messages.h"
#include "level/base/TextUtils.h"
#include "level/model/Level.h"
#include "level/resources/ModelCache.h"

#include <cmath>
#include <string>

namespace mox {

namespace {

// The caption of the plain message boxes of the commands.
constexpr char kBoxCaption[] = "MOX";

// Splits the n-th entry of a surface multiselection into sector and surface indices and looks that
// surface up; callers treat a null result as an entry to skip.
TJKSurface* SelectedSurface(const TSFMultiSel& sel, int n) {
  int sc, sf;
  sel.GetSCSF(n, sc, sf);
  return SurfaceAt(sc, sf);
}

} // namespace

// ---- adjoin and unadjoin ----

void TMoxMain::AdjoinSelection(bool unadjoin) {
  // Without a level, or with no valid current item once the multiselection is purged, nothing is
  // done and no undo record is opened.
  if (!Level) return;
  PurgeMultiselection();
  if (!IsCurrentValid()) return;
  TJKLevel& level = *Level;
  if (MapMode == mmSector) {
    // The current sector counts toward the pair. For example, one selected sector plus a different
    // current sector gives a count of 2.
    TAddedEntry entry(SCSel, SCSel.AddSC(CurSC));
    if (SCSel.Count() != 2) {
      MsgBox("You must have 2 sectors selected", kBoxCaption, MB_OK);
      return;
    }
    // The undo record opens only after the count check, so a refused pair leaves no record behind.
    TUndoScope undo(unadjoin ? "Unadjoin sectors" : "Adjoin Sectors");
    TJKSector* a = level.sectors.GetItem(SCSel.GetSC(0));
    TJKSector* b = level.sectors.GetItem(SCSel.GetSC(1));
    if (unadjoin ? UnadjoinSectors(a, b) : AdjoinSectors(a, b))
      PanMessage(mkInfo, unadjoin ? "Sectors unadjoined" : "Sectors adjoined");
  } else if (MapMode == mmSurface) {
    // Each surface in the selection, the current one included, is tried on its own. The count only
    // grows for surfaces whose adjoin or unadjoin succeeds.
    TAddedEntry entry(SFSel, SFSel.AddSF(CurSC, CurSF));
    int count = 0;
    {
      TUndoScope undo(unadjoin ? "Unadjoin surfaces" : "Adjoin surfaces");
      for (int i = 0; i < SFSel.Count(); ++i)
        if (TJKSurface* s = SelectedSurface(SFSel, i))
          if (unadjoin ? UnadjoinSurface(s) : AdjoinSurface(s)) ++count;
    }
    // The inner block has already closed the undo record before the result is reported and the
    // current surface is set again.
    PanMessageFmt(mkInfo, unadjoin ? "%d adjoins removed" : "%d adjoins formed", count);
    SetCurSF(CurSC, CurSF);
  }
}

// ---- merge ----

bool TMoxMain::MergeSelection() {
  // A true return makes the key be consumed even when nothing happens. False is returned only in
  // the single-surface case, for a surface without an adjoined sector.
  if (!Level) return true;
  PurgeMultiselection();
  if (!IsCurrentValid()) return true;
  TJKLevel& level = *Level;
  switch (MapMode) {
  case mmSector: {
    // From the highest position down: a merge deletes the higher sector, so the lower entries
    // keep naming their sectors.
    SCSel.AddSC(CurSC);
    SCSel.Sort();
    int merged = 0;
    {
      TUndoScope undo("Merge sectors");
      // Each pass takes the last entry and merges it into the first earlier entry that accepts it.
      // The last entry is then dropped whether or not it merged. For example, {2,5,9}: 9 merges
      // into 2 (or into 5 if 2 refuses), then 5 into 2, leaving {2}.
      while (SCSel.Count() > 1) {
        const int last = SCSel.Count() - 1;
        TJKSector* b = SectorAt(SCSel.GetSC(last));
        for (int i = 0; b && i < last; ++i)
          if (TJKSector* a = SectorAt(SCSel.GetSC(i)); a && MergeSectors(a, b)) {
            ++merged;
            break;
          }
        SCSel.DeleteN(last);
      }
    }
    // The one entry left is the lowest index, and it becomes the current sector.
    SetCurSC(SCSel.GetSC(0));
    SCSel.Clear();
    PanMessageFmt(mkInfo, "%d sectors merged", merged);
    break;
  }
  case mmSurface: {
    const int added = SFSel.AddSF(CurSC, CurSF);
    // With only the current surface selected, its own sector is merged with the sector across its
    // adjoin.
    if (SFSel.Count() == 1) {
      TAddedEntry entry(SFSel, added);
      // Indexing without a null check relies on the IsCurrentValid test above.
      TJKSurface* s = level.sectors.GetItem(CurSC)->surfaces.GetItem(CurSF);
      if (!s->Adjoin || !s->Adjoin->sector) return false;
      TJKSector* merged = nullptr;
      {
        TUndoScope undo("Merge sectors");
        merged = MergeSectors(s->sector, s->Adjoin->sector);
      }
      if (!merged) {
        PanMessage(mkInfo, "Sectors weren't merged");
      } else {
        // After a merge, surface 0 of the merged sector becomes current, found by its index in the
        // level.
        SetCurSF(level.sectors.IndexOf(merged), 0);
        SFSel.Clear();
      }
      break;
    }
    // Sorting lets the loop below work from the highest entry down, as in sector mode.
    SFSel.Sort();
    int merged = 0;
    // Pairs that cannot merge are passed over; the first reason is told once at the end, so a
    // selection of many surfaces gives one message box at most.
    std::string refusal;
    {
      TUndoScope undo("Merge surfaces");
      while (SFSel.Count() > 1) {
        const int last = SFSel.Count() - 1;
        TJKSurface* b = SelectedSurface(SFSel, last);
        for (int i = 0; b && i < last; ++i) {
          TJKSurface* a = SelectedSurface(SFSel, i);
          int ia = 0, ib = 0;
          // Only pairs sharing an edge are candidates; ia and ib receive that edge's index in a
          // and in b.
          if (!a || !FindCommonEdge(a, b, ia, ib)) continue;
          // A non-empty reason means the pair is refused and the next earlier surface is tried.
          if (std::string why = MergeRefusal(a, b, ia, ib); !why.empty()) {
            if (refusal.empty()) refusal = std::move(why);
            continue;
          }
          if (MergeSurfacesAt(a, b, ia, ib)) {
            ++merged;
            break;
          }
        }
        SFSel.DeleteN(last);
      }
    }
    int sc, sf;
    // The first remaining entry becomes current. It is read before Clear empties the list.
    SFSel.GetSCSF(0, sc, sf);
    SFSel.Clear();
    SetCurSF(sc, sf);
    if (!refusal.empty()) PanMessage(mkError, refusal);
    PanMessageFmt(mkInfo, "%d surfaces merged", merged);
    break;
  }
  case mmEdge: {
    TUndoScope undo("Merge surfaces");
    // In edge mode the current surface is merged across the current edge. The edge selection is
    // cleared only when that succeeds.
    if (MergeAtEdge(level.sectors.GetItem(CurSC)->surfaces.GetItem(CurSF), CurED)) EDSel.Clear();
    break;
  }
  default:
    break;
  }
  SetMapMode(MapMode);
  return true;
}

// ---- delete ----

bool TMoxMain::DeleteSelection() {
  if (!Level) return true;
  PurgeMultiselection();
  TJKLevel& level = *Level;
  const bool valid = IsCurrentValid();
  // Adds the current item, sorts, and refuses (taking the item out again) when the list would
  // then name every item of the level.
  const auto take = [&](TMultisel& list, int32_t key, int total) {
    // An item counts as already present when the current item is invalid (nothing gets added) or
    // it was listed before. Only an item this lambda added is taken out again. For example, with 3
    // sectors, a selection {0,1} and current sector 2, the list reaches 3 entries, 2 is removed
    // and false is returned.
    const bool wasPresent = !valid || list.FindKey(key) >= 0;
    if (valid) list.AddItem(key);
    list.Sort();
    if (list.Count() < total) return true;
    if (!wasPresent) list.DeleteN(list.FindKey(key));
    return false;
  };
  switch (MapMode) {
  case mmSector: {
    // A false return leaves the key unconsumed, and nothing is deleted.
    if (!take(SCSel, CurSC, level.sectors.Count())) return false;
    {
      TUndoScope undo("Delete Sector(s)");
      // Deleting from the end of the sorted list means every index still to be deleted is lower
      // than the one just removed.
      for (int i = SCSel.Count() - 1; i >= 0; --i)
        DeleteSector(level, SCSel.GetSC(i));
    }
    SCSel.Clear();
    break;
  }
  case mmThing: {
    if (!take(THSel, CurTH, level.Things.Count())) return false;
    {
      TUndoScope undo("Delete Thing(s)");
      for (int i = THSel.Count() - 1; i >= 0; --i) {
        const int th = THSel.GetTH(i);
        // The thing's 3DO is freed while the thing still exists, before DeleteThing removes it.
        Free3DO(level.Things.GetItem(th)->a3DO);
        DeleteThing(level, th);
      }
    }
    THSel.Clear();
    break;
  }
  case mmLight: {
    if (!take(LTSel, CurLT, level.Lights.Count())) return false;
    {
      TUndoScope undo("Delete Light(s)");
      for (int i = LTSel.Count() - 1; i >= 0; --i)
        DeleteLight(level, LTSel.GetLT(i));
    }
    LTSel.Clear();
    break;
  }
  case mmFrame: {
    // Frames are added and sorted without the whole-level count check that the other modes use.
    if (valid) FRSel.AddFR(CurTH, CurFR);
    FRSel.Sort();
    {
      TUndoScope undo("Delete Frame(s)");
      for (int i = FRSel.Count() - 1; i >= 0; --i) {
        int th, fr;
        FRSel.GetTHFR(i, th, fr);
        DeleteFrame(th, fr);
      }
    }
    FRSel.Clear();
    break;
  }
  case mmVertex: {
    // Only the current vertex is deleted; any vertex multiselection is not used here.
    if (!valid) break;
    TUndoScope undo("Delete Vertex");
    DeleteVertex(level.sectors.GetItem(CurSC), CurVX);
    break;
  }
  default:
    break;
  }
  SetMapMode(MapMode);
  return true;
}

// ---- extrude, build, flatten, invert ----

bool TMoxMain::ExtrudeCurrentSurface(bool askDepth) {
  // Outside surface mode the key is still reported as handled. A false return, when there is no
  // surface, the dialog is cancelled or the input is rejected, leaves it unconsumed.
  if (MapMode != mmSurface) return true;
  TJKSurface* s = SurfaceAt(CurSC, CurSF);
  if (!s) return false;
  // The surface's own extrude size is the default depth, shown in the prompt formatted by
  // FloatToStr6. CanExtrude is checked only on this prompting path.
  double depth = s->ExtrudeSize();
  if (askDepth) {
    if (!CanExtrude(s)) return false;
    std::string text = FloatToStr6(depth);
    if (!View().InputQuery("Extrude", "By:", text)) return false;
    // Infinite or not-a-number depths would put unusable coordinates into the level, and a
    // depth that is not positive would build the new sector inside out over the old one.
    if (!ValDouble(text, depth) || !(depth > 0) || !std::isfinite(depth)) {
      MsgBox("Invalid Value: " + text, kBoxCaption, MB_OK);
      return false;
    }
  }
  {
    TUndoScope undo("Extrude surface");
    ExtrudeSurface(s, depth);
  }
  SetCurSF(CurSC, CurSF);
  return true;
}

// The selection plus the current item is built into a new sector (surface mode) or a new surface
// (vertex mode). On success the mode switches to the built item's type and makes it current.
void TMoxMain::BuildFromSelection() {
  if (!Level) return;
  PurgeMultiselection();
  if (!IsCurrentValid()) return;
  if (MapMode == mmSurface) {
    TJKSector* built = nullptr;
    {
      TAddedEntry entry(SFSel, SFSel.AddSF(CurSC, CurSF));
      TUndoScope undo("Build sector");
      built = SurfacesToSector(*Level, SFSel);
      // The selection is cleared only when something was built, and inside the undo scope.
      if (built) SFSel.Clear();
    }
    if (!built) return;
    SetMapMode(mmSector);
    SetCurSC(Level->sectors.IndexOf(built));
  } else if (MapMode == mmVertex) {
    TJKSurface* built = nullptr;
    {
      TAddedEntry entry(VXSel, VXSel.AddVX(CurSC, CurVX));
      TUndoScope undo("Build surface");
      built = VerticesToSurface(*Level, VXSel);
      if (built) VXSel.Clear();
    }
    if (!built) return;
    SetMapMode(mmSurface);
    // The new surface is located by its sector's index in the level and its own index within that
    // sector.
    SetCurSF(Level->sectors.IndexOf(built->sector), built->sector->surfaces.IndexOf(built));
  }
}

// The message tells whether the surface became fully planar, and the view is repainted either way.
void TMoxMain::FlattenCurrentSurface() {
  if (MapMode != mmSurface) return;
  TJKSurface* s = SurfaceAt(CurSC, CurSF);
  if (!s) return;
  bool flat = false;
  {
    TUndoScope undo("Flatten surface");
    flat = FlattenSurface(s);
  }
  PanMessage(mkInfo, flat ? "Surface planarized" : "Surface wasn't fully planarized");
  View().Invalidate();
}

// Every selected surface and the current one are flipped under a single undo record, which stays
// open until the function returns.
void TMoxMain::InvertSurfaces() {
  if (!Level || MapMode != mmSurface) return;
  PurgeMultiselection();
  if (!IsCurrentValid()) return;
  TAddedEntry entry(SFSel, SFSel.AddSF(CurSC, CurSF));
  TUndoScope undo("Invert surface(s)");
  FlipSurfaces(*Level, SFSel);
}

// Only the current surface in surface mode is deleted, and only when it exists.
void TMoxMain::DeleteCurrentSurface() {
  if (!Level || MapMode != mmSurface || !SurfaceAt(CurSC, CurSF)) return;
  TUndoScope undo("Delete surface");
  DeleteSurface(*Level, CurSC, CurSF);
}

} // namespace mox
