// The item editor's loading of each page, the identity checks of the items it shows, the COG
// references and the window's events.

#include "windows/itemeditor/ItemEdit.h"

#include "editor/main/MoxMain.h"
#include "editor/selection/LevelLookup.h"
#include "level/base/TextUtils.h"
#include "level/model/Level.h"
#include "level/resources/GameMode.h"
#include "windows/itemeditor/ItemEditText.h"

#include <cmath>

namespace mox {

TItemEdit::TItemEdit(TMoxMain& main, IFieldGrid& grid, IItemEditView& view)
    : fields(grid), main_(main), view_(view) {}

TItemEdit::~TItemEdit() = default;

// ---- The items shown, checked against the level ----

namespace {

TJKSector* LiveSector(int id) {
  if (!Level || id < 0) return nullptr;
  const int i = Level->GetSectorByID(id);
  return i >= 0 ? Level->sectors.GetItem(i) : nullptr;
}

} // namespace

TJKSector* TItemEdit::Sector() const {
  TJKSector* s = LiveSector(sectorID_);
  return s == sector_ ? s : nullptr;
}

TJKSurface* TItemEdit::Surface() const {
  TJKSector* s = LiveSector(surfaceSectorID_);
  return s && s->surfaces.IndexOf(surface_) >= 0 ? surface_ : nullptr;
}

TJKVertex* TItemEdit::Vertex() const {
  TJKSector* s = LiveSector(vertexSectorID_);
  return s && s->vertices.IndexOf(vertex_) >= 0 ? vertex_ : nullptr;
}

TThing* TItemEdit::Thing() const {
  if (!Level || !thing_ || Level->Things.IndexOf(thing_) < 0) return nullptr;
  return thing_->ID == thingID_ ? thing_ : nullptr;
}

TMoxLight* TItemEdit::Light() const {
  if (!Level || !light_ || Level->Lights.IndexOf(light_) < 0) return nullptr;
  return light_->ID == lightID_ ? light_ : nullptr;
}

TTplValue* TItemEdit::FrameValue() const {
  if (!Level || !frameThing_ || Level->Things.IndexOf(frameThing_) < 0) return nullptr;
  if (frameThing_->ID != frameThingID_) return nullptr;
  return frameThing_->vals.IndexOf(frameValue_) >= 0 ? frameValue_ : nullptr;
}

// ---- Loading ----

void TItemEdit::Reset() {
  fields.Reset();
  fields.OnDoneEdit = nullptr;
  fields.OnDblClick = nullptr;
  page_ = TItemPage::None;
  view_.ShowButtons({});
  cogRefs_.clear();
  view_.SetCogRefs({});
  view_.SetSummary("");
}

void TItemEdit::Finish(TItemPage page) {
  page_ = page;
  if (page != TItemPage::Edge)
    fields.OnDoneEdit = [this](TFieldInfo& row) { return RowDoneEdit(row); };
  if (page != TItemPage::Edge && page != TItemPage::Vertex && page != TItemPage::Frame)
    fields.OnDblClick = [this](TFieldInfo& row) { RowDblClick(row); };
  fields.DoneAdding();
  if (!view_.IsShown()) view_.ShowForm();
}

bool TItemEdit::RowDoneEdit(TFieldInfo& row) {
  switch (page_) {
  case TItemPage::Sector:
    return SectorDoneEdit(row);
  case TItemPage::Surface:
    return SurfaceDoneEdit(row);
  case TItemPage::Vertex:
    return VertexDoneEdit(row);
  case TItemPage::Thing:
    return ThingDoneEdit(row);
  case TItemPage::Light:
    return LightDoneEdit(row);
  case TItemPage::Frame:
    return FrameDoneEdit(row);
  default:
    return false;
  }
}

void TItemEdit::LoadSector(TJKSector* s) {
  if (!s || !Level) {
    Reset();
    return;
  }
  view_.SetCaption(SPrintF("Sector %d", s->num));
  Reset();
  sector_ = s;
  sectorID_ = s->ID;
  view_.SetSummary(SPrintF("%d Surfaces %d Vertices", s->surfaces.Count(), s->vertices.Count()));
  fields.AddFieldHex("+FLAGS", 0, s->Flags);
  fields.AddFieldFloat("EXTRA LIGHT", 2, s->ExtraLight);
  fields.AddFieldStr("+COLORMAP", 3, s->ColorMap);
  fields.AddFieldStr("+TINT", 4, ColorText(s->Tint.R, s->Tint.G, s->Tint.B));
  fields.AddFieldStr("+SOUND", 5, s->Sound);
  fields.AddFieldFloat("VOLUME", 6, s->Volume);
  fields.AddFieldStr("+LAYER", 15, Level->GetLayerName(s->Layer));
  FillCogRefs(ctSector, s);
  Finish(TItemPage::Sector);
}

void TItemEdit::LoadSurface(TJKSurface* f) {
  if (!f || !f->sector) {
    Reset();
    return;
  }
  view_.SetCaption(SPrintF("Sector %d Surface %d", f->sector->num, f->num));
  Reset();
  surface_ = f;
  surfaceSectorID_ = f->sector->ID;
  view_.SetSummary(SPrintF("%d Vertices", f->VertexCount()));
  fields.AddFieldStr("+MATERIAL", 1, f->Material);
  fields.AddFieldFloat("U scale", 9, f->UScale);
  fields.AddFieldFloat("V scale", 10, f->VScale);
  fields.AddFieldInt("+GEO", 4, f->Geo);
  fields.AddFieldInt("+TEX", 6, f->Tex);
  fields.AddFieldInt("+LIGHT MODE", 5, f->Light);
  const TJKSurface* a = f->Adjoin;
  fields.AddFieldStr("ADJOIN", 8, a && a->sector ? SPrintF("%d %d", a->sector->num, a->num) : "-1");
  fields.AddFieldHex("+ADJOIN FLAGS", 0, f->AdjoinFlags);
  fields.AddFieldHex("+SURF FLAGS", 2, f->SurfFlags);
  fields.AddFieldHex("+FACE FLAGS", 3, f->FaceFlags);
  fields.AddFieldFloat("EXTRA LIGHT", 7, f->ExtraLight);
  FillCogRefs(ctSurface, f);
  Finish(TItemPage::Surface);
}

void TItemEdit::LoadVertex(TJKVertex* v) {
  if (!v || !v->Sector) {
    Reset();
    return;
  }
  view_.SetCaption(SPrintF("Sector %d vertex %d", v->Sector->num, v->num));
  Reset();
  vertex_ = v;
  vertexSectorID_ = v->Sector->ID;
  fields.AddFieldFloat("X", 2, v->x);
  fields.AddFieldFloat("Y", 3, v->y);
  fields.AddFieldFloat("Z", 4, v->z);
  Finish(TItemPage::Vertex);
}

void TItemEdit::LoadThing(TThing* t) {
  if (!t || !Level) {
    Reset();
    return;
  }
  view_.SetCaption(SPrintF("Thing %d", t->num));
  Reset();
  thing_ = t;
  thingID_ = t->ID;
  view_.ShowButtons({true, true, true, true});
  fields.AddFieldStr("+NAME", 1, t->Template);
  fields.AddFieldInt("SECTOR", 0, t->Sec ? t->Sec->num : -1);
  fields.AddFieldFloat("X", 2, t->X);
  fields.AddFieldFloat("Y", 3, t->Y);
  fields.AddFieldFloat("Z", 4, t->Z);
  fields.AddFieldFloat("PCH", 5, t->PCH);
  fields.AddFieldFloat("YAW", 6, t->YAW);
  fields.AddFieldFloat("ROL", 7, t->ROL);
  fields.AddFieldStr("+LAYER", 15, Level->GetLayerName(t->layer));
  AddThingValueRows(*t);
  FillCogRefs(ctThing, t);
  Finish(TItemPage::Thing);
}

void TItemEdit::AddThingValueRows(TThing& t) {
  for (int i = 0; i < t.vals.Count(); ++i) {
    const TTplValue* v = t.vals.GetItem(i);
    fields.AddFieldStr(v->Name, kThingValueId + i, v->AsString());
  }
}

void TItemEdit::LoadEdge(TJKSurface* f, int edge) {
  if (!f || !f->sector) {
    Reset();
    return;
  }
  view_.SetCaption(SPrintF("Sec %d Surf %d Edge %d", f->sector->num, f->num, edge));
  Reset();
  if (edge < 0 || edge >= f->VertexCount()) return;
  const TVertex* a = f->Vertices->GetItem(edge);
  const TVertex* b = f->Vertices->GetItem(f->NextVx(edge));
  fields.AddFieldInt("Starting VX", -1, a->num);
  fields.AddFieldInt("Ending VX", -1, b->num);
  fields.AddFieldFloat("Length", -1,
                       std::sqrt((b->x - a->x) * (b->x - a->x) + (b->y - a->y) * (b->y - a->y) +
                                 (b->z - a->z) * (b->z - a->z)));
  Finish(TItemPage::Edge);
}

void TItemEdit::LoadLight(int index) {
  view_.SetCaption(SPrintF("Light %d", index));
  Reset();
  if (!Level || index < 0 || index >= Level->Lights.Count()) return;
  TMoxLight* l = Level->Lights.GetItem(index);
  light_ = l;
  lightID_ = l->ID;
  fields.AddFieldFloat("Intensity", 0, l->Intensity);
  fields.AddFieldFloat("Range", 1, l->Range);
  fields.AddFieldFloat("X", 2, l->X);
  fields.AddFieldFloat("Y", 3, l->Y);
  fields.AddFieldFloat("Z", 4, l->Z);
  fields.AddFieldHex("+Flags", 14, l->Flags);
  if (IsMOTS) {
    fields.AddFieldStr("+RGB", 12, ColorText(l->R, l->G, l->B));
    fields.AddFieldFloat("RGBIntensity", 11, l->RGBIntensity);
  }
  fields.AddFieldStr("+LAYER", 15, Level->GetLayerName(l->Layer));
  Finish(TItemPage::Light);
}

void TItemEdit::LoadFrame(int th, int value) {
  TThing* t = ThingAt(th);
  if (!t || value >= t->vals.Count()) {
    view_.SetCaption(SPrintF("Thing %d", th));
    Reset();
    return;
  }
  if (value < 0) {
    // The thing itself: its frame count, read-only.
    view_.SetCaption(SPrintF("Thing %d", th));
    Reset();
    page_ = TItemPage::Frame;
    fields.AddFieldInt("numframes", -1, t->Nframes());
    return;
  }
  int frame = 0;
  for (int i = 0; i < value; ++i)
    if (t->vals.GetItem(i)->tpltype == ptFrame) ++frame;
  view_.SetCaption(SPrintF("Thing %d Frame %d", th, frame));
  Reset();
  TTplValue* v = t->vals.GetItem(value);
  frameValue_ = v;
  frameThing_ = t;
  frameThingID_ = t->ID;
  view_.ShowButtons({false, false, true, true});
  double n[6];
  v->GetFrame(n[0], n[1], n[2], n[3], n[4], n[5]);
  static const char* const kLabels[6] = {"X", "Y", "Z", "PCH", "YAW", "ROL"};
  for (int i = 0; i < 6; ++i)
    fields.AddFieldFloat(kLabels[i], 2 + i, n[i]);
  Finish(TItemPage::Frame);
}

void TItemEdit::FillCogRefs(int cogType, const void* item) {
  cogRefs_.clear();
  std::vector<std::string> lines;
  if (Level)
    for (TCOG* cog : Level->Cogs)
      for (const TCOGValue* v : cog->vals)
        if (v->cogtype == cogType && v->obj == item) {
          lines.push_back(cog->FileName + "\\" + v->Name);
          cogRefs_.push_back(cog);
          break;
        }
  view_.SetCogRefs(lines);
}

void TItemEdit::HideItemEditor() {
  view_.HideForm();
}

int TItemEdit::RowOfId(int id) const {
  for (int i = 0; i < fields.Count(); ++i)
    if (fields.GetField(i).id == id) return i;
  return -1;
}

// ---- The window's events ----

void TItemEdit::FormActivate() {
  // Coming back from one of the editor's own dialogs keeps what the dialog wrote into the
  // grid; any other activation shows the current item anew.
  if (returningFromDialog_) {
    returningFromDialog_ = false;
    return;
  }
  main_.UpdateItemEditor();
}

void TItemEdit::FormDeactivate() {
  if (dialogs_ > 0) return;
  returningFromDialog_ = false;
  fields.DoneEdit();
}

void TItemEdit::LBCogsDblClick(int line) {
  if (line < 0 || line >= static_cast<int>(cogRefs_.size()) || !Level) return;
  const int i = Level->Cogs.IndexOf(cogRefs_[static_cast<size_t>(line)]);
  if (i >= 0 && main_.Parts.GotoCog) main_.Parts.GotoCog(i);
}

TItemEdit::TDialogScope::TDialogScope(TItemEdit& edit) : edit_(edit) {
  ++edit_.dialogs_;
}

TItemEdit::TDialogScope::~TDialogScope() {
  --edit_.dialogs_;
  edit_.returningFromDialog_ = true;
}

} // namespace mox
