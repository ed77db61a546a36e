// Feeds arbitrary bytes to the JKL reader as a level file, then saves what was read, as opening
// and saving a level does.
// Seeds: the levels the JKL reader and writer tests read and write (generated JK and MOTS
// levels, levels in the game's style, damaged ones) when MOX_FUZZ_SEEDS names a folder.
#include "FuzzFiles.h"
#include "level/base/Exceptions.h"
#include "level/base/Messages.h"
#include "level/base/Progress.h"
#include "level/model/Level.h"
#include "level/model/Templates.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

using namespace mox;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InitTemplateLib();
  CreateLevel();
  ResetMessages();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string dir = moxfuzz::TempFolder("fuzz_jkl");
  static const std::string path = dir + "in.jkl";
  static const std::string out = dir + "out.jkl";
  moxfuzz::WriteFile(path, moxfuzz::Bytes(data, size));
  try {
    Level->LoadFromJKL(path);
  } catch (const EMoxError&) {
    // The reader refused the file; what it read before stays in the level and is saved.
  }
  try {
    Level->SaveToJKL(out);
  } catch (const std::exception&) {
    // A failed save is reported to its caller; only crashes and leaks matter here.
  }
  ResetLevel();
  ResetMessages();
  Progress.ResetRecord();
  return 0;
}
