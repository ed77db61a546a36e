/*
 * Tests listing by mask. ListDirFiles replaces the contents of its list with the plain files of a
 * disk folder, mask by mask, and finds the folder without regard to case. ListContainerFolder
 * gives bracketed folders first, then the matching files of the container's current folder in
 * container order, each with its TFileInfo. ListingColumns picks a column count from a width.
 */
#include "level/files/ContainerListing.h"
#include "FileFixtures.h"
#include "level/files/ContainerCache.h"

#include <gtest/gtest.h>

using namespace mox;
using moxtest::MakeGob2;
using moxtest::Names;
using moxtest::TempDir;
using moxtest::WriteBytes;

namespace {
using V = std::vector<std::string>;
} // namespace

TEST(ListDirFiles, ListsPlainFilesPerMaskWithoutRegardToCase) {
  TempDir t;
  for (const char* n : {"b.jkl", "A.JKL", "c.mox", "readme", "x.jkl.bak"})
    WriteBytes(t / n, "");
  // A folder whose name matches a mask is not listed.
  WriteBytes(t / "folder.jkl/inner", "");
  TStringList l;
  l.Add("stale");
  // "stale" must be gone afterwards, so the list is cleared first.
  ListDirFiles(t.Path() + "/", "*.jkl;*.mox", l);
  EXPECT_EQ(Names(l), (V{"A.JKL", "b.jkl", "c.mox"}));
  ListDirFiles(t.Path() + "/", "*.jkl;a*", l); // a file matched twice is listed twice
  EXPECT_EQ(Names(l), (V{"A.JKL", "b.jkl", "A.JKL"}));
  ListDirFiles(t.Path() + "/", "*.*", l); // also names without a dot
  EXPECT_EQ(Names(l), (V{"A.JKL", "b.jkl", "c.mox", "readme", "x.jkl.bak"}));
  // A missing folder leaves an empty list.
  ListDirFiles(t / "none/", "*.*", l);
  EXPECT_TRUE(l.Empty());
}

TEST(ListDirFiles, FindsTheFolderWithoutRegardToCase) {
  TempDir t;
  WriteBytes(t / "Cog/a.cog", "");
  TStringList l;
  ListDirFiles(t.Path() + "\\COG\\", "*.cog", l);
  EXPECT_EQ(Names(l), (V{"a.cog"}));
}

TEST(ContainerListing, ShowsFoldersThenMatchingFilesInContainerOrder) {
  TempDir t;
  WriteBytes(t / "c.gob", MakeGob2({{"z.jkl", "z"},
                                    {"mat\\dflt.mat", "m"},
                                    {"cog\\a.cog", "c"},
                                    {"a.jkl", "a"},
                                    {"b.mox", "b"}}));
  auto c = OpenContainer(t / "c.gob");
  auto items = ListContainerFolder(*c, "*.jkl");
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].Text, "[mat]");
  EXPECT_EQ(items[0].Info, nullptr);
  EXPECT_EQ(items[1].Text, "[cog]");
  EXPECT_EQ(items[2].Text, "z.jkl");
  EXPECT_EQ(items[3].Text, "a.jkl");
  EXPECT_EQ(items[3].Info, c->GetFileInfo("a.jkl"));
  ASSERT_TRUE(c->ChDir("mat"));
  items = ListContainerFolder(*c, "*.mat");
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].Text, "dflt.mat");
}

TEST(ContainerListing, ColumnsFollowTheWidestName) {
  // The results agree with the first argument divided by the product of the other two, rounded
  // down: 310/(13*10) gives 2, and 100/(31*10) gives 0, which becomes 1. A product of zero or less
  // also gives 1.
  EXPECT_EQ(ListingColumns(310, 31, 10), 1);
  EXPECT_EQ(ListingColumns(310, 13, 10), 2);
  EXPECT_EQ(ListingColumns(100, 31, 10), 1); // 0 columns mean one
  EXPECT_EQ(ListingColumns(310, 13, 0), 1);
  EXPECT_EQ(ListingColumns(310, 13, -1), 1);
}
