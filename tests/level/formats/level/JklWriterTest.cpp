// The JKL writer: the whole file of a small level against its golden text, and the rules of
// pooling, adjoins, sectors, templates and the save's safety.

#include "FileFixtures.h"
#include "FuzzSeeds.h"
#include "GameShapedLevel.h"
#include "JklLevelFixture.h"
#include "JklTestFiles.h"
#include "RetailTemplates.h"
#include "level/base/Exceptions.h"
#include "level/base/Messages.h"
#include "level/base/Progress.h"
#include "level/formats/level/JklNoticeBlock.h"
#include "level/formats/level/JklPooling.h"
#include "level/formats/level/WriteGuards.h"
#include "level/geometry/SectorBuild.h"
#include "level/geometry/SectorQueries.h"
#include "level/model/Level.h"
#include "level/model/Templates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace mox {
namespace {

using testing::AddBoxSector;
using testing::LinkSurfaces;
using testing::ReadWholeFile;

// The golden text of the small level, in three parts around its surfaces block; "\t" stands
// for a tab and "<notice block>" for the 34 rows of the notice.
constexpr const char* kGoldenHead = R"(#This file is created by Mox version 0.85 beta

SECTION: JK

SECTION: COPYRIGHT
<notice block>

SECTION: HEADER
Version 1
World Gravity 4
Ceiling Sky Z 15
Horizon Distance 100
Horizon Pixels per Rev 768
Horizon Sky Offset 0 0
Ceiling Sky Offset 0 0
MipMap Distances 1 2 3 4
LOD Distances .3 .6 .9 1.2
Perspective distance 2
Gouraud distance 2

SECTION: SOUNDS
World sounds 2
dooropen.wav
drip.wav
end

SECTION: MATERIALS
World materials 3
0: dflt.mat 1 1
1: floor.mat 1 1
2: twinkle.mat 1 1
end

SECTION: GEORESOURCE
World Colormaps 1
0: DFLT.CMP

World vertices 12
#num:\tvertex:
0: 0 0 0
1: 1 0 0
2: 1 1 0
3: 0 1 0
4: 0 0 1
5: 1 0 1
6: 1 1 1
7: 0 1 1
8: 2 0 0
9: 2 1 0
10: 2 0 1
11: 2 1 1

World texture vertices 10
#num:\tu:\tv:
0: 0 0
1: 32 0
2: 32 32
3: 0 32
4: 32 -32
5: 64 0
6: 64 -32
7: 64 32
8: 96 0
9: 96 -32

World adjoins 2
#num:\tflags:\tmirror:\tdist:
0: 0x7 1 .5
1: 0x3 0 .5

)";
constexpr const char* kGoldenSurfaces = R"(World surfaces 12
#num:   mat:     surfflags:\tfaceflags:\tgeo:\tlight:\ttex:\tadjoin:\textralight:\tnverts:\tvertices:\t\t\tintensities:
0:\t1\t0x5\t0x4\t4\t3\t1\t-1\t0\t4 0,0 1,1 2,2 3,3 5 5 5 5
1:\t0\t0x4\t0x4\t4\t3\t1\t-1\t0\t4 4,4 7,1 6,5 5,6 5 5 5 5
2:\t0\t0x4\t0x4\t4\t3\t1\t-1\t0\t4 0,0 4,4 5,6 1,1 5 5 5 5
3:\t0\t0x4\t0x4\t4\t3\t1\t-1\t0\t4 3,3 2,2 6,5 7,1 5 5 5 5
4:\t0\t0x4\t0x4\t4\t3\t1\t-1\t0\t4 0,0 3,3 7,1 4,4 5 5 5 5
5:\t0\t0x4\t0x4\t4\t3\t1\t0\t0\t4 1,1 5,6 6,5 2,2 5 5 5 5
6:\t0\t0x4\t0x4\t4\t3\t1\t-1\t0\t4 1,1 8,5 9,7 2,2 5 5 5 5
7:\t-1\t0x4\t0x4\t4\t3\t1\t-1\t0\t4 5,6 6,5 11,8 10,9 5 5 5 5
8:\t0\t0x4\t0x4\t4\t3\t1\t-1\t.5\t4 1,1 5,6 10,9 8,5 5 5 5 5
9:\t0\t0x4\t0x4\t4\t3\t1\t-1\t0\t4 2,2 9,7 11,8 6,5 .75 5 5 5
10:\t0\t0x4\t0x4\t4\t3\t1\t1\t0\t4 1,1 2,2 6,5 5,6 5 5 5 5
11:\t0\t0x4\t0x4\t4\t3\t1\t-1\t0\t4 8,5 10,9 11,8 9,7 5 5 5 5
)";
constexpr const char* kGoldenTail = R"(
#--- Surface normals ---
0: 0 0 1
1: 0 0 -1
2: 0 1 0
3: 0 -1 0
4: 1 0 0
5: -1 0 0
6: 0 0 1
7: 0 0 -1
8: 0 1 0
9: 0 -1 0
10: 1 0 0
11: -1 0 0

Section: SECTORS

World sectors 2

SECTOR 0
FLAGS 0x1004
AMBIENT LIGHT 5
EXTRA LIGHT 0
COLORMAP 0
TINT 0 0 0
BOUNDBOX 0 0 0 1 1 1
COLLIDEBOX .02 .02 .02 .98 .98 .98
CENTER .5 .5 .5
RADIUS .866025
VERTICES 8
0: 0
1: 1
2: 2
3: 3
4: 4
5: 5
6: 6
7: 7
SURFACES 0 6

SECTOR 1
FLAGS 0x1000
AMBIENT LIGHT .25
EXTRA LIGHT .125
COLORMAP 0
TINT .1 .2 .3
BOUNDBOX 1 0 0 2 1 1
COLLIDEBOX 1.02 .02 .02 1.98 .98 .98
SOUND drip.wav 1.5
CENTER 1.5 .5 .5
RADIUS .866025
VERTICES 8
0: 1
1: 8
2: 9
3: 2
4: 5
5: 10
6: 11
7: 6
SURFACES 6 6

Section: AICLASS
World AIClasses 0
end

Section: MODELS
World models 1
0: ky.3do
end

Section: SPRITES
World sprites 0
end

Section: KEYFRAMES
World keyframes 0
end

Section: ANIMCLASS
World puppets 0
end

Section: Soundclass
World soundclasses 0
end

Section: cogscripts
World scripts 1
0: door.cog
end

Section: cogs

World cogs 2
#Num\tScript          Symbol values
0: door.cog 8 1 0 -1 2.5
end

Section: TEMPLATES

World templates 3
#Name:           Based On:        Params:
_humanactor       none               model3d=ky.3do
walkplayer        _humanactor        type=player thingflags=0x400
+twinkle          none               material=twinkle.mat
end

Section: Things
World things 201
#num template:       name:         \tX:\t\tY:\t\tZ:\t\tPitch:\t\tYaw:\t\tRoll:\t\tSector:
0: walkplayer walkplayer 1.5 .5 .25 0 90 0 1 thingflags=0x400 frame=(1/2/3:0/90/0)
end

Section: Lights
Editor lights 1

