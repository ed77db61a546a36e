// The about box: the credits scroll up a pixel a tick and start again just below the box once
// they have left it; the box shows the program's version and runs its timer only while shown.

#include "windows/about/MoxAbout.h"

#include "../QtApp.h"
#include "level/resources/Settings.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace mox {
namespace {

TEST(AboutScroll, UpOnePixelATickAndBackBelowTheBoxOnceOut) {
  TAboutScroll s;
  s.Start();
  EXPECT_EQ(s.Offset, 0);
  // A label 20 high in a box 50 high leaves it after 26 ticks (20 + 5 < 26).
  for (int i = 1; i <= 25; ++i) {
    s.Tick(20, 50);
    ASSERT_EQ(s.Offset, -i);
  }
  s.Tick(20, 50);
  EXPECT_EQ(s.Offset, 50);
  s.Tick(20, 50);
  EXPECT_EQ(s.Offset, 49);
}

TEST(AboutBox, ShowsTheVersionAndScrollsOnlyWhileShown) {
  TestApp();
  EXPECT_EQ(AboutVersionText(), std::string("MOX Version ") + ProgramVersion);
  TMox_about about;
  EXPECT_EQ(about.windowTitle(), "About MOX");
  EXPECT_FALSE(about.Timer->isActive());
  about.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(about.LBVersion->text(), "MOX Version 0.85 beta");
  EXPECT_TRUE(about.LBCredits->text().startsWith("MOX\n"));
  EXPECT_TRUE(about.Timer->isActive());
  EXPECT_EQ(about.Timer->interval(), 100);
  EXPECT_TRUE(about.BNOK->isDefault());
  // The label grew to its text, taller than the box, so it scrolls through it.
  EXPECT_GT(about.LBCredits->height(), about.ScrollBox->height());
  about.TimerTimer();
  about.TimerTimer();
  EXPECT_EQ(about.Scroll().Offset, -2);
  EXPECT_EQ(about.LBCredits->y(), -2);
  about.BNOK->click();
  EXPECT_FALSE(about.isVisible());
  EXPECT_FALSE(about.Timer->isActive());
  // Shown again, the credits start at the top.
  about.show();
  EXPECT_EQ(about.Scroll().Offset, 0);
  about.hide();
}

} // namespace
} // namespace mox
