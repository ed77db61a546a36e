/*
 * Exercises the project-file reader and writer of TJKLevel by comparing SaveToMox output with
 * golden CRLF text and by feeding LoadFromMox saved, hand-written and damaged files. The fixture
 * clears the recorded messages and progress before and after each test. Its Save and Write helpers
 * put files in a temporary folder and keep each text as a fuzz seed. Checks go through the
 * recorded message boxes and warning lines, the TReadResult's Complete flag and FirstProblem text,
 * and a second save that must equal the first byte for byte.
 */
#include "CubeSector.h"
#include "level/base/Messages.h"
#include "level/base/Progress.h"
#include "level/geometry/SectorBuild.h"
#include "level/geometry/TextureMapping.h"
#include "level/model/Level.h"

#include "FileFixtures.h"
#include "FuzzSeeds.h"
#include "MessageFixtures.h"
#include "level/base/TextUtils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using namespace mox;

namespace {

// Owns a temporary folder for every file a test writes; both hooks clear the message and progress
// records so the checks see only the running test's output.
class ProjectFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetMessages();
    Progress.ResetRecord();
  }
  void TearDown() override {
    ResetMessages();
    Progress.ResetRecord();
  }
  // Saves lev under name, then reads the bytes back and returns them. The seed name holds only the
  // sector count, so two saves of levels with equal counts share one seed name.
  std::string Save(TJKLevel& lev, const std::string& name = "p.mox") {
    const std::string path = dir / name;
    lev.SaveToMox(path);
    const std::string text = moxtest::ReadBytes(path);
    moxtest::KeepFuzzSeed("mox_saved_" + std::to_string(lev.sectors.Count()) + ".mox", text);
    return text;
  }
  // Stores hand-made text in the temporary folder and returns its path; the seed name joins the
  // running test's name with the file name, keeping seeds from different tests apart.
  std::string Write(const std::string& text, const std::string& name = "in.mox") {
    moxtest::KeepFuzzSeed(std::string("mox_") +
                              ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                              "_" + name,
                          text);
    const std::string path = dir / name;
    moxtest::WriteBytes(path, text);
    return path;
  }
  moxtest::TempDir dir;
};

// Joins lines with CR LF, each line ended.
std::string Crlf(std::initializer_list<const char*> lines) {
  std::string s;
  for (const char* l : lines) {
    s += l;
    s += "\r\n";
  }
  return s;
}

// Creates a vertex in sector s and sets its coordinates; the caller still has to add it to a
// surface.
TJKVertex* AddVx(TJKSector* s, double x, double y, double z) {
  TJKVertex* v = s->NewVertex();
  v->x = x;
  v->y = y;
  v->z = z;
  return v;
}

// Two sectors with one triangle each, adjoined to each other, and one of everything else.
void BuildSmallLevel(TJKLevel& lev) {
  // MotsFormat adds the empty MOTS section and makes the light line carry its RGB values; PPU 320
  // is the last value of the HDR line.
  lev.SetDefaultHeader();
  lev.MotsFormat = true;
  lev.PPU = 320;
  TJKSector* a = lev.sectors.Add(lev.NewSector());
  TJKSurface* sa = a->surfaces.Add(a->NewSurface());
  sa->AddVertex(AddVx(a, 0, 0, 0));
  sa->AddVertex(AddVx(a, 1, 0, 0));
  sa->AddVertex(AddVx(a, 0, 1, 0));
  // The scales end the surface line as ".125 2": the writer drops a leading zero and any trailing
  // decimals.
  sa->UScale = 0.125f;
  sa->VScale = 2.0f;
  // Texture entries are indexed like the corners: the golden corner line shows u 1.5 for corner 1,
  // v -32 for corner 2 and R .25 for corner 0.
  sa->TXVertices->GetItem(1)->u = 1.5f;
  sa->TXVertices->GetItem(2)->v = -32.0f;
  sa->TXVertices->GetItem(0)->R = 0.25f;

  TJKSector* b = lev.sectors.Add(lev.NewSector());
  // An empty name is written as "-", here in the sector line and in this sector's surface line,
  // and reads back empty.
  b->ColorMap = "";
  b->Sound = "door.wav";
  b->Volume = 0.5;
  // Sector flags go out in hex without a prefix, so 0x40 appears as "40".
  b->Flags = 0x40;
  b->Ambient = 1.25;
  b->ExtraLight = 2;
  b->Tint = {0.1, 0.2, 0.3};
  b->Layer = 1;
  TJKSurface* sb = b->surfaces.Add(b->NewSurface());
  sb->AddVertex(AddVx(b, 0, 1, 0));
  sb->AddVertex(AddVx(b, 1, 0, 0));
  sb->AddVertex(AddVx(b, 0, 0, 0));
  sb->Material = "";
  sb->ExtraLight = 0.5;
  // LinkAdjoin sets both directions; the round trip expects sa and sb to point at each other
  // again.
  LinkAdjoin(sa, sb);
  // With all bits set the flags are written as FFFFFFFF and read back as -1.
  sb->AdjoinFlags = static_cast<int>(0xFFFFFFFFu);
  // The mirror bit or 1 makes the first surface's flags 80000001 in the saved text.
  sa->SurfFlags = kSurfTexMirrored | 1;

  TThing* t = lev.Things.Add(lev.NewThing());
  t->Template = "ghost";
  t->X = 0.25;
  t->YAW = 90;
  t->Sec = b;
  t->layer = 1;
  // Values are written on their own line after the thing line, in the order added, separated by
  // spaces.
  t->AddValue("thingflags", "0x4");
  t->AddValue("frame", "(1/2/3:0/0/0)");
  TThing* t2 = lev.Things.Add(lev.NewThing());
  // A thing with no sector writes -1 in its sector column and still writes an empty value line.
  t2->Sec = nullptr;

  TMoxLight* l = lev.Lights.Add(lev.NewLight());
  l->X = 1;
  l->Flags = 1;
  l->RGBRange = 3;
  l->RGBIntensity = 7;
  l->R = 0.5f;

  TCOG* c = lev.Cogs.Add(std::make_unique<TCOG>());
  c->FileName = "door.cog";
  auto v1 = std::make_unique<TCOGValue>();
  // Resolving binds the sector value to index 1, sector b; the reload check expects obj to be b
  // again, while the flex value stays unresolved and reads back as ctFloat.
  ParseCOGNameTypeValue("room:sector=1", *v1);
  v1->Resolve(lev);
  c->vals.Add(std::move(v1));
  auto v2 = std::make_unique<TCOGValue>();
  ParseCOGNameTypeValue("speed:flex=2.5", *v2);
  c->vals.Add(std::move(v2));

  lev.Layers.Add("Default");
  // A '#' inside a layer name is written as is; the reader keeps it rather than cutting a comment.
  lev.Layers.Add("Doors # and keys");
  lev.LVIS = "1 2 3";
}

} // namespace

