/*
 * Builds the Plugins menu from a folder on disk and says how each entry is launched.
 * ScanPluginFolder walks the folder and its sub-folders, uses ClassifyPluginFile to keep only
 * plug-in files, adds a menu item for each, and lets ReadPluginDescription overwrite its caption
 * and shortcut. PluginStartOf turns a clicked path into a program, its arguments and its
 * environment. The bus name it passes on is module state: SetPluginBusName must be called before a
 * plug-in starts, or the plug-in gets an empty value.
 */
#include "editor/main/Plugins.h"

#include "editor/main/MenuTree.h"
#include "level/base/StringList.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

namespace mox {

namespace fs = std::filesystem;

TPluginFile ClassifyPluginFile(const std::string& path, bool executable) {
  TPluginFile result;
  const fs::path p(path);
  const std::string name = p.filename().string();
  // The match ignores case, so "Tool.EXE" counts as ".exe"; a file with no extension gives an
  // empty ext and can only qualify by its executable bit.
  const std::string ext = LowerCase(p.extension().string());
  static const char* const kExtensions[] = {".exe", ".js", ".vbs", ".lnk", ".bat", ".sh"};
  const bool byExtension = std::any_of(std::begin(kExtensions), std::end(kExtensions),
                                       [&](const char* e) { return ext == e; });
  // A description file is never a plug-in, whatever its permissions.
  if (ext == ".dsc" || (!byExtension && !executable)) return result;
  result.IsPlugin = true;
  // "Tool.lnk" gives the caption "Tool" and the description "Tool.dsc"; "run.sh" keeps its full
  // name and gives "run.sh.dsc".
  if (ext == ".lnk") {
    result.Caption = name.substr(0, name.size() - ext.size());
    result.DscPath = path.substr(0, path.size() - ext.size()) + ".dsc";
  } else {
    result.Caption = name;
    result.DscPath = path + ".dsc";
  }
  return result;
}

namespace {
std::string pluginBusName;
}

void SetPluginBusName(const std::string& name) {
  pluginBusName = name;
}

const std::string& PluginBusName() {
  return pluginBusName;
}

TPluginStart PluginStartOf(const std::string& path, bool executable) {
  TPluginStart start;
  // A ".sh" file without the owner-exec bit is run as an argument of /bin/sh, so the script path
  // comes before "/MOX".
  if (!executable && LowerCase(fs::path(path).extension().string()) == ".sh") {
    start.Program = "/bin/sh";
    start.Args = {path, "/MOX"};
  } else {
    start.Program = path;
    start.Args = {"/MOX"};
  }
  // With no bus name set the value is empty, which per TPluginStart's rule removes the variable.
  start.Environment = {{kPluginBusNameVariable, pluginBusName}};
  return start;
}

void ReadPluginDescription(const std::string& dscPath, TMenuItem& item) {
  std::ifstream in(dscPath, std::ios::binary);
  if (!in) return;
  std::string line;
  while (std::getline(in, line)) {
    // Strips the carriage return left by CRLF files; binary mode keeps it, so this line is needed
    // for such files. A later line with the same key overrides an earlier one.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = LowerCase(line.substr(0, eq));
    const std::string value = line.substr(eq + 1);
    if (key == "name")
      item.Caption = LiteralCaption(value);
    else if (key == "key")
      item.ShortCut = TextToShortCut(value);
  }
}

void ScanPluginFolder(const std::string& folder, TMenuItem& menu,
                      const std::function<void(const std::string& path)>& start) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return;
  std::vector<fs::directory_entry> entries;
  // An iteration error stops the listing but keeps the entries already read.
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    entries.push_back(*it);
  }
  // Sorts by the raw byte order of the names, so "Zeta" comes before "alpha" and folders are mixed
  // in with files.
  std::sort(entries.begin(), entries.end(),
            [](const fs::directory_entry& a, const fs::directory_entry& b) {
              return a.path().filename().string() < b.path().filename().string();
            });
  for (const fs::directory_entry& entry : entries) {
    const std::string path = entry.path().string();
    const std::string name = entry.path().filename().string();
    if (entry.is_directory(ec)) {
      TMenuItem* sub = menu.Add("", LiteralCaption(name));
      ScanPluginFolder(path, *sub, start);
      continue;
    }
    if (!entry.is_regular_file(ec)) continue;
    const fs::perms perms = entry.status(ec).permissions();
    const bool executable = !ec && (perms & fs::perms::owner_exec) != fs::perms::none;
    const TPluginFile file = ClassifyPluginFile(path, executable);
    if (!file.IsPlugin) continue;
    TMenuItem* item = menu.Add("", LiteralCaption(file.Caption));
    item->Hint = path;
    // Copies of start and path are captured, so the command still works after this scan returns.
    item->OnClick = [start, path] { start(path); };
    ReadPluginDescription(file.DscPath, *item);
  }
}

} // namespace mox
