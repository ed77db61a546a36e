// The D-Bus interface "MOX.Thing" of a thing wrapper.

#include "automation/BusInterface.h"
#include "automation/core/OLEThing.h"

namespace mox {

// Builds the "MOX.Thing" table from TOLEThing's member functions alone, with Release at dispatch
// id 0 and Update at id 1.
const TBusInterface& ThingInterface() {
  using T = TOLEThing;
  // The read-write properties Sector, Template and layer take their bus type from the getter's
  // result, and each setter must take that same type. The lower-case "layer" is the property's bus
  // name, and clients address it exactly as written.
  static const TBusInterface iface{
      "MOX.Thing",
      {
          BusRelease<T>(),
          BusMethod("Update", &T::Update),
          BusMethod("GetXYZ", &T::GetXYZ),
          BusMethod("SetXYZ", &T::SetXYZ),
          BusMethod("GetOrient", &T::GetOrient),
          BusMethod("SetOrient", &T::SetOrient),
          BusMethod("GetValue", &T::GetValue),
          BusMethod("SetValue", &T::SetValue),
          BusMethod("GetValueName", &T::GetValueName),
          BusMethod("GetValueData", &T::GetValueData),
          BusMethod("AddValue", &T::AddValue),
          BusMethod("InsertValue", &T::InsertValue),
          BusMethod("DeleteValue", &T::DeleteValue),
          BusReadOnly("X", &T::Get_X),
          BusReadOnly("Y", &T::Get_Y),
          BusReadOnly("Z", &T::Get_Z),
          BusReadOnly("PCH", &T::Get_PCH),
          BusReadOnly("YAW", &T::Get_YAW),
          BusReadOnly("ROL", &T::Get_ROL),
          BusReadOnly("NValues", &T::Get_NValues),
          BusReadWrite("Sector", &T::Get_Sector, &T::Set_Sector),
          BusReadWrite("Template", &T::Get_Template, &T::Set_Template),
          BusReadWrite("layer", &T::Get_layer, &T::Set_layer),
      },
  };
  // The rows' order fixes both the introspection data and the dispatch ids.
  return iface;
}

} // namespace mox
