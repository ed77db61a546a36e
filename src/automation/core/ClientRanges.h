#pragma once
// The checks of numbered values a client sets: a surface mode the game draws and a layer the
// level has. A refused value raises EMoxError before anything changes.

namespace mox {

class TJKLevel;

// EMoxError "Not a valid surface mode: the geometry mode must be 0 to 5, not 99" unless each of
// the three is a value the mode picker offers.
void CheckModes(int geo, int light, int tex);
// EMoxError "Not a valid layer: layer 9999 does not exist: the layers are 0 to 1" unless the
// level has the layer.
void CheckLayer(const TJKLevel& level, int layer);

} // namespace mox
