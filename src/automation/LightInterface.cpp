// The D-Bus interface "MOX.Light" of a light wrapper; its Update comes before its Release.

#include "automation/BusInterface.h"
#include "automation/core/OLELight.h"

namespace mox {

// Dispatch ids belong to each interface alone, because the same member name sits at different rows
// in different tables. Here Update is id 0 and Release is id 1.
const TBusInterface& LightInterface() {
  using L = TOLELight;
  // Every row is derived from member functions. For Range, Layer and Flags, the setter's value
  // type must match the getter's, or BusReadWrite's static_assert stops the build.
  static const TBusInterface iface{
      "MOX.Light",
      {
          BusMethod("Update", &L::Update),
          BusRelease<L>(),
          BusMethod("GetXYZ", &L::GetXYZ),
          BusMethod("SetXYZ", &L::SetXYZ),
          BusMethod("GetRGB", &L::GetRGB),
          BusMethod("SetRGB", &L::SetRGB),
          BusMethod("GetIntensity", &L::GetIntensity),
          BusMethod("SetIntensity", &L::SetIntensity),
          BusReadOnly("R", &L::Get_R),
          BusReadOnly("G", &L::Get_G),
          BusReadOnly("B", &L::Get_B),
          BusReadOnly("X", &L::Get_X),
          BusReadOnly("Y", &L::Get_Y),
          BusReadOnly("Z", &L::Get_Z),
          BusReadOnly("Intensity", &L::Get_Intensity),
          BusReadOnly("RGBIntensity", &L::Get_RGBIntensity),
          BusReadWrite("Range", &L::Get_Range, &L::Set_Range),
          BusReadWrite("Layer", &L::Get_Layer, &L::Set_Layer),
          BusReadWrite("Flags", &L::Get_Flags, &L::Set_Flags),
      },
  };
  return iface;
}

} // namespace mox
