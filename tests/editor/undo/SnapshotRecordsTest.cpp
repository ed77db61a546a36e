/*
 * Checks the undo snapshot records against byte layouts built by hand. Each test fills a record,
 * writes it with TByteWriter and compares the result with a TGolden buffer assembled field by
 * field in little-endian order; several then read the bytes back with TByteReader. The last test
 * checks that writers throw ERangeError when a value does not fit its field, and that a reader
 * given too few bytes throws.
 */
#include "editor/undo/SnapshotRecords.h"

#include "../../level/CubeSector.h"
#include "level/model/Level.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>

namespace mox {
namespace {

// Builds expected records byte by byte from the layout tables.
struct TGolden {
  std::vector<uint8_t> b;
  // Appends the low n bytes of v, least significant first. Higher bytes are dropped, so I16(-3)
  // casts to 65533 and appends 0xFD then 0xFF.
  void LE(uint64_t v, int n) {
    for (int i = 0; i < n; ++i)
      b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  void I16(int v) { LE(static_cast<uint16_t>(v), 2); }
  void I32(int v) { LE(static_cast<uint32_t>(v), 4); }
  // Floats are stored as their exact IEEE bit patterns, so an expected float field must match bit
  // for bit.
  void F32(float f) { LE(std::bit_cast<uint32_t>(f), 4); }
  void F64(double d) { LE(std::bit_cast<uint64_t>(d), 8); }
  // Pads s with zero bytes up to n, or cuts it at n with no terminator when it is longer.
  void Text(const std::string& s, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
      b.push_back(i < s.size() ? static_cast<uint8_t>(s[i]) : 0);
  }
};

TEST(SnapshotRecords, SectorRecordMatchesItsLayout) {
  TSectorRec r;
  r.Flags = -2;
  r.Ambient = 1.5;
  r.ExtraLight = 0.1;
  r.ColorMap = "dflt.cmp";
  r.TintR = 0.25;
  r.TintG = 0.5;
  r.TintB = 1;
  r.Sound = std::string(60, 's'); // cut to its 48 bytes, no terminator
  r.Volume = 2;
  r.Layer = -3;
  r.VertexCount = 8;
  r.SurfaceCount = 6;
  TGolden g;
  g.I32(-2);
  g.F32(1.5f);
  g.F32(0.1f);
  g.Text("dflt.cmp", 32);
  g.F32(0.25f);
  g.F32(0.5f);
  g.F32(1.0f);
  g.Text(std::string(48, 's'), 48);
  g.F32(2.0f);
  g.I16(-3);
  g.I32(8);
  g.I32(6);
  // Checks the hand-built layout itself, so that a drift from kSectorRecSize fails here rather
  // than in the byte comparison.
  ASSERT_EQ(g.b.size(), static_cast<std::size_t>(kSectorRecSize));
  TByteWriter w;
  WriteSectorRec(w, r);
  EXPECT_EQ(w.Bytes(), g.b);
  TByteReader rd(w.Bytes());
  const TSectorRec back = ReadSectorRec(rd);
  // The reader consumed exactly the bytes written, no more and no fewer.
  EXPECT_TRUE(rd.AtEnd());
  EXPECT_EQ(back.Sound, std::string(48, 's'));
  // The field is 32 bits wide, so the value read back is 0.1f widened to double, not the 0.1 set
  // above.
  EXPECT_EQ(back.ExtraLight, static_cast<double>(0.1f));
  EXPECT_EQ(back.Layer, -3);
}

TEST(SnapshotRecords, SurfaceRecordWritesZeroForTheAdjoinIdWithoutAnAdjoin) {
  TSurfaceRec r;
  r.AdjoinSector = -1;
  r.AdjoinSurface = 7;    // not meaningful without an adjoin: written 0
  r.AdjoinSectorID = 123; // likewise
  r.AdjoinFlags = 7;
  r.Material = "dflt.mat";
  r.SurfFlags = 4;
  r.FaceFlags = 5;
  r.Geo = 4;
  r.Light = 3;
  r.Tex = 255;
  r.ExtraLight = 0.5;
  r.UScale = 2;
  r.VScale = 0.5;
  r.VertexCount = 4;
  TGolden g;
  g.I16(-1);
  g.I16(0);
  g.I32(7);
  g.Text("dflt.mat", 48);
  g.I32(4);
  g.I32(5);
  // Geo, Light and Tex are single bytes, and 255 is the top of their range.
  g.b.insert(g.b.end(), {4, 3, 255});
  g.F32(0.5f);
  g.F32(2.0f);
  g.F32(0.5f);
  g.I32(4);
  // The adjoin sector ID comes last and is written as 0 without an adjoin, although 123 was set.
  g.I32(0);
  ASSERT_EQ(g.b.size(), static_cast<std::size_t>(kSurfaceRecSize));
  TByteWriter w;
  WriteSurfaceRec(w, r);
  EXPECT_EQ(w.Bytes(), g.b);
}

TEST(SnapshotRecords, SurfaceRecordOfAnAdjoinedSurfaceNamesItsPartner) {
  TJKLevel lev;
  TJKSector* a = test::AddCubeSector(lev);
  TJKSector* b = test::AddCubeSector(lev, 1);
  // Surface 5 of the first cube and surface 4 of the second are linked both ways, so the record
  // names its partner as sector 1, surface 4.
  a->surfaces.GetItem(5)->Adjoin = b->surfaces.GetItem(4);
  b->surfaces.GetItem(4)->Adjoin = a->surfaces.GetItem(5);
  TByteWriter w;
  WriteSurfaceRec(w, SurfaceRecOf(*a->surfaces.GetItem(5)));
  TByteReader rd(w.Bytes());
  const TSurfaceRec back = ReadSurfaceRec(rd);
  EXPECT_EQ(back.AdjoinSector, 1);
  EXPECT_EQ(back.AdjoinSurface, 4);
  EXPECT_EQ(back.AdjoinSectorID, b->ID);
  EXPECT_EQ(back.VertexCount, 4);
  a->surfaces.GetItem(5)->Adjoin = nullptr;
  b->surfaces.GetItem(4)->Adjoin = nullptr;
}

TEST(SnapshotRecords, VertexCornerLightAndThingRecordsMatchTheirLayouts) {
  {
    TGolden g;
    g.F64(1.25);
    g.F64(-2);
    g.F64(1e-9);
    TByteWriter w;
    WriteVertexRec(w, TVertexRec{1.25, -2, 1e-9});
    EXPECT_EQ(w.Bytes(), g.b);
    EXPECT_EQ(w.Size(), static_cast<std::size_t>(kVertexRecSize));
  }
  {
    // The first field is an unsigned 16-bit value, and 65535 is its largest.
    TSurfVertexRec c{65535, 1, 2, 3, 4, 5, 6};
    TGolden g;
    g.LE(65535, 2);
    for (float f : {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f})
      g.F32(f);
    TByteWriter w;
    WriteSurfVertexRec(w, c);
    EXPECT_EQ(w.Bytes(), g.b);
    EXPECT_EQ(w.Size(), static_cast<std::size_t>(kSurfVertexRecSize));
  }
  {
    TMoxLight l;
    l.X = 1;
    l.Y = 2;
    l.Z = 3;
    l.Intensity = 4;
    l.Range = 5;
    l.Flags = 1;
    l.R = 0.5f;
    l.G = 0.25f;
    l.B = 0.125f;
    l.RGBIntensity = 8;
    // 300 does not fit a byte, so the 16-bit field at the end holds it as 0x2C, 0x01.
    l.Layer = 300;
    TGolden g;
    for (double d : {1.0, 2.0, 3.0, 4.0, 5.0})
      g.F64(d);
    g.I32(1);
    for (float f : {0.5f, 0.25f, 0.125f, 8.0f})
      g.F32(f);
    g.I16(300);
    TByteWriter w;
    WriteLightRec(w, LightRecOf(l));
    EXPECT_EQ(w.Bytes(), g.b);
    EXPECT_EQ(w.Size(), static_cast<std::size_t>(kLightRecSize));
  }
  {
    TJKLevel lev;
    test::AddCubeSector(lev);
    TJKSector* s = test::AddCubeSector(lev, 3);
    TThing t;
    t.Sec = s;
    t.Template = "walkplayer";
    t.X = 1;
    t.YAW = 90;
    t.layer = 2;
    t.AddValue("thingflags", "0x4");
    t.AddValue("frame", "(1/2/3:0/0/0)");
    // The values are joined as name=value with spaces, in the order they were added, and then
    // padded into a 256-byte text field.
    EXPECT_EQ(ThingValuesText(t), "thingflags=0x4 frame=(1/2/3:0/0/0)");
    TGolden g;
    g.I16(1);
    g.Text("walkplayer", 48);
    for (double d : {1.0, 0.0, 0.0, 0.0, 90.0, 0.0})
      g.F64(d);
    g.I16(2);
    g.Text("thingflags=0x4 frame=(1/2/3:0/0/0)", 256);
    TByteWriter w;
    WriteThingRec(w, ThingRecOf(t));
    EXPECT_EQ(w.Bytes(), g.b);
    EXPECT_EQ(w.Size(), static_cast<std::size_t>(kThingRecSize));
  }
}

TEST(SnapshotRecords, NarrowingAndShortDataRaise) {
  struct Case {
    const char* what;
    std::function<void(TByteWriter&)> write;
  };
  // Each case writes one value just outside its field: 32768 and -32769 for signed 16 bits, -1 and
  // 65536 for unsigned 16 bits, 256 for a byte, 1e300 beyond float range, and a thing layer of
  // 70000.
  const std::vector<Case> cases = {
      {"i16 high", [](TByteWriter& w) { w.WriteI16(32768); }},
      {"i16 low", [](TByteWriter& w) { w.WriteI16(-32769); }},
      {"u16 negative", [](TByteWriter& w) { w.WriteU16(-1); }},
      {"u16 high", [](TByteWriter& w) { w.WriteU16(65536); }},
      {"byte", [](TByteWriter& w) { w.WriteU8(256); }},
      {"single", [](TByteWriter& w) { w.WriteF32(1e300); }},
      {"thing layer",
       [](TByteWriter& w) {
         TThingRec r;
         r.Layer = 70000;
         WriteThingRec(w, r);
       }},
  };
  for (const Case& c : cases) {
    TByteWriter w;
    EXPECT_THROW(c.write(w), ERangeError) << c.what;
  }
  TByteWriter w;
  // The edges pass: -32768 is the lowest signed 16-bit value, and infinity is written although the
  // finite 1e300 is refused.
  EXPECT_NO_THROW(w.WriteI16(-32768));
  EXPECT_NO_THROW(w.WriteF32(std::numeric_limits<double>::infinity()));

  const std::vector<uint8_t> shortData(kLightRecSize - 1, 0);
  TByteReader rd(shortData);
  EXPECT_THROW(ReadLightRec(rd), EMoxError);
  // ReadText stops the string at the first zero byte but still consumes all 5 bytes, as AtEnd
  // confirms.
  TByteReader text(reinterpret_cast<const uint8_t*>("ab\0cd"), 5);
  EXPECT_EQ(text.ReadText(5), "ab");
  EXPECT_TRUE(text.AtEnd());
}

} // namespace
} // namespace mox
