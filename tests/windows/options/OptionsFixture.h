#pragma once
// Test support of the Options dialog: an environment variable set for a test's span, and a
// synthetic Wine prefix in a temporary home folder with the game folders in mixed case, each
// holding the (empty) containers the game mode looks for.

#include "../../level/FileFixtures.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace mox::test {

// Sets (or, given none, removes) an environment variable and puts the old value back.
class TEnvVar {
public:
  TEnvVar(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  ~TEnvVar() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  TEnvVar(const TEnvVar&) = delete;
  TEnvVar& operator=(const TEnvVar&) = delete;

private:
  const char* name_;
  std::optional<std::string> old_;
};

inline void TouchFile(const std::filesystem::path& file) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary).put('\0');
}

// The game folders of a synthetic prefix, with a trailing '/'.
struct TWineGames {
  std::string JK;
  std::string MOTS;
};

// home/.wine/drive_c with Jedi Knight in "Program Files/LucasArts/jedi KNIGHT" and MOTS in
// "GOG Games/Mysteries Of The Sith", their folders and containers in other cases than the game
// spells them.
inline TWineGames MakeWinePrefix(const std::string& home) {
  const std::filesystem::path c = std::filesystem::path(home) / ".wine" / "drive_c";
  const std::filesystem::path jk = c / "Program Files" / "LucasArts" / "jedi KNIGHT";
  for (const char* f : {"resource/RES1HI.GOB", "resource/res2.GOB", "EPISODE/JK1.GOB",
                        "EPISODE/jk1mp.gob", "EPISODE/JK1CTF.gob"})
    TouchFile(jk / f);
  const std::filesystem::path mots = c / "GOG Games" / "Mysteries Of The Sith";
  for (const char* f : {"RESOURCE/jkmsndlo.GOO", "RESOURCE/JKMRES.goo", "Episode/JKM.GOO",
                        "Episode/jkm_mp.goo", "Episode/JKM_KFY.GOO", "Episode/jkm_saber.goo"})
    TouchFile(mots / f);
  return {jk.string() + "/", mots.string() + "/"};
}

} // namespace mox::test
