// The main window's Undo command.

#include "editor/main/MoxMain.h"
#include "editor/undo/Undo.h"

namespace mox {

void TMoxMain::miUndoClick() {
  ApplyUndo();
  PurgeMultiselection();
  MarkItemEditorDirty();
}

} // namespace mox
