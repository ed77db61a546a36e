// The selection model of the main window: the current item of each edit mode with its range
// rules, the change of mode with the conversion of the multiselection, stepping, jumping and
// the repair of stale entries.

#include "editor/selection/Selection.h"
#include "editor/selection/LevelLookup.h"
#include "editor/main/MoxMain.h"
#include "level/model/Level.h"
#include "level/model/LevelHooks.h"
#include "level/model/SelectionCodes.h"

namespace mox {

namespace {

// Null when no level is loaded. A caller that already holds a surface from SurfaceAt knows a level
// exists.
const TSectors* Sectors() {
  return Level ? &Level->sectors : nullptr;
}

// At or past the end gives 0, a negative index the last one (−1 on an empty list).
int Wrap(int i, int count) {
  // With count 5, index 5 gives 0, −1 or −7 give 4, and 3 stays 3. With count 0, a non-negative
  // index gives 0 and a negative one −1, and the look-ups treat both as no item.
  if (i >= count) return 0;
  if (i < 0) return count - 1;
  return i;
}

// Edge ed of a surface runs from corner ed to corner NextVx(ed), so an edge index is valid exactly
// when it names a corner of an existing surface.
bool ValidED(int sc, int sf, int ed) {
  TJKSurface* f = SurfaceAt(sc, sf);
  return f && ed >= 0 && ed < f->VertexCount();
}
bool ValidLT(int lt) {
  return lt >= 0 && lt < LightCount();
}
// Frame −1 stands for the thing itself and is valid for any existing thing.
bool ValidFR(int th, int fr) {
  TThing* t = ThingAt(th);
  return t && fr >= -1 && fr < t->vals.Count();
}

// Applies a multiselection mode to one key.
void ApplyMsel(TMultisel& list, int mode, int32_t key) {
  // Toggle adds through AddItem. When the key was already there, it deletes that entry at the
  // index recovered from the flagged result. Subtract relies on DeleteN ignoring the −1 of a
  // missing key, and an unknown mode changes nothing.
  switch (mode) {
  case msToggle: {
    const int r = list.AddItem(key);
    if (WasPresent(r)) list.DeleteN(AddedIndex(r));
    break;
  }
  case msAdd:
    list.AddItem(key);
    break;
  case msSubtract:
    list.DeleteN(list.FindKey(key));
    break;
  default:
    break;
  }
}

// This indexes the level lists directly, so it needs a loaded level and an index in range.
// WalkVisible only passes positions in 0..count−1. Modes other than sector, thing and light count
// as always visible.
bool LayerVisible(int mode, int i) {
  switch (mode) {
  case mmSector:
    return hooks::IsLayerVisible(Level->sectors.GetItem(i)->Layer);
  case mmThing:
    return hooks::IsLayerVisible(Level->Things.GetItem(i)->layer);
  case mmLight:
    return hooks::IsLayerVisible(Level->Lights.GetItem(i)->Layer);
  default:
    return true;
  }
}

// The next (step 1) or previous (step −1) position on a visible layer after start, walking
// cyclically over count items; −1 when the walk comes back to start without one.
int WalkVisible(int mode, int start, int count, int step) {
  if (count <= 0) return -1;
  // Reduces start into 0..count−1, including negative starts. With count 4, start −1 gives 3 and
  // start 6 gives 2.
  const int from = ((start % count) + count) % count;
  int i = from;
  // The loop runs count−1 times and visits every other position once. With count 4, from 1 and
  // step 1, it checks 2, 3 and then 0.
  for (int k = 1; k < count; ++k) {
    i += step;
    if (i >= count) i = 0;
    if (i < 0) i = count - 1;
    if (LayerVisible(mode, i)) return i;
  }
  // Every other item is hidden; a start that was out of range may still name a visible one.
  if (from != start && LayerVisible(mode, from)) return from;
  return -1;
}

} // namespace

// ---- Current items ----

void TMoxMain::SetCurSC(int sc) {
  // Wrap makes stepping past either end land on the other end. UpdateItemEditor then shows the new
  // item for the current MapMode.
  CurSC = Wrap(sc, SectorCount());
  UpdateItemEditor();
}

void TMoxMain::SetCurSF(int sc, int sf) {
  CurSC = Wrap(sc, SectorCount());
  TJKSector* s = SectorAt(CurSC);
  // Without a sector (an empty level) the surface index is stored unchanged. SetCurVX treats the
  // vertex index the same way.
  CurSF = s ? Wrap(sf, s->surfaces.Count()) : sf;
  UpdateItemEditor();
}

void TMoxMain::SetCurVX(int sc, int vx) {
  CurSC = Wrap(sc, SectorCount());
  TJKSector* s = SectorAt(CurSC);
  CurVX = s ? Wrap(vx, s->vertices.Count()) : vx;
  UpdateItemEditor();
}

void TMoxMain::SetCurED(int sc, int sf, int ed) {
  CurSC = Wrap(sc, SectorCount());
  TJKSector* s = SectorAt(CurSC);
  CurSF = s ? Wrap(sf, s->surfaces.Count()) : sf;
  // CurED is stored as given first. A missing surface or one with no corners then keeps it, and
  // the editor is not updated on that path.
  CurED = ed;
  TJKSurface* f = SurfaceAt(CurSC, CurSF);
  if (!f || f->VertexCount() == 0) return;
  const int n = f->VertexCount();
  // −2 asks for the last edge of the surface. Stepping back from edge 0 uses it to land on the
  // previous surface's last edge.
  if (ed == -2) {
    CurED = n - 1;
  } else if (ed < 0) {
    // Any other negative edge moves to the last edge of the previous surface in the same sector.
    // For example, ed −1 on surface 3 recurses with surface 2 and −2, while surface 0 goes to the
    // sector's last surface through Wrap.
    SetCurED(CurSC, CurSF - 1, -2);
    return;
  } else if (ed >= n) {
    // Past the last edge moves to edge 0 of the next surface. With 5 surfaces, surface 4 goes to
    // 5, which Wrap turns into 0.
    SetCurED(CurSC, CurSF + 1, 0);
    return;
  }
  UpdateItemEditor();
}

void TMoxMain::SetCurTH(int th) {
  CurTH = Wrap(th, ThingCount());
  UpdateItemEditor();
}

void TMoxMain::SetCurLT(int lt) {
  CurLT = Wrap(lt, LightCount());
  UpdateItemEditor();
}

// Frames wrap through −1. With 3 values, fr 3 becomes −1 (the thing itself) and fr −2 becomes 2.
// Without a thing, the frame is stored as given.
void TMoxMain::SetCurFR(int th, int fr) {
  CurTH = Wrap(th, ThingCount());
  CurFR = fr;
  if (TThing* t = ThingAt(CurTH)) {
    const int n = t->vals.Count();
    if (fr < -1)
      CurFR = n - 1;
    else if (fr >= n)
      CurFR = -1;
  }
  UpdateItemEditor();
}

void TMoxMain::UpdateItemEditor() {
  // Before InstallSelectionModel supplies a view there is nothing to update.
  if (!SelectionView) return;
  // Without a valid current item the look-ups give none, and the editor shows no values.
  switch (MapMode) {
  case mmSector:
    SelectionView->EditSector(SectorAt(CurSC));
    break;
  case mmSurface:
    SelectionView->EditSurface(SurfaceAt(CurSC, CurSF));
    break;
  case mmVertex:
    SelectionView->EditVertex(VertexAt(CurSC, CurVX));
    break;
  case mmThing:
    SelectionView->EditThing(ThingAt(CurTH));
    break;
  case mmEdge:
    SelectionView->EditEdge(SurfaceAt(CurSC, CurSF), CurED);
    break;
  case mmLight:
    SelectionView->EditLight(CurLT);
    break;
  case mmFrame:
    SelectionView->EditFrame(CurTH, CurFR);
    break;
  default:
    break;
  }
}

// ---- Validity and repair ----

bool TMoxMain::IsCurrentValid() const {
  // Modes outside the seven edit modes have no current item, so they report invalid.
  switch (MapMode) {
  case mmSector:
    return SectorAt(CurSC) != nullptr;
  case mmSurface:
    return SurfaceAt(CurSC, CurSF) != nullptr;
  case mmVertex:
    return VertexAt(CurSC, CurVX) != nullptr;
  case mmThing:
    return ThingAt(CurTH) != nullptr;
  case mmEdge:
    return ValidED(CurSC, CurSF, CurED);
  case mmLight:
    return ValidLT(CurLT);
  case mmFrame:
    return ValidFR(CurTH, CurFR);
  default:
    return false;
  }
}

namespace {

// Converts the multiselection from mode `from` to mode `to`; entries that name no existing item
// are skipped.
void ConvertSelection(TMoxMain& m, int from, int to) {
  // Only the pairs handled below convert anything. For any other pair, including lights, the
  // target list keeps whatever it held when its mode was last active.
  if (from == to) return;
  switch (to) {
  case mmSector:
    if (from == mmSurface) {
      // Each target is cleared and refilled through Add. Because a key is stored once, many
      // surfaces of one sector collapse into one sector entry.
      m.SCSel.Clear();
      for (int i = 0; i < m.SFSel.Count(); ++i) {
        int sc, sf;
        m.SFSel.GetSCSF(i, sc, sf);
        if (SurfaceAt(sc, sf)) m.SCSel.AddSC(sc);
      }
    } else if (from == mmVertex) {
      m.SCSel.Clear();
      for (int i = 0; i < m.VXSel.Count(); ++i) {
        int sc, vx;
        m.VXSel.GetSCVX(i, sc, vx);
        if (VertexAt(sc, vx)) m.SCSel.AddSC(sc);
      }
    } else if (from == mmEdge) {
      m.SCSel.Clear();
      for (int i = 0; i < m.EDSel.Count(); ++i) {
        int sc, sf, ed;
        m.EDSel.GetSCSFED(i, sc, sf, ed);
        if (ValidED(sc, sf, ed)) m.SCSel.AddSC(sc);
      }
    }
    break;
  case mmSurface:
    if (from == mmSector) {
      m.SFSel.Clear();
      for (int i = 0; i < m.SCSel.Count(); ++i)
        if (TJKSector* s = SectorAt(m.SCSel.GetSC(i)))
          for (int sf = 0; sf < s->surfaces.Count(); ++sf)
            m.SFSel.AddSF(m.SCSel.GetSC(i), sf);
    } else if (from == mmVertex) {
      // A vertex selection is not turned into surfaces, so the surface selection is simply
      // emptied. The edge selection is handled the same way below.
      m.SFSel.Clear();
    } else if (from == mmEdge) {
      m.SFSel.Clear();
      for (int i = 0; i < m.EDSel.Count(); ++i) {
        int sc, sf, ed;
        m.EDSel.GetSCSFED(i, sc, sf, ed);
        if (ValidED(sc, sf, ed)) m.SFSel.AddSF(sc, sf);
      }
    }
    break;
  case mmVertex:
    if (from == mmSector) {
      m.VXSel.Clear();
      for (int i = 0; i < m.SCSel.Count(); ++i)
        if (TJKSector* s = SectorAt(m.SCSel.GetSC(i)))
          for (int vx = 0; vx < s->vertices.Count(); ++vx)
            m.VXSel.AddVX(m.SCSel.GetSC(i), vx);
    } else if (from == mmSurface) {
      m.VXSel.Clear();
      for (int i = 0; i < m.SFSel.Count(); ++i) {
        int sc, sf;
        m.SFSel.GetSCSF(i, sc, sf);
        // The num of a surface corner is its index in the sector's vertex list, which is what a
        // vertex key encodes. Corners shared by several selected surfaces give one entry.
        if (TJKSurface* f = SurfaceAt(sc, sf))
          for (int j = 0; j < f->VertexCount(); ++j)
            m.VXSel.AddVX(sc, f->Vertices->GetItem(j)->num);
      }
    } else if (from == mmEdge) {
      m.VXSel.Clear();
      for (int i = 0; i < m.EDSel.Count(); ++i) {
        int sc, sf, ed;
        m.EDSel.GetSCSFED(i, sc, sf, ed);
        if (!ValidED(sc, sf, ed)) continue;
        TJKSurface* f = SurfaceAt(sc, sf);
        // An edge selects both of its end corners: corner ed and the corner NextVx gives after it.
        m.VXSel.AddVX(sc, f->Vertices->GetItem(ed)->num);
        m.VXSel.AddVX(sc, f->Vertices->GetItem(f->NextVx(ed))->num);
      }
    }
    break;
  case mmEdge:
    if (from == mmSector) {
      m.EDSel.Clear();
      for (int i = 0; i < m.SCSel.Count(); ++i)
        if (TJKSector* s = SectorAt(m.SCSel.GetSC(i)))
          for (int sf = 0; sf < s->surfaces.Count(); ++sf)
            for (int ed = 0; ed < s->surfaces.GetItem(sf)->VertexCount(); ++ed)
              m.EDSel.AddED(m.SCSel.GetSC(i), sf, ed);
    } else if (from == mmSurface) {
      m.EDSel.Clear();
      for (int i = 0; i < m.SFSel.Count(); ++i) {
        int sc, sf;
        m.SFSel.GetSCSF(i, sc, sf);
        if (TJKSurface* f = SurfaceAt(sc, sf))
          for (int ed = 0; ed < f->VertexCount(); ++ed)
            m.EDSel.AddED(sc, sf, ed);
      }
    } else if (from == mmVertex) {
      m.EDSel.Clear();
    }
    break;
  case mmThing:
    // Only valid frame entries count, and several frames of one thing give a single thing entry.
    if (from == mmFrame) {
      m.THSel.Clear();
      for (int i = 0; i < m.FRSel.Count(); ++i) {
        int th, fr;
        m.FRSel.GetTHFR(i, th, fr);
        if (ValidFR(th, fr)) m.THSel.AddTH(th);
      }
    }
    break;
  case mmFrame:
    if (from == mmThing) {
      m.FRSel.Clear();
      // Each value of type vtFrame on a selected thing becomes a frame entry, with its index in
      // vals as the frame number.
      for (int i = 0; i < m.THSel.Count(); ++i)
        if (TThing* t = ThingAt(m.THSel.GetTH(i)))
          for (int v = 0; v < t->vals.Count(); ++v)
            if (t->vals.GetItem(v)->vtype == vtFrame) m.FRSel.AddFR(m.THSel.GetTH(i), v);
    }
    break;
  default:
    break;
  }
}

// Makes the current item of `mode` (one of the seven edit modes) valid through its setter.
void SetCurrentOfMode(TMoxMain& m, int mode) {
  // The setters double as stepping functions, so an out-of-range index lands on the first or last
  // item rather than being rejected. Each setter also refreshes the item editor.
  switch (mode) {
  case mmSector:
    m.SetCurSC(m.CurSC);
    break;
  case mmSurface:
    m.SetCurSF(m.CurSC, m.CurSF);
    break;
  case mmVertex:
    m.SetCurVX(m.CurSC, m.CurVX);
    break;
  case mmThing:
    m.SetCurTH(m.CurTH);
    break;
  case mmEdge:
    m.SetCurED(m.CurSC, m.CurSF, m.CurED);
    break;
  case mmLight:
    m.SetCurLT(m.CurLT);
    break;
  case mmFrame:
    m.SetCurFR(m.CurTH, m.CurFR);
    break;
  default:
    break;
  }
}

} // namespace

void TMoxMain::SetMapMode(int mode) {
  const int old = MapMode;
  // MapMode must be stored before SetCurrentOfMode, because UpdateItemEditor picks the editor by
  // MapMode. An out-of-range mode is still stored, and it only hides the item editor.
  MapMode = mode;
  if (mode < mmSector || mode > mmFrame) {
    if (SelectionView) SelectionView->HideItemEditor();
    return;
  }
  ConvertSelection(*this, old, mode);
  SetCurrentOfMode(*this, mode);
  if (SelectionView) SelectionView->SetModeButtons(mode);
  View().Invalidate();
}

void TMoxMain::EnsureValidCurrent() {
  if (IsCurrentValid()) return;
  // As SetMapMode(MapMode) without its repaint: this runs inside the paint, and on a level
  // where no item can be current a repaint request would make the paint run again forever.
  const int mode = MapMode;
  if (mode < mmSector || mode > mmFrame) {
    if (SelectionView) SelectionView->HideItemEditor();
    return;
  }
  // The mode is unchanged, so no selection conversion is done and the multiselection stays as it
  // is.
  SetCurrentOfMode(*this, mode);
  if (SelectionView) SelectionView->SetModeButtons(mode);
}

void TMoxMain::PurgeMultiselection() {
  // Only the list of the current mode is purged. Each loop walks backwards, so a deletion never
  // shifts entries that are still to be checked.
  switch (MapMode) {
  case mmSector:
    for (int i = SCSel.Count() - 1; i >= 0; --i)
      if (!SectorAt(SCSel.GetSC(i))) SCSel.DeleteN(i);
    break;
  case mmSurface:
    for (int i = SFSel.Count() - 1; i >= 0; --i) {
      int sc, sf;
      SFSel.GetSCSF(i, sc, sf);
      if (!SurfaceAt(sc, sf)) SFSel.DeleteN(i);
    }
    break;
  case mmVertex:
    for (int i = VXSel.Count() - 1; i >= 0; --i) {
      int sc, vx;
      VXSel.GetSCVX(i, sc, vx);
      if (!VertexAt(sc, vx)) VXSel.DeleteN(i);
    }
    break;
  case mmThing:
    for (int i = THSel.Count() - 1; i >= 0; --i)
      if (!ThingAt(THSel.GetTH(i))) THSel.DeleteN(i);
    break;
  case mmEdge:
    for (int i = EDSel.Count() - 1; i >= 0; --i) {
      int sc, sf, ed;
      EDSel.GetSCSFED(i, sc, sf, ed);
      if (!ValidED(sc, sf, ed)) EDSel.DeleteN(i);
    }
    break;
  case mmLight:
    for (int i = LTSel.Count() - 1; i >= 0; --i)
      if (!ValidLT(LTSel.GetLT(i))) LTSel.DeleteN(i);
    break;
  case mmFrame:
    for (int i = FRSel.Count() - 1; i >= 0; --i) {
      int th, fr;
      FRSel.GetTHFR(i, th, fr);
      if (!ValidFR(th, fr)) FRSel.DeleteN(i);
    }
    break;
  default:
    break;
  }
}

// ---- Multiselection ----

void TMoxMain::SetMselMode(int mode) {
  // These tables are indexed by the mode value itself, so msToggle through msSubtract must be 0, 1
  // and 2 in this order.
  static const char* const kItems[3] = {"miMselToggle", "miMselAdd", "miMselSubtract"};
  static const char* const kCaptions[3] = {"*", "+", "-"};
  static const char* const kNames[3] = {"Toggle", "Add", "Subtract"};
  if (mode < msToggle || mode > msSubtract) return;
  // Menu items that cannot be found are skipped. The item matching the new mode is checked and the
  // others are unchecked.
  for (int i = 0; i < 3; ++i)
    if (TMenuItem* item = MenuItem(kItems[i])) {
      item->Checked = i == mode;
      View().MenuChanged(*item);
    }
  View().SetPanelText(TMainPanel::PMsel, kCaptions[mode]);
  MselMode = mode;
  View().SetPanelHint(TMainPanel::PMsel, std::string("Current multiselction mode is ") +
                                             kNames[mode] + " Click to change");
}

void TMoxMain::PMselClick() {
  // Cycles Toggle, Add, Subtract and back to Toggle. A stored mode outside that range restarts at
  // Toggle.
  SetMselMode(MselMode >= msSubtract || MselMode < msToggle ? msToggle : MselMode + 1);
}

// These apply the current MselMode, so they may add or subtract as well as toggle.
void TMoxMain::ToggleSC(int sc) {
  ApplyMsel(SCSel, MselMode, sc);
}
void TMoxMain::ToggleSF(int sc, int sf) {
  ApplyMsel(SFSel, MselMode, EncodeSCSF(sc, sf));
}
void TMoxMain::ToggleVX(int sc, int vx) {
  ApplyMsel(VXSel, MselMode, EncodeSCVX(sc, vx));
}
void TMoxMain::ToggleED(int sc, int sf, int ed) {
  ApplyMsel(EDSel, MselMode, EncodeSCSFED(sc, sf, ed));
}
void TMoxMain::ToggleTH(int th) {
  ApplyMsel(THSel, MselMode, th);
}
void TMoxMain::ToggleLT(int lt) {
  ApplyMsel(LTSel, MselMode, lt);
}
void TMoxMain::ToggleFR(int th, int fr) {
  // Frame −1, the thing itself, is never put into the frame selection.
  if (fr == -1) return;
  ApplyMsel(FRSel, MselMode, EncodeTHFR(th, fr));
}

void TMoxMain::MultiselectCurrent() {
  // An invalid current item (an empty level) has nothing to select.
  if (IsCurrentValid()) {
    switch (MapMode) {
    case mmSector:
      ToggleSC(CurSC);
      break;
    case mmSurface:
      ToggleSF(CurSC, CurSF);
      break;
    case mmVertex:
      ToggleVX(CurSC, CurVX);
      break;
    case mmThing:
      ToggleTH(CurTH);
      break;
    case mmEdge:
      ToggleED(CurSC, CurSF, CurED);
      break;
    case mmLight:
      ToggleLT(CurLT);
      break;
    case mmFrame:
      ToggleFR(CurTH, CurFR);
      break;
    default:
      break;
    }
  }
  View().Invalidate();
}

void TMoxMain::ClearMultiselection() {
  // Only the list of the current mode is cleared. No repaint is requested here.
  switch (MapMode) {
  case mmSector:
    SCSel.Clear();
    break;
  case mmSurface:
    SFSel.Clear();
    break;
  case mmVertex:
    VXSel.Clear();
    break;
  case mmThing:
    THSel.Clear();
    break;
  case mmEdge:
    EDSel.Clear();
    break;
  case mmLight:
    LTSel.Clear();
    break;
  case mmFrame:
    FRSel.Clear();
    break;
  default:
    break;
  }
}

// ---- Stepping and jumping ----

void TMoxMain::NextObject() {
  switch (MapMode) {
  case mmSector:
  case mmThing:
  case mmLight: {
    // cur refers to the current index of the active mode, so one walk serves sectors, things and
    // lights alike.
    int& cur = MapMode == mmSector ? CurSC : MapMode == mmThing ? CurTH : CurLT;
    const int count = MapMode == mmSector  ? SectorCount()
                      : MapMode == mmThing ? ThingCount()
                                           : LightCount();
    const int i = WalkVisible(MapMode, cur, count, 1);
    // When no other item lies on a visible layer, the current item stays and no repaint is
    // requested.
    if (i < 0) return;
    if (MapMode == mmSector)
      SetCurSC(i);
    else if (MapMode == mmThing)
      SetCurTH(i);
    else
      SetCurLT(i);
    break;
  }
  case mmSurface:
    // Surface and vertex stepping stay within the current sector and wrap at its ends through the
    // setters.
    SetCurSF(CurSC, CurSF + 1);
    break;
  case mmVertex:
    SetCurVX(CurSC, CurVX + 1);
    break;
  case mmEdge:
    // Edge stepping crosses into the neighbouring surface through SetCurED.
    SetCurED(CurSC, CurSF, CurED + 1);
    break;
  case mmFrame: {
    TThing* t = ThingAt(CurTH);
    if (!t) return;
    // SetCurFR then wraps whatever index NextFrame returns, so one past the end becomes −1.
    CurFR = t->NextFrame(CurFR);
    SetCurFR(CurTH, CurFR);
    break;
  }
  default:
    return;
  }
  View().Invalidate();
}

void TMoxMain::PrevObject() {
  switch (MapMode) {
  case mmSector:
  case mmThing:
  case mmLight: {
    int& cur = MapMode == mmSector ? CurSC : MapMode == mmThing ? CurTH : CurLT;
    const int count = MapMode == mmSector  ? SectorCount()
                      : MapMode == mmThing ? ThingCount()
                                           : LightCount();
    const int i = WalkVisible(MapMode, cur, count, -1);
    if (i < 0) return;
    if (MapMode == mmSector)
      SetCurSC(i);
    else if (MapMode == mmThing)
      SetCurTH(i);
    else
      SetCurLT(i);
    break;
  }
  case mmSurface:
    SetCurSF(CurSC, CurSF - 1);
    break;
  case mmVertex:
    SetCurVX(CurSC, CurVX - 1);
    break;
  case mmEdge:
    SetCurED(CurSC, CurSF, CurED - 1);
    break;
  case mmFrame: {
    TThing* t = ThingAt(CurTH);
    if (!t) return;
    // From −1, the thing itself, stepping back goes to the last entry of vals. Otherwise PrevFrame
    // gives the index.
    CurFR = CurFR == -1 ? t->vals.Count() - 1 : t->PrevFrame(CurFR);
    SetCurFR(CurTH, CurFR);
    break;
  }
  default:
    return;
  }
  View().Invalidate();
}

void TMoxMain::NextEdgeInSurface() {
  if (MapMode != mmEdge) return;
  TJKSurface* f = SurfaceAt(CurSC, CurSF);
  if (!f || f->VertexCount() == 0) return;
  // Unlike NextObject, this stays on the current surface: the last edge wraps to edge 0, and a
  // negative CurED restarts at 0.
  const int ed = CurED + 1 >= f->VertexCount() || CurED < 0 ? 0 : CurED + 1;
  SetCurED(CurSC, CurSF, ed);
  View().Invalidate();
}

void TMoxMain::PrevEdgeInSurface() {
  if (MapMode != mmEdge) return;
  TJKSurface* f = SurfaceAt(CurSC, CurSF);
  if (!f || f->VertexCount() == 0) return;
  // Edge 0, a negative edge or one past the end all lead to the last edge. With 4 corners, CurED 0
  // gives 3.
  const int ed = CurED <= 0 || CurED > f->VertexCount() ? f->VertexCount() - 1 : CurED - 1;
  SetCurED(CurSC, CurSF, ed);
  View().Invalidate();
}

void TMoxMain::GotoSector(int sc) {
  // An out-of-range sc moves no camera but is still wrapped by SetCurSC. For example, −1 selects
  // the last sector.
  TJKSector* s = SectorAt(sc);
  // The camera is given the negated coordinates of the sector's first vertex. GotoSurface and
  // GotoThing do the same with a surface's first corner and the thing's position.
  if (s && s->vertices.Count() > 0 && SelectionView) {
    const TJKVertex* v = s->vertices.GetItem(0);
    SelectionView->SetCamera(-v->x, -v->y, -v->z);
  }
  SetCurSC(sc);
  SetMapMode(mmSector);
}

void TMoxMain::GotoSurface(int sc, int sf) {
  TJKSurface* f = SurfaceAt(sc, sf);
  if (f && f->VertexCount() > 0 && SelectionView) {
    const TVertex* v = f->Vertices->GetItem(0);
    SelectionView->SetCamera(-v->x, -v->y, -v->z);
  }
  SetCurSF(sc, sf);
  SetMapMode(mmSurface);
}

void TMoxMain::GotoThing(int th) {
  TThing* t = ThingAt(th);
  if (t && SelectionView) SelectionView->SetCamera(-t->X, -t->Y, -t->Z);
  SetCurTH(th);
  SetMapMode(mmThing);
}

void TMoxMain::GotoAdjoin() {
  TJKSurface* f = SurfaceAt(CurSC, CurSF);
  // Moves to the surface on the other side of the current surface's adjoin and keeps the current
  // mode. A sector that IndexOf cannot find in the level list (−1) stops the move.
  if (!f || !f->Adjoin || !f->Adjoin->sector) return;
  const TSectors* secs = Sectors();
  const int sc = secs->IndexOf(f->Adjoin->sector);
  if (sc < 0) return;
  SetCurSF(sc, f->Adjoin->sector->surfaces.IndexOf(f->Adjoin));
  View().Invalidate();
}

// ---- Installation ----

void TMoxMain::InstallSelectionModel(ISelectionView* view) {
  // Until this runs SelectionView is null, and every editor and camera update is skipped. The
  // commands are bound by menu item name.
  SelectionView = view;
  SetCommand("miMselToggle", [this] { SetMselMode(msToggle); });
  SetCommand("miMselAdd", [this] { SetMselMode(msAdd); });
  SetCommand("miMselSubtract", [this] { SetMselMode(msSubtract); });
  SetCommand("miNextObject", [this] { NextObject(); });
  SetCommand("miPrevObject", [this] { PrevObject(); });
  SetCommand("miUndo", [this] { miUndoClick(); });
  UpdateMenuStates();
}

} // namespace mox
