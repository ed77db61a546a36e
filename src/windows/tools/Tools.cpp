#include "windows/tools/Tools.h"

#include "editor/main/MoxMain.h"
#include "level/base/Messages.h"
#include "level/base/TextUtils.h"
#include "level/formats/level/WriteGuards.h"
#include "level/geometry/TextureMapping.h"
#include "level/model/Level.h"

#include <cmath>
#include <initializer_list>

namespace mox {

namespace {

// A number that is not finite would carry every vertex it touches to no place at all, and one the
// level's files cannot write back would leave numbers there that they cannot write either: both
// are refused, "Can't <verb> - the <what> must be numbers" and "... are too large for the
// level's files". A result that would not be finite the transforms refuse themselves.
bool Writable(std::initializer_list<double> values, const char* verb, const char* what,
              bool plural) {
  for (double v : values) {
    if (IsWritableNumber(v)) continue;
    const std::string fault = std::isfinite(v)
                                  ? (plural ? " are too large for the level's files"
                                            : " is too large for the level's files")
                                  : (plural ? " must be numbers" : " must be a number");
    PanMessage(mkError, std::string("Can't ") + verb + " - the " + what + fault);
    return false;
  }
  return true;
}

} // namespace

double ToolNumber(const std::string& text) {
  double v = 0;
  return StrToDoubleLax(text, v) ? v : 0.0;
}

void StraightenAllTextures(TJKLevel& level) {
  for (TJKSector* sector : level.sectors)
    for (TJKSurface* surface : sector->surfaces)
      SquareTexture(surface);
}

void TTools::Rotate(int axis, const std::string& angle) {
  const double degrees = ToolNumber(angle);
  if (!Writable({degrees}, "rotate", "angle", false)) return;
  main_.RotateSelection(axis, degrees);
}

void TTools::Flip(int axis) {
  main_.FlipSelection(axis);
}

void TTools::Scale(bool scaleTextures, const std::string& factor) {
  const double f = ToolNumber(factor);
  // A factor that is not finite the transforms refuse themselves, as one not above 0.
  if (std::isfinite(f) && !Writable({f}, "scale", "factor", false)) return;
  main_.ScaleSelection(scaleTextures, f);
}

void TTools::Translate(const std::string& dx, const std::string& dy, const std::string& dz) {
  const double x = ToolNumber(dx), y = ToolNumber(dy), z = ToolNumber(dz);
  if (!Writable({x, y, z}, "translate", "deltas", true)) return;
  main_.TranslateSelection(x, y, z);
}

void TTools::MakeDoor() {
  main_.MakeDoor();
}

void TTools::StraightenAll() {
  if (!Level) return;
  StraightenAllTextures(*Level);
  main_.ReloadLevel();
  main_.LevelChanged();
}

} // namespace mox
