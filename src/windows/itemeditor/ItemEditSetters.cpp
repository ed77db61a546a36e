// The item editor's commits: each page's setter applies a row's text to one item with its undo
// snapshot and notification, and the page's commit runs it on the item shown and, when that
// took it, on every item of the same kind in the main window's multiselection, all in one undo
// record.

#include "windows/itemeditor/ItemEdit.h"

#include "editor/main/MoxMain.h"
#include "editor/selection/LevelLookup.h"
#include "level/base/TextUtils.h"
#include "level/model/Level.h"
#include "level/model/LevelHooks.h"
#include "windows/itemeditor/ItemEditCommon.h"
#include "windows/itemeditor/ItemEditText.h"
#include "windows/mapsettings/Toolbar.h"

namespace mox {

namespace {

void SnapshotValues(TJKSector* s) {
  hooks::SaveUndoForSector(s, ucChanged, uwValues);
}

} // namespace

int TItemEdit::AddLayer(const std::string& name) {
  if (Toolbar) return Toolbar->AddLayer(name);
  return Level ? Level->AddLayer(name) : 0;
}

// ---- Sector page ----

bool TItemEdit::SetSector(TJKSector* s, int id, const std::string& text) {
  if (!s) return false;
  switch (id) {
  case 0: {
    int32_t v = 0;
    if (!ValHex(text, v)) return false;
    SnapshotValues(s);
    s->Flags = v;
    main_.SectorChanged(s);
    return true;
  }
  case 2: {
    double v = 0;
    if (!ValDouble(text, v)) return false;
    SnapshotValues(s);
    s->ExtraLight = v;
    main_.SectorChanged(s);
    return true;
  }
  case 3:
    SnapshotValues(s);
    s->ColorMap = text;
    main_.SectorChanged(s);
    return true;
  // The tint, the sound, the volume and the layer are not shown by the 3D preview: the level
  // is only marked changed.
  case 4: {
    double r = 0, g = 0, b = 0;
    if (!ScanTriple(text, r, g, b)) return false;
    SnapshotValues(s);
    s->Tint = TTint{r, g, b};
    main_.LevelChanged();
    return true;
  }
  case 5:
    SnapshotValues(s);
    s->Sound = text;
    main_.LevelChanged();
    return true;
  case 6: {
    double v = 0;
    if (!ValDouble(text, v)) return false;
    SnapshotValues(s);
    s->Volume = v;
    main_.LevelChanged();
    return true;
  }
  case 15:
    SnapshotValues(s);
    s->Layer = AddLayer(text);
    main_.LevelChanged();
    return true;
  default:
    main_.SectorChanged(s);
    return false;
  }
}

bool TItemEdit::SectorDoneEdit(TFieldInfo& row) {
  const std::string text = row.GetS();
  TCommitUndo undo("Change Sector(s)");
  if (!SetSector(Sector(), row.id, text)) return false;
  for (int i = 0; i < main_.SCSel.Count(); ++i)
    if (TJKSector* s = SectorAt(main_.SCSel.GetSC(i))) SetSector(s, row.id, text);
  return true;
}

// ---- Surface page ----

namespace {

// The adjoin row: "-1" unlinks this side, "s f" links this side to surface f of sector s; the
// other side is not touched.
bool SetAdjoin(TMoxMain& main, TJKSurface* f, const std::string& text) {
  std::string first, second;
  GetWordFrom(text, GetWordFrom(text, 1, first), second);
  int32_t sc = 0, sf = 0;
  if (first.empty() || !ValInt(first, sc)) return false;
  if (sc == -1) {
    SnapshotValues(f->sector);
    f->Adjoin = nullptr;
    main.LevelChanged();
    return true;
  }
  if (second.empty() || !ValInt(second, sf)) return false;
  TJKSurface* target = SurfaceAt(sc, sf);
  if (!target) return false;
  SnapshotValues(f->sector);
  f->Adjoin = target;
  main.SectorChanged(f->sector);
  return true;
}

} // namespace

bool TItemEdit::SetSurface(TJKSurface* f, int id, const std::string& text) {
  if (!f || !f->sector) return false;
  if (id == 8) return SetAdjoin(main_, f, text);
  TJKSector* s = f->sector;
  // The scales and the texture flip recalculate the texture coordinates, which the geometry
  // snapshot holds.
  const bool texture = id == 9 || id == 10 || id == 2;
  hooks::SaveUndoForSector(s, ucChanged, texture ? uwAll : uwValues);
  bool ok = false;
  int32_t i = 0;
  float single = 0;
  double d = 0;
  switch (id) {
  case 1:
    f->Material = text;
    ok = true;
    break;
  case 9:
  case 10:
    ok = ValSingle(text, single);
    if (ok) {
      (id == 9 ? f->UScale : f->VScale) = single;
      f->RecalcAll();
    }
    break;
  case 4:
  case 6:
  case 5:
    ok = ValInt(text, i);
    if (ok) (id == 4 ? f->Geo : id == 6 ? f->Tex : f->Light) = i;
    break;
  case 0:
    ok = ValHex(text, i);
    if (ok) f->AdjoinFlags = i;
    break;
  case 2:
    ok = ValHex(text, i);
    if (ok) {
      // Bit 31 mirrors the texture: the texture coordinates follow when it flips.
      const bool flipped =
          ((static_cast<uint32_t>(i) ^ static_cast<uint32_t>(f->SurfFlags)) & 0x80000000u) != 0;
      f->SurfFlags = i;
      if (flipped) f->RecalcAll();
    }
    break;
  case 3:
    ok = ValHex(text, i);
    if (ok) f->FaceFlags = i;
    break;
  case 7:
    ok = ValDouble(text, d);
    if (ok) f->ExtraLight = d;
    break;
  default:
    break;
  }
  main_.SectorChanged(s);
  return ok;
}

bool TItemEdit::SurfaceDoneEdit(TFieldInfo& row) {
  const std::string text = row.GetS();
  TCommitUndo undo("Change surface(s)");
  if (!SetSurface(Surface(), row.id, text)) return false;
  for (int i = 0; i < main_.SFSel.Count(); ++i) {
    int sc = 0, sf = 0;
    main_.SFSel.GetSCSF(i, sc, sf);
    if (TJKSurface* f = SurfaceAt(sc, sf)) SetSurface(f, row.id, text);
  }
  return true;
}

// ---- Vertex page ----

bool TItemEdit::SetVertex(TJKVertex* v, int id, const std::string& text) {
  if (!v || !v->Sector) return false;
  double d = 0;
  const bool coordinate = id >= 2 && id <= 4;
  if (coordinate && !ValDouble(text, d)) return false;
  TJKSector* s = v->Sector;
  hooks::SaveUndoForSector(s, ucChanged, uwGeometry);
  if (coordinate) (id == 2 ? v->x : id == 3 ? v->y : v->z) = d;
  for (TJKSurface* f : s->surfaces)
    f->RecalcAll();
  main_.SectorChanged(s);
  return true;
}

bool TItemEdit::VertexDoneEdit(TFieldInfo& row) {
  const std::string text = row.GetS();
  TCommitUndo undo("Change vertices");
  if (!SetVertex(Vertex(), row.id, text)) return false;
  for (int i = 0; i < main_.VXSel.Count(); ++i) {
    int sc = 0, vx = 0;
    main_.VXSel.GetSCVX(i, sc, vx);
    if (TJKVertex* v = VertexAt(sc, vx)) SetVertex(v, row.id, text);
  }
  return true;
}

// ---- Thing page ----

bool TItemEdit::SetThing(TThing* t, int id, const std::string& text) {
  if (!t) return false;
  hooks::SaveUndoForThing(t, ucChanged);
  double d = 0;
  switch (id) {
  case 0: {
    int32_t sc = 0;
    if (!ValInt(text, sc)) return false;
    if (sc == -1) {
      t->Sec = nullptr;
      main_.LevelChanged();
      return true;
    }
    TJKSector* s = SectorAt(sc);
    if (!s) return false;
    t->Sec = s;
    break;
  }
  case 1: {
    // The template name is one word in the level's files.
    const std::string name(TrimBlanks(text));
    if (!IsOneWord(name)) return false;
    t->Template = name;
    break;
  }
  case 2:
  case 3:
  case 4:
  case 5:
  case 6:
  case 7: {
    if (!ValDouble(text, d)) return false;
    double* const fields[] = {&t->X, &t->Y, &t->Z, &t->PCH, &t->YAW, &t->ROL};
    *fields[id - 2] = d;
    break;
  }
  case 15:
    t->layer = AddLayer(text);
    break;
  default:
    if (id < 8 || id > 14) return false;
    break;
  }
  main_.ThingChanged(t);
  main_.View().Invalidate();
  return true;
}

bool TItemEdit::SetThingValue(TThing* t, const std::string& name, int k, const std::string& text) {
  if (!t) return false;
  const int i = NthValueNamed(*t, name, k);
  if (i < 0) return false;
  hooks::SaveUndoForThing(t, ucChanged);
  const bool ok = t->vals.GetItem(i)->Val(text);
  main_.ThingChanged(t);
  return ok;
}

bool TItemEdit::ThingDoneEdit(TFieldInfo& row) {
  const std::string text = row.GetS();
  TCommitUndo undo("Change thing(s)");
  TThing* shown = Thing();
  if (row.id < kThingValueId) {
    if (!SetThing(shown, row.id, text)) return false;
    for (int i = 0; i < main_.THSel.Count(); ++i)
      if (TThing* t = ThingAt(main_.THSel.GetTH(i))) SetThing(t, row.id, text);
    return true;
  }
  // A template value: the same occurrence of the same name on every thing.
  const int index = row.id - kThingValueId;
  if (!shown || index >= shown->vals.Count()) return false;
  // The value is one word in the level's files.
  if (!IsOneWord(text) && !text.empty()) return false;
  const std::string name = shown->vals.GetItem(index)->Name;
  const int k = OccurrenceOf(*shown, index);
  if (!SetThingValue(shown, name, k, text)) return false;
  for (int i = 0; i < main_.THSel.Count(); ++i)
    if (TThing* t = ThingAt(main_.THSel.GetTH(i))) SetThingValue(t, name, k, text);
  return true;
}

// ---- Light page ----

bool TItemEdit::SetLight(TMoxLight* l, int id, const std::string& text) {
  if (!l) return false;
  hooks::SaveUndoForLight(l, ucChanged);
  double d = 0;
  int32_t i = 0;
  switch (id) {
  case 0:
  case 1:
  case 2:
  case 3:
  case 4: {
    if (!ValDouble(text, d)) return false;
    double* const fields[] = {&l->Intensity, &l->Range, &l->X, &l->Y, &l->Z};
    *fields[id] = d;
    break;
  }
  case 11:
    if (!ValDouble(text, d)) return false;
    l->RGBIntensity = static_cast<float>(d);
    break;
  case 12: {
    double r = 0, g = 0, b = 0;
    if (!ScanTriple(text, r, g, b)) return false;
    l->R = static_cast<float>(r);
    l->G = static_cast<float>(g);
    l->B = static_cast<float>(b);
    break;
  }
  case 14:
    if (!ValHex(text, i)) return false;
    l->Flags = i;
    break;
  case 15:
    l->Layer = AddLayer(text);
    break;
  default:
    break;
  }
  main_.LevelChanged();
  return true;
}

bool TItemEdit::LightDoneEdit(TFieldInfo& row) {
  const std::string text = row.GetS();
  TCommitUndo undo("Change light(s)");
  if (!SetLight(Light(), row.id, text)) return false;
  for (int i = 0; i < main_.LTSel.Count(); ++i) {
    const int lt = main_.LTSel.GetLT(i);
    if (Level && lt >= 0 && lt < Level->Lights.Count())
      SetLight(Level->Lights.GetItem(lt), row.id, text);
  }
  return true;
}

// ---- Frame page ----

bool TItemEdit::SetFrame(TTplValue* value, int id, const std::string& text) {
  if (!value || id < 2 || id > 7) return false;
  double d = 0;
  if (!ValDouble(text, d)) return false;
  double n[6];
  value->GetFrame(n[0], n[1], n[2], n[3], n[4], n[5]);
  n[id - 2] = d;
  value->SetFrame(n[0], n[1], n[2], n[3], n[4], n[5]);
  main_.LevelChanged();
  return true;
}

bool TItemEdit::FrameDoneEdit(TFieldInfo& row) {
  const std::string text = row.GetS();
  if (!SetFrame(FrameValue(), row.id, text)) return false;
  for (int i = 0; i < main_.FRSel.Count(); ++i) {
    int th = 0, fr = 0;
    main_.FRSel.GetTHFR(i, th, fr);
    TThing* t = ThingAt(th);
    if (t && fr >= 0 && fr < t->vals.Count()) SetFrame(t->vals.GetItem(fr), row.id, text);
  }
  return true;
}

} // namespace mox
