#include "level/resources/Settings.h"
#include "FileFixtures.h"
#include "FuzzSeeds.h"
#include "level/base/Exceptions.h"
#include "level/base/Messages.h"
#include "level/base/StringList.h"
#include "level/files/ReplacingFile.h"
#include "level/model/Level.h"
#include "level/resources/SettingsStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

using namespace mox;
namespace fs = std::filesystem;

namespace {

// The settings tests name the temporary folder as a path.
class TempDir : public moxtest::TempDir {
public:
  fs::path path() const { return Path(); }
};

void WriteFile(const fs::path& p, const std::string& text) {
  std::ofstream f(p, std::ios::binary);
  f << text;
  moxtest::KeepFuzzSeed(std::string("settings_") +
                            ::testing::UnitTest::GetInstance()->current_test_info()->name(),
                        text);
}

std::string ReadFile(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

bool SameBits(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Every setting's present value, as GetSettingValue sees it.
std::vector<TSettingValue> Snapshot() {
  std::vector<TSettingValue> v;
  for (const TSettingRow& row : SettingsTable())
    v.push_back(GetSettingValue(row.Name));
  return v;
}

// Gives every setting a value that differs from its default.
void SetAllToOtherValues() {
  int n = 0;
  for (const TSettingRow& row : SettingsTable()) {
    ++n;
    switch (row.Type) {
    case TSettingType::Integer:
      // A value of a ranged setting stays in its range.
      *static_cast<int32_t*>(row.Var) =
          row.Max < 1e300
              ? (row.DefInt + 1 > row.Max ? static_cast<int32_t>(row.Min) : row.DefInt + 1)
              : row.DefInt + 1000 * n + 7;
      break;
    case TSettingType::Boolean:
      *static_cast<bool*>(row.Var) = row.DefInt == 0;
      break;
    case TSettingType::Double:
      *static_cast<double*>(row.Var) = row.DefDouble + 1.0 / (n + 2);
      break;
    case TSettingType::String:
      *static_cast<std::string*>(row.Var) = std::string("C:\\Games\\") + row.Name + "\\";
      break;
    }
  }
}

// Keeps an environment variable and puts it back when the test ends.
class SavedEnv {
public:
  explicit SavedEnv(const char* name) : name_(name) {
    if (const char* v = std::getenv(name)) {
      had_ = true;
      value_ = v;
    }
  }
  ~SavedEnv() {
    if (had_)
      ::setenv(name_, value_.c_str(), 1);
    else
      ::unsetenv(name_);
  }

private:
  const char* name_;
  bool had_ = false;
  std::string value_;
};

class SettingsTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetSettings();
    ResetMessages();
    file = (dir.path() / "Mox.conf").string();
  }
  void TearDown() override {
    ResetSettings();
    ResetMessages();
  }
  SavedEnv configDir{"MOX_CONFIG_DIR"}, xdgHome{"XDG_CONFIG_HOME"}, home{"HOME"};
  TempDir dir;
  std::string file;
};

} // namespace

