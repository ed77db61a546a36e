/*
 * Builds the fixture level on top of BuildTwoRooms: a placed thing in sector 0 with angles, a
 * layer and two values, a second thing with defaults, two lights, a COG whose four values are
 * resolved against the level, and two layers.
 */
#include "AutomationLevel.h"

#include "../../editor/EditorFixtures.h"

#include <memory>

namespace mox::test {

void BuildAutomationLevel(TJKLevel& lev) {
  BuildTwoRooms(lev);
  TThing* thing = lev.Things.Add(lev.NewThing());
  thing->Template = "ky";
  thing->X = 0.5;
  thing->Y = 0.25;
  thing->Z = 0.125;
  thing->PCH = 10;
  thing->YAW = 20;
  thing->ROL = 30;
  thing->Sec = lev.sectors[0];
  thing->layer = 1;
  thing->AddValue("thingflags", "0x4");
  thing->AddValue("frame", "(1/2/3:0/90/0)");
  lev.Things.Add(lev.NewThing());
  lev.RenumThings();
  for (int i = 0; i < 2; ++i) {
    TMoxLight* light = lev.Lights.Add(lev.NewLight());
    // Light i gets X = i and intensity 2 + i, so the lights are (0, 2) and (1, 3).
    light->X = i;
    light->Intensity = 2 + i;
  }
  auto cog = std::make_unique<TCOG>();
  cog->FileName = "door.cog";
  // Each row holds a name, a type and a value; "1" names the second room's sector and "0" the
  // first thing.
  const char* const symbols[][3] = {
      {"room", "sector", "1"}, {"wall", "surface", "7"}, {"who", "thing", "0"}, {"n", "int", "5"}};
  for (const auto& s : symbols) {
    auto v = std::make_unique<TCOGValue>();
    v->Name = s[0];
    v->cogtype = GetCOGType(s[1]);
    v->vtype = GetCOGValueType(s[1]);
    v->Val(s[2]);
    // Runs after the things are added, so the thing value has a thing to resolve to.
    v->Resolve(lev);
    cog->vals.Add(std::move(v));
  }
  lev.Cogs.Add(std::move(cog));
  lev.Layers.Add("Default");
  lev.Layers.Add("Rooms");
}

} // namespace mox::test
