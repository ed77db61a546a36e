/*
 * Turns a thing into a door. CanMakeDoor refuses things that are doors already or have a flat
 * bounding box. MakeDoor replaces the thing's values with two frames a box height apart, then
 * appends a COG built from the door script's symbols. LoadDoorScript reads those symbols and
 * reduces any load failure to an empty list.
 */
#include "editor/ops/Doors.h"

#include "editor/ops/Frames.h"
#include "editor/undo/CogUndo.h"
#include "editor/undo/Undo.h"
#include "level/base/MathUtils.h"
#include "level/base/Messages.h"
#include "level/base/TextUtils.h"
#include "level/formats/resources/GameTextReaders.h"
#include "level/geometry/VectorMath.h"
#include "level/model/Level.h"
#include "level/model/LevelHooks.h"

namespace mox {

namespace {

// The door script's symbols; none when the search cannot find or read it, which it reports.
void LoadDoorScript(TCOGFile& script) {
  try {
    script.LoadNoLocals("00_door.cog");
  } catch (const std::exception& e) {
    // Drops whatever was read before the failure; a missing file passes silently, and other errors
    // become a warning.
    script.Vals.Clear();
    const std::string msg = e.what();
    if (!msg.starts_with("Can't find file anywhere"))
      PanMessage(mkWarning, "COG script 00_door.cog: " + msg);
  }
}

double BoxHeight(const TThing& thing) {
  // Converting z2 to double first makes the subtraction happen in double.
  return double(thing.BBox.z2) - thing.BBox.z1;
}

} // namespace

bool CanMakeDoor(const TThing& thing) {
  if (thing.vals.IndexOfName("numframes") >= 0) {
    MsgBox("The thing appears to be a door already", "MOX", MB_OK);
    return false;
  }
  if (IsClose(BoxHeight(thing), 0.0)) {
    MsgBox("The thing doesn't have correct bounding box", "MOX", MB_OK);
    return false;
  }
  return true;
}

void MakeDoor(TJKLevel& level, int th) {
  TThing* thing = level.Things.GetItem(th);
  // Taken before the values are cleared.
  const double h = BoxHeight(*thing);
  hooks::SaveUndoForThing(thing, ucChanged);
  thing->vals.Clear();
  TVector up{0.0, 0.0, h};
  // Turns the height into the thing's own up direction: an unrotated thing with z1 -0.1 and z2 0.1
  // gets its upper frame at Z+0.2.
  RotateVectorPYR(up, thing->PCH, thing->YAW, thing->ROL);
  thing->AddValue("thingflags", "0x408");
  thing->AddValue("numframes", "2");
  thing->AddValue("frame",
                  FrameText(thing->X, thing->Y, thing->Z, thing->PCH, thing->YAW, thing->ROL));
  thing->AddValue("frame", FrameText(thing->X + up.x, thing->Y + up.y, thing->Z + up.z, thing->PCH,
                                     thing->YAW, thing->ROL));
  hooks::ThingChanged(thing);

  auto cog = std::make_unique<TCOG>();
  cog->FileName = "00_door.cog";
  TCOGFile script;
  LoadDoorScript(script);
  for (int i = 0; i < script.GetCount(); ++i) {
    const TCOGValue& symbol = *script.GetItem(i);
    auto v = std::make_unique<TCOGValue>();
    v->Assign(symbol);
    // The first symbol names the thing by its list index (th 12 gives "12"); each other symbol
    // keeps its default text.
    v->Val(i == 0 ? SPrintF("%d", th) : symbol.AsString());
    v->Resolve(level);
    cog->vals.Add(std::move(v));
  }
  // Undo takes the COG away again with the door's values.
  SaveUndoForCogCreated(level, level.Cogs.Add(std::move(cog)));
}

} // namespace mox
