/*
 * Tests the container layer on GOB files built in memory by fixtures. OpenContainer picks the
 * format by extension and, for .gob, by the first bytes. It reads the directory into Files and
 * Dirs and opens entries by name without regard to case. TGOB2Creator writes a container in three
 * steps: PrepareHeader with all names, AddFile for each in the same order, then Finish. Finish
 * replaces the target only when everything was written. Damaged input must fail with a message
 * naming the file, never by reading past its end.
 */
#include "level/files/GobContainer.h"
#include "FileFixtures.h"
#include "FuzzSeeds.h"
#include "level/base/Exceptions.h"
#include "level/files/ContainerCache.h"
#include "level/files/TextFile.h"

#include <functional>
#include <gtest/gtest.h>

using namespace mox;
using moxtest::Entries;
using moxtest::ErrorOf;
using moxtest::MakeGob2;
using moxtest::MakeOldGob;
using moxtest::ReadBytes;
using moxtest::TempDir;
using moxtest::WriteBytes;

namespace {

// Reads an entry whole through OpenFile and checks that the read returns its full size.
std::string ReadEntry(TContainerFile& c, const std::string& inner) {
  auto f = c.OpenFile(inner, 0);
  std::string s(static_cast<size_t>(f->Fsize()), '\0');
  EXPECT_EQ(f->Fread(s.data(), f->Fsize()), f->Fsize());
  f->FClose();
  return s;
}

} // namespace

TEST(ContainerKind, IsToldByExtensionAndForGobByItsFirstBytes) {
  TempDir t;
  WriteBytes(t / "new.gob", MakeGob2({}));
  WriteBytes(t / "old.GOB", MakeOldGob({}));
  WriteBytes(t / "x.goo", "not even a header");
  WriteBytes(t / "x.wad", "");
  WriteBytes(t / "x.lab", "");
  WriteBytes(t / "x.lfd", "");
  WriteBytes(t / "x.jkl", "");
  struct Case {
    std::string name;
    int kind;
  } cases[] = {{"new.gob", ckGOB2}, {"OLD.gob", ckGOB},      {"x.goo", ckGOO},
               {"x.wad", ckWAD},    {"x.lab", ckLAB},        {"x.lfd", ckLFD},
               {"x.jkl", ckNone},   {"none.gob", ckMissing}, {"none.txt", ckMissing}};
  // "OLD.gob" is found although written as "old.GOB", and a .gob is told GOB or GOB 2.0 by its
  // header. A missing file is ckMissing whatever its extension.
  for (const auto& c : cases)
    EXPECT_EQ(GetContainerKind(t / c.name), c.kind) << c.name;
  // A missing path counts as a container, since its kind is ckMissing; an existing .jkl is ckNone.
  EXPECT_TRUE(IsContainer(t / "none.txt"));
  EXPECT_TRUE(IsContainer(t / "x.wad"));
  EXPECT_FALSE(IsContainer(t / "x.jkl"));
  EXPECT_TRUE(IsInContainer("a.gob>b.mat"));
  EXPECT_FALSE(IsInContainer("a.gob\\b.mat"));

  // Each failure names the path: missing, a kind that is recognised but not opened, and a .goo
  // whose header is not GOB 2.0.
  EXPECT_EQ(ErrorOf([&] { OpenContainer(t / "none.gob"); }), t / "none.gob" + " not found");
  EXPECT_EQ(ErrorOf([&] { OpenContainer(t / "x.wad"); }), t / "x.wad" + " is not a container");
  EXPECT_EQ(ErrorOf([&] { OpenContainer(t / "x.goo"); }), t / "x.goo" + " is not a GOB 2.0 file");
}

