// The recent-file captions, the backup names and the template loading of the level file commands.

#include "editor/files/FileCommandHelpers.h"

#include "editor/main/MenuTree.h"
#include "level/base/Exceptions.h"
#include "level/base/Messages.h"
#include "level/base/StringList.h"
#include "level/base/TextUtils.h"
#include "level/files/ContainerCache.h"
#include "level/files/Files.h"
#include "level/files/ReplacingFile.h"
#include "level/model/Level.h"
#include "level/model/TemplateCreation.h"
#include "level/model/Templates.h"
#include "level/resources/GameMode.h"
#include "level/resources/ResourceSearch.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string_view>
#include <vector>

namespace mox {

namespace {

bool DiskFileExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(ResolveDiskPath(path), ec);
}

// Copies a disk file through a replacing file, so a failed copy never leaves a half-written
// target.
void CopyDiskFile(const std::string& from, const std::string& to) {
  try {
    std::unique_ptr<TDiskFile> in = TDiskFile::Create(from);
    TReplacingFile out(ResolveDiskPath(to));
    // Copies in 64 KiB chunks until Fread returns 0 at the end of the input.
    std::vector<char> buf(1 << 16);
    while (const int32_t n = in->Fread(buf.data(), static_cast<int32_t>(buf.size())))
      out.Write(std::string_view(buf.data(), static_cast<size_t>(n)));
    in->FClose();
    // The commit comes only after the whole input was read and closed; an exception before it
    // skips the commit.
    out.Commit();
  } catch (const std::exception& e) {
    // Any failure of the copy, whatever its type, becomes one EInOutError naming both paths, which
    // is what MakeBackupCopy's callers catch.
    throw EInOutError("Can't copy " + from + " to " + to + ": " + e.what());
  }
}

} // namespace

void ForceDirectories(const std::string& folder) {
  std::error_code ec;
  // With an error code, an existing folder sets no error; only a real failure reaches the throw
  // below.
  std::filesystem::create_directories(ResolveDiskPath(folder), ec);
  if (ec) throw EInOutError("Can't create folder " + folder + ": " + ec.message());
}

TSaveFolders::~TSaveFolders() {
  // Removes in the order noted, deepest first, so a parent is tried after its children; a folder
  // that holds anything fails to go, and the swallowed error keeps the destructor from throwing.
  for (const std::string& folder : made_) {
    std::error_code ec;
    std::filesystem::remove(folder, ec); // only an empty folder goes
  }
}

void TSaveFolders::Make(const std::string& folder) {
  namespace fs = std::filesystem;
  std::vector<std::string> missing;
  std::error_code ec;
  // Walks up from the folder to its first existing ancestor, noting each missing one. Example: for
  // "a/b/c" with only "a" on disk, missing becomes "a/b/c", then "a/b". symlink_status counts a
  // dangling link as present, so it is never noted for removal.
  for (fs::path p = fs::path(ResolveDiskPath(folder)).lexically_normal();
       !p.empty() && !fs::exists(fs::symlink_status(p, ec)); p = p.parent_path()) {
    if (p.filename().empty()) {
      // A path ending in a separator names its folder again.
      if (p == p.parent_path()) break;
      continue;
    }
    missing.push_back(p.string());
  }
  // Folders are noted only after the creation succeeded; a throw here leaves made_ unchanged.
  ForceDirectories(folder);
  made_.insert(made_.end(), missing.begin(), missing.end());
}

void CheckSaveName(const std::string& path) {
  if (const std::string fault = DiskNameFault(path); !fault.empty())
    throw EInOutError(fault + ": choose another name");
}

bool MayWriteBesideOtherCase(const std::string& path, bool ask) {
  const std::string other = OtherCaseFile(path);
  // An empty name means no file differs only in letter case, so the save goes on without asking.
  if (other.empty()) return true;
  const std::string what = other + " stands where the game looks for " + path +
                           ": their names differ only in letter case, and the game takes them "
                           "for one file";
  if (!ask) throw EInOutError(what + ", so " + path + " is not written");
  return MsgBox(what + ". Save " + path + " beside it, as a file of its own? " + other +
                    " stays as it is.",
                "MOX", MB_YESNO | MB_ICONWARNING) == IDYES;
}

std::string RecentCaption(const std::string& path) {
  std::string caption;
  if (path.size() <= 32) {
    caption = path;
  } else {
    const std::string name = ExtractFileNameEx(path);
    const std::string folder = ExtractFilePathEx(path);
    // Example: a 40-character path named "level.mox" (9) keeps 19 folder characters, giving 19 + 3
    // + 1 + 9 = 32. A name of 28 or more characters keeps no folder part at all.
    const int keep = 28 - static_cast<int>(name.size());
    // The separator shown before the name is the one the path uses.
    const char sep = folder.empty() ? '/' : folder.back();
    if (keep > 0) caption = folder.substr(0, std::min(folder.size(), static_cast<size_t>(keep)));
    caption += "...";
    // '>' joins a container to its inner path and is shown as '\'.
    caption += sep == '\\' || sep == '>' ? '\\' : '/';
    caption += name;
  }
  return LiteralCaption(caption);
}

