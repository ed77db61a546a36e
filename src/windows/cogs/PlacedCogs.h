#pragma once
// The Placed Cogs window's logic: the list of the COG scripts placed in the level with their
// values, the value grid of the selected COG, and the window's commands: add a script, delete
// one, reload every script's symbols keeping the values by name, edit a value as text, pick a
// value with the resource picker (Pickers()) or go to what it names, assign the map's current item
// to a value and open a script with the desktop's program for it. It keeps no copy of the level:
// every row and every action reads Level->Cogs at the moment. It reaches its Qt form through
// ICogView (none: no form) and the value grid through TFieldEdit; every change of the level goes
// through TMoxMain::LevelChanged, so closing asks to save.

#include "windows/common/FieldEdit.h"

#include <string>
#include <vector>

namespace mox {

class TCOG;
class TMoxMain;

// One row of the COG list.
struct TCogRow {
  std::string Caption;    // the script's file name
  std::string Parameters; // " name=value" for every value, joined
  bool operator==(const TCogRow&) const = default;
};

// The form as the logic sees it. Writes never run the form's own change events.
class ICogView {
public:
  virtual ~ICogView() = default;
  // Every row anew (the list's updates held meanwhile), none selected; one row rewritten.
  virtual void ShowRows(const std::vector<TCogRow>& rows) = 0;
  virtual void SetRow(int i, const TCogRow& row) = 0;
  virtual int RowCount() const = 0;
  // The selected row, -1 when none; selecting one (-1: none) makes it fully visible.
  virtual int SelectedRow() const = 0;
  virtual void SelectRow(int i) = 0;
  virtual void SetCaption(const std::string& caption) = 0;
  // Shows the window, brings it up and focuses the list.
  virtual void ShowAndFocusList() = 0;
};

// The list row of a COG.
TCogRow CogRow(const TCOG& cog);
// Whether a COG's file name names a plain file: not empty, no folder separator ('\' or '/'),
// no control character, and neither "." nor "..".
bool IsPlainCogFileName(const std::string& name);

class TPlacedCogs {
public:
  // Installs itself as the main window's Placed COGs operations (GotoCog, UpdateCog, FollowCogs
  // and the file commands' RefreshCogList) and the grid's accept and picker handlers. The main
  // window and the grid are referred to and must outlive it.
  TPlacedCogs(TMoxMain& main, IFieldGrid& grid);
  ~TPlacedCogs();
  TPlacedCogs(const TPlacedCogs&) = delete;
  TPlacedCogs& operator=(const TPlacedCogs&) = delete;

  void SetView(ICogView* view) { view_ = view; }

  // Rebuilds every row from the level and selects the first one when there is one; an edit
  // typed into the grid and not yet accepted is dropped.
  void RefreshList();
  // Rewrites row i's caption and values text from COG i, and the grid when it shows COG i (see
  // ShowValues); nothing for a row that is not there.
  void UpdateCog(int i);
  // Every row and the grid show the level's COGs as they are now: a COG added or removed
  // rebuilds the list (RefreshList), else each row is rewritten as UpdateCog does.
  void FollowLevel();
  // Selects row i, shows the window and focuses the list; nothing for an index outside the list.
  void GotoCog(int i);

  // The form's events.
  // The selection changed: the grid shows the values of the selected COG (or nothing), after
  // an edit pending in the grid was applied to the COG it belongs to.
  void LVCOGsChange();
  // The grid lost the focus: a pending edit is applied.
  void SGValsExit();
  void BNAddClick();
  void BNDeleteClick();
  // Every COG takes its script's symbols anew, keeping its values by name; a script that cannot
  // be read is warned about and its COG keeps its values.
  void BNRefreshClick();
  void BNEditClick();
  void BNGetSelClick();

  // The grid's handlers for value row r of the shown COG: parse the cell into the value (false,
  // and an Error, when it does not convert), and pick a value or go to what it names.
  bool ValueChanged(TFieldInfo& row);
  void ValueDblClick(TFieldInfo& row);

  TFieldEdit Fields;

private:
  // The COG whose values the grid shows, or none.
  TCOG* ShownCog() const;
  // Empties the grid without applying what is typed in it.
  void ClearGrid();
  // Fills the empty grid with the values of COG i and makes it the shown one.
  void FillGrid(int i);
  // The grid shows the shown COG's values as they are now: a cell whose value changed since it
  // was filled or accepted takes the value's text, while a text typed for a value that did not
  // change stays to be accepted; other values (a COG changed in number or kind of values) fill
  // the grid anew.
  void ShowValues();

  TMoxMain& main_;
  ICogView* view_ = nullptr;
  int shown_ = -1;        // the index of the COG the grid shows
  bool applying_ = false; // a value edit is being applied
};

} // namespace mox
