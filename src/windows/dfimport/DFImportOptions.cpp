/*
 * Checks the DF Import dialog's scaling factor text and, only when it is a finite positive number,
 * keeps it with the texture choice; a refused factor leaves both options as they were.
 */
#include "windows/dfimport/DFImportOptions.h"

#include "level/base/Messages.h"
#include "level/base/TextUtils.h"

#include <cmath>

namespace mox {

bool TDFImportOptions::ParseScale(const std::string& text, double& scale) {
  double value = 0.0;
  const std::string_view trimmed = TrimBlanks(text);
  // Blanks are trimmed first, so " 2.5 " gives 2.5, while an empty text, "0" or "-3" is refused.
  if (trimmed.empty() || !StrToDoubleLax(trimmed, value) || !std::isfinite(value) || value <= 0.0)
    return false;
  scale = value;
  return true;
}

bool TDFImportOptions::Proceed(int textureMode, const std::string& scaleText) {
  double scale = 0.0;
  if (!ParseScale(scaleText, scale)) {
    MsgBox("The scaling factor must be a positive number", "DF Import", MB_OK | MB_ICONERROR);
    return false;
  }
  // Any other texture value, such as 5 or -1, falls back to kSetToDefault.
  TextureMode = textureMode == kKeepNames ? kKeepNames : kSetToDefault;
  Scale = scale;
  return true;
}

} // namespace mox
