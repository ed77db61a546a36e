/*
 * Tests the path and file layer. ResolveDiskPath maps each path component that exists on disk onto
 * its spelling there, ignoring case, and leaves the rest as given. The name helpers split at
 * either slash or backslash. TDiskFile reads, writes and seeks a real file and throws EInOutError
 * on failure. TSubFile shows a byte range of a container as a read-only file.
 */
#include "level/files/Files.h"
#include "FileFixtures.h"
#include "level/base/Exceptions.h"

#include <gtest/gtest.h>

using namespace mox;
using moxtest::TempDir;
using moxtest::WriteBytes;

TEST(ResolveDiskPath, MatchesEveryComponentWithoutCaseAndKeepsTheRest) {
  TempDir t;
  WriteBytes(t / "Resource/Res2.gob", "x");
  WriteBytes(t / "jkl/Level.JKL", "y");
  const std::string root = t.Path();
  // Backslashes come back as slashes, and each component takes the case found on disk.
  EXPECT_EQ(ResolveDiskPath(root + "\\RESOURCE\\res2.GOB"), root + "/Resource/Res2.gob");
  EXPECT_EQ(ResolveDiskPath(root + "/jkl/level.jkl"), root + "/jkl/Level.JKL");
  // A name still to be created keeps its spelling below the folders that exist.
  EXPECT_EQ(ResolveDiskPath(root + "\\JKL\\new\\a.jkl"), root + "/jkl/new/a.jkl");
  // Only the container part of a joined path is mapped.
  EXPECT_EQ(ResolveDiskPath(root + "\\resource\\RES2.GOB>MAT\\Dflt.mat"),
            root + "/Resource/Res2.gob>MAT\\Dflt.mat");
  // An empty path passes through unchanged.
  EXPECT_EQ(ResolveDiskPath(""), "");
}

TEST(ResolveDiskPath, PrefersTheExactSpellingWhenTwoEntriesDifferOnlyInCase) {
  TempDir t;
  WriteBytes(t / "a.txt", "1");
  WriteBytes(t / "A.txt", "2");
  EXPECT_EQ(ResolveDiskPath(t / "A.txt"), t / "A.txt");
  // With no exact match, the entry first in byte order wins: 'A' (0x41) sorts before 'a' (0x61),
  // so "A.txt".
  EXPECT_EQ(ResolveDiskPath(t / "a.TXT"), t / "A.txt"); // the first in byte order
}

TEST(PathHelpers, SplitNamesAtEitherSeparator) {
  EXPECT_EQ(ExtractFileExt("c:\\a.b\\x.MAT"), ".MAT");
  // The dot in the folder "a.b" is not taken as an extension, because only the last component
  // counts.
  EXPECT_EQ(ExtractFileExt("c:\\a.b\\x"), "");
  EXPECT_EQ(ExtractFileName("/g/jk/x.jkl"), "x.jkl");
  EXPECT_EQ(ExtractFilePath("c:\\jk\\x.jkl"), "c:\\jk\\");
  EXPECT_EQ(ExtractFilePath("x.jkl"), "");
  // Only the last component's extension is replaced, and one is appended where there is none.
  EXPECT_EQ(ChangeFileExt("a.b\\level.jkl", ".mox"), "a.b\\level.mox");
  EXPECT_EQ(ChangeFileExt("a.b\\level", ".mox"), "a.b\\level.mox");
  // The short name is what follows the last separator or the '>' joining container and entry.
  EXPECT_EQ(ExtractShortName("x.gob>mat\\dflt.mat"), "dflt.mat");
  EXPECT_EQ(ExtractShortName("x.gob>dflt.mat"), "dflt.mat");
}

TEST(DiskFile, ReadsWritesSeeksAndReportsFailures) {
  TempDir t;
  {
    auto w = TDiskFile::CreateWrite(t / "out.bin");
    EXPECT_EQ(w->Fwrite("hello world", 11), 11);
    EXPECT_EQ(w->Fpos(), 11);
    w->FClose();
  }
  // Opening under another case works through the case-blind lookup, but both names keep the
  // spelling that was passed in.
  auto r = TDiskFile::Create(t / "OUT.BIN");
  EXPECT_EQ(r->GetFullName(), t / "OUT.BIN");
  EXPECT_EQ(r->GetShortName(), "OUT.BIN");
  EXPECT_EQ(r->Fsize(), 11);
  r->Fseek(6);
  char buf[16] = {};
  // Fseek(6) leaves 11 - 6 = 5 bytes, so a 16-byte read returns 5.
  EXPECT_EQ(r->Fread(buf, 16), 5);
  EXPECT_EQ(std::string(buf, 5), "world");
  EXPECT_THROW(r->Fwrite("x", 1), EInOutError); // opened read-only
  EXPECT_THROW(r->Fseek(-1), EInOutError);
  r->FClose();
  // After FClose even a size query throws.
  EXPECT_THROW(r->Fsize(), EInOutError);

  EXPECT_THROW(TDiskFile::Create(t / "missing.bin"), EInOutError);
  EXPECT_THROW(TDiskFile::Create(t.Path()), EInOutError); // a folder
  EXPECT_THROW(TDiskFile::CreateWrite(t / "no/such/dir/x"), EInOutError);
}

TEST(SubFile, IsAWindowOntoTheContainerAndNeverReadsPastItsEntry) {
  TempDir t;
  std::string bytes(1050, '.');
  for (int i = 0; i < 50; ++i)
    bytes[1000 + i] = static_cast<char>('A' + i % 26);
  WriteBytes(t / "c.gob", bytes);

  // The entry covers bytes 1000 to 1039 of the 1050-byte file, and positions count from the
  // entry's start.
  TSubFile s(t / "c.gob", "mat\\x.mat", 1000, 40);
  EXPECT_EQ(s.GetFullName(), t / "c.gob>mat\\x.mat");
  EXPECT_EQ(s.GetShortName(), "x.mat");
  EXPECT_EQ(s.Fpos(), 0);
  EXPECT_EQ(s.Fsize(), 40);
  s.Fseek(10);
  EXPECT_EQ(s.Fpos(), 10);
  char buf[64] = {};
  // Fseek(10) leaves 40 - 10 = 30 bytes. The first is byte 1010, 'A' + 10 = 'K'.
  EXPECT_EQ(s.Fread(buf, 64), 30); // clamped to the entry, not the 40 bytes behind it
  EXPECT_EQ(buf[0], 'K');
  EXPECT_EQ(s.Fread(buf, 64), 0);
  EXPECT_THROW(s.Fwrite("x", 1), EAbstractError);
  s.FClose();

  // 1000 + 51 = 1051 runs one byte past the 1050-byte file, and offset 2000 starts past its end
  // even with size 0.
  EXPECT_THROW(TSubFile(t / "c.gob", "big", 1000, 51), EInOutError);
  EXPECT_THROW(TSubFile(t / "c.gob", "far", 2000, 0), EInOutError);
}
