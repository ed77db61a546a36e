// The item editor's pickers: the rows whose label begins with "+" open a flag editor, a mode
// picker, the resource picker or the colour dialog on the cell's value. A picker only writes
// its result into the cell; the value is applied like typed text (Enter, leaving the row, or the
// window losing the focus). The 3D preview's double click picks and applies at once.

#include "windows/itemeditor/ItemEdit.h"

#include "level/base/TextUtils.h"
#include "level/model/Level.h"
#include "level/model/Thing.h"
#include "windows/itemeditor/ItemEditText.h"
#include "windows/pickers/Pickers.h"

namespace mox {

namespace {

enum class TPick { Flags, Mode, Name, Color };

// The picker of a row of a page: what it picks, of which kind, and for flags the form the result
// is written in.
struct TRowPicker {
  TItemPage page;
  int id;
  TPick pick;
  int kind; // a TFlagKind, TSurfaceMode or TResKind
  const char* format = "%x";
};

constexpr int Kind(TFlagKind k) {
  return static_cast<int>(k);
}
constexpr int Kind(TSurfaceMode k) {
  return static_cast<int>(k);
}
constexpr int Kind(TResKind k) {
  return static_cast<int>(k);
}

using P = TItemPage;
const TRowPicker kRowPickers[] = {
    {P::Sector, 0, TPick::Flags, Kind(TFlagKind::Sector)},
    {P::Sector, 3, TPick::Name, Kind(TResKind::CMP)},
    {P::Sector, 4, TPick::Color, 0},
    {P::Sector, 5, TPick::Name, Kind(TResKind::Wav)},
    {P::Sector, 15, TPick::Name, Kind(TResKind::Layer)},
    {P::Surface, 1, TPick::Name, Kind(TResKind::MAT)},
    {P::Surface, 4, TPick::Mode, Kind(TSurfaceMode::Geo)},
    {P::Surface, 6, TPick::Mode, Kind(TSurfaceMode::Tex)},
    {P::Surface, 5, TPick::Mode, Kind(TSurfaceMode::Light)},
    {P::Surface, 0, TPick::Flags, Kind(TFlagKind::Adjoin)},
    {P::Surface, 2, TPick::Flags, Kind(TFlagKind::Surface)},
    {P::Surface, 3, TPick::Flags, Kind(TFlagKind::Face)},
    {P::Thing, 1, TPick::Name, Kind(TResKind::Thing)},
    {P::Thing, 15, TPick::Name, Kind(TResKind::Layer)},
    {P::Light, 12, TPick::Color, 0},
    {P::Light, 14, TPick::Flags, Kind(TFlagKind::Light)},
    {P::Light, 15, TPick::Name, Kind(TResKind::Layer)},
};
// A thing's template value named "thingflags".
const TRowPicker kThingFlagsPicker{P::Thing, -1, TPick::Flags, Kind(TFlagKind::Thing), "0x%x"};

} // namespace

void TItemEdit::PickColorRow(TFieldInfo& row) {
  const std::vector<std::optional<double>> c = ScanNumbers(row.GetS(), 3);
  const int preset[3] = {ColorByte(c[0].value_or(0.0)), ColorByte(c[1].value_or(0.0)),
                         ColorByte(c[2].value_or(0.0))};
  int r = preset[0], g = preset[1], b = preset[2];
  // The dialog holds a colour in bytes: a colour confirmed as it was preset leaves the row's
  // numbers as they are, rather than the bytes' nearest.
  if (!view_.PickColor(r, g, b) || (r == preset[0] && g == preset[1] && b == preset[2])) return;
  row.SetS(ColorText(r / 255.0, g / 255.0, b / 255.0, kDialogColorDecimals));
}

void TItemEdit::RowDblClick(TFieldInfo& row) {
  const TRowPicker* picker = nullptr;
  for (const TRowPicker& p : kRowPickers)
    if (p.page == page_ && p.id == row.id) picker = &p;
  if (page_ == TItemPage::Thing && row.id >= kThingValueId && row.id <= kThingValueId + 100) {
    const TThing* t = Thing();
    const int i = row.id - kThingValueId;
    if (t && i < t->vals.Count() && SameText(t->vals.GetItem(i)->Name, "thingflags"))
      picker = &kThingFlagsPicker;
  }
  if (!picker) return;

  TDialogScope dialog(*this);
  const std::string cell = row.GetS();
  switch (picker->pick) {
  case TPick::Flags: {
    // The cell is read with or without "0x".
    int32_t flags = 0;
    ValHex(cell, flags);
    const TPicked<int32_t> p = Pickers().EditFlags(static_cast<TFlagKind>(picker->kind), flags);
    if (p.Accepted) row.SetS(SPrintF(picker->format, p.Value));
    break;
  }
  case TPick::Mode: {
    uint32_t mode = 0;
    ValDword(cell, mode);
    const TPicked<int> p =
        Pickers().PickMode(static_cast<TSurfaceMode>(picker->kind), static_cast<int>(mode));
    if (p.Accepted) row.SetS(SPrintF("%d", p.Value));
    break;
  }
  case TPick::Name: {
    const TResKind kind = static_cast<TResKind>(picker->kind);
    // Materials are previewed in the level's own colours.
    if (kind == TResKind::MAT) Pickers().SetCMP(Level ? Level->GetMasterCMP() : std::string());
    const TPicked<std::string> p = Pickers().PickResource(kind, cell);
    if (p.Accepted) row.SetS(p.Value);
    break;
  }
  case TPick::Color:
    PickColorRow(row);
    break;
  }
}

void TItemEdit::PickAndApply(TItemPage page) {
  const bool thing = page == TItemPage::Thing;
  TThing* t = thing ? Thing() : nullptr;
  TJKSurface* f = thing ? nullptr : Surface();
  if (!t && !f) return;
  if (page_ != page) {
    if (t)
      LoadThing(t);
    else
      LoadSurface(f);
  }
  const int row = RowOfId(1);
  if (row < 0) return;
  TFieldInfo& field = fields.GetField(row);
  RowDblClick(field);
  // Applied at once: the row picked, whichever row the grid is on.
  if (field.GetS() != field.s) fields.ApplyField(row);
  // The pick came from another window, which gets the focus back.
  returningFromDialog_ = false;
}

void TItemEdit::PickThingTemplate() {
  PickAndApply(TItemPage::Thing);
}

void TItemEdit::PickSurfaceMaterial() {
  PickAndApply(TItemPage::Surface);
}

} // namespace mox
