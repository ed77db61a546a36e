#pragma once
// What the resource picker lists for each kind of name: the container folders, the project
// groups and the tree script of each entry point; the template, cutscene and layer groups; and
// the groups of the placed COGs' values with the mapping of a picked value to its position.

#include "windows/pickers/Pickers.h"
#include "windows/pickers/ResGroups.h"

#include <string>
#include <vector>

namespace mox {

// One container group: the role of the container in ResContainers and the inner folder.
struct TResContainerGroup {
  int Container;
  const char* Folder;
};

struct TResPickSpec {
  TResKind Kind;
  const char* EntryPoint; // "PickMAT"
  std::vector<TResContainerGroup> Containers;
  // The masks of the project groups; none when the kind has no project groups.
  const char* ProjectMasks;
  // The project subfolders listed after "Project Directory" ("mat\").
  std::vector<const char*> ProjectSubdirs;
  // The tree script in Jedi Knight mode; in MOTS mode the name with an "m" in front. None when
  // the kind has no tree script.
  const char* TreeScript;
};

const TResPickSpec& ResPickSpec(TResKind kind);

// The tree script of a kind for the current game mode, or empty.
std::string TreeScriptName(TResKind kind);

// The names of the template library in its order; things=true leaves out the names beginning
// with "+" or "_".
TNameList TemplateNames(bool things);

// Clears groups and adds the groups of the kind in order: the templates, cutscenes or layers
// group, the container groups, the project groups, then the tree script of the game mode.
void BuildResGroups(TResKind kind, TResGroups& groups);

// Clears groups and adds one group per placed COG of the level, in order, captioned with its
// script's file name and listing the names of its values of that COG type.
void BuildCOGValueGroups(int cogType, TResGroups& groups);
// The position of the value of that name among all the values of the level's COG at cogIndex
// (by name, case ignored); -1 for an unknown name or COG.
int COGValueIndex(int cogIndex, const std::string& name);

} // namespace mox
