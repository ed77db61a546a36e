/*
 * Tests ReadMatInfo on MAT files built by the image fixtures. It checks the size read from a
 * texture or colour material, and the file position left at the first pixel. Damaged or foreign
 * files must be refused with an exact message. Open rewrites the same x.mat on each call, so one
 * fixture serves every case.
 */
#include "FileFixtures.h"
#include "ImageFixtures.h"

#include "level/files/Files.h"
#include "level/formats/MatHeader.h"

#include <gtest/gtest.h>

namespace mox {
namespace {

using moxtest::ErrorOf;
using moxtest::MakeColourMat;
using moxtest::MakeTextureMat;
using moxtest::TempDir;
using moxtest::WriteBytes;

class MatHeaderTest : public ::testing::Test {
protected:
  std::unique_ptr<TDiskFile> Open(const std::string& bytes) {
    WriteBytes(tmp / "x.mat", bytes);
    return TDiskFile::Create(tmp / "x.mat");
  }
  TempDir tmp;
};

TEST_F(MatHeaderTest, TextureSizeFollowsTheRecords) {
  // Three records: the texture header starts at 76 + 120 and the first pixel at 220.
  auto f = Open(MakeTextureMat(128, 64, 3));
  const TImageInfo info = ReadMatInfo(*f);
  EXPECT_EQ(info.Width, 128);
  EXPECT_EQ(info.Height, 64);
  // With three records the texture header starts at 76 + 120 = 196, and its 24 bytes end at 220,
  // where the first pixel is.
  EXPECT_EQ(f->Fpos(), 220);
}

TEST_F(MatHeaderTest, ColourMaterialIs64By64) {
  auto f = Open(MakeColourMat(5));
  const TImageInfo info = ReadMatInfo(*f);
  EXPECT_EQ(info.Width, 64);
  EXPECT_EQ(info.Height, 64);
}

TEST_F(MatHeaderTest, DamagedFilesAreRefusedWithAMessage) {
  std::string badCount = MakeTextureMat(8, 8);
  // Writes a count of 0x80000000 at offset 12, which is negative when read as a signed 32-bit
  // value; 50000000 asks for far more than the file holds.
  moxtest::SetU32(badCount, 12, 0x80000000u);
  std::string hugeCount = MakeTextureMat(8, 8);
  moxtest::SetU32(hugeCount, 12, 50000000u);
  std::string badWidth = MakeTextureMat(8, 8);
  // A width of 70000 at offset 76 + 40 must be refused, even though the file is otherwise whole.
  moxtest::SetU32(badWidth, 76 + 40, 70000u);
  const struct {
    std::string bytes;
    const char* error;
  } cases[] = {
      {"", "Not a MAT file"},
      {"BM\0\0" + MakeTextureMat(8, 8).substr(4), "Not a MAT file"},
      {MakeTextureMat(8, 8).substr(0, 40), "Damaged MAT file"},
      {MakeTextureMat(8, 8).substr(0, 76 + 40 + 10), "Damaged MAT file"},
      {MakeColourMat(3).substr(0, 90), "Damaged MAT file"},
      {badCount, "Damaged MAT file"},
      {hugeCount, "Damaged MAT file"},
      {badWidth, "Damaged MAT file"},
  };
  for (const auto& c : cases) {
    auto f = Open(c.bytes);
    // Prints the size of the bytes, which tells apart cases that share the same expected message.
    EXPECT_EQ(ErrorOf([&] { ReadMatInfo(*f); }), c.error) << c.bytes.size();
  }
}

} // namespace
} // namespace mox
