// The clipboard's blocks: what is encoded comes back at the paste point, the layout and sizes
// are those of the records, and a block that lies about its contents is refused whole.

#include "editor/ops/ClipboardBlocks.h"

#include "../../level/FuzzSeeds.h"
#include "../EditorFixtures.h"
#include "editor/selection/Multisel.h"
#include "level/base/Messages.h"
#include "level/geometry/TextureMapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace mox {
namespace {

// Each test starts from two adjoined rooms, one crate thing with two frame values and one light,
// so every block kind has something to encode; TearDown clears the global level and messages so no
// test sees another's leftovers.
class ClipboardBlocksTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetMessages();
    ResetLevel();
    test::BuildTwoRooms(L());
    // Texture coordinates that follow from the geometry, so that the paste's recalculation keeps
    // them.
    for (TJKSector* s : L().sectors)
      for (TJKSurface* f : s->surfaces)
        StraightenTexture(f, 0);
    // The crate sits at (0.5, 0.5, 0.25), the same point as its first frame, so encoding relative
    // to that point gives the frame (0/0/0) that the things test expects.
    TThing* t = L().Things.Add(L().NewThing());
    t->Template = "crate";
    t->X = 0.5;
    t->Y = 0.5;
    t->Z = 0.25;
    t->PCH = 10;
    t->layer = 3;
    t->AddValue("thingflags", "0x400");
    t->AddValue("frame", "(0.5/0.5/0.25:0/90/0)");
    t->AddValue("frame", "(0.75/0.5/1.25:0/0/0)");
    L().RenumThings();
    TMoxLight* l = L().Lights.Add(L().NewLight());
    l->X = 1.5;
    l->Y = 0.5;
    l->Z = 0.5;
    l->Flags = 1;
    l->R = 0.5f;
    l->Layer = 2;
  }
  void TearDown() override {
    ResetLevel();
    ResetMessages();
  }
  // All the block functions work on the global Level, which ResetLevel rebuilds for each test.
  TJKLevel& L() { return *Level; }
  // Room 1 is added before room 0, so the encoded block holds room 1 first and the pasted copies
  // come out in that order.
  static TSCMultiSel BothRooms() {
    TSCMultiSel sel;
    sel.AddSC(1);
    sel.AddSC(0);
    return sel;
  }
};

TEST_F(ClipboardBlocksTest, SectorsComeBackAtThePastePointWithoutAdjoins) {
  // The copy origin (1, 0.5, 0.5) is taken off every vertex and the paste point added back.
  const std::vector<uint8_t> block = EncodeSectors(L(), BothRooms(), {1, 0.5, 0.5});
  // 4 + per cube 118 + 8 × 24 + 6 × (87 + 4 × 26).
  EXPECT_EQ(block.size(), 4u + 2u * (118 + 8 * 24 + 6 * (87 + 4 * 26)));
  moxtest::KeepFuzzSeed("clipboard_sectors.bin", std::string(block.begin(), block.end()));

  const auto entries = DecodeSectors(block.data(), block.size());
  ASSERT_EQ(entries.size(), 2u);
  // The pasted sectors go after the two existing ones, so the first new index is 2.
  const int first = BuildPastedSectors(L(), entries, {10, 20, 30});
  EXPECT_EQ(first, 2);
  ASSERT_EQ(L().sectors.Count(), 4);
  for (int k = 0; k < 2; ++k) {
    // In the selection's order: room 1 first.
    const TJKSector* src = L().sectors[1 - k];
    const TJKSector* p = L().sectors[2 + k];
    EXPECT_EQ(p->num, 2 + k);
    EXPECT_NE(p->ID, src->ID);
    EXPECT_EQ(p->ColorMap, src->ColorMap);
    EXPECT_EQ(p->Layer, src->Layer);
    EXPECT_FLOAT_EQ(static_cast<float>(p->Ambient), static_cast<float>(src->Ambient));
    ASSERT_EQ(p->vertices.Count(), 8);
    for (int i = 0; i < 8; ++i) {
      // For example a source vertex at x = 2 comes back at 2 − 1 + 10 = 11.
      EXPECT_DOUBLE_EQ(p->vertices[i]->x, src->vertices[i]->x - 1 + 10);
      EXPECT_DOUBLE_EQ(p->vertices[i]->z, src->vertices[i]->z - 0.5 + 30);
    }
    ASSERT_EQ(p->surfaces.Count(), 6);
    for (int j = 0; j < 6; ++j) {
      const TJKSurface* a = src->surfaces[j];
      const TJKSurface* b = p->surfaces[j];
      EXPECT_EQ(b->Material, a->Material);
      // Adjoins are not carried in the block, so each pasted surface starts unlinked.
      EXPECT_EQ(b->Adjoin, nullptr);
      EXPECT_EQ(b->sector, p);
      ASSERT_EQ(b->VertexCount(), 4);
      for (int c = 0; c < 4; ++c) {
        // Corners keep their vertex indices, so a surface refers to the same positions in the new
        // vertex list.
        EXPECT_EQ(b->GetVertex(c)->num, a->GetVertex(c)->num);
        EXPECT_NEAR(b->TXVertices->GetItem(c)->u, a->TXVertices->GetItem(c)->u, 1e-3);
        EXPECT_NEAR(b->TXVertices->GetItem(c)->v, a->TXVertices->GetItem(c)->v, 1e-3);
      }
      EXPECT_NEAR(b->normal.x, a->normal.x, 1e-12);
    }
  }
}

