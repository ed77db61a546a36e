#pragma once
// The palette of the open level, which the 3D preview starts every colormap's palette from.

#include "level/formats/images/IndexedImage.h"

namespace mox {

// The default palette, then the palette of the level's master colormap when it names one, else
// of the first sector's colormap when the level has sectors. A colormap that cannot be read
// leaves the default palette. Reads the program level: GUI thread only.
void GetLevelPalette(TPalette& palette);

} // namespace mox
