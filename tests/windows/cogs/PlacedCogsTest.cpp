// The Placed Cogs window's logic on a fake form and grid, a main window logic with a recording
// view, and COG scripts in a temporary project folder: adding a script with every symbol type,
// refreshing after the script changed, editing and picking values, assigning the map's current
// item, deleting, opening a script for editing, and what the written JKL then holds.

#include "windows/cogs/PlacedCogs.h"

#include "../../LevelGlobals.h"
#include "../../editor/FakeMainView.h"
#include "../../level/CubeSector.h"
#include "../../level/FileFixtures.h"
#include "../common/FakeFieldGrid.h"
#include "editor/main/MoxMain.h"
#include "editor/selection/Selection.h"
#include "level/base/Exceptions.h"
#include "level/base/Messages.h"
#include "level/files/TextFile.h"
#include "level/formats/level/WriteGuards.h"
#include "level/model/Cog.h"
#include "level/model/Level.h"
#include "level/model/LevelHooks.h"
#include "level/resources/GameMode.h"
#include "level/resources/ResourceSearch.h"
#include "level/resources/Settings.h"
#include "windows/pickers/Pickers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>

namespace mox {
namespace {

class TFakeCogView : public ICogView {
public:
  std::vector<TCogRow> rows;
  int selected = -1;
  std::string caption;
  int shows = 0;

  void ShowRows(const std::vector<TCogRow>& r) override {
    rows = r;
    selected = -1;
  }
  void SetRow(int i, const TCogRow& row) override { rows.at(i) = row; }
  int RowCount() const override { return static_cast<int>(rows.size()); }
  int SelectedRow() const override { return selected; }
  void SelectRow(int i) override { selected = i; }
  void SetCaption(const std::string& c) override { caption = c; }
  void ShowAndFocusList() override { ++shows; }
};

// The resource picker answering as told, and what it was asked.
class TFakePickers : public IPickers {
public:
  std::string cog;               // the COG script chosen; empty: cancelled
  std::string name = "picked.x"; // the name chosen in every other pick
  std::vector<std::pair<TResKind, std::string>> picks;

  TPicked<int32_t> EditFlags(TFlagKind, int32_t flags) override { return {flags, false}; }
  TPicked<int> PickMode(TSurfaceMode, int mode) override { return {mode, false}; }
  TPicked<std::string> PickResource(TResKind kind, const std::string& current) override {
    picks.emplace_back(kind, current);
    if (kind != TResKind::COG) return {name, true};
    return cog.empty() ? TPicked<std::string>{current, false} : TPicked<std::string>{cog, true};
  }
  bool PickCOGValue(int&, int&, int) override { return false; }
  void SetCMP(const std::string&) override {}
};

// A script with a symbol of every COG type, a local one and a message.
const char* const kAllTypes = "# every type\n"
                              "symbols\n"
                              "message   activated\n"
                              "ai        brain=default.ai\n"
                              "cog       other=1\n"
                              "keyframe  anim=open.key\n"
                              "material  mat=wall.mat\n"
                              "model     shape=door.3do\n"
                              "sector    room\n"
                              "sound     snd=creak.wav\n"
                              "surface   wall\n"
                              "template  tpl=ghost\n"
                              "thing     door\n"
                              "int       count=3\n"
                              "float     speed=2.5\n"
                              "flex      wait=0.25\n"
                              "vector    dir\n"
                              "int       scratch=0 local\n"
                              "end\n";

class PlacedCogsTest : public ::testing::Test {
protected:
  void SetUp() override {
    test::ResetLevelGlobals();
    saved_ = ResContainers;
    ResContainers = {}; // only the project folder is searched
    SetProjectDir(tmp_.Path() + "/");
    // Two rooms of six surfaces and two things.
    test::AddCubeSector(*Level, 0, 0, 0);
    test::AddCubeSector(*Level, 2, 0, 0);
    for (int i = 0; i < 2; ++i)
      Level->Things.Add(Level->NewThing());
    Level->RenumThings();
    main = std::make_unique<TMoxMain>(mainView);
    cogs = std::make_unique<TPlacedCogs>(*main, grid);
    cogs->SetView(&view);
    SetPickers(&pickers);
    Put("cog/all.cog", kAllTypes);
  }
  void TearDown() override {
    SetPickers(nullptr);
    cogs.reset();
    main.reset();
    SetProjectDir("");
    ResContainers = saved_;
    test::ReleaseLevelGlobals();
  }
  void Put(const std::string& rel, const std::string& text) {
    moxtest::WriteBytes(tmp_ / rel, text);
  }
  // Adds the script through the Add button.
  TCOG* Add(const std::string& name) {
    pickers.cog = name;
    cogs->BNAddClick();
    return Level->Cogs.Last();
  }
  // The value of that name.
  static TCOGValue* Val(TCOG* cog, const std::string& name) {
    const int i = cog->vals.IndexOfName(name);
    return i < 0 ? nullptr : cog->vals.GetItem(i);
  }
  // The grid row of the value of that name, made the current row.
  TFieldInfo& Row(const std::string& name) {
    for (int r = 0; r < cogs->Fields.Count(); ++r)
      if (grid.Cell(0, r).rfind(name + " (", 0) == 0) {
        grid.row = r;
        return cogs->Fields.GetField(r);
      }
    throw std::runtime_error("no row " + name);
  }
  // The user types into the row and presses Enter.
  void Enter(const std::string& name, const std::string& text) {
    Row(name);
    grid.Type(text);
    cogs->Fields.GridKeyDown(VK_RETURN, 0);
  }

