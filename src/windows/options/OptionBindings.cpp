/*
 * Binds the Options dialog's controls to the program's setting globals. OptionBindingTable builds,
 * once, a table of control names, control kinds, variable types, pointers to the globals, setting
 * names and ranges. TOptionBindings pairs table entries with IOptControl objects through Add. Load
 * copies the globals into the controls, Store copies them back with range checks and notes which
 * bindings changed. TCtrlData gives a binding's current value and finds its default in the
 * settings table by variable address. CDDataFolder and CDControlText translate between a CD
 * setting and the drive combo's text.
 */
#include "windows/options/OptionBindings.h"

#include "level/base/StringList.h"
#include "level/base/TextUtils.h"
#include "preview/core/SceneRules.h"

#include <cctype>
#include <cmath>

namespace mox {

namespace {

using K = TCtrlKind;
using T = TVarType;

// The top of the range a color entry may store.
constexpr double kColorMax = 0xFFFFFF;

TOptionBinding Color(const char* setting, int32_t& var, const char* caption) {
  return {setting, K::ColorEntry, T::Integer, &var, setting, 0, kColorMax, caption};
}
TOptionBinding Check(const char* control, bool& var, const char* setting) {
  return {control, K::CheckBox, T::Boolean, &var, setting};
}
TOptionBinding Radio(const char* control, int32_t& var, const char* setting, int items) {
  // Example: 6 items give the range 0 to 5.
  return {control, K::RadioGroup, T::Integer, &var, setting, 0, static_cast<double>(items - 1)};
}

// A number input with the range the settings table gives its setting.
TOptionBinding Number(const char* control, double& var, const char* setting) {
  TOptionBinding b{control, K::NumberInput, T::Double, &var, setting};
  // The loop does not stop at a match, so the last matching row sets the range.
  for (const TSettingRow& row : SettingsTable())
    if (row.Var == &var) {
      b.Min = row.Min;
      b.Max = row.Max;
    }
  return b;
}

// Each entry's type must match its variable's type, since Var casts the pointer by that type
// alone.
std::vector<TOptionBinding> BuildTable() {
  return {
      // "Jedi Knight"
      {"DirList", K::DirectoryList, T::String, &JKDir, "JKDir"},
      {"CBCD", K::DriveCombo, T::String, &CDDir, "CDDir"},
      {"Motsdirs", K::DirectoryList, T::String, &MOTSDir, "MOTSDir"},
      {"CBMOTSCD", K::DriveCombo, T::String, &MOTSCDDir, "MOTSCDDir"},
      {"EBLauncher", K::EditBox, T::String, &Launcher, "Launcher"},
      // "3D Preview"
      {"LBDevices", K::ListBox, T::String, &D3DDevice, "D3DDevice"},
      Radio("RGWSize", P3DWinSize, "P3DWinSize", 6),
      Check("CBP3DOnTop", P3DOnTop, "P3DOnTop"),
      Check("CBFullLight", FullyLit, "FullyLit"),
      Number("EBGamma", P3Gamma, "P3Gamma"),
      Check("CB3DLayers", P3DVisLayers, "P3DVisLayers"),
      Check("CBShowThings", P3DThings, "P3DThings"),
      Check("CBColored", P3DColored, "P3DColored"),
      Radio("RGAPI", P3DAPI, "P3DAPI", 2),
      // "Environment"
      Color("clMapBack", clMapBack, "Map background"),
      Color("clMapGeo", clMapGeo, "Geometry"),
      Color("clMapGeoBack", clMapGeoBack, "Geometry - backside"),
      Color("clMapSel", clMapSel, "Map selection"),
      Color("clMapSelBack", clMapSelBack, "Map selection - backside"),
      Color("clGrid", clGrid, "Grid"),
      Color("clVertex", clVertex, "Vertices"),
      Color("clThing", clThing, "Things"),
      Color("clFrame", clFrame, "Frames"),
      Color("clLight", clLight, "Lights"),
      Color("clMsel", clMsel, "Multiselection"),
      Color("clMselBack", clMselBack, "Multiselection - backside"),
      Color("clSelMsel", clSelMsel, "Multi&Selected"),
      Color("clSelMselBack", clSelMselBack, "Multi&Selected - backside"),
      Color("clGridX", clGridX, "Grid X"),
      Color("clGridY", clGridY, "Grid Y"),
      Radio("RGWireframe", WFAPI, "WFAPI", 2),
      Radio("RGMapRot", MapRot, "MapRot", 2),
      Check("CBDbuf", WFDBUF, "WFDBUF"),
      Check("CBAutoSave", AutoSave, "AutoSave"),
      {"EBSaveInt", K::EditBox, T::Integer, &SaveInterval, "SaveInterval", 0, 60},
      Check("CBUndo", UndoEnabled, "UndoEnabled"),
      // "Misc. Options"
      Check("CBThingsOnFloor", NewOnFloor, "NewOnFloor"),
      Check("CBMoveFrames", MoveFrames, "MoveFrames"),
      Check("CBGobSmart", GOBSmart, "GOBSmart"),
  };
}

bool InRange(const TOptionBinding& b, double v) {
  // NaN and infinities fail the range check.
  return std::isfinite(v) && v >= b.Min && v <= b.Max;
}

// A drive setting: a letter alone or a letter and ':' at the start.
bool IsDrive(const std::string& cd) {
  // Example: "E", "e:" and "E:\x" count as drives; "EF" and "/mnt" do not.
  return !cd.empty() && std::isalpha(static_cast<unsigned char>(cd[0])) &&
         (cd.size() == 1 || cd[1] == ':');
}

bool IsSep(char c) {
  return c == '/' || c == '\\';
}

// The folder without its trailing separators ("/" stays).
std::string TrimSeparators(std::string s) {
  // Example: "/mnt/cd//" gives "/mnt/cd".
  while (s.size() > 1 && IsSep(s.back()))
    s.pop_back();
  return s;
}

// The last component of a folder without trailing separators.
std::string LastComponent(const std::string& dir) {
  size_t i = dir.size();
  // Example: "/mnt/cd" gives "cd"; a name with no separator comes back whole.
  while (i > 0 && !IsSep(dir[i - 1]))
    --i;
  return dir.substr(i);
}

template <class V> V& Var(const TOptionBinding& b) {
  return *static_cast<V*>(b.Var);
}

// Stores v into the variable when it differs, noting the change.
template <class V> void Take(TCtrlData& d, const V& v) {
  V& var = Var<V>(d.Binding);
  // An equal value leaves Changed as it was.
  if (var == v) return;
  var = v;
  d.Changed = true;
}

} // namespace

const std::vector<TOptionBinding>& OptionBindingTable() {
  // Built on the first call and shared afterwards.
  static const std::vector<TOptionBinding> table = BuildTable();
  return table;
}

TSettingValue TCtrlData::Get() const {
  switch (Binding.Type) {
  case TVarType::Integer:
    return Var<int32_t>(Binding);
  case TVarType::String:
    return Var<std::string>(Binding);
  case TVarType::Boolean:
    return Var<bool>(Binding);
  case TVarType::Double:
    return Var<double>(Binding);
  }
  return int32_t{0};
}

TSettingValue TCtrlData::Default() const {
  // The first settings row with the same variable address gives the default.
  for (const TSettingRow& row : SettingsTable()) {
    if (row.Var != Binding.Var) continue;
    switch (row.Type) {
    case TSettingType::Integer:
      return row.DefInt;
    case TSettingType::Boolean:
      return row.DefInt != 0;
    case TSettingType::String:
      return std::string(row.DefString);
    case TSettingType::Double:
      return row.DefDouble;
    }
  }
  // The program globals that are not stored start false.
  return false;
}

std::string CDDataFolder(const std::string& cd) {
  // Examples: "" gives "D:\GAMEDATA\" and "E:\x" gives "E:\GAMEDATA\". "/mnt/cd/" gives
  // "/mnt/cd/GAMEDATA/", "/mnt/cd/gamedata" gives "/mnt/cd/gamedata/", and "/" gives "/GAMEDATA/".
  if (cd.empty()) return "D:\\GAMEDATA\\";
  if (IsDrive(cd)) return std::string(1, cd[0]) + ":\\GAMEDATA\\";
  const std::string dir = TrimSeparators(cd);
  if (SameText(LastComponent(dir), "GAMEDATA")) return dir + "/";
  return dir + (dir == "/" ? "" : "/") + "GAMEDATA/";
}

std::string CDControlText(const std::string& cd) {
  // A drive shows as its letter alone, so "E:\x" gives "E".
  if (cd.empty() || IsDrive(cd)) return cd.substr(0, cd.empty() ? 0 : 1);
  const std::string dir = TrimSeparators(cd);
  if (!SameText(LastComponent(dir), "GAMEDATA")) return dir;
  // The 8 characters of the GAMEDATA part are cut off. "/mnt/cd/GAMEDATA" gives "/mnt/cd"; a bare
  // "GAMEDATA" has nothing left and stays as it is.
  const std::string mount = TrimSeparators(dir.substr(0, dir.size() - 8));
  return mount.empty() ? dir : mount;
}

void TOptionBindings::Add(const TOptionBinding& binding, IOptControl* control) {
  TCtrlData d;
  d.Binding = binding;
  // A color entry gets its own TOptColor, owned by the binding, in place of any control passed in.
  if (binding.Kind == TCtrlKind::ColorEntry) {
    d.Color = std::make_unique<TOptColor>();
    control = d.Color.get();
  }
  // A binding without a control is dropped, so Find and IsChanged never see it.
  if (!control) return;
  d.Control = control;
  list_.push_back(std::move(d));
}

void TOptionBindings::Load() {
  for (TCtrlData& d : list_) {
    // Load starts every binding as unchanged.
    d.Changed = false;
    LoadOne(d);
  }
}

void TOptionBindings::Store() {
  for (TCtrlData& d : list_)
    StoreOne(d);
}

void TOptionBindings::LoadOne(const TCtrlData& d) {
  const TOptionBinding& b = d.Binding;
  IOptControl& c = *d.Control;
  switch (b.Kind) {
  case TCtrlKind::RadioGroup:
    c.SetItemIndex(Var<int32_t>(b));
    break;
  case TCtrlKind::ListBox: {
    // The item of the variable's text, without regard to case; none when no item has it.
    const std::vector<std::string> items = c.Items();
    int index = -1;
    for (size_t i = 0; i < items.size() && index < 0; ++i)
      if (SameText(items[i], Var<std::string>(b))) index = static_cast<int>(i);
    c.SetItemIndex(index);
    break;
  }
  case TCtrlKind::CheckBox:
    c.SetChecked(Var<bool>(b));
    break;
  case TCtrlKind::NumberInput:
    c.SetValue(Var<double>(b));
    break;
  case TCtrlKind::ColorEntry:
    c.SetColor(Var<int32_t>(b));
    break;
  case TCtrlKind::EditBox:
    c.SetText(b.Type == TVarType::Integer ? std::to_string(Var<int32_t>(b)) : Var<std::string>(b));
    break;
  case TCtrlKind::DirectoryList:
    c.SetText(Var<std::string>(b));
    break;
  case TCtrlKind::DriveCombo:
    c.SetText(CDControlText(Var<std::string>(b)));
    break;
  }
}

void TOptionBindings::StoreOne(TCtrlData& d) {
  const TOptionBinding& b = d.Binding;
  const IOptControl& c = *d.Control;
  switch (b.Kind) {
  case TCtrlKind::RadioGroup: {
    const int index = c.ItemIndex();
    // -1 means no item is chosen, and the variable is kept.
    if (index >= 0 && InRange(b, index)) Take<int32_t>(d, index);
    break;
  }
  case TCtrlKind::ListBox: {
    const int index = c.ItemIndex();
    const std::vector<std::string> items = c.Items();
    if (index >= 0 && index < static_cast<int>(items.size()))
      Take(d, items[static_cast<size_t>(index)]);
    break;
  }
  case TCtrlKind::CheckBox:
    Take(d, c.Checked());
    break;
  case TCtrlKind::NumberInput:
    if (const double v = c.Value(); InRange(b, v)) Take(d, v);
    break;
  case TCtrlKind::ColorEntry:
    // A color is written directly without setting Changed, so IsChanged reports false for colors.
    if (const int32_t v = c.Color(); InRange(b, v)) Var<int32_t>(b) = v;
    break;
  case TCtrlKind::EditBox: {
    const std::string text = c.Text();
    if (b.Type == TVarType::String) {
      Take(d, text);
      break;
    }
    // A text that is not an integer keeps the variable, and the later bindings are stored.
    int32_t v = 0;
    // Blank text is rejected before ValInt reads it.
    if (!TrimBlanks(text).empty() && ValInt(text, v) && InRange(b, v)) Take(d, v);
    break;
  }
  case TCtrlKind::DirectoryList:
    Take(d, c.Text());
    break;
  case TCtrlKind::DriveCombo: {
    // Only a drive or folder that names another CD data folder replaces the setting (folders
    // are matched on the disk without regard to case).
    const std::string text = c.Text();
    // Example: combo text "E" against a stored "E:\" gives "E:\GAMEDATA\" for both, so the stored
    // text stays.
    if (!SameText(CDDataFolder(text), CDDataFolder(Var<std::string>(b)))) Take(d, text);
    break;
  }
  }
}

bool TOptionBindings::IsChanged(const void* var) const {
  for (const TCtrlData& d : list_)
    if (d.Binding.Var == var) return d.Changed;
  return false;
}

const TCtrlData* TOptionBindings::Find(const std::string& control) const {
  // Control names are compared with case.
  for (const TCtrlData& d : list_)
    if (control == d.Binding.Control) return &d;
  return nullptr;
}

std::vector<TOptColor*> TOptionBindings::Colors() const {
  std::vector<TOptColor*> colors;
  for (const TCtrlData& d : list_)
    if (d.Color) colors.push_back(d.Color.get());
  return colors;
}

} // namespace mox
