// The main window's Undo command.

#include "editor/MoxMain.h"
#include "editor/Undo.h"

namespace mox {

void TMoxMain::miUndoClick() {
  ApplyUndo();
  PurgeMultiselection();
  MarkItemEditorDirty();
}

} // namespace mox
