#include "level/base/Messages.h"
#include "level/base/Progress.h"
#include "level/model/Level.h"

#include "../../FileFixtures.h"
#include "../../FuzzSeeds.h"
#include "../../MessageFixtures.h"
#include "../../RefusedImport.h"
#include "../../TextureCoordinates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace mox;
using moxtest::RecordedLines;

namespace {

// A mesh block as 3D Studio writes it: the heading, the vertex list and the face list, with a
// smoothing line after every face.
std::string Mesh(const std::string& heading, const std::vector<std::string>& vertices,
                 const std::vector<std::string>& faces) {
  std::string s = "Named object: \"Box\"\r\n" + heading +
                  " Vertices: " + std::to_string(vertices.size()) +
                  "     Faces: " + std::to_string(faces.size()) + "\r\nVertex list:\r\n";
  for (size_t i = 0; i < vertices.size(); ++i)
    s += "Vertex " + std::to_string(i) + ":  " + vertices[i] + "\r\n";
  s += "Face list:\r\n";
  for (size_t i = 0; i < faces.size(); ++i)
    s += "Face " + std::to_string(i) + ":    " + faces[i] + " AB:1 BC:1 CA:0\r\nSmoothing:  1\r\n";
  return s;
}

std::string Cube() {
  return Mesh("Tri-mesh,",
              {"X:0.0 Y:0.0 Z:0.0", "X:1.0 Y:0.0 Z:0.0", "X:1.0 Y:1.0 Z:0.0", "X:0.0 Y:1.0 Z:0.0",
               "X:0.0 Y:0.0 Z:1.0", "X:1.0 Y:0.0 Z:1.0", "X:1.0 Y:1.0 Z:1.0", "X:0.0 Y:1.0 Z:1.0"},
              {"A:0 B:1 C:2", "A:0 B:2 C:3", "A:4 B:6 C:5", "A:4 B:7 C:6", "A:0 B:4 C:5",
               "A:0 B:5 C:1", "A:1 B:5 C:6", "A:1 B:6 C:2", "A:2 B:6 C:7", "A:2 B:7 C:3",
               "A:3 B:7 C:4", "A:3 B:4 C:0"});
}

std::string Triangle(const std::string& heading, double x) {
  const std::string sx = std::to_string(x);
  return Mesh(heading, {"X:" + sx + " Y:0 Z:0", "X:" + sx + " Y:1 Z:0", "X:" + sx + " Y:0 Z:1"},
              {"A:0 B:1 C:2"});
}

class AscImportTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetMessages();
    ResetLevel();
    Progress.ResetRecord();
  }
  void TearDown() override {
    ResetLevel();
    ResetMessages();
    Progress.ResetRecord();
  }

  bool Import(const std::string& text, const std::string& name = "scene.asc") {
    path = dir / name;
    moxtest::WriteBytes(path, text);
    moxtest::KeepFuzzSeed("asc_" + name, text);
    return Level->ImportAsc(path);
  }

  // The Warning of a structural problem at that line.
  std::string Structural(int line) const {
    return "Error loading file: " + path + " at line " + std::to_string(line);
  }

  moxtest::TempDir dir;
  std::string path;
};

TEST_F(AscImportTest, CubeBecomesOneSectorOfTwelveTriangles) {
  ASSERT_TRUE(Import("Ambient light color: Red=0.3 Green=0.3 Blue=0.3\r\n\r\n" + Cube()));
  ASSERT_EQ(Level->sectors.Count(), 1);
  const TJKSector* s = Level->sectors[0];
  ASSERT_EQ(s->vertices.Count(), 8);
  EXPECT_DOUBLE_EQ(s->vertices[6]->x, 1.0);
  EXPECT_DOUBLE_EQ(s->vertices[6]->z, 1.0);
  ASSERT_EQ(s->surfaces.Count(), 12);
  const TJKSurface* first = s->surfaces[0];
  ASSERT_EQ(first->VertexCount(), 3);
  EXPECT_EQ(first->GetVertex(0), s->vertices[0]);
  EXPECT_EQ(first->GetVertex(1), s->vertices[1]);
  EXPECT_EQ(first->GetVertex(2), s->vertices[2]);
  // The normal follows the corner order a, b, c.
  EXPECT_NEAR(first->normal.z, 1.0, 1e-12);
  EXPECT_NEAR(s->surfaces[2]->normal.z, -1.0, 1e-12);
  EXPECT_EQ(s->surfaces[11]->num, 11);
  EXPECT_EQ(s->num, 0);
  ASSERT_EQ(Level->Things.Count(), 1);
  EXPECT_EQ(Level->Things[0]->Template, "walkplayer");
  EXPECT_EQ(Level->Things[0]->Sec, nullptr);
  EXPECT_EQ(Level->MasterCMP, "");
  EXPECT_EQ(Progress.Recorded().msgs, std::vector<std::string>{"Importing ASC"});
  EXPECT_EQ(Progress.Recorded().resets, std::vector<int>{100});
  EXPECT_EQ(Progress.Recorded().steps, 100);
  EXPECT_EQ(Progress.Recorded().hides, 1);
  EXPECT_TRUE(RecordedMessages().lines.empty());
}

