#include "windows/tools/Tools.h"

#include "editor/main/MoxMain.h"
#include "level/base/Messages.h"
#include "level/base/TextUtils.h"
#include "level/model/Level.h"

#include <cmath>
#include <initializer_list>

namespace mox {

namespace {

// A number that is not finite would carry every vertex it touches to no place at all.
bool Finite(std::initializer_list<double> values, const char* refusal) {
  for (double v : values)
    if (!std::isfinite(v)) {
      PanMessage(mkError, refusal);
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
      surface->RecalcAll();
}

void TTools::Rotate(int axis, const std::string& angle) {
  const double degrees = ToolNumber(angle);
  if (!Finite({degrees}, "Can't rotate - the angle must be a number")) return;
  main_.RotateSelection(axis, degrees);
}

void TTools::Flip(int axis) {
  main_.FlipSelection(axis);
}

void TTools::Scale(bool scaleTextures, const std::string& factor) {
  main_.ScaleSelection(scaleTextures, ToolNumber(factor));
}

void TTools::Translate(const std::string& dx, const std::string& dy, const std::string& dz) {
  const double x = ToolNumber(dx), y = ToolNumber(dy), z = ToolNumber(dz);
  if (!Finite({x, y, z}, "Can't translate - the deltas must be numbers")) return;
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
