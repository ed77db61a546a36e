// The map of a small level drawn by the main window's logic into the software renderer's image:
// grid, sectors, things with and without a model, a light, frames, the multiselection and the
// current item where and in the colours they belong, and nothing of a hidden layer.

#include "QtApp.h"

#include "../../LevelGlobals.h"
#include "../../level/CubeSector.h"
#include "../../level/FileFixtures.h"
#include "../EditorFixtures.h"
#include "../FakeMainView.h"
#include "editor/main/MoxMain.h"
#include "editor/render/Renderer.h"
#include "editor/selection/Selection.h"
#include "editor/ui/MapDrawingHost.h"
#include "editor/ui/MapFrame.h"
#include "level/model/Level.h"
#include "level/model/Light.h"
#include "level/base/Messages.h"
#include "level/resources/ModelCache.h"
#include "level/resources/ResourceSearch.h"
#include "level/model/Sector.h"
#include "level/resources/Settings.h"
#include "level/model/Templates.h"
#include "level/model/Thing.h"

#include <QDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace mox {
namespace {

QRgb Rgb(int32_t colorRef) {
  const auto u = static_cast<uint32_t>(colorRef);
  return qRgb(static_cast<int>(u & 0xFF), static_cast<int>((u >> 8) & 0xFF),
              static_cast<int>((u >> 16) & 0xFF));
}
int32_t Ref(int r, int g, int b) {
  return r | (g << 8) | (b << 16);
}

// The pixels of that colour in the rectangle [l, r) by [t, b).
int CountIn(const QImage& img, int32_t colour, int l, int t, int r, int b) {
  const QRgb c = Rgb(colour);
  int n = 0;
  for (int y = std::max(t, 0); y < std::min(b, img.height()); ++y)
    for (int x = std::max(l, 0); x < std::min(r, img.width()); ++x)
      n += img.pixel(x, y) == c;
  return n;
}
int CountAll(const QImage& img, int32_t colour) {
  return CountIn(img, colour, 0, 0, img.width(), img.height());
}

// A view of 320 by 240 pixels from the top at scale 1 (16 pixels a unit, the origin at the
// centre): world (x, y) is pixel (160 + 16x, 120 - 16y).
int PX(double x) {
  return 160 + static_cast<int>(16 * x);
}
int PY(double y) {
  return 120 - static_cast<int>(16 * y);
}

class MapDrawingImage : public ::testing::Test {
protected:
  void SetUp() override {
    TestApp();
    test::ResetLevelGlobals();
    ResetTemplateLib();
    FreeModelCache();
    // Colours that differ from each other, so that every pixel tells what drew it.
    clMapBack = Ref(0, 0, 0);
    clGrid = Ref(60, 60, 60);
    clGridX = Ref(90, 0, 0);
    clGridY = Ref(0, 90, 0);
    clMapGeo = Ref(255, 255, 255);
    clMapGeoBack = Ref(120, 120, 120);
    clVertex = Ref(255, 128, 0);
    clThing = Ref(0, 255, 0);
    clLight = Ref(255, 255, 0);
    clFrame = Ref(0, 255, 255);
    clMsel = Ref(0, 0, 255);
    clMselBack = Ref(0, 0, 128);
    clMapSel = Ref(255, 0, 0);
    clMapSelBack = Ref(128, 0, 0);
    clSelMsel = Ref(255, 0, 255);
    clSelMselBack = Ref(128, 0, 128);
    GridSize = 4;

    {
      // A triangle with its right angle at the origin, 2 along x and 2 along y.
      std::ofstream f(dir / "tri.3do", std::ios::binary);
      f << "3DO 2.1\r\nSECTION: GEOMETRYDEF\r\nRADIUS 1\r\nINSERT OFFSET 0 0 0\r\nGEOSETS 1\r\n"
           "GEOSET 0\r\nMESHES 1\r\nMESH 0\r\nNAME tri\r\nRADIUS 1\r\nGEOMETRYMODE 4\r\n"
           "LIGHTINGMODE 3\r\nTEXTUREMODE 3\r\nVERTICES 3\r\n0: 0 0 0 0\r\n1: 2 0 0 0\r\n"
           "2: 0 2 0 0\r\nTEXTURE VERTICES 0\r\nFACES 1\r\n0: -1 0x0 4 3 0 0 3 0, 0 1, 0 2, "
           "0\r\n";
    }
    SetProjectDir(dir.string() + "/");
    TemplateLib->AddFromString("modelled none model3d=tri.3do");
    TemplateLib->AddFromString("boxed none size=1");
    TemplateLib->GetItem(TemplateLib->IndexOfName("boxed"))->BBox = {-0.5f, 0.5f, -0.5f,
                                                                     0.5f,  0.0f, 1.0f};

    LevelHooks().Layers = &layers;
    layers.hidden = {1};
    // Visible: a 2-unit cube from (-5, -4) and things, a light, frames. Hidden: a cube from
    // (2, 2), a thing and a light.
    test::AddCubeSector(*Level, -5, -4, 0, 2);
    test::AddCubeSector(*Level, 2, 2, 0, 1)->Layer = 1;
    modelled = AddThing(3, -5, 0, 0, "modelled");
    boxed = AddThing(-6, 5, 0, 0, "boxed");
    boxed->AddValue("frame", "(-3/5/0:0/0/0)");
    boxed->AddValue("frame", "(-1/5/0:0/0/0)");
    AddThing(6, 5, 0, 1, "boxed");
    AddLight(6, -1, 0, 0);
    AddLight(-7, -6, 0, 1);

    host = std::make_unique<QWidget>();
    host->resize(320, 240);
    host->show();
    frame = std::make_unique<TMapFrame>(host.get());
    main = std::make_unique<TMoxMain>(view);
    main->FormCreate();
    main->InstallMapDrawing(MapDrawingHost(*frame, *host));
    main->CreateRenderer();
    main->SetThingView(2);
  }
  void TearDown() override {
    main.reset();
    frame.reset();
    host.reset();
    ResetLevelHooks();
    ResetLevel();
    ResetTemplateLib();
    FreeModelCache();
    ResetMessages();
    ResetSettings();
    SetProjectDir("");
  }
  TThing* AddThing(double x, double y, double z, int layer, const std::string& tpl) {
    TThing* t = Level->Things.Add(Level->NewThing());
    t->X = x, t->Y = y, t->Z = z, t->layer = layer, t->Template = tpl;
    return t;
  }
  void AddLight(double x, double y, double z, int layer) {
    TMoxLight* l = Level->Lights.Add(Level->NewLight());
    l->X = x, l->Y = y, l->Z = z, l->Layer = layer;
  }
  QImage Draw(const char* png) {
    main->DrawMap();
    QImage img = frame->Frame().copy();
    const QString name = QDir::current().filePath(png);
    EXPECT_TRUE(img.save(name)) << name.toStdString();
    return img;
  }

