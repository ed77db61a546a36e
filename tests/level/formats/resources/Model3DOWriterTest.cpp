/*
 * Tests the 3DO model writer by building models in memory with AddMesh, saving them through the
 * fixture's Save, and checking the written text line by line or against a golden file. Tests also
 * read the file back with CreateFromFile and check that a failed write throws EInOutError. Save
 * keeps each written file as a fuzz seed named after the current test, so the reader's fuzzing
 * starts from real writer output. The fixture resets recorded messages before each test and frees
 * the model and container caches after it, so each test checks only its own messages.
 */
#include "level/formats/resources/Model3DO.h"

#include "level/base/Exceptions.h"
#include "level/base/Messages.h"
#include "level/files/ContainerCache.h"
#include "level/resources/ModelCache.h"

#include "DiskFull.h"
#include "FileFixtures.h"
#include "FuzzSeeds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

using namespace mox;

namespace {

// One corner of a face: the index of a mesh vertex, and the texture coordinates u and v for that
// corner.
struct TCorner {
  int vx;
  float u, v;
};

// Appends a mesh of the given vertices and faces (each a list of corners) to the model.
T3DOMesh* AddMesh(T3DO& model, const std::string& name, const std::vector<TVector>& verts,
                  const std::vector<std::vector<TCorner>>& faces, int mat = 0) {
  T3DOMesh* mesh = model.Meshes.Add(model.NewMesh());
  mesh->Name = name;
  for (const TVector& p : verts) {
    auto v = std::make_unique<TVertex>();
    v->x = p.x;
    v->y = p.y;
    v->z = p.z;
    // release hands the vertex to the mesh's list, so the unique_ptr no longer deletes it.
    mesh->GetVXs()->Add(v.release());
  }
  for (const auto& corners : faces) {
    T3DOFace* face = mesh->faces.Add(std::make_unique<T3DOFace>());
    face->Mat = mat;
    // Every face gets Geo 4, Light 3 and Tex 1, which are the "4 3 1" columns of the expected
    // FACES lines.
    face->Geo = 4;
    face->Light = 3;
    face->Tex = 1;
    for (const TCorner& c : corners) {
      // The position that AddVertex returns is used to reach the texture vertex paired with this
      // corner, so u and v land on the right corner.
      const int at = face->AddVertex(mesh->GetVXs()->GetItem(c.vx));
      face->TXVertices->GetItem(at)->u = c.u;
      face->TXVertices->GetItem(at)->v = c.v;
    }
  }
  return mesh;
}

// The golden model: two materials; a quad of material 1 (face type 2, extra light 0.25) whose
// texture vertices 0 and 3 meet within the tolerance; a triangle in the x = 0 plane that shares
// nothing, and an unused vertex.
void BuildGoldenModel(T3DO& model) {
  model.Mats.Add("dflt.mat");
  model.Mats.Add("Rock.mat");
  // Corner 3 has u 0.00005, close enough to corner 0's (0, 0) that both share one pooled texture
  // vertex.
  T3DOMesh* quad = AddMesh(model, "box0", {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}},
                           {{{0, 0, 0}, {1, 64, 0}, {2, 64, 64}, {3, 0.00005f, 0}}}, 1);
  quad->faces[0]->FaceType = 2;
  quad->faces[0]->ExtraLight = 0.25f;
  AddMesh(model, "box1", {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {5, 5, 5}},
          {{{0, 0.5f, 0.5f}, {1, 16, 0.5f}, {2, 0.5f, 16.001f}}});
}

// Drops each CR that is directly followed by LF, so CR LF text becomes LF text; a lone CR is kept,
// for example "a\r\nb\r" becomes "a\nb\r".
std::string Lf(const std::string& crlf) {
  std::string s;
  for (size_t i = 0; i < crlf.size(); ++i)
    if (!(crlf[i] == '\r' && i + 1 < crlf.size() && crlf[i + 1] == '\n')) s += crlf[i];
  return s;
}

class Model3DOWriterTest : public ::testing::Test {
protected:
  void SetUp() override { ResetMessages(); }
  void TearDown() override {
    FreeModelCache();
    FreeContainerCache();
    ResetMessages();
  }
  // Writes the model and returns the file's bytes (kept as a seed of the 3DO reader's fuzzing).
  std::string Save(T3DO& model, const std::string& name = "out.3do") {
    const std::string path = dir / name;
    model.SaveToFile(path);
    const std::string text = moxtest::ReadBytes(path);
    moxtest::KeepFuzzSeed(std::string("3do_written_") +
                              ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                              ".3do",
                          text);
    return text;
  }
  std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
      // When no CR LF remains, end is npos and substr takes the rest, so a last line without a
      // break is still kept; text ending in CR LF adds no empty line.
      const size_t end = text.find("\r\n", at);
      lines.push_back(text.substr(at, end - at));
      if (end == std::string::npos) break;
      at = end + 2;
    }
    return lines;
  }
  // The lines from the one that equals `from` up to the end.
  std::vector<std::string> LinesFrom(const std::string& text, const std::string& from) {
    std::vector<std::string> all = Lines(text);
    for (size_t i = 0; i < all.size(); ++i)
      if (all[i] == from)
        return std::vector<std::string>(all.begin() + static_cast<long>(i), all.end());
    return {};
  }
  moxtest::TempDir dir;
};

} // namespace

