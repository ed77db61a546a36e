// The D-Bus interface "MOX.COG" of a COG wrapper.

#include "automation/BusInterface.h"
#include "automation/core/OLECOG.h"

namespace mox {

const TBusInterface& COGInterface() {
  using G = TOLECOG;
  static const TBusInterface iface{
      "MOX.COG",
      {
          BusRelease<G>(),
          BusMethod("Update", &G::Update),
          BusMethod("GetValue", &G::GetValue),
          BusMethod("SetValue", &G::SetValue),
          BusMethod("GetValueName", &G::GetValueName),
          BusMethod("GetValueType", &G::GetValueType),
          BusMethod("SetValueType", &G::SetValueType),
          BusMethod("SetValueName", &G::SetValueName),
          BusMethod("AddValue", &G::AddValue),
          BusMethod("InsertValue", &G::InsertValue),
          BusMethod("DeleteValue", &G::DeleteValue),
          BusReadOnly("NValues", &G::Get_NValues),
          BusReadWrite("FileName", &G::Get_FileName, &G::Set_FileName),
      },
  };
  return iface;
}

} // namespace mox