  moxtest::TempDir tmp_;
  std::array<std::string, kResContainerCount> saved_;
  TFakeMainView mainView;
  test::TFakeGrid grid;
  TFakeCogView view;
  std::unique_ptr<TMoxMain> main;
  std::unique_ptr<TPlacedCogs> cogs;
  TFakePickers pickers;
};

TEST_F(PlacedCogsTest, InstallsItsOperationsOnTheMainWindow) {
  ASSERT_TRUE(main->Parts.GotoCog);
  ASSERT_TRUE(main->Parts.UpdateCog);
  ASSERT_TRUE(main->FileParts.RefreshCogList);
  Level->Cogs.Add(std::make_unique<TCOG>())->FileName = "a.cog";
  main->FileParts.RefreshCogList();
  ASSERT_EQ(view.rows.size(), 1u);
  EXPECT_EQ(view.selected, 0);
  cogs.reset();
  EXPECT_FALSE(main->Parts.GotoCog);
  EXPECT_FALSE(main->Parts.UpdateCog);
  EXPECT_FALSE(main->FileParts.RefreshCogList);
}

TEST_F(PlacedCogsTest, AddReadsEverySymbolButLocalsAndMessages) {
  Level->Cogs.Add(std::make_unique<TCOG>())->FileName = "first.cog";
  TCOG* cog = Add("all.cog");
  ASSERT_EQ(Level->Cogs.Count(), 2);
  EXPECT_TRUE(main->Changed);
  EXPECT_EQ(cog->FileName, "all.cog");
  // The last row is selected and its values fill the grid, each by name and type keyword.
  EXPECT_EQ(view.selected, 1);
  EXPECT_EQ(view.caption, "Placed Cogs - COG 1: all.cog");
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"brain (ai)", "default.ai"},
      {"other (cog)", "1"},
      {"anim (keyframe)", "open.key"},
      {"mat (material)", "wall.mat"},
      {"shape (model)", "door.3do"},
      {"room (sector)", "-1"},
      {"snd (sound)", "creak.wav"},
      {"wall (surface)", "-1"},
      {"tpl (template)", "ghost"},
      {"door (thing)", "-1"},
      {"count (int)", "3"},
      {"speed (flex)", "2.5"},
      {"wait (flex)", "0.25"},
      {"dir (vector)", ""}};
  ASSERT_EQ(cogs->Fields.Count(), static_cast<int>(expected.size()));
  ASSERT_EQ(cog->vals.Count(), static_cast<int>(expected.size()));
  for (int r = 0; r < cogs->Fields.Count(); ++r) {
    EXPECT_EQ(grid.Cell(0, r), expected[r].first);
    EXPECT_EQ(grid.Cell(1, r), expected[r].second);
    EXPECT_EQ(cogs->Fields.GetField(r).id, r);
  }
  EXPECT_EQ(view.rows[1].Caption, "all.cog");
  EXPECT_EQ(view.rows[1].Parameters,
            " brain=default.ai other=1 anim=open.key mat=wall.mat shape=door.3do room=-1 "
            "snd=creak.wav wall=-1 tpl=ghost door=-1 count=3 speed=2.5 wait=0.25 dir=");
  EXPECT_EQ(Val(cog, "count")->Int, 3);
  EXPECT_DOUBLE_EQ(Val(cog, "speed")->Double, 2.5);
}

TEST_F(PlacedCogsTest, AddCancelledOrUnreadableChangesNothing) {
  cogs->BNAddClick();
  EXPECT_EQ(pickers.picks, (std::vector<std::pair<TResKind, std::string>>{{TResKind::COG, ""}}));
  EXPECT_EQ(Level->Cogs.Count(), 0);
  pickers.cog = "nothere.cog";
  EXPECT_THROW(cogs->BNAddClick(), EMoxError);
  EXPECT_EQ(Level->Cogs.Count(), 0);
  // A name the level's files cannot hold is refused with an Error before it is looked up.
  pickers.cog = std::string(1 << 20, 'c') + ".cog";
  RecordedMessages().boxes.clear();
  cogs->BNAddClick();
  EXPECT_EQ(RecordedMessages().boxes,
            std::vector<std::string>{"Not a COG script name: \"" + std::string(40, 'c') +
                                     "...\" is longer than 98 characters"});
  EXPECT_EQ(Level->Cogs.Count(), 0);
  EXPECT_FALSE(main->Changed);
}

