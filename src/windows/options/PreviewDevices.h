#pragma once
// The devices of the textured 3D preview as the Options dialog lists them.

#include <string>
#include <vector>

namespace mox {

struct TPreviewDevice {
  std::string Name;
  std::string Description;
};

// The entries of the preview's device table, which the first call fills (once per run).
std::vector<TPreviewDevice> PreviewDevices();

} // namespace mox
