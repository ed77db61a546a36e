#pragma once
// Palettes from the game's CMP colormaps: the 256-colour palette at offset 64, the light table of
// the brightest light level (63) at offset 16960, the default palette that stands in for a
// missing colormap, and the palette of the open level. None of these raises: a colormap that
// cannot be read answers false and leaves the caller to report it.

#include <array>
#include <cstdint>
#include <string>

namespace mox {

class TFile;

// 256 entries of red, green and blue.
using TPalette = std::array<uint8_t, 768>;

// The fixed palette used where no colormap can be read: entry 0 black, 1 green, 6 red, 16 white,
// 31 blue, 32 to 63 a grey ramp from 253 down to 0, 192 to 254 magenta, 255 white.
const TPalette& DefaultPalette();

// The colormap's palette read from an open CMP file; false (and the default palette) when the
// file is too short.
bool ReadCMPPalette(TFile& f, TPalette& palette);
// Opens the colormap as a game resource and reads its palette; any failure gives the default
// palette and false.
bool LoadCMPPalette(const std::string& name, TPalette& palette);

// Replaces every entry i of the palette by entry table[i] of the palette as it was, table being
// the colormap's light level 63; false (palette unchanged) when the file is too short.
bool ReadCMPLight(TFile& f, TPalette& palette);
// The same with the colormap opened as a game resource; any failure leaves the palette as it was
// and answers false.
bool ApplyCMPLight(const std::string& name, TPalette& palette);

// The palette of the open level: the master colormap's, else the first sector's colormap's, else
// (or when that colormap cannot be read) the default palette.
void GetLevelPalette(TPalette& palette);

} // namespace mox
