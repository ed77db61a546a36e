// The resource-list compiler of the JKL writer.

#include "level/formats/level/JklResources.h"

#include "level/base/Progress.h"
#include "level/base/TextUtils.h"
#include "level/formats/level/FormatWords.h"
#include "level/formats/resources/GameTextReaders.h"
#include "level/model/Level.h"
#include "level/model/Templates.h"
#include "level/resources/ResourceSearch.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

namespace mox {

namespace {

// The templates every level needs whether or not a thing uses them.
constexpr const char* kFixedTemplates[] = {"+twinkle",       "+sspks_wall",    "+ssparks_wall",
                                           "+sspks_blood",   "+ssparks_blood", "+sspks_saber",
                                           "+ssparks_saber", "+backpack",      "ghostcam"};

void MakeSorted(TStringList& list) {
  list.Clear();
  list.CaseSensitive = false;
  list.Duplicates = TDuplicates::dupIgnore;
  list.SetSorted(true);
}

// Moves every name of `from` into `to` (both sorted) and empties `from`.
void MoveNames(TStringList& from, TStringList& to) {
  for (const auto& e : from)
    to.Add(e.str);
  from.Clear();
}

// The list a COG symbol of this type names a resource for; nullptr for a type that names none
// (a cog symbol, read as a number, is handled by the caller).
TStringList* CogValueList(int cogtype, TJKLResourceLists& l, TStringList& tplsFound) {
  switch (cogtype) {
  case ctAI:
    return &l.aiclasses;
  case ctKeyframe:
    return &l.keyframes;
  case ctMaterial:
    return &l.materials;
  case ctModel:
    return &l.models;
  case ctSound:
    return &l.sounds;
  case ctTemplate:
    return &tplsFound;
  default:
    return nullptr;
  }
}

// The list a template parameter of this type names a resource for; nullptr for a type that
// names none.
TStringList* TemplateValueList(int tpltype, TJKLResourceLists& l, TStringList& cogsFound,
                               TStringList& tplsFound) {
  switch (tpltype) {
  case ptMaterial:
    return &l.materials;
  case ptCog:
    return &cogsFound;
  case ptSoundClass:
    return &l.sndclasses;
  case ptPuppet:
    return &l.pups;
  case ptSprite:
    return &l.sprites;
  case ptParticle:
    return &l.particles;
  case ptModel3D:
    return &l.models;
  case ptAIClass:
    return &l.aiclasses;
  case ptTemplate:
    return &tplsFound;
  default:
    return nullptr;
  }
}

// The names that the `names` list holds in every file of `files` that can be read; a file that
// cannot be read adds nothing.
template <class F>
std::vector<std::string> NamesInFiles(const TStringList& files, TStringList F::*names) {
  std::vector<std::string> found;
  for (const auto& e : files) {
    F file;
    try {
      file.Load(e.str);
    } catch (const std::exception&) {
      continue;
    }
    for (const auto& n : file.*names)
      found.push_back(n.str);
  }
  return found;
}

} // namespace

TJKLResourceLists::TJKLResourceLists() {
  Clear();
}

void TJKLResourceLists::Clear() {
  for (TStringList* l : {&sounds, &materials, &cogs, &sndclasses, &pups, &keyframes, &sprites,
                         &particles, &models, &aiclasses, &templates})
    MakeSorted(*l);
  colormaps.Clear();
  colormaps.CaseSensitive = false;
  colormaps.SetSorted(false);
}

TLevelNames LevelNames(const TJKLevel& level) {
  TLevelNames names;
  for (const TJKSector* sec : level.sectors) {
    names.colormaps.Id(sec->ColorMap);
    names.sounds.Id(sec->Sound);
    for (const TJKSurface* surf : sec->surfaces)
      names.materials.Id(surf->Material);
  }
  return names;
}

TJKLResourceCompiler::TJKLResourceCompiler(const TJKLevel& level, TJKLResourceLists& lists,
                                           const TLevelNames* names)
    : level_(level), l_(lists), names_(names) {
  own_.SetLevelTemplates(level_.LevelTemplates);
}

void TJKLResourceCompiler::AddName(TStringList& list, const std::string& name) {
  if (name.empty() || IsNoName(name)) return;
  list.Add(name);
}

void TJKLResourceCompiler::ScanCOG(const std::string& name) {
  int pos = 0;
  if (l_.cogs.Find(name, pos)) return;
  // A script named by "items.dat" and by the level is read once; the resource search has
  // logged a missing one itself.
  const TCOGFile* cf = scripts_.Get(name);
  if (!cf) return;
  for (const TCOGValue* v : cf->Vals) {
    // A cog symbol's value is a number (the index of a placed COG); a default that names a
    // script rather than such a number is followed like the level's own scripts.
    if (v->cogtype == ctCog) {
      int32_t number = 0;
      if (!ValInt(v->String, number)) AddName(cogsFound_, v->String);
    } else if (TStringList* list = CogValueList(v->cogtype, l_, tplsFound_)) {
      AddName(*list, v->AsString());
    }
  }
}

void TJKLResourceCompiler::ScanTemplate(const std::string& name) {
  int pos = 0;
  if (l_.templates.Find(name, pos)) return;
  const TTemplate* t = LevelTemplate(own_, name);
  if (!t) return;
  AddName(tplsFound_, t->Parent);
  for (const TTplValue* v : t->vals)
    if (TStringList* list = TemplateValueList(v->tpltype, l_, cogsFound_, tplsFound_))
      AddName(*list, v->AsString());
}

void TJKLResourceCompiler::Seed() {
  for (const char* t : kFixedTemplates)
    AddName(tplsToScan_, t);
  Progress.Step();

  // Each name in the order of its first use gives the lists what every use in turn gives them.
  const TLevelNames own = names_ ? TLevelNames() : LevelNames(level_);
  const TLevelNames& names = names_ ? *names_ : own;
  for (const std::string& m : names.materials.Names())
    AddName(l_.materials, m);
  if (!level_.MasterCMP.empty()) l_.colormaps.Add(level_.MasterCMP);
  for (const std::string& c : names.colormaps.Names())
    if (l_.colormaps.IndexOf(c) < 0) l_.colormaps.Add(c);
  for (const std::string& s : names.sounds.Names())
    AddName(l_.sounds, s);
  Progress.Step();

  for (const TCOG* cog : level_.Cogs)
    AddName(cogsToScan_, cog->FileName);
  for (const TThing* th : level_.Things)
    AddName(tplsToScan_, th->Template);
  // The templates the level defines are the game's to create (its scripts' and its weapons'),
  // named or not by a script the editor can read.
  for (int i = 0; i < own_.Count(); ++i)
    AddName(tplsToScan_, own_.GetItem(i)->Name);
  for (const TCOG* cog : level_.Cogs)
    for (const TCOGValue* v : cog->vals)
      if (TStringList* list = CogValueList(v->cogtype, l_, tplsFound_))
        AddName(*list, v->AsString());
  Progress.Step();

  TITEMSDATFile items;
  items.Load("items.dat");
  for (const auto& e : items.cogs)
    ScanCOG(e.str);
  Progress.Step();

  MoveNames(cogsFound_, cogsToScan_);
  MoveNames(tplsFound_, tplsToScan_);
}

void TJKLResourceCompiler::Closure() {
  bool more = false;
  do {
    cogsFound_.Clear();
    tplsFound_.Clear();
    for (const auto& e : cogsToScan_) {
      ScanCOG(e.str);
      l_.cogs.Add(e.str);
    }
    for (const auto& e : tplsToScan_) {
      ScanTemplate(e.str);
      l_.templates.Add(e.str);
    }
    cogsToScan_.Clear();
    tplsToScan_.Clear();
    more = !cogsFound_.Empty() || !tplsFound_.Empty();
    MoveNames(cogsFound_, cogsToScan_);
    MoveNames(tplsFound_, tplsToScan_);
  } while (more);
  Progress.Step();
}

void TJKLResourceCompiler::AfterClosure() {
  for (const std::string& k : NamesInFiles(l_.pups, &TPUPFile::Keys))
    AddName(l_.keyframes, k);
  Progress.Step();

  for (const std::string& w : NamesInFiles(l_.sndclasses, &TSNDFile::wavs))
    AddName(l_.sounds, w);
  Progress.Step();

  for (const auto& e : l_.sprites)
    AddName(l_.materials, GetSpriteMaterial(e.str));
  for (const auto& e : l_.particles)
    AddName(l_.materials, GetParticleMaterial(e.str));
  for (const auto& e : l_.models) {
    T3DOFile model;
    model.Load(e.str);
    for (const auto& m : model.mats)
      AddName(l_.materials, m.str);
  }
}

void TJKLResourceCompiler::Compile() {
  Seed();
  Closure();
  AfterClosure();
}

void CompileResourceLists(const TJKLevel& level, TJKLResourceLists& lists,
                          const TLevelNames* names) {
  lists.Clear();
  TResourceOperation lookups;
  TJKLResourceCompiler c(level, lists, names);
  c.Compile();
}

const TStringList& CompiledList(const TJKLResourceLists& l, TLevelListKind kind) {
  switch (kind) {
  case llSounds:
    return l.sounds;
  case llMaterials:
    return l.materials;
  case llColormaps:
    return l.colormaps;
  case llAIClasses:
    return l.aiclasses;
  case llModels:
    return l.models;
  case llSprites:
    return l.sprites;
  case llKeyframes:
    return l.keyframes;
  case llPuppets:
    return l.pups;
  case llSoundClasses:
    return l.sndclasses;
  case llCogScripts:
  case kLevelListCount:
    break;
  }
  return l.cogs;
}

void TJKLWrittenList::Add(const std::string& name, bool always) {
  const auto [it, added] = index_.try_emplace(UpperCase(name), Size());
  if (added || always) names_.push_back(name);
}

int TJKLWrittenList::IndexOf(std::string_view name) const {
  const auto it = index_.find(UpperCase(name));
  return it == index_.end() ? -1 : it->second;
}

TJKLWrittenLists WrittenLists(const TJKLevel& level, const TJKLResourceLists& compiled) {
  TJKLWrittenLists out;
  for (int k = 0; k < kLevelListCount; ++k) {
    const auto kind = static_cast<TLevelListKind>(k);
    const TLevelList& kept = level.LevelLists[kind];
    TJKLWrittenList& list = out[kind];
    std::vector<std::string> names = kept.names;
    if (kind == llColormaps && !level.MasterCMP.empty()) {
      // The master colormap is colormap 0 whatever the level was read with.
      const auto at = std::find_if(names.begin(), names.end(), [&](const std::string& n) {
        return SameText(n, level.MasterCMP);
      });
      const std::string master = at == names.end() ? level.MasterCMP : *at;
      if (at != names.end()) names.erase(at);
      names.insert(names.begin(), master);
    }
    // Every entry read is written, twice where the file held it twice.
    for (const std::string& n : names)
      list.Add(n, true);
    for (const auto& e : CompiledList(compiled, kind))
      list.Add(e.str);
    list.count = kind == llColormaps ? list.Size() : std::max(kept.count, list.Size());
  }
  return out;
}

} // namespace mox
