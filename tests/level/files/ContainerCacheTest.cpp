/*
 * Tests the cache of open containers behind OpenFileByName. A name holding '>' opens an entry
 * inside a container, and a name without one opens a disk file; both are found without regard to
 * case. The cache holds eleven containers opened by name and frees the oldest first, while
 * containers fetched with GetContainer are marked KeepOpen and are not freed. The file also covers
 * the path helpers that treat '>' as a separator, chunked copying, tilde backups and the current
 * folder.
 */
#include "level/files/ContainerCache.h"
#include "FileFixtures.h"
#include "level/base/Exceptions.h"
#include "level/base/Messages.h"

#include <functional>
#include <gtest/gtest.h>
#include <thread>

using namespace mox;
using moxtest::MakeGob2;
using moxtest::ReadBytes;
using moxtest::TempDir;
using moxtest::WriteBytes;

namespace {

// Reads as many bytes as Fsize reports, then closes the file, which the helper owns until it
// returns.
std::string ReadAllOf(std::unique_ptr<TFile> f) {
  std::string s(static_cast<size_t>(f->Fsize()), '\0');
  f->Fread(s.data(), f->Fsize());
  f->FClose();
  return s;
}

class ContainerCacheTest : public ::testing::Test {
protected:
  // Every test starts from an empty, newly initialised cache with no recorded messages, so counts
  // and slot positions do not carry over between tests.
  void SetUp() override {
    FreeContainerCache();
    InitContainerCache();
    ResetMessages();
  }
  void TearDown() override {
    FreeContainerCache();
    ResetMessages();
  }
  // Container i holds "n.txt" with the text "container i".
  std::string MakeContainer(int i) {
    const std::string p = t / ("res" + std::to_string(i) + ".gob");
    WriteBytes(p, MakeGob2({{"n.txt", "container " + std::to_string(i)}}));
    return p;
  }
  TempDir t;
};

} // namespace

TEST_F(ContainerCacheTest, OpensDiskFilesAndEntriesByOneName) {
  WriteBytes(t / "Resource/Res2.gob", MakeGob2({{"mat\\dflt.mat", "dflt"}}));
  WriteBytes(t / "loose.txt", "loose");
  EXPECT_EQ(ReadAllOf(OpenFileByName(t / "LOOSE.TXT")), "loose");
  // Backslashes, lower case and the '>' join all lead to the container written as
  // "Resource/Res2.gob".
  EXPECT_EQ(ReadAllOf(OpenFileByName(t.Path() + "\\resource\\res2.gob>MAT\\DFLT.MAT")), "dflt");
  // The same container in another spelling is found in the cache.
  EXPECT_EQ(ReadAllOf(OpenFileByName(t.Path() + "\\RESOURCE\\RES2.GOB>mat\\dflt.mat")), "dflt");
  // Both spellings share one cache slot, and the loose disk file takes none.
  EXPECT_EQ(ContainerCacheCount(), 1);
  // A missing disk file raises EInOutError. A missing entry or a missing container raises
  // EMoxError.
  EXPECT_THROW(OpenFileByName(t / "missing.txt"), EInOutError);
  try {
    OpenFileByName(t / "Resource/Res2.gob>mat\\none.mat");
    FAIL();
  } catch (const EMoxError& e) {
    EXPECT_STREQ(e.what(), "File not found: mat\\none.mat");
  }
  EXPECT_THROW(OpenFileByName(t / "none.gob>a.mat"), EMoxError);
  // An entry stays readable when its container leaves the cache.
  auto f = OpenFileByName(t / "Resource/Res2.gob>mat\\dflt.mat");
  // An entry that has already been handed out must survive the freeing of its container.
  FreeContainerCache();
  EXPECT_EQ(ReadAllOf(std::move(f)), "dflt");
}

