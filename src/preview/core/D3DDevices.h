#pragma once
// The table of the textured preview's devices, filled once per run from the retained-mode
// layer's devices that render to the depths asked for; the Options dialog lists it, and the
// setting D3DDevice names the entry the preview uses.

#include "platform/rm/RMRoot.h"
#include "platform/rm/RMTypes.h"

#include <functional>
#include <string>
#include <vector>

namespace mox {

struct TD3DDriver {
  GUID Guid{};
  std::string Description;
  std::string Name;
  D3DDEVICEDESC HWDesc;
  D3DDEVICEDESC HELDesc;
};

// At most this many devices are kept.
inline constexpr int kMaxD3DDrivers = 8;

// The table as it stands (empty before the first InitializeDrivers).
const std::vector<TD3DDriver>& D3DDrivers();
// When the table is empty: InitializeDrivers(DDBD_8 | DDBD_16 | DDBD_24).
void InitializeDrivers();
// Runs once per run (marked as done before it starts): the devices of the enumeration whose
// description (the hardware one when its colour model is not 0, else the emulation one) renders
// to a depth of the mask, the first kMaxD3DDrivers of them. A failed enumeration raises EDirectX
// "... in _InitializeDrivers".
void InitializeDrivers(
    uint32_t depthMask,
    const std::function<HRESULT(const TRMDeviceCallback&)>& enumerate = EnumDevices);
// The index of the first entry of that name, without regard to case; 0 when none has it.
int FindDriver(const std::string& name);
// The entry's description, made the OpenGL renderer's name once a device of it exists.
void SetDriverDescription(int index, const std::string& description);
// Empties the table and allows a new enumeration (tests).
void ResetDrivers();

} // namespace mox
