// Feeds arbitrary bytes to the settings file reader, then checks that what it read is written
// and read back unchanged.
#include "level/resources/SettingsStore.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mox::TSettingsStore store;
  store.Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string text = store.Text();
  mox::TSettingsStore again;
  if (again.Parse(text) != mox::TStoreLoad::Loaded || again.Text() != text) std::abort();
  return 0;
}
