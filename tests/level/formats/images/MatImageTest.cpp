/*
 * Tests TMAT, which is built from a disk file and checks the header in its constructor, where
 * every refusal is thrown as an error whose text the cases compare. A good file exposes its size
 * and the offset of its first picture. SetPal turns a flat RGB palette into entries, and GetBitmap
 * returns the first picture as lines padded to four bytes. GetLine and LoadBits read on from one
 * shared file position. LoadMatImage finds a material among the game resources by name.
 */
#include "FuzzSeeds.h"
#include "ImageFixtures.h"
#include "ProjectFolderFixture.h"

#include "level/files/Files.h"
#include "level/formats/images/MatImage.h"

#include <filesystem>

namespace mox {
namespace {

using moxtest::ErrorOf;
using moxtest::MakeColourMat;
using moxtest::MakeMipMat;
using moxtest::MakeTextureMat;

// Pixel (x, y) of the generated pictures.
uint8_t Pattern(int x, int y) {
  // The cast wraps at 256, so every pixel has a known value: (3, 2) gives 17.
  return static_cast<uint8_t>(x + 7 * y);
}

// The materials are in the project folder.
class MatImageTest : public moxtest::ProjectFolderTest {
protected:
  // Each case is written to the project folder and kept as a fuzz seed; the TMAT constructor is
  // what throws for a refused file.
  std::unique_ptr<TMAT> Open(const std::string& bytes, const std::string& name = "x.mat") {
    Put(name, bytes);
    moxtest::KeepFuzzSeed("mat_" + name, bytes);
    return std::make_unique<TMAT>(TDiskFile::Create(project / name));
  }
  // A palette whose entry i is (i, 255 - i, i / 2).
  static TPalette Ramp() {
    // Entry 200 becomes (200, 55, 100) and entry 7 becomes (7, 248, 3), the values the checks
    // below expect.
    TPalette p{};
    for (int i = 0; i < 256; ++i) {
      p[3 * i] = static_cast<uint8_t>(i);
      p[3 * i + 1] = static_cast<uint8_t>(255 - i);
      p[3 * i + 2] = static_cast<uint8_t>(i / 2);
    }
    return p;
  }
};

TEST_F(MatImageTest, TextureMaterialGivesItsFirstPictureWithThePalette) {
  // Three records: the texture header starts at 76 + 120 and the first pixel at 220; the three
  // smaller mipmaps after the picture are not read.
  auto mat = Open(MakeMipMat(128, 64, 4, Pattern, 3), "mips.mat");
  EXPECT_EQ(mat->Info.Width, 128);
  EXPECT_EQ(mat->Info.Height, 64);
  // 76 bytes of header plus three 40-byte records gives 196, and the 24-byte texture header then
  // ends at 220.
  EXPECT_EQ(mat->PixelPos(), 220);
  mat->SetPal(Ramp());
  // The palette is blue, green, red, 0, taken without scaling.
  EXPECT_EQ(mat->Pal[10].Red, 10);
  EXPECT_EQ(mat->Pal[10].Green, 245);
  EXPECT_EQ(mat->Pal[10].Blue, 5);
  EXPECT_EQ(mat->Pal[10].Reserved, 0);
  const TIndexedImage image = mat->GetBitmap();
  ASSERT_EQ(image.Width, 128);
  ASSERT_EQ(image.Height, 64);
  // 128 is already a multiple of four, so no line padding is added.
  EXPECT_EQ(image.Stride, 128);
  EXPECT_EQ(image.Pal[200].Red, 200);
  int wrong = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 128; ++x)
      wrong += image.Pixel(x, y) != Pattern(x, y);
  EXPECT_EQ(wrong, 0);
}

TEST_F(MatImageTest, LoadBitsAndGetLineReadOnFromTheSamePosition) {
  auto mat = Open(MakeMipMat(16, 4, 2, Pattern));
  std::vector<uint8_t> line(16);
  mat->GetLine(line.data());
  EXPECT_EQ(line[3], Pattern(3, 0));
  // Whole pictures read on from line 1.
  std::vector<uint8_t> bits(16 * 4);
  mat->LoadBits(bits.data());
  EXPECT_EQ(bits[0], Pattern(0, 1));
  EXPECT_EQ(bits[16 * 2 + 5], Pattern(5, 3));
}

TEST_F(MatImageTest, ColourMaterialIsA64By64PictureOfItsIndex) {
  // A second record with another index does not count.
  std::string bytes = MakeColourMat(5);
  // Byte 12 holds the record count; the second record, 24 bytes after the first, gets index 9, but
  // only the first record's 5 fills the picture.
  moxtest::SetU32(bytes, 12, 2);
  bytes.append(24, '\0');
  moxtest::SetU32(bytes, 76 + 24 + 4, 9);
  auto mat = Open(bytes, "colour.mat");
  const TIndexedImage image = mat->GetBitmap();
  ASSERT_EQ(image.Width, 64);
  ASSERT_EQ(image.Height, 64);
  // All 4096 pixels hold the index, in GetBitmap and in LoadBits alike.
  EXPECT_EQ(std::count(image.Bits.begin(), image.Bits.end(), 5), 64 * 64);
  std::vector<uint8_t> bits(64 * 64);
  mat->LoadBits(bits.data());
  EXPECT_EQ(std::count(bits.begin(), bits.end(), 5), 64 * 64);
}

TEST_F(MatImageTest, LinesAreAlignedToFourBytesAndPaddedWithZero) {
  auto mat = Open(MakeMipMat(3, 4, 1, [](int x, int y) { return 1 + x + 3 * y; }));
  const TIndexedImage image = mat->GetBitmap();
  // A width of 3 rounds up to a stride of 4; ImageStride(65) rounds up to 68 the same way.
  EXPECT_EQ(image.Stride, 4);
  EXPECT_EQ(image.Bits, (std::vector<uint8_t>{1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 0}));
  EXPECT_EQ(ImageStride(64), 64);
  EXPECT_EQ(ImageStride(65), 68);
}

TEST_F(MatImageTest, DamagedFilesAreRefusedBeforeAnythingIsRead) {
  std::string negativeCount = MakeTextureMat(8, 8);
  // As a signed count this is negative; 50000000 records would need far more bytes than the file
  // has.
  moxtest::SetU32(negativeCount, 12, 0x80000000u);
  std::string hugeCount = MakeTextureMat(8, 8);
  moxtest::SetU32(hugeCount, 12, 50000000u);
  std::string badWidth = MakeTextureMat(8, 8);
  // Width is at 76 + 40 and height 4 bytes later; 0xFFFFFFFF shows as -1 in the message.
  moxtest::SetU32(badWidth, 76 + 40, 70000u);
  std::string negativeHeight = MakeTextureMat(8, 8);
  moxtest::SetU32(negativeHeight, 76 + 40 + 4, 0xFFFFFFFFu);
  // 65535 x 65535 pixels claimed by a file of a few hundred bytes.
  std::string hugePicture = MakeTextureMat(8, 8);
  moxtest::SetU32(hugePicture, 76 + 40, 65535);
  moxtest::SetU32(hugePicture, 76 + 40 + 4, 65535);
  const struct {
    std::string bytes;
    const char* error;
  } cases[] = {
      {"", "Not a MAT file"},
      {"MAT", "Not a MAT file"},
      {"BM\0\0" + MakeTextureMat(8, 8).substr(4), "Not a MAT file"},
      {MakeTextureMat(8, 8).substr(0, 40), "Damaged MAT file"},
      {MakeTextureMat(8, 8).substr(0, 76 + 40 + 10), "Damaged MAT file"},
      {MakeColourMat(3).substr(0, 90), "Damaged MAT file"},
      {negativeCount, "Damaged MAT file"},
      {hugeCount, "Damaged MAT file"},
      {badWidth, "Damaged MAT file: its picture is 70000 x 8 pixels"},
      {negativeHeight, "Damaged MAT file: its picture is 8 x -1 pixels"},
      {hugePicture, "Damaged MAT file"},
      // The pixels cut short by one byte.
      {MakeTextureMat(8, 8).substr(0, 76 + 40 + 24 + 63), "Damaged MAT file"},
  };
  int n = 0;
  for (const auto& c : cases) {
    // Each case gets its own file name, which also labels a failing expectation.
    const std::string name = "damaged" + std::to_string(n++) + ".mat";
    EXPECT_EQ(ErrorOf([&] { Open(c.bytes, name); }), c.error) << name;
  }
  // Exactly the picture and nothing after it is enough.
  EXPECT_EQ(Open(MakeTextureMat(8, 8).substr(0, 76 + 40 + 24 + 64))->Info.Width, 8);
}

TEST_F(MatImageTest, DepthsOtherThan8BitsAndEmptyPicturesAreRefused) {
  const auto withBits = [](std::string bytes, uint32_t bits) {
    // Byte 24 holds the bits per pixel.
    moxtest::SetU32(bytes, 24, bits);
    return bytes;
  };
  const auto sized = [](uint32_t width, uint32_t height) {
    std::string bytes = MakeTextureMat(8, 8);
    moxtest::SetU32(bytes, 76 + 40, width);
    moxtest::SetU32(bytes, 76 + 40 + 4, height);
    return bytes;
  };
  const struct {
    std::string bytes;
    const char* error;
  } cases[] = {
      // A 16-bit material of the expansion holds two bytes a pixel; as 8-bit it would be noise.
      {withBits(MakeTextureMat(8, 8), 16),
       "Unsupported MAT file: 16 bits per pixel (only 8-bit materials can be read)"},
      {withBits(MakeTextureMat(8, 8), 0),
       "Unsupported MAT file: 0 bits per pixel (only 8-bit materials can be read)"},
      {withBits(MakeColourMat(5), 16),
       "Unsupported MAT file: 16 bits per pixel (only 8-bit materials can be read)"},
      {sized(0, 8), "Damaged MAT file: its picture is 0 x 8 pixels"},
      {sized(8, 0), "Damaged MAT file: its picture is 8 x 0 pixels"},
      {sized(0, 0), "Damaged MAT file: its picture is 0 x 0 pixels"},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string name = "refused" + std::to_string(n++) + ".mat";
    EXPECT_EQ(ErrorOf([&] { Open(c.bytes, name); }), c.error) << name;
  }
  // The smallest picture there is: one pixel.
  EXPECT_EQ(Open(MakeTextureMat(1, 1))->GetBitmap().Pixel(0, 0), 7);
}

TEST_F(MatImageTest, AFileThatShrinksAfterItsHeaderGivesZeroPixels) {
  auto mat = Open(MakeMipMat(8, 8, 1, [](int, int) { return 3; }));
  std::filesystem::resize_file(project / "x.mat", 76 + 40 + 24 + 8 * 5 + 2);
  const TIndexedImage image = mat->GetBitmap();
  EXPECT_EQ(image.Pixel(7, 4), 3);
  EXPECT_EQ(image.Pixel(1, 5), 3);
  EXPECT_EQ(image.Pixel(2, 5), 0);
  EXPECT_EQ(image.Pixel(0, 7), 0);
}

TEST_F(MatImageTest, LoadMatImageSearchesTheGameResources) {
  Put("mat/wall.mat", MakeMipMat(4, 4, 1, Pattern));
  // The upper-case name still finds mat/wall.mat; a name found nowhere is an error that names the
  // file.
  const TIndexedImage image = LoadMatImage("WALL.MAT", Ramp());
  EXPECT_EQ(image.Width, 4);
  EXPECT_EQ(image.Pixel(3, 2), Pattern(3, 2));
  EXPECT_EQ(image.Pal[7].Green, 248);
  EXPECT_EQ(ErrorOf([] { LoadMatImage("none.mat", Ramp()); }),
            "Can't find file anywhere: none.mat");
}

} // namespace
} // namespace mox
