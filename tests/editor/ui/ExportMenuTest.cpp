#include "MainWindowFixture.h"

#include "../../level/FileFixtures.h"
#include "../../level/MessageFixtures.h"
#include "../../windows/EventCount.h"

#include "editor/main/MoxMain.h"
#include "editor/ui/MainWindow.h"
#include "editor/ui/PanelLabel.h"
#include "level/base/Messages.h"
#include "level/files/ContainerCache.h"
#include "level/files/GobContainer.h"
#include "level/formats/resources/Model3DO.h"
#include "level/model/Cog.h"
#include "level/model/Level.h"
#include "level/model/LevelHooks.h"
#include "level/resources/GameMode.h"
#include "level/resources/ModelCache.h"
#include "level/resources/ResourceSearch.h"
#include "level/resources/Settings.h"
#include "windows/MessagesWindow.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

namespace mox {
namespace {

namespace fs = std::filesystem;

// The File menu's entries as the menu bar shows them, with their states.
QStringList FileMenuEntries(TMoxMainWindow& window) {
  QStringList entries;
  for (QAction* a : window.ActionOf("miFile")->menu()->actions())
    if (!a->isSeparator()) entries << a->text() + (a->isEnabled() ? "" : " (off)");
  return entries;
}

class ExportMenuTest : public ::testing::Test {
protected:
  void SetUp() override {
    TestApp();
    cwd = fs::current_path();
    ResetMessages();
    ResetSettings();
    ResetLevelHooks();
    ResetGameMode();
    ResetLevel();
    InitModelCache();
    window = std::make_unique<TMoxMainWindow>();
    window->show();
    QCoreApplication::processEvents();
    project = dir.filePath("proj").toStdString() + "/";
    fs::create_directories(project);
    window->Main().SaveProjectTo(project + "lev.mox");
    RecordedMessages().boxAnswer = IDYES;
  }
  void TearDown() override {
    window.reset();
    fs::current_path(cwd);
    SetProjectDir("");
    FreeModelCache();
    FreeContainerCache();
    ResetLevel();
    ResetLevelHooks();
    ResetGameMode();
    ResetSettings();
    ResetMessages();
  }
  QTemporaryDir dir;
  fs::path cwd;
  std::string project;
  std::unique_ptr<TMoxMainWindow> window;
};

TEST_F(ExportMenuTest, TheFileMenuOffersTheCommandsAndSavesTheJkl) {
  const QStringList entries = FileMenuEntries(*window);
  for (const char* e : {"Export Sector(s) as &3DO...", "Save JK&L", "Save JKL &to...",
                        "&Gob Project", "Save JKL And GOB\tF2", "Save JKL a&nd Test"})
    EXPECT_TRUE(entries.contains(e)) << e << " in " << entries.join(", ").toStdString();
  window->ActionOf("miSaveJKL")->trigger();
  EXPECT_TRUE(fs::exists(project + "jkl/lev.jkl"));
}

// Every item of a menu has an accelerator of its own, so that its letter runs it at once: L in
// the open File menu saves the JKL, and J is New JK Project's alone.
TEST_F(ExportMenuTest, EveryMenusItemsHaveAcceleratorsOfTheirOwn) {
  std::function<void(QMenu*)> check = [&](QMenu* menu) {
    std::map<int, std::string> taken;
    for (QAction* a : menu->actions()) {
      if (a->menu()) check(a->menu());
      const QKeySequence key = QKeySequence::mnemonic(a->text());
      if (key.isEmpty()) continue;
      const auto [at, fresh] = taken.emplace(key[0].toCombined(), a->text().toStdString());
      EXPECT_TRUE(fresh) << menu->title().toStdString() << ": " << a->text().toStdString()
                         << " shares its letter with " << at->second;
    }
  };
  for (QAction* a : window->menuBar()->actions())
    if (a->menu()) check(a->menu());
  QMenu* file = window->ActionOf("miFile")->menu();
  for (QAction* a : file->actions()) {
    if (QKeySequence::mnemonic(a->text()) == QKeySequence(Qt::ALT | Qt::Key_J)) {
      EXPECT_EQ(a->text(), "New &JK Project");
    }
  }
  QTimer::singleShot(0, file, [file] { QTest::keyClick(file, Qt::Key_L); });
  // A key the menu does not know leaves it open; it is closed then.
  QTimer::singleShot(2000, file, [file] { file->close(); });
  file->exec(window->mapToGlobal(QPoint(0, 0)));
  QCoreApplication::processEvents();
  EXPECT_TRUE(fs::exists(project + "jkl/lev.jkl"));
}

// Save JKL of a level whose COG scripts no folder holds, the Messages window shown: a Warning for
// every script, each a line of the window in the order of the search (by name), yet one layout
// of the window, one raise of it and one restyling of the status panel (red) for them all.
TEST_F(ExportMenuTest, SaveJklMissingManyScriptsLaysTheMessagesOutOnce) {
  TMsgForm messages;
  SetMessageLines(&messages);
  window->SetWindow(TMoxWindow::Messages, &messages);
  messages.show();
  constexpr int kScripts = 60;
  const auto script = [](int k) { return "noscript" + std::to_string(100 + k) + ".cog"; };
  for (int k = kScripts - 1; k >= 0; --k)
    Level->Cogs.Add(std::make_unique<TCOG>())->FileName = script(k);
  QCoreApplication::processEvents();
  int changes = 0;
  QObject::connect(messages.msgs->document(), &QTextDocument::contentsChange, &messages,
                   [&changes] { ++changes; });
  const moxtest::TEventCount raises(&messages, QEvent::ZOrderChange);
  const moxtest::TEventCount restyles(window->PMsg, QEvent::StyleChange);

  window->ActionOf("miSaveJKL")->trigger();
  QCoreApplication::processEvents();
  ASSERT_TRUE(fs::exists(project + "jkl/lev.jkl"));
  std::vector<std::string> missing;
  for (int i = messages.Log().Count() - 1; i >= 0; --i) // oldest first
    if (messages.Log().Line(i).find("noscript") != std::string::npos)
      missing.push_back(messages.Log().Line(i));
  ASSERT_EQ(missing.size(), static_cast<size_t>(kScripts));
  for (int k = 0; k < kScripts; ++k)
    EXPECT_EQ(missing[static_cast<size_t>(k)], "Warning: Can't find file anywhere: " + script(k));
  EXPECT_EQ(messages.msgs->toPlainText().toStdString(), messages.Log().Text());
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(raises.count, 1);
  // Red at the first warning, black again at the Info line that names the saved file.
  EXPECT_EQ(messages.Log().Line(0), "Info: Saved " + project + "jkl/lev.jkl");
  EXPECT_EQ(window->PMsg->text().toStdString(), "Saved " + project + "jkl/lev.jkl");
  EXPECT_FALSE(window->PMsg->styleSheet().contains("red"));
  // At most one restyling for each change of colour, however many lines keep it (going back to
  // the panel's own style may cost none).
  EXPECT_GE(restyles.count, 1);
  EXPECT_LE(restyles.count, 2);
  const int before = restyles.count;
  for (int kind : {mkWarning, mkWarning, mkWarning, mkInfo, mkInfo}) {
    PanMessage(kind, "again");
    EXPECT_EQ(window->PMsg->styleSheet().contains("red"), kind == mkWarning);
  }
  EXPECT_LE(restyles.count, before + 2);
  window->Main().Changed = false;
  SetMessageLines(nullptr);
}

TEST_F(ExportMenuTest, GobProjectAsksForAnExistingFolderAndPacks) {
  const std::string gob = dir.filePath("out/lev.gob").toStdString();
  fs::create_directories(dir.filePath("out").toStdString());
  GameDir = dir.filePath("out").toStdString() + "/";
  QString title, preset, filter;
  bool warned = false;
  test::WhenModal([&](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    title = dialog->windowTitle();
    filter = dialog->selectedNameFilter();
    preset = dialog->selectedFiles().value(0);
    // A folder that does not exist is refused with a warning; the dialog stays.
    test::WhenModal([&, dialog](QWidget* box) {
      warned = qobject_cast<QMessageBox*>(box) != nullptr;
      box->close();
      QTimer::singleShot(0, [&, dialog] {
        dialog->selectFile(QString::fromStdString(gob));
        static_cast<QDialog*>(dialog)->accept();
      });
    });
    dialog->selectFile(dir.filePath("missing/lev.gob"));
    static_cast<QDialog*>(dialog)->accept();
  });
  window->ActionOf("miGobProject")->trigger();
  EXPECT_EQ(title, "Select a GOB to create");
  EXPECT_TRUE(filter.startsWith("GOB Files")) << filter.toStdString();
  EXPECT_EQ(preset.toStdString(), gob);
  EXPECT_TRUE(warned);
  ASSERT_TRUE(fs::exists(gob));
  TGOB2Directory back(gob);
  EXPECT_EQ(back.Files.Count(), 0); // the project holds only its project file
}

// File > Save JKL on a JKL opened from the project's "jkl" folder keeps a numbered copy of it
// first; File > Gob Project then leaves out a save's leftover temporary file with a Warning.
TEST_F(ExportMenuTest, SaveJklKeepsACopyOfTheOpenedJklAndPackingSkipsLeftovers) {
  const std::string jkl = project + "jkl/lev.jkl";
  window->ActionOf("miSaveJKL")->trigger();
  const std::string original = moxtest::ReadBytes(jkl) + "# mine\r\n";
  moxtest::WriteBytes(jkl, original);
  ASSERT_TRUE(window->Main().OpenLevel(jkl));
  window->ActionOf("miSaveJKL")->trigger();
  EXPECT_EQ(moxtest::ReadBytes(project + "jkl/backup/lev00.jkl"), original);
  EXPECT_EQ(moxtest::ReadBytes(jkl).find("# mine"), std::string::npos);

  moxtest::WriteBytes(project + "jkl/.lev.jkl.~mox-AbCdEf", "");
  const std::string gob = dir.filePath("lev.gob").toStdString();
  test::WhenModal([&](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    dialog->selectFile(QString::fromStdString(gob));
    static_cast<QDialog*>(dialog)->accept();
  });
  ResetMessages();
  window->ActionOf("miGobProject")->trigger();
  TGOB2Directory back(gob);
  EXPECT_EQ(moxtest::Names(back.Files), std::vector<std::string>{"jkl\\lev.jkl"});
  EXPECT_EQ(moxtest::RecordedLines("Warning: "),
            std::vector<std::string>{"Not packed: " + project +
                                     "jkl/.lev.jkl.~mox-AbCdEf (temporary files left by a save "
                                     "that "
                                     "did not finish; they may be deleted)"});
}

TEST_F(ExportMenuTest, SaveJklAndTestStartsTheScript) {
  // The launcher is the shell and the game a script that leaves a mark in the project folder.
  const std::string game = dir.filePath("game").toStdString() + "/";
  fs::create_directories(game);
  std::ofstream(game + "jk.exe") << "echo started > '" << project << "started'\n";
  GameDir = game;
  Launcher = "/bin/sh";
  window->ActionOf("miSaveJKLTest")->trigger();
  EXPECT_TRUE(fs::exists(project + "Test_lev.sh"));
  QElapsedTimer clock;
  clock.start();
  while (!fs::exists(project + "started") && clock.elapsed() < 10000)
    QThread::msleep(20);
  EXPECT_TRUE(fs::exists(project + "started"));
  ASSERT_FALSE(RecordedMessages().boxes.empty());
  EXPECT_EQ(RecordedMessages().boxes.back(), "You're about to test your level. Proceed?");
}

TEST_F(ExportMenuTest, ExportSectorAs3DOWritesTheModel) {
  const std::string path = dir.filePath("box.3do").toStdString();
  test::WhenModal([&](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Save 3DO");
    dialog->selectFile(QString::fromStdString(path));
    static_cast<QDialog*>(dialog)->accept();
  });
  window->ActionOf("miExport3DO")->trigger();
  ASSERT_TRUE(fs::exists(path));
  const auto model = T3DO::CreateFromFile(path, 0);
  ASSERT_EQ(model->Meshes.Count(), 1);
  EXPECT_EQ(model->Meshes[0]->Name, "BOX0");
  EXPECT_EQ(model->Meshes[0]->faces.Count(), 6);
}

} // namespace
} // namespace mox

