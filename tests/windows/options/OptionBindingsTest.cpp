// The Options dialog's bindings without widgets: every binding of the table reads its setting
// into a control and stores it back (its default, a changed value, a value outside its range),
// the changed flags, the CD folder rule and the edit box text that is no integer.

#include "windows/options/OptionBindings.h"

#include "../../LevelGlobals.h"
#include "level/base/StringList.h"
#include "level/resources/Settings.h"
#include "preview/core/SceneRules.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <variant>

namespace mox {
namespace {

// A control of any kind that keeps what it is given.
class TFakeControl : public IOptControl {
public:
  int count = 0; // items of a radio group
  std::vector<std::string> items;
  int index = -1;
  std::string text;
  bool checked = false;
  double value = 0.0;
  int32_t color = 0;

  int ItemIndex() const override { return index; }
  void SetItemIndex(int i) override {
    const int n = items.empty() ? count : static_cast<int>(items.size());
    index = i >= 0 && i < n ? i : -1;
  }
  std::vector<std::string> Items() const override { return items; }
  std::string Text() const override { return text; }
  void SetText(const std::string& t) override { text = t; }
  bool Checked() const override { return checked; }
  void SetChecked(bool c) override { checked = c; }
  double Value() const override { return value; }
  void SetValue(double v) override { value = v; }
};

class OptionBindingsTest : public ::testing::Test {
protected:
  void SetUp() override {
    test::ResetLevelGlobals();
    FullyLit = false;
    for (const TOptionBinding& b : OptionBindingTable()) {
      TFakeControl& c = controls[b.Control];
      if (b.Kind == TCtrlKind::RadioGroup) c.count = static_cast<int>(b.Max) + 1;
      if (b.Kind == TCtrlKind::ListBox) c.items = {"RGB Emulation", "Ramp Emulation"};
    }
    bindings.Bind([this](const char* name) -> IOptControl* { return &controls[name]; });
  }
  void TearDown() override {
    FullyLit = false;
    test::ReleaseLevelGlobals();
  }
  // The control of a binding (a colour entry's own).
  IOptControl& Control(const TCtrlData& d) { return *d.Control; }
  TFakeControl& Fake(const TCtrlData& d) { return controls[d.Binding.Control]; }

