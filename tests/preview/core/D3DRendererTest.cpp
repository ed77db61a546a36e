#include "../../level/ImageFixtures.h"
#include "../../level/ProjectFolderFixture.h"
#include "../../level/SectorBuilder.h"
#include "../../platform/rm/RMFakes.h"
#include "PreviewFakes.h"

#include "level/formats/resources/Model3DO.h"
#include "platform/rm/RMDevice.h"
#include "platform/rm/RMFrame.h"
#include "platform/rm/RMMath.h"
#include "platform/rm/RMMesh.h"
#include "platform/rm/RMTexture.h"
#include "platform/rm/RMViewport.h"
#include "preview/core/D3DDevices.h"
#include "preview/core/D3DRenderer.h"
#include "preview/core/DXChecks.h"
#include "preview/core/SceneRules.h"

#include <algorithm>
#include <cmath>

namespace mox {
namespace {

// A control whose hosts record instead of drawing.
class TRMControl : public test::TFakeControl {
public:
  std::unique_ptr<IRMHost> CreateRMHost(int w, int h) override { return window.CreateRMHost(w, h); }
  test::TRecordingWindow window;
};

// A model of one mesh of triangles, one face per material index given, each over the corners
// (0, 0, 0), (1, 0, 0), (0, 1, 0) in that order, the second corner at u = 32.
void AddTriangles(T3DO& model, std::initializer_list<int> mats, TVector shift = {}) {
  T3DOMesh* mesh = model.Meshes.Add(model.NewMesh());
  for (TVector p : {TVector{0, 0, 0}, TVector{1, 0, 0}, TVector{0, 1, 0}}) {
    auto* v = new TVertex();
    v->x = p.x + shift.x;
    v->y = p.y + shift.y;
    v->z = p.z + shift.z;
    mesh->faces.VXList->Add(v);
  }
  for (int mat : mats) {
    auto face = std::make_unique<T3DOFace>();
    face->Geo = 4;
    face->Mat = mat;
    for (int i = 0; i < 3; ++i)
      face->AddVertex(mesh->faces.VXList->GetItem(i));
    face->TXVertices->GetItem(1)->u = 32;
    face->CalcNormal();
    mesh->faces.Add(std::move(face));
  }
}

class D3DRendererTest : public moxtest::ProjectFolderTest {
protected:
  void SetUp() override {
    ProjectFolderTest::SetUp();
    ResetDrivers();
    FullyLit = false;
    r = std::make_unique<TD3DRenderer>(control);
    r->Initialize();
  }
  void TearDown() override {
    r.reset();
    ResetDrivers();
    ProjectFolderTest::TearDown();
  }
  // A one-surface sector with the corners in order, drawn (geometry 4, a material).
  TJKSector* Polygon(const std::vector<TVector>& corners, const std::string& mat = "a.mat") {
    std::vector<int> face;
    for (int i = 0; i < int(corners.size()); ++i)
      face.push_back(i);
    TJKSector* s = moxtest::AddPolySector(*Level, corners, {face}, false);
    s->surfaces[0]->Geo = 4;
    s->surfaces[0]->Material = mat;
    return s;
  }
  // Corner j of group g of sector mesh i, in the scene (FScene) and back in level units.
  TVector LevelPoint(int i, int g, int j) const {
    const D3DVECTOR p = RMTransformPoint(r->Meshes[i]->Group(g).Vertices[j].position,
                                         r->FSubScene->WorldTransform());
    return {p.x / 10.0, p.z / 10.0, p.y / 10.0};
  }
  TPreviewPick Pick(int x = 160, int y = 120) { return r->PickAt(x, y); }
  int Boxes() const { return static_cast<int>(RecordedMessages().boxes.size()); }

