#include "FuzzSeeds.h"
#include "ImageFixtures.h"
#include "ProjectFolderFixture.h"

#include "level/files/Files.h"
#include "level/formats/images/PcxImage.h"

namespace mox {
namespace {

using moxtest::ErrorOf;
using moxtest::MakePcx;

// The pictures are in the project folder.
class PcxImageTest : public moxtest::ProjectFolderTest {
protected:
  std::unique_ptr<TPCX> Open(const std::string& bytes, const std::string& name = "x.pcx") {
    Put(name, bytes);
    moxtest::KeepFuzzSeed("pcx_" + name, bytes);
    return std::make_unique<TPCX>(TDiskFile::Create(project / name));
  }
  TIndexedImage Decode(const std::string& bytes, const std::string& name = "x.pcx") {
    return Open(bytes, name)->GetBitmap();
  }
  // The picture's lines without their padding.
  static std::vector<std::vector<int>> LinesOf(const TIndexedImage& image) {
    std::vector<std::vector<int>> lines;
    for (int y = 0; y < image.Height; ++y)
      lines.emplace_back(image.Line(y), image.Line(y) + image.Width);
    return lines;
  }
};

using TLines = std::vector<std::vector<int>>;

TEST_F(PcxImageTest, RunsAndSinglePixelsWithThe8BitPalette) {
  // A run byte 0xC5 and 7 give five pixels of 7; 0xBF is one pixel of 0xBF; 0xC1 0xC5 writes a
  // single 0xC5.
  const TIndexedImage image = Decode(
      MakePcx(8, 2, 8, std::string("\xC5\x07\xBF\x01\x02\xC1\xC5\x03\x04\x05\x06\x07\x08\x09", 14)),
      "runs.pcx");
  ASSERT_EQ(image.Width, 8);
  ASSERT_EQ(image.Height, 2);
  EXPECT_EQ(LinesOf(image), (TLines{{7, 7, 7, 7, 7, 0xBF, 1, 2}, {0xC5, 3, 4, 5, 6, 7, 8, 9}}));
  // Marker 12: the palette as it is, as blue, green, red, 0.
  EXPECT_EQ(image.Pal[200].Red, 200);
  EXPECT_EQ(image.Pal[200].Green, 100);
  EXPECT_EQ(image.Pal[200].Blue, 55);
  EXPECT_EQ(image.Pal[200].Reserved, 0);
}

TEST_F(PcxImageTest, SixBitPaletteIsTimesFourAndAValueAbove63IsRefused) {
  std::unique_ptr<TPCX> pcx = Open(MakePcx(1, 1, 2, "\x01\x01", 10), "six.pcx");
  // Entry 255 holds (63, 31, 0).
  EXPECT_EQ(pcx->Pal[255].Red, 252);
  EXPECT_EQ(pcx->Pal[255].Green, 124);
  EXPECT_EQ(pcx->Pal[255].Blue, 0);
  std::string bad = MakePcx(1, 1, 2, "\x01\x01", 10);
  bad[bad.size() - 768 + 3 * 40 + 1] = 64;
  EXPECT_EQ(ErrorOf([&] { Open(bad, "bad6.pcx"); }), "Range check error");
}

TEST_F(PcxImageTest, RunsAreCutAtTheLineEndAndPaddingBytesAreDropped) {
  // Three pixels, four bytes per line: the run of six fills line 0 and ends there; line 1 starts
  // with the next byte. The fourth byte of each line is padding.
  const TIndexedImage image = Decode(MakePcx(3, 2, 4, "\xC6\x09\x01\x02\x03\x04"), "cut.pcx");
  EXPECT_EQ(image.Stride, 4);
  EXPECT_EQ(LinesOf(image), (TLines{{9, 9, 9}, {1, 2, 3}}));
  EXPECT_EQ(image.Line(1)[3], 0);
}

TEST_F(PcxImageTest, DataAcrossManyReadAheadBuffers) {
  // 100 x 60 pixels stored one byte each (values below 0xC0): 6000 bytes, three buffers.
  std::string data;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 100; ++x)
      data += static_cast<char>((x + y) % 0xC0);
  const TIndexedImage image = Decode(MakePcx(100, 60, 100, data), "big.pcx");
  int wrong = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 100; ++x)
      wrong += image.Pixel(x, y) != (x + y) % 0xC0;
  EXPECT_EQ(wrong, 0);
}

