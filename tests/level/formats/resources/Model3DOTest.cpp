/*
 * Tests reading 3DO models with T3DO::CreateFromFile, and sharing them through the cache with
 * Load3DO and Free3DO. The helpers build 3DO text piece by piece: Header, then geosets of MeshText
 * blocks, then an optional Hierarchy of Node lines. Write saves each text both as a fuzz seed and
 * as a temp file, and the tests then check meshes, faces, boxes, radii and the warnings gathered
 * by Warnings. The fixture frees the model cache on both sides of each test so ModelCache counts
 * start at zero. Damaged input is expected to raise E3DODamaged with exactly one "Damaged 3DO
 * file" warning, and the cache must keep no part-read model.
 */
#include "level/formats/resources/Model3DO.h"
#include "level/base/Exceptions.h"
#include "level/base/Messages.h"
#include "level/files/ContainerCache.h"
#include "level/resources/ModelCache.h"
#include "level/resources/ResourceSearch.h"

#include "FileFixtures.h"
#include "FuzzSeeds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace mox;

namespace {

// One mesh of a 3DO text: vertices "x y z", texture vertices "u v" and face lines as written
// after their entry number.
std::string MeshText(int n, const std::string& name, const std::vector<std::string>& verts,
                     const std::vector<std::string>& tverts,
                     const std::vector<std::string>& faces) {
  // Each vertex line gets an extra " 0.0" field, and one "0 0 1" normal is written per vertex and
  // per face. For example, MeshText(0, "a", {"0 0 0"}, {}, {kDot}) writes "VERTICES 1" followed by
  // "  0: 0 0 0 0.0".
  std::string s = "\nMESH " + std::to_string(n) + "\nNAME " + name +
                  "\nRADIUS 1.0\nGEOMETRYMODE 4\nLIGHTINGMODE 3\nTEXTUREMODE 0\n\nVERTICES " +
                  std::to_string(verts.size()) + "\n";
  for (size_t i = 0; i < verts.size(); ++i)
    s += "  " + std::to_string(i) + ": " + verts[i] + " 0.0\n";
  s += "\nTEXTURE VERTICES " + std::to_string(tverts.size()) + "\n";
  for (size_t i = 0; i < tverts.size(); ++i)
    s += "  " + std::to_string(i) + ": " + tverts[i] + "\n";
  s += "\nVERTEX NORMALS\n";
  for (size_t i = 0; i < verts.size(); ++i)
    s += "  " + std::to_string(i) + ": 0 0 1\n";
  s += "\nFACES " + std::to_string(faces.size()) + "\n";
  for (size_t i = 0; i < faces.size(); ++i)
    s += "  " + std::to_string(i) + ": " + faces[i] + "\n";
  s += "\nFACE NORMALS\n";
  for (size_t i = 0; i < faces.size(); ++i)
    s += "  " + std::to_string(i) + ": 0 0 1\n";
  return s;
}

// A face of one corner at vertex 0: a model must hold a face to be whole.
constexpr const char* kDot = "0 0x0 4 3 0 0.0 1 0,0";

// Every model starts with two materials, the second carrying a trailing comment. Only the GEOSETS
// count varies.
std::string Header(int geosets) {
  return "# MODEL made by the test\nSECTION: HEADER\n3DO 2.1\n\nSECTION: MODELRESOURCE\n"
         "MATERIALS 2\n\n  0: dflt.mat\n  1: Rock.mat # a comment\n\n"
         "SECTION: GEOMETRYDEF\nRADIUS 1.0\nINSERT OFFSET 0 0 0\n\nGEOSETS " +
         std::to_string(geosets) + "\n";
}

// A model of `geosets` sets; geoset g holds one triangle mesh "G<g>" whose first vertex is at
// x = g.
std::string GeosetModel(int geosets) {
  // Mesh names are written lowercase ("g3") and the tests expect them back upper-cased ("G3").
  std::string s = Header(geosets);
  for (int g = 0; g < geosets; ++g) {
    s += "\nGEOSET " + std::to_string(g) + "\nMESHES 1\n";
    s += MeshText(0, "g" + std::to_string(g), {std::to_string(g) + " 0 0", "0 1 0", "0 0 1"},
                  {"0 0", "1 1"}, {"0 0x0 4 3 0 0.0 3 0,0 1,1 2,0"});
  }
  return s;
}

std::string Hierarchy(const std::vector<std::string>& nodes) {
  // Each node line is its entry number, then the fields "0x0 0x1", then the caller's node text.
  std::string s = "\nSECTION: HIERARCHYDEF\nHIERARCHY NODES " + std::to_string(nodes.size()) + "\n";
  for (size_t i = 0; i < nodes.size(); ++i)
    s += "  " + std::to_string(i) + ": 0x0 0x1 " + nodes[i] + "\n";
  return s;
}

// A hierarchy node: mesh, parent, offset, angles and pivot.
std::string Node(int mesh, int parent, const char* offset, const char* pyr, const char* pivot) {
  // Mesh and parent are followed by the fixed fields "-1 -1 0", then the three vectors, and the
  // node name is always "node".
  return std::to_string(mesh) + " " + std::to_string(parent) + " -1 -1 0 " + offset + " " + pyr +
         " " + pivot + " node";
}

class Model3DOTest : public ::testing::Test {
protected:
  // Freeing the cache here lets the cache tests assert exact ModelCache counts.
  void SetUp() override {
    ResetMessages();
    FreeModelCache();
  }
  // The project directory and container cache are reset because some tests point the search at the
  // temp folder.
  void TearDown() override {
    FreeModelCache();
    SetProjectDir("");
    FreeContainerCache();
    ResetMessages();
  }
  // ++seeds_ keeps seed names distinct within a test. The default name m.3do means later writes
  // overwrite earlier ones, so the returned path is only valid until the next Write with the same
  // name.
  std::string Write(const std::string& text, const std::string& name = "m.3do") {
    moxtest::KeepFuzzSeed(std::string("3do_") +
                              ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                              "_" + std::to_string(++seeds_) + ".3do",
                          text);
    const std::string path = dir / name;
    moxtest::WriteBytes(path, text);
    return path;
  }
  std::vector<std::string> Warnings() const {
    std::vector<std::string> w;
    for (const std::string& l : RecordedMessages().lines)
      if (l.rfind("Warning: ", 0) == 0) w.push_back(l.substr(9));
    return w;
  }
  moxtest::TempDir dir;
  int seeds_ = 0;
};

} // namespace

