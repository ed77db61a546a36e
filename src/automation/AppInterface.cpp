// The D-Bus interface "MOX.App" of the application object: its lifetime members, the editor
// commands in the order of their ids, then the Level and Templates objects. Members that open a
// dialog answer when the user closes it, so clients give such calls a long timeout.

#include "automation/BusInterface.h"
#include "automation/core/MoxApp.h"
#include "automation/core/OLELevel.h"
#include "automation/core/OLETemplates.h"
#include "platform/QtText.h"
#include "windows/pickers/Pickers.h"

#include <type_traits>
#include <variant>

namespace mox {

namespace {

using A = TMOXApp;

// Builds a method with one string argument and one string answer. The lambda captures the resource
// kind by value, so every Pick row calls the same PickResource with its own kind. For example,
// PickRow("PickCOG", TResKind::COG) passes TResKind::COG and the client's first string to
// PickResource, and returns whatever string it gives back.
TBusMember PickRow(const char* name, TResKind kind) {
  // The second and third arguments are the in and out signatures. AxesRow shows the pattern: an
  // empty in signature, and nine 'd's for the nine values it returns.
  return BusMethod<A>(name, "s", "s",
                      [kind](A& a, TBusCall& c) { c.Return(a.PickResource(kind, c.Str(0))); });
}

// Same shape as PickRow, but with an int argument and an int answer. The captured TFlagKind
// selects which flag set EditFlags edits, and the client's int from argument 0 is passed along
// with it.
TBusMember FlagRow(const char* name, TFlagKind kind) {
  return BusMethod<A>(name, "i", "i",
                      [kind](A& a, TBusCall& c) { c.Return(a.EditFlags(kind, c.Int(0))); });
}

// Same shape as FlagRow, with a captured TSurfaceMode handed to PickMode together with the
// client's int.
TBusMember ModeRow(const char* name, TSurfaceMode kind) {
  return BusMethod<A>(name, "i", "i",
                      [kind](A& a, TBusCall& c) { c.Return(a.PickMode(kind, c.Int(0))); });
}

// A method answering the three parts of an axis set, x, y, z each.
template <class G> TBusMember AxesRow(const char* name, G get) {
  // Takes no argument and answers nine doubles. The getter is a pointer to a member of A, called
  // on the application object for each call.
  return BusMethod<A>(name, "", "ddddddddd", [get](A& a, TBusCall& c) {
    // The getter fills these three vectors through out-parameters, so they only need to exist
    // before the call, not to hold any starting value.
    TVector v1, v2, v3;
    (a.*get)(v1, v2, v3);
    // The order is the first vector's x, y, z, then the second's, then the third's. The client
    // reads them in that order against "ddddddddd", so swapping any two arguments here silently
    // swaps axes for every client.
    c.Returns(v1.x, v1.y, v1.z, v2.x, v2.y, v2.z, v3.x, v3.y, v3.z);
  });
}

// A method taking a file's path.
TBusMember PathRow(const char* name, void (A::*f)(const std::string&)) {
  // The argument is read with Path, not Str, as the other rows do, because it names a file on
  // disk. The empty out signature means the client gets no value back.
  return BusMethod<A>(name, "s", "", [f](A& a, TBusCall& c) { (a.*f)(c.Path(0)); });
}

// A read-only property giving a folder's or a file's path.
TBusMember PathProperty(const char* name, std::string (A::*get)()) {
  // ReturnPath is the answering counterpart of Path, used for the string the getter gives. This
  // keeps the folder and file properties in the same form the path arguments take.
  return BusReadOnly<A>(name, "s", [get](A& a, TBusCall& c) { c.ReturnPath((a.*get)()); });
}

// A setting as the client gets it. The text settings are folders and files (in the disk's
// encoding) and a few names (Latin-1).
QVariant SettingVariant(const TSettingValue& value) {
  // std::visit calls the lambda with whichever alternative the TSettingValue currently holds.
  return std::visit(
      [](const auto& v) -> QVariant {
        using T = std::decay_t<decltype(v)>;
        // Only the string alternative goes through ToQText, which handles the text encodings noted
        // above. Any other alternative becomes a QVariant of its own value; for example, the
        // int32_t zero that GetMOXSetting answers for a refused name becomes an integer QVariant.
        if constexpr (std::is_same_v<T, std::string>)
          return ToQText(v);
        else
          return QVariant(v);
      },
      value);
}

} // namespace

// Returns the table for MOX.App that the bus layer dispatches calls from. Each row pairs a member
// name with the A member or lambda that serves it.
const TBusInterface& AppInterface() {
  // A function-local static: it is built on the first call, and every later call returns the same
  // table. The rows' order is the list's order, which the file comment ties to the command ids, so
  // inserting or reordering rows changes that order.
  static const TBusInterface iface{
      "MOX.App",
      {
          // The client gives back the reference its creation handed out.
          BusRelease<A>(),
          // ---- editor commands ----
          BusMethod("NewLevel", &A::NewLevel), PathRow("OpenLevel", &A::OpenLevel),
          PathRow("SaveMOX", &A::SaveMOX), PathRow("SaveJKL", &A::SaveJKL),
          BusMethod("UpdateMap", &A::UpdateMap), BusMethod("GetCurSF", &A::GetCurSF),
          BusMethod("SetCurSF", &A::SetCurSF), BusMethod("GetCurVX", &A::GetCurVX),
          BusMethod("SetCurVX", &A::SetCurVX), BusMethod("GetCurED", &A::GetCurED),
          BusMethod("SetCurED", &A::SetCurED), BusMethod("GetCurFR", &A::GetCurFR),
          BusMethod("SetCurFR", &A::SetCurFR), PickRow("PickThing", TResKind::Thing),
          PickRow("PickTemplate", TResKind::Template), PickRow("PickCMP", TResKind::CMP),
          PickRow("PickWav", TResKind::Wav), PickRow("PickMAT", TResKind::MAT),
          PickRow("PickCOG", TResKind::COG), PickRow("Pick3DO", TResKind::Model3DO),
          PickRow("PickAI", TResKind::AI), PickRow("PickKEY", TResKind::KEY),
          PickRow("PickSND", TResKind::SND), PickRow("PickPUP", TResKind::PUP),
          PickRow("PickSPR", TResKind::SPR), PickRow("PickPAR", TResKind::PAR),
          PickRow("PickPER", TResKind::PER), BusMethod("ReloadTemplates", &A::ReloadTemplates),
          BusMethod("PanMessage", &A::PanMessage), BusMethod("SendKey", &A::SendKey),
          // A name the level's text cannot hold names no menu command, no setting.
          BusMethod<A>("ExecuteMenu", "s", "b",
                       [](A& a, TBusCall& c) {
                         // When argument 0 is not text the level can hold, ExecuteMenu is never
                         // called and the client simply gets false.
                         c.Return(c.IsLevelText(0) ? a.ExecuteMenu(c.Str(0)) : false);
                       }),
          FlagRow("EditSectorFlags", TFlagKind::Sector),
          FlagRow("EditSurfaceFlags", TFlagKind::Surface),
          FlagRow("EditAdjoinFlags", TFlagKind::Adjoin),
          FlagRow("EditThingFlags", TFlagKind::Thing), FlagRow("EditFaceFlags", TFlagKind::Face),
          FlagRow("EditLightFlags", TFlagKind::Light), ModeRow("PickGeo", TSurfaceMode::Geo),
          ModeRow("PickLightMode", TSurfaceMode::Light), ModeRow("PickTEX", TSurfaceMode::Tex),
          BusMethod("GetCamXYZ", &A::GetCamXYZ), BusMethod("GetGridXYZ", &A::GetGridXYZ),
          BusMethod("SetCamXYZ", &A::SetCamXYZ), BusMethod("SetGridXYZ", &A::SetGridXYZ),
          AxesRow("GetGridAxes", &A::GetGridAxes), BusMethod("GetGridAxis", &A::GetGridAxis),
          BusMethod("SetGridAxes", &A::SetGridAxes), AxesRow("GetCamAxes", &A::GetCamAxes),
          BusMethod("GetCamAxis", &A::GetCamAxis), BusMethod("SetCamAxes", &A::SetCamAxes),
          BusMethod("SetPreviewCamXYZ", &A::SetPreviewCamXYZ),
          BusMethod("GetPreviewCamXYZ", &A::GetPreviewCamXYZ),
          BusMethod("SetPreviewCamPY", &A::SetPreviewCamPY),
          BusMethod("GetPreviewCamPY", &A::GetPreviewCamPY),
          BusMethod("GetPreviewCamParam", &A::GetPreviewCamParam),
          BusMethod("NMultiSelected", &A::NMultiSelected),
          BusMethod("ClearMultiselection", &A::ClearMultiselection),
          BusMethod("RemoveFromMultiselection", &A::RemoveFromMultiselection),
          BusMethod("GetSelectedSC", &A::GetSelectedSC),
          BusMethod("GetSelectedTH", &A::GetSelectedTH),
          BusMethod("GetSelectedLT", &A::GetSelectedLT),
          BusMethod("GetSelectedSF", &A::GetSelectedSF),
          BusMethod("GetSelectedED", &A::GetSelectedED),
          BusMethod("GetSelectedVX", &A::GetSelectedVX),
          BusMethod("GetSelectedFR", &A::GetSelectedFR),
          BusMethod("GetSelectedSFop", &A::GetSelectedSFop),
          BusMethod("GetSelectedEDop", &A::GetSelectedEDop),
          BusMethod("GetSelectedVXop", &A::GetSelectedVXop),
          BusMethod("GetSelectedFRop", &A::GetSelectedFRop), BusMethod("SelectSC", &A::SelectSC),
          BusMethod("SelectSF", &A::SelectSF), BusMethod("SelectED", &A::SelectED),
          BusMethod("SelectVX", &A::SelectVX), BusMethod("SelectTH", &A::SelectTH),
          BusMethod("SelectFR", &A::SelectFR), BusMethod("SelectLT", &A::SelectLT),
          BusMethod("FindSelectedSC", &A::FindSelectedSC),
          BusMethod("FindSelectedSF", &A::FindSelectedSF),
          BusMethod("FindSelectedED", &A::FindSelectedED),
          BusMethod("FindSelectedVX", &A::FindSelectedVX),
          BusMethod("FindSelectedTH", &A::FindSelectedTH),
          BusMethod("FindSelectedFR", &A::FindSelectedFR),
          BusMethod("FindSelectedLT", &A::FindSelectedLT), BusMethod("StartUndo", &A::StartUndo),
          BusMethod("SaveUndoForThing", &A::SaveUndoForThing),
          BusMethod("SaveUndoForLight", &A::SaveUndoForLight),
          BusMethod("SaveUndoForSector", &A::SaveUndoForSector),
          BusMethod("ClearUndoBuffer", &A::ClearUndoBuffer), BusMethod("ApplyUndo", &A::ApplyUndo),
          BusMethod<A>("GetMOXSetting", "s", "v",
                       [](A& a, TBusCall& c) {
                         // The same check applies here. A refused name never reaches
                         // GetMOXSetting; the client still gets a "v" reply, holding an integer
                         // zero.
                         c.ReturnVariant(SettingVariant(c.IsLevelText(0)
                                                            ? a.GetMOXSetting(c.Str(0))
                                                            : TSettingValue(int32_t{0})));
                       }),
          BusMethod("IsLayerVisible", &A::IsLayerVisible),
          BusReadOnly("IsPreviewActive", &A::Get_IsPreviewActive),
          BusReadOnly("Version", &A::Get_Version),
          BusReadWrite("MapMode", &A::Get_MapMode, &A::Set_MapMode),
          BusReadWrite("CurSC", &A::Get_CurSC, &A::Set_CurSC),
          BusReadWrite("CurTH", &A::Get_CurTH, &A::Set_CurTH),
          BusReadWrite("CurLT", &A::Get_CurLT, &A::Set_CurLT), BusReadOnly("CurSF", &A::Get_CurSF),
          BusReadOnly("CurED", &A::Get_CurED), BusReadOnly("CurVX", &A::Get_CurVX),
          BusReadOnly("CurFR", &A::Get_CurFR),
          // ---- end of the editor commands ----
          BusReadOnly<A>("Level", "o", [](A& a, TBusCall& c) { c.ReturnObject(a.Get_Level(), 0); }),
          // ---- editor commands ----
          BusReadOnly("GridX", &A::Get_GridX), BusReadOnly("GridY", &A::Get_GridY),
          BusReadOnly("GridZ", &A::Get_GridZ), BusReadOnly("CamX", &A::Get_CamX),
          BusReadOnly("CamY", &A::Get_CamY), BusReadOnly("CamZ", &A::Get_CamZ),
          PathProperty("GameDir", &A::Get_GameDir), PathProperty("ProjectDir", &A::Get_ProjectDir),
          PathProperty("MOXDir", &A::Get_MOXDir),
          BusReadWrite("IsMots", &A::Get_IsMots, &A::Set_IsMots),
          PathProperty("LevelFile", &A::Get_LevelFile),
          BusReadOnly<A>("Templates", "o",
                         [](A& a, TBusCall& c) { c.ReturnObject(a.Get_Templates(), 0); }),
          // ---- end of the editor commands ----
      },
  };
  // The reference points to the static table, so it stays valid for the rest of the program.
  return iface;
}

} // namespace mox
