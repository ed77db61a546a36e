// The pickers as the running editor has them: created once on the main window and opened through
// the call API, as the item editor opens them from its rows.

#include "QtApp.h"

#include "../../windows/pickers/PickerFixtures.h"
#include "../../windows/pickers/PreviewFixtures.h"
#include "editor/main/MoxMain.h"
#include "editor/ui/MainWindow.h"
#include "level/base/Messages.h"
#include "level/resources/ResourceSearch.h"
#include "level/model/LevelHooks.h"
#include "platform/GuiThreadQueue.h"
#include "platform/QtText.h"
#include "windows/pickers/FlagEdit.h"
#include "windows/pickers/PickerDialogs.h"
#include "windows/pickers/ResPicker.h"
#include "windows/pickers/ResPreviewer.h"
#include "windows/pickers/SCFieldPicker.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <algorithm>
#include <filesystem>

namespace mox {
namespace {

class PickersOnMainWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    TestApp();
    world = std::make_unique<moxtest::TPickerWorld>();
    ResetLevelHooks();
    window = std::make_unique<TMoxMainWindow>();
    window->show();
    QApplication::processEvents();
    dialogs = std::make_unique<TPickerDialogs>(window.get());
    SetPickers(dialogs.get());
  }
  void TearDown() override {
    SetPickers(nullptr);
    dialogs.reset();
    window.reset();
    ResetLevelHooks();
    world.reset();
  }

  std::unique_ptr<moxtest::TPickerWorld> world;
  std::unique_ptr<TMoxMainWindow> window;
  std::unique_ptr<TPickerDialogs> dialogs;
};

TEST_F(PickersOnMainWindowTest, TheDialogsOpenModallyOverTheMainWindowAndAnswerTheCaller) {
  TFlagEdit& flags = dialogs->FlagEdit();
  bool overMain = false;
  moxtest::WhenShown(flags, [&] {
    overMain = flags.parentWidget() == window.get() && flags.isModal() &&
               QApplication::activeModalWidget() == &flags;
    moxtest::Click(flags.Bits[4], QPoint(6, flags.Bits[4]->height() / 2));
    moxtest::Click(flags.BNOK);
  });
  const TPicked<int32_t> sector = Pickers().EditFlags(TFlagKind::Sector, 0x100);
  EXPECT_TRUE(overMain);
  EXPECT_TRUE(sector.Accepted);
  EXPECT_EQ(sector.Value, 0x110);

  TSCFieldPicker& modes = dialogs->FieldPicker();
  moxtest::WhenShown(modes, [&] { moxtest::KeyClick(&modes, Qt::Key_Escape); });
  EXPECT_EQ(Pickers().PickMode(TSurfaceMode::Geo, 9).Value, 5);

  // Typing in the resource picker stays in the picker: the main window's keys are not run (its
  // L and T would change the edit mode).
  const int keysTaken = window->KeysTaken();
  const int mode = window->Main().MapMode;
  world->MakeGame();
  world->MakeProject();
  TResPicker& res = dialogs->ResPicker();
  std::string group;
  moxtest::WhenShown(res, [&] {
    group = FromQString(res.TVGroups->currentItem()->text(0));
    res.EBResName->setFocus();
    res.EBResName->clear();
    moxtest::TypeText(res.EBResName, "wall.mat");
    moxtest::KeyClick(res.EBResName, Qt::Key_Return);
  });
  const TPicked<std::string> mat = Pickers().PickResource(TResKind::MAT, "dflt.mat");
  EXPECT_EQ(group, "res2.gob>mat");
  EXPECT_TRUE(mat.Accepted);
  EXPECT_EQ(mat.Value, "wall.mat");
  EXPECT_EQ(window->KeysTaken(), keysTaken);
  EXPECT_EQ(window->Main().MapMode, mode);
}

// With no game folder set, the default colormap of the previews is nowhere: each picker opened
// would report it and bring the Messages window up over the picker. It is said once; a colormap
// put into the project meanwhile is taken without a word, and said missing again, once, when it
// has gone.
TEST_F(PickersOnMainWindowTest, WithNoGameFolderTheMissingDefaultColormapIsSaidOnce) {
  InstallGuiThreadQueue();
  std::vector<std::string> sound;
  TResPreviewer previewer(std::make_unique<moxtest::TRecordingPlayer>(sound));
  TResPicker& res = dialogs->ResPicker();
  res.SetPreview(&previewer);
  const auto said = [] {
    const auto& lines = RecordedMessages().lines;
    return std::count(lines.begin(), lines.end(), "Warning: Can't find file anywhere: dflt.cmp");
  };
  const auto open = [&](TResKind kind) {
    moxtest::WhenShown(res, [&] { res.reject(); });
    Pickers().PickResource(kind, "x");
  };
  const int bringUps = RecordedMessages().bringUps;
  for (TResKind kind : {TResKind::MAT, TResKind::COG, TResKind::MAT})
    open(kind);
  EXPECT_EQ(said(), 1);
  EXPECT_EQ(RecordedMessages().bringUps, bringUps + 1);
  // The new level the editor starts with has no project folder; the test's level has one.
  SetProjectDir(world->tmp.Path() + "/Proj/");
  world->Put("Proj/misc/cmp/dflt.cmp", moxtest::CmpWithEntry5(1, 2, 3));
  open(TResKind::MAT);
  EXPECT_EQ(said(), 1);
  std::filesystem::remove(world->tmp / "Proj/misc/cmp/dflt.cmp");
  open(TResKind::MAT);
  open(TResKind::MAT);
  EXPECT_EQ(said(), 2);
  res.SetPreview(nullptr);
  RemoveGuiThreadQueue();
}

} // namespace
} // namespace mox
