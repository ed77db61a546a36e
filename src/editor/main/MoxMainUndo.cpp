// The main window's Undo command.

#include "editor/main/MoxMain.h"
#include "editor/undo/Undo.h"

namespace mox {

void TMoxMain::miUndoClick() {
  // Undo may take a placed COG away or change the objects its values name.
  const bool cogs = CurUndoRec && CurUndoRec->cgchanges.Count() > 0;
  ApplyUndo();
  PurgeMultiselection();
  MarkItemEditorDirty();
  if (cogs && FileParts.RefreshCogList) FileParts.RefreshCogList();
}

} // namespace mox
