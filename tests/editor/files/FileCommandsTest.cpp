#include "editor/files/FileCommandHelpers.h"
#include "editor/main/MoxMain.h"

#include "../../level/CubeSector.h"
#include "../../level/DiskFull.h"
#include "../../level/FileFixtures.h"
#include "../../level/GameShapedLevel.h"
#include "../../level/KilledSave.h"
#include "../../level/MessageFixtures.h"
#include "../../level/ReplacingSteps.h"
#include "../EditorFixtures.h"
#include "DialogAnswers.h"
#include "FakeMainView.h"
#include "RendererFakes.h"
#include "editor/undo/Undo.h"
#include "level/base/Exceptions.h"
#include "level/base/Messages.h"
#include "level/base/StringList.h"
#include "level/files/ContainerCache.h"
#include "level/files/Files.h"
#include "level/files/ReplacingFile.h"
#include "level/model/Cog.h"
#include "level/model/Level.h"
#include "level/model/LevelHooks.h"
#include "level/model/Templates.h"
#include "level/model/Values.h"
#include "level/resources/GameMode.h"
#include "level/resources/ModelCache.h"
#include "level/resources/ResourceSearch.h"
#include "level/resources/Settings.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace mox {
namespace {

namespace fs = std::filesystem;
using moxtest::ReadBytes;
using moxtest::WriteBytes;

// The dialogs and the timer, answered by the test: each dialog takes the next prepared answer
// (an empty answer cancels; none prepared fails the test).
class TFakeFileView : public IFileCommandsView {
public:
  std::deque<std::string> openAnswers;
  std::deque<std::string> saveAnswers;
  std::vector<std::string> openFilters;
  std::vector<std::string> savePresets;
  int clears = 0;
  bool containers = false;
  bool timerEnabled = false;
  int timerInterval = -1;

  // The file each open dialog started at (empty: the project folder).
  std::vector<std::string> openPresets;
  bool OpenDialog(const std::string& filter, std::string& fileName) override {
    openFilters.push_back(filter);
    openPresets.push_back(fileName);
    return test::TakeDialogAnswer(openAnswers, fileName, "open dialog");
  }
  bool SaveDialog(const std::string& title, const std::string& filter,
                  const std::string& defaultExt, std::string& fileName) override {
    EXPECT_EQ(title, "Select a file to save to");
    EXPECT_EQ(filter, "MOX Files (*.MOX)|*.MOX");
    EXPECT_EQ(defaultExt, "mox");
    savePresets.push_back(fileName);
    return test::TakeDialogAnswer(saveAnswers, fileName, "save dialog");
  }
  bool OpensContainers() const override { return containers; }
  // The DF Import dialog takes the next prepared answer (a texture mode and a scale); none
  // prepared cancels it.
  std::deque<std::pair<int, double>> dfAnswers;
  int dfAsks = 0;
  bool DFImportOptions(int& textureMode, double& scale) override {
    ++dfAsks;
    EXPECT_EQ(textureMode, 0);
    EXPECT_EQ(scale, 40.0);
    if (dfAnswers.empty()) return false;
    std::tie(textureMode, scale) = dfAnswers.front();
    dfAnswers.pop_front();
    return true;
  }
  // The number of Messages window lines at each clearing.
  std::vector<size_t> clearedAt;
  void ClearMessages() override {
    ++clears;
    clearedAt.push_back(RecordedMessages().lines.size());
  }
  void SetSaveTimer(bool enabled, int intervalMs) override {
    timerEnabled = enabled;
    timerInterval = intervalMs;
  }
};

// Message boxes: Error boxes are recorded and confirmed; every other box takes the next
// prepared answer.
class TScriptedBoxes : public IMessageBox {
public:
  std::deque<int> answers;
  std::vector<std::string> texts;
  std::vector<std::string> captions;
  std::vector<std::string> errors;
  // Run as each box that is no Error box is shown, before it is answered.
  std::function<void()> onShow;

  int Show(const std::string& text, const std::string& caption, int) override {
    if (caption == "Error") {
      errors.push_back(text);
      return IDOK;
    }
    if (onShow) onShow();
    texts.push_back(text);
    captions.push_back(caption);
    if (answers.empty()) return IDOK;
    const int a = answers.front();
    answers.pop_front();
    return a;
  }
};

class FileCommandsTest : public ::testing::Test {
protected:
  void SetUp() override {
    oldCwd = fs::current_path();
    test::ResetEditorGlobals();
    SetMessageBox(&boxes);
    BaseDir = dir / "prog/";
    WriteBytes(dir / "prog/MoxData/master.tpl", "jktpl none\n");
    WriteBytes(dir / "prog/MoxData/mots.tpl", "motstpl none\n");
    main = std::make_unique<TMoxMain>(view);
    main->FormCreate();
    main->InstallFileCommands(&files);
  }
  void TearDown() override {
    main.reset();
    fs::current_path(oldCwd);
    test::ReleaseEditorGlobals();
  }

  // Starts the editor as the first showing does: a new level and the view reset.
  void StartNew() {
    main->NewLevel();
    main->ResetEditor(true);
  }
  // The editor as it runs, with the shipped templates, on a level of the game's shapes.
  void StartGameShaped() {
    BaseDir = (fs::path(MOX_TEST_DATA).parent_path().parent_path()).string() + "/";
    StartNew();
    Level->Clear();
    mox::testing::GenerateGameShapedLevel(*Level);
    Level->AddMissingLayers();
    main->ResetEditor(true);
  }
  // With autosave on every minute, a level of the game's shapes saved by File > Save as the
  // project p/lev.mox: its path, or empty when the save failed.
  std::string StartSavedProject() {
    AutoSave = true;
    SaveInterval = 1;
    StartGameShaped();
    const std::string path = dir / "p/lev.mox";
    fs::create_directories(dir / "p");
    files.saveAnswers = {path};
    return main->SaveLevel() ? path : std::string();
  }
  // An edit: the ambient light of a sector raised by that much.
  void RaiseAmbient(int sector, double by) {
    Level->sectors[sector]->Ambient += by;
    main->SectorChanged(Level->sectors[sector]);
  }
  // A JKL written by the writer from the default level, with a second thing.
  std::string WriteJkl(const std::string& path) {
    StartNew();
    Level->Things.Add(Level->NewThing())->Template = "ghost";
    fs::create_directories(fs::path(path).parent_path());
    Level->SaveToJKL(path);
    return path;
  }
  std::vector<std::string> Recent() const { return {Recent1, Recent2, Recent3, Recent4}; }
  std::vector<std::string> RecentCaptions() {
    std::vector<std::string> captions;
    TMenuItem* bar = main->MenuItem("miRecentSeparator");
    TMenuItem* file = bar->Parent();
    bool after = false;
    for (int i = 0; i < file->Count(); ++i) {
      if (after) captions.push_back(file->Items(i)->Caption);
      if (file->Items(i) == bar) after = true;
    }
    return captions;
  }
  std::vector<std::string> Lines(const char* prefix) const {
    std::vector<std::string> out;
    const std::string p = prefix;
    for (const std::string& l : RecordedMessages().lines)
      if (l.rfind(p, 0) == 0) out.push_back(l.substr(p.size()));
    return out;
  }

  moxtest::TempDir dir;
  fs::path oldCwd;
  TFakeMainView view;
  TFakeFileView files;
  TScriptedBoxes boxes;
  std::unique_ptr<TMoxMain> main;
};

TEST_F(FileCommandsTest, NewProjectBuildsTheDefaultLevelInEitherGame) {
  for (int mots : {0, 1}) {
    SCOPED_TRACE(mots);
    main->Changed = false;
    main->MenuItem(mots ? "miNewMOTS" : "miNewJK")->Click();
    ASSERT_EQ(Level->sectors.Count(), 1);
    TJKSector* s = Level->sectors[0];
    const double corners[8][3] = {{-1, 1, 0}, {-1, -1, 0}, {1, -1, 0}, {1, 1, 0},
                                  {-1, 1, 1}, {1, 1, 1},   {1, -1, 1}, {-1, -1, 1}};
    ASSERT_EQ(s->vertices.Count(), 8);
    for (int i = 0; i < 8; ++i) {
      EXPECT_EQ(s->vertices[i]->x, corners[i][0]);
      EXPECT_EQ(s->vertices[i]->y, corners[i][1]);
      EXPECT_EQ(s->vertices[i]->z, corners[i][2]);
    }
    const int faces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {2, 6, 5, 3},
                             {1, 7, 6, 2}, {0, 4, 7, 1}, {3, 5, 4, 0}};
    ASSERT_EQ(s->surfaces.Count(), 6);
    for (int f = 0; f < 6; ++f) {
      TJKSurface* sf = s->surfaces[f];
      ASSERT_EQ(sf->VertexCount(), 4);
      for (int c = 0; c < 4; ++c)
        EXPECT_EQ(sf->Vertices->GetItem(c), s->vertices[faces[f][c]]);
      // Normals point into the box.
      EXPECT_NEAR(sf->normal.z, f == 0 ? 1.0 : f == 1 ? -1.0 : 0.0, 1e-9);
    }
    EXPECT_EQ(s->surfaces[0]->SurfFlags & 1, 1);
    EXPECT_EQ(s->surfaces[1]->SurfFlags & 1, 0);
    ASSERT_EQ(Level->Things.Count(), 1);
    TThing* th = Level->Things[0];
    EXPECT_EQ(th->Template, "walkplayer");
    EXPECT_EQ(th->Z, 0.1);
    EXPECT_EQ(th->Sec, s);
    ASSERT_EQ(Level->Lights.Count(), 1);
    EXPECT_EQ(Level->Lights[0]->Z, 0.5);
    EXPECT_EQ(Level->MotsFormat, mots == 1);
    EXPECT_EQ(IsMOTS, mots);
    EXPECT_EQ(main->LevelFile, "Untitled.mox");
    EXPECT_TRUE(main->NeedSaveAs);
    EXPECT_TRUE(main->NeverSaved);
    EXPECT_FALSE(main->Changed);
    EXPECT_EQ(view.caption, "Mox - Untitled.mox");
    EXPECT_EQ(ProjectDir, "");
    EXPECT_EQ(view.PanelText(TMainPanel::PNProjType), mots ? "MOTS" : "JK");
    // The template file of the game mode was loaded from the data folder.
    ASSERT_EQ(TemplateLib->Count(), 1);
    EXPECT_EQ(TemplateLib->GetItem(0)->Name, mots ? "motstpl" : "jktpl");
  }
}

TEST_F(FileCommandsTest, DefaultEpisodeTextIsExactAndTheNameIsNoFormat) {
  const std::string expected =
      "\"New Level\"\r\n"
      "# Title must be first line.  A translated version is looked up in jkStrings.uni\r\n"
      "# Please use TABs for alignment!\r\n"
      "\r\n"
      "TYPE  1  # single-player\r\n"
      "\r\n"
      "SEQ   1\r\n"
      "\r\n"
      "# <lightpow> and <darkpow> are the inventory bin numbers for that power.\r\n"
      "\r\n"
      "# <line> <cd>  <level>  <type>   <file>         <lightpow>  <darkpow>   <gotoA>  <gotoB>\r\n"
      "\r\n"
      "10:      1     1        LEVEL    lev.jkl   0           0           -1    -1    # Level 1: "
      "NewLevel\r\n"
      "\r\n"
      "end\r\n";
  EXPECT_EQ(DefaultEpisodeText("lev.jkl"), expected);
  EXPECT_NE(DefaultEpisodeText("%s%d.jkl").find("LEVEL    %s%d.jkl   0"), std::string::npos);
}