TEST_F(PlacedCogsTest, RefreshKeepsValuesByNameAndTakesTheScriptsSymbols) {
  TCOG* cog = Add("all.cog");
  Enter("count", "7");
  Enter("room", "1");
  Enter("wall", "1 2");
  Enter("door", "1");
  // A second value of the same name: of duplicates the last one counts.
  TCOGValue* dup = cog->vals.Add(std::make_unique<TCOGValue>());
  dup->Assign(*Val(cog, "count"));
  dup->Name = "COUNT";
  dup->Int = 9;
  main->Changed = false;

  // The script changed: "speed" renamed, "extra" new, "count" moved to the end, "door" now int.
  Put("cog/all.cog", "symbols\n"
                     "sector room\n"
                     "surface wall\n"
                     "int door\n"
                     "float pace=4\n"
                     "thing extra\n"
                     "int count=3\n"
                     "end\n");
  cogs->BNRefreshClick();
  std::vector<std::string> names;
  for (const TCOGValue* v : cog->vals)
    names.push_back(v->Name);
  EXPECT_EQ(names, (std::vector<std::string>{"room", "wall", "door", "pace", "extra", "count"}));
  EXPECT_EQ(Val(cog, "room")->obj, Level->sectors[1]);
  EXPECT_EQ(Val(cog, "wall")->obj, Level->sectors[1]->surfaces[2]);
  EXPECT_EQ(Val(cog, "door")->Int, 1);
  EXPECT_DOUBLE_EQ(Val(cog, "pace")->Double, 4);
  EXPECT_EQ(Val(cog, "extra")->obj, nullptr);
  EXPECT_EQ(Val(cog, "count")->Int, 9);
  EXPECT_TRUE(main->Changed);
  // The list is rebuilt and its first row selected.
  EXPECT_EQ(view.selected, 0);
  EXPECT_EQ(view.rows[0].Parameters, " room=1 wall=8 door=1 pace=4 extra=-1 count=9");

  // Refreshing an unchanged script changes nothing.
  main->Changed = false;
  cogs->BNRefreshClick();
  EXPECT_FALSE(main->Changed);
}

TEST_F(PlacedCogsTest, RefreshWithAScriptMissingKeepsThatCogsValuesAndRefreshesTheOthers) {
  Put("cog/b.cog", "symbols\nint n=1\nend\n");
  Put("cog/c.cog", "symbols\nint m=1\nend\n");
  Add("all.cog");
  TCOG* b = Add("b.cog");
  Enter("n", "5");
  TCOG* c = Add("c.cog");
  std::filesystem::remove(tmp_ / "cog/b.cog");
  Put("cog/all.cog", "symbols\nint count=3\nint more=2\nend\n");
  Put("cog/c.cog", "symbols\nint m=1\nint k=4\nend\n");
  main->Changed = false;
  view.rows.clear();
  ResetMessages();
  cogs->BNRefreshClick();
  // The scripts before and after the missing one are refreshed; its COG keeps its values.
  EXPECT_EQ(Level->Cogs[0]->vals.Count(), 2);
  ASSERT_EQ(b->vals.Count(), 1);
  EXPECT_EQ(b->vals[0]->Int, 5);
  EXPECT_EQ(c->vals.Count(), 2);
  EXPECT_TRUE(main->Changed);
  EXPECT_EQ(view.rows.size(), 3u);
  EXPECT_EQ(RecordedMessages().lines,
            (std::vector<std::string>{"Warning: Can't find file anywhere: b.cog",
                                      "Warning: COG b.cog is not refreshed; it keeps its values"}));
}