  TRMControl control;
  std::unique_ptr<TD3DRenderer> r;
};

TEST_F(D3DRendererTest, ALevelPointLandsAtTenTimesItsXZYInTheScene) {
  TJKSector* s = moxtest::AddBox(*Level, 1, 2, 3, 2, 4, 5);
  for (TJKSurface* sf : s->surfaces) {
    sf->Geo = 4;
    sf->Material = "a.mat";
  }
  r->AddSector(s);
  ASSERT_EQ(r->Meshes.size(), 1u);
  const TJKSurface* floor = s->surfaces[0];
  // Record j is corner n - 1 - j (seen from inside), at (-10x, 10y, 10z) in the sub-scene.
  const D3DRMVERTEX& v = r->Meshes[0]->Group(0).Vertices[0];
  const TVertex* c = floor->Vertices->GetItem(3);
  EXPECT_FLOAT_EQ(v.position.x, float(-10 * c->x));
  EXPECT_FLOAT_EQ(v.position.y, float(10 * c->y));
  EXPECT_FLOAT_EQ(v.position.z, float(10 * c->z));
  const D3DVECTOR scene = RMTransformPoint(v.position, r->FSubScene->WorldTransform());
  EXPECT_NEAR(scene.x, 10 * c->x, 1e-4);
  EXPECT_NEAR(scene.y, 10 * c->z, 1e-4);
  EXPECT_NEAR(scene.z, 10 * c->y, 1e-4);
  // The view: front 0.05, back 5000, view plane +-0.025, over the whole control.
  EXPECT_FLOAT_EQ(r->FView->GetFront(), 0.05f);
  EXPECT_FLOAT_EQ(r->FView->GetBack(), 5000.0f);
  D3DVALUE l, rt, b, t;
  r->FView->GetPlane(&l, &rt, &b, &t);
  EXPECT_EQ(std::vector<float>({l, rt, b, t}),
            std::vector<float>({-0.025f, 0.025f, -0.025f, 0.025f}));
  EXPECT_EQ(r->FDev->GetWidth(), 320u);
  EXPECT_EQ(r->FDev->GetHeight(), 240u);
  EXPECT_EQ(r->FDev->GetTextureQuality(), D3DRMTEXTURE_NEAREST);
  // The table's device, named after the renderer it draws with.
  ASSERT_EQ(D3DDrivers().size(), 1u);
  EXPECT_EQ(D3DDrivers()[0].Name, "RGB Emulation");
  EXPECT_EQ(D3DDrivers()[0].Description, "Test renderer");
}

TEST_F(D3DRendererTest, RedrawTurnsAndMovesTheCameraThenPresents) {
  r->CamX = 1;
  r->CamY = 2;
  r->CamZ = 3;
  r->Pitch = 30;
  r->Yaw = 90;
  control.window.log.clear();
  r->Redraw();
  EXPECT_EQ(control.window.log,
            (std::vector<std::string>{"Clear 0 0 320 240", "Draw 0", "Present"}));
  const TRMMatrix m = r->FCamera->WorldTransform();
  EXPECT_NEAR(m[3][0], 10, 1e-5);
  EXPECT_NEAR(m[3][1], 30, 1e-5);
  EXPECT_NEAR(m[3][2], 20, 1e-5);
  // Forward: (cos P sin Y, cos P cos Y, -sin P) in the level, so (x, z, y) in the scene.
  const D3DVECTOR f = RMTransformDirection({0, 0, 1}, m);
  EXPECT_NEAR(f.x, std::cos(M_PI / 6), 1e-5);
  EXPECT_NEAR(f.y, -0.5, 1e-5);
  EXPECT_NEAR(f.z, 0, 1e-5);
}

// A control whose client area changed size: the device's frames take the new size, so that the
// picture fills it, and the view and a pick at its new centre follow. A host that keeps its size
// is a warning, the view being configured all the same.
TEST_F(D3DRendererTest, ANewViewportSizeResizesTheDeviceThatDrawsIt) {
  TJKSector* wall = Polygon({{-10, 5, -10}, {10, 5, -10}, {10, 5, 10}, {-10, 5, 10}});
  for (bool resizable : {true, false}) {
    SCOPED_TRACE(resizable);
    TRMControl other;
    other.window.resizable = resizable;
    TD3DRenderer d(other);
    d.Initialize();
    d.AddSector(wall);
    ResetMessages();
    other.window.log.clear();
    d.SetViewPort(0, 0, 520, 390);
    EXPECT_EQ(other.window.log, std::vector<std::string>{"Resize 520 390"});
    EXPECT_EQ(d.FDev->GetWidth(), resizable ? 520u : 320u);
    EXPECT_EQ(d.FDev->GetHeight(), resizable ? 390u : 240u);
    EXPECT_EQ(RecordedMessages().lines,
              resizable ? std::vector<std::string>{}
                        : std::vector<std::string>{"Warning: " + DXErrorString(DDERR_UNSUPPORTED) +
                                                   " in SetViewPort"});
    other.window.log.clear();
    d.Redraw();
    EXPECT_EQ(other.window.log,
              (std::vector<std::string>{"Clear 0 0 520 390", "Draw 1", "Present"}));
    EXPECT_EQ(other.window.lastList.Viewport.width, 520);
    EXPECT_EQ(other.window.lastList.Viewport.height, 390);
    // Straight ahead, at the new centre: the wall.
    EXPECT_EQ(d.PickAt(260, 195), ppSurface);
  }
}

TEST_F(D3DRendererTest, InitializeRaisesWithThePlaceOfTheFirstFailure) {
  TRMControl bare;
  bare.window.noGL = true;
  TD3DRenderer d(bare);
  try {
    d.Initialize();
    FAIL() << "no exception";
  } catch (const EDirectX& e) {
    EXPECT_STREQ(e.what(), "DirectX call failed: 88760315\rD3DRMERR_BADDEVICE In "
                           "createDeviceandView when creating device");
  }
  // What was made is freed without a message box.
  EXPECT_EQ(Boxes(), 0);
}

TEST_F(D3DRendererTest, GroupsForDrawnSurfacesWithTheirRenderIDs) {
  Put("a.mat", moxtest::MakeTextureMat(64, 32));
  TJKSector* s = moxtest::AddBox(*Level, 0, 0, 0, 1, 1, 1);
  s->num = 4;
  const struct {
    int geo;
    const char* mat;
  } modes[6] = {{4, "a.mat"}, {0, "a.mat"}, {4, ""}, {4, "a.mat"}, {4, "b.mat"}, {0, ""}};
  for (int i = 0; i < 6; ++i) {
    s->surfaces[i]->Geo = modes[i].geo;
    s->surfaces[i]->Material = modes[i].mat;
    s->surfaces[i]->RenderID = 99;
  }
  TJKSurface* floor = s->surfaces[0];
  floor->Light = 3;
  floor->Tex = 1;
  floor->TXVertices->GetItem(3)->u = 16;
  floor->TXVertices->GetItem(3)->v = 8;
  floor->TXVertices->GetItem(3)->Intensity = 0.5f;
  r->AddSector(s);
  std::vector<int> ids;
  for (TJKSurface* sf : s->surfaces)
    ids.push_back(sf->RenderID);
  EXPECT_EQ(ids, (std::vector<int>{0, -1, -1, 1, 2, -1}));
  const TRMMesh& mesh = *r->Meshes[0];
  ASSERT_EQ(mesh.GetGroupCount(), 3);
  const TRMMesh::TGroup& g = mesh.Group(0);
  EXPECT_EQ(g.Faces, (std::vector<std::vector<uint32_t>>{{0, 1, 2, 3}}));
  EXPECT_EQ(g.Quality, D3DRMFILL_SOLID | D3DRMSHADE_GOURAUD | D3DRMLIGHT_OFF);
  EXPECT_EQ(g.Mapping, D3DRMMAP_PERSPCORRECT);
  ASSERT_NE(g.Texture, nullptr);
  // Record 0 is the last corner: grey from its intensity, its texture point in the MAT's size.
  EXPECT_EQ(g.Vertices[0].color, 0x808080u);
  EXPECT_FLOAT_EQ(g.Vertices[0].tu, 0.25f);
  EXPECT_FLOAT_EQ(g.Vertices[0].tv, 0.25f);
  EXPECT_NEAR(g.Vertices[0].normal.z, 1, 1e-9);
  // The surface with the missing material is drawn untextured, reported once.
  EXPECT_EQ(mesh.Group(2).Texture, nullptr);
  const auto& lines = RecordedMessages().lines;
  const std::string warning = "Warning: Cannot load b.mat for sector 4 surface 4";
  EXPECT_EQ(std::count(lines.begin(), lines.end(), warning), 1);
  r->UpdateSector(s);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), warning), 1);
  // Previewed as a model: every surface, corners in order, white.
  s->Flags = static_cast<int>(kSectorPreviewAs3DO);
  r->UpdateSector(s);
  ASSERT_EQ(r->Meshes[0]->GetGroupCount(), 6);
  EXPECT_EQ(r->Meshes[0]->Group(0).Vertices[0].color, 0xFFFFFFu);
  EXPECT_NEAR(LevelPoint(0, 0, 0).x, floor->Vertices->GetItem(0)->x, 1e-6);
  EXPECT_EQ(s->surfaces[5]->RenderID, 5);
}