// Sections follow a fixed order, each closed by END and a blank line except the last, with every
// line ended by CR LF.
TEST_F(ProjectFileTest, WritesTheGoldenText) {
  TJKLevel lev;
  BuildSmallLevel(lev);
  const std::string expected = Crlf({
      "MOX 0.85",
      "",
      "SEC: MOTS",
      "END",
      "",
      "SEC: HEADER",
      "HDR 1 4 15 2 2 - 320",
      "HOR 100 768 0 0",
      "CEIL 0 0",
      "MIP 1 2 3 4",
      "LOD .3 .6 .9 1.2",
      "END",
      "",
      "SEC: GEO",
      "SECS 2",
      "dflt.cmp - 0 0 5 0 0 0 0 0",
      "VXS 3",
      "0 0 0",
      "1 0 0",
      "0 1 0",
      "SURFS 1",
      "dflt.mat 80000001 0 0 3 1 0 3 1 0 7 .125 2",
      " 0 0 0 5 1 1.5 0 5 2 0 -32 5 .25 5 5 5 5 5 5 5 5",
      "- door.wav .5 40 1.25 2 .1 .2 .3 1",
      "VXS 3",
      "0 1 0",
      "1 0 0",
      "0 0 0",
      "SURFS 1",
      "- 0 0 0 3 1 .5 3 0 0 FFFFFFFF 1 1",
      " 0 0 0 5 1 0 0 5 2 0 0 5 5 5 5 5 5 5 5 5 5",
      "END",
      "",
      "SEC: THINGS",
      "THS 2",
      "ghost .25 0 0 0 90 0 1 1",
      " thingflags=0x4 frame=(1/2/3:0/0/0)",
      "walkplayer 0 0 0 0 0 0 -1 0",
      "",
      "END",
      "",
      "SEC: LIGHTS",
      "LTS 1",
      "1 0 0 0 10 2 1 3 7 .5 1 1",
      "END",
      "",
      "SEC: COGS",
      "COGS 1",
      "door.cog room:sector=1 speed:flex=2.5",
      "END",
      "",
      "SEC: LAYERS",
      "LAYERS 2",
      "Default",
      "Doors # and keys",
      "END",
      "",
      "SEC: LVIS",
      "1 2 3",
      "END",
  });
  EXPECT_EQ(Save(lev), expected);
}

