// The one writer that replaces a file on disk, and the three writers built on it (text files,
// settings, containers) keeping the replaced file's permissions, following symbolic links and
// leaving no temporary file; and the write limit through which tests make writes fail.

#include "level/files/ReplacingFile.h"

#include "DiskFull.h"
#include "FileFixtures.h"
#include "KilledSave.h"
#include "ReplacingSteps.h"
#include "level/base/Exceptions.h"
#include "level/base/StringList.h"
#include "level/files/ContainerCache.h"
#include "level/files/Files.h"
#include "level/files/GobContainer.h"
#include "level/files/TextWriter.h"
#include "level/resources/SettingsStore.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

using namespace mox;
namespace fs = std::filesystem;

namespace {

int Entries(const fs::path& dir) {
  int n = 0;
  for (const auto& e : fs::directory_iterator(dir)) {
    (void)e;
    ++n;
  }
  return n;
}

mode_t ModeOf(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(::stat(p.c_str(), &st), 0);
  return st.st_mode & 07777;
}

// The writers that replace a file: the replacing file itself, and the text files, the settings
// and the containers built on it (a container holding the file src).
std::vector<std::function<void(const std::string&)>> Writers(const fs::path& src) {
  return {
      [](const std::string& path) {
        TReplacingFile f(path);
        f.Write("plain");
        f.Commit();
      },
      [](const std::string& path) {
        TTextWriter w(path);
        w.WriteLine("text");
        w.Commit();
      },
      [](const std::string& path) {
        TSettingsStore s;
        s.Save(path);
      },
      [src](const std::string& path) {
        TStringList names;
        names.Add("a.txt");
        TGOB2Creator w(path);
        w.PrepareHeader(names);
        auto f = OpenFileByName(src.string());
        w.AddFile(*f);
        f->FClose();
        w.Finish();
      },
  };
}

// The writers, with their container's file "a.txt" made in tmp.
std::vector<std::function<void(const std::string&)>> WritersIn(const moxtest::TempDir& tmp) {
  const fs::path src = tmp / "a.txt";
  moxtest::WriteBytes(src.string(), "a");
  return Writers(src);
}

} // namespace

TEST(ReplacingFile, CommitPutsTheNewContentInPlaceAndAnUnfinishedOneLeavesTheTarget) {
  moxtest::TempDir tmp;
  const fs::path target = tmp / "t.bin";
  moxtest::WriteBytes(target.string(), "old");
  {
    TReplacingFile f(target.string());
    f.Write("new ");
    f.Write("content");
    EXPECT_EQ(moxtest::ReadBytes(target.string()), "old");
    f.Commit();
    EXPECT_THROW(f.Write("more"), EInOutError);
  }
  EXPECT_EQ(moxtest::ReadBytes(target.string()), "new content");
  {
    TReplacingFile f(target.string());
    f.Write("half");
  }
  EXPECT_EQ(moxtest::ReadBytes(target.string()), "new content");
  EXPECT_EQ(Entries(tmp.Path()), 1);
  EXPECT_THROW(TReplacingFile(tmp / "none/x"), EInOutError);
}

TEST(ReplacingFile, EveryWriterKeepsThePermissionsOfTheFileItReplaces) {
  moxtest::TempDir tmp;
  const fs::path src = tmp / "a.txt";
  moxtest::WriteBytes(src.string(), "a");
  const auto writers = Writers(src);
  int i = 0;
  for (const auto& write : writers) {
    SCOPED_TRACE(i);
    const fs::path target = tmp / ("out" + std::to_string(i++));
    moxtest::WriteBytes(target.string(), "old");
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    write(target.string());
    EXPECT_NE(moxtest::ReadBytes(target.string()), "old");
    EXPECT_EQ(ModeOf(target), 0640u);
  }
  EXPECT_EQ(Entries(tmp.Path()), 1 + i); // no temporary file left
}

// Every writer that replaces a file, handed a symbolic link: the file the link names gets the
// new content (a relative link from the link's own folder, a link to a link, a link to a file
// still to be made), and the link stays a link.
TEST(ReplacingFile, AWriteThroughALinkReplacesTheFileItNames) {
  moxtest::TempDir dir;
  const fs::path tmp = dir.Path();
  const fs::path src = tmp / "a.txt";
  moxtest::WriteBytes(src.string(), "a");
  const auto writers = Writers(src);
  fs::create_directories(tmp / "real");
  fs::create_directories(tmp / "links");
  int i = 0;
  for (const auto& write : writers) {
    SCOPED_TRACE(i);
    const std::string n = std::to_string(i++);
    const fs::path real = tmp / "real" / ("out" + n);
    moxtest::WriteBytes(real.string(), "old");
    const fs::path link = tmp / "links" / ("out" + n);
    fs::create_symlink("../real/out" + n, link);
    const fs::path second = tmp / ("second" + n);
    fs::create_symlink(link, second);
    const fs::path dangling = tmp / "links" / ("new" + n);
    fs::create_symlink("../real/new" + n, dangling);
    for (const fs::path& p : {link, second}) {
      moxtest::WriteBytes(real.string(), "old");
      write(p.string());
      EXPECT_TRUE(fs::is_symlink(p));
      EXPECT_NE(moxtest::ReadBytes(real.string()), "old");
    }
    write(dangling.string());
    EXPECT_TRUE(fs::is_symlink(dangling));
    EXPECT_TRUE(fs::is_regular_file(tmp / "real" / ("new" + n)));
  }
  EXPECT_EQ(Entries(tmp / "real"), 2 * i); // no temporary file left
  EXPECT_EQ(Entries(tmp / "links"), 2 * i);
  // Links that lead round in a circle name no file.
  fs::create_symlink(tmp / "loop2", tmp / "loop1");
  fs::create_symlink(tmp / "loop1", tmp / "loop2");
  EXPECT_EQ(moxtest::ErrorOf([&] {
              TReplacingFile f((tmp / "loop1").string());
            }).rfind("Cannot create file " + (tmp / "loop1").string() + ": ", 0),
            0u);
}