TEST_F(D3DRendererTest, ThirtyCornersAreCutToTwentyFour) {
  std::vector<TVector> corners;
  for (int i = 0; i < 30; ++i)
    corners.push_back({std::cos(2 * M_PI * i / 30), 5, std::sin(2 * M_PI * i / 30)});
  r->AddSector(Polygon(corners));
  ASSERT_EQ(r->Meshes[0]->Group(0).Vertices.size(), 24u);
  EXPECT_EQ(r->Meshes[0]->Group(0).Faces[0].size(), 24u);
}

TEST_F(D3DRendererTest, ASectorWithoutADrawnSurfaceIsHeldWithoutAMesh) {
  Put("a.mat", moxtest::MakeTextureMat(8, 8));
  TJKSector* s = Polygon({{0, 1, 0}, {1, 1, 0}, {1, 1, 1}}, "");
  r->AddSector(s);
  ASSERT_EQ(r->sectors.Count(), 1);
  EXPECT_EQ(r->Meshes[0], nullptr);
  EXPECT_EQ(s->surfaces[0]->RenderID, -1);
  r->UpdateSector(s);
  EXPECT_EQ(r->Meshes[0], nullptr);
  // Given a material, the update shows it; taken away again, the entry has none once more.
  s->surfaces[0]->Material = "a.mat";
  r->UpdateSector(s);
  ASSERT_NE(r->Meshes[0], nullptr);
  EXPECT_EQ(r->FSubScene->Visuals().size(), 1u);
  s->surfaces[0]->Material = "";
  r->UpdateSector(s);
  EXPECT_EQ(r->Meshes[0], nullptr);
  EXPECT_TRUE(r->FSubScene->Visuals().empty());
  r->AddSector(Polygon({{0, 2, 0}, {1, 2, 0}, {1, 2, 1}}, ""));
  r->DeleteSector(s);
  EXPECT_EQ(r->sectors.Count(), 1);
  r->ClearSectors();
  EXPECT_TRUE(r->Meshes.empty());
  // Nothing asked to take away or release an empty mesh.
  EXPECT_EQ(Boxes(), 0);
  for (const std::string& line : RecordedMessages().lines)
    EXPECT_EQ(line.find("DirectX"), std::string::npos) << line;
}

