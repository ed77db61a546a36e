#pragma once
// The Tools window's commands: numeric rotation, mirroring, scaling and translation of the
// selection through the main window's transforms (each in its undo record), Make door, and
// the straightening of every texture of the level. The numbers come as the texts of the
// window's fields; the Qt form (TToolForm) only passes them on.

#include <string>

namespace mox {

class TJKLevel;
class TMoxMain;

// A field's number: the text through StrToDoubleLax, 0 when it does not convert.
double ToolNumber(const std::string& text);

// Every surface of every sector takes a new normal and plane and its texture is squared at
// corner 0, keeping its orientation there (SquareTexture): skews go and the density becomes the
// level's PPU times the surface's scales.
void StraightenAllTextures(TJKLevel& level);

class TTools {
public:
  // The main window must outlive the tools.
  explicit TTools(TMoxMain& main) : main_(main) {}

  // axis: the index of "Rotate/Flip around" (0 X, 1 Y, 2 Z).
  void Rotate(int axis, const std::string& angle);
  void Flip(int axis);
  // A number the level's files cannot write back is refused with an Error, as the transforms
  // refuse a result they could not; a factor that is not a number above 0 is refused with the
  // transforms' message.
  void Scale(bool scaleTextures, const std::string& factor);
  void Translate(const std::string& dx, const std::string& dy, const std::string& dz);
  void MakeDoor();
  // StraightenAllTextures, then a full rebuild of the 3D preview and the level marked changed.
  // No undo record is made.
  void StraightenAll();

private:
  TMoxMain& main_;
};

} // namespace mox
