#include "EventCount.h"
#include "QtApp.h"

#include "level/base/Messages.h"
#include "platform/GuiThreadQueue.h"
#include "windows/MessagesWindow.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>

#include <string>
#include <thread>
#include <vector>

namespace mox {
namespace {

class MessagesWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    TestApp();
    ResetMessages();
  }
  void TearDown() override {
    RemoveGuiThreadQueue();
    ResetMessages();
  }
  std::string Shown(const TMsgForm& form) { return form.msgs->toPlainText().toStdString(); }
};

TEST(MessageLogTest, NewestFirstAndBounded) {
  TMessageLog log;
  for (int k = 1; k <= 501; ++k)
    log.AddMessage("m" + std::to_string(k));
  EXPECT_EQ(log.Count(), 500);
  EXPECT_EQ(log.Line(0), "m501");
  EXPECT_EQ(log.Line(499), "m2"); // the oldest, m1, was pushed out
  log.Clear();
  EXPECT_EQ(log.Count(), 0);
  EXPECT_EQ(log.Text(), "");
}

TEST(MessageLogTest, AMessageOfSeveralLinesCountsThemAll) {
  TMessageLog log;
  for (int k = 1; k <= 499; ++k)
    log.AddMessage("m" + std::to_string(k));
  EXPECT_EQ(log.AddMessage("first\r\nsecond\nthird"), 2);
  EXPECT_EQ(log.Count(), 500);
  EXPECT_EQ(log.Line(0), "first");
  EXPECT_EQ(log.Line(2), "third");
  EXPECT_EQ(log.Line(499), "m3");
  // A message longer than the log keeps its first 500 lines.
  std::string lots;
  for (int k = 0; k < 600; ++k)
    lots += "l" + std::to_string(k) + "\n";
  EXPECT_EQ(log.AddMessage(lots), 500);
  EXPECT_EQ(log.Count(), 500);
  EXPECT_EQ(log.Line(0), "l0");
  EXPECT_EQ(log.Line(499), "l499");
}

TEST_F(MessagesWindowTest, FormLayoutAndMenu) {
  TMsgForm form;
  EXPECT_EQ(form.windowTitle(), "Messages");
  EXPECT_EQ(form.geometry(), QRect(200, 121, 435, 300));
  EXPECT_TRUE(form.msgs->isReadOnly());
  EXPECT_EQ(form.Clear1->text(), "&Clear");
  EXPECT_EQ(form.Close1->text(), "&Close");
  form.show();
  form.Close1->trigger();
  EXPECT_FALSE(form.isVisible());
}

TEST_F(MessagesWindowTest, LinesShowNewestFirstAndStayBounded) {
  TMsgForm form;
  for (int k = 1; k <= 501; ++k)
    form.AddMessage("line " + std::to_string(k));
  EXPECT_EQ(form.Log().Count(), 500);
  EXPECT_EQ(form.msgs->document()->blockCount(), 500);
  EXPECT_EQ(Shown(form), form.Log().Text());
  EXPECT_EQ(form.msgs->document()->firstBlock().text(), "line 501");
  EXPECT_EQ(form.msgs->document()->lastBlock().text(), "line 2");
  // A message of three lines pushes out three.
  form.AddMessage("a\nb\nc");
  EXPECT_EQ(form.msgs->document()->blockCount(), 500);
  EXPECT_EQ(Shown(form), form.Log().Text());
  EXPECT_EQ(form.msgs->document()->firstBlock().text(), "a");
  EXPECT_EQ(form.msgs->document()->lastBlock().text(), "line 5");
  form.Clear1->trigger();
  EXPECT_EQ(form.Log().Count(), 0);
  EXPECT_EQ(Shown(form), "");
  form.AddMessage("again");
  EXPECT_EQ(Shown(form), "again");
}

