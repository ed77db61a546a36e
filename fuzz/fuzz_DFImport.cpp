// Feeds arbitrary bytes to the Dark Forces import: the input is both the LEV file and the O file
// beside it (each reader takes its own sections), with a mapping list in the program's data
// folder; the first byte chooses the texture mode and the scale. Every sector built must be
// convex and every adjoin mirrored. Seeds: the LEV and O files the import tests write when
// MOX_FUZZ_SEEDS names a folder.
#include "FuzzFiles.h"
#include "level/base/Messages.h"
#include "level/base/Progress.h"
#include "level/geometry/SectorBuild.h"
#include "level/geometry/SectorQueries.h"
#include "level/model/Level.h"
#include "level/model/Templates.h"
#include "level/resources/Settings.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

using namespace mox;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string dir = moxfuzz::TempFolder("fuzz_df");
  static const bool ready = [] {
    BaseDir = dir;
    std::filesystem::create_directories(dir + "MoxData");
    moxfuzz::WriteFile(dir + "MoxData/df2jk.lst", "SHIELD shieldrecharge\nPLAYER walkplayer\n");
    InitTemplateLib();
    TemplateLib->AddFromString("shieldrecharge none thingflags=0x8");
    CreateLevel();
    return true;
  }();
  (void)ready;
  const std::string_view bytes = moxfuzz::Bytes(data, size);
  moxfuzz::WriteFile(dir + "level.lev", bytes);
  moxfuzz::WriteFile(dir + "level.o", bytes);
  const uint8_t choice = size > 0 ? data[0] : 0;
  const double scale = (choice & 0x80) ? 1.0 : 40.0;
  Level->ImportLEV(dir + "level.lev", choice & 1, scale);
  for (const TJKSector* s : Level->sectors) {
    if (!IsSectorConvex(s)) std::abort();
    for (const TJKSurface* sf : s->surfaces)
      if (sf->Adjoin && (sf->Adjoin->Adjoin != sf || !SurfacesMatchExact(sf, sf->Adjoin)))
        std::abort();
  }
  Level->Clear();
  ResetMessages();
  Progress.ResetRecord();
  return 0;
}
