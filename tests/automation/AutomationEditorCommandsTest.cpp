// A client drives the running editor over the bus: level files, selections, stepping, the
// camera, keys, undo, menus, the template list, and the dialogs that run modally inside a call.

#include "../windows/pickers/PickerFixtures.h"
#include "AutomationBusFixture.h"

#include "editor/render/Renderer.h"
#include "editor/ui/PanelLabel.h"
#include "editor/undo/Undo.h"
#include "level/model/Templates.h"
#include "level/resources/GameMode.h"
#include "windows/pickers/FlagEdit.h"
#include "windows/pickers/PickerDialogs.h"
#include "windows/pickers/SCFieldPicker.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPushButton>

#include <atomic>
#include <fstream>
#include <thread>

namespace mox::test {
namespace {

namespace fs = std::filesystem;

using V = QVariantList;

class AutomationEditorCommandsTest : public AutomationBusTest {
protected:
  void SetUp() override {
    AutomationBusTest::SetUp();
    // Opening a level makes its folder the current one.
    cwd = fs::current_path();
    ResetTemplateLib();
    ClearUndoBuffer();
    QGuiApplication::clipboard()->clear();
  }
  void TearDown() override {
    QGuiApplication::clipboard()->clear();
    ClearUndoBuffer();
    ResetTemplateLib();
    SetMotsMode(0);
    fs::current_path(cwd);
    AutomationBusTest::TearDown();
  }
  fs::path cwd;
};

// The whole road of a plug-in: open a level, select and step, camera, keys, undo, JKL, templates.
TEST_F(AutomationEditorCommandsTest, AClientDrivesTheEditor) {
  const moxtest::TempDir tmp;
  const fs::path dir = tmp.Path();
  const std::string level = (dir / "rooms.jkl").string();
  Level->SaveToJKL(level);
  Main().New1Click();
  ASSERT_EQ(Level->sectors.Count(), 1);
  const std::string jkl = (dir / "out" / "Written.jkl").string();
  const std::string tplFile = (dir / "plugin.tpl").string();
  std::ofstream(tplFile) << "_walk none type=actor\r\nwalkplayer _walk model3d=ky.3do\r\n";
  fs::create_directories(dir / "out");

  ASSERT_FALSE(Main().CanPasteSectors());
  TBusClient c("plugin");
  QString app;
  double thingX = 0;
  int templates = 0;
  RunClient(c, [&](TBusClient& c) {
    app = c.CreateApp();
    c.Ok(app, "OpenLevel", {QString::fromStdString(level)});
    EXPECT_EQ(c.Get(app, "LevelFile").toString().toStdString(), level);
    const QString lvl = c.Get(app, "Level").toString();
    EXPECT_EQ(c.Get(lvl, "NSectors").toInt(), 2);

    // Select, then step with the Commands menu.
    c.Set(app, "MapMode", 0);
    EXPECT_EQ(c.Ok(app, "SelectSC", {1}), (V{0}));
    EXPECT_LT(c.Ok(app, "SelectSC", {1}).value(0).toInt(), 0);
    EXPECT_EQ(c.Ok(app, "SelectTH", {1}), (V{0}));
    EXPECT_EQ(c.Ok(app, "NMultiSelected", {0}), (V{1}));
    c.Set(app, "CurSC", 0);
    EXPECT_EQ(c.Ok(app, "ExecuteMenu", {"Commands\\Next Object"}), (V{true}));
    EXPECT_EQ(c.Get(app, "CurSC").toInt(), 1);
    EXPECT_EQ(c.Ok(app, "ExecuteMenu", {"Commands\\Nothing"}), (V{false}));
    c.Ok(app, "SetCurSF", {1, 4});
    EXPECT_EQ(c.Ok(app, "GetCurSF"), (V{1, 4}));

    // The map camera and the grid.
    c.Ok(app, "SetCamXYZ", {1.0, -2.0, 3});
    EXPECT_EQ(c.Ok(app, "GetCamXYZ"), (V{1.0, -2.0, 3.0}));
    c.Ok(app, "SetGridAxes", {1.0, 0.0, 0.0, 0.0, 0.0, 1.0});
    EXPECT_EQ(c.Ok(app, "GetGridAxis", {3, 2}), (V{-1.0}));
    c.Ok(app, "SetCamAxes", {1.0, 0.0, 0.0, 0.0, 1.0, 0.0});
    EXPECT_EQ(c.Ok(app, "GetCamAxes").size(), 9);
    EXPECT_EQ(c.Get(app, "CamZ").toDouble(), 3.0);

    // Keys as pressed in the map: Ctrl+C copies the selected sectors.
    c.Ok(app, "SendKey", {1, int('C')});
    EXPECT_EQ(c.Fails(app, "SendKey", {0, 70000}), "MOX.Error");

    // A plug-in's own undo record around a change through a wrapper.
    const QString thing = c.Object(lvl, "GetThing", {0});
    thingX = c.Get(thing, "X").toDouble();
    c.Ok(app, "StartUndo", {"Plug-in move"});
    c.Ok(app, "SaveUndoForThing", {0, 0});
    c.Ok(thing, "SetXYZ", {5.0, 5.0, 5.0});
    c.Ok(thing, "Update");
    EXPECT_EQ(c.Get(thing, "X").toDouble(), 5.0);
    c.Ok(app, "ApplyUndo");
    EXPECT_EQ(c.Get(thing, "X").toDouble(), thingX);

    c.Ok(app, "SaveJKL", {QString::fromStdString(jkl)});
    EXPECT_EQ(c.Fails(app, "SaveJKL", {QString::fromStdString(jkl + ">x.jkl")}), "MOX.Error");

    // The template list, read from a file of the plug-in's.
    const QString tpl = c.Get(app, "Templates").toString();
    EXPECT_EQ(c.Get(app, "Templates").toString(), tpl);
    c.Ok(tpl, "LoadTemplates", {QString::fromStdString(tplFile)});
    templates = c.Ok(tpl, "NTemplates").value(0).toInt();
    EXPECT_EQ(templates, 2);
    EXPECT_EQ(c.Ok(tpl, "GetTemplateParent", {1}), (V{"_walk"}));
    for (int i = 0; i < templates; ++i)
      EXPECT_EQ(c.Ok(tpl, "FindTemplate", c.Ok(tpl, "GetTemplateName", {i})), (V{i}));
    EXPECT_EQ(c.Ok(tpl, "AddTemplate", {"plugdoor", "none", "type=cog size=0.1"}), (V{templates}));
    EXPECT_EQ(c.Ok(tpl, "AddTemplate", {"PLUGDOOR", "none", ""}), (V{-1}));
    EXPECT_EQ(c.Ok(tpl, "NTemplates"), (V{templates + 1}));
    EXPECT_EQ(c.Ok(tpl, "GetTemplateValues", {templates}), (V{" type=cog size=0.1"}));
    c.Ok(tpl, "SetTemplateBBox", {templates, -1.0, -2.0, -3.0, 1.0, 2.0, 3.0});
    EXPECT_EQ(c.Ok(tpl, "GetTemplateBBox", {templates}), (V{-1.0, -2.0, -3.0, 1.0, 2.0, 3.0}));
    EXPECT_EQ(c.Ok(tpl, "GetTemplateBBoxEx", {templates, 5}), (V{2.0}));
    EXPECT_EQ(c.Fails(tpl, "GetTemplateName", {templates + 1}), "MOX.Error");
  });

  // Each effect, in the editor's own state.
  EXPECT_EQ(Main().LevelFile, level);
  EXPECT_EQ(Level->sectors.Count(), 2);
  EXPECT_EQ(Main().SCSel.Count(), 1);
  EXPECT_EQ(Main().SCSel.GetSC(0), 1);
  EXPECT_EQ(Main().THSel.GetTH(0), 1);
  EXPECT_EQ(Main().CurSC, 1);
  EXPECT_EQ(Main().CurSF, 4);
  ASSERT_TRUE(Main().Renderer);
  EXPECT_EQ(Main().Renderer->CamX, 1.0);
  EXPECT_NEAR(Main().Renderer->CamZAxis.z, 1.0, 1e-12);
  EXPECT_NEAR(Main().Renderer->GridNormal.y, -1.0, 1e-12);
  EXPECT_TRUE(Main().CanPasteSectors());
  EXPECT_EQ(Level->Things[0]->X, thingX);
  EXPECT_TRUE(UndoStack.empty());
  ASSERT_TRUE(fs::exists(jkl));
  ASSERT_EQ(TemplateLib->Count(), templates + 1);
  EXPECT_EQ(TemplateLib->GetItem(templates)->Name, "plugdoor");
  EXPECT_EQ(TemplateLib->GetItem(templates)->BBox.z2, 3.0f);
  // What was written reads back as the level.
  Level->LoadFromJKL(jkl);
  EXPECT_EQ(Level->sectors.Count(), 2);
  fs::remove_all(dir);
}

TEST_F(AutomationEditorCommandsTest, NewLevelAsksFirstAndMenuCommandsRun) {
  // Changed, and the user cancels the save question: nothing happens.
  Main().Changed = true;
  RecordedMessages().boxAnswer = IDCANCEL;
  RunClient([&](TBusClient& c) {
    const QString app = c.CreateApp();
    c.Ok(app, "NewLevel", {false});
    EXPECT_EQ(c.Get(c.Get(app, "Level").toString(), "NSectors").toInt(), 2);
    RecordedMessages().boxAnswer = IDNO;
    c.Ok(app, "NewLevel", {false});
    EXPECT_EQ(c.Get(c.Get(app, "Level").toString(), "NSectors").toInt(), 1);
    EXPECT_EQ(c.Get(app, "IsMots").toBool(), true);
    c.Ok(app, "NewLevel", {true});
    EXPECT_EQ(c.Get(app, "IsMots").toBool(), false);
    // Writing IsMots switches the game mode as the project type panel does.
    c.Set(app, "IsMots", true);
    EXPECT_EQ(c.Get(app, "IsMots").toBool(), true);

    EXPECT_EQ(c.Ok(app, "ExecuteMenu", {"view\\view things as\\boxes"}), (V{true}));
    c.Ok(app, "PanMessage", {2, "Plug-in failed"});
    c.Ok(app, "PanMessage", {3, "nothing"});
    EXPECT_EQ(c.Get(app, "Version").toDouble(), 0.85);
    const V undo = c.Ok(app, "GetMOXSetting", {"undoenabled"});
    EXPECT_EQ(qvariant_cast<QDBusVariant>(undo.value(0)).variant(), QVariant(true));
    const V none = c.Ok(app, "GetMOXSetting", {"NoSuchSetting"});
    EXPECT_EQ(qvariant_cast<QDBusVariant>(none.value(0)).variant(), QVariant(0));
    EXPECT_EQ(c.Ok(app, "IsLayerVisible", {-1}), (V{true}));
    EXPECT_EQ(c.Fails(app, "Set", {"MOX.App", "MapMode", QVariant::fromValue(QDBusVariant(9))},
                      nullptr, "org.freedesktop.DBus.Properties"),
              "MOX.Error");
  });
  EXPECT_EQ(IsMOTS, 1);
  EXPECT_EQ(window->PNProjType->text(), "MOTS");
  EXPECT_EQ(Main().ThingView, 1);
  EXPECT_EQ(RecordedMessages().boxes.back(), "Plug-in failed");
  EXPECT_EQ(RecordedMessages().boxCaptions.back(), "Error");
}

// Pickers that run an event loop of their own until the test closes them, as a modal dialog
// does, and note what the editor looked like meanwhile.
class TModalPickers : public IPickers {
public:
  std::function<void()> whileOpen;
  QWidget* activeInside = nullptr;
  TPicked<int32_t> EditFlags(TFlagKind, int32_t flags) override { return {flags, false}; }
  TPicked<int> PickMode(TSurfaceMode, int mode) override { return {mode, false}; }
  TPicked<std::string> PickResource(TResKind kind, const std::string& current) override {
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
      if (whileOpen) whileOpen();
      if (!activeInside) activeInside = QApplication::activeWindow();
      loop.quit();
    });
    loop.exec();
    return {kind == TResKind::MAT ? "picked.mat" : current, true};
  }
  bool PickCOGValue(int&, int&, int) override { return false; }
  void SetCMP(const std::string&) override {}
};