// The write limit of the tests: a write beyond it fails as on a full disk, for every user, and
// the target stays; the temporary file goes.
TEST(ReplacingFile, AWriteBeyondTheTestLimitFailsAndLeavesTheTarget) {
  moxtest::TempDir tmp;
  const std::string target = tmp / "t.bin";
  moxtest::WriteBytes(target, "old");
  const int64_t before = SetReplacingWriteLimit(10);
  {
    TReplacingFile f(target);
    f.Write("0123456789");
    EXPECT_EQ(f.Position(), 10);
    EXPECT_EQ(moxtest::ErrorOf([&] { f.Write("x"); }),
              "Cannot write file " + target + ": " + ErrnoText(ENOSPC));
  }
  {
    TReplacingFile f(target);
    f.Seek(8);
    EXPECT_THROW(f.Write("abc"), EInOutError);
  }
  EXPECT_EQ(SetReplacingWriteLimit(before), 10);
  EXPECT_EQ(moxtest::ReadBytes(target), "old");
  EXPECT_EQ(Entries(tmp.Path()), 1);
  {
    TReplacingFile f(target);
    f.Write("abcdef");
    f.Seek(1);
    f.Write("XY");
    f.Commit();
  }
  EXPECT_EQ(moxtest::ReadBytes(target), "aXYdef");
}

// The temporary file of an unfinished replacement is recognised by its name alone, which holds
// the writer's own mark; names that differ in any part are not, a user's own hidden files among
// them.
TEST(ReplacingFile, ItsTemporaryFilesAreKnownByTheirNames) {
  moxtest::TempDir tmp;
  for (const char* target : {"lev.jkl", "episode.jk", "noext", ".hidden", "a b.cog"}) {
    TReplacingFile f(tmp / target);
    f.Write("half");
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(tmp.Path()))
      names.push_back(e.path().filename().string());
    ASSERT_EQ(names.size(), 1u) << target;
    EXPECT_TRUE(IsReplacingTempName(names[0])) << names[0];
    EXPECT_TRUE(IsReplacingTempName(tmp / names[0])) << names[0];
  }
  const struct {
    const char* name;
    bool temp;
  } cases[] = {
      {".x.jkl.~mox-AbCdEf", true},
      {"jkl/.x.jkl.~mox-Q1w2E3", true},
      {"jkl\\.x.jkl.~mox-000000", true},
      {"..x.jkl.~mox-AbCdEf", true},
      // Names without the mark, as a user may keep them.
      {".x.jkl.AbCdEf", false},
      {".plan.backup", false},
      {".notes.000000", false},
      {".lev.mox.Q1w2E3", false},
      // The mark, but not as a save writes it.
      {".~mox-AbCdEf", false},
      {"..~mox-AbCdEf", false},
      {"x.jkl.~mox-AbCdEf", false},
      {".x.jkl~mox-AbCdEf", false},
      {".x.jkl.mox-AbCdEf", false},
      {".x.jkl.~Mox-AbCdEf", false},
      {".x.jkl.~mox-AbCdE", false},
      {".x.jkl.~mox-AbCdEfG", false},
      {".x.jkl.~mox-Ab-dEf", false},
      {".x.jkl.~mox-AbCdEf~", false},
      {".x.jkl.~mox-AbCdEf/", false},
      {".x.jkl", false},
      {".hidden.cog", false},
      {"", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsReplacingTempName(c.name), c.temp) << c.name;
}

namespace {

// A step of the replacing writer made to fail with an error, as the system would refuse it.
struct TRefusal {
  TReplacingStep step;
  int err;
};

using moxtest::TStepHook;

TReplacingStepHook Refusing(std::vector<TRefusal> refusals, std::vector<TReplacingStep>* seen) {
  return [refusals, seen](TReplacingStep step, const std::string&, const std::string&) {
    if (seen) seen->push_back(step);
    for (const TRefusal& r : refusals)
      if (r.step == step) return r.err;
    return 0;
  };
}

// Replaces target by "new" with its backup at backup.
void SaveWithBackup(const std::string& target, const std::string& backup,
                    std::function<bool(const std::string&)> onFail = {}) {
  TReplacingBackup b;
  b.Name = backup;
  b.OnFail = std::move(onFail);
  TReplacingFile f(target, b);
  f.Write("new");
  f.Commit();
}

ino_t InodeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_ino;
}

} // namespace

