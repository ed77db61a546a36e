/*
 * Implements the property grid's rules. Each row is a heap TFieldInfo whose index is its grid row.
 * The adders label column 0 and give the value cell and the accepted text s the same start. A
 * typed value reaches the owner only through ApplyField, which runs from DoneEdit, from leaving a
 * changed cell (GridSelectCell) or from Enter. Esc puts s back, and F10 or a double click goes to
 * OnDblClick. Reset bumps a generation counter so ApplyField can tell when the owner rebuilt the
 * rows while it was applying one.
 */
#include "windows/common/FieldEdit.h"

#include "level/base/Exceptions.h"
#include "level/base/TextUtils.h"
#include "windows/common/ValInput.h"

namespace mox {

TFieldEdit::TFieldEdit(IFieldGrid& agrid) : grid(agrid) {
  grid.SetEvents(this);
}

TFieldEdit::~TFieldEdit() {
  // Detaching first means no grid event reaches this object while it is destroyed; Reset then
  // blanks the cells of the rows still shown.
  grid.SetEvents(nullptr);
  Reset();
}

void TFieldEdit::Reset() {
  for (const auto& r : rows_) {
    grid.SetCell(0, r->row, "");
    grid.SetCell(1, r->row, "");
  }
  rows_.clear();
  current_ = 0;
  // ApplyField compares this counter before and after OnDoneEdit to learn that the row it holds
  // was destroyed.
  ++generation_;
}

TFieldInfo& TFieldEdit::AddField(const std::string& name, int32_t id) {
  // The new row's index is the current count, so rows stay numbered 0..n-1 in grid order.
  const int row = Count();
  rows_.push_back(std::make_unique<TFieldInfo>(grid, row, id));
  grid.SetRowCount(Count());
  grid.SetCell(0, row, name);
  return *rows_.back();
}

namespace {
TFieldInfo& WithValue(TFieldInfo& f, const std::string& text) {
  // Cell and s start equal, so a fresh row has no pending edit for DoneEdit or GridSelectCell.
  f.s = text;
  f.SetS(text);
  return f;
}
} // namespace

TFieldInfo& TFieldEdit::AddFieldHex(const std::string& name, int32_t id, int32_t value) {
  return WithValue(AddField(name, id), SPrintF("%x", value));
}

TFieldInfo& TFieldEdit::AddFieldInt(const std::string& name, int32_t id, int32_t value) {
  return WithValue(AddField(name, id), SPrintF("%d", value));
}

TFieldInfo& TFieldEdit::AddFieldFloat(const std::string& name, int32_t id, double value) {
  TFieldInfo& f = WithValue(AddField(name, id), FloatToStr6(value));
  f.decimal = true;
  return f;
}

TFieldInfo& TFieldEdit::AddFieldStr(const std::string& name, int32_t id, const std::string& text) {
  return WithValue(AddField(name, id), text);
}

void TFieldEdit::DoneAdding() {
  grid.Refresh();
}

TFieldInfo& TFieldEdit::GetField(int i) const {
  if (i < 0 || i >= Count()) RaiseListError("Field index is out of bounds: %d", i);
  return *rows_[static_cast<size_t>(i)];
}

void TFieldEdit::DoneEdit() {
  const int row = grid.Row();
  if (row < 0 || row >= Count()) return;
  const TFieldInfo& f = *rows_[static_cast<size_t>(row)];
  // Only text that differs from s is applied, so leaving a value untouched never calls OnDoneEdit.
  if (f.GetS() != f.s) ApplyField(row);
}

void TFieldEdit::ApplyField(int i) {
  if (!OnDoneEdit || i < 0 || i >= Count()) return;
  TFieldInfo& f = *rows_[static_cast<size_t>(i)];
  if (f.decimal) {
    const std::string text = f.GetS();
    // For example, "1,5" is written back as "1.5" before the owner reads the cell.
    if (const std::string point = CommaAsPoint(text); point != text) f.SetS(point);
  }
  const unsigned generation = generation_;
  const bool accepted = OnDoneEdit(f);
  // An owner that refilled the grid while applying has dropped the row.
  if (generation != generation_) return;
  if (accepted)
    f.s = f.GetS();
  else
    f.SetS(f.s);
}

bool TFieldEdit::GridSelectCell(int col, int row) {
  if (col != 1 || row < 0 || row >= Count()) return false;
  // This is read before a pending edit is applied, since applying may make the owner rebuild the
  // rows.
  const bool allowed = rows_[static_cast<size_t>(row)]->id != -1;
  if (current_ >= 0 && current_ < Count()) {
    const TFieldInfo& f = *rows_[static_cast<size_t>(current_)];
    // Typing in row 2 and then clicking row 3 commits row 2 first.
    if (f.GetS() != f.s) ApplyField(current_);
  }
  current_ = row;
  return allowed;
}

bool TFieldEdit::GridDblClick() {
  const int row = grid.Row();
  if (grid.Col() != 1 || row < 0 || row >= Count() || !OnDblClick) return false;
  OnDblClick(*rows_[static_cast<size_t>(row)]);
  return true;
}

bool TFieldEdit::GridKeyDown(uint16_t key, TShiftState shift) {
  // Keys with Shift, Ctrl or Alt go on to the grid's own handling.
  if (shift & (ssShift | ssCtrl | ssAlt)) return false;
  const int row = grid.Row();
  if (row < 0 || row >= Count()) return false;
  TFieldInfo& f = *rows_[static_cast<size_t>(row)];
  switch (key) {
  case VK_RETURN:
    ApplyField(row);
    return true;
  case VK_ESCAPE:
    // Esc drops the typed text and puts back s without asking the owner.
    f.SetS(f.s);
    return true;
  case VK_F10:
    if (OnDblClick) OnDblClick(f);
    return true;
  default:
    return false;
  }
}

} // namespace mox