// A load with no error box followed by a save equal to the first shows the reader fills every
// field the writer writes; the field checks below pin the values themselves.
TEST_F(ProjectFileTest, RoundTripKeepsEveryField) {
  TJKLevel lev;
  BuildSmallLevel(lev);
  const std::string first = Save(lev);

  TJKLevel back;
  back.LoadFromMox(dir / "p.mox");
  EXPECT_TRUE(RecordedMessages().boxes.empty());
  EXPECT_EQ(Save(back, "q.mox"), first);

  EXPECT_TRUE(back.MotsFormat);
  EXPECT_EQ(back.Version, 1);
  EXPECT_DOUBLE_EQ(back.PPU, 320.0);
  EXPECT_EQ(back.MasterCMP, "");
  EXPECT_DOUBLE_EQ(back.LODDistances[3], 1.2);
  ASSERT_EQ(back.sectors.Count(), 2);
  const TJKSector* a = back.sectors[0];
  const TJKSector* b = back.sectors[1];
  EXPECT_EQ(b->ColorMap, "");
  EXPECT_EQ(b->Sound, "door.wav");
  EXPECT_DOUBLE_EQ(b->Volume, 0.5);
  EXPECT_EQ(b->Flags, 0x40);
  EXPECT_DOUBLE_EQ(b->Tint.B, 0.3);
  EXPECT_EQ(b->Layer, 1);
  const TJKSurface* sa = a->surfaces[0];
  const TJKSurface* sb = b->surfaces[0];
  EXPECT_EQ(sa->Adjoin, sb);
  EXPECT_EQ(sb->Adjoin, sa);
  // The flag word set to the mirror bit or 1 comes back as 0x80000001.
  EXPECT_EQ(sa->SurfFlags, static_cast<int>(0x80000001u));
  EXPECT_EQ(sb->AdjoinFlags, -1);
  EXPECT_FLOAT_EQ(sa->UScale, 0.125f); // six decimals keep the scale exact
  EXPECT_FLOAT_EQ(sa->VScale, 2.0f);
  EXPECT_EQ(sb->Material, "");
  EXPECT_FLOAT_EQ(sa->TXVertices->GetItem(1)->u, 1.5f);
  EXPECT_FLOAT_EQ(sa->TXVertices->GetItem(2)->v, -32.0f);
  EXPECT_FLOAT_EQ(sa->TXVertices->GetItem(0)->R, 0.25f);
  // Each sector has its own vertices, and the normals are recalculated.
  EXPECT_EQ(a->vertices.Count(), 3);
  // Corners read back point at vertices owned by their own sector, not at a shared list.
  EXPECT_EQ(sa->GetVertex(0)->Sector, a);
  // Corners (0,0,0), (1,0,0), (0,1,0) give the cross product (1,0,0)×(0,1,0) = (0,0,1), so the
  // recomputed normal has z 1.
  EXPECT_DOUBLE_EQ(sa->normal.z, 1.0);

  ASSERT_EQ(back.Things.Count(), 2);
  const TThing* t = back.Things[0];
  EXPECT_EQ(t->Template, "ghost");
  // The thing line's sector index 1 resolves to the second sector read.
  EXPECT_EQ(t->Sec, b);
  EXPECT_EQ(t->layer, 1);
  ASSERT_EQ(t->vals.Count(), 2);
  EXPECT_EQ(t->vals[1]->Name, "frame");
  EXPECT_EQ(t->vals[1]->AsString(), "(1/2/3:0/0/0)");
  EXPECT_EQ(back.Things[1]->Sec, nullptr);
  EXPECT_EQ(back.Things[1]->vals.Count(), 0);

  ASSERT_EQ(back.Lights.Count(), 1);
  EXPECT_EQ(back.Lights[0]->Flags, 1);
  EXPECT_DOUBLE_EQ(back.Lights[0]->RGBRange, 3);
  EXPECT_FLOAT_EQ(back.Lights[0]->RGBIntensity, 7);
  EXPECT_FLOAT_EQ(back.Lights[0]->R, 0.5f);

  ASSERT_EQ(back.Cogs.Count(), 1);
  const TCOG* c = back.Cogs[0];
  EXPECT_EQ(c->FileName, "door.cog");
  ASSERT_EQ(c->vals.Count(), 2);
  // The sector-typed value resolves to sector b; "flex" reads as ctFloat.
  EXPECT_EQ(c->vals[0]->cogtype, ctSector);
  EXPECT_EQ(c->vals[0]->obj, b);
  EXPECT_EQ(c->vals[1]->cogtype, ctFloat);

  ASSERT_EQ(back.Layers.Count(), 2);
  EXPECT_EQ(back.Layers[1], "Doors # and keys"); // a '#' in a layer name is kept
  EXPECT_EQ(back.LVIS, "1 2 3");

  // Progress: reset to 200, the captions, and hidden at the end.
  const auto& rec = Progress.Recorded();
  // The load resets the progress bar once to 200, posts one caption per section read, stays within
  // 200 steps and hides it once.
  ASSERT_EQ(rec.resets.size(), 1u);
  EXPECT_EQ(rec.resets[0], 200);
  EXPECT_EQ(rec.msgs,
            (std::vector<std::string>{"Loading Geometry", "Loading Things", "Loading Lights",
                                      "Loading Cogs", "Loading Layers"}));
  EXPECT_LE(rec.steps, 200);
  EXPECT_EQ(rec.hides, 1);
}

// The pixels per unit keep the decimals of a level imported at a small scale (a Dark Forces scale
// of 0.001 gives 0.008), which two decimals would turn into 0.01.
TEST_F(ProjectFileTest, PixelsPerUnitKeepSixDecimals) {
  TJKLevel lev;
  BuildSmallLevel(lev);
  // 0.008 needs three decimals; the saved text must keep enough for the value to read back equal.
  lev.PPU = 0.008;
  Save(lev);
  TJKLevel back;
  back.LoadFromMox(dir / "p.mox");
  EXPECT_DOUBLE_EQ(back.PPU, 0.008);
}

TEST_F(ProjectFileTest, RoundTripOfBoxSectorsWithAdjoinsAcrossTheList) {
  TJKLevel lev;
  lev.SetDefaultHeader();
  lev.Layers.Add("Default");
  // Fourteen cubes make sector indices of two digits, so the adjoin columns are tested with more
  // than one digit.
  for (int i = 0; i < 14; ++i)
    test::AddCubeSector(lev, i, 0, 0);
  // Sector 2's x = max wall to sector 12's x = min wall (surface 4); surface 3 of sector 12 to a
  // wall of sector 0 in the same way, to exercise both columns.
  LinkAdjoin(lev.sectors[1]->surfaces[5], lev.sectors[12]->surfaces[3]);
  const std::string text = Save(lev);
  // Sector 1's surface 5 line carries 4 corners and the adjoin target 12 3.
  EXPECT_NE(text.find("dflt.mat 0 0 0 3 1 0 4 12 3 7 1 1\r\n"), std::string::npos);
  TJKLevel back;
  back.LoadFromMox(dir / "p.mox");
  EXPECT_EQ(back.sectors[1]->surfaces[5]->Adjoin, back.sectors[12]->surfaces[3]);
  EXPECT_EQ(back.sectors[12]->surfaces[3]->Adjoin, back.sectors[1]->surfaces[5]);
  // Exactly two adjoined surfaces remain, so the reader adds no link beyond the pair written.
  int adjoined = 0;
  for (const TJKSector* s : back.sectors)
    for (const TJKSurface* sf : s->surfaces)
      adjoined += sf->Adjoin != nullptr;
  EXPECT_EQ(adjoined, 2);
  EXPECT_EQ(Save(back, "q.mox"), text);
}

TEST_F(ProjectFileTest, OneSidedAdjoinIsKeptWithAWarning) {
  TJKLevel lev;
  lev.SetDefaultHeader();
  lev.Layers.Add("Default");
  for (int i = 0; i < 3; ++i)
    test::AddCubeSector(lev, i, 0, 0);
  LinkAdjoin(lev.sectors[1]->surfaces[4], lev.sectors[0]->surfaces[5]);
  // Only one side is set, so the saved file holds -1 -1 for sector 1, surface 5.
  lev.sectors[2]->surfaces[4]->Adjoin = lev.sectors[1]->surfaces[5]; // not returned
  const std::string text = Save(lev);
  ResetMessages();
  TJKLevel back;
  back.LoadFromMox(dir / "p.mox");
  // The one-sided link survives the read, and its target keeps no adjoin back.
  EXPECT_EQ(back.sectors[2]->surfaces[4]->Adjoin, back.sectors[1]->surfaces[5]);
  EXPECT_EQ(back.sectors[1]->surfaces[5]->Adjoin, nullptr);
  EXPECT_EQ(back.sectors[1]->surfaces[4]->Adjoin, back.sectors[0]->surfaces[5]);
  // A single warning line names the one-sided link with both its ends, and no box is shown.
  EXPECT_EQ(RecordedMessages().lines,
            std::vector<std::string>(
                {"Warning: Sector 2, surface 4 has a one-sided adjoin to sector 1, surface 5"}));
  EXPECT_EQ(Save(back, "q.mox"), text);
}

