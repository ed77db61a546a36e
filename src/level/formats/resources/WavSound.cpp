#include "level/formats/resources/WavSound.h"

#include "level/base/Exceptions.h"
#include "level/base/TextUtils.h"
#include "level/files/Files.h"

#include <algorithm>
#include <cstring>

namespace mox {

namespace {

constexpr uint16_t kFormatPCM = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// The sub-format of an extensible "fmt " chunk that means PCM, after its 16-bit format code.
constexpr uint8_t kPCMSubFormatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                           0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

uint16_t GetU16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t GetU32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

[[noreturn]] void Damaged() {
  throw EMoxError("Damaged WAV file");
}

// The format code of a "fmt " chunk, an extensible one's sub-format when it is PCM.
uint16_t FormatCode(const uint8_t* fmt, uint32_t size) {
  const uint16_t code = GetU16(fmt);
  if (code != kFormatExtensible) return code;
  // The extension: its size (2), valid bits (2), channel mask (4), then the sub-format (16).
  if (size < 40) Damaged();
  const uint8_t* sub = fmt + 24;
  if (std::memcmp(sub + 2, kPCMSubFormatTail, sizeof kPCMSubFormatTail) != 0) return code;
  return GetU16(sub);
}

} // namespace

TWavSound ParseWav(const uint8_t* data, size_t size) {
  if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
    throw EMoxError("Not a WAV file");
  // The RIFF chunk holds the form type and the chunks; it may not claim more than is there.
  const uint64_t riffEnd = uint64_t{GetU32(data + 4)} + 8;
  if (riffEnd > size || riffEnd < 12) Damaged();

  const uint8_t* fmt = nullptr;
  uint32_t fmtSize = 0;
  const uint8_t* samples = nullptr;
  uint32_t samplesSize = 0;
  uint64_t at = 12;
  while (at + 8 <= riffEnd) {
    const uint8_t* chunk = data + at;
    const uint32_t chunkSize = GetU32(chunk + 4);
    const uint64_t body = at + 8;
    if (body + chunkSize > riffEnd) Damaged();
    if (std::memcmp(chunk, "fmt ", 4) == 0 && !fmt) {
      fmt = data + body;
      fmtSize = chunkSize;
    } else if (std::memcmp(chunk, "data", 4) == 0 && !samples) {
      samples = data + body;
      samplesSize = chunkSize;
    }
    // Chunks start at even offsets; the pad byte of the last one may be missing.
    at = body + chunkSize + (chunkSize & 1);
  }
  if (!fmt || !samples || fmtSize < 16) Damaged();

  const uint16_t code = FormatCode(fmt, fmtSize);
  if (code != kFormatPCM)
    throw EMoxError(Format("Cannot play WAV format %d: only PCM sounds are played", int{code}));
  TWavSound sound;
  sound.Channels = GetU16(fmt + 2);
  sound.SampleRate = GetU32(fmt + 4);
  const uint16_t blockAlign = GetU16(fmt + 12);
  sound.BitsPerSample = GetU16(fmt + 14);
  if (sound.BitsPerSample != 8 && sound.BitsPerSample != 16 && sound.BitsPerSample != 32)
    throw EMoxError(Format("Cannot play %d-bit WAV samples", int{sound.BitsPerSample}));
  if (sound.Channels == 0 || sound.SampleRate == 0 || blockAlign != sound.FrameBytes()) Damaged();

  // Whole frames only: a cut last frame would put the channels out of step.
  const uint32_t frames = samplesSize / blockAlign;
  sound.Samples.assign(samples, samples + size_t{frames} * blockAlign);
  return sound;
}

TWavSound ReadWav(TFile& f) {
  const int32_t size = f.Fsize();
  f.Fseek(0);
  std::vector<uint8_t> bytes;
  constexpr int32_t kChunk = 65536;
  while (static_cast<int32_t>(bytes.size()) < size) {
    const int32_t want = std::min<int32_t>(kChunk, size - static_cast<int32_t>(bytes.size()));
    const size_t had = bytes.size();
    bytes.resize(had + static_cast<size_t>(want));
    const int32_t got = f.Fread(bytes.data() + had, want);
    if (got != want) throw EInOutError("Unexpected end of file: " + f.GetFullName());
  }
  return ParseWav(bytes.data(), bytes.size());
}

} // namespace mox