// A scene whose meshes the level's files cannot hold (vertices that lie apart but within 0.0001
// of each other, which the JKL would write as one) is refused whole before the open level
// changes: one Error names the first such sector, the mesh it comes from and the others. A scene
// the files can hold then replaces the level, which keeps its header values.
TEST_F(AscImportTest, ASceneTheFilesCannotHoldIsRefusedAndTheOpenLevelStays) {
  const std::string near =
      Mesh("Tri-mesh,", {"X:0 Y:0 Z:0", "X:0.00001 Y:0 Z:0", "X:0 Y:1 Z:0"}, {"A:0 B:1 C:2"});
  struct TCase {
    const char* name;
    std::string text;
    std::string fault;
  };
  const TCase cases[] = {
      {"near.asc", near,
       "Sector 0 vertices 0 and 1 lie within 0.0001 of each other: the JKL would write them as "
       "one vertex. Sector 0 is made from the mesh at line 2."},
      {"three.asc", Triangle("Tri-mesh,", 0) + near + near + near,
       "Sector 1 vertices 0 and 1 lie within 0.0001 of each other: the JKL would write them as "
       "one vertex. Sector 1 is made from the mesh at line 11. Sectors 2 and 3 cannot be saved "
       "either."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    moxtest::ExpectImportRefused(
        dir, [&] { return Import(c.text, c.name); },
        "Can't import " + dir / c.name + ": " + c.fault + moxtest::kRefusedImportEnd);
  }
  // The level's texture coordinates are those of the level the import makes (320 pixels a
  // unit), whatever the open level's PPU.
  ResetMessages();
  ASSERT_TRUE(Import(Triangle("Tri-mesh,", 0)));
  ASSERT_EQ(Level->sectors.Count(), 1);
  EXPECT_EQ(Level->Things.Count(), 1);
  EXPECT_DOUBLE_EQ(Level->Gravity, 3.5);
  EXPECT_DOUBLE_EQ(Level->PPU, 320.0);
  EXPECT_EQ(Level->MasterCMP, "");
  EXPECT_EQ(Level->Layers.Count(), 0);
  EXPECT_EQ(Level->Lights.Count(), 0);
  EXPECT_EQ(Level->sectors[0]->level, Level.get());
  EXPECT_EQ(Level->Things[0]->level, Level.get());
  const TJKSurface* face = Level->sectors[0]->surfaces[0];
  EXPECT_FLOAT_EQ(moxtest::USpan(face), 320.0f);
  EXPECT_TRUE(RecordedMessages().boxes.empty());
}

TEST_F(AscImportTest, MeshesOfAnyHeadingCaseAndCommentsAreRead) {
  ASSERT_TRUE(
      Import("# a scene\r\n" + Triangle("TRI-MESH,", 0) + "  \t\r\n" + Triangle("tri-Mesh,", 5)));
  ASSERT_EQ(Level->sectors.Count(), 2);
  EXPECT_DOUBLE_EQ(Level->sectors[1]->vertices[0]->x, 5.0);
  EXPECT_EQ(Level->sectors[1]->num, 1);
  EXPECT_EQ(Level->Things.Count(), 1);
  EXPECT_TRUE(RecordedMessages().lines.empty());

  ASSERT_TRUE(Import("nothing but a comment # here\r\n", "empty.asc"));
  EXPECT_EQ(Level->sectors.Count(), 0);
  EXPECT_EQ(Level->Things.Count(), 1);
}

TEST_F(AscImportTest, StructuralProblemsAreWarnedAndTheNextMeshIsRead) {
  // Numbers out of sequence keep their vertex and face; a face count that is too high stops at
  // the next mesh; a mesh without its face list heading is dropped.
  std::string first = Triangle("Tri-mesh,", 0);
  first.replace(first.find("Vertex 1:"), 9, "Vertex 7:");
  first.replace(first.find("Faces: 1"), 8, "Faces: 5");
  std::string dropped = Triangle("Tri-mesh,", 3);
  dropped.replace(dropped.find("Face list:"), 10, "Faces:");
  const std::string text = first + dropped + Triangle("Tri-mesh,", 6);
  ASSERT_TRUE(Import(text));
  ASSERT_EQ(Level->sectors.Count(), 2);
  EXPECT_EQ(Level->sectors[0]->vertices.Count(), 3);
  EXPECT_EQ(Level->sectors[0]->surfaces.Count(), 1);
  EXPECT_DOUBLE_EQ(Level->sectors[1]->vertices[0]->x, 6.0);
  EXPECT_EQ(
      RecordedLines("Warning: "),
      (std::vector<std::string>{
          Structural(5), path + ": line 11 starts a new mesh after 1 of the 5 faces of sector 0",
          Structural(16)}));
}

// A file cut in the middle of a mesh keeps what it holds, with a warning naming what was read: a
// face list cut keeps its sector with the faces read, a vertex list cut leaves its mesh out.
TEST_F(AscImportTest, CutFileIsWarnedWithWhatWasRead) {
  const std::string cube = Cube();
  struct TCase {
    const char* name;
    std::string text;
    int sectors;
    int faces;
    std::string warning;
  };
  const std::vector<TCase> cases = {
      {"faces", cube.substr(0, cube.find("Face 6:")), 1, 6,
       "the file ends after 6 of the 12 faces of sector 0"},
      {"blank_end", cube.substr(0, cube.find("Face 6:")) + "\r\n  \r\n", 1, 6,
       "the file ends after 6 of the 12 faces of sector 0"},
      {"second", Triangle("Tri-mesh,", 5) + cube.substr(0, cube.find("Face 1:")), 2, 1,
       "the file ends after 1 of the 12 faces of sector 1"},
      {"vertices", Triangle("Tri-mesh,", 5) + cube.substr(0, cube.find("Vertex 3:")), 1, 1,
       "the file ends after 3 of the 8 vertices of a mesh, which is left out"},
      // The file ends inside a line: the broken face or vertex is not read.
      {"inside_face", cube.substr(0, cube.find("A:", cube.find("Face 5:")) + 2), 1, 5,
       "the file ends after 5 of the 12 faces of sector 0"},
      {"inside_face_c", cube.substr(0, cube.find("C:", cube.find("Face 5:")) + 2), 1, 5,
       "the file ends after 5 of the 12 faces of sector 0"},
      {"inside_vertex",
       Triangle("Tri-mesh,", 5) + cube.substr(0, cube.find("Z:", cube.find("Vertex 3:"))), 1, 1,
       "the file ends after 3 of the 8 vertices of a mesh, which is left out"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResetMessages();
    ASSERT_TRUE(Import(c.text, std::string("cut_") + c.name + ".asc"));
    ASSERT_EQ(Level->sectors.Count(), c.sectors);
    EXPECT_EQ(Level->sectors[c.sectors - 1]->surfaces.Count(), c.faces);
    EXPECT_EQ(Level->Things.Count(), 1);
    EXPECT_EQ(RecordedLines("Warning: "), std::vector<std::string>{path + ": " + c.warning});
    EXPECT_TRUE(RecordedMessages().boxes.empty());
  }
}

// A corner the level cannot hold ends the import at its line; the meshes before it stay.
TEST_F(AscImportTest, NumbersTheLevelCannotHoldEndTheImport) {
  struct TCase {
    const char* from;
    const char* to;
    const char* field;
  };
  const std::vector<TCase> cases = {{"X:5.000000", "X:nan", "X"},
                                    {"Y:1", "Y:INF", "Y"},
                                    {"Z:1", "Z:-inf", "Z"},
                                    {"Y:0", "Y:1e300", "Y"},
                                    {"X:5.000000", "X:-3e9", "X"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.to);
    ResetMessages();
    std::string bad = Triangle("Tri-mesh,", 5);
    bad.replace(bad.find(c.from), std::string(c.from).size(), c.to);
    const std::string first = Triangle("Tri-mesh,", 0);
    const std::string text = first + bad + Triangle("Tri-mesh,", 9);
    ASSERT_TRUE(Import(text, "nan.asc"));
    ASSERT_EQ(Level->sectors.Count(), 1);
    EXPECT_DOUBLE_EQ(Level->sectors[0]->vertices[0]->x, 0.0);
    EXPECT_EQ(Level->Things.Count(), 1);
    // The line of the bad corner, counted from 1.
    const size_t at = first.size() + bad.find(c.to);
    const int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + at, '\n'));
    EXPECT_EQ(RecordedMessages().boxes,
              std::vector<std::string>{"File " + path + ": Error at line " + std::to_string(line) +
                                       ": " + c.field + " is not a number the level can hold"});
  }
}