TEST_F(ProjectFileTest, OldVersionRecomputesMirrorFlagAndScales) {
  // A triangle whose texture runs mirrored: v grows against the corner order.
  auto file = [](const char* version) {
    // The surface line writes scales .5 and 2 and flags 4; corner 1 has u 320 and corner 2 v -320.
    return std::string("MOX ") + version +
           "\r\nSEC: GEO\r\nSECS 1\r\n- - 0 0 5 0 0 0 0 0\r\nVXS 3\r\n0 0 0\r\n1 0 0\r\n0 1 0\r\n"
           "SURFS 1\r\nx.mat 4 4 4 3 1 0 3 -1 -1 7 .5 2\r\n"
           " 0 0 0 1 1 320 0 1 2 0 -320 1\r\nEND\r\n";
  };
  TJKLevel lev;
  // Version 0.80 makes the reader recompute the mirror bit from the geometry and replace the
  // scales: VScale reads 0.5 although 2 was written.
  lev.LoadFromMox(Write(file("0.80"), "old.mox"));
  const TJKSurface* s = lev.sectors[0]->surfaces[0];
  EXPECT_EQ(s->SurfFlags & kSurfTexMirrored, IsTextureMirrored(s) ? kSurfTexMirrored : 0);
  EXPECT_TRUE(IsTextureMirrored(s));
  EXPECT_FLOAT_EQ(s->VScale, 0.5f);
  EXPECT_EQ(s->Material, "x.mat");
  EXPECT_EQ(lev.sectors[0]->ColorMap, "");

  TJKLevel now;
  now.LoadFromMox(Write(file("0.85"), "new.mox"));
  const TJKSurface* n = now.sectors[0]->surfaces[0];
  // Version 0.85 keeps flags 4 and both scales exactly as written.
  EXPECT_EQ(n->SurfFlags, 4);
  EXPECT_FLOAT_EQ(n->UScale, 0.5f);
  EXPECT_FLOAT_EQ(n->VScale, 2.0f);

  // An older file's lines may end before the values later versions added, which keep what they
  // hold; its values must still be numbers.
  const std::string lights = "SEC: LIGHTS\r\nLTS 1\r\n1 2 3 0 8 4\r\nEND\r\n";
  TJKLevel older;
  // The short light line "1 2 3 0 8 4" stops after the range, 4, and still reads complete under
  // 0.80; the fields after it keep their defaults, so Flags stays 0.
  EXPECT_TRUE(older.LoadFromMox(Write("MOX 0.80\r\n" + lights, "older.mox")).Complete);
  EXPECT_EQ(older.Lights[0]->Range, 4.0);
  EXPECT_EQ(older.Lights[0]->Flags, 0);
  // A shortened line must still hold numbers: "x" in the range column marks the read incomplete.
  EXPECT_FALSE(
      older
          .LoadFromMox(Write("MOX 0.80\r\nSEC: LIGHTS\r\nLTS 1\r\n1 2 3 0 8 x\r\nEND\r\n", "o.mox"))
          .Complete);
}

TEST_F(ProjectFileTest, LightsAreWhiteWithoutTheMotsSection) {
  const std::string lights = "SEC: LIGHTS\r\nLTS 1\r\n1 2 3 0 8 4 0 0 3 .5 .25 .125\r\nEND\r\n";
  TJKLevel jk;
  // Without a MOTS section the light line's RGB values are ignored: RGBIntensity takes the plain
  // intensity 8 and the colour becomes white.
  jk.LoadFromMox(Write("MOX 0.85\r\n" + lights, "jk.mox"));
  const TMoxLight* l = jk.Lights[0];
  EXPECT_FLOAT_EQ(l->RGBIntensity, 8);
  EXPECT_FLOAT_EQ(l->R, 1);
  EXPECT_FLOAT_EQ(l->B, 1);
  EXPECT_DOUBLE_EQ(l->Range, 4);

  TJKLevel mots;
  // An empty MOTS section is enough to switch on MotsFormat and make the reader use RGB intensity
  // 3 and the colour .5 .25 .125.
  mots.LoadFromMox(Write("MOX 0.85\r\n\r\nSEC: MOTS\r\nEND\r\n\r\n" + lights, "mots.mox"));
  const TMoxLight* m = mots.Lights[0];
  EXPECT_FLOAT_EQ(m->RGBIntensity, 3);
  EXPECT_FLOAT_EQ(m->R, 0.5f);
  EXPECT_FLOAT_EQ(m->B, 0.125f);
  EXPECT_TRUE(mots.MotsFormat);
}

