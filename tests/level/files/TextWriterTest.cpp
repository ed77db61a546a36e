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
  int Entries() const {
    return static_cast<int>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
  }
  moxtest::TempDir tmp;
  fs::path dir = tmp.Path();
};

} // namespace

TEST_F(TextWriterTest, CommitReplacesTheTargetWithCrLfLines) {
  const fs::path target = dir / "out.txt";
  std::ofstream(target) << "old content that is longer than the new one\n";
  {
    TTextWriter w(target.string());
    w.WriteLine("first");
    w.Write("part ");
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
    w.WriteLine(std::string(100000, 'y'));
  } // destroyed without Commit, as when a writer raises half-way
  EXPECT_EQ(ReadAll(target), "keep me");
  EXPECT_EQ(Entries(), 1);
}

TEST_F(TextWriterTest, MissingFolderRaises) {
  EXPECT_THROW(TTextWriter((dir / "none" / "x.txt").string()), EInOutError);
}
