/*
 * Tests how PanMessage, PanMessageFmt and MsgBox route each message kind to the Messages lines,
 * the status panel and the message box. They reach either the recording kept by default or windows
 * installed through SetMessageLines, SetStatusPanel and SetMessageBox. Calls made off the GUI
 * thread are queued, and DeliverQueued runs them later on the GUI thread. The Progress object is
 * checked the same way: it records by default, forwards to an installed IProgress, and queues
 * calls from other threads.
 */
#include "level/base/Messages.h"
#include "level/base/Progress.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace mox {
namespace {

class MessagesTest : public ::testing::Test {
protected:
  // Both ends clear the shared record and the queue, so each test starts empty and leaves nothing
  // behind for the next.
  void SetUp() override {
    ResetMessages();
    Progress.ResetRecord();
  }
  void TearDown() override {
    ResetMessages();
    Progress.ResetRecord();
  }
};

TEST_F(MessagesTest, KindsReachTheirWindows) {
  PanMessage(mkInfo, "loaded");
  PanMessage(mkWarning, "Can't find file anywhere: x.mat");
  PanMessage(mkError, "broken");
  // Kind 7 is none of the known kinds, so it is dropped: no line, no status, no box.
  PanMessage(7, "ignored");
  const TRecordedMessages& r = RecordedMessages();
  ASSERT_EQ(r.lines.size(), 3u);
  EXPECT_EQ(r.lines[0], "Info: loaded");
  EXPECT_EQ(r.lines[1], "Warning: Can't find file anywhere: x.mat");
  EXPECT_EQ(r.lines[2], "Error: broken");
  // Only the Warning brings the Messages window up, as the ordered log in the next test shows.
  EXPECT_EQ(r.bringUps, 1);
  ASSERT_EQ(r.statuses.size(), 2u); // an Error leaves the status panel alone
  EXPECT_EQ(r.statuses[0], "loaded");
  EXPECT_FALSE(r.statusWarnings[0]);
  EXPECT_EQ(r.statuses[1], "Can't find file anywhere: x.mat");
  EXPECT_TRUE(r.statusWarnings[1]);
  ASSERT_EQ(r.boxes.size(), 1u);
  EXPECT_EQ(r.boxes[0], "broken");
  EXPECT_EQ(r.boxCaptions[0], "Error");
  // An Error box carries the caption "Error" and plain MB_OK flags.
  EXPECT_EQ(r.boxFlags[0], MB_OK);
}

// Records the order in which the windows are reached.
struct TOrderLog : IMessageLines, IStatusPanel, IMessageBox {
  // One entry per call across all three interfaces, in call order, so the test can check the order
  // between windows.
  std::vector<std::string> events;
  void AddMessage(const std::string& line) override { events.push_back("line " + line); }
  void BringUp() override { events.push_back("up"); }
  void ShowStatus(const std::string& text, bool warning) override {
    events.push_back((warning ? "red " : "black ") + text);
  }
  int Show(const std::string& text, const std::string& caption, int flags) override {
    events.push_back("box " + caption + " " + text + " " + std::to_string(flags));
    // Answering IDYES lets the test check that MsgBox returns the installed box's answer.
    return IDYES;
  }
};

TEST_F(MessagesTest, InstalledWindowsInOrder) {
  TOrderLog log;
  SetMessageLines(&log);
  SetStatusPanel(&log);
  SetMessageBox(&log);
  PanMessage(mkError, "e");
  PanMessage(mkWarning, "w");
  PanMessageFmt(mkInfo, "%d sectors, %.1f s", 12, 2.25);
  EXPECT_EQ(MsgBox("Save?", "Confirm", MB_YESNO | MB_ICONQUESTION), IDYES);
  // An Error shows its box before its line. A Warning adds a red status and then brings the window
  // up. PanMessageFmt's %.1f of 2.25 gives 2.3. The flags print as numbers: MB_OK is 0 and
  // MB_YESNO | MB_ICONQUESTION is 36.
  const std::vector<std::string> expected = {"box Error e 0",
                                             "line Error: e",
                                             "line Warning: w",
                                             "red w",
                                             "up",
                                             "line Info: 12 sectors, 2.3 s",
                                             "black 12 sectors, 2.3 s",
                                             "box Confirm Save? 36"};
  EXPECT_EQ(log.events, expected);
  // With all three windows installed, nothing reaches the recording.
  EXPECT_TRUE(RecordedMessages().lines.empty());
}

TEST_F(MessagesTest, RecordingBoxAnswers) {
  // The recording's MsgBox returns whatever boxAnswer holds.
  RecordedMessages().boxAnswer = IDNO;
  EXPECT_EQ(MsgBox("Overwrite?", "Confirm", MB_YESNO), IDNO);
  EXPECT_EQ(RecordedMessages().boxCaptions.back(), "Confirm");
}

TEST_F(MessagesTest, WorkerThreadMessagesAreQueuedForTheGuiThread) {
  std::atomic<int> wakes{0};
  SetQueueWaker([&] { ++wakes; });
  std::thread worker([] {
    EXPECT_FALSE(IsGuiThread());
    PanMessage(mkWarning, "from worker");
    PanMessage(mkInfo, "second");
    // A box asked from a worker returns IDCANCEL at once; the box itself is still queued and is
    // shown on delivery.
    EXPECT_EQ(MsgBox("q", "c", MB_OK), IDCANCEL);
  });
  worker.join();
  // Nothing reached the windows from the worker itself.
  EXPECT_TRUE(RecordedMessages().lines.empty());
  EXPECT_EQ(wakes.load(), 1); // woken once, for the first task of an empty queue
  // Three queued tasks: the two messages and the box.
  EXPECT_EQ(DeliverQueued(), 3);
  const TRecordedMessages& r = RecordedMessages();
  ASSERT_EQ(r.lines.size(), 2u);
  EXPECT_EQ(r.lines[0], "Warning: from worker");
  EXPECT_EQ(r.lines[1], "Info: second");
  EXPECT_EQ(r.bringUps, 1);
  EXPECT_EQ(r.boxes.size(), 1u);
  // The first call emptied the queue, so the second delivers nothing.
  EXPECT_EQ(DeliverQueued(), 0);
}

TEST_F(MessagesTest, ManyWorkersLoseNothing) {
  std::vector<std::thread> workers;
  for (int t = 0; t < 4; ++t)
    workers.emplace_back([t] {
      for (int k = 0; k < 100; ++k)
        PanMessage(mkInfo, std::to_string(t));
    });
  // The GUI thread delivers while the workers still post.
  int delivered = 0;
  // Draining between joins makes delivery overlap with posting; the total must still be 4 workers
  // × 100 = 400.
  for (auto& w : workers) {
    delivered += DeliverQueued();
    w.join();
  }
  delivered += DeliverQueued();
  EXPECT_EQ(delivered, 400);
  EXPECT_EQ(RecordedMessages().lines.size(), 400u);
}

TEST_F(MessagesTest, ResetDropsQueuedMessages) {
  // Posted from another thread, so the message sits in the queue rather than in the record.
  std::thread([] { PanMessage(mkInfo, "stale"); }).join();
  ResetMessages();
  EXPECT_EQ(DeliverQueued(), 0);
  EXPECT_TRUE(RecordedMessages().lines.empty());
}

struct TFakeProgress : IProgress {
  std::vector<std::string> calls;
  bool elapsed = false;
  void SetMsg(const std::string& text) override { calls.push_back("msg " + text); }
  void Reset(int n) override { calls.push_back("reset " + std::to_string(n)); }
  void Step() override { calls.push_back("step"); }
  bool TimeElapsed() override { return elapsed; }
  void Hide() override { calls.push_back("hide"); }
};

TEST_F(MessagesTest, ProgressRecordsByDefault) {
  Progress.SetMsg("Loading Sectors");
  Progress.Reset(100);
  Progress.Step();
  Progress.Step();
  Progress.Hide();
  EXPECT_FALSE(Progress.TimeElapsed());
  const auto& r = Progress.Recorded();
  EXPECT_EQ(r.msgs, std::vector<std::string>{"Loading Sectors"});
  EXPECT_EQ(r.resets, std::vector<int>{100});
  EXPECT_EQ(r.steps, 2);
  EXPECT_EQ(r.hides, 1);
}

TEST_F(MessagesTest, ProgressReachesTheInstalledWindow) {
  TFakeProgress fake;
  fake.elapsed = true;
  Progress.Install(&fake);
  Progress.SetMsg("Saving");
  Progress.Reset(19);
  Progress.Step();
  EXPECT_TRUE(Progress.TimeElapsed());
  Progress.Hide();
  EXPECT_EQ(fake.calls, (std::vector<std::string>{"msg Saving", "reset 19", "step", "hide"}));
  // With a window installed, the record stays untouched.
  EXPECT_EQ(Progress.Recorded().steps, 0);

  // From another thread the calls wait for the GUI thread.
  std::thread([] {
    Progress.Step();
    // Off the GUI thread, TimeElapsed answers false without asking the window, even though the
    // installed window would say true.
    EXPECT_FALSE(Progress.TimeElapsed());
  }).join();
  // The queued Step reaches the window only when DeliverQueued runs.
  EXPECT_EQ(fake.calls.size(), 4u);
  DeliverQueued();
  EXPECT_EQ(fake.calls.back(), "step");
  // The fake lives on this test's stack, so it must be uninstalled before it goes away.
  Progress.Install(nullptr);
}

} // namespace
} // namespace mox
