// The D-Bus interface "MOX.Templates" of the template-list object.

#include "automation/BusInterface.h"
#include "automation/core/OLETemplates.h"

namespace mox {

// LoadTemplates and SaveTemplates are written by hand so that their string goes through Path,
// which yields file-system bytes, rather than through Str, which yields Latin-1 level text.
const TBusInterface& TemplatesInterface() {
  using T = TOLETemplates;
  // NTemplates is a method rather than a property, so clients call it instead of reading it.
  static const TBusInterface iface{
      "MOX.Templates",
      {
          BusMethod("ClearTemplates", &T::ClearTemplates),
          BusMethod("NTemplates", &T::NTemplates),
          BusMethod("GetTemplateName", &T::GetTemplateName),
          BusMethod("GetTemplateParent", &T::GetTemplateParent),
          BusMethod("GetTemplateValues", &T::GetTemplateValues),
          BusMethod("GetTemplateDescription", &T::GetTemplateDescription),
          BusMethod("SetTemplateDescription", &T::SetTemplateDescription),
          BusMethod("GetTemplateBBox", &T::GetTemplateBBox),
          BusMethod("GetTemplateBBoxEx", &T::GetTemplateBBoxEx),
          BusMethod("SetTemplateBBox", &T::SetTemplateBBox),
          BusMethod("DeleteTemplate", &T::DeleteTemplate),
          BusMethod("AddTemplate", &T::AddTemplate),
          // A name the level's text cannot hold names no template.
          BusMethod<T>("FindTemplate", "s", "i",
                       [](T& t, TBusCall& c) {
                         // A name that Str would refuse answers -1, the not-found value, rather
                         // than raising EMoxError. Without the IsLevelText check, Str would throw
                         // before FindTemplate runs.
                         c.Return(c.IsLevelText(0) ? t.FindTemplate(c.Str(0)) : -1);
                       }),
          BusMethod<T>("LoadTemplates", "s", "",
                       [](T& t, TBusCall& c) { t.LoadTemplates(c.Path(0)); }),
          BusMethod<T>("SaveTemplates", "s", "",
                       [](T& t, TBusCall& c) { t.SaveTemplates(c.Path(0)); }),
      },
  };
  // The table is built on the first call and shared by every later one.
  return iface;
}

} // namespace mox