#num:\ttype:\tX:\t\tY:\t\tZ:\t\tintensity:\trange:
0: 0 .5 .5 .75 10 2
end

)";
constexpr const char* kMotsSurfaces = R"(World surfaces 12
#num:   mat:     surfflags:\tfaceflags:\tgeo:\tlight:\ttex:\tadjoin:\textralight:\tnverts:\tvertices:\t\t\tintensities:
0:\t1\t0x5\t0x4\t4\t3\t1\t-1\t0\t4 0,0 1,1 2,2 3,3 5 5 5 5 5 5 5 5 5 5 5 5 5 5 5 5
1:\t0\t0x4\t0x4\t4\t3\t1\t-1\t0\t4 4,4 7,1 6,5 5,6 5 5 5 5 5 5 5 5 5 5 5 5 5 5 5 5
2:\t0\t0x4\t0x4\t4\t3\t1\t-1\t0\t4 0,0 4,4 5,6 1,1 5 5 5 5 5 5 5 5 5 5 5 5 5 5 5 5
3:\t0\t0x4\t0x4\t4\t3\t1\t-1\t0\t4 3,3 2,2 6,5 7,1 5 5 5 5 5 5 5 5 5 5 5 5 5 5 5 5
4:\t0\t0x4\t0x4\t4\t3\t1\t-1\t0\t4 0,0 3,3 7,1 4,4 5 5 5 5 5 5 5 5 5 5 5 5 5 5 5 5
5:\t0\t0x4\t0x4\t4\t3\t1\t0\t0\t4 1,1 5,6 6,5 2,2 5 5 5 5 5 5 5 5 5 5 5 5 5 5 5 5
6:\t0\t0x4\t0x4\t4\t3\t1\t-1\t0\t4 1,1 8,5 9,7 2,2 5 5 5 5 5 5 5 5 5 5 5 5 5 5 5 5
7:\t-1\t0x4\t0x4\t4\t3\t1\t-1\t0\t4 5,6 6,5 11,8 10,9 5 5 5 5 5 5 5 5 5 5 5 5 5 5 5 5
8:\t0\t0x4\t0x4\t4\t3\t1\t-1\t.5\t4 1,1 5,6 10,9 8,5 5 5 5 5 5 5 5 5 5 5 5 5 5 5 5 5
9:\t0\t0x4\t0x4\t4\t3\t1\t-1\t0\t4 2,2 9,7 11,8 6,5 .75 .5 .25 1 5 5 5 5 5 5 5 5 5 5 5 5
10:\t0\t0x4\t0x4\t4\t3\t1\t1\t0\t4 1,1 2,2 6,5 5,6 5 5 5 5 5 5 5 5 5 5 5 5 5 5 5 5
11:\t0\t0x4\t0x4\t4\t3\t1\t-1\t0\t4 8,5 10,9 11,8 9,7 5 5 5 5 5 5 5 5 5 5 5 5 5 5 5 5
)";

// The lines of a file written with CR LF; fails the test on a bare LF or a missing last CR LF.
std::vector<std::string> CrLfLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t lf = text.find('\n', start);
    if (lf == std::string::npos) {
      ADD_FAILURE() << "text does not end with CR LF";
      break;
    }
    if (lf == start || text[lf - 1] != '\r') ADD_FAILURE() << "bare LF at " << lf;
    lines.push_back(text.substr(start, lf - start - (lf > start ? 1 : 0)));
    start = lf + 1;
  }
  return lines;
}

// Golden text with LF line ends turned into CR LF, and the notice block filled in.
std::string ExpectedFile(std::string golden) {
  const std::string mark = "<notice block>\n";
  const size_t at = golden.find(mark);
  if (at != std::string::npos) golden.replace(at, mark.size(), JKLNoticeBlock() + "\n");
  std::string out;
  for (size_t at = golden.find("\\t"); at != std::string::npos; at = golden.find("\\t", at))
    golden.replace(at, 2, "\t");
  for (char c : golden) {
    if (c == '\n' && (out.empty() || out.back() != '\r')) out += '\r';
    out += c;
  }
  return out;
}

class JklWriterTest : public testing::TJklLevelTest {
protected:
  void SetUp() override {
    TJklLevelTest::SetUp();
    lev->SetDefaultHeader();
  }

  std::string Save() {
    const std::string path = proj.Path("out.jkl");
    lev->SaveToJKL(path);
    return ReadWholeFile(path);
  }

  // A new level holding only the small level below with a layer, saved as a JKL and as a
  // project file; returns its second sector.
  TJKSector* SaveFreshSmallLevel(const std::string& jkl, const std::string& mox) {
    ResetLevel();
    lev = Level.get();
    lev->SetDefaultHeader();
    ResetTemplateLib();
    BuildSmallLevel();
    lev->Layers.Add("Default");
    lev->SaveToJKL(jkl);
    lev->SaveToMox(mox);
    return lev->sectors.GetItem(1);
  }

  // The small level of the golden text: two box sectors sharing a wall, a thing with values, a
  // placed COG with a surface value and an editor light.
  void BuildSmallLevel() {
    TJKSector* a = AddBoxSector(*lev, 0, 0, 0, 1, 1, 1);
    TJKSector* b = AddBoxSector(*lev, 1, 0, 0, 2, 1, 1);
    a->Flags = 0x4 | kEditorFlagBit;
    a->ColorMap = "DFLT.CMP";
    b->Sound = "drip.wav";
    b->Volume = 1.5;
    b->Ambient = 0.25;
    b->ExtraLight = 0.125;
    b->Tint = {0.1, 0.2, 0.3};
    LinkSurfaces(a->surfaces.GetItem(5), b->surfaces.GetItem(4));
    a->surfaces.GetItem(5)->AdjoinFlags = 0x7;
    b->surfaces.GetItem(4)->AdjoinFlags = 0x3;
    a->surfaces.GetItem(0)->SurfFlags = 0x5 | kEditorFlagBit;
    a->surfaces.GetItem(0)->Material = "floor.mat";
    b->surfaces.GetItem(1)->Material = "";
    b->surfaces.GetItem(2)->ExtraLight = 0.5;
    TTXVertex* tv = b->surfaces.GetItem(3)->TXVertices->GetItem(0);
    tv->Intensity = 0.75f;
    tv->R = 0.5f;
    tv->G = 0.25f;
    tv->B = 1.0f;

    TThing* th = lev->Things.Add(lev->NewThing());
    th->Template = "WalkPlayer";
    th->X = 1.5;
    th->Y = 0.5;
    th->Z = 0.25;
    th->YAW = 90;
    th->Sec = b;
    th->AddValue("Thingflags", "0x400");
    th->AddValue("frame", "(1/2/3:0/90/0)");
    lev->RenumThings();

    auto cog = std::make_unique<TCOG>();
    cog->FileName = "door.cog";
    auto wall = ParseCOGSymbolLine("surface wall");
    wall->obj = b->surfaces.GetItem(2);
    cog->vals.Add(std::move(wall));
    auto sec = ParseCOGSymbolLine("sector room");
    sec->obj = b;
    cog->vals.Add(std::move(sec));
    auto player = ParseCOGSymbolLine("thing player");
    player->obj = th;
    cog->vals.Add(std::move(player));
    cog->vals.Add(ParseCOGSymbolLine("thing nobody"));
    auto speed = ParseCOGSymbolLine("flex speed=2.5");
    cog->vals.Add(std::move(speed));
    lev->Cogs.Add(std::move(cog));

    TMoxLight* lt = lev->Lights.Add(lev->NewLight());
    lt->X = 0.5;
    lt->Y = 0.5;
    lt->Z = 0.75;

    TemplateLib->AddFromString("walkplayer _humanactor type=player thingflags=0x400");
    TemplateLib->AddFromString("_humanactor none model3d=ky.3do");
    TemplateLib->AddFromString("+twinkle none material=twinkle.mat");
    proj.Add("cog/door.cog", "symbols\nsurface wall\nsector room\nthing player\nthing nobody\n"
                             "flex speed=2.5\nsound open=dooropen.wav local\nend\n");
  }
};

// The number that follows the first occurrence of title in text, or -1.
int CountAfter(const std::string& text, const std::string& title) {
  const size_t at = text.find(title);
  if (at == std::string::npos) return -1;
  return std::stoi(text.substr(at + title.size()));
}

// Replaces the one occurrence of `what` in text.
void ReplaceOnce(std::string& text, const std::string& what, const std::string& by) {
  const size_t at = text.find(what);
  ASSERT_NE(at, std::string::npos) << what;
  ASSERT_EQ(text.find(what, at + 1), std::string::npos) << what;
  text.replace(at, what.size(), by);
}

