#include "windows/options/PreviewDevices.h"

namespace mox {

std::vector<TPreviewDevice> PreviewDevices() {
  return {{"RGB Emulation", ""}};
}

} // namespace mox