TEST_F(ClipboardBlocksTest, ThingsKeepTheirFramesRelativeAndTheSourceIsUntouched) {
  TTHMultiSel sel;
  sel.AddTH(0);
  const TThing* src = L().Things[0];
  const std::string values = src->vals[1]->AsString();
  // Frames are written relative to the thing's own position, so (0.75/0.5/1.25) becomes (.25/0/1).
  const std::vector<uint8_t> block = EncodeThings(L(), sel, {src->X, src->Y, src->Z});
  // One count of 4 bytes plus one fixed-size thing record of 356 bytes.
  EXPECT_EQ(block.size(), 4u + 356u);
  // Making the frames relative must not change the source thing's own values.
  EXPECT_EQ(src->vals[1]->AsString(), values);
  moxtest::KeepFuzzSeed("clipboard_things.bin", std::string(block.begin(), block.end()));

  const auto things = DecodeThings(block.data(), block.size());
  ASSERT_EQ(things.size(), 1u);
  EXPECT_EQ(things[0].Values, "thingflags=0x400 frame=(0/0/0:0/90/0) frame=(.25/0/1:0/0/0)");
  // Pasting at (5, 6, 7) adds the relative frames back: the second frame (.25/0/1) becomes x =
  // 5.25, z = 8.
  EXPECT_EQ(BuildPastedThings(L(), things, {5, 6, 7}), 1);
  const TThing* t = L().Things[1];
  EXPECT_EQ(t->num, 1);
  EXPECT_EQ(t->Template, "crate");
  EXPECT_DOUBLE_EQ(t->X, 5);
  EXPECT_DOUBLE_EQ(t->PCH, 10);
  EXPECT_EQ(t->layer, 3);
  // The pasted thing is not placed in any sector.
  EXPECT_EQ(t->Sec, nullptr);
  ASSERT_EQ(t->vals.Count(), 3);
  double x, y, z, pch, yaw, rol;
  t->vals[2]->GetFrame(x, y, z, pch, yaw, rol);
  EXPECT_DOUBLE_EQ(x, 5.25);
  EXPECT_DOUBLE_EQ(z, 8);
}

TEST_F(ClipboardBlocksTest, ALongValuesTextIsCutWithAWarning) {
  L().Things[0]->AddValue("cog", std::string(300, 'c'));
  TTHMultiSel sel;
  sel.AddTH(0);
  // The thing record has a fixed size, so a values text over 256 characters still gives 4 + 356
  // bytes, cut and with a warning message.
  const std::vector<uint8_t> block = EncodeThings(L(), sel, {});
  EXPECT_EQ(block.size(), 4u + 356u);
  ASSERT_FALSE(RecordedMessages().lines.empty());
  EXPECT_NE(RecordedMessages().lines.back().find("cut to 256 characters"), std::string::npos);
  EXPECT_EQ(DecodeThings(block.data(), block.size())[0].Values.size(), 256u);
}

TEST_F(ClipboardBlocksTest, LightsComeBackAtThePastePoint) {
  TLTMultiSel sel;
  sel.AddLT(0);
  // The copy origin is the light's own position, so pasting at (−1, −2, −3) puts the light exactly
  // there.
  const std::vector<uint8_t> block = EncodeLights(L(), sel, {1.5, 0.5, 0.5});
  EXPECT_EQ(block.size(), 4u + 62u);
  moxtest::KeepFuzzSeed("clipboard_lights.bin", std::string(block.begin(), block.end()));
  EXPECT_EQ(BuildPastedLights(L(), DecodeLights(block.data(), block.size()), {-1, -2, -3}), 1);
  const TMoxLight* l = L().Lights[1];
  EXPECT_DOUBLE_EQ(l->X, -1);
  EXPECT_DOUBLE_EQ(l->Z, -3);
  EXPECT_EQ(l->Flags, 1);
  EXPECT_FLOAT_EQ(l->R, 0.5f);
  EXPECT_EQ(l->Layer, 2);
  EXPECT_NE(l->ID, L().Lights[0]->ID);
}

