// The D-Bus interface "MOX.Level" of the level object.

#include "automation/BusInterface.h"
#include "automation/core/OLECOG.h"
#include "automation/core/OLELevel.h"
#include "automation/core/OLELight.h"
#include "automation/core/OLESector.h"
#include "automation/core/OLESurface.h"
#include "automation/core/OLEThing.h"

namespace mox {

const TBusInterface& LevelInterface() {
  using L = TOLELevel;
  // Each Get hands the client the wrapper's reference for its Release and the variant's.
  static const TBusInterface iface{
      "MOX.Level",
      {
          BusMethod<L>("GetSector", "i", "o",
                       [](L& l, TBusCall& c) { c.ReturnObject(l.GetSector(c.Int(0)), 1); }),
          BusMethod<L>(
              "GetSurface", "ii", "o",
              [](L& l, TBusCall& c) { c.ReturnObject(l.GetSurface(c.Int(0), c.Int(1)), 1); }),
          BusMethod<L>("GetThing", "i", "o",
                       [](L& l, TBusCall& c) { c.ReturnObject(l.GetThing(c.Int(0)), 1); }),
          BusMethod<L>("GetLight", "i", "o",
                       [](L& l, TBusCall& c) { c.ReturnObject(l.GetLight(c.Int(0)), 1); }),
          BusMethod<L>("GetCOG", "i", "o",
                       [](L& l, TBusCall& c) { c.ReturnObject(l.GetCOG(c.Int(0)), 1); }),
          BusMethod<L>("DeleteSector", "i", "",
                       [](L& l, TBusCall& c) { l.DeleteSector(c.Int(0)); }),
          BusMethod<L>("DeleteThing", "i", "", [](L& l, TBusCall& c) { l.DeleteThing(c.Int(0)); }),
          BusMethod<L>("DeleteLight", "i", "", [](L& l, TBusCall& c) { l.DeleteLight(c.Int(0)); }),
          BusMethod<L>("DeleteCOG", "i", "", [](L& l, TBusCall& c) { l.DeleteCOG(c.Int(0)); }),
          BusMethod<L>("AddSector", "", "i", [](L& l, TBusCall& c) { c.Return(l.AddSector()); }),
          BusMethod<L>("AddThing", "", "i", [](L& l, TBusCall& c) { c.Return(l.AddThing()); }),
          BusMethod<L>("AddLight", "", "i", [](L& l, TBusCall& c) { c.Return(l.AddLight()); }),
          BusMethod<L>("AddCOG", "s", "i", [](L& l, TBusCall& c) { c.Return(l.AddCOG(c.Str(0))); }),
          BusMethod<L>("GetLayerName", "i", "s",
                       [](L& l, TBusCall& c) { c.Return(l.GetLayerName(c.Int(0))); }),
          BusMethod<L>("AddLayer", "s", "i",
                       [](L& l, TBusCall& c) { c.Return(l.AddLayer(c.Str(0))); }),
          BusReadOnly<L>("NLayers", "i", [](L& l, TBusCall& c) { c.Return(l.Get_NLayers()); }),
          BusReadOnly<L>("NSectors", "i", [](L& l, TBusCall& c) { c.Return(l.Get_NSectors()); }),
          BusReadOnly<L>("NThings", "i", [](L& l, TBusCall& c) { c.Return(l.Get_NThings()); }),
          BusReadOnly<L>("NLights", "i", [](L& l, TBusCall& c) { c.Return(l.Get_NLights()); }),
          BusReadWrite<L>(
              "MasterCMP", "s", [](L& l, TBusCall& c) { c.Return(l.Get_MasterCMP()); },
              [](L& l, TBusCall& c) { l.Set_MasterCMP(c.Str(0)); }),
      }};
  return iface;
}

} // namespace mox
