#pragma once
// The item editor's window as its logic (TItemEdit) reaches it: the caption, the summary line,
// the button row, the "Used in Cogs" list, showing the window, and the colour dialog and the
// clipboard that its rows and buttons use. The Qt window implements it; tests use a fake.

#include <string>
#include <vector>

namespace mox {

// The buttons below the grid.
struct TItemEditButtons {
  bool Add = false;     // "&Add Value"
  bool Remove = false;  // "&Remove Value"
  bool AsFrame = false; // "&Copy as Frame"
  bool Paste = false;   // "&Paste"
  bool Any() const { return Add || Remove || AsFrame || Paste; }
};

class IItemEditView {
public:
  virtual ~IItemEditView() = default;
  virtual void SetCaption(const std::string& caption) = 0;
  // The summary line above the grid.
  virtual void SetSummary(const std::string& text) = 0;
  // The button panel shows the buttons given; none given hides it.
  virtual void ShowButtons(const TItemEditButtons& buttons) = 0;
  // The "Used in Cogs" list: its lines anew.
  virtual void SetCogRefs(const std::vector<std::string>& lines) = 0;
  virtual bool IsShown() const = 0;
  // Shows a hidden window; the window that was active keeps the keyboard.
  virtual void ShowForm() = 0;
  virtual void HideForm() = 0;
  // One of the editor's own modal dialogs opens and closes: the window that was active before
  // it is active again afterwards.
  virtual void BeginDialog() = 0;
  virtual void EndDialog() = 0;
  // The colour dialog preset to red, green and blue (0 to 255 each); false when cancelled,
  // else the chosen colour.
  virtual bool PickColor(int& r, int& g, int& b) = 0;
  // The platform's modal input box over the window; false when cancelled. value holds the
  // preset and receives the text; fault receives why the typed text is not the text value holds
  // (a character outside Latin-1, which the level's text cannot hold), empty when it is.
  virtual bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value,
                          std::string& fault) = 0;
  // The clipboard's text (empty when it holds none), and putting text on it.
  virtual std::string ClipboardText() const = 0;
  virtual void SetClipboardText(const std::string& text) = 0;
};

} // namespace mox
