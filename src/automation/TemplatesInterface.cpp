// The D-Bus interface "MOX.Templates" of the template-list object.

#include "automation/BusInterface.h"
#include "automation/core/OLETemplates.h"

namespace mox {

const TBusInterface& TemplatesInterface() {
  using T = TOLETemplates;
  static const TBusInterface iface{
      "MOX.Templates",
      {
          BusMethod<T>("ClearTemplates", "", "", [](T& t, TBusCall&) { t.ClearTemplates(); }),
          BusMethod<T>("NTemplates", "", "i", [](T& t, TBusCall& c) { c.Return(t.NTemplates()); }),
          BusMethod<T>("GetTemplateName", "i", "s",
                       [](T& t, TBusCall& c) { c.Return(t.GetTemplateName(c.Int(0))); }),
          BusMethod<T>("GetTemplateParent", "i", "s",
                       [](T& t, TBusCall& c) { c.Return(t.GetTemplateParent(c.Int(0))); }),
          BusMethod<T>("GetTemplateValues", "i", "s",
                       [](T& t, TBusCall& c) { c.Return(t.GetTemplateValues(c.Int(0))); }),
          BusMethod<T>("GetTemplateDescription", "i", "s",
                       [](T& t, TBusCall& c) { c.Return(t.GetTemplateDescription(c.Int(0))); }),
          BusMethod<T>("SetTemplateDescription", "is", "",
                       [](T& t, TBusCall& c) { t.SetTemplateDescription(c.Int(0), c.Str(1)); }),
          BusMethod<T>("GetTemplateBBox", "i", "dddddd",
                       [](T& t, TBusCall& c) {
                         double x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
                         t.GetTemplateBBox(c.Int(0), x1, y1, z1, x2, y2, z2);
                         c.Returns(x1, y1, z1, x2, y2, z2);
                       }),
          BusMethod<T>(
              "GetTemplateBBoxEx", "ii", "d",
              [](T& t, TBusCall& c) { c.Return(t.GetTemplateBBoxEx(c.Int(0), c.Int(1))); }),
          BusMethod<T>("SetTemplateBBox", "idddddd", "",
                       [](T& t, TBusCall& c) {
                         t.SetTemplateBBox(c.Int(0), c.Double(1), c.Double(2), c.Double(3),
                                           c.Double(4), c.Double(5), c.Double(6));
                       }),
          BusMethod<T>("DeleteTemplate", "i", "",
                       [](T& t, TBusCall& c) { t.DeleteTemplate(c.Int(0)); }),
          BusMethod<T>(
              "AddTemplate", "sss", "i",
              [](T& t, TBusCall& c) { c.Return(t.AddTemplate(c.Str(0), c.Str(1), c.Str(2))); }),
          BusMethod<T>("FindTemplate", "s", "i",
                       [](T& t, TBusCall& c) { c.Return(t.FindTemplate(c.Str(0))); }),
          BusMethod<T>("LoadTemplates", "s", "",
                       [](T& t, TBusCall& c) { t.LoadTemplates(c.Str(0)); }),
          BusMethod<T>("SaveTemplates", "s", "",
                       [](T& t, TBusCall& c) { t.SaveTemplates(c.Str(0)); }),
      }};
  return iface;
}

} // namespace mox
