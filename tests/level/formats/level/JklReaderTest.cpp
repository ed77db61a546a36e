// The JKL reader: round trips through the writer on generated levels, a hand-written level in
// the game's own style, and the ways a damaged file ends the reading.

#include "FileFixtures.h"
#include "FuzzSeeds.h"
#include "JklGeneratedLevel.h"
#include "RetailTemplates.h"
#include "level/base/Exceptions.h"
#include "level/base/Messages.h"
#include "level/base/Progress.h"
#include "level/base/TextUtils.h"
#include "level/geometry/TextureMapping.h"
#include "level/model/Level.h"
#include "level/model/Templates.h"
#include "level/resources/GameMode.h"
#include "level/resources/ResourceSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace mox {
namespace {

// A temporary project folder, removed with the object.
class TTempProject {
public:
  // Two draws of the random device go into the folder's name, so tests running at the same time in
  // separate processes are unlikely to share a folder; create_directories also makes any missing
  // parent.
  TTempProject() {
    std::random_device rd;
    dir_ = std::filesystem::temp_directory_path() /
           ("mox-jklread-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(dir_);
  }
  // The error_code form of remove_all reports a failure into ec instead of throwing, so a folder
  // that cannot be removed is left behind rather than throwing out of a destructor.
  ~TTempProject() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // Copies are refused because each copy's destructor would remove the same folder, the second one
  // under the other's feet.
  TTempProject(const TTempProject&) = delete;
  TTempProject& operator=(const TTempProject&) = delete;

  const std::filesystem::path& Dir() const { return dir_; }
  // Joins a relative path below the folder. The file need not exist, and the cannot-be-opened test
  // relies on that.
  std::string Path(const std::string& rel) const { return (dir_ / rel).string(); }
  // Writes a file below the folder (rel uses '/').
  void Add(const std::string& rel, const std::string& text) const {
    // Parents are made first, so a path such as "cog/count.cog" can be written into a fresh
    // folder.
    const auto p = dir_ / rel;
    std::filesystem::create_directories(p.parent_path());
    // Binary mode writes the text byte for byte. The line-ending tests hand in CR alone, LF alone
    // and CR LF, which a text-mode stream could change on some platforms.
    std::ofstream(p, std::ios::binary) << text;
  }

private:
  std::filesystem::path dir_;
};

// Reads in binary mode so CR LF pairs survive for the byte comparisons of saved files; a path that
// cannot be opened yields an empty string.
std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The level, the template library, the game mode, the messages and the progress record are
// process-wide, so every test starts with them reset and ends by resetting them again.
class JklReaderTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Messages and the progress record are cleared first, so nothing from an earlier test counts
    // toward this one's warnings, steps or hides.
    ResetMessages();
    Progress.ResetRecord();
    ResetTemplateLib();
    ResetGameMode();
    ResetLevel();
    // door.cog must be on disk before any level names it: the game-style level's COG lists refer
    // to it, and the values after it are typed by its symbols.
    proj.Add("cog/door.cog", testing::GeneratedCogScript());
    // The project folder is where the resource search finds the COG scripts.
    SetProjectDir(proj.Dir().string() + "/");
  }
  void TearDown() override {
    // proj is destroyed only after TearDown, so the search is pointed away from the folder before
    // the folder is removed.
    SetProjectDir("");
    ResetGameMode();
    ResetLevel();
    ResetMessages();
  }

  // Writes text to a file of the project folder and reads it into the global level.
  // Each text read is a seed of the JKL fuzz target too.
  TReadResult Load(const std::string& text, const std::string& file = "test.jkl") {
    // Each call writes to the same file name unless another is given, so a test that loads several
    // texts reads only the latest.
    proj.Add(file, text);
    // loads_ numbers the seeds within one test, so several loads keep separate seed files instead
    // of overwriting one.
    moxtest::KeepFuzzSeed(std::string("jkl_read_") +
                              ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                              "_" + std::to_string(loads_++) + ".jkl",
                          text);
    // Cleared right before the read so that ReaderWarnings and Warned see only what this read
    // reported, not what writing the file or an earlier load gave.
    ResetMessages();
    return Level->LoadFromJKL(proj.Path(file));
  }

  // The Warning lines that the reader itself gave (its errors start with the line number).
  std::vector<std::string> ReaderWarnings() const {
    std::vector<std::string> out;
    for (const std::string& l : RecordedMessages().lines)
      if (l.starts_with("Warning: Line ")) out.push_back(l.substr(9));
    return out;
  }
  // Matches a whole Warning, not a part of one. Unlike ReaderWarnings, it also sees warnings that
  // carry no line number.
  bool Warned(const std::string& text) const {
    for (const std::string& l : RecordedMessages().lines)
      if (l == "Warning: " + text) return true;
    return false;
  }

  // A member, so every test gets a new folder and loses it when the fixture is destroyed.
  TTempProject proj;
  // Counts the loads of the current test for the seed names; it starts at 0 in each new fixture.
  int loads_ = 0;
};

// ---- Round trips ----

void ExpectSameLevel(const TJKLevel& a, const TJKLevel& b) {
  // Compares field by field and exactly, since a write followed by a read must give back each
  // value. Only the normals, which are worked out again after reading, are allowed 1e-9.
  EXPECT_EQ(a.Version, b.Version);
  EXPECT_EQ(a.Gravity, b.Gravity);
  EXPECT_EQ(a.CeilingSkyZ, b.CeilingSkyZ);
  EXPECT_EQ(a.HorizonDistance, b.HorizonDistance);
  EXPECT_EQ(a.HorizonPixelsPerRev, b.HorizonPixelsPerRev);
  EXPECT_EQ(a.HorizonSkyOffset, b.HorizonSkyOffset);
  EXPECT_EQ(a.CeilingSkyOffset, b.CeilingSkyOffset);
  EXPECT_EQ(a.MipMapDistances, b.MipMapDistances);
  EXPECT_EQ(a.LODDistances, b.LODDistances);
  EXPECT_EQ(a.PerspectiveDistance, b.PerspectiveDistance);
  EXPECT_EQ(a.GouraudDistance, b.GouraudDistance);
  EXPECT_EQ(a.MotsFormat, b.MotsFormat);

  // Counts are asserted before the loop so GetItem is never called past the end of the shorter
  // list.
  ASSERT_EQ(a.sectors.Count(), b.sectors.Count());
  for (int i = 0; i < a.sectors.Count(); ++i) {
    SCOPED_TRACE("sector " + std::to_string(i));
    const TJKSector* sa = a.sectors.GetItem(i);
    const TJKSector* sb = b.sectors.GetItem(i);
    EXPECT_EQ(sa->num, sb->num);
    EXPECT_EQ(sa->Flags, sb->Flags);
    EXPECT_EQ(sa->Ambient, sb->Ambient);
    EXPECT_EQ(sa->ExtraLight, sb->ExtraLight);
    EXPECT_EQ(sa->ColorMap, sb->ColorMap);
    EXPECT_EQ(sa->Tint.R, sb->Tint.R);
    EXPECT_EQ(sa->Tint.G, sb->Tint.G);
    EXPECT_EQ(sa->Tint.B, sb->Tint.B);
    EXPECT_EQ(sa->Sound, sb->Sound);
    EXPECT_EQ(sa->Volume, sb->Volume);
    ASSERT_EQ(sa->vertices.Count(), sb->vertices.Count());
    for (int k = 0; k < sa->vertices.Count(); ++k) {
      EXPECT_EQ(sa->vertices.GetItem(k)->x, sb->vertices.GetItem(k)->x);
      EXPECT_EQ(sa->vertices.GetItem(k)->y, sb->vertices.GetItem(k)->y);
      EXPECT_EQ(sa->vertices.GetItem(k)->z, sb->vertices.GetItem(k)->z);
      // The read level's vertices must point back at their own sector. Only b is checked, since a
      // is the level the writer was given.
      EXPECT_EQ(sb->vertices.GetItem(k)->Sector, sb);
    }
    ASSERT_EQ(sa->surfaces.Count(), sb->surfaces.Count());
    for (int f = 0; f < sa->surfaces.Count(); ++f) {
      SCOPED_TRACE("surface " + std::to_string(f));
      const TJKSurface* fa = sa->surfaces.GetItem(f);
      const TJKSurface* fb = sb->surfaces.GetItem(f);
      EXPECT_EQ(fa->Material, fb->Material);
      EXPECT_EQ(fa->SurfFlags, fb->SurfFlags);
      EXPECT_EQ(fa->FaceFlags, fb->FaceFlags);
      EXPECT_EQ(fa->Geo, fb->Geo);
      EXPECT_EQ(fa->Light, fb->Light);
      EXPECT_EQ(fa->Tex, fb->Tex);
      EXPECT_EQ(fa->ExtraLight, fb->ExtraLight);
      EXPECT_EQ(fa->UScale, fb->UScale);
      EXPECT_EQ(fa->VScale, fb->VScale);
      EXPECT_EQ(fa->num, fb->num);
      EXPECT_NEAR(fa->normal.x, fb->normal.x, 1e-9);
      EXPECT_NEAR(fa->normal.y, fb->normal.y, 1e-9);
      EXPECT_NEAR(fa->normal.z, fb->normal.z, 1e-9);
      // Both surfaces or neither must have an adjoin; the assert stops the test before a null
      // adjoin is followed.
      ASSERT_EQ(fa->Adjoin == nullptr, fb->Adjoin == nullptr);
      if (fa->Adjoin) {
        EXPECT_EQ(fa->AdjoinFlags, fb->AdjoinFlags);
        // Adjoins are compared by sector and surface numbers because the two levels hold different
        // objects. The check after this one makes sure the read link is returned by its target.
        EXPECT_EQ(fa->Adjoin->sector->num, fb->Adjoin->sector->num);
        EXPECT_EQ(fa->Adjoin->num, fb->Adjoin->num);
        EXPECT_EQ(fb->Adjoin->Adjoin, fb);
      }
      ASSERT_EQ(fa->VertexCount(), fb->VertexCount());
      for (int c = 0; c < fa->VertexCount(); ++c) {
        // Corners name the same position of their sector's vertex list.
        EXPECT_EQ(sa->vertices.IndexOf(static_cast<TJKVertex*>(fa->Vertices->GetItem(c))),
                  sb->vertices.IndexOf(static_cast<TJKVertex*>(fb->Vertices->GetItem(c))));
        // Texture vertices belong to each corner, so they are compared by position in the
        // surface's list, value by value.
        const TTXVertex* ta = fa->TXVertices->GetItem(c);
        const TTXVertex* tb = fb->TXVertices->GetItem(c);
        EXPECT_EQ(ta->u, tb->u);
        EXPECT_EQ(ta->v, tb->v);
        EXPECT_EQ(ta->Intensity, tb->Intensity);
        EXPECT_EQ(ta->R, tb->R);
        EXPECT_EQ(ta->G, tb->G);
        EXPECT_EQ(ta->B, tb->B);
      }
    }
  }

  ASSERT_EQ(a.Things.Count(), b.Things.Count());
  for (int i = 0; i < a.Things.Count(); ++i) {
    SCOPED_TRACE("thing " + std::to_string(i));
    const TThing* ta = a.Things.GetItem(i);
    const TThing* tb = b.Things.GetItem(i);
    EXPECT_EQ(ta->num, tb->num);
    EXPECT_EQ(ta->Template, tb->Template);
    EXPECT_EQ(ta->X, tb->X);
    EXPECT_EQ(ta->Y, tb->Y);
    EXPECT_EQ(ta->Z, tb->Z);
    EXPECT_EQ(ta->PCH, tb->PCH);
    EXPECT_EQ(ta->YAW, tb->YAW);
    EXPECT_EQ(ta->ROL, tb->ROL);
    // Things are compared by the number of their sector, with -1 standing for no sector, since the
    // pointers differ between the levels.
    EXPECT_EQ(ta->Sec ? ta->Sec->num : -1, tb->Sec ? tb->Sec->num : -1);
    ASSERT_EQ(ta->vals.Count(), tb->vals.Count());
    for (int k = 0; k < ta->vals.Count(); ++k) {
      EXPECT_EQ(ta->vals.GetItem(k)->Name, tb->vals.GetItem(k)->Name);
      EXPECT_EQ(ta->vals.GetItem(k)->AsString(), tb->vals.GetItem(k)->AsString());
      EXPECT_EQ(ta->vals.GetItem(k)->tpltype, tb->vals.GetItem(k)->tpltype);
    }
  }

  ASSERT_EQ(a.Cogs.Count(), b.Cogs.Count());
  for (int i = 0; i < a.Cogs.Count(); ++i) {
    const TCOG* ca = a.Cogs.GetItem(i);
    const TCOG* cb = b.Cogs.GetItem(i);
    EXPECT_EQ(ca->FileName, cb->FileName);
    ASSERT_EQ(ca->vals.Count(), cb->vals.Count());
    for (int k = 0; k < ca->vals.Count(); ++k) {
      const TCOGValue* va = ca->vals.GetItem(k);
      const TCOGValue* vb = cb->vals.GetItem(k);
      EXPECT_EQ(va->Name, vb->Name);
      EXPECT_EQ(va->cogtype, vb->cogtype);
      EXPECT_EQ(va->vtype, vb->vtype);
      EXPECT_EQ(va->AsString(), vb->AsString());
      // The referred object belongs to each level, so only whether a value refers to one is
      // compared.
      EXPECT_EQ(va->obj == nullptr, vb->obj == nullptr);
    }
  }

  ASSERT_EQ(a.Lights.Count(), b.Lights.Count());
  for (int i = 0; i < a.Lights.Count(); ++i) {
    const TMoxLight* la = a.Lights.GetItem(i);
    const TMoxLight* lb = b.Lights.GetItem(i);
    EXPECT_EQ(la->X, lb->X);
    EXPECT_EQ(la->Y, lb->Y);
    EXPECT_EQ(la->Z, lb->Z);
    EXPECT_EQ(la->Intensity, lb->Intensity);
    EXPECT_EQ(la->Range, lb->Range);
    // A JKL light line holds only one intensity. The read light's colour intensity equals it and
    // its colour is white, whatever the written level held.
    EXPECT_EQ(lb->RGBIntensity, static_cast<float>(lb->Intensity));
    EXPECT_EQ(lb->R, 1.0f);
    EXPECT_EQ(lb->G, 1.0f);
    EXPECT_EQ(lb->B, 1.0f);
  }
}

