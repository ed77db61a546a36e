// Feeds arbitrary bytes to the settings file as it is read from disk at start-up and applied to
// the program's settings, then checks that every number taken lies in its range, and that the
// settings written back read back the same. Seeds: the settings files the settings tests write
// when MOX_FUZZ_SEEDS names a folder.
#include "FuzzFiles.h"
#include "level/base/Messages.h"
#include "level/resources/Settings.h"

#include <cmath>
#include <cstdlib>
#include <vector>

using namespace mox;

namespace {

// Every number inside its row's range, every double finite.
void CheckRanges() {
  for (const TSettingRow& row : SettingsTable()) {
    if (row.Type == TSettingType::Integer) {
      const int32_t v = *static_cast<const int32_t*>(row.Var);
      if (v < row.Min || v > row.Max) std::abort();
    } else if (row.Type == TSettingType::Double) {
      const double v = *static_cast<const double*>(row.Var);
      if (!std::isfinite(v) || v < row.Min || v > row.Max) std::abort();
    }
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& dir = moxfuzz::TempFolder("fuzz_settings");
  const std::string in = dir + "Mox.conf";
  const std::string out = dir + "Again.conf";
  moxfuzz::WriteFile(in, moxfuzz::Bytes(data, size));
  std::remove(out.c_str());
  LoadRegSettings(in);
  CheckRanges();
  std::vector<TSettingValue> first;
  for (const TSettingRow& row : SettingsTable())
    first.push_back(GetSettingValue(row.Name));
  try {
    SaveRegSettings(sgOptions, out);
    SaveRegSettings(sgWindowState, out);
  } catch (const std::exception&) {
    std::abort(); // the folder is ours: writing must work
  }
  LoadRegSettings(out);
  CheckRanges();
  size_t i = 0;
  for (const TSettingRow& row : SettingsTable()) {
    const TSettingValue again = GetSettingValue(row.Name);
    // A double compares by value; the settings never hold NaN.
    if (again != first[i++]) std::abort();
  }
  ResetSettings();
  ResetMessages();
  return 0;
}
