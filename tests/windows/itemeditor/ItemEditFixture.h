#pragma once
// Test support of the item editor's logic: a recording window, pickers with prepared answers, a
// 3D preview that records which items were queued, and a fixture with the editor on a fake grid
// over a main window logic and a small level with undo installed.
//
// The level: two unit rooms along x joined by a portal (sector 0 surface 5 and sector 1 surface
// 4), two more rooms beside them (sectors 2 and 3); thing 0 in room 0 with "thingflags" and two
// "frame" values, thing 1 with two frames, thing 2 with one; lights 0 and 1; the COG "door.cog"
// naming room 1, the portal of room 0 and thing 0; the layers "Default", "Rooms" (room 0's) and
// "Hall" (room 1's).

#include "../../LevelGlobals.h"
#include "../../editor/EditorFixtures.h"
#include "../../editor/FakeMainView.h"
#include "../../editor/LevelCommandTable.h"
#include "../../level/CubeSector.h"
#include "../common/FakeFieldGrid.h"
#include "editor/main/MoxMain.h"
#include "editor/main/PreviewLink.h"
#include "editor/undo/Undo.h"
#include "level/base/Messages.h"
#include "level/model/Level.h"
#include "level/model/LevelHooks.h"
#include "level/model/Templates.h"
#include "level/resources/GameMode.h"
#include "level/resources/Settings.h"
#include "windows/itemeditor/ItemEdit.h"
#include "windows/itemeditor/ItemEditView.h"
#include "windows/pickers/Pickers.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace mox::test {

class TFakeItemView : public IItemEditView {
public:
  std::string caption, summary;
  TItemEditButtons buttons;
  std::vector<std::string> cogs;
  bool shown = false;
  int shows = 0;
  // The colour dialog's answer and its presets.
  bool colorOk = false;
  std::array<int, 3> colorAnswer{};
  std::vector<std::array<int, 3>> colorPresets;
  std::string clipboard;
  int dialogs = 0; // open dialogs
  // The input box's answer (false: cancelled), the fault of its text as typed, and what was
  // asked.
  bool inputOk = false;
  std::string inputAnswer, inputFault;
  std::vector<std::string> queries;

  void SetCaption(const std::string& c) override { caption = c; }
  void SetSummary(const std::string& t) override { summary = t; }
  void ShowButtons(const TItemEditButtons& b) override { buttons = b; }
  void SetCogRefs(const std::vector<std::string>& lines) override { cogs = lines; }
  bool IsShown() const override { return shown; }
  void ShowForm() override {
    shown = true;
    ++shows;
  }
  void HideForm() override { shown = false; }
  void BeginDialog() override { ++dialogs; }
  void EndDialog() override { --dialogs; }
  bool PickColor(int& r, int& g, int& b) override {
    colorPresets.push_back({r, g, b});
    if (!colorOk) return false;
    r = colorAnswer[0], g = colorAnswer[1], b = colorAnswer[2];
    return true;
  }
  bool InputQuery(const std::string& c, const std::string& p, std::string& value,
                  std::string& fault) override {
    queries.push_back(c + "|" + p + "|" + value);
    if (!inputOk) return false;
    value = inputAnswer;
    fault = inputFault;
    return true;
  }
  std::string ClipboardText() const override { return clipboard; }
  void SetClipboardText(const std::string& t) override { clipboard = t; }
};

// Records each call as a line ("flags Sector 40", "mode Geo 4", "res MAT wall5.mat", "cmp x")
// and answers with the prepared value, accepted unless `accept` is false.
class TFakePickers : public IPickers {
public:
  bool accept = true;
  int32_t flags = 0;
  int mode = 0;
  std::string name;
  std::vector<std::string> calls;

  TPicked<int32_t> EditFlags(TFlagKind kind, int32_t f) override {
    static const char* const kinds[] = {"Sector", "Surface", "Adjoin", "Thing", "Face", "Light"};
    calls.push_back(std::string("flags ") + kinds[static_cast<int>(kind)] + " " + SPrintF("%x", f));
    return {accept ? flags : f, accept};
  }
  TPicked<int> PickMode(TSurfaceMode kind, int m) override {
    static const char* const kinds[] = {"Geo", "Light", "Tex"};
    calls.push_back(std::string("mode ") + kinds[static_cast<int>(kind)] + " " + std::to_string(m));
    return {accept ? mode : m, accept};
  }
  TPicked<std::string> PickResource(TResKind kind, const std::string& current) override {
    calls.push_back("res " + std::to_string(static_cast<int>(kind)) + " " + current);
    return {accept ? name : current, accept};
  }
  bool PickCOGValue(int&, int&, int) override { return false; }
  void SetCMP(const std::string& n) override { calls.push_back("cmp " + n); }
};

// Records the queued changes by position: "SC~ 1" for sector 1, "TH~ 0" for thing 0.
class TQueueingPreview : public TFakePreview {
public:
  std::vector<std::string> queued;
  void SectorChanged(TJKSector* s) override { queued.push_back("SC~ " + std::to_string(s->num)); }
  void ThingChanged(TThing* t) override { queued.push_back("TH~ " + std::to_string(t->num)); }
};

