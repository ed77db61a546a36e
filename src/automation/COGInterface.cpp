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
          // A text the level cannot hold does not parse, as SetValue answers for any such.
          BusMethod<G>("SetValue", "is", "b",
                       [](G& g, TBusCall& c) {
                         if (c.IsLevelText(1)) {
                           c.Return(g.SetValue(c.Int(0), c.Str(1)));
                           return;
                         }
                         g.GetValue(c.Int(0)); // the index is checked all the same
                         c.Return(false);
                       }),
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
