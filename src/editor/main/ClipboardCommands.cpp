// The main window's clipboard: copying the current item and the selection of its kind as one
// block of the kind's private format, pasting such a block at a point, and the Edit menu's
// states.

#include "editor/main/ClipboardLink.h"
#include "editor/main/MoxMain.h"
#include "editor/ops/AdjoinMerge.h"
#include "editor/ops/ClipboardBlocks.h"
#include "editor/render/Renderer.h"
#include "editor/selection/LevelLookup.h"
#include "editor/selection/Selection.h"
#include "editor/undo/Undo.h"
#include "level/base/Messages.h"
#include "level/geometry/SectorQueries.h"
#include "level/model/Level.h"

namespace mox {

namespace {

// The clipboard's decoded block of the format; empty when it holds none or only a damaged one
// (which the Warning reports).
template <class Decoder>
auto ClipboardItems(IClipboard* clipboard, const char* format, Decoder decode)
    -> decltype(decode(nullptr, 0)) {
  std::vector<uint8_t> data;
  if (!clipboard || !clipboard->GetData(format, data)) return {};
  try {
    return decode(data.data(), data.size());
  } catch (const EMoxError& e) {
    PanMessage(mkWarning, e.what());
    return {};
  }
}

// A copy whose block a paste would refuse leaves the clipboard as it was, with the Error that
// names the item; true when it is refused.
bool RefusedCopy(const std::string& fault) {
  if (fault.empty()) return false;
  PanMessage(mkError, "Can't copy - " + fault);
  return true;
}

// The same for a paste, which then changes nothing.
bool RefusedPaste(const std::string& fault) {
  if (fault.empty()) return false;
  PanMessage(mkError, "Can't paste - " + fault);
  return true;
}

} // namespace

void TMoxMain::InstallClipboardCommands(IClipboard* clipboard) {
  Clipboard = clipboard;
  SetCommand("miCopy", [this] { miCopyClick(); });
  SetCommand("miPaste", [this] { miPasteClick(true); });
  if (TMenuItem* edit = MenuItem("miEdit")) edit->OnPopup = [this] { Edit1Click(); };
  Edit1Click();
}

// ---- state ----

bool TMoxMain::CanPasteSectors() {
  return Clipboard && Clipboard->HasFormat(kClipSectors);
}

bool TMoxMain::CanPasteThings() {
  return Clipboard && Clipboard->HasFormat(kClipThings);
}

bool TMoxMain::CanPasteLights() {
  return Clipboard && Clipboard->HasFormat(kClipLights);
}

void TMoxMain::Edit1Click() {
  const auto set = [this](const char* name, bool enabled, const std::string* caption) {
    TMenuItem* item = MenuItem(name);
    if (!item) return;
    if (caption) item->Caption = *caption;
    item->Enabled = enabled && item->OnClick;
    View().MenuChanged(*item);
  };
  const std::string undoName = GetUndoName();
  const std::string undoCaption = "&Undo " + LiteralCaption(undoName);
  set("miUndo", !undoName.empty(), &undoCaption);
  bool copy = true, paste = false;
  switch (MapMode) {
  case mmSector:
    paste = CanPasteSectors();
    break;
  case mmThing:
    paste = CanPasteThings();
    break;
  case mmLight:
    paste = CanPasteLights();
    break;
  default:
    copy = false;
    break;
  }
  set("miCopy", copy, nullptr);
  set("miPaste", paste, nullptr);
}

// ---- copy ----

void TMoxMain::CopySectors() {
  if (!Clipboard || !Level) return;
  PurgeMultiselection();
  const TJKSector* cur = SectorAt(CurSC);
  if (!cur) return;
  TVector ref;
  CalcSectorCenter(cur, ref.x, ref.y, ref.z);
  std::vector<uint8_t> block;
  std::string fault;
  {
    TAddedEntry current(SCSel, SCSel.AddSC(CurSC));
    block = EncodeSectors(*Level, SCSel, ref);
    fault = CopiedSectorsFault(SCSel, block, ref);
  }
  if (RefusedCopy(fault)) return;
  Clipboard->SetData(kClipSectors, block);
}

void TMoxMain::CopyThings() {
  if (!Clipboard || !Level) return;
  PurgeMultiselection();
  const TThing* cur = ThingAt(CurTH);
  if (!cur) return;
  std::vector<uint8_t> block;
  std::string fault;
  {
    TAddedEntry current(THSel, THSel.AddTH(CurTH));
    const TVector ref{cur->X, cur->Y, cur->Z};
    block = EncodeThings(*Level, THSel, ref);
    fault = CopiedThingsFault(*Level, THSel, block, ref);
  }
  if (RefusedCopy(fault)) return;
  Clipboard->SetData(kClipThings, block);
}

void TMoxMain::CopyLights() {
  if (!Clipboard || !Level) return;
  PurgeMultiselection();
  if (CurLT < 0 || CurLT >= Level->Lights.Count()) return;
  const TMoxLight* cur = Level->Lights.GetItem(CurLT);
  std::vector<uint8_t> block;
  std::string fault;
  {
    TAddedEntry current(LTSel, LTSel.AddLT(CurLT));
    const TVector ref{cur->X, cur->Y, cur->Z};
    block = EncodeLights(*Level, LTSel, ref);
    fault = CopiedLightsFault(LTSel, block, ref);
  }
  if (RefusedCopy(fault)) return;
  Clipboard->SetData(kClipLights, block);
}

void TMoxMain::miCopyClick() {
  switch (MapMode) {
  case mmSector:
    CopySectors();
    break;
  case mmThing:
    CopyThings();
    break;
  case mmLight:
    CopyLights();
    break;
  default:
    break;
  }
}

// ---- paste ----

int TMoxMain::PasteSectors(double X, double Y, double Z) {
  if (!Level) return -1;
  const auto entries = ClipboardItems(Clipboard, kClipSectors, DecodeSectors);
  if (entries.empty()) return -1;
  // The sectors are built as the paste will leave them, with the current sector's colormap, and
  // refused before the level changes when its files could not hold them.
  const TJKSector* current = SectorAt(CurSC);
  if (RefusedPaste(PastedSectorsFault(entries, {X, Y, Z}, Level->sectors.Count(),
                                      current ? &current->ColorMap : nullptr)))
    return -1;
  return BuildPastedSectors(*Level, entries, {X, Y, Z});
}

// Things and lights are checked by the same rule as they will be in the level.
int TMoxMain::PasteThings(double X, double Y, double Z) {
  if (!Level) return -1;
  const auto things = ClipboardItems(Clipboard, kClipThings, DecodeThings);
  if (things.empty() || RefusedPaste(PastedThingsFault(*Level, things, {X, Y, Z}))) return -1;
  return BuildPastedThings(*Level, things, {X, Y, Z});
}

int TMoxMain::PasteLights(double X, double Y, double Z) {
  if (!Level) return -1;
  const auto lights = ClipboardItems(Clipboard, kClipLights, DecodeLights);
  if (lights.empty() || RefusedPaste(PastedLightsFault(*Level, lights, {X, Y, Z}))) return -1;
  return BuildPastedLights(*Level, lights, {X, Y, Z});
}

void TMoxMain::miPasteClick(bool fromMenu) {
  if (!Level || !Renderer) return;
  TVector at;
  if (fromMenu) {
    at = {-Renderer->CamX, -Renderer->CamY, -Renderer->CamZ};
  } else {
    int x = 0, y = 0;
    if (!GetCursorClientPos(x, y) || !GetCursorXYZ(x, y, at.x, at.y, at.z)) return;
  }
  TJKLevel& level = *Level;
  // A pasted item that no current item gives its layer (a sector keeps the clipboard's number,
  // a thing or a light takes 0) keeps a number only among the layers named before the paste.
  const int layers = level.Layers.Count();
  switch (MapMode) {
  case mmSector: {
    // The pasted sectors go onto the layer and take the colormap of the sector current before.
    const TJKSector* before = SectorAt(CurSC);
    const int layer = before ? before->Layer : 0;
    const std::string colorMap = before ? before->ColorMap : std::string();
    const int first = PasteSectors(at.x, at.y, at.z);
    if (first < 0) return;
    TUndoScope undo("Paste sector(s)");
    SetCurSC(first);
    SCSel.Clear();
    for (int i = first; i < level.sectors.Count(); ++i) {
      TJKSector* s = level.sectors.GetItem(i);
      if (before) {
        s->Layer = layer;
        s->ColorMap = colorMap;
      } else {
        s->Layer = level.NamedLayer(s->Layer, layers);
      }
      SaveUndoForSector(s, ucCreated, uwAll);
      // Adjoined among the pasted sectors only.
      for (TJKSurface* sf : s->surfaces)
        AdjoinSurfaceFrom(sf, first);
      SCSel.AddSC(i);
      SectorAdded(s);
    }
    break;
  }
  case mmThing: {
    const TThing* cur = ThingAt(CurTH);
    const int layer = cur ? cur->layer : 0;
    const int first = PasteThings(at.x, at.y, at.z);
    if (first < 0) return;
    TUndoScope undo("Paste things");
    SetCurTH(first);
    THSel.Clear();
    for (int i = first; i < level.Things.Count(); ++i) {
      TThing* t = level.Things.GetItem(i);
      t->layer = cur ? layer : level.NamedLayer(layer, layers);
      SaveUndoForThing(t, ucCreated);
      AssignThingToSector(i);
      ThingAdded(t);
      THSel.AddTH(i);
    }
    break;
  }
  case mmLight: {
    const bool current = CurLT >= 0 && CurLT < level.Lights.Count();
    const int layer = current ? level.Lights.GetItem(CurLT)->Layer : 0;
    const int first = PasteLights(at.x, at.y, at.z);
    if (first < 0) return;
    TUndoScope undo("Paste light(s)");
    SetCurLT(first);
    LTSel.Clear();
    for (int i = first; i < level.Lights.Count(); ++i) {
      TMoxLight* l = level.Lights.GetItem(i);
      SaveUndoForLight(l, ucCreated);
      l->Layer = current ? layer : level.NamedLayer(layer, layers);
      LTSel.AddLT(i);
    }
    LevelChanged();
    break;
  }
  default:
    return;
  }
  if (level.Layers.Count() != layers) FileParts.RefreshLayers(false);
  View().Invalidate();
}

} // namespace mox
