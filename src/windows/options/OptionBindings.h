#pragma once
// The bindings of the Options dialog: each bound control is tied to one setting variable by a
// small record (control kind, variable type, variable, range, changed flag). Loading copies the
// variables into the controls; storing copies the controls back and notes which variables
// changed. The controls are reached through IOptControl, so the rules run without widgets.

#include "level/resources/Settings.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace mox {

// The kind of a bound control, numbered as the dialog's control classes are.
enum class TCtrlKind : uint8_t {
  DirectoryList = 1,
  DriveCombo = 2,
  RadioGroup = 4,
  ListBox = 5,
  CheckBox = 6,
  NumberInput = 8,
  ColorEntry = 9,
  EditBox = 10,
};

// The type of a bound variable.
enum class TVarType : uint8_t { Integer = 0, String = 1, Boolean = 2, Double = 3 };

// A control as the bindings reach it; each kind uses its own pair of members.
class IOptControl {
public:
  virtual ~IOptControl() = default;
  // Radio group and list box: the selected item, -1 for none (an index past the items selects
  // none).
  virtual int ItemIndex() const { return -1; }
  virtual void SetItemIndex(int /*index*/) {}
  // List box: the items' texts.
  virtual std::vector<std::string> Items() const { return {}; }
  // Edit box, directory list and drive combo: the text.
  virtual std::string Text() const { return {}; }
  virtual void SetText(const std::string& /*text*/) {}
  // Check box.
  virtual bool Checked() const { return false; }
  virtual void SetChecked(bool /*checked*/) {}
  // Number input.
  virtual double Value() const { return 0.0; }
  virtual void SetValue(double /*value*/) {}
  // Colour entry: the working colour, 0x00BBGGRR.
  virtual int32_t Color() const { return 0; }
  virtual void SetColor(int32_t /*color*/) {}
};

// A colour entry: one row of the colour list, holding the working colour between openings.
class TOptColor : public IOptControl {
public:
  int32_t Color() const override { return color_; }
  void SetColor(int32_t color) override { color_ = color; }

private:
  int32_t color_ = 0;
};

// One binding of the dialog's table.
struct TOptionBinding {
  const char* Control; // the bound control's name in the form
  TCtrlKind Kind;
  TVarType Type;
  void* Var;           // an int32_t, std::string, bool or double by Type
  const char* Setting; // the setting's value name (the program global's name when not stored)
  // A number outside [Min, Max] in the control is not taken: the variable keeps its value.
  double Min = -1e300;
  double Max = 1e300;
  const char* Caption = ""; // the row's caption, for colour entries
};

// The bindings of the Options dialog, page by page in the order of its controls; the colour
// entries in the order of their rows.
const std::vector<TOptionBinding>& OptionBindingTable();

// A binding with its control and the changed flag of the last store.
struct TCtrlData {
  TOptionBinding Binding;
  IOptControl* Control = nullptr; // referred to; a colour entry's is its own Color
  std::unique_ptr<TOptColor> Color;
  bool Changed = false;

  // The variable's value and its default (the settings table's, false for a program global).
  TSettingValue Get() const;
  TSettingValue Default() const;
};

// The CD data folder of a CD setting, as the options are applied: for a drive ("E", "E:" or
// "E:\JK\") its letter + ":\GAMEDATA\", "D:\GAMEDATA\" when empty; for a folder (where the CD is
// mounted) that folder's "GAMEDATA/", kept when the folder already is one.
std::string CDDataFolder(const std::string& cd);
// What the CD control shows of a CD setting: the drive letter, or the folder the CD is mounted at
// (the setting without its "GAMEDATA" folder).
std::string CDControlText(const std::string& cd);

class TOptionBindings {
public:
  // Binds every row of the table; controlOf gives the control of a name (none: the binding is
  // skipped). Colour entries get their own TOptColor.
  template <class F> void Bind(F controlOf) {
    for (const TOptionBinding& b : OptionBindingTable())
      Add(b, b.Kind == TCtrlKind::ColorEntry ? nullptr : controlOf(b.Control));
  }
  // Adds one binding; a colour entry's control is made here and control is ignored.
  void Add(const TOptionBinding& binding, IOptControl* control);

  // Every changed flag cleared, every control set from its variable.
  void Load();
  // Every control copied back into its variable, setting the changed flag when the value
  // differs (never for colours). A value the control holds outside the binding's range, an
  // edit box text that is not an integer, a list box or radio group without a selection keep
  // the variable as it is.
  void Store();

  // The changed flag of the binding of that variable after the last store; false when none.
  bool IsChanged(const void* var) const;

  const std::vector<TCtrlData>& Bindings() const { return list_; }
  // The binding of a control name, or none.
  const TCtrlData* Find(const std::string& control) const;
  // The colour entries in the order of their rows.
  std::vector<TOptColor*> Colors() const;

private:
  static void LoadOne(const TCtrlData& d);
  static void StoreOne(TCtrlData& d);

  std::vector<TCtrlData> list_;
};

} // namespace mox
