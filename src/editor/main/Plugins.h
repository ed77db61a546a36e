#pragma once
// The Plugins menu: the plugins folder scanned into a menu tree (sub-folders as submenus,
// programs as items), the description files that name an item and give its shortcut, and the
// rule for which files are plug-ins.

#include <functional>
#include <string>

namespace mox {

class TMenuItem;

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
