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

// A file put in place that cannot go back after a later one failed holds the new content, and
// its old file is kept under a name that no save removes (its first free numbered name), which
// the message names: the next save of that file leaves it.
TEST(ReplacingGroup, AnOldFileThatCannotGoBackIsKeptUnderANameNoSaveRemoves) {
  // The first file of the group is replaced, or removed; a numbered name may be taken already.
  for (const bool removal : {false, true})
    for (const bool taken : {false, true}) {
      SCOPED_TRACE(std::string(removal ? "removal" : "replacement") + (taken ? ", .~1 taken" : ""));
      moxtest::TempDir dir;
      const std::string first = dir / "episode.jk";
      const std::string second = dir / "cogstrings.uni";
      moxtest::WriteBytes(first, "old episode");
      moxtest::WriteBytes(second, "old strings");
      if (taken) moxtest::WriteBytes(first + ".~1", "another copy");
      const std::string kept = first + (taken ? ".~2" : ".~1");
      {
        const TStepHook hook([&](TReplacingStep step, const std::string&, const std::string& to) {
          if (step == TReplacingStep::Rename && to == second) return EXDEV;
          return step == TReplacingStep::Restore && to == first ? EIO : 0;
        });
        TReplacingGroup group;
        if (removal)
          group.AddRemoval(first);
        else
          group.AddText(first, "new episode");
        group.AddText(second, "new strings");
        const std::string error = moxtest::ErrorOf([&] { group.Commit(); });
        const std::string fault = "; " + first + " could not be put back: " + std::strerror(EIO) +
                                  "; its old file is kept as " + kept;
        EXPECT_EQ(error, "Cannot replace file " + second + ": " + std::strerror(EXDEV) + fault);
        EXPECT_EQ(group.Reason(), std::strerror(EXDEV) + fault);
        EXPECT_FALSE(group.Restored());
      }
      EXPECT_EQ(Content(first), removal ? "(none)" : "new episode");
      EXPECT_EQ(Content(kept), "old episode");
      EXPECT_EQ(Content(second), "old strings");
      if (taken) {
        EXPECT_EQ(Content(first + ".~1"), "another copy");
      }
      // Nothing but the files and the kept one: no temporary copy is left for a save to remove.
      std::set<std::string> names = {"cogstrings.uni", fs::path(kept).filename().string()};
      if (!removal) names.insert("episode.jk");
      if (taken) names.insert("episode.jk.~1");
      EXPECT_EQ(Names(dir.Path()), names);
      // The next save of the file leaves the kept one as it is.
      TReplacingGroup next;
      next.AddText(first, "newer episode");
      next.Commit();
      EXPECT_EQ(Content(first), "newer episode");
      EXPECT_EQ(Content(kept), "old episode");
    }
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