// A picker holds its call until it is closed; calls of other clients wait for it, and the
// foreground goes back to the window that had it.
TEST_F(AutomationEditorCommandsTest, APickerHoldsItsCallAndTheOthersWait) {
  TModalPickers pickers;
  SetPickers(&pickers);
  QWidget other;
  other.show();
  other.activateWindow();
  ServeUntil([&] { return QApplication::activeWindow() == &other; }, 2000);
  const bool canActivate = QApplication::activeWindow() == &other;

  std::atomic<bool> secondDone{false};
  std::atomic<bool> secondDoneWhileOpen{true};
  int sectors = -1;
  std::thread second;
  pickers.whileOpen = [&] {
    if (second.joinable()) return;
    second = std::thread([&] {
      TBusClient c2("second");
      const QString level = c2.Get(c2.CreateApp(), "Level").toString();
      sectors = c2.Get(level, "NSectors").toInt();
      secondDone = true;
    });
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 300)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    secondDoneWhileOpen = secondDone.load();
  };
  RunClient([&](TBusClient& c) {
    const QString app = c.CreateApp();
    EXPECT_EQ(c.Ok(app, "PickMAT", {"floor.mat"}), (V{"picked.mat"}));
    EXPECT_EQ(c.Ok(app, "PickCOG", {"door.cog"}), (V{"door.cog"}));
  });
  EXPECT_TRUE(ServeUntil([&] { return secondDone.load(); }));
  second.join();
  EXPECT_FALSE(secondDoneWhileOpen);
  EXPECT_EQ(sectors, 2);
  if (canActivate) {
    EXPECT_EQ(pickers.activeInside, window.get());
    ServeUntil([&] { return QApplication::activeWindow() == &other; }, 2000);
    EXPECT_EQ(QApplication::activeWindow(), &other);
  }
  SetPickers(nullptr);
  ServeUntilNoClients();
}

