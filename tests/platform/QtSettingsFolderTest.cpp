// Qt's own user settings (the file dialogs' state, QtProject.conf) go where the program's
// settings go: into the folder that MOX_CONFIG_DIR names, never into the user's other
// configuration; and a test run keeps them in a folder of its own, out of the user's home.

#include "platform/QtSettingsFolder.h"
#include "../QtTestSettings.h"
#include "../windows/QtApp.h"
#include "../windows/options/OptionsFixture.h"
#include "platform/QtText.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QTimer>

#include <filesystem>
#include <string>

namespace mox {
namespace {

namespace fs = std::filesystem;

// The file Qt keeps its own user settings in now.
std::string QtSettingsFile() {
  return FromQString(
      QFileInfo(QSettings(QSettings::UserScope, "QtProject").fileName()).absoluteFilePath());
}

// A file dialog opened and closed, as the program's are: Qt writes its state when it closes.
void OpenAndCloseAFileDialog(const std::string& folder) {
  QFileDialog dialog(nullptr, "Open", ToQPath(folder));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  QTimer::singleShot(0, &dialog, &QDialog::reject);
  dialog.exec();
}

// The program keeps Qt's state beside Mox.conf, in the folder MOX_CONFIG_DIR names, whatever HOME
// and XDG_CONFIG_HOME say: a file dialog's state goes there and nowhere else.
TEST(QtSettingsFolder, QtStateGoesIntoTheFolderMoxConfigDirNames) {
  TestApp();
  const std::string before = fs::path(QtSettingsFile()).parent_path().string();
  moxtest::TempDir config, home, xdg;
  {
    const test::TEnvVar configDir("MOX_CONFIG_DIR", config.Path());
    const test::TEnvVar homeDir("HOME", home.Path());
    const test::TEnvVar xdgDir("XDG_CONFIG_HOME", xdg.Path());
    KeepQtSettingsInSettingsFolder();
    EXPECT_EQ(QtSettingsFile(), config.Path() + "/QtProject.conf");
    OpenAndCloseAFileDialog(config.Path());
    QSettings(QSettings::UserScope, "QtProject").sync();
  }
  SetQtSettingsFolder(ToQPath(before));
  EXPECT_TRUE(fs::exists(config / "QtProject.conf"));
  EXPECT_TRUE(fs::is_empty(home.Path()));
  EXPECT_TRUE(fs::is_empty(xdg.Path()));
}

// The widget tests' application keeps Qt's state in the test run's own folder: no test writes
// into the user's home, where the settings folder is when MOX_CONFIG_DIR is not set.
TEST(QtSettingsFolder, ATestRunKeepsQtStateOutOfTheUsersHome) {
  TestApp();
  const std::string file = QtSettingsFile();
  EXPECT_EQ(file, test::QtTestSettingsFolder() + "/QtProject.conf");
  const std::string home = FromQString(QDir::homePath());
  EXPECT_NE(file.rfind(home + "/", 0), 0u) << file;
  OpenAndCloseAFileDialog(test::QtTestSettingsFolder());
  QSettings(QSettings::UserScope, "QtProject").sync();
  EXPECT_TRUE(fs::exists(file));
}

} // namespace
} // namespace mox
