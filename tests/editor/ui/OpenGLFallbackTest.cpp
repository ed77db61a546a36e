// The main window asked for the OpenGL map renderer (WFAPI 1) where no OpenGL context can be
// made (the offscreen platform): the warning, and the software renderer drawing the map.
#include "MainWindowFixture.h"

#include "editor/render/SFTRenderer.h"
#include "editor/ui/MainWindow.h"
#include "editor/ui/MapWidget.h"
#include "level/base/Messages.h"
#include "level/resources/Settings.h"
#include "platform/gl/qt/QtGLSurface.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <algorithm>

namespace mox {
namespace {

class OpenGLFallbackTest : public test::TShownMainWindowTest {};

TEST_F(OpenGLFallbackTest, WithoutAContextTheMapRevertsToSoftwareWithTheWarning) {
  try {
    CreateQtGLSurface(8, 8, {});
    GTEST_SKIP() << "This display offers OpenGL";
  } catch (const std::exception&) {
  }
  ResetMessages();
  WFAPI = 1;
  Main().CreateRenderer();
  ASSERT_NE(dynamic_cast<TSFTRenderer*>(Main().Renderer.get()), nullptr);
  const auto& lines = RecordedMessages().lines;
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "Warning: Couldn't create a requested wireframe renderer. Reverted to "
                      "software"),
            lines.end());
  window->MapArea()->UpdateMap();
  QCoreApplication::processEvents();
  EXPECT_FALSE(window->MapArea()->Frame.Frame().isNull());
}

} // namespace
} // namespace mox
