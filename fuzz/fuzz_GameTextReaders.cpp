// Feeds arbitrary bytes to every game-text reader and to the level resource collector. Seeds:
// the COG, puppet, sound, sprite, particle, 3DO, items, models and level files the game-text
// reader tests write when MOX_FUZZ_SEEDS names a folder.
#include "FuzzFiles.h"
#include "level/base/Messages.h"
#include "level/formats/resources/GameTextReaders.h"
#include "level/resources/ResourceSearch.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

using namespace mox;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The input lies directly in the project folder, where the resource search looks first.
  static const std::string dir = moxfuzz::TempFolder("fuzz_gtr");
  static const std::string name = "input.txt";
  moxfuzz::WriteFile(dir + name, moxfuzz::Bytes(data, size));
  SetProjectDir(dir);
  try {
    TCOGFile cog;
    cog.Load(name);
    cog.LoadNoLocals(name);
  } catch (const std::exception&) {
  }
  TPUPFile pup;
  pup.Load(name);
  TSNDFile snd;
  snd.Load(name);
  try {
    T3DOFile m;
    m.Load(name);
  } catch (const std::exception&) {
  }
  TITEMSDATFile items;
  items.Load(name);
  TMODELSDATFile models;
  models.Load(name);
  (void)GetSpriteMaterial(name);
  (void)GetParticleMaterial(name);
  TStringList list;
  try {
    CollectLevelResources(dir + name, list);
  } catch (const std::exception&) {
  }
  ResetMessages();
  return 0;
}
