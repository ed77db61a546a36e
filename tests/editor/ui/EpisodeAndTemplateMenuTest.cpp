// The Episode Editor and the template creator on the real main window, wired as the program block
// wires them: their Tools menu items are usable once they are registered, F8 and the menu item
// open them on the level the user opened, and their Save writes the project's files; the start-up
// COG of the open level is placed in it and listed in the Placed Cogs window.

#include "MainWindowFixture.h"

#include "../../level/CubeSector.h"
#include "../../level/FileFixtures.h"
#include "../../windows/pickers/PickerFixtures.h"
#include "editor/main/MoxMain.h"
#include "editor/ui/MainWindow.h"
#include "editor/ui/MapWidget.h"
#include "level/formats/episode/CogStrings.h"
#include "level/formats/episode/EpisodeFile.h"
#include "level/model/Cog.h"
#include "level/model/Level.h"
#include "level/model/Templates.h"
#include "level/resources/GameMode.h"
#include "level/resources/ResourceSearch.h"
#include "windows/cogs/CogForm.h"
#include "windows/episode/CogGen.h"
#include "windows/episode/EpisodeEdit.h"
#include "windows/templates/TPLCreator.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <array>
#include <filesystem>

namespace mox {
namespace {

class EpisodeAndTemplateMenuTest : public test::TShownMainWindowTest {
protected:
  void SetUp() override {
    file_ = test::WriteLevelFile(dir.Path(), [](TJKLevel& lev) { test::AddCubeSector(lev); });
    test::TShownMainWindowTest::SetUp();
    saved_ = ResContainers;
    ResContainers = {};
    cwd_ = std::filesystem::current_path();
  }
  void TearDown() override {
    window->SetWindow(TMoxWindow::EpisodeEditor, nullptr);
    window->SetWindow(TMoxWindow::TemplateCreator, nullptr);
    test::TShownMainWindowTest::TearDown();
    SetProjectDir("");
    std::filesystem::current_path(cwd_);
    ResContainers = saved_;
  }
  void PressInMap(Qt::Key key) {
    window->activateWindow();
    window->MapArea()->setFocus();
    QCoreApplication::processEvents();
    QTest::keyClick(window->MapArea(), key);
  }

