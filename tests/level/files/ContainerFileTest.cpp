/*
 * Tests TContainerFile over a small GOB2 container written in SetUp. Entries open by path without
 * regard to case, each keeps its own read position, and each stays readable after the container is
 * destroyed. CurDir and ChDir walk the container's folders for listing. The fc member, a
 * TFileChangeControl, remembers the file's size, time and presence. Once the file on disk changes,
 * TFileInfo pointers handed out earlier are refused, while OpenFile rereads the directory first.
 */
#include "level/files/ContainerFile.h"
#include "FileFixtures.h"
#include "level/files/ContainerCache.h"
#include "level/base/Exceptions.h"

#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace mox;
using moxtest::ErrorOf;
using moxtest::MakeGob2;
using moxtest::Names;
using moxtest::TempDir;
using moxtest::WriteBytes;

namespace {

// Moves the file's modification time, so a change is seen whatever the clock's resolution.
void Touch(const std::string& path, long seconds) {
  // Access and modification times are both set to the given whole second.
  struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

using V = std::vector<std::string>;

class ContainerFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    WriteBytes(path, MakeGob2({{"mat\\dflt.mat", "dflt"},
                               {"cog\\a.cog", "cog a"},
                               {"a.jkl", "level"},
                               {"mat\\sub\\deep.mat", "deep"},
                               {"b.mox", "project"}}));
    c = OpenContainer(path);
  }
  TempDir t;
  std::string path = t / "c.gob";
  std::unique_ptr<TContainerFile> c;
};

} // namespace

TEST_F(ContainerFileTest, OpensEntriesWithoutRegardToCaseAndRefusesWrites) {
  auto f = c->OpenFile("MAT\\DFLT.MAT", 0);
  // The full name joins the container path and the entry with '>' in the spelling passed in; the
  // short name is the part after the last backslash.
  EXPECT_EQ(f->GetFullName(), path + ">MAT\\DFLT.MAT"); // the caller's spelling
  EXPECT_EQ(f->GetShortName(), "DFLT.MAT");
  EXPECT_EQ(f->Fsize(), 4);
  EXPECT_TRUE(c->FileExists("Cog\\A.cog"));
  // A folder name does not count as a file.
  EXPECT_FALSE(c->FileExists("cog"));
  // A nonzero second argument asks for writing, which is refused.
  EXPECT_EQ(ErrorOf([&] { c->OpenFile("mat\\dflt.mat", 1); }),
            "Cannot write file inside container: mat\\dflt.mat");
  EXPECT_EQ(ErrorOf([&] { c->OpenFile("mat\\none.mat", 0); }), "File not found: mat\\none.mat");

  // Two entries open at once keep their own positions.
  auto g = c->OpenFile("cog\\a.cog", 0);
  char a[2] = {}, b[2] = {};
  f->Fread(a, 2);
  g->Fread(b, 2);
  EXPECT_EQ(std::string(a, 2), "df");
  EXPECT_EQ(std::string(b, 2), "co");
  EXPECT_EQ(f->Fpos(), 2);
}

TEST_F(ContainerFileTest, ListsTheCurrentFolder) {
  // Folders and files appear in the order they first occur in the container; "mat\sub" shows only
  // inside "mat".
  EXPECT_EQ(Names(c->ListDirs()), (V{"mat", "cog"}));
  EXPECT_EQ(Names(c->ListFiles()), (V{"a.jkl", "b.mox"}));
  // Listing objects are the same TFileInfo pointers that GetFileInfo returns.
  EXPECT_EQ(c->ListFiles().Objects(0), c->GetFileInfo("a.jkl"));

  EXPECT_TRUE(c->ChDir("MAT"));
  EXPECT_EQ(c->CurDir, "MAT");
  EXPECT_EQ(Names(c->ListFiles()), (V{"dflt.mat"}));
  EXPECT_EQ(Names(c->ListDirs()), (V{"sub"}));
  EXPECT_FALSE(c->ChDir("textures"));
  EXPECT_EQ(c->CurDir, "MAT"); // unchanged
  // ChDir paths count from the container's root, so "mat\sub" works while already inside MAT, and
  // "" returns to the root.
  EXPECT_TRUE(c->ChDir("mat\\sub"));
  EXPECT_EQ(Names(c->ListFiles()), (V{"deep.mat"}));
  EXPECT_TRUE(c->ChDir(""));
  EXPECT_EQ(c->CurDir, "");

  const TFileInfo* fi = c->ListFiles().ObjectAs<TFileInfo>(1);
  auto f = c->OpenFilebyFI(fi);
  EXPECT_EQ(f->GetFullName(), path + ">b.mox");
  // A TFileInfo that does not belong to this container is refused.
  TFileInfo stranger;
  EXPECT_EQ(ErrorOf([&] { c->OpenFilebyFI(&stranger); }), "OpenFileByFI: Cannot find file");
}

