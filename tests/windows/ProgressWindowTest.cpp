/*
 * Tests TProgressState, which turns a count of steps into a bar range and uses an injected clock
 * to decide when to show, and TProgress, the window built on it. The window is driven both
 * directly and through the library's global Progress after Install. TFakeClock hands out a
 * function that reads its now field, so a test moves time simply by assigning to now.
 */
#include "QtApp.h"

#include "level/base/Progress.h"
#include "windows/ProgressWindow.h"

#include <gtest/gtest.h>

#include <QProgressBar>

namespace mox {
namespace {

// A clock the test moves by hand.
struct TFakeClock {
  // Milliseconds, going by the 2000-ms threshold the tests check.
  int64_t now = 0;
  std::function<int64_t()> Fn() {
    // Captures this, so the clock must outlive the state that holds the function.
    return [this] { return now; };
  }
};

TEST(ProgressStateTest, ShortOperationNeverShows) {
  TFakeClock clock;
  TProgressState p(clock.Fn());
  p.Reset(10000);
  for (int k = 0; k < 10000; ++k) {
    // Every fifth step adds 1, so the 10000 steps add 2000 ms in all and never pass the threshold.
    clock.now += k % 5 == 0 ? 1 : 0; // 2000 ms in all, never more
    EXPECT_FALSE(p.Step());
  }
  EXPECT_FALSE(p.Shown());
  // 10000 steps on a scaled bar end at its maximum of 300.
  EXPECT_EQ(p.Position(), 300);
}

TEST(ProgressStateTest, ScaledBarEndsExactlyAtTheLastStep) {
  TFakeClock clock;
  TProgressState p(clock.Fn());
  p.Reset(10000);
  EXPECT_TRUE(p.Scaled());
  // Above 5000 steps the bar is scaled to 300; at 5000 or fewer its maximum is the count minus
  // one.
  EXPECT_EQ(p.Maximum(), 300);
  int last = 0;
  for (int k = 1; k <= 10000; ++k) {
    p.Step();
    EXPECT_GE(p.Position(), last);
    last = p.Position();
    if (k < 10000) {
      // The scaled position reaches 300 only on the last step.
      EXPECT_LT(p.Position(), 300);
    }
  }
  EXPECT_EQ(p.Position(), 300);
  p.Step(); // one step too many stays at the end
  EXPECT_EQ(p.Position(), 300);
}

TEST(ProgressStateTest, RangeThresholds) {
  TFakeClock clock;
  TProgressState p(clock.Fn());
  struct Case {
    int n;
    int maximum;
    bool scaled;
  };
  // A count of 0 gives a maximum of -1, and a count of 1 gives 0.
  for (Case c : {Case{100, 99, false}, Case{5000, 4999, false}, Case{5001, 300, true},
                 Case{0, -1, false}, Case{1, 0, false}}) {
    p.Reset(c.n);
    EXPECT_EQ(p.Maximum(), c.maximum) << c.n;
    EXPECT_EQ(p.Scaled(), c.scaled) << c.n;
    EXPECT_EQ(p.Position(), 0);
  }
  p.Reset(100);
  for (int k = 0; k < 100; ++k)
    p.Step();
  // 100 steps on a maximum of 99 stop at 99.
  EXPECT_EQ(p.Position(), 99); // never past the maximum, never wrapped
}

TEST(ProgressStateTest, ShowsOnceAfterMoreThanTwoSeconds) {
  TFakeClock clock;
  clock.now = 10900;
  TProgressState p(clock.Fn());
  p.Reset(100);
  // Time counts from Reset, not from whole seconds: 11100 - 10900 = 200.
  clock.now = 11100; // 200 ms across a second boundary
  EXPECT_FALSE(p.TimeElapsed());
  EXPECT_FALSE(p.Step());
  // 12900 - 10900 = 2000, and the check is strictly greater.
  clock.now = 12900; // exactly 2000 ms: not more
  EXPECT_FALSE(p.TimeElapsed());
  EXPECT_FALSE(p.Step());
  clock.now = 12901;
  EXPECT_TRUE(p.TimeElapsed());
  EXPECT_TRUE(p.Step());
  // Step returns true only on the step that shows the window.
  EXPECT_FALSE(p.Step()); // shown once
  EXPECT_TRUE(p.Shown());
  // Reset clears the shown flag and restarts the elapsed time.
  p.Reset(100);
  EXPECT_FALSE(p.Shown());
  EXPECT_FALSE(p.TimeElapsed());
}

TEST(ProgressWindowTest, CaptionsStepsAndShowing) {
  TestApp();
  TFakeClock clock;
  TProgress window(nullptr, clock.Fn());
  EXPECT_EQ(window.windowTitle(), "Progress");
  window.SetMsg("Loading Sectors");
  window.Reset(100);
  EXPECT_EQ(window.windowTitle(), "Progress - Loading Sectors");
  EXPECT_EQ(window.ProgressBar->maximum(), 99);
  window.Step();
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(window.ProgressBar->value(), 1);
  clock.now += 2001;
  window.Step();
  EXPECT_TRUE(window.isVisible());
  // The window is shown without blocking the rest of the program.
  EXPECT_FALSE(window.isModal());
  EXPECT_EQ(window.ProgressBar->value(), 2);
  window.Hide();
  EXPECT_FALSE(window.isVisible());
  // Hide clears the message, while the title keeps its "Progress - " form.
  EXPECT_EQ(window.windowTitle(), "Progress - ");
}

TEST(ProgressWindowTest, ReachedThroughTheLevelLibrary) {
  TestApp();
  TFakeClock clock;
  TProgress window(nullptr, clock.Fn());
  Progress.Install(&window);
  Progress.SetMsg("Importing ASC");
  // 6000 is above 5000, so the bar is scaled to 300.
  Progress.Reset(6000);
  EXPECT_EQ(window.ProgressBar->maximum(), 300);
  // 5000 ms past a start of 0, so the first Step shows the window.
  clock.now = 5000;
  for (int k = 0; k < 3000; ++k)
    Progress.Step();
  EXPECT_TRUE(window.isVisible());
  // 3000 of 6000 steps is half of 300, giving 150.
  EXPECT_EQ(window.ProgressBar->value(), 150);
  EXPECT_TRUE(Progress.TimeElapsed());
  Progress.Hide();
  EXPECT_FALSE(window.isVisible());
  Progress.ResetRecord();
}

TEST(ProgressWindowTest, EmptyOperationKeepsAnEmptyBar) {
  TestApp();
  TProgress window;
  window.Reset(0);
  EXPECT_EQ(window.ProgressBar->value(), 0);
  // QProgressBar shows a busy indicator when its minimum equals its maximum, so an empty operation
  // must still keep the maximum above the minimum.
  EXPECT_GT(window.ProgressBar->maximum(), window.ProgressBar->minimum()); // not a busy bar
}

} // namespace
} // namespace mox