TEST_F(ProjectFileTest, SectionsAreSkippedToTheirEndLine) {
  // Unknown sections, comments and trailing lines before "end" are skipped; "SEC:" is exact.
  const std::string text =
      "MOX 0.85\r\n"
      "SEC: WHATEVER\r\nLAYERS 1\r\nend\r\n"
      "sec: LAYERS\r\nLAYERS 1\r\nlost\r\nEND\r\n"
      "SEC: LAYERS # comment\r\nLAYERS 2\r\nA\r\nB\r\nextra\r\nEnd # x\r\nEnd# x\r\n"
      "SEC: LVIS\r\nvis # cut\r\nEND\r\n";
  TJKLevel lev;
  // The file has no HEADER section, so Gravity must keep the 7 set here.
  lev.Gravity = 7; // header values the file lacks are kept
  // The unknown section is skipped to its lowercase "end". "sec:" does not open a section, so
  // "lost" is never added. Lines after the two layers are skipped to "End # x". The stray "End# x"
  // outside any section is skipped too.
  lev.LoadFromMox(Write(text));
  ASSERT_EQ(lev.Layers.Count(), 2);
  EXPECT_EQ(lev.Layers[0], "A");
  // The comment after '#' is cut, but the space before it stays in LVIS.
  EXPECT_EQ(lev.LVIS, "vis ");
  EXPECT_DOUBLE_EQ(lev.Gravity, 7);
  EXPECT_TRUE(RecordedMessages().boxes.empty());
}

TEST_F(ProjectFileTest, AnAdjoinToAMissingSurfaceStopsTheReadAfterTheOthersAreChecked) {
  // Sector 0's first surface adjoins itself, its second a surface that is not there: the read
  // stops, and the adjoins read are checked as ever, so that the level read is the one a save
  // writes and a reopen reads back.
  const std::string text = "MOX 0.85\r\nSEC: GEO\r\nSECS 1\r\n- - 0 0 5 0 0 0 0 0\r\nVXS 3\r\n"
                           "0 0 0\r\n1 0 0\r\n0 1 0\r\nSURFS 2\r\n"
                           "- 4 4 4 3 1 0 3 0 0 7 1 1\r\n 0 0 0 0 1 0 0 0 2 0 0 0\r\n"
                           "- 4 4 4 3 1 0 3 0 5 7 1 1\r\n 0 0 0 0 2 0 0 0 1 0 0 0\r\nEND\r\n";
  TJKLevel lev;
  // Surface 0 adjoins sector 0 surface 0 and surface 1 adjoins surface 5, which does not exist;
  // the test expects an incomplete read and both adjoins null.
  const TReadResult result = lev.LoadFromMox(Write(text));
  EXPECT_FALSE(result.Complete);
  EXPECT_NE(result.FirstProblem.find("an adjoin names sector 0, surface 5"), std::string::npos)
      << result.FirstProblem;
  ASSERT_EQ(lev.sectors.Count(), 1);
  ASSERT_EQ(lev.sectors.GetItem(0)->surfaces.Count(), 2);
  EXPECT_EQ(lev.sectors.GetItem(0)->surfaces.GetItem(0)->Adjoin, nullptr);
  EXPECT_EQ(lev.sectors.GetItem(0)->surfaces.GetItem(1)->Adjoin, nullptr);
}

TEST_F(ProjectFileTest, BadReferenceStopsReadingWithAnErrorAndKeepsWhatWasRead) {
  const std::string text =
      "MOX 0.85\r\n"
      "SEC: GEO\r\nSECS 1\r\n- - 0 0 5 0 0 0 0 3\r\nVXS 0\r\nSURFS 0\r\nEND\r\n"
      "SEC: THINGS\r\nTHS 2\r\n"
      "a 0 0 0 0 0 0 0 0\r\n\r\n"
      "b 0 0 0 0 0 0 5 0\r\n\r\nEND\r\n"
      "SEC: LAYERS\r\nLAYERS 1\r\nX\r\nEND\r\n";
  TJKLevel lev;
  // The second thing's sector index 5 sits on the file's twelfth line, counting the blank value
  // line after thing "a"; with one sector it is out of range.
  lev.LoadFromMox(Write(text));
  ASSERT_EQ(RecordedMessages().boxes.size(), 1u);
  EXPECT_EQ(RecordedMessages().boxes[0], " Error at line 12: Sector Index is out of bounds: 5");
  EXPECT_EQ(RecordedMessages().boxCaptions[0], "Error");
  EXPECT_EQ(lev.sectors.Count(), 1);
  // Thing "b" was appended before its bad line was parsed, so it remains in the list.
  EXPECT_EQ(lev.Things.Count(), 2); // appended before its line was read
  EXPECT_EQ(lev.Things[0]->Sec, lev.sectors[0]);
  // The layers section was not reached; post-processing still named the missing layer.
  ASSERT_EQ(lev.Layers.Count(), 1);
  // The sector line's last value gave layer 3; the layers section was never reached, so
  // post-processing created a single layer "Layer3" and moved the sector to index 0.
  EXPECT_EQ(lev.Layers[0], "Layer3");
  EXPECT_EQ(lev.sectors[0]->Layer, 0);
  // The progress bar is hidden even when the read stops on an error.
  EXPECT_EQ(Progress.Recorded().hides, 1);
}

