// The item editor's commits: each page's setter applies a row's text to one item with its undo
// snapshot and notification, and the page's commit runs it on the item shown and, when that
// took it, on every item of the same kind in the main window's multiselection, all in one undo
// record.

#include "windows/itemeditor/ItemEdit.h"

#include "editor/main/MoxMain.h"
#include "editor/ops/TransformTrial.h"
#include "editor/selection/LevelLookup.h"
#include "level/base/Messages.h"
#include "level/base/TextUtils.h"
#include "level/formats/level/WriteGuards.h"
#include "level/geometry/TextureMapping.h"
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

// A page's commit: a text the item shown refuses opens no record (the refusal itself may still
// notify, and tells its fault); one it takes goes, in the page's record (none: without one), to
// the item shown and then to every item forSelected hands over, whose own refusals are ignored
// and not told again (quiet is set meanwhile).
template <class Item, class Set, class ForSelected>
bool CommitAll(const char* record, Item* shown, const Set& set, const ForSelected& forSelected,
               bool& quiet) {
  if (!set(shown, false)) return set(shown, true);
  TCommitUndo undo(record);
  set(shown, true);
  // Quiet for the selected items however their commit ends.
  struct TQuiet {
    bool& flag;
    explicit TQuiet(bool& f) : flag(f) { flag = true; }
    ~TQuiet() { flag = false; }
  } quietly(quiet);
  forSelected([&set](Item* item) { set(item, true); });
  return true;
}

} // namespace

// ---- What the level's files hold ----

bool TItemEdit::Refused(const std::string& what, std::string_view text, const std::string& fault,
                        bool apply) {
  if (fault.empty()) return false;
  if (apply) Tell(what, text, fault);
  return true;
}

void TItemEdit::Tell(const std::string& what, std::string_view text, const std::string& fault) {
  if (!quiet_) PanMessage(mkWarning, "Not a valid " + what + ": " + QuotedText(text) + " " + fault);
}

bool TItemEdit::NumberOf(const std::string& text, double& d, bool apply) {
  return ValDouble(text, d) && !Refused("number", text, NumberFault(d), apply);
}

bool TItemEdit::SingleOf(const std::string& text, float& f, bool apply) {
  double d = 0;
  if (!ValDouble(text, d) || Refused("number", text, NumberFault(d), apply)) return false;
  f = static_cast<float>(d);
  return true;
}

bool TItemEdit::TripleOf(const std::string& text, double (&n)[3], bool apply) {
  if (!ScanTriple(text, n[0], n[1], n[2])) return false;
  for (const double d : n)
    if (Refused("number", text, NumberFault(d), apply)) return false;
  return true;
}

bool TItemEdit::NameOf(TTextField field, const std::string& text, std::string& name, bool apply) {
  name = std::string(TrimBlanks(text));
  return !Refused(TextFieldName(field), name, TextFault(field, name), apply);
}

bool TItemEdit::LayerNameOf(const std::string& text, bool apply) {
  return !Refused("layer name", text, TextFault(TTextField::LayerName, text), apply);
}

bool TItemEdit::LineHolds(const TThing& t, const std::function<void(TThing&)>& change,
                          const std::string& what, std::string_view text, bool apply) {
  TThing trial;
  trial.Assign(t);
  trial.Sec = t.Sec;
  change(trial);
  const bool mots = Level && Level->MotsFormat;
  // The position number the writer gives the thing (RenumThings keeps it so).
  const int n = t.num;
  const std::string fault =
      JklLineFault(JklThingLine(trial, n, trial.Sec ? trial.Sec->num : -1, mots), mots);
  if (fault.empty()) return true;
  if (apply)
    PanMessage(mkWarning,
               "Not a valid " + what + ": " + QuotedText(text) +
                   Format(" would leave the line of thing %d in the JKL unreadable: it ", n) +
                   fault);
  return false;
}

int TItemEdit::AddLayer(const std::string& name) {
  if (Toolbar) return Toolbar->AddLayer(name);
  return Level ? Level->AddLayer(name) : 0;
}

// ---- Sector page ----

