/*
 * Opens CMP colormaps through the game resource search and reads their palette or brightest light
 * table into a TPalette. A process-wide set of upper-cased names remembered as missing makes
 * OpenColormap look for such a name with LocateGameFile first, and open it only once it is found
 * again; ForgetMissingColormaps empties the set. On failure the palette readers give the default
 * palette, and the light readers leave the palette unchanged.
 */
#include "level/formats/images/Colormap.h"

#include "level/base/StringList.h"
#include "level/files/Files.h"
#include "level/formats/images/DefaultPalette.h"
#include "level/resources/ResourceSearch.h"

#include <exception>
#include <memory>
#include <mutex>
#include <set>

namespace mox {

namespace {

constexpr int32_t kPaletteAt = 64;
constexpr int32_t kLight63At = 832 + 63 * 256;

// The colormaps the search reported missing and has not found since, upper-cased.
struct TMissingColormaps {
  std::mutex lock;
  std::set<std::string> names;

  bool Has(const std::string& key) {
    std::lock_guard<std::mutex> hold(lock);
    return names.count(key) != 0;
  }
  void Set(const std::string& key, bool missing) {
    std::lock_guard<std::mutex> hold(lock);
    if (missing)
      names.insert(key);
    else
      names.erase(key);
  }
};

TMissingColormaps& MissingColormaps() {
  // A function-local static is built once, even when several threads make the first call together.
  static TMissingColormaps missing;
  return missing;
}

} // namespace

std::unique_ptr<TFile> OpenColormap(const std::string& name) {
  TMissingColormaps& missing = MissingColormaps();
  // Upper-casing makes names that differ only in case share one entry.
  const std::string key = UpperCase(name);
  // Said once already: looked for without a word. No lock is held while the search runs, as its
  // report may reach windows that ask for colormaps themselves.
  if (missing.Has(key)) {
    if (LocateGameFile(name).empty()) return nullptr;
    // Found again: dropped from the set, so that losing it later is reported once more.
    missing.Set(key, false);
  }
  try {
    return OpenGameFile(name);
  } catch (const std::exception&) {
    // Any exception from the open marks the name, not only a file that was not found.
    missing.Set(key, true);
    return nullptr;
  }
}

void ForgetMissingColormaps() {
  TMissingColormaps& missing = MissingColormaps();
  std::lock_guard<std::mutex> hold(missing.lock);
  missing.names.clear();
}

bool ReadCMPPalette(TFile& f, TPalette& palette) {
  TPalette read{};
  bool ok = false;
  try {
    // The file needs at least 64 + 768 = 832 bytes: 256 red, green and blue triples after the
    // offset.
    if (f.Fsize() >= kPaletteAt + 768) {
      f.Fseek(kPaletteAt);
      ok = f.Fread(read.data(), 768) == 768;
    }
  } catch (const std::exception&) {
    ok = false;
  }
  // The palette is read into a scratch copy, so a short read never leaves it half overwritten.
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
    // The file needs 16960 + 256 = 17216 bytes for the table of light level 63.
    if (f.Fsize() < kLight63At + 256) return false;
    f.Fseek(kLight63At);
    if (f.Fread(table, 256) != 256) return false;
  } catch (const std::exception&) {
    return false;
  }
  // Entries are rewritten in place while later entries still look up the old colours: with
  // table[0] = 5 and table[5] = 0, entry 0 must get the old entry 5, not one already replaced.
  const TPalette old = palette;
  for (int i = 0; i < 256; ++i)
    for (int c = 0; c < 3; ++c)
      palette[3 * i + c] = old[3 * table[i] + c];
  return true;
}

bool ApplyCMPLight(const std::string& name, TPalette& palette) {
  std::unique_ptr<TFile> f = OpenColormap(name);
  // A colormap that does not open gives false without touching the palette.
  return f && ReadCMPLight(*f, palette);
}

} // namespace mox
