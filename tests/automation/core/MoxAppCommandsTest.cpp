// The application object's editor commands on the main window's logic with a recording view:
// the code mappings (key bits, undo codes, selection kinds and parts, axis numbers), the menu
// paths, the camera and grid maths, the dialogs with the foreground around them, and the file
// members' refusals.

#include "../../editor/RendererFakes.h"
#include "../../level/FileFixtures.h"
#include "AutomationFixture.h"
#include "automation/core/AppWindows.h"
#include "automation/core/ClientValues.h"
#include "automation/core/MenuPath.h"
#include "editor/main/MenuTree.h"
#include "editor/undo/Undo.h"
#include "level/base/Exceptions.h"
#include "level/resources/Settings.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <sys/stat.h>

namespace mox::test {
namespace {

namespace fs = std::filesystem;

class MoxAppCommandsTest : public AutomationTest {
protected:
  void SetUp() override {
    AutomationTest::SetUp();
    ResetSettings();
    ClearUndoBuffer();
    main->Renderer = TRendererPtr(new TRecordingRenderer(&viewer), [](TRenderer* r) { delete r; });
  }
  void TearDown() override {
    ClearUndoBuffer();
    AutomationTest::TearDown();
    ResetSettings();
  }
  TRenderer& R() { return *main->Renderer; }