// The trailing comment and the unknown section after the meshes must be read without a warning.
TEST_F(Model3DOTest, ReadsMaterialsMeshesAndFaces) {
  const std::string text =
      Header(1) + "GEOSET 0\nMESHES 2\n" +
      MeshText(0, "base", {"0 0 0", "1 0 0", "0 1 0"}, {"0 0", "16 0", "0 16"},
               {"2 0x1 4 3 3 0.5 3 0,0 1,1 2,5", "1 8 0 0 0 0 3 2, 2 1, 1 0, 0"}) +
      MeshText(1, "Top", {"0 0 2 # comment", "-1 -2 -3"}, {}, {}) +
      "\n\n# trailing comment\nSECTION: UNKNOWN\nfoo\n";
  auto m = T3DO::CreateFromFile(Write(text), 0);
  EXPECT_TRUE(Warnings().empty());
  // A model read directly, outside the cache, starts with RefCount 0.
  EXPECT_EQ(m->RefCount, 0);
  ASSERT_EQ(m->Mats.Count(), 2);
  // Material indices are 0-based and names come back upper-cased. Indices 2 and -1 are out of
  // range and give "".
  EXPECT_EQ(m->GetMat(1), "ROCK.MAT");
  EXPECT_EQ(m->GetMat(2), "");
  EXPECT_EQ(m->GetMat(-1), "");
  ASSERT_EQ(m->Meshes.Count(), 2);
  const T3DOMesh* base = m->Meshes[0];
  EXPECT_EQ(base->Name, "BASE");
  EXPECT_EQ(base->GetVXs()->Count(), 3);
  ASSERT_EQ(base->faces.Count(), 2);
  const T3DOFace* f = base->faces[0];
  EXPECT_EQ(f->Mat, 2);
  EXPECT_EQ(f->FaceType, 1);
  EXPECT_EQ(f->Geo, 4);
  EXPECT_EQ(f->Light, 3);
  EXPECT_EQ(f->Tex, 3);
  EXPECT_FLOAT_EQ(f->ExtraLight, 0.5f);
  ASSERT_EQ(f->VertexCount(), 3);
  EXPECT_EQ(f->Vertices->GetItem(1), base->GetVXs()->GetItem(1)); // shared, not copied
  EXPECT_FLOAT_EQ(f->TXVertices->GetItem(1)->u, 16);
  EXPECT_FLOAT_EQ(f->TXVertices->GetItem(2)->u, 0); // texture index 5 is out of range
  EXPECT_FLOAT_EQ(f->TXVertices->GetItem(2)->v, 0);
  // "v, t" with a blank after the comma, and a face type without "0x" read as hexadecimal.
  const T3DOFace* g = base->faces[1];
  EXPECT_EQ(g->FaceType, 8);
  EXPECT_EQ(g->Vertices->GetItem(0), base->GetVXs()->GetItem(2));
  EXPECT_FLOAT_EQ(g->TXVertices->GetItem(0)->v, 16);
  EXPECT_EQ(m->Meshes[1]->Name, "TOP");
  // The "# comment" after "0 0 2" is dropped, so z reads as 2.
  EXPECT_DOUBLE_EQ(m->Meshes[1]->GetVXs()->GetItem(0)->z, 2);

  // The box spans the vertices of both meshes: x from -1 to 1, y from -2 to 1, z from -3 to 2.
  const TBox b = m->GetBBox();
  EXPECT_FLOAT_EQ(b.x1, -1);
  EXPECT_FLOAT_EQ(b.x2, 1);
  EXPECT_FLOAT_EQ(b.y1, -2);
  EXPECT_FLOAT_EQ(b.y2, 1);
  EXPECT_FLOAT_EQ(b.z1, -3);
  EXPECT_FLOAT_EQ(b.z2, 2);
  // Radii are measured from the origin. For base the farthest vertex is 1 away, and the model's
  // farthest vertex is (-1,-2,-3), which gives sqrt(1+4+9) = sqrt(14).
  EXPECT_DOUBLE_EQ(base->FindRadius(), 1);
  EXPECT_DOUBLE_EQ(m->FindRadius(), std::sqrt(14.0));
  EXPECT_THROW(m->Meshes.GetItem(2), EListError);
  EXPECT_THROW(base->faces.GetItem(-1), EListError);
  // The EXPECT_THROW calls above prove the throw. These blocks only check that the message names
  // the list and the index.
  try {
    m->Meshes.GetItem(7);
  } catch (const EListError& e) {
    EXPECT_STREQ(e.what(), "3DO Mesh Index is out of bounds: 7");
  }
  try {
    base->faces.GetItem(9);
  } catch (const EListError& e) {
    EXPECT_STREQ(e.what(), "3DO Face Index is out of bounds: 9");
  }
}

