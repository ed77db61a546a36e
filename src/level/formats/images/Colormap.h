#pragma once
// The reader of the game's CMP colormaps: the 256-colour palette at offset 64 and the light table
// of the brightest light level (63) at offset 16960 (832 + 63 x 256). None of these raises: a
// colormap that cannot be read answers false and leaves the caller to report it, but for one
// the resource search finds nowhere, which OpenColormap reports. Any thread may call them (the
// search serialises its container access).

#include "level/formats/images/IndexedImage.h"

#include <memory>
#include <string>

namespace mox {

class TFile;

// Opens the colormap as a game resource, or none. One the search finds nowhere (dflt.cmp with no
// game folder set) is reported by the search the first time it is asked for in the run, by
// whichever window asks, and then looked for without a word until it is found again: the
// previews of the 3D preview and of the resource pickers all ask for it at each showing.
std::unique_ptr<TFile> OpenColormap(const std::string& name);
// Forgets the colormaps reported missing, so that the next ask for one reports it again.
void ForgetMissingColormaps();

// The colormap's palette read from an open CMP file; false (and the default palette) when the
// file is too short.
bool ReadCMPPalette(TFile& f, TPalette& palette);
// Opens the colormap (OpenColormap) and reads its palette; any failure gives the default
// palette and false.
bool LoadCMPPalette(const std::string& name, TPalette& palette);

// Replaces every entry i of the palette by entry table[i] of the palette as it was, table being
// the colormap's light level 63; false (palette unchanged) when the file is too short.
bool ReadCMPLight(TFile& f, TPalette& palette);
// The same with the colormap opened by OpenColormap; any failure leaves the palette as it was and
// answers false.
bool ApplyCMPLight(const std::string& name, TPalette& palette);

} // namespace mox