TEST_F(MessagesWindowTest, KindsAndTheWarningBringingTheWindowUp) {
  TMsgForm form;
  SetMessageLines(&form);
  PanMessage(mkInfo, "loaded");
  EXPECT_FALSE(form.isVisible());
  PanMessage(mkError, "bad");
  EXPECT_FALSE(form.isVisible());
  PanMessage(mkWarning, "Can't find file anywhere: a.mat");
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(Shown(form), "Warning: Can't find file anywhere: a.mat\nError: bad\nInfo: loaded");
  EXPECT_EQ(RecordedMessages().boxes.size(), 1u);
  // Latin-1 bytes reach the widget unchanged.
  PanMessage(mkInfo, "caf\xe9");
  EXPECT_EQ(form.msgs->document()->firstBlock().text(), QString::fromUtf8("Info: caf\u00e9"));
}

// A save that misses many resources reports a burst of lines, warnings among them, before the
// event loop runs again: the text box holds every line at once, in its order and with its kind,
// but lays them out (one change of its document) and brings the window up (one raise) once.
TEST_F(MessagesWindowTest, ABurstOfLinesIsLaidOutAndBroughtUpOnce) {
  TMsgForm form;
  SetMessageLines(&form);
  form.show();
  QCoreApplication::processEvents();
  int changes = 0;
  QObject::connect(form.msgs->document(), &QTextDocument::contentsChange, &form,
                   [&changes] { ++changes; });
  const moxtest::TEventCount raises(&form, QEvent::ZOrderChange);

  struct Line {
    int kind;
    const char* prefix;
  };
  const Line kinds[] = {{mkWarning, "Warning: "}, {mkInfo, "Info: "}, {mkError, "Error: "}};
  std::vector<std::string> expected; // newest first
  for (int burst = 1; burst <= 2; ++burst) {
    SCOPED_TRACE(burst);
    for (int k = 0; k < 120; ++k) {
      const Line& line = kinds[k % 7 == 3 ? 2 : k % 5 == 1 ? 1 : 0];
      const std::string text = "Can't find file anywhere: s" + std::to_string(burst) + "_" +
                               std::to_string(k) + ".cog";
      PanMessage(line.kind, text);
      expected.insert(expected.begin(), line.prefix + text);
    }
    // Every line is there at once, and none has been laid out yet.
    std::string all;
    for (const std::string& e : expected)
      all += (all.empty() ? "" : "\n") + e;
    EXPECT_EQ(form.Log().Text(), all);
    EXPECT_EQ(Shown(form), all);
    EXPECT_EQ(changes, burst - 1);
    EXPECT_EQ(raises.count, burst);
    QCoreApplication::processEvents();
    EXPECT_EQ(changes, burst);
    EXPECT_EQ(raises.count, burst);
    EXPECT_EQ(Shown(form), all);
  }

  // Laid out once, the text box scrolls as far as a box given the same text at once.
  TMsgForm same;
  same.setGeometry(form.geometry());
  same.msgs->setPlainText(form.msgs->toPlainText());
  same.show();
  QCoreApplication::processEvents();
  EXPECT_GT(form.msgs->verticalScrollBar()->maximum(), 0);
  EXPECT_EQ(form.msgs->verticalScrollBar()->maximum(), same.msgs->verticalScrollBar()->maximum());
  EXPECT_EQ(form.msgs->document()->blockCount(), 240);

  // Lines waiting for their layout go with Clear; the next ones come on their own.
  PanMessage(mkInfo, "waiting");
  form.Clear1->trigger();
  EXPECT_EQ(Shown(form), "");
  PanMessage(mkInfo, "after");
  QCoreApplication::processEvents();
  EXPECT_EQ(Shown(form), "Info: after");
  EXPECT_EQ(form.msgs->document()->blockCount(), 1);
  SetMessageLines(nullptr);
}

TEST_F(MessagesWindowTest, WorkerMessageArrivesOnTheGuiThread) {
  TMsgForm form;
  SetMessageLines(&form);
  InstallGuiThreadQueue();
  std::thread worker([] { PanMessage(mkWarning, "from the preview thread"); });
  worker.join();
  // Nothing touched the widget from the worker.
  EXPECT_EQ(form.Log().Count(), 0);
  EXPECT_FALSE(form.isVisible());
  QCoreApplication::processEvents();
  ASSERT_EQ(form.Log().Count(), 1);
  EXPECT_EQ(form.Log().Line(0), "Warning: from the preview thread");
  EXPECT_TRUE(form.isVisible());
}

} // namespace
} // namespace mox