TEST_F(Model3DOTest, ReadsOnlyTheWantedGeoset) {
  struct Case {
    int geosets, wanted;
    const char* mesh; // empty: no meshes
  };
  // A wanted geoset past the last one falls back to the last: 2 sets with geoset 3 wanted gives
  // G1, and 1 set gives G0.
  const Case cases[] = {{4, 3, "G3"}, {2, 3, "G1"}, {4, 0, "G0"}, {1, 3, "G0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.geosets) + " sets, wanted " + std::to_string(c.wanted));
    auto m = T3DO::CreateFromFile(Write(GeosetModel(c.geosets)), c.wanted);
    ASSERT_EQ(m->Meshes.Count(), 1);
    EXPECT_EQ(m->Meshes[0]->Name, c.mesh);
  }
  EXPECT_TRUE(Warnings().empty());
  // No geoset holds no face: the model is damaged.
  EXPECT_THROW(T3DO::CreateFromFile(Write(GeosetModel(0)), 3), E3DODamaged);
}

TEST_F(Model3DOTest, AnEmptyModelHasAZeroBox) {
  // A default-constructed model has no meshes, which gives an all-zero box and a radius of 0.
  const T3DO m;
  const TBox b = m.GetBBox();
  EXPECT_EQ(b.x1, 0);
  EXPECT_EQ(b.x2, 0);
  EXPECT_EQ(b.z2, 0);
  EXPECT_EQ(m.FindRadius(), 0);
}

TEST_F(Model3DOTest, BoxSentinelGivesZerosForAVertexAt99999) {
  // The only vertex is at x = 99999, and the box comes back all zeros, the same as for an empty
  // model.
  const std::string text =
      Header(1) + "GEOSET 0\nMESHES 1\n" + MeshText(0, "far", {"99999 5 5"}, {}, {kDot});
  auto m = T3DO::CreateFromFile(Write(text), 0);
  const TBox b = m->GetBBox();
  EXPECT_EQ(b.x1, 0);
  EXPECT_EQ(b.y2, 0);
  EXPECT_EQ(b.z2, 0);
}

TEST_F(Model3DOTest, HierarchyMovesMeshesIntoModelSpace) {
  const std::string meshes =
      Header(1) + "GEOSET 0\nMESHES 3\n" + MeshText(0, "root", {"0 0 0"}, {}, {kDot}) +
      MeshText(1, "child", {"0 0 0"}, {}, {}) + MeshText(2, "turned", {"1 0 0"}, {}, {});
  const std::string text = meshes + Hierarchy({
                                        Node(0, -1, "0 2 0", "0 0 0", "0 0 0"),
                                        Node(1, 0, "1 0 0", "0 0 0", "0 0 1"),
                                        Node(2, -1, "0 0 0", "0 90 0", "0 0 0"),
                                    });
  auto m = T3DO::CreateFromFile(Write(text), 0);
  EXPECT_TRUE(Warnings().empty());
  const TVertex* root = m->Meshes[0]->GetVXs()->GetItem(0);
  // The root node's offset (0,2,0) moves its vertex to y = 2.
  EXPECT_DOUBLE_EQ(root->y, 2);
  const TVertex* child = m->Meshes[1]->GetVXs()->GetItem(0);
  // The child adds its own offset (1,0,0), its pivot (0,0,1) and its parent's offset (0,2,0),
  // ending at (1,2,1).
  EXPECT_NEAR(child->x, 1, 1e-12);
  EXPECT_NEAR(child->y, 2, 1e-12);
  EXPECT_NEAR(child->z, 1, 1e-12);
  // Yaw 90 turns (1, 0, 0) as PYRMatrix does.
  TVector expect{1, 0, 0};
  RotateVectorPYR(expect, 0, 90, 0);
  const TVertex* turned = m->Meshes[2]->GetVXs()->GetItem(0);
  EXPECT_NEAR(turned->x, expect.x, 1e-12);
  EXPECT_NEAR(turned->y, expect.y, 1e-12);
  // Yaw 90 must carry (1,0,0) onto the y axis, whatever the sign.
  EXPECT_NEAR(std::abs(turned->y), 1, 1e-12);
}

TEST_F(Model3DOTest, DamagedHierarchyLinksAreIgnoredWithAWarning) {
  const std::string meshes =
      Header(1) + "GEOSET 0\nMESHES 1\n" + MeshText(0, "only", {"0 0 0"}, {}, {kDot});
  // Nodes 0 and 1 are each other's parent; node 2 names a parent and node 3 a mesh that do not
  // exist.
  const std::string text = meshes + Hierarchy({
                                        Node(0, 1, "1 0 0", "0 0 0", "0 0 0"),
                                        Node(-1, 0, "0 1 0", "0 0 0", "0 0 0"),
                                        Node(0, 40, "0 0 1", "0 0 0", "0 0 0"),
                                        Node(5, -1, "9 9 9", "0 0 0", "0 0 0"),
                                    });
  auto m = T3DO::CreateFromFile(Write(text), 0);
  // Node 0 moves by itself and by node 1 (the cycle is cut there); node 2 moves by itself.
  const TVertex* v = m->Meshes[0]->GetVXs()->GetItem(0);
  // Node 0's offset (1,0,0), node 1's (0,1,0) and node 2's (0,0,1) add up to (1,1,1) on the one
  // mesh. Node 3 moves nothing, because mesh 5 does not exist.
  EXPECT_DOUBLE_EQ(v->x, 1);
  EXPECT_DOUBLE_EQ(v->y, 1);
  EXPECT_DOUBLE_EQ(v->z, 1);
  // One warning each for the cycle, the missing parent and the missing mesh. Their text is not
  // checked here.
  EXPECT_EQ(Warnings().size(), 3u);
}

TEST_F(Model3DOTest, ALongChainPlacesEveryNodeByAllItsAncestors) {
  // Node k names mesh k and is the child of node k - 1; each moves by (1, 0, 0), so mesh k ends
  // k + 1 units along x. Every vertex goes through its whole chain once.
  constexpr int kNodes = 2000;
  std::string text = Header(1) + "GEOSET 0\nMESHES " + std::to_string(kNodes) + "\n";
  std::vector<std::string> nodes;
  for (int k = 0; k < kNodes; ++k) {
    text += MeshText(k, "m" + std::to_string(k), {"0 0 0", "0 1 0"}, {},
                     k == 0 ? std::vector<std::string>{kDot} : std::vector<std::string>{});
    nodes.push_back(Node(k, k - 1, "1 0 0", "0 0 0", "0 0 0"));
  }
  text += Hierarchy(nodes);
  // Only mesh 0 has a face, which is enough to keep the 2000-mesh model intact.
  auto m = T3DO::CreateFromFile(Write(text), 0);
  ASSERT_EQ(m->Meshes.Count(), kNodes);
  for (int k : {0, 1, 999, kNodes - 1}) {
    const TVertex* v = m->Meshes[k]->GetVXs()->GetItem(1);
    // Vertex 1 starts at (0,1,0), so mesh 999 ends at x = 1000 with y unchanged at 1.
    EXPECT_DOUBLE_EQ(v->x, k + 1);
    EXPECT_DOUBLE_EQ(v->y, 1);
  }
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(Model3DOTest, TheLeastGeosetCountReadsNoGeometryAndSoNoFace) {
  std::string text = Header(0);
  // The last '0' in Header(0) is the GEOSETS count, so this line sets it to the least 32-bit
  // integer.
  text.replace(text.rfind('0'), 1, "-2147483648");
  const std::string path = Write(text);
  EXPECT_THROW(T3DO::CreateFromFile(path, 0), E3DODamaged);
  // Exactly one warning, naming the full path that was passed in.
  EXPECT_EQ(Warnings(), std::vector<std::string>{"Damaged 3DO file: " + path});
}

TEST_F(Model3DOTest, ReadingErrorsWarnAndKeepWhatWasRead) {
  struct Case {
    const char* name;
    std::string text;
    int meshes, faces;
    const char* warning;
  };
  const std::string head = Header(1) + "GEOSET 0\nMESHES 2\n";
  // In each case reading stops at the bad line with one warning, and the meshes and faces read so
  // far are kept. In "bad count" the second mesh still counts, and the warning quotes the line
  // upper-cased.
  const Case cases[] = {
      {"vertex index outside the mesh",
       head + MeshText(0, "a", {"0 0 0", "1 0 0", "0 1 0"}, {},
                       {"0 0 4 3 0 0 3 0,0 1,0 2,0", "0 0 4 3 0 0 3 0,0 7,0 2,0"}),
       1, 2, "Vertex Index is out of bounds: 7"},
      {"bad count",
       head + MeshText(0, "a", {"0 0 0"}, {}, {kDot}) + "\nMESH 1\nNAME b\nVERTICES x\n" +
           "\nSECTION: HIERARCHYDEF\nHIERARCHY NODES 0\n",
       2, 1, "Bad count in line 'VERTICES X'"},
      {"bad face number", head + MeshText(0, "a", {"0 0 0"}, {}, {"0 zz 4 3 0 0 1 0,0"}), 1, 1,
       "'ZZ' is not a valid integer value"},
      {"corner without comma", head + MeshText(0, "a", {"0 0 0"}, {}, {"0 0 4 3 0 0 2 0,0 0"}), 1,
       1, "A face corner lacks its texture vertex in line '0: 0 0 4 3 0 0 2 0,0 0'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetMessages();
    auto m = T3DO::CreateFromFile(Write(c.text), 0);
    ASSERT_EQ(m->Meshes.Count(), c.meshes);
    EXPECT_EQ(m->Meshes[0]->faces.Count(), c.faces);
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_EQ(Warnings()[0], c.warning);
  }
  // The face read before the bad corner keeps its corners.
  ResetMessages();
  auto m = T3DO::CreateFromFile(Write(cases[0].text), 0);
  EXPECT_EQ(m->Meshes[0]->faces[0]->VertexCount(), 3);
  // The bad face keeps only the corner read before index 7.
  EXPECT_EQ(m->Meshes[0]->faces[1]->VertexCount(), 1);
}

TEST_F(Model3DOTest, HugeCountsInAShortFileEndQuickly) {
  // Counts of two billion meshes, vertices and nodes stand over only a few lines of text. The text
  // runs out and the read must raise E3DODamaged.
  const std::string text = Header(1) +
                           "GEOSET 0\nMESHES 2000000000\nMESH 0\nNAME a\nVERTICES 2000000000\n"
                           "0: 1 2 3\n\nSECTION: HIERARCHYDEF\nHIERARCHY NODES 2000000000\n";
  EXPECT_THROW(T3DO::CreateFromFile(Write(text), 0), E3DODamaged);
}

TEST_F(Model3DOTest, AModelCutShortOrWithoutAFaceIsDamagedAndNeverCached) {
  // The whole model reads cleanly into two meshes, and each case cuts or breaks it at one point.
  const std::string whole =
      Header(1) + "GEOSET 0\nMESHES 2\n" +
      MeshText(0, "a", {"0 0 0", "1 0 0", "0 1 0"}, {"0 0", "1 1"},
               {"0 0x0 4 3 0 0.0 3 0,0 1,1 2,0", kDot}) +
      MeshText(1, "b", {"0 0 1"}, {}, {kDot}) +
      Hierarchy({Node(0, -1, "0 0 0", "0 0 0", "0 0 0"), Node(1, 0, "1 0 0", "0 0 0", "0 0 0")});
  // The text up to (not including) the n-th occurrence of `mark`, or up to `extra` characters
  // beyond its start.
  const auto before = [&whole](const std::string& mark, int n = 1, size_t extra = 0) {
    size_t at = std::string::npos;
    for (int i = 0; i < n; ++i)
      at = whole.find(mark, at == std::string::npos ? 0 : at + 1);
    return whole.substr(0, at + extra);
  };
  std::string garbage;
  // A fixed seed makes the garbage the same on every run. Each byte is a printable character from
  // ' ' onward (90 values), with a newline after every 70.
  uint32_t seed = 12345;
  for (int i = 0; i < 5000; ++i) {
    seed = seed * 1103515245u + 12345u;
    garbage += static_cast<char>(' ' + (seed >> 16) % 90);
    if (i % 70 == 69) garbage += '\n';
  }
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"cut to a third", whole.substr(0, whole.size() / 3)},
      {"inside the materials", before("  1: Rock")},
      {"inside the vertices", before("  2: 0 1 0")},
      {"inside the texture vertices", before("  1: 1 1")},
      {"inside the faces", before("  1: 0 0x0 4 3 0 0.0 1")},
      {"in the middle of a face line", before("  0: 0 0x0 4 3 0 0.0 3", 1, 20)},
      {"before the second mesh", before("\nMESH 1")},
      {"inside the hierarchy nodes", before("  1: 0x0 0x1")},
      {"5000 bytes of garbage", garbage},
      {"no face", Header(1) + "GEOSET 0\nMESHES 1\n" + MeshText(0, "a", {"0 0 0"}, {}, {})},
  };
  ASSERT_EQ(T3DO::CreateFromFile(Write(whole), 0)->Meshes.Count(), 2);
  ASSERT_TRUE(Warnings().empty());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetMessages();
    const std::string path = Write(c.text);
    try {
      T3DO::CreateFromFile(path, 0);
      ADD_FAILURE() << "a damaged model was read";
    } catch (const E3DODamaged& e) {
      // The exception text and the single warning both carry the path given to CreateFromFile.
      EXPECT_EQ(e.what(), "Damaged 3DO file: " + path);
    }
    EXPECT_EQ(Warnings(), std::vector<std::string>{"Damaged 3DO file: " + path});
  }

  // The cache keeps no half model: each load tries the file again and raises.
  ResetMessages();
  // The cut-short model is saved under the name that Load3DO will look up in the project folder.
  Write(whole.substr(0, whole.size() / 3), "door.3do");
  SetProjectDir(dir.Path() + "/");
  for (int i = 0; i < 2; ++i) {
    EXPECT_THROW(Load3DO("door.3do"), E3DODamaged);
    EXPECT_EQ(ModelCache->Count(), 0);
  }
  // Through the cache the warning names the resource as given ("door.3do"), not its full path,
  // once per attempt.
  EXPECT_EQ(Warnings(), std::vector<std::string>(2, "Damaged 3DO file: door.3do"));

  // The well-formed model of the test data is read without a word.
  ResetMessages();
  // The checked-in test model must read with no warning at all.
  EXPECT_EQ(T3DO::CreateFromFile(MOX_TEST_DATA "/model3do/two_meshes.3do", 0)->Meshes.Count(), 2);
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(Model3DOTest, MissingFileRaises) {
  // A missing file raises EInOutError both as a full path and, once a project folder is set, as a
  // bare name.
  EXPECT_THROW(T3DO::CreateFromFile(dir / "none.3do", 0), EInOutError);
  SetProjectDir(dir.Path() + "/");
  EXPECT_THROW(T3DO::CreateFromFile("none.3do", 0), EInOutError);
}

TEST_F(Model3DOTest, CacheSharesOneModelAndFreesItWithTheLastHolder) {
  Write(GeosetModel(4), "ky.3do");
  SetProjectDir(dir.Path() + "/");
  T3DO* a = Load3DO("ky.3do");
  // Lookup ignores case, so "KY.3DO" returns the same model and raises RefCount to 2 with a single
  // cache entry.
  T3DO* b = Load3DO("KY.3DO");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->RefCount, 2);
  EXPECT_EQ(ModelCache->Count(), 1);
  ASSERT_EQ(a->Meshes.Count(), 1);
  EXPECT_EQ(a->Meshes[0]->Name, "G3"); // the cache reads geoset 3

  // Free3DO nulls the reference it is given and drops one count. Only the last holder's free
  // removes the model from the cache.
  Free3DO(a);
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(b->RefCount, 1);
  EXPECT_EQ(ModelCache->Count(), 1);
  Free3DO(b);
  EXPECT_EQ(b, nullptr);
  EXPECT_EQ(ModelCache->Count(), 0);
  Free3DO(b); // nothing for an empty reference

  // A failed load adds nothing to the cache.
  EXPECT_THROW(Load3DO("missing.3do"), EInOutError);
  EXPECT_EQ(ModelCache->Count(), 0);

  // A model read outside the cache belongs to its caller: Free3DO only clears the reference.
  auto own = T3DO::CreateFromFile(dir / "ky.3do", 0);
  T3DO* ref = own.get();
  Free3DO(ref);
  EXPECT_EQ(ref, nullptr);
  EXPECT_EQ(own->Meshes.Count(), 1);
}
