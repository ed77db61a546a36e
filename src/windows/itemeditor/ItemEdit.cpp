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

// The editor keeps references to the main window, the grid (through its field editor) and the
// view; it owns none of them, so each must outlive it.
TItemEdit::TItemEdit(TMoxMain& main, IFieldGrid& grid, IItemEditView& view)
    : fields(grid), main_(main), view_(view) {}

TItemEdit::~TItemEdit() = default;

// ---- The items shown, checked against the level ----

namespace {

// Returns the sector the level now holds under that ID. It gives null with no level, with a
// negative ID (the -1 of a kind never loaded), or with an ID the level no longer finds.
TJKSector* LiveSector(int id) {
  if (!Level || id < 0) return nullptr;
  const int i = Level->GetSectorByID(id);
  return i >= 0 ? Level->sectors.GetItem(i) : nullptr;
}

} // namespace

// The sector found under the stored ID must also be the very object kept at load time. A different
// sector under the same ID, as after the level is replaced, gives null, so an edit then touches
// nothing.
TJKSector* TItemEdit::Sector() const {
  TJKSector* s = LiveSector(sectorID_);
  return s == sector_ ? s : nullptr;
}

// The surface counts only while its sector, found by that sector's ID, still lists the same
// pointer. The pointer is compared, not dereferenced.
TJKSurface* TItemEdit::Surface() const {
  TJKSector* s = LiveSector(surfaceSectorID_);
  return s && s->surfaces.IndexOf(surface_) >= 0 ? surface_ : nullptr;
}

TJKVertex* TItemEdit::Vertex() const {
  TJKSector* s = LiveSector(vertexSectorID_);
  return s && s->vertices.IndexOf(vertex_) >= 0 ? vertex_ : nullptr;
}

// The pointer is looked up in the level's list before it is dereferenced. The ID then tells a live
// thing from another thing created later at the same address.
TThing* TItemEdit::Thing() const {
  if (!Level || !thing_ || Level->Things.IndexOf(thing_) < 0) return nullptr;
  return thing_->ID == thingID_ ? thing_ : nullptr;
}

TMoxLight* TItemEdit::Light() const {
  if (!Level || !light_ || Level->Lights.IndexOf(light_) < 0) return nullptr;
  return light_->ID == lightID_ ? light_ : nullptr;
}

// The thing is checked as in Thing(), and then the value must still be one of that thing's values.
TTplValue* TItemEdit::FrameValue() const {
  if (!Level || !frameThing_ || Level->Things.IndexOf(frameThing_) < 0) return nullptr;
  if (frameThing_->ID != frameThingID_) return nullptr;
  return frameThing_->vals.IndexOf(frameValue_) >= 0 ? frameValue_ : nullptr;
}

// ---- Loading ----

void TItemEdit::Reset() {
  fields.Reset();
  fields.grid.SetRowCount(0);
  // The callbacks are dropped so that no commit or picker runs against an emptied grid.
  fields.OnDoneEdit = nullptr;
  fields.OnDblClick = nullptr;
  page_ = TItemPage::None;
  // With no item recorded, the next Show cannot take the "same item" path and rebuilds the grid.
  shown_ = nullptr;
  view_.ShowButtons({});
  cogRefs_.clear();
  view_.SetCogRefs({});
  view_.SetSummary("");
}

void TItemEdit::ShowNoItem() {
  view_.SetCaption(kItemEditCaption);
  Reset();
}

void TItemEdit::Finish(TItemPage page) {
  page_ = page;
  // The Edge page is read-only, so it gets no commit. The Vertex and Frame pages have no pickers,
  // so they get no double click.
  if (page != TItemPage::Edge)
    fields.OnDoneEdit = [this](TFieldInfo& row) { return RowDoneEdit(row); };
  if (page != TItemPage::Edge && page != TItemPage::Vertex && page != TItemPage::Frame)
    fields.OnDblClick = [this](TFieldInfo& row) { RowDblClick(row); };
  // DoneAdding comes after the callbacks are installed.
  fields.DoneAdding();
  if (!view_.IsShown()) view_.ShowForm();
}

bool TItemEdit::RowDoneEdit(TFieldInfo& row) {
  // The level's text is Latin-1: any other character would reach it as '?'.
  if (const std::string fault = row.CellFault(); !fault.empty()) {
    Tell("text", row.GetS(), fault);
    return false;
  }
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
  // The None and Edge pages have nothing to commit.
  default:
    return false;
  }
}