TEST_F(JklWriterTest, SmallLevelMatchesTheGoldenText) {
  BuildSmallLevel();
  const std::string text = Save();
  moxtest::KeepFuzzSeed("jkl_small.jkl", text);
  EXPECT_EQ(text, ExpectedFile(std::string(kGoldenHead) + kGoldenSurfaces + kGoldenTail));
  CrLfLines(text);
  // The notice block is written as one line of 1,154 characters, rows joined by CR LF.
  EXPECT_NE(text.find("SECTION: COPYRIGHT\r\n" + JKLNoticeBlock() + "\r\n\r\nSECTION: HEADER"),
            std::string::npos);
}

TEST_F(JklWriterTest, MotsLevelWritesColouredLightsTheThingColumnAndArchLighting) {
  BuildSmallLevel();
  lev->MotsFormat = true;
  std::string expected = std::string(kGoldenHead) + kMotsSurfaces + kGoldenTail;
  ReplaceOnce(expected, "0 90 0 1 thingflags=", "0 90 0 1 -1 thingflags=");
  ReplaceOnce(expected, "Section: Lights\n",
              "Section: ARCHLIGHTING\nNum ArchObjects 0\nend\n\nSection: Lights\n");
  const std::string text = Save();
  moxtest::KeepFuzzSeed("jkl_mots.jkl", text);
  EXPECT_EQ(text, ExpectedFile(expected));
}

TEST_F(JklWriterTest, SavingTwiceGivesTheSameFileAndKeepsTheModelsFlagsAndNumbers) {
  BuildSmallLevel();
  TJKSector* a = lev->sectors.GetItem(0);
  const std::string first = Save();
  EXPECT_EQ(a->Flags, 0x1004);
  // The surface's mirror flag is the editor's own: dropped in the file only.
  EXPECT_EQ(a->surfaces.GetItem(0)->SurfFlags, 0x5 | kEditorFlagBit);
  EXPECT_EQ(Save(), first);
  // The scratch numbers of the save are gone: every number is a position again.
  TJKSector* b = lev->sectors.GetItem(1);
  EXPECT_EQ(b->num, 1);
  for (int i = 0; i < b->surfaces.Count(); ++i)
    EXPECT_EQ(b->surfaces.GetItem(i)->num, i);
  for (int i = 0; i < b->vertices.Count(); ++i)
    EXPECT_EQ(b->vertices.GetItem(i)->num, i);
}

// A larger level of other materials, MOTS lights and a thing per sector, for the saves that
// come between two saves of the small level.
void BuildOtherLevel(TJKLevel& other) {
  for (int i = 0; i < 12; ++i) {
    TJKSector* s = AddBoxSector(other, i, 0, 0, i + 1, 2, 3);
    for (TJKSurface* surf : s->surfaces)
      surf->Material = i % 2 ? "stone.mat" : "metal.mat";
  }
  other.MotsFormat = true;
}

TEST_F(JklWriterTest, ASaveOfAnotherLevelInBetweenChangesNothing) {
  BuildSmallLevel();
  const std::string first = Save();
  TJKLevel other;
  BuildOtherLevel(other);
  other.SaveToJKL(proj.Path("other.jkl"));
  EXPECT_EQ(Save(), first);
}

// Saves another level the first time the bar steps, as a window that lets the editor's events
// run could.
class TSavingProgress : public IProgress {
public:
  explicit TSavingProgress(std::function<void()> save) : save_(std::move(save)) {}
  void SetMsg(const std::string&) override {}
  void Reset(int) override {}
  void Step() override {
    if (done_) return;
    done_ = true;
    save_();
  }
  bool TimeElapsed() override { return false; }
  void Hide() override {}

private:
  std::function<void()> save_;
  bool done_ = false;
};

TEST_F(JklWriterTest, ASaveThatStartsDuringASaveWritesEachLevelWhole) {
  BuildSmallLevel();
  const std::string alone = Save();
  TJKLevel other;
  BuildOtherLevel(other);
  other.SaveToJKL(proj.Path("other.jkl"));
  const std::string otherAlone = ReadWholeFile(proj.Path("other.jkl"));
  TSavingProgress window([&] { other.SaveToJKL(proj.Path("nested.jkl")); });
  Progress.Install(&window);
  const std::string outer = Save();
  Progress.Install(nullptr);
  EXPECT_EQ(outer, alone);
  EXPECT_EQ(ReadWholeFile(proj.Path("nested.jkl")), otherAlone);
}

TEST_F(JklWriterTest, StalePositionNumbersAreRenumberedBeforeWriting) {
  BuildSmallLevel();
  lev->sectors.GetItem(0)->num = 7;
  lev->sectors.GetItem(1)->num = 0;
  lev->Things.GetItem(0)->num = 3;
  const std::string text = Save();
  EXPECT_NE(text.find("0: walkplayer walkplayer 1.5 .5 .25 0 90 0 1 thingflags"),
            std::string::npos);
  EXPECT_NE(text.find("0: door.cog 8 1 0 -1 2.5\r\n"), std::string::npos);
}

