/*
 * Maps each picker kind to its spec through one fixed table, and turns a spec into the picker's
 * groups. BuildResGroups adds groups in a fixed order: first the kind's own templates, cutscenes
 * or layers group, then one group per container folder, then the project groups, then the game
 * mode's tree script. Template names come from TemplateLib, and layer names and COG value groups
 * come from Level; each is read when the groups are built. COGValueIndex maps a picked value name
 * back to its position in the COG chosen through BuildCOGValueGroups.
 */
#include "windows/pickers/ResPickSpecs.h"

#include "level/model/Level.h"
#include "level/model/Templates.h"
#include "level/resources/GameMode.h"

#include <array>

namespace mox {

namespace {

// Cutscene has project masks but no subfolders, so it gets only "Project Directory". Template,
// Thing and Layer have neither, so they get no project groups.
const std::array<TResPickSpec, 16> kSpecs = {{
    {TResKind::Template, "PickTemplate", {}, nullptr, {}, "tpls.jlh"},
    {TResKind::Thing, "PickThing", {}, nullptr, {}, "tpls.jlh"},
    {TResKind::Model3DO, "Pick3DO", {{rcMain, "3do"}}, "*.3do", {"3do\\"}, "3dos.jlh"},
    {TResKind::CMP, "PickCMP", {{rcMain, "misc\\cmp"}}, "*.cmp", {"misc\\cmp\\"}, nullptr},
    {TResKind::Wav,
     "PickWav",
     {{rcSounds, "sound"}, {rcSounds, "voice"}, {rcMain, "voiceuu"}},
     "*.wav",
     {"sound\\", "voice\\"},
     "wavs.jlh"},
    {TResKind::MAT,
     "PickMAT",
     {{rcMain, "mat"}, {rcMain, "3do\\mat"}},
     "*.mat",
     {"mat\\", "3do\\mat\\"},
     "mats.jlh"},
    {TResKind::COG, "PickCOG", {{rcMain, "cog"}}, "*.cog", {"cog\\"}, "cogs.jlh"},
    {TResKind::AI, "PickAI", {{rcMain, "misc\\ai"}}, "*.ai;*.ai0;*.ai2", {"misc\\ai\\"}, nullptr},
    {TResKind::KEY, "PickKEY", {{rcMain, "3do\\key"}}, "*.key", {"3do\\key\\"}, nullptr},
    {TResKind::SND, "PickSND", {{rcMain, "misc\\snd"}}, "*.snd", {"misc\\snd\\"}, nullptr},
    {TResKind::PUP, "PickPUP", {{rcMain, "misc\\pup"}}, "*.pup", {"misc\\pup\\"}, nullptr},
    {TResKind::SPR, "PickSPR", {{rcMain, "misc\\spr"}}, "*.spr", {"misc\\spr\\"}, nullptr},
    {TResKind::PAR, "PickPAR", {{rcMain, "misc\\par"}}, "*.par", {"misc\\par\\"}, nullptr},
    {TResKind::PER, "PickPER", {{rcMain, "misc\\per"}}, "*.per", {"misc\\per\\"}, nullptr},
    {TResKind::Cutscene, "PickCutscene", {}, "*.jkl;*.smk;*.san", {}, nullptr},
    {TResKind::Layer, "PickLayer", {}, nullptr, {}, nullptr},
}};

// Each call builds a new shared list of the level's layer names in order; the list is empty when
// no level is loaded.
std::shared_ptr<TNameList> LayerNames() {
  auto names = std::make_shared<TNameList>();
  if (Level)
    for (const auto& e : Level->Layers)
      names->push_back(e.str);
  return names;
}

} // namespace

const TResPickSpec& ResPickSpec(TResKind kind) {
  for (const TResPickSpec& s : kSpecs)
    if (s.Kind == kind) return s;
  // A kind that is not in the table gets the first entry, the Template spec, instead of failing.
  return kSpecs.front();
}

std::string TreeScriptName(TResKind kind) {
  const char* script = ResPickSpec(kind).TreeScript;
  if (!script) return {};
  // In MOTS mode "mats.jlh" becomes "mmats.jlh".
  return IsMOTS ? std::string("m") + script : std::string(script);
}

TNameList TemplateNames(bool things) {
  TNameList names;
  if (!TemplateLib) return names;
  for (int i = 0; i < TemplateLib->Count(); ++i) {
    const std::string& name = TemplateLib->GetItem(i)->Name;
    // Only Thing picks drop names beginning with '+' or '_'. An empty name is kept, since it has
    // no first character to test.
    if (things && !name.empty() && (name[0] == '+' || name[0] == '_')) continue;
    names.push_back(name);
  }
  return names;
}

void BuildResGroups(TResKind kind, TResGroups& groups) {
  groups.Clear();
  const TResPickSpec& spec = ResPickSpec(kind);
  switch (kind) {
  case TResKind::Template:
  case TResKind::Thing:
    groups.Add(nullptr, "Templates",
               std::make_shared<TNameList>(TemplateNames(kind == TResKind::Thing)));
    break;
  case TResKind::Cutscene:
    if (!GameDir.empty())
      groups.AddDirGroup(GameDir + "Resource\\Video\\", "Cutscenes", "*.smk;*.san");
    break;
  case TResKind::Layer:
    groups.Add(nullptr, "Layers", LayerNames());
    break;
  default:
    break;
  }
  for (const TResContainerGroup& c : spec.Containers)
    groups.AddContainerGroup(ResContainers[static_cast<size_t>(c.Container)], c.Folder);
  // The same masks filter the project folder and each of its subfolders.
  if (spec.ProjectMasks) {
    groups.AddProjectDirGroup(spec.ProjectMasks);
    for (const char* sub : spec.ProjectSubdirs)
      groups.AddProjectSubdirGroup(sub, spec.ProjectMasks);
  }
  const std::string script = TreeScriptName(kind);
  if (!script.empty()) groups.LoadResTree(script);
}

void BuildCOGValueGroups(int cogType, TResGroups& groups) {
  groups.Clear();
  if (!Level) return;
  for (int i = 0; i < Level->Cogs.Count(); ++i) {
    const TCOG& cog = *Level->Cogs.GetItem(i);
    auto names = std::make_shared<TNameList>();
    for (int v = 0; v < cog.vals.Count(); ++v) {
      const TCOGValue& value = *cog.vals.GetItem(v);
      if (value.cogtype == cogType) names->push_back(value.Name);
    }
    // Every COG gets a group, even one with no value of that type. This keeps a group's top-level
    // position equal to the COG's index in Level->Cogs, which PickCOGValue depends on.
    groups.Add(nullptr, cog.FileName, std::move(names));
  }
}

int COGValueIndex(int cogIndex, const std::string& name) {
  // The index is range-checked before GetItem. The returned position counts all of the COG's
  // values, not only the ones of the type listed in its group.
  if (!Level || cogIndex < 0 || cogIndex >= Level->Cogs.Count()) return -1;
  return Level->Cogs.GetItem(cogIndex)->vals.IndexOfName(name);
}

} // namespace mox