// A line that lacks its last fields where the file goes on is a line that does not scan.
TEST_F(AscImportTest, ShortLinesInsideTheFileAreConversionErrors) {
  std::string text = Triangle("Tri-mesh,", 0);
  text.replace(text.find(" Z:0\r\n"), 4, "");
  text.replace(text.find(" C:2"), 19, "");
  ASSERT_TRUE(Import(text, "short.asc"));
  ASSERT_EQ(Level->sectors.Count(), 1);
  EXPECT_EQ(Level->sectors[0]->surfaces.Count(), 1);
  EXPECT_EQ(RecordedLines("Error: "),
            (std::vector<std::string>{"Conversion error at line 4 in file " + path,
                                      "Conversion error at line 8 in file " + path}));
  EXPECT_EQ(RecordedMessages().boxes,
            std::vector<std::string>{"2 errors while importing " + path +
                                     ", listed in the Messages window. The first:\n"
                                     "Conversion error at line 4 in file " +
                                     path});
}

// A count far beyond the lines that follow reads every line after it as one of its list: each
// is an Error line in the Messages window, and the import shows one box.
TEST_F(AscImportTest, DamagedFileShowsOneBoxWithItsLinesInMessages) {
  std::string text = Cube();
  text.replace(text.find("Vertices: 8"), 11, "Vertices: 2000000000");
  ASSERT_TRUE(Import(text, "damaged.asc"));
  // Every line after the eight vertices, to the end of the file, failed to scan as a vertex.
  const std::vector<std::string> errors = RecordedLines("Error: ");
  ASSERT_EQ(errors.size(), 24u);
  EXPECT_EQ(errors.front(), "Conversion error at line 12 in file " + path);
  EXPECT_EQ(RecordedMessages().boxes,
            std::vector<std::string>{"24 errors while importing " + path +
                                     ", listed in the Messages window. The first:\n" +
                                     errors.front()});
  EXPECT_EQ(RecordedMessages().boxCaptions, std::vector<std::string>{"Error"});
  EXPECT_EQ(Level->sectors.Count(), 0);
  EXPECT_EQ(Level->Things.Count(), 1);
}

