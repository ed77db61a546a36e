// The error report: its lines from given facts (the exception, the version, the settings, the
// folders, the code base and 36 rows of the stack), the facts of the running program, the
// report in a message box without a window, and "Mox.log": written with CR LF where the first
// folder takes it, replaced by the next save, the next folder tried when one fails, and a
// failure of every folder reported in a message box instead of raised.

#include "windows/errors/ErrorReport.h"

#include "../../LevelGlobals.h"
#include "../../level/FileFixtures.h"
#include "level/base/Exceptions.h"
#include "level/base/Messages.h"
#include "level/resources/GameMode.h"
#include "level/resources/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace mox {
namespace {

TErrorFacts SampleFacts() {
  TErrorFacts f;
  f.ClassName = "mox::EListError";
  f.Message = "Sector Index is out of bounds: 12";
  f.Address = "000055D0C0DE1234";
  f.Version = "0.85 beta";
  f.D3DDevice = "RGB Emulation";
  f.P3DAPI = 1;
  f.WFAPI = 0;
  f.GameDir = "/games/jk/";
  f.BaseDir = "/opt/mox/bin/";
  f.Base = 0x55d0c0de0000;
  for (uint32_t i = 0; i < 300; ++i)
    f.Stack.push_back(0xA0000000u + i);
  return f;
}

// The report is ten header lines followed by one line per stack row, and a full stack gives
// exactly kStackRows rows.
TEST(ErrorReport, LinesNameTheErrorTheProgramAndThirtySixStackRows) {
  const std::vector<std::string> lines = ErrorReportLines(SampleFacts());
  ASSERT_EQ(lines.size(), 10u + kStackRows);
  const std::vector<std::string> head(lines.begin(), lines.begin() + 10);
  EXPECT_EQ(head, (std::vector<std::string>{
                      "mox::EListError: Sector Index is out of bounds: 12 at 000055D0C0DE1234",
                      "",
                      "Mox 0.85 beta",
                      "D3DDevice RGB Emulation",
                      "P3DAPI 1",
                      "WFAPI 0",
                      "GameDir /games/jk/",
                      "BaseDir /opt/mox/bin/",
                      "Base 55D0C0DE0000",
                      "Stack: ",
                  }));
  // Each row holds eight stack words. Each word is eight upper-case hex digits followed by a
  // space, so the row ends with a space.
  EXPECT_EQ(lines[10], "A0000000 A0000001 A0000002 A0000003 A0000004 A0000005 A0000006 A0000007 ");
  // The last row starts at word 35 * 8 = 280 (0x118) and ends at word 287. Words 288 to 299 of the
  // 300 are left out of the report.
  EXPECT_EQ(lines.back(),
            "A0000118 A0000119 A000011A A000011B A000011C A000011D A000011E A000011F ");

  // A stack read that stopped early ends the dump where it stopped, mid-row included.
  TErrorFacts shortStack = SampleFacts();
  // Eleven words make one full row of eight and a row of three (words 8, 9 and 10), so the report
  // has 10 + 2 = 12 lines.
  shortStack.Stack.resize(11);
  const std::vector<std::string> cut = ErrorReportLines(shortStack);
  ASSERT_EQ(cut.size(), 12u);
  EXPECT_EQ(cut[11], "A0000008 A0000009 A000000A ");
  // With no stack words the report keeps only the ten header lines and adds no empty row after
  // "Stack: ".
  shortStack.Stack.clear();
  EXPECT_EQ(ErrorReportLines(shortStack).size(), 10u);
}

TEST(ErrorReport, FactsOfTheRunningProgram) {
  // CurrentErrorFacts reads these globals. Resetting first keeps other tests' values out, and the
  // release at the end hands the globals back.
  test::ResetLevelGlobals();
  D3DDevice = "Ramp Emulation";
  P3DAPI = 2;
  WFAPI = 1;
  BaseDir = "/somewhere/bin/";
  // An empty address comes out as sixteen zeros, the same width as a given address.
  const TErrorFacts f = CurrentErrorFacts("mox::EInOutError", "Cannot open x", "");
  EXPECT_EQ(f.Address, "0000000000000000");
  EXPECT_EQ(f.Version, ProgramVersion);
  EXPECT_EQ(f.D3DDevice, "Ramp Emulation");
  EXPECT_EQ(f.P3DAPI, 2);
  EXPECT_EQ(f.WFAPI, 1);
  EXPECT_EQ(f.GameDir, GameDir);
  EXPECT_EQ(f.BaseDir, "/somewhere/bin/");
  // Base and Stack come from the running process, so only their ranges are checked, not their
  // values.
  EXPECT_NE(f.Base, 0u);
  // The dump ends with the stack, which a test may reach before 36 rows.
  EXPECT_GT(f.Stack.size(), 0u);
  EXPECT_LE(f.Stack.size(), static_cast<size_t>(kStackRows * kStackRowWords));
  // A given address is passed through as it stands.
  EXPECT_EQ(CurrentErrorFacts("a", "b", "00000000DEADBEEF").Address, "00000000DEADBEEF");
  test::ReleaseLevelGlobals();
}

TEST(ErrorReport, WithoutAWindowTheReportGoesToAMessageBox) {
  // Clearing the recorded messages first lets the count below see only this report's box.
  ResetMessages();
  // With no form, ShowError puts the whole report in one message box, its lines joined with CR LF.
  TErrorReport report;
  report.ShowError("std::out_of_range", "vector::_M_range_check", "000000000040ABCD");
  ASSERT_EQ(RecordedMessages().boxes.size(), 1u);
  EXPECT_EQ(RecordedMessages().boxCaptions[0], "Unexpected Error");
  const std::string& text = RecordedMessages().boxes[0];
  EXPECT_EQ(
      text.rfind("std::out_of_range: vector::_M_range_check at 000000000040ABCD\r\n\r\nMox ", 0),
      0u);
  EXPECT_NE(text.find("\r\nStack: \r\n"), std::string::npos);
  ResetMessages();
}

class MoxLogTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetMessages();
    // Folders is replaced by three folders under the temporary directory, tried in this order.
    // Only bin is created here.
    report.Folders = [this] {
      return std::vector<std::string>{dir / "bin/", dir / "state/Tarnwell/", dir / "config/"};
    };
    std::filesystem::create_directories(dir / "bin");
  }
  void TearDown() override { ResetMessages(); }

  moxtest::TempDir dir;
  TErrorReport report;
};