// Replaces the first occurrence of from; a missing pattern fails the running test and leaves text
// as it was.
std::string ReplaceFirst(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST_F(ProjectFileTest, DamagedInputGivesAnErrorMessageNeverACrash) {
  // Each case names a damaged file, the line the reader must report and the message text that
  // follows the line number.
  struct Case {
    const char* name;
    std::string text;
    int line;
    const char* message;
  };
  // Line 10 is the surface line, line 11 its corner line.
  const std::string head = "MOX 0.85\r\nSEC: GEO\r\nSECS 1\r\n- - 0 0 5 0 0 0 0 0\r\nVXS 3\r\n0 0 0"
                           "\r\n1 0 0\r\n0 1 0\r\nSURFS 1\r\n";
  const std::string corners = " 0 0 0 0 1 0 0 0 2 0 0 0\r\nEND\r\n";
  const std::string kSurface = "- 4 4 4 3 1 0 3 -1 -1 7 1 1\r\n";
  const Case cases[] = {
      {"adjoin to a missing sector", head + "- 4 4 4 3 1 0 3 9 0 7 1 1\r\n" + corners, 11,
       "an adjoin names sector 9, surface 0, which the level does not hold"},
      {"adjoin to a missing surface", head + "- 4 4 4 3 1 0 3 0 7 7 1 1\r\n" + corners, 11,
       "an adjoin names sector 0, surface 7, which the level does not hold"},
      {"corner line too short", head + "- 4 4 4 3 1 0 4 -1 -1 7 1 1\r\n" + corners, 11,
       "The corner line has too few values for 4 corners"},
      {"bad number in a corner",
       head + "- 4 4 4 3 1 0 3 -1 -1 7 1 1\r\n 0 x 0 0 1 0 0 0 2 0 0 0\r\nEND\r\n", 11,
       "'x' is not a valid floating point value"},
      {"corner line too short, with a bad number in it",
       head + "- 4 4 4 3 1 0 4 -1 -1 7 1 1\r\n 0 x 0 0 1 0 0 0 2 0 0 0\r\nEND\r\n", 11,
       "The corner line has too few values for 4 corners"},
      {"bad number in a corner's colour",
       head + "- 4 4 4 3 1 0 3 -1 -1 7 1 1\r\n" + " 0 0 0 0 1 0 0 0 2 0 0 0 1 1 1 1 y 1\r\nEND\r\n",
       11, "'y' is not a valid floating point value"},
      {"file ends inside the counts", "MOX 0.85\r\nSEC: GEO\r\nSECS 1000000000\r\n", 3,
       "Unexpected end of file"},
      {"count larger than the list",
       "MOX 0.85\r\nSEC: GEO\r\nSECS 100000000\r\n- - 0 0 5 0 0 0 0 0\r\nVXS 0\r\nSURFS 0\r\n"
       "END\r\nSEC: THINGS\r\nTHS 0\r\nEND\r\n",
       7, "Unexpected END: the list holds fewer entries than its count"},
      {"file ends inside a section", "MOX 0.85\r\nSEC: LAYERS\r\nLAYERS 1\r\nA\r\n", 4,
       "the file ends inside the LAYERS section, before its END line"},
      {"fewer templates than their count",
       "MOX 0.85\r\nSEC: TEMPLATES\r\nTEMPLATES 2\r\nlift none\r\nEND\r\n", 5,
       "Unexpected END: the list holds fewer entries than its count"},
      // Every line scanned is checked: its keyword, each value a number of its kind, and every
      // value the writer writes.
      {"a vertex value that is no number",
       ReplaceFirst(head, "\r\n1 0 0\r\n", "\r\n35.777283 abc 1.3\r\n") + kSurface + corners, 7,
       "the vertex line \"35.777283 abc 1.3\" holds a value that is not a number of its kind"},
      {"a vertex line short of a value",
       ReplaceFirst(head, "\r\n1 0 0\r\n", "\r\n1 0\r\n") + kSurface + corners, 7,
       "the vertex line \"1 0\" has 2 of its 3 values"},
      {"a vertex list longer than its count",
       ReplaceFirst(head, "VXS 3", "VXS 2") + kSurface + corners, 8,
       "\"0 1 0\" stands where the surface count line belongs"},
      {"a sector line short of its layer",
       ReplaceFirst(head, "- - 0 0 5 0 0 0 0 0", "- - 0 0 5 0 0 0 0") + kSurface + corners, 4,
       "the sector line \"- - 0 0 5 0 0 0 0\" has 9 of its 10 values"},
      {"a surface flag that is no number",
       head + ReplaceFirst(kSurface, "- 4 4", "- 4 g") + corners, 10,
       "the surface line \"- 4 g 4 3 1 0 3 -1 -1 7 1 1\" holds a value that is not a number of "
       "its kind"},
      {"a count that is no number", ReplaceFirst(head, "SECS 1", "SECS one") + kSurface + corners,
       3, "the sector count line \"SECS one\" holds a value that is not a number of its kind"},
      {"the version line", "MOX eighty\r\nSEC: LAYERS\r\nLAYERS 0\r\nEND\r\n", 1,
       "the version line \"MOX eighty\" holds a value that is not a number of its kind"},
      {"a header line short of a value",
       "MOX 0.85\r\nSEC: HEADER\r\nHDR 1 4 15 2 2 - 320\r\nHOR 100 768 0\r\nCEIL 0 0\r\n"
       "MIP 1 2 3 4\r\nLOD 1 2 3 4\r\nEND\r\n",
       4, "the horizon line \"HOR 100 768 0\" has 3 of its 4 values"},
      {"a header line without its keyword",
       "MOX 0.85\r\nSEC: HEADER\r\nHDR 1 4 15 2 2 - 320\r\nHOR 100 768 0 0\r\n0 0\r\n", 5,
       "\"0 0\" stands where the ceiling line belongs"},
      {"a thing value that is no number",
       "MOX 0.85\r\nSEC: THINGS\r\nTHS 1\r\nwalkplayer 0 0 zero 0 0 0 -1 0\r\n\r\nEND\r\n", 4,
       "the thing line \"walkplayer 0 0 zero 0 0 0 -1 0\" holds a value that is not a number of "
       "its kind"},
      // The JKL's lists, read by their counts.
      {"a list line short of its entry count", "MOX 0.85\r\nSEC: LISTS\r\nSOUNDS 60\r\nEND\r\n", 3,
       "the count line of the SOUNDS list \"SOUNDS 60\" has 1 of its 2 values"},
      {"fewer list entries than their count",
       "MOX 0.85\r\nSEC: LISTS\r\nSOUNDS 60 2\r\n0: a.wav\r\nEND\r\n", 5,
       "Unexpected END: the list holds fewer entries than its count"},
      {"a list entry without its name", "MOX 0.85\r\nSEC: LISTS\r\nSOUNDS 60 1\r\n0:\r\nEND\r\n", 4,
       "\"0:\" stands where entry 0 of the SOUNDS list belongs"},
      {"a list count below 0", "MOX 0.85\r\nSEC: LISTS\r\nSOUNDS -1 0\r\nEND\r\n", 3,
       "\"SOUNDS -1 0\" gives a count below 0"},
      {"a light line short of its colours",
       "MOX 0.85\r\nSEC: LIGHTS\r\nLTS 1\r\n1 2 3 0 10 2\r\nEND\r\n", 4,
       "the light line \"1 2 3 0 10 2\" has 6 of its 12 values"},
  };
  // Each case must give exactly one error box, an incomplete result and a FirstProblem that
  // repeats the message with "Line n:" in place of the box's " Error at line n:".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetMessages();
    TJKLevel lev;
    const TReadResult result = lev.LoadFromMox(Write(c.text));
    ASSERT_EQ(RecordedMessages().boxes.size(), 1u);
    EXPECT_EQ(RecordedMessages().boxes[0], SPrintF(" Error at line %d: %s", c.line, c.message));
    EXPECT_FALSE(result.Complete);
    EXPECT_EQ(result.FirstProblem, SPrintF("Line %d: %s", c.line, c.message));
    // Two sectors at most: the one read and the one appended when the reader meets END.
    EXPECT_LE(lev.sectors.Count(), 2); // the one read, and the one appended for the END line
  }
  // What the writer wrote reads whole.
  TJKLevel lev;
  // A level holding only the default header must save to text that reads back complete.
  lev.SetDefaultHeader();
  Save(lev);
  TJKLevel back;
  EXPECT_TRUE(back.LoadFromMox(dir / "p.mox").Complete);
}

