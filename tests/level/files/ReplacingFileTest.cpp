// The one writer that replaces a file on disk, and the three writers built on it (text files,
// settings, containers) keeping the replaced file's permissions, following symbolic links and
// leaving no temporary file; and the write limit through which tests make writes fail.

#include "level/files/ReplacingFile.h"

#include "FileFixtures.h"
#include "level/base/Exceptions.h"
#include "level/base/StringList.h"
#include "level/files/ContainerCache.h"
#include "level/files/Files.h"
#include "level/files/GobContainer.h"
#include "level/files/TextWriter.h"
#include "level/resources/SettingsStore.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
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
