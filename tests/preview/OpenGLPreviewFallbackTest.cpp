// The 3D preview asked for its OpenGL back-end (P3DAPI 1) where no OpenGL context can be made
// (the offscreen platform): the error is logged and the window runs without a back-end, hidden.
#include "../editor/ui/QtApp.h"

#include "../LevelGlobals.h"
#include "editor/main/MoxMain.h"
#include "editor/ui/MainWindow.h"
#include "level/base/Messages.h"
#include "level/resources/Settings.h"
#include "platform/gl/qt/QtGLSurface.h"
#include "preview/PreviewWindow.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>

namespace mox {
namespace {

TEST(OpenGLPreviewFallbackTest, WithoutAContextThePreviewLogsTheErrorAndStaysHidden) {
  TestApp();
  try {
    CreateQtGLSurface(8, 8, {});
    GTEST_SKIP() << "This display offers OpenGL";
  } catch (const std::exception&) {
  }
  test::ResetLevelGlobals();
  auto mainWindow = std::make_unique<TMoxMainWindow>();
  auto preview = std::make_unique<TPreviewWindow>(mainWindow->Main());
  mainWindow->Main().SetPreview(&preview->Preview());
  mainWindow->show();
  QCoreApplication::processEvents();
  P3DAPI = 1;
  ResetMessages();
  mainWindow->ActionOf("miPreview3D")->trigger();
  QCoreApplication::processEvents();
  EXPECT_FALSE(preview->isVisible());
  EXPECT_FALSE(preview->Preview().IsActive());
  EXPECT_EQ(RecordedMessages().boxes,
            std::vector<std::string>{"Couldn't create an OpenGL context"});
  mainWindow->Main().SetPreview(nullptr);
  preview.reset();
  mainWindow.reset();
  test::ReleaseLevelGlobals();
}

} // namespace
} // namespace mox
