#include "FuzzSeeds.h"
#include "MemoryFile.h"
#include "WavFixtures.h"

#include "level/formats/resources/WavSound.h"

#include <gtest/gtest.h>

namespace mox {
namespace {

using moxtest::ErrorOf;
using moxtest::MakeWav;
using moxtest::RiffChunk;
using moxtest::RiffWave;
using moxtest::WavFormat;

TWavSound Parse(const std::string& bytes, const std::string& seed) {
  moxtest::KeepFuzzSeed("wav_" + seed + ".wav", bytes);
  return ParseWav(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

std::string Samples(const TWavSound& s) {
  return std::string(s.Samples.begin(), s.Samples.end());
}

TEST(WavSoundTest, ReadsThePcmFormatAndWholeFramesPastOtherChunks) {
  // 16-bit stereo at 22050 Hz: a "LIST" chunk of odd size (with its pad byte) before the data,
  // and 9 bytes of data, of which two whole 4-byte frames are kept.
  const std::string bytes = RiffWave(RiffChunk("fmt ", WavFormat(1, 2, 22050, 16)) +
                                     RiffChunk("LIST", "abc") + RiffChunk("data", "ABCDEFGHI"));
  const TWavSound s = Parse(bytes, "stereo16");
  EXPECT_EQ(s.Channels, 2);
  EXPECT_EQ(s.SampleRate, 22050u);
  EXPECT_EQ(s.BitsPerSample, 16);
  EXPECT_EQ(s.FrameBytes(), 4);
  EXPECT_EQ(Samples(s), "ABCDEFGH");

  // 8-bit mono whose data chunk of odd size ends the file without its pad byte; and the data
  // before the format.
  const std::string odd = RiffWave(RiffChunk("fmt ", WavFormat(1, 1, 11025, 8)) + "data" +
                                   std::string("\3\0\0\0xyz", 7));
  const TWavSound m = Parse(odd, "mono8");
  EXPECT_EQ(m.Channels, 1);
  EXPECT_EQ(Samples(m), "xyz");
  EXPECT_EQ(
      Samples(Parse(RiffWave(RiffChunk("data", "pq") + RiffChunk("fmt ", WavFormat(1, 1, 8000, 8))),
                    "datafirst")),
      "pq");
}

TEST(WavSoundTest, RefusesWhatIsNotAWholePcmSound) {
  const std::string fmt = RiffChunk("fmt ", WavFormat(1, 1, 11025, 8));
  std::string longData = MakeWav("abcd");
  // The data chunk claims 5 bytes more than the file holds.
  moxtest::SetU32(longData, longData.size() - 8, 9);
  std::string longRiff = MakeWav("abcd");
  moxtest::SetU32(longRiff, 4, 1000);
  std::string badAlign = MakeWav("abcd", 2, 11025, 16);
  badAlign[12 + 8 + 12] = 3; // block size 3 for 4-byte frames
  std::string shortFmt =
      RiffWave(RiffChunk("fmt ", std::string(14, '\1')) + RiffChunk("data", "a"));
  const std::string huge = RiffWave(fmt + "data" + std::string("\xFF\xFF\xFF\xFF", 4) + "ab");

  const struct {
    const char* seed;
    std::string bytes;
    const char* error;
  } cases[] = {
      {"empty", "", "Not a WAV file"},
      {"riffonly", "RIFF\4\0\0\0", "Not a WAV file"},
      {"avi", "RIFF\4\0\0\0AVI ", "Not a WAV file"},
      {"longdata", longData, "Damaged WAV file"},
      {"hugedata", huge, "Damaged WAV file"},
      {"longriff", longRiff, "Damaged WAV file"},
      {"nodata", RiffWave(fmt), "Damaged WAV file"},
      {"nofmt", RiffWave(RiffChunk("data", "ab")), "Damaged WAV file"},
      {"shortfmt", shortFmt, "Damaged WAV file"},
      {"badalign", badAlign, "Damaged WAV file"},
      {"nochannel", RiffWave(RiffChunk("fmt ", WavFormat(1, 0, 11025, 8)) + RiffChunk("data", "a")),
       "Damaged WAV file"},
      {"adpcm", RiffWave(RiffChunk("fmt ", WavFormat(0x11, 1, 11025, 4)) + RiffChunk("data", "a")),
       "Cannot play WAV format 17: only PCM sounds are played"},
      {"bits24", MakeWav("abcdef", 1, 11025, 24), "Cannot play 24-bit WAV samples"},
  };
  for (const auto& c : cases) {
    moxtest::KeepFuzzSeed("wav_" + std::string(c.seed) + ".wav", c.bytes);
    EXPECT_EQ(ErrorOf([&] {
                ParseWav(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size());
              }),
              c.error)
        << c.seed;
  }
}

// An extensible format counts by its sub-format: PCM plays, IEEE float (3) is refused.
TEST(WavSoundTest, AnExtensibleFormatIsPcmOnlyWithThePcmSubFormat) {
  auto extensible = [](uint8_t subFormat) {
    std::string body = WavFormat(0xFFFE, 1, 11025, 16);
    body += std::string("\x16\0\x10\0\4\0\0\0", 8); // extension size, valid bits, channel mask
    body += static_cast<char>(subFormat);
    body += std::string("\0\0\0\0\0\x10\0\x80\0\0\xAA\0\x38\x9B\x71", 15);
    return RiffWave(RiffChunk("fmt ", body) + RiffChunk("data", "abcd"));
  };
  EXPECT_EQ(Samples(Parse(extensible(1), "extensible")), "abcd");
  EXPECT_EQ(ErrorOf([&] { Parse(extensible(3), "extfloat"); }),
            "Cannot play WAV format 3: only PCM sounds are played");
}

TEST(WavSoundTest, ReadsTheWholeFileAndRefusesAShortRead) {
  moxtest::TMemoryFile f(MakeWav("abcdef"));
  f.Fseek(10);
  EXPECT_EQ(Samples(ReadWav(f)), "abcdef");
  // A file that claims far more bytes than it gives (it shrank after it was opened).
  moxtest::TMemoryFile shrunk(MakeWav("abcdef"), "x.gob>s.wav", 50000000);
  EXPECT_EQ(ErrorOf([&] { ReadWav(shrunk); }), "Unexpected end of file: x.gob>s.wav");
}

} // namespace
} // namespace mox