TEST_F(MoxLogTest, SavedWithCrLfInTheProgramFolderAndReplacedByTheNextSave) {
  // SaveLog returns the path it wrote, which is the folder followed by "Mox.log". Every line ends
  // with CR LF, the last one included.
  EXPECT_EQ(report.SaveLog({"first: report", "", "Stack: "}), dir / "bin/Mox.log");
  EXPECT_EQ(moxtest::ReadBytes(dir / "bin/Mox.log"), "first: report\r\n\r\nStack: \r\n");
  // The second save truncates the file, so only the new text is left.
  EXPECT_EQ(report.SaveLog({"second"}), dir / "bin/Mox.log");
  EXPECT_EQ(moxtest::ReadBytes(dir / "bin/Mox.log"), "second\r\n");
  EXPECT_TRUE(RecordedMessages().boxes.empty());
  // A save that works is told as an "Info: " message line, not as a box.
  ASSERT_FALSE(RecordedMessages().lines.empty());
  EXPECT_EQ(RecordedMessages().lines.back(),
            "Info: The error report was saved to " + (dir / "bin/Mox.log"));
}

TEST_F(MoxLogTest, AFolderThatFailsPassesToTheNextAndAllFailingIsReportedNotRaised) {
  std::vector<std::string> tried;
  // Write is replaced so that the program folder throws EInOutError. SaveLog has to catch that and
  // go on to the next folder.
  report.Write = [&](const std::string& path, const std::vector<std::string>&) {
    tried.push_back(path);
    if (path.find("/bin/") != std::string::npos)
      throw EInOutError("Cannot create file " + path + ": Read-only file system");
    moxtest::WriteBytes(path, "written");
  };
  EXPECT_EQ(report.SaveLog({"x"}), dir / "state/Tarnwell/Mox.log");
  // Two paths were tried: once the state folder takes the file, the settings folder is never
  // tried.
  EXPECT_EQ(tried.size(), 2u);
  EXPECT_EQ(moxtest::ReadBytes(dir / "state/Tarnwell/Mox.log"), "written");
  EXPECT_TRUE(RecordedMessages().boxes.empty());

  report.Write = [](const std::string& path, const std::vector<std::string>&) {
    throw EInOutError("Cannot create file " + path + ": No space left on device");
  };
  std::string saved = "?";
  // Even when every folder fails, SaveLog does not throw. It returns an empty path.
  EXPECT_NO_THROW(saved = report.SaveLog({"x"}));
  EXPECT_EQ(saved, "");
  ASSERT_EQ(RecordedMessages().boxes.size(), 1u);
  EXPECT_EQ(RecordedMessages().boxCaptions[0], "Error");
  // One "Error" box gives a heading line, then each folder's exception message on its own line, in
  // the order the folders were tried.
  EXPECT_EQ(RecordedMessages().boxes[0],
            "The error report could not be saved:\nCannot create file " + (dir / "bin/Mox.log") +
                ": No space left on device\nCannot create file " +
                (dir / "state/Tarnwell/Mox.log") +
                ": No space left on device\nCannot create file " + (dir / "config/Mox.log") +
                ": No space left on device");
}

TEST(MoxLogFolders, ProgramFolderThenStateThenSettingsFolder) {
  test::ResetLevelGlobals();
  BaseDir = "/opt/mox/bin/";
  const char* oldState = std::getenv("XDG_STATE_HOME");
  // The old value is copied now so it can be restored at the end for the tests that follow.
  const std::string keep = oldState ? oldState : "";
  setenv("XDG_STATE_HOME", "/tmp/state-home", 1);
  std::vector<std::string> folders = MoxLogFolders();
  ASSERT_EQ(folders.size(), 3u);
  EXPECT_EQ(folders[0], "/opt/mox/bin/");
  // When XDG_STATE_HOME is set, the state folder is that path plus "Tarnwell/".
  EXPECT_EQ(folders[1], "/tmp/state-home/Tarnwell/");
  // The third folder is the folder of the settings file, ending with a slash.
  EXPECT_EQ(folders[2] + "Mox.conf", SettingsFilePath());
  unsetenv("XDG_STATE_HOME");
  std::string home = HomeDir();
  // The slash is added because HomeDir may return the path without one.
  if (home.back() != '/') home += '/';
  EXPECT_EQ(MoxLogFolders()[1], home + ".local/state/Tarnwell/");
  if (oldState) setenv("XDG_STATE_HOME", keep.c_str(), 1);
  test::ReleaseLevelGlobals();
}

} // namespace
} // namespace mox