// The main window's selection view, its item editor part handed to the item editor.
class TForwardingSelectionView : public ISelectionView {
public:
  explicit TForwardingSelectionView(IItemEditorView& e) : editor(e) {}
  void SetModeButtons(int) override {}
  void SetCamera(double, double, double) override {}
  void EditSector(TJKSector* s) override { editor.EditSector(s); }
  void EditSurface(TJKSurface* f) override { editor.EditSurface(f); }
  void EditVertex(TJKVertex* v) override { editor.EditVertex(v); }
  void EditThing(TThing* t) override { editor.EditThing(t); }
  void EditEdge(TJKSurface* f, int e) override { editor.EditEdge(f, e); }
  void EditLight(int l) override { editor.EditLight(l); }
  void EditFrame(int t, int f) override { editor.EditFrame(t, f); }
  void HideItemEditor() override { editor.HideItemEditor(); }
  bool IsItemEditorShown() const override { return editor.IsItemEditorShown(); }
  IItemEditorView& editor;
};

inline void BuildItemEditLevel(TJKLevel& lev) {
  BuildTwoRoomsWithItems(lev);
  AddCubeSector(lev, 0, 1, 0);
  AddCubeSector(lev, 1, 1, 0);
  for (int i = 1; i <= 2; ++i) {
    TThing* t = lev.Things.Add(lev.NewThing());
    t->Template = "crate";
    t->X = 0.5 + i;
    t->Sec = lev.sectors.GetItem(1);
    t->AddValue("frame", "(1/1/1:0/0/0)");
    if (i == 1) t->AddValue("frame", "(2/2/2:0/0/0)");
  }
  lev.RenumThings();
  TMoxLight* l = lev.Lights.Add(lev.NewLight());
  l->X = 0.5;
  // Layers 1 and 2 are the rooms' own.
  for (const char* name : {"Default", "Rooms", "Hall"})
    lev.AddLayer(name);
}

// The lines joined by commas.
inline std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines)
    s += (s.empty() ? "" : ",") + l;
  return s;
}

class ItemEditFixture : public ::testing::Test {
protected:
  void SetUp() override {
    test::ResetLevelGlobals();
    ResetTemplateLib();
    ClearUndoBuffer();
    savedUndo_ = UndoEnabled;
    UndoEnabled = true;
    InstallUndoHook();
    main = std::make_unique<TMoxMain>(mainView);
    main->SetPreview(&preview);
    edit = std::make_unique<TItemEdit>(*main, grid, view);
    selection = std::make_unique<TForwardingSelectionView>(*edit);
    main->InstallSelectionModel(selection.get());
    SetPickers(&pickers);
    BuildItemEditLevel(*Level);
    main->Changed = false;
  }
  void TearDown() override {
    SetPickers(nullptr);
    edit.reset();
    main->SetPreview(nullptr);
    main.reset();
    selection.reset();
    ClearUndoBuffer();
    UninstallUndoHook();
    UndoEnabled = savedUndo_;
    IsMOTS = 0;
    ResetTemplateLib();
    test::ReleaseLevelGlobals();
  }

  TJKLevel& L() { return *Level; }
  // The page's item of the level: sector 0, its surface 5 or its first vertex, thing 0, light 0
  // or thing 0's first frame (value 1).
  void Load(TItemPage page) {
    switch (page) {
    case TItemPage::Sector:
      edit->LoadSector(L().sectors.GetItem(0));
      break;
    case TItemPage::Surface:
      edit->LoadSurface(L().sectors.GetItem(0)->surfaces.GetItem(5));
      break;
    case TItemPage::Vertex:
      edit->LoadVertex(L().sectors.GetItem(0)->vertices.GetItem(0));
      break;
    case TItemPage::Thing:
      edit->LoadThing(L().Things.GetItem(0));
      break;
    case TItemPage::Light:
      edit->LoadLight(0);
      break;
    case TItemPage::Frame:
      edit->LoadFrame(0, 1);
      break;
    default:
      break;
    }
  }
  // The grid row labelled `label`, or -1.
  int Row(const std::string& label) const {
    for (int r = 0; r < edit->fields.Count(); ++r)
      if (grid.Cell(0, r) == label) return r;
    return -1;
  }
  std::string Cell(const std::string& label) const { return grid.Cell(1, Row(label)); }
  // The user enters the row, types the text and presses Enter; true when the editor took it.
  bool Type(const std::string& label, const std::string& text) {
    const int r = Row(label);
    EXPECT_GE(r, 0) << label;
    if (r < 0) return false;
    grid.Move(1, r);
    grid.Type(text);
    edit->fields.GridKeyDown(VK_RETURN, 0);
    return edit->fields.GetField(r).s == text && grid.Cell(1, r) == text;
  }
  // The picker of the row, as a double click opens it.
  void Pick(const std::string& label) {
    const int r = Row(label);
    ASSERT_GE(r, 0) << label;
    grid.Move(1, r);
    edit->fields.GridDblClick();
  }
  // The label and value of every row.
  std::vector<std::pair<std::string, std::string>> Rows() const {
    std::vector<std::pair<std::string, std::string>> rows;
    for (int r = 0; r < edit->fields.Count(); ++r)
      rows.emplace_back(grid.Cell(0, r), grid.Cell(1, r));
    return rows;
  }
  std::string UndoName() const { return UndoStack.empty() ? "" : UndoStack.back()->name; }

  TFakeMainView mainView;
  TQueueingPreview preview;
  TFakeGrid grid;
  TFakeItemView view;
  TFakePickers pickers;
  std::unique_ptr<TMoxMain> main;
  std::unique_ptr<TItemEdit> edit;
  std::unique_ptr<TForwardingSelectionView> selection;

private:
  bool savedUndo_ = true;
};

} // namespace mox::test
