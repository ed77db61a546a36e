#pragma once
// The palette that stands in for a colormap that cannot be read.

#include "level/formats/images/IndexedImage.h"

namespace mox {

// A fixed, read-only table: entry 0 black, 1 green, 6 red, 16 white, 31 blue, 32 to 63 a grey
// ramp from 253 down to 0, 192 to 254 magenta, 255 white; the other entries a colour cube of six
// levels per channel, so that every picture stays readable.
const TPalette& DefaultPalette();

} // namespace mox
