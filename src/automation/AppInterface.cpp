// The D-Bus interface "MOX.App" of the application object. The editor commands take their places
// in this table between Release and Level, in the order their ids give.

#include "automation/BusInterface.h"
#include "automation/core/MoxApp.h"
#include "automation/core/OLELevel.h"

namespace mox {

const TBusInterface& AppInterface() {
  using A = TMOXApp;
  static const TBusInterface iface{
      "MOX.App",
      {
          // The client gives back the reference its creation handed out.
          BusMethod<A>("Release", "", "",
                       [](A& a, TBusCall& c) {
                         c.GiveBack(a);
                         a.Release();
                       }),
          BusReadOnly<A>("Level", "o", [](A& a, TBusCall& c) { c.ReturnObject(a.Get_Level(), 0); }),
      }};
  return iface;
}

} // namespace mox
