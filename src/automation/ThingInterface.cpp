// The D-Bus interface "MOX.Thing" of a thing wrapper.

#include "automation/BusInterface.h"
#include "automation/core/OLEThing.h"

namespace mox {

const TBusInterface& ThingInterface() {
  using T = TOLEThing;
  static const TBusInterface iface{
      "MOX.Thing",
      {
          BusMethod<T>("Release", "", "",
                       [](T& t, TBusCall& c) {
                         c.GiveBack(t);
                         t.Release();
                       }),
          BusMethod<T>("Update", "", "", [](T& t, TBusCall&) { t.Update(); }),
          BusMethod<T>("GetXYZ", "", "ddd",
                       [](T& t, TBusCall& c) {
                         double x = 0, y = 0, z = 0;
                         t.GetXYZ(x, y, z);
                         c.Returns(x, y, z);
                       }),
          BusMethod<T>("SetXYZ", "ddd", "",
                       [](T& t, TBusCall& c) { t.SetXYZ(c.Double(0), c.Double(1), c.Double(2)); }),
          BusMethod<T>("GetOrient", "", "ddd",
                       [](T& t, TBusCall& c) {
                         double p = 0, y = 0, r = 0;
                         t.GetOrient(p, y, r);
                         c.Returns(p, y, r);
                       }),
          BusMethod<T>(
              "SetOrient", "ddd", "",
              [](T& t, TBusCall& c) { t.SetOrient(c.Double(0), c.Double(1), c.Double(2)); }),
          BusMethod<T>("GetValue", "i", "ss",
                       [](T& t, TBusCall& c) {
                         std::string name, data;
                         t.GetValue(c.Int(0), name, data);
                         c.Returns(name, data);
                       }),
          BusMethod<T>("SetValue", "iss", "",
                       [](T& t, TBusCall& c) { t.SetValue(c.Int(0), c.Str(1), c.Str(2)); }),
          BusMethod<T>("GetValueName", "i", "s",
                       [](T& t, TBusCall& c) { c.Return(t.GetValueName(c.Int(0))); }),
          BusMethod<T>("GetValueData", "i", "s",
                       [](T& t, TBusCall& c) { c.Return(t.GetValueData(c.Int(0))); }),
          BusMethod<T>("AddValue", "ss", "i",
                       [](T& t, TBusCall& c) { c.Return(t.AddValue(c.Str(0), c.Str(1))); }),
          BusMethod<T>("InsertValue", "iss", "",
                       [](T& t, TBusCall& c) { t.InsertValue(c.Int(0), c.Str(1), c.Str(2)); }),
          BusMethod<T>("DeleteValue", "i", "", [](T& t, TBusCall& c) { t.DeleteValue(c.Int(0)); }),
          BusReadOnly<T>("X", "d", [](T& t, TBusCall& c) { c.Return(t.Get_X()); }),
          BusReadOnly<T>("Y", "d", [](T& t, TBusCall& c) { c.Return(t.Get_Y()); }),
          BusReadOnly<T>("Z", "d", [](T& t, TBusCall& c) { c.Return(t.Get_Z()); }),
          BusReadOnly<T>("PCH", "d", [](T& t, TBusCall& c) { c.Return(t.Get_PCH()); }),
          BusReadOnly<T>("YAW", "d", [](T& t, TBusCall& c) { c.Return(t.Get_YAW()); }),
          BusReadOnly<T>("ROL", "d", [](T& t, TBusCall& c) { c.Return(t.Get_ROL()); }),
          BusReadOnly<T>("NValues", "i", [](T& t, TBusCall& c) { c.Return(t.Get_NValues()); }),
          BusReadWrite<T>(
              "Sector", "i", [](T& t, TBusCall& c) { c.Return(t.Get_Sector()); },
              [](T& t, TBusCall& c) { t.Set_Sector(c.Int(0)); }),
          BusReadWrite<T>(
              "Template", "s", [](T& t, TBusCall& c) { c.Return(t.Get_Template()); },
              [](T& t, TBusCall& c) { t.Set_Template(c.Str(0)); }),
          BusReadWrite<T>(
              "layer", "i", [](T& t, TBusCall& c) { c.Return(t.Get_layer()); },
              [](T& t, TBusCall& c) { t.Set_layer(c.Int(0)); }),
      }};
  return iface;
}

} // namespace mox