// The resource lists a level's JKL was read with are kept in a section of their own, each
// entry in its order and case, each count as read.
TEST_F(ProjectFileTest, TheJklsListsComeBackAsTheyWereRead) {
  TJKLevel lev;
  lev.SetDefaultHeader();
  // Each list is a pair of entry names and the count as read; names keep their case and
  // duplicates, like the two "ky.3do".
  lev.LevelLists[llSounds] = {{"activate01.wav", "Beep.WAV"}, 153};
  lev.LevelLists[llMaterials] = {{"dflt.mat"}, 243};
  lev.LevelLists[llColormaps] = {{"master.cmp", "red.cmp"}, 2};
  lev.LevelLists[llModels] = {{"ky.3do", "ky.3do", "end"}, 64};
  // An empty list keeps its count, so the line is "KEYFRAMES 128 0".
  lev.LevelLists[llKeyframes] = {{}, 128};
  lev.LevelLists.cogs = 120;
  lev.LevelLists.templates = 160;
  lev.LevelLists.things = 1000;
  const std::string text = Save(lev);
  // Lists never set still write a count line "0 0"; cogs, templates and things write a single
  // count and no entries.
  const std::string section = Crlf({"SEC: LISTS",
                                    "SOUNDS 153 2",
                                    "0: activate01.wav",
                                    "1: Beep.WAV",
                                    "MATERIALS 243 1",
                                    "0: dflt.mat",
                                    "COLORMAPS 2 2",
                                    "0: master.cmp",
                                    "1: red.cmp",
                                    "AICLASSES 0 0",
                                    "MODELS 64 3",
                                    "0: ky.3do",
                                    "1: ky.3do",
                                    "2: end",
                                    "SPRITES 0 0",
                                    "KEYFRAMES 128 0",
                                    "PUPPETS 0 0",
                                    "SOUNDCLASSES 0 0",
                                    "COGSCRIPTS 0 0",
                                    "COGS 120",
                                    "TEMPLATES 160",
                                    "THINGS 1000",
                                    "END",
                                    "",
                                    "SEC: LVIS"});
  EXPECT_NE(text.find(section), std::string::npos) << text;

  TJKLevel back;
  const TReadResult read = back.LoadFromMox(dir / "p.mox");
  EXPECT_TRUE(read.Complete) << read.FirstProblem;
  // The lists read back compare equal with those set, counts included.
  EXPECT_TRUE(back.LevelLists == lev.LevelLists);
  EXPECT_EQ(Save(back, "again.mox"), text);
  // A level without lists writes no such section.
  back.Clear();
  EXPECT_EQ(Save(back, "none.mox").find("SEC: LISTS"), std::string::npos);
}

TEST_F(ProjectFileTest, AFileInWhichNoSectionIsFoundIsRefusedAndLeavesTheLevel) {
  // Fills 3000 bytes from a linear congruential generator, taking the top byte of each state, so
  // the noise is the same on every run.
  std::string noise(3000, '\0');
  uint32_t x = 54321;
  for (char& c : noise) {
    x = x * 1103515245u + 12345u;
    c = static_cast<char>(x >> 24);
  }
  TJKLevel lev;
  lev.SetDefaultHeader();
  lev.sectors.Add(lev.NewSector());
  lev.Gravity = 2.5;
  // Noise, an empty file, a bare version line and a header using "SECTION:" all lack a "SEC:"
  // section.
  for (const std::string& text : {noise, std::string(), std::string("MOX 0.85\r\n"),
                                  std::string("SECTION: HEADER\r\nVersion 1\r\nend\r\n")}) {
    const std::string path = Write(text, "garbage.mox");
    // Each refused load raises an error with this message and leaves the level's sector and
    // Gravity untouched.
    EXPECT_EQ(moxtest::ErrorOf([&] { lev.LoadFromMox(path); }),
              "no section of a project file was found in it: it holds no level");
    EXPECT_EQ(lev.sectors.Count(), 1);
    EXPECT_EQ(lev.Gravity, 2.5);
  }
  // A file with one known section is accepted, and loading it first clears the level: the earlier
  // sector is gone.
  EXPECT_TRUE(lev.LoadFromMox(Write("MOX 0.85\r\nSEC: LVIS\r\nx\r\nEND\r\n")).Complete);
  EXPECT_EQ(lev.sectors.Count(), 0);
  EXPECT_EQ(lev.LVIS, "x");
}

