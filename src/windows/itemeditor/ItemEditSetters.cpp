// The item editor's commits: each page's setter applies a row's text to one item with its undo
// snapshot and notification, and the page's commit runs it on the item shown and, when that
// took it, on every item of the same kind in the main window's multiselection, all in one undo
// record.

#include "windows/itemeditor/ItemEdit.h"

#include "editor/main/MoxMain.h"
#include "editor/selection/LevelLookup.h"
#include "level/base/Messages.h"
#include "level/base/TextUtils.h"
#include "level/formats/level/WriteGuards.h"
#include "level/model/Level.h"
#include "level/model/LevelHooks.h"
#include "level/model/ValueRanges.h"
#include "windows/itemeditor/ItemEditCommon.h"
#include "windows/itemeditor/ItemEditText.h"
#include "windows/mapsettings/Toolbar.h"

namespace mox {

namespace {

void SnapshotValues(TJKSector* s) {
  hooks::SaveUndoForSector(s, ucChanged, uwValues);
}

// The level's files hold only finite numbers, and names as words without blanks or control
// characters of at most MaxNameLength characters: a row's text that breaks that is refused like
// one that does not convert.
bool ValFinite(const std::string& text, double& d) {
  return ValDouble(text, d) && NumberFault(d).empty();
}
bool ValFinite(const std::string& text, float& f) {
  return ValSingle(text, f) && NumberFault(f).empty();
}
bool TripleFinite(const std::string& text, double& a, double& b, double& c) {
  return ScanTriple(text, a, b, c) && NumberFault(a).empty() && NumberFault(b).empty() &&
         NumberFault(c).empty();
}
// Whether a row's text is at most `max` characters long. A longer one is refused with a Warning
// that names the limit, given only when the edit is applied so that it is told once; the other
// refusals of a row only put its cell back.
bool FitsRow(const char* what, std::string_view text, int max, bool apply) {
  const std::string fault = LengthFault(text, max);
  if (!fault.empty() && apply)
    PanMessage(mkWarning,
               std::string("Not a valid ") + what + ": " + QuotedText(text) + " " + fault);
  return fault.empty();
}
// A name row's text without its outer blanks, when it is one word of the files (or empty).
bool NameOf(const std::string& text, std::string& name, bool apply) {
  name = std::string(TrimBlanks(text));
  return FitsRow("name", name, MaxNameLength, apply) && NameFault(name).empty();
}
// Whether a layer row's text can name a layer.
bool LayerNameOf(const std::string& text, bool apply) {
  return FitsRow("layer name", text, MaxNameLength, apply) && LayerNameFault(text).empty();
}

// A page's commit: a text the item shown refuses opens no record (the refusal itself may still
// notify); one it takes goes, in the page's record (none: without one), to the item shown and
// then to every item forSelected hands over, whose own refusals are ignored.
template <class Item, class Set, class ForSelected>
bool CommitAll(const char* record, Item* shown, const Set& set, const ForSelected& forSelected) {
  if (!set(shown, false)) return set(shown, true);
  TCommitUndo undo(record);
  set(shown, true);
  forSelected([&set](Item* item) { set(item, true); });
  return true;
}

} // namespace

int TItemEdit::AddLayer(const std::string& name) {
  if (Toolbar) return Toolbar->AddLayer(name);
  return Level ? Level->AddLayer(name) : 0;
}

// ---- Sector page ----

bool TItemEdit::SetSector(TJKSector* s, int id, const std::string& text, bool apply) {
  if (!s) return false;
  int32_t i = 0;
  double d = 0, r = 0, g = 0, b = 0;
  std::string name;
  switch (id) {
  case 0:
  case 2:
  case 6:
    if (!(id == 0 ? ValHex(text, i) : ValFinite(text, d))) return false;
    break;
  case 4:
    if (!TripleFinite(text, r, g, b)) return false;
    break;
  case 3:
  case 5:
    if (!NameOf(text, name, apply)) return false;
    break;
  case 15:
    if (!LayerNameOf(text, apply)) return false;
    break;
  default:
    if (apply) main_.SectorChanged(s);
    return false;
  }
  if (!apply) return true;
  SnapshotValues(s);
  switch (id) {
  case 0:
    s->Flags = i;
    break;
  case 2:
    s->ExtraLight = d;
    break;
  case 3:
    s->ColorMap = name;
    break;
  case 4:
    s->Tint = TTint{r, g, b};
    break;
  case 5:
    s->Sound = name;
    break;
  case 6:
    s->Volume = d;
    break;
  case 15:
    s->Layer = AddLayer(text);
    break;
  default:
    break;
  }
  // The tint, the sound, the volume and the layer are not shown by the 3D preview: the level is
  // only marked changed.
  if (id == 0 || id == 2 || id == 3)
    main_.SectorChanged(s);
  else
    main_.LevelChanged();
  return true;
}

bool TItemEdit::SectorDoneEdit(TFieldInfo& row) {
  const std::string text = row.GetS();
  return CommitAll(
      "Change Sector(s)", Sector(),
      [&](TJKSector* s, bool apply) { return SetSector(s, row.id, text, apply); },
      [this](const auto& each) {
        for (int i = 0; i < main_.SCSel.Count(); ++i)
          if (TJKSector* s = SectorAt(main_.SCSel.GetSC(i))) each(s);
      });
}

// ---- Surface page ----

namespace {

// The adjoin row: "-1" unlinks this side, "s f" links this side to surface f of sector s; the
// other side is not touched.
bool SetAdjoin(TMoxMain& main, TJKSurface* f, const std::string& text, bool apply) {
  std::string first, second;
  GetWordFrom(text, GetWordFrom(text, 1, first), second);
  int32_t sc = 0, sf = 0;
  if (first.empty() || !ValInt(first, sc)) return false;
  TJKSurface* target = nullptr;
  if (sc != -1) {
    if (second.empty() || !ValInt(second, sf)) return false;
    target = SurfaceAt(sc, sf);
    if (!target) return false;
  }
  if (!apply) return true;
  SnapshotValues(f->sector);
  f->Adjoin = target;
  // Unlinking is not shown by the 3D preview: the level is only marked changed.
  if (target)
    main.SectorChanged(f->sector);
  else
    main.LevelChanged();
  return true;
}

} // namespace

bool TItemEdit::SetSurface(TJKSurface* f, int id, const std::string& text, bool apply) {
  if (!f || !f->sector) return false;
  if (id == 8) return SetAdjoin(main_, f, text, apply);
  TJKSector* s = f->sector;
  int32_t i = 0;
  float single = 0;
  double d = 0;
  std::string name;
  // Why a typed mode is out of the range the game draws.
  std::string modeFault;
  bool ok = false;
  switch (id) {
  case 1:
    ok = NameOf(text, name, apply);
    break;
  case 9:
  case 10:
    ok = ValFinite(text, single);
    break;
  case 4:
  case 6:
  case 5:
    ok = ValInt(text, i);
    if (ok)
      modeFault = ModeFault(id == 4   ? TSurfaceMode::Geo
                            : id == 6 ? TSurfaceMode::Tex
                                      : TSurfaceMode::Light,
                            i);
    ok = ok && modeFault.empty();
    break;
  case 0:
  case 2:
  case 3:
    ok = ValHex(text, i);
    break;
  case 7:
    ok = ValFinite(text, d);
    break;
  default:
    break;
  }
  if (!apply) return ok;
  // A refused value notifies too.
  if (!ok) {
    if (!modeFault.empty()) PanMessage(mkWarning, "Not a valid surface mode: " + modeFault);
    main_.SectorChanged(s);
    return false;
  }
  // The scales and the texture flip recalculate the texture coordinates, which the geometry
  // snapshot holds.
  const bool texture = id == 9 || id == 10 || id == 2;
  hooks::SaveUndoForSector(s, ucChanged, texture ? uwAll : uwValues);
  switch (id) {
  case 1:
    f->Material = name;
    break;
  case 9:
  case 10:
    (id == 9 ? f->UScale : f->VScale) = single;
    f->RecalcAll();
    break;
  case 4:
  case 6:
  case 5:
    (id == 4 ? f->Geo : id == 6 ? f->Tex : f->Light) = i;
    break;
  case 0:
    f->AdjoinFlags = i;
    break;
  case 2: {
    // Bit 31 mirrors the texture: the texture coordinates follow when it flips.
    const bool flipped =
        ((static_cast<uint32_t>(i) ^ static_cast<uint32_t>(f->SurfFlags)) & 0x80000000u) != 0;
    f->SurfFlags = i;
    if (flipped) f->RecalcAll();
    break;
  }
  case 3:
    f->FaceFlags = i;
    break;
  case 7:
    f->ExtraLight = d;
    break;
  default:
    break;
  }
  main_.SectorChanged(s);
  return true;
}

bool TItemEdit::SurfaceDoneEdit(TFieldInfo& row) {
  const std::string text = row.GetS();
  return CommitAll(
      "Change surface(s)", Surface(),
      [&](TJKSurface* f, bool apply) { return SetSurface(f, row.id, text, apply); },
      [this](const auto& each) {
        for (int i = 0; i < main_.SFSel.Count(); ++i) {
          int sc = 0, sf = 0;
          main_.SFSel.GetSCSF(i, sc, sf);
          if (TJKSurface* f = SurfaceAt(sc, sf)) each(f);
        }
      });
}

// ---- Vertex page ----

bool TItemEdit::SetVertex(TJKVertex* v, int id, const std::string& text, bool apply) {
  if (!v || !v->Sector) return false;
  double d = 0;
  const bool coordinate = id >= 2 && id <= 4;
  if (coordinate && !ValFinite(text, d)) return false;
  if (!apply) return true;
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
  return CommitAll(
      "Change vertices", Vertex(),
      [&](TJKVertex* v, bool apply) { return SetVertex(v, row.id, text, apply); },
      [this](const auto& each) {
        for (int i = 0; i < main_.VXSel.Count(); ++i) {
          int sc = 0, vx = 0;
          main_.VXSel.GetSCVX(i, sc, vx);
          if (TJKVertex* v = VertexAt(sc, vx)) each(v);
        }
      });
}

// ---- Thing page ----

bool TItemEdit::SetThing(TThing* t, int id, const std::string& text, bool apply) {
  if (!t) return false;
  int32_t sc = 0;
  double d = 0;
  TJKSector* sector = nullptr;
  // The template name is one word in the level's files.
  const std::string name(TrimBlanks(text));
  switch (id) {
  case 0:
    if (!ValInt(text, sc)) return false;
    if (sc != -1 && !(sector = SectorAt(sc))) return false;
    break;
  case 1:
    if (!FitsRow("name", name, MaxNameLength, apply) || !IsOneWord(name) ||
        !NameFault(name).empty())
      return false;
    break;
  case 2:
  case 3:
  case 4:
  case 5:
  case 6:
  case 7:
    if (!ValFinite(text, d)) return false;
    break;
  case 15:
    if (!LayerNameOf(text, apply)) return false;
    break;
  default:
    // 8 to 14 change nothing and are taken.
    if (id < 8 || id > 14) return false;
    break;
  }
  if (!apply) return true;
  hooks::SaveUndoForThing(t, ucChanged);
  switch (id) {
  case 0:
    t->Sec = sector;
    // A thing taken out of every sector is not shown differently: the level is only marked
    // changed.
    if (!sector) {
      main_.LevelChanged();
      return true;
    }
    break;
  case 1:
    t->Template = name;
    break;
  case 2:
  case 3:
  case 4:
  case 5:
  case 6:
  case 7: {
    double* const fields[] = {&t->X, &t->Y, &t->Z, &t->PCH, &t->YAW, &t->ROL};
    *fields[id - 2] = d;
    break;
  }
  case 15:
    t->layer = AddLayer(text);
    break;
  default:
    break;
  }
  main_.ThingChanged(t);
  main_.View().Invalidate();
  return true;
}

bool TItemEdit::SetThingValue(TThing* t, const std::string& name, int k, const std::string& text,
                              bool apply) {
  if (!t) return false;
  const int i = NthValueNamed(*t, name, k);
  if (i < 0) return false;
  TTplValue* v = t->vals.GetItem(i);
  TTplValue trial;
  trial.Assign(*v);
  if (!trial.Val(text)) return false;
  if (!apply) return true;
  hooks::SaveUndoForThing(t, ucChanged);
  v->Val(text);
  main_.ThingChanged(t);
  return true;
}

bool TItemEdit::ThingDoneEdit(TFieldInfo& row) {
  const std::string text = row.GetS();
  TThing* shown = Thing();
  const auto forSelected = [this](const auto& each) {
    for (int i = 0; i < main_.THSel.Count(); ++i)
      if (TThing* t = ThingAt(main_.THSel.GetTH(i))) each(t);
  };
  if (row.id < kThingValueId)
    return CommitAll(
        "Change thing(s)", shown,
        [&](TThing* t, bool apply) { return SetThing(t, row.id, text, apply); }, forSelected);
  // A template value: the same occurrence of the same name on every thing.
  const int index = row.id - kThingValueId;
  if (!shown || index >= shown->vals.Count()) return false;
  // The value is one word in the level's files, not longer than the game takes, its numbers
  // finite.
  if (!FitsRow("value", text, MaxValueLength, true) ||
      !SetValueFault(shown->vals.GetItem(index)->vtype, text).empty())
    return false;
  const std::string name = shown->vals.GetItem(index)->Name;
  const int k = OccurrenceOf(*shown, index);
  return CommitAll(
      "Change thing(s)", shown,
      [&](TThing* t, bool apply) { return SetThingValue(t, name, k, text, apply); }, forSelected);
}

// ---- Light page ----

bool TItemEdit::SetLight(TMoxLight* l, int id, const std::string& text, bool apply) {
  if (!l) return false;
  double d = 0, r = 0, g = 0, b = 0;
  int32_t i = 0;
  switch (id) {
  case 0:
  case 1:
  case 2:
  case 3:
  case 4:
  case 11:
    if (!ValFinite(text, d)) return false;
    break;
  case 12:
    if (!TripleFinite(text, r, g, b)) return false;
    break;
  case 14:
    if (!ValHex(text, i)) return false;
    break;
  case 15:
    if (!LayerNameOf(text, apply)) return false;
    break;
  default:
    break;
  }
  if (!apply) return true;
  hooks::SaveUndoForLight(l, ucChanged);
  switch (id) {
  case 0:
  case 1:
  case 2:
  case 3:
  case 4: {
    double* const fields[] = {&l->Intensity, &l->Range, &l->X, &l->Y, &l->Z};
    *fields[id] = d;
    break;
  }
  case 11:
    l->RGBIntensity = static_cast<float>(d);
    break;
  case 12:
    l->R = static_cast<float>(r);
    l->G = static_cast<float>(g);
    l->B = static_cast<float>(b);
    break;
  case 14:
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
  return CommitAll(
      "Change light(s)", Light(),
      [&](TMoxLight* l, bool apply) { return SetLight(l, row.id, text, apply); },
      [this](const auto& each) {
        for (int i = 0; i < main_.LTSel.Count(); ++i) {
          const int lt = main_.LTSel.GetLT(i);
          if (Level && lt >= 0 && lt < Level->Lights.Count()) each(Level->Lights.GetItem(lt));
        }
      });
}

// ---- Frame page ----

bool TItemEdit::SetFrame(TTplValue* value, int id, const std::string& text, bool apply) {
  if (!value || id < 2 || id > 7) return false;
  double d = 0;
  if (!ValFinite(text, d)) return false;
  double n[6];
  value->GetFrame(n[0], n[1], n[2], n[3], n[4], n[5]);
  n[id - 2] = d;
  // The frame's text, with the new number, must still be a value the game takes.
  TTplValue trial;
  trial.Assign(*value);
  trial.SetFrame(n[0], n[1], n[2], n[3], n[4], n[5]);
  if (!SetValueFault(trial.vtype, trial.String).empty()) return false;
  if (!apply) return true;
  value->String = trial.String;
  // Frames are not shown by the 3D preview: the level is only marked changed.
  main_.LevelChanged();
  return true;
}

bool TItemEdit::FrameDoneEdit(TFieldInfo& row) {
  const std::string text = row.GetS();
  // Frames have no undo record; the thing itself (value -1) is skipped.
  return CommitAll(
      nullptr, FrameValue(),
      [&](TTplValue* v, bool apply) { return SetFrame(v, row.id, text, apply); },
      [this](const auto& each) {
        for (int i = 0; i < main_.FRSel.Count(); ++i) {
          int th = 0, fr = 0;
          main_.FRSel.GetTHFR(i, th, fr);
          TThing* t = ThingAt(th);
          if (t && fr >= 0 && fr < t->vals.Count()) each(t->vals.GetItem(fr));
        }
      });
}

} // namespace mox
