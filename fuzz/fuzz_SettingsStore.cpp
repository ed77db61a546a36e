// Feeds arbitrary bytes to the settings file reader, then checks that what it read is written
// and read back unchanged: its values, and the lines it could not read kept as they were.
#include "level/resources/SettingsStore.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mox::TSettingsStore store;
  store.Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string text = store.Text();
  const bool unread = std::any_of(store.Values().begin(), store.Values().end(),
                                  [](const mox::TStoreValue& v) { return !v.Unread.empty(); });
  mox::TSettingsStore again;
  if (again.Parse(text) != (unread ? mox::TStoreLoad::Damaged : mox::TStoreLoad::Loaded) ||
      again.Text() != text)
    std::abort();
  return 0;
}