// The editor's own dialogs, opened modally over the main window by a client's call.
TEST_F(AutomationEditorCommandsTest, TheEditorsDialogsAnswerTheClient) {
  TPickerDialogs dialogs(window.get());
  SetPickers(&dialogs);
  TFlagEdit& flags = dialogs.FlagEdit();
  TSCFieldPicker& modes = dialogs.FieldPicker();
  bool modalOverMain = false;
  moxtest::WhenShown(flags, [&] {
    modalOverMain = QApplication::activeModalWidget() == &flags;
    moxtest::Click(flags.Bits[4], QPoint(6, flags.Bits[4]->height() / 2));
    moxtest::Click(flags.BNOK);
  });
  RunClient([&](TBusClient& c) {
    const QString app = c.CreateApp();
    EXPECT_EQ(c.Ok(app, "EditSectorFlags", {0x100}), (V{0x110}));
  });
  EXPECT_TRUE(modalOverMain);
  moxtest::WhenShown(modes, [&] { moxtest::KeyClick(&modes, Qt::Key_Escape); });
  RunClient([&](TBusClient& c) {
    // Cancelled: the value given, limited to the picker's range.
    EXPECT_EQ(c.Ok(c.CreateApp(), "PickGeo", {9}), (V{5}));
  });
  SetPickers(nullptr);
  ServeUntilNoClients();
}

} // namespace
} // namespace mox::test