TEST_F(ProjectFileTest, SurfacesTheGameCannotTakeAreDroppedAndTheReadingGoesOn) {
  // Sector 0: surface 0 is fine, surface 1 names vertex 99999, surface 2 has two corners;
  // sector 1's only surface is adjoined to sector 0's surface 1.
  const std::string text =
      "MOX 0.85\r\nSEC: GEO\r\nSECS 2\r\n"
      "- - 0 0 5 0 0 0 0 0\r\nVXS 3\r\n0 0 0\r\n1 0 0\r\n0 1 0\r\nSURFS 3\r\n"
      "a.mat 4 4 4 3 1 0 3 -1 -1 7 1 1\r\n 0 0 0 0 1 0 0 0 2 0 0 0\r\n"
      "b.mat 4 4 4 3 1 0 3 1 0 7 1 1\r\n 0 0 0 0 99999 0 0 0 2 0 0 0 1 1 1 2 2 2 3 3 3\r\n"
      "c.mat 4 4 4 3 1 0 2 -1 -1 7 1 1\r\n 0 0 0 0 1 0 0 0\r\n"
      "- - 0 0 5 0 0 0 0 0\r\nVXS 3\r\n0 0 0\r\n1 0 0\r\n0 1 0\r\nSURFS 1\r\n"
      "d.mat 4 4 4 3 1 0 3 0 1 7 1 1\r\n 0 0 0 0 1 0 0 0 2 0 0 0\r\n"
      "END\r\n"
      "SEC: THINGS\r\nTHS 1\r\nwalkplayer 0 0 0 0 0 0 1 0\r\n\r\nEND\r\n";
  TJKLevel lev;
  // Surface 1 names vertex 99999 and surface 2 has two corners; both are dropped with warnings and
  // the read goes on.
  const TReadResult result = lev.LoadFromMox(Write(text));
  const std::string vertex =
      "Sector 0 surface 1 names vertex 99999, beyond the sector's 3 vertices: the surface was "
      "dropped";
  // The result is incomplete, and FirstProblem holds the first dropped surface's warning without
  // the "Warning: " prefix.
  EXPECT_FALSE(result.Complete);
  EXPECT_EQ(result.FirstProblem, vertex);
  EXPECT_EQ(RecordedMessages().lines,
            (std::vector<std::string>{
                "Warning: " + vertex,
                "Warning: Sector 0 surface 2 has only 2 corners: the surface was dropped"}));
  EXPECT_TRUE(RecordedMessages().boxes.empty());
  ASSERT_EQ(lev.sectors.Count(), 2);
  ASSERT_EQ(lev.sectors[0]->surfaces.Count(), 1);
  EXPECT_EQ(lev.sectors[0]->surfaces[0]->Material, "a.mat");
  // Sector 1's surface pointed at the dropped surface 1, so its adjoin is cleared.
  EXPECT_EQ(lev.sectors[1]->surfaces[0]->Adjoin, nullptr);
  ASSERT_EQ(lev.Things.Count(), 1);
  // No sector was dropped, so the thing's index 1 still resolves to the second sector.
  EXPECT_EQ(lev.Things[0]->Sec, lev.sectors[1]);
}

TEST_F(ProjectFileTest, ModesTheGameDoesNotDrawAreKeptWithAWarningAndWrittenBack) {
  const std::string text =
      "MOX 0.85\r\nSEC: GEO\r\nSECS 1\r\n"
      "- - 0 0 5 0 0 0 0 0\r\nVXS 3\r\n0 0 0\r\n1 0 0\r\n0 1 0\r\nSURFS 2\r\n"
      "a.mat 4 4 5 5 3 0 3 -1 -1 7 1 1\r\n 0 0 0 0 1 0 0 0 2 0 0 0\r\n"
      "b.mat 4 4 99 -7 -2147483648 0 3 -1 -1 7 1 1\r\n 0 0 0 0 1 0 0 0 2 0 0 0\r\n"
      "END\r\n";
  TJKLevel lev;
  const TReadResult result = lev.LoadFromMox(Write(text));
  // Modes out of range produce only warnings, so the read stays complete.
  EXPECT_TRUE(result.Complete);
  EXPECT_EQ(moxtest::RecordedLines("Warning: "),
            (std::vector<std::string>{
                "Line 12: Sector 0 surface 1: the geometry mode must be 0 to 5, not 99; the "
                "value read is kept",
                "Line 12: Sector 0 surface 1: the lighting mode must be 0 to 5, not -7; the value "
                "read is kept",
                "Line 12: Sector 0 surface 1: the texturing mode must be 0 to 3, not "
                "-2147483648; the value read is kept"}));
  EXPECT_TRUE(RecordedMessages().boxes.empty());
  ASSERT_EQ(lev.sectors[0]->surfaces.Count(), 2);
  const TJKSurface* f = lev.sectors[0]->surfaces[1];
  EXPECT_EQ(f->Geo, 99);
  EXPECT_EQ(f->Light, -7);
  // The texturing mode keeps INT32_MIN, read from "-2147483648".
  EXPECT_EQ(f->Tex, INT32_MIN);
  // Saved again, the file holds the values as they were read.
  EXPECT_NE(Save(lev).find("b.mat 4 4 99 -7 -2147483648 "), std::string::npos);
}

TEST_F(ProjectFileTest, MissingFileRaisesAndSaveFailureLeavesTheTarget) {
  TJKLevel lev;
  // A missing input file and an unreachable target folder both raise EInOutError.
  EXPECT_THROW(lev.LoadFromMox(dir / "nothing.mox"), EInOutError);
  EXPECT_THROW(lev.SaveToMox(dir / "no/such/folder/x.mox"), EInOutError);

  // A successful save replaces the old file whole.
  const std::string path = Write("old text", "keep.mox");
  lev.SetDefaultHeader();
  lev.SaveToMox(path);
  // rfind from position 0 finding the version line at 0 means the file starts with it, so the old
  // text was replaced, not appended to.
  EXPECT_EQ(moxtest::ReadBytes(path).rfind("MOX 0.85\r\n", 0), 0u);
}