TEST_F(D3DRendererTest, PickTakesTheNearerOfTwoSurfacesAlongTheRay) {
  // A small square 5 ahead and a wide wall 2 ahead, both facing the eye: the square's first
  // corner lies nearer the eye than the wall's, yet the wall hides it.
  TJKSector* far = Polygon({{-0.5, 5, -0.5}, {0.5, 5, -0.5}, {0.5, 5, 0.5}, {-0.5, 5, 0.5}});
  TJKSector* near = Polygon({{-10, 2, -10}, {10, 2, -10}, {10, 2, 10}, {-10, 2, 10}});
  r->AddSector(far);
  r->AddSector(near);
  ASSERT_EQ(Pick(), ppSurface);
  EXPECT_EQ(r->SelSC, near);
  EXPECT_EQ(r->SelSF, 0);
  // Without the wall the square; from behind it (turned round) nothing faces the eye.
  r->DeleteSector(near);
  ASSERT_EQ(Pick(), ppSurface);
  EXPECT_EQ(r->SelSC, far);
  r->CamY = 10;
  r->Yaw = 180;
  EXPECT_EQ(Pick(), ppNothing);
  // Off to the side of the square nothing either.
  r->CamY = 0;
  r->Yaw = 0;
  EXPECT_EQ(Pick(0, 0), ppNothing);
}

