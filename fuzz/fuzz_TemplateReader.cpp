// Feeds arbitrary bytes to the template file reader as a file, then exercises the library.
// Seeds: MoxData/master.tpl and MoxData/mots.tpl, and the template files the template tests
// write when MOX_FUZZ_SEEDS names a folder.
#include "FuzzFiles.h"
#include "level/base/Messages.h"
#include "level/model/Templates.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace mox;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = moxfuzz::TempFolder("fuzz_tpl") + "in.tpl";
  moxfuzz::WriteFile(path, moxfuzz::Bytes(data, size));
  TTemplates lib;
  lib.LoadFromFile(path);
  for (int i = 0; i < lib.Count(); ++i) {
    const TTemplate* t = lib.GetItem(i);
    (void)lib.GetTPLField(t->Name, "model3d");
    (void)lib.GetAsString(i);
  }
  while (lib.Count() > 0)
    lib.DeleteTemplate(lib.Count() / 2);
  ResetMessages();
  return 0;
}
