/*
 * Builds palettes from CMP colormaps. The readers check the file size before seeking and catch
 * exceptions. They fall back to a fixed default palette, which is built once on first use.
 * GetLevelPalette takes the master colormap, else the first sector's colormap.
 */
#include "level/formats/Colormap.h"

#include "level/files/Files.h"
#include "level/model/Level.h"
#include "level/resources/ResourceSearch.h"

#include <exception>
#include <memory>

namespace mox {

namespace {

constexpr int32_t kPaletteAt = 64;
// 832 lies just past the palette (64 + 768); at 256 bytes a level, level 63's table starts at
// 16960.
constexpr int32_t kLight63At = 832 + 63 * 256;

void SetEntry(TPalette& p, int i, uint8_t r, uint8_t g, uint8_t b) {
  p[3 * i] = r;
  p[3 * i + 1] = g;
  p[3 * i + 2] = b;
}

TPalette MakeDefaultPalette() {
  TPalette p{};
  // Entries no rule names: a colour cube of six levels per channel, so every picture stays
  // readable without its colormap.
  for (int i = 0; i < 256; ++i) {
    // Entries 216 to 255 repeat the cube from its start; for example, i = 100 gives channels 51*2,
    // 51*4, 51*4 = 102, 204, 204.
    const int c = i % 216;
    SetEntry(p, i, uint8_t(51 * (c / 36)), uint8_t(51 * (c / 6 % 6)), uint8_t(51 * (c % 6)));
  }
  SetEntry(p, 0, 0, 0, 0);
  SetEntry(p, 1, 0, 255, 0);
  SetEntry(p, 6, 255, 0, 0);
  SetEntry(p, 16, 255, 255, 255);
  SetEntry(p, 31, 0, 0, 255);
  for (int i = 32; i < 64; ++i) {
    // 253 at entry 32 down to 0 at entry 63.
    const auto v = uint8_t((63 - i) * 253 / 31);
    // For example, i = 48 gives 15 * 253 / 31 = 122.
    SetEntry(p, i, v, v, v);
  }
  for (int i = 192; i < 255; ++i)
    SetEntry(p, i, 255, 0, 255);
  SetEntry(p, 255, 255, 255, 255);
  return p;
}

// Opens a colormap as a game resource, or none when the search fails (it reports that itself).
std::unique_ptr<TFile> OpenColormap(const std::string& name) {
  try {
    return OpenGameFile(name);
  } catch (const std::exception&) {
    return nullptr;
  }
}

} // namespace

const TPalette& DefaultPalette() {
  static const TPalette palette = MakeDefaultPalette();
  return palette;
}

bool ReadCMPPalette(TFile& f, TPalette& palette) {
  TPalette read{};
  bool ok = false;
  try {
    if (f.Fsize() >= kPaletteAt + 768) {
      f.Fseek(kPaletteAt);
      ok = f.Fread(read.data(), 768) == 768;
    }
  } catch (const std::exception&) {
    ok = false;
  }
  // Reading into a scratch array keeps a partial read out of the caller's palette; any failure
  // gives the default palette instead.
  palette = ok ? read : DefaultPalette();
  return ok;
}

bool LoadCMPPalette(const std::string& name, TPalette& palette) {
  std::unique_ptr<TFile> f = OpenColormap(name);
  if (!f) {
    palette = DefaultPalette();
    return false;
  }
  return ReadCMPPalette(*f, palette);
}

bool ReadCMPLight(TFile& f, TPalette& palette) {
  uint8_t table[256];
  try {
    if (f.Fsize() < kLight63At + 256) return false;
    f.Fseek(kLight63At);
    if (f.Fread(table, 256) != 256) return false;
  } catch (const std::exception&) {
    return false;
  }
  // A copy is needed because entries are remapped in place, and a later entry may look up one that
  // has already been replaced.
  const TPalette old = palette;
  for (int i = 0; i < 256; ++i)
    for (int c = 0; c < 3; ++c)
      palette[3 * i + c] = old[3 * table[i] + c];
  return true;
}

bool ApplyCMPLight(const std::string& name, TPalette& palette) {
  std::unique_ptr<TFile> f = OpenColormap(name);
  return f && ReadCMPLight(*f, palette);
}

void GetLevelPalette(TPalette& palette) {
  palette = DefaultPalette();
  if (!Level) return;
  if (!Level->MasterCMP.empty())
    LoadCMPPalette(Level->MasterCMP, palette);
  else if (Level->sectors.Count() > 0)
    LoadCMPPalette(Level->sectors[0]->ColorMap, palette);
}

} // namespace mox