TEST_F(JklWriterTest, EmptyLevelWritesZeroCountsAndTheSpareThings) {
  const std::string text = Save();
  for (const char* line :
       {"World Colormaps 0\r\n", "World vertices 0\r\n", "World texture vertices 0\r\n",
        "World adjoins 0\r\n", "World surfaces 0\r\n", "World sectors 0\r\n",
        "World things 200\r\n", "World templates 0\r\n", "Editor lights 0\r\n", "World cogs 0\r\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
  EXPECT_EQ(text.find("ARCHLIGHTING"), std::string::npos);
}

TEST_F(JklWriterTest, PoolingSharesCornersWithinItsTolerances) {
  struct Case {
    double dx;    // offset of the second sector's first vertex on x
    float du;     // offset of its first texture vertex on u
    int vertices; // world vertices written
    int txs;      // world texture vertices written
  };
  for (const Case& c : {Case{0.0, 0.0f, 8, 7}, Case{0.00005, 0.005f, 8, 7},
                        Case{0.00011, 0.0f, 9, 7}, Case{0.0, 0.02f, 8, 8}}) {
    ResetLevel();
    lev = Level.get();
    AddBoxSector(*lev, 0, 0, 0, 1, 1, 1);
    TJKSector* b = AddBoxSector(*lev, 0, 0, 0, 1, 1, 1);
    b->vertices.GetItem(0)->x += c.dx;
    b->surfaces.GetItem(0)->TXVertices->GetItem(0)->u += c.du;
    const std::string text = Save();
    EXPECT_EQ(CountAfter(text, "World vertices "), c.vertices) << c.dx;
    EXPECT_EQ(CountAfter(text, "World texture vertices "), c.txs) << c.du;
  }
}

TEST_F(JklWriterTest, AOneSidedAdjoinIsRefusedAndNothingIsWritten) {
  TJKSector* a = AddBoxSector(*lev, 0, 0, 0, 1, 1, 1);
  TJKSector* b = AddBoxSector(*lev, 1, 0, 0, 3, 1, 1);
  proj.Add("out.jkl", "previous level\r\n");
  // The game refuses an adjoin whose mirror is missing: surface 5 of sector 0 adjoins surface 4
  // of sector 1, which adjoins nothing, then another surface.
  a->surfaces.GetItem(5)->Adjoin = b->surfaces.GetItem(4);
  for (TJKSurface* back : {static_cast<TJKSurface*>(nullptr), b->surfaces.GetItem(3)}) {
    b->surfaces.GetItem(4)->Adjoin = back;
    EXPECT_EQ(moxtest::ErrorOf([&] { Save(); }),
              "Sector 0 surface 5 has a one-sided adjoin to sector 1 surface 4: the JKL was not "
              "written");
    EXPECT_EQ(ReadWholeFile(proj.Path("out.jkl")), "previous level\r\n");
  }
  b->surfaces.GetItem(4)->Adjoin = a->surfaces.GetItem(5);
  const std::string text = Save();
  EXPECT_NE(text.find("World adjoins 2\r\n#num:\tflags:\tmirror:\tdist:\r\n0: 0x7 1 .5\r\n"
                      "1: 0x7 0 1\r\n"),
            std::string::npos);
}

// Values the game cannot read back: each, set on the small level, is refused by both writers
// with an Error naming the item and the field, and the old files stay.
TEST_F(JklWriterTest, ValuesTheGameCannotReadAreRefusedByBothWriters) {
  BuildSmallLevel();
  lev->Layers.Add("Default");
  const double nan = std::nan("");
  const double inf = HUGE_VAL;
  struct Case {
    const char* message; // the start of the Error, before ": the ... was not written"
    std::function<void()> damage;
    bool jkl = true; // the JKL holds the field too
    bool mox = true; // the project file refuses it too
  };
  TJKSector* b = nullptr;
  const double largest = std::numeric_limits<double>::max();
  const auto addThingValues = [&](int count) {
    for (int i = 0; i < count; ++i)
      lev->Things.GetItem(0)->AddValue("light", "0.5");
  };
  const Case cases[] = {
      {"Sector 1: Ambient is not a finite number", [&] { b->Ambient = nan; }},
      {"Sector 1 vertex 2: X, Y, Z is not a finite number",
       [&] { b->vertices.GetItem(2)->y = inf; }},
      {"Sector 1: Sound \"a b.wav\" holds a blank", [&] { b->Sound = "a b.wav"; }},
      {"Sector 1: ColorMap \"dflt.cmp\\x0A\" holds a control character",
       [&] { b->ColorMap = "dflt.cmp\n"; }},
      {"Sector 1 surface 3: Material \"a.mat\\x0ASECTION: HEADER\" holds a control character",
       [&] { b->surfaces.GetItem(3)->Material = "a.mat\nSECTION: HEADER"; }},
      {"Sector 1 surface 0: U, V is not a finite number",
       [&] { b->surfaces.GetItem(0)->TXVertices->GetItem(1)->v = static_cast<float>(inf); }},
      {"Sector 1 surface 2: UScale, VScale is not a finite number",
       [&] { b->surfaces.GetItem(2)->UScale = static_cast<float>(nan); }, false},
      {"Thing 0: X, Y, Z is not a finite number", [&] { lev->Things.GetItem(0)->X = nan; }},
      {"Thing 0: Template \"walk player\" holds a blank",
       [&] { lev->Things.GetItem(0)->Template = "walk player"; }},
      {"Thing 0: value 0 (Thingflags) \"0x400 0x1\" holds a blank",
       [&] { lev->Things.GetItem(0)->vals.GetItem(0)->String = "0x400 0x1"; }},
      {"Thing 0: value 1 (frame) \"(1/2/nan:0/90/0)\" is not a finite number",
       [&] { lev->Things.GetItem(0)->vals.GetItem(1)->String = "(1/2/nan:0/90/0)"; }},
      {"COG 0: FileName \"my door.cog\" holds a blank",
       [&] { lev->Cogs.GetItem(0)->FileName = "my door.cog"; }},
      {"COG 0: value 4 (speed) is not a finite number",
       [&] { lev->Cogs.GetItem(0)->vals.GetItem(4)->Double = inf; }},
      {"Light 0: Intensity, Range is not a finite number",
       [&] { lev->Lights.GetItem(0)->Range = inf; }},
      {"Header: Gravity, sky and horizon is not a finite number", [&] { lev->Gravity = nan; }},
      {"Layer 0: name \"De\\x0Dfault\" holds a control character",
       [&] { lev->Layers.SetString(0, "De\rfault"); }, false},
      // Names the readers would cut (they take a word of at most 98 characters); the message
      // quotes the start of the name.
      {"Sector 1: Sound \"ssssssssssssssssssssssssssssssssssssssss...\" is longer than 98 "
       "characters",
       [&] { b->Sound = std::string(2000, 's'); }},
      {"Sector 1: ColorMap \"cccccccccccccccccccccccccccccccccccccccc...\" is longer than 98 "
       "characters",
       [&] { b->ColorMap = std::string(99, 'c'); }},
      {"Sector 1 surface 3: Material \"mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm...\" is longer "
       "than 98 characters",
       [&] { b->surfaces.GetItem(3)->Material = std::string(1500, 'm'); }},
      {"Thing 0: Template \"tttttttttttttttttttttttttttttttttttttttt...\" is longer than 98 "
       "characters",
       [&] { lev->Things.GetItem(0)->Template = std::string(300, 't'); }},
      {"COG 0: FileName \"ffffffffffffffffffffffffffffffffffffffff...\" is longer than 98 "
       "characters",
       [&] { lev->Cogs.GetItem(0)->FileName = std::string(500, 'f'); }},
      {"Header: MasterCMP \"hhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhh...\" is longer than 98 "
       "characters",
       [&] { lev->MasterCMP = std::string(120, 'h'); }},
      // Both readers end a line at '#', so the rest of the line would be lost.
      {"Sector 1: Sound \"ab#cd.wav\" holds a '#', which starts a comment in the level's files",
       [&] { b->Sound = "ab#cd.wav"; }},
      {"Thing 0: value 0 (Thingflags) \"0x400#1\" holds a '#', which starts a comment in the "
       "level's files",
       [&] { lev->Things.GetItem(0)->vals.GetItem(0)->String = "0x400#1"; }},
      // A word the readers need: an empty one would shift the fields after it.
      {"Thing 0: Template \"\" is empty", [&] { lev->Things.GetItem(0)->Template.clear(); }},
      {"COG 0: FileName \"\" is empty", [&] { lev->Cogs.GetItem(0)->FileName.clear(); }},
      {"Thing 0: value 2 (a=b) name \"a=b\" holds a '=', which ends the name in the level's files",
       [&] { lev->Things.GetItem(0)->AddValue("a=b", "1"); }},
      {"COG 0: value 4 (sp:eed) name \"sp:eed\" holds a ':', which ends the name in the level's "
       "files",
       [&] { lev->Cogs.GetItem(0)->vals.GetItem(4)->Name = "sp:eed"; }, false},
      // The JKL lists every sector's colormap, an empty one as an entry the game cannot load.
      {"Sector 1: ColorMap \"\" is empty", [&] { b->ColorMap.clear(); }, true, false},
      // The project file writes no name as "-".
      {"Sector 1: Sound \"-\" is \"-\", which the project file reads as no name",
       [&] { b->Sound = "-"; }, false},
      {"Header: MasterCMP \"-\" is \"-\", which the project file reads as no name",
       [&] { lev->MasterCMP = "-"; }, false},
      // The game's own limits.
      {"Sector 1: Sound \"ssssssssssssssssssssssssssssssss\" is longer than 31 characters, the "
       "most the game reads",
       [&] { b->Sound = std::string(32, 's'); }, true, false},
      {"Thing 0: its line has 129 fields, more than the 128 the game reads",
       [&] { addThingValues(MaxThingValues(false) + 1 - 2); }, true, false},
      {"COG 0: its line has 129 fields, more than the 128 the game reads",
       [&] {
         TCOG* cog = lev->Cogs.GetItem(0);
         while (cog->vals.Count() <= MaxCogValues(false))
           cog->vals.Add(ParseCOGSymbolLine("flex f=1"));
       },
       true, false},
      {"Sector 1 surface 0 has 25 corners, more than the 24 the game takes",
       [&] {
         TJKSurface* f = b->surfaces.GetItem(0);
         while (f->VertexCount() < 25)
           f->AddVertex(b->vertices.GetItem(f->VertexCount() % 8));
       },
       true, false},
      // A surface the readers would drop is refused by both writers.
      {"Sector 1 surface 0 has only 0 corners", [&] { b->surfaces.Insert(0, b->NewSurface()); }},
      // A number beyond what the game holds (its numbers are singles), and vertices within it
      // whose sector's radius is not.
      {"Thing 0: X, Y, Z is too large for the level's files",
       [&] { lev->Things.GetItem(0)->Z = largest; }},
      {"Header: Gravity, sky and horizon is too large for the level's files",
       [&] { lev->Gravity = -largest; }},
      {"Sector 1: its bounding box, centre or radius is not a finite number",
       [&] {
         b->vertices.GetItem(0)->x = b->vertices.GetItem(0)->y = -3e38;
         b->vertices.GetItem(6)->x = b->vertices.GetItem(6)->y = 3e38;
       },
       true, false},
  };
  const std::string jkl = proj.Path("out.jkl");
  const std::string mox = proj.Path("out.mox");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    b = SaveFreshSmallLevel(jkl, mox);
    const std::string goodJkl = ReadWholeFile(jkl);
    const std::string goodMox = ReadWholeFile(mox);
    c.damage();
    const std::string jklError = moxtest::ErrorOf([&] { lev->SaveToJKL(jkl); });
    EXPECT_EQ(jklError, c.jkl ? std::string(c.message) + ": the JKL was not written"
                              : std::string("(no error)"));
    EXPECT_EQ(moxtest::ErrorOf([&] { lev->SaveToMox(mox); }),
              c.mox ? std::string(c.message) + ": the project file was not written"
                    : std::string("(no error)"));
    if (c.jkl) {
      EXPECT_EQ(ReadWholeFile(jkl), goodJkl);
    }
    if (c.mox) {
      EXPECT_EQ(ReadWholeFile(mox), goodMox);
    }
  }
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(proj.Dir()))
    files += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 2) << "a temporary file was left behind";
}

