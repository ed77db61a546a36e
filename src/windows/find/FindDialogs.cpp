/*
 * Sets up the three find dialogs by adding their property rows, each bound to one condition of the
 * dialog's Info, so what is typed into a row changes that condition and stays there between runs.
 * The order of the Add calls is the order of the rows and of their tab stops. The surface dialog
 * replaces the base Search to show a wait cursor. FindNextOfMode passes the kept conditions of all
 * three dialogs on to the mode-driven Find Next.
 */
#include "windows/find/FindDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>

namespace mox {

// ---- sectors ----

TFindSectors::TFindSectors(TMoxMain& main, QWidget* parent)
    : TFindDialog(main, parent, "FindSectors", "Find Sector", "Hlp_Find_Sectors") {
  AddIntRow("Num", "Number:", Info.Num);
  AddIntRow("Surfs", "Surfaces", Info.Surfaces);
  AddFlagsRow("Flags", "Flags", Info.Flags, FlagsPick(TFlagKind::Sector));
  AddDoubleRow("ExtraLight", "Extra light:", Info.ExtraLight);
  AddTextRow("ColorMap", "ColorMap", Info.ColorMap, ResourcePick(TResKind::CMP));
  AddDoubleRow("TintR", "Tint red", Info.TintR);
  AddDoubleRow("TintG", "Tint green", Info.TintG);
  AddDoubleRow("TintB", "Tint blue", Info.TintB);
  AddTextRow("Sound", "Sound:", Info.Sound, ResourcePick(TResKind::Wav));
  AddDoubleRow("Volume", "Volume", Info.Volume);
  AddTextRow("Layer", "Layer:", Info.Layer, ResourcePick(TResKind::Layer));
  // Only the sector dialog hides the box; it is still built by the base constructor, so CBSelOnly
  // is never null here.
  CBSelOnly->hide();
}

// ---- surfaces ----

TFindSurfs::TFindSurfs(TMoxMain& main, QWidget* parent)
    : TFindDialog(main, parent, "FindSurfs", "Find Surface", "Hlp_Find_Walls") {
  AddIntRow("Num", "Number:", Info.Num);
  AddTextRow("Material", "Material:", Info.Material, ResourcePick(TResKind::MAT));
  // SurfaceMatches gives -1 to surfaces without an adjoin or whose adjoin has no sector, so "Is"
  // with -1 finds those.
  AddIntRow("AdjSC", "Adjoined sector", Info.AdjSector);
  AddIntRow("AdjSF", "Adjoined surface", Info.AdjSurface);
  AddFlagsRow("AdjFlags", "Adjoin Flags", Info.AdjoinFlags, FlagsPick(TFlagKind::Adjoin));
  AddFlagsRow("SurfFlags", "Surface Flags", Info.SurfFlags, FlagsPick(TFlagKind::Surface));
  AddFlagsRow("FaceFlags", "Face Flags", Info.FaceFlags, FlagsPick(TFlagKind::Face));
  AddIntRow("Geo", "Geo", Info.Geo, ModePick(TSurfaceMode::Geo));
  AddIntRow("Light", "Light", Info.Light, ModePick(TSurfaceMode::Light));
  AddIntRow("Tex", "Tex", Info.Tex, ModePick(TSurfaceMode::Tex));
  AddDoubleRow("ExtraLight", "Extra Light", Info.ExtraLight);
}

bool TFindSurfs::Search(TFindResult mode) {
  bool found = false;
  {
    // The wait cursor goes before a message.
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    // The destructor restores the cursor when the inner block ends, also when ApplyFind leaves it
    // by an exception.
    struct TRestore {
      ~TRestore() { QApplication::restoreOverrideCursor(); }
    } restore;
    found = ApplyFind(main_, Info, mode);
  }
  // The block has closed, so the cursor is back before NoHits runs, and NoHits runs only when
  // nothing matched.
  return found || NoHits();
}

// ---- things ----

TFindThings::TFindThings(TMoxMain& main, QWidget* parent)
    : TFindDialog(main, parent, "FindThings", "Find Thing", "Hlp_Find_Objects") {
  AddIntRow("Num", "Number:", Info.Num);
  AddTextRow("Name", "Name:", Info.Name, ResourcePick(TResKind::Thing));
  AddIntRow("Sector", "Sector:", Info.Sector);
  AddDoubleRow("X", "X", Info.X);
  AddDoubleRow("Y", "Y", Info.Y);
  AddDoubleRow("Z", "Z", Info.Z);
  AddDoubleRow("PCH", "PCH", Info.PCH);
  AddDoubleRow("YAW", "YAW", Info.YAW);
  AddDoubleRow("ROL", "ROL", Info.ROL);
  AddTextRow("Layer", "Layer:", Info.Layer, ResourcePick(TResKind::Layer));
}

bool FindNextOfMode(TMoxMain& main, TFindSectors& sectors, TFindSurfs& surfaces,
                    TFindThings& things) {
  return RunFindNextOfMode(main, sectors.Info, surfaces.Info, things.Info);
}

} // namespace mox
