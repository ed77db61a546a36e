// The textured 3D preview drawing through the system's OpenGL (Mesa's software renderer under
// Xvfb): a textured room seen from inside and from outside, lit and fully lit surfaces, a pick of
// what the picture shows, and a picture of a generated level saved for a reviewer. Each test
// skips when no OpenGL context can be made.

#include "../../../editor/ui/QtApp.h"
#include "../../../level/ImageFixtures.h"
#include "../../../level/JklGeneratedLevel.h"
#include "../../../level/ProjectFolderFixture.h"
#include "../../../level/SectorBuilder.h"

#include "preview/PreviewImageControl.h"
#include "preview/core/D3DDevices.h"
#include "preview/core/D3DRenderer.h"
#include "preview/core/SceneRules.h"

#include <QImage>

#include <filesystem>
#include <iostream>
#include <map>

namespace mox {
namespace {

constexpr QRgb kBlack = 0xFF000000u;

// Palette entry i of the colormaps the tests write: (i, 255 - i, i / 2), opaque.
QRgb Entry(int i) {
  return qRgb(i, 255 - i, i / 2);
}

class TexturedPreviewTest : public moxtest::ProjectFolderTest {
protected:
  void SetUp() override {
    TestApp();
    ProjectFolderTest::SetUp();
    ResetDrivers();
    FullyLit = false;
    if (!control.CreateRMHost(8, 8)) GTEST_SKIP() << "no OpenGL context on this display";
    Put("room.cmp", moxtest::MakeCmp([](int i) { return i; }));
    // Checks of 8 x 8 texels in the entries 40 and 200.
    Put("check.mat", moxtest::MakeMipMat(
                         64, 64, 1, [](int x, int y) { return ((x / 8 + y / 8) % 2) ? 40 : 200; }));
  }
  void TearDown() override {
    r.reset();
    FullyLit = false;
    ResetDrivers();
    ProjectFolderTest::TearDown();
  }
  // A room from (-2, -2, -2) to (2, 2, 2) with every surface of the material.
  TJKSector* Room(const std::string& material = "check.mat") {
    TJKSector* s = moxtest::AddBox(*Level, -2, -2, -2, 2, 2, 2);
    s->ColorMap = "room.cmp";
    for (TJKSurface* sf : s->surfaces) {
      sf->Geo = 4;
      sf->Light = 3;
      sf->Material = material;
      // Mapped at 16 texels per unit, so that a wall shows the texture once.
      for (int c = 0; c < sf->VertexCount(); ++c) {
        const TVertex* v = sf->Vertices->GetItem(c);
        TTXVertex* t = sf->TXVertices->GetItem(c);
        t->u = static_cast<float>(16 * (v->x + v->y));
        t->v = static_cast<float>(16 * (v->z + v->y));
        t->Intensity = 0.25f;
      }
    }
    return s;
  }
  void Start() {
    r = std::make_unique<TD3DRenderer>(control);
    r->Initialize();
  }
  const QImage& Draw() {
    r->Redraw();
    return control.Image();
  }
  // The colours of the picture and how often each shows.
  static std::map<QRgb, int> Colours(const QImage& image) {
    std::map<QRgb, int> out;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        ++out[image.pixel(x, y)];
    return out;
  }

