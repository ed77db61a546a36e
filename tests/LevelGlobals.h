#pragma once
// The level library's globals that the window, preview and automation tests start and end with:
// the messages, the colormaps reported missing, the settings, the level hooks and the level.

#include "level/base/Messages.h"
#include "level/formats/images/Colormap.h"
#include "level/model/Level.h"
#include "level/model/LevelHooks.h"
#include "level/resources/Settings.h"

namespace mox::test {

// Messages, missing colormaps, settings, level hooks and the level in their start state, in
// that order.
inline void ResetLevelGlobals() {
  ResetMessages();
  ForgetMissingColormaps();
  ResetSettings();
  ResetLevelHooks();
  ResetLevel();
}

// The same in the other order, for the end of a test: the level first, the messages last.
inline void ReleaseLevelGlobals() {
  ResetLevel();
  ResetLevelHooks();
  ResetSettings();
  ResetMessages();
}

} // namespace mox::test
