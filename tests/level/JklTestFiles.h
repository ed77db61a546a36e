#pragma once
// Test helpers of the JKL writer tests: a temporary project folder whose files the game-file
// readers find by name (in the folder itself or in the subfolder of the name's extension, as
// the resource search does), a test fixture with a fresh level over such a folder, and a reader
// of whole files.

#include "FileFixtures.h"
#include "level/base/Exceptions.h"
#include "level/files/Files.h"
#include "level/resources/GameMode.h"
#include "level/formats/resources/GameTextReaders.h"
#include "level/model/Level.h"
#include "level/base/Messages.h"
#include "level/base/Progress.h"
#include "level/resources/ResourceSearch.h"
#include "level/base/StringList.h"
#include "level/model/Templates.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>

namespace mox::testing {

class TTempProject {
public:
  TTempProject() = default;
  ~TTempProject() { SetProjectDir(""); }
  TTempProject(const TTempProject&) = delete;
  TTempProject& operator=(const TTempProject&) = delete;

  const std::filesystem::path& Dir() const { return dir_; }
  std::string Path(const std::string& rel) const { return (dir_ / rel).string(); }

  // Writes a file below the folder (rel uses '/').
  void Add(const std::string& rel, const std::string& text) const {
    moxtest::WriteBytes(Path(rel), text);
  }

  // Makes this folder the project folder of the resource search, with no game folder, so the
  // readers find its files (in the folder itself or the subfolder of the name's extension).
  void InstallOpener() {
    ResetGameMode();
    SetProjectDir(dir_.string() + "/");
  }

private:
  moxtest::TempDir tmp_;
  std::filesystem::path dir_ = tmp_.Path();
};

inline std::string ReadWholeFile(const std::string& path) {
  return moxtest::ReadBytes(path);
}

// A test with a fresh level, template library and message log, and a temporary project folder
// that the game-file readers search.
class TJklLevelTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetMessages();
    Progress.ResetRecord();
    ResetTemplateLib();
    ResetLevel();
    lev = Level.get();
    proj.InstallOpener();
  }
  void TearDown() override {
    ResetTemplateLib();
    ResetLevel();
    ResetMessages();
  }

  TTempProject proj;
  TJKLevel* lev = nullptr;
};

// The entries of a string list, joined by '|'.
inline std::string Joined(const TStringList& l) {
  std::string s;
  for (const auto& e : l) {
    if (!s.empty()) s += '|';
    s += e.str;
  }
  return s;
}

} // namespace mox::testing