// A value the JKL gave in a text its type would give back otherwise (an int "12.7", which the game
// reads as 12, a float "1.50", a sector "0001", a thing "1E0") keeps that text: taken back as the
// grid shows it, through a refresh of its script, and through one whose symbol changed type, read
// then as the level's files would read it.
TEST_F(PlacedCogsTest, AValueKeptAsItWasReadKeepsItsTextWhenTakenBackAndThroughARefresh) {
  TCOG* cog = Add("all.cog");
  const std::pair<const char*, const char*> read[] = {
      {"count", "12.7"}, {"speed", "1.50"}, {"room", "0001"}, {"door", "1E0"}};
  for (const auto& [name, text] : read)
    ASSERT_FALSE(Val(cog, name)->ValAsRead(text)) << name;
  cogs->RefreshList();
  main->Changed = false;
  const auto expectKept = [&](const char* when) {
    for (const auto& [name, text] : read) {
      SCOPED_TRACE(std::string(when) + " " + name);
      ASSERT_NE(Val(cog, name), nullptr);
      EXPECT_TRUE(Val(cog, name)->asRead);
      EXPECT_EQ(Val(cog, name)->AsString(), text);
    }
  };
  for (const auto& [name, text] : read) {
    RecordedMessages().boxes.clear();
    Enter(name, text);
    EXPECT_EQ(RecordedMessages().boxes, std::vector<std::string>{}) << name;
    EXPECT_EQ(grid.Cell(1, grid.row), text);
  }
  expectKept("taken back");
  EXPECT_FALSE(main->Changed);

  cogs->BNRefreshClick();
  expectKept("refreshed");
  EXPECT_FALSE(main->Changed);
  EXPECT_EQ(Val(cog, "room")->obj, nullptr);

  // "count" is a flex now, which reads "12.7" as it is; "speed" lost its default; "dir" keeps
  // its empty text, which the JKL leaves out.
  Put("cog/all.cog", "symbols\nflex count=3\nfloat speed\nsector room\nthing door\n"
                     "int more=2\nvector dir=(0/0/1)\nend\n");
  cogs->BNRefreshClick();
  EXPECT_FALSE(Val(cog, "count")->asRead);
  EXPECT_DOUBLE_EQ(Val(cog, "count")->Double, 12.7);
  EXPECT_TRUE(Val(cog, "speed")->asRead);
  EXPECT_EQ(view.rows[0].Parameters, " count=12.7 speed=1.50 room=0001 door=1E0 more=2 dir=");
  EXPECT_TRUE(main->Changed);
  const std::string file = tmp_ / "lev.jkl";
  Level->SaveToJKL(file);
  EXPECT_NE(moxtest::ReadBytes(file).find("0: all.cog 12.7 1.50 0001 1E0 2\r\n"),
            std::string::npos);
}

// A value is written in its place on the COG's line in the JKL, an empty one left out: a value
// given after an empty one would take the empty one's place, and is refused. A COG whose script
// gave it such values already is mended one value at a time.
TEST_F(PlacedCogsTest, AValueIsNeverGivenWhereTheJklWouldWriteItInTheEmptyPlaceOfAnother) {
  Put("cog/bare.cog", "symbols\nmaterial mat\nsound snd\nend\n");
  Put("cog/gap.cog", "symbols\nmaterial tex\nint n=1\nend\n");
  TCOG* bare = Add("bare.cog");
  main->Changed = false;
  Enter("snd", "x.wav");
  EXPECT_EQ(RecordedMessages().boxes,
            std::vector<std::string>{
                "Invalid value for sound: \"x.wav\" would leave the COG's values unwritable to "
                "the JKL: value 0 (mat) is empty, and value 1 would take its place"});
  EXPECT_EQ(grid.Cell(1, grid.row), "");
  EXPECT_EQ(Val(bare, "snd")->AsString(), "");
  EXPECT_FALSE(main->Changed);
  RecordedMessages().boxes.clear();
  Enter("mat", "a.mat");
  Enter("snd", "x.wav");
  EXPECT_EQ(RecordedMessages().boxes, std::vector<std::string>{});
  EXPECT_EQ(CogValuesFault(*bare), "");

  TCOG* gap = Add("gap.cog");
  ASSERT_NE(CogValuesFault(*gap), "");
  Enter("n", "2");
  Enter("tex", "b.mat");
  EXPECT_EQ(RecordedMessages().boxes, std::vector<std::string>{});
  EXPECT_EQ(Val(gap, "n")->Int, 2);
  EXPECT_EQ(CogValuesFault(*gap), "");
}