TEST_F(ContainerCacheTest, EvictsTheOldestContainerNotKeptOpenBeyondEleven) {
  // Eleven containers fill the cache exactly, so the twelfth opened next must push one out.
  for (int i = 0; i < 11; ++i)
    EXPECT_EQ(ReadAllOf(OpenFileByName(MakeContainer(i) + ">n.txt")),
              "container " + std::to_string(i));
  EXPECT_EQ(ContainerCacheCount(), 11);
  ReadAllOf(OpenFileByName(MakeContainer(11) + ">n.txt"));
  ASSERT_EQ(ContainerCacheCount(), 11);
  // Slots run from oldest to newest: slot 0 moves from res0 to res1, and the newcomer lands in
  // slot 10.
  EXPECT_EQ(ContainerCachePath(0), t / "res1.gob"); // res0 was freed
  EXPECT_EQ(ContainerCachePath(10), t / "res11.gob");
}

TEST_F(ContainerCacheTest, KeepsContainersOpenedWithGetContainer) {
  for (int i = 0; i < 11; ++i) {
    // GetContainer marks each container KeepOpen, which exempts it from eviction.
    TContainerFile* c = GetContainer(MakeContainer(i));
    EXPECT_TRUE(c->KeepOpen);
  }
  EXPECT_EQ(GetContainer(t / "res3.gob"), GetContainer(t / "RES3.GOB"));
  ReadAllOf(OpenFileByName(MakeContainer(11) + ">n.txt"));
  // The limit is passed rather than a kept-open container dropped.
  EXPECT_EQ(ContainerCacheCount(), 12); // nothing could be freed
  // A container first opened by name is kept open once GetContainer asks for it.
  EXPECT_EQ(GetContainer(t / "res11.gob")->KeepOpen, true);
  EXPECT_EQ(ContainerCacheCount(), 12);
}

// Two threads open fourteen containers forty times each, starting 7 apart, so each thread evicts
// and reopens containers while the other reads. Afterwards the cache is back at eleven.
TEST_F(ContainerCacheTest, IsSafeToUseFromTwoThreads) {
  std::vector<std::string> paths;
  for (int i = 0; i < 14; ++i)
    paths.push_back(MakeContainer(i));
  auto worker = [&](int start) {
    for (int round = 0; round < 40; ++round) {
      const int i = (start + round) % 14;
      EXPECT_EQ(ReadAllOf(OpenFileByName(paths[static_cast<size_t>(i)] + ">n.txt")),
                "container " + std::to_string(i));
    }
  };
  std::thread a(worker, 0), b(worker, 7);
  a.join();
  b.join();
  EXPECT_EQ(ContainerCacheCount(), 11);
}

TEST(ContainerNames, TreatTheJoinAsAFolderSeparator) {
  // Extension and name come from the part after the last '>' or '\'. An entry without a dot
  // therefore has no extension, even when its container has one.
  EXPECT_EQ(ExtractFileExtEx("x.gob>mat\\a.MAT"), ".MAT");
  EXPECT_EQ(ExtractFileExtEx("x.gob>a"), "");
  EXPECT_EQ(ExtractFileNameEx("x.gob>a.mat"), "a.mat");
  EXPECT_EQ(ExtractFileNameEx("/jk/x.gob>mat\\a.mat"), "a.mat");
  // The path keeps everything up to the last separator, with '>' counting as one.
  EXPECT_EQ(ExtractFilePathEx("c:\\x.gob>mat\\a.mat"), "c:\\x.gob>mat\\");
  EXPECT_EQ(ExtractFilePathEx("c:\\x.gob>a.mat"), "c:\\x.gob>");
  EXPECT_EQ(ExtractFilePathEx("/jk/x.jkl"), "/jk/");
  EXPECT_EQ(ChangeFileExtEx("c:\\x.gob>a.jkl", ".mox"), "c:\\x.gob>a.mox");
  EXPECT_EQ(ChangeFileExtEx("c:\\x.gob>a", ".mox"), "c:\\x.gob>a.mox");
  EXPECT_EQ(ChangeFileExtEx("c:\\x.gob", ".goo"), "c:\\x.goo");
}

