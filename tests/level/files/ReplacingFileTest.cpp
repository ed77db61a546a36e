// The one writer that replaces a file on disk, and the three writers built on it (text files,
// settings, containers) keeping the replaced file's permissions and leaving no temporary file.

#include "level/files/ReplacingFile.h"

#include "FileFixtures.h"
#include "level/base/Exceptions.h"
#include "level/base/StringList.h"
#include "level/files/ContainerCache.h"
#include "level/files/GobContainer.h"
#include "level/files/TextWriter.h"
#include "level/resources/SettingsStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>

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
  const std::function<void(const std::string&)> writers[] = {
      [](const std::string& path) {
        TTextWriter w(path);
        w.WriteLine("text");
        w.Commit();
      },
      [](const std::string& path) {
        TSettingsStore s;
        s.Save(path);
      },
      [&src](const std::string& path) {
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
