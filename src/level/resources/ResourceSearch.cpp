#include "level/resources/ResourceSearch.h"

#include "level/files/ContainerCache.h"
#include "level/files/ContainerFile.h"
#include "level/base/Exceptions.h"
#include "level/resources/GameMode.h"
#include "level/base/Messages.h"
#include "level/resources/Settings.h"
#include "level/base/StringList.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace mox {

std::string ProjectDir;

void SetProjectDir(const std::string& dir) {
  std::lock_guard<std::recursive_mutex> lock(ContainerMutex());
  ProjectDir = dir;
}

bool GameDiskFileExists(const std::string& path) {
  return FindDiskPath(path).kind == TDiskKind::File;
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
  bool operator==(const TSearchState&) const = default;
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

// Where a search found a name.
struct TFoundPlace {
  enum TKind { kNowhere, kDisk, kContainer };
  TKind kind = kNowhere;
  std::string path; // the disk path as the search spells it, or the container's path
  std::string at;   // the disk file that path maps to, or the entry's inner path

  std::string Location() const { return kind == kContainer ? path + ">" + at : at; }
};

// What the searches of one operation (or of one call, outside an operation) have looked at.
struct TLookups {
  TFolderBatch folders;
  // The containers asked with an entry opened whether they changed on disk.
  std::vector<std::string> checked;

  std::unique_ptr<TFile> Open(const TFoundPlace& p) {
    if (p.kind == TFoundPlace::kDisk) return TDiskFile::CreateMapped(p.path, p.at);
    std::lock_guard<std::recursive_mutex> lock(ContainerMutex());
    TContainerFile* c = GetContainer(p.path);
    if (std::find(checked.begin(), checked.end(), p.path) != checked.end())
      return c->OpenFileUnchecked(p.at);
    std::unique_ptr<TFile> f = c->OpenFile(p.at, 0);
    checked.push_back(p.path);
    return f;
  }
};

// Finds the first place that holds name, and opens it when `open` is set: a project file, or
// else an entry of a container (one that cannot be opened, because the container changed on
// disk and lost it, is passed over). Returns the open file, null without `open` or when the
// name is nowhere (then the place is kNowhere).
std::unique_ptr<TFile> Search(const std::string& name, const TSearchState& st, TLookups& looks,
                              TFoundPlace& place, bool open) {
  place = {};
  auto onDisk = [&](const std::string& path) {
    TDiskPath d = FindDiskPath(path, &looks.folders);
    if (d.kind != TDiskKind::File) return false;
    place = {TFoundPlace::kDisk, path, std::move(d.path)};
    return true;
  };
  if (onDisk(st.projectDir + name)) return open ? looks.Open(place) : nullptr;

  const TSearchRow* row = FindRow(UpperCase(ExtractFileExtEx(name)));
  if (!row) return nullptr;
  for (const char* folder : row->projectFolders) {
    if (!folder) break;
    if (onDisk(st.projectDir + folder + name)) return open ? looks.Open(place) : nullptr;
  }

  // The test and the open of a container entry run under one hold of the lock, so the
  // container cannot be evicted or refreshed between them.
  std::lock_guard<std::recursive_mutex> lock(ContainerMutex());
  for (const TContainerPlace& cp : row->places) {
    if (cp.index < 0) break;
    if (cp.motsOnly && !st.mots) continue;
    const std::string& container = st.containers[cp.index];
    std::string inner = std::string(cp.folder) + name;
    if (!ContainerHolds(container, inner)) continue;
    place = {TFoundPlace::kContainer, container, std::move(inner)};
    if (!open) return nullptr;
    // A container that changed on disk is read again when the entry is opened; an entry that
    // vanished with the change is a miss, and the search goes on.
    try {
      return looks.Open(place);
    } catch (const std::exception&) {
      place = {};
    }
  }
  return nullptr;
}

} // namespace

struct TResourceOperation::TState {
  std::unique_ptr<TLookups> looks = std::make_unique<TLookups>();
  TSearchState search; // the state in which the places below were found
  std::unordered_map<std::string, TFoundPlace> found; // by the name in capitals

  // Starts afresh when the project folder or the game mode changed.
  void Follow(const TSearchState& now) {
    if (now == search) return;
    search = now;
    found.clear();
    looks = std::make_unique<TLookups>();
  }
};

namespace {

thread_local TResourceOperation::TState* tOperation = nullptr;

// Looks the name up, through the operation under way when there is one. With `open`, the result
// is the open file (or the search's error); without, only the place is found.
std::unique_ptr<TFile> Find(const std::string& name, TFoundPlace& place, bool open) {
  const TSearchState st = Snapshot();
  TResourceOperation::TState* op = tOperation;
  if (!op) {
    TLookups looks;
    return Search(name, st, looks, place, open);
  }
  op->Follow(st);
  const std::string key = UpperCase(name);
  auto it = op->found.find(key);
  if (it == op->found.end()) {
    std::unique_ptr<TFile> f = Search(name, st, *op->looks, place, open);
    op->found[key] = place;
    return f;
  }
  place = it->second;
  if (!open || place.kind == TFoundPlace::kNowhere) return nullptr;
  try {
    return op->looks->Open(place);
  } catch (const std::exception&) {
    // Gone since it was found: looked for again, in the folders as they are now.
    op->found.erase(it);
    TLookups fresh;
    return Search(name, st, fresh, place, open);
  }
}

} // namespace

TResourceOperation::TResourceOperation() {
  if (tOperation) return;
  state_ = std::make_unique<TState>();
  tOperation = state_.get();
}

TResourceOperation::~TResourceOperation() {
  if (state_) tOperation = nullptr;
}

std::unique_ptr<TFile> OpenGameFile(const std::string& name) {
  if (LeavesTheSearchFolders(name)) Refused(name);
  TFoundPlace place;
  std::unique_ptr<TFile> f = Find(name, place, true);
  if (!f) NotFound(name);
  return f;
}

std::string LocateGameFile(const std::string& name) {
  if (LeavesTheSearchFolders(name)) return {};
  TFoundPlace place;
  Find(name, place, false);
  return place.kind == TFoundPlace::kNowhere ? std::string() : place.Location();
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
