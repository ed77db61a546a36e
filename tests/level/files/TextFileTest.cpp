#include "level/files/TextFile.h"
#include "FileFixtures.h"
#include "level/files/Files.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace mox;
using moxtest::TempDir;
using moxtest::WriteBytes;

namespace {

// Every line of the file. A plain text file is read twice, line by line and as views, and both
// readings must give the same lines, line numbers and end.
std::vector<std::string> ReadAll(const std::string& path, bool lec = false) {
  std::unique_ptr<TTextFile> t = lec ? std::make_unique<TLECTextFile>(TDiskFile::Create(path))
                                     : std::make_unique<TTextFile>(TDiskFile::Create(path));
  std::vector<std::string> lines;
  while (!t->Eof())
    lines.push_back(t->Readln());
  if (!lec) {
    TTextFile views(TDiskFile::Create(path));
    std::vector<std::string> viewed;
    std::string spill;
    while (!views.Eof())
      viewed.emplace_back(views.ReadlnView(spill));
    EXPECT_EQ(viewed, lines) << path;
    EXPECT_EQ(views.LineNo, t->LineNo) << path;
    views.FClose();
  }
  t->FClose();
  return lines;
}

using Lines = std::vector<std::string>;

} // namespace

TEST(TextFile, SplitsLinesAtLfCrLfAndCr) {
  TempDir t;
  struct Case {
    std::string bytes;
    Lines lines;
  } cases[] = {
      {"a\nb\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\r\n\nb", {"a", "", "b"}},
      // A CR alone ends a line as well; a CR and its LF end one.
      {"a\r\r\nb\r", {"a", "", "b"}},
      {"a\rb\rc", {"a", "b", "c"}},
      {"a\n\rb\r\r", {"a", "", "b", ""}},
      {"\r", {""}},
      {"\n", {""}},
      {"", {}},
      {std::string("x = 1 \0 y\n", 10), {std::string("x = 1 \0 y", 9)}},
  };
  for (const auto& c : cases) {
    WriteBytes(t / "f.txt", c.bytes);
    EXPECT_EQ(ReadAll(t / "f.txt"), c.lines) << c.bytes;
  }
}

// Lines of 99 characters and a line feed up to position end, for placing a line at a block edge.
std::string Filler(int end, Lines& lines) {
  std::string s;
  while (static_cast<int>(s.size()) + 100 <= end) {
    lines.push_back(std::string(99, 'f'));
    s += lines.back() + "\n";
  }
  const int rest = end - static_cast<int>(s.size());
  if (rest > 0) {
    lines.push_back(std::string(static_cast<size_t>(rest - 1), 'g'));
    s += lines.back() + "\n";
  }
  return s;
}

// Compares without printing megabytes of text on a failure.
void ExpectLines(const Lines& got, const Lines& want, const char* what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < got.size(); ++i)
    EXPECT_TRUE(got[i] == want[i]) << what << ": line " << i << " has " << got[i].size()
                                   << " characters, expected " << want[i].size();
}

TEST(TextFile, CutsLongLinesAndJoinsLinesAcrossBufferFills) {
  TempDir t;
  const int B = TTextFile::BufferSize;
  // A 5000-character line gives its first 4096 characters; the next line follows.
  WriteBytes(t / "long.txt", std::string(5000, 'x') + "\r\nnext\n");
  ExpectLines(ReadAll(t / "long.txt"), {std::string(4096, 'x'), "next"}, "long");

  // A line that starts 10 bytes before the end of the first block comes back whole.
  {
    Lines want;
    std::string bytes = Filler(B - 10, want);
    bytes += "0123456789ABCDEFGHIJ\r\nend";
    want.push_back("0123456789ABCDEFGHIJ");
    want.push_back("end");
    WriteBytes(t / "cross.txt", bytes);
    ExpectLines(ReadAll(t / "cross.txt"), want, "cross");
  }
  // A CR as the last byte of one block and its LF as the first of the next.
  {
    Lines want;
    std::string bytes = Filler(B - 20, want);
    bytes += "0123456789abcdefghi\r\nz\n";
    want.push_back("0123456789abcdefghi");
    want.push_back("z");
    ASSERT_EQ(bytes[static_cast<size_t>(B - 1)], '\r');
    WriteBytes(t / "crlf.txt", bytes);
    ExpectLines(ReadAll(t / "crlf.txt"), want, "crlf");
  }
  // The same at the file's end, and a CR alone as the last byte of a block before another line.
  {
    Lines want;
    std::string bytes = Filler(B - 20, want);
    bytes += "0123456789abcdefghi\r\n";
    want.push_back("0123456789abcdefghi");
    WriteBytes(t / "crlf-end.txt", bytes);
    ExpectLines(ReadAll(t / "crlf-end.txt"), want, "crlf at the end");
    bytes.back() = 'z';
    want.push_back("z");
    WriteBytes(t / "cr.txt", bytes);
    ExpectLines(ReadAll(t / "cr.txt"), want, "cr");
  }
  // Lines ended by a CR alone through several blocks, an over-long one among them.
  {
    Lines want;
    std::string bytes;
    for (int i = 0; bytes.size() < 3u * B; ++i) {
      want.push_back(i == 700 ? std::string(4096, 'L') : "line " + std::to_string(i));
      bytes += (i == 700 ? std::string(5000, 'L') : want.back()) + "\r";
    }
    WriteBytes(t / "cr-only.txt", bytes);
    ExpectLines(ReadAll(t / "cr-only.txt"), want, "cr only");
  }
  // A line running through three blocks is cut and the rest skipped up to its line feed.
  WriteBytes(t / "huge.txt", "h\n" + std::string(3 * B, 'q') + "\nlast");
  ExpectLines(ReadAll(t / "huge.txt"), {"h", std::string(4096, 'q'), "last"}, "huge");

  // An over-long line that starts early in a block and ends in the next is cut as well.
  {
    Lines want;
    std::string bytes = Filler(B - 3000, want);
    bytes += std::string(4500, 't') + "\r\nok\n";
    want.push_back(std::string(4096, 't'));
    want.push_back("ok");
    WriteBytes(t / "late.txt", bytes);
    ExpectLines(ReadAll(t / "late.txt"), want, "late");
  }
}

