// Reads arbitrary bytes as a template file, writes the templates read and reads the result back:
// the writer must write what its reader read (no refusal, no line its reader leaves out), and
// the reader must give back the same templates (the boxes within the six decimals written).
// Then the same as the editor holds the library: the shipped master.tpl loaded first, the file
// read in its place as a project's own, and a level of the game's shape open whose templates
// stand in the library in place of the file's of their names; the library written then gives
// back every template of the file as the file defines it, with the level's templates they need.
// Seeds: MoxData/master.tpl and MoxData/mots.tpl, and the template files the template tests
// write when MOX_FUZZ_SEEDS names a folder.
#include "FuzzFiles.h"
#include "level/base/Messages.h"
#include "level/model/Templates.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

using namespace mox;

namespace {

// Template lines of the game's shape, as a level's TEMPLATES section holds them.
const std::vector<std::string> kLevelTemplates = {
    "_actor           none              type=actor collide=1 move=physics thingflags=0x20000000 "
    "mass=150.000000 physflags=0x4a4f maxrotthrust=180.000000 typeflags=0x1",
    "walkplayer       _actor            type=player thingflags=0x20000401 light=0.200000 "
    "model3d=ky.3do size=0.065000 movesize=0.065000 puppet=ky.pup soundclass=ky.snd cog=kyle.cog",
    "ghost            none              orient=(0/0/0) type=ghost move=path",
    "_structure       none              type=cog collide=3 move=path thingflags=0x8",
    "_weapon          none              type=weapon collide=1 move=physics explode=+grenade",
    "+grenade         none              type=explosion typeflags=0x13",
};

bool SameBox(float a, float b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return a == b || std::fabs(static_cast<double>(a) - b) <= 1e-6;
}

bool SameTemplate(const TTemplate& a, const TTemplate& b) {
  if (a.Name != b.Name || a.Parent != b.Parent || a.Desc != b.Desc) return false;
  const TTplBox &x = a.BBox, &y = b.BBox;
  if (!SameBox(x.x1, y.x1) || !SameBox(x.x2, y.x2) || !SameBox(x.y1, y.y1) ||
      !SameBox(x.y2, y.y2) || !SameBox(x.z1, y.z1) || !SameBox(x.z2, y.z2))
    return false;
  if (a.vals.Count() != b.vals.Count()) return false;
  for (int i = 0; i < a.vals.Count(); ++i)
    if (a.vals.GetItem(i)->Name != b.vals.GetItem(i)->Name ||
        a.vals.GetItem(i)->AsString() != b.vals.GetItem(i)->AsString())
      return false;
  return true;
}

// The written file read back: its reader takes every line the writer wrote.
void ReadBack(const std::string& path, TTemplates& back) {
  if (!back.LoadFromFile(path) || back.LinesLeftOut != 0) std::abort();
}

void Write(const TTemplates& lib, const std::string& path) {
  try {
    lib.SaveToFile(path);
  } catch (const std::exception&) {
    std::abort(); // what the reader read, the writer writes
  }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InitTemplateLib();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string dir = moxfuzz::TempFolder("fuzz_tpl_round");
  static const std::string in = dir + "in.tpl";
  static const std::string out = dir + "out.tpl";
  moxfuzz::WriteFile(in, moxfuzz::Bytes(data, size));

  TTemplates read;
  if (!read.LoadFromFile(in)) std::abort();
  Write(read, out);
  {
    TTemplates back;
    ReadBack(out, back);
    if (back.Count() != read.Count()) std::abort();
    for (int i = 0; i < read.Count(); ++i)
      if (!SameTemplate(*read.GetItem(i), *back.GetItem(i))) std::abort();
  }

  // As the editor runs: the shipped library, then the project's file, then the level's.
  if (!TemplateLib->LoadFromFile(MOX_SHIPPED_DATA "/master.tpl")) std::abort();
  if (!TemplateLib->LoadFromFile(in)) std::abort();
  TemplateLib->SetLevelTemplates(kLevelTemplates);
  Write(*TemplateLib, out);
  TTemplates back;
  ReadBack(out, back);
  TTemplates level;
  level.SetLevelTemplates(kLevelTemplates);
  for (int i = 0; i < read.Count(); ++i) {
    const TTemplate& t = *read.GetItem(i);
    const int k = back.IndexOfName(t.Name);
    if (k < 0 || !SameTemplate(t, *back.GetItem(k))) std::abort();
  }
  for (int i = 0; i < back.Count(); ++i) {
    const TTemplate& t = *back.GetItem(i);
    if (read.IndexOfName(t.Name) >= 0) continue;
    // Any other template is one of the level's, as the level defines it, and needed.
    const int k = level.IndexOfName(t.Name);
    if (k < 0 || !SameDefinition(t, *level.GetItem(k))) std::abort();
  }
  // What a template written needs of the level's is written too.
  for (int i = 0; i < back.Count(); ++i)
    for (const std::string& name : NeededTemplates(*back.GetItem(i)))
      if (level.IndexOfName(name) >= 0 && back.IndexOfName(name) < 0) std::abort();
  TemplateLib->Clear();
  ResetMessages();
  return 0;
}