TEST(Gob2Directory, ReadsEntriesFoldersAndData) {
  TempDir t;
  const std::string bytes = MakeGob2({{"3do\\mat\\a.mat", "AAAA"},
                                      {"3do\\b.3do", "B"},
                                      {"mat\\dflt.mat", "dflt data"},
                                      {"jkl\\level.jkl", "x\r\ny\r\n"},
                                      {"top.txt", ""}});
  moxtest::KeepFuzzSeed("gobfile_folders.gob", bytes);
  WriteBytes(t / "res.gob", bytes);
  auto c = OpenContainer(t / "res.gob");
  EXPECT_EQ(c->GetColWidth(0), 31);
  EXPECT_EQ(c->GetColWidth(1), 10);
  EXPECT_EQ(c->ColumnCount(), 2);
  EXPECT_EQ(c->GetColName(0), "Name");
  EXPECT_EQ(c->GetColName(1), "Size");
  EXPECT_EQ(c->GetShortName(), "res.gob");
  ASSERT_EQ(c->Files.Count(), 5);
  // Each folder holding an entry is listed once, in order of first appearance. "3do" comes second
  // only because "3do\\b.3do" sits directly in it, and top.txt at the root adds none.
  EXPECT_EQ(c->Dirs.Count(), 4);
  EXPECT_EQ(c->Dirs[0], "3do\\mat");
  EXPECT_EQ(c->Dirs[1], "3do");
  EXPECT_EQ(c->Dirs[2], "mat");
  EXPECT_EQ(c->Dirs[3], "jkl");
  EXPECT_EQ(ReadEntry(*c, "MAT\\DFLT.MAT"), "dflt data");
  EXPECT_EQ(ReadEntry(*c, "top.txt"), "");
  // Column 1 of an entry's info is its size as text; column 0 is empty here.
  EXPECT_EQ(c->GetFileInfo("3DO\\MAT\\A.MAT")->GetString(1), "4");
  EXPECT_EQ(c->GetFileInfo("3DO\\MAT\\A.MAT")->GetString(0), "");
  EXPECT_EQ(c->GetFileInfo("nope"), nullptr);

  // Text is read from inside the container as from a folder.
  TTextFile text(c->OpenFile("jkl\\level.jkl", 0));
  // The text file keeps the joined "container>entry" name, and Readln drops the CR LF endings.
  EXPECT_EQ(text.GetFullName(), t / "res.gob" + ">jkl\\level.jkl");
  EXPECT_EQ(text.Readln(), "x");
  EXPECT_EQ(text.Readln(), "y");
  EXPECT_TRUE(text.Eof());
}

TEST(Gob2Directory, RecordsOnlyTheFoldersThatHoldEntries) {
  TempDir t;
  WriteBytes(t / "deep.gob", MakeGob2({{"3do\\mat\\a.mat", "A"}}));
  auto c = OpenContainer(t / "deep.gob");
  ASSERT_EQ(c->Dirs.Count(), 1);
  EXPECT_EQ(c->Dirs[0], "3do\\mat");
  // Only "3do\\mat" is recorded, so the root lists neither a folder nor a file.
  EXPECT_EQ(c->ListDirs().Count(), 0); // the root shows no folder
  EXPECT_EQ(c->ListFiles().Count(), 0);
}

TEST(OldGobDirectory, ReadsShortNamesWithoutFolders) {
  TempDir t;
  const std::string bytes = MakeOldGob({{"SECBASE.LEV", "lev"}, {"TWELVECHARS.X", "12345"}});
  moxtest::KeepFuzzSeed("gobfile_old.gob", bytes);
  WriteBytes(t / "dark.gob", bytes);
  auto c = OpenContainer(t / "dark.gob");
  EXPECT_EQ(c->GetColWidth(0), 13);
  ASSERT_EQ(c->Files.Count(), 2);
  EXPECT_EQ(c->Files[1], "TWELVECHARS.X"); // 13 characters fill the field without a NUL
  EXPECT_EQ(c->Dirs.Count(), 0);
  EXPECT_EQ(ReadEntry(*c, "secbase.lev"), "lev");
  EXPECT_EQ(ReadEntry(*c, "twelvechars.x"), "12345");
}

TEST(GobDirectories, RefuseDamagedContainersWithAClearMessage) {
  TempDir t;
  const std::string good = MakeGob2({{"a.mat", "0123456789"}, {"b.mat", "xyz"}});
  const std::string path = t / "bad.gob";
  auto openError = [&](const std::string& bytes) {
    WriteBytes(path, bytes);
    return ErrorOf([&] { OpenContainer(path); });
  };
  // Three bytes cannot hold the four-byte "GOB " signature.
  EXPECT_EQ(openError("GOB"), path + " is not a GOB file"); // too short for "GOB "
  EXPECT_EQ(openError(good.substr(0, 10)), path + ": read beyond the end of the file");
  std::string hugeCount = good;
  moxtest::SetU32(hugeCount, 12, 0xFFFFFFFFu);
  // The entry count sits at byte 12 of the 16-byte header. 0xFFFFFFFF entries would run past the
  // end, and is refused as such.
  EXPECT_EQ(openError(hugeCount), path + ": read beyond the end of the file");
  // 16 + 136 + 50 bytes cuts off inside the second 136-byte directory entry.
  EXPECT_EQ(openError(good.substr(0, 16 + 136 + 50)), path + ": read beyond the end of the file");

  std::string oldGob = MakeOldGob({{"A.LEV", "abc"}});
  std::string farDir = oldGob;
  // The old format keeps its directory offset at byte 4, and 1000 points past the file.
  moxtest::SetU32(farDir, 4, 1000);
  EXPECT_EQ(openError(farDir), path + ": read beyond the end of the file");
  std::string manyOld = oldGob;
  moxtest::SetU32(manyOld, 11, 100000); // the count, after the header and 3 data bytes
  EXPECT_EQ(openError(manyOld), path + ": read beyond the end of the file");

  // An entry whose data lies past the end is listed, but opening it is refused; the others open.
  std::string pastEnd = good;
  // In a directory entry the data offset is at byte 0 and the size at byte 4. Here a.mat's size
  // becomes 1000 and b.mat's offset 0xFFFFFFF0.
  moxtest::SetU32(pastEnd, 16 + 4, 1000);          // a.mat grows to 1000 bytes
  moxtest::SetU32(pastEnd, 16 + 136, 0xFFFFFFF0u); // b.mat starts beyond 2 GB
  WriteBytes(path, pastEnd);
  // Listing reads only the directory, so the container opens; the bounds are checked when an entry
  // is opened.
  auto c = OpenContainer(path);
  EXPECT_EQ(c->Files.Count(), 2);
  EXPECT_THROW(c->OpenFile("a.mat", 0), EInOutError);
  EXPECT_THROW(c->OpenFile("b.mat", 0), EInOutError);
}