  TPreviewImageControl control{320, 240};
  std::unique_ptr<TD3DRenderer> r;
};

TEST_F(TexturedPreviewTest, ARoomIsSeenFromInsideAndItsWallsAreNotSeenFromOutside) {
  FullyLit = true;
  TJKSector* room = Room();
  room->surfaces[2]->Material = "missing.mat"; // the south wall, white
  Start();
  r->AddSector(room);
  // From the middle, looking at the north wall: only the texture's two colours, half and half.
  const std::map<QRgb, int> inside = Colours(Draw());
  ASSERT_EQ(inside.size(), 2u);
  ASSERT_EQ(inside.count(Entry(40)), 1u);
  ASSERT_EQ(inside.count(Entry(200)), 1u);
  EXPECT_NEAR(inside.at(Entry(40)), 320 * 240 / 2, 320 * 240 / 10);
  // Turned and pitched, still every pixel is the room's; turned round, the white wall.
  r->Yaw = 35;
  r->Pitch = 60;
  EXPECT_EQ(Colours(Draw()).count(kBlack), 0u);
  r->Yaw = 180;
  r->Pitch = 0;
  EXPECT_EQ(Colours(Draw()).count(qRgb(255, 255, 255)), 1u);
  // From outside, south of it: the white wall turns its back to the eye and is not drawn; the
  // room's far walls show through it from their inner side, the rest is black.
  r->Yaw = 0;
  r->CamY = -10;
  const std::map<QRgb, int> outside = Colours(Draw());
  EXPECT_EQ(outside.count(qRgb(255, 255, 255)), 0u);
  EXPECT_EQ(outside.count(Entry(40)), 1u);
  EXPECT_GT(outside.at(kBlack), 320 * 240 / 2);
  // From outside, behind the north wall, looking away from the room: nothing at all.
  r->CamY = 10;
  const std::map<QRgb, int> away = Colours(Draw());
  ASSERT_EQ(away.size(), 1u);
  EXPECT_EQ(away.begin()->first, kBlack);
}

TEST_F(TexturedPreviewTest, FullyLitSurfacesAreWhiteAndLitOnesTheirLight) {
  // A material that is not there: the surfaces are drawn in their corners' colours.
  TJKSector* room = Room("missing.mat");
  Start();
  r->AddSector(room);
  const std::map<QRgb, int> lit = Colours(Draw());
  ASSERT_EQ(lit.size(), 1u);
  EXPECT_EQ(lit.begin()->first, qRgb(64, 64, 64));
  FullyLit = true;
  r->UpdateSector(room);
  const std::map<QRgb, int> white = Colours(Draw());
  ASSERT_EQ(white.size(), 1u);
  EXPECT_EQ(white.begin()->first, qRgb(255, 255, 255));
}

TEST_F(TexturedPreviewTest, AClickPicksTheSurfaceThePictureShows) {
  FullyLit = true;
  TJKSector* room = Room();
  room->surfaces[5]->Material = "missing.mat"; // the east wall, white
  Start();
  r->AddSector(room);
  r->Yaw = 90;
  const QImage& image = Draw();
  EXPECT_EQ(image.pixel(160, 120), qRgb(255, 255, 255));
  ASSERT_EQ(r->PickAt(160, 120), ppSurface);
  EXPECT_EQ(r->SelSC, room);
  EXPECT_EQ(r->SelSF, 5);
  // Looking down at the floor near the bottom edge of the view.
  r->Pitch = 80;
  Draw();
  ASSERT_EQ(r->PickAt(160, 230), ppSurface);
  EXPECT_EQ(r->SelSF, 0);
}

TEST_F(TexturedPreviewTest, AGeneratedLevelIsSavedAsAPicture) {
  // The generated level's materials, each a pattern of its own, and its two colormaps.
  Put("dflt.cmp", moxtest::MakeCmp([](int i) { return i; }));
  Put("sky.cmp", moxtest::MakeCmp([](int i) { return 255 - i; }));
  Put("dflt.mat", moxtest::MakeMipMat(32, 32, 1, [](int x, int y) { return 16 + (x ^ y) % 64; }));
  Put("00tgrey.mat", moxtest::MakeMipMat(64, 64, 1, [](int x, int y) {
        return 96 + ((x / 16 + y / 16) % 2) * 64 + y % 16;
      }));
  Put("stone.mat",
      moxtest::MakeMipMat(16, 16, 1, [](int x, int y) { return 128 + x * 4 + y / 4; }));
  testing::TGeneratedLevelOptions o;
  o.nx = 6;
  o.ny = 3;
  o.cogs = false;
  testing::GenerateLevel(*Level, o);
  // Portals open, every other surface drawn: a view along the row of rooms.
  for (TJKSector* s : Level->sectors)
    for (TJKSurface* sf : s->surfaces)
      sf->Geo = sf->Adjoin ? 0 : 4;
  Start();
  for (TJKSector* s : Level->sectors)
    r->AddSector(s);
  for (TThing* t : Level->Things)
    r->AddThing(t);
  // In the first room, above its floor, looking along the row of rooms and a little down.
  r->CamX = 0.5;
  r->CamY = 2;
  r->CamZ = 2.5;
  r->Yaw = 80;
  r->Pitch = 12;
  const QImage& image = Draw();
  const std::filesystem::path out = std::filesystem::path(MOX_TEST_OUTPUT) / "textured-preview.png";
  ASSERT_TRUE(image.save(QString::fromStdString(out.string())));
  const std::map<QRgb, int> colours = Colours(image);
  EXPECT_GT(colours.size(), 20u);
  EXPECT_LT(colours.count(kBlack) ? colours.at(kBlack) : 0, 320 * 240 / 10);
  std::cout << "The textured preview's picture: " << out.string() << "\n";
  // The level with its resources as a project folder, to open in the editor.
  const std::filesystem::path project = std::filesystem::path(MOX_TEST_OUTPUT) / "project";
  std::filesystem::remove_all(project);
  std::filesystem::create_directories(project);
  for (const auto& entry : std::filesystem::directory_iterator(this->project.Path()))
    std::filesystem::copy_file(entry.path(), project / entry.path().filename());
  Level->SaveToJKL((project / "rooms.jkl").string());
}

} // namespace
} // namespace mox
