// Files replaced together: every one put in place, or, when a step fails, every one as it was
// (old files back with their content, new ones gone, nothing left beside them), with the failed
// file and the system's reason told.

#include "level/files/ReplacingGroup.h"

#include "DiskFull.h"
#include "FileFixtures.h"
#include "level/base/Exceptions.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

using namespace mox;
namespace fs = std::filesystem;

namespace {

using moxtest::TStepHook;

// The names in the folder.
std::set<std::string> Names(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir))
    names.insert(e.path().filename().string());
  return names;
}

// What stands at path: its content, or "(none)".
std::string Content(const std::string& path) {
  return fs::exists(path) ? moxtest::ReadBytes(path) : "(none)";
}

TEST(ReplacingGroup, EveryFileIsPutInPlaceOrNone) {
  // Three files of a group: a (replaced), b (replaced) and c (removed); each there before or
  // not, and the rename of a, of b, or none failing.
  const std::string files[] = {"a.txt", "b.txt", "c.txt"};
  for (int before = 0; before < 8; ++before)
    for (int failing = -1; failing < 2; ++failing) {
      SCOPED_TRACE("before " + std::to_string(before) + ", failing " + std::to_string(failing));
      moxtest::TempDir dir;
      std::vector<std::string> old;
      for (int i = 0; i < 3; ++i) {
        old.push_back(before & (1 << i) ? "old " + files[i] : "(none)");
        if (before & (1 << i)) moxtest::WriteBytes(dir / files[i], old.back());
      }
      const std::set<std::string> names = Names(dir.Path());
      const std::string target = failing < 0 ? "" : dir / files[failing];
      const TStepHook hook([&](TReplacingStep step, const std::string&, const std::string& to) {
        return step == TReplacingStep::Rename && to == target ? EXDEV : 0;
      });
      TReplacingGroup group;
      group.AddText(dir / "a.txt", "new a");
      group.AddText(dir / "b.txt", "new b");
      group.AddRemoval(dir / "c.txt");
      if (failing < 0) {
        group.Commit();
        EXPECT_EQ(Content(dir / "a.txt"), "new a");
        EXPECT_EQ(Content(dir / "b.txt"), "new b");
        EXPECT_EQ(Content(dir / "c.txt"), "(none)");
        std::set<std::string> now = names;
        now.insert({"a.txt", "b.txt"});
        now.erase("c.txt");
        EXPECT_EQ(Names(dir.Path()), now);
        continue;
      }
      const std::string error = moxtest::ErrorOf([&] { group.Commit(); });
      EXPECT_NE(error.find(dir / files[failing]), std::string::npos) << error;
      EXPECT_EQ(group.Failed(), target);
      EXPECT_EQ(group.Reason(), std::strerror(EXDEV));
      EXPECT_TRUE(group.Restored());
      for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Content(dir / files[i]), old[static_cast<size_t>(i)]) << files[i];
      // No backup copy or temporary file is left beside them.
      EXPECT_EQ(Names(dir.Path()), names);
    }
}

TEST(ReplacingGroup, AFileThatCannotBeWrittenReplacesNothing) {
  moxtest::TempDir dir;
  moxtest::WriteBytes(dir / "a.txt", "old a");
  {
    TReplacingGroup group;
    group.AddText(dir / "a.txt", "new a");
    const moxtest::TDiskFull full(4);
    const std::string error = moxtest::ErrorOf([&] { group.AddText(dir / "b.txt", "new b"); });
    EXPECT_EQ(error, "Cannot write file " + dir / "b.txt" + ": " + std::strerror(ENOSPC));
    EXPECT_EQ(group.Failed(), dir / "b.txt");
    EXPECT_EQ(group.Reason(), std::strerror(ENOSPC));
  }
  EXPECT_EQ(Content(dir / "a.txt"), "old a");
  EXPECT_EQ(Names(dir.Path()), std::set<std::string>{"a.txt"});
}

// The removal of a link removes the link, and a failure after it puts the link back.
TEST(ReplacingGroup, ARemovedLinkComesBackAsALink) {
  moxtest::TempDir dir;
  moxtest::WriteBytes(dir / "real.txt", "real");
  fs::create_symlink("real.txt", dir / "link.txt");
  const std::string target = dir / "b.txt";
  const TStepHook hook([&](TReplacingStep step, const std::string&, const std::string& to) {
    return step == TReplacingStep::Rename && to == target ? EIO : 0;
  });
  TReplacingGroup group;
  group.AddRemoval(dir / "link.txt");
  group.AddText(target, "new b");
  EXPECT_NE(moxtest::ErrorOf([&] { group.Commit(); }), "(no error)");
  EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
  EXPECT_EQ(Content(dir / "link.txt"), "real");
  EXPECT_EQ(Names(dir.Path()), (std::set<std::string>{"link.txt", "real.txt"}));
}

} // namespace

TEST(ReplacingGroup, FoldersMadeForTheGroupGoWhenItIsNotPutInPlace) {
  // The group's second file goes into folders that are not there yet: a failed Commit, and a
  // group given up before its Commit, leave no folder behind; a Commit that succeeds keeps them.
  for (const char* how : {"commit fails", "no commit", "commit"}) {
    SCOPED_TRACE(how);
    moxtest::TempDir dir;
    moxtest::WriteBytes(dir / "a.txt", "old a");
    const std::string folder = dir / "misc/deeper";
    const std::string target = dir / "a.txt";
    const TStepHook hook([&](TReplacingStep step, const std::string&, const std::string& to) {
      return std::string(how) == "commit fails" && step == TReplacingStep::Rename &&
                     to == folder + "/b.txt"
                 ? EXDEV
                 : 0;
    });
    {
      TReplacingGroup group;
      group.AddText(target, "new a");
      group.AddFolder(folder);
      group.AddText(folder + "/b.txt", "new b");
      if (std::string(how) == "commit fails")
        EXPECT_NE(moxtest::ErrorOf([&] { group.Commit(); }), "");
      else if (std::string(how) == "commit")
        group.Commit();
    }
    const bool kept = std::string(how) == "commit";
    EXPECT_EQ(fs::exists(dir / "misc"), kept);
    EXPECT_EQ(Content(dir / "a.txt"), kept ? "new a" : "old a");
    EXPECT_EQ(Content(folder + "/b.txt"), kept ? "new b" : "(none)");
  }
}
