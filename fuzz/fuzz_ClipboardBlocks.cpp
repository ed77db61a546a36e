// Feeds arbitrary bytes to the clipboard's block decoders as a block of sectors, of things and
// of lights, and pastes what decodes into a fresh level. Seeds: the blocks the clipboard block
// tests write when MOX_FUZZ_SEEDS names a folder.
#include "editor/ops/ClipboardBlocks.h"
#include "level/base/Exceptions.h"
#include "level/base/Messages.h"
#include "level/model/Level.h"

#include <cstddef>
#include <cstdint>

using namespace mox;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TJKLevel lev;
  const TVector at{1, 2, 3};
  try {
    BuildPastedSectors(lev, DecodeSectors(data, size), at);
  } catch (const EMoxError&) {
  }
  try {
    BuildPastedThings(lev, DecodeThings(data, size), at);
  } catch (const EMoxError&) {
  }
  try {
    BuildPastedLights(lev, DecodeLights(data, size), at);
  } catch (const EMoxError&) {
  }
  ResetMessages();
  return 0;
}