std::string FreeNumberedName(const std::string& folder, const std::string& name) {
  const std::string ext = ExtractFileExt(name);
  const std::string base = name.substr(0, name.size() - ext.size());
  // n / 10 and n % 10 give two digits: folder "f/", name "lvl.mox" and n = 7 give "f/lvl07.mox".
  for (int n = 0; n <= 99; ++n) {
    const std::string candidate =
        folder + base + static_cast<char>('0' + n / 10) + static_cast<char>('0' + n % 10) + ext;
    if (!DiskFileExists(candidate)) return candidate;
  }
  return {};
}

std::string FreeBackupName(const std::string& levelFile) {
  return FreeNumberedName(ExtractFilePath(levelFile) + "backup/", ExtractFileName(levelFile));
}

std::string MakeBackupCopy(const std::string& levelFile) {
  TSaveFolders folders;
  // The folder is made before the free name is sought. Keep is skipped only when the copy throws,
  // and then the destructor removes a newly made, still empty "backup" folder.
  folders.Make(ExtractFilePath(levelFile) + "backup");
  const std::string name = FreeBackupName(levelFile);
  if (!name.empty()) CopyDiskFile(levelFile, name);
  folders.Keep();
  return name;
}

std::string AbsoluteLevelPath(const std::string& path) {
  // A path starting with a separator is already absolute; an empty one is returned as is.
  if (path.empty() || path[0] == '/' || path[0] == '\\') return path;
  std::string dir;
  try {
    dir = GetCurDir();
  } catch (const EInOutError&) {
    return path; // no current folder to go from: the path stays as given
  }
  if (dir.empty()) return path;
  if (dir.back() != '/') dir += '/';
  // A container path's container part is the relative disk path; the inner part follows it.
  return dir + (path.rfind("./", 0) == 0 ? path.substr(2) : path);
}

std::string ProjectDirOf(const std::string& levelFile, bool needSaveAs) {
  std::string dir = needSaveAs ? std::string() : ExtractFilePath(levelFile);
  // Example: "proj/jkl/lvl.jkl" gives "proj/jkl/", then "proj/". With needSaveAs the folder is
  // already empty and nothing is cut.
  if (SameText(ExtractFileExtEx(levelFile), ".jkl") && dir.size() >= 4) {
    const std::string last = dir.substr(dir.size() - 4);
    if (SameText(last, "jkl\\") || SameText(last, "jkl/")) dir.resize(dir.size() - 4);
  }
  return dir;
}

std::string DialogFilter(const std::string& filter) {
  std::string out;
  size_t at = 0;
  while (at <= filter.size()) {
    const size_t bar = filter.find('|', at);
    // A trailing text with no '|' after it is dropped by the break below.
    const std::string text = filter.substr(at, bar == std::string::npos ? bar : bar - at);
    if (bar == std::string::npos) break;
    const size_t end = filter.find('|', bar + 1);
    const std::string patterns =
        filter.substr(bar + 1, end == std::string::npos ? end : end - bar - 1);
    std::string shown;
    for (char c : patterns) {
      if (c == ';') {
        shown += ' ';
      } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
        shown += '[';
        // c | 0x20 is the lower-case letter and c & ~0x20 the upper-case one: "*.MOX" shows as
        // "*.[mM][oO][xX]".
        shown += static_cast<char>(c | 0x20);
        shown += static_cast<char>(c & ~0x20);
        shown += ']';
      } else {
        shown += c;
      }
    }
    // Pairs are joined with ";;": "Mox files|*.MOX" gives "Mox files (*.[mM][oO][xX])".
    if (!out.empty()) out += ";;";
    out += text + " (" + shown + ")";
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return out;
}

void LoadTemplates() {
  InitTemplateLib();
  // A file that cannot be opened is reported by the library, which keeps its templates.
  TemplateLib->LoadFromFile(GetDataFile(TemplateFileName(IsMOTS != 0)));
  // The open level's own templates serve its things in place of the file's of the same names.
  if (Level) TemplateLib->SetLevelTemplates(Level->LevelTemplates);
}

void TellDifferingTemplates() {
  if (!TemplateLib) return;
  const std::vector<std::string> differing = TemplateLib->DifferingLevelTemplates();
  if (differing.empty()) return;
  std::string names;
  for (const std::string& n : differing)
    names += (names.empty() ? "" : ", ") + n;
  // One name gives "1 template of the level differs from the one of the same name in …; the
  // level's own is used"; more switch every word to the plural.
  const bool one = differing.size() == 1;
  PanMessage(mkInfo, Format("%d template%s of the level differ%s from %s of the same name%s in %s; "
                            "the level's own %s used and saved: %s",
                            static_cast<int>(differing.size()), one ? "" : "s", one ? "s" : "",
                            one ? "the one" : "those", one ? "" : "s",
                            TemplateFileName(IsMOTS != 0), one ? "is" : "are", names));
}

int SaveTimerInterval(bool autoSave, int32_t minutes) {
  if (!autoSave || minutes <= 0) return 0;
  // The multiply is done in 64 bits so it cannot overflow: 40000 minutes is 2.4e9 ms, which is cut
  // to INT_MAX.
  return static_cast<int>(std::min<int64_t>(static_cast<int64_t>(minutes) * 60 * 1000, INT_MAX));
}

} // namespace mox
