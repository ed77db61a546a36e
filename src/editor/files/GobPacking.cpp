// The packing of a project folder into a GOB/GOO container: the folder table, the scan of the
// project folder and its subfolders in any case, the leaving out of unused files and the writing.

#include "editor/files/GobPacking.h"

#include "level/base/Messages.h"
#include "level/base/Progress.h"
#include "level/base/StringList.h"
#include "level/files/ContainerCache.h"
#include "level/files/ContainerListing.h"
#include "level/files/Files.h"
#include "level/files/GobContainer.h"
#include "level/files/ReplacingFile.h"
#include "level/formats/resources/GameTextReaders.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <set>
#include <string_view>
#include <system_error>
#include <unordered_map>

namespace mox {

namespace {

namespace fs = std::filesystem;

struct TExtFolder {
  std::string_view Ext;
  std::string_view Folder;
};

// The container folders of the files directly in the project folder; ".UNI" is decided by name.
constexpr std::array<TExtFolder, 21> kRootFolders = {{
    {".JK", ""},
    {".JKL", "jkl\\"},
    {".COG", "cog\\"},
    {".3DO", "3do\\"},
    {".MAT", "mat\\"},
    {".DAT", "misc\\"},
    {".KEY", "3do\\key\\"},
    {".AI", "misc\\ai\\"},
    {".AI0", "misc\\ai\\"},
    {".AI2", "misc\\ai\\"},
    {".CMP", "misc\\cmp\\"},
    {".PAR", "misc\\par\\"},
    {".PER", "misc\\per\\"},
    {".PUP", "misc\\pup\\"},
    {".SND", "misc\\snd\\"},
    {".SPR", "misc\\spr\\"},
    {".WAV", "sound\\"},
    {".BM", "ui\\bm\\"},
    {".SFT", "ui\\sft\\"},
    {".SMK", "video\\"},
    {".SAN", "video\\"},
}};

struct TSubfolderScan {
  std::string_view Folder;
  std::string_view Masks;
};

// The game's subfolders of a project, in the order in which they are scanned.
constexpr std::array<TSubfolderScan, 21> kSubfolders = {{
    {"cog\\", "*.cog"},       {"jkl\\", "*.jkl"},
    {"3do\\", "*.3do"},       {"3do\\mat\\", "*.mat"},
    {"mat\\", "*.mat"},       {"misc\\", "*.uni"},
    {"ui\\", "*.uni"},        {"misc\\", "*.dat"},
    {"3do\\key\\", "*.key"},  {"misc\\ai\\", "*.ai;*.ai2;*.ai0"},
    {"misc\\cmp\\", "*.cmp"}, {"misc\\par\\", "*.par"},
    {"misc\\per\\", "*.per"}, {"misc\\pup\\", "*.pup"},
    {"misc\\snd\\", "*.snd"}, {"misc\\spr\\", "*.spr"},
    {"sound\\", "*.wav"},     {"voice\\", "*.wav"},
    {"voiceuu\\", "*.wav"},   {"ui\\bm\\", "*.bm"},
    {"ui\\sft\\", "*.sft"},
}};

// The extensions of the files that are left out when the level does not name them.
constexpr std::array<std::string_view, 9> kFilterable = {".wav", ".mat", ".ai",  ".3do", ".spr",
                                                         ".key", ".pup", ".snd", ".cog"};

// The folders below the project folder that spell `relative` ('\' between its folders, one at
// the end) in any case, as relative paths spelled as on disk, in byte order.
std::vector<std::string> FolderVariants(const std::string& projectDir, std::string_view relative) {
  const fs::path base = ResolveDiskPath(projectDir);
  std::vector<std::string> found{""};
  size_t at = 0;
  while (at < relative.size()) {
    size_t end = relative.find('\\', at);
    if (end == std::string_view::npos) end = relative.size();
    const std::string_view part = relative.substr(at, end - at);
    at = end + 1;
    if (part.empty()) continue;
    std::vector<std::string> next;
    for (const std::string& folder : found) {
      std::vector<std::string> names;
      std::error_code ec;
      std::string diskFolder = folder;
      std::replace(diskFolder.begin(), diskFolder.end(), '\\', '/');
      for (fs::directory_iterator it(base / diskFolder, ec), stop; !ec && it != stop;
           it.increment(ec)) {
        std::error_code dirEc;
        const std::string name = it->path().filename().string();
        if (SameText(name, part) && it->is_directory(dirEc)) names.push_back(name);
      }
      std::sort(names.begin(), names.end());
      for (const std::string& name : names)
        next.push_back(folder + name + "\\");
    }
    found = std::move(next);
  }
  return found;
}

bool IsFilterable(const std::string& fileName) {
  const std::string ext = ExtractFileExt(fileName);
  return std::any_of(kFilterable.begin(), kFilterable.end(),
                     [&](std::string_view f) { return SameText(ext, f); });
}

// The plan's entries with a look-up of their container names without regard to case.
class TPlanBuilder {
public:
  explicit TPlanBuilder(TGobPlan& plan) : plan_(plan) {}

