#pragma once
// A validated single-line input: wraps an edit or a combo box and keeps its text valid while
// the user types, putting the last valid text back when a keystroke makes it invalid (an
// integer, a float or free text). The control is reached through ITextControl; the Qt
// adapters are CreateForEdit and CreateForComboBox (ValInputControls.h).
//
// How a dialog uses it:
//   std::unique_ptr<TValInput> angle = CreateForEdit(*EBAngle);      // a member of the dialog
//   angle->SetAsFloat(0);                                             // shows "0", floats only
//   ...
//   const double a = angle->AsFloat();                                // what the user typed

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace mox {

// A control with one line of text.
class ITextControl {
public:
  virtual ~ITextControl() = default;
  virtual std::string GetText() const = 0;
  // Writes the text without reporting a change.
  virtual void SetText(const std::string& text) = 0;
  // Installs what runs on every change of the text (none: nothing runs).
  virtual void Hook(std::function<void()> onChange) = 0;
};

// Whether the text is an integer while being typed: its first blank-separated word through
// StrToIntLax ("12 px" and "-" are, "1x" is not).
bool IsIntText(const std::string& text);
// Whether the whole text is a float through StrToDoubleLax ("3.", "-", "." and "" are).
bool IsFloatText(const std::string& text);
// The text of a decimal field with each comma taken as the decimal point, as a keyboard or a
// habit of a decimal-comma locale types it ("1,5" gives "1.5"). The files and the readers keep
// '.'.
std::string CommaAsPoint(std::string text);

class TValInput {
public:
  // Takes the control's current text as the valid one and hooks its change event.
  explicit TValInput(std::unique_ptr<ITextControl> control);
  ~TValInput();
  TValInput(const TValInput&) = delete;
  TValInput& operator=(const TValInput&) = delete;

  // Shows the value and keeps the text an integer (a float) from now on. A float input takes a
  // typed comma as its decimal point (CommaAsPoint), whatever validator it gets later.
  void SetAsInt(int32_t n);
  void SetAsFloat(double x);
  // Shows the text; every text is kept from now on.
  void SetAsString(const std::string& text);

  // The control's current text.
  std::string GetS() const;
  // The first word of the text as an integer, 0 when it is none.
  int32_t AsInt() const;
  // The whole text as a float, 0.0 when it is none.
  double AsFloat() const;

  // The control's change event: a valid text becomes s, an invalid one is replaced by s; in a
  // float input a comma becomes the point first, in the control too.
  void ChangeHandler();

  std::string s;                                     // the last valid text
  std::function<bool(const std::string&)> validator; // none: free text

private:
  void Show(const std::string& text);

  std::unique_ptr<ITextControl> control_;
  bool decimal_ = false; // a float input
};

} // namespace mox
