#pragma once
// A test fixture with a fresh program level and a temporary project folder in which game
// resources are looked up first; no game is installed.

#include "FileFixtures.h"

#include "level/base/Messages.h"
#include "level/files/ContainerCache.h"
#include "level/formats/images/Colormap.h"
#include "level/model/Level.h"
#include "level/resources/GameMode.h"
#include "level/resources/ResourceSearch.h"
#include "level/resources/Settings.h"

#include <gtest/gtest.h>

#include <string>

namespace moxtest {

class ProjectFolderTest : public ::testing::Test {
protected:
  void SetUp() override {
    mox::ResetSettings();
    mox::ResetMessages();
    mox::ResetGameMode();
    mox::FreeContainerCache();
    mox::ForgetMissingColormaps();
    mox::ResetLevel();
    mox::SetProjectDir(project.Path() + "/");
  }
  void TearDown() override {
    mox::SetProjectDir("");
    mox::FreeContainerCache();
    mox::ResetGameMode();
    mox::ResetLevel();
    mox::ResetMessages();
  }
  // Writes a file into the project folder.
  void Put(const std::string& name, const std::string& bytes) { WriteBytes(project / name, bytes); }

  TempDir project;
};

} // namespace moxtest
