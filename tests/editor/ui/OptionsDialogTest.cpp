// The Options dialog on the program's main window (offscreen): the first run over a synthetic
// Wine prefix, Tools > Options with real clicks on its pages, and the changed options in effect
// in the running editor: grid colour, autosave, map renderer; Cancel keeps the changes for the
// run without writing them.

#include "MainWindowFixture.h"

#include "../../windows/options/OptionsFixture.h"
#include "editor/files/FileCommandsView.h"
#include "editor/render/SFTRenderer.h"
#include "editor/ui/FileCommandsUI.h"
#include "editor/ui/MainWindow.h"
#include "editor/ui/MapWidget.h"
#include "editor/ui/OpenGLRenderer.h"
#include "level/base/Messages.h"
#include "level/resources/GameMode.h"
#include "level/resources/Settings.h"
#include "platform/ColorRef.h"
#include "preview/core/D3DDevices.h"
#include "windows/options/OptionsForm.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <filesystem>

namespace mox {
namespace {

// Runs act on the modal dialog of that class once it is the one shown.
template <class D> void WhenModalIs(std::function<void(D*)> act) {
  test::WhenModal([act = std::move(act)](QWidget* w) {
    if (auto* d = qobject_cast<D*>(w)) {
      act(d);
      return;
    }
    WhenModalIs<D>(act);
  });
}

class OptionsDialogTest : public test::TShownMainWindowTest {
protected:
  void SetUp() override {
    TShownMainWindowTest::SetUp();
    options = std::make_unique<TOptions>(Main(), window.get());
    window->SetWindow(TMoxWindow::Options, options.get());
  }
  void TearDown() override {
    window->SetWindow(TMoxWindow::Options, nullptr);
    options.reset();
    ResetGameMode();
    TShownMainWindowTest::TearDown();
  }
  std::string ConfigFile() const { return config.Path() + "/Mox.conf"; }
  // The radio button of that item of a radio group.
  static QRadioButton* Item(QGroupBox* group, int index) {
    return group->findChildren<QRadioButton*>().at(index);
  }
  // A click on a check box's or radio button's mark (its middle may lie past its text).
  static void ClickMark(QAbstractButton* b) {
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
  }
  // Tools > Options, with act run on the dialog.
  void RunOptions(std::function<void(TOptions*)> act) {
    WhenModalIs<TOptions>(std::move(act));
    window->ActionOf("miOptions")->trigger();
  }

  moxtest::TempDir config, home;
  test::TEnvVar configDir{"MOX_CONFIG_DIR", config.Path()};
  test::TEnvVar homeDir{"HOME", home.Path()};
  test::TEnvVar prefix{"WINEPREFIX", std::nullopt};
  std::unique_ptr<TOptions> options;
};

TEST_F(OptionsDialogTest, TheFirstRunOffersTheGameFoldersOfTheWinePrefix) {
  const test::TWineGames games = test::MakeWinePrefix(home.Path());
  FirstRun = true;
  WhenModalIs<TOptions>([&](TOptions* d) {
    EXPECT_EQ(d->Pages->currentIndex(), TOptions::PJK);
    EXPECT_EQ(d->DirList->currentText().toStdString(), games.JK);
    EXPECT_EQ(d->Motsdirs->currentText().toStdString(), games.MOTS);
    EXPECT_GE(d->DirList->findText(QString::fromStdString(games.JK)), 0);
    EXPECT_EQ(d->CBCD->text(), "D");
    EXPECT_EQ(d->EBLauncher->text(), "wine");
    QTest::mouseClick(d->BNOK, Qt::LeftButton);
  });
  EXPECT_TRUE(options->FormCreate());
  EXPECT_EQ(JKDir, games.JK);
  EXPECT_EQ(MOTSDir, games.MOTS);
  EXPECT_EQ(ResContainers[rcMain], games.JK + "resource/res2.GOB");
  EXPECT_TRUE(SaveOnExit);
  EXPECT_TRUE(std::filesystem::exists(ConfigFile()));
}

TEST_F(OptionsDialogTest, CancellingTheFirstRunEndsWithoutSaving) {
  test::MakeWinePrefix(home.Path());
  FirstRun = true;
  WhenModalIs<TOptions>([](TOptions* d) { QTest::mouseClick(d->BNCancel, Qt::LeftButton); });
  EXPECT_FALSE(options->FormCreate());
  EXPECT_FALSE(SaveOnExit);
  EXPECT_FALSE(std::filesystem::exists(ConfigFile()));
}

// The first run cancelled, after a look for the game folder: the settings folder, where Qt keeps
// its file dialogs' state too, is as it was once the program's windows are gone. Confirmed, Qt's
// settings go where they went before.
TEST_F(OptionsDialogTest, ACancelledFirstRunLeavesTheSettingsFolderAsItWas) {
  const auto qtFolder = [] {
    return QFileInfo(QSettings(QSettings::UserScope, "QtProject").fileName()).absolutePath();
  };
  const QString before = qtFolder();
  const QString folder = QString::fromStdString(config.Path());
  for (QSettings::Format f : {QSettings::NativeFormat, QSettings::IniFormat})
    QSettings::setPath(f, QSettings::UserScope, folder);
  const auto files = [&] {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(config.Path()))
      out.push_back(e.path().filename().string());
    return out;
  };