// Lines longer than a reader takes: the JKL writer refuses a line longer than the game reads
// (1,022 characters), naming the item, and the project writer one longer than its reader reads
// (65,536 characters); a line of a few thousand characters is the project file's to hold, and it
// reads back whole.
TEST_F(JklWriterTest, LinesLongerThanTheirReaderTakesAreRefused) {
  struct Case {
    const char* what;
    std::function<void()> lengthen;
    const char* jkl;         // the JKL's Error
    const char* mox;         // the project file's Error, or null when it holds the line
    int thingValues = -1;    // the values of thing 0 after the project file is read, or -1
    int surfaceCorners = -1; // the corners of sector 1 surface 0 after it is read, or -1
  };
  TJKSector* b = nullptr;
  const Case cases[] = {
      {"a COG of many values, each short enough",
       [&] {
         TCOG* cog = lev->Cogs.GetItem(0);
         for (int i = 0; i < 12; ++i) {
           auto v = ParseCOGSymbolLine("material tex" + std::to_string(i));
           v->String = std::string(100, 'a' + static_cast<char>(i)) + ".mat";
           cog->vals.Add(std::move(v));
         }
       },
       "COG 0: its line is longer than 1022 characters: the JKL was not written", nullptr},
      {"a thing of 30 frames",
       [&] {
         for (int i = 0; i < 30; ++i)
           lev->Things.GetItem(0)->AddValue("frame", "(1.123456/2.123456/3.123456:0/90/0)");
       },
       "Thing 0: its line is longer than 1022 characters: the JKL was not written", nullptr, 32},
      // The game takes surfaces of at most 24 corners; the project file holds more.
      {"a MOTS surface of 100 corners",
       [&] {
         lev->MotsFormat = true;
         TJKSurface* f = b->surfaces.GetItem(0);
         for (int i = 0; i < 96; ++i)
           f->AddVertex(b->vertices.GetItem(i % 8));
       },
       "Sector 1 surface 0 has 100 corners, more than the 24 the game takes: the JKL was not "
       "written",
       nullptr, -1, 100},
      {"a thing of 600 long values",
       [&] {
         for (int i = 0; i < 600; ++i)
           lev->Things.GetItem(0)->AddValue("material", std::string(110, 'x') + ".mat");
       },
       "Thing 0: its line has 612 fields, more than the 128 the game reads: the JKL was not "
       "written",
       "Thing 0: its line is longer than 65536 characters: the project file was not written"},
  };
  const std::string jkl = proj.Path("out.jkl");
  const std::string mox = proj.Path("out.mox");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    b = SaveFreshSmallLevel(jkl, mox);
    const std::string goodJkl = ReadWholeFile(jkl);
    const std::string goodMox = ReadWholeFile(mox);
    c.lengthen();
    EXPECT_EQ(moxtest::ErrorOf([&] { lev->SaveToJKL(jkl); }), c.jkl);
    EXPECT_EQ(ReadWholeFile(jkl), goodJkl);
    if (c.mox) {
      EXPECT_EQ(moxtest::ErrorOf([&] { lev->SaveToMox(mox); }), c.mox);
      EXPECT_EQ(ReadWholeFile(mox), goodMox);
      continue;
    }
    lev->SaveToMox(mox);
    const std::string written = ReadWholeFile(mox);
    const TReadResult read = lev->LoadFromMox(mox);
    EXPECT_TRUE(read.Complete) << read.FirstProblem;
    if (c.thingValues >= 0) {
      ASSERT_EQ(lev->Things.Count(), 1);
      EXPECT_EQ(lev->Things.GetItem(0)->vals.Count(), c.thingValues);
    }
    if (c.surfaceCorners >= 0) {
      EXPECT_EQ(lev->sectors.GetItem(1)->surfaces.GetItem(0)->VertexCount(), c.surfaceCorners);
    }
    lev->SaveToMox(mox);
    EXPECT_TRUE(ReadWholeFile(mox) == written) << "the project file did not read back whole";
  }
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(proj.Dir()))
    files += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 2) << "a temporary file was left behind";
}

// The lengths the setters check a thing's and a COG's JKL line by are those of the lines the
// writer writes, in JK and in MOTS, with a thing in no sector, a frame and an empty COG value.
TEST_F(JklWriterTest, LineLengthsAreThoseOfTheWrittenLines) {
  BuildSmallLevel();
  TThing* loose = lev->Things.Add(lev->NewThing());
  loose->Template = "ghost";
  loose->X = 1e30;
  loose->PCH = -0.5;
  loose->AddValue("frame", "(1.5/2/3:0/90/0)");
  lev->RenumThings();
  lev->Cogs.GetItem(0)->vals.Add(ParseCOGSymbolLine("material skin"));
  for (const bool mots : {false, true}) {
    SCOPED_TRACE(mots ? "MOTS" : "JK");
    lev->MotsFormat = mots;
    const std::string text = Save();
    // The length of the line "<i>: ..." after the section's title.
    const auto lineOf = [&](const std::string& section, int i) -> size_t {
      const size_t at = text.find("\r\n" + std::to_string(i) + ": ", text.find(section));
      if (at == std::string::npos) return 0;
      return text.find("\r\n", at + 2) - at - 2;
    };
    for (int i = 0; i < lev->Things.Count(); ++i) {
      const TThing* t = lev->Things.GetItem(i);
      EXPECT_EQ(JklThingLine(*t, i, t->Sec ? t->Sec->num : -1, mots).size(),
                lineOf("World things", i));
    }
    EXPECT_EQ(JklCogLine(*lev->Cogs.GetItem(0), 0).size(), lineOf("World cogs", 0));
  }
}

// Values at the edges of what the files hold come back as they were set, from the JKL and from
// the project file: a name of a Latin-1 character, a '-' inside a name, the longest sound the game
// reads, the largest number the game holds, and a number too small for the decimals the
// files keep, which reads back as 0.
TEST_F(JklWriterTest, ValuesAtTheEdgesReadBackFromBothFiles) {
  const std::string jkl = proj.Path("out.jkl");
  const std::string mox = proj.Path("out.mox");
  TJKSector* b = SaveFreshSmallLevel(jkl, mox);
  const std::string sound = "\xE9t\xE9-" + std::string(MaxSectorSoundLength - 8, 's') + ".wav";
  ASSERT_EQ(sound.size(), static_cast<size_t>(MaxSectorSoundLength));
  b->Sound = sound;
  b->surfaces.GetItem(2)->Material = "-a-.mat";
  TThing* t = lev->Things.GetItem(0);
  t->X = MaxWritableNumber;
  t->Y = -MaxWritableNumber;
  t->Z = 1e-300;
  lev->SaveToJKL(jkl);
  lev->SaveToMox(mox);
  for (const bool fromJkl : {true, false}) {
    SCOPED_TRACE(fromJkl ? "JKL" : "project file");
    const TReadResult read = fromJkl ? lev->LoadFromJKL(jkl) : lev->LoadFromMox(mox);
    EXPECT_TRUE(read.Complete) << read.FirstProblem;
    ASSERT_EQ(lev->sectors.Count(), 2);
    // The JKL reader upper-cases what it reads (the accented letters are no ASCII).
    EXPECT_EQ(lev->sectors.GetItem(1)->Sound, fromJkl ? UpperCase(sound) : sound);
    EXPECT_TRUE(SameText(lev->sectors.GetItem(1)->surfaces.GetItem(2)->Material, "-a-.mat"));
    ASSERT_EQ(lev->Things.Count(), 1);
    // The files keep 15 significant digits of so large a number.
    EXPECT_NEAR(lev->Things.GetItem(0)->X, MaxWritableNumber, MaxWritableNumber * 1e-14);
    EXPECT_NEAR(lev->Things.GetItem(0)->Y, -MaxWritableNumber, MaxWritableNumber * 1e-14);
    EXPECT_TRUE(IsWritableNumber(lev->Things.GetItem(0)->X));
    EXPECT_EQ(lev->Things.GetItem(0)->Z, 0.0);
  }
}

