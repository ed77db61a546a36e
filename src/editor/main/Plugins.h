#pragma once
// The Plugins menu: the plugins folder scanned into a menu tree (sub-folders as submenus,
// programs as items), the description files that name an item and give its shortcut, and the
// rule for which files are plug-ins.

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace mox {

class TMenuItem;

// The environment variable that tells a plug-in the editor's own unique name on the session bus,
// so that it talks to the editor that started it, whichever program owns "MOX.App".
inline constexpr const char* kPluginBusNameVariable = "MOX_BUS_NAME";

// The editor's own bus name, set by the automation service while it runs; empty without it.
void SetPluginBusName(const std::string& name);
const std::string& PluginBusName();

// How a plug-in file is started.
struct TPluginStart {
  std::string Program;
  std::vector<std::string> Args;
  // Variables set for the plug-in on top of the editor's own; an empty value removes one.
  std::vector<std::pair<std::string, std::string>> Environment;
};

// The start of the plug-in at path: the file with "/MOX", a ".sh" script that may not be
// executed itself run by the shell interpreter, as a file. MOX_BUS_NAME holds the editor's bus
// name, and is removed when the editor has no automation service, so that a plug-in never
// reaches another editor by a name the editor inherited.
TPluginStart PluginStartOf(const std::string& path, bool executable);

// What a file is to the Plugins menu.
struct TPluginFile {
  bool IsPlugin = false;
  std::string Caption; // the file name, without the extension for ".lnk"
  std::string DscPath; // the description file: the path (without ".lnk") + ".dsc"
};

// Whether a file of that path is a plug-in: its extension, in lower case, is ".exe", ".js",
// ".vbs", ".lnk", ".bat" or ".sh", or the file may be executed by the user.
TPluginFile ClassifyPluginFile(const std::string& path, bool executable);

// Reads a description file into the item: a line without '=' is skipped; the text before the
// first '=' in lower case is the key: "name" sets the caption (shown as written, a '&' marking no
// mnemonic), "key" the shortcut. A missing or unreadable file changes nothing.
void ReadPluginDescription(const std::string& dscPath, TMenuItem& item);

// Fills menu from the folder: each sub-folder (sorted by name) becomes a submenu filled the same
// way, each plug-in file (sorted by name) an item with its caption, its full path as hint and a
// command that calls start with that path; names are shown as written. A missing folder adds
// nothing.
void ScanPluginFolder(const std::string& folder, TMenuItem& menu,
                      const std::function<void(const std::string& path)>& start);

} // namespace mox
