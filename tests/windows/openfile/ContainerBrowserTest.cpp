// The container open dialog's browser state over containers written for the test: a GOB 2.0 from
// the project's writer with folders, an old GOB written byte by byte, and containers that cannot
// be opened; the folder it shows, entering and leaving folders, the name check and the path a
// chosen file gives, which the file layer opens.

#include "GobFixture.h"

#include "level/base/Messages.h"
#include "level/files/ContainerListing.h"
#include "windows/openfile/ContainerBrowser.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace mox {
namespace {

using moxtest::TempDir;

std::string ReadAll(const std::string& name) {
  auto f = OpenFileByName(name);
  std::string bytes(static_cast<size_t>(f->Fsize()), '\0');
  f->Fread(bytes.data(), static_cast<int32_t>(bytes.size()));
  f->FClose();
  return bytes;
}

std::vector<std::string> Listing(TContainerBrowser& b, const char* masks) {
  std::vector<std::string> out;
  for (const TListingItem& item : ListContainerFolder(*b.Dir(), masks))
    out.push_back(item.Text);
  return out;
}

class ContainerBrowserTest : public ::testing::Test {
protected:
  void SetUp() override { FreeContainerCache(); }
  void TearDown() override { FreeContainerCache(); }
  TempDir tmp;
};

TEST_F(ContainerBrowserTest, EntersAndLeavesTheFoldersOfAGob2) {
  const std::string gob = tmp / "Res.gob";
  moxtest::WriteGob2(gob, moxtest::BrowserEntries());
  TContainerBrowser b;
  b.Open(gob);
  ASSERT_TRUE(b.IsOpen());
  EXPECT_EQ(b.Path(), gob);
  EXPECT_EQ(b.Folder(), "");
  EXPECT_EQ(Listing(b, "*.jkl"), (std::vector<std::string>{"[jkl]", "[mat]", "root.jkl"}));
  // At the root the path has no backslash.
  EXPECT_EQ(b.ResultPath("root.jkl"), gob + ">root.jkl");
  EXPECT_TRUE(b.HasFile("ROOT.JKL"));

  EXPECT_TRUE(b.Enter("jkl"));
  EXPECT_EQ(b.Folder(), "jkl");
  EXPECT_EQ(Listing(b, "*.jkl"), (std::vector<std::string>{"[sub]", "lev.jkl", "other.jkl"}));
  EXPECT_TRUE(b.HasFile("LEV.jkl"));
  EXPECT_FALSE(b.HasFile("deep.jkl"));
  EXPECT_FALSE(b.HasFile("root.jkl"));
  ASSERT_NE(b.FileInfo("lev.JKL"), nullptr);
  EXPECT_EQ(b.FileInfo("lev.JKL")->Size, 9);
  EXPECT_EQ(b.ResultPath("lev.jkl"), gob + ">jkl\\lev.jkl");
  // The path is what the file commands open.
  EXPECT_EQ(ReadAll(b.ResultPath("lev.jkl")), "level one");

  EXPECT_TRUE(b.Enter("sub"));
  EXPECT_EQ(b.Folder(), "jkl\\sub");
  EXPECT_EQ(b.ResultPath("deep.jkl"), gob + ">jkl\\sub\\deep.jkl");
  EXPECT_EQ(ReadAll(b.ResultPath("deep.jkl")), "deep");
  // A folder that is not there changes nothing.
  EXPECT_FALSE(b.Enter("nothing"));
  EXPECT_FALSE(b.Enter(""));
  EXPECT_EQ(b.Folder(), "jkl\\sub");

  // Up cuts before the last backslash, then empties the folder; at the root it does nothing.
  EXPECT_TRUE(b.Up());
  EXPECT_EQ(b.Folder(), "jkl");
  EXPECT_TRUE(b.Up());
  EXPECT_EQ(b.Folder(), "");
  EXPECT_FALSE(b.Up());
  EXPECT_EQ(Listing(b, "*.txt"), (std::vector<std::string>{"[jkl]", "[mat]", "readme.txt"}));

  b.Close();
  EXPECT_FALSE(b.IsOpen());
  EXPECT_EQ(b.Folder(), "");
  EXPECT_FALSE(b.Enter("jkl"));
  EXPECT_FALSE(b.HasFile("root.jkl"));
}

TEST_F(ContainerBrowserTest, AnOldGobHasItsFilesAtTheRoot) {
  const std::string gob = tmp / "OLD.GOB";
  moxtest::WriteBytes(gob, moxtest::MakeOldGob({{"A.MAT", "aaa"}, {"level.jkl", "lev"}}));
  TContainerBrowser b;
  b.Open(gob);
  EXPECT_EQ(Listing(b, "*"), (std::vector<std::string>{"A.MAT", "level.jkl"}));
  EXPECT_TRUE(b.HasFile("a.mat"));
  EXPECT_FALSE(b.Enter("mat"));
  EXPECT_EQ(b.ResultPath("LEVEL.JKL"), gob + ">LEVEL.JKL");
  EXPECT_EQ(ReadAll(b.ResultPath("level.jkl")), "lev");
}

TEST_F(ContainerBrowserTest, ContainersThatCannotBeOpenedRaiseAndLeaveItClosed) {
  moxtest::WriteBytes(tmp / "music.wad", "IWAD");
  moxtest::WriteBytes(tmp / "bad.gob", std::string("GOB \x14\0\0\0", 8));
  moxtest::WriteBytes(tmp / "good.gob", moxtest::MakeGob2({{"a.jkl", "a"}}));
  const std::vector<std::pair<std::string, std::string>> cases = {
      {tmp / "none.gob", tmp / "none.gob not found"},
      {tmp / "music.wad", tmp / "music.wad is not a container"},
      {tmp / "bad.gob", ""},
  };
  for (const auto& [path, message] : cases) {
    TContainerBrowser b;
    b.Open(tmp / "good.gob");
    const std::string error = moxtest::ErrorOf([&] { b.Open(path); });
    EXPECT_NE(error, "(no error)") << path;
    if (!message.empty()) {
      EXPECT_EQ(error, message);
    }
    EXPECT_FALSE(b.IsOpen()) << path;
    EXPECT_EQ(b.Path(), "");
  }
}

TEST_F(ContainerBrowserTest, FolderLinesAndFilters) {
  EXPECT_EQ(TContainerBrowser::FolderOfLine("[mat]"), "mat");
  EXPECT_EQ(TContainerBrowser::FolderOfLine("[a]"), "a");
  EXPECT_EQ(TContainerBrowser::FolderOfLine("x"), "");

  const std::vector<TFileFilter> open = SplitFilter(
      "All acceptable files|*.JKL;*.MOX;*.GOB;*.GOO|Mox files(*.MOX)|*.MOX|JK Files "
      "(*goo;*.gob;*.jkl)|*.GOO;*.GOB;*.JKL");
  ASSERT_EQ(open.size(), 3u);
  EXPECT_EQ(open[0].Text, "All acceptable files");
  EXPECT_EQ(open[0].Masks, "*.JKL;*.MOX;*.GOB;*.GOO");
  EXPECT_EQ(open[1].Text, "Mox files(*.MOX)");
  EXPECT_EQ(open[2].Masks, "*.GOO;*.GOB;*.JKL");
  ASSERT_EQ(SplitFilter("All files (*.*)|*").size(), 1u);
  EXPECT_EQ(SplitFilter("Text|").at(0).Masks, "");
  EXPECT_TRUE(SplitFilter("Lonely").empty());
  EXPECT_TRUE(SplitFilter("").empty());
}

} // namespace
} // namespace mox
