// Feeds arbitrary bytes to the JKL reader as a level file, then saves what was read, as opening
// and saving a level does.
//
// Seeds: run once with MOX_FUZZ_JKL_SEEDS set to a folder (for example
// `MOX_FUZZ_JKL_SEEDS=corpus ./fuzz_JklReader -runs=0`) and the writer's output for generated
// JK and MOTS levels is written there; then fuzz with `./fuzz_JklReader corpus`.

#include "../tests/level/JklGeneratedLevel.h"
#include "FuzzFiles.h"
#include "level/base/Exceptions.h"
#include "level/resources/GameMode.h"
#include "level/model/Level.h"
#include "level/base/Messages.h"
#include "level/base/Progress.h"
#include "level/model/Templates.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

using namespace mox;

namespace {

void WriteSeeds(const std::string& dir) {
  std::filesystem::create_directories(dir);
  const testing::TGeneratedLevelOptions cases[] = {
      {1, 1, false, false, 0}, {3, 1, false, true, 1}, {2, 2, true, true, 2}};
  int n = 0;
  for (const auto& o : cases) {
    ResetLevel();
    testing::GenerateLevel(*Level, o);
    Level->SaveToJKL(dir + "/seed" + std::to_string(n++) + ".jkl");
  }
  ResetLevel();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InitTemplateLib();
  CreateLevel();
  if (const char* dir = std::getenv("MOX_FUZZ_JKL_SEEDS")) WriteSeeds(dir);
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
