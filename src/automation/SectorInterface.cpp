// The D-Bus interface "MOX.Sector" of a sector wrapper.

#include "automation/BusInterface.h"
#include "automation/core/OLESector.h"
#include "automation/core/OLESurface.h"

namespace mox {

// Builds the "MOX.Sector" table. GetSurface is the only hand-written row, because its surface goes
// to the client as an object path through ReturnObject. The client then holds the wrapper's
// reference and the variant's.
const TBusInterface& SectorInterface() {
  using S = TOLESector;
  // Counting from 0, Update is row 9 and Release is row 10, and those rows are their dispatch ids.
  // A row added above them shifts both ids. Property names such as Tinx_R are sent to clients as
  // written.
  static const TBusInterface iface{
      "MOX.Sector",
      {
          BusMethod("AddSurface", &S::AddSurface),
          BusMethod("InsertSurface", &S::InsertSurface),
          BusMethod("DeleteSurface", &S::DeleteSurface),
          BusMethod<S>("GetSurface", "i", "o",
                       [](S& s, TBusCall& c) { c.ReturnObject(s.GetSurface(c.Int(0)), 1); }),
          BusMethod("AddVertex", &S::AddVertex),
          BusMethod("FindVertex", &S::FindVertex),
          BusMethod("DeleteVertex", &S::DeleteVertex),
          BusMethod("GetVertex", &S::GetVertex),
          BusMethod("SetVertex", &S::SetVertex),
          BusMethod("Update", &S::Update),
          BusRelease<S>(),
          BusMethod("GetTint", &S::GetTint),
          BusMethod("SetTint", &S::SetTint),
          BusReadOnly("NVertices", &S::Get_NVertices),
          BusReadOnly("NSurfaces", &S::Get_NSurfaces),
          BusReadOnly("Tinx_R", &S::Get_Tinx_R),
          BusReadOnly("Tinx_G", &S::Get_Tinx_G),
          BusReadOnly("Tinx_B", &S::Get_Tinx_B),
          BusReadWrite("Flags", &S::Get_Flags, &S::Set_Flags),
          BusReadWrite("Ambient", &S::Get_Ambient, &S::Set_Ambient),
          BusReadWrite("ExtraLight", &S::Get_ExtraLight, &S::Set_ExtraLight),
          BusReadWrite("ColorMap", &S::Get_ColorMap, &S::Set_ColorMap),
          BusReadWrite("Sound", &S::Get_Sound, &S::Set_Sound),
          BusReadWrite("Volume", &S::Get_Volume, &S::Set_Volume),
          BusReadWrite("Layer", &S::Get_Layer, &S::Set_Layer),
      },
  };
  // Built on the first call only; every later call returns the same table.
  return iface;
}

} // namespace mox