// ---- Rows ----

void TItemEdit::Begin(const std::string& caption) {
  view_.SetCaption(caption);
  view_.ShowButtons({});
  cogRefs_.clear();
  view_.SetCogRefs({});
  view_.SetSummary("");
  // Rows are only collected here; the grid is untouched until Show compares them with what it
  // already holds.
  newRows_.clear();
}

void TItemEdit::Row(const std::string& label, int id, const std::string& text) {
  newRows_.push_back({label, id, text});
}

void TItemEdit::RowHex(const std::string& label, int id, int32_t value) {
  // The value is written as bare hex digits, so a flags value of 64 shows as "40".
  Row(label, id, SPrintF("%x", value));
}

void TItemEdit::RowInt(const std::string& label, int id, int32_t value) {
  Row(label, id, SPrintF("%d", value));
}

void TItemEdit::RowFloat(const std::string& label, int id, double value) {
  // Only float rows are marked decimal.
  newRows_.push_back({label, id, FloatToStr6(value), true});
}

void TItemEdit::Show(TItemPage page, const void* item) {
  // The item shown again (the window activated, the main window refreshing it after an undo):
  // its rows take the values in place, so the row the user is on stays, and so does a value
  // being typed.
  bool same = page == page_ && item && item == shown_ && fields.Count() == int(newRows_.size());
  for (int i = 0; same && i < fields.Count(); ++i)
    same = fields.GetField(i).id == newRows_[size_t(i)].id &&
           fields.grid.Cell(0, i) == newRows_[size_t(i)].label;
  if (same) {
    for (int i = 0; i < fields.Count(); ++i) {
      TFieldInfo& f = fields.GetField(i);
      const std::string& text = newRows_[size_t(i)].text;
      // A cell still showing the last loaded text f.s takes the new value; a cell the user has
      // changed keeps its text. f.s is updated either way, so the next reload compares against the
      // new value.
      if (f.GetS() == f.s) f.SetS(text);
      f.s = text;
    }
    if (!view_.IsShown()) view_.ShowForm();
    return;
  }
  // A different item or different rows: the grid is rebuilt, with the callbacks off until Finish
  // installs those of the page.
  fields.Reset();
  fields.OnDoneEdit = nullptr;
  fields.OnDblClick = nullptr;
  for (const TRowText& r : newRows_)
    fields.AddFieldStr(r.label, r.id, r.text).decimal = r.decimal;
  shown_ = item;
  Finish(page);
}

// ---- Loading ----

void TItemEdit::LoadSector(TJKSector* s) {
  if (!s || !Level) {
    ShowNoItem();
    return;
  }
  Begin(SPrintF("Sector %d", s->num));
  // The pointer and the ID are kept together for the identity checks in Sector().
  sector_ = s;
  sectorID_ = s->ID;
  view_.SetSummary(SPrintF("%d Surfaces %d Vertices", s->surfaces.Count(), s->vertices.Count()));
  RowHex("+FLAGS", 0, s->Flags);
  RowFloat("EXTRA LIGHT", 2, s->ExtraLight);
  Row("+COLORMAP", 3, s->ColorMap);
  Row("+TINT", 4, ColorText(s->Tint.R, s->Tint.G, s->Tint.B, kTintDecimals));
  Row("+SOUND", 5, s->Sound);
  RowFloat("VOLUME", 6, s->Volume);
  Row("+LAYER", 15, Level->GetLayerName(s->Layer));
  FillCogRefs(ctSector, s);
  Show(TItemPage::Sector, s);
}

