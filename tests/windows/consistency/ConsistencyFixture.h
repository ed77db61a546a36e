#pragma once
// Test support of the consistency checker: a small level that passes every check, and the lines
// of a list of findings.

#include "../../level/SectorBuilder.h"
#include "level/geometry/SectorBuild.h"
#include "level/model/Level.h"
#include "windows/consistency/Consistency.h"

#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace mox::test {

// Two unit rooms side by side along x, joined by a portal (sector 0's max-x wall, surface 5, and
// sector 1's min-x wall, surface 4); a thing in room 0; a COG whose file values are all right.
// Surfaces: 0 floor, 1 ceiling, 2 wall at min y, 3 wall at max y, 4 wall at min x, 5 at max x.
inline void BuildCleanLevel(TJKLevel& lev) {
  TJKSector* a = moxtest::AddBox(lev, 0, 0, 0, 1, 1, 1);
  TJKSector* b = moxtest::AddBox(lev, 1, 0, 0, 2, 1, 1);
  LinkAdjoin(a->surfaces[5], b->surfaces[4]);
  TThing* thing = lev.Things.Add(lev.NewThing());
  thing->X = thing->Y = thing->Z = 0.5;
  thing->Sec = a;
  lev.RenumThings();
  TCOG* cog = lev.Cogs.Add(std::make_unique<TCOG>());
  cog->FileName = "door.cog";
  for (auto [name, type, text] : {std::tuple{"ai", ctAI, "default.ai"},
                                  {"anim", ctKeyframe, "open.key"},
                                  {"mat", ctMaterial, "WALL.MAT"},
                                  {"model", ctModel, "door.3do"},
                                  {"snd", ctSound, "creak.wav"},
                                  {"count", ctInt, "3"}}) {
    TCOGValue* v = cog->vals.Add(std::make_unique<TCOGValue>());
    v->Name = name;
    v->cogtype = type;
    v->vtype = vtString;
    v->String = text;
  }
}

// The lines of the list, in order.
inline std::vector<std::string> Texts(const TConsistency& list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list.Count(); ++i)
    lines.push_back(list.Line(i).Text);
  return lines;
}

} // namespace mox::test
