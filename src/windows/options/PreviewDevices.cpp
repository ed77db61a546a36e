#include "windows/options/PreviewDevices.h"

#include "level/base/Messages.h"
#include "preview/core/D3DDevices.h"

#include <exception>

namespace mox {

std::vector<TPreviewDevice> PreviewDevices() {
  // A failed enumeration is reported; the list then holds what the table has.
  try {
    InitializeDrivers();
  } catch (const std::exception& e) {
    PanMessage(mkError, e.what());
  }
  std::vector<TPreviewDevice> devices;
  for (const TD3DDriver& d : D3DDrivers())
    devices.push_back({d.Name, d.Description});
  return devices;
}

} // namespace mox