// The backup is made at commit, once the new content is whole, without moving the old file away:
// a hard link to it, or a copy where no link can be made, put in place of an older backup in one
// step once the new file has taken the target's place. When it cannot be made, OnFail decides;
// the target is only ever replaced whole, and a failure at any step leaves the target and the
// older backup as they were (the old file put back where the backup could not take its name).
TEST(ReplacingFile, ABackupKeepsTheOldFileWithoutMovingItAway) {
  enum TAnswer { kNoQuestion, kYes, kNo };
  enum TOutcome { kSaved, kRaises, kStopped };
  const struct TCase {
    const char* name;
    std::vector<TRefusal> refusals;
    bool older; // an older backup is there
    TAnswer answer;
    TOutcome outcome;
    const char* target; // the target's content afterwards
    const char* backup; // the backup's content afterwards, "" for none
    bool linked;        // the backup is the old file itself
    int reason;         // the error OnFail is told, 0 when it is not asked
    std::vector<TReplacingStep> steps;
  } cases[] = {
      {"a link",
       {},
       true,
       kNoQuestion,
       kSaved,
       "new",
       "old",
       true,
       0,
       {TReplacingStep::Check, TReplacingStep::Link, TReplacingStep::Rename,
        TReplacingStep::RenameBackup}},
      {"a link, the first backup",
       {},
       false,
       kNoQuestion,
       kSaved,
       "new",
       "old",
       true,
       0,
       {TReplacingStep::Check, TReplacingStep::Link, TReplacingStep::Rename,
        TReplacingStep::RenameBackup}},
      {"a copy where no link can be made",
       {{TReplacingStep::Link, EXDEV}},
       true,
       kNoQuestion,
       kSaved,
       "new",
       "old",
       false,
       0,
       {TReplacingStep::Check, TReplacingStep::Link, TReplacingStep::Copy, TReplacingStep::Rename,
        TReplacingStep::RenameBackup}},
      {"neither, without a question",
       {{TReplacingStep::Link, EPERM}, {TReplacingStep::Copy, ENOSPC}},
       true,
       kNoQuestion,
       kRaises,
       "old",
       "older",
       false,
       0,
       {TReplacingStep::Check, TReplacingStep::Link, TReplacingStep::Copy}},
      {"neither, answered No",
       {{TReplacingStep::Link, EPERM}, {TReplacingStep::Copy, ENOSPC}},
       true,
       kNo,
       kStopped,
       "old",
       "older",
       false,
       ENOSPC,
       {TReplacingStep::Check, TReplacingStep::Link, TReplacingStep::Copy}},
      {"neither, answered Yes",
       {{TReplacingStep::Link, EPERM}, {TReplacingStep::Copy, ENOSPC}},
       true,
       kYes,
       kSaved,
       "new",
       "older",
       false,
       ENOSPC,
       {TReplacingStep::Check, TReplacingStep::Link, TReplacingStep::Copy, TReplacingStep::Rename}},
      // While the user is asked, the old file is kept under a name of its own (a link).
      {"no backup's place, answered No: the old file goes back",
       {{TReplacingStep::RenameBackup, EISDIR}},
       true,
       kNo,
       kStopped,
       "old",
       "older",
       false,
       EISDIR,
       {TReplacingStep::Check, TReplacingStep::Link, TReplacingStep::Rename,
        TReplacingStep::RenameBackup, TReplacingStep::Link, TReplacingStep::Restore}},
      {"no backup's place, answered Yes",
       {{TReplacingStep::RenameBackup, EISDIR}},
       true,
       kYes,
       kSaved,
       "new",
       "older",
       false,
       EISDIR,
       {TReplacingStep::Check, TReplacingStep::Link, TReplacingStep::Rename,
        TReplacingStep::RenameBackup, TReplacingStep::Link}},
      {"no backup's place, without a question",
       {{TReplacingStep::RenameBackup, EXDEV}},
       true,
       kNoQuestion,
       kRaises,
       "old",
       "older",
       false,
       0,
       {TReplacingStep::Check, TReplacingStep::Link, TReplacingStep::Rename,
        TReplacingStep::RenameBackup, TReplacingStep::Restore}},
      {"the target not replaced, the first backup",
       {{TReplacingStep::Rename, EIO}},
       false,
       kNoQuestion,
       kRaises,
       "old",
       "",
       false,
       0,
       {TReplacingStep::Check, TReplacingStep::Link, TReplacingStep::Rename}},
      {"the target not replaced: the older backup stays",
       {{TReplacingStep::Rename, EXDEV}},
       true,
       kNoQuestion,
       kRaises,
       "old",
       "older",
       false,
       0,
       {TReplacingStep::Check, TReplacingStep::Link, TReplacingStep::Rename}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    moxtest::TempDir tmp;
    const std::string target = tmp / "lev.mox";
    const std::string backup = tmp / "lev.~mo";
    moxtest::WriteBytes(target, "old");
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    const ino_t old = InodeOf(target);
    if (c.older) moxtest::WriteBytes(backup, "older");
    std::vector<TReplacingStep> steps;
    TStepHook hook(Refusing(c.refusals, &steps));
    std::vector<std::string> asked;
    std::function<bool(const std::string&)> onFail;
    if (c.answer != kNoQuestion)
      onFail = [&](const std::string& reason) {
        asked.push_back(reason);
        return c.answer == kYes;
      };
    const std::string error = moxtest::ErrorOf([&] {
      try {
        SaveWithBackup(target, backup, onFail);
      } catch (const ESaveStopped&) {
        throw std::runtime_error("stopped");
      }
    });
    switch (c.outcome) {
    case kSaved:
      EXPECT_EQ(error, "(no error)");
      break;
    case kStopped:
      EXPECT_EQ(error, "stopped");
      break;
    case kRaises:
      EXPECT_NE(error, "(no error)");
      EXPECT_NE(error, "stopped");
      break;
    }
    if (c.outcome == kRaises && c.refusals[0].step != TReplacingStep::Rename) {
      EXPECT_EQ(error,
                "Cannot make the backup copy " + backup + ": " + ErrnoText(c.refusals.back().err));
    }
    EXPECT_EQ(asked, c.reason ? std::vector<std::string>{ErrnoText(c.reason)}
                              : std::vector<std::string>{});
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(moxtest::ReadBytes(target), c.target);
    EXPECT_EQ(ModeOf(target), 0640u);
    if (std::string(c.target) == "old") {
      EXPECT_EQ(InodeOf(target), old) << "the old file is not the one the user had";
    }
    if (*c.backup) {
      EXPECT_EQ(moxtest::ReadBytes(backup), c.backup);
      if (std::string(c.backup) == "old") {
        EXPECT_EQ(ModeOf(backup), 0640u);
      }
      EXPECT_EQ(InodeOf(backup) == old, c.linked);
    } else {
      EXPECT_FALSE(fs::exists(backup));
    }
    EXPECT_EQ(Entries(tmp.Path()), *c.backup ? 2 : 1) << "a temporary file was left behind";
  }
}

// A save killed at any of its steps leaves the target old or new, whole, and the backup older or
// old; what else is left is a temporary file of the writer's, known by its name.
TEST(ReplacingFile, AKilledSaveLeavesTheTargetOldOrNewAndWhole) {
  for (const bool link : {true, false}) {
    SCOPED_TRACE(link ? "linked" : "copied");
    int killed = 0;
    bool finished = false;
    for (int n = 1; !finished && n < 20; ++n) {
      SCOPED_TRACE(n);
      moxtest::TempDir tmp;
      const std::string target = tmp / "lev.mox";
      const std::string backup = tmp / "lev.~mo";
      const std::string old(100000, 'o');
      const std::string fresh(200000, 'n');
      moxtest::WriteBytes(target, old);
      moxtest::WriteBytes(backup, "older");
      const moxtest::TKilledSave run = moxtest::RunKilledAtStep(
          n,
          [&] {
            TReplacingBackup b;
            b.Name = backup;
            TReplacingFile f(target, b);
            f.Write(fresh);
            f.Commit();
          },
          link ? TReplacingStepHook() : Refusing({{TReplacingStep::Link, EXDEV}}, nullptr));
      killed += run.Killed ? 1 : 0;
      finished = !run.Killed;
      if (finished) {
        EXPECT_EQ(run.ExitCode, 0);
      }
      const std::string now = moxtest::ReadBytes(target);
      EXPECT_TRUE(now == old || now == fresh) << now.size() << " bytes";
      const std::string kept = moxtest::ReadBytes(backup);
      EXPECT_TRUE(kept == "older" || kept == old) << kept.size() << " bytes";
      bool oldInALeftover = false;
      for (const auto& e : fs::directory_iterator(tmp.Path())) {
        if (e.path() != target && e.path() != backup) {
          EXPECT_TRUE(IsReplacingTempName(e.path().string())) << e.path();
          oldInALeftover = oldInALeftover || moxtest::ReadBytes(e.path().string()) == old;
        }
      }
      // Killed between the two renames, the new file is in place beside the older backup, and
      // the old file is still there under the backup's temporary name.
      if (now == fresh) {
        EXPECT_TRUE(kept == old || oldInALeftover);
      }
    }
    EXPECT_TRUE(finished);
    EXPECT_GE(killed, 2);
  }
}

namespace {

// What kind of file stands at path, without following a link: 'f' regular, 'p' FIFO, 's' socket,
// 'd' folder, 'l' link, '-' nothing.
char KindAt(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return '-';
  if (S_ISREG(st.st_mode)) return 'f';
  if (S_ISFIFO(st.st_mode)) return 'p';
  if (S_ISSOCK(st.st_mode)) return 's';
  if (S_ISDIR(st.st_mode)) return 'd';
  if (S_ISLNK(st.st_mode)) return 'l';
  return '?';
}

// A Unix socket bound at path (the socket file stays after its descriptor is closed).
void MakeSocket(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  ASSERT_LT(path.size(), sizeof addr.sun_path);
  path.copy(addr.sun_path, path.size());
  EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0) << path;
  ::close(fd);
}

// Sets the process's umask for the life of the object.
class TUmask {
public:
  explicit TUmask(mode_t mask) : old_(::umask(mask)) {}
  ~TUmask() { ::umask(old_); }
  TUmask(const TUmask&) = delete;
  TUmask& operator=(const TUmask&) = delete;

private:
  mode_t old_;
};

} // namespace