  TFakeViewer viewer{640, 480};
};

std::string ErrorText(const std::function<void()>& call) {
  try {
    call();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "no error";
}

TEST(MenuPathTest, MatchesCaptionsAsAPluginNamesThem) {
  TMenuItem root;
  const char* const bar[] = {"&File",  "&Edit",    "&View", "Co&mmands",
                             "&Tools", "&Plugins", "&Help", "&Eighth"};
  for (const char* caption : bar)
    root.Add(std::string("bar") + caption, caption);
  TMenuItem& file = *root.Items(0);
  TMenuItem* save = file.Add("miSave", "&Save");
  file.AddSeparator();
  TMenuItem* saveAs = file.Add("miSaveAs", "Save &As...");
  TMenuItem* copy = root.Items(1)->Add("miCopy", "&Copy\tCtrl+C");
  TMenuItem* fish = root.Items(1)->Add("miFish", "Fish && Chips");
  TMenuItem* options = root.Items(4)->Add("miOptions", "&Options");
  TMenuItem* boxes = root.Items(2)->Add("miThingsAs", "&View Things As")->Add("miBoxes", "&Boxes");
  root.Items(7)->Add("miLate", "Late");
  struct Case {
    const char* path;
    TMenuItem* item;
  };
  const Case cases[] = {
      {"File\\Save", save},
      {"fILE\\sAVE", save},
      {"File\\Save As...", saveAs},
      {"Tools\\Options", options},
      {"Edit\\Copy", copy},
      {"Edit\\Copy\tCtrl+C", nullptr},
      // As the menu shows it: "&&" shows one '&'.
      {"Edit\\Fish & Chips", fish},
      {"Edit\\Fish  Chips", nullptr},
      {"Edit\\Fish && Chips", nullptr},
      {"View\\View Things As\\Boxes", boxes},
      {"File", root.Items(0)},
      {"Help", root.Items(6)},
      // Only the first seven items of the bar are looked at.
      {"Eighth", nullptr},
      {"Eighth\\Late", nullptr},
      {"Nothing\\Save", nullptr},
      {"File\\Nothing", nullptr},
      {"File\\Save\\More", nullptr},
      {"File\\-", nullptr},
      {"File\\", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FindMenuPath(root, c.path), c.item) << c.path;
}

TEST_F(MoxAppCommandsTest, SendKeyTranslatesTheShiftBits) {
  // The commands record into their undo records as in the program.
  InstallUndoHook();
  // The top view at scale 1, the grid in z = 0.
  R().SetCamZAxis(0, 0, 1);
  R().SetCamXAxis(1, 0, 0);
  R().Scale = 1;
  R().SetGridNormal(0, 0, 1);
  R().SetGridXAxis(1, 0, 0);
  // What a key did: the camera moved or turned, the current sector raised, the map repainted.
  const auto effect = [this](int bits, int key) {
    const TRenderer& r = R();
    const TVector at{r.CamX, r.CamY, r.CamZ}, axis = r.CamZAxis;
    const double z = Level->sectors[0]->vertices[0]->z;
    const int invalidates = view.invalidates;
    app->SendKey(bits, key);
    std::string e;
    if (r.CamX != at.x || r.CamY != at.y || r.CamZ != at.z) e += " moved";
    if (r.CamZAxis.x != axis.x || r.CamZAxis.y != axis.y || r.CamZAxis.z != axis.z) e += " turned";
    if (Level->sectors[0]->vertices[0]->z != z) e += " raised";
    if (view.invalidates != invalidates) e += " repainted";
    return e;
  };
  // The Up key of each table: without a modifier it moves the camera, with Shift it turns the
  // view, with Ctrl it raises the current sector, with Alt it only repaints, and Ctrl+Shift has
  // no command for it; three modifiers are the plain key, and other bits are not looked at.
  const std::pair<int, const char*> cases[] = {{0, " moved repainted"},
                                               {1, " raised repainted"},
                                               {2, " turned repainted"},
                                               {4, " repainted"},
                                               {3, ""},
                                               {7, " moved repainted"},
                                               {8, " moved repainted"}};
  for (const auto& [bits, expected] : cases)
    EXPECT_EQ(effect(bits, VK_UP), expected) << bits;
  EXPECT_EQ(GetUndoName(), "Translate Sector(s)");
  // The highest code is a key without a command; codes outside 0..65535 are refused.
  EXPECT_EQ(effect(0, 65535), "");
  for (int key : {-1, 65536}) {
    EXPECT_NE(ErrorText([&] { app->SendKey(0, key); }).find("Range check error"),
              std::string::npos);
  }
}

TEST_F(MoxAppCommandsTest, MultiselectionsByKind) {
  // Select: the new index; again: the index with bit 31 set, nothing added; no repaint.
  view.invalidates = 0;
  EXPECT_EQ(app->SelectSC(1), 0);
  EXPECT_EQ(app->SelectSC(0), 1);
  EXPECT_EQ(app->SelectSC(1), static_cast<int>(0x80000000u));
  EXPECT_EQ(app->SelectSF(1, 4), 0);
  EXPECT_EQ(app->SelectSF(1, 4), static_cast<int>(0x80000000u));
  EXPECT_EQ(app->SelectED(0, 2, 3), 0);
  EXPECT_EQ(app->SelectVX(1, 7), 0);
  EXPECT_EQ(app->SelectTH(1), 0);
  EXPECT_EQ(app->SelectLT(1), 0);
  EXPECT_EQ(app->SelectFR(0, -1), -1);
  EXPECT_EQ(app->SelectFR(0, 1), 0);
  EXPECT_EQ(view.invalidates, 0);
  const int counts[] = {2, 1, 1, 1, 1, 1, 1};
  for (int kind = 0; kind < 7; ++kind)
    EXPECT_EQ(app->NMultiSelected(kind), counts[kind]) << kind;
  EXPECT_EQ(app->NMultiSelected(7), 0);
  EXPECT_EQ(app->NMultiSelected(-1), 0);

  EXPECT_EQ(app->GetSelectedSC(1), 0);
  EXPECT_EQ(app->GetSelectedTH(0), 1);
  EXPECT_EQ(app->GetSelectedLT(0), 1);
  int a = 0, b = 0, c = 0;
  app->GetSelectedED(0, a, b, c);
  EXPECT_EQ((std::vector<int>{a, b, c}), (std::vector<int>{0, 2, 3}));
  app->GetSelectedFR(0, a, b);
  EXPECT_EQ((std::vector<int>{a, b}), (std::vector<int>{0, 1}));
  struct Part {
    std::function<int(int)> op;
    int part, value;
  };
  const auto sf = [&](int part) { return app->GetSelectedSFop(0, part); };
  const auto ed = [&](int part) { return app->GetSelectedEDop(0, part); };
  const auto vx = [&](int part) { return app->GetSelectedVXop(0, part); };
  const auto fr = [&](int part) { return app->GetSelectedFRop(0, part); };
  const Part parts[] = {{sf, 1, 1}, {sf, 2, 4}, {sf, 3, 0}, {ed, 3, 3},
                        {ed, 4, 0}, {vx, 2, 7}, {vx, 0, 0}, {fr, 2, 1}};
  for (const Part& p : parts)
    EXPECT_EQ(p.op(p.part), p.value) << p.part;

  EXPECT_EQ(app->FindSelectedSC(0), 1);
  EXPECT_EQ(app->FindSelectedSF(1, 4), 0);
  EXPECT_EQ(app->FindSelectedED(0, 2, 3), 0);
  EXPECT_EQ(app->FindSelectedVX(1, 7), 0);
  EXPECT_EQ(app->FindSelectedTH(0), -1);
  EXPECT_EQ(app->FindSelectedFR(0, 1), 0);
  EXPECT_EQ(app->FindSelectedLT(1), 0);
  // An item no selection code can name is simply not selected.
  EXPECT_EQ(app->FindSelectedSF(-1, 70000), -1);
  EXPECT_EQ(app->FindSelectedFR(0, -1), -1);

  // Removing and clearing repaint; outside the list or the kinds they only repaint.
  app->RemoveFromMultiselection(0, 5);
  EXPECT_EQ(app->NMultiSelected(0), 2);
  app->RemoveFromMultiselection(0, 0);
  EXPECT_EQ(app->GetSelectedSC(0), 0);
  app->ClearMultiselection(1);
  EXPECT_EQ(app->NMultiSelected(1), 0);
  app->ClearMultiselection(9);
  app->RemoveFromMultiselection(-3, 0);
  EXPECT_EQ(view.invalidates, 5);
}

TEST_F(MoxAppCommandsTest, SelectionPositionsAreChecked) {
  const std::pair<std::function<void()>, const char*> cases[] = {
      {[&] { app->SelectSC(2); }, "Sector Index is out of bounds: 2"},
      {[&] { app->SelectSF(0, 6); }, "Surface Index is out of bounds: 6"},
      {[&] { app->SelectED(0, 0, 4); }, "Edge Index is out of bounds: 4"},
      {[&] { app->SelectED(0, 0, -1); }, "Edge Index is out of bounds: -1"},
      {[&] { app->SelectTH(-1); }, "Thing Index is out of bounds: -1"},
      {[&] { app->SelectFR(0, 2); }, "Frame Index is out of bounds: 2"},
      {[&] { app->SelectFR(0, -2); }, "Frame Index is out of bounds: -2"},
      {[&] { app->SelectLT(2); }, "Light Index is out of bounds: 2"},
      {[&] { app->GetSelectedSC(0); }, "List index out of bounds (0)"},
      {[&] { app->GetSelectedSFop(3, 1); }, "List index out of bounds (3)"},
  };
  for (const auto& [call, message] : cases)
    EXPECT_EQ(ErrorText(call), message);
  for (int kind = 0; kind < 7; ++kind)
    EXPECT_EQ(app->NMultiSelected(kind), 0);
}

TEST_F(MoxAppCommandsTest, UndoCodesRecordWhatTheySay) {
  app->StartUndo("plug-in edit");
  // The record opens with its first change: codes that record nothing leave none.
  app->SaveUndoForSector(0, 0, 0);
  app->SaveUndoForSector(0, 7, 3);
  app->SaveUndoForThing(0, 3);
  EXPECT_TRUE(UndoStack.empty());
  EXPECT_EQ(CurUndoRec, nullptr);
  app->SaveUndoForSector(0, 0, 3);
  ASSERT_NE(CurUndoRec, nullptr);
  EXPECT_EQ(CurUndoRec->name, "plug-in edit");
  app->SaveUndoForSector(1, 1, 2);
  ASSERT_EQ(CurUndoRec->scvchanges.Count(), 1);
  EXPECT_EQ(CurUndoRec->scvchanges.GetObj(0)->kind, ucChanged);
  ASSERT_EQ(CurUndoRec->scgchanges.Count(), 2);
  EXPECT_EQ(CurUndoRec->scgchanges.GetObj(1)->kind, ucCreated);
  app->SaveUndoForThing(0, 2);
  app->SaveUndoForThing(1, 1);
  app->SaveUndoForThing(1, 3);
  app->SaveUndoForLight(0, 0);
  app->SaveUndoForLight(1, -1);
  ASSERT_EQ(CurUndoRec->thchanges.Count(), 2);
  EXPECT_EQ(CurUndoRec->thchanges.GetObj(0)->kind, ucChanged);
  EXPECT_EQ(CurUndoRec->thchanges.GetObj(1)->kind, ucCreated);
  EXPECT_EQ(CurUndoRec->ltchanges.Count(), 1);
  EXPECT_EQ(ErrorText([&] { app->SaveUndoForThing(2, 0); }), "Thing Index is out of bounds: 2");

  // Undo puts the recorded values back and drops the record.
  TJKSector& s0 = *Level->sectors[0];
  const double ambient = s0.Ambient;
  s0.Ambient = ambient + 1;
  Level->Things[0]->X = 9;
  app->ApplyUndo();
  EXPECT_EQ(Level->sectors[0]->Ambient, ambient);
  EXPECT_EQ(Level->Things[0]->X, 0.5);
  EXPECT_EQ(CurUndoRec, nullptr);
  app->StartUndo("another");
  app->ClearUndoBuffer();
  EXPECT_TRUE(UndoStack.empty());
}

TEST_F(MoxAppCommandsTest, GridAndCameraAxes) {
  app->SetGridAxes(1, 0, 0, 0, 1, 0);
  TVector x, y, n;
  app->GetGridAxes(x, y, n);
  EXPECT_EQ((std::vector<double>{n.x, n.y, n.z}), (std::vector<double>{0, 0, 1}));
  EXPECT_EQ((std::vector<double>{x.x, x.y, x.z}), (std::vector<double>{1, 0, 0}));
  // The normal and the X axis from two vectors, the Y axis derived.
  app->SetGridAxes(0, 2, 0, 0, 0, 3);
  EXPECT_DOUBLE_EQ(app->GetGridAxis(3, 1), 1.0);
  EXPECT_DOUBLE_EQ(app->GetGridAxis(1, 2), 1.0);
  EXPECT_DOUBLE_EQ(app->GetGridAxis(2, 3), 1.0);
  // Parallel vectors, or none, change nothing.
  view.invalidates = 0;
  app->SetGridAxes(1, 0, 0, 2, 0, 0);
  app->SetGridAxes(0, 0, 0, 0, 1, 0);
  EXPECT_DOUBLE_EQ(R().GridNormal.x, 1.0);
  EXPECT_EQ(view.invalidates, 0);
  for (const auto& [axis, comp] : {std::pair{0, 1}, {4, 1}, {1, 0}, {1, 4}, {-1, -1}})
    EXPECT_EQ(app->GetGridAxis(axis, comp), 0.0);

  // The camera looking along -y with x to the left: the view angles follow.
  app->SetCamAxes(-1, 0, 0, 0, 0, 1);
  TVector cx, cy, cz;
  app->GetCamAxes(cx, cy, cz);
  EXPECT_NEAR(cz.y, 1.0, 1e-12);
  EXPECT_NEAR(cx.x, -1.0, 1e-12);
  EXPECT_NEAR(app->GetCamAxis(2, 3), cy.z, 1e-12);
  TVector vx{1, 0, 0}, vz{0, 0, 1};
  for (TVector* v : {&vx, &vz}) {
    RotateVectorPYR(*v, main->ViewPitch, 0, 0);
    RotateVectorPYR(*v, 0, main->ViewYaw, 0);
    RotateVectorPYR(*v, 0, 0, main->ViewRoll);
  }
  EXPECT_NEAR(vz.y, 1.0, 1e-9);
  EXPECT_NEAR(vx.x, -1.0, 1e-9);
  EXPECT_EQ(view.invalidates, 1);
  app->SetCamAxes(0, 1, 0, 0, -3, 0);
  EXPECT_NEAR(R().CamZAxis.y, 1.0, 1e-12);

  // The translation is stored as given.
  app->SetCamXYZ(1, -2, 3);
  double a = 0, b = 0, c = 0;
  app->GetCamXYZ(a, b, c);
  EXPECT_EQ((std::vector<double>{a, b, c}), (std::vector<double>{1, -2, 3}));
  EXPECT_EQ(app->Get_CamY(), -2);
  app->SetGridXYZ(4, 5, 6);
  EXPECT_EQ(app->Get_GridZ(), 6);
  EXPECT_EQ(view.invalidates, 3);
  // A number that is not finite would spoil the view: refused, nothing changes.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(ErrorText([&] { app->SetCamXYZ(nan, 0, 0); }), "Not a finite number");
  EXPECT_EQ(ErrorText([&] { app->SetGridAxes(1, 0, 0, 0, inf, 0); }), "Not a finite number");
  EXPECT_EQ(ErrorText([&] { app->SetCamAxes(1, 0, 0, 0, nan, 0); }), "Not a finite number");
  EXPECT_EQ(app->Get_CamX(), 1);
  main->Renderer.reset();
  EXPECT_EQ(ErrorText([&] { app->Get_CamX(); }), "The map view has no renderer");
}

// A preview that keeps its camera while it has a live back-end.
class TCameraPreview : public TFakePreview {
public:
  bool live = true;
  double cam[5] = {1, 2, 3, 40, 50};
  void SetCamera(double x, double y, double z, double pch, double yaw) override {
    if (!live) return;
    const double v[5] = {x, y, z, pch, yaw};
    std::copy(v, v + 5, cam);
  }
  void GetCamera(double& x, double& y, double& z, double& pch, double& yaw) override {
    x = y = z = pch = yaw = 0;
    if (live) x = cam[0], y = cam[1], z = cam[2], pch = cam[3], yaw = cam[4];
  }
  bool IsActive() override { return live; }
};

TEST_F(MoxAppCommandsTest, PreviewCamera) {
  TCameraPreview cam;
  main->SetPreview(&cam);
  EXPECT_TRUE(app->Get_IsPreviewActive());
  app->SetPreviewCamXYZ(7, 8, 9);
  EXPECT_EQ(std::vector<double>(cam.cam, cam.cam + 5), (std::vector<double>{7, 8, 9, 40, 50}));
  app->SetPreviewCamPY(-10, 20);
  double x = 0, y = 0, z = 0, p = 0, w = 0;
  app->GetPreviewCamXYZ(x, y, z);
  app->GetPreviewCamPY(p, w);
  EXPECT_EQ((std::vector<double>{x, y, z, p, w}), (std::vector<double>{7, 8, 9, -10, 20}));
  const double params[] = {0, 7, 8, 9, -10, 20, 0};
  for (int n = 0; n <= 6; ++n)
    EXPECT_EQ(app->GetPreviewCamParam(n), params[n]) << n;
  // Without a live back-end every value reads 0.
  cam.live = false;
  EXPECT_FALSE(app->Get_IsPreviewActive());
  for (int n = 1; n <= 5; ++n)
    EXPECT_EQ(app->GetPreviewCamParam(n), 0.0);
  main->SetPreview(nullptr);
  EXPECT_FALSE(app->Get_IsPreviewActive());
  app->SetPreviewCamXYZ(1, 1, 1);
  EXPECT_EQ(app->GetPreviewCamParam(1), 0.0);
  main->SetPreview(&preview);
}

// Pickers that record each call and answer from a script; the foreground is logged.
class TScriptedWindows : public IAppWindows, public IPickers {
public:
  std::vector<std::string> log;
  bool accept = true;
  IPickers& Pickers() override { return *this; }
  std::unique_ptr<IForegroundWindow> SaveForeground() override {
    log.push_back("save foreground");
    struct TSaved : IForegroundWindow {
      std::vector<std::string>* log;
      void Restore() override { log->push_back("restore foreground"); }
    };
    auto saved = std::make_unique<TSaved>();
    saved->log = &log;
    return saved;
  }
  TPicked<int32_t> EditFlags(TFlagKind kind, int32_t flags) override {
    log.push_back("flags " + std::to_string(static_cast<int>(kind)) + " " + std::to_string(flags));
    return {accept ? flags | 0x100 : flags, accept};
  }
  TPicked<int> PickMode(TSurfaceMode kind, int mode) override {
    log.push_back("mode " + std::to_string(static_cast<int>(kind)) + " " + std::to_string(mode));
    return {accept ? 2 : mode, accept};
  }
  TPicked<std::string> PickResource(TResKind kind, const std::string& current) override {
    log.push_back("res " + std::to_string(static_cast<int>(kind)) + " " + current);
    if (kind == TResKind::SND) throw EMoxError("no sounds");
    return {accept ? "picked.mat" : current, accept};
  }
  bool PickCOGValue(int&, int&, int) override { return false; }
  void SetCMP(const std::string&) override {}
};

TEST_F(MoxAppCommandsTest, DialogsRunWithTheMainWindowInFront) {
  EXPECT_EQ(ErrorText([&] { app->PickResource(TResKind::MAT, "a.mat"); }),
            "The editor's dialogs are not available");
  TScriptedWindows windows;
  SetAppWindows(&windows);
  EXPECT_EQ(app->PickResource(TResKind::MAT, "a.mat"), "picked.mat");
  EXPECT_EQ(app->EditFlags(TFlagKind::Adjoin, 1), 0x101);
  EXPECT_EQ(app->PickMode(TSurfaceMode::Tex, 0), 2);
  windows.accept = false;
  EXPECT_EQ(app->PickResource(TResKind::COG, "door.cog"), "door.cog");
  // A dialog that fails still gives the foreground back.
  EXPECT_EQ(ErrorText([&] { app->PickResource(TResKind::SND, "x.snd"); }), "no sounds");
  SetAppWindows(nullptr);
  const std::vector<std::string> expected{
      "save foreground",
      "res " + std::to_string(static_cast<int>(TResKind::MAT)) + " a.mat",
      "restore foreground",
      "save foreground",
      "flags " + std::to_string(static_cast<int>(TFlagKind::Adjoin)) + " 1",
      "restore foreground",
      "save foreground",
      "mode " + std::to_string(static_cast<int>(TSurfaceMode::Tex)) + " 0",
      "restore foreground",
      "save foreground",
      "res " + std::to_string(static_cast<int>(TResKind::COG)) + " door.cog",
      "restore foreground",
      "save foreground",
      "res " + std::to_string(static_cast<int>(TResKind::SND)) + " x.snd",
      "restore foreground"};
  EXPECT_EQ(windows.log, expected);
}

TEST_F(MoxAppCommandsTest, FileMembersRefuseWhatTheyCannotDo) {
  const moxtest::TempDir tmp;
  const fs::path dir = tmp.Path();
  const std::string before = DumpLevel(*Level);
  // Opening a level makes its folder the current one.
  const fs::path cwd = fs::current_path();
  const std::pair<std::function<void()>, std::string> cases[] = {
      {[&] { app->OpenLevel((dir / "a.txt").string()); },
       "Can't open " + (dir / "a.txt").string() + ": only .jkl and .mox files are levels"},
      {[&] { app->OpenLevel(""); }, "Can't open : only .jkl and .mox files are levels"},
      {[&] { app->SaveJKL((dir / "x.gob>jkl\\a.jkl").string()); },
       "Can't write into a container: " + (dir / "x.gob>jkl\\a.jkl").string()},
      {[&] { app->SaveMOX(""); }, "No file name given"},
      {[&] { app->SaveMOX(dir.string()); }, "Not a file name: " + dir.string()},
      {[&] { app->SaveJKL(dir.string() + "/"); }, "Not a file name: " + dir.string() + "/"},
  };
  for (const auto& [call, message] : cases)
    EXPECT_EQ(ErrorText(call), message);
  // A level that is not there: an error, and the level stays.
  EXPECT_NE(ErrorText([&] { app->OpenLevel((dir / "missing.jkl").string()); }), "no error");
  EXPECT_EQ(DumpLevel(*Level), before);
  EXPECT_TRUE(RecordedMessages().boxes.empty());
  EXPECT_FALSE(fs::exists(dir / "x.gob>jkl\\a.jkl"));

  // Written, then read back as the level's file.
  const std::string mox = (dir / "copy.mox").string();
  app->SaveMOX(mox);
  EXPECT_EQ(app->Get_LevelFile(), mox);
  EXPECT_FALSE(main->Changed);
  const std::string jkl = (dir / "copy.jkl").string();
  app->SaveJKL(jkl);
  EXPECT_TRUE(fs::exists(jkl));
  Level->sectors[0]->Ambient = 9;
  app->OpenLevel(jkl);
  EXPECT_EQ(app->Get_LevelFile(), jkl);
  EXPECT_EQ(Level->sectors.Count(), 2);
  EXPECT_NE(Level->sectors[0]->Ambient, 9);
  // A file read only in part is no success, though the level holds what was read.
  std::string text;
  {
    std::ifstream in(jkl, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  const std::string cut = (dir / "cut.jkl").string();
  std::ofstream(cut, std::ios::binary) << text.substr(0, text.size() / 2);
  EXPECT_EQ(ErrorText([&] { app->OpenLevel(cut); }),
            cut + " was read only in part: the level holds what could be read");
  EXPECT_EQ(main->DamagedFile, cut);
  fs::current_path(cwd);
  fs::remove_all(dir);
}

// A plug-in's path is that path. A "\" in it reaches no file in another folder: the name is
// refused as one the level's files could not keep. A name beside a file whose name differs only
// in letter case (which the game takes for the same file) is refused naming both, as no one can
// be asked. Nothing is written and no box is shown.
TEST_F(MoxAppCommandsTest, SavesRefuseNamesTheFilesCannotKeepOrThatAnotherFileAnswersTo) {
  const moxtest::TempDir tmp;
  const fs::path cwd = fs::current_path();
  const std::string others = "another level's\r\n";
  const std::string why = ": a name with \"\\\" cannot be kept, since the level's files read "
                          "\"\\\" as a folder separator: choose another name";
  for (const char* name : {"back/up.mox", "back/up.jkl", "lev.mox", "lev.jkl"})
    moxtest::WriteBytes(tmp / name, others);
  const auto otherCase = [&](const std::string& other, const std::string& path) {
    return other + " stands where the game looks for " + path +
           ": their names differ only in letter case, and the game takes them for one file, "
           "so " +
           path + " is not written";
  };
  const std::string level = main->LevelFile;
  const struct {
    std::string path;
    bool mox;
    std::string error;
  } cases[] = {
      {tmp / "back\\up.mox", true, tmp / "back\\up.mox" + why},
      {tmp / "back\\up.jkl", false, tmp / "back\\up.jkl" + why},
      {tmp / "LEV.MOX", true, otherCase(tmp / "lev.mox", tmp / "LEV.MOX")},
      {tmp / "Lev.jkl", false, otherCase(tmp / "lev.jkl", tmp / "Lev.jkl")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ErrorText([&] { c.mox ? app->SaveMOX(c.path) : app->SaveJKL(c.path); }), c.error);
    EXPECT_FALSE(fs::exists(c.path));
  }
  for (const char* name : {"back/up.mox", "back/up.jkl", "lev.mox", "lev.jkl"})
    EXPECT_EQ(moxtest::ReadBytes(tmp / name), others) << name;
  EXPECT_EQ(main->LevelFile, level);
  EXPECT_TRUE(RecordedMessages().boxes.empty());
  fs::current_path(cwd);
}

// A plug-in's save over a file that another program changed since the editor opened or saved it
// is refused with the reason, as no one can be asked for it; so is a save onto a FIFO. Neither
// shows a box nor touches the file.
TEST_F(MoxAppCommandsTest, SavesOverAChangedFileOrOntoAFifoAreRefused) {
  const moxtest::TempDir tmp;
  const fs::path cwd = fs::current_path();
  const std::string mox = tmp / "lev.mox";
  const std::string jkl = tmp / "lev.jkl";
  app->SaveMOX(mox);
  app->SaveJKL(jkl);
  const std::pair<std::string, std::function<void()>> saves[] = {{mox, [&] { app->SaveMOX(mox); }},
                                                                 {jkl, [&] { app->SaveJKL(jkl); }}};
  for (const auto& [path, save] : saves) {
    moxtest::WriteBytes(path, "another program's\r\n");
    EXPECT_EQ(ErrorText(save), path + " was changed by another program since this editor opened "
                                      "or last saved it, so it is not replaced");
    EXPECT_EQ(moxtest::ReadBytes(path), "another program's\r\n");
  }
  const std::string fifo = tmp / "pipe.jkl";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  EXPECT_EQ(ErrorText([&] { app->SaveJKL(fifo); }), fifo + " is not a regular file");
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_TRUE(RecordedMessages().boxes.empty());
  fs::current_path(cwd);
}

// Vectors whose axes would not be finite (their cross product or their lengths overflow) are
// refused before the view changes.
TEST_F(MoxAppCommandsTest, AxesThatOverflowAreRefused) {
  app->SetGridAxes(1, 0, 0, 0, 1, 0);
  app->SetCamAxes(1, 0, 0, 0, 1, 0);
  const double pitch = main->ViewPitch, yaw = main->ViewYaw, roll = main->ViewRoll;
  view.invalidates = 0;
  const std::string error = "Not a valid axis: the axes these vectors give would not be finite";
  struct Case {
    const char* what;
    std::function<void()> set;
  };
  const Case cases[] = {
      {"grid, cross product overflows", [&] { app->SetGridAxes(1e300, 0, 0, 0, 1e300, 0); }},
      {"camera, cross product overflows", [&] { app->SetCamAxes(1e300, 0, 0, 0, 1e300, 0); }},
      {"grid, length overflows", [&] { app->SetGridAxes(1e200, 1e200, 0, 0, 1e-200, 1e-200); }},
      {"camera, length overflows", [&] { app->SetCamAxes(1e200, 1e200, 0, 0, 1e-200, 1e-200); }},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ErrorText(c.set), error) << c.what;
  for (const TVector& v :
       {R().GridXAxis, R().GridYAxis, R().GridNormal, R().CamXAxis, R().CamYAxis, R().CamZAxis})
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
  EXPECT_DOUBLE_EQ(R().GridNormal.z, 1.0);
  EXPECT_DOUBLE_EQ(R().CamXAxis.x, 1.0);
  EXPECT_EQ((std::vector<double>{main->ViewPitch, main->ViewYaw, main->ViewRoll}),
            (std::vector<double>{pitch, yaw, roll}));
  EXPECT_EQ(view.invalidates, 0);
  // Large vectors whose axes are finite are taken.
  app->SetGridAxes(1e50, 0, 0, 0, 1e50, 0);
  EXPECT_DOUBLE_EQ(R().GridNormal.z, 1.0);
}

// A file that is no level, or a damaged one, is the client's error at once: the editor shows no
// box (which would hold every client's calls until someone closed it), and the level stays.
TEST_F(MoxAppCommandsTest, OpeningANonLevelAnswersWithoutABox) {
  const moxtest::TempDir dir;
  const std::string before = DumpLevel(*Level);
  const std::string json = "{\"sectors\": [1, 2, 3], \"name\": \"not a level\"}\n";
  std::string binary;
  for (int i = 0; i < 512; ++i)
    binary += static_cast<char>((i * 37) & 0xFF);
  struct Case {
    const char* name;
    std::string bytes;
    std::string error;
  };
  const std::string jklNone = ": no section of a JKL file was found in it: it holds no level";
  const std::string moxNone = ": no section of a project file was found in it: it holds no level";
  const Case cases[] = {
      {"json.jkl", json, "Can't open " + (dir / "json.jkl") + jklNone},
      {"json.mox", json, "Can't open " + (dir / "json.mox") + moxNone},
      {"empty.jkl", "", "Can't open " + (dir / "empty.jkl") + jklNone},
      {"empty.mox", "", "Can't open " + (dir / "empty.mox") + moxNone},
      {"binary.jkl", binary, "Can't open " + (dir / "binary.jkl") + jklNone},
      {"binary.mox", binary, "Can't open " + (dir / "binary.mox") + moxNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    moxtest::WriteBytes(dir / c.name, c.bytes);
    EXPECT_EQ(ErrorText([&] { app->OpenLevel(dir / c.name); }), c.error);
    EXPECT_TRUE(RecordedMessages().boxes.empty());
    EXPECT_EQ(DumpLevel(*Level), before);
  }
  // A damaged project file: read in part, told without a box; its error is in the Messages window.
  // (a thing in a sector that the file does not have).
  moxtest::WriteBytes(dir / "damaged.mox", "MOX 0.85\r\nSEC: THINGS\r\nTHS 1\r\n"
                                           "walkplayer 0 0 0 0 0 0 5 0\r\n\r\nEND\r\n");
  EXPECT_EQ(ErrorText([&] { app->OpenLevel(dir / "damaged.mox"); }),
            (dir / "damaged.mox") + " was read only in part: the level holds what could be read");
  EXPECT_TRUE(RecordedMessages().boxes.empty());
  const std::vector<std::string>& lines = RecordedMessages().lines;
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.rfind("Error: ", 0) == 0; }));
  // The editor's own Open still shows its box.
  main->OpenLevel(dir / "json.jkl");
  EXPECT_EQ(RecordedMessages().boxes.size(), 1u);
}

// A message or an undo record's name is a text the windows show at once: one longer than any line
// of the editor's files is refused, before a window is held up by it.
TEST_F(MoxAppCommandsTest, TextsLongerThanAWindowShowsAreRefused) {
  const std::string longest(MaxClientTextLength, 'm');
  const std::string huge(16 << 20, 'm');
  const std::string error =
      "Not a valid text: \"" + std::string(40, 'm') + "...\" is longer than 4096 characters";
  EXPECT_EQ(ErrorText([&] { app->PanMessage(0, huge); }), error);
  EXPECT_EQ(ErrorText([&] { app->StartUndo(huge); }), error);
  EXPECT_EQ(ErrorText([&] { app->PickResource(TResKind::MAT, huge); }), error);
  EXPECT_TRUE(RecordedMessages().lines.empty());
  EXPECT_TRUE(UndoStack.empty());
  app->PanMessage(0, longest);
  app->StartUndo(longest);
  EXPECT_EQ(RecordedMessages().lines, (std::vector<std::string>{"Info: " + longest}));
}

TEST_F(MoxAppCommandsTest, StateAsProperties) {
  EXPECT_EQ(app->Get_Version(), 0.85);
  app->Set_MapMode(3);
  EXPECT_EQ(app->Get_MapMode(), 3);
  EXPECT_EQ(ErrorText([&] { app->Set_MapMode(7); }), "There is no edit mode 7 (0 to 6)");
  EXPECT_EQ(app->Get_MapMode(), 3);
  // The current-item setters bring values into range.
  app->Set_CurSC(3);
  EXPECT_EQ(app->Get_CurSC(), 0);
  app->SetCurED(1, 4, 2);
  int sc = 0, sf = 0, ed = 0;
  app->GetCurED(sc, sf, ed);
  EXPECT_EQ((std::vector<int>{sc, sf, ed}), (std::vector<int>{1, 4, 2}));
  app->SetCurFR(0, 1);
  EXPECT_EQ(app->Get_CurFR(), 1);
  app->Set_CurLT(-1);
  EXPECT_EQ(app->Get_CurLT(), 1);

  EXPECT_EQ(std::get<int32_t>(app->GetMOXSetting("NoSuchSetting")), 0);
  EXPECT_EQ(std::get<bool>(app->GetMOXSetting("undoenabled")), true);
  EXPECT_EQ(app->Get_MOXDir(), BaseDir);
  EXPECT_TRUE(app->IsLayerVisible(0));
  TFakeLayers layers;
  layers.hidden = {1};
  LevelHooks().Layers = &layers;
  EXPECT_FALSE(app->IsLayerVisible(1));
  LevelHooks().Layers = nullptr;

  app->PanMessage(1, "from a plug-in");
  app->PanMessage(5, "nothing");
  EXPECT_EQ(RecordedMessages().lines, (std::vector<std::string>{"Warning: from a plug-in"}));
  view.invalidates = 0;
  app->UpdateMap();
  EXPECT_EQ(view.invalidates, 1);
}

} // namespace
} // namespace mox::test