  test::MakeWinePrefix(home.Path());
  FirstRun = true;
  WhenModalIs<TOptions>([](TOptions* d) {
    WhenModalIs<QFileDialog>([](QFileDialog* f) { f->reject(); });
    QTest::mouseClick(d->BNBrowseJK, Qt::LeftButton);
    QTest::mouseClick(d->BNCancel, Qt::LeftButton);
  });
  EXPECT_FALSE(options->FormCreate());
  // The program ends: its windows go, the main window's file dialogs with them.
  window->SetWindow(TMoxWindow::Options, nullptr);
  options.reset();
  window.reset();
  EXPECT_EQ(files(), std::vector<std::string>{});

  window = std::make_unique<TMoxMainWindow>();
  options = std::make_unique<TOptions>(Main(), window.get());
  window->SetWindow(TMoxWindow::Options, options.get());
  for (QSettings::Format f : {QSettings::NativeFormat, QSettings::IniFormat})
    QSettings::setPath(f, QSettings::UserScope, folder);
  FirstRun = true;
  WhenModalIs<TOptions>([](TOptions* d) { QTest::mouseClick(d->BNOK, Qt::LeftButton); });
  EXPECT_TRUE(options->FormCreate());
  EXPECT_EQ(qtFolder(), folder);
  for (QSettings::Format f : {QSettings::NativeFormat, QSettings::IniFormat})
    QSettings::setPath(f, QSettings::UserScope, before);
}

TEST_F(OptionsDialogTest, ItsCreationAppliesTheOptions) {
  AutoSave = true;
  SaveInterval = 5;
  CDDir = "E:\\JK\\";
  EXPECT_TRUE(options->FormCreate());
  EXPECT_EQ(CDDir, "E:\\GAMEDATA\\");
  EXPECT_TRUE(window->FileCommands()->SaveTimer()->isActive());
  EXPECT_EQ(window->FileCommands()->SaveTimer()->interval(), 300000);
  // On with an interval of 0 minutes: no autosave at all.
  SaveInterval = 0;
  options->ApplyOptions();
  EXPECT_FALSE(window->FileCommands()->SaveTimer()->isActive());
}

// An autosave that falls due while Tools > Options is open waits for it; closed with nothing
// changed, by OK or by Escape, the dialog leaves it pending and the timer running, and the
// autosave comes.
TEST_F(OptionsDialogTest, ClosingWithNothingChangedKeepsAPendingAutosave) {
  AutoSave = true;
  SaveInterval = 5;
  options->ApplyOptions();
  const moxtest::TempDir project;
  const std::filesystem::path cwd = std::filesystem::current_path();
  Main().LevelFile = project.Path() + "/lev.mox";
  Main().NeedSaveAs = false;
  Main().UpdateCaption();
  const std::string autosaved = project.Path() + "/autosave/lev.mox";
  TFileCommandsUI& files = *window->FileCommands();
  for (const bool ok : {true, false}) {
    SCOPED_TRACE(ok ? "OK" : "Escape");
    std::filesystem::remove(autosaved);
    // A changed level, which the next tick writes.
    Main().LevelChanged();
    RunOptions([&](TOptions* d) {
      QMetaObject::invokeMethod(files.SaveTimer(), "timeout", Qt::DirectConnection);
      EXPECT_TRUE(files.ModalWaitTimer()->isActive());
      if (ok)
        QTest::mouseClick(d->BNOK, Qt::LeftButton);
      else
        QTest::keyClick(d, Qt::Key_Escape);
    });
    EXPECT_TRUE(files.SaveTimer()->isActive());
    ASSERT_TRUE(files.ModalWaitTimer()->isActive()) << "the pending autosave was dropped";
    QMetaObject::invokeMethod(files.ModalWaitTimer(), "timeout", Qt::DirectConnection);
    EXPECT_TRUE(std::filesystem::exists(autosaved));
  }
  Main().NewLevel();
  Main().ResetEditor(true);
  std::filesystem::current_path(cwd);
}

TEST_F(OptionsDialogTest, ChangedOptionsTakeEffectInTheEditor) {
  const int32_t grid = 0x3366CC;
  ASSERT_NE(dynamic_cast<TSFTRenderer*>(Main().Renderer.get()), nullptr);
  RunOptions([&](TOptions* d) {
    // The pages show the settings.
    EXPECT_TRUE(Item(d->RGWireframe, 0)->isChecked());
    EXPECT_FALSE(d->CBAutoSave->isChecked());
    EXPECT_FALSE(d->EBSaveInt->isEnabled());
    EXPECT_EQ(d->LBColors->count(), 16);
    EXPECT_EQ(d->LBColors->item(5)->text(), "Grid");
    d->Pages->setCurrentIndex(TOptions::PEnvironment);
    d->LBColors->setCurrentRow(5);
    // The colour dialog starts from the grid's colour and gives the new one.
    WhenModalIs<QColorDialog>([&](QColorDialog* c) {
      EXPECT_EQ(QColorToColorRef(c->currentColor()), clGrid);
      c->setCurrentColor(ColorRefToQColor(grid));
      c->accept();
    });
    QTest::mouseClick(d->BNEditColor, Qt::LeftButton);
    EXPECT_EQ(d->SColor->palette().color(QPalette::Window), ColorRefToQColor(grid));
    ClickMark(d->CBAutoSave);
    EXPECT_TRUE(d->EBSaveInt->isEnabled());
    d->EBSaveInt->setValue(5);
    QTest::mouseClick(d->BNOK, Qt::LeftButton);
  });
  EXPECT_EQ(clGrid, grid);
  EXPECT_TRUE(AutoSave);
  EXPECT_EQ(SaveInterval, 5);
  EXPECT_TRUE(std::filesystem::exists(ConfigFile()));

  // The autosave timer runs every 5 minutes.
  EXPECT_TRUE(window->FileCommands()->SaveTimer()->isActive());
  EXPECT_EQ(window->FileCommands()->SaveTimer()->interval(), 300000);
  // The map's grid is drawn in the new colour, by the same software renderer.
  EXPECT_NE(dynamic_cast<TSFTRenderer*>(Main().Renderer.get()), nullptr);
  EXPECT_FALSE(options->IsChanged(&WFAPI));
  window->MapArea()->UpdateMap();
  QCoreApplication::processEvents();
  const QImage shot = window->MapArea()->grab().toImage();
  int pixels = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x)
      pixels += shot.pixelColor(x, y) == ColorRefToQColor(grid);
  EXPECT_GT(pixels, 50);

