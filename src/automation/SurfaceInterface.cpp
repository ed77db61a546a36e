// The D-Bus interface "MOX.Surface" of a surface wrapper.

#include "automation/BusInterface.h"
#include "automation/core/OLESurface.h"

namespace mox {

// Builds the "MOX.Surface" table entirely from TOLESurface's member functions. Release is dispatch
// id 0 and Update is id 1, followed by the methods and then the properties in the order listed.
const TBusInterface& SurfaceInterface() {
  using F = TOLESurface;
  // A method row's signatures come from its parameter types. For a function that returns bool and
  // takes int, double& and double&, BusMethod writes in "i" and out "bdd". CallBusMember reads the
  // int from argument 0, starts both doubles at zero and calls the function. It then answers the
  // bool, followed by the two doubles in parameter order.
  static const TBusInterface iface{
      "MOX.Surface",
      {
          BusRelease<F>(),
          BusMethod("Update", &F::Update),
          BusMethod("UpdateSector", &F::UpdateSector),
          BusMethod("GetNormal", &F::GetNormal),
          BusMethod("GetAdjoin", &F::GetAdjoin),
          BusMethod("SetAdjoin", &F::SetAdjoin),
          BusMethod("GetFlags", &F::GetFlags),
          BusMethod("SetFlags", &F::SetFlags),
          BusMethod("GetGeoLightTex", &F::GetGeoLightTex),
          BusMethod("SetGeoLightTex", &F::SetGeoLightTex),
          BusMethod("InsertVertex", &F::InsertVertex),
          BusMethod("DeleteVertex", &F::DeleteVertex),
          BusMethod("GetVertex", &F::GetVertex),
          BusMethod("SetVertex", &F::SetVertex),
          BusMethod("GetVertexUV", &F::GetVertexUV),
          BusMethod("SetVertexUV", &F::SetVertexUV),
          BusMethod("GetVertexLight", &F::GetVertexLight),
          BusMethod("SetVertexLight", &F::SetVertexLight),
          BusMethod("GetVertexRGB", &F::GetVertexRGB),
          BusMethod("SetVertexRGB", &F::SetVertexRGB),
          BusMethod("GetAdjoinSC", &F::GetAdjoinSC),
          BusMethod("GetAdjoinSF", &F::GetAdjoinSF),
          BusMethod("GetVertexU", &F::GetVertexU),
          BusMethod("GetVertexV", &F::GetVertexV),
          BusMethod("GetVertexR", &F::GetVertexR),
          BusMethod("GetVertexG", &F::GetVertexG),
          BusMethod("GetVertexB", &F::GetVertexB),
          BusReadWrite("AdjoinFlags", &F::Get_AdjoinFlags, &F::Set_AdjoinFlags),
          BusReadWrite("SurfFlags", &F::Get_SurfFlags, &F::Set_SurfFlags),
          BusReadWrite("FaceFlags", &F::Get_FaceFlags, &F::Set_FaceFlags),
          BusReadOnly("Geo", &F::Get_Geo),
          BusReadOnly("Light", &F::Get_Light),
          BusReadOnly("Tex", &F::Get_Tex),
          BusReadWrite("Material", &F::Get_Material, &F::Set_Material),
          BusReadWrite("ExtraLight", &F::Get_ExtraLight, &F::Set_ExtraLight),
          BusReadWrite("TXScale", &F::Get_TXScale, &F::Set_TXScale),
          BusReadWrite("UScale", &F::Get_UScale, &F::Set_UScale),
          BusReadWrite("VScale", &F::Get_VScale, &F::Set_VScale),
          BusReadOnly("NormalX", &F::Get_NormalX),
          BusReadOnly("NormalY", &F::Get_NormalY),
          BusReadOnly("NormalZ", &F::Get_NormalZ),
          BusReadOnly("Nvertices", &F::Get_Nvertices),
      },
  };
  // A property row reads through Call. For a read-write row, Write takes the new value from
  // argument 0 and passes it through the setter. Nvertices keeps its spelling as a bus name.
  return iface;
}

} // namespace mox