TEST_F(SettingsTest, TableHasTheSeventyTwoRowsWithUniqueNames) {
  const auto& t = SettingsTable();
  ASSERT_EQ(t.size(), 72u);
  std::set<std::string> names;
  std::set<const void*> vars;
  for (const TSettingRow& row : t) {
    names.insert(UpperCase(row.Name));
    vars.insert(row.Var);
    EXPECT_TRUE(row.Group == sgOptions || row.Group == sgWindowState) << row.Name;
  }
  EXPECT_EQ(names.size(), 72u);
  EXPECT_EQ(vars.size(), 72u);
  EXPECT_STREQ(t[0].Name, "JKDir");
  EXPECT_STREQ(t[14].Name, "Tbar.Y");
  EXPECT_EQ(t[14].Var, &TBarPos.Top);
  EXPECT_STREQ(t[33].Name, "clMapSel");
  EXPECT_EQ(t[33].DefInt, 0x0000FF);
  EXPECT_EQ(t[18].Group, sgOptions);
  EXPECT_STREQ(t[70].Name, "GOBSmart");
  EXPECT_STREQ(t[71].Name, "Launcher");
  EXPECT_EQ(t[71].Group, sgOptions);
  EXPECT_EQ(Launcher, "wine");
  // Defaults as the program starts with them.
  EXPECT_EQ(CDDir, "D:\\GAMEDATA\\");
  EXPECT_EQ(D3DDevice, "RGB Emulation");
  EXPECT_EQ(DefShape, "Cube");
  EXPECT_TRUE(WFDBUF);
  EXPECT_TRUE(P3DColored);
  EXPECT_EQ(DefThingView, 1);
  EXPECT_EQ(clMapGeoBack, 0x7F7F7F);
  EXPECT_DOUBLE_EQ(GridMoveStep, 0.001);
  EXPECT_DOUBLE_EQ(GridSize, 10.0);
  EXPECT_DOUBLE_EQ(PerpStep, 0.02);
  EXPECT_TRUE(SaveOnExit);
  EXPECT_FALSE(FirstRun);
}

TEST_F(SettingsTest, MissingFileIsTheFirstRunAndKeepsEveryDefault) {
  const auto before = Snapshot();
  LoadRegSettings(file);
  EXPECT_TRUE(FirstRun);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_TRUE(RecordedMessages().lines.empty());
  // Whatever the variables held before (zero, at program start), the first run has the defaults.
  clMapGeo = 0;
  WFAPI = 1;
  LoadRegSettings(file);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(SettingsTest, EverySettingRoundTripsThroughTheStore) {
  SetAllToOtherValues();
  P3Gamma = 0.1 + 0.2; // not the shortest decimal of any simple number
  Recent1 = "line\r\nbreak %41 = #hash \xe9\tend ";
  const auto written = Snapshot();
  const double gamma = P3Gamma;
  SaveRegSettings(sgOptions, file);
  SaveRegSettings(sgWindowState, file);
  ResetSettings();
  LoadRegSettings(file);
  EXPECT_FALSE(FirstRun);
  EXPECT_EQ(Snapshot(), written);
  EXPECT_TRUE(SameBits(P3Gamma, gamma));
  EXPECT_TRUE(RecordedMessages().lines.empty());
  // Doubles at the edges of their kind go through the store's text exactly.
  TSettingsStore store;
  store.WriteDouble("a", -0.0);
  store.WriteDouble("b", std::numeric_limits<double>::denorm_min());
  store.WriteDouble("c", 1e300);
  TSettingsStore back;
  ASSERT_EQ(back.Parse(store.Text()), TStoreLoad::Loaded);
  double a = 1, b = 0, c = 0;
  EXPECT_TRUE(back.ReadDouble("a", a) && back.ReadDouble("b", b) && back.ReadDouble("c", c));
  EXPECT_TRUE(SameBits(a, -0.0));
  EXPECT_EQ(b, std::numeric_limits<double>::denorm_min());
  EXPECT_EQ(c, 1e300);
  // Only the written file is left in the folder: the temporary files were renamed.
  int files = 0;
  for (const auto& e : fs::directory_iterator(dir.path())) {
    (void)e;
    ++files;
  }
  EXPECT_EQ(files, 1);
  // Text files of the program end their lines with CR LF.
  const std::string text = ReadFile(file);
  moxtest::KeepFuzzSeed("settings_written.conf", text);
  EXPECT_NE(text.find("WFAPI=integer:"), std::string::npos);
  EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1);
}

TEST_F(SettingsTest, AFileWithOnlyWFAPIKeepsTheOtherDefaultsButEmptiesStrings) {
  WriteFile(file, "WFAPI=integer:1\n");
  LoadRegSettings(file);
  EXPECT_FALSE(FirstRun);
  EXPECT_EQ(WFAPI, 1);
  EXPECT_TRUE(WFDBUF);
  EXPECT_EQ(CDDir, "");
  EXPECT_EQ(DefShape, "");
  EXPECT_EQ(D3DDevice, "RGB Emulation");
  EXPECT_DOUBLE_EQ(DefGridStep, 0.2);
  EXPECT_EQ(clMapSel, 0x0000FF);
}