  void Add(std::string name, std::string diskPath) {
    const std::string key = UpperCase(name);
    if (auto it = index_.find(key); it != index_.end()) {
      TGobEntry& earlier = plan_.Entries[it->second];
      PanMessage(mkWarning,
                 "Duplicate files in project directory: " + earlier.DiskPath + " and " + diskPath);
      earlier.DiskPath = std::move(diskPath);
      return;
    }
    index_.emplace(key, plan_.Entries.size());
    plan_.Entries.push_back({std::move(name), std::move(diskPath)});
  }

private:
  TGobPlan& plan_;
  std::unordered_map<std::string, size_t> index_;
};

// A project file as the packer's messages show it: the project folder and the disk path, with
// '/' between folders.
std::string ShownPath(const std::string& projectDir, const std::string& diskPath) {
  std::string shown = projectDir + diskPath;
  std::replace(shown.begin(), shown.end(), '\\', '/');
  return shown;
}

// The temporary files that saves killed half-way left in the folders the packer reads. They are
// never packed, and one Warning names them all, so that the user may remove them.
class TLeftoverFiles {
public:
  explicit TLeftoverFiles(const std::string& projectDir) : projectDir_(projectDir) {}

  // Notes the temporary files of a folder, given relative to the project folder and ending
  // with a backslash; each folder is read once.
  void Scan(const std::string& folder) {
    if (!scanned_.insert(folder).second) return;
    TStringList files;
    ListDirFiles(projectDir_ + folder, "*", files);
    for (const auto& file : files)
      if (IsReplacingTempName(file.str))
        found_.push_back(ShownPath(projectDir_, folder + file.str));
  }

  void Report() const {
    if (found_.empty()) return;
    std::string list;
    for (const std::string& path : found_)
      list += (list.empty() ? "" : ", ") + path;
    PanMessage(mkWarning, "Not packed: " + list +
                              " (temporary files left by a save that did not finish; they may "
                              "be deleted)");
  }

private:
  const std::string& projectDir_;
  std::set<std::string> scanned_;
  std::vector<std::string> found_;
};

// A file whose name holds '>' cannot be opened by its path, in which '>' joins a container and
// an inner path: it is left out with a Warning naming it.
bool Packable(const std::string& projectDir, const std::string& diskPath) {
  if (diskPath.find('>') == std::string::npos) return true;
  PanMessage(mkWarning, "Not packed: " + ShownPath(projectDir, diskPath) +
                            " (a file name holding '>' cannot be opened)");
  return false;
}

} // namespace

bool ProjectRootFolder(const std::string& fileName, std::string& folder) {
  const std::string ext = UpperCase(ExtractFileExt(fileName));
  if (ext == ".UNI") {
    const bool misc = SameText(fileName, "cogstrings.uni") || SameText(fileName, "sithstrings.uni");
    folder = misc ? "misc\\" : "ui\\";
    return true;
  }
  for (const TExtFolder& row : kRootFolders)
    if (ext == row.Ext) {
      folder = row.Folder;
      return true;
    }
  return false;
}

TGobPlan CollectProjectFiles(const std::string& projectDir) {
  TGobPlan plan;
  TPlanBuilder builder(plan);
  TLeftoverFiles leftovers(projectDir);
  TStringList files;
  leftovers.Scan("");
  ListDirFiles(projectDir, "*.*", files);
  for (const auto& file : files) {
    std::string folder;
    if (IsReplacingTempName(file.str) || !ProjectRootFolder(file.str, folder) ||
        !Packable(projectDir, file.str))
      continue;
    if (folder == "jkl\\") ++plan.JklCount;
    builder.Add(folder + file.str, file.str);
  }
  for (const TSubfolderScan& scan : kSubfolders) {
    const bool jkl = scan.Masks == "*.jkl";
    for (const std::string& variant : FolderVariants(projectDir, scan.Folder)) {
      leftovers.Scan(variant);
      ListDirFiles(projectDir + variant, scan.Masks, files);
      for (const auto& file : files) {
        if (IsReplacingTempName(file.str) || !Packable(projectDir, variant + file.str)) continue;
        if (jkl) ++plan.JklCount;
        builder.Add(std::string(scan.Folder) + file.str, variant + file.str);
      }
    }
  }
  leftovers.Report();
  if (plan.JklCount == 0) PanMessage(mkWarning, "No JKL files found in project directory!");
  return plan;
}

void DropUnusedFiles(const std::string& projectDir, TGobPlan& plan) {
  TStringList used(true);
  const auto use = [&used](const TStringList& names) {
    for (const auto& name : names)
      used.Add(ExtractFileName(name.str));
  };
  for (const TGobEntry& e : plan.Entries) {
    if (!SameText(ExtractFileExt(e.DiskPath), ".jkl")) continue;
    TStringList names;
    CollectLevelResources(projectDir + e.DiskPath, names);
    use(names);
  }
  TITEMSDATFile items;
  items.Load("items.dat");
  use(items.cogs);
  TMODELSDATFile models;
  models.Load("models.dat");
  use(models.snds);
  use(models.a3dos);
  for (size_t i = plan.Entries.size(); i-- > 0;) {
    const std::string name = ExtractFileName(plan.Entries[i].DiskPath);
    int at = 0;
    if (IsFilterable(name) && !used.Find(name, at))
      plan.Entries.erase(plan.Entries.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void WriteGob(const std::string& path, const std::string& projectDir, const TGobPlan& plan) {
  struct THideProgress {
    ~THideProgress() { Progress.Hide(); }
  } hide;
  Progress.SetMsg("Packing project");
  Progress.Reset(static_cast<int>(plan.Entries.size()));
  TGOB2Creator gob(TDiskName{path});
  TStringList names;
  for (const TGobEntry& e : plan.Entries)
    names.Add(e.Name);
  gob.PrepareHeader(names);
  for (const TGobEntry& e : plan.Entries) {
    Progress.Step();
    std::unique_ptr<TFile> f = OpenFileByName(projectDir + e.DiskPath);
    gob.AddFile(*f);
    f->FClose();
  }
  gob.Finish();
}

} // namespace mox