  std::map<std::string, TFakeControl> controls;
  TOptionBindings bindings;
};

// A value of the binding's kind that differs from its default and lies in its range, put into
// the control; the value the variable takes from it.
TSettingValue ChangeControl(const TCtrlData& d, TFakeControl& fake, IOptControl& control) {
  const TSettingValue def = d.Default();
  switch (d.Binding.Kind) {
  case TCtrlKind::RadioGroup: {
    const int32_t v = std::get<int32_t>(def) == 0 ? static_cast<int32_t>(d.Binding.Max) : 0;
    fake.SetItemIndex(v);
    return v;
  }
  case TCtrlKind::ListBox:
    fake.SetItemIndex(1);
    return std::string("Ramp Emulation");
  case TCtrlKind::CheckBox:
    fake.checked = !std::get<bool>(def);
    return fake.checked;
  case TCtrlKind::NumberInput:
    fake.value = 2.5;
    return 2.5;
  case TCtrlKind::ColorEntry:
    control.SetColor(0x123456);
    return int32_t{0x123456};
  case TCtrlKind::EditBox:
    if (d.Binding.Type == TVarType::String) {
      fake.text = "wine64";
      return std::string("wine64");
    }
    fake.text = "15";
    return int32_t{15};
  case TCtrlKind::DirectoryList:
    fake.text = "/games/jk/";
    return std::string("/games/jk/");
  case TCtrlKind::DriveCombo:
    fake.text = "/media/cdrom";
    return std::string("/media/cdrom");
  }
  return {};
}

TEST_F(OptionBindingsTest, EveryBindingLoadsAndStoresItsSetting) {
  ASSERT_EQ(bindings.Bindings().size(), OptionBindingTable().size());
  EXPECT_EQ(bindings.Colors().size(), 16u);
  for (const TCtrlData& d : bindings.Bindings()) {
    SCOPED_TRACE(d.Binding.Setting);
    // Its default: shown, and stored back unchanged.
    EXPECT_EQ(d.Get(), d.Default());
    bindings.Load();
    switch (d.Binding.Kind) {
    case TCtrlKind::CheckBox:
      EXPECT_EQ(Fake(d).checked, std::get<bool>(d.Default()));
      break;
    case TCtrlKind::ColorEntry:
      EXPECT_EQ(Control(d).Color(), std::get<int32_t>(d.Default()));
      break;
    case TCtrlKind::RadioGroup:
      EXPECT_EQ(Fake(d).index, std::get<int32_t>(d.Default()));
      break;
    default:
      break;
    }
    bindings.Store();
    EXPECT_EQ(d.Get(), d.Default());
    EXPECT_FALSE(d.Changed);

    // A changed value: taken and noted, except that colours never note a change.
    bindings.Load();
    const TSettingValue changed = ChangeControl(d, Fake(d), Control(d));
    bindings.Store();
    EXPECT_EQ(d.Get(), changed);
    EXPECT_EQ(d.Changed, d.Binding.Kind != TCtrlKind::ColorEntry);
    EXPECT_TRUE(bindings.IsChanged(d.Binding.Var) == d.Changed);
    ResetSettings();
    FullyLit = false;
  }
}

TEST_F(OptionBindingsTest, AValueOutsideItsRangeKeepsTheSetting) {
  struct TCase {
    const char* control;
    std::function<void(TFakeControl&, IOptControl&)> put; // what the user leaves in the control
  };
  const auto none = [](TFakeControl& f, IOptControl&) { f.index = -1; };
  const std::vector<TCase> cases = {
      {"RGWSize", none},
      {"RGAPI", none},
      {"RGWireframe", none},
      {"RGMapRot", none},
      {"LBDevices", none},
      {"EBGamma", [](TFakeControl& f, IOptControl&) { f.value = 1000.0; }},
      {"EBGamma", [](TFakeControl& f, IOptControl&) { f.value = 0.0; }},
      {"clGrid", [](TFakeControl&, IOptControl& c) { c.SetColor(0x1000000); }},
      {"clMapBack", [](TFakeControl&, IOptControl& c) { c.SetColor(-1); }},
      {"EBSaveInt", [](TFakeControl& f, IOptControl&) { f.text = "61"; }},
      {"EBSaveInt", [](TFakeControl& f, IOptControl&) { f.text = "-1"; }},
      // A text that is no integer keeps the interval.
      {"EBSaveInt", [](TFakeControl& f, IOptControl&) { f.text = "5x"; }},
      {"EBSaveInt", [](TFakeControl& f, IOptControl&) { f.text = ""; }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.control);
    const TCtrlData& d = *bindings.Find(c.control);
    bindings.Load();
    const TSettingValue before = d.Get();
    c.put(Fake(d), Control(d));
    bindings.Store();
    EXPECT_EQ(d.Get(), before);
    EXPECT_FALSE(d.Changed);
  }

  // A setting outside the range offered (the wireframe preview, an unknown device, a long
  // interval from the settings file) survives an opening that does not touch it.
  P3DAPI = 2;
  D3DDevice = "Unknown device";
  P3DWinSize = 9;
  SaveInterval = 99;
  bindings.Load();
  EXPECT_EQ(Fake(*bindings.Find("RGAPI")).index, -1);
  EXPECT_EQ(Fake(*bindings.Find("LBDevices")).index, -1);
  bindings.Store();
  EXPECT_EQ(P3DAPI, 2);
  EXPECT_EQ(D3DDevice, "Unknown device");
  EXPECT_EQ(P3DWinSize, 9);
  EXPECT_EQ(SaveInterval, 99);
  for (const TCtrlData& d : bindings.Bindings())
    EXPECT_FALSE(d.Changed) << d.Binding.Setting;
}

TEST_F(OptionBindingsTest, ADeviceNameMatchesWithoutRegardToCase) {
  D3DDevice = "ramp EMULATION";
  bindings.Load();
  EXPECT_EQ(controls["LBDevices"].index, 1);
  bindings.Store();
  EXPECT_EQ(D3DDevice, "Ramp Emulation");
}

TEST_F(OptionBindingsTest, ChangedFlagsAreThoseOfTheLastClosing) {
  bindings.Load();
  controls["RGWireframe"].index = 1;
  bindings.Store();
  EXPECT_TRUE(bindings.IsChanged(&WFAPI));
  EXPECT_FALSE(bindings.IsChanged(&WFDBUF));
  bindings.Load();
  bindings.Store();
  EXPECT_EQ(WFAPI, 1);
  EXPECT_FALSE(bindings.IsChanged(&WFAPI));
  // A variable without a binding.
  EXPECT_FALSE(bindings.IsChanged(&DefGridStep));
}

TEST_F(OptionBindingsTest, AnIntervalThatIsNoIntegerLeavesTheLaterBindingsStored) {
  SaveInterval = 5;
  bindings.Load();
  controls["EBSaveInt"].text = "ten";
  controls["CBUndo"].checked = false;
  controls["CBGobSmart"].checked = true;
  bindings.Store();
  EXPECT_EQ(SaveInterval, 5);
  EXPECT_FALSE(UndoEnabled);
  EXPECT_TRUE(GOBSmart);
}

TEST(CDFolders, TheDataFolderOfADriveOrAMountPoint) {
  const std::vector<std::pair<std::string, std::string>> folders = {
      {"E:\\JK\\", "E:\\GAMEDATA\\"},
      {"", "D:\\GAMEDATA\\"},
      {"E", "E:\\GAMEDATA\\"},
      {"e:", "e:\\GAMEDATA\\"},
      {"D:\\GAMEDATA\\", "D:\\GAMEDATA\\"},
      {"/media/cdrom", "/media/cdrom/GAMEDATA/"},
      {"/media/cdrom/", "/media/cdrom/GAMEDATA/"},
      {"/media/cdrom/gamedata/", "/media/cdrom/gamedata/"},
      {"/media/cdrom/GameData", "/media/cdrom/GameData/"},
      {"/", "/GAMEDATA/"},
  };
  for (const auto& [cd, data] : folders) {
    EXPECT_EQ(CDDataFolder(cd), data) << cd;
    // What the control shows of the setting names the same data folder again.
    EXPECT_TRUE(SameText(CDDataFolder(CDControlText(data)), data)) << cd;
  }
  EXPECT_EQ(CDControlText("E:\\GAMEDATA\\"), "E");
  EXPECT_EQ(CDControlText(""), "");
  EXPECT_EQ(CDControlText("/media/cdrom/GAMEDATA/"), "/media/cdrom");
  EXPECT_EQ(CDControlText("/GAMEDATA/"), "/");
}

} // namespace
} // namespace mox