TEST_F(SettingsTest, AMissingLauncherKeepsWineAndAnEmptyOneStaysEmpty) {
  // A settings file from before the launcher existed.
  WriteFile(file, "WFAPI=integer:1\r\n");
  LoadRegSettings(file);
  EXPECT_EQ(Launcher, "wine");
  // Empty is the choice to start the game's executable itself; it survives a save and a load.
  Launcher = "";
  SaveRegSettings(sgOptions, file);
  LoadRegSettings(file);
  EXPECT_EQ(Launcher, "");
  WriteFile(file, "Launcher=string:/usr/bin/wine64\r\n");
  LoadRegSettings(file);
  EXPECT_EQ(Launcher, "/usr/bin/wine64");
}

TEST_F(SettingsTest, AValueOfAnotherKindKeepsItsDefault) {
  WriteFile(file,
            "DefGridStep=integer:5\r\n" // a double stored as an integer
            "CDDir=integer:3\r\n"       // a string stored as an integer
            "WFAPI=string:1\r\n"        // an integer stored as a string
            "MWMaxed=integer:2\r\n"     // booleans and integers read as each other
            "MapRot=boolean:true\r\n"
            "D3DDevice=string:\r\n" // empty: the default device
            "tbar.x=integer:55\r\n" // names ignore case
            "Recent1=double:1.5\r\n");
  LoadRegSettings(file);
  EXPECT_DOUBLE_EQ(DefGridStep, 0.2);
  EXPECT_EQ(CDDir, "D:\\GAMEDATA\\");
  EXPECT_EQ(WFAPI, 0);
  EXPECT_TRUE(MWMaxed);
  EXPECT_EQ(MapRot, 1);
  EXPECT_EQ(D3DDevice, "RGB Emulation");
  EXPECT_EQ(TBarPos.Left, 55);
  EXPECT_EQ(Recent1, "");
  EXPECT_TRUE(RecordedMessages().lines.empty());
}

TEST_F(SettingsTest, NumbersOutsideTheirRangeKeepTheirDefaultsWithAWarning) {
  WriteFile(file, "DefGridStep=double:0\r\n"
                  "DefGridSize=double:-10\r\n"
                  "DefTxStep=double:1e300\r\n"
                  "P3Gamma=double:0\r\n"
                  "DefThingView=integer:7\r\n"
                  "DefMselMode=integer:-1\r\n"
                  "DefPerpStep=double:0.5\r\n");
  LoadRegSettings(file);
  EXPECT_DOUBLE_EQ(DefGridStep, 0.2);
  EXPECT_DOUBLE_EQ(DefGridSize, 10.0);
  EXPECT_DOUBLE_EQ(DefTxStep, 0.5);
  EXPECT_DOUBLE_EQ(P3Gamma, 1.0);
  EXPECT_EQ(DefThingView, 1);
  EXPECT_EQ(DefMselMode, 0);
  EXPECT_DOUBLE_EQ(DefPerpStep, 0.5);
  const auto& lines = RecordedMessages().lines;
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "Warning: The setting DefGridStep holds 0, outside its range; its default "
                      "is used"),
            lines.end());
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) {
                            return l.find("outside its range") != std::string::npos;
                          }),
            6);
}

TEST_F(SettingsTest, WritingOneGroupKeepsTheOtherAndForeignValues) {
  WriteFile(file, "Recent1=string:old.jkl\r\nFutureSetting=double:2.5\r\nWFAPI=integer:0\r\n");
  Recent1 = "new.jkl"; // group 1: not written with group 0
  WFAPI = 1;           // group 0
  SaveRegSettings(sgOptions, file);
  TSettingsStore store;
  ASSERT_EQ(store.Load(file), TStoreLoad::Loaded);
  std::string s;
  ASSERT_TRUE(store.ReadString("Recent1", s));
  EXPECT_EQ(s, "old.jkl");
  double d = 0;
  ASSERT_TRUE(store.ReadDouble("FutureSetting", d));
  EXPECT_EQ(d, 2.5);
  int32_t i = 0;
  ASSERT_TRUE(store.ReadInteger("WFAPI", i));
  EXPECT_EQ(i, 1);
  EXPECT_FALSE(store.Find("DefShape")); // a group 1 row
  EXPECT_TRUE(store.Find("GOBSmart"));  // a group 0 row
}