// A FIFO, a socket, a folder, or a link to one of them, standing where a save would write: every
// writer refuses it, naming it, and leaves it as it is, with no temporary file beside it. A
// device is refused alike (asked of the check alone: no test writes near a device).
TEST(ReplacingFile, WhatIsNoRegularFileIsRefusedAndLeftAsItIs) {
  moxtest::TempDir tmp;
  const auto writers = WritersIn(tmp);
  const std::string src = tmp / "a.txt";
  int n = 0;
  for (const char kind : {'p', 's', 'd', 'l'}) {
    for (const auto& write : writers) {
      SCOPED_TRACE(std::string(1, kind) + std::to_string(n));
      const fs::path folder = tmp / ("case" + std::to_string(n++));
      fs::create_directories(folder);
      const std::string target = folder / "lev.jkl";
      switch (kind) {
      case 'p':
        ASSERT_EQ(::mkfifo(target.c_str(), 0644), 0);
        break;
      case 's':
        MakeSocket(target);
        break;
      case 'd':
        fs::create_directories(target);
        break;
      default:
        ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0644), 0);
        fs::create_symlink("fifo", target);
        break;
      }
      const char before = KindAt(target);
      EXPECT_EQ(moxtest::ErrorOf([&] { CheckMayReplace(target); }),
                target + " is not a regular file");
      EXPECT_EQ(moxtest::ErrorOf([&] { write(target); }), target + " is not a regular file");
      EXPECT_EQ(KindAt(target), before);
      int entries = 0;
      for (const auto& e : fs::directory_iterator(folder))
        entries += IsReplacingTempName(e.path().string()) ? 100 : 1;
      EXPECT_EQ(entries, kind == 'l' ? 2 : 1) << "a file was made beside it";
    }
  }
  EXPECT_EQ(moxtest::ErrorOf([] { CheckMayReplace("/dev/null"); }),
            "/dev/null is not a regular file");
  // A link to a regular file is followed, and a free name may be taken.
  EXPECT_EQ(moxtest::ErrorOf([&] { CheckMayReplace(src); }), "(no error)");
  EXPECT_EQ(moxtest::ErrorOf([&] { CheckMayReplace(tmp / "free.jkl"); }), "(no error)");
}

