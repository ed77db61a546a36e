// The resource-list compiler of the JKL writer.

#include "level/JklResources.h"

#include "level/GameTextReaders.h"
#include "level/Level.h"
#include "level/Progress.h"
#include "level/Templates.h"

#include <exception>

namespace mox {

namespace {

// The templates every level needs whether or not a thing uses them.
constexpr const char* kFixedTemplates[] = {"+twinkle",       "+sspks_wall",    "+ssparks_wall",
                                           "+sspks_blood",   "+ssparks_blood", "+sspks_saber",
                                           "+ssparks_saber", "+backpack",      "ghostcam"};

// Builds every resource list a level file needs. Seed collects names from fixed templates,
// surfaces, sectors, placed COGs, things and the COGs in items.dat. Closure then scans the pending
// COG and template names round by round; each script or template scanned can name further COGs and
// templates, which become the next round's work. AfterClosure reads the puppets, sound classes,
// sprites, particles and models gathered so far to add their keyframes, sounds and materials.
// Every list except colormaps is sorted, ignores case and drops duplicates.
void MakeSorted(TStringList& list) {
  list.Clear();
  list.CaseSensitive = false;
  list.Duplicates = TDuplicates::dupIgnore;
  list.SetSorted(true);
}

// Moves every name of `from` into `to` (both sorted) and empties `from`.
void MoveNames(TStringList& from, TStringList& to) {
  // Because `to` ignores duplicates, a name already in it stays listed once.
  for (const auto& e : from)
    to.Add(e.str);
  from.Clear();
}

} // namespace

TJKLResourceLists::TJKLResourceLists() {
  Clear();
}

void TJKLResourceLists::Clear() {
  for (TStringList* l : {&sounds, &materials, &cogs, &sndclasses, &pups, &keyframes, &sprites,
                         &particles, &models, &aiclasses, &templates})
    MakeSorted(*l);
  // Colormaps stay unsorted, so the master colormap added first in Seed keeps the first place.
  colormaps.Clear();
  colormaps.CaseSensitive = false;
  colormaps.SetSorted(false);
}

TJKLResourceCompiler::TJKLResourceCompiler(const TJKLevel& level, TJKLResourceLists& lists)
    : level_(level), l_(lists) {}

void TJKLResourceCompiler::AddName(TStringList& list, const std::string& name) {
  // Names that are empty or "none" in any case mark an unused slot and are never listed.
  if (name.empty() || SameText(name, "none")) return;
  list.Add(name);
}

void TJKLResourceCompiler::ScanCOG(const std::string& name) {
  int pos = 0;
  // A script already in l_.cogs was scanned in an earlier round. Returning here keeps scripts that
  // name each other from being scanned again.
  if (l_.cogs.Find(name, pos)) return;
  TCOGFile cf;
  try {
    cf.Load(name);
  } catch (const std::exception&) {
    return; // the resource search has logged a missing script itself
  }
  for (const TCOGValue* v : cf.Vals) {
    switch (v->cogtype) {
    case ctAI:
      AddName(l_.aiclasses, v->AsString());
      break;
    case ctCog:
      // A cog symbol is read as a number (the index of a placed COG); only a default kept as
      // text can name a script, so a symbol without one lists nothing.
      AddName(cogsFound_, v->String);
      break;
    case ctKeyframe:
      AddName(l_.keyframes, v->AsString());
      break;
    case ctMaterial:
      AddName(l_.materials, v->AsString());
      break;
    case ctModel:
      AddName(l_.models, v->AsString());
      break;
    case ctSound:
      AddName(l_.sounds, v->AsString());
      break;
    case ctTemplate:
      AddName(tplsFound_, v->AsString());
      break;
    default:
      break;
    }
  }
}

void TJKLResourceCompiler::ScanTemplate(const std::string& name) {
  int pos = 0;
  if (l_.templates.Find(name, pos)) return;
  if (!TemplateLib) return;
  const int i = TemplateLib->IndexOfName(name);
  if (i < 0) return;
  const TTemplate* t = TemplateLib->GetItem(i);
  // The parent goes into tplsFound_, so the next round scans it and the values it passes on.
  AddName(tplsFound_, t->Parent);
  for (const TTplValue* v : t->vals) {
    const std::string text = v->AsString();
    switch (v->tpltype) {
    case ptMaterial:
      AddName(l_.materials, text);
      break;
    case ptCog:
      AddName(cogsFound_, text);
      break;
    case ptSoundClass:
      AddName(l_.sndclasses, text);
      break;
    case ptPuppet:
      AddName(l_.pups, text);
      break;
    case ptSprite:
      AddName(l_.sprites, text);
      break;
    case ptParticle:
      AddName(l_.particles, text);
      break;
    case ptModel3D:
      AddName(l_.models, text);
      break;
    case ptAIClass:
      AddName(l_.aiclasses, text);
      break;
    case ptTemplate:
      AddName(tplsFound_, text);
      break;
    default:
      break;
    }
  }
}

void TJKLResourceCompiler::Seed() {
  for (const char* t : kFixedTemplates)
    AddName(tplsToScan_, t);
  Progress.Step();

  for (const TJKSector* sec : level_.sectors)
    for (const TJKSurface* surf : sec->surfaces)
      AddName(l_.materials, surf->Material);
  // Each sector colormap is added once, compared ignoring case, in order of the first sector that
  // uses it.
  if (!level_.MasterCMP.empty()) l_.colormaps.Add(level_.MasterCMP);
  for (const TJKSector* sec : level_.sectors) {
    if (l_.colormaps.IndexOf(sec->ColorMap) < 0) l_.colormaps.Add(sec->ColorMap);
    AddName(l_.sounds, sec->Sound);
  }
  Progress.Step();

  for (const TCOG* cog : level_.Cogs)
    AddName(cogsToScan_, cog->FileName);
  for (const TThing* th : level_.Things)
    AddName(tplsToScan_, th->Template);
  for (const TCOG* cog : level_.Cogs)
    for (const TCOGValue* v : cog->vals) {
      switch (v->cogtype) {
      case ctAI:
        AddName(l_.aiclasses, v->AsString());
        break;
      case ctKeyframe:
        AddName(l_.keyframes, v->AsString());
        break;
      case ctMaterial:
        AddName(l_.materials, v->AsString());
        break;
      case ctModel:
        AddName(l_.models, v->AsString());
        break;
      case ctSound:
        AddName(l_.sounds, v->AsString());
        break;
      case ctTemplate:
        AddName(tplsFound_, v->AsString());
        break;
      default:
        break;
      }
    }
  Progress.Step();

  TITEMSDATFile items;
  items.Load("items.dat");
  for (const auto& e : items.cogs)
    ScanCOG(e.str);
  Progress.Step();

  // Names found during seeding, such as templates named by COG values or items.dat scripts, join
  // the first round of Closure.
  MoveNames(cogsFound_, cogsToScan_);
  MoveNames(tplsFound_, tplsToScan_);
}

void TJKLResourceCompiler::Closure() {
  // Example: thing template a has parent b, whose cog value names c.cog. Round one scans a and
  // finds b; round two scans b and finds c.cog; round three scans c.cog, finds nothing, and the
  // loop ends.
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
    for (const auto& e : cogsFound_)
      cogsToScan_.Add(e.str);
    for (const auto& e : tplsFound_)
      tplsToScan_.Add(e.str);
  } while (!cogsFound_.Empty() || !tplsFound_.Empty());
  Progress.Step();
}

void TJKLResourceCompiler::AfterClosure() {
  // This runs after Closure, because only the template and COG scans fill pups, sndclasses,
  // sprites, particles and models.
  for (const auto& e : l_.pups) {
    TPUPFile pup;
    try {
      pup.Load(e.str);
    } catch (const std::exception&) {
      continue;
    }
    for (const auto& k : pup.Keys)
      AddName(l_.keyframes, k.str);
  }
  Progress.Step();

  for (const auto& e : l_.sndclasses) {
    TSNDFile snd;
    try {
      snd.Load(e.str);
    } catch (const std::exception&) {
      continue;
    }
    for (const auto& w : snd.wavs)
      AddName(l_.sounds, w.str);
  }
  Progress.Step();

  // Sprites and particles each add the one material they draw with.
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
  // The order matters: Closure scans what Seed queued, and AfterClosure reads lists that Closure
  // completed.
  Seed();
  Closure();
  AfterClosure();
}

void CompileResourceLists(const TJKLevel& level, TJKLResourceLists& lists) {
  // Emptying the lists first keeps names from an earlier compile out of this one.
  lists.Clear();
  TJKLResourceCompiler c(level, lists);
  c.Compile();
}

} // namespace mox
