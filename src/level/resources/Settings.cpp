/*
 * Holds the editor's persistent settings as globals, described by one table whose rows each give a
 * variable, its type, its save group, its default and, for numbers, its allowed range.
 * ResetSettings writes every default. LoadRegSettings resets and then lays over it what the
 * settings file holds, and SaveRegSettings writes the rows of one group into the existing file's
 * contents. The file's place comes from environment variables or the home folder, and the level
 * PPU look-up lets a scope stand in another level for the open one.
 */
#include "level/resources/Settings.h"

#include "level/base/Exceptions.h"
#include "level/base/Messages.h"
#include "level/base/StringList.h"
#include "level/base/TextUtils.h"
#include "level/model/Level.h"
#include "level/resources/SettingsStore.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <pwd.h>
#include <string>
#include <string_view>
#include <unistd.h>

namespace mox {

std::string JKDir, CDDir, MOTSDir, MOTSCDDir;
TFormPos IEditPos, MWinPos, TBarPos;
bool MWMaxed, TbOnTop;
std::string D3DDevice;
int32_t P3DWinSize;
bool P3DOnTop, P3DColored, IEOnTop;
int32_t P3DX, P3DY;
double P3Gamma;
std::string Recent1, Recent2, Recent3, Recent4;
int32_t clMapBack, clMapGeo, clMapGeoBack, clMapSel, clGrid, clVertex, clMapSelBack, clThing,
    clFrame, clLight, clMsel, clMselBack, clSelMsel, clSelMselBack, clGridX, clGridY;
bool P3DVisLayers, P3DThings;
int32_t P3DAPI, WFAPI;
bool WFDBUF;
int32_t MapRot;
double DefTxStep, DefTXRotStep, DefTXScaleStep, DefPerpStep, DefP3DStep;
int32_t DefThingView, DefMselMode;
double DefGridStep, DefGridLine, DefGridDot, DefGridSize, GridMoveStep;
std::string DefShape;
int32_t SaveInterval;
bool AutoSave, NewOnFloor, UndoEnabled, MoveFrames, GOBSmart;
std::string Launcher;

// The program's folder with a trailing '/', set by InitProgramGlobals and empty before that runs.
std::string BaseDir;
bool FirstRun = false;
bool SaveOnExit = true;
// These are not in the settings table, so the file never holds them; ResetSettings puts back these
// same values, which match the defaults of the DefTxStep, DefTXRotStep, DefTXScaleStep,
// DefPerpStep, DefP3DStep and DefGridSize rows.
double TxStep = 0.5, TXRotStep = 1.0, TXScaleStep = 2.0, PerpStep = 0.02, P3DStep = 0.1;
double GridSize = 10.0;

namespace {

constexpr char kDefaultD3DDevice[] = "RGB Emulation";
constexpr char kDefaultLauncher[] = "wine";

// Each helper fills one row; Bool keeps its default as 1 or 0 in the integer slot, and an Int row
// built without a range gets ±1e300, which no int32_t value reaches, so such a row is never out of
// range.
TSettingRow Str(const char* name, int group, std::string& var, const char* def) {
  return {name, TSettingType::String, group, &var, 0, 0.0, def};
}
TSettingRow Int(const char* name, int group, int32_t& var, int32_t def, double min = -1e300,
                double max = 1e300) {
  return {name, TSettingType::Integer, group, &var, def, 0.0, "", min, max};
}
TSettingRow Bool(const char* name, int group, bool& var, bool def) {
  return {name, TSettingType::Boolean, group, &var, def ? 1 : 0, 0.0, ""};
}
TSettingRow Dbl(const char* name, int group, double& var, double def, double min = -1e300,
                double max = 1e300) {
  return {name, TSettingType::Double, group, &var, 0, def, "", min, max};
}

// Steps and grid spacings that the map divides by or counts lines with: a value of 0, a
// negative one or an absurdly large one would stop the drawing or the editing commands.
constexpr double kStepMin = 1e-6;
constexpr double kStepMax = 1e6;

// The group number splits the rows for SaveRegSettings, which writes the rows of one group per
// call.
std::vector<TSettingRow> BuildTable() {
  static_assert(sizeof(int) == sizeof(int32_t));
  return {
      Str("JKDir", 0, JKDir, ""),
      Str("CDDir", 0, CDDir, "D:\\GAMEDATA\\"),
      Str("MOTSDir", 0, MOTSDir, ""),
      Str("MOTSCDDir", 0, MOTSCDDir, "D:\\GAMEDATA\\"),
      Int("IEdit.X", 1, IEditPos.Left, 0),
      Int("IEdit.Y", 1, IEditPos.Top, 0),
      Int("IEdit.H", 1, IEditPos.Height, 0),
      Int("IEdit.W", 1, IEditPos.Width, 0),
      Int("MWin.X", 1, MWinPos.Left, 0),
      Int("MWin.Y", 1, MWinPos.Top, 0),
      Int("MWin.W", 1, MWinPos.Width, 0),
      Int("MWin.H", 1, MWinPos.Height, 0),
      Bool("MWMaxed", 1, MWMaxed, false),
      Int("TBar.X", 1, TBarPos.Left, 0),
      Int("Tbar.Y", 1, TBarPos.Top, 0),
      Int("Tbar.W", 1, TBarPos.Width, 0),
      Int("Tbar.H", 1, TBarPos.Height, 0),
      Bool("TbOnTop", 1, TbOnTop, false),
      Str("D3DDevice", 0, D3DDevice, kDefaultD3DDevice),
      Int("P3DWinSize", 1, P3DWinSize, 0),
      Bool("P3DOnTop", 1, P3DOnTop, false),
      Bool("P3DColored", 1, P3DColored, true),
      Bool("IEOnTop", 1, IEOnTop, false),
      Int("P3DX", 1, P3DX, 0),
      Int("P3DY", 1, P3DY, 0),
      Dbl("P3Gamma", 1, P3Gamma, 1.0, 0.01, 100.0),
      Str("Recent1", 1, Recent1, ""),
      Str("Recent2", 1, Recent2, ""),
      Str("Recent3", 1, Recent3, ""),
      Str("Recent4", 1, Recent4, ""),
      Int("clMapBack", 0, clMapBack, 0x000000),
      Int("clMapGeo", 0, clMapGeo, 0xFFFFFF),
      Int("clMapGeoBack", 0, clMapGeoBack, 0x7F7F7F),
      Int("clMapSel", 0, clMapSel, 0x0000FF),
      Int("clGrid", 0, clGrid, 0xFF00FF),
      Int("clVertex", 0, clVertex, 0xFF0000),
      Int("clMapSelBack", 0, clMapSelBack, 0x00007F),
      Int("clThing", 0, clThing, 0x00FF00),
      Int("clFrame", 0, clFrame, 0x007F00),
      Int("clLight", 0, clLight, 0x00FFFF),
      Int("clMsel", 0, clMsel, 0xFFFF00),
      Int("clMselBack", 0, clMselBack, 0x7F7F00),
      Int("clSelMsel", 0, clSelMsel, 0x007FFF),
      Int("clSelMselBack", 0, clSelMselBack, 0x003F7F),
      Int("clGridX", 0, clGridX, 0x00FFFF),
      Int("clGridY", 0, clGridY, 0xFF0000),
      Bool("P3DVisLayers", 0, P3DVisLayers, false),
      Bool("P3DThings", 0, P3DThings, false),
      Int("P3DAPI", 0, P3DAPI, 0),
      Int("WFAPI", 0, WFAPI, 0),
      Bool("WFDBUF", 0, WFDBUF, true),
      Int("MapRot", 0, MapRot, 0),
      Dbl("DefTxStep", 1, DefTxStep, 0.5, kStepMin, kStepMax),
      Dbl("DefTXRotStep", 1, DefTXRotStep, 1.0, kStepMin, kStepMax),
      Dbl("DefTXScaleStep", 1, DefTXScaleStep, 2.0, kStepMin, kStepMax),
      Dbl("DefPerpStep", 1, DefPerpStep, 0.02, kStepMin, kStepMax),
      Dbl("DefP3DStep", 1, DefP3DStep, 0.1, kStepMin, kStepMax),
      Int("DefThingView", 1, DefThingView, 1, 0, 2),
      Int("DefMselMode", 1, DefMselMode, 0, 0, 2),
      Dbl("DefGridStep", 1, DefGridStep, 0.2, kStepMin, kStepMax),
      Dbl("DefGridLine", 1, DefGridLine, 1.0, kStepMin, kStepMax),
      Dbl("DefGridDot", 1, DefGridDot, 0.2, kStepMin, kStepMax),
      Dbl("DefGridSize", 1, DefGridSize, 10.0, kStepMin, kStepMax),
      Dbl("GridMoveStep", 1, GridMoveStep, 0.001, kStepMin, kStepMax),
      Str("DefShape", 1, DefShape, "Cube"),
      Int("SaveInterval", 0, SaveInterval, 0),
      Bool("AutoSave", 0, AutoSave, false),
      Bool("NewOnFloor", 0, NewOnFloor, false),
      Bool("UndoEnabled", 0, UndoEnabled, true),
      Bool("MoveFrames", 0, MoveFrames, true),
      Bool("GOBSmart", 0, GOBSmart, false),
      Str("Launcher", 0, Launcher, kDefaultLauncher),
  };
}

// Gives every stored setting its default at program start, before any start-up code runs.
struct TDefaultsAtStart {
  TDefaultsAtStart() { ResetSettings(); }
};

// This only warns: LoadRow leaves the variable as it was, which is its default because
// LoadRegSettings reset every row first.
void OutOfRange(const TSettingRow& row, const std::string& value) {
  PanMessage(mkWarning, "The setting " + std::string(row.Name) + " holds " + value +
                            ", outside its range; its default is used");
}

void LoadRow(const TSettingsStore& store, const TSettingRow& row) {
  switch (row.Type) {
  case TSettingType::Integer: {
    int32_t v = 0;
    if (!store.ReadInteger(row.Name, v)) break;
    if (v < row.Min || v > row.Max)
      OutOfRange(row, std::to_string(v));
    else
      *static_cast<int32_t*>(row.Var) = v;
    break;
  }
  case TSettingType::Boolean:
    store.ReadBool(row.Name, *static_cast<bool*>(row.Var));
    break;
  case TSettingType::Double: {
    double v = 0.0;
    if (!store.ReadDouble(row.Name, v)) break;
    // isfinite is tested first because NaN fails every comparison and would otherwise get past the
    // range test.
    if (!std::isfinite(v) || v < row.Min || v > row.Max)
      OutOfRange(row, FloatToStr6(v));
    else
      *static_cast<double*>(row.Var) = v;
    break;
  }
  case TSettingType::String: {
    auto& var = *static_cast<std::string*>(row.Var);
    // In a file that lacks the key, a String setting ends up empty rather than at its default;
    // LoadRegSettings afterwards restores D3DDevice and Launcher, but CDDir, MOTSCDDir and
    // DefShape stay empty.
    if (!store.Find(row.Name))
      var.clear();
    else
      store.ReadString(row.Name, var);
    break;
  }
  }
}

// Writes the variable's current value as it stands; ranges are checked only on loading.
void SaveRow(TSettingsStore& store, const TSettingRow& row) {
  switch (row.Type) {
  case TSettingType::Integer:
    store.WriteInteger(row.Name, *static_cast<const int32_t*>(row.Var));
    break;
  case TSettingType::Boolean:
    store.WriteBool(row.Name, *static_cast<const bool*>(row.Var));
    break;
  case TSettingType::Double:
    store.WriteDouble(row.Name, *static_cast<const double*>(row.Var));
    break;
  case TSettingType::String:
    store.WriteString(row.Name, *static_cast<const std::string*>(row.Var));
    break;
  }
}

// Adds a '/' unless the text already ends in one, so "/home/u" becomes "/home/u/" and an empty
// text becomes "/".
std::string WithSlash(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

} // namespace

// HOME when it is set and not empty, else the home folder the password database gives for the real
// user id, else ".".
std::string HomeDir() {
  if (const char* h = std::getenv("HOME"); h && *h) return h;
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return ".";
}

// Built once on the first call; its rows point at the globals above, so the table stays valid for
// the whole run.
const std::vector<TSettingRow>& SettingsTable() {
  static const std::vector<TSettingRow> table = BuildTable();
  return table;
}

// Besides the table's rows, this also restores FirstRun, SaveOnExit and the working steps, none of
// which the file stores.
void ResetSettings() {
  for (const TSettingRow& row : SettingsTable()) {
    switch (row.Type) {
    case TSettingType::Integer:
      *static_cast<int32_t*>(row.Var) = row.DefInt;
      break;
    case TSettingType::Boolean:
      *static_cast<bool*>(row.Var) = row.DefInt != 0;
      break;
    case TSettingType::Double:
      *static_cast<double*>(row.Var) = row.DefDouble;
      break;
    case TSettingType::String:
      *static_cast<std::string*>(row.Var) = row.DefString;
      break;
    }
  }
  FirstRun = false;
  SaveOnExit = true;
  TxStep = 0.5;
  TXRotStep = 1.0;
  TXScaleStep = 2.0;
  PerpStep = 0.02;
  P3DStep = 0.1;
  GridSize = 10.0;
}

// Defined after the globals, so they are constructed when it runs.
static TDefaultsAtStart defaultsAtStart;

// With MOX_CONFIG_DIR=/tmp/cfg the path is /tmp/cfg/Mox.conf; with both variables unset and
// HOME=/home/u it is /home/u/.config/Tarnwell/Mox.conf. A variable set to an empty value counts as
// unset.
std::string SettingsFilePath() {
  if (const char* d = std::getenv("MOX_CONFIG_DIR"); d && *d) return WithSlash(d) + "Mox.conf";
  std::string base;
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x)
    base = x;
  else
    base = WithSlash(HomeDir()) + ".config";
  return WithSlash(base) + "Tarnwell/Mox.conf";
}

void LoadRegSettings() {
  LoadRegSettings(SettingsFilePath());
}

void LoadRegSettings(const std::string& path) {
  // Every setting starts from its default, so that one the file does not hold (all of them on the
  // first run) never keeps the zero of an unset variable.
  ResetSettings();
  TSettingsStore store;
  // Missing means a first run and the defaults stay; Unreadable warns and keeps the defaults;
  // Damaged warns and then still loads every row the store can read.
  const TStoreLoad r = store.Load(path);
  if (r == TStoreLoad::Missing) {
    FirstRun = true;
    return;
  }
  if (r == TStoreLoad::Unreadable) {
    const std::string msg =
        "The settings could not be read (" + store.Problem() + "); the defaults are used.";
    std::fprintf(stderr, "Mox: %s\n", msg.c_str());
    PanMessage(mkWarning, msg);
    return;
  }
  if (r == TStoreLoad::Damaged) {
    const std::string msg = "The settings file is damaged (" + store.Problem() +
                            "); the settings it could not read keep their defaults, and the lines "
                            "it could not read stay in the file as they are.";
    std::fprintf(stderr, "Mox: %s\n", msg.c_str());
    PanMessage(mkWarning, msg);
  }
  for (const TSettingRow& row : SettingsTable())
    LoadRow(store, row);
  // An empty device name, whether stored that way or cleared because the key is missing, falls
  // back to the default.
  if (D3DDevice.empty()) D3DDevice = kDefaultD3DDevice;
  // An empty launcher is a choice (start the game itself); only a missing one takes the default.
  if (!store.Find("Launcher")) Launcher = kDefaultLauncher;
}

void SaveRegSettings(int group) {
  SaveRegSettings(group, SettingsFilePath());
}

void SaveRegSettings(int group, const std::string& path) {
  TSettingsStore store;
  // The other group's values (and any value of another program version) are kept; a file that
  // exists but cannot be read is not overwritten.
  if (store.Load(path) == TStoreLoad::Unreadable)
    throw EInOutError("The settings could not be saved: " + store.Problem());
  for (const TSettingRow& row : SettingsTable())
    if (row.Group == group) SaveRow(store, row);
  // Any exception from Save passes to the caller; SaveSettingsAtExit catches it and reports it.
  store.Save(path);
}

// Writes only the sgWindowState group; a failure is reported on stderr and in a message box
// instead of being raised, so the program can still end.
void SaveSettingsAtExit() {
  if (!SaveOnExit) return;
  std::string text;
  try {
    SaveRegSettings(sgWindowState);
    return;
  } catch (const std::exception& e) {
    // A reason that says so already is not said twice.
    constexpr std::string_view kSaid = "The settings could not be saved: ";
    std::string_view what = e.what();
    // For example, "The settings could not be saved: disk full" becomes "The settings were not
    // saved: disk full".
    if (what.starts_with(kSaid)) what.remove_prefix(kSaid.size());
    text = "The settings were not saved: " + std::string(what);
  } catch (...) {
    text = "The settings were not saved";
  }
  // The user is told, not only whoever reads the error stream: the window placements, the recent
  // files and the editing defaults of this run are lost.
  std::fprintf(stderr, "Mox: %s\n", text.c_str());
  MsgBox(text, "Error", MB_OK | MB_ICONERROR);
}

// The name is matched without regard to case and the first matching row wins; an unknown name
// gives int32_t 0, which a caller cannot tell from an Integer setting that holds 0.
TSettingValue GetSettingValue(std::string_view name) {
  for (const TSettingRow& row : SettingsTable()) {
    if (!SameText(row.Name, name)) continue;
    switch (row.Type) {
    case TSettingType::Integer:
      return *static_cast<const int32_t*>(row.Var);
    case TSettingType::Boolean:
      return *static_cast<const bool*>(row.Var);
    case TSettingType::Double:
      return *static_cast<const double*>(row.Var);
    case TSettingType::String:
      return *static_cast<const std::string*>(row.Var);
    }
  }
  return int32_t{0};
}

void InitProgramGlobals() {
  std::string exe(4096, '\0');
  // readlink writes no terminating NUL and returns the byte count, hence the resize to n;
  // "/usr/bin/mox" gives BaseDir "/usr/bin/", and a failure gives "./".
  const ssize_t n = ::readlink("/proc/self/exe", exe.data(), exe.size() - 1);
  if (n > 0) {
    exe.resize(static_cast<std::size_t>(n));
    const auto slash = exe.rfind('/');
    BaseDir = slash == std::string::npos ? "./" : exe.substr(0, slash + 1);
  } else {
    BaseDir = "./";
  }
  // The C library then formats and parses numbers with '.' as the decimal point, whatever the
  // user's locale.
  std::setlocale(LC_NUMERIC, "C");
}

namespace {

// The level that the innermost live TLevelPPUScope put in place, or null when no scope is live.
const TJKLevel* g_ppuLevel = nullptr;

} // namespace

// The scoped level comes first, then the open Level, and 320.0 when there is neither.
double GetLevelPPU() {
  if (g_ppuLevel) return g_ppuLevel->PPU;
  return Level ? Level->PPU : 320.0;
}

// Keeps the level it replaced, so nested scopes restore correctly as long as they end in the
// reverse order of their starts.
TLevelPPUScope::TLevelPPUScope(const TJKLevel& level) : previous_(g_ppuLevel) {
  g_ppuLevel = &level;
}

TLevelPPUScope::~TLevelPPUScope() {
  g_ppuLevel = previous_;
}

} // namespace mox
