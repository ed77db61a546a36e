/*
 * Checks that TTextWriter replaces its target only on Commit, with every line ended by CR LF, and
 * that a writer destroyed without Commit leaves the old file as it was. It also checks that a
 * missing folder raises EInOutError, and that the chained field methods build the same text
 * SPrintF gives. Entries counts what the folder holds, so a count of 1 shows that nothing besides
 * the target remains.
 */
#include "level/files/TextWriter.h"
#include "FileFixtures.h"
#include "level/base/Exceptions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using namespace mox;
namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& path) {
  return moxtest::ReadBytes(path.string());
}

class TextWriterTest : public ::testing::Test {
protected:
  // Counts every entry in the temporary folder, whatever its kind; the tests expect exactly 1, the
  // target.
  int Entries() const {
    return static_cast<int>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
  }
  moxtest::TempDir tmp;
  fs::path dir = tmp.Path();
};

} // namespace

TEST_F(TextWriterTest, CommitReplacesTheTargetWithCrLfLines) {
  const fs::path target = dir / "out.txt";
  // The old content is longer than the new text, so any tail left by overwriting in place would
  // show in the comparison.
  std::ofstream(target) << "old content that is longer than the new one\n";
  {
    TTextWriter w(target.string());
    w.WriteLine("first");
    w.Write("part ");
    // An empty WriteLine ends the pending "part " piece, which gives "part \r\n".
    w.WriteLine("");
    w.WriteLine(std::string(70000, 'x')); // crosses the internal flush size
    w.Commit();
  }
  EXPECT_EQ(ReadAll(target), "first\r\npart \r\n" + std::string(70000, 'x') + "\r\n");
  EXPECT_EQ(Entries(), 1);
}

TEST_F(TextWriterTest, AnUnfinishedWriteLeavesTheTargetAlone) {
  const fs::path target = dir / "keep.txt";
  std::ofstream(target) << "keep me";
  {
    TTextWriter w(target.string());
    // The line is larger than the flush size, so bytes reach the disk before the writer is
    // destroyed, yet the target must stay unchanged.
    w.WriteLine(std::string(100000, 'y'));
  } // destroyed without Commit, as when a writer raises half-way
  EXPECT_EQ(ReadAll(target), "keep me");
  EXPECT_EQ(Entries(), 1);
}

TEST_F(TextWriterTest, MissingFolderRaises) {
  EXPECT_THROW(TTextWriter((dir / "none" / "x.txt").string()), EInOutError);
}

TEST_F(TextWriterTest, FieldsBuildLinesAsTheFormatterWritesThem) {
  const fs::path target = dir / "fields.txt";
  std::string expected;
  {
    TTextWriter w(target.string());
    // Enough lines to cross the flush size many times, with the conversions of the writers.
    for (int i = 0; i < 40000; ++i) {
      const double x = (i - 20000) * 0.123456789, u = i * 0.015;
      w.Int(i).Str(":\t0x").Hex(-i).Char(' ').Decimals(x, 6).Char(' ').Decimals(u, 2);
      w.Char(' ').Decimals(u / 1000, 4).EndLine();
      expected += SPrintF("%d:\t0x%x %.6f %.2f %.4f\r\n", i, -i, x, u, u / 1000);
    }
    // A piece longer than the room the fields keep, in the middle of a line.
    const std::string longText(10000, 'z');
    // A 10,000-character piece in the middle of a line must pass whole between the fields before
    // and after it.
    w.Str("a").Str(longText).Int(7).EndLine();
    expected += "a" + longText + "7\r\n";
    w.WriteLineF("%s %d", "tail", 1);
    expected += "tail 1\r\n";
    w.Commit();
  }
  EXPECT_EQ(ReadAll(target), expected);
}