// A COG value that was never given (a symbol without a default) is left out of the JKL at the end
// of its line, where the game gives the symbol its default; before a given value it would let
// that value take its place, so the JKL is not written. The project file keeps it empty.
TEST_F(JklWriterTest, EmptyCogValuesAreLeftOutAtTheEndOnly) {
  const std::string jkl = proj.Path("out.jkl");
  const std::string mox = proj.Path("out.mox");
  SaveFreshSmallLevel(jkl, mox);
  TCOG* cog = lev->Cogs.GetItem(0);
  cog->vals.Add(ParseCOGSymbolLine("vector dir"));
  cog->vals.Add(ParseCOGSymbolLine("material tex"));
  lev->SaveToJKL(jkl);
  EXPECT_NE(ReadWholeFile(jkl).find("\r\n0: door.cog 8 1 0 -1 2.5\r\nend\r\n"), std::string::npos);
  lev->SaveToMox(mox);
  ASSERT_TRUE(lev->LoadFromMox(mox).Complete);
  ASSERT_EQ(lev->Cogs.GetItem(0)->vals.Count(), 7);
  EXPECT_EQ(lev->Cogs.GetItem(0)->vals.GetItem(5)->AsString(), "");

  const std::string written = ReadWholeFile(jkl);
  lev->Cogs.GetItem(0)->vals.GetItem(6)->String = "wall.mat";
  EXPECT_EQ(moxtest::ErrorOf([&] { lev->SaveToJKL(jkl); }),
            "COG 0: value 5 (dir) is empty, and value 6 would take its place: the JKL was not "
            "written");
  EXPECT_EQ(ReadWholeFile(jkl), written);
}

// Empty is what the JKL leaves out of a COG's line: a value a project file gave no text ("n:int="),
// of any type, which is kept as read, as well as a text value never given; before a given value
// the JKL is not written, as that value would take its place.
TEST_F(JklWriterTest, ACogValueWithoutATextIsEmptyWhateverItsType) {
  const std::string jkl = proj.Path("out.jkl");
  const std::string mox = proj.Path("out.mox");
  SaveFreshSmallLevel(jkl, mox);
  TCOG* cog = lev->Cogs.GetItem(0);
  const int given = cog->vals.Count();
  const std::string written = ReadWholeFile(jkl);
  for (const char* text : {"e:int=", "e:flex=", "e:sector=", "e:thing=", "e:material="}) {
    SCOPED_TRACE(text);
    while (cog->vals.Count() > given)
      cog->vals.Delete(given);
    for (const char* value : {text, "tex:material=wall.mat"})
      ParseCOGNameTypeValue(value, *cog->vals.Add(std::make_unique<TCOGValue>()));
    // The JKL would write the given value in the empty one's place.
    ASSERT_TRUE(JklCogLine(*cog, 0).ends_with(" 2.5 wall.mat")) << JklCogLine(*cog, 0);
    EXPECT_EQ(moxtest::ErrorOf([&] { lev->SaveToJKL(jkl); }),
              Format("COG 0: value %d (e) is empty, and value %d would take its place: the JKL "
                     "was not written",
                     given, given + 1));
    EXPECT_EQ(ReadWholeFile(jkl), written);
  }
}

TEST_F(JklWriterTest, SectorWithoutVerticesWritesZeroGeometry) {
  TJKSector* s = lev->sectors.Add(lev->NewSector());
  s->Flags = 0x1000;
  const std::string text = Save();
  EXPECT_NE(text.find("BOUNDBOX 0 0 0 0 0 0\r\n"), std::string::npos);
  EXPECT_NE(text.find("CENTER 0 0 0\r\nRADIUS 0\r\nVERTICES 0\r\nSURFACES 0 0\r\n"),
            std::string::npos);
  EXPECT_EQ(text.find("COLLIDEBOX"), std::string::npos);
  EXPECT_EQ(text.find("nan"), std::string::npos);
  EXPECT_EQ(s->Flags, 0);
}

TEST_F(JklWriterTest, TemplatesFollowTheirParentsAndTheTemplatesTheyName) {
  TemplateLib->AddFromString("a_child z_parent");
  TemplateLib->AddFromString("z_parent none creatething=m_made explode=NONE");
  TemplateLib->AddFromString("m_made none");
  TemplateLib->AddFromString("orphan lost_parent");
  TemplateLib->AddFromString("b_waits none weapon=unknown_weapon");
  for (const char* t : {"a_child", "orphan", "b_waits"}) {
    TThing* th = lev->Things.Add(lev->NewThing());
    th->Template = t;
  }
  const std::string text = Save();
  const size_t at = text.find("World templates 3\r\n");
  ASSERT_NE(at, std::string::npos);
  const size_t made = text.find("\r\nm_made ", at);
  const size_t parent = text.find("\r\nz_parent ", at);
  const size_t child = text.find("\r\na_child ", at);
  EXPECT_LT(made, parent);
  EXPECT_LT(parent, child);
  EXPECT_NE(child, std::string::npos);
  const std::string section = text.substr(at, text.find("\r\nend\r\n", at) - at);
  EXPECT_EQ(section.find("orphan"), std::string::npos);
  EXPECT_EQ(section.find("b_waits"), std::string::npos);
  // Things keep their template whatever the library holds.
  EXPECT_NE(text.find("1: orphan orphan 0 0 0 0 0 0 -1\r\n"), std::string::npos);
}

// A level whose COG script is missing: no script names the templates it defines, yet every one
// is written, each after its parent, with the resources it names.
TEST_F(JklWriterTest, EveryTemplateTheLevelDefinesIsWritten) {
  proj.Add("level.jkl", "SECTION: THINGS\n"
                        "World things 1\n"
                        "0: walkplayer walkplayer 0 0 0 0 0 0 -1\n"
                        "end\n"
                        "SECTION: COGS\n"
                        "World cogs 1\n"
                        "0: missing.cog 5\n"
                        "end\n"
                        "SECTION: TEMPLATES\n"
                        "World templates 6\n"
                        "zz_child 08tiebomber\n"
                        "08tiebomber _weapon model3d=tie.3do\n"
                        "_weapon none type=weapon\n"
                        "flyingcrow none type=actor\n"
                        "walkplayer none type=player\n"
                        "orphan lost_parent\n"
                        "end\n");
  lev->LoadFromJKL(proj.Path("level.jkl"));
  ASSERT_EQ(lev->LevelTemplates.size(), 6u);
  const auto templates = [](const std::string& text) {
    const size_t at = text.find("World templates ");
    std::vector<std::string> names;
    size_t line = text.find("\r\n", text.find("#Name:", at)) + 2;
    while (text.compare(line, 3, "end") != 0) {
      names.push_back(text.substr(line, text.find(' ', line) - line));
      line = text.find("\r\n", line) + 2;
    }
    return names;
  };
  // Parent first, else in the level's order.
  const std::vector<std::string> expected = {"_weapon",     "flyingcrow", "walkplayer",
                                             "08tiebomber", "zz_child",   "orphan"};
  std::string text = Save();
  EXPECT_EQ(templates(text), expected);
  EXPECT_NE(text.find("World templates 6\r\n"), std::string::npos);
  EXPECT_NE(text.find("World models 1\r\n0: tie.3do\r\n"), std::string::npos);
  // The library reloaded without the level's templates: they come from the level's own lines.
  TemplateLib->Clear();
  text = Save();
  EXPECT_EQ(templates(text), expected);
  EXPECT_NE(text.find("\r\n08tiebomber _weapon model3d=tie.3do\r\n"), std::string::npos);
}