// A round trip case: name becomes the test's suffix and part of its seed file's name, and options
// go to GenerateLevel.
struct TRoundTripCase {
  const char* name;
  testing::TGeneratedLevelOptions options;
};

class JklReaderRoundTrip : public JklReaderTest,
                           public ::testing::WithParamInterface<TRoundTripCase> {};

TEST_P(JklReaderRoundTrip, WriteReadWriteGivesTheSameTextAndTheSameLevel) {
  testing::GenerateLevel(*Level, GetParam().options);
  const std::string first = proj.Path("first.jkl"), second = proj.Path("second.jkl");
  Level->SaveToJKL(first);
  // The written file is kept as a fuzz seed named after the case, so the seed names stay distinct
  // across cases.
  moxtest::KeepFuzzSeed(std::string("jkl_generated_") + GetParam().name + ".jkl",
                        ReadWholeFile(first));
  // The written level is moved out to serve as the reference, and CreateLevel puts a new global
  // level in its place for the reading.
  std::unique_ptr<TJKLevel> written = std::move(Level);
  CreateLevel();

  ResetMessages();
  EXPECT_TRUE(Level->LoadFromJKL(first).Complete);
  // The streamed message is built only when the check fails, which is when the list is not empty,
  // so front() always has an element there.
  EXPECT_TRUE(ReaderWarnings().empty()) << ReaderWarnings().front();
  // The game mode follows the level read.
  EXPECT_EQ(IsMOTS, GetParam().options.mots ? 1 : 0);
  ExpectSameLevel(*written, *Level);

  Level->SaveToJKL(second);
  // A second save of the read level must match the first byte for byte, so nothing read is lost or
  // written differently.
  EXPECT_EQ(ReadWholeFile(first), ReadWholeFile(second));
}

