/*
 * Tests a control that fills a QListWidget with the folders and the mask-matched files of an
 * opened container. The fixture writes two container files into a temporary folder. "c.gob" holds
 * the folders "mat" and "cog" and the files a.jkl and b.mox; "old.gob" is made by MakeOldGob and
 * holds A.LEV. Each test opens one with OpenContainer, attaches the control to the list, then
 * calls SetDir before SetMask, because a mask set with no container fills nothing.
 */
#include "windows/MaskedDirectoryControl.h"
#include "../level/FileFixtures.h"
#include "QtApp.h"
#include "level/files/ContainerCache.h"

#include <QListWidget>
#include <gtest/gtest.h>

using namespace mox;
using moxtest::MakeGob2;
using moxtest::TempDir;
using moxtest::WriteBytes;

namespace {

class MaskedDirectoryControlTest : public ::testing::Test {
protected:
  void SetUp() override {
    TestApp();
    list = std::make_unique<QListWidget>();
    QFont font = box().font();
    // The point size and the 310-pixel width are the inputs of the column counts
    // LaysLongNamesOutInFewerColumns expects, so changing either changes those counts.
    font.setPointSize(10);
    box().setFont(font);
    box().resize(310, 200);
    moxtest::Entries entries = {
        {"mat\\x.mat", "m"}, {"cog\\y.cog", "c"}, {"a.jkl", "a"}, {"b.mox", "b"}};
    WriteBytes(t / "c.gob", MakeGob2(entries));
    WriteBytes(t / "old.gob", moxtest::MakeOldGob({{"A.LEV", "l"}}));
  }
  QListWidget& box() { return *list; }
  TempDir t;
  std::unique_ptr<QListWidget> list; // made after the application exists
};

} // namespace

TEST_F(MaskedDirectoryControlTest, ListsFoldersAndMatchingFilesWithTheirInfo) {
  auto c = OpenContainer(t / "c.gob");
  TMaskedDirectoryControl control(list.get());
  control.SetMask("*.jkl"); // no container yet: nothing happens
  EXPECT_EQ(box().count(), 0);

  control.SetDir(c.get());
  control.SetMask("*.jkl");
  // Folders come first, in brackets and in the container's order, then the files the mask matches;
  // b.mox is left out.
  ASSERT_EQ(box().count(), 3);
  EXPECT_EQ(box().item(0)->text(), "[mat]");
  EXPECT_EQ(box().item(1)->text(), "[cog]");
  EXPECT_EQ(box().item(2)->text(), "a.jkl");
  // A folder row carries no file info, while a file row carries the container's own info pointer
  // for that name.
  EXPECT_EQ(TMaskedDirectoryControl::ItemInfo(list.get(), 0), nullptr);
  EXPECT_EQ(TMaskedDirectoryControl::ItemInfo(list.get(), 2), c->GetFileInfo("a.jkl"));
  EXPECT_FALSE(box().isSortingEnabled());

  // The masks are separated by ';' and matched regardless of case, so "*.MOX" takes "b.mox".
  control.SetMask("*.jkl;*.MOX"); // refilled, not appended
  ASSERT_EQ(box().count(), 4);
  EXPECT_EQ(box().item(3)->text(), "b.mox");
}

TEST_F(MaskedDirectoryControlTest, LaysLongNamesOutInFewerColumns) {
  auto gob2 = OpenContainer(t / "c.gob");
  auto gob = OpenContainer(t / "old.gob");
  TMaskedDirectoryControl control(list.get());
  control.SetDir(gob2.get());
  EXPECT_EQ(control.Columns(), 1); // 310 div (31 x 10)
  EXPECT_FALSE(box().isWrapping());
  control.SetDir(gob.get());
  EXPECT_EQ(control.Columns(), 2); // 310 div (13 x 10)
  EXPECT_TRUE(box().isWrapping());
  // With two columns the grid width is half the list width: 310 / 2 = 155.
  EXPECT_EQ(box().gridSize().width(), 155);
}