  // Autosave off again: the timer stops.
  RunOptions([](TOptions* d) {
    d->Pages->setCurrentIndex(TOptions::PEnvironment);
    ClickMark(d->CBAutoSave);
    QTest::mouseClick(d->BNOK, Qt::LeftButton);
  });
  EXPECT_FALSE(AutoSave);
  EXPECT_FALSE(window->FileCommands()->SaveTimer()->isActive());

  // The wireframe view on OpenGL: the map renderer is made anew, OpenGL, or software where no
  // OpenGL context can be made.
  ResetMessages();
  RunOptions([](TOptions* d) {
    d->Pages->setCurrentIndex(TOptions::PEnvironment);
    ClickMark(Item(d->RGWireframe, 1));
    QTest::mouseClick(d->BNOK, Qt::LeftButton);
  });
  EXPECT_EQ(WFAPI, 1);
  EXPECT_TRUE(options->IsChanged(&WFAPI));
  const auto& lines = RecordedMessages().lines;
  const bool reverted =
      std::find(lines.begin(), lines.end(),
                "Warning: Couldn't create a requested wireframe renderer. Reverted to software") !=
      lines.end();
  EXPECT_TRUE(reverted || dynamic_cast<TOGLRenderer*>(Main().Renderer.get()) != nullptr);
}

