#include "QtApp.h"

#include "level/base/Messages.h"
#include "platform/GuiThreadQueue.h"
#include "windows/MessagesWindow.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QTextBlock>

#include <thread>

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