  moxtest::TempDir dir;
  std::string file_;
  std::array<std::string, kResContainerCount> saved_;
  std::filesystem::path cwd_;
};

TEST_F(EpisodeAndTemplateMenuTest, F8OpensTheEpisodeEditorAndItsSaveWritesTheFiles) {
  QAction* item = window->ActionOf("miEpisodeEditor");
  ASSERT_NE(item, nullptr);
  EXPECT_FALSE(item->isEnabled());
  TCogForm cogs(Main(), window.get());
  window->SetWindow(TMoxWindow::PlacedCogs, &cogs);
  TEpisodeEdit episode(Main(), window.get());
  window->SetWindow(TMoxWindow::EpisodeEditor, &episode);
  EXPECT_TRUE(item->isEnabled());
  Main().OpenLevel(file_);
  QCoreApplication::processEvents();
  ASSERT_EQ(ProjectDir, dir.Path() + "/");

  bool shown = false;
  moxtest::WhenShown(episode, [&] {
    shown = true;
    ASSERT_EQ(episode.LVSeqs->topLevelItemCount(), 1);
    EXPECT_EQ(episode.LVSeqs->topLevelItem(0)->text(1), "lev.jkl");
    episode.EBLevName->setText("The Valley");
    episode.BNUpdate->click();
    // The start-up COG of the open level, through the generator.
    moxtest::WhenShown(episode.CogGen(), [&] { episode.CogGen().BNGenerate->click(); });
    episode.BNCreateCog->click();
    episode.BNSave->click();
  });
  PressInMap(Qt::Key_F8);
  EXPECT_TRUE(shown);
  EXPECT_FALSE(episode.isVisible());
  TEpisode written;
  ASSERT_TRUE(LoadEpisode(dir / "episode.jk", written));
  ASSERT_EQ(written.Seqs.size(), 1u);
  EXPECT_EQ(written.Seqs[0], DefaultSequence("lev.jkl"));
  TCOGStrings strings;
  strings.LoadFromFile(dir / "misc/cogstrings.uni");
  EXPECT_EQ(strings.GetString("lev"), "The Valley");
  EXPECT_TRUE(std::filesystem::exists(dir / "lev_start.cog"));
  ASSERT_EQ(Level->Cogs.Count(), 1);
  EXPECT_EQ(Level->Cogs[0]->FileName, "lev_start.cog");
  ASSERT_EQ(cogs.LVCOGs->topLevelItemCount(), 1);
  EXPECT_TRUE(Main().Changed);
  Main().Changed = false;
  window->SetWindow(TMoxWindow::PlacedCogs, nullptr);
}

// Escape in an episode left as it was closes the editor without "Save Episode?"; after an edit
// it asks.
TEST_F(EpisodeAndTemplateMenuTest, ClosingTheEpisodeEditorAsksOnlyAfterAnEdit) {
  TEpisodeEdit episode(Main(), window.get());
  window->SetWindow(TMoxWindow::EpisodeEditor, &episode);
  Main().OpenLevel(file_);
  QCoreApplication::processEvents();
  // A question asked all the same is answered No, which closes the editor.
  RecordedMessages().boxAnswer = IDNO;
  const size_t boxes = RecordedMessages().boxes.size();
  bool shown = false;
  moxtest::WhenShown(episode, [&] {
    shown = true;
    episode.BNUpdate->click();
    QTest::keyClick(&episode, Qt::Key_Escape);
  });
  PressInMap(Qt::Key_F8);
  EXPECT_TRUE(shown);
  EXPECT_FALSE(episode.isVisible());
  EXPECT_EQ(RecordedMessages().boxes.size(), boxes);
  EXPECT_FALSE(std::filesystem::exists(dir / "episode.jk"));

  moxtest::WhenShown(episode, [&] {
    episode.EBEpName->setFocus();
    QTest::keyClicks(episode.EBEpName, "Trip");
    QTest::keyClick(&episode, Qt::Key_Escape);
  });
  PressInMap(Qt::Key_F8);
  EXPECT_FALSE(episode.isVisible());
  ASSERT_EQ(RecordedMessages().boxes.size(), boxes + 1);
  EXPECT_EQ(RecordedMessages().boxes.back(), "Save Episode?");
  EXPECT_FALSE(std::filesystem::exists(dir / "episode.jk"));
  RecordedMessages().boxAnswer = IDOK;
}

TEST_F(EpisodeAndTemplateMenuTest, TheTemplateCreatorAddsATemplateToTheProject) {
  QAction* item = window->ActionOf("miTemplateCreator");
  ASSERT_NE(item, nullptr);
  EXPECT_FALSE(item->isEnabled());
  TTPLCreator creator(window.get());
  window->SetWindow(TMoxWindow::TemplateCreator, &creator);
  EXPECT_TRUE(item->isEnabled());

  // A level never saved has no project folder to write to.
  item->trigger();
  EXPECT_FALSE(creator.isVisible());
  EXPECT_EQ(RecordedMessages().boxes.back(), "Save project first");

  Main().OpenLevel(file_);
  QCoreApplication::processEvents();
  moxtest::WhenShown(creator, [&] {
    creator.EBTPL->setText("mything");
    creator.EBDesc->setText("A thing of mine");
    creator.BNSave->click();
  });
  item->trigger();
  EXPECT_FALSE(creator.isVisible());
  TTemplates back;
  ASSERT_TRUE(back.LoadFromFile(dir / "master.tpl"));
  const int i = back.IndexOfName("mything");
  ASSERT_GE(i, 0);
  EXPECT_EQ(back.GetItem(i)->Desc, "A thing of mine");
  EXPECT_GE(TemplateLib->IndexOfName("mything"), 0);
}

} // namespace
} // namespace mox
