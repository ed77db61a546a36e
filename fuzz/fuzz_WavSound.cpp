// Feeds arbitrary bytes to the WAV reader, as a sound taken from a container. Seeds: the sounds
// the WAV tests write when MOX_FUZZ_SEEDS names a folder.
#include "level/formats/resources/WavSound.h"

#include <cstddef>
#include <cstdint>
#include <exception>

using namespace mox;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const TWavSound sound = ParseWav(data, size);
    // The frames kept are whole and lie inside the input.
    if (sound.FrameBytes() <= 0 || sound.Samples.size() % sound.FrameBytes() != 0 ||
        sound.Samples.size() > size)
      __builtin_trap();
  } catch (const std::exception&) {
  }
  return 0;
}