TEST_F(ContainerFileTest, RereadsTheDirectoryAfterTheFileChangedOnDisk) {
  EXPECT_FALSE(c->fc.Changed());
  const TFileInfo* old = c->GetFileInfo("a.jkl");
  WriteBytes(path, MakeGob2({{"a.jkl", "level"}, {"new.jkl", "fresh"}}));
  // The time is moved far from now, so the rewrite is seen however coarse the clock is.
  Touch(path, 1000000);
  EXPECT_TRUE(c->fc.Changed());
  EXPECT_EQ(ErrorOf([&] { c->OpenFilebyFI(old); }), "File has be changed! reload.");

  // Size 5 comes from "fresh", which proves the directory was reread; the old folders are gone.
  auto f = c->OpenFile("new.jkl", 0); // refreshed first
  EXPECT_EQ(f->Fsize(), 5);
  EXPECT_EQ(Names(c->ListFiles()), (V{"a.jkl", "new.jkl"}));
  EXPECT_EQ(c->Dirs.Count(), 0);
  // The container keeps counting as changed until it is replaced.
  EXPECT_TRUE(c->fc.Changed());
  EXPECT_THROW(c->OpenFilebyFI(c->GetFileInfo("a.jkl")), EMoxError);
}

TEST_F(ContainerFileTest, EntriesOpenAtOnceReadOnTheirOwnAndOutliveTheContainer) {
  auto a = c->OpenFile("COG\\A.COG", 0);
  auto b = c->OpenFile("a.jkl", 0);
  auto unchecked = c->OpenFileUnchecked("mat\\dflt.mat");
  EXPECT_THROW(c->OpenFileUnchecked("none"), EMoxError);
  c.reset();
  char buf[8] = {};
  EXPECT_EQ(a->Fread(buf, 3), 3);
  EXPECT_EQ(std::string(buf, 3), "cog");
  // Reads stop at the entry's end: b asks for 8 bytes and gets 5, and a gets the remaining 2 of
  // its 5.
  EXPECT_EQ(b->Fread(buf, 8), 5);
  EXPECT_EQ(std::string(buf, 5), "level");
  EXPECT_EQ(a->Fread(buf, 8), 2);
  EXPECT_EQ(std::string(buf, 2), " a");
  EXPECT_EQ(unchecked->Fread(buf, 8), 4);
  a->Fseek(1);
  EXPECT_EQ(a->Fpos(), 1);
  EXPECT_EQ(a->Fread(buf, 2), 2);
  EXPECT_EQ(std::string(buf, 2), "og");
  a->FClose();
  EXPECT_THROW(a->Fread(buf, 1), EInOutError);
  b->FClose();
  unchecked->FClose();
}

TEST_F(ContainerFileTest, AnotherFileOfTheSameSizeAndTimeInItsPlaceIsReadAnew) {
  // The container is reopened after its time is set, so the remembered time equals the one the
  // replacement will carry.
  Touch(path, 1000000);
  c = OpenContainer(path);
  c->OpenFile("a.jkl", 0)->FClose();
  // Another container with entries of the same lengths, moved into the container's place with
  // the same time.
  const std::string other = t / "other.gob";
  WriteBytes(other, MakeGob2({{"mat\\dflt.mat", "DFLT"},
                              {"cog\\a.cog", "COG A"},
                              {"a.jkl", "LEVEL"},
                              {"mat\\sub\\deep.mat", "DEEP"},
                              {"b.mox", "PROJECT"}}));
  Touch(other, 1000000);
  std::filesystem::rename(other, path);
  // The size and time are unchanged, yet a change must be reported and the new contents read.
  EXPECT_TRUE(c->fc.Changed());
  auto f = c->OpenFile("a.jkl", 0);
  char buf[8] = {};
  EXPECT_EQ(f->Fread(buf, 8), 5);
  EXPECT_EQ(std::string(buf, 5), "LEVEL");
  f->FClose();
}

TEST(FileChangeControl, NoticesSizeTimeAndPresence) {
  TempDir t;
  const std::string p = t / "f.bin";
  TFileChangeControl fc;
  fc.SetFile(p);
  // A file that was missing when SetFile ran and is still missing counts as unchanged.
  EXPECT_FALSE(fc.Changed()); // missing and still missing
  WriteBytes(p, "abc");
  EXPECT_TRUE(fc.Changed()); // appeared
  fc.SetFile(p);
  EXPECT_EQ(fc.Size, 3);
  EXPECT_FALSE(fc.Changed());
  Touch(p, 12345);
  EXPECT_TRUE(fc.Changed());
  EXPECT_TRUE(fc.Changed()); // Changed does not update what it remembers
  fc.SetFile(p);
  std::filesystem::remove(p);
  // Removing the file after SetFile counts as a change.
  EXPECT_TRUE(fc.Changed());
}