TEST_F(FileCommandsTest, SaveOfANewLevelAsksThenSavesInPlaceWithABackup) {
  StartNew();
  main->LevelChanged();
  const std::string path = dir / "proj/lev.mox";
  fs::create_directories(dir / "proj");
  files.saveAnswers = {""};
  EXPECT_FALSE(main->SaveLevel()); // cancelled
  EXPECT_TRUE(main->Changed);
  EXPECT_FALSE(fs::exists(path));

  files.saveAnswers = {path};
  main->MenuItem("miSave")->Click();
  EXPECT_EQ(files.savePresets, (std::vector<std::string>{"Untitled.mox", "Untitled.mox"}));
  ASSERT_TRUE(fs::exists(path));
  EXPECT_EQ(ReadBytes(dir / "proj/episode.jk"), DefaultEpisodeText("lev.jkl"));
  EXPECT_EQ(main->LevelFile, path);
  EXPECT_FALSE(main->NeedSaveAs);
  EXPECT_FALSE(main->NeverSaved);
  EXPECT_FALSE(main->Changed);
  EXPECT_EQ(ProjectDir, dir / "proj/");
  EXPECT_EQ(view.caption, "Mox - " + path);
  EXPECT_EQ(Recent1, path);

  // Save again: no question, the old file becomes the backup, the episode file stays.
  WriteBytes(dir / "proj/episode.jk", "mine\r\n");
  const std::string first = ReadBytes(path);
  Level->Things.Add(Level->NewThing());
  main->LevelChanged();
  main->MenuItem("miSave")->Click();
  EXPECT_EQ(files.savePresets.size(), 2u);
  EXPECT_EQ(ReadBytes(dir / "proj/lev.~mo"), first);
  EXPECT_NE(ReadBytes(path), first);
  EXPECT_EQ(ReadBytes(dir / "proj/episode.jk"), "mine\r\n");
  EXPECT_FALSE(main->Changed);

  // Save As asks again, preset to the present name.
  files.saveAnswers = {dir / "proj/other.mox"};
  main->MenuItem("miSaveAs")->Click();
  EXPECT_EQ(files.savePresets.back(), "lev.mox");
  EXPECT_EQ(main->LevelFile, dir / "proj/other.mox");
  EXPECT_EQ(Recent(), (std::vector<std::string>{dir / "proj/other.mox", path, "", ""}));
}

TEST_F(FileCommandsTest, EpisodeFailureStopsTheSaveAndKeepsTheState) {
  StartNew();
  // A folder that does not exist takes neither the episode file nor the project file.
  const std::string path = dir / "missing/lev.mox";
  files.saveAnswers = {path};
  main->LevelChanged();
  EXPECT_THROW(main->SaveLevel(), EInOutError);
  EXPECT_FALSE(fs::exists(dir / "missing"));
  EXPECT_EQ(main->LevelFile, "Untitled.mox");
  EXPECT_TRUE(main->NeedSaveAs);
  EXPECT_TRUE(main->NeverSaved);
  EXPECT_TRUE(main->Changed);
  EXPECT_EQ(Recent1, "");
}

TEST_F(FileCommandsTest, OpenJklInJklFolderThenSaveBesideIt) {
  const std::string jkl = WriteJkl(dir / "x/jkl/lev.jkl");
  main->Changed = false;
  files.openAnswers = {jkl};
  main->MenuItem("miOpen")->Click();
  // A plain file dialog offers only what Open takes; one that opens containers offers them too.
  EXPECT_EQ(files.openFilters.back(),
            "All acceptable files|*.JKL;*.MOX|Mox files(*.MOX)|*.MOX|JK Files (*.jkl)|*.JKL");
  files.containers = true;
  files.openAnswers = {""};
  main->Open1Click();
  EXPECT_EQ(files.openFilters.back(),
            "All acceptable files|*.JKL;*.MOX;*.GOB;*.GOO|Mox files(*.MOX)|*.MOX|JK Files "
            "(*goo;*.gob;*.jkl)|*.GOO;*.GOB;*.JKL");
  EXPECT_EQ(Level->sectors.Count(), 1);
  EXPECT_EQ(Level->Things.Count(), 2);
  EXPECT_EQ(main->LevelFile, jkl);
  EXPECT_FALSE(main->NeedSaveAs);
  EXPECT_FALSE(main->NeverSaved);
  EXPECT_FALSE(main->Changed);
  EXPECT_EQ(ProjectDir, dir / "x/");
  EXPECT_EQ(fs::current_path(), fs::path(dir / "x"));
  EXPECT_EQ(Recent1, jkl);
  EXPECT_GE(files.clears, 1);

  main->MenuItem("miSave")->Click();
  EXPECT_TRUE(files.savePresets.empty());
  EXPECT_TRUE(fs::exists(dir / "x/jkl/lev.mox"));
  EXPECT_EQ(ReadBytes(dir / "x/jkl/episode.jk"), DefaultEpisodeText("lev.jkl"));
  EXPECT_EQ(main->LevelFile, dir / "x/jkl/lev.mox");
  EXPECT_EQ(ProjectDir, dir / "x/jkl/");

  // The project opens again with the same content.
  main->NewLevel();
  files.openAnswers = {dir / "x/jkl/lev.mox"};
  main->Open1Click();
  EXPECT_EQ(Level->sectors.Count(), 1);
  ASSERT_EQ(Level->Things.Count(), 2);
  EXPECT_TRUE(SameText(Level->Things[1]->Template, "ghost"));
  EXPECT_EQ(main->LevelFile, dir / "x/jkl/lev.mox");
}

// A JKL of the default level that places door.cog with two values: thing 0 and sector 0.
std::string WriteJklWithDoor(const std::string& path) {
  Level->Clear();
  Level->SetDefaultHeader();
  test::AddBoxSector(*Level, 0, 0, 0, 2, 2, 1);
  TThing* thing = Level->Things.Add(Level->NewThing());
  thing->Template = "walkplayer";
  thing->Sec = Level->sectors[0];
  auto cog = std::make_unique<TCOG>();
  cog->FileName = "door.cog";
  for (int i = 0; i < 2; ++i)
    cog->vals.Add(std::make_unique<TCOGValue>())->Val("0");
  Level->Cogs.Add(std::move(cog));
  Level->RenumSecs();
  Level->RenumThings();
  Level->AddMissingLayers();
  fs::create_directories(fs::path(path).parent_path());
  Level->SaveToJKL(path);
  return path;
}

// The names and types of the first COG's values, as "name:type".
std::vector<std::string> DoorValues() {
  std::vector<std::string> out;
  if (Level->Cogs.Count() == 0) return out;
  for (const TCOGValue* v : Level->Cogs[0]->vals)
    out.push_back(v->Name + ":" + GetCOGTypeName(v->cogtype));
  return out;
}

// A level named relative to the current folder (as on the command line) is kept by its absolute
// path: opening it changes the current folder to its project folder, and Save must still write
// beside the file that was opened, not into a folder named again below the project folder.
TEST_F(FileCommandsTest, ARelativeLevelPathIsKeptAbsoluteAcrossTheFolderChange) {
  const std::string jkl = WriteJkl(dir / "x/lev.jkl");
  fs::current_path(dir / "");
  ResetMessages();
  ASSERT_TRUE(main->OpenLevel("x/lev.jkl"));
  EXPECT_EQ(main->LevelFile, jkl);
  EXPECT_EQ(ProjectDir, dir / "x/");
  EXPECT_EQ(fs::current_path(), fs::path(dir / "x"));
  EXPECT_EQ(Recent1, jkl);
  main->MenuItem("miSave")->Click();
  EXPECT_TRUE(fs::exists(dir / "x/lev.mox"));
  EXPECT_FALSE(fs::exists(dir / "x/x"));
  EXPECT_EQ(main->LevelFile, dir / "x/lev.mox");
  // A relative name now goes from the project folder, which is the current folder; a project
  // saved under a relative name (as a plug-in may) is kept absolute too.
  ASSERT_TRUE(main->OpenLevel("./lev.jkl"));
  EXPECT_EQ(main->LevelFile, jkl);
  fs::create_directories(dir / "x/y");
  main->SaveProjectTo("y/copy.mox");
  EXPECT_TRUE(fs::exists(dir / "x/y/copy.mox"));
  EXPECT_EQ(main->LevelFile, dir / "x/y/copy.mox");
  EXPECT_EQ(fs::current_path(), fs::path(dir / "x/y"));
  for (const std::string& line : Lines("Warning: "))
    EXPECT_EQ(line.find("Cannot change to folder"), std::string::npos) << line;
}

