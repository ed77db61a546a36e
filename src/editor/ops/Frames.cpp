/*
 * Formats and maintains a thing's frame values. FrameText builds the text, and SetNumFrames keeps
 * "numframes" equal to the frame count. InsertFrame changes values without recording or notifying;
 * AddFrame and DeleteFrame wrap that kind of change in an undo record and a notification.
 */
#include "editor/ops/Frames.h"

#include "editor/undo/Undo.h"
#include "level/base/TextUtils.h"
#include "level/model/LevelHooks.h"
#include "level/model/Thing.h"

#include <algorithm>

namespace mox {

std::string FrameText(double x, double y, double z, double pch, double yaw, double rol,
                      int decimals) {
  // Decimals are clamped, so 9 becomes 6 and 0 becomes 1, giving formats such as "%.6f".
  const std::string f = "%." + std::to_string(std::clamp(decimals, 1, 6)) + "f";
  return SPrintF("(" + f + "/" + f + "/" + f + ":" + f + "/" + f + "/" + f + ")", x, y, z, pch,
                 yaw, rol);
}

void SetNumFrames(TThing& thing) {
  const int n = thing.Nframes();
  const int i = thing.vals.IndexOfName("numframes");
  if (n == 0) {
    // With no frames, the value is removed if present and otherwise nothing is added.
    if (i >= 0) thing.vals.Delete(i);
  } else if (i >= 0) {
    thing.vals.GetItem(i)->Val(SPrintF("%d", n));
  } else {
    thing.InsertValue(0, "numframes", SPrintF("%d", n));
  }
}

int InsertFrame(TThing& thing, int afterValue, const TVector& p) {
  const std::string text = FrameText(p.x, p.y, p.z, thing.PCH, thing.YAW, thing.ROL);
  // afterValue 3 with five values inserts at 4; -1 or 5 appends.
  const TTplValue* frame = afterValue < 0 || afterValue >= thing.vals.Count()
                               ? thing.AddValue("frame", text)
                               : thing.InsertValue(afterValue + 1, "frame", text);
  SetNumFrames(thing);
  // "numframes" may have been inserted before it.
  return thing.vals.IndexOf(frame);
}

int AddFrame(TThing& thing, int afterValue, const TVector& p) {
  hooks::SaveUndoForThing(&thing, ucChanged);
  const int frame = InsertFrame(thing, afterValue, p);
  hooks::ThingChanged(&thing);
  return frame;
}

bool DeleteFrame(TThing& thing, int i) {
  // Range is checked before GetItem; the name compare ignores case.
  if (i < 0 || i >= thing.vals.Count() || !SameText(thing.vals.GetItem(i)->Name, "frame"))
    return false;
  hooks::SaveUndoForThing(&thing, ucChanged);
  thing.vals.Delete(i);
  SetNumFrames(thing);
  hooks::ThingChanged(&thing);
  return true;
}

} // namespace mox
