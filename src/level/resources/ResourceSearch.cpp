#include "level/resources/ResourceSearch.h"

#include "level/files/ContainerCache.h"
#include "level/files/ContainerFile.h"
#include "level/base/Exceptions.h"
#include "level/resources/GameMode.h"
#include "level/base/Messages.h"
#include "level/resources/Settings.h"
#include "level/base/StringList.h"

#include <array>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace mox {

std::string ProjectDir;

void SetProjectDir(const std::string& dir) {
  std::lock_guard<std::recursive_mutex> lock(ContainerMutex());
  ProjectDir = dir;
}

bool GameDiskFileExists(const std::string& path) {
  if (path.find('>') != std::string::npos) return false;
  std::error_code ec;
  return std::filesystem::is_regular_file(ResolveDiskPath(path), ec);
}

namespace {

// A place in a container: the ResContainers index and the inner folder.
struct TContainerPlace {
  int index;
  const char* folder;
  bool motsOnly = false; // searched in MOTS mode only
};

// The places searched for one extension.
struct TSearchRow {
  const char* ext;
  std::array<const char*, 3> projectFolders; // nullptr-terminated
  std::array<TContainerPlace, 5> places;     // {-1, nullptr}-terminated
};

constexpr TContainerPlace kEnd{-1, nullptr};

const TSearchRow kRows[] = {
    {".WAV",
     {"sound\\", "voice\\", "voiceuu\\"},
     {{{rcSounds, "sound\\"}, {rcSounds, "voice\\"}, {rcMain, "voiceuu\\", true}, kEnd, kEnd}}},
    {".MAT",
     {"mat\\", "3do\\mat\\", nullptr},
     {{{rcMain, "mat\\"}, {rcMain, "3do\\mat\\"}, kEnd, kEnd, kEnd}}},
    {".DAT", {"misc\\", nullptr, nullptr}, {{{rcMain, "misc\\"}, kEnd, kEnd, kEnd, kEnd}}},
    {".3DO", {"3do\\", nullptr, nullptr}, {{{rcMain, "3do\\"}, kEnd, kEnd, kEnd, kEnd}}},
    {".KEY", {"3do\\key\\", nullptr, nullptr}, {{{rcMain, "3do\\key\\"}, kEnd, kEnd, kEnd, kEnd}}},
    {".AI", {"misc\\ai\\", nullptr, nullptr}, {{{rcMain, "misc\\ai\\"}, kEnd, kEnd, kEnd, kEnd}}},
    {".AI0", {"misc\\ai\\", nullptr, nullptr}, {{{rcMain, "misc\\ai\\"}, kEnd, kEnd, kEnd, kEnd}}},
    {".AI2", {"misc\\ai\\", nullptr, nullptr}, {{{rcMain, "misc\\ai\\"}, kEnd, kEnd, kEnd, kEnd}}},
    {".CMP",
     {"misc\\cmp\\", nullptr, nullptr},
     {{{rcMain, "misc\\cmp\\"}, kEnd, kEnd, kEnd, kEnd}}},
    {".PAR",
     {"misc\\par\\", nullptr, nullptr},
     {{{rcMain, "misc\\par\\"}, kEnd, kEnd, kEnd, kEnd}}},
    {".PER",
     {"misc\\per\\", nullptr, nullptr},
     {{{rcMain, "misc\\per\\"}, kEnd, kEnd, kEnd, kEnd}}},
    {".PUP",
     {"misc\\pup\\", nullptr, nullptr},
     {{{rcMain, "misc\\pup\\"}, kEnd, kEnd, kEnd, kEnd}}},
    {".SND",
     {"misc\\snd\\", nullptr, nullptr},
     {{{rcMain, "misc\\snd\\"}, kEnd, kEnd, kEnd, kEnd}}},
    {".SPR",
     {"misc\\spr\\", nullptr, nullptr},
     {{{rcMain, "misc\\spr\\"}, kEnd, kEnd, kEnd, kEnd}}},
    {".COG",
     {"cog\\", nullptr, nullptr},
     {{{rcMain, "cog\\"},
       {rcEpisode, "cog\\"},
       {rcMultiplayer, "cog\\"},
       {rcCTF, "cog\\"},
       {rcSabers, "cog\\"}}}},
};

const TSearchRow* FindRow(const std::string& ext) {
  for (const TSearchRow& r : kRows)
    if (ext == r.ext) return &r;
  return nullptr;
}

// What the search reads of the shared state, taken whole under the container lock so that a
// search on the preview thread never sees a half-switched game mode.
struct TSearchState {
  std::string projectDir;
  bool mots = false;
  std::array<std::string, kResContainerCount> containers;
};

TSearchState Snapshot() {
  std::lock_guard<std::recursive_mutex> lock(ContainerMutex());
  return TSearchState{ProjectDir, IsMOTS == 1, ResContainers};
}

std::string CurrentProjectDir() {
  std::lock_guard<std::recursive_mutex> lock(ContainerMutex());
  return ProjectDir;
}

// Whether the container at path holds the inner path; a missing or damaged container is a miss.
bool ContainerHolds(const std::string& path, const std::string& inner) {
  if (path.empty()) return false;
  try {
    TContainerFile* c = GetContainer(path);
    return c && c->FileExists(inner);
  } catch (const std::exception&) {
    return false;
  }
}

// A name that could reach a file outside the project and game folders: one with a ".."
// component, an absolute path or a drive. Names come from levels and containers, so they are
// never trusted to stay where the search puts them.
bool LeavesTheSearchFolders(std::string_view name) {
  if (name.empty()) return false;
  if (name.front() == '\\' || name.front() == '/') return true;
  const char first = UpCaseChar(name[0]);
  if (name.size() >= 2 && first >= 'A' && first <= 'Z' && name[1] == ':') return true;
  size_t start = 0;
  while (start <= name.size()) {
    const size_t end = name.find_first_of("\\/>", start);
    const std::string_view part =
        name.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (part == "..") return true;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return false;
}

[[noreturn]] void Refused(const std::string& name) {
  const std::string text = "Refused file name outside the project and game folders: " + name;
  PanMessage(mkWarning, text);
  throw EInOutError(text);
}

[[noreturn]] void NotFound(const std::string& name) {
  const std::string text = "Can't find file anywhere: " + name;
  PanMessage(mkWarning, text);
  throw EInOutError(text);
}

} // namespace

std::unique_ptr<TFile> OpenGameFile(const std::string& name) {
  if (LeavesTheSearchFolders(name)) Refused(name);
  const TSearchState st = Snapshot();

  const std::string direct = st.projectDir + name;
  if (GameDiskFileExists(direct)) return OpenFileByName(direct);

  const TSearchRow* row = FindRow(UpperCase(ExtractFileExtEx(name)));
  if (!row) NotFound(name);

  for (const char* folder : row->projectFolders) {
    if (!folder) break;
    const std::string path = st.projectDir + folder + name;
    if (GameDiskFileExists(path)) return OpenFileByName(path);
  }

  {
    // The test and the open of a container entry run under one hold of the lock, so the
    // container cannot be evicted or refreshed between them.
    std::lock_guard<std::recursive_mutex> lock(ContainerMutex());
    for (const TContainerPlace& place : row->places) {
      if (place.index < 0) break;
      if (place.motsOnly && !st.mots) continue;
      const std::string& container = st.containers[place.index];
      const std::string inner = std::string(place.folder) + name;
      if (!ContainerHolds(container, inner)) continue;
      // A container that changed on disk is read again when the entry is opened; an entry
      // that vanished with the change is a miss, and the search goes on.
      try {
        return OpenFileByName(container + ">" + inner);
      } catch (const std::exception&) {
      }
    }
  }
  NotFound(name);
}

std::unique_ptr<TFile> OpenProjectFile(const std::string& name) {
  const std::string path = CurrentProjectDir() + name;
  if (!GameDiskFileExists(path)) return nullptr;
  return OpenFileByName(path);
}

std::string FindProjectFile(const std::string& name) {
  const std::string dir = CurrentProjectDir();
  if (GameDiskFileExists(dir + name)) return dir + name;
  if (SameText(ExtractFileExtEx(name), ".uni")) {
    for (const char* sub : {"misc\\", "ui\\"})
      if (GameDiskFileExists(dir + sub + name)) return dir + sub + name;
  }
  return {};
}

std::string MoxDataFile(const std::string& name) {
  const std::string beside = BaseDir + "MoxData\\" + name;
  if (GameDiskFileExists(beside)) return ResolveDiskPath(beside);
  const std::string installed = BaseDir + "..\\share\\mox\\MoxData\\" + name;
  if (GameDiskFileExists(installed)) return ResolveDiskPath(installed);
  return beside;
}

std::string GetDataFile(const std::string& name) {
  const std::string dir = CurrentProjectDir();
  if (!dir.empty() && GameDiskFileExists(dir + name)) return dir + name;
  return MoxDataFile(name);
}

} // namespace mox