// Little-endian patches of a block.
void PutI32(std::vector<uint8_t>& b, std::size_t at, int32_t v) {
  // The value is shifted as unsigned, so −1 writes four bytes of 0xFF, lowest byte first.
  for (int i = 0; i < 4; ++i)
    b[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}
void PutU16(std::vector<uint8_t>& b, std::size_t at, int v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void PutF64(std::vector<uint8_t>& b, std::size_t at, double v) {
  // Copies the double's bytes as the host holds them.
  std::memcpy(&b[at], &v, 8);
}
void PutF32(std::vector<uint8_t>& b, std::size_t at, float v) {
  std::memcpy(&b[at], &v, 4);
}

TEST_F(ClipboardBlocksTest, DamagedBlocksAreRefused) {
  TSCMultiSel one;
  one.AddSC(0);
  const std::vector<uint8_t> sectors = EncodeSectors(L(), one, {});
  TTHMultiSel th;
  th.AddTH(0);
  const std::vector<uint8_t> things = EncodeThings(L(), th, {});
  TLTMultiSel lt;
  lt.AddLT(0);
  const std::vector<uint8_t> lights = EncodeLights(L(), lt, {});
  // Offsets in the one-sector block: its record at 4, vertices at 122, the first surface record
  // at 314 and its first corner at 401.
  constexpr std::size_t kSector = 4, kVertices = 122, kSurface = 314, kCorner = 401;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const float nanf = std::numeric_limits<float>::quiet_NaN();

  struct Case {
    const char* name;
    int kind; // 0 sectors, 1 things, 2 lights
    std::function<void(std::vector<uint8_t>&)> damage;
  } cases[] = {
      {"empty", 0, [](auto& b) { b.clear(); }},
      {"sectors truncated", 0, [](auto& b) { b.pop_back(); }},
      {"sectors with a byte more", 0, [](auto& b) { b.push_back(0); }},
      {"negative sector count", 0, [](auto& b) { PutI32(b, 0, -1); }},
      {"huge sector count", 0, [](auto& b) { PutI32(b, 0, 0x7FFFFFFF); }},
      {"negative vertex count", 0, [](auto& b) { PutI32(b, kSector + 110, -1); }},
      {"too many vertices", 0, [](auto& b) { PutI32(b, kSector + 110, 1 << 30); }},
      {"negative surface count", 0, [](auto& b) { PutI32(b, kSector + 114, -5); }},
      {"negative corner count", 0, [](auto& b) { PutI32(b, kSurface + 79, -1); }},
      {"corner at the vertex count", 0, [](auto& b) { PutU16(b, kCorner, 8); }},
      {"vertex not a number", 0, [&](auto& b) { PutF64(b, kVertices + 8, nan); }},
      {"no vertices", 0, [](auto& b) { PutI32(b, kSector + 110, 0); }},
      {"no surfaces", 0, [](auto& b) { PutI32(b, kSector + 114, 0); }},
      {"a surface of two corners", 0, [](auto& b) { PutI32(b, kSurface + 79, 2); }},
      {"texture coordinate not a number", 0, [&](auto& b) { PutF32(b, kCorner + 6, nanf); }},
      {"light not a number", 0, [&](auto& b) { PutF32(b, kSector + 4, nanf); }},
      {"scale infinite", 0, [&](auto& b) { PutF32(b, kSurface + 71, 1.0f / 0.0f); }},
      {"things truncated", 1, [](auto& b) { b.resize(b.size() - 100); }},
      {"negative thing count", 1, [](auto& b) { PutI32(b, 0, -1); }},
      {"two things in one record", 1, [](auto& b) { PutI32(b, 0, 2); }},
      {"thing not a number", 1, [&](auto& b) { PutF64(b, 4 + 50, nan); }},
      {"lights truncated", 2, [](auto& b) { b.resize(3); }},
      {"negative light count", 2, [](auto& b) { PutI32(b, 0, -1); }},
      {"light infinite", 2, [](auto& b) { PutF64(b, 4, 1.0 / 0.0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case damages its own copy, so the sound blocks stay whole for the later cases and
    // checks.
    std::vector<uint8_t> b = c.kind == 0 ? sectors : c.kind == 1 ? things : lights;
    c.damage(b);
    try {
      if (c.kind == 0) DecodeSectors(b.data(), b.size());
      if (c.kind == 1) DecodeThings(b.data(), b.size());
      if (c.kind == 2) DecodeLights(b.data(), b.size());
      // Reached only if the decoder returned instead of throwing.
      ADD_FAILURE() << "accepted";
    } catch (const EMoxError& e) {
      // Every kind of damage must be refused with the same error text.
      EXPECT_STREQ(e.what(), "Clipboard data is damaged");
    }
  }
  // A sound block decodes; an empty count is a block of nothing.
  EXPECT_EQ(DecodeSectors(sectors.data(), sectors.size()).size(), 1u);
  // A count of 0 with no records after it is a complete block.
  const uint8_t none[4] = {0, 0, 0, 0};
  EXPECT_TRUE(DecodeThings(none, 4).empty());
}

TEST_F(ClipboardBlocksTest, AFieldThatDoesNotFitStopsTheCopy) {
  // A layer of 40000 does not fit its field in the sector record, so encoding throws ERangeError
  // instead of returning a block.
  L().sectors[0]->Layer = 40000;
  TSCMultiSel one;
  one.AddSC(0);
  EXPECT_THROW(EncodeSectors(L(), one, {}), ERangeError);
}

} // namespace
} // namespace mox
