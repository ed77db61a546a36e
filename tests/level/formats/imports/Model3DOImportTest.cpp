// The import of a 3DO model: a sector for each mesh, and the bound of the imports on what it
// takes: a number the level cannot hold, a face of fewer than three corners or a line the
// reading stops at end the import at its line, keeping the meshes before it; a model whose
// meshes no level file could hold is refused whole.

#include "level/base/Messages.h"
#include "level/model/Level.h"

#include "../../FileFixtures.h"
#include "../../FuzzSeeds.h"
#include "../../MessageFixtures.h"
#include "../../RefusedImport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace mox;
using moxtest::RecordedLines;

namespace {

// The corners of the unit cube moved by x along the x axis.
std::vector<std::string> CubeVertices(int x) {
  std::vector<std::string> v;
  for (const char* c : {"0 0 0", "1 0 0", "1 1 0", "0 1 0", "0 0 1", "1 0 1", "1 1 1", "0 1 1"}) {
    std::string s = c;
    s.replace(0, 1, std::to_string(x + (s[0] - '0')));
    v.push_back(s);
  }
  return v;
}

// The cube's six faces, counter-clockwise seen from outside as the game's models run.
std::vector<std::string> CubeFaces() {
  std::vector<std::string> f;
  for (const char* c : {"0,0 3,1 2,2 1,3", "4,0 5,1 6,2 7,3", "0,0 1,1 5,2 4,3", "2,0 3,1 7,2 6,3",
                        "0,0 4,1 7,2 3,3", "1,0 2,1 6,2 5,3"})
    f.push_back(std::string("1 0x0 4 4 0 0.0 4 ") + c);
  return f;
}

struct TMeshText {
  std::vector<std::string> vertices; // "x y z"
  std::vector<std::string> faces;    // the face line after its entry number
  std::vector<std::string> texture = {"0 0", "16 0", "16 16", "0 16"};
  // The counts the file gives, when not those of the lists.
  int vertexCount = -1;
  int textureCount = -1;
};

TMeshText Cube(int x) {
  return {CubeVertices(x), CubeFaces()};
}

// A model of one geoset holding the meshes, with the text after its geometry section.
std::string ModelText(const std::vector<TMeshText>& meshes, const std::string& after = "") {
  std::string s = "# MODEL made by the test\r\nSECTION: HEADER\r\n3DO 2.1\r\n\r\n"
                  "SECTION: MODELRESOURCE\r\nMATERIALS 2\r\n  0: dflt.mat\r\n  1: rock.mat\r\n\r\n"
                  "SECTION: GEOMETRYDEF\r\nRADIUS 1.0\r\nINSERT OFFSET 0 0 0\r\nGEOSETS 1\r\n"
                  "GEOSET 0\r\nMESHES " +
                  std::to_string(meshes.size()) + "\r\n";
  for (size_t m = 0; m < meshes.size(); ++m) {
    const TMeshText& mesh = meshes[m];
    s += "\r\nMESH " + std::to_string(m) + "\r\nNAME box" + std::to_string(m) +
         "\r\nRADIUS 1.0\r\nGEOMETRYMODE 4\r\nLIGHTINGMODE 3\r\nTEXTUREMODE 0\r\nVERTICES " +
         std::to_string(mesh.vertexCount >= 0 ? static_cast<size_t>(mesh.vertexCount)
                                              : mesh.vertices.size()) +
         "\r\n";
    for (size_t i = 0; i < mesh.vertices.size(); ++i)
      s += "  " + std::to_string(i) + ": " + mesh.vertices[i] + " 0.0\r\n";
    s += "TEXTURE VERTICES " +
         std::to_string(mesh.textureCount >= 0 ? static_cast<size_t>(mesh.textureCount)
                                               : mesh.texture.size()) +
         "\r\n";
    for (size_t i = 0; i < mesh.texture.size(); ++i)
      s += "  " + std::to_string(i) + ": " + mesh.texture[i] + "\r\n";
    s += "FACES " + std::to_string(mesh.faces.size()) + "\r\n";
    for (size_t i = 0; i < mesh.faces.size(); ++i)
      s += "  " + std::to_string(i) + ": " + mesh.faces[i] + "\r\n";
  }
  return s + after;
}

// The number of the line (from 1) that holds the n-th `what` (from 0).
int LineOf(const std::string& text, const std::string& what, int n = 0) {
  size_t at = text.find(what);
  for (; n > 0; --n)
    at = text.find(what, at + 1);
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
}

class Model3DOImportTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetMessages();
    ResetLevel();
  }
  void TearDown() override {
    ResetLevel();
    ResetMessages();
  }

  bool Import(const std::string& text, const std::string& name = "model.3do") {
    path = dir / name;
    moxtest::WriteBytes(path, text);
    moxtest::KeepFuzzSeed("3do_import_" + name, text);
    return Level->Import3DO(path);
  }

  moxtest::TempDir dir;
  std::string path;
};