TEST(CopyFileData, CopiesInChunksAndRefusesAShortSource) {
  TempDir t;
  // The data is two full 32768-byte chunks plus 100 bytes; the expected return value of 100 equals
  // the last, partial chunk.
  const std::string data(32768 * 2 + 100, 'd');
  WriteBytes(t / "src.bin", data);
  auto src = OpenFileByName(t / "src.bin");
  auto dst = CreateDiskFile(t / "dst.bin");
  EXPECT_EQ(CopyFileData(*src, *dst, static_cast<int32_t>(data.size())), 100);
  dst->FClose();
  EXPECT_TRUE(ReadBytes(t / "dst.bin") == data);

  src->Fseek(0);
  auto dst2 = CreateDiskFile(t / "dst2.bin");
  // After the rewind, asking for one byte more than the source holds must raise EInOutError.
  EXPECT_THROW(CopyFileData(*src, *dst2, static_cast<int32_t>(data.size()) + 1), EInOutError);
}

// The backup is a copy under the tilde extension, made without moving the file away: the file
// stays in place, whole, and the older backup is replaced.
TEST(BackupFile, KeepsACopyUnderTheTildeExtensionAndTheFileInPlace) {
  TempDir t;
  ResetMessages();
  WriteBytes(t / "level.jkl", "new");
  WriteBytes(t / "level.~jk", "older");
  EXPECT_EQ(BackupFile(t / "level.jkl"), t / "level.~jk");
  EXPECT_EQ(ReadBytes(t / "level.jkl"), "new");
  EXPECT_EQ(ReadBytes(t / "level.~jk"), "new");

  const struct {
    const char* file;
    const char* backup;
  } names[] = {{"p.mox", "p.~mo"}, {"noext", "noext~"}, {"x.a", "x.~a"}};
  for (const auto& n : names) {
    WriteBytes(t / n.file, n.file);
    EXPECT_EQ(BackupFile(t / n.file), t / n.backup);
    EXPECT_EQ(ReadBytes(t / n.file), n.file);
    EXPECT_EQ(ReadBytes(t / n.backup), n.file);
  }
  // A missing file gives an empty name and no message.
  EXPECT_EQ(BackupFile(t / "missing.jkl"), "");
  EXPECT_TRUE(RecordedMessages().lines.empty());

  // A backup that cannot be made (a folder stands where it would go) is reported, not claimed.
  WriteBytes(t / "busy.jkl", "b");
  WriteBytes(t / "busy.~jk/inside", "x");
  EXPECT_EQ(BackupFile(t / "busy.jkl"), "");
  EXPECT_EQ(ReadBytes(t / "busy.jkl"), "b");
  ASSERT_EQ(RecordedMessages().lines.size(), 1u);
  EXPECT_EQ(RecordedMessages().lines[0].rfind("Warning: Cannot make the backup copy ", 0), 0u);
  ResetMessages();
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(t.Path())) {
    (void)e;
    ++entries;
  }
  // Ten entries are expected: level.jkl and its backup, three files with their three backups,
  // busy.jkl and the busy.~jk folder.
  EXPECT_EQ(entries, 10) << "a temporary file was left behind";
}

TEST(CurDir, ChangesAndReportsTheCurrentFolder) {
  TempDir t;
  WriteBytes(t / "Sub/x", "");
  const std::string before = GetCurDir();
  // The folder was written as "Sub" but is entered as "\SUB", so case and backslashes must both be
  // accepted; canonical forms are compared.
  SetCurDir(t.Path() + "\\SUB");
  EXPECT_EQ(std::filesystem::canonical(GetCurDir()), std::filesystem::canonical(t / "Sub"));
  EXPECT_THROW(SetCurDir(t / "none"), EInOutError);
  // Restoring the starting folder keeps the change from reaching later tests.
  SetCurDir(before);
  EXPECT_EQ(GetCurDir(), before);
}