// A damaged file is reported once, its good values load, and the lines it could not read stay in
// the file as they were when the editor writes its settings at exit; a line of a setting that
// the exit writes gives up its place to the value written.
TEST_F(SettingsTest, ADamagedFileIsReportedAndItsGoodValuesStillLoad) {
  using namespace std::string_literals;
  struct Case {
    std::string text;
    int wfapi;
    std::vector<std::string> kept; // the lines kept as they were at exit
  };
  const Case cases[] = {
      {"WFAPI=integer:1\nthis line is no setting\n", 1, {"this line is no setting"}},
      {"WFAPI=integer:99999999999\n", 0, {"WFAPI=integer:99999999999"}},    // beyond 32 bits
      {"WFAPI=float:1\n", 0, {"WFAPI=float:1"}},                            // unknown kind
      {"P3Gamma=double:1.5x\nWFAPI=integer:2\n", 2, {}},                    // a row the exit writes
      {"JKDir=string:bad%4\nWFAPI=integer:3\n", 3, {"JKDir=string:bad%4"}}, // broken escape
      {"MWMaxed=boolean:yes\n", 0, {}},
      {"\x7f"
       "ELF\x01\x01\0\0\0garbage\xff\xfe\n=string:x\n"s,
       0,
       {"\x7f"
        "ELF\x01\x01\0\0\0garbage\xff\xfe"s,
        "=string:x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ResetSettings();
    ResetMessages();
    WriteFile(file, c.text);
    LoadRegSettings(file);
    EXPECT_FALSE(FirstRun);
    EXPECT_EQ(WFAPI, c.wfapi);
    EXPECT_DOUBLE_EQ(P3Gamma, 1.0);
    EXPECT_FALSE(MWMaxed);
    ASSERT_EQ(RecordedMessages().lines.size(), 1u);
    EXPECT_NE(RecordedMessages().lines[0].find("Warning: The settings file is damaged"),
              std::string::npos);
    EXPECT_NE(RecordedMessages().lines[0].find(file), std::string::npos);

    // The exit writes its group, keeping what it could not read.
    SaveRegSettings(sgWindowState, file);
    const std::string written = ReadFile(file);
    for (const std::string& line : c.kept)
      EXPECT_NE(written.find("\r\n" + line + "\r\n"), std::string::npos) << line;
    TSettingsStore back;
    back.Load(file);
    double gamma = 0;
    EXPECT_TRUE(back.ReadDouble("P3Gamma", gamma));
    bool maxed = true;
    EXPECT_TRUE(back.ReadBool("MWMaxed", maxed));
    EXPECT_FALSE(maxed);
    ResetMessages();
    LoadRegSettings(file);
    EXPECT_EQ(WFAPI, c.wfapi);
    EXPECT_EQ(RecordedMessages().lines.size(), c.kept.empty() ? 0u : 1u);
  }
}

TEST_F(SettingsTest, AnUnreadableFileGivesDefaultsAndIsNotOverwritten) {
  fs::create_directory(file); // a folder where the file should be
  WFAPI = 1;
  LoadRegSettings(file);
  EXPECT_FALSE(FirstRun);
  EXPECT_EQ(WFAPI, 0); // the default
  ASSERT_EQ(RecordedMessages().lines.size(), 1u);
  EXPECT_NE(RecordedMessages().lines[0].find("could not be read"), std::string::npos);
  EXPECT_THROW(SaveRegSettings(sgOptions, file), EInOutError);
  EXPECT_TRUE(fs::is_directory(file));
}

TEST_F(SettingsTest, SavingCreatesTheFolderAndReportsAFailure) {
  const std::string nested = (dir.path() / "a" / "b" / "Mox.conf").string();
  SaveRegSettings(sgWindowState, nested);
  EXPECT_TRUE(fs::is_regular_file(nested));

  const fs::path blocker = dir.path() / "blocker";
  WriteFile(blocker, "x");
  const std::string impossible = (blocker / "Mox.conf").string();
  try {
    SaveRegSettings(sgOptions, impossible);
    FAIL() << "no error";
  } catch (const EInOutError& e) {
    EXPECT_NE(std::string(e.what()).find(impossible), std::string::npos);
  }
}

TEST_F(SettingsTest, TheExitRoutineWritesGroupOneAndNeverThrows) {
  ::setenv("MOX_CONFIG_DIR", dir.path().c_str(), 1);
  DefShape = "Wedge";
  SaveSettingsAtExit();
  TSettingsStore store;
  ASSERT_EQ(store.Load(file), TStoreLoad::Loaded);
  std::string s;
  EXPECT_TRUE(store.ReadString("DefShape", s));
  EXPECT_EQ(s, "Wedge");
  EXPECT_FALSE(store.Find("JKDir"));

  // After a cancelled first run nothing is written.
  fs::remove(file);
  SaveOnExit = false;
  SaveSettingsAtExit();
  EXPECT_FALSE(fs::exists(file));

  // A store that cannot be written is reported, not raised.
  SaveOnExit = true;
  const fs::path blocker = dir.path() / "blocker";
  WriteFile(blocker, "x");
  ::setenv("MOX_CONFIG_DIR", (blocker / "sub").c_str(), 1);
  testing::internal::CaptureStderr();
  EXPECT_NO_THROW(SaveSettingsAtExit());
  EXPECT_NE(testing::internal::GetCapturedStderr().find("settings were not saved"),
            std::string::npos);
}

// A settings file that cannot be written at exit is said in a message box, not only on the error
// stream, whatever stops the write: a file in the settings folder's place, a folder in the
// file's, a full disk.
TEST_F(SettingsTest, TheExitRoutineSaysAFailureInAMessageBox) {
  const fs::path blocker = dir.path() / "blocker";
  WriteFile(blocker, "x");
  const struct {
    const char* name;
    fs::path folder;
    int64_t writeLimit; // bytes the disk takes, -1 for no limit
  } cases[] = {
      {"no folder can be made", blocker / "sub", -1},
      {"a folder in the file's place", dir.path() / "folder", -1},
      {"the disk is full", dir.path() / "full", 8},
  };
  fs::create_directories(dir.path() / "folder/Mox.conf");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ::setenv("MOX_CONFIG_DIR", c.folder.c_str(), 1);
    SaveOnExit = true;
    ResetMessages();
    const int64_t old = SetReplacingWriteLimit(c.writeLimit);
    testing::internal::CaptureStderr();
    EXPECT_NO_THROW(SaveSettingsAtExit());
    const std::string err = testing::internal::GetCapturedStderr();
    SetReplacingWriteLimit(old);
    ASSERT_EQ(RecordedMessages().boxes.size(), 1u);
    const std::string& box = RecordedMessages().boxes[0];
    // Said once, naming the file.
    EXPECT_EQ(box.rfind("The settings were not saved: ", 0), 0u) << box;
    EXPECT_EQ(box.find("The settings ", 1), std::string::npos) << box;
    EXPECT_NE(box.find((c.folder / "Mox.conf").string()), std::string::npos) << box;
    EXPECT_EQ(RecordedMessages().boxCaptions[0], "Error");
    EXPECT_NE(err.find(box), std::string::npos) << err;
    EXPECT_FALSE(fs::is_regular_file(c.folder / "Mox.conf"));
  }
}

TEST_F(SettingsTest, GetSettingValueIgnoresCaseAndGivesZeroForUnknownNames) {
  WFAPI = 1;
  P3Gamma = 1.25;
  DefShape = "Wedge";
  WFDBUF = false;
  EXPECT_EQ(GetSettingValue("wfapi"), TSettingValue(int32_t{1}));
  EXPECT_EQ(GetSettingValue("P3GAMMA"), TSettingValue(1.25));
  EXPECT_EQ(GetSettingValue("defshape"), TSettingValue(std::string("Wedge")));
  EXPECT_EQ(GetSettingValue("WFDBUF"), TSettingValue(false));
  EXPECT_EQ(GetSettingValue("NoSuchSetting"), TSettingValue(int32_t{0}));
  EXPECT_EQ(GetSettingValue("TBAR.Y"), TSettingValue(int32_t{0}));
}

TEST_F(SettingsTest, TheFileIsFoundThroughTheEnvironment) {
  ::setenv("MOX_CONFIG_DIR", "/tmp/cfg", 1);
  EXPECT_EQ(SettingsFilePath(), "/tmp/cfg/Mox.conf");
  ::unsetenv("MOX_CONFIG_DIR");
  ::setenv("XDG_CONFIG_HOME", "/home/u/.cfg/", 1);
  EXPECT_EQ(SettingsFilePath(), "/home/u/.cfg/Tarnwell/Mox.conf");
  ::unsetenv("XDG_CONFIG_HOME");
  ::setenv("HOME", "/home/u", 1);
  EXPECT_EQ(SettingsFilePath(), "/home/u/.config/Tarnwell/Mox.conf");
}

TEST_F(SettingsTest, ProgramGlobalsStartUp) {
  InitProgramGlobals();
  ASSERT_FALSE(BaseDir.empty());
  EXPECT_EQ(BaseDir.back(), '/');
  EXPECT_TRUE(fs::is_directory(BaseDir));
  EXPECT_STREQ(ProgramVersion, "0.85 beta");
}

TEST(SettingsStore, WritesGoldenTextAndReadsItBack) {
  TSettingsStore s;
  s.WriteString("JKDir", "C:\\Games\\JK\\");
  s.WriteInteger("clMapSel", 0x0000FF);
  s.WriteInteger("Neg", -5);
  s.WriteBool("WFDBUF", true);
  s.WriteDouble("DefGridStep", 0.2);
  s.WriteString("Odd=Name", "50%\n");
  s.WriteDouble("NaN", std::numeric_limits<double>::quiet_NaN());
  s.WriteInteger("CLMAPSEL", 1); // the same name: replaced in place
  const std::string golden = "# Mox settings\r\n"
                             "JKDir=string:C:\\Games\\JK\\\r\n"
                             "clMapSel=integer:1\r\n"
                             "Neg=integer:-5\r\n"
                             "WFDBUF=boolean:true\r\n"
                             "DefGridStep=double:0.2\r\n"
                             "Odd%3DName=string:50%25%0A\r\n"
                             "NaN=double:0x7FF8000000000000\r\n";
  EXPECT_EQ(s.Text(), golden);

  TSettingsStore r;
  ASSERT_EQ(r.Parse(golden), TStoreLoad::Loaded);
  EXPECT_EQ(r.Text(), golden);
  std::string str;
  ASSERT_TRUE(r.ReadString("odd=name", str));
  EXPECT_EQ(str, "50%\n");
  double d = 0;
  ASSERT_TRUE(r.ReadDouble("NAN", d));
  EXPECT_TRUE(std::isnan(d));
  bool b = false;
  EXPECT_TRUE(r.ReadBool("wfdbuf", b));
  EXPECT_TRUE(b);
  EXPECT_FALSE(r.ReadDouble("clMapSel", d));
  EXPECT_FALSE(r.ReadString("Missing", str));
}

TEST(LevelPPU, IsTheLevelsOr320WithoutALevel) {
  FreeLevel();
  EXPECT_EQ(GetLevelPPU(), 320.0);
  ResetLevel();
  Level->PPU = 64.0;
  EXPECT_EQ(GetLevelPPU(), 64.0);
  FreeLevel();
}
