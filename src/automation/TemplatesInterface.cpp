// The D-Bus interface "MOX.Templates" of the template-list object.

#include "automation/BusInterface.h"
#include "automation/core/OLETemplates.h"

namespace mox {

const TBusInterface& TemplatesInterface() {
  using T = TOLETemplates;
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
          BusMethod("FindTemplate", &T::FindTemplate),
          BusMethod("LoadTemplates", &T::LoadTemplates),
          BusMethod("SaveTemplates", &T::SaveTemplates),
      },
  };
  return iface;
}

} // namespace mox
