#pragma once
// The Options dialog without its widgets: the order in which an opening loads, runs, stores,
// applies and saves the options; putting the options into effect in the running editor; and the
// first run.

#include "windows/options/OptionBindings.h"

#include <functional>
#include <string>

namespace mox {

// A game folder with a trailing separator ('/' for a disk path, else '\'); empty stays empty.
std::string GameFolderWithSeparator(const std::string& dir);

class TOptionsLogic {
public:
  TOptionBindings& Bindings() { return bindings_; }
  const TOptionBindings& Bindings() const { return bindings_; }

  // One opening of the dialog: load, runModal (true when closed with OK), store whatever closed
  // it, apply (the autosave timer only when AutoSave or SaveInterval changed, so that a pending
  // autosave stays); the process's current folder is put back; only OK writes the options group
  // (a failed write is reported as an Error). True for OK.
  bool SetOptions(const std::function<bool()>& runModal);

  // Puts the options into effect: the CD settings become CD data folders, the game folders get
  // their trailing separator, the current game mode is set again (locating its folders and
  // containers) and the autosave timer follows AutoSave and SaveInterval (OnSaveTimer).
  void ApplyOptions();

  // The changed flag of that setting variable after the last closing; false without a binding.
  bool IsChanged(const void* var) const { return bindings_.IsChanged(var); }

  // At the window's creation: on the first run, firstRunDialog (true for OK), whose cancelling
  // clears SaveOnExit and gives false, the program then to end; otherwise the options applied.
  bool Start(const std::function<bool()>& firstRunDialog);

  // Starts or stops the main window's autosave timer by the settings.
  std::function<void()> OnSaveTimer;

private:
  // ApplyOptions, the autosave timer set again only when saveTimer.
  void Apply(bool saveTimer);

  TOptionBindings bindings_;
};

} // namespace mox
