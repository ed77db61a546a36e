#pragma once
// What the DF Import dialog asks before a Dark Forces level is imported, without its widgets:
// the texture choice and the scaling factor, which must be a positive number.

#include <string>

namespace mox {

class TDFImportOptions {
public:
  // The texture choices, in the order of the dialog's radio group.
  static constexpr int kSetToDefault = 0; // "Set to DFLT.MAT"
  static constexpr int kKeepNames = 1;    // "Keep Texture names"
  static constexpr double kDefaultScale = 40.0;

  // The scale of a text: true for a finite number above 0.
  static bool ParseScale(const std::string& text, double& scale);

  // Takes the dialog's texture choice and scaling factor text when the factor is a positive
  // number; else reports the refusal in a message box, keeps the options and returns false.
  bool Proceed(int textureMode, const std::string& scaleText);

  int TextureMode = kSetToDefault;
  double Scale = kDefaultScale;
};

} // namespace mox
