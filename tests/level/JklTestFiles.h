#pragma once
// Test helpers of the JKL writer tests: a temporary project folder whose files the game-file
// readers find by name (in the folder itself or in the subfolder of the name's extension, as
// the resource search does), and a reader of whole files.

#include "level/Exceptions.h"
#include "level/Files.h"
#include "level/GameTextReaders.h"
#include "level/Messages.h"
#include "level/StringList.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>

namespace mox::testing {

class TTempProject {
public:
  TTempProject() {
    std::random_device rd;
    dir_ = std::filesystem::temp_directory_path() /
           ("mox-jkl-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(dir_);
  }
  ~TTempProject() {
    SetGameFileOpener(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  TTempProject(const TTempProject&) = delete;
  TTempProject& operator=(const TTempProject&) = delete;

  const std::filesystem::path& Dir() const { return dir_; }
  std::string Path(const std::string& rel) const { return (dir_ / rel).string(); }

  // Writes a file below the folder (rel uses '/').
  void Add(const std::string& rel, const std::string& text) const {
    const auto p = dir_ / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }

  // Installs the game-file opener over this folder. Every open is counted by name (upper case);
  // a name found nowhere gives the search's Warning and exception.
  void InstallOpener() {
    SetGameFileOpener([this](const std::string& name) -> std::unique_ptr<TFile> {
      ++opens_[UpperCase(name)];
      static const std::map<std::string, std::string> sub = {
          {".COG", "cog/"},      {".PUP", "misc/pup/"}, {".SND", "misc/snd/"},
          {".SPR", "misc/spr/"}, {".PAR", "misc/par/"}, {".3DO", "3do/"},
          {".DAT", "misc/"},     {".AI", "misc/ai/"},   {".KEY", "3do/key/"}};
      const std::string ext = UpperCase(std::filesystem::path(name).extension().string());
      for (const std::string& folder : {std::string(), sub.count(ext) ? sub.at(ext) : "-"}) {
        const auto p = dir_ / (folder + name);
        if (folder != "-" && std::filesystem::is_regular_file(p))
          return TDiskFile::Create(p.string());
      }
      const std::string msg = "Can't find file anywhere: " + name;
      PanMessage(mkWarning, msg);
      throw EInOutError(msg);
    });
  }
  int Opens(const std::string& name) const {
    const auto it = opens_.find(UpperCase(name));
    return it == opens_.end() ? 0 : it->second;
  }

private:
  std::filesystem::path dir_;
  std::map<std::string, int> opens_;
};

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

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
