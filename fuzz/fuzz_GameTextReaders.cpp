// Feeds arbitrary bytes to every game-text reader and to the level resource collector.
#include "level/GameTextReaders.h"
#include "level/Messages.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <unistd.h>

using namespace mox;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/fuzz_gtr_" + std::to_string(getpid()) + ".txt";
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  SetGameFileOpener(
      [](const std::string&) -> std::unique_ptr<TFile> { return TDiskFile::Create(path); });
  try {
    TCOGFile cog;
    cog.Load("x.cog");
    cog.LoadNoLocals("x.cog");
  } catch (const std::exception&) {
  }
  TPUPFile pup;
  pup.Load("x.pup");
  TSNDFile snd;
  snd.Load("x.snd");
  try {
    T3DOFile m;
    m.Load("x.3do");
  } catch (const std::exception&) {
  }
  TITEMSDATFile items;
  items.Load("items.dat");
  TMODELSDATFile models;
  models.Load("models.dat");
  (void)GetSpriteMaterial("x.spr");
  (void)GetParticleMaterial("x.par");
  TStringList list;
  try {
    CollectLevelResources(path, list);
  } catch (const std::exception&) {
  }
  ResetMessages();
  return 0;
}
