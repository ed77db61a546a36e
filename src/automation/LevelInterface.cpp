// The D-Bus interface "MOX.Level" of the level object.

#include "automation/BusInterface.h"
#include "automation/core/OLECOG.h"
#include "automation/core/OLELevel.h"
#include "automation/core/OLELight.h"
#include "automation/core/OLESector.h"
#include "automation/core/OLESurface.h"
#include "automation/core/OLEThing.h"

namespace mox {

// Builds the "MOX.Level" table once, on the first call, as a function-local static that every
// caller shares. Row order is the introspection order and so each member's dispatch id, and
// inserting or moving a row renumbers every row after it. The five Get rows are written by hand
// because their object result goes out through ReturnObject with partRefs 1. The other rows take
// their signatures from the member functions' types, so a parameter by plain reference becomes an
// out value.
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
          BusMethod("DeleteSector", &L::DeleteSector),
          BusMethod("DeleteThing", &L::DeleteThing),
          BusMethod("DeleteLight", &L::DeleteLight),
          BusMethod("DeleteCOG", &L::DeleteCOG),
          BusMethod("AddSector", &L::AddSector),
          BusMethod("AddThing", &L::AddThing),
          BusMethod("AddLight", &L::AddLight),
          BusMethod("AddCOG", &L::AddCOG),
          BusMethod("GetLayerName", &L::GetLayerName),
          BusMethod("AddLayer", &L::AddLayer),
          BusReadOnly("NLayers", &L::Get_NLayers),
          BusReadOnly("NSectors", &L::Get_NSectors),
          BusReadOnly("NThings", &L::Get_NThings),
          BusReadOnly("NLights", &L::Get_NLights),
          BusReadWrite("MasterCMP", &L::Get_MasterCMP, &L::Set_MasterCMP),
      },
  };
  // The reference stays valid for the rest of the program, and C++ initializes the static only
  // once, even when the first calls come from several threads.
  return iface;
}

} // namespace mox
