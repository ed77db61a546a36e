// The resource picker's model preview drawing through the system's OpenGL (Mesa's software
// renderer under Xvfb): a 3DO pick with "Show 3DO Preview" checked shows the clicked model in the
// 3D panel in its material's colours, and the scroll bars turn it. The pictures are left in
// windows-xvfb-test/model-preview.png and model-preview-turned.png of the build's tests folder.
// Skips when no OpenGL context can be made.

#include "../../../level/MessageFixtures.h"
#include "../../QtApp.h"
#include "../PreviewFixtures.h"

#include "platform/GuiThreadQueue.h"
#include "platform/rm/qt/RMQtHost.h"
#include "windows/pickers/ResPreviewer.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <filesystem>
#include <iostream>

namespace mox {
namespace {

// A cube of two units about the origin, every face in the material Red.mat, fully lit.
std::string CubeModel() {
  std::string s = "3DO 2.1\r\nSECTION: MODELRESOURCE\r\nMATERIALS 1\r\n0: Red.mat\r\n"
                  "SECTION: GEOMETRYDEF\r\nRADIUS 1.8\r\nINSERT OFFSET 0 0 0\r\nGEOSETS 1\r\n"
                  "GEOSET 0\r\nMESHES 1\r\nMESH 0\r\nNAME cube\r\nRADIUS 1.8\r\nGEOMETRYMODE 4\r\n"
                  "LIGHTINGMODE 0\r\nTEXTUREMODE 0\r\nVERTICES 8\r\n";
  const char* corners[] = {"-1 -1 -1", "1 -1 -1", "1 1 -1", "-1 1 -1",
                           "-1 -1 1",  "1 -1 1",  "1 1 1",  "-1 1 1"};
  for (int i = 0; i < 8; ++i)
    s += std::to_string(i) + ": " + corners[i] + " 0\r\n";
  s += "TEXTURE VERTICES 4\r\n0: 0 0\r\n1: 8 0\r\n2: 8 8\r\n3: 0 8\r\nVERTEX NORMALS\r\n";
  for (int i = 0; i < 8; ++i)
    s += std::to_string(i) + ": 0 0 1\r\n";
  // Each face's corners (vertex, texture vertex) run counter-clockwise seen from outside.
  const char* faces[] = {"0, 0 3, 1 2, 2 1, 3", "4, 0 5, 1 6, 2 7, 3", "0, 0 1, 1 5, 2 4, 3",
                         "2, 0 3, 1 7, 2 6, 3", "0, 0 4, 1 7, 2 3, 3", "1, 0 2, 1 6, 2 5, 3"};
  const char* normals[] = {"0 0 -1", "0 0 1", "0 -1 0", "0 1 0", "-1 0 0", "1 0 0"};
  s += "FACES 6\r\n";
  for (int i = 0; i < 6; ++i)
    s += std::to_string(i) + ": 0 0x0 4 0 0 0 4 " + faces[i] + "\r\n";
  s += "FACE NORMALS\r\n";
  for (int i = 0; i < 6; ++i)
    s += std::to_string(i) + ": " + normals[i] + "\r\n";
  return s;
}

class ModelPreviewGLTest : public ::testing::Test {
protected:
  void SetUp() override {
    TestApp();
    if (!CreateRMQtHost(8, 8, {})) GTEST_SKIP() << "no OpenGL context on this display";
    world = std::make_unique<moxtest::TPickerWorld>();
    moxtest::MakePreviewGame(*world);
    // Models are coloured by dflt.cmp over the level's palette, here that of the same colormap,
    // whose entry 5 is (200, 10, 20).
    world->Put("Proj/Misc/cmp/dflt.cmp", moxtest::CmpWithEntry5(200, 10, 20));
    Level->MasterCMP = "dflt.cmp";
    world->Put("Proj/3DO/MAT/Red.mat", moxtest::MakeTextureMat(8, 8, 1, 5));
    world->Put("Proj/3DO/Cube.3DO", CubeModel());
    InstallGuiThreadQueue();
    picker = std::make_unique<TResPicker>();
    previewer = std::make_unique<TResPreviewer>(std::make_unique<moxtest::TRecordingPlayer>(sound));
    picker->SetPreview(previewer.get());
  }
  void TearDown() override {
    if (picker) picker->SetPreview(nullptr);
    previewer.reset();
    picker.reset();
    if (world) RemoveGuiThreadQueue();
    world.reset();
  }

  // The panel as it shows now.
  QImage Panel() const { return picker->Panel3D->grab().toImage(); }
  static bool IsRed(QRgb c) {
    return qRed(c) > 60 && qRed(c) > 3 * qGreen(c) && qRed(c) > 2 * qBlue(c);
  }
  static int RedPixels(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        n += IsRed(image.pixel(x, y));
    return n;
  }

  std::unique_ptr<moxtest::TPickerWorld> world;
  std::vector<std::string> sound;
  std::unique_ptr<TResPicker> picker;
  std::unique_ptr<TResPreviewer> previewer;
};

TEST_F(ModelPreviewGLTest, AClickedModelShowsInThePanelAndTheScrollBarsTurnIt) {
  QImage before, shown, turned;
  bool drawn = false;
  moxtest::WhenShown(*picker, [&] {
    // Crate.3DO and Cube.3DO in the project's 3do folder.
    moxtest::ClickGroupRow(*picker, "3do\\", 1);
    before = Panel();
    picker->CB3DOPrev->click();
    drawn = QTest::qWaitFor([&] { return RedPixels(Panel()) > 1000; }, 5000);
    shown = Panel();
    picker->SBYAW->setValue(45);
    picker->SBPCH->setValue(30);
    QTest::qWait(20);
    turned = Panel();
    picker->BNOK->click();
  });
  EXPECT_EQ(picker->Pick3DO(""), "Cube.3DO");

  EXPECT_TRUE(drawn);
  ASSERT_FALSE(shown.isNull());
  const std::filesystem::path out = std::filesystem::path(MOX_TEST_OUTPUT) / "model-preview.png";
  shown.save(QString::fromStdString(out.string()));
  turned.save(QString::fromStdString((out.parent_path() / "model-preview-turned.png").string()));
  std::cout << "The model preview's picture: " << out.string() << "\n";
  EXPECT_EQ(RedPixels(before), 0);
  // The cube fills the middle of the panel, the corners show the black background.
  EXPECT_GT(RedPixels(shown), 1000);
  EXPECT_TRUE(IsRed(shown.pixel(shown.width() / 2, shown.height() / 2)));
  EXPECT_EQ(shown.pixel(1, 1), qRgb(0, 0, 0));
  // Turned, the cube shows another outline.
  EXPECT_GT(RedPixels(turned), 1000);
  EXPECT_NE(turned, shown);
  EXPECT_TRUE(RecordedMessages().boxes.empty());
}

} // namespace
} // namespace mox