// A level of the game's shape opened and saved with the shipped library loaded, as the editor
// runs: directly, and through its project file, its templates come back as the level defines
// them, in its order, with the resources its own definitions name.
TEST_F(JklWriterTest, ALevelOpenedAndSavedGivesBackEveryTemplateDefinition) {
  const auto loadShipped = [] {
    ResetTemplateLib();
    ASSERT_TRUE(TemplateLib->LoadFromFile(testing::ShippedData("master.tpl").string()));
  };
  BuildSmallLevel();
  lev->Things.Add(lev->NewThing())->Template = "ghost";
  lev->Things.Add(lev->NewThing())->Template = "crate";
  const std::string jkl = testing::WithRetailTemplates(Save());
  moxtest::KeepFuzzSeed("jkl_retailtemplates.jkl", jkl);
  proj.Add("level.jkl", jkl);
  const std::vector<std::string>& retail = testing::RetailTemplateLines();
  ASSERT_EQ(testing::JklTemplateLines(jkl), retail);

  loadShipped();
  ResetLevel();
  lev = Level.get();
  lev->LoadFromJKL(proj.Path("level.jkl"));
  std::string text = Save();
  EXPECT_EQ(testing::JklTemplateLines(text), retail);
  // The resources the level's own player names are listed (the library's names none of them),
  // after the entries the file was read with.
  for (const char* entry :
       {"World models 4\r\n0: ky.3do\r\n1: bry0.3do\r\n2: crate.3do\r\n3: torch.3do\r\n",
        "World puppets 1\r\n0: ky.pup\r\n",
        "World soundclasses 2\r\n0: exp_bryar.snd\r\n1: ky.snd\r\n",
        "0: door.cog\r\n1: kyle.cog\r\n"})
    EXPECT_NE(text.find(entry), std::string::npos) << entry << text;
  // The shipped library's own templates, which the level does not use, stay out.
  EXPECT_EQ(text.find("\r\n_base "), std::string::npos);

  lev->SaveToMox(proj.Path("level.mox"));
  loadShipped();
  ResetLevel();
  lev = Level.get();
  EXPECT_TRUE(lev->LoadFromMox(proj.Path("level.mox")).Complete);
  text = Save();
  EXPECT_EQ(testing::JklTemplateLines(text), retail);
  EXPECT_NE(text.find("\r\n0: walkplayer walkplayer 1.5 .5 .25 0 90 0 1 "), std::string::npos);
}

TEST_F(JklWriterTest, ProgressRunsItsStagesAndIsHidden) {
  BuildSmallLevel();
  Save();
  const auto& r = Progress.Recorded();
  ASSERT_EQ(r.resets, std::vector<int>{19});
  EXPECT_EQ(r.msgs,
            (std::vector<std::string>{
                "Compiling lists", "Writing sounds", "Writing materials", "Pooling vertices",
                "Writing vertices", "Pooling texture vertices", "Writing texture vertices",
                "Writing Sectors", "Writing Lists", "Writing Templates", "Writing Things"}));
  EXPECT_EQ(r.steps, 18);
  EXPECT_EQ(r.hides, 1);
}

TEST_F(JklWriterTest, AFailedSaveLeavesTheTargetAndTheLevelAsTheyWere) {
  BuildSmallLevel();
  const std::string path = proj.Path("out.jkl");
  proj.Add("out.jkl", "previous level\r\n");
  // A model among the resources whose material count is no number ends the save.
  proj.Add("3do/ky.3do", "MATERIALS lots\n");
  lev->sectors.GetItem(1)->num = 5;
  EXPECT_THROW(lev->SaveToJKL(path), EConvertError);
  EXPECT_EQ(ReadWholeFile(path), "previous level\r\n");
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(proj.Dir()))
    files += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 1) << "the temporary file was left behind";
  EXPECT_EQ(lev->sectors.GetItem(1)->num, 1);
  EXPECT_EQ(Progress.Recorded().hides, 1);
}

// A save refused while the file is written (a thing line longer than the game's line buffer,
// met after the sectors are written) leaves the level as it was: the sectors keep their flags,
// which take the ones written only once the file is in place.
TEST_F(JklWriterTest, ARefusedSaveLeavesTheLevelAsItWas) {
  BuildSmallLevel();
  TJKSector* a = lev->sectors.GetItem(0); // has a collide box
  a->Flags = 0x4 | kEditorFlagBit;
  TThing* th = lev->Things.GetItem(0);
  for (int i = 0; i < 30; ++i)
    th->AddValue("frame", "(1.123456/2.123456/3.123456:0/90/0)");
  lev->SaveToMox(proj.Path("before.mox"));
  EXPECT_EQ(moxtest::ErrorOf([&] { lev->SaveToJKL(proj.Path("out.jkl")); }),
            "Thing 0: its line is longer than 1022 characters: the JKL was not written");
  EXPECT_FALSE(std::filesystem::exists(proj.Path("out.jkl")));
  EXPECT_EQ(a->Flags, 0x4 | kEditorFlagBit);
  lev->SaveToMox(proj.Path("after.mox"));
  EXPECT_TRUE(ReadWholeFile(proj.Path("after.mox")) == ReadWholeFile(proj.Path("before.mox")))
      << "the refused save changed the level";
  // Once the save goes through, the sector has the flags written.
  while (th->vals.Count() > 2)
    th->vals.Delete(th->vals.Count() - 1);
  lev->SaveToJKL(proj.Path("out.jkl"));
  EXPECT_EQ(a->Flags, 0x1004);
}

TEST_F(JklWriterTest, ASurfaceTheGameCannotReadIsRefusedAndNothingIsWritten) {
  BuildSmallLevel();
  const std::string path = proj.Path("out.jkl");
  proj.Add("out.jkl", "previous level\r\n");
  struct Case {
    const char* name;
    std::function<void()> damage;
    const char* message;
  };
  const Case cases[] = {
      {"two corners",
       [&] {
         lev->sectors.GetItem(1)->surfaces.GetItem(3)->DeleteVertex(0);
         lev->sectors.GetItem(1)->surfaces.GetItem(3)->DeleteVertex(0);
       },
       "Sector 1 surface 3 has only 2 corners"},
      {"a corner of another sector",
       [&] {
         lev->sectors.GetItem(0)->surfaces.GetItem(2)->Vertices->SetItem(
             1, lev->sectors.GetItem(1)->vertices.GetItem(0));
       },
       "Sector 0 surface 2 has corner 1 on a vertex that is not one of its sector's"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.damage();
    try {
      lev->SaveToJKL(path);
      ADD_FAILURE() << "the level was written";
    } catch (const EMoxError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
      EXPECT_NE(std::string(e.what()).find("the JKL was not written"), std::string::npos);
    }
    EXPECT_EQ(ReadWholeFile(path), "previous level\r\n");
  }
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(proj.Dir()))
    files += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 1);
}

