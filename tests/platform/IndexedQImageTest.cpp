/*
 * Checks that ToQImage gives an 8-bit indexed QImage of the same size, reading rows by stride and
 * the palette as opaque colours.
 */
#include "platform/IndexedQImage.h"

#include "level/formats/images/IndexedImage.h"

#include <gtest/gtest.h>

namespace mox {
namespace {

TEST(IndexedQImage, IndexedImageWithThePaletteAsOpaqueColours) {
  // Three pixels wide: the lines are 4 bytes apart in both.
  TIndexedImage image;
  image.Width = 3;
  image.Height = 2;
  image.Stride = ImageStride(3);
  image.Bits = {1, 2, 3, 0, 4, 5, 255, 0};
  for (int i = 0; i < 256; ++i)
    image.Pal[static_cast<size_t>(i)] = TPalEntry{
        static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i / 2), static_cast<uint8_t>(i), 0};
  const QImage q = ToQImage(image);
  ASSERT_EQ(q.format(), QImage::Format_Indexed8);
  ASSERT_EQ(q.size(), QSize(3, 2));
  ASSERT_EQ(q.colorCount(), 256);
  // Entry 4 is {251, 2, 4, 0}: the third field becomes red, the first blue, and the zero fourth
  // field still gives full alpha.
  EXPECT_EQ(q.color(4), qRgb(4, 2, 251));
  EXPECT_EQ(q.pixelIndex(0, 0), 1);
  EXPECT_EQ(q.pixelIndex(2, 0), 3);
  // Row 1 starts at byte 4, so the padding byte at index 3 is skipped.
  EXPECT_EQ(q.pixelIndex(0, 1), 4);
  EXPECT_EQ(q.pixelIndex(2, 1), 255);
  EXPECT_EQ(q.pixel(2, 1), qRgb(255, 127, 0));
  // The QImage owns its pixels.
  image.Bits.assign(8, 9);
  EXPECT_EQ(q.pixelIndex(1, 1), 5);
  EXPECT_TRUE(ToQImage(TIndexedImage{}).isNull());
}

} // namespace
} // namespace mox
