/*
 * Checks how sector, surface, edge, vertex, thing and frame numbers are packed into one 32-bit
 * selection code and recovered from it. This includes codes whose top bit makes them negative, and
 * the EListError raised for numbers that do not fit their field.
 */
#include "level/model/SelectionCodes.h"
#include "level/base/Exceptions.h"

#include <gtest/gtest.h>

using namespace mox;

TEST(SelectionCodes, EncodeAndDecodeRoundTrip) {
  // The sector goes in bits 18 and up, the surface in bits 8 to 17, the edge in bits 0 to 7. For
  // example, 5, 3, 2 gives 1310720 + 768 + 2 = 1311490.
  EXPECT_EQ(EncodeSCSFED(5, 3, 2), 5 * (1 << 18) + 3 * (1 << 8) + 2);
  int32_t ed = EncodeSCSFED(5, 3, 2);
  EXPECT_EQ(SectorOfSCSFED(ed), 5);
  EXPECT_EQ(SurfaceOfSCSFED(ed), 3);
  EXPECT_EQ(EdgeOfSCSFED(ed), 2);

  struct Case {
    int a, b;
  };
  // The two-number codes hold each number in 16 bits, from 0 to 65535, with the first number in
  // the high half.
  for (Case c : {Case{0, 0}, Case{1, 65535}, Case{65535, 0}, Case{32768, 7}, Case{65535, 65535}}) {
    int32_t sf = EncodeSCSF(c.a, c.b);
    EXPECT_EQ(SectorOfSCSF(sf), c.a);
    EXPECT_EQ(SurfaceOfSCSF(sf), c.b);
    int32_t vx = EncodeSCVX(c.a, c.b);
    EXPECT_EQ(SectorOfSCVX(vx), c.a);
    EXPECT_EQ(VertexOfSCVX(vx), c.b);
    int32_t fr = EncodeTHFR(c.a, c.b);
    EXPECT_EQ(ThingOfTHFR(fr), c.a);
    EXPECT_EQ(FrameOfTHFR(fr), c.b);
  }
  // A sector of 32768 or more sets the sign bit; decoding still gives it back.
  EXPECT_LT(EncodeSCSF(40000, 1), 0);
  EXPECT_EQ(SectorOfSCSF(EncodeSCSF(40000, 1)), 40000);
  // 16383 is the largest sector that fits in 14 bits; shifted up by 18, it sets bit 31.
  int32_t top = EncodeSCSFED(16383, 1023, 255);
  EXPECT_LT(top, 0);
  EXPECT_EQ(SectorOfSCSFED(top), 16383);
  EXPECT_EQ(SurfaceOfSCSFED(top), 1023);
  EXPECT_EQ(EdgeOfSCSFED(top), 255);
}

TEST(SelectionCodes, FieldsThatDoNotFitAreRefused) {
  // Each field is refused above its width (sector 16383, surface 1023, edge 255, 16-bit fields
  // 65535) and when negative; the message names the field and the value.
  EXPECT_THROW(EncodeSCSFED(16384, 0, 0), EListError);
  EXPECT_THROW(EncodeSCSFED(0, 1024, 0), EListError);
  EXPECT_THROW(EncodeSCSFED(0, 0, 256), EListError);
  EXPECT_THROW(EncodeSCSF(65536, 0), EListError);
  EXPECT_THROW(EncodeSCSF(0, 65536), EListError);
  EXPECT_THROW(EncodeSCVX(0, -1), EListError);
  EXPECT_THROW(EncodeTHFR(-1, 0), EListError);
  EXPECT_THROW(EncodeTHFR(0, 70000), EListError);
  try {
    EncodeSCSFED(0, 0, 300);
    FAIL();
  } catch (const EListError& e) {
    EXPECT_STREQ(e.what(), "Edge number does not fit a selection code: 300");
  }
}
