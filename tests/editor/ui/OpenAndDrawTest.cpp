#include "MainWindowFixture.h"

#include "../../level/CubeSector.h"
#include "../../level/FileFixtures.h"
#include "editor/main/MoxMain.h"
#include "editor/ui/MainWindow.h"
#include "editor/ui/MapWidget.h"
#include "level/model/Level.h"
#include "level/model/LevelHooks.h"
#include "level/base/Messages.h"
#include "level/resources/ResourceSearch.h"
#include "level/resources/Settings.h"
#include "level/model/Templates.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>

#include <filesystem>

namespace mox {
namespace {

// A user's first steps: the editor window opens a level file written by the editor and shows its
// sectors in the map.
TEST(OpenAndDraw, OpenedLevelIsDrawnInTheMap) {
  TestApp();
  ResetMessages();
  ResetSettings();
  ResetLevelHooks();
  InitTemplateLib();
  // Opening a level makes its project folder the current one; the test puts it back.
  const auto cwd = std::filesystem::current_path();
  const moxtest::TempDir tmp;
  const std::filesystem::path dir = tmp.Path();
  const std::string file = test::WriteLevelFile(dir, [](TJKLevel& lev) {
    for (int i = 0; i < 3; ++i)
      test::AddBoxSector(lev, i * 2.0, 0, 0, 2, 1.5, 1);
    lev.RenumSecs();
  });

  {
    TMoxMainWindow window;
    window.show();
    QCoreApplication::processEvents();
    window.Main().OpenLevel(file);
    QCoreApplication::processEvents();
    window.resize(700, 500);
    QCoreApplication::processEvents();
    ASSERT_EQ(Level->sectors.Count(), 3);
    ASSERT_TRUE(window.Main().Renderer);

    const QImage shot = window.MapArea()->grab().toImage();
    const QRgb back = shot.pixel(0, 0);
    int drawn = 0;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x)
        if (shot.pixel(x, y) != back) ++drawn;
    shot.save(QString::fromStdString((dir / "opened.png").string()));
    // The grid and three sectors cover far more than a few pixels.
    EXPECT_GT(drawn, 200);
  }
  ResetLevel();
  ResetLevelHooks();
  ResetSettings();
  DoneTemplateLib();
  SetProjectDir("");
  std::filesystem::current_path(cwd);
}

} // namespace
} // namespace mox
