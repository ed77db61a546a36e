// Feeds arbitrary bytes to the resource picker's tree script and list file readers: the input is
// both the tree script and its list file (each reader takes the lines it knows). Every group
// lies in a SUB group read before it, and a LIST group needs a list in the list file. Seeds:
// the files the tree script tests write when MOX_FUZZ_SEEDS names a folder.
#include "FuzzFiles.h"
#include "level/base/Messages.h"
#include "level/formats/resources/ResTreeScript.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using namespace mox;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string dir = moxfuzz::TempFolder("fuzz_restree");
  static const std::string script = dir + "tree.jlh";
  static const std::string list = dir + "tree.jll";
  moxfuzz::WriteFile(script, moxfuzz::Bytes(data, size));
  moxfuzz::WriteFile(list, moxfuzz::Bytes(data, size));
  TResLists lists;
  lists.Load(list);
  std::vector<TResTreeEntry> entries;
  ReadResTreeScript(script, lists, list, entries);
  for (size_t i = 0; i < entries.size(); ++i) {
    const TResTreeEntry& e = entries[i];
    if (e.Parent < -1 || e.Parent >= static_cast<int>(i)) std::abort();
    if (e.Parent >= 0 && entries[static_cast<size_t>(e.Parent)].Names) std::abort();
    if (e.Names && lists.Count() == 0) std::abort();
  }
  // Each group is a line of at least three characters.
  if (entries.size() * 3 > size) std::abort();
  ResetMessages();
  return 0;
}