void TItemEdit::LoadSurface(TJKSurface* f) {
  if (!f || !f->sector) {
    ShowNoItem();
    return;
  }
  Begin(SPrintF("Sector %d Surface %d", f->sector->num, f->num));
  surface_ = f;
  // The surface is identified through its sector's ID, which Surface() uses to find the sector's
  // list.
  surfaceSectorID_ = f->sector->ID;
  view_.SetSummary(SPrintF("%d Vertices", f->VertexCount()));
  Row("+MATERIAL", 1, f->Material);
  RowFloat("U scale", 9, f->UScale);
  RowFloat("V scale", 10, f->VScale);
  RowInt("+GEO", 4, f->Geo);
  RowInt("+TEX", 6, f->Tex);
  RowInt("+LIGHT MODE", 5, f->Light);
  const TJKSurface* a = f->Adjoin;
  // The adjoined surface is shown as "sector surface". Surface 3 of sector 12 reads "12 3"; no
  // adjoin, or an adjoin without a sector, reads "-1".
  Row("ADJOIN", 8, a && a->sector ? SPrintF("%d %d", a->sector->num, a->num) : "-1");
  RowHex("+ADJOIN FLAGS", 0, f->AdjoinFlags);
  RowHex("+SURF FLAGS", 2, f->SurfFlags);
  RowHex("+FACE FLAGS", 3, f->FaceFlags);
  RowFloat("EXTRA LIGHT", 7, f->ExtraLight);
  FillCogRefs(ctSurface, f);
  Show(TItemPage::Surface, f);
}

void TItemEdit::LoadVertex(TJKVertex* v) {
  if (!v || !v->Sector) {
    ShowNoItem();
    return;
  }
  Begin(SPrintF("Sector %d vertex %d", v->Sector->num, v->num));
  vertex_ = v;
  vertexSectorID_ = v->Sector->ID;
  RowFloat("X", 2, v->x);
  RowFloat("Y", 3, v->y);
  RowFloat("Z", 4, v->z);
  Show(TItemPage::Vertex, v);
}

void TItemEdit::LoadThing(TThing* t) {
  if (!t || !Level) {
    ShowNoItem();
    return;
  }
  Begin(SPrintF("Thing %d", t->num));
  thing_ = t;
  thingID_ = t->ID;
  view_.ShowButtons({true, true, true, true});
  Row("+NAME", 1, t->Template);
  // A thing without a sector shows -1.
  RowInt("SECTOR", 0, t->Sec ? t->Sec->num : -1);
  RowFloat("X", 2, t->X);
  RowFloat("Y", 3, t->Y);
  RowFloat("Z", 4, t->Z);
  RowFloat("PCH", 5, t->PCH);
  RowFloat("YAW", 6, t->YAW);
  RowFloat("ROL", 7, t->ROL);
  Row("+LAYER", 15, Level->GetLayerName(t->layer));
  // The nine fixed rows above put value i at grid row kThingValueRow + i, which the remove button
  // relies on. Its row id is kThingValueId + i, so the third value has id 22.
  for (int i = 0; i < t->vals.Count(); ++i) {
    const TTplValue* v = t->vals.GetItem(i);
    Row(v->Name, kThingValueId + i, v->AsString());
  }
  FillCogRefs(ctThing, t);
  Show(TItemPage::Thing, t);
}

void TItemEdit::LoadEdge(TJKSurface* f, int edge) {
  if (!f || !f->sector) {
    ShowNoItem();
    return;
  }
  Begin(SPrintF("Sec %d Surf %d Edge %d", f->sector->num, f->num, edge));
  // Begin has already set the caption, so an edge outside the surface's vertices leaves only the
  // caption over an empty grid.
  if (edge < 0 || edge >= f->VertexCount()) {
    Reset();
    return;
  }
  const TVertex* a = f->Vertices->GetItem(edge);
  // The edge runs from vertex edge to the vertex NextVx gives.
  const TVertex* b = f->Vertices->GetItem(f->NextVx(edge));
  RowInt("Starting VX", -1, a->num);
  RowInt("Ending VX", -1, b->num);
  // The straight-line distance: from (0,0,0) to (3,4,0) it is 5.
  RowFloat("Length", -1,
           std::sqrt((b->x - a->x) * (b->x - a->x) + (b->y - a->y) * (b->y - a->y) +
                     (b->z - a->z) * (b->z - a->z)));
  // With no item, this page never matches as the same, so it is rebuilt on every load.
  Show(TItemPage::Edge, nullptr);
}

