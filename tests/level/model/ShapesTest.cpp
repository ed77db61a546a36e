#include "level/model/Shapes.h"
#include "level/base/Exceptions.h"
#include "level/model/Level.h"
#include "level/geometry/SectorQueries.h"
#include "level/resources/Settings.h"
#include "FileFixtures.h"
#include "FuzzSeeds.h"

#include "level/base/Messages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace mox;

namespace {

class ShapesTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetLevel();
    InitShapes();
  }
  void TearDown() override {
    FreeShapes();
    FreeLevel();
  }
  std::string Write(const std::string& text, const std::string& name = "shapes.tpl") {
    const std::string path = dir / name;
    moxtest::WriteBytes(path, text);
    moxtest::KeepFuzzSeed(std::string("shapes_") +
                              ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                              "_" + name,
                          text);
    return path;
  }
  moxtest::TempDir dir;
};

// A small tetrahedron in the shapes format, with a few odd columns and comments.
const char* kWedge = "dflt.cmp - 0 0 5 0 0 0 0 0\r\n"
                     "VXS 4\r\n0 0 0\r\n1 0 0\r\n0 1 0\r\n0 0 1\r\n"
                     "SURFS 4\r\n"
                     "dflt.mat 4 4 4 3 1 0 3 -1 -1 7\r\n 0 0 0 1 1 32 0 2 2 0 32 3 # the floor\r\n"
                     "wall.mat 1 2 3 2 0 .5 3 7 8 3 .25 .25 extra\r\n 0 0 0 0 3 0 0 0 1 0 0 0\r\n"
                     "- 4 4 4 3 1 0 3 -1 -1 7\r\n 0 0 0 0 2 0 0 0 3 0 0 0 1 2 3 4 5 6\r\n"
                     "dflt.mat 4 4 4 3 1 0 3 -1 -1 7\r\n 1 0 0 0 3 0 0 0 2 0 0 0\r\n";

} // namespace

TEST_F(ShapesTest, CubeIsEntryZeroWithNoLevel) {
  ASSERT_EQ(ShapeList->Count(), 1);
  EXPECT_EQ(ShapeList->Strings(0), "Cube");
  TJKSector* cube = GetShape(0);
  EXPECT_EQ(cube->ID, 0);
  EXPECT_EQ(cube->level, nullptr);
  EXPECT_EQ(cube->vertices.Count(), 8);
  EXPECT_EQ(cube->surfaces.Count(), 6);
  const TSectorBox box = CalcSectorBox(cube);
  EXPECT_DOUBLE_EQ(box.x2, 1);
  EXPECT_DOUBLE_EQ(box.z2, 1);
  EXPECT_THROW(GetShape(1), EListError);
}

TEST_F(ShapesTest, LoadsBlocksInFileOrder) {
  const std::string text = std::string("# shapes made by the test\r\nnot a block line\r\n") +
                           "SEC   Big  Wedge  \r\n" + kWedge + "\r\nsec Second # named\r\n" +
                           kWedge;
  const int before = Level->NextID;
  LoadShapes(Write(text));
  ASSERT_EQ(ShapeList->Count(), 3);
  EXPECT_EQ(ShapeList->Strings(0), "Cube");
  EXPECT_EQ(ShapeList->Strings(1), "Big  Wedge"); // inner blanks kept, ends trimmed
  EXPECT_EQ(ShapeList->Strings(2), "Second");
  EXPECT_EQ(Level->NextID, before + 2); // IDs come from the level ...
  EXPECT_EQ(Level->sectors.Count(), 0); // ... but the shapes are not in it

  const TJKSector* s = GetShape(1);
  EXPECT_EQ(s->level, nullptr);
  ASSERT_EQ(s->vertices.Count(), 4);
  ASSERT_EQ(s->surfaces.Count(), 4);
  const TJKSurface* floor = s->surfaces[0];
  EXPECT_EQ(floor->VertexCount(), 3);
  EXPECT_FLOAT_EQ(floor->TXVertices->GetItem(1)->u, 32);
  EXPECT_FLOAT_EQ(floor->TXVertices->GetItem(2)->Intensity, 3);
  // The surface line with the project file's extra columns reads the same; adjoin columns are
  // ignored, and there are no adjoins.
  const TJKSurface* wall = s->surfaces[1];
  EXPECT_EQ(wall->Material, "wall.mat");
  EXPECT_EQ(wall->SurfFlags, 1);
  EXPECT_EQ(wall->FaceFlags, 2);
  EXPECT_EQ(wall->Geo, 3);
  EXPECT_EQ(wall->Light, 2);
  EXPECT_EQ(wall->Tex, 0);
  EXPECT_DOUBLE_EQ(wall->ExtraLight, 0.5);
  EXPECT_EQ(wall->AdjoinFlags, 3);
  EXPECT_FLOAT_EQ(wall->UScale, 1.0f);
  EXPECT_EQ(wall->Adjoin, nullptr);
  EXPECT_EQ(wall->GetVertex(1), s->vertices[3]);
  // "-" is no material; the colour groups set red, green and blue.
  const TJKSurface* third = s->surfaces[2];
  EXPECT_EQ(third->Material, "");
  EXPECT_FLOAT_EQ(third->TXVertices->GetItem(1)->B, 6);
  EXPECT_FLOAT_EQ(third->TXVertices->GetItem(2)->R, 5); // words ran out: unchanged
  EXPECT_EQ(s->surfaces[3]->num, 3);

  // Loading again gives the same entries, not twice as many.
  LoadShapes(Write(text));
  EXPECT_EQ(ShapeList->Count(), 3);
}