TEST_F(D3DRendererTest, PickOfASurfaceWhoseSectorLeftTheLevelWarns) {
  TJKLevel other;
  TJKSector* s = moxtest::AddPolySector(other, {{-1, 3, -1}, {1, 3, -1}, {1, 3, 1}, {-1, 3, 1}},
                                        {{0, 1, 2, 3}}, false);
  s->surfaces[0]->Geo = 4;
  s->surfaces[0]->Material = "a.mat";
  r->AddSector(s);
  EXPECT_EQ(Pick(), ppNothing);
  EXPECT_EQ(RecordedMessages().lines.back(),
            "Warning: 3D preview is out of sync with the level! Reload it");
}

TEST_F(D3DRendererTest, AThingWithoutAModelIsAWhiteSquareThatPicksIt) {
  // A wall behind the thing.
  r->AddSector(Polygon({{-10, 5, -10}, {10, 5, -10}, {10, 5, 10}, {-10, 5, 10}}));
  TThing* t = Level->Things.Add(Level->NewThing());
  t->Y = 3;
  r->AddThing(t);
  ASSERT_EQ(r->THMeshes.size(), 1u);
  const TRMMesh::TGroup& g = r->THMeshes[0]->Group(0);
  EXPECT_EQ(g.Faces, (std::vector<std::vector<uint32_t>>{{0, 1, 2, 3}, {3, 2, 1, 0}}));
  EXPECT_EQ(g.Vertices[0].color, 0xFFFFFFu);
  EXPECT_FLOAT_EQ(g.Vertices[0].position.x, -0.5f);
  EXPECT_FLOAT_EQ(g.Vertices[0].position.y, 30.0f);
  EXPECT_FLOAT_EQ(g.Vertices[0].position.z, 0.5f);
  ASSERT_EQ(Pick(), ppThing);
  EXPECT_EQ(r->SelTH, t);
  // Seen from behind too.
  r->CamY = 4;
  r->Yaw = 180;
  ASSERT_EQ(Pick(), ppThing);
  // Beside it, the wall.
  r->CamY = 0;
  r->Yaw = 0;
  ASSERT_EQ(Pick(200, 120), ppSurface);
  r->DeleteThing(t);
  EXPECT_TRUE(r->THMeshes.empty());
}

TEST_F(D3DRendererTest, ThingFacesFromTheModelFlatAndWhite) {
  Put("a.mat", moxtest::MakeTextureMat(64, 32));
  T3DO model;
  model.Mats.Add("A.MAT");
  model.Mats.Add("B.MAT");
  AddTriangles(model, {0, 1});
  TThing* t = Level->Things.Add(Level->NewThing());
  t->num = 7;
  t->X = 10;
  t->YAW = 90;
  t->a3DO = &model;
  r->AddThing(t);
  const TRMMesh& m = *r->THMeshes[0];
  ASSERT_EQ(m.GetGroupCount(), 2);
  const TRMMesh::TGroup& g = m.Group(0);
  EXPECT_EQ(g.Quality, D3DRMFILL_SOLID | D3DRMSHADE_FLAT | D3DRMLIGHT_OFF);
  EXPECT_EQ(g.Mapping, 0u);
  ASSERT_NE(g.Texture, nullptr);
  EXPECT_EQ(m.Group(1).Texture, nullptr);
  // Corner 1 is record 1 of 3 (reversed), turned by the yaw and moved to the thing.
  TVector turned{1, 0, 0};
  RotateVectorPYR(turned, t->PCH, t->YAW, t->ROL);
  EXPECT_NEAR(g.Vertices[1].position.x, -10 * (10 + turned.x), 1e-4);
  EXPECT_NEAR(g.Vertices[1].position.y, 10 * turned.y, 1e-4);
  EXPECT_FLOAT_EQ(g.Vertices[1].tu, 0.5f);
  EXPECT_EQ(g.Vertices[2].position.x, -100.0f);
  EXPECT_EQ(g.Vertices[0].color, 0xFFFFFFu);
  const auto& lines = RecordedMessages().lines;
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Warning: Cannot load B.MAT for thing 7"), 1);
  // A model without a drawn face is the square.
  model.Meshes[0]->faces[0]->Geo = 0;
  model.Meshes[0]->faces[1]->Geo = 0;
  r->UpdateThing(t);
  EXPECT_EQ(r->THMeshes[0]->Group(0).Faces.size(), 2u);
  EXPECT_EQ(r->THMeshes[0]->Group(0).Vertices.size(), 4u);
  r->ClearThings();
  EXPECT_TRUE(r->things.Empty());
}