bool TItemEdit::SetSector(TJKSector* s, int id, const std::string& text, bool apply) {
  if (!s) return false;
  int32_t i = 0;
  double d = 0, rgb[3] = {};
  std::string name;
  switch (id) {
  case 0:
  case 2:
  case 6:
    if (!(id == 0 ? ValHex(text, i) : NumberOf(text, d, apply))) return false;
    break;
  case 4:
    if (!TripleOf(text, rgb, apply)) return false;
    break;
  case 3:
  case 5:
    if (!NameOf(id == 3 ? TTextField::ColorMap : TTextField::Sound, text, name, apply))
      return false;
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
    s->Tint = TTint{rgb[0], rgb[1], rgb[2]};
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
      },
      quiet_);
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
    ok = NameOf(TTextField::Material, text, name, apply);
    break;
  case 9:
  case 10:
    ok = SingleOf(text, single, apply);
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
    ok = NumberOf(text, d, apply);
    break;
  default:
    break;
  }
  if (!apply) return ok;
  // A refused value notifies too.
  if (!ok) {
    if (!modeFault.empty() && !quiet_)
      PanMessage(mkWarning, "Not a valid surface mode: " + modeFault);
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
  case 10: {
    const float oldU = f->UScale, oldV = f->VScale;
    (id == 9 ? f->UScale : f->VScale) = single;
    FollowTextureValues(f, oldU, oldV, (f->SurfFlags & kSurfTexMirrored) != 0);
    break;
  }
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
    const bool wasMirrored = (f->SurfFlags & kSurfTexMirrored) != 0;
    f->SurfFlags = i;
    if (wasMirrored != ((f->SurfFlags & kSurfTexMirrored) != 0))
      FollowTextureValues(f, f->UScale, f->VScale, wasMirrored);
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
      },
      quiet_);
}

// ---- Vertex page ----

bool TItemEdit::SetVertex(TJKVertex* v, int id, const std::string& text, bool apply) {
  if (!v || !v->Sector) return false;
  double d = 0;
  const bool coordinate = id >= 2 && id <= 4;
  if (coordinate && !NumberOf(text, d, apply)) return false;
  if (!apply) return true;
  TJKSector* s = v->Sector;
  hooks::SaveUndoForSector(s, ucChanged, uwGeometry);
  // The textures stay where they are; the corners at the vertex take their coordinates there.
  TTexKeeper keeper;
  keeper.Keep(s);
  if (coordinate) (id == 2 ? v->x : id == 3 ? v->y : v->z) = d;
  for (TJKSurface* f : s->surfaces)
    keeper.Recalc(f, false);
  main_.SectorChanged(s);
  return true;
}

bool TItemEdit::VertexDoneEdit(TFieldInfo& row) {
  const std::string text = row.GetS();
  TJKVertex* shown = Vertex();
  const auto forSelected = [this](const auto& each) {
    for (int i = 0; i < main_.VXSel.Count(); ++i) {
      int sc = 0, vx = 0;
      main_.VXSel.GetSCVX(i, sc, vx);
      if (TJKVertex* v = VertexAt(sc, vx)) each(v);
    }
  };
  // A coordinate moves every vertex it is set on, and their sectors get new normals, centres and
  // radii: the change is tried first, as the transforms try theirs, and one whose numbers the
  // files could not hold, or which brings a vertex where the JKL writes it as one with another,
  // is refused as a whole.
  double d = 0;
  if (shown && row.id >= 2 && row.id <= 4 && SetVertex(shown, row.id, text, false) &&
      ValDouble(text, d)) {
    const int axis = row.id - 2;
    TTransformTrial trial(
        [axis, d](const TVector& p) {
          TVector q = p;
          (axis == 0 ? q.x : axis == 1 ? q.y : q.z) = d;
          return q;
        },
        1.0, false);
    const auto plan = [&trial](TJKVertex* v) {
      trial.Vertex(v);
      trial.Recalc(v->Sector);
    };
    plan(shown);
    forSelected(plan);
    if (const std::string fault = trial.Fault(); !fault.empty()) {
      Tell("number", text, "- " + fault);
      return false;
    }
  }
  return CommitAll(
      "Change vertices", shown,
      [&](TJKVertex* v, bool apply) { return SetVertex(v, row.id, text, apply); }, forSelected,
      quiet_);
}

// ---- Thing page ----

