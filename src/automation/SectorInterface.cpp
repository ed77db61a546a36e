// The D-Bus interface "MOX.Sector" of a sector wrapper.

#include "automation/BusInterface.h"
#include "automation/core/OLESector.h"
#include "automation/core/OLESurface.h"

namespace mox {

const TBusInterface& SectorInterface() {
  using S = TOLESector;
  static const TBusInterface iface{
      "MOX.Sector",
      {
          BusMethod<S>("AddSurface", "", "i", [](S& s, TBusCall& c) { c.Return(s.AddSurface()); }),
          BusMethod<S>("InsertSurface", "i", "i",
                       [](S& s, TBusCall& c) { c.Return(s.InsertSurface(c.Int(0))); }),
          BusMethod<S>("DeleteSurface", "i", "",
                       [](S& s, TBusCall& c) { s.DeleteSurface(c.Int(0)); }),
          BusMethod<S>("GetSurface", "i", "o",
                       [](S& s, TBusCall& c) { c.ReturnObject(s.GetSurface(c.Int(0)), 1); }),
          BusMethod<S>("AddVertex", "ddd", "i",
                       [](S& s, TBusCall& c) {
                         c.Return(s.AddVertex(c.Double(0), c.Double(1), c.Double(2)));
                       }),
          BusMethod<S>("FindVertex", "ddd", "i",
                       [](S& s, TBusCall& c) {
                         c.Return(s.FindVertex(c.Double(0), c.Double(1), c.Double(2)));
                       }),
          BusMethod<S>("DeleteVertex", "i", "",
                       [](S& s, TBusCall& c) { s.DeleteVertex(c.Int(0)); }),
          BusMethod<S>("GetVertex", "i", "ddd",
                       [](S& s, TBusCall& c) {
                         double x = 0, y = 0, z = 0;
                         s.GetVertex(c.Int(0), x, y, z);
                         c.Returns(x, y, z);
                       }),
          BusMethod<S>("SetVertex", "iddd", "",
                       [](S& s, TBusCall& c) {
                         s.SetVertex(c.Int(0), c.Double(1), c.Double(2), c.Double(3));
                       }),
          BusMethod<S>("Update", "", "", [](S& s, TBusCall&) { s.Update(); }),
          BusMethod<S>("Release", "", "",
                       [](S& s, TBusCall& c) {
                         c.GiveBack(s);
                         s.Release();
                       }),
          BusMethod<S>("GetTint", "", "ddd",
                       [](S& s, TBusCall& c) {
                         double r = 0, g = 0, b = 0;
                         s.GetTint(r, g, b);
                         c.Returns(r, g, b);
                       }),
          BusMethod<S>("SetTint", "ddd", "",
                       [](S& s, TBusCall& c) { s.SetTint(c.Double(0), c.Double(1), c.Double(2)); }),
          BusReadOnly<S>("NVertices", "i", [](S& s, TBusCall& c) { c.Return(s.Get_NVertices()); }),
          BusReadOnly<S>("NSurfaces", "i", [](S& s, TBusCall& c) { c.Return(s.Get_NSurfaces()); }),
          BusReadOnly<S>("Tinx_R", "d", [](S& s, TBusCall& c) { c.Return(s.Get_Tinx_R()); }),
          BusReadOnly<S>("Tinx_G", "d", [](S& s, TBusCall& c) { c.Return(s.Get_Tinx_G()); }),
          BusReadOnly<S>("Tinx_B", "d", [](S& s, TBusCall& c) { c.Return(s.Get_Tinx_B()); }),
          BusReadWrite<S>(
              "Flags", "i", [](S& s, TBusCall& c) { c.Return(s.Get_Flags()); },
              [](S& s, TBusCall& c) { s.Set_Flags(c.Int(0)); }),
          BusReadWrite<S>(
              "Ambient", "d", [](S& s, TBusCall& c) { c.Return(s.Get_Ambient()); },
              [](S& s, TBusCall& c) { s.Set_Ambient(c.Double(0)); }),
          BusReadWrite<S>(
              "ExtraLight", "d", [](S& s, TBusCall& c) { c.Return(s.Get_ExtraLight()); },
              [](S& s, TBusCall& c) { s.Set_ExtraLight(c.Double(0)); }),
          BusReadWrite<S>(
              "ColorMap", "s", [](S& s, TBusCall& c) { c.Return(s.Get_ColorMap()); },
              [](S& s, TBusCall& c) { s.Set_ColorMap(c.Str(0)); }),
          BusReadWrite<S>(
              "Sound", "s", [](S& s, TBusCall& c) { c.Return(s.Get_Sound()); },
              [](S& s, TBusCall& c) { s.Set_Sound(c.Str(0)); }),
          BusReadWrite<S>(
              "Volume", "d", [](S& s, TBusCall& c) { c.Return(s.Get_Volume()); },
              [](S& s, TBusCall& c) { s.Set_Volume(c.Double(0)); }),
          BusReadWrite<S>(
              "Layer", "i", [](S& s, TBusCall& c) { c.Return(s.Get_Layer()); },
              [](S& s, TBusCall& c) { s.Set_Layer(c.Int(0)); }),
      }};
  return iface;
}

} // namespace mox
