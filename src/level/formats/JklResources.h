#pragma once
// The resource lists of a JKL file: before a level is written, every resource it needs,
// directly or through templates, COG scripts, "items.dat", puppets, sound classes, sprites,
// particles and models, is collected into twelve lists, because the game loads only what the
// level file lists.

#include "level/base/StringList.h"

#include <string>

namespace mox {

class TJKLevel;

// The twelve lists of one JKL save. All but `colormaps` are sorted, case-insensitive and ignore
// duplicates; `colormaps` keeps the order of addition.
struct TJKLResourceLists {
  TJKLResourceLists();
  // Empties every list and restores its kind.
  void Clear();

  TStringList sounds;
  TStringList materials;
  TStringList colormaps;
  TStringList cogs;
  TStringList sndclasses;
  TStringList pups;
  TStringList keyframes;
  TStringList sprites;
  TStringList particles; // compiled but never written
  TStringList models;
  TStringList aiclasses;
  TStringList templates;
};

// Fills the lists from one compilation: seeds from the level, the closure over COG scripts and
// templates (the global TemplateLib), then the files the lists name. Game files are read through
// the game-resource readers; a resource that cannot be found adds nothing.
class TJKLResourceCompiler {
public:
  TJKLResourceCompiler(const TJKLevel& level, TJKLResourceLists& lists);

  // Runs the whole compilation; steps the progress bar seven times. A 3DO model whose material
  // count is not a number raises to the caller.
  void Compile();
  // Lists what the COG script names, unless it is listed already; the script itself is not
  // listed. A script that cannot be read ends its scan quietly.
  void ScanCOG(const std::string& name);
  // Lists what the template names (its parent and its own parameters as the library defines
  // them), unless it is listed already or unknown to the library.
  void ScanTemplate(const std::string& name);

private:
  // Adds a name to a sorted list, skipping an empty name and "none".
  static void AddName(TStringList& list, const std::string& name);
  void Seed();
  void Closure();
  void AfterClosure();

  const TJKLevel& level_;
  TJKLResourceLists& l_;
  TStringList tplsToScan_{true};
  TStringList cogsToScan_{true};
  TStringList tplsFound_{true};
  TStringList cogsFound_{true};
};

// Compiles the resource lists of `level` into `lists` (emptied first).
void CompileResourceLists(const TJKLevel& level, TJKLResourceLists& lists);

} // namespace mox
