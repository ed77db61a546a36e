// A colormap the resource search finds nowhere, as the editor runs with no game folder set: the
// real main window with the textured 3D preview (drawing into a recording host, as the offscreen
// platform has no OpenGL) and the resource pickers with their previews.

#include "../editor/ui/QtApp.h"

#include "../LevelGlobals.h"
#include "../level/FileFixtures.h"
#include "../level/ImageFixtures.h"
#include "../platform/rm/RMFakes.h"
#include "../windows/pickers/PickerFixtures.h"
#include "../windows/pickers/PreviewFixtures.h"
#include "core/PreviewFakes.h"
#include "editor/main/MoxMain.h"
#include "editor/ui/MainWindow.h"
#include "level/base/Messages.h"
#include "level/model/Level.h"
#include "level/resources/ResourceSearch.h"
#include "platform/GuiThreadQueue.h"
#include "preview/PreviewWindow.h"
#include "preview/core/D3DRenderer.h"
#include "windows/pickers/PickerDialogs.h"
#include "windows/pickers/ResPicker.h"
#include "windows/pickers/ResPreviewer.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>

#include <algorithm>
#include <filesystem>

namespace mox {
namespace {

// A preview control whose retained-mode hosts record instead of drawing.
class TRecordingRMControl : public test::TFakeControl {
public:
  std::unique_ptr<IRMHost> CreateRMHost(int w, int h) override { return window.CreateRMHost(w, h); }
  test::TRecordingWindow window;
};

class MissingColormapTest : public ::testing::Test {
protected:
  void SetUp() override {
    TestApp();
    test::ResetLevelGlobals();
    InstallGuiThreadQueue();
    mainWindow = std::make_unique<TMoxMainWindow>();
    preview = std::make_unique<TPreviewWindow>(
        Main(), [this](IPreviewControl&) { return std::make_unique<TD3DRenderer>(control); });
    Main().SetPreview(&preview->Preview());
    preview->SetMainWindow(mainWindow.get());
    mainWindow->show();
    dialogs = std::make_unique<TPickerDialogs>(mainWindow.get());
    SetPickers(dialogs.get());
    previewer = std::make_unique<TResPreviewer>(std::make_unique<moxtest::TRecordingPlayer>(sound));
    dialogs->ResPicker().SetPreview(previewer.get());
    // The new level's room has dflt.mat on every surface and dflt.cmp as its colormap; only the
    // material is in the project folder, and there is no game folder.
    SetProjectDir(project.Path() + "/");
    moxtest::WriteBytes(project / "mat/dflt.mat",
                        moxtest::MakeMipMat(8, 8, 1, [](int x, int y) { return x + 8 * y; }));
    Settle();
    // What the start said of the windows this test leaves out.
    ResetMessages();
  }
  void TearDown() override {
    dialogs->ResPicker().SetPreview(nullptr);
    previewer.reset();
    SetPickers(nullptr);
    dialogs.reset();
    Main().SetPreview(nullptr);
    preview.reset();
    Main().Changed = false;
    mainWindow.reset();
    SetProjectDir("");
    RemoveGuiThreadQueue();
    test::ReleaseLevelGlobals();
  }
  TMoxMain& Main() { return mainWindow->Main(); }
  void Settle() {
    for (int i = 0; i < 3; ++i)
      QCoreApplication::processEvents();
  }
  // The preview opened by the main window's menu item, with its picture drawn, and closed again.
  void ShowPreview() {
    mainWindow->ActionOf("miPreview3D")->trigger();
    Settle();
    ASSERT_TRUE(preview->isVisible());
    ASSERT_NE(dynamic_cast<TD3DRenderer*>(preview->Preview().Renderer.get()), nullptr);
    preview->ActionOf("miClose")->trigger();
    Settle();
  }
  // The material picker opened and cancelled, as the item editor's material row opens it.
  void OpenPicker() {
    TResPicker& res = dialogs->ResPicker();
    moxtest::WhenShown(res, [&] { res.reject(); });
    Pickers().PickResource(TResKind::MAT, "dflt.mat");
  }
  static long Said(const std::string& line) {
    const auto& lines = RecordedMessages().lines;
    return std::count(lines.begin(), lines.end(), line);
  }

  moxtest::TempDir project;
  TRecordingRMControl control;
  std::vector<std::string> sound;
  std::unique_ptr<TMoxMainWindow> mainWindow;
  std::unique_ptr<TPreviewWindow> preview;
  std::unique_ptr<TPickerDialogs> dialogs;
  std::unique_ptr<TResPreviewer> previewer;
};

// Each showing of the preview builds its textures anew with the level's colormap, and each picker
// previews with dflt.cmp: the colormap found nowhere is said once in the run, by the window that
// asks first, and the Messages window comes up that once. Put into the project it is taken
// without a word; gone again, it is said once more.
TEST_F(MissingColormapTest, AColormapFoundNowhereIsSaidOnceWhicheverWindowAsks) {
  const std::string missing = "Warning: Can't find file anywhere: dflt.cmp";
  const int bringUps = RecordedMessages().bringUps;
  ShowPreview();
  EXPECT_EQ(Said(missing), 1);
  ShowPreview();
  OpenPicker();
  OpenPicker();
  ShowPreview();
  EXPECT_EQ(Said(missing), 1);
  // Nothing else is missing: no second line names the colormap, and nothing else comes up.
  EXPECT_EQ(RecordedMessages().lines.size(), 1u) << RecordedMessages().lines.back();
  EXPECT_EQ(RecordedMessages().bringUps, bringUps + 1);

  moxtest::WriteBytes(project / "misc/cmp/dflt.cmp", moxtest::MakeCmp([](int i) { return i; }));
  ShowPreview();
  OpenPicker();
  EXPECT_EQ(Said(missing), 1);
  std::filesystem::remove(project / "misc/cmp/dflt.cmp");
  OpenPicker();
  ShowPreview();
  ShowPreview();
  EXPECT_EQ(Said(missing), 2);
  EXPECT_EQ(RecordedMessages().lines.size(), 2u);
}

// A colormap that is there but cannot be read is still named by the preview at each showing.
TEST_F(MissingColormapTest, AColormapThatCannotBeReadIsNamedAtEachShowing) {
  moxtest::WriteBytes(project / "misc/cmp/dflt.cmp",
                      moxtest::MakeCmp([](int i) { return i; }).substr(0, 900));
  ShowPreview();
  ShowPreview();
  EXPECT_EQ(Said("Warning: Cannot load dflt.cmp"), 2);
  EXPECT_EQ(Said("Warning: Can't find file anywhere: dflt.cmp"), 0);
}

} // namespace
} // namespace mox