TEST_F(PlacedCogsTest, ValueEditsParseByTypeAndRefuseBadText) {
  const std::string kLongMat = std::string(300, 'm') + ".mat";
  const std::string kLongInt(1 << 20, '1');
  TCOG* cog = Add("all.cog");
  main->Changed = false;
  Enter("wall", "1 3");
  EXPECT_EQ(Val(cog, "wall")->obj, Level->sectors[1]->surfaces[3]);
  EXPECT_EQ(grid.Cell(1, grid.row), "1 3");
  EXPECT_TRUE(main->Changed);
  // The list row follows the edit; a surface is written by its level-wide number.
  EXPECT_NE(view.rows[0].Parameters.find(" wall=9 "), std::string::npos);

  struct Case {
    const char* name;
    const char* text;
    const char* error;
  };
  const Case bad[] = {
      {"count", "abc", "Invalid value for int: abc"},
      {"speed", "fast", "Invalid value for flex: fast"},
      {"room", "7", "Invalid value for sector: 7"},
      {"wall", "1 6", "Invalid value for surface: 1 6"},
      {"door", "x", "Invalid value for thing: x"},
      // What a level file cannot hold as the value, named with its fault: a second word would
      // shift every later value, a number must be finite.
      {"mat", "a b.mat", "Invalid value for material: \"a b.mat\" holds a blank"},
      {"snd", "a.wav\nEND", "Invalid value for sound: \"a.wav\\x0AEND\" holds a control character"},
      {"speed", "nan", "Invalid value for flex: \"nan\" is not a finite number"},
      {"wait", "-inf", "Invalid value for flex: \"-inf\" is not a finite number"},
      // A value longer than the game takes is named by its start and the limit.
      {"mat", kLongMat.c_str(),
       "Invalid value for material: \"mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm...\" "
       "is longer than 127 characters"},
      {"count", kLongInt.c_str(),
       "Invalid value for int: \"1111111111111111111111111111111111111111...\" "
       "is longer than 127 characters"}};
  for (const Case& c : bad) {
    main->Changed = false;
    RecordedMessages().boxes.clear();
    const std::string old = Row(c.name).s;
    Enter(c.name, c.text);
    EXPECT_EQ(RecordedMessages().boxes, std::vector<std::string>{c.error});
    EXPECT_EQ(grid.Cell(1, grid.row), old) << c.name;
    EXPECT_FALSE(main->Changed) << c.name;
  }
  // Leaving the grid applies what is typed; "-1" clears a reference.
  Enter("door", "0");
  EXPECT_EQ(Val(cog, "door")->obj, Level->Things[0]);
  grid.Type("-1");
  cogs->SGValsExit();
  EXPECT_EQ(Val(cog, "door")->obj, nullptr);
}

TEST_F(PlacedCogsTest, DoubleClickPicksOrGoesToWhatTheValueNames) {
  Put("cog/b.cog", "symbols\nint n\nend\n");
  Add("b.cog");
  TCOG* cog = Add("all.cog");
  const auto dbl = [&](const std::string& name, const std::string& text) {
    Row(name).SetS(text);
    cogs->Fields.GridKeyDown(VK_F10, 0);
  };
  // The picked name waits in the cell until the row is accepted.
  pickers.picks.clear();
  dbl("mat", "wall.mat");
  EXPECT_EQ(pickers.picks,
            (std::vector<std::pair<TResKind, std::string>>{{TResKind::MAT, "wall.mat"}}));
  EXPECT_EQ(grid.Cell(1, grid.row), "picked.x");
  EXPECT_EQ(Val(cog, "mat")->String, "wall.mat");
  cogs->SGValsExit();
  EXPECT_EQ(Val(cog, "mat")->String, "picked.x");
  const std::pair<const char*, TResKind> kinds[] = {{"brain", TResKind::AI},
                                                    {"anim", TResKind::KEY},
                                                    {"shape", TResKind::Model3DO},
                                                    {"snd", TResKind::Wav},
                                                    {"tpl", TResKind::Template}};
  for (const auto& [name, kind] : kinds) {
    pickers.picks.clear();
    dbl(name, "a");
    EXPECT_EQ(pickers.picks, (std::vector<std::pair<TResKind, std::string>>{{kind, "a"}})) << name;
  }
  // The other types never open the picker.
  pickers.picks.clear();
  for (const char* name : {"count", "speed", "dir"})
    dbl(name, "1");
  EXPECT_TRUE(pickers.picks.empty());

  dbl("room", "1");
  EXPECT_EQ(main->MapMode, mmSector);
  EXPECT_EQ(main->CurSC, 1);
  dbl("wall", "1 3");
  EXPECT_EQ(main->MapMode, mmSurface);
  EXPECT_EQ(main->CurSC, 1);
  EXPECT_EQ(main->CurSF, 3);
  dbl("door", "1");
  EXPECT_EQ(main->MapMode, mmThing);
  EXPECT_EQ(main->CurTH, 1);
  // "-1", or a text that is no number, goes nowhere.
  for (const char* name : {"room", "wall", "door"}) {
    dbl(name, "-1");
    dbl(name, "x");
  }
  EXPECT_EQ(main->MapMode, mmThing);
  // A cog value naming no placed COG does nothing; one naming COG 0 selects it and shows it.
  for (const char* text : {"5", "-1", "abc", ""})
    dbl("other", text);
  EXPECT_EQ(view.selected, 1);
  EXPECT_EQ(view.shows, 0);
  dbl("other", "0");
  EXPECT_EQ(view.selected, 0);
  EXPECT_EQ(view.shows, 1);
  EXPECT_EQ(view.caption, "Placed Cogs - COG 0: b.cog");
  EXPECT_EQ(grid.Cell(0, 0), "n (int)");
}

