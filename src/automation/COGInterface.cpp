// The D-Bus interface "MOX.COG" of a COG wrapper.

#include "automation/BusInterface.h"
#include "automation/core/OLECOG.h"

namespace mox {

const TBusInterface& COGInterface() {
  using G = TOLECOG;
  static const TBusInterface iface{
      "MOX.COG",
      {
          BusMethod<G>("Release", "", "",
                       [](G& g, TBusCall& c) {
                         c.GiveBack(g);
                         g.Release();
                       }),
          BusMethod<G>("Update", "", "", [](G& g, TBusCall&) { g.Update(); }),
          BusMethod<G>("GetValue", "i", "s",
                       [](G& g, TBusCall& c) { c.Return(g.GetValue(c.Int(0))); }),
          BusMethod<G>("SetValue", "is", "b",
                       [](G& g, TBusCall& c) { c.Return(g.SetValue(c.Int(0), c.Str(1))); }),
          BusMethod<G>("GetValueName", "i", "s",
                       [](G& g, TBusCall& c) { c.Return(g.GetValueName(c.Int(0))); }),
          BusMethod<G>("GetValueType", "i", "s",
                       [](G& g, TBusCall& c) { c.Return(g.GetValueType(c.Int(0))); }),
          BusMethod<G>("SetValueType", "is", "",
                       [](G& g, TBusCall& c) { g.SetValueType(c.Int(0), c.Str(1)); }),
          BusMethod<G>("SetValueName", "is", "",
                       [](G& g, TBusCall& c) { g.SetValueName(c.Int(0), c.Str(1)); }),
          BusMethod<G>(
              "AddValue", "sss", "i",
              [](G& g, TBusCall& c) { c.Return(g.AddValue(c.Str(0), c.Str(1), c.Str(2))); }),
          BusMethod<G>(
              "InsertValue", "isss", "",
              [](G& g, TBusCall& c) { g.InsertValue(c.Int(0), c.Str(1), c.Str(2), c.Str(3)); }),
          BusMethod<G>("DeleteValue", "i", "", [](G& g, TBusCall& c) { g.DeleteValue(c.Int(0)); }),
          BusReadOnly<G>("NValues", "i", [](G& g, TBusCall& c) { c.Return(g.Get_NValues()); }),
          BusReadWrite<G>(
              "FileName", "s", [](G& g, TBusCall& c) { c.Return(g.Get_FileName()); },
              [](G& g, TBusCall& c) { g.Set_FileName(c.Str(0)); }),
      }};
  return iface;
}

} // namespace mox
