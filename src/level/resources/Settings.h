#pragma once
// The editor's settings: plain global variables bound by a fixed table to a value name, a type
// and a save group, read once at start-up from the settings store and written back group by
// group. Also the program-wide globals that are not stored (program folder, first-run flag,
// working steps).

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace mox {

// The version text written into the files the editor makes and shown by the about box.
inline constexpr char ProgramVersion[] = "0.85 beta";

// A saved window placement (the X, Y, W and H settings of a window).
struct TFormPos {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
};

enum class TSettingType : uint8_t { Integer, Boolean, String, Double };

// Save groups: options (written when the Options dialog is confirmed and on the first run) and
// window state with editing defaults (written at exit and by the Map Settings window).
enum : int { sgOptions = 0, sgWindowState = 1 };

// One row of the settings table: the stored value's name, its type and group, the global it is
// bound to (an int32_t, bool, std::string or double by the type), that global's default, and for
// numbers the range a stored value must lie in to be taken (a double must also be finite).
struct TSettingRow {
  const char* Name;
  TSettingType Type;
  int Group;
  void* Var;
  int32_t DefInt;
  double DefDouble;
  const char* DefString;
  double Min = -1e300;
  double Max = 1e300;
};

// The 72 rows, in their order.
const std::vector<TSettingRow>& SettingsTable();

// Stored settings. Colours are 0x00BBGGRR.
extern std::string JKDir, CDDir, MOTSDir, MOTSCDDir;
extern TFormPos IEditPos; // "IEdit.X", "IEdit.Y", "IEdit.W", "IEdit.H"
extern TFormPos MWinPos;  // "MWin.X", ...
extern bool MWMaxed;
extern TFormPos TBarPos; // "TBar.X", "Tbar.Y", "Tbar.W", "Tbar.H"
extern bool TbOnTop;
extern std::string D3DDevice;
extern int32_t P3DWinSize;
extern bool P3DOnTop, P3DColored, IEOnTop;
extern int32_t P3DX, P3DY;
extern double P3Gamma;
extern std::string Recent1, Recent2, Recent3, Recent4;
extern int32_t clMapBack, clMapGeo, clMapGeoBack, clMapSel, clGrid, clVertex, clMapSelBack, clThing,
    clFrame, clLight, clMsel, clMselBack, clSelMsel, clSelMselBack, clGridX, clGridY;
extern bool P3DVisLayers, P3DThings;
extern int32_t P3DAPI, WFAPI;
extern bool WFDBUF;
extern int32_t MapRot;
extern double DefTxStep, DefTXRotStep, DefTXScaleStep, DefPerpStep, DefP3DStep;
extern int32_t DefThingView, DefMselMode;
extern double DefGridStep, DefGridLine, DefGridDot, DefGridSize, GridMoveStep;
extern std::string DefShape;
extern int32_t SaveInterval;
extern bool AutoSave, NewOnFloor, UndoEnabled, MoveFrames, GOBSmart;
// The program that starts the game (a Windows program) for the game test: "wine" by default; empty
// starts the game's executable itself. A settings file without it keeps the default.
extern std::string Launcher;

// Program globals that are not stored.
extern std::string BaseDir; // the program file's folder, with a trailing '/'
extern bool FirstRun;       // the settings file was missing at start-up
extern bool SaveOnExit;     // cleared when the first-run Options dialog is cancelled
extern double TxStep, TXRotStep, TXScaleStep, PerpStep, P3DStep; // working steps
extern double GridSize;                                          // working grid size

// The user's home folder: $HOME, else the one of the user's account entry, else ".".
std::string HomeDir();

// The settings file: $MOX_CONFIG_DIR/Mox.conf when that variable is set, else
// $XDG_CONFIG_HOME/Tarnwell/Mox.conf (~/.config when XDG_CONFIG_HOME is unset).
std::string SettingsFilePath();

// Reads every setting from the settings file (or from `path`). A missing file sets FirstRun and
// keeps every default; a value that is missing or of another kind keeps its default, except
// that a missing string becomes empty; an empty D3DDevice becomes "RGB Emulation". A number
// outside its row's range (or a double that is not finite) keeps its default with a Warning. A
// damaged file is reported (a Warning) and its unreadable entries keep their defaults.
void LoadRegSettings();
void LoadRegSettings(const std::string& path);
// Writes every setting of the group into the settings file (or `path`), keeping the others,
// through a temporary file renamed over it. Raises EInOutError when it cannot be written.
void SaveRegSettings(int group);
void SaveRegSettings(int group, const std::string& path);
// The exit routine: writes the window-state group when SaveOnExit is set; a failure is said in a
// message box (MsgBox, captioned "Error") and on standard error, and never ends the program.
void SaveSettingsAtExit();

using TSettingValue = std::variant<int32_t, std::string, bool, double>;
// The setting of that value name (compared without regard to case); an unknown name gives the
// integer 0.
TSettingValue GetSettingValue(std::string_view name);

// Sets every stored setting to its default and the program globals to their start values.
void ResetSettings();
// Start-up of the program globals: BaseDir from the program file, and the C numeric locale so
// no library conversion sees another decimal separator. The Qt program calls it after its
// application object exists, as that sets the locale from the environment.
void InitProgramGlobals();

// The texture pixels per unit of the open level, 320.0 when there is none; while a
// TLevelPPUScope lives, of its level.
double GetLevelPPU();

class TJKLevel;
// While it lives, GetLevelPPU gives the PPU of `level` as it is at each call, in place of the
// open level's: a level that an import builds apart from the open one maps its textures by its
// own PPU. Scopes nest; each gives back the one before when it ends.
class TLevelPPUScope {
public:
  explicit TLevelPPUScope(const TJKLevel& level);
  ~TLevelPPUScope();
  TLevelPPUScope(const TLevelPPUScope&) = delete;
  TLevelPPUScope& operator=(const TLevelPPUScope&) = delete;

private:
  const TJKLevel* previous_;
};

} // namespace mox