TEST_F(PlacedCogsTest, GetSelectedItemAssignsTheCurrentItemOfTheMatchingType) {
  EXPECT_EQ(RecordedMessages().boxes.size(), 0u);
  cogs->BNGetSelClick();
  EXPECT_EQ(RecordedMessages().boxes, std::vector<std::string>{"No COG selected"});
  TCOG* cog = Add("all.cog");
  main->CurSC = 1;
  main->CurSF = 4;
  main->CurTH = 1;
  struct Case {
    const char* value;
    int mode;
    const char* box; // the message, or none when assigned
    void* expected;
  };
  const Case cases[] = {
      {"room", mmSector, nullptr, Level->sectors[1]},
      {"room", mmSurface, nullptr, Level->sectors[1]},
      {"room", mmThing, "Mox map is not in the appropriate mode", nullptr},
      {"wall", mmSurface, nullptr, Level->sectors[1]->surfaces[4]},
      {"wall", mmSector, "Mox map is not in the appropriate mode", nullptr},
      {"door", mmThing, nullptr, Level->Things[1]},
      {"door", mmVertex, "Mox map is not in the appropriate mode", nullptr},
      {"count", mmSector, "It only works for sector/surface and thing entries", nullptr},
  };
  for (const Case& c : cases) {
    TCOGValue* v = Val(cog, c.value);
    v->obj = nullptr;
    Row(c.value);
    main->MapMode = c.mode;
    main->Changed = false;
    RecordedMessages().boxes.clear();
    cogs->BNGetSelClick();
    EXPECT_EQ(v->obj, c.expected) << c.value << " " << c.mode;
    EXPECT_EQ(main->Changed, c.expected != nullptr) << c.value << " " << c.mode;
    EXPECT_EQ(RecordedMessages().boxes,
              c.box ? std::vector<std::string>{c.box} : std::vector<std::string>{})
        << c.value << " " << c.mode;
  }
  // The cell and the row show the assignment.
  Row("wall");
  main->MapMode = mmSurface;
  cogs->BNGetSelClick();
  EXPECT_EQ(grid.Cell(1, grid.row), "1 4");
  EXPECT_EQ(Row("wall").s, "1 4");
  EXPECT_NE(view.rows[0].Parameters.find(" wall=10 "), std::string::npos);
  // A current item that is not in the level is none.
  main->CurSF = 99;
  Val(cog, "wall")->obj = nullptr;
  cogs->BNGetSelClick();
  EXPECT_EQ(Val(cog, "wall")->obj, nullptr);
  // No value row: the grid has none after the selection went.
  view.selected = -1;
  cogs->LVCOGsChange();
  view.selected = 0;
  RecordedMessages().boxes.clear();
  cogs->BNGetSelClick();
  EXPECT_EQ(RecordedMessages().boxes, std::vector<std::string>{"No COG value selected"});
}

// The item's number is written on the COG's line in the JKL: an item whose number would make the
// line longer than the game reads is not assigned, with an Error, and the value keeps its item.
TEST_F(PlacedCogsTest, GetSelectedItemKeepsTheCogsLineReadable) {
  std::string script = "symbols\nsurface wall\n";
  for (int i = 0; i < 8; ++i)
    script += "material p" + std::to_string(i) + "\n";
  Put("cog/full.cog", script + "end\n");
  TCOG* cog = Add("full.cog");
  // Sector 1's surface 2 is surface 8 of the level, its surface 4 surface 10.
  main->MapMode = mmSurface;
  main->CurSC = 1;
  main->CurSF = 2;
  Row("wall");
  cogs->BNGetSelClick();
  ASSERT_EQ(Val(cog, "wall")->obj, Level->sectors[1]->surfaces[2]);
  // Values of at most MaxValueLength characters, each with its blank, until the line is full.
  for (int i = 0; i < 8; ++i) {
    const size_t room = MaxJklLineLength - JklCogLine(*cog, 0).size();
    Val(cog, "p" + std::to_string(i))->String =
        std::string(std::min<size_t>(room - 1, MaxValueLength), 'p');
  }
  ASSERT_EQ(JklCogLine(*cog, 0).size(), static_cast<size_t>(MaxJklLineLength));
  cogs->RefreshList();
  main->Changed = false;
  main->CurSF = 4;
  Row("wall");
  cogs->BNGetSelClick();
  EXPECT_EQ(RecordedMessages().boxes,
            std::vector<std::string>{"Can't assign the item to value wall in cog full.cog: its "
                                     "line in the JKL would be unreadable: it holds 1023 "
                                     "characters, more than the 1022 the game reads"});
  EXPECT_EQ(Val(cog, "wall")->obj, Level->sectors[1]->surfaces[2]);
  EXPECT_EQ(grid.Cell(1, grid.row), "1 2");
  EXPECT_FALSE(main->Changed);
  // An item of a number as long is assigned.
  main->CurSF = 3;
  cogs->BNGetSelClick();
  EXPECT_EQ(Val(cog, "wall")->obj, Level->sectors[1]->surfaces[3]);
  EXPECT_TRUE(main->Changed);
}

