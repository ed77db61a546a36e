#pragma once
// Builders of WAV file bytes for the sound reader and the resource picker's preview tests.

#include "FileFixtures.h"

#include <cstdint>
#include <string>

namespace moxtest {

// A RIFF chunk: its 4-character id, its size and its bytes, with the pad byte of an odd size.
inline std::string RiffChunk(const std::string& id, const std::string& body) {
  std::string s = id;
  PutU32(s, static_cast<uint32_t>(body.size()));
  s += body;
  if (body.size() % 2) s += '\0';
  return s;
}

// The 16 bytes of a "fmt " chunk's body.
inline std::string WavFormat(int code, int channels, int rate, int bits) {
  std::string s;
  auto put16 = [&s](int v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
  };
  put16(code);
  put16(channels);
  PutU32(s, static_cast<uint32_t>(rate));
  PutU32(s, static_cast<uint32_t>(rate * channels * bits / 8));
  put16(channels * bits / 8);
  put16(bits);
  return s;
}

// "RIFF", its size, "WAVE" and the chunks as given.
inline std::string RiffWave(const std::string& chunks) {
  std::string s = "RIFF";
  PutU32(s, static_cast<uint32_t>(4 + chunks.size()));
  return s + "WAVE" + chunks;
}

// A PCM sound with its samples' bytes as given.
inline std::string MakeWav(const std::string& samples, int channels = 1, int rate = 11025,
                           int bits = 8) {
  return RiffWave(RiffChunk("fmt ", WavFormat(1, channels, rate, bits)) +
                  RiffChunk("data", samples));
}

} // namespace moxtest
