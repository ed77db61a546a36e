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

TBusMember PickRow(const char* name, TResKind kind) {
  return BusMethod<A>(name, "s", "s",
                      [kind](A& a, TBusCall& c) { c.Return(a.PickResource(kind, c.Str(0))); });
}

TBusMember FlagRow(const char* name, TFlagKind kind) {
  return BusMethod<A>(name, "i", "i",
                      [kind](A& a, TBusCall& c) { c.Return(a.EditFlags(kind, c.Int(0))); });
}

TBusMember ModeRow(const char* name, TSurfaceMode kind) {
  return BusMethod<A>(name, "i", "i",
                      [kind](A& a, TBusCall& c) { c.Return(a.PickMode(kind, c.Int(0))); });
}

// A method answering the three parts of an axis set, x, y, z each.
template <class G> TBusMember AxesRow(const char* name, G get) {
  return BusMethod<A>(name, "", "ddddddddd", [get](A& a, TBusCall& c) {
    TVector v1, v2, v3;
    (a.*get)(v1, v2, v3);
    c.Returns(v1.x, v1.y, v1.z, v2.x, v2.y, v2.z, v3.x, v3.y, v3.z);
  });
}

// A method answering three doubles.
template <class G> TBusMember XYZRow(const char* name, G get) {
  return BusMethod<A>(name, "", "ddd", [get](A& a, TBusCall& c) {
    double x = 0, y = 0, z = 0;
    (a.*get)(x, y, z);
    c.Returns(x, y, z);
  });
}

// A method taking three doubles.
template <class S> TBusMember SetXYZRow(const char* name, S set) {
  return BusMethod<A>(name, "ddd", "", [set](A& a, TBusCall& c) {
    (a.*set)(c.Double(0), c.Double(1), c.Double(2));
  });
}

// A method taking two vectors.
template <class S> TBusMember SetAxesRow(const char* name, S set) {
  return BusMethod<A>(name, "dddddd", "", [set](A& a, TBusCall& c) {
    (a.*set)(c.Double(0), c.Double(1), c.Double(2), c.Double(3), c.Double(4), c.Double(5));
  });
}

// A method of one integer argument and an integer result.
template <class F> TBusMember IntRow(const char* name, F f) {
  return BusMethod<A>(name, "i", "i", [f](A& a, TBusCall& c) { c.Return((a.*f)(c.Int(0))); });
}

// A method of two integer arguments and an integer result.
template <class F> TBusMember Int2Row(const char* name, F f) {
  return BusMethod<A>(name, "ii", "i",
                      [f](A& a, TBusCall& c) { c.Return((a.*f)(c.Int(0), c.Int(1))); });
}

// A read-only property read by a getter without arguments.
template <class F> TBusMember ReadRow(const char* name, const char* type, F f) {
  return BusReadOnly<A>(name, type, [f](A& a, TBusCall& c) { c.Return((a.*f)()); });
}

QVariant SettingVariant(const TSettingValue& value) {
  return std::visit(
      [](const auto& v) -> QVariant {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::string>)
          return ToQString(v);
        else
          return QVariant(v);
      },
      value);
}

} // namespace