TEST_F(OptionsDialogTest, CancelKeepsTheChangesForThisRunWithoutWritingThem) {
  ASSERT_NE(dynamic_cast<TSFTRenderer*>(Main().Renderer.get()), nullptr);
  const bool dbuf = WFDBUF;
  // The software renderers the main window makes, counted.
  int renderers = 0;
  Main().MapHost.Software = [&renderers, make = Main().MapHost.Software] {
    ++renderers;
    return make();
  };
  RunOptions([](TOptions* d) {
    d->Pages->setCurrentIndex(TOptions::PEnvironment);
    ClickMark(d->CBDbuf);
    QTest::mouseClick(d->BNCancel, Qt::LeftButton);
  });
  EXPECT_EQ(WFDBUF, !dbuf);
  EXPECT_EQ(renderers, 1);
  EXPECT_FALSE(std::filesystem::exists(ConfigFile()));
  // Opened and closed untouched, nothing counts as changed.
  RunOptions([](TOptions* d) { QTest::mouseClick(d->BNOK, Qt::LeftButton); });
  EXPECT_FALSE(options->IsChanged(&WFDBUF));
  EXPECT_EQ(renderers, 1);
  EXPECT_TRUE(std::filesystem::exists(ConfigFile()));
}

TEST_F(OptionsDialogTest, DevicesIntervalAndGamma) {
  D3DDevice = "rgb emulation";
  SaveInterval = 99; // a settings file's value beyond the box's range
  AutoSave = true;
  RunOptions([](TOptions* d) {
    ASSERT_EQ(d->LBDevices->selectedItems().size(), 1);
    EXPECT_EQ(d->LBDevices->selectedItems().front()->text(), "RGB Emulation");
    // The list is the preview's device table, with each device's description.
    ASSERT_EQ(d->LBDevices->count(), static_cast<int>(D3DDrivers().size()));
    EXPECT_EQ(d->MMDevDesc->toPlainText().toStdString(), D3DDrivers().front().Description);
    EXPECT_EQ(d->EBGamma->text(), "1");
    // A gamma typed outside its range is not taken.
    d->EBGamma->setText("500");
    QTest::mouseClick(d->BNOK, Qt::LeftButton);
  });
  EXPECT_EQ(D3DDevice, "RGB Emulation");
  EXPECT_EQ(SaveInterval, 99);
  EXPECT_DOUBLE_EQ(P3Gamma, 1.0);

  // An unknown device: no selection, no description, and the setting is kept.
  D3DDevice = "Ramp Emulation";
  RunOptions([](TOptions* d) {
    EXPECT_TRUE(d->LBDevices->selectedItems().isEmpty());
    EXPECT_TRUE(d->MMDevDesc->toPlainText().isEmpty());
    d->EBGamma->setText("1.5");
    d->EBSaveInt->setValue(20);
    QTest::mouseClick(d->BNOK, Qt::LeftButton);
  });
  EXPECT_EQ(D3DDevice, "Ramp Emulation");
  EXPECT_DOUBLE_EQ(P3Gamma, 1.5);
  EXPECT_EQ(SaveInterval, 20);
}