// A file the user may not write is refused as a plain write would refuse it, though the rename
// needs only the folder's permission, and it stays as it was. The test makes the check refuse
// through the writer's seam, since permissions do not stop a process run as root.
TEST(ReplacingFile, AFileTheUserMayNotWriteIsRefusedAsAWriteWouldBe) {
  moxtest::TempDir tmp;
  const auto writers = WritersIn(tmp);
  int n = 0;
  for (const auto& write : writers) {
    SCOPED_TRACE(n);
    const std::string target = tmp / ("out" + std::to_string(n++));
    moxtest::WriteBytes(target, "old");
    std::vector<std::string> asked;
    {
      TStepHook hook([&](TReplacingStep step, const std::string& from, const std::string&) {
        if (step != TReplacingStep::Check) return 0;
        asked.push_back(from);
        return EACCES;
      });
      EXPECT_EQ(moxtest::ErrorOf([&] { write(target); }),
                "Cannot replace file " + target + ": Permission denied");
      EXPECT_EQ(moxtest::ErrorOf([&] { CheckMayReplace(target); }),
                "Cannot replace file " + target + ": Permission denied");
      // A new file is no file the user may not write: the folder decides.
      write(target + ".new");
    }
    EXPECT_EQ(asked, (std::vector<std::string>{target, target}));
    EXPECT_EQ(moxtest::ReadBytes(target), "old");
    EXPECT_TRUE(fs::exists(target + ".new"));
  }
  EXPECT_EQ(Entries(tmp.Path()), 1 + 2 * n); // no temporary file left
  // Where permissions count, a file made read-only by its owner is refused by them.
  if (::geteuid() != 0) {
    const std::string locked = tmp / "locked.jkl";
    moxtest::WriteBytes(locked, "old");
    ASSERT_EQ(::chmod(locked.c_str(), 0444), 0);
    EXPECT_EQ(moxtest::ErrorOf([&] { writers[0](locked); }),
              "Cannot replace file " + locked + ": Permission denied");
    EXPECT_EQ(moxtest::ReadBytes(locked), "old");
  }
}