TEST_F(D3DRendererTest, GammaRepalettesEveryCachedTextureAtOnce) {
  Put("lev.cmp", moxtest::MakeCmp([](int i) { return i; }));
  Put("a.mat", moxtest::MakeMipMat(4, 4, 1, [](int x, int) { return x; }));
  Level->sectors.Add(Level->NewSector())->ColorMap = "lev.cmp";
  TJKSector* s = Polygon({{-1, 3, -1}, {1, 3, -1}, {1, 3, 1}, {-1, 3, 1}});
  s->ColorMap = "lev.cmp";
  r->AddSector(s);
  auto* t = static_cast<TD3DTexture*>(r->Textures.TXList.begin()->second.get());
  ASSERT_NE(t, nullptr);
  // Entry i of the level palette is (i, 255 - i, i / 2).
  EXPECT_EQ(t->Palette[100].red, 100);
  EXPECT_EQ(t->Palette[100].green, 155);
  EXPECT_EQ(t->Image.bytes_per_line, 4);
  EXPECT_EQ(t->Image.palette_size, 256);
  EXPECT_EQ(t->ITexture->Shades(), 64u);
  const uint32_t version = t->ITexture->Version();
  r->SetGamma(2.0);
  EXPECT_EQ(r->Gamma, 2.0);
  EXPECT_EQ(t->Palette[100].red, 200);
  EXPECT_EQ(t->Palette[100].green, 255);
  EXPECT_EQ(t->Palette[100].blue, 100);
  EXPECT_EQ(t->ITexture->Palette()[100].red, 200);
  EXPECT_EQ(t->ITexture->Version(), version + 1);
  // Rounded half to even: 0.5 x 5 = 2.5 gives 2.
  r->SetGamma(0.5);
  EXPECT_EQ(t->Palette[5].red, 2);
  // No warning: this back-end re-palettes at once.
  EXPECT_TRUE(RecordedMessages().lines.empty());
  // The colormap cache goes with the sectors.
  r->ClearSectors();
  EXPECT_TRUE(r->Textures.TXList.empty());
  EXPECT_TRUE(r->Textures.CmpList.empty());
}