TEST(Gob2Creator, WritesLowerCaseNamesAndDataAfterTheDirectory) {
  TempDir t;
  WriteBytes(t / "src/A.MAT", "material");
  WriteBytes(t / "src/b.cog", std::string(70000, 'c')); // more than two copy chunks
  TStringList names;
  names.Add("MAT\\A.MAT");
  names.Add("cog/b.cog");
  {
    // The order of calls matters: PrepareHeader fixes the names and directory, each AddFile
    // supplies the next entry's data in that order, and Finish completes the file.
    TGOB2Creator w(t / "out.gob");
    w.PrepareHeader(names);
    for (const char* src : {"src/A.MAT", "src/b.cog"}) {
      auto f = OpenFileByName(t / src);
      w.AddFile(*f);
      f->FClose();
    }
    w.Finish();
  }
  const std::string bytes = ReadBytes(t / "out.gob");
  moxtest::KeepFuzzSeed("gobfile_written.gob", bytes);
  // The container and resource-search fuzz targets take a first line of names before it.
  moxtest::KeepFuzzSeed("gob_written.gob", "mat\\a.mat;cog\\b.cog;a.mat;b.cog\n" + bytes);
  const std::string expectedHead =
      MakeGob2({{"mat\\a.mat", "material"}, {"cog\\b.cog", std::string(70000, 'c')}});
  EXPECT_TRUE(bytes == expectedHead) << "the writer's bytes differ from the format";
  // 16 header bytes plus 2 × 136 directory bytes gives 288, then the 8 bytes of "material" and
  // 70000 bytes of 'c'.
  EXPECT_EQ(bytes.size(), 288u + 8 + 70000);

  // Round trip through the reader.
  auto c = OpenContainer(t / "out.gob");
  // The stored names are lower case and use backslashes, although "cog/b.cog" was given with a
  // slash.
  EXPECT_EQ(c->Files[0], "mat\\a.mat");
  // The first entry's data begins right after the 288 bytes of header and directory.
  EXPECT_EQ(c->GetFileInfo("mat\\a.mat")->Offset, 288);
  EXPECT_EQ(ReadEntry(*c, "MAT\\A.MAT"), "material");
  EXPECT_EQ(ReadEntry(*c, "cog\\b.cog"), std::string(70000, 'c'));
}

TEST(Gob2Creator, NeverLeavesAHalfWrittenContainer) {
  TempDir t;
  WriteBytes(t / "old.gob", "previous contents");
  WriteBytes(t / "a.txt", "a");
  TStringList names;
  names.Add("a.txt");
  names.Add("b.txt");
  {
    TGOB2Creator w(t / "OLD.GOB"); // overwrites the existing file, not a twin in another case
    w.PrepareHeader(names);
    auto f = OpenFileByName(t / "a.txt");
    w.AddFile(*f);
    // Two names were announced but only one file was added, so Finish refuses.
    EXPECT_THROW(w.Finish(), EInOutError); // b.txt was never added
  }
  // The failed write left the earlier file untouched.
  EXPECT_EQ(ReadBytes(t / "old.gob"), "previous contents");
  size_t files = 0;
  for (const auto& e : std::filesystem::directory_iterator(t.Path())) {
    (void)e;
    ++files;
  }
  EXPECT_EQ(files, 2u); // no temporary file left behind

  TStringList tooLong;
  tooLong.Add(std::string(127, 'n'));
  tooLong.Add(std::string(128, 'n'));
  TGOB2Creator w(t / "new.gob");
  // 127 characters are accepted; the 128-character name makes PrepareHeader throw, naming the
  // entry.
  EXPECT_EQ(ErrorOf([&] { w.PrepareHeader(tooLong); }),
            "Name too long for a GOB entry (at most 127 characters): " + std::string(128, 'n'));
}