// A new file takes the permissions the user's umask leaves of 0666, whichever writer makes it; a
// replaced one keeps its own (above).
TEST(ReplacingFile, ANewFileTakesThePermissionsOfTheUmask) {
  moxtest::TempDir tmp;
  const auto writers = WritersIn(tmp);
  int n = 0;
  for (const mode_t mask : {mode_t{077}, mode_t{022}, mode_t{002}}) {
    for (const auto& write : writers) {
      const std::string target = tmp / ("new" + std::to_string(n++));
      {
        TUmask umask(mask);
        write(target);
      }
      EXPECT_EQ(ModeOf(target), 0666u & ~mask) << target;
    }
  }
}

// A save removes what saves of the same file killed before left beside it and beside its backup:
// its own marked names alone, and none that a running save still holds.
TEST(ReplacingFile, ASaveRemovesTheLeftoversOfKilledSavesOfItsFile) {
  moxtest::TempDir tmp;
  const std::string target = tmp / "lev.mox";
  const std::string backup = tmp / "backup/lev.~mo";
  fs::create_directories(tmp / "backup");
  moxtest::WriteBytes(target, "old");
  const std::vector<std::string> gone = {tmp / ".lev.mox.~mox-AbCdEf",
                                         tmp / "backup/.lev.~mo.~mox-Q1w2E3"};
  const std::vector<std::string> kept = {
      tmp / ".other.mox.~mox-AbCdEf",      // another file's
      tmp / ".lev.mox.~mox-HeLd01",        // held by a save still running
      tmp / "backup/.lev.mox.~mox-Zz9Zz9", // the file's name, but in another folder
      tmp / ".lev.mox.~mox-AbCdE",         // not as a save names it
      tmp / ".lev.mox.bak",                // the user's own
  };
  for (const std::string& f : gone)
    moxtest::WriteBytes(f, "left");
  for (const std::string& f : kept)
    moxtest::WriteBytes(f, "left");
  const int held = ::open(kept[1].c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  SaveWithBackup(target, backup);
  ::close(held);
  EXPECT_EQ(moxtest::ReadBytes(target), "new");
  EXPECT_EQ(moxtest::ReadBytes(backup), "old");
  for (const std::string& f : gone)
    EXPECT_FALSE(fs::exists(f)) << f;
  for (const std::string& f : kept)
    EXPECT_TRUE(fs::exists(f)) << f;
  // Every writer does so: the settings, the text files, the containers.
  int n = 0;
  for (const auto& write : WritersIn(tmp)) {
    const std::string out = tmp / ("out" + std::to_string(n++));
    const std::string leftover = tmp / (".out" + std::to_string(n - 1) + ".~mox-Kill3d");
    moxtest::WriteBytes(leftover, "left");
    write(out);
    EXPECT_FALSE(fs::exists(leftover)) << leftover;
  }
  // They go when the save starts, before it makes files of its own, so a save that then fails
  // has removed them too, and the file and its backup stay.
  moxtest::WriteBytes(gone[0], "left");
  {
    TStepHook hook(Refusing({{TReplacingStep::Rename, EIO}}, nullptr));
    EXPECT_THROW(SaveWithBackup(target, backup), EInOutError);
  }
  EXPECT_FALSE(fs::exists(gone[0]));
  EXPECT_EQ(moxtest::ReadBytes(target), "new");
  EXPECT_EQ(moxtest::ReadBytes(backup), "old");
}

// The backup cannot take its name and the old file cannot go back either (renames fail): the new
// file stays in the target's place and the save went through, the older backup is as it was, and
// the old file is kept without a rename under a plain name no later save removes nor replaces (a
// link, or a copy where no link can be made): the first free numbered one beside the backup. The
// text names each file; without OnKept it is the error. A following save keeps the file so kept,
// and makes its own backup as always.
TEST(ReplacingFile, AnOldFileThatCanGoNeitherToTheBackupNorBackIsKeptAndNamed) {
  const struct TCase {
    const char* name;
    bool links;       // hard links can be made
    bool older;       // an older backup is there
    bool numbered;    // the user has a file of the first numbered name
    bool keepFails;   // no file can be made but the temporary one
    bool told;        // OnKept (and OnFail, answered No) are given
    const char* kept; // where the old file is kept, "" for the temporary file alone
  } cases[] = {
      {"a link beside the older backup", true, true, false, false, true, "lev.~mo.~1"},
      {"a copy where no link can be made", false, true, false, false, true, "lev.~mo.~1"},
      {"the first backup", true, false, false, false, true, "lev.~mo.~1"},
      {"the first backup, a copy", false, false, false, false, true, "lev.~mo.~1"},
      {"a numbered name taken goes to the next", true, true, true, false, true, "lev.~mo.~2"},
      {"without OnKept, the error", true, true, false, false, false, "lev.~mo.~1"},
      {"no name can be made", true, true, false, true, true, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    moxtest::TempDir tmp;
    const std::string target = tmp / "lev.mox";
    const std::string backup = tmp / "lev.~mo";
    const std::string numbered = tmp / "lev.~mo.~1";
    moxtest::WriteBytes(target, "old");
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    const auto oldTime = fs::last_write_time(target) - std::chrono::hours(50);
    fs::last_write_time(target, oldTime);
    const ino_t oldFile = InodeOf(target);
    if (c.older) moxtest::WriteBytes(backup, "older");
    if (c.numbered) moxtest::WriteBytes(numbered, "the user's");
    std::vector<std::string> told;
    std::string error;
    {
      TStepHook hook([&c](TReplacingStep step, const std::string&, const std::string& to) {
        if (step == TReplacingStep::RenameBackup) return EXDEV;
        if (step == TReplacingStep::Restore) return EIO;
        const bool keeping = !IsReplacingTempName(to);
        if (step == TReplacingStep::Link && !c.links) return EXDEV;
        if (step == TReplacingStep::Link && keeping && c.keepFails) return EPERM;
        if (step == TReplacingStep::Copy && keeping && c.keepFails) return ENOSPC;
        return 0;
      });
      TReplacingBackup b;
      b.Name = backup;
      if (c.told) {
        b.OnFail = [](const std::string&) { return false; };
        b.OnKept = [&told](const std::string& text) { told.push_back(text); };
      }
      error = moxtest::ErrorOf([&] {
        TReplacingFile f(target, b);
        f.Write("new");
        f.Commit();
      });
    }
    std::vector<std::string> temps;
    for (const auto& e : fs::directory_iterator(tmp.Path()))
      if (IsReplacingTempName(e.path().string())) temps.push_back(e.path().string());
    const std::string start = "Cannot make the backup copy " + backup + ": " + ErrnoText(EXDEV) +
                              ", nor put the old file back: " + ErrnoText(EIO) + ". " + target +
                              " holds the new content; ";
    std::string text;
    if (*c.kept) {
      const std::string kept = tmp / c.kept;
      text = start + "the old file is kept as " + kept +
             (c.older ? ", and the older backup " + backup + " is as it was." : ".");
      EXPECT_EQ(moxtest::ReadBytes(kept), "old");
      EXPECT_EQ(ModeOf(kept), 0640u);
      EXPECT_EQ(fs::last_write_time(kept), oldTime);
      if (c.links) {
        EXPECT_EQ(InodeOf(kept), oldFile);
      }
      EXPECT_EQ(temps, std::vector<std::string>{});
    } else {
      ASSERT_EQ(temps.size(), 1u);
      text = start + "the old file is kept only as " + temps[0] +
             " (no other name could be made: " + ErrnoText(ENOSPC) + "), which the next save of " +
             target + " removes: move it elsewhere before then.";
      EXPECT_EQ(moxtest::ReadBytes(temps[0]), "old");
      EXPECT_FALSE(fs::exists(numbered));
    }
    if (c.told) {
      EXPECT_EQ(error, "(no error)");
      EXPECT_EQ(told, std::vector<std::string>{text});
    } else {
      EXPECT_EQ(error, text);
    }
    EXPECT_EQ(moxtest::ReadBytes(target), "new");
    if (c.older) {
      EXPECT_EQ(moxtest::ReadBytes(backup), "older");
    }
    if (c.numbered) {
      EXPECT_EQ(moxtest::ReadBytes(numbered), "the user's");
    }
    // The next save: the kept file stays, and the file it replaces is its backup.
    TReplacingBackup next;
    next.Name = backup;
    TReplacingFile f(target, next);
    f.Write("newer");
    f.Commit();
    EXPECT_EQ(moxtest::ReadBytes(target), "newer");
    EXPECT_EQ(moxtest::ReadBytes(backup), "new");
    if (*c.kept) {
      EXPECT_EQ(moxtest::ReadBytes(tmp / c.kept), "old");
    }
  }
}

// While the user is asked whether to keep the new file without a backup (the backup could not
// take its name once the target was replaced), the old file is under a name that no save removes:
// a save killed while the box is up, and the next save of the file, leave the old file there. The
// answer then keeps the new file (Yes) or puts the old one back in the target's place (No), and
// no file but the target and the older backup stays.
TEST(ReplacingFile, WhileTheUserIsAskedTheOldFileKeepsANameNoSaveRemoves) {
  const auto refusing = [](TReplacingStep step, const std::string&, const std::string&) {
    return step == TReplacingStep::RenameBackup ? EISDIR : 0;
  };
  // The files of the folder but the target and the older backup that hold the old content, and
  // whether any of them is a name the next save removes.
  const auto oldCopies = [](const moxtest::TempDir& tmp, bool& temporary) {
    std::vector<std::string> found;
    temporary = false;
    for (const auto& e : fs::directory_iterator(tmp.Path())) {
      const std::string name = e.path().filename().string();
      if (name == "lev.mox" || name == "lev.~mo" || moxtest::ReadBytes(e.path()) != "old") continue;
      found.push_back(name);
      temporary = temporary || IsReplacingTempName(name);
    }
    return found;
  };

  // Killed while the box is up, then saved again.
  {
    moxtest::TempDir tmp;
    const std::string target = tmp / "lev.mox";
    const std::string backup = tmp / "lev.~mo";
    moxtest::WriteBytes(target, "old");
    moxtest::WriteBytes(backup, "older");
    const moxtest::TKilledSave killed = moxtest::RunKilledAtStep(
        1000,
        [&] {
          SaveWithBackup(target, backup, [](const std::string&) {
            ::raise(SIGKILL);
            return true;
          });
        },
        refusing);
    ASSERT_TRUE(killed.Killed);
    EXPECT_EQ(moxtest::ReadBytes(target), "new");
    SaveWithBackup(target, backup);
    bool temporary = false;
    EXPECT_EQ(oldCopies(tmp, temporary), std::vector<std::string>{"lev.~mo.~1"});
    EXPECT_EQ(moxtest::ReadBytes(target), "new");
    EXPECT_EQ(moxtest::ReadBytes(backup), "new");
  }

  for (const bool yes : {true, false}) {
    SCOPED_TRACE(yes ? "Yes" : "No");
    moxtest::TempDir tmp;
    const std::string target = tmp / "lev.mox";
    const std::string backup = tmp / "lev.~mo";
    moxtest::WriteBytes(target, "old");
    moxtest::WriteBytes(backup, "older");
    const ino_t old = InodeOf(target);
    TStepHook hook(refusing);
    std::vector<std::string> whileAsked;
    bool temporary = true;
    const std::string error = moxtest::ErrorOf([&] {
      try {
        SaveWithBackup(target, backup, [&](const std::string&) {
          whileAsked = oldCopies(tmp, temporary);
          return yes;
        });
      } catch (const ESaveStopped&) {
        throw std::runtime_error("stopped");
      }
    });
    EXPECT_EQ(whileAsked, std::vector<std::string>{"lev.~mo.~1"});
    EXPECT_FALSE(temporary);
    EXPECT_EQ(error, yes ? "(no error)" : "stopped");
    EXPECT_EQ(moxtest::ReadBytes(target), yes ? "new" : "old");
    if (!yes) {
      EXPECT_EQ(InodeOf(target), old) << "the old file is not the one the user had";
    }
    EXPECT_EQ(moxtest::ReadBytes(backup), "older");
    EXPECT_EQ(Entries(tmp.Path()), 2);
  }
}

// A name as long as the folder takes (255 bytes on the usual file systems) is saved in place
// with its backup: the temporary names are cut to fit, and the leftovers of a killed save of it
// are known and removed by its next save, while those of another long name that starts alike
// stay.
TEST(ReplacingFile, TemporaryNamesFitTheLongestNameTheFolderTakes) {
  moxtest::TempDir tmp;
  const long longest = ::pathconf(tmp.Path().c_str(), _PC_NAME_MAX);
  ASSERT_GT(longest, 20);
  for (const long length : {longest - 13, longest - 12, longest - 1, longest}) {
    SCOPED_TRACE(length);
    const std::string stem(static_cast<size_t>(length) - 4, 'n');
    const std::string target = tmp / (stem + ".mox");
    const std::string backup = tmp / (stem + ".~mo");
    const std::string twin = tmp / (stem.substr(0, stem.size() - 1) + "t.mox");
    moxtest::WriteBytes(target, "old");
    moxtest::WriteBytes(twin, "twin");
    SaveWithBackup(target, backup);
    EXPECT_EQ(moxtest::ReadBytes(target), "new");
    EXPECT_EQ(moxtest::ReadBytes(backup), "old");

    // A save of each killed before it put its file in place leaves its temporary file.
    for (const std::string& file : {target, twin}) {
      const moxtest::TKilledSave killed =
          moxtest::RunKilledAtStep(1, [&] { SaveWithBackup(file, backup); });
      ASSERT_TRUE(killed.Killed);
    }
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(tmp.Path()))
      if (IsReplacingTempName(e.path().filename().string())) {
        left.push_back(e.path().string());
        EXPECT_LE(e.path().filename().string().size(), static_cast<size_t>(longest));
      }
    ASSERT_EQ(left.size(), 2u);

    moxtest::WriteBytes(twin, "twin");
    SaveWithBackup(target, backup);
    EXPECT_EQ(moxtest::ReadBytes(target), "new");
    std::vector<std::string> after;
    for (const std::string& f : left)
      if (fs::exists(f)) after.push_back(f);
    ASSERT_EQ(after.size(), 1u)
        << "the leftover of the file's killed save stays, or the twin's goes";
    fs::remove(after[0]);
    EXPECT_EQ(moxtest::ReadBytes(twin), "twin");
    fs::remove(twin);
  }
}
