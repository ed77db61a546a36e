// The D-Bus interface "MOX.Light" of a light wrapper; its Update comes before its Release.

#include "automation/BusInterface.h"
#include "automation/core/OLELight.h"

namespace mox {

const TBusInterface& LightInterface() {
  using L = TOLELight;
  static const TBusInterface iface{
      "MOX.Light",
      {
          BusMethod<L>("Update", "", "", [](L& l, TBusCall&) { l.Update(); }),
          BusMethod<L>("Release", "", "",
                       [](L& l, TBusCall& c) {
                         c.GiveBack(l);
                         l.Release();
                       }),
          BusMethod<L>("GetXYZ", "", "ddd",
                       [](L& l, TBusCall& c) {
                         double x = 0, y = 0, z = 0;
                         l.GetXYZ(x, y, z);
                         c.Returns(x, y, z);
                       }),
          BusMethod<L>("SetXYZ", "ddd", "",
                       [](L& l, TBusCall& c) { l.SetXYZ(c.Double(0), c.Double(1), c.Double(2)); }),
          BusMethod<L>("GetRGB", "", "ddd",
                       [](L& l, TBusCall& c) {
                         double r = 0, g = 0, b = 0;
                         l.GetRGB(r, g, b);
                         c.Returns(r, g, b);
                       }),
          BusMethod<L>("SetRGB", "ddd", "",
                       [](L& l, TBusCall& c) { l.SetRGB(c.Double(0), c.Double(1), c.Double(2)); }),
          BusMethod<L>("GetIntensity", "", "dd",
                       [](L& l, TBusCall& c) {
                         double i = 0, rgb = 0;
                         l.GetIntensity(i, rgb);
                         c.Returns(i, rgb);
                       }),
          BusMethod<L>("SetIntensity", "dd", "",
                       [](L& l, TBusCall& c) { l.SetIntensity(c.Double(0), c.Double(1)); }),
          BusReadOnly<L>("R", "d", [](L& l, TBusCall& c) { c.Return(l.Get_R()); }),
          BusReadOnly<L>("G", "d", [](L& l, TBusCall& c) { c.Return(l.Get_G()); }),
          BusReadOnly<L>("B", "d", [](L& l, TBusCall& c) { c.Return(l.Get_B()); }),
          BusReadOnly<L>("X", "d", [](L& l, TBusCall& c) { c.Return(l.Get_X()); }),
          BusReadOnly<L>("Y", "d", [](L& l, TBusCall& c) { c.Return(l.Get_Y()); }),
          BusReadOnly<L>("Z", "d", [](L& l, TBusCall& c) { c.Return(l.Get_Z()); }),
          BusReadOnly<L>("Intensity", "d", [](L& l, TBusCall& c) { c.Return(l.Get_Intensity()); }),
          BusReadOnly<L>("RGBIntensity", "d",
                         [](L& l, TBusCall& c) { c.Return(l.Get_RGBIntensity()); }),
          BusReadWrite<L>(
              "Range", "d", [](L& l, TBusCall& c) { c.Return(l.Get_Range()); },
              [](L& l, TBusCall& c) { l.Set_Range(c.Double(0)); }),
          BusReadWrite<L>(
              "Layer", "i", [](L& l, TBusCall& c) { c.Return(l.Get_Layer()); },
              [](L& l, TBusCall& c) { l.Set_Layer(c.Int(0)); }),
          BusReadWrite<L>(
              "Flags", "i", [](L& l, TBusCall& c) { c.Return(l.Get_Flags()); },
              [](L& l, TBusCall& c) { l.Set_Flags(c.Int(0)); }),
      }};
  return iface;
}

} // namespace mox