// The name generator turns the case names into the test names' suffixes, which gtest needs unique
// and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Levels, JklReaderRoundTrip,
                         ::testing::Values(TRoundTripCase{"Jk", {3, 2, false, true, 1}},
                                           TRoundTripCase{"Mots", {3, 2, true, true, 1}},
                                           TRoundTripCase{"OneSector", {1, 1, false, false, 0}},
                                           TRoundTripCase{"LongRowMots", {6, 1, true, true, 3}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(JklReaderTest, SharedWorldVerticesBecomeOneVertexInEachSector) {
  testing::GenerateLevel(*Level, {2, 1, false, false, 0});
  Level->SaveToJKL(proj.Path("two.jkl"));
  const std::string text = ReadWholeFile(proj.Path("two.jkl"));
  // Two boxes joined along a wall share four corners in the file.
  EXPECT_NE(text.find("World vertices 12"), std::string::npos);
  // ResetLevel gives an empty global level, while the saved text stays on disk for the read.
  ResetLevel();
  Level->LoadFromJKL(proj.Path("two.jkl"));
  ASSERT_EQ(Level->sectors.Count(), 2);
  // Two boxes of 8 corners that share 4 give the file 8 + 8 - 4 = 12 world vertices. Reading gives
  // each sector its 8 again, a shared world vertex becoming one copy in each sector that uses it.
  EXPECT_EQ(Level->sectors.GetItem(0)->vertices.Count(), 8);
  EXPECT_EQ(Level->sectors.GetItem(1)->vertices.Count(), 8);
  // Every corner's vertex must point back to the sector of the surface using it, not to the other
  // sector that shares its position.
  for (const TJKSector* s : Level->sectors)
    for (const TJKSurface* f : s->surfaces)
      for (const TVertex* v : *f->Vertices)
        EXPECT_EQ(static_cast<const TJKVertex*>(v)->Sector, s);
}

// ---- A level in the game's own style ----

// Lines end in LF or CR LF by turns, fields are separated by tabs and runs of blanks, sections
// come in mixed case, and lists declare more room than they use.
std::string GameStyle(const std::vector<std::string>& lines) {
  // The line ends go LF, CR LF, LF by turns: index i % 3 == 1 gets CR LF, so the 2nd, 5th, 8th
  // lines and so on end in CR LF. The reader's line numbers count both kinds alike.
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i)
    text += lines[i] + (i % 3 == 1 ? "\r\n" : "\n");
  return text;
}

// Laid out so that each part meets one reader rule. It has a material numbered "5;", counts larger
// than their entries, integer vertices and runs of blanks, and surface 0 with four light values to
// a corner but surface 1 with one. Surface 2 names material 9, beyond the list, and surface 3
// names texture vertex 9 and gives two light values for three corners. Sector 0 has COLORMAP 1 and
// sector 1 COLORMAP 7, beyond the two colormaps, and sector 1's VERTICES list differs from what
// its surfaces use.
const std::vector<std::string> kHead = {
    "# Level made by hand",
    "SECTION: JK",
    "",
    "SECTION: COPYRIGHT",
    "................................",
    "....@@@@........@@@@............",
    "",
    "SECTION: HEADER",
    "Version 1",
    "World Gravity 4.00",
    "Ceiling Sky Z 15.000000   # comment after the field",
    "Horizon Distance 200.000000",
    "Horizon Pixels per Rev 768",
    "Horizon Sky Offset 1.500000 2.000000",
    "Ceiling Sky Offset 0.000000 -3.25",
    "MipMap Distances 1.000000 2.000000 3.000000 4.000000",
    "LOD Distances 0.300000 0.600000 0.900000 1.200000",
    "Perspective distance 2.000000",
    "Gouraud distance 5",
    "",
    "SECTION: SOUNDS",
    "World sounds 20",
    "drip.wav",
    "end",
    "",
    "SECTION: MATERIALS",
    "World materials 560",
    "0:\tdflt.mat\t1.000000\t1.000000",
    "1:\t00tgrey.mat\t1.000000\t1.000000   # a comment",
    "5;\tsky.mat\t\t1.000000\t1.000000",
    "end",
    "",
    "SECTION: GEORESOURCE",
    "World Colormaps 2",
    "0:\tdflt.cmp",
    "1:\tsky.cmp",
    "",
    "World vertices 5",
    "#num:\tvertex:",
    "0:\t0.000000\t0.000000\t0.000000",
    "1:\t1.000000\t0.000000\t0.000000",
    "2:\t1.000000\t1.000000\t0.000000",
    "3:\t0\t1\t0",
    "4:  0.5   0.5   1",
    "",
    "World texture vertices 3",
    "#num:\tu:\tv:",
    "0:\t0.00\t0.00",
    "1:\t32.00\t0.00",
    "2:\t32.00\t32.00",
    "",
    "World adjoins 2",
    "#num:\tflags:\tmirror:\tdist:",
    "0:\t0x7\t1\t0.00",
    "1:\t3\t0\t0.00",
    "",
    "World surfaces 4",
    "#num:   mat:     surfflags:\tfaceflags:\tgeo:\tlight:\ttex:\tadjoin:\textralight:\tnverts:",
    "0:\t1\t0x80000004\t0x4\t4\t3\t1\t-1\t0.00\t3\t0,0\t1,1\t2,2"
    "\t0.5 0.6 0.7 0.8\t0.1 0.2 0.3 0.4\t1 1 1 1",
    "1:\t1\t0x14\t0x4\t4\t3\t1\t0\t0.50\t3\t0,0\t2,2\t3,1\t0.25\t0.5\t0.75 # one per corner",
    "2:\t9\t0x24\t0x2\t0\t3\t1\t1\t0\t3\t0,0\t1,1\t4,2\t1 1 1",
    "3:\t0\t0x44\t0x4\t4\t3\t1\t-1\t0.00\t3\t1,9\t2,1\t4,2\t0.5\t0.5",
    "",
    "#--- Surface normals ---",
    "0:\t0.000000\t0.000000\t1.000000",
    "1:\t0.000000\t0.000000\t1.000000",
    "2:\t0\t0\t1",
    "3:\t0\t0\t1",
    "",
    "Section: SECTORS",
    "",
    "World sectors 2",
    "",
    "SECTOR\t0",
    "FLAGS\t0x0",
    "AMBIENT LIGHT\t0.50",
    "EXTRA LIGHT\t0.25",
    "COLORMAP\t1",
    "TINT\t0.10\t0.20\t0.30",
    "BOUNDBOX\t0 0 0 1 1 0",
    "SOUND\tdrip.wav\t0.800000",
    "CENTER\t0.5 0.5 0",
    "RADIUS\t0.7",
    "VERTICES\t4",
    "0:\t0",
    "1:\t1",
    "2:\t2",
    "3:\t3",
    "SURFACES\t0\t2",
    "",
    "SECTOR\t1",
    "FLAGS\t0x4000",
    "COLORMAP\t7",
    "VERTICES\t3",
    "0:\t0",
    "1:\t1",
    "2:\t4",
    "SURFACES\t2\t2",
    "",
};

// Holds a script that is found and one that is missing, with door.cog given one value past its
// symbols. Things are separated by tabs, blanks and runs of both. Thing 0 has two fields after its
// sector, thing 1 is in sector -1 and ends in a further "-1" column, and thing 2 is in sector 9,
// beyond the two sectors.
const std::vector<std::string> kTail = {
    "Section: cogscripts",
    "World scripts 50",
    "0:\tdoor.cog",
    "1:\tmissing.cog",
    "end",
    "",
    "Section: cogs",
    "",
    "World cogs 60",
    "#Num\tScript          Symbol values",
    "0:\tdoor.cog\t1\t3\t0\t2.5\textra",
    "1:\tmissing.cog\t1\t0x10\thello",
    "end",
    "",
    "Section: Things",
    "World things 552",
    "#num template:       name:         \tX:\t\tY:\t\tZ:\t\tPitch:\t\tYaw:\t\tRoll:\t\tSector:",
    "\t0: walkplayer\twalkplayer\t0.5\t0.5\t0.1\t0\t90\t0\t0\tthingflags=0x400\ttype=player",
    "\t1: _decor  torch  1 1 0 0 0 0 -1 -1",
    "  2: ghost ghost 1.000000 2.000000 3.000000 4 5 6 9",
    "end",
    "",
    "Section: Lights",
    "Editor lights 50",
    "",
    "#num:\ttype:\tX:\t\tY:\t\tZ:\t\tintensity:\trange:",
    "0:\t0\t1.0\t2.0\t3.0\t4.5\t6.0",
    "end",
};

// The head comes before the tail as one text, so GameStyle's alternating line ends run on across
// the join.
std::string WholeGameStyleLevel() {
  std::vector<std::string> lines = kHead;
  lines.insert(lines.end(), kTail.begin(), kTail.end());
  return GameStyle(lines);
}

// The line of the game-style level that holds the surface line of four light values to a corner
// among those of one, and the Warning the file's mixed forms give.
int FourValuesLine() {
  // Finds the first surface line by its start. Every element of kHead is one line and the level
  // opens with kHead, so the index plus one is that line's number in the file.
  const auto at = std::find_if(kHead.begin(), kHead.end(),
                               [](const std::string& l) { return l.starts_with("0:\t1\t0x8"); });
  return static_cast<int>(at - kHead.begin()) + 1;
}
// jkLines is the number of lines of the JK form that the reader counted, which differs between the
// whole file and one cut short.
std::string MixedFormsWarning(int jkLines) {
  return Format("Line %d: world surface 0 has four light values to a corner, as a MOTS level's "
                "surfaces have, where %d lines of the file are a JK level's: the level is read "
                "as a JK level",
                FourValuesLine(), jkLines);
}

TEST_F(JklReaderTest, GameStyleLevelReadsHeaderMaterialsAndGeometry) {
  Load(WholeGameStyleLevel());
  const TJKLevel& lev = *Level;
  // Three surface lines of one light value to a corner and two thing lines without a field
  // after the sector against one surface line of four values and one thing with that field.
  EXPECT_EQ(ReaderWarnings(), std::vector<std::string>{MixedFormsWarning(5)});
  EXPECT_EQ(lev.Version, 1);
  EXPECT_EQ(lev.Gravity, 4.0);
  EXPECT_EQ(lev.CeilingSkyZ, 15.0);
  EXPECT_EQ(lev.HorizonDistance, 200.0);
  EXPECT_EQ(lev.HorizonPixelsPerRev, 768.0);
  EXPECT_EQ(lev.HorizonSkyOffset[0], 1.5);
  EXPECT_EQ(lev.HorizonSkyOffset[1], 2.0);
  EXPECT_EQ(lev.CeilingSkyOffset[1], -3.25);
  EXPECT_EQ(lev.MipMapDistances[3], 4.0);
  EXPECT_EQ(lev.LODDistances[0], 0.3);
  EXPECT_EQ(lev.GouraudDistance, 5.0);

  // The file holds more lines of a JK level's form than of a MOTS level's: it is a JK level,
  // and the game mode follows.
  EXPECT_FALSE(lev.MotsFormat);
  EXPECT_EQ(IsMOTS, 0);

  ASSERT_EQ(lev.sectors.Count(), 2);
  const TJKSector* s0 = lev.sectors.GetItem(0);
  // Sector 0's COLORMAP 1 names entry 1 of the list, sky.cmp, which is stored upper-cased as the
  // names read are.
  EXPECT_EQ(s0->Ambient, 0.5);
  EXPECT_EQ(s0->ExtraLight, 0.25);
  EXPECT_EQ(s0->ColorMap, "SKY.CMP");
  EXPECT_EQ(s0->Tint.B, 0.3);
  // The sector's sound is kept by name, upper-cased, with the volume from the same line.
  EXPECT_EQ(s0->Sound, "DRIP.WAV");
  EXPECT_EQ(s0->Volume, 0.8);
  EXPECT_EQ(s0->vertices.Count(), 4);
  ASSERT_EQ(s0->surfaces.Count(), 2);

  const TJKSurface* f0 = s0->surfaces.GetItem(0);
  // Material column 1 picks entry 1 of the materials list, 00tgrey.mat, upper-cased.
  EXPECT_EQ(f0->Material, "00TGREY.MAT");
  // Flags 0x80000004 hold none of the bits 0x10, 0x20 and 0x40 that give surfaces 1 to 3 the
  // scales 2, 0.5 and 0.125, so this scale is 1.
  EXPECT_EQ(f0->UScale, 1.0f);
  const TTXVertex* t1 = f0->TXVertices->GetItem(1);
  // Corner 1 names texture vertex 1, whose u is 32.
  EXPECT_EQ(t1->u, 32.0f);
  // The line of four light values to a corner takes its intensities from every fourth; in a
  // JK level a corner's colour is its intensity.
  EXPECT_EQ(t1->Intensity, 0.1f);
  EXPECT_EQ(t1->R, 0.1f);
  EXPECT_EQ(t1->G, 0.1f);
  EXPECT_EQ(t1->B, 0.1f);
  // Bit 31 follows the texture, whatever the file held.
  EXPECT_EQ((f0->SurfFlags & kSurfTexMirrored) != 0, IsTextureMirrored(f0));
  // With bit 31 masked off, 0x80000004 & 0x7FFFFFFF leaves the 0x4 that the file held in the other
  // bits.
  EXPECT_EQ(f0->SurfFlags & 0x7FFFFFFF, 0x4);

  // One value per corner: the same value in all four channels.
  const TJKSurface* f1 = s0->surfaces.GetItem(1);
  EXPECT_EQ(f1->TXVertices->GetItem(2)->Intensity, 0.75f);
  EXPECT_EQ(f1->TXVertices->GetItem(2)->R, 0.75f);
  EXPECT_EQ(f1->TXVertices->GetItem(2)->B, 0.75f);
  // 0.50 is surface 1's extralight column.
  EXPECT_EQ(f1->ExtraLight, 0.5);
  EXPECT_EQ(f1->UScale, 2.0f);
  EXPECT_EQ(f1->VScale, 2.0f);

  const TJKSector* s1 = lev.sectors.GetItem(1);
  EXPECT_EQ(s1->Flags, 0x4000);
  EXPECT_EQ(s1->ColorMap, "DFLT.CMP"); // index outside the list reads entry 0
  // World vertices 0, 1, 4, 2 in the order of first use; the file's own list is not used.
  ASSERT_EQ(s1->vertices.Count(), 4);
  // Sector 1 uses world vertices 0, 1, 4 and 2 in that order. So its vertex 2 is world vertex 4
  // with z 1, and its vertex 3 is world vertex 2 with y 1.
  EXPECT_EQ(s1->vertices.GetItem(2)->z, 1.0);
  EXPECT_EQ(s1->vertices.GetItem(3)->y, 1.0);
  const TJKSurface* f2 = s1->surfaces.GetItem(0);
  const TJKSurface* f3 = s1->surfaces.GetItem(1);
  EXPECT_EQ(f2->Material, "");   // material index outside the list
  EXPECT_EQ(f2->UScale, 0.5f);   // 0x20
  EXPECT_EQ(f3->UScale, 0.125f); // 0x40
  // Surface 3's first corner "1,9" is world vertex 1, which is sector 1's vertex 1 in first-use
  // order.
  EXPECT_EQ(f3->Vertices->GetItem(0), s1->vertices.GetItem(1));
  EXPECT_EQ(f3->TXVertices->GetItem(0)->u, 0.0f); // texture vertex 9 reads entry 0
  EXPECT_EQ(f3->TXVertices->GetItem(1)->u, 32.0f);
  EXPECT_EQ(f3->TXVertices->GetItem(2)->Intensity, 0.0f); // a missing value reads 0

  // Adjoins: records 0 and 1 mirror each other.
  EXPECT_EQ(f1->Adjoin, f2);
  EXPECT_EQ(f2->Adjoin, f1);
  // Surface 1 names adjoin record 0 and surface 2 names record 1. The mirror column of each record
  // names the other, and each surface takes its own record's flags, 0x7 and 3.
  EXPECT_EQ(f1->AdjoinFlags, 7);
  EXPECT_EQ(f2->AdjoinFlags, 3);
  EXPECT_EQ(f0->Adjoin, nullptr);

  // Post-processing: numbers, normals and layers.
  EXPECT_EQ(s1->num, 1);
  // Surface numbers restart in each sector: f3 is world surface 3 but the second surface of sector
  // 1, so its num is 1.
  EXPECT_EQ(f3->num, 1);
  EXPECT_NEAR(std::abs(f0->normal.z), 1.0, 1e-9);
  // A level read from this JKL holds one layer after the post-processing.
  EXPECT_EQ(lev.Layers.Count(), 1);
}

TEST_F(JklReaderTest, AScriptPlacedSeveralTimesIsReadOnceAndAMissingOneReportedOnce) {
  // Two COG lines are added after the missing script's line. Door.Cog names the found script in
  // other letter case, and MISSING.cog names the missing one.
  std::vector<std::string> lines = kHead;
  for (const std::string& l : kTail) {
    lines.push_back(l);
    if (l.starts_with("1:\tmissing.cog"))
      lines.insert(lines.end(), {"2:\tDoor.Cog\t0\t1\t0\t1.5", "3:\tMISSING.cog\t2"});
  }
  Load(GameStyle(lines));
  // The missing script is named upper-cased in its message, and its two spellings give one
  // message, not one per placement.
  const auto& messages = RecordedMessages().lines;
  EXPECT_EQ(std::count_if(messages.begin(), messages.end(),
                          [](const std::string& m) { return m.find("MISSING.COG") != m.npos; }),
            1);
  ASSERT_EQ(Level->Cogs.Count(), 4);
  const TCOG* again = Level->Cogs.GetItem(2);
  // This door.cog line has four values and all four are kept; the first, 0, makes doorsec refer to
  // sector 0.
  ASSERT_EQ(again->vals.Count(), 4);
  EXPECT_EQ(again->vals.GetItem(0)->Name, "doorsec");
  EXPECT_EQ(again->vals.GetItem(0)->ObjSector(), Level->sectors.GetItem(0));
  EXPECT_EQ(again->vals.GetItem(3)->Double, 1.5);
  // The second placement of the missing script keeps its value as text.
  EXPECT_EQ(Level->Cogs.GetItem(3)->vals.GetItem(0)->AsString(), "2");
}

TEST_F(JklReaderTest, GameStyleLevelReadsThingsCogsAndLightsPastAMissingScript) {
  Load(WholeGameStyleLevel());
  const TJKLevel& lev = *Level;
  // The missing script is reported without a line number, so it is checked with Warned rather than
  // among ReaderWarnings.
  EXPECT_TRUE(Warned("Can't find file anywhere: MISSING.COG"));
  EXPECT_EQ(ReaderWarnings(), std::vector<std::string>{MixedFormsWarning(5)});

  ASSERT_EQ(lev.Cogs.Count(), 2);
  const TCOG* door = lev.Cogs.GetItem(0);
  EXPECT_EQ(door->FileName, "DOOR.COG");
  ASSERT_EQ(door->vals.Count(), 5);
  EXPECT_EQ(door->vals.GetItem(0)->Name, "doorsec");
  // doorsec "1" is sector 1, the value 3 is world surface 3 found through the level's surface
  // numbering, and 0 is thing 0.
  EXPECT_EQ(door->vals.GetItem(0)->ObjSector(), lev.sectors.GetItem(1));
  EXPECT_EQ(door->vals.GetItem(1)->ObjSurface(), lev.GetSurfaceN(3));
  EXPECT_EQ(door->vals.GetItem(2)->ObjThing(), lev.Things.GetItem(0));
  EXPECT_EQ(door->vals.GetItem(3)->Double, 2.5);
  EXPECT_EQ(door->vals.GetItem(4)->AsString(), "EXTRA"); // beyond the symbols: untyped
  // The missing script's values are kept as text and written back unchanged.
  const TCOG* missing = lev.Cogs.GetItem(1);
  ASSERT_EQ(missing->vals.Count(), 3);
  EXPECT_EQ(missing->vals.GetItem(0)->AsString(), "1");
  // Values of the missing script are kept upper-cased as read, so 0x10 becomes "0X10" and is not
  // turned into a number.
  EXPECT_EQ(missing->vals.GetItem(1)->AsString(), "0X10");
  EXPECT_EQ(missing->vals.GetItem(2)->AsString(), "HELLO");

  ASSERT_EQ(lev.Things.Count(), 3);
  const TThing* t0 = lev.Things.GetItem(0);
  // The template column, upper-cased; the name column beside it does not give the template.
  EXPECT_EQ(t0->Template, "WALKPLAYER");
  EXPECT_EQ(t0->YAW, 90.0);
  EXPECT_EQ(t0->Sec, lev.sectors.GetItem(0));
  ASSERT_EQ(t0->vals.Count(), 2);
  EXPECT_EQ(t0->vals.GetItem(0)->Name, "THINGFLAGS");
  EXPECT_EQ(t0->vals.GetItem(0)->AsString(), "0X400");
  EXPECT_EQ(t0->vals.GetItem(1)->Name, "TYPE");
  const TThing* t1 = lev.Things.GetItem(1);
  EXPECT_EQ(t1->Template, "_DECOR"); // the template column
  // Sector -1 is no sector.
  EXPECT_EQ(t1->Sec, nullptr);
  EXPECT_EQ(t1->vals.Count(), 0); // the MOTS " -1" column is no value
  const TThing* t2 = lev.Things.GetItem(2);
  EXPECT_EQ(t2->Z, 3.0);
  EXPECT_EQ(t2->ROL, 6.0);
  EXPECT_EQ(t2->Sec, nullptr); // sector 9 is outside the list
  EXPECT_EQ(t2->num, 2);

  ASSERT_EQ(lev.Lights.Count(), 1);
  // The light line reads type, X, Y, Z, intensity and range: 0, 1, 2, 3, 4.5 and 6.
  const TMoxLight* l = lev.Lights.GetItem(0);
  EXPECT_EQ(l->Z, 3.0);
  EXPECT_EQ(l->Intensity, 4.5);
  EXPECT_EQ(l->Range, 6.0);
  EXPECT_EQ(l->RGBIntensity, 4.5f);
  EXPECT_EQ(l->R, 1.0f);
}

// The template library as the user's template file fills it: "_lift" and "walkplayer".
void AddUserTemplates() {
  // The user's "_lift" has size 0.1, which the level's own "_lift" of size 9 replaces in the tests
  // that follow.
  TemplateLib->AddFromString("_lift none size=0.1");
  TemplateLib->AddFromString("walkplayer none");
}

// A level whose TEMPLATES section defines "4x4lift", which the user's library lacks, and
// "_lift", which it holds; thing 1 is a "4x4lift".
std::string LevelWithItsOwnTemplate() {
  // The thing numbered 5 is the file's second thing line, so it becomes thing 1, and its name
  // column "mylift" is not its template.
  std::vector<std::string> lines = kHead;
  const std::vector<std::string> tail = {
      "Section: Templates",
      "World templates 3",
      "#Name:           Based On:        Params:",
      "4x4lift          _lift            model3d=4x4lift.3do",
      "_lift            none             size=9",
      "end",
      "Section: Things",
      "World things 10",
      "0: walkplayer walkplayer 0 0 0 0 0 0 0",
      "5: 4x4lift mylift 1 1 1 0 0 0 0",
      "end",
  };
  lines.insert(lines.end(), tail.begin(), tail.end());
  return GameStyle(lines);
}

TEST_F(JklReaderTest, AThingsTemplateIsItsTemplateColumnAndTheLevelsOwnTemplatesAreKept) {
  AddUserTemplates();
  Load(LevelWithItsOwnTemplate());

  ASSERT_EQ(Level->Things.Count(), 2);
  EXPECT_EQ(Level->Things.GetItem(1)->Template, "4X4LIFT");
  // The template the library lacked is added for this level; the level's "_lift" takes the
  // place of the library's.
  const int lift = TemplateLib->IndexOfName("4x4lift");
  ASSERT_GE(lift, 0);
  EXPECT_TRUE(TemplateLib->GetItem(lift)->FromLevel);
  EXPECT_EQ(TemplateLib->GetItem(lift)->Parent, "_lift");
  // 4x4lift gives no size of its own. The 9 comes from its parent, the level's "_lift", and not
  // from the user's 0.1.
  EXPECT_EQ(TemplateLib->GetTPLField("4x4lift", "size")->AsString(), "9");
  EXPECT_TRUE(TemplateLib->GetItem(TemplateLib->IndexOfName("_lift"))->FromLevel);

  // Saving writes the level's templates back as they were read, parent first, and the thing
  // keeps its type.
  Level->SaveToJKL(proj.Path("out.jkl"));
  const std::string text = ReadWholeFile(proj.Path("out.jkl"));
  // Each template line must follow a CR LF and end in one, so only whole lines match; the column
  // spacing is the one the level read had.
  const size_t parent = text.find("\r\n_lift            none             size=9\r\n");
  const size_t own = text.find("\r\n4x4lift          _lift            model3d=4x4lift.3do\r\n");
  ASSERT_NE(own, std::string::npos) << text;
  EXPECT_LT(parent, own);
  // The thing is written with its list position 1 and its template in both the template and name
  // columns, so neither "mylift" nor the number 5 is kept.
  EXPECT_NE(text.find("1: 4x4lift 4x4lift "), std::string::npos);

  // The user's template file never takes the level's: it keeps its own "_lift".
  TemplateLib->SaveToFile(proj.Path("master.tpl"));
  const std::string tpl = ReadWholeFile(proj.Path("master.tpl"));
  EXPECT_EQ(tpl.find("4x4lift"), std::string::npos);
  EXPECT_NE(tpl.find("\r\n_lift             none               size=0.1\r\n"), std::string::npos)
      << tpl;
}

TEST_F(JklReaderTest, TheLevelsOwnTemplatesSurviveAProjectFile) {
  AddUserTemplates();
  Load(LevelWithItsOwnTemplate());
  // LevelTemplates names the two templates that the file defined, copied here to compare after the
  // project file is read back.
  const std::vector<std::string> own = Level->LevelTemplates;
  ASSERT_EQ(own.size(), 2u);
  const std::string mox = proj.Path("level.mox");
  // The project file is written while the library still holds the level's templates.
  Level->SaveToMox(mox);

  // The project is opened as the editor opens it: a fresh level and the library as the user's
  // template file holds it, without the level's own.
  ResetLevel();
  ResetTemplateLib();
  AddUserTemplates();
  ResetMessages();
  // Reading the project file puts the level's templates back into a library that held only the
  // user's.
  EXPECT_TRUE(Level->LoadFromMox(mox).Complete);
  EXPECT_EQ(Level->LevelTemplates, own);
  const int lift = TemplateLib->IndexOfName("4x4lift");
  ASSERT_GE(lift, 0);
  EXPECT_TRUE(TemplateLib->GetItem(lift)->FromLevel);
  // The level's definition of a template both hold stands in the library.
  EXPECT_EQ(TemplateLib->GetTPLField("_lift", "size")->AsString(), "9");
  EXPECT_TRUE(TemplateLib->GetItem(TemplateLib->IndexOfName("_lift"))->FromLevel);
  ASSERT_EQ(Level->Things.Count(), 2);
  EXPECT_EQ(Level->Things.GetItem(1)->Template, "4X4LIFT");

  // The JKL export writes the templates as the level defines them, parent first, and the thing
  // keeps its type.
  Level->SaveToJKL(proj.Path("out.jkl"));
  const std::string text = ReadWholeFile(proj.Path("out.jkl"));
  const size_t parent = text.find("\r\n_lift            none             size=9\r\n");
  const size_t ownLine = text.find("\r\n4x4lift          _lift            model3d=4x4lift.3do\r\n");
  ASSERT_NE(ownLine, std::string::npos) << text;
  EXPECT_LT(parent, ownLine);
  EXPECT_NE(text.find("\r\n1: 4x4lift 4x4lift "), std::string::npos);

  // A second project save keeps them as the first did.
  Level->SaveToMox(proj.Path("again.mox"));
  // The two project saves must be the same bytes, which shows the reread kept everything the first
  // save wrote.
  EXPECT_EQ(ReadWholeFile(proj.Path("again.mox")), ReadWholeFile(mox));
}

TEST_F(JklReaderTest, MissingScriptValuesAreWrittenBackUnchanged) {
  TemplateLib->AddFromString("walkplayer none");
  Load(WholeGameStyleLevel());
  Level->SaveToJKL(proj.Path("out.jkl"));
  const std::string text = ReadWholeFile(proj.Path("out.jkl"));
  // Both the missing script and the found one are written with their values as stored,
  // upper-cased, door.cog's untyped EXTRA included.
  EXPECT_NE(text.find("1: MISSING.COG 1 0X10 HELLO\r\n"), std::string::npos);
  EXPECT_NE(text.find("0: DOOR.COG 1 3 0 2.5 EXTRA\r\n"), std::string::npos);
}

// A COG value whose text its symbol's type would give back otherwise (an int "12.7", which the
// game reads as 12, a float "1.50", a sector "0001", a thing "1E0") keeps the text it was read
// as, by the JKL and through the project file, as the values of a missing script do; a value in
// its type's own text is read by its type and refers to its item.
TEST_F(JklReaderTest, ACogValueItsTypeWouldGiveBackOtherwiseIsWrittenAsItWasRead) {
  // The shipped master.tpl is loaded, as the editor has it before a level is read.
  ASSERT_TRUE(TemplateLib->LoadFromFile(testing::ShippedData("master.tpl").string()));
  // count.cog declares seven symbols for the seven values below: int, float, sector, thing, int,
  // flex and sector.
  proj.Add("cog/count.cog", "symbols\r\nint count=5\r\nfloat speed=1.0\r\nsector room\r\n"
                            "thing who\r\nint plain\r\nflex ratio\r\nsector door\r\nend\r\n"
                            "code\r\nend\r\n");
  // Four texts that their types would write otherwise come first, then three in their types' own
  // form.
  const std::string values = "12.7 1.50 0001 1E0 7 0.25 1";
  std::vector<std::string> lines = kHead;
  for (const std::string& l : kTail) {
    lines.push_back(l);
    if (l.starts_with("1:\tmissing.cog")) lines.push_back("2:\tcount.cog\t" + values);
  }
  Load(GameStyle(lines));
  ASSERT_EQ(Level->Cogs.Count(), 3);
  const TCOG* cog = Level->Cogs.GetItem(2);
  ASSERT_EQ(cog->vals.Count(), 7);
  // For each value, the text that both AsString and AsMoxString must give, and whether the value
  // is kept as read.
  const struct {
    const char* text; // written to the files
    bool asRead;
  } expected[] = {{"12.7", true}, {"1.50", true},  {"0001", true}, {"1E0", true},
                  {"7", false},   {"0.25", false}, {"1", false}};
  for (int k = 0; k < 7; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(cog->vals.GetItem(k)->AsString(), expected[k].text);
    EXPECT_EQ(cog->vals.GetItem(k)->AsMoxString(), expected[k].text);
    EXPECT_EQ(cog->vals.GetItem(k)->asRead, expected[k].asRead);
  }
  // "0001" is kept as text and refers to no sector.
  EXPECT_EQ(cog->vals.GetItem(2)->obj, nullptr);
  // "7" in its int's own form is read as the number 7.
  EXPECT_EQ(cog->vals.GetItem(4)->Int, 7);
  // "1" for the last symbol refers to sector 1.
  EXPECT_EQ(cog->vals.GetItem(6)->ObjSector(), Level->sectors.GetItem(1));
  // Kept-as-read values give no failure message when their symbols are resolved.
  for (const std::string& m : RecordedMessages().lines)
    EXPECT_EQ(m.find("resolution failed"), std::string::npos) << m;

  // The saved COG line must hold the seven values exactly as read, with the script name
  // upper-cased, between CR LFs.
  const std::string line = "\r\n2: COUNT.COG " + values + "\r\n";
  Level->SaveToJKL(proj.Path("out.jkl"));
  EXPECT_NE(ReadWholeFile(proj.Path("out.jkl")).find(line), std::string::npos);
  // Through the project file, and back to the JKL.
  Level->SaveToMox(proj.Path("out.mox"));
  // In the project file, the int's text 12.7 follows ":int=", and reading it back keeps asRead
  // set.
  EXPECT_NE(ReadWholeFile(proj.Path("out.mox")).find(":int=12.7 "), std::string::npos);
  ResetMessages();
  ASSERT_TRUE(Level->LoadFromMox(proj.Path("out.mox")).Complete);
  EXPECT_TRUE(Level->Cogs.GetItem(2)->vals.GetItem(0)->asRead);
  Level->SaveToJKL(proj.Path("again.jkl"));
  EXPECT_NE(ReadWholeFile(proj.Path("again.jkl")).find(line), std::string::npos);
  // A value set anew holds its type's value again.
  TCOGValue* count = Level->Cogs.GetItem(2)->vals.GetItem(0);
  // Setting a value through MoxVal succeeds and clears asRead, so the value is written from its
  // type again, as "13".
  EXPECT_TRUE(count->MoxVal("13"));
  EXPECT_FALSE(count->asRead);
  EXPECT_EQ(count->AsString(), "13");
}

TEST_F(JklReaderTest, FileCutOffInsideASectorEndsTheReadingWithAnError) {
  std::vector<std::string> lines = kHead;
  // Cut after the flags of sector 1.
  while (lines.back() != "FLAGS\t0x4000")
    lines.pop_back();
  // The text ends with sector 1's FLAGS line, so its VERTICES and SURFACES lines and every later
  // section are gone.
  Load(GameStyle(lines));
  const std::vector<std::string> w = ReaderWarnings();
  // The game is chosen from the lines read: three surface lines of one light value to a corner.
  ASSERT_EQ(w.size(), 2u);
  // Only the three one-value surface lines count toward the JK form, since no thing line was
  // reached.
  EXPECT_EQ(w[0], MixedFormsWarning(3));
  EXPECT_NE(w[1].find("sector 1 ends before its SURFACES line"), std::string::npos) << w[1];
  // What was read stays, and the post-processing ran on it.
  ASSERT_EQ(Level->sectors.Count(), 2);
  EXPECT_EQ(Level->sectors.GetItem(0)->surfaces.Count(), 2);
  // Sector 1 stops before its SURFACES line, so it holds no surfaces.
  EXPECT_EQ(Level->sectors.GetItem(1)->surfaces.Count(), 0);
  EXPECT_EQ(Level->sectors.GetItem(1)->num, 1);
  EXPECT_NE(Level->sectors.GetItem(0)->surfaces.GetItem(0)->normal.z, 0.0);
  EXPECT_EQ(Level->Layers.Count(), 1);
  EXPECT_EQ(IsMOTS, 0);
  // The progress display is hidden once, even though the read stopped early.
  EXPECT_EQ(Progress.Recorded().hides, 1);
}

// ---- Small files ----

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  // The search resumes past the inserted text. A replacement that contains what it replaces, such
  // as " " to " \t ", is therefore not replaced again, and the loop ends.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// A minimal JK level: one triangle sector, with the given adjoin records and surface lines.
std::string SmallLevel(const std::string& adjoins, const std::string& surfaces, int nsurf,
                       const std::string& sectors) {
  // The lines keep fixed places that the expected warnings count on. The colormap entry is the 3rd
  // line, world vertices 0 to 3 are the 5th to 8th, the texture vertex is the 10th and the adjoins
  // count is the 11th. With no adjoin records, the surfaces count is the 12th line and the first
  // surface the 13th.
  return "SECTION: GEORESOURCE\n"
         "World Colormaps 1\n0: dflt.cmp\n"
         "World vertices 4\n0: 0 0 0\n1: 1 0 0\n2: 1 1 0\n3: 0 0 1\n"
         "World texture vertices 1\n0: 0 0\n" +
         adjoins + "World surfaces " + std::to_string(nsurf) + "\n" + surfaces +
         "SECTION: SECTORS\n" + sectors;
}

TEST_F(JklReaderTest, MirrorOutsideTheRecordsLeavesTheSurfaceWithoutAdjoin) {
  // Record 0 is one-sided (the writer's -1); record 1 names a mirror beyond the list.
  Load(SmallLevel("World adjoins 2\n0: 0x7 -1 0\n1: 0x5 99 0\n",
                  "0: 0 0x4 0x4 4 3 1 0 0 3 0,0 1,0 2,0 1 1 1\n"
                  "1: 0 0x4 0x4 4 3 1 1 0 3 0,0 2,0 3,0 1 1 1\n",
                  2,
                  "World sectors 1\nSECTOR 0\nSURFACES 0 2\n"
                  "Section: Lights\nEditor lights 1\n0: 0 1 2 3 4 5\nend\n"));
  // Record 0 has mirror -1 and record 1 has mirror 99, beyond the two records; surface 0 names
  // record 0 and surface 1 names record 1.
  EXPECT_TRUE(ReaderWarnings().empty());
  ASSERT_EQ(Level->sectors.Count(), 1);
  const TJKSector* s = Level->sectors.GetItem(0);
  EXPECT_EQ(s->surfaces.GetItem(0)->Adjoin, nullptr);
  // Without a partner, the record's flags are still kept on the surface.
  EXPECT_EQ(s->surfaces.GetItem(0)->AdjoinFlags, 7);
  EXPECT_EQ(s->surfaces.GetItem(1)->Adjoin, nullptr);
  EXPECT_EQ(s->surfaces.GetItem(1)->AdjoinFlags, 5);
  // The reading and the post-processing went on.
  EXPECT_EQ(Level->Lights.Count(), 1);
  // Surface 1's corners (0,0,0), (1,1,0) and (0,0,1) lie in the plane x = y, whose normal has a y
  // part, so a nonzero y shows the normal was computed.
  EXPECT_NE(s->surfaces.GetItem(1)->normal.y, 0.0);
  EXPECT_EQ(IsMOTS, 0);
}

TEST_F(JklReaderTest, AMaterialWordThatIsNotANumberNamesNoMaterial) {
  Load("SECTION: MATERIALS\nWorld materials 2\n0: rock.mat 1 1\n1: sand.mat 1 1\nend\n" +
       SmallLevel("World adjoins 0\n",
                  "0: rock 0x4 0x4 4 3 1 -1 0 3 0,0 1,0 2,0\n"
                  "1: 1 0x4 0x4 4 3 1 -1 0 3 0,0 2,0 3,0\n",
                  2, "World sectors 1\nSECTOR 0\nSURFACES 0 2\n"));
  const TJKSector* s = Level->sectors.GetItem(0);
  // "rock" is neither read as a number nor matched against rock.mat, so the surface gets no
  // material, while "1" picks sand.mat.
  EXPECT_EQ(s->surfaces.GetItem(0)->Material, "");
  EXPECT_EQ(s->surfaces.GetItem(1)->Material, "SAND.MAT");
}

TEST_F(JklReaderTest, ModesTheGameDoesNotDrawAreKeptWithAWarningNamingTheLine) {
  // World surface 1 has geometry mode 99, lighting mode -7 and texturing mode 4.
  const TReadResult result = Load(SmallLevel("World adjoins 0\n",
                                             "0: 0 0x4 0x4 5 5 3 -1 0 3 0,0 1,0 2,0\n"
                                             "1: 0 0x4 0x4 99 -7 4 -1 0 3 0,0 2,0 3,0\n",
                                             2, "World sectors 1\nSECTOR 0\nSURFACES 0 2\n"));
  EXPECT_EQ(ReaderWarnings(),
            (std::vector<std::string>{
                "Line 14: world surface 1: the geometry mode must be 0 to 5, not 99; the value "
                "read is kept",
                "Line 14: world surface 1: the lighting mode must be 0 to 5, not -7; the value "
                "read is kept",
                "Line 14: world surface 1: the texturing mode must be 0 to 3, not 4; the value "
                "read is kept"}));
  // Nothing of the file was lost.
  EXPECT_TRUE(result.Complete);
  const TJKSurface* f = Level->sectors.GetItem(0)->surfaces.GetItem(1);
  // The modes outside their ranges are stored as read.
  EXPECT_EQ(f->Geo, 99);
  EXPECT_EQ(f->Light, -7);
  EXPECT_EQ(f->Tex, 4);
  const TJKSurface* g = Level->sectors.GetItem(0)->surfaces.GetItem(0);
  // Geo 5, light 5 and tex 3 of surface 0 combine to 553; modes within their ranges give no
  // warning.
  EXPECT_EQ(g->Geo * 100 + g->Light * 10 + g->Tex, 553);
}

TEST_F(JklReaderTest, AdjoinThatIsNotReturnedIsKeptWithAWarning) {
  // Surface 0 names surface 1, but surface 1 names surface 2: 1 and 2 are joined, and 0's
  // one-sided link stays for the consistency check to show.
  Load(SmallLevel("World adjoins 3\n0: 0x7 1 0\n1: 0x7 2 0\n2: 0x7 1 0\n",
                  "0: 0 0x4 0x4 4 3 1 0 0 3 0,0 1,0 2,0\n"
                  "1: 0 0x4 0x4 4 3 1 1 0 3 0,0 2,0 3,0\n"
                  "2: 0 0x4 0x4 4 3 1 2 0 3 0,0 1,0 3,0\n",
                  3, "World sectors 1\nSECTOR 0\nSURFACES 0 3\n"));
  // Adjoin records 0, 1 and 2 name mirrors 1, 2 and 1, and surfaces 0, 1 and 2 use records 0, 1
  // and 2. So surfaces 1 and 2 name each other, while surface 0 names 1 alone.
  TJKSector* s = Level->sectors.GetItem(0);
  EXPECT_EQ(s->surfaces.GetItem(0)->Adjoin, s->surfaces.GetItem(1));
  EXPECT_EQ(s->surfaces.GetItem(1)->Adjoin, s->surfaces.GetItem(2));
  EXPECT_EQ(s->surfaces.GetItem(2)->Adjoin, s->surfaces.GetItem(1));
  EXPECT_TRUE(Warned("Sector 0, surface 0 has a one-sided adjoin to sector 0, surface 1"));
  // Freeing the target unlinks the one-sided link too.
  s->surfaces.Delete(1);
  // After index 1 is deleted, the former surface 2 sits at index 1. It and surface 0 both pointed
  // at the deleted surface, so both links are cleared.
  EXPECT_EQ(s->surfaces.GetItem(0)->Adjoin, nullptr);
  EXPECT_EQ(s->surfaces.GetItem(1)->Adjoin, nullptr);
  ResetLevel(); // freeing the level must not touch a freed surface
}

// message is part of the one Warning expected, and sectors is how many sectors the level holds
// after the stop.
struct TBadFileCase {
  const char* name;
  std::string text;
  const char* message; // part of the reader's Warning
  int sectors;         // sectors read before the error
};

class JklReaderBadFile : public JklReaderTest,
                         public ::testing::WithParamInterface<TBadFileCase> {};

TEST_P(JklReaderBadFile, EndsTheReadingWithAWarningAndKeepsWhatWasRead) {
  const TReadResult result = Load(GetParam().text);
  const std::vector<std::string> w = ReaderWarnings();
  // Exactly one reader Warning is expected, because the reading stops at the first error and no
  // later line adds another.
  ASSERT_EQ(w.size(), 1u);
  EXPECT_NE(w[0].find(GetParam().message), std::string::npos) << w[0];
  EXPECT_FALSE(result.Complete);
  // FirstProblem is the Warning text without "Warning: ", the same text ReaderWarnings gives.
  EXPECT_EQ(result.FirstProblem, w[0]);
  EXPECT_EQ(Level->sectors.Count(), GetParam().sectors);
  // Many cases end with a things section, so a thing would be read if the reading went on past the
  // error.
  EXPECT_EQ(Level->Things.Count(), 0); // nothing after the error
  EXPECT_EQ(Progress.Recorded().hides, 1);
}

// A surface line with every column and one light value for each of its 3 corners.
const char* kOkSurface = "0: 0 0x4 0x4 4 3 1 -1 0 3 0,0 1,0 2,0 1 1 1\n";
// One thing section, appended after the point of the error so that a case shows whether anything
// after the error is read.
const char* kThings = "Section: Things\nWorld things 1\n0: a a 0 0 0 0 0 0 0\nend\n";

// The expected messages and sector counts follow SmallLevel's fixed lines. In
// SurfaceRangeAtTheLargestNumber, 2147483647 plus a count of 2 ends at 2147483648 in the message,
// past the largest int. In ExactListEndsEarly, the count of 2000000000 is cut off by the list
// ending after one entry.
INSTANTIATE_TEST_SUITE_P(
    Cases, JklReaderBadFile,
    ::testing::Values(
        TBadFileCase{"VertexNumberGap",
                     "SECTION: GEORESOURCE\nWorld Colormaps 0\nWorld vertices 3\n0: 0 0 0\n"
                     "2: 1 0 0\n3: 1 1 0\n" +
                         std::string(kThings),
                     "world vertex 1 is numbered \"2:\"", 0},
        TBadFileCase{"CornerCountNotANumber",
                     SmallLevel("World adjoins 0\n", "0: 0 0x4 0x4 4 3 1 -1 0 x 0,0\n", 1, kThings),
                     "corner count \"X\"", 0},
        TBadFileCase{"LightValueNotANumber",
                     SmallLevel("World adjoins 0\n",
                                "0: 0 0x4 0x4 4 3 1 -1 0 3 0,0 1,0 2,0 1 z 1\n", 1, kThings),
                     "light value \"Z\"", 0},
        TBadFileCase{
            "TooFewCorners",
            SmallLevel("World adjoins 0\n", "0: 0 0x4 0x4 4 3 1 -1 0 5 0,0 1,0\n", 1, kThings),
            "fewer than its 5 corners", 0},
        TBadFileCase{"TooFewColumns",
                     SmallLevel("World adjoins 0\n", "0: 0 0x4 0x4 4 3 1 -1 0\n", 1, kThings),
                     "surface 0 has too few columns", 0},
        TBadFileCase{
            "TooFewCornersBeforeABadAdjoin",
            SmallLevel("World adjoins 0\n", "0: 0 0x4 0x4 4 3 1 4 0 5 0,0 1,0\n", 1, kThings),
            "fewer than its 5 corners", 0},
        TBadFileCase{"AdjoinRecordBeyondTheList",
                     SmallLevel("World adjoins 1\n0: 7 0 0\n",
                                "0: 0 0x4 0x4 4 3 1 4 0 3 0,0 1,0 2,0\n", 1, kThings),
                     "names adjoin 4", 0},
        TBadFileCase{"SurfaceRangeBeyondTheList",
                     SmallLevel("World adjoins 0\n", kOkSurface, 1,
                                "World sectors 2\nSECTOR 0\nSURFACES 0 1\nSECTOR 1\n"
                                "SURFACES 1 1\n" +
                                    std::string(kThings)),
                     "sector 1 names surfaces 1 to 1", 2},
        TBadFileCase{
            "SurfaceRangeAtTheLargestNumber",
            SmallLevel("World adjoins 0\n", kOkSurface, 1,
                       "World sectors 1\nSECTOR 0\nSURFACES 2147483647 2\n" + std::string(kThings)),
            "sector 0 names surfaces 2147483647 to 2147483648, beyond the 1 surfaces", 1},
        TBadFileCase{"ExactListEndsEarly",
                     "SECTION: GEORESOURCE\nWorld Colormaps 0\nWorld vertices 2000000000\n"
                     "0: 0 0 0\nend\n" +
                         std::string(kThings),
                     "the vertices list ends after 1 of its 2000000000 entries", 0},
        TBadFileCase{"SectorsEndEarly",
                     SmallLevel("World adjoins 0\n", kOkSurface, 1,
                                "World sectors 3\nSECTOR 0\nSURFACES 0 1\n" + std::string(kThings)),
                     "the sectors list ends after 1 of its 3 entries", 1},
        // A list longer than its count is reported at the line past it, never at a sector.
        TBadFileCase{"ColormapsPastTheirCount",
                     ReplaceAll(SmallLevel("World adjoins 0\n", kOkSurface, 1,
                                           "World sectors 1\nSECTOR 0\nSURFACES 0 1\n"),
                                "0: dflt.cmp\n", "0: dflt.cmp\n1: more.cmp\n"),
                     "Line 4: \"1: MORE.CMP\" stands where the count line of the vertices list "
                     "belongs: the colormaps list before it may hold more entries than its count",
                     0},
        TBadFileCase{"VerticesPastTheirCount",
                     ReplaceAll(SmallLevel("World adjoins 0\n", kOkSurface, 1,
                                           "World sectors 1\nSECTOR 0\nSURFACES 0 1\n"),
                                "World vertices 4", "World vertices 3"),
                     "Line 8: \"3: 0 0 1\" stands where the count line of the texture vertices "
                     "list belongs: the vertices list before it",
                     0},
        TBadFileCase{"AdjoinsPastTheirCount",
                     SmallLevel("World adjoins 1\n0: 0x7 -1 0\n1: 0x7 -1 0\n", kOkSurface, 1,
                                "World sectors 1\nSECTOR 0\nSURFACES 0 1\n"),
                     "Line 13: \"1: 0X7 -1 0\" stands where the count line of the surfaces list "
                     "belongs: the adjoins list before it",
                     0},
        TBadFileCase{"SurfacesPastTheirCount",
                     SmallLevel("World adjoins 0\n", std::string(kOkSurface) + kOkSurface, 1,
                                "World sectors 1\nSECTOR 0\nSURFACES 0 1\n"),
                     "Line 14: \"0: 0 0X4 0X4 4 3 1 -1 0 3 0,0 1,0 2,0 1 ...\" stands where the "
                     "first normal belongs: the surfaces list may hold more entries than its "
                     "count of 1",
                     0},
        TBadFileCase{"SectorsPastTheirCount",
                     SmallLevel("World adjoins 0\n", kOkSurface, 1,
                                "World sectors 1\nSECTOR 0\nSURFACES 0 1\nSECTOR 1\n"
                                "SURFACES 0 1\n" +
                                    std::string(kThings)),
                     "Line 18: the sectors list holds more sectors than its count of 1", 1},
        TBadFileCase{"SurfacesLineWithoutItsCount",
                     SmallLevel("World adjoins 0\n", kOkSurface, 1,
                                "World sectors 1\nSECTOR 0\nSURFACES 0\n" + std::string(kThings)),
                     "Line 17: sector 0: \"SURFACES 0\" does not give its first surface and its "
                     "surface count",
                     1},
        TBadFileCase{"SectorsWithoutTheirCount",
                     SmallLevel("World adjoins 0\n", kOkSurface, 1,
                                "SECTOR 0\nSURFACES 0 1\n" + std::string(kThings)),
                     "Line 15: \"SECTOR 0\" stands where the count line of the sectors list "
                     "belongs",
                     0},
        // A world list's entry holds numbers, each of its kind, and all of them.
        TBadFileCase{"VertexValueNotANumber",
                     ReplaceAll(SmallLevel("World adjoins 0\n", kOkSurface, 1,
                                           "World sectors 1\nSECTOR 0\nSURFACES 0 1\n"),
                                "2: 1 1 0", "2: 1 @ 0"),
                     "Line 7: world vertex 2 \"2: 1 @ 0\" holds a value that is not a number", 0},
        TBadFileCase{"TextureVertexShortOfAValue",
                     ReplaceAll(SmallLevel("World adjoins 0\n", kOkSurface, 1,
                                           "World sectors 1\nSECTOR 0\nSURFACES 0 1\n"),
                                "0: 0 0\nWorld adjoins", "0: 0\nWorld adjoins"),
                     "Line 10: world texture vertex 0 \"0: 0\" has 1 of its 2 values", 0},
        TBadFileCase{"AdjoinMirrorNotANumber",
                     SmallLevel("World adjoins 1\n0: 0x7 none 0\n", kOkSurface, 1,
                                "World sectors 1\nSECTOR 0\nSURFACES 0 1\n"),
                     "Line 12: world adjoin 0 \"0: 0X7 NONE 0\" holds a value that is not a number",
                     0},
        TBadFileCase{"ThingsWithoutTheirCount",
                     SmallLevel("World adjoins 0\n", kOkSurface, 1,
                                "World sectors 1\nSECTOR 0\nSURFACES 0 1\nSection: Things\n"
                                "World things x\n0: a a 0 0 0 0 0 0 0\nend\n"),
                     "Line 19: \"WORLD THINGS X\" stands where the count line of the things list "
                     "belongs",
                     1}),
    [](const auto& info) { return std::string(info.param.name); });

// The things and COGs lists end with their END: entries past the count are read all the same,
// with a Warning at the first of them.
TEST_F(JklReaderTest, ThingsAndCogsPastTheirCountAreReadToTheirEnd) {
  // A things count of 1 with three entries and a COGs count of 0 with two: both lists are read up
  // to their end lines.
  const TReadResult result =
      Load(SmallLevel("World adjoins 0\n", kOkSurface, 1,
                      "World sectors 1\nSECTOR 0\nSURFACES 0 1\n"
                      "Section: Things\nWorld things 1\n0: a a 0 0 0 0 0 0 0\n"
                      "1: b b 1 0 0 0 0 0 0\n2: c c 2 0 0 0 0 0 -1\nend\n"
                      "Section: cogs\nWorld cogs 0\n0: door.cog 0\n1: door.cog 1\nend\n"));
  EXPECT_TRUE(result.Complete) << result.FirstProblem;
  // The 21st line is thing 1, the first past the count, and the 26th is cog 0, since the COGs
  // count is 0.
  EXPECT_EQ(ReaderWarnings(),
            (std::vector<std::string>{
                "Line 21: the things list goes on past its count of 1: it is read to its END",
                "Line 26: the COGs list goes on past its count of 0: it is read to its END"}));
  ASSERT_EQ(Level->Things.Count(), 3);
  // Thing 2 ends in a "-1" column and is read all the same, with its X from the first number.
  EXPECT_EQ(Level->Things.GetItem(2)->Template, "C");
  EXPECT_EQ(Level->Things.GetItem(2)->X, 2.0);
  EXPECT_EQ(Level->Cogs.Count(), 2);
}

TEST_F(JklReaderTest, FileThatCannotBeOpenedRaisesAndLeavesTheLevel) {
  // The global level is filled first so the test can see that it is left as it was.
  testing::GenerateLevel(*Level);
  const int sectors = Level->sectors.Count();
  ResetMessages();
  // A missing file throws, and the level keeps its sector count and the gravity it had.
  EXPECT_THROW(Level->LoadFromJKL(proj.Path("nothing-here.jkl")), EInOutError);
  EXPECT_EQ(Level->sectors.Count(), sectors);
  EXPECT_EQ(Level->Gravity, 3.5);
}

// Bytes that hold no level: random ones, a project file, a text without sections.
std::vector<std::string> FilesWithoutALevel(const char* section) {
  std::string noise(3000, '\0');
  // A fixed seed and the multiply-add step give the same 3000 bytes on each run; the top byte of
  // each state becomes one byte.
  uint32_t x = 12345;
  for (char& c : noise) {
    x = x * 1103515245u + 12345u;
    c = static_cast<char>(x >> 24);
  }
  // Four texts without a JKL section: the noise, an empty file, a project file's header whose
  // section word is the argument, and plain text.
  return {noise, "", std::string("MOX 0.85\r\n") + section + " HEADER\r\nEND\r\n",
          "just some\ntext\n"};
}

TEST_F(JklReaderTest, AFileInWhichNoSectionIsFoundIsRefusedAndLeavesTheLevel) {
  testing::GenerateLevel(*Level);
  const int sectors = Level->sectors.Count();
  for (const std::string& text : FilesWithoutALevel("SEC:")) {
    proj.Add("garbage.jkl", text);
    // Each text is refused with the same error, and the generated level stays.
    EXPECT_EQ(moxtest::ErrorOf([&] { Level->LoadFromJKL(proj.Path("garbage.jkl")); }),
              "no section of a JKL file was found in it: it holds no level");
    EXPECT_EQ(Level->sectors.Count(), sectors);
    EXPECT_EQ(Level->Gravity, 3.5);
  }
  // A section alone is a level, an empty one.
  EXPECT_TRUE(Load("SECTION: JK\nSECTION: HEADER\nend\n").Complete);
  // A file of section lines alone reads complete and gives a level with no sectors.
  EXPECT_EQ(Level->sectors.Count(), 0);
}

TEST_F(JklReaderTest, SurfacesTheGameCannotTakeAreDroppedAndTheReadingGoesOn) {
  // Surface 1 names world vertex 99999 and surface 2 has two corners; surfaces 0 and 3 are
  // adjoined to each other across them.
  const TReadResult result =
      Load(SmallLevel("World adjoins 3\n0: 0x7 2 0\n1: 0x7 0 0\n2: 0x7 0 0\n",
                      "0: 0 0x4 0x4 4 3 1 0 0 3 0,0 1,0 2,0\n"
                      "1: 0 0x4 0x4 4 3 1 1 0 3 0,0 99999,0 2,0\n"
                      "2: 0 0x4 0x4 4 3 1 -1 0 2 0,0 1,0\n"
                      "3: 0 0x4 0x4 4 3 1 2 0 3 0,0 2,0 3,0\n",
                      4, "World sectors 1\nSECTOR 0\nSURFACES 0 4\n" + std::string(kThings)));
  const std::string vertex = "Sector 0 surface 1 (world surface 1) names world vertex 99999, "
                             "beyond the 4 world vertices: the surface was dropped";
  EXPECT_TRUE(Warned(vertex));
  EXPECT_TRUE(Warned("Sector 0 surface 2 (world surface 2) has only 2 corners: the surface was "
                     "dropped"));
  EXPECT_FALSE(result.Complete);
  // Of the two dropped surfaces, the one naming vertex 99999 comes first in the file, so its
  // message is the first problem.
  EXPECT_EQ(result.FirstProblem, vertex);
  ASSERT_EQ(Level->sectors.Count(), 1);
  const TJKSector* s = Level->sectors.GetItem(0);
  // Surfaces 0 and 3 stay, as the sector's surfaces 0 and 1.
  ASSERT_EQ(s->surfaces.Count(), 2);
  // World surfaces 0 and 3 stay joined: surfaces are found by their number in the file.
  EXPECT_EQ(s->surfaces.GetItem(0)->Adjoin, s->surfaces.GetItem(1));
  EXPECT_EQ(s->surfaces.GetItem(1)->Adjoin, s->surfaces.GetItem(0));
  // The kept second surface is world surface 3 with its three corners. With surface 0, it uses
  // world vertices 0, 1, 2 and 3, the four counted next.
  EXPECT_EQ(s->surfaces.GetItem(1)->VertexCount(), 3);
  EXPECT_EQ(s->vertices.Count(), 4); // only the vertices the kept surfaces use
  // The thing after the sectors is read, since a dropped surface does not stop the reading.
  EXPECT_EQ(Level->Things.Count(), 1);
}

TEST_F(JklReaderTest, AFileCutShortAnywhereIsReadOnlyInPart) {
  testing::GenerateLevel(*Level);
  Level->SaveToJKL(proj.Path("whole.jkl"));
  const std::string whole = ReadWholeFile(proj.Path("whole.jkl"));
  EXPECT_TRUE(Load(whole).Complete);
  // Cuts at 5%, 10% and so on up to 95% of the bytes; each must leave the read incomplete with a
  // stated first problem.
  for (int percent = 5; percent < 100; percent += 5) {
    SCOPED_TRACE(percent);
    const TReadResult result = Load(whole.substr(0, whole.size() * percent / 100));
    EXPECT_FALSE(result.Complete);
    EXPECT_FALSE(result.FirstProblem.empty());
  }
  // Cut inside the things, the last lines of the file.
  const TReadResult things = Load(whole.substr(0, whole.find("Section: Lights") - 40));
  // Stepping 40 bytes back from the lights section's header lands in the last lines of the things
  // section.
  EXPECT_FALSE(things.Complete);
  EXPECT_NE(things.FirstProblem.find("the file ends inside the THINGS section"), std::string::npos)
      << things.FirstProblem;
  // Counts larger than what follows.
  std::string counted = whole;
  // 15 is the length of "World sectors 6", so the count becomes 100000000 over the 6 sectors that
  // the file holds.
  counted.replace(counted.find("World sectors 6"), 15, "World sectors 100000000");
  const TReadResult sectors = Load(counted);
  EXPECT_FALSE(sectors.Complete);
  EXPECT_NE(sectors.FirstProblem.find("the sectors list ends after 6 of its 100000000 entries"),
            std::string::npos)
      << sectors.FirstProblem;
  // The six sectors read before the list ended stay in the level.
  EXPECT_EQ(Level->sectors.Count(), 6);
}

TEST_F(JklReaderTest, WordsSeparatedByTabsAndLinesEndedByCarriageReturnsReadTheSame) {
  testing::GenerateLevel(*Level, {3, 2, true, true, 1});
  Level->SaveToJKL(proj.Path("whole.jkl"));
  const std::string whole = ReadWholeFile(proj.Path("whole.jkl"));
  ASSERT_TRUE(Load(whole).Complete);
  // The level read from the unchanged text is the reference that each variant must match.
  std::unique_ptr<TJKLevel> expected = std::move(Level);
  CreateLevel();
  struct Case {
    const char* name;
    std::string text;
  };
  // Each variant changes only separators or line ends, never a value.
  const Case cases[] = {
      {"a tab before each count",
       ReplaceAll(ReplaceAll(whole, "vertices ", "vertices\t"), "sectors ", "sectors\t")},
      {"tabs for blanks", ReplaceAll(whole, " ", "\t")},
      {"blanks and tabs for blanks", ReplaceAll(whole, " ", " \t ")},
      {"carriage returns alone", ReplaceAll(whole, "\r\n", "\r")},
      {"line feeds alone", ReplaceAll(whole, "\r\n", "\n")},
      {"each line end of its own", ReplaceAll(ReplaceAll(whole, "0\r\n", "0\r"), "1\r\n", "1\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A variant equal to the original text would prove nothing, so the test stops there.
    ASSERT_NE(c.text, whole);
    const TReadResult result = Load(c.text);
    EXPECT_TRUE(result.Complete) << result.FirstProblem;
    EXPECT_TRUE(ReaderWarnings().empty()) << ReaderWarnings().front();
    ExpectSameLevel(*expected, *Level);
  }
}

TEST_F(JklReaderTest, MaterialCountIsRoomAndZeroIgnoresTheList) {
  // One surface naming material 2, with no texture vertices and no adjoins.
  const std::string geo = "SECTION: GEORESOURCE\nWorld Colormaps 0\nWorld vertices 3\n0: 0 0 0\n"
                          "1: 1 0 0\n2: 1 1 0\nWorld texture vertices 0\nWorld adjoins 0\n"
                          "World surfaces 1\n0: 2 0x4 0x4 4 3 1 -1 0 3 0,0 1,0 2,0\n"
                          "SECTION: SECTORS\nWorld sectors 1\nSECTOR 0\nSURFACES 0 1\n";
  // A count of 1 over three entries: all three are read, so material 2 is c.mat.
  Load("SECTION: MATERIALS\nWorld materials 1\n0: a.mat 1 1\n1: b.mat 1 1\n2: c.mat 1 1\nend\n" +
       geo);
  EXPECT_EQ(Level->sectors.GetItem(0)->surfaces.GetItem(0)->Material, "C.MAT");
  // With a count of 0, no entry is taken, and the surface's material 2 names nothing.
  Load("SECTION: MATERIALS\nWorld materials 0\n0: a.mat 1 1\n1: b.mat 1 1\n2: c.mat 1 1\nend\n" +
       geo);
  EXPECT_EQ(Level->sectors.GetItem(0)->surfaces.GetItem(0)->Material, "");
  // Neither count gives a reader Warning.
  EXPECT_TRUE(ReaderWarnings().empty());
}

TEST_F(JklReaderTest, SectionNamesAndLinesAreReadWithoutRegardToCase) {
  // The text has junk before any section and between sections, and an unknown section whose World
  // Gravity 9 is not applied. The lights list holds a tab-only line and a comment-only line, which
  // are passed over, and the text ends on a section line with no line end.
  Load("junk before any section\n"
       "section: header   # comment\n"
       "world gravity 2.5\n"
       "SeCtIoN: unknown\n"
       "World Gravity 9\n"
       "end\n"
       "between sections\n"
       "Section: Lights\n"
       "editor LIGHTS 2\n"
       "0: 0 1 2 3 4 5\n"
       "\t\r\n"
       "   # only a comment\n"
       "1: 0 6 7 8 9 10\n"
       "SECTION: THINGS");
  // 2.5 from the lower-case header line stays, since the unknown section's 9 is ignored.
  EXPECT_EQ(Level->Gravity, 2.5);
  ASSERT_EQ(Level->Lights.Count(), 2);
  EXPECT_EQ(Level->Lights.GetItem(1)->Range, 10.0);
  EXPECT_TRUE(ReaderWarnings().empty());
}

TEST_F(JklReaderTest, ProgressIsResetCaptionedSteppedAndHidden) {
  testing::GenerateLevel(*Level, {4, 4, false, true, 2});
  Level->SaveToJKL(proj.Path("p.jkl"));
  Progress.ResetRecord();
  // The record was cleared after the save, so only the read's progress is counted.
  Level->LoadFromJKL(proj.Path("p.jkl"));
  const auto& r = Progress.Recorded();
  // There is one reset to a total of 100, one caption per stage in the order the parts are read,
  // between 91 and 100 steps, and one hide.
  EXPECT_EQ(r.resets, std::vector<int>{100});
  EXPECT_EQ(r.msgs,
            (std::vector<std::string>{"Loading Vertices", "Loading Texture Vertices",
                                      "Loading Adjoins", "Loading Surfaces", "Loading Normals",
                                      "Loading Sectors", "Loading Cogs", "Loading Things"}));
  EXPECT_GT(r.steps, 90);
  EXPECT_LE(r.steps, 100);
  EXPECT_EQ(r.hides, 1);
}

TEST_F(JklReaderTest, PostLoadHookDoesNothing) {
  testing::GenerateLevel(*Level);
  const int sectors = Level->sectors.Count();
  // The hook is called on a level already built, and the sector count shows it changed nothing
  // there.
  Level->JKLPostLoad();
  EXPECT_EQ(Level->sectors.Count(), sectors);
}

} // namespace
} // namespace mox

namespace mox {
namespace {

// ---- The game of a file ----

// The words of a line.
std::vector<std::string> WordsOf(const std::string& line) {
  // Extraction with >> splits on any whitespace, so tabs and runs of blanks separate words alike.
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;)
    words.push_back(w);
  return words;
}

// The positions in `text` of the lines of its world surfaces list.
std::vector<size_t> SurfaceLineStarts(const std::string& text) {
  std::vector<size_t> starts;
  // The 17 characters of CR LF and "World surfaces " are skipped to read the count after them.
  size_t at = text.find("\r\nWorld surfaces ");
  const int n = std::stoi(text.substr(at + 17));
  // The first surface line follows the "#num:" heading line after the count. This, like the CR LF
  // searches, holds only for text the writer wrote.
  at = text.find("\r\n", text.find("\r\n#num:", at) + 2) + 2;
  for (int i = 0; i < n; ++i) {
    starts.push_back(at);
    // Each next line starts two bytes past the CR LF that ends the current one.
    at = text.find("\r\n", at) + 2;
  }
  return starts;
}

// The surface line at `start` given `perCorner` light values to a corner (1 or 4): one keeps each
// corner's intensity, four add red, green and blue of 1 to it.
std::string WithLightValues(std::string text, size_t start, int perCorner) {
  const size_t eol = text.find("\r\n", start);
  const std::vector<std::string> w = WordsOf(text.substr(start, eol - start));
  // Columns 0 to 9 end with the corner count, and then come one word per corner and the light
  // values.
  const int corners = std::stoi(w[9]);
  const size_t values = 10 + static_cast<size_t>(corners);
  // stride is the number of light values to a corner in the line as written: 3 corners and 12
  // values give 4.
  const size_t stride = (w.size() - values) / static_cast<size_t>(corners);
  std::string line;
  for (size_t k = 0; k < values; ++k)
    line += (k ? " " : "") + w[k];
  // The first value of each corner's group is kept. With stride 4 and 3 corners, these are words
  // 13, 17 and 21.
  for (size_t c = 0; c < static_cast<size_t>(corners); ++c)
    line += " " + w[values + c * stride] + (perCorner == 4 ? " 1 1 1" : "");
  return text.replace(start, eol - start, line);
}

// The line number of the position in the text, counting from 1.
int LineAt(const std::string& text, size_t pos) {
  // Counts the LF bytes before pos, so CR LF text counts one per line.
  return 1 + static_cast<int>(
                 std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(pos), '\n'));
}

// The JKL the writer writes of the level that `build` makes in a fresh global level.
std::string Written(const std::function<void(TJKLevel&)>& build, const std::string& path) {
  // The global level is reset before building, so build starts from an empty level, and again
  // after saving, so the built level is not left for the next Load.
  ResetLevel();
  build(*Level);
  Level->SaveToJKL(path);
  ResetLevel();
  return ReadWholeFile(path);
}

TEST_F(JklReaderTest, TheGameOfAFileIsTheOneWhoseLinesItHolds) {
  // Returns a builder of the generated level in one game's form, so both forms are made from the
  // same options.
  const auto generated = [](bool mots) {
    return [mots](TJKLevel& l) { testing::GenerateLevel(l, {3, 2, mots, true, 1}); };
  };
  // Things in no sector of a MOTS level without sectors, as the game's shared levels are.
  const auto noSurfaces = [](TJKLevel& l) {
    l.SetDefaultHeader();
    l.MotsFormat = true;
    // Each new thing is added and given a template, and none of them is placed in a sector.
    for (const char* t : {"walkplayer", "ghost"})
      l.Things.Add(l.NewThing())->Template = t;
  };
  const std::string jk = Written(generated(false), proj.Path("jk.jkl"));
  const std::string mots = Written(generated(true), proj.Path("mots.jkl"));
  const std::string motsThings = Written(noSurfaces, proj.Path("things.jkl"));
  const std::string motsEmpty = Written(
      [](TJKLevel& l) {
        l.SetDefaultHeader();
        l.MotsFormat = true;
      },
      proj.Path("empty.jkl"));
  // The ARCHLIGHTING section as the writer writes it. Removing it from the things-only MOTS text
  // leaves a level known as MOTS by its thing lines alone, and adding it to the JK text gives the
  // section case.
  const std::string arch = "Section: ARCHLIGHTING\r\nNum ArchObjects 0\r\nend\r\n\r\n";
  // The 4th JK surface line and the 6th MOTS one are rewritten into the other game's light form.
  const size_t jkSurface = SurfaceLineStarts(jk)[3];
  const size_t motsSurface = SurfaceLineStarts(mots)[5];
  const int surfaces = static_cast<int>(SurfaceLineStarts(jk).size());
  // The generated level's thing lines, counted in the Warnings among the lines of the file's game.
  const int things = 6;
  const std::string jkArch = ReplaceAll(jk, "Section: Lights", arch + "Section: Lights");

  struct Case {
    const char* name;
    std::string text;
    bool mots;
    std::string warning; // the reader's one Warning, or empty for none
  };
  // In each Warning, the count is the file's lines in the form of the game chosen. That is every
  // surface line but the changed one plus the thing lines, with one more in the MOTS text, or
  // every surface line plus the thing lines in the JK text with ARCHLIGHTING.
  const Case cases[] = {
      {"a JK level", jk, false, ""},
      {"a MOTS level", mots, true, ""},
      {"a MOTS level without surfaces", motsThings, true, ""},
      {"a MOTS level without surfaces or its ARCHLIGHTING section",
       ReplaceAll(motsThings, arch, ""), true, ""},
      {"a MOTS level of nothing but its ARCHLIGHTING section", motsEmpty, true, ""},
      {"a JK level with one surface line of four values to a corner",
       WithLightValues(jk, jkSurface, 4), false,
       Format("Line %d: world surface 3 has four light values to a corner, as a MOTS level's "
              "surfaces have, where %d lines of the file are a JK level's: the level is read as "
              "a JK level",
              LineAt(jk, jkSurface), surfaces - 1 + things)},
      {"a MOTS level with one surface line of one value to a corner",
       WithLightValues(mots, motsSurface, 1), true,
       Format("Line %d: world surface 5 has one light value to a corner, as a JK level's "
              "surfaces have, where %d lines of the file are a MOTS level's: the level is read "
              "as a MOTS level",
              LineAt(mots, motsSurface), surfaces - 1 + things + 1)},
      {"a JK level with an ARCHLIGHTING section", jkArch, false,
       Format("Line %d: the ARCHLIGHTING section is a MOTS level's, where %d lines of the file "
              "are a JK level's: the level is read as a JK level",
              LineAt(jkArch, jkArch.find("Section: ARCHLIGHTING")), surfaces + things)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Load clears the messages, so each case's warnings are its own.
    Load(c.text);
    EXPECT_EQ(Level->MotsFormat, c.mots);
    EXPECT_EQ(IsMOTS, c.mots ? 1 : 0);
    const std::vector<std::string> w = ReaderWarnings();
    if (c.warning.empty())
      EXPECT_TRUE(w.empty()) << w.front();
    else
      EXPECT_EQ(w, std::vector<std::string>{c.warning});
    // The level is written back in its game's form alone: one light value to a corner in a JK
    // level, four in a MOTS one.
    if (Level->sectors.Count() == 0) continue;
    // Reached only for levels with sectors, since a level without them has no surfaces list to
    // check.
    Level->SaveToJKL(proj.Path("out.jkl"));
    const std::string out = ReadWholeFile(proj.Path("out.jkl"));
    for (const size_t at : SurfaceLineStarts(out)) {
      const std::vector<std::string> words = WordsOf(out.substr(at, out.find("\r\n", at) - at));
      const size_t corners = static_cast<size_t>(std::stoi(words[9]));
      // Past the ten columns and the corner words, a JK level's line holds one light value per
      // corner and a MOTS level's line holds four.
      EXPECT_EQ(words.size() - 10 - corners, corners * (c.mots ? 4 : 1)) << words[0];
    }
  }
}

} // namespace
} // namespace mox