const TBusInterface& AppInterface() {
  static const TBusInterface iface{
      "MOX.App",
      {
          // The client gives back the reference its creation handed out.
          BusMethod<A>("Release", "", "",
                       [](A& a, TBusCall& c) {
                         c.GiveBack(a);
                         a.Release();
                       }),
          // ---- editor commands ----
          BusMethod<A>("NewLevel", "b", "", [](A& a, TBusCall& c) { a.NewLevel(c.Bool(0)); }),
          BusMethod<A>("OpenLevel", "s", "", [](A& a, TBusCall& c) { a.OpenLevel(c.Str(0)); }),
          BusMethod<A>("SaveMOX", "s", "", [](A& a, TBusCall& c) { a.SaveMOX(c.Str(0)); }),
          BusMethod<A>("SaveJKL", "s", "", [](A& a, TBusCall& c) { a.SaveJKL(c.Str(0)); }),
          BusMethod<A>("UpdateMap", "", "", [](A& a, TBusCall&) { a.UpdateMap(); }),
          BusMethod<A>("GetCurSF", "", "ii",
                       [](A& a, TBusCall& c) {
                         int sc = 0, sf = 0;
                         a.GetCurSF(sc, sf);
                         c.Returns(sc, sf);
                       }),
          BusMethod<A>("SetCurSF", "ii", "",
                       [](A& a, TBusCall& c) { a.SetCurSF(c.Int(0), c.Int(1)); }),
          BusMethod<A>("GetCurVX", "", "ii",
                       [](A& a, TBusCall& c) {
                         int sc = 0, vx = 0;
                         a.GetCurVX(sc, vx);
                         c.Returns(sc, vx);
                       }),
          BusMethod<A>("SetCurVX", "ii", "",
                       [](A& a, TBusCall& c) { a.SetCurVX(c.Int(0), c.Int(1)); }),
          BusMethod<A>("GetCurED", "", "iii",
                       [](A& a, TBusCall& c) {
                         int sc = 0, sf = 0, ed = 0;
                         a.GetCurED(sc, sf, ed);
                         c.Returns(sc, sf, ed);
                       }),
          BusMethod<A>("SetCurED", "iii", "",
                       [](A& a, TBusCall& c) { a.SetCurED(c.Int(0), c.Int(1), c.Int(2)); }),
          BusMethod<A>("GetCurFR", "", "ii",
                       [](A& a, TBusCall& c) {
                         int th = 0, fr = 0;
                         a.GetCurFR(th, fr);
                         c.Returns(th, fr);
                       }),
          BusMethod<A>("SetCurFR", "ii", "",
                       [](A& a, TBusCall& c) { a.SetCurFR(c.Int(0), c.Int(1)); }),
          PickRow("PickThing", TResKind::Thing), PickRow("PickTemplate", TResKind::Template),
          PickRow("PickCMP", TResKind::CMP), PickRow("PickWav", TResKind::Wav),
          PickRow("PickMAT", TResKind::MAT), PickRow("PickCOG", TResKind::COG),
          PickRow("Pick3DO", TResKind::Model3DO), PickRow("PickAI", TResKind::AI),
          PickRow("PickKEY", TResKind::KEY), PickRow("PickSND", TResKind::SND),
          PickRow("PickPUP", TResKind::PUP), PickRow("PickSPR", TResKind::SPR),
          PickRow("PickPAR", TResKind::PAR), PickRow("PickPER", TResKind::PER),
          BusMethod<A>("ReloadTemplates", "", "", [](A& a, TBusCall&) { a.ReloadTemplates(); }),
          BusMethod<A>("PanMessage", "is", "",
                       [](A& a, TBusCall& c) { a.PanMessage(c.Int(0), c.Str(1)); }),
          BusMethod<A>("SendKey", "ii", "",
                       [](A& a, TBusCall& c) { a.SendKey(c.Int(0), c.Int(1)); }),
          BusMethod<A>("ExecuteMenu", "s", "b",
                       [](A& a, TBusCall& c) { c.Return(a.ExecuteMenu(c.Str(0))); }),
          FlagRow("EditSectorFlags", TFlagKind::Sector),
          FlagRow("EditSurfaceFlags", TFlagKind::Surface),
          FlagRow("EditAdjoinFlags", TFlagKind::Adjoin),
          FlagRow("EditThingFlags", TFlagKind::Thing), FlagRow("EditFaceFlags", TFlagKind::Face),
          FlagRow("EditLightFlags", TFlagKind::Light), ModeRow("PickGeo", TSurfaceMode::Geo),
          ModeRow("PickLightMode", TSurfaceMode::Light), ModeRow("PickTEX", TSurfaceMode::Tex),
          XYZRow("GetCamXYZ", &A::GetCamXYZ), XYZRow("GetGridXYZ", &A::GetGridXYZ),
          SetXYZRow("SetCamXYZ", &A::SetCamXYZ), SetXYZRow("SetGridXYZ", &A::SetGridXYZ),
          AxesRow("GetGridAxes", &A::GetGridAxes),
          BusMethod<A>("GetGridAxis", "ii", "d",
                       [](A& a, TBusCall& c) { c.Return(a.GetGridAxis(c.Int(0), c.Int(1))); }),
          SetAxesRow("SetGridAxes", &A::SetGridAxes), AxesRow("GetCamAxes", &A::GetCamAxes),
          BusMethod<A>("GetCamAxis", "ii", "d",
                       [](A& a, TBusCall& c) { c.Return(a.GetCamAxis(c.Int(0), c.Int(1))); }),
          SetAxesRow("SetCamAxes", &A::SetCamAxes),
          SetXYZRow("SetPreviewCamXYZ", &A::SetPreviewCamXYZ),
          XYZRow("GetPreviewCamXYZ", &A::GetPreviewCamXYZ),
          BusMethod<A>("SetPreviewCamPY", "dd", "",
                       [](A& a, TBusCall& c) { a.SetPreviewCamPY(c.Double(0), c.Double(1)); }),
          BusMethod<A>("GetPreviewCamPY", "", "dd",
                       [](A& a, TBusCall& c) {
                         double pitch = 0, yaw = 0;
                         a.GetPreviewCamPY(pitch, yaw);
                         c.Returns(pitch, yaw);
                       }),
          BusMethod<A>("GetPreviewCamParam", "i", "d",
                       [](A& a, TBusCall& c) { c.Return(a.GetPreviewCamParam(c.Int(0))); }),
          IntRow("NMultiSelected", &A::NMultiSelected),
          BusMethod<A>("ClearMultiselection", "i", "",
                       [](A& a, TBusCall& c) { a.ClearMultiselection(c.Int(0)); }),
          BusMethod<A>("RemoveFromMultiselection", "ii", "",
                       [](A& a, TBusCall& c) { a.RemoveFromMultiselection(c.Int(0), c.Int(1)); }),
          IntRow("GetSelectedSC", &A::GetSelectedSC), IntRow("GetSelectedTH", &A::GetSelectedTH),
          IntRow("GetSelectedLT", &A::GetSelectedLT),
          BusMethod<A>("GetSelectedSF", "i", "ii",
                       [](A& a, TBusCall& c) {
                         int sc = 0, sf = 0;
                         a.GetSelectedSF(c.Int(0), sc, sf);
                         c.Returns(sc, sf);
                       }),
          BusMethod<A>("GetSelectedED", "i", "iii",
                       [](A& a, TBusCall& c) {
                         int sc = 0, sf = 0, ed = 0;
                         a.GetSelectedED(c.Int(0), sc, sf, ed);
                         c.Returns(sc, sf, ed);
                       }),
          BusMethod<A>("GetSelectedVX", "i", "ii",
                       [](A& a, TBusCall& c) {
                         int sc = 0, vx = 0;
                         a.GetSelectedVX(c.Int(0), sc, vx);
                         c.Returns(sc, vx);
                       }),
          BusMethod<A>("GetSelectedFR", "i", "ii",
                       [](A& a, TBusCall& c) {
                         int th = 0, fr = 0;
                         a.GetSelectedFR(c.Int(0), th, fr);
                         c.Returns(th, fr);
                       }),
          Int2Row("GetSelectedSFop", &A::GetSelectedSFop),
          Int2Row("GetSelectedEDop", &A::GetSelectedEDop),
          Int2Row("GetSelectedVXop", &A::GetSelectedVXop),
          Int2Row("GetSelectedFRop", &A::GetSelectedFRop), IntRow("SelectSC", &A::SelectSC),
          Int2Row("SelectSF", &A::SelectSF),
          BusMethod<A>(
              "SelectED", "iii", "i",
              [](A& a, TBusCall& c) { c.Return(a.SelectED(c.Int(0), c.Int(1), c.Int(2))); }),
          Int2Row("SelectVX", &A::SelectVX), IntRow("SelectTH", &A::SelectTH),
          Int2Row("SelectFR", &A::SelectFR), IntRow("SelectLT", &A::SelectLT),
          IntRow("FindSelectedSC", &A::FindSelectedSC),
          Int2Row("FindSelectedSF", &A::FindSelectedSF),
          BusMethod<A>(
              "FindSelectedED", "iii", "i",
              [](A& a, TBusCall& c) { c.Return(a.FindSelectedED(c.Int(0), c.Int(1), c.Int(2))); }),
          Int2Row("FindSelectedVX", &A::FindSelectedVX),
          IntRow("FindSelectedTH", &A::FindSelectedTH),
          Int2Row("FindSelectedFR", &A::FindSelectedFR),
          IntRow("FindSelectedLT", &A::FindSelectedLT),
          BusMethod<A>("StartUndo", "s", "", [](A& a, TBusCall& c) { a.StartUndo(c.Str(0)); }),
          BusMethod<A>("SaveUndoForThing", "ii", "",
                       [](A& a, TBusCall& c) { a.SaveUndoForThing(c.Int(0), c.Int(1)); }),
          BusMethod<A>("SaveUndoForLight", "ii", "",
                       [](A& a, TBusCall& c) { a.SaveUndoForLight(c.Int(0), c.Int(1)); }),
          BusMethod<A>(
              "SaveUndoForSector", "iii", "",
              [](A& a, TBusCall& c) { a.SaveUndoForSector(c.Int(0), c.Int(1), c.Int(2)); }),
          BusMethod<A>("ClearUndoBuffer", "", "", [](A& a, TBusCall&) { a.ClearUndoBuffer(); }),
          BusMethod<A>("ApplyUndo", "", "", [](A& a, TBusCall&) { a.ApplyUndo(); }),
          BusMethod<A>("GetMOXSetting", "s", "v",
                       [](A& a, TBusCall& c) {
                         c.ReturnVariant(SettingVariant(a.GetMOXSetting(c.Str(0))));
                       }),
          BusMethod<A>("IsLayerVisible", "i", "b",
                       [](A& a, TBusCall& c) { c.Return(a.IsLayerVisible(c.Int(0))); }),
          ReadRow("IsPreviewActive", "b", &A::Get_IsPreviewActive),
          ReadRow("Version", "d", &A::Get_Version),
          BusReadWrite<A>(
              "MapMode", "i", [](A& a, TBusCall& c) { c.Return(a.Get_MapMode()); },
              [](A& a, TBusCall& c) { a.Set_MapMode(c.Int(0)); }),
          BusReadWrite<A>(
              "CurSC", "i", [](A& a, TBusCall& c) { c.Return(a.Get_CurSC()); },
              [](A& a, TBusCall& c) { a.Set_CurSC(c.Int(0)); }),
          BusReadWrite<A>(
              "CurTH", "i", [](A& a, TBusCall& c) { c.Return(a.Get_CurTH()); },
              [](A& a, TBusCall& c) { a.Set_CurTH(c.Int(0)); }),
          BusReadWrite<A>(
              "CurLT", "i", [](A& a, TBusCall& c) { c.Return(a.Get_CurLT()); },
              [](A& a, TBusCall& c) { a.Set_CurLT(c.Int(0)); }),
          ReadRow("CurSF", "i", &A::Get_CurSF), ReadRow("CurED", "i", &A::Get_CurED),
          ReadRow("CurVX", "i", &A::Get_CurVX), ReadRow("CurFR", "i", &A::Get_CurFR),
          // ---- end of the editor commands ----
          BusReadOnly<A>("Level", "o", [](A& a, TBusCall& c) { c.ReturnObject(a.Get_Level(), 0); }),
          // ---- editor commands ----
          ReadRow("GridX", "d", &A::Get_GridX), ReadRow("GridY", "d", &A::Get_GridY),
          ReadRow("GridZ", "d", &A::Get_GridZ), ReadRow("CamX", "d", &A::Get_CamX),
          ReadRow("CamY", "d", &A::Get_CamY), ReadRow("CamZ", "d", &A::Get_CamZ),
          ReadRow("GameDir", "s", &A::Get_GameDir), ReadRow("ProjectDir", "s", &A::Get_ProjectDir),
          ReadRow("MOXDir", "s", &A::Get_MOXDir),
          BusReadWrite<A>(
              "IsMots", "b", [](A& a, TBusCall& c) { c.Return(a.Get_IsMots()); },
              [](A& a, TBusCall& c) { a.Set_IsMots(c.Bool(0)); }),
          ReadRow("LevelFile", "s", &A::Get_LevelFile),
          BusReadOnly<A>("Templates", "o",
                         [](A& a, TBusCall& c) { c.ReturnObject(a.Get_Templates(), 0); }),
          // ---- end of the editor commands ----
      }};
  return iface;
}

} // namespace mox