TEST_F(PlacedCogsTest, DeleteTheLastCogLeavesAnEmptyListAndGrid) {
  Put("cog/b.cog", "symbols\nint n\nend\n");
  Add("all.cog");
  Add("b.cog");
  main->Changed = false;
  cogs->BNDeleteClick();
  ASSERT_EQ(Level->Cogs.Count(), 1);
  EXPECT_EQ(Level->Cogs[0]->FileName, "all.cog");
  EXPECT_TRUE(main->Changed);
  EXPECT_EQ(view.selected, 0);
  cogs->BNDeleteClick();
  EXPECT_EQ(Level->Cogs.Count(), 0);
  EXPECT_TRUE(view.rows.empty());
  EXPECT_EQ(view.selected, -1);
  EXPECT_EQ(grid.rows, 0);
  EXPECT_EQ(cogs->Fields.Count(), 0);
  EXPECT_EQ(view.caption, "Placed Cogs");
  // Nothing selected: nothing to delete.
  cogs->BNDeleteClick();
  EXPECT_EQ(Level->Cogs.Count(), 0);
}

TEST_F(PlacedCogsTest, GotoCogAndUpdateCogIgnoreIndicesOutsideTheList) {
  Put("cog/b.cog", "symbols\nint n\nend\n");
  Add("all.cog");
  Add("b.cog");
  for (int i : {-1, 2, 5}) {
    main->Parts.GotoCog(i);
    main->Parts.UpdateCog(i);
  }
  EXPECT_EQ(view.selected, 1);
  EXPECT_EQ(view.shows, 0);
  Level->Cogs[0]->FileName = "renamed.cog";
  main->Parts.UpdateCog(0);
  EXPECT_EQ(view.rows[0].Caption, "renamed.cog");
  main->Parts.GotoCog(0);
  EXPECT_EQ(view.selected, 0);
  EXPECT_EQ(view.shows, 1);
  EXPECT_EQ(view.caption, "Placed Cogs - COG 0: renamed.cog");
}

// The grid follows the shown COG however its values change: a change that UpdateCog reports
// (the map's U, a plug-in's Update) or one that only the level's change reaches (a deleted or
// renumbered item, which FollowCogs shows at the map's next paint). A text typed for a value that
// did not change stays to be accepted; a COG whose values changed in number or kind is shown anew.
TEST_F(PlacedCogsTest, TheGridFollowsEveryChangeOfTheShownCogsValues) {
  struct Case {
    const char* name;
    std::function<void(TCOG&)> change;
    bool follow; // reported by FollowCogs; else by UpdateCog(0)
    // The rows' labels and value texts (of the count row the text last accepted).
    std::vector<std::string> labels, cells;
    std::string typed; // the count row's cell after the change, with "9" typed before it
  };
  const std::vector<std::string> kLabels = {"room (sector)", "door (thing)", "count (int)"};
  const Case cases[] = {
      {"ItemGiven",
       [](TCOG& c) { c.vals[0]->obj = Level->sectors[1]; },
       false,
       kLabels,
       {"1", "-1", "3"},
       "9"},
      {"ValueSet", [](TCOG& c) { c.vals[2]->Int = 5; }, false, kLabels, {"-1", "-1", "5"}, "5"},
      {"ValueRenamed",
       [](TCOG& c) { c.vals[2]->Name = "n"; },
       false,
       {"room (sector)", "door (thing)", "n (int)"},
       {"-1", "-1", "3"},
       "3"},
      {"ValueAdded",
       [](TCOG& c) {
         TCOGValue* v = c.vals.Add(std::make_unique<TCOGValue>());
         v->Name = "more";
         v->cogtype = ctInt;
         v->vtype = vtInteger;
       },
       true,
       {"room (sector)", "door (thing)", "count (int)", "more (int)"},
       {"-1", "-1", "3", "0"},
       "3"},
      // Last: the level keeps one of its two sectors.
      {"SectorRenumbered",
       [](TCOG& c) {
         c.vals[0]->obj = Level->sectors[1];
         Level->sectors.Delete(0);
         Level->RenumSecs();
       },
       true,
       kLabels,
       {"0", "-1", "3"},
       "9"},
  };
  Put("cog/c.cog", "symbols\nsector room\nthing door\nint count=3\nend\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Level->Cogs.Clear();
    TCOG* cog = Add("c.cog");
    Add("c.cog");
    view.selected = 0;
    cogs->LVCOGsChange();
    Row("count");
    grid.Type("9");
    c.change(*cog);
    if (c.follow)
      main->Parts.FollowCogs();
    else
      main->Parts.UpdateCog(0);
    std::vector<std::string> labels, cells;
    for (int r = 0; r < cogs->Fields.Count(); ++r) {
      labels.push_back(grid.Cell(0, r));
      cells.push_back(r == 2 ? cogs->Fields.GetField(r).s : grid.Cell(1, r));
    }
    EXPECT_EQ(labels, c.labels);
    EXPECT_EQ(cells, c.cells);
    EXPECT_EQ(grid.Cell(1, 2), c.typed);
    EXPECT_EQ(view.rows[0], CogRow(*cog));
    EXPECT_EQ(view.caption, "Placed Cogs - COG 0: c.cog");
  }
  // A COG gone: the list is made anew.
  Level->Cogs.Delete(0);
  main->Parts.FollowCogs();
  EXPECT_EQ(view.rows.size(), 1u);
  EXPECT_EQ(view.selected, 0);
}