TEST_F(PcxImageTest, ALineTheDataDoesNotFillIsPaddedWithZero) {
  // No data at all: the decoder reads on through the marker (one pixel of 12) and the palette,
  // whose bytes here are 0 or below 0xC0, and then finds the end of the file for every line.
  std::string bytes = MakePcx(1000, 3, 1000, "");
  for (size_t i = bytes.size() - 768; i < bytes.size(); ++i)
    bytes[i] = 0;
  const TIndexedImage image = Decode(bytes, "short.pcx");
  EXPECT_EQ(image.Pixel(0, 0), 12);
  EXPECT_EQ(std::count(image.Bits.begin(), image.Bits.end(), 0), 1000 * 3 - 1);
  // A run byte as the very last byte of the file gives nothing: 12 (the marker), 5, runs of
  // no pixels (0xC0 0xC0), then 0xC2 without its value.
  std::string runAtEnd = MakePcx(3, 1, 3, "");
  runAtEnd[runAtEnd.size() - 768] = 5;
  for (size_t i = runAtEnd.size() - 767; i + 1 < runAtEnd.size(); ++i)
    runAtEnd[i] = '\xC0';
  runAtEnd.back() = '\xC2';
  EXPECT_EQ(LinesOf(Decode(runAtEnd, "runend.pcx")), (TLines{{12, 5, 0}}));
}

TEST_F(PcxImageTest, DamagedHeadersAndPalettesAreRefused) {
  auto withByte = [](std::string s, size_t at, char v) {
    s[at] = v;
    return s;
  };
  const std::string good = MakePcx(4, 2, 4, std::string(8, '\x01'));
  // Xmax below Xmin, Ymax below Ymin.
  const std::string narrow = withByte(withByte(good, 8, 5), 9, 0);
  const std::string low = withByte(withByte(good, 10, 3), 11, 0);
  // 65536 pixels wide: Xmin 0, Xmax 65535.
  const std::string wide = withByte(withByte(withByte(good, 4, 0), 8, '\xFF'), 9, '\xFF');
  // 60000 x 60000 claimed by a file of about a thousand bytes.
  const std::string huge = MakePcx(60000, 60000, 60000, "");
  const struct {
    std::string bytes;
    const char* error;
  } cases[] = {
      {"", "Not a 256 color PCX"},
      {good.substr(0, 100), "Not a 256 color PCX"},
      {withByte(good, 3, 4), "Not a 256 color PCX"},
      {withByte(good, 65, 3), "Not a 256 color PCX"},
      {narrow, "Not a 256 color PCX"},
      {low, "Not a 256 color PCX"},
      {wide, "Not a 256 color PCX"},
      {huge, "Not a 256 color PCX"},
      // Fewer bytes per line than pixels.
      {withByte(good, 66, 3), "Not a 256 color PCX"},
      // Shorter than the header and the palette.
      {good.substr(0, 128 + 700), "Cannot locate palette"},
      {withByte(good, good.size() - 769, 11), "Cannot locate palette"},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string name = "damaged" + std::to_string(n++) + ".pcx";
    EXPECT_EQ(ErrorOf([&] { Open(c.bytes, name); }), c.error) << name;
  }
  EXPECT_EQ(LinesOf(Decode(good)), (TLines{{1, 1, 1, 1}, {1, 1, 1, 1}}));
}

TEST_F(PcxImageTest, LoadPcxImageSearchesTheGameFiles) {
  Put("ui.pcx", MakePcx(2, 1, 2, "\x05\x06"));
  const TIndexedImage image = LoadPcxImage("UI.PCX");
  EXPECT_EQ(LinesOf(image), (TLines{{5, 6}}));
  EXPECT_EQ(ErrorOf([] { LoadPcxImage("none.pcx"); }), "Can't find file anywhere: none.pcx");
}

} // namespace
} // namespace mox
