// Feeds arbitrary bytes to the reader of a plug-in's description file, which names the Plugins
// menu item and gives its shortcut, and shows the item's caption as the menu does. Seeds: the
// description files the plug-in tests write when MOX_FUZZ_SEEDS names a folder.
#include "FuzzFiles.h"
#include "editor/main/MenuTree.h"
#include "editor/main/Plugins.h"

using namespace mox;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = moxfuzz::TempFolder("fuzz_plugins") + "tool.sh.dsc";
  moxfuzz::WriteFile(path, moxfuzz::Bytes(data, size));
  TMenuItem item;
  item.Caption = "tool.sh";
  ReadPluginDescription(path, item);
  (void)item.ShownCaption();
  return 0;
}
