/*
 * Checks the level's numbered values against the ranges the editor allows. Each check returns an
 * empty string when the value fits and a message when it does not. WarnOfModes reports problems
 * without refusing the value. Typed integers are checked by reading the text, printing it back and
 * comparing both texts as 64-bit numbers with a sign. Surface modes are always checked in the
 * order geometry, lighting, texturing.
 */
#include "level/model/ValueRanges.h"

#include "level/base/Messages.h"
#include "level/base/TextUtils.h"
#include "level/model/Level.h"
#include "level/model/Values.h"

#include <array>
#include <utility>

namespace mox {

namespace {

const char* ModeName(TSurfaceMode kind) {
  switch (kind) {
  case TSurfaceMode::Light:
    return "lighting mode";
  case TSurfaceMode::Tex:
    return "texturing mode";
  case TSurfaceMode::Geo:
    break;
  }
  // Geo and any value outside the enum both fall through to the geometry name.
  return "geometry mode";
}

// A surface's three modes, each with its kind.
std::array<std::pair<TSurfaceMode, int>, 3> Modes(int geo, int light, int tex) {
  return {std::pair{TSurfaceMode::Geo, geo}, std::pair{TSurfaceMode::Light, light},
          std::pair{TSurfaceMode::Tex, tex}};
}

// The number a text of whole digits gives without a bound: [sign] digits in the base (hexadecimal
// with an optional "0x"); false for a text of any other form or beyond 64 bits.
struct TWideNumber {
  bool negative = false;
  uint64_t magnitude = 0;
  bool operator==(const TWideNumber& o) const {
    // Zero matches zero whatever the signs, so "-0" equals "0".
    return magnitude == o.magnitude && (negative == o.negative || magnitude == 0);
  }
};

bool WideNumber(std::string_view s, uint64_t base, TWideNumber& n) {
  n = TWideNumber();
  // A sign is taken only in base 10. In base 16 a '-' is no digit and makes the text fail.
  if (base == 10 && !s.empty() && (s[0] == '-' || s[0] == '+')) {
    n.negative = s[0] == '-';
    s.remove_prefix(1);
  }
  if (base == 16 && s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))
    s.remove_prefix(2);
  if (s.empty()) return false;
  for (const char c : s) {
    uint64_t d = base;
    if (c >= '0' && c <= '9')
      d = static_cast<uint64_t>(c - '0');
    else if (c >= 'a' && c <= 'f')
      d = static_cast<uint64_t>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F')
      d = static_cast<uint64_t>(c - 'A' + 10);
    // Any character that is no digit leaves d at base and fails. The second test refuses a
    // magnitude that would pass UINT64_MAX on the next step.
    if (d >= base || n.magnitude > (UINT64_MAX - d) / base) return false;
    n.magnitude = n.magnitude * base + d;
  }
  return true;
}

} // namespace

std::string TypedValueFault(uint8_t vtype, std::string_view text) {
  switch (vtype) {
  case vtInteger:
  case vtReference:
  case vtFlags: {
    TValue v;
    v.vtype = vtype;
    // A text the type's reader refuses raises no range fault here; its own conversion refuses it.
    if (!v.Val(text)) return {};
    // The text printed back is what both files write; it must be the number the text gives.
    const std::string back = v.AsString();
    // Flags are printed as "0x%x" and the leading "0x" is removed before reading in base 16.
    const uint64_t base = vtype == vtFlags ? 16 : 10;
    TWideNumber given, kept;
    // For example, "4294967295" reads as pattern 0xFFFFFFFF and prints back as "-1". The
    // magnitudes 4294967295 and 1 differ, so a fault is returned.
    if (WideNumber(text, base, given) && WideNumber(back, base, kept) && given == kept) return {};
    return "is beyond the whole numbers of 32 bits the level's files hold: it would read back "
           "as " +
           back;
  }
  case vtVector: {
    double n[3];
    if (ScanVectorText(text, n)) return {};
    return "is not a vector of three numbers, (x/y/z)";
  }
  case vtFrame: {
    double n[6];
    if (ScanFrameText(text, n)) return {};
    return "is not a frame of up to six numbers, (x/y/z:pitch/yaw/roll)";
  }
  default:
    return {};
  }
}

std::string ModeFault(TSurfaceMode kind, int mode) {
  if (mode >= 0 && mode <= LargestMode(kind)) return {};
  return Format("the %s must be 0 to %d, not %d", std::string(ModeName(kind)), LargestMode(kind),
                mode);
}

std::string ModesFault(int geo, int light, int tex) {
  for (const auto& [kind, mode] : Modes(geo, light, tex))
    if (std::string fault = ModeFault(kind, mode); !fault.empty()) return fault;
  return {};
}

void WarnOfModes(const std::string& where, int geo, int light, int tex) {
  for (const auto& [kind, mode] : Modes(geo, light, tex))
    if (const std::string fault = ModeFault(kind, mode); !fault.empty())
      PanMessage(mkWarning, where + ": " + fault + "; the value read is kept");
}

std::string LayerFault(const TJKLevel& level, int layer) {
  const int count = level.Layers.Count();
  if (layer >= 0 && layer < count) return {};
  // With no layers, a range "0 to -1" would make no sense, so this case has its own message.
  if (count == 0) return Format("layer %d does not exist: the level has no layers", layer);
  return Format("layer %d does not exist: the layers are 0 to %d", layer, count - 1);
}

} // namespace mox