bool TItemEdit::SetThing(TThing* t, int id, const std::string& text, bool apply) {
  if (!t) return false;
  int32_t sc = 0;
  double d = 0;
  TJKSector* sector = nullptr;
  std::string name;
  switch (id) {
  case 0:
    if (!ValInt(text, sc)) return false;
    if (sc != -1 && !(sector = SectorAt(sc))) return false;
    break;
  case 1:
    if (!NameOf(TTextField::Template, text, name, apply)) return false;
    break;
  case 2:
  case 3:
  case 4:
  case 5:
  case 6:
  case 7:
    if (!NumberOf(text, d, apply)) return false;
    break;
  case 15:
    if (!LayerNameOf(text, apply)) return false;
    break;
  default:
    // 8 to 14 change nothing and are taken.
    if (id < 8 || id > 14) return false;
    break;
  }
  // The template, the position, the orientation and the sector's number are written on the
  // thing's line in the JKL.
  const auto change = [&](TThing& c) {
    if (id == 0) c.Sec = sector;
    if (id == 1) c.Template = name;
    if (id >= 2 && id <= 7) {
      double* const fields[] = {&c.X, &c.Y, &c.Z, &c.PCH, &c.YAW, &c.ROL};
      *fields[id - 2] = d;
    }
  };
  if (id <= 7 && !LineHolds(*t, change, id == 1 ? "Template" : "number", text, apply)) return false;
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
  if (!LineHolds(
          *t, [&](TThing& c) { c.vals.GetItem(i)->Val(text); }, "value", text, apply))
    return false;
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
        [&](TThing* t, bool apply) { return SetThing(t, row.id, text, apply); }, forSelected,
        quiet_);
  // A template value: the same occurrence of the same name on every thing.
  const int index = row.id - kThingValueId;
  if (!shown || index >= shown->vals.Count()) return false;
  // The value is one word in the level's files, not longer than the game takes, its numbers
  // writable.
  if (Refused("value", text, SetValueFault(shown->vals.GetItem(index)->vtype, text), true))
    return false;
  const std::string name = shown->vals.GetItem(index)->Name;
  const int k = OccurrenceOf(*shown, index);
  return CommitAll(
      "Change thing(s)", shown,
      [&](TThing* t, bool apply) { return SetThingValue(t, name, k, text, apply); }, forSelected,
      quiet_);
}

// ---- Light page ----

bool TItemEdit::SetLight(TMoxLight* l, int id, const std::string& text, bool apply) {
  if (!l) return false;
  double d = 0, rgb[3] = {};
  float single = 0;
  int32_t i = 0;
  switch (id) {
  case 0:
  case 1:
  case 2:
  case 3:
  case 4:
    if (!NumberOf(text, d, apply)) return false;
    break;
  case 11:
    if (!SingleOf(text, single, apply)) return false;
    break;
  case 12:
    if (!TripleOf(text, rgb, apply)) return false;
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
    l->RGBIntensity = single;
    break;
  case 12:
    l->R = static_cast<float>(rgb[0]);
    l->G = static_cast<float>(rgb[1]);
    l->B = static_cast<float>(rgb[2]);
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
      },
      quiet_);
}

// ---- Frame page ----

bool TItemEdit::SetFrame(TTplValue* value, int id, const std::string& text, bool apply,
                         TThing* owner) {
  if (!value || id < 2 || id > 7) return false;
  double d = 0;
  if (!NumberOf(text, d, apply)) return false;
  double n[6];
  value->GetFrame(n[0], n[1], n[2], n[3], n[4], n[5]);
  n[id - 2] = d;
  // The frame's text, with the new number, must still be a value the game takes.
  TTplValue trial;
  trial.Assign(*value);
  trial.SetFrame(n[0], n[1], n[2], n[3], n[4], n[5]);
  if (Refused("frame", trial.String, SetValueFault(trial.vtype, trial.String), apply)) return false;
  const int i = owner ? owner->vals.IndexOf(value) : -1;
  if (i >= 0) {
    const auto change = [&](TThing& c) { c.vals.GetItem(i)->String = trial.String; };
    if (!LineHolds(*owner, change, "frame", trial.String, apply)) return false;
  }
  if (!apply) return true;
  // A frame is a value of its thing: the thing's snapshot takes it back.
  if (i >= 0) hooks::SaveUndoForThing(owner, ucChanged);
  value->String = trial.String;
  // Frames are not shown by the 3D preview: the level is only marked changed.
  main_.LevelChanged();
  return true;
}

bool TItemEdit::FrameDoneEdit(TFieldInfo& row) {
  const std::string text = row.GetS();
  // Each value is set with its thing, whose line in the JKL it is written on and whose snapshot
  // the record keeps; a selected thing itself (value -1) is skipped.
  struct TFrameOf {
    TTplValue* value;
    TThing* thing;
  };
  TTplValue* shown = FrameValue();
  TFrameOf first{shown, shown ? frameThing_ : nullptr};
  return CommitAll(
      "Change frame(s)", shown ? &first : nullptr,
      [&](TFrameOf* f, bool apply) {
        return f && SetFrame(f->value, row.id, text, apply, f->thing);
      },
      [this](const auto& each) {
        for (int i = 0; i < main_.FRSel.Count(); ++i) {
          int th = 0, fr = 0;
          main_.FRSel.GetTHFR(i, th, fr);
          TThing* t = ThingAt(th);
          if (!t || fr < 0 || fr >= t->vals.Count()) continue;
          TFrameOf f{t->vals.GetItem(fr), t};
          each(&f);
        }
      },
      quiet_);
}

} // namespace mox