TEST_F(Model3DOWriterTest, WritesTheGoldenText) {
  T3DO model;
  BuildGoldenModel(model);
  const std::string path = dir / "golden.3do";
  const std::string text = Save(model, "golden.3do");
  // Every line ends with CR LF, and the first names the path as given.
  EXPECT_EQ(Lf(text).size() + static_cast<size_t>(std::count(text.begin(), text.end(), '\n')),
            text.size());
  const size_t firstEnd = text.find("\r\n");
  EXPECT_EQ(text.substr(0, firstEnd), "# MODEL " + path + " created by MOX 0.85 beta");
  const std::string golden = moxtest::ReadBytes(MOX_TEST_DATA "/model3do/two_meshes.3do");
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(Lf(text.substr(firstEnd + 2)), golden.substr(golden.find('\n') + 1));
}

TEST_F(Model3DOWriterTest, ReadsBackWithTheSameMeshesVerticesFacesAndMaterials) {
  T3DO model;
  BuildGoldenModel(model);
  Save(model);
  const auto back = T3DO::CreateFromFile(dir / "out.3do", 0);
  EXPECT_TRUE(RecordedMessages().lines.empty());
  ASSERT_EQ(back->Mats.Count(), 2);
  // The material is written as "Rock.mat" but is read back as "ROCK.MAT".
  EXPECT_EQ(back->GetMat(1), "ROCK.MAT");
  ASSERT_EQ(back->Meshes.Count(), 2);
  for (int m = 0; m < 2; ++m) {
    const T3DOMesh& a = *model.Meshes[m];
    const T3DOMesh& b = *back->Meshes[m];
    EXPECT_TRUE(SameText(a.Name, b.Name));
    ASSERT_EQ(a.GetVXs()->Count(), b.GetVXs()->Count());
    for (int i = 0; i < a.GetVXs()->Count(); ++i) {
      EXPECT_NEAR(a.GetVXs()->GetItem(i)->x, b.GetVXs()->GetItem(i)->x, 1e-6);
      EXPECT_NEAR(a.GetVXs()->GetItem(i)->y, b.GetVXs()->GetItem(i)->y, 1e-6);
      EXPECT_NEAR(a.GetVXs()->GetItem(i)->z, b.GetVXs()->GetItem(i)->z, 1e-6);
    }
    ASSERT_EQ(a.faces.Count(), b.faces.Count());
    for (int f = 0; f < a.faces.Count(); ++f) {
      const T3DOFace& fa = *a.faces[f];
      const T3DOFace& fb = *b.faces[f];
      EXPECT_EQ(fa.Mat, fb.Mat);
      EXPECT_EQ(fa.FaceType, fb.FaceType);
      EXPECT_EQ(fa.Geo, fb.Geo);
      EXPECT_EQ(fa.Light, fb.Light);
      EXPECT_EQ(fa.Tex, fb.Tex);
      EXPECT_FLOAT_EQ(fa.ExtraLight, fb.ExtraLight);
      ASSERT_EQ(fa.VertexCount(), fb.VertexCount());
      for (int c = 0; c < fa.VertexCount(); ++c) {
        // Ties the original corner's vertex number to the position of the read-back vertex in its
        // mesh, so faces point at the same vertices.
        EXPECT_EQ(fa.Vertices->GetItem(c)->num, b.GetVXs()->IndexOf(fb.Vertices->GetItem(c)));
        // The tolerance lets the quad's corner 3, with u 0.00005, read back as the pooled u 0.
        EXPECT_NEAR(fa.TXVertices->GetItem(c)->u, fb.TXVertices->GetItem(c)->u, 0.005);
        EXPECT_NEAR(fa.TXVertices->GetItem(c)->v, fb.TXVertices->GetItem(c)->v, 0.005);
      }
    }
  }
}