TEST(TextFile, CountsLinesAndPositionEvenPastTheEnd) {
  TempDir t;
  WriteBytes(t / "f.txt", "one\ntwo\n");
  TTextFile f(TDiskFile::Create(t / "f.txt"));
  EXPECT_FALSE(f.Eof());
  EXPECT_EQ(f.FSize(), 8);
  EXPECT_EQ(f.FPos(), 0);
  EXPECT_EQ(f.Readln(), "one");
  EXPECT_EQ(f.FPos(), 4);
  EXPECT_EQ(f.Progress(200), 100);
  EXPECT_EQ(f.Readln(), "two");
  EXPECT_TRUE(f.Eof());
  EXPECT_EQ(f.Readln(), "");
  EXPECT_EQ(f.LineNo, 3);
  EXPECT_EQ(f.GetFullName(), t / "f.txt");

  WriteBytes(t / "empty.txt", "");
  TTextFile e(TDiskFile::Create(t / "empty.txt"));
  EXPECT_TRUE(e.Eof());
  EXPECT_EQ(e.Readln(), "");
  EXPECT_EQ(e.Progress(200), 0); // no division by zero for an empty file
}

TEST(TextFile, ProgressDoesNotOverflowOnLargeFiles) {
  // A file-like stub of 100 MB: the 32-bit product position x 200 would overflow.
  class BigFile : public TFile {
  public:
    std::string GetFullName() const override { return "big"; }
    // One line of 50 MB, then empty lines.
    int32_t Fread(void* b, int32_t n) override {
      auto* c = static_cast<char*>(b);
      for (int32_t k = 0; k < n; ++k, ++pos)
        c[k] = pos + 1 < 50'000'000 ? 'x' : '\n';
      return n;
    }
    int32_t Fsize() const override { return 100'000'000; }
    int32_t Fpos() const override { return pos; }
    void Fseek(int32_t p) override { pos = p; }
    void FClose() override {}
    int32_t pos = 0;
  };
  TTextFile f(std::make_unique<BigFile>());
  EXPECT_EQ(f.Readln(), std::string(TTextFile::MaxLineLength, 'x')); // the rest is passed over
  EXPECT_EQ(f.FPos(), 50'000'000);
  EXPECT_NEAR(f.Progress(200), 100, 1);
}

TEST(LECTextFile, CutsTheCommentAndKeepsTheBlanks) {
  TempDir t;
  WriteBytes(t / "f.txt", "x = 1 # note\n# all comment\n  y#z#w\nplain\n");
  EXPECT_EQ(ReadAll(t / "f.txt", true), (Lines{"x = 1 ", "", "  y", "plain"}));
}

// A reader may ask for longer lines than 4096 characters, up to the buffer's size: such a line
// comes back whole wherever it lies in the buffer, CR LF or LF, and a longer one is cut to the
// limit with the rest passed over, read as lines and as views alike.
TEST(TextFile, ALongerLimitReadsLongLinesWhole) {
  TempDir t;
  constexpr int kLimit = TTextFile::BufferSize;
  const std::string longest(kLimit, 'a');
  const std::string over(kLimit + 10, 'b');
  WriteBytes(t / "f.txt",
             "first\r\n" + longest + "\r\n" + std::string(5000, 'c') + "\n" + over + "\nlast\n");
  const Lines want = {"first", longest, std::string(5000, 'c'), std::string(kLimit, 'b'), "last"};
  TTextFile lines(TDiskFile::Create(t / "f.txt"), kLimit);
  TTextFile views(TDiskFile::Create(t / "f.txt"), kLimit);
  Lines read, viewed;
  std::string spill;
  while (!lines.Eof())
    read.push_back(lines.Readln());
  while (!views.Eof())
    viewed.emplace_back(views.ReadlnView(spill));
  EXPECT_EQ(read, want);
  EXPECT_EQ(viewed, want);
  // The default limit stays what every other reader takes.
  EXPECT_EQ(ReadAll(t / "f.txt")[1], std::string(TTextFile::MaxLineLength, 'a'));
}
