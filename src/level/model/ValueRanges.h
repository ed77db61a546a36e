#pragma once
// The ranges of the level's numbered values that the editor lets be set: the surface geometry,
// lighting and texturing modes the game draws (the values the mode picker offers), the layer
// numbers of the level's layer list, and the typed values that their type's reader gives back. The
// automation and the item editor refuse a value outside them; a file being read keeps such a value
// and is warned about.

#include <cstdint>
#include <string>
#include <string_view>

namespace mox {

class TJKLevel;

enum class TSurfaceMode { Geo, Light, Tex };

// The largest value of the mode: 5 for the geometry and lighting modes, 3 for texturing.
constexpr int LargestMode(TSurfaceMode kind) {
  return kind == TSurfaceMode::Tex ? 3 : 5;
}

// Why the value cannot be the mode, or empty when it can: "the geometry mode must be 0 to 5,
// not 99".
std::string ModeFault(TSurfaceMode kind, int mode);
// The first fault of the three modes of a surface, or empty.
std::string ModesFault(int geo, int light, int tex);
// For a reader: a Warning for each of the three modes that is out of its range, `where` naming
// the line and the surface ("Line 12: world surface 3: the geometry mode must be 0 to 5, not 99;
// the value read is kept"). The value stays as read, so nothing stored is lost.
void WarnOfModes(const std::string& where, int geo, int light, int tex);

// Why the layer number names no layer of the level, or empty when it does: "layer 9999 does not
// exist: the layers are 0 to 1".
std::string LayerFault(const TJKLevel& level, int layer);

// Why a text is not a value of the value type (Values.h) that the type's reader gives back, or
// empty when it is; the value is read, printed back and compared. An integer, a reference and
// flags are 32-bit numbers: "2147483648" reads back as -2147483648, so it "is beyond the whole
// numbers of 32 bits the level's files hold: it would read back as -2147483648". A vector is
// three numbers "(x/y/z)" and a frame up to six "(x/y/z:pitch/yaw/roll)", the last ones left out
// reading as 0 ("is not a vector of three numbers, (x/y/z)"). A text that is no number of the type
// at all is left to the type's own conversion, which refuses it; the numbers' bound is the write
// rule's (ValueTextFault).
std::string TypedValueFault(uint8_t vtype, std::string_view text);

} // namespace mox