TEST_F(OptionsDialogTest, BrowsingToAGameFolder) {
  const std::string folder = home.Path() + "/Games/JK";
  std::filesystem::create_directories(folder);
  RunOptions([&](TOptions* d) {
    WhenModalIs<QFileDialog>([&](QFileDialog* f) {
      f->setDirectory(QString::fromStdString(folder));
      f->selectFile(QString::fromStdString(folder));
      QMetaObject::invokeMethod(f, "accept");
    });
    QTest::mouseClick(d->BNBrowseJK, Qt::LeftButton);
    EXPECT_EQ(d->DirList->currentText().toStdString(), folder + "/");
    QTest::mouseClick(d->BNOK, Qt::LeftButton);
  });
  EXPECT_EQ(JKDir, folder + "/");
  EXPECT_EQ(GameDir, folder + "/");
}

// The folders and the launcher keep the file system's names: a game folder named with characters
// beyond ASCII (and beyond Latin-1) is stored by its real bytes, so the game's containers are
// found in it, through the settings file and back; a stored path whose bytes are no text of the
// file system's encoding comes back from a dialog that did not touch it as it was.
TEST_F(OptionsDialogTest, FoldersAndTheLauncherKeepTheFileSystemsNames) {
  const std::string folder = home.Path() + "/Spiele \xC3\xBC/JK \xE2\x82\xAC";
  test::TouchFile(folder + "/Resource/Res2.gob");
  const std::string launcher = "/opt/w\xC3\xAFne/bin/wine";
  const std::string cd = home.Path() + "/cd \xC3\xBC";
  RunOptions([&](TOptions* d) {
    WhenModalIs<QFileDialog>([&](QFileDialog* f) {
      f->setDirectory(QString::fromUtf8(folder));
      f->selectFile(QString::fromUtf8(folder));
      QMetaObject::invokeMethod(f, "accept");
    });
    QTest::mouseClick(d->BNBrowseJK, Qt::LeftButton);
    // Entered as typed text is (QTest cannot type a key beyond ASCII).
    for (QLineEdit* edit : {d->EBLauncher, d->CBMOTSCD}) {
      edit->clear();
      edit->insert(QString::fromUtf8(edit == d->EBLauncher ? launcher : cd));
    }
    QTest::mouseClick(d->BNOK, Qt::LeftButton);
  });
  EXPECT_EQ(JKDir, folder + "/");
  EXPECT_EQ(Launcher, launcher);
  EXPECT_EQ(MOTSCDDir, cd + "/GAMEDATA/");
  EXPECT_EQ(ResContainers[rcMain], folder + "/Resource/Res2.gob");
  const std::string conf = moxtest::ReadBytes(ConfigFile());
  for (const std::string& path : {folder, launcher, cd})
    EXPECT_NE(conf.find(path), std::string::npos) << path;

  // Read back from the settings file, the dialog shows them as named and keeps them.
  JKDir.clear();
  Launcher.clear();
  LoadRegSettings();
  EXPECT_EQ(JKDir, folder + "/");
  EXPECT_EQ(Launcher, launcher);
  const std::string legacy = home.Path() + "/\xFC/";
  MOTSDir = legacy;
  RunOptions([&](TOptions* d) {
    EXPECT_EQ(d->DirList->currentText(), QString::fromUtf8(folder + "/"));
    EXPECT_EQ(d->EBLauncher->text(), QString::fromUtf8(launcher));
    QTest::mouseClick(d->BNOK, Qt::LeftButton);
  });
  EXPECT_EQ(JKDir, folder + "/");
  EXPECT_EQ(Launcher, launcher);
  EXPECT_EQ(MOTSDir, legacy);
  EXPECT_FALSE(options->IsChanged(&JKDir));
  EXPECT_FALSE(options->IsChanged(&MOTSDir));
}

} // namespace
} // namespace mox