void TItemEdit::LoadLight(int index) {
  // The caption is set before the range check, so an invalid index still shows it.
  view_.SetCaption(SPrintF("Light %d", index));
  if (!Level || index < 0 || index >= Level->Lights.Count()) {
    Reset();
    return;
  }
  Begin(SPrintF("Light %d", index));
  TMoxLight* l = Level->Lights.GetItem(index);
  light_ = l;
  lightID_ = l->ID;
  RowFloat("Intensity", 0, l->Intensity);
  RowFloat("Range", 1, l->Range);
  RowFloat("X", 2, l->X);
  RowFloat("Y", 3, l->Y);
  RowFloat("Z", 4, l->Z);
  RowHex("+Flags", 14, l->Flags);
  // The colour rows exist only when IsMOTS is set.
  if (IsMOTS) {
    Row("+RGB", 12, ColorText(l->R, l->G, l->B, kLightColorDecimals));
    RowFloat("RGBIntensity", 11, l->RGBIntensity);
  }
  Row("+LAYER", 15, Level->GetLayerName(l->Layer));
  Show(TItemPage::Light, l);
}

void TItemEdit::LoadFrame(int th, int value) {
  TThing* t = ThingAt(th);
  if (!t || value >= t->vals.Count()) {
    view_.SetCaption(SPrintF("Thing %d", th));
    Reset();
    return;
  }
  // This row's id is -1. Page_ is set after Reset, but Finish is not called, so no commit or
  // picker is installed.
  if (value < 0) {
    // The thing itself: its frame count, read-only.
    view_.SetCaption(SPrintF("Thing %d", th));
    Reset();
    page_ = TItemPage::Frame;
    fields.AddFieldInt("numframes", -1, t->Nframes());
    return;
  }
  int frame = 0;
  // The frame number counts the frame-type values before this one. For values [frame, name, frame,
  // frame] and value 3, it shows Frame 2.
  for (int i = 0; i < value; ++i)
    if (t->vals.GetItem(i)->tpltype == ptFrame) ++frame;
  Begin(SPrintF("Thing %d Frame %d", th, frame));
  TTplValue* v = t->vals.GetItem(value);
  frameValue_ = v;
  frameThing_ = t;
  frameThingID_ = t->ID;
  view_.ShowButtons({false, false, true, true});
  double n[6];
  v->GetFrame(n[0], n[1], n[2], n[3], n[4], n[5]);
  static const char* const kLabels[6] = {"X", "Y", "Z", "PCH", "YAW", "ROL"};
  for (int i = 0; i < 6; ++i)
    RowFloat(kLabels[i], 2 + i, n[i]);
  Show(TItemPage::Frame, v);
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

bool TItemEdit::IsItemEditorShown() const {
  return view_.IsShown();
}

int TItemEdit::RowOfId(int id) const {
  // The first row carrying that id wins.
  for (int i = 0; i < fields.Count(); ++i)
    if (fields.GetField(i).id == id) return i;
  return -1;
}

// ---- The window's events ----

void TItemEdit::FormActivate() {
  // Coming back from one of the editor's own dialogs keeps what the dialog wrote into the
  // grid; any other activation shows the current item anew.
  if (returningFromDialog_) {
    // The flag is used only once, so the next ordinary activation reloads again.
    returningFromDialog_ = false;
    return;
  }
  main_.UpdateItemEditor();
}

void TItemEdit::FormDeactivate() {
  // While one of the editor's dialogs is open, losing focus commits nothing.
  if (dialogs_ > 0) return;
  returningFromDialog_ = false;
  // Any other deactivation commits the cell being edited.
  fields.DoneEdit();
}

void TItemEdit::LBCogsDblClick(int line) {
  if (line < 0 || line >= static_cast<int>(cogRefs_.size()) || !Level) return;
  // The COG is looked up again, because it may have left the level since the list was filled.
  // GotoCog is called only when it is set.
  const int i = Level->Cogs.IndexOf(cogRefs_[static_cast<size_t>(line)]);
  if (i >= 0 && main_.Parts.GotoCog) main_.Parts.GotoCog(i);
}

TItemEdit::TDialogScope::TDialogScope(TItemEdit& edit) : edit_(edit) {
  // With nested scopes, only the first one opened calls BeginDialog.
  if (edit_.dialogs_++ == 0) edit_.view_.BeginDialog();
}

TItemEdit::TDialogScope::~TDialogScope() {
  // The activation that follows the dialog then keeps what the dialog wrote into the grid instead
  // of reloading it.
  edit_.returningFromDialog_ = true;
  // EndDialog runs only when the last open scope closes.
  if (--edit_.dialogs_ == 0) edit_.view_.EndDialog();
}

} // namespace mox