TEST_F(AscImportTest, BadNumbersAndBadVerticesAreErrors) {
  std::string bad = Triangle("Tri-mesh,", 0);
  bad.replace(bad.find("Y:1"), 3, "Y:one");
  std::string broken = Triangle("Tri-mesh,", 5);
  broken.replace(broken.find("C:2"), 3, "C:9");
  ASSERT_TRUE(Import(bad + broken + Triangle("Tri-mesh,", 9)));
  // The mesh whose face names a vertex it lacks ends the import; the meshes before it stay.
  ASSERT_EQ(Level->sectors.Count(), 1);
  EXPECT_DOUBLE_EQ(Level->sectors[0]->vertices[1]->y, 0.0);
  EXPECT_EQ(Level->Things.Count(), 1);
  EXPECT_EQ(RecordedLines("Error: "),
            (std::vector<std::string>{"Conversion error at line 5 in file " + path,
                                      "Vertex Index is out of bounds: 9"}));
  ASSERT_EQ(RecordedMessages().boxes.size(), 1u);

  ResetMessages();
  EXPECT_FALSE(Level->ImportAsc(dir / "missing.asc"));
  EXPECT_EQ(Level->sectors.Count(), 1);
  ASSERT_EQ(RecordedMessages().boxes.size(), 1u);
  EXPECT_NE(RecordedMessages().boxes[0].find("missing.asc"), std::string::npos);
}

} // namespace
