#pragma once
// Test support of the editor tests: a recording notification sink, a layer visibility fake, the
// reset of the editor's globals, and a text dump of every field of a level for exact
// before/after comparisons.

#include "level/model/Level.h"
#include "level/model/LevelHooks.h"

#include <set>
#include <string>
#include <vector>

namespace mox::test {

// Records each notification as a short line ("SC+ 3" for SectorAdded of the sector with ID 3).
class TRecordingNotify : public ILevelNotify {
public:
  void SectorChanged(TJKSector* s) override { log.push_back("SC~ " + std::to_string(s->ID)); }
  void SectorAdded(TJKSector* s) override { log.push_back("SC+ " + std::to_string(s->ID)); }
  void SectorDeleted(TJKSector* s) override { log.push_back("SC- " + std::to_string(s->ID)); }
  void ThingChanged(TThing* t) override { log.push_back("TH~ " + std::to_string(t->ID)); }
  void ThingAdded(TThing* t) override { log.push_back("TH+ " + std::to_string(t->ID)); }
  void ThingDeleted(TThing* t) override { log.push_back("TH- " + std::to_string(t->ID)); }
  void LevelChanged() override { log.push_back("LV"); }
  std::vector<std::string> log;
};

// Layers in `hidden` are not visible.
class TFakeLayers : public ILayerVisibility {
public:
  bool IsLayerVisible(int layer) override { return hidden.count(layer) == 0; }
  std::set<int> hidden;
};

// Every field of the level's sectors (in ID order), surfaces, vertices, corners, things, lights
// and placed COGs, one line each; adjoins, a thing's sector and the objects COG values name are
// named by sector ID and surface index or by thing ID.
std::string DumpLevel(const TJKLevel& lev);

// Every global that the main window's commands use (messages, settings, level hooks, the level,
// the game mode, the templates, the model cache, undo and the project folder) in its start
// state; ReleaseEditorGlobals also frees the model and container caches, for the end of a test.
void ResetEditorGlobals();
void ReleaseEditorGlobals();

// Two unit cubes side by side along x, adjoined through sector 0's max-x wall (surface 5) and
// sector 1's min-x wall (surface 4), with distinct values and texture data.
void BuildTwoRooms(TJKLevel& lev);

} // namespace mox::test
