// A retail-size level in the real main window: a sector deleted with the Del key and brought
// back with Ctrl+Z leaves the level as it was, numbers included, so the saved files are the
// files saved before the deletion.

#include "MainWindowFixture.h"

#include "../../level/FileFixtures.h"
#include "../../level/JklGeneratedLevel.h"
#include "editor/main/MoxMain.h"
#include "editor/ui/MainWindow.h"
#include "editor/ui/MapWidget.h"
#include "level/model/Level.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include <filesystem>
#include <memory>
#include <string>

namespace mox {
namespace {

class DeleteUndoSaveTest : public test::TShownMainWindowTest {
protected:
  // Opening a level makes its project folder the current one.
  void TearDown() override {
    TShownMainWindowTest::TearDown();
    std::filesystem::current_path(cwd_);
  }

private:
  std::filesystem::path cwd_ = std::filesystem::current_path();
};

TEST_F(DeleteUndoSaveTest, ASectorDeletedAndUndoneSavesTheSameFiles) {
  moxtest::TempDir dir;
  // Rows of 100 rooms joined along x, 500 in all, with their things and lights, and a placed COG
  // whose script is not there: its values are plain numbers, as a new user's are.
  const std::string file = test::WriteLevelFile(dir.Path(), [](TJKLevel& lev) {
    testing::TGeneratedLevelOptions o;
    o.nx = 100;
    o.ny = 5;
    testing::GenerateLevel(lev, o);
  });
  ASSERT_TRUE(Main().OpenLevel(file));
  ASSERT_EQ(Level->sectors.Count(), 500);
  const auto save = [&](const std::string& name) {
    Main().SaveJKLToPath(dir / (name + ".jkl"));
    Level->SaveToMox(dir / (name + ".mox"));
  };
  save("before");

  for (int sector : {250, 0, 499}) {
    SCOPED_TRACE(sector);
    Main().SetMapMode(0);
    Main().CurSC = sector;
    QTest::keyClick(window->MapArea(), Qt::Key_Delete);
    QCoreApplication::processEvents();
    ASSERT_EQ(Level->sectors.Count(), 499);
    QTest::keyClick(window->MapArea(), Qt::Key_Z, Qt::ControlModifier);
    QCoreApplication::processEvents();
    ASSERT_EQ(Level->sectors.Count(), 500);
    save("after");
    EXPECT_TRUE(moxtest::ReadBytes(dir / "after.jkl") == moxtest::ReadBytes(dir / "before.jkl"));
    EXPECT_TRUE(moxtest::ReadBytes(dir / "after.mox") == moxtest::ReadBytes(dir / "before.mox"));
  }
}

} // namespace
} // namespace mox
