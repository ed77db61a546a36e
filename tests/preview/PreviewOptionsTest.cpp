// The 3D preview's "&Options" on the program's main window (offscreen): the Options dialog opens
// on its preview page, and the preview back-end chosen there is the one the preview is rebuilt
// with.

#include "../editor/ui/MainWindowFixture.h"

#include "../windows/options/OptionsFixture.h"
#include "editor/main/MoxMain.h"
#include "editor/ui/MainWindow.h"
#include "level/base/Messages.h"
#include "level/resources/Settings.h"
#include "preview/PreviewWindow.h"
#include "preview/core/OGLPRenderer.h"
#include "preview/core/SceneRules.h"
#include "preview/core/WireframeRenderer.h"
#include "windows/options/OptionsForm.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

namespace mox {
namespace {

class PreviewOptionsTest : public test::TShownMainWindowTest {
protected:
  void SetUp() override {
    TShownMainWindowTest::SetUp();
    FullyLit = false;
    options = std::make_unique<TOptions>(Main(), window.get());
    window->SetWindow(TMoxWindow::Options, options.get());
    preview = std::make_unique<TPreviewWindow>(Main());
    Main().SetPreview(&preview->Preview());
    preview->SetMainWindow(window.get());
    preview->MainLink().OnShowPreviewOptions = [o = options.get()] { return o->PreviewOptions(); };
  }
  void TearDown() override {
    Main().SetPreview(nullptr);
    preview.reset();
    window->SetWindow(TMoxWindow::Options, nullptr);
    options.reset();
    FullyLit = false;
    TShownMainWindowTest::TearDown();
  }

  moxtest::TempDir config;
  test::TEnvVar configDir{"MOX_CONFIG_DIR", config.Path()};
  std::unique_ptr<TOptions> options;
  std::unique_ptr<TPreviewWindow> preview;
};

TEST_F(PreviewOptionsTest, ThePreviewIsRebuiltWithTheBackEndChosen) {
  // The wireframe back-end, which the dialog does not offer.
  P3DAPI = 2;
  window->ActionOf("miPreview3D")->trigger();
  QCoreApplication::processEvents();
  ASSERT_TRUE(preview->Preview().IsActive());
  ResetMessages();
  test::WhenModal([](QWidget* w) {
    auto* d = qobject_cast<TOptions*>(w);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Pages->currentIndex(), TOptions::PPreview);
    EXPECT_EQ(d->RGAPI->findChildren<QRadioButton*>().at(0)->isChecked(), false);
    EXPECT_EQ(d->RGAPI->findChildren<QRadioButton*>().at(1)->isChecked(), false);
    // Clicks on the marks: a button's middle may lie past its text.
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
             d->CBFullLight, d->RGAPI->findChildren<QRadioButton*>().at(1)})
      QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    QTest::mouseClick(d->BNOK, Qt::LeftButton);
  });
  preview->ActionOf("miOptions")->trigger();
  QCoreApplication::processEvents();
  EXPECT_EQ(P3DAPI, 1);
  EXPECT_TRUE(FullyLit);
  // Rebuilt on OpenGL, or hidden with the error where no OpenGL context can be made.
  if (preview->Preview().IsActive()) {
    EXPECT_NE(dynamic_cast<TOGLPRenderer*>(preview->Preview().Renderer.get()), nullptr);
  } else {
    EXPECT_FALSE(preview->isVisible());
    EXPECT_EQ(RecordedMessages().boxes,
              std::vector<std::string>{"Couldn't create an OpenGL context"});
  }

  // Cancelled, the preview stays as it is.
  P3DAPI = 2;
  window->ActionOf("miPreview3D")->trigger();
  QCoreApplication::processEvents();
  ASSERT_TRUE(preview->Preview().IsActive());
  auto* before = preview->Preview().Renderer.get();
  test::WhenModal([](QWidget* w) {
    auto* d = qobject_cast<TOptions*>(w);
    ASSERT_NE(d, nullptr);
    QTest::mouseClick(d->BNCancel, Qt::LeftButton);
  });
  preview->ActionOf("miOptions")->trigger();
  QCoreApplication::processEvents();
  EXPECT_EQ(preview->Preview().Renderer.get(), before);
  EXPECT_NE(dynamic_cast<T3DFXPRenderer*>(before), nullptr);
}

} // namespace
} // namespace mox
