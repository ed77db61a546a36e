#pragma once
// The platform side of the level file commands as their logic reaches it: the open and save
// dialogs, the Messages window, and the autosave timer; and the operations of other editor parts
// that the file commands call to bring the editor in step with a replaced level. Message boxes
// go through MsgBox of the message log. The Qt main window implements the view; tests use a
// recording fake.

#include "editor/main/Slots.h"

#include <string>

namespace mox {

// A save dialog's settings beyond the plain SaveDialog: the filter selected at first (from 1)
// and whether the chosen file's folder must exist.
struct TSaveDialogSpec {
  std::string Title; // empty: the platform's own title
  std::string Filter;
  std::string DefaultExt;
  int FilterIndex = 1;
  bool PathMustExist = false;
};

class IFileCommandsView {
public:
  virtual ~IFileCommandsView() = default;
  // The open dialog with a filter of "Text|*.A;*.B|Text|*.C" pairs; false when cancelled. It
  // starts in the project folder, or, when fileName holds a disk path, in that file's folder
  // with the file chosen. On success fileName holds a disk path or a container path (container
  // and inner path joined by '>').
  virtual bool OpenDialog(const std::string& filter, std::string& fileName) = 0;
  // Whether the open dialog can choose a file inside a GOB/GOO container.
  virtual bool OpensContainers() const { return false; }
  // The save dialog with its title, filter, default extension (without dot) and an overwrite
  // prompt; fileName holds the preset name and receives the chosen path. False when cancelled.
  virtual bool SaveDialog(const std::string& title, const std::string& filter,
                          const std::string& defaultExt, std::string& fileName) = 0;
  // The save dialog of the spec, with an overwrite prompt; fileName holds the preset (a bare
  // name starts in the project folder, a path in its own folder) and receives the chosen path.
  // False when cancelled. By default the plain SaveDialog.
  virtual bool SaveFileDialog(const TSaveDialogSpec& spec, std::string& fileName) {
    return SaveDialog(spec.Title, spec.Filter, spec.DefaultExt, fileName);
  }
  // The DF Import dialog, showing the user's last choice: on Proceed true, with the texture
  // choice (0 "Set to DFLT.MAT", 1 "Keep Texture names") and the scaling factor in textureMode
  // and scale. False when cancelled; a view without the dialog never proceeds.
  virtual bool DFImportOptions(int& /*textureMode*/, double& /*scale*/) { return false; }
  // Empties the Messages window.
  virtual void ClearMessages() = 0;
  // Starts (enabled) or stops the autosave timer; each tick runs TMoxMain::SaveTimerTimer.
  virtual void SetSaveTimer(bool enabled, int intervalMs) = 0;
};

// Operations of other parts (Map Settings window, layer list, Placed Cogs window) that the file
// commands call; each does nothing until it is installed, and its first call before then reports
// a Warning naming it (Slots.h).
struct TFileCommandParts : TSlotList {
  // The Map Settings window's grid boxes show the default grid settings, the grid checked.
  MOX_SLOT(ResetGridBoxes, void());
  // The layer list: the visibility line of the layers, setting it, refreshing the list (keeping
  // the visibility unless reset is true), and its reset after an import.
  MOX_SLOT(GetLayerVisibility, std::string());
  MOX_SLOT(SetLayerVisibility, void(const std::string& lvis));
  MOX_SLOT(RefreshLayers, void(bool reset));
  MOX_SLOT(ResetLayers, void());
  // The Placed Cogs window's list.
  MOX_SLOT(RefreshCogList, void());
};

} // namespace mox