TEST_F(D3DRendererTest, ModelPreviewAimsAtTheTurnedCentreOfTheModel) {
  T3DO model;
  model.Mats.Add("A.MAT");
  AddTriangles(model, {0});
  TThing* t = Level->Things.Add(Level->NewThing());
  t->a3DO = &model;
  // Box (0, 1) x (0, 1) x (0, 0): centre (0.5, 0.5, 0), r = sqrt(0.5); R = 10 r, d = f R / 0.025.
  r->SetViewToThing(t);
  const double R = 10 * std::sqrt(0.5), d = 0.05 * R / 0.025;
  EXPECT_NEAR(r->CamX, 0.5, 1e-9);
  EXPECT_NEAR(r->CamY, 0.5 - d / 10, 1e-9);
  EXPECT_NEAR(r->CamZ, 0, 1e-9);
  // Turned as the picker turns it, the centre lies at (-0.5, -0.5, 0).
  t->YAW = 180;
  r->SetViewToThing(t);
  EXPECT_NEAR(r->CamX, -0.5, 1e-9);
  EXPECT_NEAR(r->CamY, -0.5 - d / 10, 1e-9);
  // A model around its origin is looked at from straight back along +Y.
  T3DO centred;
  centred.Mats.Add("A.MAT");
  AddTriangles(centred, {0}, {-0.5, -0.5, 0});
  t->a3DO = &centred;
  r->SetViewToThing(t);
  EXPECT_NEAR(r->CamX, 0, 1e-9);
  EXPECT_NEAR(r->CamY, -d / 10, 1e-9);
  // Turning the model: the sub-scene by yaw, then pitch, about the scene's axes.
  r->AddThing(t);
  r->SetPCHYAW(0, 90);
  const D3DVECTOR x = RMTransformDirection({-1, 0, 0}, r->FSubScene->WorldTransform());
  EXPECT_NEAR(x.x, 0, 1e-6);
  EXPECT_NEAR(x.z, -1, 1e-6);
  // Without a model nothing changes.
  TThing none;
  r->CamX = 7;
  r->SetViewToThing(&none);
  EXPECT_EQ(r->CamX, 7);
}

TEST_F(D3DRendererTest, ChecksRaiseOrWarnWithThePlace) {
  try {
    DXCheck(D3DRMERR_BADOBJECT, "in Initialize");
    FAIL();
  } catch (const EDirectX& e) {
    EXPECT_STREQ(e.what(), "DirectX call failed: 8876030D\rD3DRMERR_BADOBJECT in Initialize");
  }
  EXPECT_NO_THROW(DXCheck(D3DRM_OK, "in Initialize"));
  DXCheckWarn(DDERR_GENERIC, "in AddSector");
  DXCheckWarn(D3DRM_OK, "in AddSector");
  EXPECT_EQ(RecordedMessages().lines,
            (std::vector<std::string>{"Warning: DirectX call failed: 80004005\rGeneric failure. "
                                      "in AddSector"}));
  TRMMesh* mesh = TRMMesh::Create();
  COMRelease(mesh);
  EXPECT_EQ(mesh, nullptr);
  EXPECT_EQ(Boxes(), 0);
  COMRelease(mesh);
  EXPECT_EQ(RecordedMessages().boxes, (std::vector<std::string>{"COMRelease of NULL object"}));
}

TEST_F(D3DRendererTest, FindDriverMatchesNamesWithoutRegardToCase) {
  EXPECT_EQ(FindDriver("rgb emulation"), 0);
  EXPECT_EQ(FindDriver("Ramp Emulation"), 0);
  // Ten devices offered, the odd ones rendering only to 32 bits: the first eight of the others.
  ResetDrivers();
  InitializeDrivers(DDBD_8 | DDBD_16 | DDBD_24, [](const TRMDeviceCallback& callback) {
    for (int i = 0; i < 20; ++i) {
      D3DDEVICEDESC hw, hel;
      (i % 3 == 0 ? hw : hel).dcmColorModel = 1;
      (i % 3 == 0 ? hw : hel).dwDeviceRenderBitDepth = i % 2 ? DDBD_32 : DDBD_16;
      if (!callback(GUID{uint8_t(i)}, "d", "Dev " + std::to_string(i), hw, hel)) break;
    }
    return D3DRM_OK;
  });
  ASSERT_EQ(D3DDrivers().size(), 8u);
  EXPECT_EQ(D3DDrivers()[7].Name, "Dev 14");
  EXPECT_EQ(FindDriver("DEV 4"), 2);
  EXPECT_EQ(FindDriver("Dev 3"), 0);
  // Once per run.
  InitializeDrivers();
  EXPECT_EQ(D3DDrivers().size(), 8u);
  ResetDrivers();
  EXPECT_THROW(InitializeDrivers(DDBD_16, [](const TRMDeviceCallback&) { return DDERR_GENERIC; }),
               EDirectX);
}

} // namespace
} // namespace mox