  test::TFakeLayers layers;
  TFakeMainView view;
  std::unique_ptr<QWidget> host;
  std::unique_ptr<TMapFrame> frame;
  std::unique_ptr<TMoxMain> main;
  const moxtest::TempDir tmp;
  const std::filesystem::path dir = tmp.Path();
  TThing* modelled = nullptr;
  TThing* boxed = nullptr;
};

TEST_F(MapDrawingImage, ThingModeWithSelectionAndCurrentThing) {
  ASSERT_NE(modelled->a3DO, nullptr);
  main->MapMode = mmThing;
  main->CurTH = 0;      // the thing with the model: current
  main->THSel.AddTH(1); // the boxed thing: selected
  main->THSel.AddTH(2); // the hidden thing: selected, so drawn
  const QImage img = Draw("mapdraw_things.png");
  ASSERT_EQ(img.size(), QSize(320, 240));

  // The grid around the origin, GridSize 4 wide, and nothing of it far out.
  EXPECT_GT(CountIn(img, clGrid, PX(-2), PY(2), PX(2), PY(-2)), 10);
  EXPECT_EQ(CountIn(img, clGrid, 0, 0, PX(-5), PY(5)), 0);
  // The visible cube's outline from (-5, -4) to (-3, -2).
  EXPECT_EQ(img.pixel(PX(-4), PY(-4)), Rgb(clMapGeo));
  EXPECT_EQ(img.pixel(PX(-5), PY(-3)), Rgb(clMapGeo));
  EXPECT_EQ(img.pixel(PX(-3), PY(-3) - 1), Rgb(clMapGeo));
  EXPECT_EQ(img.pixel(PX(-4), PY(-3)), Rgb(clMapBack)); // its inside
  // The hidden cube and the hidden light are not there.
  EXPECT_EQ(CountIn(img, clMapGeo, PX(2) - 2, PY(3) - 2, PX(3) + 3, PY(2) + 3), 0);
  EXPECT_EQ(CountIn(img, clLight, PX(-7) - 3, PY(-6) - 3, PX(-7) + 3, PY(-6) + 3), 0);
  // The light: a 4-pixel dot.
  EXPECT_EQ(CountIn(img, clLight, PX(6) - 3, PY(-1) - 3, PX(6) + 3, PY(-1) + 3), 16);
  EXPECT_EQ(CountAll(img, clLight), 16);
  // The current thing in the selection colour: its model's triangle from (3, -5) with legs of
  // 2 along x and y, and its direction tick.
  EXPECT_EQ(img.pixel(PX(4), PY(-5)), Rgb(clMapSel));
  EXPECT_EQ(img.pixel(PX(3), PY(-4)), Rgb(clMapSel));
  EXPECT_EQ(img.pixel(PX(4), PY(-4)), Rgb(clMapSel)); // on the hypotenuse
  EXPECT_EQ(CountIn(img, clThing, PX(3) - 3, PY(-3) - 3, PX(5) + 3, PY(-5) + 3), 0);
  // The selected boxed thing (no model: its box, 1 wide) in the multiselection colour.
  EXPECT_EQ(img.pixel(PX(-6), PY(5.5)), Rgb(clMsel));
  EXPECT_EQ(img.pixel(PX(-6.5), PY(5)), Rgb(clMsel));
  // The hidden thing is drawn because it is selected.
  EXPECT_GT(CountIn(img, clMsel, PX(5.5) - 1, PY(5.5) - 1, PX(6.5) + 2, PY(4.5) + 2), 8);
  // No thing is left in the plain thing colour: all are selected or current.
  EXPECT_EQ(CountAll(img, clThing), 0);

  // Unselected, the boxed thing is drawn in the thing colour; the hidden one vanishes.
  main->THSel.Clear();
  const QImage plain = Draw("mapdraw_things_plain.png");
  EXPECT_EQ(plain.pixel(PX(-6), PY(5.5)), Rgb(clThing));
  EXPECT_EQ(CountIn(plain, clThing, PX(5.5) - 1, PY(5.5) - 1, PX(6.5) + 2, PY(4.5) + 2), 0);
  EXPECT_EQ(CountIn(plain, clMsel, 0, 0, 320, 240), 0);

  // The current thing also in the multiselection takes the colour of both.
  main->THSel.AddTH(0);
  const QImage both = Draw("mapdraw_things_both.png");
  EXPECT_EQ(both.pixel(PX(4), PY(-5)), Rgb(clSelMsel));
}

TEST_F(MapDrawingImage, FrameModeShowsFrameDotsAndTheCurrentFrame) {
  main->MapMode = mmFrame;
  main->CurTH = 1;
  main->CurFR = 1; // the frame at (-1, 5)
  main->FRSel.AddFR(1, 0);
  const QImage img = Draw("mapdraw_frames.png");
  // The frame dots of visible things: at the boxed thing itself in the frame colour.
  EXPECT_EQ(CountIn(img, clFrame, PX(-6) - 3, PY(5) - 3, PX(-6) + 3, PY(5) + 3), 16);
  // The selected frame at (-3, 5) as a dot in the multiselection colour.
  EXPECT_EQ(CountIn(img, clMsel, PX(-3) - 3, PY(5) - 3, PX(-3) + 3, PY(5) + 3), 16);
  // The current frame: the thing drawn there in the selection colour, its box around (-1, 5).
  EXPECT_EQ(img.pixel(PX(-1), PY(5.5)), Rgb(clMapSel));
  EXPECT_EQ(img.pixel(PX(-1.5), PY(5)), Rgb(clMapSel));
  // The hidden thing has no frame dot.
  EXPECT_EQ(CountIn(img, clFrame, PX(6) - 3, PY(5) - 3, PX(6) + 3, PY(5) + 3), 0);
}

TEST_F(MapDrawingImage, SectorModeDrawsTheCurrentSectorInTheSelectionColours) {
  main->MapMode = mmSector;
  main->CurSC = 1; // the hidden cube: current, so drawn
  const QImage img = Draw("mapdraw_sector.png");
  EXPECT_EQ(img.pixel(PX(2.5), PY(2)), Rgb(clMapSel));
  EXPECT_EQ(img.pixel(PX(2), PY(2.5)), Rgb(clMapSel));
  EXPECT_EQ(img.pixel(PX(-4), PY(-4)), Rgb(clMapGeo));
}

} // namespace
} // namespace mox