// The JKL writes vertices within 1e-4 of each other on every axis as one world vertex. Where
// that would move two vertices of a sector onto one place, the level would not come back as it
// is (the game and the editor read a sector of fewer vertices, its surfaces of fewer corners):
// the save is refused, naming the sector, and the old file stays. Vertices are compared as the
// writer pools them, so two vertices 1.5e-4 apart that both join a vertex of an earlier sector
// between them count too; two at one place are written as the one they are. Only the vertices
// the JKL keeps count: a vertex no surface uses (as a plug-in's AddVertex leaves one) is not
// read back from it, wherever it was written.
TEST_F(JklWriterTest, VerticesTheJklWouldWriteAsOneAreRefused) {
  const std::string path = proj.Path("out.jkl");
  const auto moxData = std::filesystem::path(MOX_TEST_DATA).parent_path().parent_path() / "MoxData";
  struct Case {
    const char* what;
    std::function<void(TJKLevel&)> damage;
    const char* message;
    bool unused = false; // vertices no surface uses: no write rule refuses the sector either
  };
  const auto move = [](TJKVertex* v, const TVector& to) {
    v->x = to.x;
    v->y = to.y;
    v->z = to.z;
  };
  const Case cases[] = {
      {"a vertex 1e-5 from another",
       [&](TJKLevel& l) {
         const TJKSector* s = l.sectors.GetItem(1);
         TVector p = s->vertices.GetItem(1)->AsVector();
         p.x += 1e-5;
         move(s->vertices.GetItem(0), p);
       },
       "Sector 1 vertices 0 and 1 would be written as one vertex, as the JKL joins vertices "
       "within 0.0001 of each other: the JKL was not written"},
      {"a room shrunk to a point",
       [&](TJKLevel& l) {
         TJKSector* s = l.sectors.GetItem(2);
         TVector c;
         CalcSectorCenter(s, c.x, c.y, c.z);
         for (TJKVertex* v : s->vertices)
           move(v,
                {c.x + (v->x - c.x) * 1e-7, c.y + (v->y - c.y) * 1e-7, c.z + (v->z - c.z) * 1e-7});
       },
       "Sector 2 vertices 0 and 1 would be written as one vertex"},
      {"two vertices joined through one of the hall's",
       [&](TJKLevel& l) {
         const TVector p = l.sectors.GetItem(0)->vertices.GetItem(0)->AsVector();
         TJKSector* round = l.sectors.GetItem(4);
         move(round->vertices.GetItem(0), {p.x - 0.75e-4, p.y, p.z});
         move(round->vertices.GetItem(1), {p.x + 0.75e-4, p.y, p.z});
       },
       "Sector 4 vertices 0 and 1 would be written as one vertex"},
      // The first of two 0.9e-4 apart joins the hall's vertex, the second lies beyond it: the
      // file keeps the two apart.
      {"two vertices near each other beside one of the hall's",
       [&](TJKLevel& l) {
         const TVector p = l.sectors.GetItem(0)->vertices.GetItem(0)->AsVector();
         TJKSector* round = l.sectors.GetItem(4);
         move(round->vertices.GetItem(0), {p.x + 0.9e-4, p.y, p.z});
         move(round->vertices.GetItem(1), {p.x + 1.8e-4, p.y, p.z});
       },
       nullptr},
      // A door closed to its floor, as the Dark Forces import keeps one: its ceiling's corners
      // are its floor's, which the file holds as they are.
      {"a room closed to its floor",
       [&](TJKLevel& l) {
         TJKSector* s = l.sectors.GetItem(3);
         for (TJKVertex* v : s->vertices)
           v->z = 0;
       },
       nullptr},
      {"two vertices no surface uses 1e-5 apart",
       [&](TJKLevel& l) {
         TJKSector* s = l.sectors.GetItem(1);
         const TVector p = s->vertices.GetItem(1)->AsVector();
         NewVertexAt(s, p.x + 0.5, p.y, p.z);
         NewVertexAt(s, p.x + 0.5 + 1e-5, p.y, p.z);
       },
       nullptr, true},
      {"a vertex no surface uses 1e-5 from a corner",
       [&](TJKLevel& l) {
         TJKSector* s = l.sectors.GetItem(1);
         const TVector p = s->vertices.GetItem(1)->AsVector();
         NewVertexAt(s, p.x + 1e-5, p.y, p.z);
       },
       nullptr, true},
      {"two vertices no surface uses joined through one of the hall's",
       [&](TJKLevel& l) {
         const TVector p = l.sectors.GetItem(0)->vertices.GetItem(0)->AsVector();
         TJKSector* round = l.sectors.GetItem(4);
         NewVertexAt(round, p.x - 0.75e-4, p.y, p.z);
         NewVertexAt(round, p.x + 0.75e-4, p.y, p.z);
       },
       nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetLevel();
    lev = Level.get();
    ResetTemplateLib();
    ASSERT_TRUE(TemplateLib->LoadFromFile((moxData / "master.tpl").string()));
    testing::GenerateGameShapedLevel(*lev);
    lev->SaveToJKL(path);
    const std::string before = ReadWholeFile(path);
    c.damage(*lev);
    // The query of the consistency check names what the writer refuses.
    const std::vector<TPooledJoin> joins = JklPooledJoins(*lev);
    const std::string error = moxtest::ErrorOf([&] { lev->SaveToJKL(path); });
    if (!c.message) {
      EXPECT_EQ(error, "(no error)");
      EXPECT_TRUE(joins.empty());
      if (c.unused) {
        EXPECT_TRUE(UnwritableSectors(*lev).empty());
      }
      continue;
    }
    ASSERT_EQ(joins.size(), 1u);
    EXPECT_EQ(error.rfind(Format("Sector %d vertices %d and %d would be written as one vertex",
                                 joins[0].sector, joins[0].a, joins[0].b),
                          0),
              0u)
        << error;
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
    EXPECT_EQ(ReadWholeFile(path), before);
    // The project file keeps the vertices apart.
    EXPECT_NO_THROW(lev->SaveToMox(proj.Path("out.mox")));
  }
}

TEST_F(JklWriterTest, AFileThatCannotBeCreatedChangesNothing) {
  BuildSmallLevel();
  lev->sectors.GetItem(1)->num = 5;
  lev->sectors.GetItem(0)->Flags = kEditorFlagBit;
  EXPECT_THROW(lev->SaveToJKL(proj.Path("no/such/folder/out.jkl")), EInOutError);
  EXPECT_EQ(lev->sectors.GetItem(1)->num, 5);
  EXPECT_EQ(lev->sectors.GetItem(0)->Flags, kEditorFlagBit);
}

TEST(JklNoticeBlockTest, HasThirtyFourRowsOfThirtyTwoCharacters) {
  std::string joined;
  for (std::string_view row : JKLNoticeRows) {
    EXPECT_EQ(row.size(), 32u);
    joined += row;
  }
  EXPECT_EQ(JKLNoticeRows.size(), 34u);
  EXPECT_EQ(joined.size(), 1088u);
  EXPECT_EQ(JKLNoticeBlock().size(), 1154u);
  EXPECT_EQ(JKLNoticeBlock().substr(0, 34), std::string(JKLNoticeRows[0]) + "\r\n");
  EXPECT_EQ(JKLNoticeBlock().substr(1154 - 32), JKLNoticeRows[33]);
}

TEST(JklNoticeBlockTest, MatchesTheSharedCopyByteForByte) {
  // The shared data folder lies beside the checkout (in CI, and for the main checkout), or
  // beside the folder of the worktrees.
  const std::filesystem::path shared = std::filesystem::path(MOX_SHARED_DATA).lexically_normal();
  const std::filesystem::path candidates[] = {
      shared / "jkl-copyright-block.txt",
      (shared / ".." / ".." / ".." / "shared" / "data" / "jkl-copyright-block.txt")
          .lexically_normal()};
  std::string file;
  bool found = false;
  for (const std::filesystem::path& p : candidates)
    if (std::filesystem::is_regular_file(p)) {
      file = ReadWholeFile(p.string());
      found = true;
      break;
    }
  if (!found) {
    const std::string where = candidates[0].string();
    const char* ci = std::getenv("CI");
    if (ci && *ci) FAIL() << "the shared notice block is missing: " << where;
    GTEST_SKIP() << "the shared notice block is not beside the checkout: " << where;
  }
  std::string rows;
  for (std::string_view row : JKLNoticeRows) {
    rows += row;
    rows += '\n';
  }
  EXPECT_EQ(rows, file);
}

} // namespace
} // namespace mox
