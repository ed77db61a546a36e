/*
 * Keeps the device table in file-scope state. drivers holds the entries, and enumerated makes the
 * enumeration run at most once, until ResetDrivers clears both.
 */
#include "preview/core/D3DDevices.h"

#include "level/base/StringList.h"
#include "preview/core/DXChecks.h"

namespace mox {

namespace {

std::vector<TD3DDriver> drivers;
bool enumerated = false;

} // namespace

const std::vector<TD3DDriver>& D3DDrivers() {
  return drivers;
}

void InitializeDrivers() {
  // This only tests for an empty table; when an earlier run kept no devices, the enumerated flag
  // still prevents a second run.
  if (drivers.empty()) InitializeDrivers(DDBD_8 | DDBD_16 | DDBD_24);
}

void InitializeDrivers(uint32_t depthMask,
                       const std::function<HRESULT(const TRMDeviceCallback&)>& enumerate) {
  if (enumerated) return;
  // The flag is set before enumerating, so a run that raises still counts as done.
  enumerated = true;
  DXCheck(enumerate([depthMask](const GUID& guid, const std::string& description,
                                const std::string& name, const D3DDEVICEDESC& hardware,
                                const D3DDEVICEDESC& emulation) {
            const D3DDEVICEDESC& desc = hardware.dcmColorModel != 0 ? hardware : emulation;
            if ((desc.dwDeviceRenderBitDepth & depthMask) != 0)
              drivers.push_back({guid, description, name, hardware, emulation});
            // Returning false ends the enumeration once kMaxD3DDrivers entries are kept.
            return static_cast<int>(drivers.size()) < kMaxD3DDrivers;
          }),
          "in _InitializeDrivers");
}

int FindDriver(const std::string& name) {
  for (size_t i = 0; i < drivers.size(); ++i)
    if (SameText(drivers[i].Name, name)) return static_cast<int>(i);
  // Returns 0 both when entry 0 matches and when nothing matches, so the first device serves as
  // the default.
  return 0;
}

void SetDriverDescription(int index, const std::string& description) {
  if (index >= 0 && index < static_cast<int>(drivers.size()))
    drivers[static_cast<size_t>(index)].Description = description;
}

void ResetDrivers() {
  drivers.clear();
  enumerated = false;
}

} // namespace mox