TEST_F(Model3DOWriterTest, HierarchyOfOneAndOfThreeMeshes) {
  {
    T3DO one;
    AddMesh(one, "solo", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{{0, 0, 0}, {1, 1, 0}, {2, 0, 1}}});
    const auto lines = LinesFrom(Save(one), "SECTION: HIERARCHYDEF");
    // The section header and three lines come before the nodes, so one mesh gives 4 + 1 lines and
    // three meshes give 4 + 4.
    ASSERT_EQ(lines.size(), 5u);
    // A single mesh is its own node 0, with no extra root node.
    EXPECT_EQ(lines[2], "HIERARCHY NODES 1");
    EXPECT_EQ(lines[4], "0:     0x0    0x1   0     -1      -1      -1        0            0  0  "
                        "0  0.0    0.0  0.0   0.0     0.0    0.0     solo");
  }
  {
    T3DO three;
    for (const char* name : {"m0", "m1", "m2"})
      AddMesh(three, name, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{{0, 0, 0}, {1, 1, 0}, {2, 0, 1}}});
    const auto lines = LinesFrom(Save(three), "SECTION: HIERARCHYDEF");
    ASSERT_EQ(lines.size(), 8u);
    // With several meshes, a $$dummy node with no mesh (-1) takes index 0 and the meshes follow as
    // nodes 1 to 3.
    EXPECT_EQ(lines[2], "HIERARCHY NODES 4");
    EXPECT_EQ(lines[4], "0:     0x0    0x1   -1     -1       1      -1        3            0  0  "
                        "0  0.0    0.0  0.0   0.0     0.0    0.0    $$dummy");
    EXPECT_EQ(lines[5], "1:     0x0    0x1    0     -1      -1      2        0            0  0  "
                        "0  0.0    0.0  0.0   0.0     0.0    0.0     m0");
    EXPECT_EQ(lines[6], "2:     0x0    0x1    1     -1      -1      3        0            0  0  "
                        "0  0.0    0.0  0.0   0.0     0.0    0.0     m1");
    EXPECT_EQ(lines[7], "3:     0x0    0x1    2     -1      -1      -1        0            0  0  "
                        "0  0.0    0.0  0.0   0.0     0.0    0.0     m2");
    // The reader takes the meshes where they were: the root moves nothing.
    const auto back = T3DO::CreateFromFile(dir / "out.3do", 0);
    ASSERT_EQ(back->Meshes.Count(), 3);
    // Mesh 2's first vertex was written at x = 1, and it reads back unchanged.
    EXPECT_DOUBLE_EQ(back->Meshes[2]->GetVXs()->GetItem(0)->x, 1.0);
  }
}

TEST_F(Model3DOWriterTest, PoolsTextureVerticesWithinTheTolerance) {
  struct TCase {
    float du;
    int expected;
  };
  // A du of 0.00005 pools corners 0 and 1 into one texture vertex, while 0.001 keeps them apart,
  // giving 1 or 2.
  for (const TCase& c : {TCase{0.00005f, 1}, TCase{0.001f, 2}}) {
    T3DO model;
    AddMesh(model, "m", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
            {{{0, 8, 8}, {1, 8 + c.du, 8}, {2, 8, 8}}});
    // The header carries the count, so a wrong count finds no line and fails the assert below.
    const auto lines = LinesFrom(Save(model), "TEXTURE VERTICES " + std::to_string(c.expected));
    ASSERT_FALSE(lines.empty()) << c.du;
    EXPECT_EQ(lines[2], "0: 8 8");
    // Saves again to the same out.3do, so the text is the same as the one checked above.
    const auto faces = LinesFrom(Save(model), "FACES 1");
    ASSERT_GE(faces.size(), 3u);
    // The pairs are vertex and texture vertex; corner 1 uses texture vertex 0 when pooled and 1
    // when not.
    EXPECT_EQ(faces[2], c.expected == 1 ? "0: 0 0x0 4 3 1 0 3 0, 0 1, 0 2, 0"
                                        : "0: 0 0x0 4 3 1 0 3 0, 0 1, 1 2, 0");
  }
}

TEST_F(Model3DOWriterTest, VertexNormalIsTheMeanOfItsFacesNormals) {
  T3DO model;
  // Vertex 0 is shared by a face with normal (0, 0, 1) and one with normal (1, 0, 0).
  AddMesh(model, "m", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {9, 9, 9}},
          {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {{0, 0, 0}, {2, 0, 0}, {3, 0, 0}}});
  // Without any material, the writer still writes a MATERIALS 0 section.
  EXPECT_TRUE(model.Mats.Empty());
  const std::string text = Save(model);
  EXPECT_FALSE(LinesFrom(text, "MATERIALS 0").empty());
  const auto normals = LinesFrom(text, "VERTEX NORMALS");
  ASSERT_GE(normals.size(), 7u);
  // The mean of (0, 0, 1) and (1, 0, 0) is (.5, 0, .5), not rescaled to unit length, and it is
  // written without leading zeros.
  EXPECT_EQ(normals[2], "0: .5 0 .5");
  EXPECT_EQ(normals[4], "2: .5 0 .5");
  EXPECT_EQ(normals[6], "4: 0 0 0"); // used by no face
  const auto faceNormals = LinesFrom(text, "FACE NORMALS");
  ASSERT_GE(faceNormals.size(), 4u);
  EXPECT_EQ(faceNormals[2], "0: 0 0 1");
  EXPECT_EQ(faceNormals[3], "1: 1 0 0");
}

TEST_F(Model3DOWriterTest, AFailedWriteRaisesAndLeavesTheOldFile) {
  T3DO model;
  BuildGoldenModel(model);
  const std::string path = dir / "old.3do";
  moxtest::WriteBytes(path, "old");
  {
    // While full is in scope the save must throw, and the existing bytes "old" must stay in place.
    moxtest::TDiskFull full;
    EXPECT_THROW(model.SaveToFile(path), EInOutError);
  }
  EXPECT_EQ(moxtest::ReadBytes(path), "old");
  // A path inside a directory that doesn't exist throws the same error.
  EXPECT_THROW(model.SaveToFile(dir / "missing/x.3do"), EInOutError);
}