TEST_F(Model3DOImportTest, EachMeshBecomesASectorFacingInwards) {
  ASSERT_TRUE(Import(ModelText({Cube(0), Cube(3)})));
  ASSERT_EQ(Level->sectors.Count(), 2);
  const TJKSector* s = Level->sectors[1];
  ASSERT_EQ(s->vertices.Count(), 8);
  EXPECT_DOUBLE_EQ(s->vertices[1]->x, 4.0);
  ASSERT_EQ(s->surfaces.Count(), 6);
  // The bottom face, outward downwards in the model, looks up into the sector.
  const TJKSurface* bottom = s->surfaces[0];
  EXPECT_EQ(bottom->GetVertex(0), s->vertices[1]);
  EXPECT_NEAR(bottom->normal.z, 1.0, 1e-12);
  EXPECT_EQ(UpperCase(bottom->Material), "ROCK.MAT");
  EXPECT_EQ(s->num, 1);
  EXPECT_EQ(s->surfaces[5]->num, 5);
  ASSERT_EQ(Level->Things.Count(), 1);
  EXPECT_EQ(Level->Things[0]->Template, "walkplayer");
  EXPECT_TRUE(RecordedMessages().lines.empty());
}

// A number the level cannot hold, a face of fewer than three corners, or an error that stops
// the reading inside a mesh end the import at the line: the meshes before it stay, neither it
// nor those after it are imported, and the reader gives no report of its own.
TEST_F(Model3DOImportTest, MeshTheLevelCannotHoldEndsTheImportAtItsLine) {
  struct TCase {
    const char* name;
    void (*spoil)(TMeshText&);
    const char* at;  // the text of the line named, in the spoilt mesh
    const char* why; // the report after the line number
  };
  const std::vector<TCase> cases = {
      {"nan", [](TMeshText& m) { m.vertices[2] = "nan 1 0"; }, "2: nan",
       "X is not a number the level can hold"},
      {"huge", [](TMeshText& m) { m.vertices[6] = "4 1e300 1"; }, "6: 4 1e300",
       "Y is not a number the level can hold"},
      {"infinite", [](TMeshText& m) { m.vertices[0] = "3 0 -inf"; }, "0: 3 0 -inf",
       "Z is not a number the level can hold"},
      {"beyond", [](TMeshText& m) { m.vertices[7] = "3 2e9 1"; }, "7: 3 2e9",
       "Y is not a number the level can hold"},
      {"texture", [](TMeshText& m) { m.texture[2] = "nan 16"; }, "0: 1 0x0",
       "U is not a number the level can hold"},
      {"light", [](TMeshText& m) { m.faces[3] = "1 0x0 4 4 0 inf 4 2,0 3,1 7,2 6,3"; },
       "3: 1 0x0 4 4 0 inf", "the extra light is not a number the level can hold"},
      {"two_corners", [](TMeshText& m) { m.faces[4] = "1 0x0 4 4 0 0.0 2 0,0 4,1"; },
       "4: 1 0x0 4 4 0 0.0 2", "a face of 2 corners: a surface needs 3 or more"},
      {"vertex_index", [](TMeshText& m) { m.faces[1] = "1 0x0 4 4 0 0.0 3 4,0 5,1 9,2"; },
       "1: 1 0x0 4 4 0 0.0 3 4,0 5,1 9,2", "Vertex Index is out of bounds: 9"},
      {"bad_number", [](TMeshText& m) { m.faces[2] = "one 0x0 4 4 0 0.0 4 0,0 1,1 5,2 4,3"; },
       "2: one", "'ONE' is not a valid integer value"},
      // A list shorter than its count: the next section's lines are no vertices.
      {"vertex_count", [](TMeshText& m) { m.vertexCount = 60; }, "TEXTURE VERTICES",
       "Bad vertex in line 'TEXTURE VERTICES 4'"},
      {"texture_count", [](TMeshText& m) { m.textureCount = 16; }, "FACES 6",
       "Bad texture vertex in line 'FACES 6'"},
      {"bad_vertex", [](TMeshText& m) { m.vertices[4] = "3 0 one"; }, "4: 3 0 one",
       "Bad vertex in line '4: 3 0 ONE 0.0'"},
      {"material_high", [](TMeshText& m) { m.faces[2] = "9 0x0 4 4 0 0.0 4 0,0 1,1 5,2 4,3"; },
       "2: 9 0x0", "a face names material 9 of the model's 2 materials"},
      {"material_negative", [](TMeshText& m) { m.faces[5] = "-5 0x0 4 4 0 0.0 4 1,0 2,1 6,2 5,3"; },
       "5: -5 0x0", "a face names material -5 of the model's 2 materials"},
      {"texture_index", [](TMeshText& m) { m.faces[0] = "1 0x0 4 4 0 0.0 4 0,0 3,1 2,4800 1,3"; },
       "0: 1 0x0 4 4 0 0.0 4 0,0 3,1 2,4800",
       "A face corner names texture vertex 4800 of the mesh's 4 texture vertices"},
      {"texture_negative", [](TMeshText& m) { m.faces[1] = "1 0x0 4 4 0 0.0 4 4,0 5,-5 6,2 7,3"; },
       "1: 1 0x0 4 4 0 0.0 4 4,0 5,-5",
       "A face corner names texture vertex -5 of the mesh's 4 texture vertices"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResetMessages();
    TMeshText bad = Cube(3);
    c.spoil(bad);
    const std::string text = ModelText({Cube(0), bad, Cube(6)});
    ASSERT_TRUE(Import(text, std::string(c.name) + ".3do"));
    ASSERT_EQ(Level->sectors.Count(), 1);
    EXPECT_DOUBLE_EQ(Level->sectors[0]->vertices[1]->x, 1.0);
    EXPECT_EQ(Level->Things.Count(), 1);
    // The spoilt line is the one in the second mesh.
    const int first = text.find(c.at) < text.find("MESH 1") ? 1 : 0;
    EXPECT_EQ(RecordedMessages().boxes,
              std::vector<std::string>{"File " + path + ": Error at line " +
                                       std::to_string(LineOf(text, c.at, first)) + ": " + c.why});
    EXPECT_EQ(RecordedLines("Warning: "), std::vector<std::string>{});
  }
}

// A model whose meshes the level's files cannot hold (two corners of a mesh that lie apart but
// within 0.0001 of each other, which the JKL would write as one) is refused whole before the
// open level changes, naming the sector and the mesh it comes from; the meshes before it are
// not imported either.
TEST_F(Model3DOImportTest, ModelTheFilesCannotHoldIsRefusedAndTheOpenLevelStays) {
  TMeshText near = Cube(3);
  near.vertices[1] = "3.00001 0 0";
  moxtest::ExpectImportRefused(
      dir, [&] { return Import(ModelText({Cube(0), near}), "near.3do"); },
      "Can't import " + dir / "near.3do" +
          ": Sector 1 vertices 0 and 1 lie within 0.0001 of each other: the JKL would write them "
          "as one vertex. Sector 1 is made from mesh 1 (BOX1)." +
          moxtest::kRefusedImportEnd);
  // A model the files can hold still replaces the open level, which keeps its header values.
  ResetMessages();
  ASSERT_TRUE(Import(ModelText({Cube(0), Cube(3)})));
  EXPECT_EQ(Level->sectors.Count(), 2);
  EXPECT_EQ(Level->Things.Count(), 1);
  EXPECT_EQ(Level->Lights.Count(), 0);
  EXPECT_DOUBLE_EQ(Level->Gravity, 3.5);
  EXPECT_TRUE(RecordedMessages().boxes.empty());
}

// Material -1 and texture vertex -1 are none: the surface has no material, the corner no
// texture coordinates.
TEST_F(Model3DOImportTest, MaterialAndTextureVertexMinusOneAreNone) {
  TMeshText cube = Cube(0);
  cube.faces[0] = "-1 0x0 4 4 0 0.0 4 0,-1 3,1 2,2 1,3";
  ASSERT_TRUE(Import(ModelText({cube})));
  ASSERT_EQ(Level->sectors.Count(), 1);
  const TJKSurface* bottom = Level->sectors[0]->surfaces[0];
  EXPECT_EQ(bottom->Material, "");
  // The corners run the other way round: the model's first corner is the surface's last.
  EXPECT_FLOAT_EQ(bottom->TXVertices->GetItem(3)->u, 0.0f);
  EXPECT_FLOAT_EQ(bottom->TXVertices->GetItem(2)->u, 16.0f);
  EXPECT_TRUE(RecordedMessages().lines.empty());
}

// An error at a line of the only mesh, before any face, is reported at its line, not as a model
// without faces: the level is emptied, with its player.
TEST_F(Model3DOImportTest, ErrorBeforeAnyFaceIsReportedAtItsLine) {
  TMeshText shortList = Cube(3);
  shortList.vertexCount = 60;
  const std::string text = ModelText({shortList});
  ASSERT_TRUE(Import(text, "short.3do"));
  EXPECT_EQ(Level->sectors.Count(), 0);
  EXPECT_EQ(Level->Things.Count(), 1);
  EXPECT_EQ(RecordedMessages().boxes,
            std::vector<std::string>{"File " + path + ": Error at line " +
                                     std::to_string(LineOf(text, "TEXTURE VERTICES")) +
                                     ": Bad vertex in line 'TEXTURE VERTICES 4'"});
}

// An error after the geometry leaves the meshes as they were read, and is reported by its line.
TEST_F(Model3DOImportTest, ErrorAfterTheMeshesKeepsThemAndIsReported) {
  const std::string text =
      ModelText({Cube(0), Cube(3)}, "\r\nSECTION: HIERARCHYDEF\r\nHIERARCHY NODES many\r\n"
                                    "  0: 0x0 0x1 0 -1 -1 -1 0 0 0 0 0 0 0 0 0 0 node\r\n");
  ASSERT_TRUE(Import(text));
  EXPECT_EQ(Level->sectors.Count(), 2);
  EXPECT_EQ(RecordedMessages().boxes,
            std::vector<std::string>{"File " + path + ": Error at line " +
                                     std::to_string(LineOf(text, "HIERARCHY NODES")) +
                                     ": Bad count in line 'HIERARCHY NODES MANY'"});
}

// A model that cannot be read at all leaves the level as it was.
TEST_F(Model3DOImportTest, ModelThatCannotBeReadLeavesTheLevel) {
  ASSERT_TRUE(Import(ModelText({Cube(0)})));
  const std::string whole = ModelText({Cube(0), Cube(3)});
  for (const std::string& text : {whole.substr(0, whole.find("FACES 6", whole.find("MESH 1"))),
                                  std::string("not a model\r\n")}) {
    ResetMessages();
    EXPECT_FALSE(Import(text, "broken.3do"));
    EXPECT_EQ(Level->sectors.Count(), 1);
    EXPECT_EQ(RecordedMessages().boxes,
              std::vector<std::string>{"Can't import " + path + ": Damaged 3DO file: " + path});
  }
  ResetMessages();
  EXPECT_FALSE(Level->Import3DO(dir / "missing.3do"));
  EXPECT_EQ(Level->sectors.Count(), 1);
  ASSERT_EQ(RecordedMessages().boxes.size(), 1u);
}

} // namespace