TEST_F(ShapesTest, FilesWithoutBlocksOrThatCannotBeOpenedLeaveOnlyTheCube) {
  LoadShapes(Write(std::string("SEC One\r\n") + kWedge));
  ASSERT_EQ(ShapeList->Count(), 2);
  LoadShapes(Write("nothing here\r\n", "empty.tpl"));
  EXPECT_EQ(ShapeList->Count(), 1);
  LoadShapes(Write(std::string("SEC One\r\n") + kWedge));
  EXPECT_THROW(LoadShapes(dir / "missing.tpl"), EInOutError);
  ASSERT_EQ(ShapeList->Count(), 1);
  EXPECT_EQ(ShapeList->Strings(0), "Cube");
}

TEST_F(ShapesTest, SurfaceOnAMissingVertexIsDroppedAndBadBlocksRaise) {
  const std::string bad = "SEC Bad\r\n- - 0 0 5 0 0 0 0 0\r\nVXS 1\r\n0 0 0\r\nSURFS 1\r\n"
                          "- 4 4 4 3 1 0 1 -1 -1 7\r\n 4 0 0 0\r\n";
  ResetMessages();
  LoadShapes(Write(std::string("SEC Good\r\n") + kWedge + bad));
  ASSERT_EQ(ShapeList->Count(), 3);
  EXPECT_EQ(ShapeList->Strings(1), "Good");
  EXPECT_EQ(GetShape(2)->surfaces.Count(), 0);
  ASSERT_EQ(RecordedMessages().lines.size(), 1u);
  EXPECT_EQ(RecordedMessages().lines[0], "Warning: Shape Bad surface 0 names vertex 4, beyond the "
                                         "sector's 1 vertices: the surface was dropped");
  EXPECT_THROW(LoadShapes(Write(std::string("SEC Good\r\n") + kWedge +
                                "SEC Bad\r\n- - 0 0 5 0 0 0 0 0\r\nVXS 1\r\n0 0 0\r\nSURFS 1\r\n"
                                "- 4 4 4 3 1 0 1 -1 -1 7\r\n x 0 0 0\r\n")),
               EConvertError);
  ASSERT_EQ(ShapeList->Count(), 2);
  EXPECT_EQ(ShapeList->Strings(1), "Good");
  // A block cut off by the end of the file raises too.
  EXPECT_THROW(LoadShapes(Write("SEC Cut\r\n- - 0 0 5 0 0 0 0 0\r\nVXS 3\r\n0 0 0\r\n")),
               EMoxError);
  EXPECT_EQ(ShapeList->Count(), 1);
}

TEST_F(ShapesTest, ShippedShapesAreClosedConvexSectors) {
  // The repository's MoxData folder, two levels above the test data folder.
  const std::string path =
      (std::filesystem::path(MOX_TEST_DATA).parent_path().parent_path() / "MoxData" / "shapes.tpl")
          .string();
  LoadShapes(path);
  ASSERT_GE(ShapeList->Count(), 3);
  for (int i = 0; i < ShapeList->Count(); ++i) {
    SCOPED_TRACE(ShapeList->Strings(i));
    TJKSector* s = GetShape(i);
    for (TJKSurface* sf : s->surfaces)
      sf->ReCalc(); // shapes are read without normals
    EXPECT_TRUE(IsSectorConvex(s));
    double cx = 0, cy = 0, cz = 0;
    CalcSectorCenter(s, cx, cy, cz);
    EXPECT_TRUE(IsInSector(s, cx, cy, cz)); // normals point in
    // Every edge is used once in each direction: the shape is closed.
    int edges = 0;
    for (const TJKSurface* a : s->surfaces)
      for (int k = 0; k < a->VertexCount(); ++k) {
        const TVertex* p = a->Vertices->GetItem(k);
        const TVertex* q = a->Vertices->GetItem(a->NextVx(k));
        int reverse = 0;
        for (const TJKSurface* b : s->surfaces)
          for (int m = 0; m < b->VertexCount(); ++m)
            if (b->Vertices->GetItem(m) == q && b->Vertices->GetItem(b->NextVx(m)) == p) ++reverse;
        EXPECT_EQ(reverse, 1);
        ++edges;
      }
    EXPECT_GT(edges, 0);
  }
}

TEST_F(ShapesTest, ShapesFileIsFoundBesideTheProgramOrInTheInstalledDataFolder) {
  const std::string saved = BaseDir;
  // A build tree: the data folder beside the program, in another case.
  moxtest::WriteBytes(dir / "build/moxdata/SHAPES.TPL", "");
  BaseDir = dir / "build/";
  EXPECT_EQ(ShapesFilePath(), dir / "build/moxdata/SHAPES.TPL");
  // An installation: the program in bin, the data in share/mox/MoxData.
  moxtest::WriteBytes(dir / "usr/share/mox/MoxData/shapes.tpl", "");
  std::filesystem::create_directories(dir / "usr/bin");
  BaseDir = dir / "usr/bin/";
  EXPECT_EQ(std::filesystem::weakly_canonical(ShapesFilePath()),
            std::filesystem::weakly_canonical(dir / "usr/share/mox/MoxData/shapes.tpl"));
  BaseDir = saved;
}