TEST_F(PlacedCogsTest, EditOpensOnlyAPlainFileOfTheProject) {
  Put("door.cog", "symbols\nend\n");
  Put("cog/ELEV.COG", "symbols\nend\n");
  TCOG* cog = Level->Cogs.Add(std::make_unique<TCOG>());
  cogs->RefreshList();
  struct Case {
    const char* name;
    std::string opened; // empty: refused with the error
    const char* error;
  };
  const std::string dir = tmp_.Path() + "/";
  const char* const notThere = "The file is not in the project directory - can't edit";
  const Case cases[] = {
      {"DOOR.COG", dir + "door.cog", nullptr},
      {"elev.cog", dir + "cog/ELEV.COG", nullptr},
      {"gone.cog", "", notThere},
      {"cog\\elev.cog", "",
       "The COG's file name is not a plain file name - can't edit: cog\\elev.cog"},
      {"../door.cog", "", "The COG's file name is not a plain file name - can't edit: ../door.cog"},
      {"/etc/passwd", "", "The COG's file name is not a plain file name - can't edit: /etc/passwd"},
      {"..", "", "The COG's file name is not a plain file name - can't edit: .."},
  };
  for (const Case& c : cases) {
    cog->FileName = c.name;
    mainView.started.clear();
    RecordedMessages().boxes.clear();
    cogs->BNEditClick();
    if (c.error) {
      EXPECT_TRUE(mainView.started.empty()) << c.name;
      EXPECT_EQ(RecordedMessages().boxes, std::vector<std::string>{c.error});
    } else {
      ASSERT_EQ(mainView.started.size(), 1u) << c.name;
      EXPECT_EQ(mainView.started[0].first, "xdg-open");
      EXPECT_EQ(mainView.started[0].second, std::vector<std::string>{c.opened});
      EXPECT_TRUE(RecordedMessages().boxes.empty()) << c.name;
    }
  }
  // No program to open it with.
  cog->FileName = "door.cog";
  mainView.startError = "No such file or directory";
  RecordedMessages().boxes.clear();
  cogs->BNEditClick();
  EXPECT_EQ(RecordedMessages().boxes,
            std::vector<std::string>{"No programm is associated with COGs!"});
  // A level never saved has no project folder.
  mainView.startError.clear();
  SetProjectDir("");
  RecordedMessages().boxes.clear();
  cogs->BNEditClick();
  EXPECT_EQ(RecordedMessages().boxes, std::vector<std::string>{notThere});
}

TEST_F(PlacedCogsTest, TheWrittenJklHoldsTheCogsAsEdited) {
  Put("cog/b.cog", "symbols\nint n=4\nthing t\nend\n");
  Add("all.cog");
  Add("b.cog");
  view.selected = 0;
  cogs->LVCOGsChange();
  Enter("count", "11");
  main->MapMode = mmSurface;
  main->CurSC = 1;
  main->CurSF = 5;
  Row("wall");
  cogs->BNGetSelClick();
  view.selected = 1;
  cogs->LVCOGsChange();
  Enter("t", "0");
  ASSERT_EQ(Val(Level->Cogs[1], "t")->obj, Level->Things[0]);
  // A refreshed script keeps what was set.
  Put("cog/b.cog", "symbols\nthing t\nint n=4\nint m=8\nend\n");
  cogs->BNRefreshClick();

  const std::string file = tmp_ / "lev.jkl";
  Level->SaveToJKL(file);
  TTextFile f(TDiskFile::Create(file));
  std::vector<std::string> section;
  bool in = false;
  while (!f.Eof()) {
    const std::string line = f.Readln();
    if (line == "Section: cogs") in = true;
    if (in) section.push_back(line);
    if (in && line == "end") break;
  }
  ASSERT_GE(section.size(), 6u);
  EXPECT_EQ(section[4], "0: all.cog default.ai 1 open.key wall.mat door.3do -1 creak.wav 11 "
                        "ghost -1 11 2.5 0.25");
  EXPECT_EQ(section[5], "1: b.cog 0 4 8");
}

} // namespace
} // namespace mox