TEST_F(FileCommandsTest, LevelIsReadWithTheScriptsOfItsOwnProjectFolder) {
  // Two projects with a door.cog each, of other symbols; one keeps its JKL in "jkl".
  WriteBytes(dir / "a/cog/door.cog", "SYMBOLS\nthing ghost\nsector room\nend\n");
  WriteBytes(dir / "b/cog/door.cog", "SYMBOLS\nint count\nflex speed\nend\n");
  const std::string a = WriteJklWithDoor(dir / "a/jkl/lev.jkl");
  const std::string b = WriteJklWithDoor(dir / "b/lev.jkl");
  // Read only in part: the file ends after the title of its things list, after the COGs.
  const std::string whole = ReadBytes(a);
  const std::string cut = dir / "a/jkl/cut.jkl";
  WriteBytes(cut, whole.substr(0, whole.find('\n', whole.find("World things")) + 1));
  StartNew();
  main->AddRecent(b);
  const std::vector<std::string> ofA{"ghost:thing", "room:sector"};
  const std::vector<std::string> ofB{"count:int", "speed:flex"};
  struct Case {
    const char* name;
    std::function<void()> open;
    std::vector<std::string> values; // of the level after the step
    std::string projectDir;          // after the step
  };
  const std::vector<Case> cases{
      {"open of a JKL beside its scripts", [&] { main->OpenLevel(b); }, ofB, dir / "b/"},
      {"open of a JKL in the jkl folder of another project",
       [&] {
         files.openAnswers = {a};
         main->MenuItem("miOpen")->Click();
       },
       ofA, dir / "a/"},
      {"recent file of the other project",
       [&] {
         TMenuItem* bar = main->MenuItem("miRecentSeparator");
         bar->Parent()->Items(bar->Parent()->Count() - 1)->Click();
       },
       ofB, dir / "b/"},
      {"revert", [&] { main->MenuItem("miRevert")->Click(); }, ofB, dir / "b/"},
      // Nothing could be read: the level stays, and its project folder with it.
      {"open of a missing file of a third project",
       [&] { main->OpenLevel(dir / "c/jkl/gone.jkl"); }, ofB, dir / "b/"},
      // What could be read took the scripts of its own folder; the level then has none.
      {"open of a damaged file", [&] { main->OpenLevel(cut); }, ofA, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.open();
    EXPECT_EQ(DoorValues(), c.values);
    EXPECT_EQ(ProjectDir, c.projectDir);
  }
  ASSERT_EQ(main->DamagedFile, cut);
  ASSERT_EQ(Level->Cogs.Count(), 1);
  EXPECT_EQ(Level->Cogs[0]->vals[1]->ObjSector(), Level->sectors[0]);
}

TEST_F(FileCommandsTest, LevelInsideAContainerAsksForANameWhenSaved) {
  const std::string jkl = WriteJkl(dir / "tmp/lev.jkl");
  WriteBytes(dir / "res.gob", moxtest::MakeGob2({{"jkl\\lev.jkl", ReadBytes(jkl)}}));
  const std::string inner = dir / "res.gob>jkl\\lev.jkl";
  main->OpenLevel(inner);
  EXPECT_EQ(Level->Things.Count(), 2);
  EXPECT_EQ(main->LevelFile, inner);
  EXPECT_TRUE(main->NeedSaveAs);
  EXPECT_FALSE(main->NeverSaved);
  EXPECT_EQ(ProjectDir, "");
  files.saveAnswers = {""};
  EXPECT_FALSE(main->SaveLevel());
  EXPECT_EQ(files.savePresets, (std::vector<std::string>{"lev.mox"}));
}

// A level of four box sectors, two things and a light, for the damaged copies.
void BuildFourRooms() {
  Level->Clear();
  Level->SetDefaultHeader();
  for (int i = 0; i < 4; ++i)
    test::AddBoxSector(*Level, i * 2.0, 0, 0, 2, 2, 1);
  for (int i = 0; i < 2; ++i) {
    TThing* t = Level->Things.Add(Level->NewThing());
    t->Template = "walkplayer";
    t->X = 1 + i * 2;
    t->Y = 1;
    t->Z = 0.5;
    t->Sec = Level->sectors[i];
  }
  Level->Lights.Add(Level->NewLight());
  Level->RenumSecs();
  Level->RenumThings();
  Level->AddMissingLayers();
}

// The first world surface's first corner names world vertex 99999.
std::string WithVertex99999(std::string jkl) {
  const size_t line = jkl.find("\n0:\t", jkl.find("World surfaces"));
  const size_t corner = jkl.find(' ', line + 1) + 1;
  jkl.replace(corner, jkl.find(',', corner) - corner, "99999");
  return jkl;
}

std::string WithSectorCount(std::string jkl, const std::string& count) {
  const std::string title = "World sectors ";
  const size_t at = jkl.find(title) + title.size();
  jkl.replace(at, jkl.find('\r', at) - at, count);
  return jkl;
}

// The project file's second vertex line reads "35.777283 abc 1.3".
std::string WithDamagedVertex(std::string mox) {
  const size_t first = mox.find("\r\n", mox.find("VXS ")) + 2;
  const size_t second = mox.find("\r\n", first) + 2;
  mox.replace(second, mox.find("\r\n", second) - second, "35.777283 abc 1.3");
  return mox;
}

TEST_F(FileCommandsTest, DamagedFilesAreShownButNeverWrittenOver) {
  BuildFourRooms();
  fs::create_directories(dir / "whole");
  Level->SaveToJKL(dir / "whole/lev.jkl");
  Level->SaveToMox(dir / "whole/lev.mox");
  const std::string jkl = ReadBytes(dir / "whole/lev.jkl");
  const std::string mox = ReadBytes(dir / "whole/lev.mox");
  struct Case {
    const char* name;
    const char* file;    // the damaged file, in its own folder
    std::string bytes;   // its content; empty: there is no such file
    const char* problem; // part of the Warning
    int sectors;         // sectors read
  };
  const Case cases[] = {
      {"JKL cut in half", "lev.jkl", jkl.substr(0, jkl.size() / 2), "lev.jkl was read only in part",
       0},
      {"surface naming vertex 99999", "lev.jkl", WithVertex99999(jkl), "names world vertex 99999",
       4},
      {"sector count of 100000000", "lev.jkl", WithSectorCount(jkl, "100000000"),
       "the sectors list ends after 4 of its 100000000 entries", 4},
      {"project file cut short", "lev.mox", mox.substr(0, mox.size() * 2 / 3),
       "lev.mox was read only in part (Line ", 2},
      {"project file with a vertex line that does not scan", "lev.mox", WithDamagedVertex(mox),
       "the vertex line \"35.777283 abc 1.3\" holds a value that is not a number", 1},
      {"missing file", "lev.jkl", "", nullptr, 1},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = dir / ("case" + std::to_string(n++));
    fs::create_directories(folder);
    const std::string path = folder + "/" + c.file;
    const std::string backup =
        folder + "/" + (std::string(c.file) == "lev.mox" ? "lev.~mo" : "lev.~jk");
    if (!c.bytes.empty()) WriteBytes(path, c.bytes);
    WriteBytes(backup, "the backup\r\n");
    if (std::string(c.file) == "lev.jkl") WriteBytes(folder + "/lev.mox", "the project\r\n");
    const std::string before = c.bytes;

    // The level before: a new one with a marker.
    StartNew();
    Level->Things.Add(Level->NewThing())->Template = "marker";
    ResetMessages();
    SetMessageBox(&boxes);
    boxes.errors.clear();
    const bool opened = main->OpenLevel(path);
    EXPECT_EQ(opened, c.problem != nullptr);
    if (c.problem) {
      // What could be read is shown with a Warning naming the file and the first problem.
      const std::vector<std::string> warnings = Lines("Warning: ");
      ASSERT_FALSE(warnings.empty());
      EXPECT_EQ(warnings.back().rfind(path + " was read only in part (", 0), 0u) << warnings.back();
      EXPECT_NE(warnings.back().find(c.problem), std::string::npos) << warnings.back();
      EXPECT_EQ(main->LevelFile, "Untitled.mox");
      EXPECT_EQ(main->DamagedFile, path);
      EXPECT_EQ(Recent1, path);
    } else {
      // Nothing could be read: the level before stays, with its file.
      ASSERT_EQ(boxes.errors.size(), 1u);
      EXPECT_EQ(boxes.errors[0].rfind("Can't open " + path + ": ", 0), 0u) << boxes.errors[0];
      EXPECT_EQ(Level->Things.Count(), 2);
      EXPECT_EQ(main->LevelFile, "Untitled.mox");
    }
    EXPECT_GE(Level->sectors.Count(), c.sectors);
    EXPECT_TRUE(main->NeedSaveAs);
    EXPECT_TRUE(main->NeverSaved);
    EXPECT_EQ(ProjectDir, "");

    // Save asks for a name, twice; neither the file nor its backup may be chosen.
    main->LevelChanged();
    const size_t asked = files.savePresets.size();
    boxes.errors.clear();
    files.saveAnswers = {""};
    main->Save1Click();
    if (c.problem) {
      files.saveAnswers = {path};
      main->Save1Click();
      files.saveAnswers = {backup};
      main->Save1Click();
      EXPECT_EQ(boxes.errors.size(), 2u);
      for (const std::string& e : boxes.errors)
        EXPECT_NE(e.find("was read only in part, so it is not saved over that file"),
                  std::string::npos)
            << e;
    }
    EXPECT_EQ(files.savePresets.size(), asked + (c.problem ? 3 : 1));
    EXPECT_TRUE(main->Changed);
    if (before.empty()) {
      EXPECT_FALSE(fs::exists(path));
    } else {
      EXPECT_EQ(ReadBytes(path), before);
    }
    EXPECT_EQ(ReadBytes(backup), "the backup\r\n");
    if (std::string(c.file) == "lev.jkl") {
      EXPECT_EQ(ReadBytes(folder + "/lev.mox"), "the project\r\n");
    }

    // Another name takes the level, which is then an ordinary project.
    files.saveAnswers = {folder + "/mended.mox"};
    main->Save1Click();
    EXPECT_TRUE(fs::exists(folder + "/mended.mox"));
    EXPECT_FALSE(main->NeedSaveAs);
    EXPECT_EQ(main->DamagedFile, "");
  }
}

TEST_F(FileCommandsTest, MissingRecentFileThenTwoSavesKeepTheProjectAndItsBackup) {
  const std::string jkl = dir / "x/lev.jkl";
  fs::create_directories(dir / "x");
  WriteBytes(dir / "x/lev.mox", "the project\r\n");
  WriteBytes(dir / "x/lev.~mo", "the backup\r\n");
  StartNew();
  main->AddRecent(jkl);
  Level->Things.Add(Level->NewThing());
  main->LevelChanged();
  boxes.answers = {IDNO};
  TMenuItem* bar = main->MenuItem("miRecentSeparator");
  TMenuItem* recent = bar->Parent()->Items(bar->Parent()->Count() - 1);
  ASSERT_EQ(recent->Hint, jkl);
  recent->Click();
  ASSERT_EQ(boxes.errors.size(), 1u);
  EXPECT_EQ(Level->Things.Count(), 2);
  EXPECT_EQ(main->LevelFile, "Untitled.mox");
  files.saveAnswers = {"", ""};
  main->Save1Click();
  main->Save1Click();
  EXPECT_EQ(files.savePresets.size(), 2u);
  EXPECT_EQ(ReadBytes(dir / "x/lev.mox"), "the project\r\n");
  EXPECT_EQ(ReadBytes(dir / "x/lev.~mo"), "the backup\r\n");
}

TEST_F(FileCommandsTest, FailedSaveKeepsTheFileItsBackupAndTheLevel) {
  const std::string path = dir / "s/lev.mox";
  fs::create_directories(dir / "s");
  StartNew();
  files.saveAnswers = {path};
  ASSERT_TRUE(main->SaveLevel());
  const std::string saved = ReadBytes(path);
  WriteBytes(dir / "s/lev.~mo", "the older backup\r\n");
  Level->Things.Add(Level->NewThing());
  main->LevelChanged();
  {
    moxtest::TDiskFull full;
    main->Save1Click();
    // The save question of New: Yes, and the save fails, so the level stays.
    boxes.answers = {IDYES};
    main->New1Click();
  }
  ASSERT_EQ(boxes.errors.size(), 2u);
  for (const std::string& e : boxes.errors)
    EXPECT_EQ(e.rfind("The project was not saved: ", 0), 0u) << e;
  EXPECT_EQ(Level->Things.Count(), 2);
  EXPECT_TRUE(main->Changed);
  EXPECT_EQ(ReadBytes(path), saved);
  EXPECT_EQ(ReadBytes(dir / "s/lev.~mo"), "the older backup\r\n");
  int entries = 0;
  for (const auto& e : fs::directory_iterator(dir / "s"))
    entries += e.path().filename() != "episode.jk" ? 1 : 0;
  EXPECT_EQ(entries, 2) << "a temporary file was left behind";

  // With room on the disk the old file becomes the backup.
  main->Save1Click();
  EXPECT_EQ(ReadBytes(dir / "s/lev.~mo"), saved);
  EXPECT_NE(ReadBytes(path), saved);
  EXPECT_FALSE(main->Changed);
}

// Save over the project file killed at any of its renames and links, as by a kill or a power
// loss: the project file is there at every step, old or new and whole, and its backup holds the
// older backup or the old file.
TEST_F(FileCommandsTest, ASaveKilledAtAnyStepLeavesTheProjectFileOldOrNew) {
  const std::string path = dir / "k/lev.mox";
  const std::string backup = dir / "k/lev.~mo";
  fs::create_directories(dir / "k");
  StartNew();
  files.saveAnswers = {path};
  ASSERT_TRUE(main->SaveLevel());
  const std::string old = ReadBytes(path);
  Level->Things.Add(Level->NewThing());
  main->LevelChanged();
  const auto save = [this] {
    if (!main->SaveLevel()) throw std::runtime_error("not saved");
  };
  // The new file, from a save that is not killed.
  ASSERT_FALSE(moxtest::RunKilledAtStep(1000, save).Killed);
  const std::string fresh = ReadBytes(path);
  ASSERT_NE(fresh, old);
  int killed = 0;
  bool finished = false;
  for (int n = 1; !finished && n < 20; ++n) {
    SCOPED_TRACE(n);
    // New files: a save killed before its last step may leave the backup a link to the file.
    fs::remove(path);
    fs::remove(backup);
    WriteBytes(path, old);
    WriteBytes(backup, "the older backup\r\n");
    // The file is put back as the editor last saw it, so the save asks nothing.
    main->FileStamps.Remember(path);
    const moxtest::TKilledSave run = moxtest::RunKilledAtStep(n, save);
    killed += run.Killed ? 1 : 0;
    finished = !run.Killed;
    ASSERT_TRUE(fs::exists(path)) << "no project file after a kill at step " << n;
    const std::string now = ReadBytes(path);
    EXPECT_TRUE(now == old || now == fresh) << now;
    const std::string kept = ReadBytes(backup);
    EXPECT_TRUE(kept == "the older backup\r\n" || kept == old) << kept;
    // Killed between its two renames, the save leaves the new file beside the older backup, and
    // the old file under the backup's temporary name.
    bool oldInALeftover = false;
    for (const auto& e : fs::directory_iterator(dir / "k"))
      oldInALeftover =
          oldInALeftover || (IsReplacingTempName(e.path().string()) && ReadBytes(e.path()) == old);
    if (now == fresh) {
      EXPECT_TRUE(kept == old || oldInALeftover);
    }
  }
  EXPECT_TRUE(finished);
  EXPECT_GE(killed, 2);
  // The files a killed save leaves beside the project file are the writer's own.
  for (const auto& e : fs::directory_iterator(dir / "k")) {
    const std::string name = e.path().filename().string();
    if (name != "lev.mox" && name != "lev.~mo" && name != "episode.jk") {
      EXPECT_TRUE(IsReplacingTempName(name)) << name;
    }
  }
}

TEST_F(FileCommandsTest, StartWithAFileThatCannotBeOpenedStillResetsTheEditor) {
  AutoSave = true;
  SaveInterval = 3;
  view.caption.clear();
  main->FormShow({"mox", dir / "nowhere/lev.mox"});
  ASSERT_EQ(boxes.errors.size(), 1u);
  EXPECT_EQ(boxes.errors[0].rfind("Can't open " + dir / "nowhere/lev.mox: ", 0), 0u);
  EXPECT_EQ(view.caption, "Mox - Untitled.mox");
  EXPECT_EQ(view.PanelText(TMainPanel::PNProjType), "JK");
  ASSERT_NE(TemplateLib, nullptr);
  EXPECT_EQ(TemplateLib->GetItem(0)->Name, "jktpl");
  EXPECT_TRUE(files.timerEnabled);
  EXPECT_EQ(files.timerInterval, 3 * 60 * 1000);
  EXPECT_EQ(Level->sectors.Count(), 1);
}

TEST_F(FileCommandsTest, FirstShowingOpensTheFileArgumentOnTheNewRendererAndSkipsSwitches) {
  test::TFakeViewer viewer(640, 480);
  std::vector<std::string> canvas;
  int renderers = 0;
  TMoxMain::TMapDrawingHost host;
  host.Software = [&]() -> std::unique_ptr<TRenderer> {
    ++renderers;
    return std::make_unique<TSFTRenderer>(&viewer,
                                          std::make_unique<test::TRecordingCanvas>(&canvas));
  };
  main->InstallMapDrawing(std::move(host));
  const std::string file = WriteJkl(dir / "proj/jkl/lev.jkl");
  // The Map Settings defaults come last, on the level shown and its fresh view.
  std::vector<std::string> atDefaults;
  main->Parts.SetDefaults = [&] {
    atDefaults.push_back(main->LevelFile + ", " + std::to_string(Level->Things.Count()) +
                         " things, " + (main->Changed ? "changed" : "unchanged") + ", scale " +
                         std::to_string(main->Renderer ? main->Renderer->Scale : 0.0));
  };
  main->Renderer.reset();
  main->Changed = true;
  main->FormShow({"mox", file});
  EXPECT_EQ(renderers, 1);
  EXPECT_EQ(atDefaults, (std::vector<std::string>{file + ", 2 things, unchanged, scale 1.000000"}));
  EXPECT_EQ(view.caption, "Mox - " + file);
  // A switch is not a file: the new level is shown.
  for (const char* sw : {"/AUTOMATION", "-Embedding", "/automation", "-embedding"}) {
    SCOPED_TRACE(sw);
    atDefaults.clear();
    main->Changed = true;
    main->Renderer->Scale = 5;
    main->FormShow({"mox", sw});
    EXPECT_EQ(atDefaults,
              (std::vector<std::string>{"Untitled.mox, 1 things, unchanged, scale 1.000000"}));
  }
  EXPECT_TRUE(boxes.errors.empty());
}

TEST_F(FileCommandsTest, ResetTurnsTheViewBackShowsThingsAsSetAndRetriesModels) {
  StartNew();
  for (int view : {0, 2}) {
    SCOPED_TRACE(view);
    DefThingView = view;
    main->ViewPitch = 10;
    main->ViewRoll = 20;
    main->ViewYaw = 30;
    main->SetThingView(1);
    main->FailedModels = {"GONE.3DO"};
    main->New1Click();
    EXPECT_EQ(main->ViewPitch, 0.0);
    EXPECT_EQ(main->ViewRoll, 0.0);
    EXPECT_EQ(main->ViewYaw, 0.0);
    EXPECT_EQ(main->ThingView, view);
    EXPECT_EQ(main->MenuItem("miThingsDots")->Checked, view == 0);
    EXPECT_FALSE(main->MenuItem("miThingsBoxes")->Checked);
    EXPECT_EQ(main->MenuItem("miThingsWireframes")->Checked, view == 2);
    EXPECT_TRUE(main->FailedModels.empty());
  }
  // Revert keeps the view.
  const std::string path = dir / "v/lev.mox";
  fs::create_directories(dir / "v");
  files.saveAnswers = {path};
  ASSERT_TRUE(main->SaveLevel());
  main->ViewYaw = 45;
  main->SetThingView(1);
  main->Reverttosaved1Click();
  EXPECT_EQ(main->ViewYaw, 45.0);
  EXPECT_EQ(main->ThingView, 1);
}

TEST_F(FileCommandsTest, OpenOfAnotherExtensionChangesNothing) {
  StartNew();
  const std::string other = dir / "notes.txt";
  WriteBytes(other, "text");
  StartUndo("Edit");
  main->LevelChanged();
  main->CurSC = 0;
  main->OpenLevel(other);
  main->OpenLevel("/AUTOMATION");
  EXPECT_EQ(boxes.errors.size(), 2u);
  EXPECT_TRUE(main->Changed);
  EXPECT_EQ(GetUndoName(), "Edit");
  EXPECT_EQ(main->LevelFile, "Untitled.mox");
  EXPECT_EQ(Recent(), (std::vector<std::string>{"", "", "", ""}));
  EXPECT_EQ(Level->sectors.Count(), 1);
}

// A file that holds no level, opened through File > Open: refused with a message naming it, and
// the level, its file and its undo stay, so the next save does not replace the file.
TEST_F(FileCommandsTest, OpenOfAFileWithoutALevelChangesNothing) {
  StartNew();
  const std::string project = dir / "p/lev.mox";
  fs::create_directories(dir / "p");
  files.saveAnswers = {project};
  ASSERT_TRUE(main->SaveLevel());
  Level->Things.Add(Level->NewThing());
  StartUndo("Edit");
  std::string noise(3000, '\0');
  uint32_t x = 7;
  for (char& c : noise) {
    x = x * 1103515245u + 12345u;
    c = static_cast<char>(x >> 24);
  }
  for (const char* name : {"garbage.jkl", "garbage.mox"}) {
    SCOPED_TRACE(name);
    main->LevelChanged();
    const std::string garbage = dir / name;
    WriteBytes(garbage, noise);
    boxes.answers = {IDNO}; // the save question of Open
    files.openAnswers = {garbage};
    boxes.errors.clear();
    main->Open1Click();
    ASSERT_EQ(boxes.errors.size(), 1u);
    EXPECT_EQ(boxes.errors[0].rfind("Can't open " + garbage + ": no section of a ", 0), 0u)
        << boxes.errors[0];
    EXPECT_EQ(main->LevelFile, project);
    EXPECT_EQ(Level->Things.Count(), 2);
    EXPECT_TRUE(main->Changed);
    EXPECT_EQ(GetUndoName(), "Edit");
    EXPECT_EQ(ProjectDir, dir / "p/");
    main->Save1Click();
    EXPECT_EQ(ReadBytes(garbage), noise);
  }
}

// A save whose backup copy cannot be made asks first: No keeps the file and the level unsaved,
// Yes saves without a backup.
TEST_F(FileCommandsTest, ASaveWithoutItsBackupCopyAsksFirst) {
  StartNew();
  const std::string path = dir / "b/lev.mox";
  fs::create_directories(dir / "b");
  files.saveAnswers = {path};
  ASSERT_TRUE(main->SaveLevel());
  const std::string saved = ReadBytes(path);
  // A folder in the backup's place, which no rename can replace.
  WriteBytes(dir / "b/lev.~mo/keep", "x");
  Level->Things.Add(Level->NewThing());
  main->LevelChanged();
  boxes.answers = {IDNO};
  // While the box is up, the file holds the new level and the old one is kept under a name that
  // no save removes.
  std::vector<std::string> keptWhileAsked;
  boxes.onShow = [&] {
    for (const auto& e : fs::directory_iterator(dir / "b"))
      if (e.is_regular_file() && e.path() != path && ReadBytes(e.path()) == saved)
        keptWhileAsked.push_back(e.path().filename().string());
  };
  EXPECT_FALSE(main->SaveLevel());
  boxes.onShow = nullptr;
  EXPECT_EQ(keptWhileAsked, std::vector<std::string>{"lev.~mo.~1"});
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_EQ(boxes.texts[0].rfind("Cannot make the backup copy " + dir / "b/lev.~mo: ", 0), 0u)
      << boxes.texts[0];
  EXPECT_NE(boxes.texts[0].find(". Save " + path + " without a backup copy?"), std::string::npos);
  EXPECT_EQ(boxes.captions[0], "MOX");
  EXPECT_EQ(ReadBytes(path), saved);
  EXPECT_TRUE(main->Changed);
  // The save question of New: Yes, then No to saving without a backup: the level stays.
  boxes.answers = {IDYES, IDNO};
  main->New1Click();
  EXPECT_EQ(Level->Things.Count(), 2);
  EXPECT_EQ(ReadBytes(path), saved);

  boxes.answers = {IDYES};
  EXPECT_TRUE(main->SaveLevel());
  EXPECT_NE(ReadBytes(path), saved);
  EXPECT_FALSE(main->Changed);
  EXPECT_TRUE(fs::is_directory(dir / "b/lev.~mo"));
  int entries = 0;
  for (const auto& e : fs::directory_iterator(dir / "b"))
    entries += e.path().filename() != "episode.jk" ? 1 : 0;
  EXPECT_EQ(entries, 2) << "a temporary file was left behind";
}

// A name typed in the save dialog is that path: a "\" in it is no folder separator, so another
// project's file that it would reach in a folder below is never replaced, and a name the level's
// files could not keep ("\", ">") is refused, saying why, before anything is written.
TEST_F(FileCommandsTest, ATypedNameTheFilesCannotKeepIsRefusedAndReachesNoOtherFile) {
  StartNew();
  fs::create_directories(dir / "p/back");
  const std::string others = "another project's\r\n";
  WriteBytes(dir / "p/back/up.mox", others);
  const struct {
    const char* typed;
    const char* mark;
    const char* why;
  } cases[] = {
      {"p/back\\up.mox", "\\", "as a folder separator"},
      {"p/back>up.mox", ">", "as the join of a container and a file inside it"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::string typed = dir / c.typed;
    files.saveAnswers = {typed};
    main->LevelChanged();
    boxes.errors.clear();
    main->MenuItem("miSaveAs")->Click();
    EXPECT_EQ(boxes.errors, std::vector<std::string>{
                                "The project was not saved: " + typed + ": a name with \"" +
                                c.mark + "\" cannot be kept, since the level's files read \"" +
                                c.mark + "\" " + c.why + ": choose another name"});
    EXPECT_EQ(ReadBytes(dir / "p/back/up.mox"), others);
    std::vector<std::string> made;
    for (const auto& e : fs::recursive_directory_iterator(dir / "p"))
      made.push_back(e.path().lexically_relative(dir / "p").string());
    std::sort(made.begin(), made.end());
    EXPECT_EQ(made, (std::vector<std::string>{"back", "back/up.mox"}));
    EXPECT_EQ(main->LevelFile, "Untitled.mox");
    EXPECT_TRUE(main->NeedSaveAs);
    EXPECT_TRUE(main->Changed);
  }
}

// A save writes the file the user opened or named by its own name. Where only a file whose name
// differs in letter case stands there (another level's, which the game takes for the same file),
// the save asks first: No writes nothing, Yes writes the file beside it; the other file and its
// backup name are never touched.
TEST_F(FileCommandsTest, ASaveBesideAFileOfAnotherCaseAsksFirstAndNeverReplacesIt) {
  const std::string others = "another level's\r\n";
  const struct {
    const char* name;
    const char* other;  // the other level's file
    const char* target; // the file the save writes
    bool saveAs;        // typed in Save As, else Save of the JKL opened beside it
  } cases[] = {
      {"Save of an opened JKL", "c/level.MOX", "c/Level.mox", false},
      {"Save As of a typed name", "d/level.mox", "d/LEVEL.MOX", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string other = dir / c.other;
    const std::string target = dir / c.target;
    const fs::path folder = fs::path(target).parent_path();
    if (c.saveAs) {
      StartNew();
    } else {
      ASSERT_TRUE(main->OpenLevel(WriteJkl(folder / "Level.jkl")));
    }
    WriteBytes(other, others);
    main->LevelChanged();
    const std::string levelFile = main->LevelFile;
    const std::string question = other + " stands where the game looks for " + target +
                                 ": their names differ only in letter case, and the game takes "
                                 "them for one file. Save " +
                                 target + " beside it, as a file of its own? " + other +
                                 " stays as it is.";
    for (const int answer : {IDNO, IDYES}) {
      SCOPED_TRACE(answer == IDYES ? "Yes" : "No");
      boxes.texts.clear();
      boxes.answers = {answer};
      if (c.saveAs) files.saveAnswers = {target};
      main->MenuItem(c.saveAs ? "miSaveAs" : "miSave")->Click();
      EXPECT_EQ(boxes.texts, std::vector<std::string>{question});
      EXPECT_EQ(boxes.errors, std::vector<std::string>{});
      EXPECT_EQ(ReadBytes(other), others);
      for (const char* backup : {"level.~MO", "Level.~mo", "LEVEL.~MO", "level.~mo"})
        EXPECT_FALSE(fs::exists(folder / backup)) << backup;
      EXPECT_EQ(fs::exists(target), answer == IDYES);
      EXPECT_EQ(main->LevelFile, answer == IDYES ? target : levelFile);
      EXPECT_EQ(main->Changed, answer == IDNO);
    }
    EXPECT_EQ(ReadBytes(target).rfind("MOX 0.85", 0), 0u);
  }
}

// A level file whose name is as long as the folder takes opens and is saved in place, with its
// backup: the save's temporary names fit the folder.
TEST_F(FileCommandsTest, ALevelFileOfTheLongestNameIsSavedInPlace) {
  StartNew();
  fs::create_directories(dir / "l");
  const long longest = ::pathconf((dir / "l").c_str(), _PC_NAME_MAX);
  ASSERT_GT(longest, 20);
  for (const long length : {longest - 12, longest}) {
    SCOPED_TRACE(length);
    const std::string stem(static_cast<size_t>(length) - 4, 'n');
    const std::string path = dir / ("l/" + stem + ".mox");
    files.saveAnswers = {path};
    main->MenuItem("miSaveAs")->Click();
    ASSERT_EQ(boxes.errors, std::vector<std::string>{});
    const std::string first = ReadBytes(path);
    ASSERT_TRUE(main->OpenLevel(path));
    Level->Things.Add(Level->NewThing());
    main->LevelChanged();
    main->MenuItem("miSave")->Click();
    EXPECT_EQ(boxes.errors, std::vector<std::string>{});
    EXPECT_FALSE(main->Changed);
    EXPECT_NE(ReadBytes(path), first);
    EXPECT_EQ(ReadBytes(dir / ("l/" + stem + ".~mo")), first);
  }
}

// A project file reached through a symbolic link: the file it names is saved, with its backup
// beside it, the link stays, and so do the autosave's and the backup copy's.
TEST_F(FileCommandsTest, SavingThroughALinkReplacesTheFileItNames) {
  StartNew();
  const std::string real = dir / "real/lev.mox";
  fs::create_directories(dir / "real");
  fs::create_directories(dir / "work");
  files.saveAnswers = {real};
  ASSERT_TRUE(main->SaveLevel());
  const std::string saved = ReadBytes(real);
  const std::string link = dir / "work/lev.mox";
  fs::create_symlink("../real/lev.mox", link);
  ASSERT_TRUE(main->OpenLevel(link));
  Level->Things.Add(Level->NewThing());
  main->LevelChanged();
  ASSERT_TRUE(main->SaveLevel());
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_NE(ReadBytes(real), saved);
  EXPECT_EQ(ReadBytes(dir / "real/lev.~mo"), saved);
  EXPECT_FALSE(fs::exists(dir / "work/lev.~mo"));
  EXPECT_EQ(main->LevelFile, link);
}

TEST_F(FileCommandsTest, SaveQuestionOnNewOpenAndClose) {
  StartNew();
  const std::string saved = dir / "q/lev.mox";
  fs::create_directories(dir / "q");
  struct Case {
    int answer;
    std::string saveAnswer; // empty: the save dialog is cancelled
    bool proceeds;
  };
  const std::vector<Case> cases{
      {IDCANCEL, "", false}, {IDNO, "", true}, {IDYES, "", false}, {IDYES, saved, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    StartNew();
    Level->Things.Add(Level->NewThing())->Template = "marker";
    main->LevelChanged();
    boxes.answers = {c.answer};
    if (c.answer == IDYES) files.saveAnswers = {c.saveAnswer};
    EXPECT_EQ(main->FormCloseQuery(), c.proceeds);
    EXPECT_EQ(boxes.texts.back(), "The project was changed. Save?");
    EXPECT_EQ(boxes.captions.back(), "MOX");

    // New asks the same and keeps the level when it may not drop it.
    main->LevelChanged();
    boxes.answers = {c.answer};
    if (c.answer == IDYES) files.saveAnswers = {c.saveAnswer};
    main->New1Click();
    EXPECT_EQ(Level->Things.Count(), c.proceeds ? 1 : 2);

    // Open too: the dialog only comes after the question was answered with a go-ahead.
    Level->Things.Add(Level->NewThing());
    main->LevelChanged();
    boxes.answers = {c.answer};
    if (c.answer == IDYES) files.saveAnswers = {c.saveAnswer};
    if (c.proceeds) files.openAnswers = {""};
    main->Open1Click();
    EXPECT_TRUE(files.openAnswers.empty());
  }
  EXPECT_TRUE(fs::exists(saved));
  // An unchanged level is dropped without a question.
  StartNew();
  const size_t asked = boxes.texts.size();
  EXPECT_TRUE(main->FormCloseQuery());
  EXPECT_EQ(boxes.texts.size(), asked);
}

TEST_F(FileCommandsTest, RevertReloadsWithoutAskingAndKeepsTheView) {
  StartNew();
  main->MenuItem("miRevert")->Click();
  EXPECT_EQ(boxes.texts.back(), "The project wasn't saved!");

  const std::string path = dir / "r/lev.mox";
  fs::create_directories(dir / "r");
  files.saveAnswers = {path};
  ASSERT_TRUE(main->SaveLevel());
  Level->Things.Add(Level->NewThing());
  main->LevelChanged();
  main->SetMapMode(3);
  main->CurTH = 1;
  const size_t asked = boxes.texts.size();
  main->MenuItem("miRevert")->Click();
  EXPECT_EQ(boxes.texts.size(), asked);
  EXPECT_EQ(Level->Things.Count(), 1);
  EXPECT_FALSE(main->Changed);
  EXPECT_EQ(main->MapMode, 3);

  // Open resets the mode and the current items.
  main->OpenLevel(path);
  EXPECT_EQ(main->MapMode, 0);
  EXPECT_EQ(main->CurTH, 0);
}

// Revert to saved reads the level's own file by its own name: once that file was moved away,
// another project's file whose name differs only in letter case is not read in its stead; the
// revert says so and leaves the level, its changes, its undo, its file and the Messages window
// as they are. Once the file is back, Revert reads it.
TEST_F(FileCommandsTest, RevertOfALevelWhoseFileWasMovedAwayReadsNoOtherFile) {
  StartNew();
  const std::string mine = dir / "r/Lev.mox";
  fs::create_directories(dir / "r");
  files.saveAnswers = {mine};
  ASSERT_TRUE(main->SaveLevel());
  StartUndo("Edit");
  Level->Things.Add(Level->NewThing());
  main->LevelChanged();
  fs::rename(mine, dir / "moved.mox");
  // Another project of the folder.
  Level->SaveToMox(TDiskName{dir / "r/lev.mox"});
  const std::string others = ReadBytes(dir / "r/lev.mox");
  const int clears = files.clears;
  main->MenuItem("miRevert")->Click();
  EXPECT_EQ(boxes.errors,
            std::vector<std::string>{"Can't revert to saved: " + mine +
                                     " is not there any more (moved or removed); the level "
                                     "stays as it is"});
  EXPECT_EQ(Level->Things.Count(), 2);
  EXPECT_TRUE(main->Changed);
  EXPECT_EQ(GetUndoName(), "Edit");
  EXPECT_EQ(main->LevelFile, mine);
  EXPECT_EQ(files.clears, clears);
  EXPECT_EQ(ReadBytes(dir / "r/lev.mox"), others);
  fs::rename(dir / "moved.mox", mine);
  main->MenuItem("miRevert")->Click();
  EXPECT_EQ(boxes.errors.size(), 1u);
  EXPECT_EQ(Level->Things.Count(), 1);
  EXPECT_FALSE(main->Changed);
}

// A file whose name on disk holds '\' (as unpacking an archive made on another system leaves
// it), named by the open dialog, the recent files or the command line: the name is a disk path,
// so the '\' is no folder separator and the project in the folder "back" is not read in its
// stead. The level's files could not keep that name, so the open is refused, saying why, and the
// level, its file and the recent files stay as they were.
TEST_F(FileCommandsTest, AFileNameWithABackslashIsADiskPathNeverAnotherFile) {
  StartNew();
  const std::string named = dir / "t/back\\up.mox";
  const std::string other = dir / "t/back/up.mox";
  fs::create_directories(dir / "t/back");
  Level->SaveToMox(TDiskName{named});
  Level->Things.Add(Level->NewThing());
  Level->SaveToMox(TDiskName{other});
  StartNew();
  const std::string otherBytes = ReadBytes(other);
  const struct {
    const char* how;
    std::function<void()> open;
  } ways[] = {
      {"open dialog",
       [&] {
         files.openAnswers = {named};
         main->Open1Click();
       }},
      {"recent file", [&] { main->RecentFileClick(named); }},
      {"command line",
       [&] {
         main->FormShow({"mox", named});
       }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.how);
    boxes.errors.clear();
    way.open();
    EXPECT_EQ(boxes.errors,
              std::vector<std::string>{"Can't open " + named +
                                       ": a name with \"\\\" cannot be kept, since the "
                                       "level's files read \"\\\" as a folder separator: "
                                       "rename it to open it"});
    EXPECT_EQ(main->LevelFile, "Untitled.mox");
    EXPECT_EQ(Level->Things.Count(), 1);
    EXPECT_EQ(Recent(), (std::vector<std::string>{"", "", "", ""}));
    EXPECT_EQ(ReadBytes(other), otherBytes);
  }
}

// The open of a level given on the command line keeps what the start-up said before it (a
// Warning of the settings or of the plug-ins' start) in the Messages window and the status
// panel; every other open empties them first.
TEST_F(FileCommandsTest, TheOpenAtStartUpKeepsWhatTheStartUpSaid) {
  const std::string file = WriteJkl(dir / "s/jkl/lev.jkl");
  view.SetPanelText(TMainPanel::PMsg, "Plug-ins cannot start the editor: no bus");
  files.clears = 0;
  main->FormShow({"mox", file});
  EXPECT_EQ(main->LevelFile, file);
  EXPECT_EQ(files.clears, 0);
  EXPECT_EQ(view.PanelText(TMainPanel::PMsg), "Plug-ins cannot start the editor: no bus");
  EXPECT_TRUE(main->OpenLevel(file));
  EXPECT_EQ(files.clears, 1);
  EXPECT_EQ(view.PanelText(TMainPanel::PMsg), "");
}

TEST_F(FileCommandsTest, RecentFilesKeepTheirPlaceAndDropTheOldest) {
  StartNew();
  main->AddRecent("/p/a.mox");
  main->AddRecent("/p/b.mox");
  main->AddRecent("/P/A.MOX"); // already there: no move
  EXPECT_EQ(Recent(), (std::vector<std::string>{"/p/b.mox", "/p/a.mox", "", ""}));
  main->AddRecent("/p/c.mox");
  main->AddRecent("/p/d.mox");
  main->AddRecent("/p/e.mox");
  EXPECT_EQ(Recent(), (std::vector<std::string>{"/p/e.mox", "/p/d.mox", "/p/c.mox", "/p/b.mox"}));
  EXPECT_EQ(RecentCaptions(),
            (std::vector<std::string>{"/p/e.mox", "/p/d.mox", "/p/c.mox", "/p/b.mox"}));

  // A recent item asks to save and opens its file.
  const std::string jkl = WriteJkl(dir / "rf/lev.jkl");
  main->NewLevel();
  main->AddRecent(jkl);
  TMenuItem* bar = main->MenuItem("miRecentSeparator");
  TMenuItem* first = nullptr;
  for (int i = 0; i + 1 < bar->Parent()->Count(); ++i)
    if (bar->Parent()->Items(i) == bar) first = bar->Parent()->Items(i + 1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Hint, jkl);
  main->LevelChanged();
  boxes.answers = {IDNO};
  first->Click();
  EXPECT_EQ(main->LevelFile, jkl);
  EXPECT_EQ(Level->Things.Count(), 2);
}

TEST_F(FileCommandsTest, RecentCaptionsShortenLongPaths) {
  struct Case {
    std::string path, caption;
  };
  const std::vector<Case> cases{
      {"/home/user/levels/a.mox", "/home/user/levels/a.mox"},
      {"/home/user/levels/abcdefgh/x.mox", "/home/user/levels/abcdefgh/x.mox"},  // 32
      {"/home/user/levels/abcdefghi/x.mox", "/home/user/levels/abcde.../x.mox"}, // 33
      {"/a/" + std::string(40, 'n') + ".mox", ".../" + std::string(40, 'n') + ".mox"},
      {"/home/user/R&D/levels/one/l.mox", "/home/user/R&&D/levels/one/l.mox"},
      {"c:\\games\\jk\\resource\\res2.gob>jkl\\lev.jkl", "c:\\games\\jk\\resource\\...\\lev.jkl"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(RecentCaption(c.path), c.caption);
  }
}

TEST(FileCommandHelpers, DialogFiltersMatchExtensionsInAnyCase) {
  EXPECT_EQ(DialogFilter("MOX Files (*.MOX)|*.MOX"), "MOX Files (*.MOX) (*.[mM][oO][xX])");
  EXPECT_EQ(DialogFilter("JK 3DOs|*.3do;*.gob|All|*"),
            "JK 3DOs (*.3[dD][oO] *.[gG][oO][bB]);;All (*)");
  EXPECT_EQ(DialogFilter(""), "");
}

TEST_F(FileCommandsTest, BackupCopiesAreNumberedFrom00To99) {
  StartNew();
  main->MenuItem("miBackup")->Click();
  EXPECT_EQ(boxes.texts.back(), "Save the level first");

  const std::string path = dir / "b/a.mox";
  fs::create_directories(dir / "b");
  files.saveAnswers = {path};
  ASSERT_TRUE(main->SaveLevel());
  for (int n = 0; n < 5; ++n)
    WriteBytes(dir / ("b/backup/a0" + std::to_string(n) + ".mox"), "x");
  Level->Things.Add(Level->NewThing()); // unsaved: not in the copy
  main->MenuItem("miBackup")->Click();
  EXPECT_EQ(ReadBytes(dir / "b/backup/a05.mox"), ReadBytes(path));
  EXPECT_EQ(Lines("Info: ").back(), "Made a backup copy " + dir / "b/backup/a05.mox");
  EXPECT_FALSE(main->Changed);

  for (int n = 6; n < 100; ++n) {
    const std::string num = (n < 10 ? "0" : "") + std::to_string(n);
    WriteBytes(dir / ("b/backup/a" + num + ".mox"), "x");
  }
  main->MenuItem("miBackup")->Click();
  EXPECT_EQ(boxes.errors.back(), "You have 100 backup copies! Remove some");
  EXPECT_FALSE(fs::exists(dir / "b/backup/a100.mox"));
}

TEST_F(FileCommandsTest, FailedBackupCopyIsAnError) {
  const std::string path = dir / "c/a.mox";
  fs::create_directories(dir / "c");
  StartNew();
  files.saveAnswers = {path};
  ASSERT_TRUE(main->SaveLevel());
  WriteBytes(dir / "c/backup", "a file where the folder should be");
  main->MakeaBackupCopy1Click();
  ASSERT_EQ(boxes.errors.size(), 1u);
  EXPECT_EQ(boxes.errors[0].rfind("The backup copy failed: ", 0), 0u);
  EXPECT_TRUE(Lines("Info: Made a backup").empty());
}

TEST_F(FileCommandsTest, AutosaveWritesBesideTheProjectAndTouchesNoState) {
  AutoSave = true;
  SaveInterval = 5;
  StartNew();
  EXPECT_TRUE(files.timerEnabled);
  EXPECT_EQ(files.timerInterval, 5 * 60 * 1000);
  main->SaveTimerTimer(); // no project folder: nothing
  EXPECT_TRUE(Lines("Info: Project autosaved").empty());

  const std::string path = dir / "p/lev.mox";
  fs::create_directories(dir / "p");
  files.saveAnswers = {path};
  ASSERT_TRUE(main->SaveLevel());
  const auto recent = Recent();
  main->LevelChanged();
  main->SaveTimerTimer();
  EXPECT_TRUE(fs::exists(dir / "p/autosave/lev.mox"));
  EXPECT_EQ(Lines("Info: ").back(), "Project autosaved to " + dir / "p/autosave/lev.mox");
  EXPECT_TRUE(main->Changed);
  EXPECT_EQ(main->LevelFile, path);
  EXPECT_EQ(Recent(), recent);

  // A failing autosave of a changed level warns on every tick.
  main->LevelChanged();
  fs::remove_all(dir / "p/autosave");
  WriteBytes(dir / "p/autosave", "in the way");
  main->SaveTimerTimer();
  main->SaveTimerTimer();
  EXPECT_EQ(Lines("Warning: Autosave failed").size(), 2u);

  // A JKL as the level file is never autosaved; an interval of 0 stops the timer.
  const std::string jkl = WriteJkl(dir / "j/lev.jkl");
  SaveInterval = 0;
  main->OpenLevel(jkl);
  EXPECT_FALSE(files.timerEnabled);
  main->SaveTimerTimer();
  EXPECT_FALSE(fs::exists(dir / "j/autosave"));
}

// A tick writes the level only when it changed since it was last opened, saved or autosaved:
// the autosave is the last written state of the work, and a tick never puts an older one in
// its place.
TEST_F(FileCommandsTest, AutosaveTicksWriteOnlyALevelChangedSinceItWasLastWritten) {
  const std::string path = StartSavedProject();
  ASSERT_FALSE(path.empty());
  const std::string autosave = dir / "p/autosave/lev.mox";
  const auto edit = [this] { RaiseAmbient(0, 0.5); };
  const auto nothing = [] {};
  const struct {
    const char* before;
    std::function<void()> act;
    bool writes;
  } ticks[] = {
      {"the save", nothing, false},
      {"an edit", edit, true},
      {"the autosave of that edit", nothing, false},
      {"another edit", edit, true},
      {"an edit and a save",
       [&] {
         edit();
         main->Save1Click();
       },
       false},
      {"an edit and a revert",
       [&] {
         edit();
         main->Reverttosaved1Click();
       },
       false},
      {"an edit and an open",
       [&] {
         edit();
         main->OpenLevel(path);
       },
       false},
  };
  for (const auto& t : ticks) {
    SCOPED_TRACE(t.before);
    std::error_code ec;
    fs::remove(autosave, ec);
    RecordedMessages().lines.clear();
    t.act();
    const std::string level = ReadBytes(path);
    const bool changed = main->Changed;
    main->SaveTimerTimer();
    EXPECT_EQ(fs::exists(autosave), t.writes);
    EXPECT_EQ(Lines("Info: Project autosaved to ").size(), t.writes ? 1u : 0u);
    // The autosave touches neither the project file nor the changed state.
    EXPECT_EQ(ReadBytes(path), level);
    EXPECT_EQ(main->Changed, changed);
  }
}

// The autosave of an edited project, written before the editor was killed, and the project file
// opened again: the autosave is newer and differs, so it is kept under a numbered name of the
// "kept" folder beside it, a Warning names both, and File > Open starts at the kept copy, which
// holds the edit. No later tick replaces it; the next kill and open keeps the next number.
// An autosave that is older, or holds the same bytes, or none, is left as it is and nothing is
// said.
TEST_F(FileCommandsTest, OpeningAProjectKeepsItsNewerAutosaveAndOpenStartsAtIt) {
  const std::string path = StartSavedProject();
  ASSERT_FALSE(path.empty());
  const std::string project = ReadBytes(path);
  const std::string autosave = dir / "p/autosave/lev.mox";
  const double ambient = Level->sectors[0]->Ambient;
  const auto later = [&](std::chrono::seconds by) {
    fs::last_write_time(autosave, fs::last_write_time(path) + by);
  };

  for (const int crash : {0, 1}) {
    SCOPED_TRACE(crash);
    Level->sectors[0]->Ambient = ambient + 1 + crash;
    main->SectorChanged(Level->sectors[0]);
    main->SaveTimerTimer();
    const std::string work = ReadBytes(autosave);
    ASSERT_NE(work, project);
    later(std::chrono::seconds(10));
    // The editor is killed here; it starts again and opens the project.
    RecordedMessages().lines.clear();
    ASSERT_TRUE(main->OpenLevel(path));
    const std::string kept = dir / ("p/autosave/kept/lev0" + std::to_string(crash) + ".mox");
    EXPECT_EQ(moxtest::RecordedLinesWith("Warning: ", "autosave"),
              (std::vector<std::string>{"The autosave " + autosave + " is newer than " + path +
                                        " and differs from it: it holds work that was not "
                                        "saved. It is kept as " +
                                        kept + ", which File > Open opens."}));
    EXPECT_EQ(ReadBytes(kept), work);
    EXPECT_FALSE(fs::exists(autosave));
    EXPECT_EQ(Level->sectors[0]->Ambient, ambient);
    // A tick of the level as opened writes nothing; one after an edit leaves the kept copy.
    main->SaveTimerTimer();
    EXPECT_FALSE(fs::exists(autosave));
    RaiseAmbient(1, 0.25);
    main->SaveTimerTimer();
    EXPECT_TRUE(fs::exists(autosave));
    EXPECT_EQ(ReadBytes(kept), work);
    // File > Open starts at the kept copy and opens it: the work is there.
    boxes.answers = {IDNO};
    files.openAnswers = {kept};
    main->Open1Click();
    EXPECT_EQ(files.openPresets.back(), kept);
    EXPECT_EQ(main->LevelFile, kept);
    EXPECT_EQ(Level->sectors[0]->Ambient, ambient + 1 + crash);
    // Once it was opened, Open starts in the project folder again.
    files.openAnswers = {""};
    main->Open1Click();
    EXPECT_EQ(files.openPresets.back(), "");
    fs::remove(autosave);
    ASSERT_TRUE(main->OpenLevel(path));
  }

  const struct {
    const char* autosave;
    std::function<void()> make;
  } unkept[] = {
      {"none", [] {}},
      {"older and other",
       [&] {
         WriteBytes(autosave, "MOX 0.85\r\n");
         later(std::chrono::seconds(-10));
       }},
      {"newer and the same",
       [&] {
         WriteBytes(autosave, project);
         later(std::chrono::seconds(10));
       }},
  };
  for (const auto& u : unkept) {
    SCOPED_TRACE(u.autosave);
    std::error_code ec;
    fs::remove_all(dir / "p/autosave", ec);
    fs::create_directories(dir / "p/autosave");
    u.make();
    const bool there = fs::exists(autosave);
    const std::string before = there ? ReadBytes(autosave) : "";
    RecordedMessages().lines.clear();
    ASSERT_TRUE(main->OpenLevel(path));
    EXPECT_EQ(moxtest::RecordedLinesWith("Warning: ", "autosave"), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(dir / "p/autosave/kept"));
    EXPECT_EQ(fs::exists(autosave), there);
    if (there) {
      EXPECT_EQ(ReadBytes(autosave), before);
    }
    files.openAnswers = {""};
    main->Open1Click();
    EXPECT_EQ(files.openPresets.back(), "");
  }
}

// When the newer autosave cannot be kept under another name, it stays where it is, the Warning
// says why, File > Open starts at it, and no tick replaces it while its level is open.
TEST_F(FileCommandsTest, AnAutosaveThatCannotBeKeptIsNotReplaced) {
  const std::string path = StartSavedProject();
  ASSERT_FALSE(path.empty());
  const std::string autosave = dir / "p/autosave/lev.mox";
  const double ambient = Level->sectors[0]->Ambient;
  RaiseAmbient(0, 1);
  main->SaveTimerTimer();
  const std::string work = ReadBytes(autosave);
  fs::last_write_time(autosave, fs::last_write_time(path) + std::chrono::seconds(10));
  RecordedMessages().lines.clear();
  {
    const moxtest::TStepHook full([](TReplacingStep step, const std::string&, const std::string&) {
      return step == TReplacingStep::Link || step == TReplacingStep::Copy ? ENOSPC : 0;
    });
    ASSERT_TRUE(main->OpenLevel(path));
  }
  const std::string kept = dir / "p/autosave/kept/lev00.mox";
  EXPECT_EQ(moxtest::RecordedLinesWith("Warning: ", "autosave"),
            (std::vector<std::string>{
                "The autosave " + autosave + " is newer than " + path +
                " and differs from it: it holds work that was not saved. It could not be kept "
                "under another name (Cannot make the backup copy " +
                kept + ": " + ErrnoText(ENOSPC) +
                "), so no autosave replaces it while this level is open; File > Open opens it."}));
  EXPECT_FALSE(fs::exists(dir / "p/autosave/kept"));
  for (int tick = 0; tick < 2; ++tick) {
    RaiseAmbient(1, 0.25);
    main->SaveTimerTimer();
    EXPECT_EQ(ReadBytes(autosave), work);
  }
  boxes.answers = {IDNO};
  files.openAnswers = {autosave};
  main->Open1Click();
  EXPECT_EQ(files.openPresets.back(), autosave);
  EXPECT_EQ(Level->sectors[0]->Ambient, ambient + 1);
}

// With autosave on, a level opened without a project file of its own on disk (a JKL, a level
// inside a container) is told once that it is not autosaved; a project file, or autosave off,
// gets no such line.
TEST_F(FileCommandsTest, AutosaveTellsOnOpenThatALevelWithoutAProjectFileIsNotAutosaved) {
  const std::string jkl = WriteJkl(dir / "j/jkl/lev.jkl");
  WriteBytes(dir / "res.gob", moxtest::MakeGob2({{"jkl\\lev.jkl", ReadBytes(jkl)}}));
  const std::string inner = dir / "res.gob>jkl\\lev.jkl";
  const std::string mox = dir / "m/lev.mox";
  fs::create_directories(dir / "m");
  Level->SaveToMox(mox);
  const struct {
    std::string file;
    bool autoSave;
    int32_t minutes;
    bool told;
  } cases[] = {
      {jkl, true, 5, true},   {inner, true, 5, true}, {mox, true, 5, false},
      {jkl, false, 5, false}, {jkl, true, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file + (c.autoSave ? " autosave on, " : " autosave off, ") +
                 std::to_string(c.minutes));
    AutoSave = c.autoSave;
    SaveInterval = c.minutes;
    RecordedMessages().lines.clear();
    ASSERT_TRUE(main->OpenLevel(c.file));
    const std::vector<std::string> told =
        c.told ? std::vector<std::string>{"Autosave covers project files on disk only: " + c.file +
                                          " is not autosaved until it is saved as a project file"}
               : std::vector<std::string>{};
    EXPECT_EQ(moxtest::RecordedLinesWith("Info: ", "Autosave covers"), told);
    RaiseAmbient(0, 0.5);
    // The line is told at the open alone, not at the ticks.
    main->SaveTimerTimer();
    main->SaveTimerTimer();
    EXPECT_EQ(Lines("Info: Autosave covers").size(), told.size());
  }
  EXPECT_FALSE(fs::exists(dir / "j/autosave"));
  EXPECT_FALSE(fs::exists(dir / "j/jkl/autosave"));
}

// A 3DO with one mesh: a triangle at z 2 to 3 and the box of its materials.
std::string Model3DO() {
  return "# MODEL made by the test\nSECTION: HEADER\n3DO 2.1\n\nSECTION: MODELRESOURCE\n"
         "MATERIALS 2\n\n  0: dflt.mat\n  1: rock.mat\n\n"
         "SECTION: GEOMETRYDEF\nRADIUS 1.0\nINSERT OFFSET 0 0 0\n\nGEOSETS 1\n"
         "\nGEOSET 0\nMESHES 1\n"
         "\nMESH 0\nNAME box\nRADIUS 1.0\nGEOMETRYMODE 4\nLIGHTINGMODE 3\nTEXTUREMODE 0\n"
         "\nVERTICES 3\n  0: 0 0 2 0.0\n  1: 1 0 2 0.0\n  2: 0 1 3 0.0\n"
         "\nTEXTURE VERTICES 3\n  0: 0 0\n  1: 16 0\n  2: 0 16\n"
         "\nVERTEX NORMALS\n  0: 0 0 1\n  1: 0 0 1\n  2: 0 0 1\n"
         "\nFACES 1\n  0: 1 0x2 4 3 1 0.5 3 0,0 1,1 2,2\n"
         "\nFACE NORMALS\n  0: 0 0 1\n";
}

TEST_F(FileCommandsTest, Import3DOMakesOneSectorPerMeshWithReversedCorners) {
  StartNew();
  const std::string path = dir / "m/box.3do";
  WriteBytes(path, Model3DO());
  files.openAnswers = {path};
  main->MenuItem("miImport")->Click();
  EXPECT_EQ(files.openFilters.back(), "DF files(*.LEV)|*.LEV|3D Studio ASC|*.asc|JK 3DOs|*.3do");
  EXPECT_EQ(files.dfAsks, 0);
  ASSERT_EQ(Level->sectors.Count(), 1);
  TJKSector* s = Level->sectors[0];
  EXPECT_EQ(s->Flags, 0);
  ASSERT_EQ(s->vertices.Count(), 3);
  EXPECT_EQ(s->vertices[2]->z, 3.0);
  ASSERT_EQ(s->surfaces.Count(), 1);
  TJKSurface* sf = s->surfaces[0];
  EXPECT_EQ(UpperCase(sf->Material), "ROCK.MAT");
  EXPECT_EQ(sf->FaceFlags & 2, 2);
  EXPECT_EQ(sf->Tex, 1);
  EXPECT_FLOAT_EQ(static_cast<float>(sf->ExtraLight), 0.5f);
  ASSERT_EQ(sf->VertexCount(), 3);
  EXPECT_EQ(sf->Vertices->GetItem(0), s->vertices[2]);
  EXPECT_EQ(sf->Vertices->GetItem(2), s->vertices[0]);
  EXPECT_EQ(sf->TXVertices->GetItem(0)->v, 16.0f);
  // The player lies outside the flat sector's plane test or inside it; either way it is named.
  ASSERT_EQ(Level->Things.Count(), 1);
  const std::string layer = Level->GetLayerName(Level->Things[0]->layer);
  EXPECT_TRUE(layer == "Orphan things" || layer.rfind("Things", 0) == 0) << layer;
  EXPECT_EQ(main->LevelFile, "Untitled.mox");
  EXPECT_TRUE(main->NeedSaveAs);
  EXPECT_TRUE(main->NeverSaved);
  EXPECT_FALSE(main->Changed);
}

// A model whose mesh the level cannot hold (a corner that is not a number or beyond the bound,
// a face whose vertex is not one of the mesh's, left with two corners) imports without that
// mesh, naming the file and the line; the level still gets its player.
TEST_F(FileCommandsTest, Import3DOStopsAtAMeshTheLevelCannotHold) {
  struct TCase {
    const char* from;
    const char* to;
    const char* why;
  };
  const TCase cases[] = {
      {"1: 1 0 2", "1: nan 0 2", "X is not a number the level can hold"},
      {"1: 1 0 2", "1: 1 1e300 2", "Y is not a number the level can hold"},
      {"2,2", "7,2", "Vertex Index is out of bounds: 7"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.to);
    StartNew();
    boxes.errors.clear();
    std::string text = Model3DO();
    text.replace(text.find(c.from), std::string(c.from).size(), c.to);
    const std::string path = dir / "m/bad.3do";
    WriteBytes(path, text);
    files.openAnswers = {path};
    main->Import1Click();
    EXPECT_EQ(Level->sectors.Count(), 0);
    ASSERT_EQ(Level->Things.Count(), 1);
    EXPECT_EQ(main->LevelFile, "Untitled.mox");
    const int line =
        1 + static_cast<int>(
                std::count(text.begin(), text.begin() + static_cast<long>(text.find(c.to)), '\n'));
    EXPECT_EQ(boxes.errors, std::vector<std::string>{"File " + path + ": Error at line " +
                                                     std::to_string(line) + ": " + c.why});
  }
}

TEST_F(FileCommandsTest, FailedImportLeavesTheLevelAndTheFileState) {
  const std::string path = dir / "f/lev.mox";
  fs::create_directories(dir / "f");
  StartNew();
  files.saveAnswers = {path};
  ASSERT_TRUE(main->SaveLevel());
  StartUndo("Edit");
  main->LevelChanged();
  boxes.answers = {IDNO};
  files.openAnswers = {dir / "f/missing.3do"};
  main->Import1Click();
  EXPECT_EQ(boxes.errors.size(), 1u);
  EXPECT_EQ(Level->Things.Count(), 1);
  EXPECT_EQ(Level->sectors.Count(), 1);
  EXPECT_EQ(main->LevelFile, path);
  EXPECT_FALSE(main->NeedSaveAs);
  EXPECT_EQ(GetUndoName(), "Edit");

  // A Dark Forces level whose options are cancelled, and files that cannot be opened, change
  // nothing either.
  for (const char* name : {"f/level.lev", "f/missing.lev", "f/missing.asc"}) {
    SCOPED_TRACE(name);
    boxes.answers = {IDNO};
    files.openAnswers = {dir / name};
    if (std::string(name) == "f/missing.lev") files.dfAnswers = {{1, 40.0}};
    main->Import1Click();
    EXPECT_EQ(Level->sectors.Count(), 1);
    EXPECT_EQ(main->LevelFile, path);
    EXPECT_FALSE(main->NeedSaveAs);
    EXPECT_EQ(GetUndoName(), "Edit");
  }
  EXPECT_EQ(files.dfAsks, 2);
  EXPECT_EQ(boxes.errors.size(), 3u);
}

// A LEV square room 8 units across with its O file: a player and a thing outside the room.
void WriteDarkForcesLevel(const std::string& lev) {
  WriteBytes(
      lev, "LEV 2.1\r\nTEXTURES 1\r\n TEXTURE: ROCK.BM\r\nNUMSECTORS 1\r\nSECTOR 0\r\n"
           " AMBIENT 31\r\n FLOOR ALTITUDE 0.00\r\n CEILING ALTITUDE -16.00\r\n LAYER 2\r\n"
           " VERTICES 4\r\n  X: 0 Z: 0\r\n  X: 0 Z: 16\r\n  X: 16 Z: 16\r\n  X: 16 Z: 0\r\n"
           " WALLS 4\r\n"
           "  WALL LEFT: 0 RIGHT: 1 MID: 0 0 0 TOP: 0 0 0 BOT: 0 0 0 SIGN: -1 0 0 ADJOIN: -1\r\n"
           "  WALL LEFT: 1 RIGHT: 2 MID: 0 0 0 TOP: 0 0 0 BOT: 0 0 0 SIGN: -1 0 0 ADJOIN: -1\r\n"
           "  WALL LEFT: 2 RIGHT: 3 MID: 0 0 0 TOP: 0 0 0 BOT: 0 0 0 SIGN: -1 0 0 ADJOIN: -1\r\n"
           "  WALL LEFT: 3 RIGHT: 0 MID: 0 0 0 TOP: 0 0 0 BOT: 0 0 0 SIGN: -1 0 0 ADJOIN: -1\r\n");
  WriteBytes(ChangeFileExt(lev, ".o"),
             "OBJECTS 2\r\n"
             "CLASS: SPIRIT DATA: 0 X: 8 Y: -2 Z: 8 PCH: 0 YAW: 0 ROL: 0 DIFF: 1\r\n"
             "CLASS: SPRITE DATA: 0 X: 80 Y: 0 Z: 80 PCH: 0 YAW: 0 ROL: 0 DIFF: 1\r\n");
}

TEST_F(FileCommandsTest, ImportOfADarkForcesLevelAsksItsOptions) {
  StartNew();
  main->LevelChanged();
  const std::string lev = dir / "df/ROOM.LEV";
  WriteDarkForcesLevel(lev);
  boxes.answers = {IDNO};
  files.containers = true;
  files.openAnswers = {lev};
  files.dfAnswers = {{1, 8.0}};
  main->MenuItem("miImport")->Click();
  EXPECT_EQ(files.openFilters.back(),
            "DF files(*.LEV;*.GOB)|*.LEV;*.GOB|3D Studio ASC|*.asc|JK 3DOs|*.3do;*.gob");
  EXPECT_EQ(files.dfAsks, 1);
  ASSERT_EQ(Level->sectors.Count(), 1);
  EXPECT_EQ(Level->sectors[0]->surfaces[2]->Material, "ROCK.mat");
  EXPECT_DOUBLE_EQ(Level->PPU, 64.0);
  EXPECT_EQ(main->LevelFile, "Untitled.mox");
  EXPECT_TRUE(main->NeedSaveAs);
  EXPECT_TRUE(main->NeverSaved);
  EXPECT_FALSE(main->Changed);
  EXPECT_EQ(GetUndoName(), "");
  // The things find their sector and its layer, or none.
  ASSERT_EQ(Level->Things.Count(), 2);
  EXPECT_EQ(Level->Things[0]->Sec, Level->sectors[0]);
  EXPECT_EQ(Level->GetLayerName(Level->Things[0]->layer), "Things2");
  EXPECT_EQ(Level->Things[1]->Sec, nullptr);
  EXPECT_EQ(Level->GetLayerName(Level->Things[1]->layer), "Orphan things");
  // The Messages window is emptied before the import, so its report of the missing mapping list
  // stays.
  ASSERT_EQ(files.clearedAt.size(), 1u);
  const std::vector<std::string>& lines = RecordedMessages().lines;
  const auto missingList = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.rfind("Warning: Can't open file ", 0) == 0;
  });
  ASSERT_NE(missingList, lines.end());
  EXPECT_GE(static_cast<size_t>(missingList - lines.begin()), files.clearedAt[0]);
}

TEST_F(FileCommandsTest, ImportOfAnAscSceneNeedsNoOptions) {
  StartNew();
  const std::string asc = dir / "a/scene.ASC";
  WriteBytes(asc, "Tri-mesh, Vertices: 3 Faces: 1\r\nVertex list:\r\n"
                  "Vertex 0: X:0 Y:0 Z:1\r\nVertex 1: X:1 Y:0 Z:1\r\nVertex 2: X:0 Y:1 Z:1\r\n"
                  "Face list:\r\nFace 0: A:0 B:1 C:2\r\n");
  files.openAnswers = {asc};
  main->Import1Click();
  EXPECT_EQ(files.dfAsks, 0);
  ASSERT_EQ(Level->sectors.Count(), 1);
  EXPECT_EQ(Level->sectors[0]->surfaces.Count(), 1);
  ASSERT_EQ(Level->Things.Count(), 1);
  EXPECT_EQ(Level->GetLayerName(Level->Things[0]->layer), "Orphan things");
  // The sector keeps a layer of its own.
  EXPECT_EQ(Level->GetLayerName(Level->sectors[0]->Layer), "Layer0");
  EXPECT_EQ(main->LevelFile, "Untitled.mox");
  EXPECT_TRUE(main->NeverSaved);
}

TEST_F(FileCommandsTest, ProjectTypePanelTogglesTheGameAndTheTemplates) {
  StartNew();
  EXPECT_EQ(view.hints[TMainPanel::PNProjType],
            "Current project is JK project (double-click to change)");
  main->PNProjTypeDblClick();
  EXPECT_EQ(IsMOTS, 1);
  EXPECT_EQ(view.PanelText(TMainPanel::PNProjType), "MOTS");
  EXPECT_EQ(view.hints[TMainPanel::PNProjType],
            "Current project is MOTS project (double-click to change)");
  EXPECT_EQ(TemplateLib->GetItem(0)->Name, "motstpl");

  // A project folder's own template file comes first.
  const std::string path = dir / "t/lev.mox";
  WriteBytes(dir / "t/mots.tpl", "projtpl none\n");
  files.saveAnswers = {path};
  ASSERT_TRUE(main->SaveLevel());
  main->MenuItem("miReloadTemplates")->Click();
  EXPECT_EQ(TemplateLib->GetItem(0)->Name, "projtpl");
}

// File > Save over an opened project whose rename fails at any of its steps, as the system's
// refusal of the n-th rename (EXDEV, EACCES, EPERM) would make it, on a file system with hard
// links and on one without (the backup is then a copy): the project file and its older backup
// are both as they were, the level stays unsaved, and the user is told or asked, and nothing
// else. Where the backup cannot take its name, Yes keeps the new file without a backup.
TEST_F(FileCommandsTest, ASaveWhoseRenameFailsLeavesTheProjectAndItsOlderBackup) {
  StartGameShaped();
  const std::string path = dir / "p/lev.mox";
  const std::string backup = dir / "p/lev.~mo";
  fs::create_directories(dir / "p");
  files.saveAnswers = {path};
  ASSERT_TRUE(main->SaveLevel());
  const std::string saved = ReadBytes(path);
  const std::string older = "the older backup\r\n";
  const struct {
    int n;
    int err;
    int answer;  // the answer to the question whether to save without a backup; 0: none asked
    bool copies; // no hard link can be made: the backup is a copy of the file
  } cases[] = {
      {1, EXDEV, 0, false},    {1, EACCES, 0, false},    {1, EPERM, 0, false},
      {2, EXDEV, IDNO, false}, {2, EACCES, IDNO, false}, {2, EXDEV, IDNO, true},
      {1, EPERM, 0, true},     {2, EPERM, IDNO, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.n) + ": " + ErrnoText(c.err) + (c.copies ? ", copies" : ""));
    WriteBytes(backup, older);
    Level->sectors[0]->Ambient += 0.25;
    main->LevelChanged();
    boxes.errors.clear();
    boxes.texts.clear();
    if (c.answer) boxes.answers = {c.answer};
    {
      const moxtest::TStepHook hook(
          [fail = moxtest::FailNthRename(c.n, c.err, std::make_shared<int>(0)),
           copies = c.copies](TReplacingStep step, const std::string& from, const std::string& to) {
            return copies && step == TReplacingStep::Link ? EXDEV : fail(step, from, to);
          });
      main->MenuItem("miSave")->Click();
    }
    EXPECT_EQ(ReadBytes(path), saved);
    EXPECT_EQ(ReadBytes(backup), older);
    EXPECT_TRUE(main->Changed);
    if (c.answer) {
      ASSERT_EQ(boxes.texts.size(), 1u);
      EXPECT_EQ(boxes.texts[0].rfind("Cannot make the backup copy " + backup + ": " +
                                         ErrnoText(c.err) + ". Save ",
                                     0),
                0u)
          << boxes.texts[0];
      EXPECT_TRUE(boxes.errors.empty());
    } else {
      EXPECT_EQ(boxes.texts, std::vector<std::string>{});
      ASSERT_EQ(boxes.errors.size(), 1u);
      EXPECT_EQ(boxes.errors[0],
                "The project was not saved: Cannot replace file " + path + ": " + ErrnoText(c.err));
    }
    for (const auto& e : fs::directory_iterator(dir / "p"))
      EXPECT_FALSE(IsReplacingTempName(e.path().string())) << e.path();
  }
  // Yes: the new file stays without a backup, and the older backup as it was.
  boxes.texts.clear();
  boxes.answers = {IDYES};
  {
    moxtest::TStepHook hook(moxtest::FailNthRename(2, EXDEV, std::make_shared<int>(0)));
    main->MenuItem("miSave")->Click();
  }
  EXPECT_EQ(boxes.texts.size(), 1u);
  EXPECT_NE(ReadBytes(path), saved);
  EXPECT_EQ(ReadBytes(backup), older);
  EXPECT_FALSE(main->Changed);
  // Without a failure the file it replaced is the backup, and nothing is asked.
  const std::string second = ReadBytes(path);
  Level->sectors[0]->Ambient += 0.25;
  main->LevelChanged();
  main->MenuItem("miSave")->Click();
  EXPECT_EQ(ReadBytes(backup), second);
  EXPECT_EQ(boxes.texts.size(), 1u);
}

// A save that is refused (a FIFO or a socket where the project file would go, a file the user
// may not write) says why and leaves no trace: no project file, no episode file, the target as
// it was; the level keeps its state.
TEST_F(FileCommandsTest, ARefusedSaveSaysWhyAndLeavesNoTrace) {
  StartGameShaped();
  main->LevelChanged();
  fs::create_directories(dir / "r");
  const std::string fifo = dir / "r/fifo.mox";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const std::string locked = dir / "r/locked.mox";
  WriteBytes(locked, "the user's project\r\n");
  files.saveAnswers = {fifo};
  main->MenuItem("miSaveAs")->Click();
  files.saveAnswers = {locked};
  {
    moxtest::TStepHook hook([](TReplacingStep step, const std::string&, const std::string&) {
      return step == TReplacingStep::Check ? EACCES : 0;
    });
    main->MenuItem("miSaveAs")->Click();
  }
  EXPECT_EQ(boxes.errors, (std::vector<std::string>{
                              "The project was not saved: " + fifo + " is not a regular file",
                              "The project was not saved: Cannot replace file " + locked +
                                  ": Permission denied"}));
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(ReadBytes(locked), "the user's project\r\n");
  EXPECT_FALSE(fs::exists(dir / "r/episode.jk"));
  int entries = 0;
  for (const auto& e : fs::directory_iterator(dir / "r"))
    entries += e.path().filename() == "fifo.mox" || e.path().filename() == "locked.mox" ? 0 : 1;
  EXPECT_EQ(entries, 0);
  EXPECT_TRUE(main->Changed);
  EXPECT_TRUE(main->NeedSaveAs);
  EXPECT_EQ(main->LevelFile, "Untitled.mox");
  // Saved, the project file comes first and the episode file follows it.
  files.saveAnswers = {dir / "r/lev.mox"};
  main->MenuItem("miSaveAs")->Click();
  EXPECT_TRUE(fs::exists(dir / "r/lev.mox"));
  EXPECT_EQ(ReadBytes(dir / "r/episode.jk"), DefaultEpisodeText("lev.jkl"));
}

// Two editors on one project: A saves, then B, which opened it before, saves over it. B is asked
// first, whether A's save replaced the file or another program changed it in place; No keeps the
// file and B's level unsaved, Yes replaces it. A plug-in's save, which no one can be asked for,
// is refused with the reason. A file B saved itself is no change.
TEST_F(FileCommandsTest, ASaveOverAFileChangedSinceItWasOpenedAsksFirst) {
  StartGameShaped();
  const std::string path = dir / "two/lev.mox";
  fs::create_directories(dir / "two");
  files.saveAnswers = {path};
  ASSERT_TRUE(main->SaveLevel());
  ASSERT_TRUE(main->OpenLevel(path));
  const std::string opened = ReadBytes(path);
  const struct {
    const char* name;
    bool inPlace; // written into the same file, else replaced by another
  } others[] = {{"replaced by another editor's save", false}, {"changed in place", true}};
  for (const auto& other : others) {
    SCOPED_TRACE(other.name);
    const std::string theirs = opened + "# the other editor's sector 0\r\n";
    if (other.inPlace) {
      WriteBytes(path, theirs);
    } else {
      TReplacingFile f(path);
      f.Write(theirs);
      f.Commit();
    }
    Level->sectors[1]->Ambient += 0.5;
    main->LevelChanged();
    boxes.texts.clear();
    boxes.answers = {IDNO};
    main->MenuItem("miSave")->Click();
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], path + " was changed by another program since this editor opened or "
                                     "last saved it. Replace it with the level as it is here? Its "
                                     "changes are then lost.");
    EXPECT_EQ(ReadBytes(path), theirs);
    EXPECT_TRUE(main->Changed);
    // The plug-in's save over it is refused.
    EXPECT_EQ(
        moxtest::ErrorOf([&] { main->SaveProjectTo(path, false, TMoxMain::TChangedFile::Refuse); }),
        path + " was changed by another program since this editor opened or last saved "
               "it, so it is not replaced");
    EXPECT_EQ(ReadBytes(path), theirs);
    // Yes replaces it; the next save asks nothing.
    boxes.answers = {IDYES};
    main->MenuItem("miSave")->Click();
    EXPECT_EQ(boxes.texts.size(), 2u);
    EXPECT_FALSE(main->Changed);
    EXPECT_NE(ReadBytes(path), theirs);
    EXPECT_EQ(ReadBytes(dir / "two/lev.~mo"), theirs);
    main->LevelChanged();
    main->MenuItem("miSave")->Click();
    EXPECT_EQ(boxes.texts.size(), 2u);
    EXPECT_FALSE(main->Changed);
  }
  // A file that went away loses nothing by the save; a file never opened here asks nothing.
  fs::remove(path);
  main->LevelChanged();
  main->MenuItem("miSave")->Click();
  EXPECT_TRUE(fs::exists(path));
  EXPECT_EQ(boxes.texts.size(), 2u);
}

// A new file takes the permissions the user's umask leaves of 0666: the project file, its episode
// file, the JKL and a backup copy; a file replaced keeps its own.
TEST_F(FileCommandsTest, NewFilesTakeTheUmask) {
  main->InstallExportCommands();
  StartGameShaped();
  fs::create_directories(dir / "u");
  const mode_t before = ::umask(077);
  files.saveAnswers = {dir / "u/lev.mox"};
  const bool saved = main->SaveLevel();
  const bool jkl = main->SaveJKL();
  main->MakeaBackupCopy1Click();
  ::umask(before);
  ASSERT_TRUE(saved);
  ASSERT_TRUE(jkl);
  const auto mode = [](const std::string& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
  };
  for (const char* f : {"u/lev.mox", "u/episode.jk", "u/jkl/lev.jkl", "u/backup/lev00.mox"})
    EXPECT_EQ(mode(dir / f), 0600u) << f;
  ASSERT_EQ(::chmod((dir / "u/lev.mox").c_str(), 0640), 0);
  main->LevelChanged();
  main->MenuItem("miSave")->Click();
  EXPECT_EQ(mode(dir / "u/lev.mox"), 0640u);
}

} // namespace
} // namespace mox
