#pragma once
// The reader of WAV sounds as the game keeps them: a RIFF file of the form "WAVE" with a "fmt "
// chunk and a "data" chunk of PCM samples. Sounds come from containers, so every size in the
// file is checked against the bytes that are there before anything is read.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace mox {

class TFile;

// A PCM sound: its format and its sample frames (whole frames only, interleaved channels,
// little-endian; 8-bit samples unsigned, wider ones signed).
struct TWavSound {
  uint16_t Channels = 0;
  uint32_t SampleRate = 0;
  uint16_t BitsPerSample = 0;
  std::vector<uint8_t> Samples;

  // The bytes of one frame: a sample of each channel.
  int FrameBytes() const { return Channels * (BitsPerSample / 8); }
};

// The sound in the bytes of a WAV file. Raises EMoxError "Not a WAV file" when they do not start
// with "RIFF" and "WAVE"; "Damaged WAV file" when a chunk reaches past the end of the data, the
// "fmt " chunk is shorter than 16 bytes, the "fmt " or the "data" chunk is missing, or the format
// is inconsistent (no channel, no sample rate, a block size other than a frame's); "Cannot play
// WAV format %d: only PCM sounds are played" for a compressed format; and "Cannot play %d-bit
// WAV samples" for samples other than 8, 16 or 32 bits. Chunks of other kinds are skipped; a
// last chunk whose pad byte is missing is accepted.
TWavSound ParseWav(const uint8_t* data, size_t size);
// The whole file from its start, then ParseWav. A file that gives fewer bytes than its size
// raises EInOutError; memory grows only with the bytes actually read.
TWavSound ReadWav(TFile& f);

} // namespace mox
