#pragma once
// The property grid: a two-column grid of rows "label | value" whose value cells the user edits
// in place, with every row carrying an id of its owner's choosing. TFieldEdit holds the rules
// (which cell may be entered, when a typed value is handed to the owner, Enter, Esc and F10);
// the grid itself is reached through IFieldGrid, which the Qt grid TFieldGrid (FieldGrid.h)
// implements and tests replace by a fake.
//
// How a window uses it:
//   TFieldGrid* grid = new TFieldGrid(this);           // in the form's layout
//   TFieldEdit fields(*grid);                          // a member of the window
//   fields.Reset();
//   fields.AddFieldStr("Name", 1, name);               // one row per property, id 1 ...
//   fields.AddFieldFloat("X", 2, x);
//   fields.AddField("Position", -1);                   // a heading: never entered
//   fields.OnDoneEdit = [&](TFieldInfo& row) {         // a typed value is committed
//     return ApplyTo(row.id, row.GetS());              // false puts the old text back
//   };
//   fields.OnDblClick = [&](TFieldInfo& row) { ... };  // double click or F10: a picker
//   fields.DoneAdding();
// and before acting on the values (a commit button, the window losing focus): fields.DoneEdit().

#include "editor/main/VirtualKeys.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mox {

// What the grid reports to the rules; TFieldEdit implements it.
class IFieldGridEvents {
public:
  virtual ~IFieldGridEvents() = default;
  // The user moves to the cell; false refuses the move.
  virtual bool GridSelectCell(int col, int row) = 0;
  // A double click on the current cell; true when it was handed to the owner's picker.
  virtual bool GridDblClick() = 0;
  // A key pressed in the grid or its editor; true when it was handled (and is not passed on).
  virtual bool GridKeyDown(uint16_t key, TShiftState shift) = 0;
};

// The two-column grid as the rules see it. Rows and columns from 0; column 1 is the value.
class IFieldGrid {
public:
  virtual ~IFieldGrid() = default;
  virtual std::string Cell(int col, int row) const = 0;
  // Why the cell's text, as typed, is not the text Cell gives (the Qt grid: a character outside
  // Latin-1, which the level's text cannot hold and Cell turns into '?'); empty when it is.
  virtual std::string CellFault(int col, int row) const = 0;
  // Writes a cell without reporting a change; the editor on it shows the text.
  virtual void SetCell(int col, int row, const std::string& text) = 0;
  virtual int RowCount() const = 0;
  virtual void SetRowCount(int count) = 0;
  // The current cell.
  virtual int Row() const = 0;
  virtual int Col() const = 0;
  // Shows the rows anew, with the in-place editor on the current value cell.
  virtual void Refresh() = 0;
  // Installs the receiver of the grid's events (none: the grid reports nothing).
  virtual void SetEvents(IFieldGridEvents* events) = 0;
};

// One row of a TFieldEdit.
class TFieldInfo {
public:
  TFieldInfo(IFieldGrid& agrid, int arow, int aid) : grid(&agrid), row(arow), id(aid) {}

  // The text now in the value cell, and writing it (s stays).
  std::string GetS() const { return grid->Cell(1, row); }
  // Why the value cell's text, as typed, is not what GetS gives (see IFieldGrid::CellFault).
  std::string CellFault() const { return grid->CellFault(1, row); }
  void SetS(const std::string& text) { grid->SetCell(1, row, text); }

  IFieldGrid* grid; // not owned
  int row;          // fixed when the row is added
  std::string s;    // the last value text the owner accepted
  int32_t id;       // the owner's id of the row; -1: never entered (a heading, a read-only line)
  // A decimal number: a comma typed in its value is taken as the decimal point (CommaAsPoint)
  // before the owner gets it. AddFieldFloat sets it.
  bool decimal = false;
};

class TFieldEdit : public IFieldGridEvents {
public:
  // Receives the grid's events until destroyed; the grid must outlive it (a window holds the
  // TFieldEdit as a member and the grid as a child widget).
  explicit TFieldEdit(IFieldGrid& agrid);
  ~TFieldEdit() override;
  TFieldEdit(const TFieldEdit&) = delete;
  TFieldEdit& operator=(const TFieldEdit&) = delete;

  // Empties every row's cells and drops the rows; the grid keeps its row count until the next
  // AddField.
  void Reset();
  // A row labelled `name` at the end; the typed adders also fill its value cell and s.
  TFieldInfo& AddField(const std::string& name, int32_t id);
  // Upper-case hexadecimal without a prefix.
  TFieldInfo& AddFieldHex(const std::string& name, int32_t id, int32_t value);
  TFieldInfo& AddFieldInt(const std::string& name, int32_t id, int32_t value);
  // Up to six decimals, no trailing zeros; a decimal row.
  TFieldInfo& AddFieldFloat(const std::string& name, int32_t id, double value);
  TFieldInfo& AddFieldStr(const std::string& name, int32_t id, const std::string& text);
  // The grid shows the new rows.
  void DoneAdding();

  // Row i; an index outside the rows raises EListError.
  TFieldInfo& GetField(int i) const;
  int Count() const { return static_cast<int>(rows_.size()); }
  // The row last entered by the user.
  int Current() const { return current_; }

  // Applies the grid's current row when its value cell differs from the accepted text.
  void DoneEdit();
  // Hands row i to OnDoneEdit (a decimal row's commas made points first): accepted, s takes the
  // cell (as the owner may have rewritten it); refused, the cell goes back to s. Nothing without
  // OnDoneEdit or for a row that is not there.
  void ApplyField(int i);

  // IFieldGridEvents
  bool GridSelectCell(int col, int row) override;
  bool GridDblClick() override;
  bool GridKeyDown(uint16_t key, TShiftState shift) override;

  // The owner opens a picker for the row.
  std::function<void(TFieldInfo& row)> OnDblClick;
  // The owner reads the row's value cell, applies it and answers whether it took it.
  std::function<bool(TFieldInfo& row)> OnDoneEdit;

  IFieldGrid& grid;

private:
  std::vector<std::unique_ptr<TFieldInfo>> rows_;
  int current_ = 0;
  unsigned generation_ = 0; // counts the Resets
};

} // namespace mox
